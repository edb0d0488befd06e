// The reactions of a defending side to its orders: weak stretches of the front pulled back, merged
// or slid; objectives in danger held by the divisions near them; reinforcements and reserves moved on.
#include "Control.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "Random.h"
#include "UnitItem.h"

#include <algorithm>
#include <climits>

namespace {

// Half-width of the square searched for one step to the rear: hexes up to 20 columns and 20 rows
// away on either side, clipped to the map.
constexpr int RearwardWindow = 20;
// Bounds both walks in CentreOfProblem. A chain that closes into a ring has no end hex, so without
// this limit the walks would not stop.
constexpr int ChainStepLimit = 100;
// Low danger values mean peril here: an objective counts as endangered at 50 or below, and one at
// 51 is left out.
constexpr int DangerThreshold = 50;
// Starting value for the nearest-distance searches. The comparison is strict, so a candidate has
// to be closer than this to be chosen at all.
constexpr int FarAway = 99999;
constexpr int KeyPointWindow = 20;
constexpr int FixedAssignRange = 20;
// A fixed division is held to tighter ranges than the others: at most 20 from an objective to be
// listed for it, and at most 5 from a key point to be sent there.
constexpr int FixedKeyPointRange = 5;
constexpr int EntrenchedKeyPointRange = 10;
// An objective is topped up until it has 3 divisions, and only a list with more than 4 may give
// one up. A donor therefore keeps at least 4, so helping one objective cannot put another below
// the balanced number.
constexpr int BalancedDivisions = 3;
constexpr int SpareDivisions = 4;
constexpr int ReinforcementAdvanceDanger = 31;
constexpr int NoHex = -1;

int Distance(HexPair a, HexPair b) {
    return HexDistance(a.x, a.y, b.x, b.y);
}

// Returns a reference into the order, so a caller that changes the result changes the order's
// front directly. An end of 0 selects front0, and another value selects front1.
HexPair& FlankOf(Order& order, int end) {
    return end == 0 ? order.front0 : order.front1;
}

// A flank is unset only when both coordinates are -1. A set flank may still lie off the map, which
// is why the reactions test OnMap before reading the grids there.
bool FlankSet(const HexPair& flank) {
    return flank.x != NoHex || flank.y != NoHex;
}

// Of the hexes the test admits, one of the nearest to the hex, each equally likely; (-1, -1) when none.
template <class Admits>
HexPair NearestAdmitted(HexPair from, int xmin, int xmax, int ymin, int ymax, Admits admits) {
    RandomSC fresh;
    HexPair chosen;
    // Starting at INT_MAX makes the first admitted hex win whatever its distance.
    int nearest = INT_MAX;
    int ties = 0;
    for (int x = xmin; x <= xmax; ++x) {
        for (int y = ymin; y <= ymax; ++y) {
            if (!admits(x, y))
                continue;
            const int distance = HexDistance(from.x, from.y, x, y);
            if (distance < nearest) {
                nearest = distance;
                ties = 1;
                chosen = HexPair{x, y};
            } else if (distance == nearest && 1.0 / ++ties > fresh.Next()) {
                // Keeps the choice among equals even without storing them: the second hex at the
                // same distance replaces the first with chance 1/2, the third replaces the
                // survivor with chance 1/3. With three ties each ends at 1/3, since the first
                // survives with 1/2 times 2/3.
                chosen = HexPair{x, y};
            }
        }
    }
    return chosen;
}

// A step to a hex of good ground farther behind the front, within the window; with a reference, no
// farther from it than the hex is.
bool StepRearward(const Control& engine, HexPair& hex, const HexPair* reference) {
    // An unreached hex has no usable gradient to compare with, so there is no rearward direction
    // from it. An unset flank is off the map and fails here too, leaving the hex as it was.
    if (!engine.OnMap(hex.x, hex.y) || engine.gradient(hex.x, hex.y) == AI::Unreached)
        return false;
    const int here = engine.gradient(hex.x, hex.y);
    // The limit is measured from the hex before the step, so a run of steps toward one reference
    // can keep or shorten the distance but not lengthen it.
    const int reach = reference ? Distance(*reference, hex) : 0;
    auto admits = [&](int x, int y) {
        const int g = engine.gradient(x, y);
        // The gradient has to be strictly higher, which rules out the starting hex and guarantees
        // progress when the step is repeated. Unreached is excluded by name so that it cannot pass
        // for a position far behind the front.
        return g > here && g != AI::Unreached && !engine.IsPoorGround(x, y) &&
               (!reference || HexDistance(reference->x, reference->y, x, y) <= reach);
    };
    const HexPair step = NearestAdmitted(
        hex, std::max(0, hex.x - RearwardWindow), std::min(engine.width - 1, hex.x + RearwardWindow),
        std::max(0, hex.y - RearwardWindow), std::min(engine.height - 1, hex.y + RearwardWindow), admits);
    if (step.x < 0)
        return false;
    // The caller's hex is written only on success, so after a false result it still holds the last
    // good position.
    hex = step;
    return true;
}

} // namespace

