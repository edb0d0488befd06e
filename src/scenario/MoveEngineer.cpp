// Engineer commands: bridges, ferry and rail damage, digging in, laying and clearing mines.
#include "Logging.h"
#include "Move.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <vector>

namespace {

bool Flagged(const Counter& counter, uint32_t bits) {
    return (counter.flags & bits) != 0;
}

// One of these states is enough to keep a counter from demolishing, as Flagged accepts any bit of
// the mask.
constexpr uint32_t DemolitionBlocked =
    CounterBroken | CounterRail | CounterTravel | CounterPlotted | CounterDiggingIn; // 0x292100

// Starting any work ends the unit's part in a planned assault and forgets its recorded hex.
void StartWork(Counter& counter) {
    counter.workFlags &= ~WorkAssaultCommitted;
    // CounterPlotted is left as it is, so callers that need it gone clear it themselves.
    counter.plotted = HexPair{};
}

} // namespace

// The whole list is checked before anything changes, so either all listed counters give up their
// bridge or none does.
bool Move::AbandonBridge(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::AbandonBridge");
    if (!CanAbandonBridge(x, y, positions, count))
        return false;
    for (int i = 0; i < count; ++i) {
        if (Counter* counter = ListedCounter(x, y, positions[i])) {
            counter->flags &= ~CounterHasBridge;
            // This mark is lasting as far as building goes: CanBridgeBuild refuses a counter that
            // carries it.
            counter->flags2 |= CounterNoBridge;
        }
    }
    return true;
}

// Pattern of the commands that end in Verdict: clear the refusal text, run the action, report. The
// action's own result is dropped because a failed check has left its reason in the text.
CharString Move::AbandonBridgeCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::AbandonBridgeCmd");
    // Without this, the text of an earlier refused command would still be there when Verdict is
    // called.
    refusalText = "";
    AbandonBridge(x, y, positions, count);
    return Verdict();
}

// Works as a switch for each listed counter: one already at work stops, the others start.
// CanBridgeBuild has to pass first, since it makes sure that those starting can pay.
bool Move::BridgeBuild(int x, int y, const int* positions, int count, int direction) {
    TRACE_OP(1, "Move::BridgeBuild");
    // Called before the check, so the hex is recorded even when the work is refused.
    RecordHex(x, y);
    if (!CanBridgeBuild(x, y, positions, count))
        return false;
    const bool roadBridge = IsRoadBridge(x, y);
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        if (Flagged(*counter, CounterPlotted)) {
            // Stopping gives back no movement; what was charged at the start stays spent.
            counter->flags &= ~CounterPlotted;
        } else {
            counter->flags |= CounterPlotted;
            // A counter that already has a bridge keeps its facing, because the facing is the side
            // the bridge spans and EmptyCost only lets it move along it.
            if (!Flagged(*counter, CounterHasBridge) && direction != DirectionSet::None)
                counter->facing = direction;
            const int allowance = MovementAllowance(*counter);
            // Must stay equal to the amount CanBridgeBuild demands. With an allowance of 12,
            // tracked units pay 4 and others 12.
            counter->AddMoveUsed(counter->unit->mobility == MobilityTRK ? allowance / 3 : allowance);
            int nx = 0;
            int ny = 0;
            // Facing water means a pontoon, which takes time: the water hex receives the side's
            // waiting value less one, so a setting of 3 stores 2. Work on a road bridge skips
            // this.
            if (!roadBridge && Adjacent(counter->facing, x, y, nx, ny) && IsWater(nx, ny)) {
                const int own = counter->Side();
                SetSideHexValue(nx, ny, own, ClampedToInt(pdata.pontoonWait[own == 1 ? 1 : 0] - 1LL));
            }
        }
        // Done on starting and on stopping alike, so either way the counter leaves a planned
        // assault and its digging.
        counter->workFlags &= ~WorkAssaultCommitted;
        counter->flags = (counter->flags & ~CounterDiggingIn) | CounterMoveMark;
    }
    return true;
}

// The side is tested here because CanBridgeBuild does not do it.
CharString Move::BridgeBuildCmd(int x, int y, const int* positions, int count, int direction) {
    TRACE_OP(1, "Move::BridgeBuildCmd");
    refusalText = "";
    if (OccupyingSide(x, y) == OtherSide(side))
        Refuse("Cannot do bridge operations with units from other side");
    else
        BridgeBuild(x, y, positions, count, direction);
    return Verdict();
}

