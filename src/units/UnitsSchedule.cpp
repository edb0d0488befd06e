/*
 * Applies the dated events of a battle to the side in play: arrivals, releases and fixings,
 * withdrawals, supply changes, chosen strategies and air availability. The report methods test
 * each record by date, side and chance, change the map and the lists, and give back the text to
 * show. Most also fill a list of positions that names the records acted on, and some a list of
 * hexes that were touched. Groups move from an operation to the schedule and from there to the
 * reinforcements of their side. The object is itself the current date, so its own date and side
 * decide what is due, and both must be set before a report runs.
 */
#include "Item.h"
#include "Logging.h"
#include "Random.h"
#include "SupplyRange.h"
#include "UnitItem.h"
#include "Units.h"
#include "WideInt.h"

#include <algorithm>
#include <string>

// A report walks its list once; an event that happens is removed at once, so the position of each
// later event is counted in the list as it stands then, which is how the peer finds the same record.

namespace {

// Shared by the dated releases and the releases on contact, so both read the same to the player.
const char* const ReleasedHeading = "*** Units that have been released ***\n";
const char* const FixedHeading = "*** Units that have been fixed ***\n";
// Any one of these flags is enough to keep a group waiting while a storm is in force.
constexpr uint32_t LandingFlags =
    ReinforceParatroop | ReinforceGlider | ReinforceAmphibious | ReinforceHelicopter;
// Longer lists of pending or warned withdrawals end in one summary line.
constexpr int ListedWithdrawals = 9;

// Guards the arrays that hold one entry per side, since a side taken from a record or a nation may
// be neither 0 nor 1.
bool IsSide(int side) {
    return side == 0 || side == 1;
}

// Supply levels, source values and rail capacity changes stay within the range the reader admits,
// whatever the changes that pile up on them.
int SupplySum(int value, int change) {
    // The sum is taken in 64 bits, so two large ints cannot overflow before the clamp. A value
    // already at MaxSupplyValue stays there when 10 is added.
    const long long sum = static_cast<long long>(value) + change;
    return ClampedToInt(std::clamp<long long>(sum, -MaxSupplyValue, MaxSupplyValue));
}

// The four spaces indent the name below whichever heading the caller puts in front.
CharString FormationLine(const Item* formation) {
    return CharString("    ") + formation->name + "\n";
}

// Counters without a unit are passed over, so a group made only of such counters never counts as
// part of the formation.
bool ContainsUnitOf(const Item* formation, const List<Counter>& counters) {
    for (const ListNode<Counter>* node = counters.head; node; node = node->next) {
        if (node->value.unit && formation->Contains(node->value.unit))
            return true;
    }
    return false;
}

// A group with a chance of its own arrives on its draw; one without follows the last group with a
// chance before it in the same pass.
bool GroupArrives(double chance, bool chain) {
    // A number is drawn only when the chance is above zero. For groups with probabilities 50, 0
    // and 0, a draw of 0.3 brings in all three, while 0.7 brings in none, because the caller
    // clears the chain before each group that has its own chance.
    return chance > 0 ? chance > RandomNumber() : chain;
}

} // namespace

// Changes are not filtered by side, and they apply in list order, so when two due changes name the
// same unit the later one in the list decides its state.
void Units::ApplyAirAvailability() {
    TRACE_OP(1, "Units::ApplyAirAvailability");
    const Date& now = *this;
    // The next node is fetched first because the current one may be removed at the end of the
    // pass.
    for (ListNode<AirAvail>*node = airAvailability.head, *next = nullptr; node; node = next) {
        next = node->next;
        const AirAvail& change = node->value;
        if (!(change.date <= now))
            continue;
        for (const ListNode<UnitItem*>* unit = change.units.head; unit; unit = unit->next) {
            for (ListNode<Counter>* air = airUnits.head; air; air = air->next) {
                if (air->value.unit != unit->value)
                    continue;
                // An air unit that is unavailable is marked with the same flag that holds a ground
                // unit fixed.
                if (change.available)
                    air->value.flags &= ~CounterFixed;
                else
                    air->value.flags |= CounterFixed;
                break;
            }
        }
        // The change is used up once its date has come, even if none of its units was found among
        // the air units.
        ListRemove(airAvailability, node);
    }
}

