// Assault resolution: loss draws and their spreading, the defeat test, retreat, capture, advance and
// the wired-bridge demolitions they set off.
#include "Assault.h"
#include "Logging.h"
#include "Random.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <string>

namespace {

// True when at least one of the given bits is set, not only when all are: Has(counter,
// CounterDisrupted | CounterBroken) holds for a unit that is merely disrupted.
bool Has(const Counter& counter, uint32_t bits) {
    return (counter.flags & bits) != 0;
}

// This mark lives in workFlags, apart from the lasting state in flags. It is how the loss, advance
// and defeat steps find the attackers, so it must stay set until the unit advances or the assault
// is reset.
bool Committed(const Counter& counter) {
    return (counter.workFlags & WorkAssaultCommitted) != 0;
}

// A loss in men; a point of equipment weighs ten.
int LossPoints(const Counter& counter, int loss) {
    // Widened to 64 bits so that ten times a huge loss is clamped instead of wrapping.
    return counter.unit->StrengthClass() != ClassMen ? ClampedToInt(10LL * loss) : loss;
}

// The share of one unit: a draw up to twice the even share, the rest to the last unit.
int Share(int loss, int sharedSoFar, int units, bool last) {
    // With a loss of 10 over 4 units, 20 / 4 + 1 is 6, so a RandomNumber() of 0.5 gives a share of
    // 3. The max keeps a unit count of 0 from dividing by zero.
    int b = ClampedToInt(RandomNumber() * static_cast<double>(2LL * loss / std::max(units, 1) + 1));
    // A draw that would overshoot the total is cut back to what is left, and the last unit takes
    // the whole remainder.
    if (loss < 1LL * sharedSoFar + b || last)
        b = ClampedToInt(1LL * loss - sharedSoFar);
    // Units can lose more than their share through rounding or the remnant rule. With 12 points
    // already taken from a loss of 10 the rest is -2, which counts as no loss.
    return std::max(b, 0);
}

// Losses are kept in the unit's own pieces, not in the weighted points of LossPoints. A strength
// class outside the table is left out, so the array is never indexed beyond its end.
void AddLoss(FireTally& buffer, const Counter& counter, int loss) {
    const int strengthClass = counter.unit->StrengthClass();
    if (strengthClass >= 0 && strengthClass < StrengthClassCount)
        buffer.losses[strengthClass] = ClampedToInt(1LL * buffer.losses[strengthClass] + loss);
}

} // namespace

// Runs one assault from check to reset: odds, losses on both sides, the defeat test, then retreat,
// capture and advance. A refusal from GoodAssault is returned before any unit is touched.
CharString Assault::AssaultResolve() {
    TRACE_OP(1, "Assault::AssaultResolve");
    refusalText = "";
    const CharString ready = GoodAssault();
    if (ready.Length() > 0)
        return ready;
    ClearCounterFlags(defendX, defendY, CounterFixed);
    // Costs are charged while the attackers still stand in their own hexes with their marks set;
    // after losses or an advance they could no longer be found there.
    if (!Phased())
        SpendAssaultMovement();
    int defenderLoss = 0;
    int attackerLoss = 0;
    // Both losses are fixed before either is applied, so the casualties of one side do not soften
    // the blow of the other.
    AssaultResults(defenderLoss, attackerLoss);
    FireTally defenderBuffer;
    FireTally attackerBuffer;
    DefendLoss(defenderLoss, defenderBuffer);
    // The text is built before retreat and capture, which add to the same buffer later. Those
    // later losses show up in the test-mode result but not in this sentence.
    std::string report = "Loss of " + LossList(defenderBuffer) + " to defender\n    and ";
    AttackerLosses(attackerLoss, attackerBuffer);
    report += LossList(attackerBuffer) + " to attacker\n";
    // Tested only after both sides have taken losses and morale checks, since it depends on who is
    // still present and steady.
    if (DefenderDefeated()) {
        DefendRetreat(defenderBuffer);
        CaptureDefenders(report, defenderBuffer);
        // The attackers move in only when nobody but supply units is left; a flying helicopter
        // that neither retreated nor was captured, for example, keeps them out.
        if (!stacks(defendX, defendY).head || AllSupplyUnits(defendX, defendY))
            AttackAdvance();
        report += "Defender defeated\n";
    } else {
        report += "Attacker fails to take hex\n";
    }
    // By now refusalText serves as the carrier of the demolition message that DefendRetreat or
    // AttackAdvance may have written.
    report += refusalText.c_str();
    // Must come before AssaultReset, because it still needs the defending hex and the marks. Units
    // that advanced have lost their mark and were disrupted in AttackAdvance instead.
    NightDisruption();
    AssaultReset();
    if (testMode)
        return (std::string(ResultText(attackerBuffer)) + "/" + ResultText(defenderBuffer).c_str() +
                refusalText.c_str())
            .c_str();
    return report.c_str();
}