// Collects the sides on which the selection could build, as a set of direction bits; an empty set
// means there is nothing to offer.
DirectionSet Move::BridgeDirections(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::BridgeDirections");
    if (!CanBridgeBuild(x, y, positions, count))
        return 0;
    // Stays true for an empty selection too, which then yields no directions. One counter that is
    // neither working nor holding a bridge is enough to go on.
    bool allBusy = true;
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        allBusy = allBusy && counter && Flagged(*counter, CounterPlotted | CounterHasBridge);
    }
    if (allBusy)
        return 0;
    DirectionSet directions = 0;
    const int gaps = HexsideFeature(x, y, FeatureCanal) | HexsideFeature(x, y, FeatureRiver) |
                     HexsideFeature(x, y, FeatureStream) | HexsideFeature(x, y, FeatureGully) |
                     tankDitches(x, y);
    // A waiting value of 0 switches pontoons off for that side, leaving only gaps on hexsides.
    const bool pontoons = pdata.pontoonWait[side == 1 ? 1 : 0] != 0;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        // Directions without a neighbouring hex are passed over, so nx and ny are only used once
        // they are set.
        if (!Adjacent(d, x, y, nx, ny))
            continue;
        // A gap counts only while no bridge has been laid over it; open narrow water counts when
        // pontoons are in use.
        if (((gaps & d) && !BridgeLaidBetween(x, y, nx, ny, -1)) || (pontoons && IsOpenNarrowWater(x, y, d)))
            directions |= d;
    }
    return directions;
}

// Hexes not held by the moving side and road bridges get an empty set without a refusal text.
DirectionSet Move::BridgeDirectionsCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::BridgeDirectionsCmd");
    if (OccupyingSide(x, y) != side || IsRoadBridge(x, y))
        return 0;
    return BridgeDirections(x, y, positions, count);
}

// All listed counters must qualify: a single one without a bridge refuses the command for the
// group.
bool Move::CanAbandonBridge(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::CanAbandonBridge");
    if (Phased() && phase != 0)
        return Refuse("Bridge may only be abandoned in the Movement Phase");
    if (count == 0)
        return Refuse("No units have been selected to abandon bridge");
    if (OccupyingSide(x, y) != side)
        return Refuse("Cannot abandon bridge of units from other side");
    if (IsWater(x, y))
        return Refuse("Cannot abandon bridge while on it");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        if (!Flagged(*counter, CounterHasBridge))
            return Refuse("Unit does not have a built bridge to abandon");
        int nx = 0;
        int ny = 0;
        // A bridge that faces water is a pontoon and cannot be given up, even from the bank.
        if (Adjacent(counter->facing, x, y, nx, ny) && IsWater(nx, ny))
            return Refuse("Cannot abandon pontoon bridge");
    }
    return true;
}

// Checks the listed counters one by one and refuses the group at the first that fails. It tests
// neither phase nor side, so callers see to what they need of that.
bool Move::CanBridgeBuild(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::CanBridgeBuild");
    const bool roadBridge = IsRoadBridge(x, y);
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        if (Flagged(*counter, CounterPlotted)) {
            // A counter already at work is about to stop, so it skips all the tests below,
            // including the one for movement points. It may not take down a bridge it is standing
            // on over water.
            if (Flagged(*counter, CounterHasBridge) && IsWater(x, y))
                return Refuse("Cannot unbuild bridge while on bridge");
            continue;
        }
        if (counter->flags2 & CounterNoBridge)
            return Refuse("Unit does not have a bridge");
        // A counter with a built bridge needs no new site; without one, a bridgeable side, a
        // ditch, a pontoon site or a road bridge must be at hand.
        if (!Flagged(*counter, CounterHasBridge) && !HasBridgeableHexside(x, y) &&
            tankDitches(x, y).IsEmpty() && !IsPontoonSite(x, y, counter->Side()) && !roadBridge)
            return Refuse("No valid location for bridge exists from current hex");
        // Work on an existing road bridge is open to units other than bridge engineers, and
        // further down also to those in Travel or Rail Mode.
        if (!roadBridge && !(counter->unit->flags & UnitBridgeEngineer))
            return Refuse("Only bridge engineers can build bridge");
        if (roadBridge && OccupyingSide(x, y) == OtherSide(pdata.wiredBridgeSide))
            return Refuse("Wiring of bridges is controlled by Wired-Bridge feature");
        if (Flagged(*counter, CounterDisrupted | CounterBroken))
            return Refuse("Disrupted or Broken units cannot build bridge");
        if (!roadBridge && Flagged(*counter, CounterTravel | CounterRail))
            return Refuse("Units in Travel or Rail Mode cannot build bridge");
        const int allowance = MovementAllowance(*counter);
        // With an allowance of 12, a tracked unit needs 4 and may have used up to 8; other units
        // must not have moved at all.
        const int needed = counter->unit->mobility == MobilityTRK ? allowance / 3 : allowance;
        if (allowance - counter->moved < needed)
            return Refuse("Unit does not have enough Movement Points to build Bridge");
    }
    return true;
}

