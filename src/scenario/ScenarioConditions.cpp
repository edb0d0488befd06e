// New-turn conditions and the per-phase reports: work coming to an end, recovery, restored
// headquarters, deception, special ammunition, signals intelligence, congestion and rail capacity.
#include "CompoundItem.h"
#include "Logging.h"
#include "Random.h"
#include "Scenario.h"
#include "SupplyRange.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace {

// Far past any fatigue, and small enough that a counter's fatigue plus it stays an int.
constexpr int MaxFatigueGain = INT_MAX / 2;

// True when at least one of the bits is set, so a mask of several flags asks for any of them, not
// for all.
bool Has(const Counter& counter, uint32_t bits) {
    return (counter.flags & bits) != 0;
}

// "n unit <text>" or "n units <text>".
std::string Plural(int n, const char* singular, const char* plural) {
    return std::to_string(n) + (n == 1 ? singular : plural);
}

// Companies and battalions work faster: battalions and companies of three or more units x3,
// companies of two x2.
double EchelonFactor(const Counter& counter) {
    const int echelon = counter.unit->echelon;
    const int attached = ListCount(counter.attached);
    if (echelon == 6 || (echelon == 7 && attached > 2))
        return 3;
    if (echelon == 7 && attached == 2)
        return 2;
    return 1;
}

// Morale 4, and any value outside 1 to 6, leaves the chance as it is.
double MoraleFactor(int morale) {
    switch (morale) {
    case 1:
        return 0.25;
    case 2:
        return 0.5;
    case 3:
        return 0.75;
    case 5:
        return 1.1;
    case 6:
        return 1.2;
    default:
        return 1;
    }
}

} // namespace

CharString Scenario::AirLossRecovery(List<int>& recoveredAir) {
    TRACE_OP(1, "Scenario::AirLossRecovery");
    int n = 0;
    int position = 0;
    for (ListNode<Counter>* node = airUnits.head; node; node = node->next) {
        // Positions count the whole list, units of both sides and skipped ones included, because
        // the caller uses them to find the unit in that list.
        ++position;
        Counter& air = node->value;
        const int total = air.TotalStrength();
        // AirRecovery runs earlier in a movement phase, so a unit that rallied from broken there
        // already passes this test.
        if (air.Side() != side || air.strength >= total || Has(air, CounterBroken))
            continue;
        // An air unit has no hex to ask about, so a fixed 100 goes where RecoverLosses passes the
        // IsolationLevel of the hex. The sum is made in 64 bits.
        const long long gain = 1LL * ReplacementDraw(air, 100) + RecoveryDraw(air);
        if (gain == 0)
            continue;
        // The gain stops at full strength: 90 of 100 with a gain of 15 becomes 100.
        air.strength = ClampedToInt(std::min(air.strength + gain, 1LL * total));
        ++n;
        ListAppend(recoveredAir, position);
    }
    if (n == 0)
        return "";
    return Plural(n, " air unit recovered losses\n", " air units recovered losses\n").c_str();
}

// First lets the moving side's air units recover, then, under OptionLowVisibilityAir, holds back
// ready ones at random until no more are left than the visibility allows.
void Scenario::AirRecovery() {
    TRACE_OP(1, "Scenario::AirRecovery");
    for (ListNode<Counter>* node = airUnits.head; node; node = node->next)
        if (node->value.Side() == side)
            AirUnitsRecover(node->value);
    if (!(optionFlags & OptionLowVisibilityAir))
        return;
    int usable = 0;
    for (ListNode<Counter>* node = airUnits.head; node; node = node->next) {
        // The mark is taken off the units of both sides, so those held back at an earlier
        // visibility are free again before the new limit is applied. The usable count then takes
        // in only the moving side.
        node->value.flags &= ~CounterLowAmmo;
        if (node->value.Side() == side && !Has(node->value, CounterFixed) && node->value.strength > 0)
            ++usable;
    }
    // The percentage is of usable units, ready or not, and is cut to a whole number: 60 percent of
    // 7 units is 420 / 100, so 4 may stay ready.
    const int limit = pdata.AirVisibilityLimit(visibility) * usable / 100;
    // Each pass counts the ready units afresh and marks one. With a limit of 4 and 6 ready, two
    // passes mark a unit and the third returns. This needs AirUnitReady to refuse a marked unit;
    // otherwise the count would not fall and the loop would not end.
    for (;;) {
        int ready = 0;
        Counter* chosen = nullptr;
        RandomHolder holder(GlobalRandom().Seed());
        for (ListNode<Counter>* node = airUnits.head; node; node = node->next) {
            if (node->value.Side() != side || !AirUnitReady(node->value))
                continue;
            ++ready;
            // The holder is asked once per candidate and the last one it accepts stands, so the
            // random pick needs no list of candidates.
            if (holder.Choose())
                chosen = &node->value;
        }
        // The second test covers a limit below 0, where no ready unit may be left to choose.
        if (ready <= limit || !chosen)
            return;
        chosen->flags |= CounterLowAmmo;
    }
}