// Turns the totals into one loss per side. AssaultCalc has to run first: it refreshes the totals
// and leaves defenderDefence at 1 or more, so the odds have a usable divisor.
void Assault::AssaultResults(int& defenderLoss, int& attackerLoss) {
    TRACE_OP(1, "Assault::AssaultResults");
    AssaultCalc();
    // The defender's strength is scaled by attack over defence: strength 20, total 300 and defence
    // 100 give 60. The next line does the same with the roles swapped.
    const int a = ClampedToInt(OddsValue(defenderStrength, attackTotal, defenderDefence));
    const int b = ClampedToInt(OddsValue(attackerStrength, defenderAssault, attackerDefence));
    // A percentage around 100: unit modifier 100, terrain -20, hexside -10 and the organisation
    // penalty of 20 make 50.
    const int attackModifier =
        ClampedToInt(1LL * terrainModifier + hexsideModifier + unitModifier - (combinedOrgPenalty ? 20 : 0));
    attackerLoss = pdata.AttackerLoss(b, defendModifier, side, advantage);
    defenderLoss = pdata.DefenderLoss(a, attackModifier, OtherSide(side), advantage);
    // With this option a second result is obtained for each side and averaged, dropping the
    // fraction: 7 and 10 give 8.
    if (optionFlags & OptionOptionalAssaultResults) {
        attackerLoss =
            ClampedToInt((1LL * attackerLoss + pdata.AttackerLoss(b, defendModifier, side, advantage)) / 2);
        defenderLoss = ClampedToInt(
            (1LL * defenderLoss + pdata.DefenderLoss(a, attackModifier, OtherSide(side), advantage)) / 2);
    }
}

// Takes over the supply units first, then settles the wired bridges, and only then moves the
// attackers in hex by hex. The advance goes ahead whatever the demolitions did.
void Assault::AttackAdvance() {
    TRACE_OP(1, "Assault::AttackAdvance");
    CaptureSupplies();
    ClearHexFlag(defendX, defendY, HexEmptiedByFire);
    refusalText = "";
    int checks = 0;
    int demolitions = 0;
    if (pdata.wiredBridgeSide == side) {
        BlowHexBridges(defendX, defendY, checks, demolitions);
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int x = 0;
            int y = 0;
            if (!Adjacent(d, defendX, defendY, x, y) || !HexFlag(x, y, HexBridgeWired))
                continue;
            // The wiring is spent by the attempt, whether or not the charge goes off, so each
            // bridge is tested once.
            ClearHexFlag(x, y, HexBridgeWired);
            qx::_demolition = {x, y};
            ++checks;
            // The setting is a percentage: a value of 30 succeeds on draws below 0.30.
            if (RandomNumber() < pdata.bigBridgeWiredValue / 100.0) {
                SetHexFlag(x, y, HexBridgeDamaged);
                ++demolitions;
            }
        }
    }
    if (pdata.wiredBridgeSide != -1 && checks > 0) {
        qx::_demodesc = demolitions > 0 ? "Demolition Triggered" : "Demolition not Triggered";
        refusalText = qx::_demodesc.c_str();
    }
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int x = 0;
        int y = 0;
        if (Adjacent(d, defendX, defendY, x, y))
            AttackAdvance(x, y);
    }
    if (HexFlag(defendX, defendY, HexMinesOrObstacles))
        SetHexFlag(defendX, defendY, HexBreach);
}