// Moves a group from the schedule to the reinforcements of its own side. The entry leaves the list
// in every case, so the caller must not use the node or a reference into it afterwards.
void Units::ApplyScheduledGroup(ListNode<Scheduled>* entry) {
    TRACE_OP(1, "Units::ApplyScheduledGroup");
    if (!entry)
        return;
    const int groupSide = entry->value.Side();
    // A group with no counters, or whose side is neither 0 nor 1, is dropped from the schedule
    // without becoming a reinforcement.
    if (entry->value.counters.head && IsSide(groupSide))
        ListAppend(reinforcements[groupSide], static_cast<const Reinforce&>(entry->value));
    ListRemove(scheduled, entry);
}

// An operation's group without counters is never scheduled, here or when the side chooses the operation:
// it would bring nothing, and a saved battle does not keep it, so a battle read back and the peer count
// the same list.
void Units::ApplyStrategy(Strategy* strategy, Operation* operation) {
    // Only puts the operation's groups on the schedule; no arrival is drawn here, unlike in
    // StrategyReport. A null operation adds nothing, but the strategy is still used up.
    TRACE_OP(1, "Units::ApplyStrategy");
    if (!strategy)
        return;
    for (const ListNode<Scheduled>* entry = operation ? operation->scheduled.head : nullptr; entry;
         entry = entry->next) {
        if (entry->value.counters.head)
            ListAppend(scheduled, entry->value);
    }
    // The strategy goes last, after its operation's groups have been read.
    RemoveStrategy(strategy);
}

// A source that was within the side's supply level is not lifted above it by a rise.
bool Units::ApplySupplyVariation(ListNode<SupplyVariation>* variation) {
    // Returns true when the variation was removed from the list, which tells SupplyReport to step
    // its position back. A variation for an invalid side changes nothing but can still be removed.
    TRACE_OP(1, "Units::ApplySupplyVariation");
    if (!variation)
        return false;
    const SupplyVariation& change = variation->value;
    const int s = change.side;
    // A rail change touches the rail capacity alone and leaves the supply level and the sources as
    // they are.
    if (IsSide(s) && (change.flags & SupplyRailCapacity)) {
        railCapacity[s] = SupplySum(railCapacity[s], change.change);
    } else if (IsSide(s)) {
        const bool global = (change.flags & SupplyGlobal) != 0;
        // The level moves before the sources, so the cap below works with the new level. With a
        // level of 50, a source at 45 and a global rise of 10, the level becomes 60 and the source
        // 55.
        if (global)
            supplyLevel[s] = SupplySum(supplyLevel[s], change.change);
        bool anySource = false;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                SupplySource& source = supplySources(x, y);
                if (source.side != s)
                    continue;
                anySource = true;
                const int old = source.value;
                // The supply level may go negative, but a source stops at zero.
                int value = std::max(0, SupplySum(old, change.change));
                // With a level of 50 and a change of 10 that is not global, a source at 45 would
                // reach 55 and is held at 50. A source already at 70 was above the level before,
                // so it goes to 80.
                if (old <= supplyLevel[s] && value > supplyLevel[s])
                    value = supplyLevel[s];
                source.value = value;
            }
        }
        // With no source on the map to carry it, a local change falls on the side's level instead,
        // so it is not lost.
        if (!anySource && !global)
            supplyLevel[s] = SupplySum(supplyLevel[s], change.change);
    }
    // A variation that may repeat needs a probability of its own and no one-time flag. One without
    // a probability goes after a single use.
    if (!(change.flags & SupplyOneTime) && change.probability != 0)
        return false;
    ListRemove(supplyVariations, variation);
    return true;
}

// The side tested is the side in play, not the group's own. ReinforcementReport asks only after
// ScheduledDue has shown that the two are the same.
bool Units::ConditionalCancelled(const Reinforce& group) const {
    TRACE_OP(1, "Units::ConditionalCancelled");
    const HexPair& hex = group.conditional;
    // A coordinate of -1 means that the group has no condition. The map test must come before the
    // objective is looked up by these coordinates.
    if (hex.x == -1 || hex.y == -1 || !OnMap(hex.x, hex.y))
        return false;
    const Objective& objective = objectives(hex.x, hex.y);
    if (objective.type != ObjectiveNormal && objective.type != ObjectiveSurrender)
        return false;
    // An objective held by no nation cancels the group just as one held by the other side does.
    return objective.nation < 0 || SideOfNation(objective.nation) != side;
}

