// The determination of the orders of the side to move's formations: the choice of case, the exit,
// block and centre orders, the attack decision, and the attack's defenders, attackers and advances.
#include "CompoundItem.h"
#include "Control.h"
#include "Logging.h"
#include "Misc.h"
#include "Scheduled.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Both exit types count alike in the choice of case, the exit and block orders and the attack
// decision.
bool IsExitType(int type) {
    return type == ObjectiveExit || type == ObjectiveExitNation;
}

// The nearest hex that passes the test, strictly nearer than the map's width plus height; equally near
// ones are drawn uniformly.
template <class Test> HexPair NearestHex(const Control& engine, HexPair from, Test test) {
    RandomHolder random;
    // This stays at its default when no hex passes the test, so callers check the result with
    // OnMap before using it.
    HexPair best;
    int bestDistance = engine.width + engine.height;
    int ties = 0;
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            if (!test(x, y))
                continue;
            const int distance = HexDistance(from.x, from.y, x, y);
            if (distance < bestDistance) {
                best = {x, y};
                bestDistance = distance;
                ties = 1;
            } else if (distance == bestDistance && 1.0 / ++ties > random.Next()) {
                // The k-th equally near hex replaces the held one with chance 1/k: the second with
                // 1/2, the third with 1/3. After three ties each has been kept with chance 1/3,
                // without storing the candidates. A strictly nearer hex restarts the count at 1.
                best = {x, y};
            }
        }
    }
    return best;
}

} // namespace

// A path solved from the HQ ends on the target itself, and without one the target stays: no search
// can change the target, and on a large map these searches would take nearly all of a determination.
void Control::AdjustTarget(const Assess& /*assessment*/, HexPair& /*target*/, bool /*slowFirst*/) {
    TRACE_OP(4, "Control::AdjustTarget");
}

void Control::AdjustTargetOf(const Item* organisation, HexPair& target, const List<Assess>& assessments,
                             bool slowFirst) {
    TRACE_OP(4, "Control::AdjustTargetOf");
    if (const Assess* assessment = Assess::Find(organisation, assessments))
        AdjustTarget(*assessment, target, slowFirst);
}

void Control::AdvanceLogic(const Assess& assessment, int x, int y) {
    TRACE_OP(2, "Control::AdvanceLogic");
    // From a hex with a laid bridge the step comes from AdvanceTarget, elsewhere from
    // AdvanceToward. In both cases a result equal to the start means there is nowhere to go: no
    // order is added, and one the formation already has stays as it is.
    if (HexHasLaidBridge(x, y)) {
        const HexPair target = AdvanceTarget(x, y);
        if (!SameHex(target, {x, y}))
            AddOrder(assessment.organisation, target.x, target.y, true);
        return;
    }
    HexPair target = AdvanceToward(x, y);
    if (SameHex(target, {x, y}))
        return;
    AdjustTarget(assessment, target, false);
    AddOrder(assessment.organisation, target.x, target.y, true);
}

// A formation with an order moves on from its destination, and one without moves on from its HQ
// or, failing that, from its centre of gravity. Formations without an HQ are passed over, and a
// held order or one not worth advancing is left alone.
void Control::AdvanceOrders(const List<Assess>& assessments) {
    TRACE_OP(1, "Control::AdvanceOrders");
    for (const ListNode<Assess>* node = assessments.head; node; node = node->next) {
        const Assess& assessment = node->value;
        if (!assessment.organisation->HasHQ())
            continue;
        const Order* order = OrderSet::Find(assessment.organisation, orders[side]);
        if (order) {
            const HexPair destination = order->destination;
            if (!OnMap(destination.x, destination.y) || (order->flags & XHoldOrder) ||
                !WorthAdvancing(destination.x, destination.y))
                continue;
            AdvanceLogic(assessment, destination.x, destination.y);
            // AdvanceLogic may have replaced the order, so the earlier pointer can't be used any
            // more. The fresh one is also what OrderTargets needs below, since it recognises the
            // excepted order by its address.
            order = OrderSet::Find(assessment.organisation, orders[side]);
            // When another order already heads for the new destination, the formation tries again
            // from its HQ's hex, so that two formations don't end up on one hex where that can be
            // helped.
            if (order && OnMap(assessment.hqAt.x, assessment.hqAt.y) &&
                OnMap(order->destination.x, order->destination.y) &&
                OrderTargets(order->destination.x, order->destination.y, order))
                AdvanceLogic(assessment, assessment.hqAt.x, assessment.hqAt.y);
            continue;
        }
        const HexPair centre = assessment.CentreOfGravity();
        if (OnMap(assessment.hqAt.x, assessment.hqAt.y))
            AdvanceLogic(assessment, assessment.hqAt.x, assessment.hqAt.y);
        else if (OnMap(centre.x, centre.y) && !IsPoorGround(centre.x, centre.y))
            AdvanceLogic(assessment, centre.x, centre.y);
    }
}

