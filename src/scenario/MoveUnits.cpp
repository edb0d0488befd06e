// Carrying out a step, placing arriving groups and removing units at exit hexes.
#include "Logging.h"
#include "Move.h"
#include "Random.h"
#include "ScenarioFields.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// An ordinary step and an overflight both set these two bits on a counter that moves.
constexpr uint32_t StepFlags = CounterMoved | CounterMovedThisTurn;
// An ordinary step clears these bits in ApplyMoveCost; OverflightMove leaves them as they are.
constexpr uint32_t WorkDropped = CounterDiggingIn | CounterStockpiled | CounterFacing | CounterPlotted;
// This bit is tested in the unit's flags, not in the counter's, and triples the chance in
// BreakdownCheck.
constexpr uint32_t UnitBreaksDown = 0x1000;

// True when at least one of the bits is set, so a combined mask asks for any of them, not for all.
// It reads flags alone; bits of flags2 and workFlags have to be tested directly.
bool Flagged(const Counter& counter, uint32_t bits) {
    return (counter.flags & bits) != 0;
}

// The counters at the positions, taken before anything moves.
std::vector<Counter*> Listed(const List<Counter>& stack, const int* positions, int count) {
    std::vector<Counter*> counters;
    for (int i = 0; i < count; ++i) {
        // Positions count from 1, as in ClearZone, which lists a whole stack as 1 to n. Smaller
        // values are skipped.
        if (positions[i] < 1)
            continue;
        ListNode<Counter>* node = ListNodeAt(stack, positions[i]);
        // A position given twice yields one pointer, so that a counter is not charged twice for
        // the same step. The pointers lead into the list nodes and hold only while those nodes
        // stay in the stack.
        if (node && std::find(counters.begin(), counters.end(), &node->value) == counters.end())
            counters.push_back(&node->value);
    }
    return counters;
}

double MoraleNightFactor(int morale) {
    switch (morale) {
    case 1:
        return 4.0;
    case 2:
        return 2.0;
    case 3:
        return 1.5;
    case 5:
        return 0.5;
    case 6:
        return 0.25;
    default:
        return 1.0;
    }
}

} // namespace

// Charges one counter for a step and brings its flags up to date while it still stands on the
// start hex. The points and rail points are totals for the whole selection, worked out once by
// ChargeStack, so each counter of the step is charged from the same figures.
void Move::ApplyMoveCost(Counter& counter, int x1, int y1, int x2, int y2, int count, int points,
                         int railPoints) {
    TRACE_OP(3, "Move::ApplyMoveCost");
    int cost = MoveCost(counter, x1, y1, x2, y2, count, points, railPoints);
    // Leaving patrol costs half the allowance on top: a step of 12 with an allowance of 100 costs
    // 62. The test has to come before the patrol bit is cleared below. The sum is taken in 64 bits
    // and clamped so that it cannot overflow.
    if (counter.flags2 & CounterPatrolling)
        cost = ClampedToInt(1LL * cost + MovementAllowance(counter) / 2);
    counter.AddMoveUsed(cost);
    // A counter on rail gets no move mark on a turn that is not a day turn; in other cases the
    // mark is set.
    if (!(Flagged(counter, CounterRail) && !IsDayTurn()))
        counter.flags |= CounterMoveMark;
    counter.flags2 &= ~CounterPatrolling;
    counter.workFlags &= ~WorkAssaultCommitted;
    counter.plotted = HexPair{};
    counter.flags &= ~WorkDropped;
    counter.flags |= StepFlags;
    // The cost passed on includes the patrol surcharge, so leaving patrol also raises the
    // breakdown chance.
    BreakdownCheck(counter, cost, x2, y2);
    // Entering a hex without mines or obstacles ends clearing, and a unit able to clear begins it
    // in a hex that has them. Another unit entering such a hex keeps the bit as it was.
    if (!HexFlag(x2, y2, HexMinesOrObstacles))
        counter.flags &= ~CounterClearing;
    else if (counter.unit->flags & (UnitMineClear | UnitDemolition))
        counter.flags |= CounterClearing;
    counter.flags &= ~CounterLayingMines;
    if (NeedsSetUp(counter))
        counter.flags |= CounterSetUp;
    if (IsWWI() && counter.unit->IsHQ() && counter.unit->strength > 50)
        counter.flags |= CounterLowAmmo;
    // Runs after the flag changes above, since it reads the counter's flags and may add the
    // disruption bit to them.
    NightMoveDisruption(counter, x1, y1, x2, y2, count, points);
}