// Moves the committed units of one neighbouring hex. The positions are gathered before MoveStack
// is called, since the move changes the list being walked.
void Assault::AttackAdvance(int x, int y) {
    TRACE_OP(1, "Assault::AttackAdvance");
    const bool disrupt = HexFlag(defendX, defendY, HexAnyContamination) || (IsWWI() && !IsDayTurn());
    std::vector<int> positions;
    int position = 0;
    for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        // Positions start at 1 and count uncommitted units too: if only the second and third
        // counters are committed, the list is 2, 3.
        ++position;
        Counter& counter = node->value;
        if (!Committed(counter))
            continue;
        // The mark is dropped before the move so that the unit does not arrive still counted as an
        // attacker.
        counter.workFlags &= ~(WorkAssaultCommitted | WorkAsIfTravel);
        if (disrupt)
            counter.flags |= CounterDisrupted;
        positions.push_back(position);
    }
    if (positions.empty())
        return;
    MoveStack(x, y, defendX, defendY, positions.data(), static_cast<int>(positions.size()));
    MarkAdjacentEnemies(defendX, defendY);
}

// Spreads the attacker's loss over one hex. points and units run on from hex to hex, so the whole
// assault shares a single total rather than each hex taking the full loss.
void Assault::AttackLoss(int loss, int x, int y, int& points, int& units, FireTally& buffer) {
    TRACE_OP(1, "Assault::AttackLoss");
    const double factor = AttackerMoraleFactor();
    // The successor is fetched first because a destroyed unit's node is removed from the list in
    // the loop.
    for (ListNode<Counter>*node = stacks(x, y).head, *next = nullptr; node; node = next) {
        next = node->next;
        Counter& counter = node->value;
        if (!Committed(counter))
            continue;
        counter.flags |= CounterFiredSinceCheck | CounterMoveMark | CounterMoved;
        // units is the number of the unit being handled, starting at 1, so with three attackers
        // the third one is the last and takes the rest.
        const int share = Share(loss, points, attackerCount, units >= attackerCount);
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Assault::AttackLoss",
               "AttackLoss: Calling FatigueLoss & MoraleCheck for Unit [%s]", counter.unit->name.c_str());
        AssaultFatigue(counter, FatigueLoss(counter, share), true);
        // Disruption needs both tests to go against the unit: the fatigue check is made only when
        // the first check returns true, and passing it saves the unit. The first check sees the
        // share scaled by terrain and night, not the actual loss.
        if (Target::MoraleCheck(counter, ClampedToInt(share * factor)) &&
            !Fatigue::MoraleCheck(counter, x, y))
            counter.flags |= CounterDisrupted;
        const int lost = UnitLoss(counter, share);
        AddLoss(buffer, counter, lost);
        // The actual loss is booked rather than the share, so rounding or a lost remnant changes
        // what later units have to bear. Two pieces of equipment add 20 points.
        points = ClampedToInt(1LL * points + LossPoints(counter, lost));
        ++units;
        if (ApplyLoss(counter, lost))
            RemoveStackCounter(x, y, node);
    }
}