// The orders are consulted as they stand at the moment of the call, so an objective given to a
// formation earlier in the same pass no longer qualifies.
bool Control::AttackCandidate(int x, int y) const {
    TRACE_OP(4, "Control::AttackCandidate");
    const Objective& objective = objectives(x, y);
    return SideOfNation(objective.nation) == OtherSide(side) && !IsExitType(objective.type) &&
           !OrderTargets(x, y);
}

// Without an HQ location there is nothing to measure the nearest exit from.
void Control::BlockOrder(Item* organisation, const List<Assess>& assessments) {
    TRACE_OP(2, "Control::BlockOrder");
    const Assess* assessment = Assess::Find(organisation, assessments);
    if (!assessment || !OnMap(assessment->hqAt.x, assessment->hqAt.y))
        return;
    // The search runs outward from the HQ: the enemy's exit nearest to it, then the enemy force
    // nearest to that exit, then the middle of the path between those two, where the formation can
    // stand in the way.
    const HexPair exit = NearestExitOfEnemy(assessment->hqAt);
    if (!OnMap(exit.x, exit.y))
        return;
    const HexPair enemy = NearestEnemyHex(exit);
    // With no enemy force to be found, the formation goes to the exit itself.
    if (!OnMap(enemy.x, enemy.y)) {
        AddOrder(organisation, exit.x, exit.y, true);
        return;
    }
    HexPositions path;
    if (OrderPath(enemy, exit, nullptr, path)) {
        const int count = ListCount(path);
        // The position asked for is half the count, but at least 1: a path of 7 hexes gives 3, and
        // a path of a single hex, which would halve to 0, gives 1.
        const HexPair middle = ListNodeAt(path, count / 2 > 0 ? count / 2 : 1)->value;
        AddOrder(organisation, middle.x, middle.y, true);
    }
    // The path is released whether or not the search succeeded. Without a path no order is added
    // and an existing one stands.
    ListFreeAll(path);
}

void Control::BlockOrder(const List<Assess>& assessments) {
    TRACE_OP(2, "Control::BlockOrder");
    // Formations without an HQ or without counted units get no order of their own, though their
    // sub-formations are still visited.
    for (Item* organisation : SideFormations(side)) {
        if (OrgAssessed(organisation, assessments))
            BlockOrder(organisation, assessments);
    }
}

HexPair Control::CentreObjective() const {
    TRACE_OP(1, "Control::CentreObjective");
    const HexPair centre{width / 2, height / 2};
    HexPair best = centre;
    int bestDistance = -1;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // The type is tested here, not the owner, so an objective that belongs to neither side
            // can be chosen too, although ListObjectives leaves it out. Equally near ones go to
            // the first in x then y order.
            if (objectives(x, y).type == ObjectiveNone)
                continue;
            const int distance = HexDistance(centre.x, centre.y, x, y);
            if (bestDistance < 0 || distance < bestDistance) {
                best = {x, y};
                bestDistance = distance;
            }
        }
    }
    return best;
}