// Takes a unit at most one step along its way back: broken to disrupted, disrupted to normal, or
// not ready to ready. Fatigue is worked off beside that step.
void Scenario::AirUnitsRecover(Counter& air) {
    TRACE_OP(1, "Scenario::AirUnitsRecover");
    // A unit that carries the move mark only loses the mark this time; fatigue, morale and
    // readiness wait for the next call.
    if (Has(air, CounterMoveMark)) {
        air.flags &= ~CounterMoveMark;
        return;
    }
    if (air.fatigue != 0) {
        // The rate is doubled outside day turns. By day, a rate of 10 and a random number of 0.5
        // give 11 * 0.5 * 2 = 11 points of fatigue removed.
        const long long recovery = IsDayTurn() ? pdata.fatigueRecovery : 2LL * pdata.fatigueRecovery;
        // As on the ground, a rate below 0 recovers nothing.
        const int draw = std::max(0, ClampedToInt(static_cast<double>(recovery + 1) * RandomNumber() * 2));
        air.fatigue = ClampedToInt(std::max(1LL * air.fatigue - draw, 0LL));
    }
    if (Has(air, CounterBroken)) {
        // A broken unit that passes becomes disrupted, and the return keeps it from also shaking
        // that off in the same call. The coordinates -1, -1 stand for a unit without a hex.
        if (RecoveryMoraleCheck(air, -1, -1))
            air.flags = (air.flags & ~CounterBroken) | CounterDisrupted;
        return;
    }
    if (Has(air, CounterDisrupted)) {
        if (RecoveryMoraleCheck(air, -1, -1))
            air.flags &= ~CounterDisrupted;
    } else if (Has(air, CounterNotReady) && RandomNumber() < pdata.airAvailibility[side] / 100.0) {
        air.flags &= ~CounterNotReady;
        // CounterFixed is set at the moment a single-use unit turns ready; the usable count in
        // AirRecovery leaves units with that flag out.
        if (air.unit->flags & UnitSingleUse)
            air.flags |= CounterFixed;
    }
}

CharString Scenario::ArtyMineRoundsReport() const {
    TRACE_OP(1, "Scenario::ArtyMineRoundsReport");
    const int n = artilleryMineLimit[side];
    if (n <= 0)
        return "";
    return ("Artillery mine ammunition available: " + std::to_string(n) + "\n").c_str();
}

CharString Scenario::BridgeOpsDone(HexPositions& reportHexes) {
    TRACE_OP(1, "Scenario::BridgeOpsDone");
    std::string text;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (OccupyingSide(x, y) == side && HexBridgeWork(x, y, reportHexes))
                text += "Bridge operations completed" + AtHexText(x, y) + "\n";
    return text.c_str();
}

// Makes one try for a counter whose bridge work is plotted. Building over water first has to run
// down a countdown; after that, or at once for other work, a single random draw decides. False
// means the order stays plotted and is tried again.
bool Scenario::BridgeWork(Counter& counter, int x, int y, HexPositions& reportHexes) {
    TRACE_OP(1, "Scenario::BridgeWork");
    HexList reportAdder(reportHexes);
    int nx = -1;
    int ny = -1;
    const bool neighbour = Adjacent(counter.facing, x, y, nx, ny);
    // On a road bridge hex the work concerns the charges on that bridge, so the water in front of
    // the counter and its countdown do not matter.
    const bool roadBridge = IsRoadBridge(x, y);
    bool spansWater = false;
    if (!roadBridge && neighbour && IsWater(nx, ny)) {
        // The storm return comes before the countdown is touched, so no waiting time passes in
        // such weather.
        if (IsWWI() && StormInForce())
            return false;
        // The countdown is kept per side on the water hex, not on the counter. With 2 left, two
        // calls only lower it and the third makes the draw; several engineers facing the same hex
        // each take one off.
        const int countdown = SideHexValue(nx, ny, side);
        if (countdown > 0) {
            SetSideHexValue(nx, ny, side, countdown - 1);
            return false;
        }
        spansWater = true;
    }
    const UnitItem& unit = *counter.unit;
    double p = pdata.bridgeBuild[side] / 100.0;
    // Units of men below 100 lose chance in proportion: a bridgeBuild of 30 and a strength of 60
    // give 0.18.
    if (unit.StrengthClass() == ClassMen && counter.strength < 100)
        p = counter.strength * p / 100;
    const int attached = ListCount(counter.attached);
    // An echelon 7 counter with nothing attached works at a third of the chance, with one attached
    // at two thirds; from two on it has the full chance.
    if (unit.echelon == 7 && attached < 2)
        p = (attached + 1) / 3.0 * p;
    p *= MoraleFactor(unit.morale);
    // Written so that a chance of 0 fails even when the draw is 0.
    if (!(p > RandomNumber()))
        return false;
    // The order is used up by success, so the next phase does not undo the work by doing it again.
    counter.flags &= ~CounterPlotted;
    // The same work goes both ways: it wires an unwired road bridge and unwires a wired one, and
    // likewise takes up a bridge the counter has or lays one. Where a bridge already joins the two
    // hexes no new one is marked, but the work still counts as done.
    if (roadBridge)
        hexFlags(x, y) ^= HexBridgeWired;
    else if (Has(counter, CounterHasBridge))
        counter.flags &= ~CounterHasBridge;
    else if (neighbour && !BridgeLaidBetween(x, y, nx, ny, -1))
        counter.flags |= CounterHasBridge;
    reportAdder.AddUnique(x, y);
    if (spansWater) {
        reportAdder.AddUnique(nx, ny);
        ClearHexFlag(nx, ny, HexBridgeDamaged);
    }
    return true;
}

