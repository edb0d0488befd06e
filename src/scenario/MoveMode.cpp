// Unit modes (travel, rail, patrol, saving costs, on foot), recon spotting, facing, combining and
// the order of a stack.
#include "CompoundItem.h"
#include "Logging.h"
#include "Move.h"
#include "Random.h"
#include "UnitItem.h"

#include <cmath>
#include <vector>

namespace {

// True as soon as one of the given bits is set, not when all are; CanTurn relies on this to test
// two flags in one call. It reads flags, so bits of flags2 or workFlags must be tested directly.
bool Flagged(const Counter& counter, uint32_t bits) {
    return (counter.flags & bits) != 0;
}

// Morale 1 to 6 picks entry morale - 1, so 1 gives 0.4, 4 gives 1.0 and 6 gives 1.5. Any other
// value is neutral at 1.0 instead of reading outside the table.
double MoraleReconFactor(int morale) {
    static const double factors[] = {0.4, 0.6, 0.8, 1.0, 1.25, 1.5};
    return morale >= 1 && morale <= 6 ? factors[morale - 1] : 1.0;
}

} // namespace

// The rule has two sides. A counter already patrolling may stop while it has used at most half its
// allowance, and one that is not must be able to patrol and must not have moved. TogglePatrol
// charges by the same split.
bool Move::CanChangePatrol(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::CanChangePatrol");
    // Without phases this test drops out, and a change is possible at any time in the turn.
    if (Phased() && phase != 0)
        return Refuse("Can only change Patrol status in Movement Phase");
    if (count == 0)
        return Refuse("No units have been selected to change Patrolling");
    if (OccupyingSide(x, y) != side)
        return Refuse("Cannot change Patrol status of units from other side");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        if (counter->flags2 & CounterPatrolling) {
            // Integer division rounds the half down: with an allowance of 9 a counter that has
            // used 4 may stop patrolling, while one that has used 5 falls through to the refusal
            // below the chain.
            if (counter->moved <= MovementAllowance(*counter) / 2)
                continue;
        } else if (!CanPatrol(*counter)) {
            return Refuse("Unit is not capable of Patrolling");
        } else if (counter->moved == 0) {
            continue;
        }
        return Refuse("Unit does not have enough Movement Points to change Patrol status");
    }
    return true;
}

// Nothing is changed here, and the first listed counter that fails refuses the whole list.
// RailMode can therefore change all the counters afterwards without undoing a part.
bool Move::CanChangeRail(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::CanChangeRail");
    if (Phased() && phase != 0)
        return Refuse("Unit can only change Rail Mode in Movement Phase");
    if (count == 0)
        return Refuse("No units have been selected to change Rail Mode");
    if (OccupyingSide(x, y) != side)
        return Refuse("Cannot change Rail Mode of units from other side");
    if (!HexHasRail(x, y))
        return Refuse("Can only change to Rail Mode in hex containing valid rail line");
    if (HexPoints(x, y, true) > pdata.maxStacking)
        return Refuse("Stacking exceeded in given hex preventing Rail Mode changes");
    const int balance = ListedRailGunBalance(x, y, positions, count);
    // A limit of 0 switches the towed gun rule off. A balance of 0 or less adds no guns to the
    // hex, so it passes even where the limit is already exceeded. The 1LL makes the sum 64 bits
    // wide, so it cannot overflow an int.
    if (pdata.maxTowedGuns != 0 && balance > 0 &&
        1LL * balance + HexTowedGunPoints(x, y) > pdata.maxTowedGuns)
        return Refuse("Change from Rail Mode exceeds Towed Gun Limitation");
    // Holds the count as it would be after one more unit boards, hence the + 1. With a capacity of
    // 3 and 2 units in rail mode it starts at 3, which passes; it then becomes 4, and a second
    // boarding unit is refused.
    int inRail = SideRailUnitCount(side) + 1;
    const long long capacity = 1LL * pdata.railCapacity[side == 1 ? 1 : 0] + railCapacity[side == 1 ? 1 : 0];
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        const UnitItem& unit = *counter->unit;
        const bool rail = Flagged(*counter, CounterRail);
        if (unit.mobility == MobilityRL && unit.type == TypeARM)
            return Refuse("Armored Trains cannot change Rail Mode");
        // RailMode charges the whole allowance for the change, so a counter that has spent
        // anything cannot pay.
        if (counter->moved != 0)
            return Refuse("Movement allowance exceeded");
        if (Flagged(*counter, CounterFixed))
            return Refuse("Fixed units cannot change Rail Mode");
        if (unit.type == TypeENG && Flagged(*counter, CounterPlotted))
            return Refuse("Units building bridge cannot change Rail Mode");
        // Matters only for a counter leaving rail mode: a step cost of 0 stands for terrain it
        // cannot be in once off the rails. Units with rail mobility are exempt, as they stay on
        // the line.
        if (rail && unit.mobility != MobilityRL && MoveCostX(*counter, x, y) == 0)
            return Refuse("Unit cannot deploy in current terrain");
        if (!rail && Flagged(*counter, CounterBroken))
            return Refuse("Broken units cannot use Rail Mode");
        // Units with rail mobility neither use nor free capacity in this count.
        if (unit.mobility == MobilityRL)
            continue;
        if (rail) {
            // A unit leaving rail mode frees its place for those later in the list, so the order
            // of positions counts. At full capacity, one leaving and then one boarding passes; the
            // reverse order is refused.
            --inRail;
        } else {
            if (inRail > capacity)
                return Refuse("Rail capacity exceeded");
            ++inRail;
        }
    }
    return true;
}