bool Control::CoveredByNeighbour(int x, int y) const {
    TRACE_OP(4, "Control::CoveredByNeighbour");
    // Each direction is a single bit, and the shift walks from Up until it reaches None, so None
    // has to be the value that follows the last direction. nx and ny are read only after Adjacent
    // has succeeded.
    for (int direction = DirectionSet::Up; direction != DirectionSet::None; direction <<= 1) {
        int nx = 0;
        // A neighbour covers the hex when its objective belongs to the side to move and it lies
        // nearer the enemy, that is, has the smaller danger.
        int ny = 0;
        if (Adjacent(direction, x, y, nx, ny) && SideOfNation(objectives(nx, ny).nation) == side &&
            danger(nx, ny) < danger(x, y))
            return true;
    }
    return false;
}

// The points are weighed against the distance in 64 bits: an unreached hex has the largest distance.
bool Control::DefendCandidate(int x, int y) const {
    TRACE_OP(4, "Control::DefendCandidate");
    const Objective& objective = objectives(x, y);
    if (SideOfNation(objective.nation) != side || OrderTargets(x, y))
        return false;
    // An own exit qualifies whatever its points. Other objectives need ten points for each step of
    // danger: 30 points are enough at danger 3 but not at 4, so the farther the enemy, the more an
    // objective must be worth to tie down a defender.
    return IsExitType(objective.type) ||
           (int64_t{objective.points} >= 10 * int64_t{danger(x, y)} && !CoveredByNeighbour(x, y));
}

void Control::DetermineOrders() {
    TRACE_OP(2, "Control::DetermineOrders");
    if (qx::_loglevel >= 1) {
        LOG_AT(LOG_AI, false, INFO, 0, "Control::DetermineOrders", "%s START %s", "Control::DetermineOrders",
               std::string(76, '*').c_str());
        LOG_AT(LOG_AI, false, INFO, 0, "Control::DetermineOrders", "%s: Start Turn [%d] Side [%s]",
               "Control::DetermineOrders", turn, SideName(side));
    }
    // The posture starts as defence because only SingleOrder and OffensiveLogic raise it; the
    // exit, block and defending branches leave it untouched.
    attackPosture = false;
    List<Assess> assessments;
    List<HexPair> objectiveHexes;
    AssessForces(assessments);
    ListObjectives(objectiveHexes);
    for (const ListNode<Assess>* node = assessments.head; node; node = node->next)
        ShowAssessment(node->value);
    // The first case that fits wins, so the order of the tests matters. A side with one division
    // and a single own exit as the only objective also satisfies SingleCase, but has to be sent to
    // the exit, not to the map's centre.
    if (ExitOnlySelf(objectiveHexes))
        ExitOrder(assessments);
    else if (EnemyExitOnly(objectiveHexes))
        BlockOrder(assessments);
    else if (SingleCase(assessments, objectiveHexes))
        SingleOrder(assessments);
    else
        MultipleOrder(assessments, objectiveHexes);
    // The posture is stored per side only after the branch has run, since the branch decides it.
    attackPostureOf[side == 1 ? 1 : 0] = attackPosture;
    ShowOrders(side);
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::DetermineOrders", "%s END %s", "Control::DetermineOrders",
               std::string(78, '*').c_str());
    // Pointers that Assess::Find and NearestWithPath hand out lead into this list, so it is freed
    // last and none of them may be kept beyond this point.
    ListFreeAll(assessments);
    ListFreeAll(objectiveHexes);
}

bool Control::EnemyExitOnly(const List<HexPair>& objectiveHexes) const {
    TRACE_OP(1, "Control::EnemyExitOnly");
    // An empty list would pass the loop below without a contradiction and choose the block case
    // with no exit to block.
    if (!objectiveHexes.head)
        return false;
    for (const ListNode<HexPair>* node = objectiveHexes.head; node; node = node->next) {
        const Objective& objective = objectives(node->value.x, node->value.y);
        if (SideOfNation(objective.nation) != OtherSide(side) || !IsExitType(objective.type))
            return false;
    }
    return true;
}