// Gives the first due strategy in list order, which need not be the one with the earliest date, or
// null when none is due. The pointer leads into the list and ends its use once the strategy is
// removed.
Strategy* Units::CurrentStrategy() {
    TRACE_OP(1, "Units::CurrentStrategy");
    const Date& now = *this;
    for (ListNode<Strategy>* node = strategies.head; node; node = node->next) {
        if (node->value.side == side && node->value.date <= now)
            return &node->value;
    }
    return nullptr;
}

// A formation counts as present while any of its units is on the map, still scheduled or waiting
// as a reinforcement. WithdrawalReport relies on this to keep a withdrawal alive for units that
// have yet to arrive.
bool Units::FormationPresent(const Item* formation, int formationSide) const {
    TRACE_OP(1, "Units::FormationPresent");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                if (InOrgOfSide(formation, node->value))
                    return true;
            }
        }
    }
    for (const ListNode<Scheduled>* group = scheduled.head; group; group = group->next) {
        if (ContainsUnitOf(formation, group->value.counters))
            return true;
    }
    // The side indexes the reinforcement lists below, so an invalid one ends the search here.
    if (!IsSide(formationSide))
        return false;
    for (const ListNode<Reinforce>* group = reinforcements[formationSide].head; group; group = group->next) {
        if (ContainsUnitOf(formation, group->value.counters))
            return true;
    }
    return false;
}

// Draws the arrival of each due group and moves those that arrive to the reinforcements. The
// heading is returned once, however many groups came.
CharString Units::ReinforcementReport(List<int>& positions) {
    TRACE_OP(1, "Units::ReinforcementReport");
    bool chain = false;
    bool arrived = false;
    int position = 0;
    for (ListNode<Scheduled>*node = scheduled.head, *next = nullptr; node; node = next) {
        next = node->next;
        ++position;
        const Scheduled& entry = node->value;
        if (!ScheduledDue(entry))
            continue;
        if (ConditionalCancelled(entry)) {
            ListRemove(scheduled, node);
            --position;
            continue;
        }
        // Taken before the group is applied, because the entry is gone after that.
        const double chance = entry.probability / 100.0;
        // A group with its own chance starts a new chain. This comes before the storm test, so
        // when a storm holds such a group back, the groups that depend on it do not arrive either.
        if (chance > 0)
            chain = false;
        // The group stays on the schedule and is tried again at a later report.
        if (StormInForce() && (entry.flags & LandingFlags))
            continue;
        if (!GroupArrives(chance, chain))
            continue;
        ListAppend(positions, position);
        ApplyScheduledGroup(node);
        // With groups 2 and 3 both arriving, the list shortens after the first, so both are
        // reported as position 2.
        --position;
        chain = true;
        arrived = true;
    }
    return arrived ? "*** Reinforcements have arrived ***\n" : "";
}

// The probability is a percentage: 25 succeeds when the number drawn is below 0.25.
bool Units::ReleaseDraw(int probability) {
    TRACE_OP(1, "Units::ReleaseDraw");
    return probability / 100.0 > RandomNumber();
}

// Fixes or frees the formation's counters on the map only; units that are scheduled or waiting as
// reinforcements keep their flags. Each hex touched goes into the list once, even when several
// counters of the formation stand there.
void Units::ReleaseFormation(const Item* formation, bool fix, HexPositions& hexList) {
    TRACE_OP(1, "Units::ReleaseFormation");
    HexList unique(hexList);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                if (!InOrgOfSide(formation, node->value))
                    continue;
                if (fix)
                    node->value.flags |= CounterFixed;
                else
                    node->value.flags &= ~CounterFixed;
                unique.AddUnique(x, y);
            }
        }
    }
}