// A side's change may take away at most what pdata grants it: with a capacity of 100 a change of
// -150 becomes -100. Upward only MaxSupplyValue holds it.
void Scenario::ClampRailCapacity() {
    TRACE_OP(1, "Scenario::ClampRailCapacity");
    // The lowest int from the parameter file has no negation in int; the change stays within what the
    // battle files carry.
    for (int s = 0; s < 2; ++s)
        railCapacity[s] =
            ClampedToInt(std::clamp(std::max(1LL * railCapacity[s], -1LL * pdata.railCapacity[s]),
                                    -1LL * MaxSupplyValue, 1LL * MaxSupplyValue));
}

// Takes off one layer per call, from the third mine level down to the first, then obstacles, then
// rubble. So a hex at level 3 with obstacles needs four successful calls before rubble is looked
// at. True also means that there was nothing left to clear.
bool Scenario::ClearingProgress(int x, int y) {
    TRACE_OP(1, "Scenario::ClearingProgress");
    if (HexFlag(x, y, HexMines3)) {
        hexFlags(x, y) = (hexFlags(x, y) & ~HexMines3) | HexMines2;
        return true;
    }
    if (HexFlag(x, y, HexMines2)) {
        hexFlags(x, y) = (hexFlags(x, y) & ~HexMines2) | HexMines1;
        return true;
    }
    if (HexFlag(x, y, HexMines1)) {
        // The breach mark goes together with the last mine level or the obstacles, as there is
        // nothing left for it to lead through.
        ClearHexFlag(x, y, HexMines1 | HexBreach);
        return true;
    }
    if (HexFlag(x, y, HexObstacles)) {
        ClearHexFlag(x, y, HexObstacles | HexBreach);
        return true;
    }
    if (!HexFlag(x, y, HexRubble))
        return true;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        const Counter& counter = node->value;
        if (!IsEngineerWorker(counter) || !Has(counter, CounterClearing))
            continue;
        // Only rubble depends on a draw, one for each clearing engineer until one succeeds. A
        // diggingIn of 20 gives 0.1, or 0.3 with an echelon factor of 3. Success sets a mark and
        // leaves the rubble flag alone.
        if (pdata.diggingIn * 0.5 / 100 * EchelonFactor(counter) > RandomNumber()) {
            SetHexFlag(x, y, HexClearingRubble);
            return true;
        }
    }
    return false;
}

CharString Scenario::ClearingStep(HexPositions& reportHexes) {
    TRACE_OP(1, "Scenario::ClearingStep");
    HexList reportAdder(reportHexes);
    std::string text;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) != side)
                continue;
            // Mines and obstacles can be worked on by any clearing unit, rubble only by a clearing
            // engineer.
            const bool working = (HexFlag(x, y, HexMinesOrObstacles) && HexHasClearingUnit(x, y)) ||
                                 (HexFlag(x, y, HexRubble) && HexHasClearingEngineer(x, y));
            if (!working || !ClearingProgress(x, y))
                continue;
            for (ListNode<Counter>*node = stacks(x, y).head, *next = nullptr; node; node = next) {
                // The next node is fetched first because eliminating the counter can take its node
                // out of the stack.
                next = node->next;
                Counter& counter = node->value;
                if (Has(counter, CounterClearing) && (counter.unit->flags & UnitDemolition) &&
                    DemolitionLoss(counter))
                    EliminateCounter(x, y, counter);
            }
            // While mines or obstacles remain the units keep their clearing order and go on next
            // turn. The order ends when none are left, or as soon as the rubble mark is set.
            if (!HexFlag(x, y, HexMinesOrObstacles) || HexFlag(x, y, HexClearingRubble))
                ClearCounterFlags(x, y, CounterClearing | CounterLayingMines);
            text += "Unit clearing mines, obstacles,\n    or rubble" + AtHexText(x, y) + "\n";
            reportAdder.AddUnique(x, y);
        }
    }
    return text.c_str();
}