HexPair Control::ExitHex() const {
    TRACE_OP(4, "Control::ExitHex");
    RandomHolder random;
    HexPair chosen;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const Objective& objective = objectives(x, y);
            // Choose comes last in the condition, so it is asked only for exits of the side to
            // move and other hexes don't influence the draw.
            if (IsExitType(objective.type) && SideOfNation(objective.nation) == side && random.Choose())
                chosen = {x, y};
        }
    }
    return chosen;
}

bool Control::ExitOnlySelf(const List<HexPair>& objectiveHexes) const {
    TRACE_OP(1, "Control::ExitOnlySelf");
    // Without this test a map with no owned objectives would count as exits only, and ExitOrder
    // would find no exit to send anyone to.
    if (!objectiveHexes.head)
        return false;
    for (const ListNode<HexPair>* node = objectiveHexes.head; node; node = node->next) {
        const Objective& objective = objectives(node->value.x, node->value.y);
        if (SideOfNation(objective.nation) != side || !IsExitType(objective.type))
            return false;
    }
    return true;
}

// A plain order (none of ACTIVE, HOLD and DIRECT) gets a new exit each time; others stand.
void Control::ExitOrder(Item* organisation, const List<Assess>& assessments) {
    TRACE_OP(2, "Control::ExitOrder");
    const Order* order = OrderSet::Find(organisation, orders[OrderSide(organisation)]);
    // Any one of the three flags is enough to protect the order.
    if (order && (order->flags & (OrderActive | XHoldOrder | OrderDirect)))
        return;
    HexPair target = ExitHex();
    AdjustTargetOf(organisation, target, assessments, order != nullptr);
    AddOrder(organisation, target.x, target.y, true);
}

void Control::ExitOrder(const List<Assess>& assessments) {
    TRACE_OP(2, "Control::ExitOrder");
    for (Item* organisation : SideFormations(side)) {
        if (OrgAssessed(organisation, assessments))
            ExitOrder(organisation, assessments);
    }
}

void Control::GetAttacker(const List<Assess>& assessments, int x, int y) {
    TRACE_OP(4, "Control::GetAttacker");
    const Assess* attacker = SelectAttacker(assessments, x, y);
    // Only one formation is considered. If it prefers its own order, the objective gets no
    // attacker from this call, and the next nearest formation isn't tried.
    if (!attacker || !attacker->organisation || !OnMap(attacker->hqAt.x, attacker->hqAt.y))
        return;
    const Order* order = OrderSet::Find(attacker->organisation, orders[OrderSide(attacker->organisation)]);
    if (!PrefersOwnOrder(order, attacker->hqAt, x, y))
        AddOrder(attacker->organisation, x, y, true);
}

// The nearest free division whose HQ finds a path to the hex, within 39 hexes.
void Control::GetDefender(const List<Assess>& assessments, int x, int y) {
    TRACE_OP(2, "Control::GetDefender");
    // The HQ's unit is dereferenced below, which relies on NearestWithPath ruling out a null unit
    // before it calls the test. An order without the ACTIVE flag doesn't bind a division, so one
    // that already has such an order can still be drawn off to defend.
    auto isFree = [this](const Assess& assessment) {
        if (assessment.organisation->echelon != EchelonD)
            return false;
        const Order* order =
            OrderSet::Find(assessment.organisation, orders[SideOfNation(assessment.hq.unit->nation)]);
        return !order || !(order->flags & OrderActive);
    };
    if (const Assess* chosen = NearestWithPath(assessments, x, y, isFree))
        AddOrder(chosen->organisation, x, y, true);
}

bool Control::HoldsAllObjectives(const List<HexPair>& objectiveHexes, int owner) const {
    TRACE_OP(1, "Control::HoldsAllObjectives");
    // This separates a full holding from a list with nothing to hold: with exits alone the answer
    // is false for both sides, and ShouldAttack goes on to its later tests.
    bool any = false;
    for (const ListNode<HexPair>* node = objectiveHexes.head; node; node = node->next) {
        const Objective& objective = objectives(node->value.x, node->value.y);
        if (IsExitType(objective.type))
            continue;
        if (SideOfNation(objective.nation) != owner)
            return false;
        any = true;
    }
    return any;
}