// Frees the whole formation of a unit that met the enemy, using the first triggered record whose
// formation contains it. The record's date and probability play no part. Only one record is used
// per call, and no match gives an empty text.
CharString Units::ReleaseOnContact(const UnitItem* unit, List<int>& positions, HexPositions& hexList) {
    TRACE_OP(1, "Units::ReleaseOnContact");
    if (!unit)
        return "";
    int position = 0;
    for (ListNode<Release>* node = releases.head; node; node = node->next) {
        ++position;
        const Item* formation = node->value.formation;
        if (!(node->value.flags & ReleaseTriggered) || !formation || !formation->Contains(unit))
            continue;
        // Each call counts from the start of the list as it is now. If records 2 and 5 of the
        // original list go in two calls, they are reported as 2 and 4.
        ListAppend(positions, position);
        // The formation pointer was read from the record earlier, since the record is gone after
        // this.
        ListRemove(releases, node);
        ReleaseFormation(formation, false, hexList);
        return CharString(ReleasedHeading) + FormationLine(formation);
    }
    return "";
}

// Works in two stages: the walk draws the due records and removes them, and only then are the
// formations changed on the map.
CharString Units::ReleaseReport(List<int>& positions, HexPositions& hexList) {
    TRACE_OP(1, "Units::ReleaseReport");
    const Date& now = *this;
    CharString releasedLines;
    CharString fixedLines;
    List<const Item*> released;
    List<const Item*> fixed;
    int position = 0;
    for (ListNode<Release>*node = releases.head, *next = nullptr; node; node = next) {
        next = node->next;
        ++position;
        const Release& record = node->value;
        // The draw stands last, so random numbers are used only for due records of the side in
        // play.
        if (!(record.date <= now) || !record.formation || SideOfNation(record.formation->nation) != side ||
            !ReleaseDraw(record.probability))
            continue;
        ListAppend(positions, position);
        const bool fixes = (record.flags & ReleaseFixes) != 0;
        (fixes ? fixedLines : releasedLines) += FormationLine(record.formation);
        ListAppend(fixes ? fixed : released, static_cast<const Item*>(record.formation));
        ListRemove(releases, node);
        --position;
    }
    // Releases are applied before fixings, so a formation that drew both in the same report ends
    // up fixed, whatever their order in the list.
    for (const ListNode<const Item*>* node = released.head; node; node = node->next)
        ReleaseFormation(node->value, false, hexList);
    for (const ListNode<const Item*>* node = fixed.head; node; node = node->next)
        ReleaseFormation(node->value, true, hexList);
    ListFreeAll(released);
    ListFreeAll(fixed);
    CharString text;
    if (releasedLines.Length() > 0)
        text += CharString(ReleasedHeading) + releasedLines;
    if (fixedLines.Length() > 0)
        text += CharString(FixedHeading) + fixedLines;
    return text;
}

// Finds the strategy by its address, so the pointer must lead into the list, as the one from
// CurrentStrategy does. A copy with equal contents would match nothing.
void Units::RemoveStrategy(const Strategy* strategy) {
    TRACE_OP(1, "Units::RemoveStrategy");
    for (ListNode<Strategy>* node = strategies.head; node; node = node->next) {
        if (&node->value == strategy) {
            ListRemove(strategies, node);
            return;
        }
    }
}

// Pre-orders tied to an operation that was not chosen can never apply; left in place they would
// name the next strategy once the positions close up.
void Units::RenumberPreOrders(int strategyIndex, int operationIndex) {
    // Indexes count from 1. If strategy 2 is resolved with operation 1, an order for strategy 2
    // and operation 1 is marked -1, one for strategy 2 and operation 3 is removed, one for
    // strategy 3 now names 2, and one for strategy 1 stays. Orders marked -1 earlier are below any
    // valid index and are left alone.
    TRACE_OP(1, "Units::RenumberPreOrders");
    if (strategyIndex < 1)
        return;
    for (ListNode<PreOrder>*node = preOrders.head, *next = nullptr; node; node = next) {
        next = node->next;
        PreOrder& order = node->value;
        if (order.strategy == strategyIndex && order.operation == operationIndex)
            order.strategy = -1;
        else if (order.strategy == strategyIndex)
            ListRemove(preOrders, node);
        else if (order.strategy > strategyIndex)
            --order.strategy;
    }
}

// A group with the daily flag is tried only at the hour of its own date: one dated for hour 6 is
// due at hour 6 of that day and of later days, and at no other hour.
bool Units::ScheduledDue(const Scheduled& entry) const {
    TRACE_OP(4, "Units::ScheduledDue");
    const Date& now = *this;
    return entry.date <= now && entry.Side() == side &&
           (!(entry.flags & ReinforceCheckDaily) || entry.date.hour == hour);
}