// On the first turns the command and recovery steps stand where later the condition report and
// fatigue recovery run.
CharString Scenario::ConditionSteps(HexPositions& reportHexes, List<int>& restoredHQs,
                                    List<int>& recoveredAir) {
    TRACE_OP(1, "Scenario::ConditionSteps");
    // The order of the steps matters, not just the order of the text. Clearing comes before mine
    // laying, so it works on the old mines and not on those laid in this call. Headquarters are
    // restored before transport recovery, so units on foot in that hex can profit at once.
    std::string text = BridgeOpsDone(reportHexes).c_str();
    text += ClearingStep(reportHexes).c_str();
    text += IsolationReport(reportHexes).c_str();
    if (turn <= 1) {
        text += CommandPhase(reportHexes).c_str();
        text += RecoveryReport(reportHexes).c_str();
    } else {
        text += PhaseConditionReport(reportHexes).c_str();
        text += FatigueRecovery(reportHexes).c_str();
    }
    text += AirLossRecovery(recoveredAir).c_str();
    text += ImprovedPositions(reportHexes).c_str();
    text += MineLayingStep(reportHexes).c_str();
    text += RestoreHQs(reportHexes, restoredHQs).c_str();
    text += TransportRecovery(reportHexes).c_str();
    text += DeceptionCheck(reportHexes).c_str();
    return text.c_str();
}

void Scenario::CongestionStep(HexPositions& reportHexes) {
    TRACE_OP(1, "Scenario::CongestionStep");
    HexList reportAdder(reportHexes);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // The age grows only while congestionSide occupies the hex; at other times it stands
            // still.
            if (!HexFlag(x, y, HexCongestion) || OccupyingSide(x, y) != pdata.congestionSide)
                continue;
            // With an expiration of 3 the first two calls only raise the age to 1 and 2, and the
            // third clears the hex.
            if (++congestionAge(x, y) < pdata.congestionExpiration)
                continue;
            ClearHexFlag(x, y, HexCongestion);
            // The age starts again from 0, so a later congestion in the same hex lasts its full
            // time.
            congestionAge(x, y) = 0;
            reportAdder.AddUnique(x, y);
        }
    }
}

// Goes through the hidden units of each hex twice: enemy ones may be found and removed, own ones
// return to the stack when their side occupies the hex.
CharString Scenario::DeceptionCheck(HexPositions& reportHexes) {
    TRACE_OP(1, "Scenario::DeceptionCheck");
    HexList reportAdder(reportHexes);
    const int enemy = OtherSide(side);
    std::string text;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            List<Counter>& hidden = hexLists(x, y);
            if (!hidden.head)
                continue;
            const int held = OccupyingSide(x, y);
            // Hidden enemy units are tested only where the enemy does not occupy the hex and a
            // unit of the moving side is within the enemy's deceptionRange. Both pdata values are
            // indexed by the owner of the deception, not by the searcher.
            if (held != enemy && SideWithinRange(x, y, pdata.deceptionRange[enemy], side)) {
                for (ListNode<Counter>* node = hidden.head; node; node = node->next) {
                    if (node->value.Side() != enemy ||
                        !(RandomNumber() < pdata.deceptionDetect[enemy] / 100.0))
                        continue;
                    ListRemove(hidden, node);
                    text += "Deception Unit detected" + AtHexText(x, y) + "\n";
                    reportAdder.AddUnique(x, y);
                    // The node has just been removed, so the loop must not step on from it. This
                    // also limits detection to one unit per hex and call.
                    break;
                }
            }
            if (held != side)
                continue;
            bool recalled = false;
            for (ListNode<Counter>*node = hidden.head, *next = nullptr; node; node = next) {
                next = node->next;
                if (node->value.Side() != side)
                    continue;
                // The counter goes into the stack before its hidden node is removed, since the
                // value is read from that node.
                ListPrepend(stacks(x, y), node->value);
                ListRemove(hidden, node);
                recalled = true;
            }
            if (recalled) {
                text += "Deception Unit recalled" + AtHexText(x, y) + "\n";
                reportAdder.AddUnique(x, y);
            }
        }
    }
    return text.c_str();
}

// One draw for one digging counter. ImprovedPositions calls it for the counters of a stack in turn
// until one succeeds.
bool Scenario::DigInSucceeds(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "Scenario::DigInSucceeds");
    if (!Has(counter, CounterDiggingIn))
        return false;
    double p = 0;
    // Work on a trench or a vacated bunker uses bunkerProb alone; the bonuses for open ground and
    // for engineers apply only to the lower steps.
    if (TrenchOrVacatedBunker(x, y)) {
        p = pdata.bunkerProb / 100;
    } else {
        p = pdata.diggingIn / 100;
        // The first improvement is four times as easy as the next. With a diggingIn of 5, an
        // engineer on unimproved ground reaches 0.05 * 4 * 3 = 0.6 before the echelon factor.
        if (!HexFlag(x, y, HexImproved))
            p *= 4;
        if (counter.unit->type == TypeENG && !counter.unit->IsBridgeVehicle())
            p *= 3;
    }
    return p * EchelonFactor(counter) > RandomNumber();
}