bool Control::IncomingAmphibious(int forSide) const {
    TRACE_OP(1, "Control::IncomingAmphibious");
    // Only the scheduled groups count here, while ReinfLandsAt also looks through the side's
    // reinforcements list.
    for (const ListNode<Scheduled>* group = scheduled.head; group; group = group->next) {
        if (group->value.Side() == forSide && (group->value.flags & ReinforceAmphibious))
            return true;
    }
    return false;
}

bool Control::IsExitSide(const List<HexPair>& objectiveHexes) const {
    TRACE_OP(1, "Control::IsExitSide");
    for (const ListNode<HexPair>* node = objectiveHexes.head; node; node = node->next) {
        const Objective& objective = objectives(node->value.x, node->value.y);
        // One own exit is enough, unlike ExitOnlySelf, which requires it of the whole list.
        if (IsExitType(objective.type) && SideOfNation(objective.nation) == side)
            return true;
    }
    return false;
}

// Summed in 64 bits: a large battle's strength times point values passes 32.
bool Control::LeadsInStrength() const {
    TRACE_OP(1, "Control::LeadsInStrength");
    int64_t total = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                const UnitItem* unit = node->value.unit;
                if (!unit)
                    continue;
                // The product is taken in 64 bits and clamped to the int range first; the factor
                // of ten follows in 64 bits. A counter of 100 men at 2 points weighs 200, while
                // one of another class with strength 10 at 5 points weighs 10 * 5 * 10 = 500.
                int64_t value = ClampedToInt(int64_t{node->value.strength} * unit->PointValue());
                if (unit->StrengthClass() != ClassMen)
                    value *= 10;
                total += node->value.Side() == side ? value : -value;
            }
        }
    }
    // An exact balance isn't a lead, so ShouldAttack then chooses defence.
    return total > 0;
}

void Control::ListObjectives(List<HexPair>& objectiveHexes) const {
    TRACE_OP(2, "Control::ListObjectives");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const Objective& objective = objectives(x, y);
            const int owner = SideOfNation(objective.nation);
            // Hexes whose objective has no owning side are left out, so the later tests see only
            // objectives of one side or the other. The x then y order of this list is also the
            // order in which OffensiveObjectives hands out formations.
            if (owner < 0)
                continue;
            ListAppend(objectiveHexes, HexPair{x, y});
            if (qx::_loglevel >= 4)
                LOG_AT(LOG_AI, false, INFO, 0, "Control::ListObjectives",
                       "%s: Turn [%d] Side [%s] Objective [%d,%d] Value [%d] Owner [%s]",
                       "Control::ListObjectives", turn, SideName(side), x, y, objective.points,
                       SideName(owner));
        }
    }
}

void Control::MultipleOrder(const List<Assess>& assessments, const List<HexPair>& objectiveHexes) {
    TRACE_OP(2, "Control::MultipleOrder");
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::MultipleOrder",
               "%s: Turn [%d] Side [%s] Evaluate Assessments", "Control::MultipleOrder", turn,
               SideName(side));
    // The front line orders come first because both branches build on them: the attack redirects
    // or advances them, and the defence reacts to them.
    EvalAssessment(assessments);
    if (ShouldAttack(objectiveHexes)) {
        if (qx::_loglevel >= 1)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::MultipleOrder", "%s: Turn [%d] Side [%s] AI Will Attack",
                   "Control::MultipleOrder", turn, SideName(side));
        OffensiveLogic(assessments, objectiveHexes);
        return;
    }
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::MultipleOrder", "%s: Turn [%d] Side [%s] AI Will Defend",
               "Control::MultipleOrder", turn, SideName(side));
    ReactLogic(assessments, objectiveHexes);
}