// Checks the whole list before TravelMode changes anything. It tests each counter in its present
// mode, so the travel flag being set means that the counter is about to leave travel mode.
bool Move::CanChangeTravel(int x, int y, const int* positions, int count) {
    TRACE_OP(4, "Move::CanChangeTravel");
    const bool assaultPhase = Phased() && phase == AssaultPhase;
    if (Phased() && phase != 0 && !assaultPhase)
        return Refuse("Unit can only change Travel Mode in Movement or Assault Phase");
    if (count == 0)
        return Refuse("No units have been selected to change Travel Mode");
    if (OccupyingSide(x, y) != side)
        return Refuse("Cannot change Travel Mode of units from other side");
    const int balance = ListedTravelGunBalance(x, y, positions, count);
    if (pdata.maxTowedGuns != 0 && balance > 0 &&
        1LL * balance + HexTowedGunPoints(x, y) > pdata.maxTowedGuns)
        return Refuse("Change from Travel Mode exceeds Towed Gun Limitation");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        const UnitItem& unit = *counter->unit;
        const bool travel = Flagged(*counter, CounterTravel);
        // In the assault phase the change goes one way: a counter may enter travel mode but not
        // leave it.
        if (assaultPhase && travel)
            return Refuse("Unit can only change Travel Mode in Movement or Assault Phase");
        if (unit.mobility == MobilityNAV)
            return Refuse("Ships do not have a Travel Mode");
        if (unit.mobility == MobilityRL)
            return Refuse("Rail units do not have a Travel Mode");
        // A unit without speed may still leave travel mode, and the TypeSUP units may also enter
        // it.
        if (unit.speed == 0 && !travel && unit.type != TypeSUP)
            return Refuse("Units with no movement factor cannot change Travel Mode");
        // Affordability matters only for changes that cost points; TravelMode asks
        // TravelChangeCosts the same question before it charges, so the two must stay in step.
        if (TravelChangeCosts(*counter) && !CanAffordTravelChange(*counter))
            return Refuse("Movement allowance exceeded");
        if (unit.type == TypeENG && Flagged(*counter, CounterPlotted))
            return Refuse("Units building bridge cannot change Travel Mode");
        // Leaving travel mode needs terrain with a step cost other than 0. Amphibious units are
        // excused, but only while the amphibious option is on.
        if (travel && MoveCostX(*counter, x, y) == 0 &&
            !((unit.flags & UnitAmphibious) && (optionFlags & OptionAmphibious)))
            return Refuse("Unit cannot deploy in current terrain");
        if (Flagged(*counter, CounterRail))
            return Refuse("Unit in Rail Mode cannot change Travel Mode");
    }
    return true;
}