// May take one strength point from a vehicle counter, with a chance that grows with strength, rate
// and cost. A strength below 2 is exempt, so a breakdown cannot remove the last vehicle. Rail
// movement and trail bridges are exempt too.
void Move::BreakdownCheck(Counter& counter, int cost, int x, int y) const {
    TRACE_OP(3, "Move::BreakdownCheck");
    // Per-side tables use index 1 for side 1 and index 0 for any other value.
    const int rate = pdata.breakdown[counter.Side() == 1 ? 1 : 0];
    if (counter.unit->StrengthClass() != ClassVehicles || counter.strength < 2 || rate <= 0 ||
        Flagged(counter, CounterRail) || TrailBridge(x, y))
        return;
    // Strength 10, rate 20, cost 12 and quality modifier 0 give 2400 / 40000 = 0.06, or 0.18 for a
    // unit with the tripling bit. A higher quality modifier enlarges the divisor and lowers the
    // chance.
    double chance = static_cast<double>(counter.strength) * rate * cost /
                    ((QualityModifier(counter) + 100.0) / 100.0 * 40000.0);
    if (counter.unit->flags & UnitBreaksDown)
        chance *= 3;
    if (RandomNumber() < chance)
        counter.strength -= 1;
}

// Charges counters that already stand in the arrival hex, so it must follow PlaceReinforce, which
// fills in the positions.
void Move::ChargeArrival(const Reinforce& group, const int* positions, int count, int x, int y) {
    TRACE_OP(1, "Move::ChargeArrival");
    const bool hazard = HexFlag(x, y, HexMinesOrObstacles);
    // The side now holding the hex gets it marked as spotted, because its units have come down on
    // the mines or obstacles.
    if (hazard && OccupyingSide(x, y) != -1)
        spotted[OccupyingSide(x, y) == 1 ? 1 : 0](x, y) = 1;
    for (Counter* counter : Listed(stacks(x, y), positions, count)) {
        // The share is half the allowance in phased play and a third otherwise, but at least 1.
        // With an allowance of 100, a paratroop counter pays two shares, 100 or 66, and an
        // amphibious or glider counter pays one, 50 or 33. Other groups arrive without a charge.
        // Paratroop is tested first and wins when several flags are set.
        const int share = std::max(1, MovementAllowance(*counter) / (Phased() ? 2 : 3));
        if (group.flags & ReinforceParatroop)
            counter->SetMoved(counter->moved + 2LL * share);
        else if (group.flags & (ReinforceAmphibious | ReinforceGlider))
            counter->AddMoveUsed(share);
        counter->flags |= CounterMoveMark;
        if (hazard && (counter->unit->flags & (UnitMineClear | UnitDemolition)))
            counter->flags |= CounterClearing;
        counter->flags &= ~CounterLayingMines;
        if (NeedsSetUp(*counter))
            counter->flags |= CounterSetUp;
    }
}

// Takes the totals and the counters from the start hex, so it has to run before MoveStack. The
// totals are fixed before the first counter is charged, because charging changes the counters and
// may cost them strength.
void Move::ChargeStack(int x1, int y1, int x2, int y2, const int* positions, int count) {
    TRACE_OP(2, "Move::ChargeStack");
    const int points = SelectedPoints(x1, y1, positions, count);
    const int railPoints = SelectedRailPoints(x1, y1, positions, count);
    for (Counter* counter : Listed(stacks(x1, y1), positions, count))
        ApplyMoveCost(*counter, x1, y1, x2, y2, count, points, railPoints);
}

// Sides do not mix; a map-edge hex takes any number of units, as reinforcements wait there.
CharString Move::CheckPlacement(const Counter& counter, int x, int y) {
    TRACE_OP(1, "Move::CheckPlacement");
    // The value -1 stands for a hex that nobody occupies, which either side may enter.
    const int occupying = OccupyingSide(x, y);
    if (occupying != -1 && occupying == OtherSide(counter.Side()))
        return "Cannot mix units from different sides in same hex";
    if (!IsMapEdgeHex(x, y) &&
        StackingExceeded(1, StackingPoints(counter), x, y, counter.unit->mobility == MobilityNAV,
                         IsFlyingHelicopter(counter)))
        return "Placement exceeds maximum stack limitation";
    // Success also places the counter; an empty answer means it is now in the stack. A caller that
    // must undo this, such as ReturnGroup, has to take it out again.
    PlaceCounter(counter, x, y);
    return "";
}