// Weights the attackers' morale checks. Open terrain with modifier 0 gives 200 / 100 = 2, a
// modifier of -50 gives 4, and at night that becomes 8.
double Assault::AttackerMoraleFactor() const {
    TRACE_OP(1, "Assault::AttackerMoraleFactor");
    // The floor of -99 keeps the divisor at 1 or more.
    const int terrain = std::max(pdata.terrainCombatModifiers[HexTerrain(defendX, defendY)], -99);
    const double factor = 200.0 / (terrain + 100.0);
    return IsDayTurn() ? factor : 2 * factor;
}

void Assault::AttackerLosses(int loss, FireTally& buffer) {
    TRACE_OP(1, "Assault::AttackerLosses");
    int points = 0;
    int units = 1;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int x = 0;
        int y = 0;
        if (!Adjacent(d, defendX, defendY, x, y))
            continue;
        // Demolition units wear down before the hex takes its shares. This attrition enters
        // neither the loss buffer nor the running points, so it comes on top of the assault loss.
        DemolitionAttrition(x, y);
        AttackLoss(loss, x, y, points, units, buffer);
    }
}

void Assault::BlowHexBridges(int x, int y, int& checks, int& demolitions) {
    TRACE_OP(1, "Assault::BlowHexBridges");
    // A demolition hex recorded earlier ends the call at once and leaves the wiring as it is.
    if (qx::_demolition.x != -1 || qx::_demolition.y != -1)
        return;
    const DirectionSet wired = wiredBridges(x, y);
    if (wired.IsEmpty())
        return;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        if (!wired.Contains(d))
            continue;
        qx::_demolition = {x, y};
        ++checks;
        if (RandomNumber() < pdata.smallBridgeWiredValue / 100.0) {
            // The new direction is added to the damage already there, so bridges broken before
            // stay broken.
            SetBridgeDamage(x, y, bridgeDamage(x, y).Value() | d.Value());
            ++demolitions;
        }
    }
    // All wiring of the hex is used up, including that of bridges which did not blow.
    SetWiredBridge(x, y, 0);
}

// Decides who may join the retreat. An immobile unit never can; a towed gun can only in travel
// mode and only while the caller still allows guns.
bool Assault::CanRetreat(const Counter& counter, bool allowTowedGuns) {
    TRACE_OP(1, "Assault::CanRetreat");
    if (counter.unit->speed == 0)
        return false;
    if (counter.unit->IsTowedGun())
        return Has(counter, CounterTravel) && allowTowedGuns;
    return true;
}

// Deals with the units still in the hex after the retreat. Supply units are left to
// CaptureSupplies, and flying helicopters cannot be captured.
void Assault::CaptureDefenders(std::string& report, FireTally& buffer) {
    TRACE_OP(1, "Assault::CaptureDefenders");
    FireTally captured;
    bool any = false;
    for (ListNode<Counter>*node = stacks(defendX, defendY).head, *next = nullptr; node; node = next) {
        next = node->next;
        Counter& counter = node->value;
        const UnitItem& unit = *counter.unit;
        if (unit.type == TypeSUP || IsFlyingHelicopter(counter))
            continue;
        // Units that cannot get away or will not fight on are taken whole, others lose half,
        // rounded down: 7 gives 3, while a unit of strength 1 gives 0 and is passed over.
        const bool whole = (unit.IsTowedGun() && !Has(counter, CounterTravel)) || unit.speed == 0 ||
                           Has(counter, CounterRail) ||
                           (Has(counter, CounterBroken) && (optionFlags & OptionOptionalSurrender)) ||
                           unit.IsLowMoraleNation();
        const int amount = whole ? counter.strength : counter.strength / 2;
        if (amount == 0)
            continue;
        any = true;
        // Counted twice on purpose: buffer holds all losses of the defender, captured only those
        // named in the report line.
        AddLoss(buffer, counter, amount);
        AddLoss(captured, counter, amount);
        if (ApplyLoss(counter, amount))
            EliminateDefender(counter);
    }
    if (any)
        report += "Defenders have " + LossList(captured) + " captured\n";
    if (!stacks(defendX, defendY).head && HexFlag(defendX, defendY, HexAnyFortification))
        SetHexFlag(defendX, defendY, HexVacated);
}