CharString Scenario::FatigueRecovery(HexPositions& reportHexes) {
    TRACE_OP(1, "Scenario::FatigueRecovery");
    HexList reportAdder(reportHexes);
    int recovered = 0;
    int gained = 0;
    int healed = 0;
    std::string lines;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Nothing happens to counters in mined or contaminated hexes: no recovery, no night
            // fatigue, and their fire and move marks stay on too.
            if (OccupyingSide(x, y) != side || HexFlag(x, y, HexAnyMines | HexAnyContamination))
                continue;
            bool touched = false;
            for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                Counter& counter = node->value;
                const int step = FatigueStep(counter);
                recovered += step > 0 ? 1 : 0;
                gained += step < 0 ? 1 : 0;
                touched = touched || step != 0;
                // Losses are tried for each counter whatever its fatigue step gave, so one counter
                // may appear in two of the totals.
                if (RecoverLosses(counter, x, y)) {
                    ++healed;
                    touched = true;
                    lines += "    " + std::string(CounterName(counter).c_str()) + AtHexText(x, y) + "\n";
                }
                // The marks come off last, after both steps have looked at the counter's flags.
                counter.flags &= ~(CounterFireMark | CounterMoveMark);
            }
            if (touched)
                reportAdder.AddUnique(x, y);
        }
    }
    std::string text;
    if (recovered)
        text += Plural(recovered, " unit recovered fatigue\n", " units recovered fatigue\n");
    if (gained)
        text += Plural(gained, " unit gained fatigue\n", " units gained fatigue\n");
    if (healed)
        text += Plural(healed, " unit recovered losses\n", " units recovered losses\n");
    return (text + lines).c_str();
}

// A "Day Delta" of 0 would divide by zero: working units then gain no fatigue at night.
int Scenario::FatigueStep(Counter& counter) {
    // A counter that is not working loses fatigue by day and night. A working one can only gain
    // it, and only in the night window, under OptionNightFatigue and when not moving by rail.
    TRACE_OP(4, "Scenario::FatigueStep");
    const bool working = Has(counter, 0x2812030) || (IsWWI() && InTravelMode(counter));
    if (!working) {
        if (counter.fatigue == 0)
            return 0;
        const int draw = FatigueRecoveryDraw(counter);
        counter.fatigue = ClampedToInt(std::max(1LL * counter.fatigue - draw, 0LL));
        // A draw of 0 leaves the counter as it was and is not reported as recovery.
        return draw != 0 ? 1 : 0;
    }
    if (!InNightWindow() || !(optionFlags & OptionNightFatigue) || Has(counter, CounterRail))
        return 0;
    if (pdata.dayDelta == 0) {
        WarnZeroDivisor("Scenario::FatigueStep", "Day Delta", pdata.dayDelta, warnedDayDelta_);
        return 0;
    }
    // The parameters come from a file and may be anything: the quotient is taken in 64 bits (the lowest
    // int over -1 traps), the product in floating point, and the gain held where the sum cannot overflow.
    // A product below 0 (a rate or a delta below 0) gains nothing, as a recovery below 0 recovers nothing.
    const double ratio = static_cast<double>(static_cast<long long>(pdata.nightDelta) / pdata.dayDelta);
    // The ratio is a whole number: night and day deltas of 6 and 2 give 3, while 2 and 4 give 0
    // and so no gain. With a ratio of 3, a fatigueRecovery of 9 and a random number of 0.5 the
    // gain is 15.
    const double product = RandomNumber() * ratio * (static_cast<double>(pdata.fatigueRecovery) + 1);
    const int gain = static_cast<int>(std::clamp(product, 0.0, static_cast<double>(MaxFatigueGain)));
    if (gain == 0)
        return 0;
    // The gain is at most MaxFatigueGain, so the sum fits an int before it is cut to MaxFatigue.
    counter.fatigue = std::min(counter.fatigue + gain, Counter::MaxFatigue);
    return -1;
}

bool Scenario::HexBridgeWork(int x, int y, HexPositions& reportHexes) {
    TRACE_OP(4, "Scenario::HexBridgeWork");
    bool done = false;
    // The loop does not stop at the first success: each fit engineer with a plotted order gets its
    // own try, and the hex is reported once if any of them finishes.
    for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        Counter& counter = node->value;
        const UnitItem& unit = *counter.unit;
        if (!Has(counter, CounterPlotted) || Has(counter, CounterDisrupted | CounterBroken) ||
            (unit.type != TypeENG && !(unit.flags & UnitBridgeEngineer)))
            continue;
        if (BridgeWork(counter, x, y, reportHexes))
            done = true;
    }
    return done;
}

