/*
 * Sets up a new battle and carries it from phase to phase, handling supply units, surrender,
 * single-use units and the clearing of turn marks. New reads the battle and brings options, supply
 * units and surrender states into line. NextPhase checks that the battle goes on before it
 * advances the phase, and clears the turn's marks when a Movement phase begins. NewPhase works
 * through the events of the phase now in force and gathers their text and the hexes they touched.
 * Loops that remove nodes fetch the next one first, because a removed node can no longer be
 * followed.
 */
#include "Item.h"
#include "Logging.h"
#include "UnitItem.h"
#include "Units.h"

#include <istream>
#include <string>

namespace {

constexpr uint32_t TurnCounterFlags = CounterAssaulted | CounterFired | CounterSaveCosts | CounterDeploying;

bool IsSupplyUnit(const Counter& counter) {
    return counter.unit && counter.unit->type == TypeSUP;
}

// The line ends in a newline because NewPhase strings the report's parts together without
// separators.
CharString SurrenderLine(int nation) {
    return CharString("*** ") + NationName(nation) + " SURRENDER ***\n";
}

} // namespace

// The battle goes on while a side that has something to fight for still has forces to do it with.
bool Units::BattleGoesOn() const {
    TRACE_OP(1, "Units::BattleGoesOn");
    bool forces[2] = {false, false};
    bool target[2] = {false, false};
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const int occupant = OccupyingSide(x, y);
            if (occupant == 0 || occupant == 1)
                forces[occupant] = true;
            const Objective& objective = objectives(x, y);
            // A hex without an objective gets owner -1 and is skipped below, whatever nation its
            // record holds.
            const int owner = objective.type == ObjectiveNone ? -1 : SideOfNation(objective.nation);
            if (owner != 0 && owner != 1)
                continue;
            const bool exit = objective.type == ObjectiveExit || objective.type == ObjectiveExitNation;
            // An exit objective is a goal for the side that owns it, any other for the side that
            // does not. If side 0 holds a normal objective, target[1] is set; if it owns an exit
            // hex, target[0] is set.
            target[exit ? owner : OtherSide(owner)] = true;
        }
    }
    // Scheduled groups count as forces before they reach the map, so a side with an empty map but
    // units on the way can keep the battle going.
    for (const ListNode<Scheduled>* node = scheduled.head; node; node = node->next) {
        const int owner = node->value.Side();
        if (owner == 0 || owner == 1)
            forces[owner] = true;
    }
    // Without an owned objective neither side has a goal, and the test below would end such a
    // battle at once.
    if (!target[0] && !target[1])
        return true;
    return (forces[0] && target[0]) || (forces[1] && target[1]);
}

bool Units::CanReinforce() const {
    TRACE_OP(1, "Units::CanReinforce");
    // The side is tested before it indexes reinforcements, so the order of these conditions
    // matters.
    return phase == MovementPhase && (side == 0 || side == 1) && reinforcements[side].head != nullptr;
}

// True as soon as the nation holds no surrender objective, which also goes for a nation that never
// had one. SurrenderReport therefore asks only about nations marked SurrenderPossible.
bool Units::CanSurrender(int nation) const {
    TRACE_OP(1, "Units::CanSurrender");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const Objective& objective = objectives(x, y);
            if (objective.type == ObjectiveSurrender && objective.nation == nation)
                return false;
        }
    }
    return true;
}

