/*
 * Judges scenario values and records against the field table and the map. Each check returns an
 * empty text when it finds nothing to refuse, else the first refusal, so the order of the tests
 * decides which message is seen. The record checks go on only while the refusal is empty. They
 * share CheckHex for hexes and CheckDate for dates, and CheckHex takes its wording from
 * OffMapText.
 */
#include "ScenarioFields.h"

#include "AIBridgeCommand.h"
#include "Auxiliary.h"
#include "Logging.h"
#include "Map.h"
#include "Release.h"
#include "Scheduled.h"
#include "SupplyVariation.h"
#include "Withdraw.h"

#include <string>

CharString CheckBridgeCommand(const Map& map, const AIBridgeCommand& command) {
    TRACE_OP(2, "CheckBridgeCommand");
    CharString refusal = field::FirstSide.Check(command.side);
    if (refusal.Length() == 0)
        refusal = CheckHex(map, command.x, command.y, false);
    // The six hexsides have the indexes 0 to 5; a greater index is refused as not being one
    // hexside.
    if (refusal.Length() == 0 && DirectionIndex(command.directions) > 5)
        refusal = "The direction must be one hexside";
    if (refusal.Length() == 0)
        refusal = field::BridgeCommand.Check(command.command);
    if (refusal.Length() == 0)
        refusal = field::Turn.Check(command.turn);
    return refusal;
}

// The parts are judged apart from each other: day 31 passes whatever the month.
CharString CheckDate(const Date& date) {
    TRACE_OP(2, "CheckDate");
    CharString refusal = field::Month.Check(date.month);
    if (refusal.Length() == 0)
        refusal = field::Day.Check(date.day);
    if (refusal.Length() == 0)
        refusal = field::Hour.Check(date.hour);
    return refusal;
}

CharString CheckHex(const Map& map, int x, int y, bool noneAllowed) {
    TRACE_OP(2, "CheckHex");
    // No hex means both coordinates at -1: (-1, 4) is not taken for it, even where none is
    // allowed.
    if (map.OnMap(x, y) || (noneAllowed && x == -1 && y == -1))
        return "";
    return ("Hex " + OffMapText(map, x, y)).c_str();
}

CharString CheckModuleFile(const char* folder, const char* name) {
    TRACE_OP(2, "CheckModuleFile");
    // No path from GameFileChecked counts as not found, and so does an empty name, whatever path
    // it gave. The name must not be null, as its first character is read.
    const std::optional<CharString> path = GameFileChecked(folder, name);
    if (name[0] != '\0' && path && FileExists(*path))
        return "";
    return (std::string(name) + " not found in " + folder).c_str();
}

// Gives only the part after the subject, so that callers can put their own words in front: "Hex "
// in CheckHex, the arrival message in CheckScheduled.
std::string OffMapText(const Map& map, int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is not on the map of " +
           std::to_string(map.width) + " columns and " + std::to_string(map.height) + " rows";
}

CharString CheckPreOrder(const Map& map, const PreOrder& order) {
    TRACE_OP(2, "CheckPreOrder");
    // The start turn comes first, because the end turn is compared with it below.
    CharString refusal = field::OrderTurn.Check(order.startTurn);
    if (refusal.Length() > 0)
        return refusal;
    // For a start turn of 5, the end turns 0, 5 and 1000000 pass, and 4 is refused.
    if (order.endTurn != 0 && (order.endTurn < order.startTurn || order.endTurn > PreOrder::MaxTurn))
        return "End turn must be 0 or lie between the turn and " +
               CharString(std::to_string(PreOrder::MaxTurn).c_str());
    refusal = CheckHex(map, order.x, order.y, true);
    // CheckHex has passed by now, so an x of -1 can only be the pair -1, -1 and y needs no test.
    if (refusal.Length() == 0 && order.x == -1 && !order.direct)
        return "An order without a destination holds its ground and is always direct";
    return refusal;
}

CharString CheckRelease(const Release& release) {
    TRACE_OP(2, "CheckRelease");
    if (!release.formation)
        return "No organization has been selected";
    // The reference is bound to an entry of the field table itself, so the message below comes
    // from the range that was chosen.
    const FieldRange& range =
        (release.flags & ReleaseTriggered) ? field::Probability : field::ReleaseProbability;
    CharString refusal = range.Check(release.probability);
    return refusal.Length() > 0 ? refusal : CheckDate(release.date);
}

CharString CheckScheduled(const Map& map, const Scheduled& record) {
    TRACE_OP(2, "CheckScheduled");
    // Holds instead of Check, because this refusal has its own wording and not the field's.
    if (!field::Probability.Holds(record.probability))
        return "Reinforcement probability is invalid";
    // Unlike the conditional hex below, the arrival hex may not be -1, -1.
    if (!map.OnMap(record.arrival.x, record.arrival.y))
        return ("Reinforcement arrival hex is invalid: " +
                OffMapText(map, record.arrival.x, record.arrival.y))
            .c_str();
    CharString refusal = CheckHex(map, record.conditional.x, record.conditional.y, true);
    if (refusal.Length() == 0)
        refusal = field::Scatter.Check(record.scatter);
    return refusal.Length() > 0 ? refusal : CheckDate(record.date);
}

CharString CheckSupplyVariation(const SupplyVariation& variation) {
    TRACE_OP(2, "CheckSupplyVariation");
    CharString refusal = field::FirstSide.Check(variation.side);
    if (refusal.Length() == 0)
        refusal = field::Probability.Check(variation.probability);
    if (refusal.Length() == 0)
        refusal = field::Supply.Check(variation.change);
    return refusal.Length() > 0 ? refusal : CheckDate(variation.date);
}

CharString CheckWithdrawal(const Withdraw& withdrawal) {
    TRACE_OP(2, "CheckWithdrawal");
    if (!withdrawal.formation)
        return "No organization has been selected";
    CharString refusal = field::Probability.Check(withdrawal.probability);
    return refusal.Length() > 0 ? refusal : CheckDate(withdrawal.date);
}