CharString Scenario::ImprovedPositions(HexPositions& reportHexes) {
    TRACE_OP(1, "Scenario::ImprovedPositions");
    HexList reportAdder(reportHexes);
    // In frozen ground all digging is called off, for both sides and in all hexes. The hexes are
    // added to the list, but no line of text is given.
    if (condition == ConditionFrozen) {
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                    if (Has(node->value, CounterDiggingIn)) {
                        node->value.flags &= ~CounterDiggingIn;
                        reportAdder.AddUnique(x, y);
                    }
                }
            }
        }
        return "";
    }
    int n = 0;
    std::string lines;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) != side)
                continue;
            const Counter* digger = nullptr;
            // The first counter to succeed ends the search and is the one named in the report.
            // More diggers mean more draws, but still no more than one step per hex.
            for (const ListNode<Counter>* node = stacks(x, y).head; node && !digger; node = node->next)
                if (DigInSucceeds(node->value, x, y))
                    digger = &node->value;
            if (!digger)
                continue;
            // A vacated bunker is taken back into use first. Otherwise the hex climbs one step,
            // from nothing to improved, to trench, to bunker, and each new flag replaces the one
            // below it.
            int& flags = hexFlags(x, y);
            if (flags & HexVacated)
                flags &= ~HexVacated;
            else if (flags & HexTrench)
                flags = (flags & ~HexTrench) | HexBunker;
            else if (flags & HexImproved)
                flags = (flags & ~HexImproved) | HexTrench;
            else
                flags |= HexImproved;
            lines += "    " + std::string(CounterName(*digger).c_str()) + AtHexText(x, y) + "\n";
            // The whole stack stops digging; the next step needs a new order.
            ClearCounterFlags(x, y, CounterDiggingIn);
            reportAdder.AddUnique(x, y);
            ++n;
        }
    }
    if (n == 0)
        return "";
    return (std::to_string(n) + " improved position(s)\n" + lines).c_str();
}

bool Scenario::InNightWindow() const {
    TRACE_OP(4, "Scenario::InNightWindow");
    // In 64 bits: the parameter data may hold any int in its deltas.
    const int64_t dusk = int64_t{pdata.dusk} + (pdata.hasDawnDusk ? pdata.dayDelta : 0);
    // The window opens one night turn after dusk and closes one day turn after dawn. With dusk 18,
    // dawn 6, nightDelta 3 and dayDelta 2 it covers hours from 21 and those before 8; with
    // hasDawnDusk set it opens at 23.
    if (hour >= dusk + pdata.nightDelta)
        return true;
    // A dusk of 24 is the same moment as hour 0, which the comparison with dawn below would
    // wrongly take for the end of the night.
    if (dusk == 24 && hour == 0)
        return false;
    return hour < int64_t{pdata.dawn} + pdata.dayDelta;
}

// Tries the headquarters in the hex one by one; the first that is heard and in range marks the hex
// as spotted and ends the search.
bool Scenario::InterceptHQ(int x, int y) {
    TRACE_OP(1, "Scenario::InterceptHQ");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        const UnitItem& unit = *node->value.unit;
        // In the WWI case only a headquarters whose parent has an echelon of 2 or less can be
        // heard.
        if (!unit.IsHQ() || (IsWWI() && !(unit.parent && unit.parent->echelon <= 2)))
            continue;
        if (!(RandomNumber() * 100 < pdata.wirelessIntercept[side]))
            continue;
        // The unit's softRange is stretched: 5 becomes 50 hexes in the WWI case and 10 otherwise.
        // The product is made in 64 bits and clamped.
        if (!SideWithinRange(x, y, ClampedToInt((IsWWI() ? 10LL : 2LL) * unit.softRange), side))
            continue;
        // A second draw against wiHqReveal decides how much is learnt: 3 is stored when it
        // succeeds, 2 when not.
        spotted[side](x, y) = RandomNumber() * 100 <= pdata.wiHqReveal[side] ? 3 : 2;
        SetHexFlag(x, y, HexSpotted);
        return true;
    }
    return false;
}

bool Scenario::JammedHQ(int x, int y) {
    TRACE_OP(1, "Scenario::JammedHQ");
    const int enemy = OtherSide(side);
    bool jammed = false;
    for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        Counter& counter = node->value;
        // A headquarters already marked is passed over without a draw, so it is not reported a
        // second time.
        if (!counter.unit->IsHQ() || Has(counter, CounterLowAmmo))
            continue;
        // Here the enemy's percentage counts and softRange is used as it is, without the factor of
        // InterceptHQ. The loop goes on after a hit, so several headquarters in one hex can be
        // jammed.
        if (RandomNumber() * 100 < pdata.wirelessIntercept[enemy] &&
            SideWithinRange(x, y, counter.unit->softRange, enemy)) {
            counter.flags |= CounterLowAmmo;
            jammed = true;
        }
    }
    return jammed;
}