void Units::CheckExplicitSupply() {
    TRACE_OP(1, "Units::CheckExplicitSupply");
    // Taken once at the start, because the option itself may be switched off further down. Without
    // the rule the supply units are removed; with it they are only looked for.
    const bool keep = (optionFlags & OptionExplicitSupply) != 0;
    bool found = false;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (ListNode<Counter>*node = stacks(x, y).head, *next = nullptr; node; node = next) {
                next = node->next;
                if (!IsSupplyUnit(node->value))
                    continue;
                found = true;
                // Removal goes through RemoveStackCounter, so that a plot the unit held is cleared
                // from the map as well.
                if (!keep)
                    RemoveStackCounter(x, y, node);
            }
        }
    }
    // The call stands left of the || on purpose: the other way round, a unit already found would
    // skip the call and leave supply units in the scheduled groups.
    found = DropSupplyUnits(scheduled, keep) || found;
    int position = 0;
    for (ListNode<Strategy>*node = strategies.head, *next = nullptr; node; node = next) {
        next = node->next;
        ++position;
        for (ListNode<Operation>* operation = node->value.operations.head; operation;
             operation = operation->next)
            found = DropSupplyUnits(operation->value.scheduled, keep) || found;
        // Only the operations list decides: a strategy whose operations have lost all their groups
        // stays, one with no operations goes.
        if (keep || node->value.operations.head)
            continue;
        // Pre-orders name strategies by position: keep them in step with the shortened list.
        ListRemove(strategies, node);
        // Position counts from 1 and steps back after a removal. If the second of three strategies
        // goes, position 2 is renumbered and drops to 1, so the former third is counted as 2, its
        // new place.
        RenumberPreOrders(position, 0);
        --position;
    }
    // The rule has no meaning in a battle without supply units, so it is switched off for the rest
    // of the play.
    if (!found)
        optionFlags &= ~OptionExplicitSupply;
    if (!(optionFlags & OptionExplicitSupply))
        return;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // One supply source that belongs to a side is enough to drop the supply variations;
            // without such a source they stay.
            if (supplySources(x, y).side != -1) {
                ListFreeAll(supplyVariations);
                return;
            }
        }
    }
}

void Units::ClearCounterFlags(int x, int y, uint32_t mask) {
    TRACE_OP(4, "Units::ClearCounterFlags");
    for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        node->value.flags &= ~mask;
        // The mask is compared whole: a call that clears CounterFixed together with other bits, or
        // TurnCounterFlags, leaves no mark.
        if (mask == CounterFixed)
            node->value.flags2 |= CounterFormerlyFixed;
    }
}

// Returns whether supply units were found, even when keep leaves them in place;
// CheckExplicitSupply relies on this to decide whether the rule stays on.
bool Units::DropSupplyUnits(List<Scheduled>& groups, bool keep) {
    TRACE_OP(1, "Units::DropSupplyUnits");
    bool found = false;
    for (ListNode<Scheduled>*group = groups.head, *nextGroup = nullptr; group; group = nextGroup) {
        nextGroup = group->next;
        bool dropped = false;
        List<Counter>& counters = group->value.counters;
        for (ListNode<Counter>*node = counters.head, *next = nullptr; node; node = next) {
            next = node->next;
            if (!IsSupplyUnit(node->value))
                continue;
            found = true;
            if (keep)
                continue;
            ListRemove(counters, node);
            dropped = true;
        }
        // Only a group emptied by this call is removed; one that was empty before stays in the
        // list.
        if (dropped && !counters.head)
            ListRemove(groups, group);
    }
    return found;
}

void Units::MarkSurrenderNations() {
    TRACE_OP(1, "Units::MarkSurrenderNations");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const Objective& objective = objectives(x, y);
            // The nation comes from the battle's data and is range-checked before it indexes
            // surrender. Nations without such an objective keep the state they had, so
            // SurrenderReport does not start a surrender for them.
            if (objective.type == ObjectiveSurrender && objective.nation >= 0 &&
                objective.nation < NationCount)
                surrender[objective.nation] = SurrenderPossible;
        }
    }
}

// A battle that did not read is left as the reader left it: the set-up steps would only work on an
// empty or partial battle.
bool Units::New(std::istream& in, int optionalRules) {
    TRACE_OP(2, "Units::New");
    if (!Read(in))
        return false;
    // Set after the read, so the caller's rules replace whatever options the read left, and before
    // CheckExplicitSupply, which reads them and may clear one.
    optionFlags = optionalRules;
    // As the reader does for a battle saved under the rule: the map's counters carry no low fuel.
    if (optionFlags & OptionNoLowFuelEffects) {
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
                    node->value.flags &= ~CounterLowFuel;
            }
        }
    }
    // A new battle starts with nobody exited or eliminated, even if the file carried such lists.
    ListFreeAll(exited);
    ListFreeAll(eliminated);
    ApplyAirAvailability();
    CheckExplicitSupply();
    MarkSurrenderNations();
    CheckCondition();
    VisibilityDrift();
    return true;
}