// A UAV needs neither the optional rule nor the recon type, but it has to pay like the others. The
// phase and the side are not tested here; ReconSpotCmd does that.
bool Move::CanReconSpot(const Counter& counter) {
    TRACE_OP(1, "Move::CanReconSpot");
    const bool uav = (counter.unit->flags & UnitUAV) != 0;
    if (!(optionFlags & OptionReconSpotting) && !uav)
        return Refuse("Optional Rule Recon Spotting not enabled");
    if (counter.unit->type != TypeREC && !uav)
        return Refuse("Selected unit is not a Recon unit");
    // Spending exactly the last points is allowed: with an allowance of 10 and an action cost of
    // 3, a counter that has used 7 passes and one that has used 8 does not.
    if (MovementAllowance(counter) < 1LL * counter.moved + ActionCost(counter))
        return Refuse("Unit does not have enough Movement Points to perform Recon Spotting");
    return true;
}

// Neither the phase nor movement points are looked at, so turning is not limited by them here.
bool Move::CanTurn(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::CanTurn");
    if (count == 0)
        return Refuse("No units have been selected to change facing");
    if (OccupyingSide(x, y) != side)
        return Refuse("Cannot change facing of units from other side");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        if (counter->unit->type == TypeENG && Flagged(*counter, CounterPlotted | CounterHasBridge))
            return Refuse("Units building or maintaining bridge cannot turn");
        if (Flagged(*counter, CounterFacing))
            return Refuse("Units with facing cannot turn");
    }
    return true;
}

// Works on workFlags. The CounterMoveMark bit that RailMode and TravelMode set lives in flags and
// is left alone.
void Move::ClearMoveMarks(int x, int y) {
    TRACE_OP(4, "Move::ClearMoveMarks");
    for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
        node->value.workFlags &= ~WorkMoveMark;
}

// The checks apply only if at least one listed counter has nothing attached. The first position is
// then the reference: it must be a company or platoon, and each later counter has to be able to
// combine with it. A list of counters that all have attachments goes straight to CombineUnits.
bool Move::Combine(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::Combine");
    // The test of count keeps an empty list from reading positions[0].
    const Counter* first = count > 0 ? ListedCounter(x, y, positions[0]) : nullptr;
    bool someSingle = false;
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        someSingle = someSingle || (counter && !counter->attached.head);
    }
    if (someSingle) {
        if (!first || !first->unit->IsCompanyOrPlatoon())
            return Refuse("Units cannot be combined");
        for (int i = 1; i < count; ++i) {
            const Counter* counter = ListedCounter(x, y, positions[i]);
            if (counter && !counter->unit->CanCombineWith(*first->unit))
                return Refuse("Units cannot be combined");
        }
    }
    CombineUnits(x, y, positions, count);
    return true;
}

// Each combination changes the stack, so the scan starts over until a whole pass combines nothing.
void Move::CombineAll(int x, int y) {
    TRACE_OP(1, "Move::CombineAll");
    for (bool combined = true; combined;) {
        combined = false;
        // Positions count from 1 at the head of the stack, as does the inner counter, since the
        // group is handed to CombineUnits as a position list.
        int position = 1;
        for (const ListNode<Counter>* node = stacks(x, y).head; node && !combined;
             node = node->next, ++position) {
            const Counter& lead = node->value;
            if (lead.attached.head || !lead.unit->IsCompanyOrPlatoon())
                continue;
            // The lead's position goes first, as in Combine, and the partners follow in stack
            // order. A lead at 2 with partners at 1 and 4 gives the list 2, 1, 4.
            std::vector<int> group{position};
            int other = 1;
            for (const ListNode<Counter>* n = stacks(x, y).head; n; n = n->next, ++other) {
                if (n != node && !n->value.attached.head && n->value.unit->CanCombineWith(*lead.unit))
                    group.push_back(other);
            }
            // A lead without a partner is left as it is and the outer scan moves on to the next
            // counter.
            if (group.size() >= 2) {
                CombineUnits(x, y, group.data(), static_cast<int>(group.size()));
                combined = true;
            }
        }
    }
}

