#pragma once
// The rows of the scheduled events that the game and the scenario editor both list: reinforcements,
// releases, withdrawals, supply variations, strategies, operations and corps attachments. The game
// hides what the A/I's fog of war keeps from the player; the editor never sets that fog, so the same
// rows serve it unchanged.
#include <string>

class Count;
class Date;
class Operation;
class OrgReassign;
class Release;
class Scheduled;
class Strategy;
class SupplyVariation;
class Units;
class Withdraw;

namespace reinf {

// What stands before a scheduled reinforcement's date.
enum class ScheduleMark {
    None,              // the reinforcements of an operation
    Early,             // "* " when dated before the current date
    EarlyOrOverStacked // "+ " for an amphibious group that over-stacks its arrival hex, else as Early
};

struct ScheduledRowStyle {
    ScheduleMark mark = ScheduleMark::Early;
    // "??" in place of the probability when the other side is under the A/I's fog of war.
    bool fogged = true;
    // "[x,y] " for a group with a conditional location.
    bool conditional = true;
};

std::string ScheduledRow(const Count& engine, const Scheduled& record, const ScheduledRowStyle& style);
// "* " when early, the date, the probability ("T" when triggered, "??" under the other side's fog),
// " FIXES", the side and the organisation.
std::string ReleaseRow(const Units& engine, const Release& record);
std::string WithdrawalRow(const Units& engine, const Withdraw& record);
// The side, the probability, the kinds, the change and, when later than now, the date it starts.
std::string VariationRow(const SupplyVariation& record, const Date& now);
std::string StrategyRow(const Strategy& strategy);
std::string OperationRow(const Operation& operation);
std::string AttachmentRow(const OrgReassign& record);

} // namespace reinf