// Low danger lies toward the enemy, so a hex already at or below the limit is far enough forward
// and comes back unchanged. Otherwise the step-by-step walk is tried, and only if it cannot leave
// the start is the whole map searched. Getting the start back therefore tells the caller that no
// advance was found.
HexPair Control::AdvanceHex(int x, int y, int limit) const {
    TRACE_OP(2, "Control::AdvanceHex");
    if (danger(x, y) <= limit)
        return HexPair{x, y};
    const HexPair walked = AdvanceStep(x, y, limit);
    return SameHex(walked, HexPair{x, y}) ? AdvanceToNearer(x, y) : walked;
}

// Moves a reserve on only once it has arrived: the organisation needs an order on this side with a
// destination on the map, must not be entrenched, and must have a unit near that destination. The
// overload below makes none of these checks itself.
void Control::AdvanceReserve(const Assess& assessment) {
    TRACE_OP(2, "Control::AdvanceReserve");
    const Order* order = OrderSet::Find(assessment.organisation, orders[side]);
    if (!order || !SuitsAdvance(assessment) || !OnMap(order->destination.x, order->destination.y))
        return;
    const HexPair at = order->destination;
    if (NearDest(assessment.organisation, *order, at.x, at.y))
        AdvanceReserve(assessment, *order, at.x, at.y);
}

// The order is replaced here: what is needed of it is read first.
void Control::AdvanceReserve(const Assess& assessment, const Order& order, int x, int y) {
    TRACE_OP(2, "Control::AdvanceReserve");
    // An active order stops its advance at danger 30, while an inactive one may go on down to 10,
    // closer to the enemy.
    const int limit = (order.flags & OrderActive) ? 30 : 10;
    const HexPair from{x, y};
    HexPair target = AdvanceHex(x, y, limit);
    if (SameHex(target, from))
        return;
    // The adjustment can bring the target back to the starting hex. Hence the second comparison:
    // an order is issued only for a real move, and otherwise AdvanceToward gets a try.
    AdjustTarget(assessment, target, false);
    if (!SameHex(target, from)) {
        AddOrder(assessment.organisation, target.x, target.y, true);
        return;
    }
    // Second attempt, made only when the adjusted target fell back on the start. If this gives the
    // start as well, the existing order is left alone.
    HexPair toward = AdvanceToward(x, y);
    if (SameHex(toward, from))
        return;
    AdjustTarget(assessment, toward, true);
    AddOrder(assessment.organisation, toward.x, toward.y, true);
}

void Control::AdvanceReserves(const List<Assess>& assessments) {
    TRACE_OP(2, "Control::AdvanceReserves");
    for (const ListNode<Assess>* node = assessments.head; node; node = node->next)
        AdvanceReserve(node->value);
}

// Down the danger grid until within the limit, or 30 below the start.
HexPair Control::AdvanceStep(int x, int y, int limit) const {
    // Which stop comes first depends on the start. From danger 80 with limit 10 the walk ends at
    // the first hex of 50 or less, 30 below the start; from 35 it ends at 10 or less, because the
    // limit is met before a drop of 30.
    TRACE_OP(2, "Control::AdvanceStep");
    constexpr int WalkDepth = 30;
    const int start = danger(x, y);
    HexPair at{x, y};
    for (;;) {
        const HexPair step = AdvanceToEnemyStep(at.x, at.y);
        // No further step is offered. On the first pass this returns the starting hex itself,
        // which AdvanceHex takes as the sign to use its wider search.
        if (step.x < 0)
            return at;
        at = step;
        // The tests follow the move, so at least one step is taken when one exists, and a steep
        // step may end below the limit.
        const int reached = danger(at.x, at.y);
        if (start - reached >= WalkDepth || reached <= limit)
            return at;
    }
}

// Looks over the whole map for the nearest hex of strictly lower danger that is not poor ground,
// so it can jump over ground the stepwise walk could not cross. With no such hex the start is
// returned rather than (-1, -1), and callers need no test for a missing result.
HexPair Control::AdvanceToNearer(int x, int y) const {
    TRACE_OP(2, "Control::AdvanceToNearer");
    const int here = danger(x, y);
    auto admits = [&](int hx, int hy) { return danger(hx, hy) < here && !IsPoorGround(hx, hy); };
    const HexPair nearer = NearestAdmitted(HexPair{x, y}, 0, width - 1, 0, height - 1, admits);
    return nearer.x < 0 ? HexPair{x, y} : nearer;
}

