// The small moves of an organisation's units in a hex: ships, units stranded in water, supply, rail,
// fallbacks, single hexes worth taking, travel and rail mode, helicopters and digging in.
#include "AIMove.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "Objective.h"
#include "Random.h"
#include "UnitItem.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// LandOnObjective and NeighbourWorthTaking both ask this, so a further objective type that units
// should go for has to be admitted here before either reacts to it.
bool TakesObjective(const Objective& objective) {
    return objective.type == ObjectiveNormal || objective.type == ObjectiveSurrender;
}

// One unit-level line of the A/I log: "<op>: Turn [..] Side [..] Unit [..] Index [..] At [x,y] <what>".
void LogUnitLine(const char* operation, int turn, int side, const UnitItem& unit, int x, int y,
                 const char* what) {
    LOG_AT(LOG_AI, false, INFO, 0, operation, "%s: Turn [%d] Side [%s] Unit [%s] Index [%d] At [%d,%d] %s",
           operation, turn, SideName(side), unit.name.c_str(), unit.id, x, y, what);
}

// Losses above the percentage of the counter's full strength with its attached units, compared exactly;
// a counter without any full strength has lost nothing.
bool LossesExceed(const Counter& counter, int percent) {
    // Held in 64 bits so that the multiplications below cannot overflow an int.
    const int64_t total = counter.TotalStrength();
    if (total <= 0)
        return false;
    // Multiplying out avoids the rounding of a division. With a full strength of 40 and a limit of
    // 30 percent, a strength of 28 gives 1200 > 1200, which is not yet above the limit; 27 gives
    // 1300 > 1200 and is.
    return (total - counter.strength) * 100 > int64_t{percent} * total;
}

} // namespace

// False when there is no current order, when the order has no organisation or when the counter has
// no unit. Callers rely on this and dereference counter.unit without a further check once the test
// has passed.
bool AIMove::IsOrgUnit(const Counter& counter) const {
    const Order* order = CurrentOrder();
    return order && order->organisation && counter.unit && order->organisation->IsUnderCommand(counter.unit);
}

// An objective already held by this side needs no landing. Otherwise ModeChangeInHex brings down
// one flying helicopter of the organisation per call, so several in one hex take several steps.
bool AIMove::LandOnObjective(int x, int y, HexPositions& path, int* units, int& count) {
    TRACE_OP(4, "AIMove::LandOnObjective");
    const Objective& objective = objectives(x, y);
    if (!TakesObjective(objective) || SideOfNation(objective.nation) == side)
        return false;
    return ModeChangeInHex(x, y, path, units, count, IsFlyingHelicopter);
}

// Takes one unit per call to the first neighbouring land hex that accepts it, trying directions
// from Up onwards. There is no IsOrgUnit test here, so units outside the current organisation are
// moved too.
bool AIMove::LeaveWater(int x, int y, HexPositions& path, int* units, int& count) {
    TRACE_OP(4, "AIMove::LeaveWater");
    // A pontoon or road bridge means the units are standing on a crossing, not stranded.
    if (HexTerrain(x, y) != TerrainWater || OccupyingSide(x, y) != side || HasPontoon(x, y) ||
        IsRoadBridge(x, y))
        return false;
    for (int position = 1; const Counter* counter = ListedCounter(x, y, position); ++position) {
        const UnitItem& unit = *counter->unit;
        // Ships, amphibious units and those on foot or foot-mobile are left where they are.
        if (unit.mobility == MobilityNAV || (counter->flags & CounterOnFoot) ||
            (unit.flags & UnitAmphibious) || unit.IsFootMobile())
            continue;
        int listed[1] = {position};
        // Composed before the tries, because the text looks the unit up in this stack and a
        // successful move takes it out. ToHexMessage then appends the arrival hex.
        MoveMessage(listed, 1, x, y);
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int nx, ny;
            // The engine rewrites the position to the arrival stack; each try starts from this one.
            int moving[1] = {position};
            // The tests run left to right, so the move is attempted only for a neighbour that
            // exists and is not water; a refusal just goes on to the next direction.
            if (!Adjacent(d, x, y, nx, ny) || HexTerrain(nx, ny) == TerrainWater ||
                !MoveUnitsI(x, y, nx, ny, moving, 1))
                continue;
            ListAppend(path, HexPair{x, y});
            ListAppend(path, HexPair{nx, ny});
            ToHexMessage(nx, ny);
            // Reports the place in the stack the unit left, not moving[0], which by now refers to
            // the arrival stack.
            units[0] = position;
            count = 1;
            return true;
        }
        // The refused tries may have reordered the stack, so the loop picks up from wherever the
        // unit stands now.
        position = PositionAfterAttempt(x, y, counter, position);
    }
    return false;
}