// The sign of the radius selects the rule. A negative radius only checks, and refuses if the
// acting side has units within that distance. A positive one removes enemies in the centre hex and
// breaks those closer than the radius: with 3, stacks at distances 1 and 2 break and those at 3
// are untouched.
bool Move::ClearZone(int x, int y, int radius, HexPositions& affected) {
    TRACE_OP(1, "Move::ClearZone");
    // Hexes with newly broken stacks are added to the caller's list once each; the emptied centre
    // hex is not added.
    HexList unique(affected);
    // The absolute value is taken in 64 bits and then clamped, because the lowest int has no
    // positive counterpart in int.
    const int reach = ClampedToInt(std::llabs(radius));
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    ClampWindow(x, y, reach, xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            const int distance = HexDistance(x, y, hx, hy);
            // The window is a rectangle, so its corners can lie farther away than the reach.
            if (distance > reach)
                continue;
            const int occupant = OccupyingSide(hx, hy);
            if (radius < 0) {
                // Nothing has been changed when this refuses, since a negative radius never gets
                // to the code that alters stacks.
                if (occupant == side)
                    return Refuse("Cannot place unit near friendly units");
                continue;
            }
            if (occupant != OtherSide(side))
                continue;
            if (distance == 0) {
                // Lists the positions 1 to n so that the whole stack is removed in one call.
                std::vector<int> all(ListCount(stacks(hx, hy)));
                for (size_t i = 0; i < all.size(); ++i)
                    all[i] = static_cast<int>(i) + 1;
                RemoveCounters(hx, hy, all.data(), static_cast<int>(all.size()));
            } else if (distance < radius) {
                for (ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next) {
                    // Broken replaces disrupted, so the two bits do not stand together after this.
                    node->value.flags = (node->value.flags | CounterBroken) & ~CounterDisrupted;
                    node->value.flags2 &= ~CounterPatrolling;
                }
                unique.AddUnique(hx, hy);
            }
        }
    }
    return true;
}

// Takes away bridges that lead into the hex a naval unit has entered. Neighbours held by forSide
// keep theirs.
void Move::CutBridgesAround(int x, int y, int forSide) {
    TRACE_OP(1, "Move::CutBridgesAround");
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        if (!Adjacent(d, x, y, nx, ny) || OccupyingSide(nx, ny) == forSide)
            continue;
        for (ListNode<Counter>* node = stacks(nx, ny).head; node; node = node->next) {
            Counter& counter = node->value;
            // The direction d runs from the entered hex to the neighbour, so a bridge leading back
            // must face the opposite way: a counter in the Up neighbour has to face down.
            if (Flagged(counter, CounterHasBridge) && counter.facing == d.Opposite()) {
                counter.flags &= ~CounterHasBridge;
                counter.flags2 |= CounterNoBridge;
            }
        }
    }
}

// Settles how one counter of a drop lands: displacement, terrain, losses, fatigue and disruption.
// False means that it must not be placed. The hex is passed by reference because landing on an
// enemy can shift it, and the caller places the counter at the updated hex.
bool Move::GoodDropHex(Counter& counter, int& x, int& y, int scatter, bool glider, bool helicopter) {
    TRACE_OP(1, "Move::GoodDropHex");
    if (OccupyingSide(x, y) == OtherSide(counter.Side()) && !MoveAdj(counter, x, y, helicopter))
        return false;
    // Comes after the displacement on purpose: MoveAdj looks at occupants and not at terrain, so
    // the new hex may itself be water or impassable. Such a landing costs the full strength.
    if (IsWater(x, y) || HexTerrain(x, y) == TerrainImpassable || HexFlag(x, y, HexImpassable)) {
        ApplyLoss(counter, counter.strength);
        return false;
    }
    const bool risky = RiskyDropTerrain(x, y, glider);
    // Each hex of scatter adds 0.1. A parachute drop scattered by 2 on easy terrain has 0.2 + 0.2
    // = 0.4, on risky terrain 0.8, and a helicopter landing just 0.2.
    double factor = scatter * 0.1 + (helicopter ? 0.0 : risky ? 0.6 : 0.2);
    // One mine level counts, the first found in this order.
    if (HexFlag(x, y, HexMines1))
        factor += 0.02;
    else if (HexFlag(x, y, HexMines2))
        factor += 0.04;
    else if (HexFlag(x, y, HexMines3))
        factor += 0.06;
    const double dropLoss = pdata.airDropLoss[counter.Side() == 1 ? 1 : 0] / 100.0;
    // With strength 100, factor 0.4, a side setting of 100 per cent and a draw of 0.5, the loss is
    // 20. Long scatter can push the factor above 1, so the result is capped at the strength
    // present.
    const int loss = std::min(
        counter.strength, ClampedToInt(std::floor(RandomNumber() * factor * dropLoss * counter.strength)));
    if (ApplyLoss(counter, loss))
        return false;
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Move::GoodDropHex",
               "GoodDropHex: Calling FatigueLoss only for Unit [%s]", counter.unit->name.c_str());
    counter.AddFatigue(FatigueLoss(counter, loss));
    // Risky terrain disrupts whatever the means of landing. Parachute drops are also disrupted
    // when they scattered or when it is not a day turn.
    if (risky || (!glider && !helicopter && (scatter != 0 || !IsDayTurn())))
        counter.flags |= CounterDisrupted;
    counter.flags |= CounterMoveMark;
    return true;
}