void Assault::CaptureSupplies() {
    TRACE_OP(1, "Assault::CaptureSupplies");
    for (ListNode<Counter>* node = stacks(defendX, defendY).head; node; node = node->next) {
        Counter& counter = node->value;
        // The mark is flipped, not set, so a unit that carried it already loses it when taken
        // again.
        counter.flags ^= CounterCaptured;
        // Half the strength is lost, 9 becoming 4, but a unit of strength 1 keeps it rather than
        // dropping to 0.
        if (counter.strength / 2 > 0)
            counter.strength /= 2;
    }
}

// Spreads the defender's loss in stack order over the units that count as defenders; the others
// are skipped and do not advance the counter i.
void Assault::DefendLoss(int loss, FireTally& buffer) {
    TRACE_OP(1, "Assault::DefendLoss");
    const int n = defenderCount;
    int sum = 0;
    int i = 1;
    for (ListNode<Counter>*node = stacks(defendX, defendY).head, *next = nullptr; node; node = next) {
        next = node->next;
        Counter& counter = node->value;
        if (!DefendingUnit(counter))
            continue;
        int d = Share(loss, sum, n, i >= n);
        // A unit in travel mode takes a twelfth of its share, 30 becoming 2. As only real losses
        // are summed, the points it escapes stay available for the units after it.
        if (IsWWI() && InTravelMode(counter))
            d /= 12;
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Assault::DefendLoss",
               "DefendLoss: Calling FatigueLoss & MoraleCheck for Unit [%s]", counter.unit->name.c_str());
        AssaultFatigue(counter, FatigueLoss(counter, d), false);
        if (Target::MoraleCheck(counter, d) && !Fatigue::MoraleCheck(counter, defendX, defendY))
            Disrupt(counter, defendX, defendY);
        const int lost = UnitLoss(counter, d);
        AddLoss(buffer, counter, lost);
        sum = ClampedToInt(1LL * sum + LossPoints(counter, lost));
        ++i;
        if (ApplyLoss(counter, lost))
            EliminateDefender(counter);
    }
}

// Guns in tow can bar a hex to the whole group, so a failed try is repeated without them. The
// second try also follows a blown bridge, with routes judged anew.
void Assault::DefendRetreat(FireTally& buffer) {
    TRACE_OP(1, "Assault::DefendRetreat");
    if (!DefendRetreat(buffer, true))
        DefendRetreat(buffer, false);
    EndRetreatTravel();
}

bool Assault::DefendRetreat(FireTally& buffer, bool allowTowedGuns) {
    TRACE_OP(1, "Assault::DefendRetreat");
    refusalText = "";
    std::vector<int> positions;
    int retreatSide = -1;
    bool allSupply = true;
    int position = 0;
    for (ListNode<Counter>* node = stacks(defendX, defendY).head; node; node = node->next) {
        ++position;
        Counter& counter = node->value;
        retreatSide = counter.Side();
        allSupply = allSupply && counter.unit->type == TypeSUP;
        // Has to precede CanRetreat, which accepts a towed gun only in the travel mode set here.
        // On the second try the guns are already in travel mode and are not halved again.
        PrepareRetreat(counter, buffer);
        if (CanRetreat(counter, allowTowedGuns))
            positions.push_back(position);
    }
    int rx = -1;
    int ry = -1;
    // Supply units alone do not retreat; they stay behind to be taken over by the advance.
    if (positions.empty() || allSupply || !FindRetreatHex(positions, rx, ry))
        return false;
    // RetreatHexAllowed lets a hex of the attacking side through only when its occupants are all
    // air mobile and the option applies; they are removed to make room.
    if (OccupyingSide(rx, ry) == side)
        EliminateHexCounters(rx, ry);
    int checks = 0;
    int demolitions = 0;
    if (pdata.wiredBridgeSide == retreatSide) {
        BlowHexBridges(defendX, defendY, checks, demolitions);
        if (HexFlag(defendX, defendY, HexBridgeWired)) {
            ClearHexFlag(defendX, defendY, HexBridgeWired);
            qx::_demolition = {defendX, defendY};
            ++checks;
            if (RandomNumber() < pdata.bigBridgeWiredValue / 100.0) {
                SetHexFlag(defendX, defendY, HexBridgeDamaged);
                ++demolitions;
            }
        }
    }
    if (pdata.wiredBridgeSide != -1 && checks > 0) {
        qx::_demodesc = demolitions > 0 ? "Demolition Triggered" : "Demolition not Triggered";
        refusalText = qx::_demodesc.c_str();
    }
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "Assault::DefendRetreat",
               "in %s(), _demolition hex %d,%d, demochecks %d, demolitions %d, %s", "Assault::DefendRetreat",
               qx::_demolition.x, qx::_demolition.y, checks, demolitions,
               refusalText.Length() > 0 ? refusalText.c_str() : "no demolition check");
    // A blown bridge ends this try before anyone moves, because the hex was chosen while the
    // bridge still stood.
    if (demolitions > 0)
        return false;
    MoveStack(defendX, defendY, rx, ry, positions.data(), static_cast<int>(positions.size()));
    return true;
}