CharString Units::NewPhase(bool newDay, List<int>& reinforced, List<int>& released, List<int>& supplied,
                           List<int>& withdrawn, HexPositions& hexList) {
    TRACE_OP(2, "Units::NewPhase");
    // Runs at every phase change, although the text goes out only in a Movement phase. A surrender
    // in another phase thus takes effect at once, and its second line can still reach the next
    // report.
    const CharString surrenders = SurrenderReport(hexList);
    CharString report;
    if (phase != MovementPhase)
        return report;
    // Weather belongs to the turn, not to the side: it is handled in the first side's Movement
    // phase only, so the second side plays under the same conditions.
    if (side == firstSide) {
        if (newDay)
            CheckCondition();
        VisibilityDrift();
    }
    if (visibilityTrend < 0)
        report += "*** Visibility is worsening ***\n";
    else if (visibilityTrend > 0)
        report += "*** Visibility is improving ***\n";
    if (newDay)
        report += SupplyReport(supplied);
    report += surrenders;
    report += ReinforcementReport(reinforced);
    report += ReleaseReport(released, hexList);
    report += WithdrawalReport(withdrawn, hexList);
    report += SingleUseReport(hexList);
    HexList unique(hexList);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (HexFlag(x, y, HexEmptiedByFire)) {
                // The flag is cleared as the hex is listed, so a hex emptied by fire is reported
                // once and not again in later phases.
                ClearHexFlag(x, y, HexEmptiedByFire);
                unique.AddUnique(x, y);
            }
        }
    }
    phaseValues.Fill(0);
    fireLoads.Fill(0);
    return report;
}

bool Units::NextPhase(int hours, bool phased) {
    TRACE_OP(1, "Units::NextPhase");
    // The order matters: when the battle is over the phase is not advanced, so the final state
    // stays as it was. False means there is no further phase.
    if (!BattleGoesOn() || !Phase::Next(firstSide, hours, phased))
        return false;
    if (phase != MovementPhase)
        return true;
    TurnResets();
    ApplyAirAvailability();
    return true;
}

// The plot is copied first because the node is gone after ListRemove, and the mark is worked out
// afterwards from the counters that remain. Counters without the plotted flag skip that step,
// which searches the whole map.
void Units::RemoveStackCounter(int x, int y, ListNode<Counter>* node) {
    TRACE_OP(4, "Units::RemoveStackCounter");
    const HexPair plotted = node->value.plotted;
    const int owner = node->value.unit ? SideOfNation(node->value.unit->nation) : -1;
    const bool marks = (node->value.flags & CounterPlotted) != 0 && (owner == 0 || owner == 1);
    ListRemove(stacks(x, y), node);
    if (marks && OnMap(plotted.x, plotted.y))
        UpdatePlotMark(plotted.x, plotted.y, owner);
}

CharString Units::SingleUseReport(HexPositions& hexList) {
    TRACE_OP(1, "Units::SingleUseReport");
    bool removed = false;
    HexList unique(hexList);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (ListNode<Counter>*node = stacks(x, y).head, *next = nullptr; node; node = next) {
                next = node->next;
                if (!node->value.unit || !(node->value.unit->flags & UnitSingleUse))
                    continue;
                // These units leave without ApplyLoss, so their removal does not show in the loss
                // tallies.
                RemoveStackCounter(x, y, node);
                unique.AddUnique(x, y);
                removed = true;
            }
        }
    }
    return removed ? "*** Single Use units have been removed ***\n" : "";
}

CharString Units::StatusText() const {
    TRACE_OP(4, "Units::StatusText");
    std::string text =
        Phase::Text((optionFlags & OptionManualDefensiveFire) != 0) + ", " + ConditionName(condition);
    if (StormInForce())
        text += " STORM";
    return text.c_str();
}

