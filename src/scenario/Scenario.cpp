// The turn and phase sequence, objectives, the victory balance, reading and the status text.
#include "Scenario.h"

#include "Logging.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>

namespace {

// Both termination tests but their trigger.
bool TerminationWindow(const Scenario& engine) {
    // While the first side has its part of the turn the test fails, so the balance is judged only
    // once the other side is the one to play.
    if (engine.side == engine.firstSide)
        return false;
    // With OptionManualDefensiveFire set, only AssaultPhase passes; without it the phase is not
    // looked at.
    const bool phased = (engine.optionFlags & OptionManualDefensiveFire) != 0;
    if (phased && engine.phase != AssaultPhase)
        return false;
    const int balance = engine.VictoryBalance();
    // Both bounds count as reached: with levels of -50 and 200 at the two ends, a balance of -50
    // or 200 ends the battle and 0 lets it go on.
    return balance <= engine.victoryLevels[0] || balance >= engine.victoryLevels[3];
}

} // namespace

Scenario::Scenario() {
    TRACE_OP(1, "Scenario::Scenario");
}

Scenario::~Scenario() {
    TRACE_OP(1, "Scenario::~Scenario");
    ListFreeAll(consideredUnits);
}

CharString Scenario::AirAvailabilityLine() {
    TRACE_OP(1, "Scenario::AirAvailabilityLine");
    // The single-use question is asked first, so when both kinds could be called only the
    // single-use line is shown.
    if (CanCallAir(true))
        return "*** Single Use air units are available ***\n";
    if (CanCallAir(false))
        return "*** Air units are available ***\n";
    return "";
}

void Scenario::Clear() {
    TRACE_OP(1, "Scenario::Clear");
    // consideredUnits holds bare pointers to units, so the cursor state is dropped before the base
    // class clears its own data.
    ForgetCursor();
    ClearHexMessage(false);
    Units::Clear();
}

bool Scenario::EarlyTermination() const {
    TRACE_OP(1, "Scenario::EarlyTermination");
    return (groundFlags & GroundEarlyTermination) && TerminationWindow(*this);
}

// Puts the cursor back to (-1, -1), which stands for no hex, and empties the list of units already
// considered, so a search cannot go on from a position of an earlier phase or battle.
void Scenario::ForgetCursor() {
    TRACE_OP(1, "Scenario::ForgetCursor");
    cursorX = -1;
    cursorY = -1;
    ListFreeAll(consideredUnits);
}

bool Scenario::HalfwayTermination() const {
    TRACE_OP(1, "Scenario::HalfwayTermination");
    // The halfway turn is rounded up for an odd length: a lastTurn of 9 gives turn 5, and 10 gives
    // 5 as well.
    return (optionFlags & OptionNuclearTermination) && turn >= (lastTurn + 1) / 2 && TerminationWindow(*this);
}

bool Scenario::IsNewDayMovement() const {
    TRACE_OP(1, "Scenario::IsNewDayMovement");
    return IsNewDayTurn() && phase == MovementPhase;
}

// Builds the opening report with much the same steps as NewPhase, but ConditionSteps runs in
// whatever phase the file stands, and the full Recompute takes the place of RecomputeChanges.
// Cursor, hex message, assault and report are reset before the read, so they are reset even when
// it fails.
bool Scenario::New(std::istream& in, CharString& report, int optionalRules) {
    TRACE_OP(2, "Scenario::New");
    ForgetCursor();
    ClearHexMessage(false);
    AssaultReset();
    report = "";
    if (!Units::New(in, optionalRules))
        return false;
    HexPositions reportHexes;
    List<int> reinforced;
    List<int> released;
    List<int> supplied;
    List<int> withdrawn;
    List<int> restoredHQs;
    List<int> recoveredAir;
    std::string text = TurnBanner().c_str();
    if (phase == MovementPhase) {
        if (StormInForce())
            text = "STORM Conditions\n" + text;
        // Recovery can make air units ready or hold them back, so it has to come before the line
        // about available air units is built.
        AirRecovery();
    }
    text += AirAvailabilityLine().c_str();
    text += WeaponRoundsReport(reportHexes).c_str();
    text += ArtyMineRoundsReport().c_str();
    text += ObjectivesReport(reportHexes).c_str();
    text += SupplyReport(supplied).c_str();
    text += ReinforcementReport(reinforced).c_str();
    text += ReleaseReport(released, reportHexes).c_str();
    text += WithdrawalReport(withdrawn, reportHexes).c_str();
    text += ConditionSteps(reportHexes, restoredHQs, recoveredAir).c_str();
    // ConditionSteps has just moved counters and changed hex flags; the derived data is computed
    // anew before the spotting and intercept reports are built on it.
    Recompute();
    text += SpottedUnitsReport(released, reportHexes).c_str();
    text += SigintReport(reportHexes).c_str();
    ClampRailCapacity();
    // The lists only serve as arguments for the shared report methods here. The failing return
    // above comes before they exist, so this is the one place that has to free them.
    ListFreeAll(reportHexes);
    ListFreeAll(reinforced);
    ListFreeAll(released);
    ListFreeAll(supplied);
    ListFreeAll(withdrawn);
    ListFreeAll(restoredHQs);
    ListFreeAll(recoveredAir);
    report = text.c_str();
    return true;
}