// Here one able counter in the list is enough, unlike bridge work, where one unfit counter refuses
// all. ChargeFirstDemolisher later picks that same counter.
bool Move::CanDamageFerry(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::CanDamageFerry");
    if (Phased() && phase != 0)
        return Refuse("Units can only damage ferry in Movement Phase");
    if (count == 0)
        return Refuse("No units have been selected to damage ferry");
    if (OccupyingSide(x, y) != side)
        return Refuse("Cannot damage ferry using units from other side");
    if (ferries(x, y).IsEmpty())
        return Refuse("Can only damage ferry in hex containing ferry");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (counter && CanDemolish(*counter))
            return true;
    }
    return Refuse("No valid units have been selected to damage ferry");
}

bool Move::CanDamageRail(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::CanDamageRail");
    if (Phased() && phase != 0)
        return Refuse("Units can only damage rail in Movement Phase");
    if (count == 0)
        return Refuse("No units have been selected to damage rail");
    if (OccupyingSide(x, y) != side)
        return Refuse("Cannot damage rail using units from other side");
    // A line already cut is refused, so no movement is spent on cutting it twice.
    if (!HexHasRail(x, y) || HexFlag(x, y, HexRailCut))
        return Refuse("Can only damage rail in hex containing valid rail line");
    // Cutting the line would hold up units in Rail Mode, as RailMove refuses a hex with a cut
    // line.
    if (HexHasRailUnit(x, y))
        return Refuse("Cannot damage rail in hex with units in Rail Mode");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (counter && CanDemolish(*counter))
            return true;
    }
    return Refuse("No valid units have been selected to damage rail");
}

// TypePRT can never demolish, and in the WWI era only engineers can. The action must fit in full:
// with an allowance of 12 and 8 used, a cost of 4 passes and 5 fails.
bool Move::CanDemolish(const Counter& counter) const {
    TRACE_OP(1, "Move::CanDemolish");
    const int type = counter.unit->type;
    if (type == TypePRT || (IsWWI() && type != TypeENG) || Flagged(counter, DemolitionBlocked))
        return false;
    return MovementAllowance(counter) >= 1LL * counter.moved + ActionCost(counter);
}

