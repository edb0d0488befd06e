// Moving a group of units a short way through the rules engine: its path, the leave test, the mode
// changes before and after, the reactions that end a move and the removal at exit hexes.
#include "AIMove.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Moves a group of units hex by hex along a route and leaves them in fitting modes. Deploy runs
// the whole sequence: it finds a path, tests the first step, prepares travel and rail modes, then
// walks until a step is refused or a reaction ends the move, and cuts the path back to the hexes
// reached. Units are named by their positions in a hex's stack, so a list of them has meaning only
// together with that hex. PrepareModes and ReactionCheck share tripFireSuppressed, and
// MoveReaction leaves disruptionRolled for MoveInterrupted to read. DeTruck handles a unit that
// stays where it is.
bool SameHex(HexPair a, int x, int y) {
    return a.x == x && a.y == y;
}

} // namespace

// Frees the nodes after the given one; all of them when it is null.
void TrimPathAfter(HexPositions& path, ListNode<HexPair>* last) {
    if (!last) {
        ListFreeAll(path);
        return;
    }
    // The loop relies on ListRemove relinking last->next to the node that follows; the given node
    // itself stays in the list.
    while (last->next)
        ListRemove(path, last->next);
}

std::string FlatMessage(const char* text) {
    std::string flat;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n' || *c == '\r')
            continue;
        // The comparison is with the last character kept, so spaces on both sides of a dropped
        // line break merge too: "a \n b" becomes "a b". A single leading space survives.
        if (*c == ' ' && !flat.empty() && flat.back() == ' ')
            continue;
        flat += *c;
    }
    return flat;
}

bool AIMove::CanLeave(int x, int y, const int* units, int count, const HexPositions& path) const {
    TRACE_OP(3, "AIMove::CanLeave");
    const ListNode<HexPair>* node = path.head;
    // Routes may begin with the units' own hex, even more than once; the tests below concern the
    // first hex that differs.
    while (node && SameHex(node->value, x, y))
        node = node->next;
    // A path that goes nowhere passes, which lets Deploy carry on to the mode changes.
    if (!node)
        return true;
    const HexPair next = node->value;
    if (OccupyingSide(next.x, next.y) == OtherSide(side))
        return false;
    const int points = SelectedPoints(x, y, units, count);
    for (int each = 0; each < count; ++each) {
        const Counter* counter = ListedCounter(x, y, units[each]);
        // A cost of 0 means that the step is not possible, not that it is free. One such unit
        // holds back the whole group.
        if (counter && ZOCCost(*counter, x, y, next.x, next.y, 1, points) == 0)
            return false;
    }
    const int allPoints = SelectedPointsAll(x, y, units, count);
    if (allPoints > pdata.maxStacking ||
        StackingExceeded(count, allPoints, next.x, next.y, false, AllFlying(x, y, units, count)))
        return false;
    for (int each = 0; each < count; ++each) {
        const Counter* counter = ListedCounter(x, y, units[each]);
        // A towed gun that is not in travel mode keeps the group from stepping from a danger value
        // of 2 to 1, the last step towards the enemy. From 3 to 2 it does not object.
        if (counter && counter->unit->IsTowedGun() && !(counter->flags & CounterTravel) &&
            danger(x, y) == 2 && danger(next.x, next.y) == 1)
            return false;
    }
    return true;
}