// Puts each eligible division on the list of the objective nearest its centre of gravity; equal
// distances go to the objective found first. The lists run parallel to dangerObjectives by index,
// so the caller must have sized them to match. Only organisations of echelon EchelonD with a
// headquarters take part, and reinforcements are left to ReactReinf.
void Control::AssignDivisions(const List<Assess>& assessments, const std::vector<HexPair>& dangerObjectives,
                              std::vector<std::vector<Assess>>& divisionLists) const {
    TRACE_OP(2, "Control::AssignDivisions");
    for (const ListNode<Assess>* node = assessments.head; node; node = node->next) {
        const Assess& division = node->value;
        const Item* organisation = division.organisation;
        if (!organisation || organisation->echelon != EchelonD || !organisation->HasHQ() ||
            division.reinforcement)
            continue;
        const HexPair centre = division.CentreOfGravity();
        int nearest = FarAway;
        int chosen = -1;
        for (size_t each = 0; each < dangerObjectives.size(); ++each) {
            const int distance = Distance(centre, dangerObjectives[each]);
            if (distance < nearest) {
                nearest = distance;
                chosen = static_cast<int>(each);
            }
        }
        // With no endangered objectives nothing is chosen. A fixed division whose nearest
        // objective is 21 or more away joins no list, since the others are at least as far.
        if (chosen < 0 || (division.fixed && nearest > FixedAssignRange))
            continue;
        divisionLists[static_cast<size_t>(chosen)].push_back(division);
        const HexPair objective = dangerObjectives[static_cast<size_t>(chosen)];
        if (qx::_loglevel >= 1)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::AssignDivisions",
                   "%s: Turn [%d] Side [%s] Org [%s] [%d] Centre [%d,%d] Assigned Objective [%d,%d] Min Dist "
                   "[%d]",
                   "Control::AssignDivisions", turn, SideName(side), organisation->name.c_str(),
                   organisation->id, centre.x, centre.y, objective.x, objective.y, nearest);
    }
}

// Runs after balancing, when the division lists are final. Each objective gets its own key points,
// and the orders are issued from here through AssignKeyPoints.
void Control::AssignEachObjective(const std::vector<HexPair>& dangerObjectives,
                                  std::vector<std::vector<Assess>>& divisionLists) {
    TRACE_OP(2, "Control::AssignEachObjective");
    for (size_t each = 0; each < dangerObjectives.size(); ++each) {
        const HexPair objective = dangerObjectives[each];
        std::vector<HexPair> keyPoints;
        FindKeyPoints(objective.x, objective.y, keyPoints);
        AssignKeyPoints(objective.x, objective.y, divisionLists[each], keyPoints);
    }
}

// Matches points with divisions greedily: the point nearest the objective is served first, by the
// nearest division able to take it. Both lists are used up on the way, and the matching ends when
// either is empty. With three unfixed divisions and six points, the three points closest to the
// objective are covered and the rest are not.
void Control::AssignKeyPoints(int x, int y, std::vector<Assess>& divisions, std::vector<HexPair>& keyPoints) {
    TRACE_OP(2, "Control::AssignKeyPoints");
    while (!divisions.empty() && !keyPoints.empty()) {
        const HexPair point = PopKeyPoint(x, y, keyPoints);
        int nearest = FarAway;
        auto chosen = divisions.end();
        for (auto division = divisions.begin(); division != divisions.end(); ++division) {
            const int distance = Distance(division->CentreOfGravity(), point);
            if (distance < nearest && (!division->fixed || distance <= FixedKeyPointRange)) {
                nearest = distance;
                chosen = division;
            }
        }
        // Only fixed divisions beyond their range remain for this point. The point has already
        // been removed from its list, so skipping it still brings the loop nearer its end, and the
        // divisions stay available for later points.
        if (chosen == divisions.end())
            continue;
        Item* organisation = chosen->organisation;
        // An entrenched division within 10 of the point covers it from where it stands: it gets no
        // new order, so it is not drawn out of its positions. One farther away is ordered to the
        // point like the others.
        if (chosen->entrenched && nearest <= EntrenchedKeyPointRange) {
            const HexPair centre = chosen->CentreOfGravity();
            if (qx::_loglevel >= 1)
                LOG_AT(LOG_AI, false, INFO, 0, "Control::AssignKeyPoints",
                       "%s: Turn [%d] Side [%s] Org [%s] [%d] Cen Gravity [%d,%d] KeyPoint [%d,%d] Mind Dist "
                       "[%d] "
                       "Entrenched [%c] ",
                       "Control::AssignKeyPoints", turn, SideName(side), organisation->name.c_str(),
                       organisation->id, centre.x, centre.y, point.x, point.y, nearest, 'Y');
        } else {
            if (qx::_loglevel >= 1)
                LOG_AT(LOG_AI, false, INFO, 0, "Control::AssignKeyPoints",
                       "%s: Turn [%d] Side [%s] Org [%s] [%d] Assigned KeyPoint [%d,%d] Min Dist [%d]",
                       "Control::AssignKeyPoints", turn, SideName(side), organisation->name.c_str(),
                       organisation->id, point.x, point.y, nearest);
            AddOrder(organisation, point.x, point.y, true);
        }
        // The division is spent whether it was ordered or left entrenched, so it cannot be matched
        // with a second point. The erase comes last because it invalidates the iterator used
        // above.
        divisions.erase(chosen);
    }
}