// An empty hex is beaten outright, and so is a WWI stack caught wholly in travel mode by attackers
// who are not. Otherwise every defending unit must be disrupted or broken, and at least one
// attacker must be neither; if both sides are spent, the defender holds.
bool Assault::DefenderDefeated() const {
    TRACE_OP(1, "Assault::DefenderDefeated");
    if (!stacks(defendX, defendY).head)
        return true;
    if (IsWWI() && AllInTravelMode(defendX, defendY) && !allAttackersTravel)
        return true;
    for (const ListNode<Counter>* node = stacks(defendX, defendY).head; node; node = node->next)
        if (DefendingUnit(node->value) && !Has(node->value, CounterDisrupted | CounterBroken))
            return false;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int x = 0;
        int y = 0;
        if (!Adjacent(d, defendX, defendY, x, y))
            continue;
        for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
            if (Committed(node->value) && !Has(node->value, CounterDisrupted | CounterBroken))
                return true;
    }
    return false;
}

void Assault::DemolitionAttrition(int x, int y) {
    TRACE_OP(1, "Assault::DemolitionAttrition");
    for (ListNode<Counter>*node = stacks(x, y).head, *next = nullptr; node; node = next) {
        next = node->next;
        Counter& counter = node->value;
        if (Committed(counter) && (counter.unit->flags & UnitDemolition) && DemolitionLoss(counter))
            EliminateCounter(x, y, counter);
    }
}

// An assault value of 0 would divide by zero: such a unit takes no attrition.
bool Assault::DemolitionLoss(Counter& counter) {
    TRACE_OP(1, "Assault::DemolitionLoss");
    const int value = counter.unit->assault;
    if (value == 0) {
        WarnZeroDivisor("Assault::DemolitionLoss", "assault value", value, warnedAssaultValue_);
        return false;
    }
    // Integer division makes strong units suffer less: an assault value of 5 costs 6 points, and
    // one above 32 costs none.
    return ApplyLoss(counter, std::min(32 / value, counter.strength));
}

void Assault::EliminateDefender(Counter& counter) {
    TRACE_OP(1, "Assault::EliminateDefender");
    // Bridge and facing are copied before the elimination, after which the counter may no longer
    // be read.
    const bool bridge = Has(counter, CounterHasBridge);
    const DirectionSet faced = counter.facing;
    EliminateCounter(defendX, defendY, counter);
    int wx = 0;
    int wy = 0;
    if (bridge && Adjacent(faced, defendX, defendY, wx, wy) && IsWater(wx, wy))
        EliminateHex(wx, wy);
}