// Checks only the counters that would start digging. The first unfit one refuses the whole group,
// so DigIn never carries out half a selection.
bool Move::CanDigIn(int x, int y, const int* positions, int count) {
    TRACE_OP(4, "Move::CanDigIn");
    if (Phased() && phase != 0)
        return Refuse("Unit can only change Digging-In in Movement Phase");
    if (count == 0)
        return Refuse("No units have been selected to change Digging-In");
    if (OccupyingSide(x, y) != side)
        return Refuse("Cannot change Digging-In of units from other side");
    // Standing fortifications rule out digging, but vacated ones do not; they may be turned to use
    // again.
    if (HexFlag(x, y, HexFort | HexPillbox | HexBunker) && !HexFlag(x, y, HexVacated))
        return Refuse("Cannot initiate Digging-In in hex with fortifications");
    const bool bunker = TrenchOrVacatedBunker(x, y);
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        // A counter already digging is about to stop, so no rule below holds it back. That is why
        // even the tests on the weather and the hex sit inside the loop: stopping stays possible
        // on frozen ground.
        if (!counter || Flagged(*counter, CounterDiggingIn))
            continue;
        const UnitItem& unit = *counter->unit;
        if (condition == ConditionFrozen)
            return Refuse("Cannot initiate Digging-In under Frozen Conditions");
        if (unit.mobility == MobilityNAV)
            return Refuse("Ships cannot initiate Digging-In");
        if (unit.type == TypeSUP)
            return Refuse("Supply Units cannot initiate Digging-In");
        if (unit.IsHQ())
            return Refuse("Head-Quarters cannot initiate Digging-In");
        if (unit.flags & UnitDemolition)
            return Refuse("Demolition Units cannot initiate Digging-In");
        if (Flagged(*counter, CounterPlotted))
            return Refuse("Units making bridge cannot initiate Digging-In");
        if (Flagged(*counter, CounterTravel | CounterRail))
            return Refuse("Units in Travel or Rail Mode cannot initiate Digging-In");
        if (Flagged(*counter, CounterDisrupted | CounterBroken))
            return Refuse("Units which are Disrupted or Broken cannot initiate Digging-In");
        if (counter->moved != 0)
            return Refuse("Units which have moved or fired cannot initiate Digging-In");
        if (HexFlag(x, y, HexMinesOrObstacles))
            return Refuse("Cannot initiate Diggging-In in hex with mines or obstacles");
        // In a trench or vacated bunker, digging means building a bunker. It needs a chance above
        // 0 in the scenario data and an engineer without a bridge vehicle.
        if (bunker && pdata.bunkerProb == 0)
            return Refuse("Bunkers cannot be made in this scenario");
        if (bunker && (unit.type != TypeENG || unit.IsBridgeVehicle()))
            return Refuse("Only non-bridge engineers can build bunkers");
    }
    return true;
}

bool Move::CanLayMines(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::CanLayMines");
    if (count == 0)
        return Refuse("No units have been selected for Laying Mines");
    if (OccupyingSide(x, y) != side)
        return Refuse("Cannot change units from other side");
    if (Phased() && phase != 0)
        return Refuse("Unit can only change Laying Mines in Movement Phase");
    if (IsWWI())
        return Refuse("Mine laying not allowed");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        // Other unit types are passed over, not refused, so engineers can be ordered from a mixed
        // selection; LayMines leaves the others untouched.
        if (!counter || counter->unit->type != TypeENG || Flagged(*counter, CounterLayingMines))
            continue;
        if (condition == ConditionFrozen)
            return Refuse("Cannot initiate Laying Mines under Frozen Conditions");
        if (HexFlag(x, y, HexMinesOrObstacles))
            return Refuse("Cannot lay mines in existing minefield");
        if (counter->moved != 0)
            return Refuse("Units which have moved or fired cannot initiate Laying Mines");
        // A bridge vehicle may lay mines only if it can also clear them. LayMines repeats this
        // test when it sets the flag.
        if (counter->unit->IsBridgeVehicle() && !(counter->unit->flags & UnitMineClear))
            return Refuse("Bridge laying units cannot lay mines");
    }
    return true;
}

// Only the first listed counter able to demolish does the work and pays for it.
void Move::ChargeFirstDemolisher(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::ChargeFirstDemolisher");
    // Counts on CanDamageFerry or CanDamageRail having passed just before; if no counter
    // qualified, the loop would end without charging anyone.
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (counter && CanDemolish(*counter)) {
            counter->AddMoveUsed(ActionCost(*counter));
            counter->flags &= ~CounterPlotted;
            StartWork(*counter);
            return;
        }
    }
}

// Switches clearing on or off for each listed counter. Units that cannot clear anything here are
// left as they are, without a refusal.
CharString Move::ClearObstaclesCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::ClearObstaclesCmd");
    refusalText = "";
    if (count > 0 && OccupyingSide(x, y) != side) {
        Refuse("Cannot change units from other side");
        return Verdict();
    }
    const bool hazard = HexFlag(x, y, HexMinesOrObstacles);
    // Rubble counts only when no mines or obstacles lie in the hex, so those have to go first, and
    // only while nobody is clearing it already.
    const bool rubble = HexFlag(x, y, HexRubble) && !HexFlag(x, y, HexClearingRubble) && !hazard;
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        // Tested before the unit's abilities and the era, so work under way can always be stopped.
        if (Flagged(*counter, CounterClearing)) {
            counter->flags &= ~CounterClearing;
            continue;
        }
        const UnitItem& unit = *counter->unit;
        // Mines and obstacles need mine-clearing or demolition units, rubble needs engineers
        // without a bridge vehicle. An ordinary engineer therefore does nothing in a mined hex,
        // even one with rubble.
        const bool clears = (unit.flags & (UnitMineClear | UnitDemolition)) && hazard;
        const bool digsOut = unit.type == TypeENG && !unit.IsBridgeVehicle() && rubble;
        if (!IsWWI() && (clears || digsOut)) {
            // Clearing, laying mines and digging in exclude one another, so starting one drops the
            // other two.
            counter->flags = (counter->flags | CounterClearing) & ~(CounterLayingMines | CounterDiggingIn);
            counter->workFlags &= ~WorkAssaultCommitted;
        }
    }
    return Verdict();
}