CharString Scenario::MineLayingStep(HexPositions& reportHexes) {
    TRACE_OP(1, "Scenario::MineLayingStep");
    HexList reportAdder(reportHexes);
    if (condition == ConditionFrozen)
        return "";
    std::string text;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) != side)
                continue;
            bool laid = false;
            for (const ListNode<Counter>* node = stacks(x, y).head; node && !laid; node = node->next) {
                const Counter& counter = node->value;
                if (!IsLayingMines(counter))
                    continue;
                double p = pdata.mineProb / 100.0;
                // Below 100 the chance shrinks with the strength: a mineProb of 40 and a strength
                // of 50 give 0.2.
                if (counter.strength <= 99)
                    p = p * counter.strength / 100;
                laid = p > RandomNumber();
            }
            if (!laid)
                continue;
            SetHexFlag(x, y, HexMines1);
            // Fresh mines close a breach that was made earlier.
            ClearHexFlag(x, y, HexBreach);
            // One success ends the mine laying and clearing orders of the whole stack, so the
            // units do not start to clear what was just laid.
            ClearCounterFlags(x, y, CounterClearing | CounterLayingMines);
            text += "Unit laying mine field" + AtHexText(x, y) + "\n";
            reportAdder.AddUnique(x, y);
        }
    }
    return text.c_str();
}

bool Scenario::RecoverLosses(Counter& counter, int x, int y) {
    TRACE_OP(4, "Scenario::RecoverLosses");
    const int total = counter.TotalStrength();
    if (counter.strength >= total || Has(counter, 0x2a12030) || counter.unit->type == TypeSUP)
        return false;
    long long gain = RecoveryDraw(counter);
    // A disrupted or isolated counter gets no replacements, only what RecoveryDraw gives; the
    // others add a draw that depends on the isolation level of the hex.
    if (!Has(counter, CounterDisrupted | CounterIsolated))
        gain += ReplacementDraw(counter, IsolationLevel(x, y));
    if (gain == 0)
        return false;
    counter.strength = ClampedToInt(std::min(counter.strength + gain, 1LL * total));
    return true;
}

// Looks for a random hex that holds a member of the headquarters' formation and puts a weakened
// copy there. The entry in the eliminated list is left to the caller, who removes it only on
// success.
bool Scenario::RestoreHQ(Counter& hq, HexPositions& reportHexes, std::string& line) {
    TRACE_OP(1, "Scenario::RestoreHQ");
    HexList reportAdder(reportHexes);
    const Item* formation = hq.unit->parent;
    const int mobility = hq.unit->mobility;
    RandomHolder holder(GlobalRandom().Seed());
    int hx = -1;
    int hy = -1;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // The mobility is checked before it is used as a column of moveCost; a cost of 0 means
            // that the headquarters cannot be placed on that terrain.
            if (!HexHasOrgMember(x, y, formation) || mobility < 0 || mobility >= Pdata::Mobilities ||
                pdata.moveCost[HexTerrain(x, y)][mobility] == 0)
                continue;
            if (holder.Choose()) {
                hx = x;
                hy = y;
            }
        }
    }
    // With no fitting hex the headquarters stays eliminated, and RestoreHQs may try again in a
    // later call.
    if (hx == -1)
        return false;
    Counter restored = hq;
    restored.flags &= ~(CounterLowAmmo | CounterTravel | CounterRail | CounterBroken | CounterSentEliminated |
                        CounterIsolated);
    restored.flags |= CounterDisrupted;
    // The old isolation mark was dropped with the others and is set again only if the new hex has
    // a level of 0.
    if (IsolationLevel(hx, hy) == 0)
        restored.flags |= CounterIsolated;
    restored.moved = 0;
    const int total = restored.TotalStrength();
    // The strength comes back at 40 percent plus up to a fifth more: of 100, a random number of
    // 0.5 gives 50.
    restored.strength = static_cast<int>(RandomNumber() * 0.2 * total + 0.4 * total);
    ListPrepend(stacks(hx, hy), restored);
    reportAdder.AddUnique(hx, hy);
    line = "Restore " + std::string(CounterName(restored).c_str()) + AtHexText(hx, hy) + "\n";
    return true;
}