// Tops up the short lists in the order of the objectives, so earlier ones have first call on spare
// divisions. Lists of 1 and 6 become 3 and 4 after two transfers; lists of 1 and 5 become 2 and 4,
// and the filling stops there for want of a donor.
void Control::BalanceDivisions(const std::vector<HexPair>& dangerObjectives,
                               std::vector<std::vector<Assess>>& divisionLists) const {
    TRACE_OP(2, "Control::BalanceDivisions");
    for (size_t each = 0; each < dangerObjectives.size(); ++each) {
        const HexPair objective = dangerObjectives[each];
        const size_t before = divisionLists[each].size();
        if (qx::_loglevel >= 1)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::BalanceDivisions",
                   "%s: Turn [%d] Side [%s] Objective [%d,%d] Divisions Total [%d]",
                   "Control::BalanceDivisions", turn, SideName(side), objective.x, objective.y,
                   static_cast<int>(before));
        // The work is done in the condition: each successful transfer adds one division, and the
        // first failure ends the loop.
        while (divisionLists[each].size() < BalancedDivisions &&
               TransferDivision(objective.x, objective.y, divisionLists, each)) {
        }
        const size_t after = divisionLists[each].size();
        if (after != before && qx::_loglevel >= 1)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::BalanceDivisions",
                   "%s: Turn [%d] Side [%s] Objective [%d,%d] Divisions Total Now [%d]",
                   "Control::BalanceDivisions", turn, SideName(side), objective.x, objective.y,
                   static_cast<int>(after));
    }
}

// The chain is walked to one end, then to the other counting its length; the middle is half that
// length back from the far end.
HexPair Control::CentreOfProblem(int x, int y, const HexGrid<int>& marks, int mark) const {
    TRACE_OP(3, "Control::CentreOfProblem");
    const HexPair start{x, y};
    const HexPair none;
    // There is no previous hex yet, so an off-map pair is passed and no neighbour is excluded. If
    // no neighbour follows, the problem is a single hex and is its own centre.
    const HexPair first = NextInProblem(start, none, marks, mark);
    if (first.x < 0)
        return start;
    HexPair from = start;
    HexPair at = first;
    for (int steps = 0; steps < ChainStepLimit; ++steps) {
        const HexPair next = NextInProblem(at, from, marks, mark);
        if (next.x < 0)
            break;
        from = at;
        at = next;
    }
    // Seeding the chain with the end hex and the one before it turns the walk round: the last hex
    // is the one to go on from, and the one before it is excluded as the way back.
    std::vector<HexPair> chain{at, from};
    int count = 1;
    for (;;) {
        const HexPair next = NextInProblem(chain.back(), chain[chain.size() - 2], marks, mark);
        if (next.x < 0)
            break;
        // At the limit the hex is still added but no longer counted, so the chain stops growing at
        // 102 hexes.
        chain.push_back(next);
        if (count == ChainStepLimit)
            break;
        ++count;
    }
    // For a chain of five hexes the count is 4, and the index is 5 - 1 - 2 = 2, the third hex. For
    // two hexes the count is 1, half of it rounds down to 0, and the last hex is taken.
    return chain[chain.size() - 1 - static_cast<size_t>(count / 2)];
}

// Collects the objectives this side holds at danger 50 or less, in the order of the list given.
// Objectives of other sides are passed over, since this is about holding ground and not taking it.
void Control::FindDangerObjectives(const HexPositions& objectiveHexes,
                                   std::vector<HexPair>& dangerObjectives) const {
    TRACE_OP(2, "Control::FindDangerObjectives");
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::FindDangerObjectives",
               "%s: Turn [%d] Side [%s] Threshold [%d]", "Control::FindDangerObjectives", turn,
               SideName(side), DangerThreshold);
    for (const ListNode<HexPair>* node = objectiveHexes.head; node; node = node->next) {
        const HexPair at = node->value;
        if (!OnMap(at.x, at.y))
            continue;
        const Objective& objective = objectives(at.x, at.y);
        if (SideOfNation(objective.nation) != side || danger(at.x, at.y) > DangerThreshold)
            continue;
        dangerObjectives.push_back(at);
        if (qx::_loglevel >= 1)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::FindDangerObjectives",
                   "%s: Turn [%d] Side [%s] Objective [%d,%d] Value [%d] Danger [%d]",
                   "Control::FindDangerObjectives", turn, SideName(side), at.x, at.y, objective.points,
                   danger(at.x, at.y));
    }
}