// The first of the organisation's counters in the hex that the test picks and that changes its travel
// mode is the step's action; the others keep theirs.
bool AIMove::ModeChangeInHex(int x, int y, HexPositions& path, int* units, int& count,
                             const std::function<bool(const Counter&)>& picks) {
    TRACE_OP(4, "AIMove::ModeChangeInHex");
    for (int position = 1; const Counter* counter = ListedCounter(x, y, position); ++position) {
        if (!IsOrgUnit(*counter) || !picks(*counter))
            continue;
        int listed[1] = {position};
        // A refused change is not an action: the scan resumes behind this counter and may still
        // find another that the test picks.
        if (!TravelMode(x, y, listed, 1)) {
            position = PositionAfterAttempt(x, y, counter, position);
            continue;
        }
        MoveMessage(listed, 1, x, y);
        ToHexMessage(x, y);
        ReactionCheck(listed, 1, x, y);
        // One hex only, since the mode changes in place and the path has no second end.
        ListAppend(path, HexPair{x, y});
        units[0] = position;
        count = 1;
        return true;
    }
    return false;
}

// Deploys the first unit of the organisation that can go towards the target; units marked XAIMoved
// and broken ones are passed over. SmallMovesAt uses it both for neighbours worth taking and for a
// lone HQ closing up on its nearest unit.
bool AIMove::MoveOneUnit(int x, int y, int tx, int ty, HexPositions& path, int* units, int& count) {
    TRACE_OP(4, "AIMove::MoveOneUnit");
    for (int position = 1; const Counter* counter = ListedCounter(x, y, position); ++position) {
        if (!IsOrgUnit(*counter) || (counter->workFlags & XAIMoved) || (counter->flags & CounterBroken))
            continue;
        int listed[1] = {position};
        if (Deploy(x, y, tx, ty, listed, 1, path, false)) {
            units[0] = position;
            count = 1;
            return true;
        }
        position = PositionAfterAttempt(x, y, counter, position);
    }
    return false;
}

bool AIMove::MoveRail(int x, int y, HexPositions& path, int* units, int& count) {
    TRACE_OP(4, "AIMove::MoveRail");
    const Order* order = CurrentOrder();
    if (!order)
        return false;
    // An order without a destination still gives rail units a direction, the centre of its box.
    const HexPair target = order->HasDestination() ? order->destination : order->CentreOfBox();
    const int leaveRail = aiData.LeaveRailRange[side == 1 ? 1 : 0];
    for (int position = 1; const Counter* counter = ListedCounter(x, y, position); ++position) {
        // A unit dealt with already stays: its refused moves would take it into rail mode and out again
        // step after step.
        if (!IsOrgUnit(*counter) || (counter->workFlags & XAIMoved) ||
            (counter->unit->mobility != MobilityRL && !(counter->flags & CounterRail)))
            continue;
        // The search limit is the larger of the two ranges: a unit range of 3 with a leave-rail
        // range of 5 searches with 5, a unit range of 8 with 8.
        const int limit = std::max(counter->unit->MaxRange(), leaveRail);
        int listed[1] = {position};
        HexPair unload;
        // Deploy runs only if an unload hex was found; unload holds nothing usable otherwise.
        const bool moved = FindUnloadHex(limit, listed, 1, target.x, target.y, x, y, unload) &&
                           Deploy(x, y, unload.x, unload.y, listed, 1, path, false);
        if (!moved) {
            position = PositionAfterAttempt(x, y, counter, position);
            // Leaving rail mode on the spot is the second choice. The identity check comes first
            // because the failed deployment may have shifted the stack, and DeTruck addresses the
            // unit by position alone: a stale position would act on another counter.
            if (ListedCounter(x, y, position) != counter || !DeTruck(position, x, y, path, false))
                continue;
        }
        units[0] = position;
        count = 1;
        return true;
    }
    return false;
}