// Undoes the travel mode only where PrepareRetreat set it, for units that failed to leave. Those
// already in travel mode before the assault keep it.
void Assault::EndRetreatTravel() {
    TRACE_OP(1, "Assault::EndRetreatTravel");
    for (ListNode<Counter>* node = stacks(defendX, defendY).head; node; node = node->next) {
        Counter& counter = node->value;
        if (counter.workFlags & WorkRetreatTravel) {
            counter.flags &= ~CounterTravel;
            counter.workFlags &= ~WorkRetreatTravel;
        }
    }
}

bool Assault::FindRetreatHex(const std::vector<int>& positions, int& rx, int& ry) {
    TRACE_OP(1, "Assault::FindRetreatHex");
    // The conditions loosen step by step: first no friendly-held hex, then friendly ones too, last
    // also hexes blocked by helicopters. A later pass runs only if the one before found nothing.
    return PickRetreatHex(positions, false, true, rx, ry) ||
           PickRetreatHex(positions, false, false, rx, ry) || PickRetreatHex(positions, true, false, rx, ry);
}

std::string Assault::LossList(const FireTally& buffer) {
    TRACE_OP(1, "Assault::LossList");
    std::string text;
    for (int c = 0; c < StrengthClassCount; ++c) {
        const int n = buffer.losses[c];
        if (n == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += std::to_string(n) + " " + EquipmentNounLower(c, n);
    }
    // A bare 0 keeps the report sentence complete when nothing was lost.
    return text.empty() ? "0" : text;
}

void Assault::NightDisruption() {
    TRACE_OP(1, "Assault::NightDisruption");
    if (!IsWWI() || IsDayTurn())
        return;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int x = 0;
        int y = 0;
        if (!Adjacent(d, defendX, defendY, x, y))
            continue;
        for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
            if (Committed(node->value))
                node->value.flags |= CounterDisrupted;
    }
}

// Every allowed neighbour equally likely, drawn from a fresh generator: the game's source stays put.
bool Assault::PickRetreatHex(const std::vector<int>& positions, bool helicoptersAllowed, bool refuseFriendly,
                             int& rx, int& ry) {
    TRACE_OP(1, "Assault::PickRetreatHex");
    RandomHolder holder;
    bool found = false;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int x = 0;
        int y = 0;
        if (!Adjacent(d, defendX, defendY, x, y) ||
            !RetreatHexAllowed(x, y, positions, helicoptersAllowed, refuseFriendly))
            continue;
        // A later neighbour may replace an earlier pick, so the loop must run through all
        // directions. If none is allowed, rx and ry keep the caller's values.
        if (holder.Choose()) {
            rx = x;
            ry = y;
            found = true;
        }
    }
    return found;
}

void Assault::PrepareRetreat(Counter& counter, FireTally& buffer) {
    TRACE_OP(1, "Assault::PrepareRetreat");
    // Work in progress is abandoned by every unit in the hex, even one that cannot retreat
    // afterwards.
    counter.flags &=
        ~(CounterClearing | CounterLayingMines | CounterRail | CounterPlotted | CounterDiggingIn);
    const UnitItem& unit = *counter.unit;
    if (unit.speed == 0 || Has(counter, CounterTravel))
        return;
    const bool towedAT = unit.IsTowedAT();
    const bool wwiGun = IsWWI() && unit.type == TypeART && !(unit.flags & UnitIndirectFire);
    const bool wwiMG = IsWWI() && unit.type == TypeMG;
    if (!towedAT && !wwiGun && !wwiMG)
        return;
    // Hitching up in a hurry costs a gun half its strength, rounded down: 5 loses 2. At least 1 is
    // left of any unit that had strength, so the result of ApplyLoss needs no handling. WWI
    // machine guns change mode without loss unless they also count as towed AT.
    if (!wwiMG || towedAT) {
        const int loss = counter.strength / 2;
        AddLoss(buffer, counter, loss);
        ApplyLoss(counter, loss);
    }
    counter.flags |= CounterTravel;
    counter.workFlags |= WorkRetreatTravel;
}