// The key points are the objective itself, put first, and this side's supply sources in a square
// reaching 20 hexes each way. The list is not sorted; PopKeyPoint picks by distance.
void Control::FindKeyPoints(int x, int y, std::vector<HexPair>& keyPoints) const {
    TRACE_OP(2, "Control::FindKeyPoints");
    keyPoints.push_back(HexPair{x, y});
    for (int hx = std::max(0, x - KeyPointWindow); hx <= std::min(width - 1, x + KeyPointWindow); ++hx) {
        for (int hy = std::max(0, y - KeyPointWindow); hy <= std::min(height - 1, y + KeyPointWindow); ++hy) {
            if (supplySources(hx, hy).side == side)
                keyPoints.push_back(HexPair{hx, hy});
        }
    }
}

// Only the hex beyond the problem counts: seen from the flank, no nearer than the problem by the
// sum of squares.
Order* Control::FindOppositeFlank(HexPair problem, HexPair flank, int& end) const {
    TRACE_OP(2, "Control::FindOppositeFlank");
    // The distances are widened to long long so that their squares and sums are computed in the
    // wider type.
    const long long a = Distance(problem, flank);
    Order* found = nullptr;
    int nearest = INT_MAX;
    for (ListNode<Order>* node = orders[side].head; node; node = node->next) {
        for (int each = 0; each < 2; ++each) {
            const HexPair other = FlankOf(node->value, each);
            if (!FlankSet(other))
                continue;
            const long long across = Distance(other, flank);
            const int distance = Distance(other, problem);
            const long long toProblem = distance;
            // By Pythagoras this asks for an angle of at least a right angle at the problem. With
            // the flank 3 away and the other end 4 away, the two must be at least 5 apart, as 25 =
            // 9 + 16. A flank lying on the problem hex itself passes with distance 0, so its own
            // order is then returned.
            if (across * across >= a * a + toProblem * toProblem && distance < nearest) {
                nearest = distance;
                found = &node->value;
                end = each;
            }
        }
    }
    return found;
}

// Finds the front end nearest the problem among both ends of this side's orders; the first found
// wins a tie. The result points into the order list, so the reactions edit the stored order. When
// no flank is set it is null and the end is left unwritten.
Order* Control::FindProblemFlank(int x, int y, int& end) const {
    TRACE_OP(2, "Control::FindProblemFlank");
    Order* found = nullptr;
    int nearest = INT_MAX;
    for (ListNode<Order>* node = orders[side].head; node; node = node->next) {
        for (int each = 0; each < 2; ++each) {
            const HexPair flank = FlankOf(node->value, each);
            if (!FlankSet(flank))
                continue;
            const int distance = HexDistance(x, y, flank.x, flank.y);
            if (distance < nearest) {
                nearest = distance;
                found = &node->value;
                end = each;
            }
        }
    }
    return found;
}

// Gives each connected stretch of pressed front its own mark and reports one hex for it, its
// centre. The stretch must be fully marked before CentreOfProblem runs, because that walk follows
// the marks. Hexes marked earlier are skipped, so a stretch is not reported twice.
void Control::LookForProblems(HexPositions& problems) const {
    TRACE_OP(2, "Control::LookForProblems");
    HexGrid<int> marks(width, height);
    int mark = 1;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (marks(x, y) != 0 || !IsPressedFront(x, y))
                continue;
            SpreadProblem(x, y, marks, mark);
            ListAppend(problems, CentreOfProblem(x, y, marks, mark));
            ++mark;
        }
    }
}

// True as soon as one counter of the organisation that can hold ground stands near the
// destination. An active order asks for presence within 2 columns and rows, an inactive one is
// content with 20, so a reserve counts as arrived much sooner.
bool Control::NearDest(const Item* organisation, const Order& order, int x, int y) const {
    TRACE_OP(2, "Control::NearDest");
    const int reach = (order.flags & OrderActive) ? 2 : 20;
    for (int hx = std::max(0, x - reach); hx <= std::min(width - 1, x + reach); ++hx) {
        for (int hy = std::max(0, y - reach); hy <= std::min(height - 1, y + reach); ++hy) {
            for (const ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next) {
                if (InOrgOfSide(organisation, node->value) && node->value.unit->CanHoldGround())
                    return true;
            }
        }
    }
    return false;
}