// Brings a ship closer to the enemy until it is inside its own range. Danger is used like a
// distance here, with lower values nearer. Ships are not tested for the organisation, so any ship
// in the hex may act.
bool AIMove::NavalMove(int x, int y, HexPositions& path, int* units, int& count) {
    TRACE_OP(4, "AIMove::NavalMove");
    if (HexTerrain(x, y) != TerrainWater || OccupyingSide(x, y) != side)
        return false;
    const int here = danger(x, y);
    for (int position = 1; const Counter* counter = ListedCounter(x, y, position); ++position) {
        const int range = counter->unit->MaxRange();
        // With a range of 4, a ship at danger 3 stays, while one at 4 or 6 looks for a standoff
        // hex.
        if (counter->unit->mobility != MobilityNAV || here < range)
            continue;
        HexPair standoff;
        // The new hex must be strictly nearer. Accepting equal danger would let a ship shuttle
        // between two hexes, using up a step each time.
        if (!FindStandoffHex(range, x, y, standoff) || danger(standoff.x, standoff.y) >= here)
            continue;
        int listed[1] = {position};
        if (Deploy(x, y, standoff.x, standoff.y, listed, 1, path, false)) {
            units[0] = position;
            count = 1;
            return true;
        }
        position = PositionAfterAttempt(x, y, counter, position);
    }
    return false;
}

// Picks a neighbour for one step of a ship's walk. With strict steps danger falls each time, so
// the walk cannot come back to a hex it left; allowEqual gives up that guarantee in order to get
// past level stretches.
HexPair AIMove::NavalStep(int x, int y, bool allowEqual) const {
    TRACE_OP(4, "AIMove::NavalStep");
    const int here = danger(x, y);
    const int enemy = OtherSide(side);
    // Open water only: a ship's walk over land would end where it cannot go.
    return ChooseNeighbour(x, y, [&](DirectionSet, int nx, int ny) {
        const int there = danger(nx, ny);
        // From danger 5 a neighbour at 4 qualifies, one at 5 only with allowEqual, and one at 6
        // does not. Coastal hexes, enemy-held hexes and hexes without stacking room for one more
        // unit are refused as well.
        return (there < here || (allowEqual && there == here)) && IsWater(nx, ny) && !IsCoastal(nx, ny) &&
               OccupyingSide(nx, ny) != enemy && !StackingExceeded(1, 0, nx, ny, true, false);
    });
}

bool AIMove::NeighbourWorthTaking(int x, int y, int nx, int ny) const {
    TRACE_OP(4, "AIMove::NeighbourWorthTaking");
    // Only an empty neighbour qualifies, and units in a fortification that is not marked vacated
    // are not drawn out of it.
    if (stacks(nx, ny).head || (HexFlag(x, y, HexAnyFortification) && !HexFlag(x, y, HexVacated)))
        return false;
    return TakesObjective(objectives(nx, ny)) || supplySources(nx, ny).value != 0;
}

// Gives a scanning loop the position to continue from after a try that may have reordered the
// stack. A counter now at 5 returns 5, and the loop goes on with 6. If the counter at 3 has gone,
// 2 is returned, and the loop's increment looks at 3 again, where the next counter has closed up.
// The pointer is only compared, not dereferenced, so it may belong to a counter that no longer
// exists.
int AIMove::PositionAfterAttempt(int x, int y, const Counter* counter, int position) const {
    TRACE_OP(4, "AIMove::PositionAfterAttempt");
    int each = 1;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next, ++each) {
        if (&node->value == counter)
            return each;
    }
    return position - 1;
}

bool AIMove::RailDamageMove(int position, int x, int y, HexPositions& path) {
    TRACE_OP(3, "AIMove::RailDamageMove");
    const int slot = side == 1 ? 1 : 0;
    // Rail is damaged only while this side has no rail capacity and the other side has some, so
    // the damage cannot cost this side any use of its own.
    if (pdata.railCapacity[slot] != 0 || pdata.railCapacity[1 - slot] == 0)
        return false;
    int listed[1] = {position};
    if (!DamageRail(x, y, listed, 1))
        return false;
    ListAppend(path, HexPair{x, y});
    RailDamageMessage(listed, 1, x, y);
    ReactionCheck(listed, 1, x, y);
    return true;
}