// Makes at most one change per call, tried in the order rail, travel, digging in. A change that
// works puts the unit's own hex in the path and returns true.
bool AIMove::DeTruck(int position, int x, int y, HexPositions& path, bool allowDigIn) {
    TRACE_OP(3, "AIMove::DeTruck");
    Counter* counter = ListedCounter(x, y, position);
    if (!counter)
        return false;
    // Set before anything is tried, so the unit bears the mark even if no mode changes.
    counter->workFlags |= XAIMoved;
    int units[1] = {position};
    if ((counter->flags & CounterRail) && RailMode(x, y, units, 1)) {
        RailMessage(units, 1, x, y);
        ListAppend(path, HexPair{x, y});
        return true;
    }
    counter = ListedCounter(x, y, position);
    if (counter && (counter->flags & CounterTravel) && TogglesTravel(*counter, x, y)) {
        // The message is prepared before the attempt, so that the reason for a refusal can be
        // added to it below. After a refusal the method goes on to the digging rules.
        TravelMessage(units, 1, x, y);
        if (TravelMode(x, y, units, 1)) {
            ListAppend(path, HexPair{x, y});
            return true;
        }
        stepMessage = (std::string(stepMessage.c_str()) + ".\n " + refusalText.c_str()).c_str();
        if (qx::_loglevel >= 4) {
            const Order* order = CurrentOrder();
            LOG_AT(LOG_AI, false, INFO, 0, "AIMove::DeTruck",
                   "%s: Turn [%d] Side [%s] Org [%s] Dest [%d,%d] Desc [%s]", "AIMove::DeTruck", turn,
                   SideName(side), order && order->organisation ? order->organisation->name.c_str() : "",
                   order ? order->destination.x : -1, order ? order->destination.y : -1,
                   FlatMessage(stepMessage.c_str()).c_str());
        }
    }
    counter = ListedCounter(x, y, position);
    if (!counter)
        return false;
    const bool digging = (counter->flags & CounterDiggingIn) != 0;
    // Digging stops when the danger value is at or below the side's limit. The two cases cannot
    // both hold, since one needs the digging flag set and the other needs it clear; DigIn serves
    // for both.
    const bool stopDigging = digging && danger(x, y) <= aiData.StopDigInRange[side == 1 ? 1 : 0];
    const bool startDigging =
        allowDigIn && !(counter->flags & (CounterDiggingIn | CounterFixed)) && ShouldDigIn(x, y);
    if ((stopDigging || startDigging) && DigIn(x, y, units, 1)) {
        DigInMessage(units, 1, x, y);
        ListAppend(path, HexPair{x, y});
        return true;
    }
    return false;
}