// Recognises a flight straight across one enemy hex to the hex behind it. The hexes must not be
// adjacent, the selection must be flying and the destination must not be enemy-held. The outputs
// mx and my are written only when the answer is true.
bool Move::IsOverflight(int x1, int y1, int& mx, int& my, int x2, int y2, const int* positions,
                        int count) const {
    TRACE_OP(2, "Move::IsOverflight");
    if (DirectionSet(x1, y1, x2, y2) != DirectionSet::None || !OnMap(x2, y2) ||
        !AllFlying(x1, y1, positions, count) || OccupyingSide(x2, y2) == OtherSide(side))
        return false;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        // The destination must lie in the same direction from the enemy hex as that hex lies from
        // the start, which rules out a flight that bends.
        if (Adjacent(d, x1, y1, nx, ny) && OccupyingSide(nx, ny) == OtherSide(side) &&
            DirectionSet(nx, ny, x2, y2) == d) {
            mx = nx;
            my = ny;
            return true;
        }
    }
    return false;
}

// Shifts a counter that came down on the enemy to a random neighbour without enemies, at a cost in
// strength and fatigue. With no such neighbour the counter loses its full strength and the hex
// stays unchanged.
bool Move::MoveAdj(Counter& counter, int& x, int& y, bool lightLoss) {
    TRACE_OP(1, "Move::MoveAdj");
    RandomHolder chooser(&GlobalRandom());
    HexPair choice;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        // The chooser is asked only about hexes that qualify, and a later acceptance replaces an
        // earlier choice.
        if (Adjacent(d, x, y, nx, ny) && OccupyingSide(nx, ny) != OtherSide(counter.Side()) &&
            chooser.Choose())
            choice = {nx, ny};
    }
    if (choice.x == -1) {
        ApplyLoss(counter, counter.strength);
        return false;
    }
    x = choice.x;
    y = choice.y;
    // The loss is 40 or 80 per cent, rounded down: strength 9 loses 3 or 7, and strength 1 loses
    // nothing.
    const int loss = static_cast<int>(std::floor(counter.strength * (lightLoss ? 0.4 : 0.8)));
    if (ApplyLoss(counter, loss))
        return false;
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Move::MoveAdj", "MoveAdj: Calling FatigueLoss only for Unit [%s]",
               counter.unit->name.c_str());
    counter.AddFatigue(FatigueLoss(counter, loss));
    return true;
}

CharString Move::MoveUnits(int x1, int y1, int x2, int y2, int* positions, int count) {
    TRACE_OP(1, "Move::MoveUnits");
    // Cleared first so that the refusal of an earlier command does not remain when this one
    // succeeds.
    refusalText = "";
    MoveUnitsI(x1, y1, x2, y2, positions, count);
    return Verdict();
}

