#include "ScheduleRows.h"

#include "CompoundItem.h"
#include "Count.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "OrgReassign.h"
#include "ReinfDialogParts.h"
#include "Release.h"
#include "Scheduled.h"
#include "SupplyVariation.h"
#include "Withdraw.h"

namespace {

int OrganisationSide(const Item* organisation) {
    // -1 means no side, for which OtherSideFogged answers false, so the probability of a record
    // without an organisation is shown.
    return organisation ? SideOfNation(organisation->nation) : -1;
}

std::string OrganisationName(const Item* organisation) {
    return organisation ? organisation->name.c_str() : "";
}

} // namespace

namespace reinf {

std::string AttachmentRow(const OrgReassign& record) {
    TRACE_OP(4, "reinf::AttachmentRow");
    return OrganisationName(record.item) + " => " + OrganisationName(record.newParent);
}

std::string OperationRow(const Operation& operation) {
    TRACE_OP(4, "reinf::OperationRow");
    return std::string(operation.name.c_str()) + " (" + std::to_string(ListCount(operation.scheduled)) +
           " Reinforcements)";
}

std::string ReleaseRow(const Units& engine, const Release& record) {
    TRACE_OP(4, "reinf::ReleaseRow");
    const int side = OrganisationSide(record.formation);
    // The engine is itself a Date, the current one. The comparison is strict, so an event dated
    // today gets no mark.
    std::string row = record.date < static_cast<const Date&>(engine) ? "* " : "";
    row += record.date.Text() + " (";
    if (OtherSideFogged(engine, side))
        row += "??";
    else
        row += std::to_string(record.probability) + "%" + ((record.flags & ReleaseTriggered) ? "T" : "");
    row += ")";
    if (record.flags & ReleaseFixes)
        row += " FIXES";
    return row + " " + SideName(side) + " " + OrganisationName(record.formation);
}

std::string ScheduledRow(const Count& engine, const Scheduled& record, const ScheduledRowStyle& style) {
    TRACE_OP(4, "reinf::ScheduledRow");
    const int side = record.Side();
    std::string row;
    // Over-stacking is tested first, so a group that is both over-stacked and early shows "+ " and
    // not "* ". With the mark set to None neither appears.
    if (style.mark == ScheduleMark::EarlyOrOverStacked && engine.OverStacked(record))
        row = "+ ";
    else if (style.mark != ScheduleMark::None && record.date < static_cast<const Date&>(engine))
        row = "* ";
    row += record.date.Text() + " (";
    row += style.fogged && OtherSideFogged(engine, side) ? std::string("??")
                                                         : std::to_string(record.probability) + "%";
    if (record.flags & ReinforceCheckDaily)
        row += " Daily";
    row += ")" + AtHexText(record.arrival.x, record.arrival.y) + " ";
    // A conditional location counts only when both coordinates differ from -1.
    if (style.conditional && record.conditional.x != -1 && record.conditional.y != -1)
        row += "[" + std::to_string(record.conditional.x) + "," + std::to_string(record.conditional.y) + "] ";
    return row + ArrivalKindText(record.flags) + GroupText(record);
}

std::string StrategyRow(const Strategy& strategy) {
    TRACE_OP(4, "reinf::StrategyRow");
    return std::string(SideName(strategy.side)) + ": " + strategy.name.c_str() + " " + strategy.date.Text() +
           " (" + std::to_string(ListCount(strategy.operations)) + " Operations)";
}

std::string VariationRow(const SupplyVariation& record, const Date& now) {
    TRACE_OP(4, "reinf::VariationRow");
    std::string row = std::string(SideName(record.side)) + " " + std::to_string(record.probability) + "% ";
    if (record.flags & SupplyOneTime)
        row += "ONE TIME ";
    if (record.flags & SupplyRailCapacity)
        row += "RAIL CAPACITY ";
    if (record.flags & SupplyGlobal)
        row += "IS GLOBAL ";
    row += "Change = " + std::to_string(record.change);
    // A change in rail capacity is printed as a plain amount, the other kinds as a percentage: 20
    // gives "Change = 20" or "Change = 20%".
    if (!(record.flags & SupplyRailCapacity))
        row += "%";
    // The start is named only while it lies ahead; from that date on the row ends with the change.
    if (now < record.date)
        row += " Starting " + std::to_string(record.date.day) + " " + MonthName(record.date.month) + " " +
               std::to_string(record.date.year);
    return row;
}

std::string WithdrawalRow(const Units& engine, const Withdraw& record) {
    TRACE_OP(4, "reinf::WithdrawalRow");
    const int side = OrganisationSide(record.formation);
    std::string row = record.date < static_cast<const Date&>(engine) ? "* " : "";
    row += record.date.Text() + " (";
    row += OtherSideFogged(engine, side) ? std::string("??") : std::to_string(record.probability) + "%";
    return row + ") " + SideName(side) + " " + OrganisationName(record.formation);
}

} // namespace reinf