bool AIMove::Deploy(int x, int y, int tx, int ty, int* units, int count, HexPositions& path, bool keepClose) {
    TRACE_OP(3, "AIMove::Deploy");
    const bool vehicle = ListHasVehicle(units, count, x, y);
    const bool carriesSupply = ListHasSupply(units, count, x, y);
    // In this mode the units must have cause to leave before a route is searched for, and the
    // question is put again ahead of each step.
    if (deployMode == 2 && !ShouldLeave(x, y, vehicle, count))
        return false;
    MoveMessage(units, count, x, y);
    // Here the units are marked before the outcome is known, so a failed attempt counts as their
    // move as well.
    if (deployMode == 1)
        MarkMoved(units, count, x, y);
    if (!DeployPath(x, y, tx, ty, units, count, path) || !CanLeave(x, y, units, count, path)) {
        ListFreeAll(path);
        return false;
    }
    const int slot = side == 1 ? 1 : 0;
    const int startDistance = HexDistance(x, y, tx, ty);
    const Order* order = CurrentOrder();
    // The watch applies only on request and only to organisations with an echelon above EchelonK.
    const bool keepCloseWatch =
        keepClose && order && order->organisation && order->organisation->echelon > EchelonK;
    bool modeChanged = false;
    // When the first step leads into water, the units set out in the modes they have.
    if (!FirstStepWater(path)) {
        bool stuck = false;
        modeChanged = PrepareModes(units, count, x, y, stuck);
        // A unit that cannot change its mode or has no movement left stops the group only within
        // contact range. Farther out the walk begins anyway, and the checks on each step decide.
        if (stuck && danger(x, y) <= aiData.ContactRange[slot]) {
            if (qx::_loglevel >= 3) {
                if (order)
                    LOG_AT(LOG_AI, false, INFO, 0, "AIMove::Deploy",
                           "%s: Turn [%d] Side [%s] Org [%s] Unit Stopped At [%d,%d] Dest [%d,%d] Could not "
                           "leave "
                           "Travel Mode",
                           "AIMove::Deploy", turn, SideName(side),
                           order->organisation ? order->organisation->name.c_str() : "", x, y, tx, ty);
                else
                    LOG_AT(LOG_AI, false, INFO, 0, "AIMove::Deploy",
                           "%s: Turn [%d] Side [%s] Unit Stopped At [%d,%d] Dest [%d,%d] Could not leave "
                           "Travel Mode",
                           "AIMove::Deploy", turn, SideName(side), x, y, tx, ty);
            }
            ListFreeAll(path);
            return false;
        }
        // The mode change alone can set off a reaction. The move then ends at the start but still
        // counts as an action, with that one hex as its path.
        if (modeChanged && MoveReaction(units, count, x, y)) {
            ListFreeAll(path);
            ListAppend(path, HexPair{x, y});
            ToHexMessage(x, y);
            return true;
        }
    }
    // The moving units' positions follow them from stack to stack; the caller's list stays as given.
    std::vector<int> moving(units, units + count);
    HexPair current{x, y};
    ListNode<HexPair>* walked = nullptr;
    // A suppression set by PrepareModes is meant for the reaction check just above. That check is
    // skipped if no mode changed, so the flag is cleared here before it can hide trip fire on the
    // way.
    tripFireSuppressed = false;
    for (ListNode<HexPair>* node = path.head; node; node = node->next) {
        const HexPair next = node->value;
        // A node that repeats the present hex, usually the first, counts as walked without a move,
        // so that it survives the trimming.
        if (SameHex(next, current.x, current.y)) {
            walked = node;
            continue;
        }
        if (deployMode == 2 && !ShouldLeave(current.x, current.y, vehicle, count))
            break;
        if (NightStepDisrupts("AIMove::Deploy", current, next, moving.data(), count))
            break;
        // Measured against the distance at the start, not at the last hex. From 5, the steps 4, 5
        // are allowed, but one to 6 ends the move.
        if (keepCloseWatch && HexDistance(next.x, next.y, tx, ty) > startDistance) {
            if (qx::_loglevel >= 3)
                LOG_AT(LOG_AI, false, INFO, 0, "AIMove::Deploy",
                       "%s: Turn [%d] Side [%s] Deploying From [%d,%d] To [%d,%d] Would cause HQ to move "
                       "away from "
                       "friendly units",
                       "AIMove::Deploy", turn, SideName(side), current.x, current.y, next.x, next.y);
            break;
        }
        // Changing to travel mode for a step can draw a reaction of its own, which ends the move
        // before the step is taken.
        if (NeedTravelMode(moving.data(), count, current.x, current.y, next.x, next.y)) {
            modeChanged = true;
            if (MoveReaction(moving.data(), count, current.x, current.y))
                break;
        }
        if (!SafeToEnter(moving.data(), count, current.x, current.y, next.x, next.y, carriesSupply) ||
            !MoveUnitsI(current.x, current.y, next.x, next.y, moving.data(), count))
            break;
        // Both are updated before the reaction check, so the hex just entered stays in the path
        // even when the move ends there.
        current = next;
        walked = node;
        if (MoveReaction(moving.data(), count, current.x, current.y))
            break;
    }
    TrimPathAfter(path, walked);
    ToHexMessage(current.x, current.y);
    // Tested before asking whether the group moved at all, so units that were already on an exit
    // hex and got no farther are removed too.
    if (ExitRemove(current.x, current.y, moving.data(), count))
        return true;
    if (!SameHex(current, x, y)) {
        // Marking and mode changes use the positions in the last hex reached; the caller's numbers
        // belong to the starting hex.
        MarkMoved(moving.data(), count, current.x, current.y);
        LeaveModesNearEnemy(current.x, current.y, moving.data(), count);
        return true;
    }
    if (modeChanged) {
        // A change of mode without a step is still an action. The units are marked as moved unless
        // something interrupted them.
        if (!MoveInterrupted(units, count, x, y))
            MarkMoved(units, count, x, y);
        return true;
    }
    ListFreeAll(path);
    return false;
}