// Like the other command methods, it empties refusalText first, so that an earlier refusal does
// not carry over into Verdict. With all set, an empty selection is fine because CombineAll scans
// the stack itself and ignores positions.
CharString Move::CombineCmd(int x, int y, const int* positions, int count, bool all) {
    TRACE_OP(1, "Move::CombineCmd");
    refusalText = "";
    if (count == 0 && !all)
        Refuse("No units have been selected to Combine/Breakdown");
    else if (OccupyingSide(x, y) != side)
        Refuse("Cannot Combine/Breakdown units from other side");
    else
        CombineOrBreakdown(x, y, positions, count, all);
    return Verdict();
}

// Only the path through Combine can be refused; CombineAll simply combines what fits, and finding
// nothing still counts as success.
bool Move::CombineOrBreakdown(int x, int y, const int* positions, int count, bool all) {
    TRACE_OP(1, "Move::CombineOrBreakdown");
    if (!all)
        return Combine(x, y, positions, count);
    CombineAll(x, y);
    return true;
}

// Sets the flag and does not toggle it, so repeating the command changes nothing. Listed units
// that are not mobile infantry are passed over without a refusal.
bool Move::GoOnFoot(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::GoOnFoot");
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (counter && counter->unit->IsMobileInfantry())
            counter->flags |= CounterOnFoot;
    }
    return true;
}

CharString Move::MoveBackwardCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::MoveBackwardCmd");
    refusalText = "";
    if (count == 0)
        Refuse("No units have been selected to move backward");
    else if (OccupyingSide(x, y) != side)
        Refuse("Cannot move units from other side backward");
    else
        ArrangeCountersTurned(x, y, positions, count);
    return Verdict();
}

CharString Move::MoveForwardCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::MoveForwardCmd");
    refusalText = "";
    if (count == 0)
        Refuse("No units have been selected to move forward");
    else if (OccupyingSide(x, y) != side)
        Refuse("Cannot move units from other side forward");
    else
        ArrangeCounters(x, y, positions, count);
    return Verdict();
}

// An empty selection is not refused here, unlike in the move commands: GoOnFoot just has nothing
// to loop over.
CharString Move::OnFootCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::OnFootCmd");
    refusalText = "";
    if (OccupyingSide(x, y) != side)
        Refuse("Cannot change on-foot mode of units from other side");
    else
        GoOnFoot(x, y, positions, count);
    return Verdict();
}

// Needs no checks of its own, since TogglePatrol starts with CanChangePatrol, which covers the
// phase, the selection and the side.
CharString Move::PatrolCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::PatrolCmd");
    refusalText = "";
    TogglePatrol(x, y, positions, count);
    return Verdict();
}

bool Move::RailMode(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::RailMode");
    RecordHex(x, y);
    if (!CanChangeRail(x, y, positions, count))
        return false;
    // The toggle comes before the charging loop, so the loop sees the new mode: the allowance is
    // that of the new state, and a missing rail flag means the counter has just left rail mode.
    // TravelMode works in the opposite order.
    ToggleRailMode(x, y, positions, count);
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        // Changing rail mode uses up a full allowance in either direction.
        counter->AddMoveUsed(MovementAllowance(*counter));
        if (Phased() && !Flagged(*counter, CounterRail))
            counter->flags |= CounterDeploying;
        counter->workFlags &= ~WorkAssaultCommitted;
        counter->flags = (counter->flags & ~(CounterStockpiled | CounterDiggingIn)) | CounterMoveMark;
        if (NeedsSetUp(*counter))
            counter->flags |= CounterSetUp;
    }
    return true;
}

CharString Move::RailModeCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::RailModeCmd");
    refusalText = "";
    RailMode(x, y, positions, count);
    return Verdict();
}