// Takes the first neighbour in direction order that has the same mark and an open flank between.
// Only the hex just left is excluded, not those visited earlier, so on a ring the walk can go
// round; the callers' step limit ends it.
HexPair Control::NextInProblem(HexPair at, HexPair from, const HexGrid<int>& marks, int mark) const {
    TRACE_OP(4, "Control::NextInProblem");
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        HexPair next;
        if (Adjacent(d, at.x, at.y, next.x, next.y) && marks(next.x, next.y) == mark &&
            !SameHex(next, from) && FlankOpen(at.x, at.y, next.x, next.y))
            return next;
    }
    return HexPair();
}

// The first of the equally near wins.
HexPair Control::PopKeyPoint(int x, int y, std::vector<HexPair>& keyPoints) const {
    // The list must not be empty, since the minimum is dereferenced; the loop in AssignKeyPoints
    // checks this. The point is copied before the erase invalidates the iterator.
    TRACE_OP(4, "Control::PopKeyPoint");
    const HexPair objective{x, y};
    auto nearest = std::min_element(keyPoints.begin(), keyPoints.end(), [&](HexPair a, HexPair b) {
        return Distance(a, objective) < Distance(b, objective);
    });
    const HexPair point = *nearest;
    keyPoints.erase(nearest);
    return point;
}

bool Control::PullBack(HexPair& hex) const {
    TRACE_OP(4, "Control::PullBack");
    return StepRearward(*this, hex, nullptr);
}

bool Control::PullBackToward(HexPair reference, HexPair& hex) const {
    TRACE_OP(4, "Control::PullBackToward");
    return StepRearward(*this, hex, &reference);
}

void Control::ReactFallback(Order& order, int x, int y) {
    TRACE_OP(2, "Control::ReactFallback");
    const HexPair old = order.destination;
    if (!OnMap(old.x, old.y))
        return;
    // Half the difference in danger sets the number of steps: 60 at the problem and 45 at the
    // destination give 7. A difference of 1 or less gives none, and the order stays as it is.
    const int rounds = (danger(x, y) - danger(old.x, old.y)) / 2;
    if (rounds <= 0)
        return;
    HexPair destination = old;
    HexPair flank0 = order.front0;
    HexPair flank1 = order.front1;
    for (int round = 0; round < rounds; ++round) {
        // The destination steps first and the flanks follow with the new destination as reference,
        // so neither strays farther from it in its step. A failure ends the rounds but keeps the
        // moves already made, so the destination may finish one step ahead of a flank.
        if (!PullBack(destination) || !PullBackToward(destination, flank0) ||
            !PullBackToward(destination, flank1))
            break;
    }
    if (!SameHex(destination, old) && qx::_loglevel >= 4)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::ReactFallback",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] Old Dest [%d,%d] New Dest [%d,%d] Flank0 [%d,%d] "
               "Flank1 [%d,%d]",
               "Control::ReactFallback", turn, SideName(side), order.organisation->name.c_str(),
               order.organisation->id, old.x, old.y, destination.x, destination.y, flank0.x, flank0.y,
               flank1.x, flank1.y);
    order.SetDestination(destination.x, destination.y);
    order.SetFront(flank0, flank1);
}

// One setting chooses whether the side defends its endangered objectives or repairs its front.
// Supply defence, reinforcements and reserves follow in either case. The reserves come last and
// look their orders up again, so they work from what the earlier steps left.
void Control::ReactLogic(const List<Assess>& assessments, const HexPositions& objectiveHexes) {
    TRACE_OP(1, "Control::ReactLogic");
    if (aiData.ReactToObjectives)
        ReactObjectives(assessments, objectiveHexes);
    else
        ReactToProblems(assessments);
    SupplyDefence(assessments);
    ReactReinf(assessments);
    AdvanceReserves(assessments);
}