// For lists that lie off the map, where there is no plot mark or hex to update. The result tells
// the caller whether this call took something out, so that it removes only groups emptied by the
// surrender.
bool Units::SurrenderCounters(List<Counter>& counters, int nation) {
    TRACE_OP(1, "Units::SurrenderCounters");
    bool any = false;
    for (ListNode<Counter>*node = counters.head, *next = nullptr; node; node = next) {
        next = node->next;
        if (!node->value.unit || node->value.unit->nation != nation)
            continue;
        ApplyLoss(node->value, node->value.strength);
        ListRemove(counters, node);
        any = true;
    }
    return any;
}

void Units::SurrenderNation(int nation, HexPositions& hexList) {
    TRACE_OP(1, "Units::SurrenderNation");
    HexList unique(hexList);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (ListNode<Counter>*node = stacks(x, y).head, *next = nullptr; node; node = next) {
                next = node->next;
                if (!node->value.unit || node->value.unit->nation != nation)
                    continue;
                // The whole strength is booked as lost while the node still exists; the removal
                // after it ends the node.
                ApplyLoss(node->value, node->value.strength);
                RemoveStackCounter(x, y, node);
                unique.AddUnique(x, y);
            }
        }
    }
    SurrenderCounters(airUnits, nation);
    const int nationSide = SideOfNation(nation);
    // Reinforcements are kept per side, so only the nation's own side is searched, and a side
    // other than 0 or 1 must not index the array. Scheduled groups share one list and are searched
    // in full.
    if (nationSide == 0 || nationSide == 1) {
        List<Reinforce>& groups = reinforcements[nationSide];
        for (ListNode<Reinforce>*group = groups.head, *next = nullptr; group; group = next) {
            next = group->next;
            if (SurrenderCounters(group->value.counters, nation) && !group->value.counters.head)
                ListRemove(groups, group);
        }
    }
    for (ListNode<Scheduled>*group = scheduled.head, *next = nullptr; group; group = next) {
        next = group->next;
        if (SurrenderCounters(group->value.counters, nation) && !group->value.counters.head)
            ListRemove(scheduled, group);
    }
}

// A surrender is reported at the phase change at which it happens and again at the next one.
CharString Units::SurrenderReport(HexPositions& hexList) {
    TRACE_OP(1, "Units::SurrenderReport");
    CharString text;
    for (int nation = 0; nation < NationCount; ++nation) {
        // Each nation moves one state per call. The call that finds its last objective lost
        // removes the counters, prints the line and sets SurrenderJustNow; the next call prints it
        // again and sets SurrenderDone; later calls print nothing. Retaking the objective in
        // between changes nothing.
        if (surrender[nation] == SurrenderJustNow) {
            surrender[nation] = SurrenderDone;
            text += SurrenderLine(nation);
        } else if (surrender[nation] == SurrenderPossible && CanSurrender(nation)) {
            surrender[nation] = SurrenderJustNow;
            SurrenderNation(nation, hexList);
            text += SurrenderLine(nation);
        }
    }
    return text;
}

void Units::TurnResets() {
    TRACE_OP(1, "Units::TurnResets");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            ClearCounterFlags(x, y, TurnCounterFlags);
            for (ListNode<Counter>* node = hexLists(x, y).head; node; node = node->next)
                node->value.moved = 0;
            for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
                Counter& counter = node->value;
                counter.flags2 &= ~CounterDelayedDisruption;
                // Movement leaves a mark before it is zeroed; the other way round, the test would
                // find nothing to mark.
                if (counter.moved != 0) {
                    counter.flags |= CounterMoveMark;
                    counter.moved = 0;
                }
            }
        }
    }
    airStrikes.Fill(0);
    // Emptying the whole grid keeps both hexes of a hexside in agreement, which SetHexsideSet
    // otherwise takes care of hex by hex.
    ferriesUsed.Fill(DirectionSet(0));
}