// Among the formations with an HQ location that pass the test and lie within 39 hexes: the nearest
// whose HQ finds a path to the hex, the first listed of equally near ones. Tried nearest first, so
// the search stops at the first path found.
template <class Test>
const Assess* Control::NearestWithPath(const List<Assess>& assessments, int x, int y, Test test) {
    TRACE_OP(4, "Control::NearestWithPath");
    // The candidates point into the assessment list, which therefore must not change while the
    // search runs.
    std::vector<std::pair<int, const Assess*>> candidates;
    for (const ListNode<Assess>* node = assessments.head; node; node = node->next) {
        const Assess& assessment = node->value;
        if (!OnMap(assessment.hqAt.x, assessment.hqAt.y) || !assessment.hq.unit || !test(assessment))
            continue;
        const int distance = HexDistance(assessment.hqAt.x, assessment.hqAt.y, x, y);
        // The distance is cheap and the path search is not, so the limit is applied before any
        // path is looked for: 39 is still accepted, 40 is not.
        if (distance < 40)
            candidates.emplace_back(distance, &assessment);
    }
    // The sort has to be stable, or equally near formations would lose their list order and the
    // choice between them would be arbitrary.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, assessment] : candidates) {
        HexPositions path;
        const bool found = OrderPath(assessment->hqAt, {x, y}, assessment->hq.unit, path);
        // The path only proves that the hex can be reached. It is freed before the result is
        // tested, so that neither the return nor the next round leaves it behind.
        ListFreeAll(path);
        if (found)
            return assessment;
    }
    return nullptr;
}

HexPair Control::NearestEnemyHex(HexPair from) const {
    TRACE_OP(4, "Control::NearestEnemyHex");
    const int enemy = OtherSide(side);
    return NearestHex(*this, from, [this, enemy](int x, int y) {
        // Both conditions are needed: the hex must be occupied by the enemy and ForcesInHex must
        // confirm it.
        return OccupyingSide(x, y) == enemy && ForcesInHex(x, y);
    });
}

HexPair Control::NearestExitOfEnemy(HexPair from) const {
    TRACE_OP(4, "Control::NearestExitOfEnemy");
    const int enemy = OtherSide(side);
    return NearestHex(*this, from, [this, enemy](int x, int y) {
        const Objective& objective = objectives(x, y);
        return IsExitType(objective.type) && SideOfNation(objective.nation) == enemy;
    });
}

// The steps run in this order because each reads the orders left by the one before. Objectives
// claim formations first, supply sources that no order heads for come next, and AdvanceOrders then
// moves on from the destinations that result.
void Control::OffensiveLogic(const List<Assess>& assessments, const List<HexPair>& objectiveHexes) {
    TRACE_OP(1, "Control::OffensiveLogic");
    attackPosture = true;
    OffensiveObjectives(assessments, objectiveHexes);
    SupplyDefence(assessments);
    AdvanceOrders(assessments);
}

void Control::OffensiveObjectives(const List<Assess>& assessments, const List<HexPair>& objectiveHexes) {
    TRACE_OP(1, "Control::OffensiveObjectives");
    for (const ListNode<HexPair>* node = objectiveHexes.head; node; node = node->next) {
        const HexPair hex = node->value;
        // The two tests can't both hold, since one wants an objective of the side to move and the
        // other one of the enemy. They are repeated for each hex because every order added changes
        // what OrderTargets reports for the hexes after it.
        if (DefendCandidate(hex.x, hex.y))
            GetDefender(assessments, hex.x, hex.y);
        else if (AttackCandidate(hex.x, hex.y))
            GetAttacker(assessments, hex.x, hex.y);
    }
}

bool Control::OrderPath(HexPair from, HexPair to, const UnitItem* kind, HexPositions& path) {
    TRACE_OP(4, "Control::OrderPath");
    const auto started = std::chrono::steady_clock::now();
    int result = 0;
    // With a unit the path is searched for that unit; without one the other overload gets a null
    // pointer and a count of 0.
    if (kind)
        result = FastPath(from.x, from.y, to.x, to.y, *kind, path);
    else
        result = FastPath(from.x, from.y, to.x, to.y, nullptr, 0, path, false, true);
    // Failed searches are counted and timed like successful ones. The steady clock keeps the
    // elapsed time right when the system time is changed.
    ++orderPathSearches;
    orderPathSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A result of 0 with an empty path still counts as not found, so callers may use the first hex
    // after a true result. Freeing the path is left to the caller in either case.
    return result == 0 && path.head;
}