// Returns 0 for nothing seen, 1 for the better result and 2 for the weaker one; ReconSpot stores
// these values as they are. The chance d grows with strength and morale, falls with distance and
// is split evenly between results 1 and 2.
int Move::ReconChance(const Counter& counter, int x, int y, int tx, int ty) const {
    TRACE_OP(4, "Move::ReconChance");
    const int range = MaxVisibility() + 1;
    // A UAV needs no line of sight. For the others a blocked view returns before a random number
    // is drawn.
    if (!(counter.unit->flags & UnitUAV) && !HasLOS(x, y, tx, ty, range))
        return 0;
    double c = std::floor(StackingPoints(counter) * (FireModifier(counter) + 100) / 100.0);
    // Strength levels off below 1: 100 points with no fire modifier give 100 / 200 = 0.5, and 300
    // points give 0.75. A disrupted unit then has half of that and a broken one nothing.
    c = c / (c + 100);
    if (Flagged(counter, CounterBroken))
        c = 0;
    else if (Flagged(counter, CounterDisrupted))
        c /= 2;
    const int terrain = HexTerrain(tx, ty);
    // Terrain outside the table's range counts as having no modifier, which also keeps the index
    // valid.
    const int modifier =
        terrain >= 0 && terrain < Pdata::Terrains ? pdata.terrainCombatModifiers[terrain] : 0;
    // Each hex beyond the first adds a quarter to the divisor. With c at 0.5, distance 3 and no
    // terrain modifier, d is 0.5 / 1.5, about 0.33. At morale 4 a draw below about 0.17 returns 1,
    // one from there up to 0.33 returns 2, and a higher one 0.
    double d = c / (1 + 0.25 * (HexDistance(x, y, tx, ty) - 1)) * (100 + modifier) / 100;
    d *= MoraleReconFactor(counter.unit->morale);
    // One draw decides both results. It is taken even if d is 0, so skipping it for broken units
    // would shift the sequence of random numbers.
    const double draw = RandomNumber();
    if (draw < d / 2)
        return 1;
    return draw < d ? 2 : 0;
}

// Runs in two passes: the first checks all the counters, so a refusal leaves none of them charged
// and no hex spotted; the second does the spotting and charges.
bool Move::ReconSpot(int x, int y, const int* positions, int count, HexPositions& found) {
    TRACE_OP(1, "Move::ReconSpot");
    HexList unique(found);
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter || !CanReconSpot(*counter))
            return false;
    }
    const int range = MaxVisibility() + 1;
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        const int own = counter->Side() == 1 ? 1 : 0;
        int xmin = 0;
        int xmax = 0;
        int ymin = 0;
        int ymax = 0;
        ClampWindow(x, y, range, xmin, xmax, ymin, ymax);
        for (int hx = xmin; hx <= xmax; ++hx) {
            for (int hy = ymin; hy <= ymax; ++hy) {
                // The window is a rectangle, so the distance test cuts it down to the true range.
                // A hex already at 1 cannot improve and is skipped before a draw is made for it.
                if (HexDistance(x, y, hx, hy) > range || spotted[own](hx, hy) == 1)
                    continue;
                // Only hexes that hold the other side or have a hex state are worth a draw.
                if (OccupyingSide(hx, hy) != OtherSide(own) && !HasHexState(hx, hy))
                    continue;
                const int chance = ReconChance(*counter, x, y, hx, hy);
                // A 1 replaces either lower state, while a 2 fills only a hex still at 0. A hex
                // that one counter leaves at 2 can thus be raised to 1 by a later counter in the
                // list, but is not lowered.
                if (chance == 1 || (chance == 2 && spotted[own](hx, hy) == 0)) {
                    spotted[own](hx, hy) = chance;
                    SetHexFlag(hx, hy, HexSpotted);
                    unique.AddUnique(hx, hy);
                }
            }
        }
        // Charged once per counter, however many hexes it tried and even if it found none.
        counter->AddMoveUsed(ActionCost(*counter));
    }
    return true;
}

CharString Move::ReconSpotCmd(int x, int y, const int* positions, int count, HexPositions& found) {
    TRACE_OP(1, "Move::ReconSpotCmd");
    refusalText = "";
    if (Phased() && phase != 0)
        Refuse("Can only perform Recon Spotting in Movement Phase");
    else if (count == 0)
        Refuse("No units have been selected to perform Recon Spotting");
    else if (OccupyingSide(x, y) != side)
        Refuse("Cannot perform Recon Spotting using units from other side");
    else
        ReconSpot(x, y, positions, count, found);
    return Verdict();
}