// Frees held counters of the side in play that the enemy has in contact, and lets each of them set
// off its formation's release record.
CharString Units::SpottedUnitsReport(List<int>& positions, HexPositions& hexList) {
    TRACE_OP(1, "Units::SpottedUnitsReport");
    CharString text;
    // The side also gives the index into the spotted maps, so an invalid one ends the report here.
    if (!IsSide(side))
        return text;
    const int enemy = OtherSide(side);
    HexList unique(hexList);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) != side)
                continue;
            const bool contact = spotted[enemy](x, y) == 1;
            for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                Counter& counter = node->value;
                // A counter that was fixed before still counts as held until this report has seen
                // it, so it can set off a release although it is no longer fixed.
                const bool held = (counter.flags & CounterFixed) || (counter.flags2 & CounterFormerlyFixed);
                if (contact && held) {
                    counter.flags &= ~CounterFixed;
                    counter.flags2 &= ~CounterFormerlyFixed;
                    unique.AddUnique(x, y);
                    // This may free other counters of the formation that the walk has not reached
                    // yet. Unless they also carry the formerly fixed flag, they no longer count as
                    // held and do not look for another record.
                    text += ReleaseOnContact(counter.unit, positions, hexList);
                } else if (!contact && (counter.flags2 & CounterFormerlyFixed)) {
                    // Without contact the mark lapses, but a counter that is still fixed stays
                    // fixed.
                    counter.flags2 &= ~CounterFormerlyFixed;
                    unique.AddUnique(x, y);
                }
            }
        }
    }
    return text;
}

// Schedules the groups of the chosen operation and draws at once for those already due. Groups
// that are not due or fail their draw stay on the schedule for ReinforcementReport.
void Units::StrategyReport(Strategy* strategy, Operation* operation, List<int>& positions) {
    TRACE_OP(1, "Units::StrategyReport");
    if (!strategy)
        return;
    const Date& now = *this;
    bool chain = false;
    for (const ListNode<Scheduled>* entry = operation ? operation->scheduled.head : nullptr; entry;
         entry = entry->next) {
        if (!entry->value.counters.head)
            continue;
        ListNode<Scheduled>* added = ListAppend(scheduled, entry->value);
        // Groups passed over here leave the chain as it was, so they do not cut off a later group
        // from the one it follows.
        if (!(added->value.date <= now) || added->value.Side() != side)
            continue;
        const double chance = added->value.probability / 100.0;
        if (chance > 0)
            chain = false;
        if (!GroupArrives(chance, chain))
            continue;
        // The position is taken before the group is applied, while it is still in the list.
        ListAppend(positions, ListIndexOf(scheduled, added));
        ApplyScheduledGroup(added);
        chain = true;
    }
    RemoveStrategy(strategy);
}

// A variation without a chance of its own is the storm penalty (negative) or the fair-weather supply
// (zero or positive), which a pending storm penalty holds back.
CharString Units::SupplyReport(List<int>& positions) {
    // Totals are kept in 64 bits and add up the changes as written in the records, not what is
    // left of them after the limits are applied.
    TRACE_OP(1, "Units::SupplyReport");
    const Date& now = *this;
    bool stormPenalty = false;
    bool applied = false;
    long long supplyChange = 0;
    long long railChange = 0;
    int position = 0;
    for (ListNode<SupplyVariation>*node = supplyVariations.head, *next = nullptr; node; node = next) {
        next = node->next;
        ++position;
        const SupplyVariation& change = node->value;
        if (change.side != side)
            continue;
        const bool unlikely = change.probability == 0;
        // Noted before the date test, so a penalty whose date is still to come also holds back the
        // fair-weather supply that follows it in the list.
        if (unlikely && change.change < 0)
            stormPenalty = true;
        if (!(change.date <= now))
            continue;
        // The draw is the first test, so each variation of this side whose date has come uses one
        // random number, even with a probability of zero.
        const bool due = change.probability / 100.0 > RandomNumber() ||
                         (unlikely && change.change < 0 && StormInForce()) ||
                         (unlikely && change.change >= 0 && !stormPenalty && !StormInForce());
        if (!due)
            continue;
        ListAppend(positions, position);
        ((change.flags & SupplyRailCapacity) ? railChange : supplyChange) += change.change;
        applied = true;
        // A repeating variation stays in the list, so the position steps back only when the record
        // was removed.
        if (ApplySupplyVariation(node))
            --position;
    }
    // Changes that cancel out, such as 5 and -5, pass this test but give no text below, while
    // their positions are still reported.
    if (!applied)
        return "";
    if (supplyChange != 0 && railChange != 0)
        return ("*** Supply has changed by " + std::to_string(supplyChange) + ", Rail has changed by " +
                std::to_string(railChange) + " ***\n")
            .c_str();
    if (supplyChange != 0)
        return ("*** Supply level has changed by " + std::to_string(supplyChange) + " ***\n").c_str();
    if (railChange != 0)
        return ("*** Rail capacity has changed by " + std::to_string(railChange) + " ***\n").c_str();
    return "";
}