bool Control::OrderTargets(int x, int y, const Order* except) const {
    TRACE_OP(4, "Control::OrderTargets");
    for (const ListNode<Order>* node = orders[side].head; node; node = node->next) {
        // The exception is matched by address, not by content, so it must point at the order
        // inside this list; a copy would not be left out. The default null excludes nothing.
        if (&node->value != except && SameHex(node->value.destination, {x, y}))
            return true;
    }
    return false;
}

bool Control::OrgAssessed(const Item* organisation, const List<Assess>& list) {
    TRACE_OP(4, "Control::OrgAssessed");
    if (!organisation || !organisation->HasHQ())
        return false;
    const Assess* record = Assess::Find(organisation, list);
    // A record alone isn't enough: with a count of 0 the formation has nothing to send.
    return record && record->count > 0;
}

// An active order stands, and so does one for an objective nearer than the new hex.
bool Control::PrefersOwnOrder(const Order* order, HexPair hqAt, int x, int y) const {
    TRACE_OP(4, "Control::PrefersOwnOrder");
    if (!order)
        return false;
    if (order->flags & OrderActive)
        return true;
    const HexPair destination = order->destination;
    // OnMap has to come first because objectives is indexed with the destination. An order toward
    // a hex without an owned objective never holds the formation back. The comparison is strict:
    // with the new hex 6 away, a destination 5 away is kept and one 6 away gives way.
    return OnMap(destination.x, destination.y) &&
           SideOfNation(objectives(destination.x, destination.y).nation) >= 0 &&
           HexDistance(hqAt.x, hqAt.y, destination.x, destination.y) < HexDistance(hqAt.x, hqAt.y, x, y);
}

bool Control::ReinfLandsAt(int x, int y) const {
    TRACE_OP(4, "Control::ReinfLandsAt");
    // The same test serves both lists below. The side is checked in it because the scheduled list
    // isn't divided by side as the reinforcements are.
    auto lands = [this, x, y](const Reinforce& group) {
        return group.Side() == side && (group.flags & ReinforceAmphibious) && SameHex(group.arrival, {x, y});
    };
    for (const ListNode<Scheduled>* group = scheduled.head; group; group = group->next) {
        if (lands(group->value))
            return true;
    }
    for (const ListNode<Reinforce>* group = reinforcements[side == 1 ? 1 : 0].head; group;
         group = group->next) {
        if (lands(group->value))
            return true;
    }
    return false;
}

const Assess* Control::SelectAttacker(const List<Assess>& assessments, int x, int y) {
    TRACE_OP(4, "Control::SelectAttacker");
    // Neither echelon nor orders are tested here, unlike in GetDefender; GetAttacker weighs the
    // existing order after the choice.
    return NearestWithPath(assessments, x, y, [](const Assess&) { return true; });
}

bool Control::ShouldAttack(const List<HexPair>& objectiveHexes) const {
    TRACE_OP(1, "Control::ShouldAttack");
    const int enemy = OtherSide(side);
    // The first answer wins. An own exit means attack even for a side that holds every other
    // objective, and when both sides expect a landing, the own one is met first and means attack.
    // Strength decides only when nothing before it does.
    if (IsExitSide(objectiveHexes))
        return true;
    if (HoldsAllObjectives(objectiveHexes, side))
        return false;
    if (HoldsAllObjectives(objectiveHexes, enemy))
        return true;
    if (IncomingAmphibious(side))
        return true;
    if (IncomingAmphibious(enemy))
        return false;
    return LeadsInStrength();
}