CharString Scenario::NewPhase(HexPositions& reportHexes, List<int>& reinforced, List<int>& released,
                              List<int>& supplied, List<int>& withdrawn, List<int>& restoredHQs,
                              List<int>& recoveredAir) {
    TRACE_OP(2, "Scenario::NewPhase");
    std::string text = TurnBanner().c_str();
    // Turn 1 counts as a new day whatever its hour, so the daily steps in the base class get their
    // chance at the start of the battle.
    const bool newDay = IsNewDayTurn() || turn == 1;
    text += Units::NewPhase(newDay, reinforced, released, supplied, withdrawn, reportHexes).c_str();
    if (phase == MovementPhase) {
        if (StormInForce())
            text = "STORM Conditions\n" + text;
        AirRecovery();
    }
    text += AirAvailabilityLine().c_str();
    text += WeaponRoundsReport(reportHexes).c_str();
    text += ArtyMineRoundsReport().c_str();
    text += ObjectivesReport(reportHexes).c_str();
    if (phase == MovementPhase) {
        AssaultReset();
        text += ConditionSteps(reportHexes, restoredHQs, recoveredAir).c_str();
    }
    // Recomputing and spotting belong to the movement and defensive fire phases; the other phases
    // go straight to the rail clamp.
    if (phase == MovementPhase || phase == DefensiveFirePhase) {
        RecomputeChanges(reportHexes);
        text += SpottedUnitsReport(released, reportHexes).c_str();
        if (phase == MovementPhase) {
            text += SigintReport(reportHexes).c_str();
            // Congestion ages in the movement phase of congestionSide alone, so
            // congestionExpiration counts that side's turns and not phases.
            if (side == pdata.congestionSide)
                CongestionStep(reportHexes);
        }
    }
    ClampRailCapacity();
    return text.c_str();
}

// A "Day Delta" or "Night Delta" of 0 would leave the clock standing; it is taken as it is, as the
// phase sequence still ends with the last turn.
bool Scenario::NextPhase() {
    TRACE_OP(1, "Scenario::NextPhase");
    // Both tests look at the phase that is about to end. When one of them holds, nothing has been
    // changed yet, not even the cursor.
    if (HalfwayTermination() || EarlyTermination())
        return false;
    ForgetCursor();
    // The length is taken before the clock moves, so it is that of the turn being left: dayDelta
    // for a day turn, nightDelta for a night turn.
    const int hours = IsDayTurn() ? pdata.dayDelta : pdata.nightDelta;
    return Units::NextPhase(hours, Phased());
}

int Scenario::ObjectivePoints() const {
    TRACE_OP(5, "Scenario::ObjectivePoints");
    long long points = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const Objective& objective = objectives(x, y);
            // An objective without a nation gets owner -1, which equals neither side.
            const int owner = objective.nation < 0 ? -1 : SideOfNation(objective.nation);
            // Exit objectives count for or against the first side in hundredths, cut to whole
            // points: 250 gives +2 when the first side owns it and -2 otherwise, also when nobody
            // does. Other objectives add their full points for the first side and subtract
            // nothing.
            if (objective.type == ObjectiveExit || objective.type == ObjectiveExitNation)
                points += owner == firstSide ? objective.points / 100 : -(objective.points / 100);
            else if (owner == firstSide)
                points += objective.points;
        }
    }
    return ClampedToInt(points);
}