CharString Scenario::RestoreHQs(HexPositions& reportHexes, List<int>& restoredHQs) {
    TRACE_OP(1, "Scenario::RestoreHQs");
    std::string text;
    int position = 0;
    for (ListNode<Counter>*node = eliminated.head, *next = nullptr; node; node = next) {
        next = node->next;
        ++position;
        Counter& counter = node->value;
        if (!counter.unit->IsHQ() || counter.Side() != side)
            continue;
        // The draw must not exceed the morale, so better units return sooner; the wider range in
        // the WWI case makes a return rarer.
        if (RandomInt(IsWWI() ? 20 : 12) > counter.unit->morale)
            continue;
        std::string line;
        if (!RestoreHQ(counter, reportHexes, line))
            continue;
        ListAppend(restoredHQs, position);
        ListRemove(eliminated, node);
        // Positions refer to the list as it stands after the earlier removals. When the third and
        // fourth entries are both restored, 3 is recorded twice, which is right for a reader who
        // removes them in the same order.
        --position;
        text += line;
    }
    return text.c_str();
}

CharString Scenario::SigintReport(HexPositions& reportHexes) {
    TRACE_OP(1, "Scenario::SigintReport");
    HexList reportAdder(reportHexes);
    // With both percentages at 0 no draw could succeed, so the scan of the map is spared.
    if (!(optionFlags & OptionWirelessIntercept) ||
        (pdata.wirelessIntercept[0] == 0 && pdata.wirelessIntercept[1] == 0))
        return "";
    const int enemy = OtherSide(side);
    std::string text;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const int held = OccupyingSide(x, y);
            // Only enemy hexes not spotted so far are tried, so a value already stored by other
            // spotting is not overwritten.
            if (held == enemy && spotted[side](x, y) == 0 && InterceptHQ(x, y)) {
                text +=
                    (IsModern() ? "SIGINT detects enemy HQ" : "Wireless intercept") + AtHexText(x, y) + "\n";
                reportAdder.AddUnique(x, y);
            }
            // Jamming works the other way round, against the moving side's own headquarters, and
            // only in the modern case.
            if (IsModern() && held == side && JammedHQ(x, y)) {
                text += "Enemy jamming affects HQ" + AtHexText(x, y) + "\n";
                reportAdder.AddUnique(x, y);
            }
        }
    }
    return text.c_str();
}

CharString Scenario::TransportRecovery(HexPositions& reportHexes) {
    TRACE_OP(1, "Scenario::TransportRecovery");
    HexList reportAdder(reportHexes);
    int n = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) != side)
                continue;
            for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                Counter& counter = node->value;
                if (!Has(counter, CounterOnFoot))
                    continue;
                // The test for a command inside the loop is needed: without it, a counter that has
                // none would match a headquarters that has no parent.
                const CompoundItem* command = CommandingFormation(counter, false);
                bool hqHere = false;
                for (const ListNode<Counter>* other = stacks(x, y).head; other && !hqHere;
                     other = other->next)
                    hqHere = other->value.unit->IsHQ() && command &&
                             static_cast<const Item*>(other->value.unit->parent) == command;
                if (!hqHere)
                    continue;
                // It is enough that the headquarters of the commanding formation stands in the
                // same hex; no draw is made and its condition is not asked.
                counter.flags &= ~CounterOnFoot;
                ++n;
                reportAdder.AddUnique(x, y);
            }
        }
    }
    if (n == 0)
        return "";
    return Plural(n, " unit regained transportation\n", " units regained transportation\n").c_str();
}

CharString Scenario::WeaponRoundsReport(HexPositions& reportHexes) {
    TRACE_OP(1, "Scenario::WeaponRoundsReport");
    HexList reportAdder(reportHexes);
    const int persistent = persistentChemicalLimit[side];
    const int nonPersistent = nonPersistentChemicalLimit[side];
    const int nuclear = nuclearLimit[side];
    if (persistent <= 0 && nonPersistent <= 0 && nuclear <= 0)
        return "";
    std::string text;
    if (persistent > 0)
        text += "Persistent chem ammo available: " + std::to_string(persistent) + "\n";
    if (nonPersistent > 0)
        text += "Non-Persistent chem ammo available: " + std::to_string(nonPersistent) + "\n";
    if (nuclear > 0)
        text += "Nuclear ammunition available: " + std::to_string(nuclear) + "\n";
    // Besides the report, chemicals and radiation fade here in all hexes, whoever holds them. A
    // draw is made only where the flag is set.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            bool touched = false;
            // Half of the non-persistent chemical hexes clear per scan on average, but only one
            // radiation hex in 200.
            if (HexFlag(x, y, HexNonPersistentChemical) && RandomNumber() < 0.5) {
                ClearHexFlag(x, y, HexNonPersistentChemical);
                touched = true;
            }
            if (HexFlag(x, y, HexRadiation) && RandomNumber() < 0.005) {
                ClearHexFlag(x, y, HexRadiation);
                touched = true;
            }
            if (touched)
                reportAdder.AddUnique(x, y);
        }
    }
    return text.c_str();
}