// Depth first: each formation is followed by its sub-formations before its next sibling.
std::vector<Item*> Control::SideFormations(int forSide) const {
    TRACE_OP(4, "Control::SideFormations");
    std::vector<Item*> formations;
    std::vector<Item*> stack;
    for (const ListNode<Item*>* node = ob.items.head; node; node = node->next) {
        // The side is tested only at this top level; sub-formations come along with their parent
        // whatever their nation.
        if (!node->value->IsUnit() && SideOfNation(node->value->nation) == forSide)
            stack.push_back(node->value);
    }
    // The stack is popped from the back, so it is reversed to bring the first formation out first.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        Item* item = stack.back();
        stack.pop_back();
        formations.push_back(item);
        // This marks where the children of the item begin, so that only they are reversed below.
        // With A holding A1 and A2, followed by B, popping A leaves B, A2, A1 on the stack and the
        // result is A, A1, A2, B.
        const size_t siblingsEnd = stack.size();
        for (const ListNode<Item*>* child = static_cast<CompoundItem*>(item)->children.head; child;
             child = child->next) {
            if (!child->value->IsUnit())
                stack.push_back(child->value);
        }
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(siblingsEnd), stack.end());
    }
    return formations;
}

bool Control::SingleCase(const List<Assess>& assessments, const List<HexPair>& objectiveHexes) const {
    TRACE_OP(1, "Control::SingleCase");
    int divisions = 0;
    for (const ListNode<Assess>* node = assessments.head; node; node = node->next) {
        const Assess& assessment = node->value;
        if (assessment.organisation->echelon == EchelonD && OnMap(assessment.hqAt.x, assessment.hqAt.y))
            ++divisions;
    }
    int own = 0;
    for (const ListNode<HexPair>* node = objectiveHexes.head; node; node = node->next)
        own += SideOfNation(objectives(node->value.x, node->value.y).nation) == side ? 1 : 0;
    // Zero counts as well as one. A division whose HQ is off the map isn't counted, while an own
    // exit counts as an own objective.
    return divisions <= 1 && own <= 1;
}

// A plain order already aimed at the target stands.
void Control::SingleOrder(Item* organisation, const List<Assess>& assessments, HexPair target) {
    TRACE_OP(2, "Control::SingleOrder");
    const Order* order = OrderSet::Find(organisation, orders[OrderSide(organisation)]);
    // A plain order aimed elsewhere is replaced, so formations follow when the centre objective
    // differs from their destination.
    if (order &&
        ((order->flags & (OrderActive | XHoldOrder | OrderDirect)) || SameHex(order->destination, target)))
        return;
    AdjustTargetOf(organisation, target, assessments, order != nullptr);
    AddOrder(organisation, target.x, target.y, true);
}

void Control::SingleOrder(const List<Assess>& assessments) {
    TRACE_OP(2, "Control::SingleOrder");
    // The posture is raised here because this case heads for the objective without passing through
    // OffensiveLogic.
    attackPosture = true;
    const HexPair target = CentreObjective();
    for (Item* organisation : SideFormations(side)) {
        if (OrgAssessed(organisation, assessments))
            SingleOrder(organisation, assessments, target);
    }
}

void Control::SupplyDefence(const List<Assess>& assessments) {
    TRACE_OP(1, "Control::SupplyDefence");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Danger 4 is the farthest that still calls for a defender. OrderTargets is asked
            // again for each source, so one already covered by an order, including one added
            // earlier in this sweep, doesn't draw a second division.
            if (supplySources(x, y).side == side && danger(x, y) < 5 && !OrderTargets(x, y))
                GetDefender(assessments, x, y);
        }
    }
}

bool Control::WorthAdvancing(int x, int y) const {
    TRACE_OP(4, "Control::WorthAdvancing");
    // A destination that the side doesn't occupy yet is still to be reached, so the order stays.
    if (OccupyingSide(x, y) != side)
        return false;
    // On a hex without an owned objective only a wanted bridge keeps the formation in place.
    if (SideOfNation(objectives(x, y).nation) < 0)
        return !WantsBridge(x, y);
    return !DefendCandidate(x, y) || ReinfLandsAt(x, y);
}