// The wired bridges go off once, when the step is carried out and before the undo snapshots, so a
// demolition cannot be undone. A step that the blast has made impossible does not happen.
bool Move::MoveUnitsI(int x1, int y1, int x2, int y2, int* positions, int count) {
    TRACE_OP(2, "Move::MoveUnitsI");
    if (!OnMap(x1, y1) || !OnMap(x2, y2))
        return Refuse("Cannot move units to non-adjacent hex");
    int mx = -1;
    int my = -1;
    // Must come before the ordinary check, because the two ends of an overflight are not adjacent.
    if (IsOverflight(x1, y1, mx, my, x2, y2, positions, count))
        return OverflightMove(x1, y1, mx, my, x2, y2, positions, count);
    if (!StackMoveCheck(x1, y1, x2, y2, positions, count)) {
        // A refused attempt can still reveal something: contamination or obstacles in the target
        // hex become spotted if the selection can see that far.
        if (HexFlag(x2, y2, HexAnyContamination | HexObstacles) && count > 0 &&
            HasLOS(x1, y1, x2, y2, MaxVisibility()))
            spotted[side == 1 ? 1 : 0](x2, y2) = 1;
        return false;
    }
    int blown = 0;
    if (!WiredBridgeDemolition(x2, y2, OccupyingSide(x1, y1), blown))
        return false;
    // Asked again only if a bridge blew, as the first answer was given while it still stood.
    if (blown > 0 && !StackMoveCheck(x1, y1, x2, y2, positions, count))
        return false;
    // The snapshot has to precede the charge, the ferry mark and the move, or undoing would not
    // restore them.
    RecordMove(x1, y1, x2, y2);
    // Ferry use and naval mobility are both determined while the positions still refer to the
    // start hex.
    const bool ferry = UsesFerry(x1, y1, x2, y2, positions, count);
    bool naval = false;
    for (const Counter* counter : Listed(stacks(x1, y1), positions, count))
        naval = naval || counter->unit->mobility == MobilityNAV;
    ChargeStack(x1, y1, x2, y2, positions, count);
    // Adds this direction to the ferries already used from the hex instead of replacing them.
    if (ferry)
        SetFerryUsed(x1, y1, ferriesUsed(x1, y1).Value() | DirectionSet(x1, y1, x2, y2).Value());
    if (naval)
        CutBridgesAround(x2, y2, side);
    // From here on the positions are read against the destination hex.
    MoveStack(x1, y1, x2, y2, positions, count);
    spotted[side == 1 ? 1 : 0](x2, y2) = 1;
    if (!AllListedBroken(x2, y2, positions, count))
        MarkAdjacentEnemies(x2, y2);
    if (Phased() && InEnemyZOC(x2, y2, side))
        StopInZOC(x2, y2, positions, count);
    // A step that was carried out reports no refusal, whatever text was set on the way.
    refusalText = "";
    return true;
}

// May disrupt a counter for moving at night. Counters that are already disrupted or broken, those
// on rail, naval units and one armoured kind are exempt, as are travel along a road and, in WWI,
// steps along a trail.
void Move::NightMoveDisruption(Counter& counter, int x1, int y1, int x2, int y2, int count,
                               int points) const {
    TRACE_OP(3, "Move::NightMoveDisruption");
    const UnitItem& unit = *counter.unit;
    if (IsDayTurn() || Flagged(counter, CounterDisrupted | CounterBroken | CounterRail) ||
        (unit.mobility == MobilityRL && unit.type == TypeARM) || unit.mobility == MobilityNAV)
        return;
    if (Flagged(counter, CounterTravel) && CanRoadMove(counter, x1, y1, x2, y2, count, points))
        return;
    if (IsWWI() && HexsideFeature(x1, y1, FeatureTrail).Contains(DirectionSet(x1, y1, x2, y2)))
        return;
    double chance = pdata.nightMoveDisruption / 100.0;
    // A setting of 100 skips the morale factor and keeps the chance at 1; otherwise morale 6 would
    // bring it down to 0.25. A setting of 10 with morale 2 gives 0.2.
    if (pdata.nightMoveDisruption != 100)
        chance *= MoraleNightFactor(unit.morale);
    if (RandomNumber() < chance)
        counter.flags |= CounterDisrupted;
}

// The snapshots come before the charge, so that undoing the flight gives the points back.
bool Move::OverflightMove(int x1, int y1, int mx, int my, int x2, int y2, int* positions, int count) {
    TRACE_OP(1, "Move::OverflightMove");
    if (count == 0)
        return Refuse("No units have been selected to move");
    if (OccupyingSide(x1, y1) != side)
        return Refuse("Cannot move units from other side");
    if (Phased() && phase != 0)
        return Refuse("Cannot move units unless in Movement Phase");
    // The price covers the whole flight over both hexes, whatever terrain lies below.
    constexpr int FlightCost = 12;
    const std::vector<Counter*> counters = Listed(stacks(x1, y1), positions, count);
    // The whole selection is checked before anyone is charged, so a refusal leaves no counter half
    // moved.
    for (const Counter* counter : counters) {
        // A counter that saves costs must also have room for its fire or travel cost, though the
        // flight itself charges just 12. With an allowance of 100 and 90 already used, the flight
        // alone would reach 102 and is refused.
        const int cost = FlightCost + (Flagged(*counter, CounterSaveCosts) ? FireOrTravelCost(*counter) : 0);
        if (!CanStartSavingCosts(*counter) && MovementAllowance(*counter) < 1LL * counter->moved + cost)
            return Refuse("Movement allowance exceeded");
    }
    // The flight is recorded as two steps, by way of the hex flown over.
    RecordMove(x1, y1, mx, my);
    RecordMove(mx, my, x2, y2);
    for (Counter* counter : counters) {
        counter->AddMoveUsed(FlightCost);
        counter->flags |= StepFlags | CounterMoveMark;
        counter->workFlags = (counter->workFlags | WorkMoveMark) & ~WorkAssaultCommitted;
        BreakdownCheck(*counter, FlightCost, x2, y2);
    }
    MoveStack(x1, y1, x2, y2, positions, count);
    spotted[side == 1 ? 1 : 0](x2, y2) = 1;
    if (!AllListedBroken(x2, y2, positions, count))
        MarkAdjacentEnemies(x2, y2);
    return true;
}