bool Move::SaveCosts(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::SaveCosts");
    for (int i = 0; i < count; ++i) {
        if (Counter* counter = ListedCounter(x, y, positions[i]))
            ToggleSaveCosts(*counter);
    }
    return true;
}

CharString Move::SaveCostsCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::SaveCostsCmd");
    refusalText = "";
    // Refuses only if the other side holds the hex, so one held by neither side passes, unlike in
    // the commands that require the player's own side.
    if (count > 0 && OccupyingSide(x, y) == OtherSide(side))
        Refuse("Cannot change units from other side");
    else
        SaveCosts(x, y, positions, count);
    return Verdict();
}

CharString Move::ToBottomCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::ToBottomCmd");
    refusalText = "";
    if (count > 0 && OccupyingSide(x, y) != side)
        Refuse("Cannot change units from other side");
    else
        StackToBottom(x, y, positions, count);
    return Verdict();
}

bool Move::TogglePatrol(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::TogglePatrol");
    if (!CanChangePatrol(x, y, positions, count))
        return false;
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        const int allowance = MovementAllowance(*counter);
        // Read before the flag flips, because the price depends on the old state: starting costs
        // the whole allowance, stopping half of it rounded down. With an allowance of 9 that is 9
        // and 4.
        counter->AddMoveUsed((counter->flags2 & CounterPatrolling) ? allowance / 2 : allowance);
        counter->flags2 ^= CounterPatrolling;
    }
    return true;
}

// Does no checking and charges nothing; RailMode does both around it. Each counter flips on its
// own, so a mixed list can send some into rail mode and take others out.
void Move::ToggleRailMode(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::ToggleRailMode");
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        if (Flagged(*counter, CounterRail)) {
            counter->flags &= ~CounterRail;
            // Boarding sets the travel flag together with the rail flag, but leaving clears it
            // only for units with rail mobility. Other units come off the rails still in travel
            // mode.
            if (counter->unit->mobility == MobilityRL)
                counter->flags &= ~CounterTravel;
        } else {
            counter->flags =
                (counter->flags | CounterRail | CounterTravel) & ~(CounterClearing | CounterLayingMines);
            if (IsWWI() && counter->unit->IsHQ())
                counter->flags |= CounterLowAmmo;
        }
        // A plotted hex does not survive the change in either direction.
        counter->flags &= ~CounterPlotted;
        counter->plotted = HexPair{};
    }
}

// Does nothing in a phased game. Clearing the flag needs no points, but setting it needs enough
// left for the cost: with an allowance of 12 and a cost of 4, a counter that has used 8 gets it
// and one that has used 9 stays as it is, without a refusal.
void Move::ToggleSaveCosts(Counter& counter) const {
    TRACE_OP(1, "Move::ToggleSaveCosts");
    if (Phased())
        return;
    if (Flagged(counter, CounterSaveCosts))
        counter.flags &= ~CounterSaveCosts;
    else if (MovementAllowance(counter) >= 1LL * counter.moved + FireOrTravelCost(counter))
        counter.flags |= CounterSaveCosts;
}

// The same share of the allowance stays left after the change.
void Move::ToggleTravelMode(int x, int y, const int* positions, int count) {
    TRACE_OP(4, "Move::ToggleTravelMode");
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter || counter->unit->mobility == MobilityRL || Flagged(*counter, CounterRail))
            continue;
        // Must be read before the flag changes, as the allowance depends on the mode and
        // SpentAfterChange needs the old and the new one.
        const int before = MovementAllowance(*counter);
        if (Flagged(*counter, CounterTravel)) {
            counter->flags &= ~CounterTravel;
        } else {
            counter->flags = (counter->flags | CounterTravel) & ~(CounterClearing | CounterLayingMines);
            if (IsWWI() && counter->unit->IsHQ())
                counter->flags |= CounterLowAmmo;
        }
        counter->flags &= ~CounterPlotted;
        counter->plotted = HexPair{};
        counter->SetMoved(SpentAfterChange(counter->moved, before, MovementAllowance(*counter)));
    }
}