CharString Scenario::ObjectivesReport(HexPositions& reportHexes) const {
    TRACE_OP(1, "Scenario::ObjectivesReport");
    HexList reportAdder(reportHexes);
    // Ordered by turn; equal turns keep the order of the scan.
    std::multimap<int, std::string> entries;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const Objective& objective = objectives(x, y);
            if (objective.type == ObjectiveNone)
                continue;
            const int first = objective.firstTurn;
            const int last = objective.lastTurn;
            // An objective that starts on turn 1 is there from the beginning and is not announced
            // as new.
            if (first != 1 && turn == first) {
                entries.emplace(first, "*** New Objective" + AtHexText(x, y) + " ***\n");
                reportAdder.AddUnique(x, y);
            }
            // A lastTurn of 0 means no expiry. Otherwise the warning runs from ten turns before
            // the end through the last turn: for 20, on turns 10 to 20, provided the objective has
            // already started.
            if (last != 0 && first <= turn && turn <= last && turn >= last - 10) {
                entries.emplace(last, "*** Objective" + AtHexText(x, y) + " expires on Turn " +
                                          std::to_string(last) + " ***\n");
                reportAdder.AddUnique(x, y);
            }
        }
    }
    std::string text;
    for (const auto& entry : entries)
        text += entry.second;
    return text.c_str();
}

bool Scenario::Read(std::istream& in) {
    TRACE_OP(2, "Scenario::Read");
    ForgetCursor();
    ClearHexMessage(false);
    AssaultReset();
    return Units::Read(in);
}

CharString Scenario::StatusText() const {
    TRACE_OP(4, "Scenario::StatusText");
    std::string text = Units::StatusText().c_str();
    // Dawn and dusk are asked before day, so a turn that is also a day turn gets the narrower
    // name.
    if (IsDawnTurn())
        text += ", Dawn";
    else if (IsDuskTurn())
        text += ", Dusk";
    else if (IsDayTurn())
        text += ", Day";
    else
        text += ", Night";
    return text.c_str();
}

CharString Scenario::TurnBanner() const {
    TRACE_OP(1, "Scenario::TurnBanner");
    std::string text;
    if (phase == MovementPhase) {
        // The reminder comes back every ten turns: 1, 11, 21 and so on.
        if (turn % 10 == 1 && (groundFlags & GroundEarlyTermination))
            text += "*** Scenario has EARLY TERMINATION ***\n";
        if (!IsDayTurn())
            text += "*** Night Turn ***\n";
        else if (IsDawnTurn())
            text += "*** Dawn Turn ***\n";
        else if (IsDuskTurn())
            text += "*** Dusk Turn ***\n";
    }
    if (IsNewDayMovement()) {
        text += "*** Corps Attachments are possible ***\n";
        // One deception unit of the side to move is enough, either in a stack or in the separate
        // hex lists; the flag in all the loop conditions stops the scan at the first one.
        bool deception = false;
        for (int x = 0; x < width && !deception; ++x) {
            for (int y = 0; y < height && !deception; ++y) {
                for (const ListNode<Counter>* node = stacks(x, y).head; node && !deception; node = node->next)
                    deception = node->value.Side() == side && (node->value.unit->flags & UnitDeception);
                for (const ListNode<Counter>* node = hexLists(x, y).head; node && !deception;
                     node = node->next)
                    deception = node->value.Side() == side && (node->value.unit->flags & UnitDeception);
            }
        }
        if (deception)
            text += "*** Deception Units can be redeployed ***\n";
    }
    return text.c_str();
}

int Scenario::VictoryBalance() const {
    TRACE_OP(1, "Scenario::VictoryBalance");
    int counts[LossSlots];
    int points[LossSlots];
    LossTallies(counts, points);
    long long lossPoints[2] = {0, 0};
    // Slots alternate between the sides: even ones belong to side 0, odd ones to side 1.
    for (int slot = 0; slot < LossSlots; ++slot)
        lossPoints[slot % 2] += points[slot];
    // The balance is seen from the first side: objective points plus what the enemy lost, less its
    // own losses. With 300, 120 and 80 it is 340. The sum is made in 64 bits and clamped at the
    // end.
    return ClampedToInt(ObjectivePoints() + lossPoints[OtherSide(firstSide)] - lossPoints[firstSide]);
}