bool Assault::RetreatHexAllowed(int x, int y, const std::vector<int>& positions, bool helicoptersAllowed,
                                bool refuseFriendly) {
    TRACE_OP(4, "Assault::RetreatHexAllowed");
    const int retreatSide = OccupyingSide(defendX, defendY);
    const int count = static_cast<int>(positions.size());
    const bool flying = AllFlying(defendX, defendY, positions.data(), count);
    const int held = OccupyingSide(x, y);
    // An enemy zone of control closes a hex only to units on the ground, and not where friendly
    // units already hold it.
    if (!flying && held != retreatSide && InEnemyZOC(x, y, retreatSide))
        return false;
    if (held != -1 && held != retreatSide &&
        !(helicoptersAllowed && !flying && AllAirMobile(x, y) && (optionFlags & OptionBlockingHelicopter)))
        return false;
    if (!flying && HexFlag(x, y, HexAnyMines))
        return false;
    if (held == retreatSide && refuseFriendly)
        return false;
    // The whole group is weighed as one move, so its combined size counts in each unit's cost.
    const int points = SelectedPointsAll(defendX, defendY, positions.data(), count);
    for (int position : positions) {
        const Counter* counter = ListedCounter(defendX, defendY, position);
        // A cost of 0 means the step is impossible, and a single unit that cannot make it rules
        // the hex out for all.
        if (!counter || MoveCost(*counter, defendX, defendY, x, y, count, points, 0) == 0)
            return false;
    }
    return true;
}

void Assault::SpendAssaultMovement() {
    TRACE_OP(1, "Assault::SpendAssaultMovement");
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int x = 0;
        int y = 0;
        if (!Adjacent(d, defendX, defendY, x, y))
            continue;
        const DirectionSet toward(x, y, defendX, defendY);
        for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
            Counter& counter = node->value;
            if (!Committed(counter))
                continue;
            const int cost = MoveCost(counter, x, y, defendX, defendY, 1, StackingPoints(counter), 0);
            // The dearer of the two is charged: an assault cost of 6 against a move cost of 8
            // takes 8. An impossible move, cost 0, still pays for the assault.
            counter.AddMoveUsed(std::max(AssaultCost(counter), cost));
            counter.flags2 &= ~CounterPatrolling;
            // Movement is no longer held back once too little remains: with an allowance of 12, 9
            // used and an action cost of 4, the 3 left do not suffice. The test therefore comes
            // after the charge.
            if (Has(counter, CounterSaveCosts) &&
                1LL * MovementAllowance(counter) - counter.moved < ActionCost(counter))
                counter.flags &= ~CounterSaveCosts;
            // An attack across a ferry uses it up in that direction, while directions used earlier
            // stay marked.
            if (ferries(x, y).Contains(toward))
                SetFerryUsed(x, y, ferriesUsed(x, y).Value() | toward.Value());
        }
    }
}

// A men unit left with a remnant too small to hold together is lost whole; only a unit that loses
// something can be worn down that way.
int Assault::UnitLoss(const Counter& counter, int share) {
    TRACE_OP(1, "Assault::UnitLoss");
    const bool equipment = counter.unit->StrengthClass() != ClassMen;
    // Shares are in points, ten to a piece of equipment, so they are brought back to pieces here;
    // men need no conversion.
    const int d = equipment ? RandomRound(share, 10) : share;
    int lost = std::min(counter.strength, d);
    // With 4 men left, a draw of 0.4 or more takes them as well; the smaller the remnant, the
    // likelier it is lost.
    if (!equipment && lost > 0 && RandomNumber() * 10 >= static_cast<double>(counter.strength) - lost)
        lost = counter.strength;
    return lost;
}