CharString Move::ToTopCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::ToTopCmd");
    refusalText = "";
    if (count > 0 && OccupyingSide(x, y) != side)
        Refuse("Cannot change units from other side");
    else
        StackToTop(x, y, positions, count);
    return Verdict();
}

// The comparison is strict, so among equal mobilities the counter listed first wins. The result is
// null when no position yields a counter.
Counter* Move::TopMobilityUnit(int x, int y, const int* positions, int count) const {
    TRACE_OP(1, "Move::TopMobilityUnit");
    Counter* top = nullptr;
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (counter && (!top || counter->unit->mobility > top->unit->mobility))
            top = counter;
    }
    return top;
}

// Entering travel mode costs points for towed guns, and for mounted infantry in WWI, whatever
// their speed. Beyond that a unit must have speed: leaving then costs points in games without
// phases, while TypeHART and TypeSG pay in both directions.
bool Move::TravelChangeCosts(const Counter& counter) const {
    TRACE_OP(4, "Move::TravelChangeCosts");
    const UnitItem& unit = *counter.unit;
    const bool travel = Flagged(counter, CounterTravel);
    if (!travel && (unit.IsTowedGun() || (IsWWI() && unit.IsMountedInfantry())))
        return true;
    return unit.speed > 0 && ((travel && !Phased()) || unit.type == TypeHART || unit.type == TypeSG);
}

bool Move::TravelMode(int x, int y, const int* positions, int count) {
    TRACE_OP(4, "Move::TravelMode");
    RecordHex(x, y);
    if (!CanChangeTravel(x, y, positions, count))
        return false;
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        // Settled while the counter still has its old mode, which TravelChangeCosts and the branch
        // below depend on; after the toggle, leaving would look like entering.
        const bool charged = TravelChangeCosts(*counter);
        // A phased game mostly takes its price for leaving in another form: a counter that pays no
        // points is marked as deploying, unless its mobility is MobilityHEL.
        if (charged)
            counter->AddMoveUsed(TravelModeCost(*counter));
        else if (Phased() && Flagged(*counter, CounterTravel) && counter->unit->mobility != MobilityHEL)
            counter->flags |= CounterDeploying;
        counter->flags = (counter->flags & ~CounterDiggingIn) | CounterMoveMark;
        counter->workFlags &= ~WorkAssaultCommitted;
        if (NeedsSetUp(*counter))
            counter->flags |= CounterSetUp;
    }
    // Comes after the charge, so the points just spent are converted to the new allowance together
    // with the earlier ones.
    ToggleTravelMode(x, y, positions, count);
    ObjectiveOwner(x, y);
    return true;
}

CharString Move::TravelModeCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::TravelModeCmd");
    refusalText = "";
    TravelMode(x, y, positions, count);
    return Verdict();
}

// The order matters: a refused turn returns before the hex is recorded, and the recording precedes
// the first change. The turned counters are then rearranged by the same call that MoveForwardCmd
// uses.
bool Move::TurnClockwise(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::TurnClockwise");
    if (!CanTurn(x, y, positions, count))
        return false;
    RecordHex(x, y);
    TurnFacingClockwise(x, y, positions, count);
    ArrangeCounters(x, y, positions, count);
    return true;
}

CharString Move::TurnClockwiseCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::TurnClockwiseCmd");
    refusalText = "";
    TurnClockwise(x, y, positions, count);
    return Verdict();
}

// Follows the same steps as TurnClockwise, differing only in the direction call, so a change to
// the order in one belongs in the other too.
bool Move::TurnCounterclockwise(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::TurnCounterclockwise");
    if (!CanTurn(x, y, positions, count))
        return false;
    RecordHex(x, y);
    TurnFacingCounterclockwise(x, y, positions, count);
    ArrangeCounters(x, y, positions, count);
    return true;
}

CharString Move::TurnCounterclockwiseCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::TurnCounterclockwiseCmd");
    refusalText = "";
    TurnCounterclockwise(x, y, positions, count);
    return Verdict();
}