// Closes the gap between two different orders by moving the facing ends back; the destinations
// stay. ReactToProblem sends the case of a single order to ReactFallback, so the two are distinct
// here.
void Control::ReactMerge(Order& order, int end, Order& other, int otherEnd, int x, int y) {
    TRACE_OP(2, "Control::ReactMerge");
    // A reference into the order: the steps below change its front in place, and the second half
    // then reads the moved position.
    HexPair& flank = FlankOf(order, end);
    const int rounds = OnMap(flank.x, flank.y) ? (danger(x, y) - danger(flank.x, flank.y)) / 2 : 0;
    if (rounds > 0) {
        for (int round = 0; round < rounds && PullBack(flank); ++round) {
        }
        order.SetFront(order.front0, order.front1);
    }
    HexPair& otherFlank = FlankOf(other, otherEnd);
    const int otherRounds =
        OnMap(otherFlank.x, otherFlank.y) ? (danger(x, y) - danger(otherFlank.x, otherFlank.y)) / 2 : 0;
    if (otherRounds <= 0)
        return;
    // The other flank is drawn back with the first flank as reference, after that one has moved,
    // so the two ends do not drift apart while retreating.
    for (int round = 0; round < otherRounds && PullBackToward(flank, otherFlank); ++round) {
    }
    other.SetFront(other.front0, other.front1);
    if (qx::_loglevel >= 4)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::ReactMerge",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] Dest [%d,%d] Flank0 [%d, %d] Flank1 [%d,%d]",
               "Control::ReactMerge", turn, SideName(side), other.organisation->name.c_str(),
               other.organisation->id, other.destination.x, other.destination.y, other.front0.x,
               other.front0.y, other.front1.x, other.front1.y);
}

void Control::ReactObjectives(const List<Assess>& assessments, const HexPositions& objectiveHexes) {
    TRACE_OP(2, "Control::ReactObjectives");
    std::vector<HexPair> dangerObjectives;
    FindDangerObjectives(objectiveHexes, dangerObjectives);
    // One list per endangered objective, matched by index from here through assignment, balancing
    // and the issue of orders. With no objective in danger all three steps do nothing.
    std::vector<std::vector<Assess>> divisionLists(dangerObjectives.size());
    AssignDivisions(assessments, dangerObjectives, divisionLists);
    BalanceDivisions(dangerObjectives, divisionLists);
    AssignEachObjective(dangerObjectives, divisionLists);
}

void Control::ReactReinf(const List<Assess>& assessments) {
    TRACE_OP(2, "Control::ReactReinf");
    for (const ListNode<Assess>* node = assessments.head; node; node = node->next) {
        const Assess& assessment = node->value;
        if (assessment.organisation && assessment.organisation->HasHQ() && assessment.reinforcement)
            ReactReinforce(assessment);
    }
}

// Sends on a reinforcement whose order is not yet active. A destination at danger 30 or less is
// treated as being at the front and goes to AdvanceLogic; from 31 it moves up like a reserve. The
// inner AdvanceReserve is called directly, so neither entrenchment nor arrival near the
// destination is tested, and the limit there is 10.
void Control::ReactReinforce(const Assess& assessment) {
    TRACE_OP(2, "Control::ReactReinforce");
    const Order* order = OrderSet::Find(assessment.organisation, orders[OrderSide(assessment.organisation)]);
    if (!order || (order->flags & OrderActive) || !OnMap(order->destination.x, order->destination.y))
        return;
    const HexPair at = order->destination;
    if (danger(at.x, at.y) < ReinforcementAdvanceDanger)
        AdvanceLogic(assessment, at.x, at.y);
    else
        AdvanceReserve(assessment, *order, at.x, at.y);
}

void Control::ReactSlide(Order& order, int end, int x, int y) {
    TRACE_OP(2, "Control::ReactSlide");
    const HexPair problem{x, y};
    const HexPair& flank = FlankOf(order, end);
    if (!OnMap(flank.x, flank.y))
        return;
    const int rounds = (danger(x, y) - danger(flank.x, flank.y)) / 2;
    if (rounds <= 0)
        return;
    const HexPair old = order.destination;
    HexPair destination = old;
    // The steps work on copies, indexed so that end is the flank near the problem and 1 - end the
    // far one. The order is written only after the last round.
    HexPair flanks[2] = {order.front0, order.front1};
    // The near flank leads and its failure ends the slide. The far flank moves only in rounds
    // where the destination did, and if it cannot step the front simply stretches. The problem is
    // the reference throughout, so no part ends farther from it than before.
    for (int round = 0; round < rounds && PullBackToward(problem, flanks[end]); ++round) {
        if (PullBackToward(problem, destination))
            PullBackToward(problem, flanks[1 - end]);
    }
    if (!SameHex(destination, old) && qx::_loglevel >= 4)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::ReactSlide",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] Old Dest [%d,%d] New Dest [%d,%d] Flank0 [%d,%d] "
               "Flank1 [%d,%d]",
               "Control::ReactSlide", turn, SideName(side), order.organisation->name.c_str(),
               order.organisation->id, old.x, old.y, destination.x, destination.y, flanks[0].x, flanks[0].y,
               flanks[1].x, flanks[1].y);
    order.SetDestination(destination.x, destination.y);
    order.SetFront(flanks[0], flanks[1]);
}