bool AIMove::DeployPath(int x, int y, int tx, int ty, const int* units, int count, HexPositions& path) {
    TRACE_OP(3, "AIMove::DeployPath");
    const Order* order = CurrentOrder();
    const bool avoidHazards = deployMode != 1;
    const bool active = order && (order->flags & OrderActive);
    const bool direct = order && (order->flags & OrderDirect);
    ListFreeAll(path);
    const bool fast = FastPath(x, y, tx, ty, units, count, path, false, avoidHazards) == 0;
    HexPositions slowPath;
    const bool slow = SlowPath(x, y, tx, ty, units, count, slowPath, true, avoidHazards) == 0;
    bool found = true;
    // The second route replaces the first only when it is shorter or the first failed: 5 nodes
    // beat 6, while at 6 each the fast one stays. Swapping the heads leaves the unwanted list in
    // slowPath, where it is freed below.
    if (slow && (!fast || ListCount(slowPath) < ListCount(path)))
        std::swap(path.head, slowPath.head);
    else if (!fast) {
        // No route: the flood's way to the reached hex nearest the target, taken when it gets closer.
        if (active && !direct)
            LegacyFastPath(x, y, tx, ty, units, count, path, false, avoidHazards);
        // An order with OrderDirect accepts a complete route or none. For others a partial way
        // will do if it ends closer to the target.
        found = !direct && PartialPathCloser(x, y, tx, ty, path, active);
    }
    ListFreeAll(slowPath);
    return found;
}

bool AIMove::ExitRemove(int x, int y, const int* units, int count) {
    TRACE_OP(3, "AIMove::ExitRemove");
    // The removal itself stands last, so it happens only to uninterrupted units on an exit hex of
    // their own side.
    if (MoveInterrupted(units, count, x, y) || !IsExitHexOf(x, y, side) || !RemoveUnits(x, y, units, count))
        return false;
    if (SeesHex(x, y))
        stepMessage = (std::string(stepMessage.c_str()) + "\nRemoving units from map").c_str();
    // Set even when the hex is not seen and no message is added, so the departure is recorded
    // either way.
    unitsLeftMap = true;
    return true;
}

bool AIMove::FirstStepWater(const HexPositions& path) const {
    TRACE_OP(4, "AIMove::FirstStepWater");
    if (!path.head)
        return false;
    const HexPair first = path.head->value;
    for (const ListNode<HexPair>* node = path.head->next; node; node = node->next) {
        // The first node is taken as the start, and repeats of it are skipped. A path that never
        // leaves that hex gives false.
        if (!SameHex(node->value, first.x, first.y))
            return HexTerrain(node->value.x, node->value.y) == TerrainWater;
    }
    return false;
}

void AIMove::LeaveModesNearEnemy(int x, int y, const int* units, int count) {
    TRACE_OP(3, "AIMove::LeaveModesNearEnemy");
    const int slot = side == 1 ? 1 : 0;
    const int near = danger(x, y);
    const int contact = aiData.ContactRange[slot];
    auto leaveTravel = [&](bool antiTankOnly) {
        for (int each = 0; each < count; ++each) {
            // The mode calls take a pointer to a position they may write to, so they get a copy
            // and the caller's list stays unchanged.
            int position = units[each];
            const Counter* counter = ListedCounter(x, y, position);
            if (!counter || !(counter->flags & CounterTravel) || !TogglesTravel(*counter, x, y))
                continue;
            if (!antiTankOnly || counter->unit->type == TypeAT || counter->unit->type == TypeHAA)
                TravelMode(x, y, &position, 1);
        }
    };
    if (near <= contact - 1)
        leaveTravel(false);
    // With a contact range of 4, a danger value of 3 runs the first pass only and 2 runs both. The
    // second pass concerns anti-tank units that are still in travel mode after the first.
    if (near <= contact - 2)
        leaveTravel(true);
    // Rail mode has its own range and is checked for units whatever the travel passes did.
    if (near <= aiData.LeaveRailRange[slot]) {
        for (int each = 0; each < count; ++each) {
            int position = units[each];
            const Counter* counter = ListedCounter(x, y, position);
            if (counter && (counter->flags & CounterRail))
                RailMode(x, y, &position, 1);
        }
    }
}

bool AIMove::ListHasSupply(const int* units, int count, int x, int y) const {
    TRACE_OP(4, "AIMove::ListHasSupply");
    for (int each = 0; each < count; ++each) {
        const Counter* counter = ListedCounter(x, y, units[each]);
        if (counter && counter->unit->type == TypeSUP)
            return true;
    }
    return false;
}

bool AIMove::ListHasVehicle(const int* units, int count, int x, int y) const {
    TRACE_OP(4, "AIMove::ListHasVehicle");
    for (int each = 0; each < count; ++each) {
        const Counter* counter = ListedCounter(x, y, units[each]);
        if (counter && MovesAsVehicle(*counter))
            return true;
    }
    return false;
}