// Each record ends in one of four ways: dropped because its formation is gone, warned about ahead
// of its date, left pending after a failed draw, or carried out on the map.
CharString Units::WithdrawalReport(List<int>& positions, HexPositions& hexList) {
    TRACE_OP(1, "Units::WithdrawalReport");
    const Date& now = *this;
    CharString pending;
    CharString warnings;
    CharString withdrawn;
    int pendingCount = 0;
    int warningCount = 0;
    int position = 0;
    for (ListNode<Withdraw>*node = withdrawals.head, *next = nullptr; node; node = next) {
        next = node->next;
        ++position;
        const Withdraw& record = node->value;
        const Item* formation = record.formation;
        if (!formation || SideOfNation(formation->nation) != side)
            continue;
        // Every dropped record is reported, so that a peer holding the same list drops the same one.
        if (!FormationPresent(formation, side)) {
            ListAppend(positions, position);
            ListRemove(withdrawals, node);
            --position;
            continue;
        }
        if (!(record.date <= now)) {
            const int hours = HoursBetween(record.date, now);
            // A withdrawal 30 hours away is passed over in silence, while one 24 hours away gives
            // a warning.
            if (hours > 24)
                continue;
            // Warnings 1 to 9 name their formations, the tenth adds the summary line, and later
            // ones only raise the count.
            if (++warningCount <= ListedWithdrawals)
                warnings +=
                    CharString(("*** Withdrawal in " + std::to_string(hours) + " hours for ***\n").c_str()) +
                    FormationLine(formation);
            else if (warningCount == ListedWithdrawals + 1)
                warnings += "*** Other withdrawals within 24 hours ***\n";
            continue;
        }
        if (!ReleaseDraw(record.probability)) {
            if (++pendingCount <= ListedWithdrawals)
                pending += FormationLine(formation);
            else if (pendingCount == ListedWithdrawals + 1)
                pending += "*** Other withdrawals pending ***\n";
            continue;
        }
        bool onMap = false;
        bool removed = false;
        HexList unique(hexList);
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                for (ListNode<Counter>*counter = stacks(x, y).head, *after = nullptr; counter;
                     counter = after) {
                    after = counter->next;
                    if (!InOrgOfSide(formation, counter->value))
                        continue;
                    // Set before the isolation test, so a formation that is on the map but cut off
                    // can be told from one with no counters there.
                    onMap = true;
                    // Isolated counters stay where they are. If others of the formation leave, the
                    // record is still used up and those left behind are not tried again.
                    if (counter->value.flags & CounterIsolated)
                        continue;
                    RemoveStackCounter(x, y, counter);
                    unique.AddUnique(x, y);
                    removed = true;
                }
            }
        }
        if (removed)
            withdrawn += FormationLine(formation);
        // A formation whose units are all cut off stays and tries again at the next report.
        if (removed || !onMap) {
            ListAppend(positions, position);
            ListRemove(withdrawals, node);
            --position;
        }
    }
    CharString text;
    if (pending.Length() > 0)
        text += CharString("*** Withdrawal is pending for ***\n") + pending;
    // Warnings carry a heading of their own for each formation, because the hours differ from one
    // to the next.
    text += warnings;
    if (withdrawn.Length() > 0)
        text += CharString("*** Units that have been withdrawn ***\n") + withdrawn;
    return text;
}