bool AIMove::ShouldDigIn(int x, int y) const {
    TRACE_OP(4, "AIMove::ShouldDigIn");
    const int slot = side == 1 ? 1 : 0;
    const int low = aiData.DigInLow[slot];
    const int high = aiData.DigInHigh[slot];
    const int near = danger(x, y);
    // At or beyond either bound the answer is fixed and no random number is drawn. The draw is
    // reached only strictly between them, where high is greater than low.
    if (near <= low)
        return false;
    if (near >= high)
        return true;
    return RandomNumber() * (high - low) > near - low;
}

// Toggles digging in for one unit per call: a unit already digging stops once the enemy is within
// the stop range, another may start if ShouldDigIn agrees.
bool AIMove::SmallDigIn(int x, int y, HexPositions& path, int* units, int& count) {
    TRACE_OP(4, "AIMove::SmallDigIn");
    const int near = danger(x, y);
    const int stopRange = aiData.StopDigInRange[side == 1 ? 1 : 0];
    for (int position = 1; Counter* counter = ListedCounter(x, y, position); ++position) {
        // A unit toggled earlier, or an engineer picked by OrderBridge, carries XAIAssigned and is
        // skipped; without the mark the next step could toggle it straight back.
        if (!IsOrgUnit(*counter) || (counter->workFlags & XAIAssigned))
            continue;
        // Read before DigIn changes the state, as the log line needs to know which way the toggle
        // went.
        const bool digging = (counter->flags & CounterDiggingIn) != 0;
        const bool toggle = digging
                                ? near <= stopRange
                                : deployMode != 1 && !(counter->flags & CounterFixed) && ShouldDigIn(x, y);
        int listed[1] = {position};
        if (!toggle || !DigIn(x, y, listed, 1)) {
            position = PositionAfterAttempt(x, y, counter, position);
            continue;
        }
        counter->workFlags |= XAIAssigned;
        DigInUnitMessage(counter->unit->id, x, y);
        ListAppend(path, HexPair{x, y});
        units[0] = position;
        count = 1;
        if (qx::_loglevel >= 4)
            LogUnitLine("AIMove::SmallDigIn", turn, side, *counter->unit, x, y,
                        digging ? "No Longer Digging In" : "Digging In");
        return true;
    }
    return false;
}

bool AIMove::SmallFallback(int x, int y, HexPositions& path, int* units, int& count) {
    TRACE_OP(4, "AIMove::SmallFallback");
    const int slot = side == 1 ? 1 : 0;
    // No fallback from a mined hex, nor once the enemy is within contact range.
    if (HexFlag(x, y, HexAnyMines) || danger(x, y) <= aiData.ContactRange[slot])
        return false;
    const int distance = aiData.FallbackDistance[slot];
    for (int position = 1; const Counter* counter = ListedCounter(x, y, position); ++position) {
        if (!IsOrgUnit(*counter))
            continue;
        // The log names the unit as it stood: a fallback that acts takes it away.
        const UnitItem& unit = *counter->unit;
        // Captures position by reference, so a retry after the stack was reordered uses the
        // corrected value.
        auto fallBack = [&](const std::string& what) {
            int listed[1] = {position};
            if (!Fallback(x, y, listed, 1, distance, path))
                return false;
            if (qx::_loglevel >= 3)
                LogUnitLine("AIMove::SmallFallback", turn, side, unit, x, y, what.c_str());
            units[0] = position;
            count = 1;
            return true;
        };
        const bool broken = (counter->flags & CounterBroken) != 0;
        // Deploy mode 1 lets only broken units fall back. Mode 2, which MoveOrg sets for
        // organisations that hold, has more reasons, and in mode 0 nobody falls back here.
        if (deployMode == 1 && broken && fallBack("Broken and Falling Back"))
            return true;
        if (deployMode == 2) {
            const char* reason = broken ? "Broken" : nullptr;
            // Later reasons replace earlier ones, so a broken unit that is also surrounded is
            // logged as surrounded. A disrupted unit rolls even if it is broken already.
            if ((counter->flags & CounterDisrupted) && RandomInt(100) <= aiData.DisruptedFallbackChance[slot])
                reason = "Disrupted (die roll fail)";
            if (Surrounded(x, y))
                reason = "Surrounded";
            if (reason) {
                if (fallBack(std::string(reason) + " and Falling Back"))
                    return true;
                position = PositionAfterAttempt(x, y, counter, position);
                // If the unit is still in the hex, its losses get a second look below; if not, its
                // position now names another counter, and the loop moves on.
                if (ListedCounter(x, y, position) != counter)
                    continue;
            }
            if ((counter->workFlags & XHasAIHoldOrder) &&
                LossesExceed(*counter, aiData.LossFallbackPercent[slot])) {
                if (fallBack("Excessive Losses Falling Back"))
                    return true;
                if (qx::_loglevel >= 3)
                    LogUnitLine("AIMove::SmallFallback", turn, side, unit, x, y,
                                "Excessive Losses Failed to Fallback");
            }
        }
        position = PositionAfterAttempt(x, y, counter, position);
    }
    return false;
}