bool AIMove::MoveInterrupted(const int* units, int count, int x, int y) const {
    TRACE_OP(4, "AIMove::MoveInterrupted");
    // Looks at marks left by earlier checks and at the hex itself; it makes no new rolls, so
    // asking again does not change the outcome.
    return HazardHex(units, count, x, y) || HasTripFire() || interdictionMark || disruptionRolled;
}

bool AIMove::MoveReaction(const int* units, int count, int x, int y) {
    TRACE_OP(4, "AIMove::MoveReaction");
    // The three results are stored before they are combined, so each roll is made even when an
    // earlier one has already ended the move.
    const bool reaction = ReactionCheck(units, count, x, y);
    const bool interdicted = InterdictionRoll(x, y);
    const bool disrupted = DisruptionRoll(units, count, x, y);
    // A disruption is kept across calls: a later check without one does not clear it.
    disruptionRolled = disruptionRolled || disrupted;
    return reaction || interdicted || disrupted;
}

// Moves that stop short of a step that would disrupt them at night say so in the A/I log.
bool AIMove::NightStepDisrupts(const char* mover, HexPair from, HexPair to, const int* units,
                               int count) const {
    TRACE_OP(4, "AIMove::NightStepDisrupts");
    // Nothing is disrupted when the rule is set to 0, by day, or when the whole group keeps to the
    // road for this step.
    if (pdata.nightMoveDisruption == 0 || IsDayTurn() ||
        !NotAllOnRoad(from.x, from.y, to.x, to.y, units, count))
        return false;
    if (qx::_loglevel >= 3)
        LOG_AT(LOG_AI, false, INFO, 0, mover,
               "%s: Turn [%d] Side [%s] Moving From [%d,%d] To [%d,%d] Would cause night disruption", mover,
               turn, SideName(side), from.x, from.y, to.x, to.y);
    return true;
}

// Towed guns go into travel mode, units with mobility MobilityRL go onto rail, and other units in
// travel mode leave it if they can. The return value tells whether a mode changed; stuck reports a
// unit that could not leave travel mode or has no movement left.
bool AIMove::PrepareModes(const int* units, int count, int x, int y, bool& stuck) {
    TRACE_OP(3, "AIMove::PrepareModes");
    tripFireSuppressed = false;
    bool modeChanged = false;
    bool towedCannotLeave = false;
    for (int each = 0; each < count; ++each) {
        int position = units[each];
        const Counter* counter = ListedCounter(x, y, position);
        if (!counter)
            continue;
        const bool towed = counter->unit->IsTowedGun();
        if (!(counter->flags & CounterRail)) {
            if (!(counter->flags & CounterTravel)) {
                if (towed && TravelMode(x, y, &position, 1)) {
                    modeChanged = true;
                    // A gun that can leave travel mode again spares the group the trip fire for
                    // this change. One that cannot cancels this for the whole group after the
                    // loop, whatever the order of the units.
                    if (CanExitTravel(*counter))
                        tripFireSuppressed = true;
                    else
                        towedCannotLeave = true;
                } else if (!towed && counter->unit->mobility == MobilityRL && RailMode(x, y, &position, 1)) {
                    modeChanged = true;
                }
            } else if (!towed && TogglesTravel(*counter, x, y)) {
                if (TravelMode(x, y, &position, 1))
                    modeChanged = true;
                else
                    stuck = true;
            }
        }
        // The factor 1LL makes the subtraction run in a wider type than int, so extreme values
        // cannot overflow.
        if (1LL * MovementAllowance(*counter) - counter->moved <= 0)
            stuck = true;
    }
    if (towedCannotLeave)
        tripFireSuppressed = false;
    return modeChanged;
}

bool AIMove::ReactionCheck(const int* units, int count, int x, int y) {
    TRACE_OP(4, "AIMove::ReactionCheck");
    const bool hazard = HazardHex(units, count, x, y);
    // A suppressed check does not call FindTripFire at all. The flag is cleared right after, so it
    // covers one check and the next hex is tested as usual.
    const bool tripFire = !tripFireSuppressed && FindTripFire(x, y, true);
    const bool wired = IsWiredHex(x, y);
    tripFireSuppressed = false;
    return hazard || tripFire || wired;
}