// The caller's positions array needs room for one entry per counter of the group, as it is filled
// without a bound. On return, hex holds the place of landing, which scatter may have moved away
// from the arrival hex.
CharString Move::Place(Reinforce& group, int* positions, int& count, HexPair& hex, HexPositions& affected) {
    TRACE_OP(1, "Move::Place");
    refusalText = "";
    PlaceI(group, positions, count, hex, affected);
    return Verdict();
}

// Counters that arrive leave their group for good, so no earlier snapshot may be restored over them.
bool Move::PlaceI(Reinforce& group, int* positions, int& count, HexPair& hex, HexPositions& affected) {
    TRACE_OP(1, "Move::PlaceI");
    count = 0;
    hex = group.arrival;
    if (!OnMap(hex.x, hex.y))
        return Refuse("Cannot place unit with enemy units");
    // The zone is cleared around the intended arrival hex, before scatter, so that enemies there
    // are gone when the occupant is tested.
    if (group.protection != 0 && !ClearZone(hex.x, hex.y, group.protection, affected))
        return false;
    if (!PlaceReinforce(group, positions, count, hex))
        return false;
    ClearUndo();
    ChargeArrival(group, positions, count, hex.x, hex.y);
    if (!AllListedBroken(hex.x, hex.y, positions, count))
        MarkAdjacentEnemies(hex.x, hex.y);
    // Arrivals that are not all flying open a breach in the mines or obstacles they land on.
    if (HexFlag(hex.x, hex.y, HexMinesOrObstacles) && !AllFlying(hex.x, hex.y, positions, count))
        SetHexFlag(hex.x, hex.y, HexBreach);
    return true;
}

// Moves counters from the group to the map, taking landing losses on the way. Scatter is settled
// first, since occupants, bridges and terrain are then judged at the actual hex.
bool Move::PlaceReinforce(Reinforce& group, int* positions, int& count, HexPair& hex) {
    TRACE_OP(1, "Move::PlaceReinforce");
    count = 0;
    hex = group.arrival;
    // Changes hex and returns how far it moved; GoodDropHex turns that distance into losses.
    const int scatter = ScatterHex(hex.x, hex.y, group.scatter, (group.flags & ReinforceInfiltration) != 0);
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "Move::PlaceReinforce",
               "in %s(), tside %d, cside %d, wside %d, swired %d, bwired %d", "Move::PlaceReinforce",
               OccupyingSide(hex.x, hex.y), side, pdata.wiredBridgeSide, pdata.smallBridgeWiredValue,
               pdata.bigBridgeWiredValue);
    refusalText = "";
    const int occupant = OccupyingSide(hex.x, hex.y);
    // Parachute and glider groups may come down on an enemy hex, because GoodDropHex then
    // displaces them. Any other group is refused there.
    if (occupant != -1 && occupant != side && !(group.flags & (ReinforceParatroop | ReinforceGlider)))
        return Refuse("Cannot place unit with enemy units");
    if (OverStacked(group))
        return Refuse("Placement exceeds maximum stack limitation");
    int blown = 0;
    if (!WiredBridgeDemolition(hex.x, hex.y, side, blown))
        return false;
    const bool glider = (group.flags & ReinforceGlider) != 0;
    const bool helicopter = (group.flags & ReinforceHelicopter) != 0;
    const bool drop = (group.flags & (ReinforceParatroop | ReinforceGlider | ReinforceHelicopter)) != 0;
    const bool invasion = (group.flags & ReinforceAmphibious) && group.Side() == pdata.invasionSide;
    ListNode<Counter>* node = group.counters.head;
    while (node) {
        // The successor is kept because the node is removed from the group before the loop goes
        // on.
        ListNode<Counter>* next = node->next;
        // Losses are applied to this copy, and the copy is what gets placed.
        Counter arriving = node->value;
        if (invasion && RandomNumber() < pdata.invasionPercent / 100.0) {
            // With strength 100, a draw of 0.5 and a loss setting of 40 the counter loses 20. The
            // cap of strength minus 1 lets a landing counter keep at least one point.
            const int loss = ClampedToInt(arriving.strength * RandomNumber() * pdata.invasionLoss / 100.0);
            ApplyLoss(arriving, std::min(loss, ClampedToInt(arriving.strength - 1LL)));
        }
        if (!drop || GoodDropHex(arriving, hex.x, hex.y, scatter, glider, helicopter)) {
            PlaceCounter(arriving, hex.x, hex.y);
            // A placed counter goes to the end of the stack, so the new length is its position:
            // the third counter in the hex has position 3.
            positions[count++] = ListCount(stacks(hex.x, hex.y));
        }
        // The counter leaves the group whether it was placed or lost in the drop.
        ListRemove(group.counters, node);
        // A group with scatter lands one counter per call, so each one scatters separately; the
        // others stay in the group for later calls.
        node = group.scatter != 0 ? nullptr : next;
    }
    ObjectiveOwner(hex.x, hex.y);
    return true;
}