bool AIMove::SmallTravel(int x, int y, HexPositions& path, int* units, int& count) {
    TRACE_OP(4, "AIMove::SmallTravel");
    if (HexFlag(x, y, HexAnyMines))
        return false;
    const Order* order = CurrentOrder();
    const bool hold = order && (order->flags & XHoldOrder);
    const int slot = side == 1 ? 1 : 0;
    const int near = danger(x, y);
    // Travel mode ends one hex inside contact range: with a range of 4, at danger 3 or less. A
    // hold order ends it at any distance. The long long constant keeps the subtraction from
    // overflowing.
    const bool leaveTravel = near <= aiData.ContactRange[slot] - 1LL || hold;
    const bool leaveRail = near <= aiData.LeaveRailRange[slot];
    for (int position = 1; const Counter* counter = ListedCounter(x, y, position); ++position) {
        if (!IsOrgUnit(*counter))
            continue;
        const bool rail = (counter->flags & CounterRail) != 0;
        // Rail wins when both flags are set, so such a unit is judged by the leave-rail range
        // alone.
        const bool travel = !rail && (counter->flags & CounterTravel);
        if (!(travel && leaveTravel) && !(rail && leaveRail))
            continue;
        const UnitItem& unit = *counter->unit;
        if (!DeTruck(position, x, y, path, false)) {
            position = PositionAfterAttempt(x, y, counter, position);
            continue;
        }
        units[0] = position;
        count = 1;
        if (qx::_loglevel >= 4)
            LogUnitLine("AIMove::SmallTravel", turn, side, unit, x, y,
                        rail ? "Leaving Rail Mode" : "Leaving Travel Mode");
        return true;
    }
    return false;
}

// Offers each counter in turn to SupplyUnitMove, which does its own filtering by type, speed and
// side.
bool AIMove::SupplyMoves(int x, int y, HexPositions& path, int* units, int& count) {
    TRACE_OP(4, "AIMove::SupplyMoves");
    for (int position = 1; const Counter* counter = ListedCounter(x, y, position); ++position) {
        if (SupplyUnitMove(position, path, x, y)) {
            units[0] = position;
            count = 1;
            return true;
        }
        position = PositionAfterAttempt(x, y, counter, position);
    }
    return false;
}

bool AIMove::SupplyUnitMove(int position, HexPositions& path, int x, int y) {
    TRACE_OP(3, "AIMove::SupplyUnitMove");
    const Counter* counter = ListedCounter(x, y, position);
    if (!counter || counter->unit->type != TypeSUP || counter->unit->speed == 0 || counter->Side() != side)
        return false;
    HexPair target;
    if (FindSupplyTarget(x, y, target) && OnMap(target.x, target.y)) {
        // Within the unit's soft range of the target it only has to leave travel mode. If DeTruck
        // refuses, the unit does nothing this step, because moving on would gain no reach it
        // lacks.
        if (HexDistance(x, y, target.x, target.y) <= counter->unit->softRange)
            return DeTruck(position, x, y, path, false);
        int listed[1] = {position};
        return Deploy(x, y, target.x, target.y, listed, 1, path, false);
    }
    // With no usable target the unit runs for cover, but only from a hex whose spotted state is
    // not zero.
    return SpottedState(x, y) != 0 && SeekCover(position, x, y, path);
}