// The ferry is gone on both banks at once.
bool Move::DamageFerry(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::DamageFerry");
    RecordHex(x, y);
    if (!CanDamageFerry(x, y, positions, count))
        return false;
    // Comes after the check, which has made sure that a counter able to pay is in the list.
    ChargeFirstDemolisher(x, y, positions, count);
    SetFerry(x, y, 0);
    // The mark for a used ferry goes with the ferry itself, so it does not outlast it.
    SetFerryUsed(x, y, 0);
    return true;
}

CharString Move::DamageFerryCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::DamageFerryCmd");
    refusalText = "";
    DamageFerry(x, y, positions, count);
    return Verdict();
}

bool Move::DamageRail(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::DamageRail");
    RecordHex(x, y);
    if (!CanDamageRail(x, y, positions, count))
        return false;
    ChargeFirstDemolisher(x, y, positions, count);
    // From now on RailMove refuses steps into this hex, and CanDamageRail refuses a second cut.
    SetHexFlag(x, y, HexRailCut);
    return true;
}

CharString Move::DamageRailCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::DamageRailCmd");
    refusalText = "";
    DamageRail(x, y, positions, count);
    return Verdict();
}

// A switch like BridgeBuild, but it charges nothing: CanDigIn instead demands that a counter
// starting to dig has not moved.
bool Move::DigIn(int x, int y, const int* positions, int count) {
    TRACE_OP(4, "Move::DigIn");
    RecordHex(x, y);
    if (!CanDigIn(x, y, positions, count))
        return false;
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        if (Flagged(*counter, CounterDiggingIn))
            counter->flags &= ~CounterDiggingIn;
        else
            counter->flags = (counter->flags | CounterDiggingIn) & ~(CounterClearing | CounterLayingMines);
        // Runs for starting and stopping alike. CanDigIn has kept plotted counters from starting,
        // so clearing that flag matters for those that stop.
        counter->flags = (counter->flags & ~CounterPlotted) | CounterMoveMark;
        StartWork(*counter);
    }
    return true;
}

CharString Move::DigInCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::DigInCmd");
    refusalText = "";
    DigIn(x, y, positions, count);
    return Verdict();
}

// Gives the first digging counter in the order of the list, or null if none is digging, so callers
// must test the result.
Counter* Move::FirstDigging(int x, int y, const int* positions, int count) const {
    TRACE_OP(1, "Move::FirstDigging");
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (counter && Flagged(*counter, CounterDiggingIn))
            return counter;
    }
    return nullptr;
}

// Switches mine laying for each listed counter. Nothing is charged here; CanLayMines demands
// unmoved engineers for a start, and a counter already laying may stop even if it has moved.
bool Move::LayMines(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::LayMines");
    if (!CanLayMines(x, y, positions, count))
        return false;
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        if (Flagged(*counter, CounterLayingMines)) {
            counter->flags &= ~CounterLayingMines;
        } else if (counter->unit->type == TypeENG &&
                   !(counter->unit->IsBridgeVehicle() && !(counter->unit->flags & UnitMineClear))) {
            // Drops the other two kinds of work, as ClearObstaclesCmd and DigIn do, so a counter
            // holds only one of the three at a time.
            counter->flags = (counter->flags | CounterLayingMines) & ~(CounterClearing | CounterDiggingIn);
            counter->workFlags &= ~WorkAssaultCommitted;
        }
    }
    return true;
}

CharString Move::LayMinesCmd(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "Move::LayMinesCmd");
    refusalText = "";
    LayMines(x, y, positions, count);
    return Verdict();
}