CharString Move::RemoveCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::RemoveCmd");
    refusalText = "";
    RemoveUnits(x, y, positions, count);
    return Verdict();
}

// Counters that left the map cannot come back through an earlier snapshot.
bool Move::RemoveUnits(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::RemoveUnits");
    if (count == 0)
        return Refuse("No units have been selected to remove");
    if (phase != 0)
        return Refuse("Cannot remove units unless in Movement Phase");
    if (!OnMap(x, y) || OccupyingSide(x, y) != side)
        return Refuse("Cannot remove units from other side");
    if (!IsMapEdgeHex(x, y) && !IsExitHexOf(x, y, side))
        return Refuse("Units are not on a valid exit hex");
    // One fixed counter refuses the whole selection, and this is settled before any counter
    // leaves.
    for (const Counter* counter : Listed(stacks(x, y), positions, count)) {
        if (Flagged(*counter, CounterFixed))
            return Refuse("Fixed unit cannot be removed");
    }
    ExitUnits(x, y, positions, count);
    ClearUndo();
    return true;
}

// Puts a whole group on its arrival hex or none of it. The group itself is not changed, and an
// empty answer means success.
CharString Move::ReturnGroup(const Reinforce& group) {
    TRACE_OP(1, "Move::ReturnGroup");
    const int x = group.arrival.x;
    const int y = group.arrival.y;
    if (!OnMap(x, y))
        return ("Reinforcement arrival hex is invalid: " + OffMapText(*this, x, y)).c_str();
    List<Counter>& stack = stacks(x, y);
    const int before = ListCount(stack);
    for (const ListNode<Counter>* node = group.counters.head; node; node = node->next) {
        // CheckPlacement also places, so each counter is tested against a stack that already holds
        // those before it. Entries without a unit are passed over.
        const CharString refusal = node->value.unit ? CheckPlacement(node->value, x, y) : CharString("");
        if (refusal.Length() == 0)
            continue;
        // Takes back what was placed before the refusal, until the stack has its former length.
        while (ListCount(stack) > before)
            ListRemove(stack, ListNodeAt(stack, 0));
        return refusal;
    }
    return "";
}

// Marsh and swamp are risky for any landing, while wooded, rough and built-up terrain is risky for
// gliders alone. The answer raises the loss factor in GoodDropHex and causes disruption.
bool Move::RiskyDropTerrain(int x, int y, bool glider) const {
    TRACE_OP(1, "Move::RiskyDropTerrain");
    switch (HexTerrain(x, y)) {
    case TerrainMarsh:
    case TerrainSwamp:
        return true;
    case TerrainOrchard:
    case TerrainForest:
    case TerrainJungle:
    case TerrainRough:
    case TerrainBocage:
    case TerrainVillage:
    case TerrainTown:
    case TerrainCity:
    case TerrainIndustrial:
        return glider;
    default:
        return false;
    }
}