// Chooses the reaction from the two front ends around the problem. When both belong to one order,
// that order falls back as a whole; when they belong to two orders free to move, the ends are
// merged. If there is no opposite end, or its order is entrenched, the first order slides alone.
// Nothing happens when the nearest flank's own order is missing or entrenched.
void Control::ReactToProblem(int x, int y, const List<Assess>& assessments) {
    TRACE_OP(2, "Control::ReactToProblem");
    if (qx::_loglevel >= 4)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::ReactToProblem", "%s: Turn [%d] Side [%s] Hex [%d,%d]",
               "Control::ReactToProblem", turn, SideName(side), x, y);
    int end = 0;
    Order* flank = FindProblemFlank(x, y, end);
    if (!SuitsReaction(flank, assessments))
        return;
    int otherEnd = 0;
    Order* opposite = FindOppositeFlank(HexPair{x, y}, FlankOf(*flank, end), otherEnd);
    if (opposite == flank)
        ReactFallback(*flank, x, y);
    else if (SuitsReaction(opposite, assessments))
        ReactMerge(*flank, end, *opposite, otherEnd, x, y);
    else
        ReactSlide(*flank, end, x, y);
}

void Control::ReactToProblems(const List<Assess>& assessments) {
    TRACE_OP(2, "Control::ReactToProblems");
    HexPositions problems;
    // The problems are all found before the first order is changed, while each reaction sees the
    // fronts as the earlier ones left them.
    LookForProblems(problems);
    for (const ListNode<HexPair>* node = problems.head; node; node = node->next)
        ReactToProblem(node->value.x, node->value.y, assessments);
    // The nodes appended by LookForProblems belong to this call, so a return added above would
    // have to release them too.
    ListFreeAll(problems);
}

// Flood fill with its own stack instead of recursion, so a long front does not deepen the call
// stack. Hexes join only across an open flank, the same test NextInProblem uses, which lets the
// later walk follow the connections made here.
void Control::SpreadProblem(int x, int y, HexGrid<int>& marks, int mark) const {
    TRACE_OP(3, "Control::SpreadProblem");
    std::vector<HexPair> open{HexPair{x, y}};
    marks(x, y) = mark;
    while (!open.empty()) {
        const HexPair at = open.back();
        open.pop_back();
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            HexPair next;
            if (Adjacent(d, at.x, at.y, next.x, next.y) && marks(next.x, next.y) == 0 &&
                IsPressedFront(next.x, next.y) && FlankOpen(at.x, at.y, next.x, next.y)) {
                // Marked when pushed, not when taken off, so a hex reachable from several
                // neighbours enters the stack once.
                marks(next.x, next.y) = mark;
                open.push_back(next);
            }
        }
    }
}

bool Control::SuitsAdvance(const Assess& assessment) const {
    TRACE_OP(4, "Control::SuitsAdvance");
    return !assessment.entrenched;
}

// A missing order does not suit, which lets ReactToProblem pass the search results in unchecked.
// An organisation without an assessment does suit; only a known entrenchment holds it in place.
bool Control::SuitsReaction(const Order* order, const List<Assess>& assessments) const {
    TRACE_OP(4, "Control::SuitsReaction");
    if (!order)
        return false;
    const Assess* assessment = Assess::Find(order->organisation, assessments);
    return !assessment || !assessment->entrenched;
}

// Takes the division nearest the objective from among all lists with at least five, skipping fixed
// ones, and adds it to the list at index. False means there was none to spare, which ends the loop
// in BalanceDivisions.
bool Control::TransferDivision(int x, int y, std::vector<std::vector<Assess>>& divisionLists,
                               size_t index) const {
    TRACE_OP(3, "Control::TransferDivision");
    const HexPair objective{x, y};
    int nearest = FarAway;
    std::vector<Assess>* from = nullptr;
    size_t chosen = 0;
    for (size_t list = 0; list < divisionLists.size(); ++list) {
        if (list == index || divisionLists[list].size() <= SpareDivisions)
            continue;
        for (size_t each = 0; each < divisionLists[list].size(); ++each) {
            const Assess& division = divisionLists[list][each];
            const int distance = Distance(division.CentreOfGravity(), objective);
            if (!division.fixed && distance < nearest) {
                nearest = distance;
                from = &divisionLists[list];
                chosen = each;
            }
        }
    }
    if (!from)
        return false;
    // Copied out before the erase, which destroys or overwrites that element. The pointer to the
    // donor list stays valid because the outer vector is never resized here.
    const Assess moved = (*from)[chosen];
    from->erase(from->begin() + static_cast<std::ptrdiff_t>(chosen));
    divisionLists[index].push_back(moved);
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::TransferDivision",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] Transferred to Objective [%d,%d] Min Dist [%d]",
               "Control::TransferDivision", turn, SideName(side), moved.organisation->name.c_str(),
               moved.organisation->id, x, y, nearest);
    return true;
}