// Lets the hex drift by up to scatter random steps and returns the distance from the starting hex.
// Steps can cancel out, so the distance may be smaller than scatter, even 0.
int Move::ScatterHex(int& x, int& y, int scatter, bool infiltration) const {
    TRACE_OP(1, "Move::ScatterHex");
    const int x0 = x;
    const int y0 = y;
    const auto passable = [&](int hx, int hy) {
        return HexTerrain(hx, hy) != TerrainWater && HexTerrain(hx, hy) != TerrainImpassable &&
               !HexFlag(hx, hy, HexImpassable);
    };
    for (int i = 0; i < scatter; ++i) {
        // Seven equal outcomes: 0 to 5 are directions and 6 stays put. A step off the map or into
        // water or impassable ground is lost, not drawn again.
        const int index = static_cast<int>(7 * RandomNumber());
        int nx = 0;
        int ny = 0;
        if (index < 6 && Adjacent(DirectionSet::FromIndex(index), x, y, nx, ny) && passable(nx, ny)) {
            x = nx;
            y = ny;
        }
    }
    // Infiltrators that would land on an occupied hex shift to a random empty, passable neighbour.
    // If there is none, they stay where they are.
    if (infiltration && stacks(x, y).head) {
        RandomHolder chooser(&GlobalRandom());
        HexPair choice;
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int nx = 0;
            int ny = 0;
            if (Adjacent(d, x, y, nx, ny) && !stacks(nx, ny).head && passable(nx, ny) && chooser.Choose())
                choice = {nx, ny};
        }
        if (choice.x != -1) {
            x = choice.x;
            y = choice.y;
        }
    }
    return HexDistance(x0, y0, x, y);
}

// Sets the points used to the full allowance, which leaves nothing for another step.
void Move::StopInZOC(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::StopInZOC");
    for (Counter* counter : Listed(stacks(x, y), positions, count))
        counter->SetMoved(MovementAllowance(*counter));
}

// True for a single counter crossing a river hexside that it cannot assault across but for which
// it has a ferry. The position is looked up in the start hex, so this must be asked before the
// move.
bool Move::UsesFerry(int x1, int y1, int x2, int y2, const int* positions, int count) const {
    TRACE_OP(2, "Move::UsesFerry");
    if (count > 1 || !HasRiverHexside(x1, y1, x2, y2))
        return false;
    const Counter* first = count > 0 ? ListedCounter(x1, y1, positions[0]) : nullptr;
    return first && !CanAssaultCross(*first, x1, y1, x2, y2) && HasFerry(*first, x1, y1, x2, y2);
}

// Draws for the wired bridges of a hex about to be entered and reports in blown how many went off.
// The result is false only if the full-hex bridge blew; after smaller ones MoveUnitsI repeats its
// check instead.
bool Move::WiredBridgeDemolition(int x, int y, int movingSide, int& blown) {
    TRACE_OP(2, "Move::WiredBridgeDemolition");
    blown = 0;
    // A side setting of -1 switches wired bridges off. Otherwise they react only when that same
    // side moves.
    if (pdata.wiredBridgeSide == -1 || movingSide != pdata.wiredBridgeSide)
        return true;
    int draws = 0;
    bool fullHex = false;
    // The hexside bridges are drawn only while no demolition hex is recorded. The loop records the
    // hex but goes on, so each wired side of this hex still gets its draw.
    if (qx::_demolition.x == -1 && qx::_demolition.y == -1) {
        const DirectionSet wired = wiredBridges(x, y);
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            if (!wired.Contains(d))
                continue;
            qx::_demolition = {x, y};
            ++draws;
            if (RandomNumber() < pdata.smallBridgeWiredValue / 100.0) {
                SetBridgeDamage(x, y, bridgeDamage(x, y).Value() | d.Value());
                ++blown;
            }
        }
        // The wires are used up whether or not a bridge blew, so these sides are not drawn again.
        SetWiredBridge(x, y, 0);
    }
    if (HexFlag(x, y, HexBridgeWired)) {
        // Cleared before the draw, which gives the full-hex bridge a single chance. This part does
        // not depend on an earlier recorded demolition.
        ClearHexFlag(x, y, HexBridgeWired);
        qx::_demolition = {x, y};
        if (qx::_loglevel >= 2)
            LOG_AT(LOG_ENGINE, false, DEBUG, 0, "Move::WiredBridgeDemolition",
                   "in %s(), setting _demolition hex %d,%d", "Move::WiredBridgeDemolition", x, y);
        ++draws;
        if (RandomNumber() < pdata.bigBridgeWiredValue / 100.0) {
            SetHexFlag(x, y, HexBridgeDamaged);
            ++blown;
            fullHex = true;
        }
    }
    if (blown > 0)
        qx::_demodesc = "Demolition Triggered";
    else if (draws > 0)
        qx::_demodesc = "Demolition not Triggered";
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "Move::WiredBridgeDemolition",
               "in %s(), _demolition hex %d,%d, demochecks %d, demolitions %d, %s",
               "Move::WiredBridgeDemolition", qx::_demolition.x, qx::_demolition.y, draws, blown,
               draws > 0 ? qx::_demodesc.c_str() : "no demolition check");
    return !fullHex || Refuse("Demolition Triggered");
}
