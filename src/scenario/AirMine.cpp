#include "AirMine.h"

#include "Logging.h"
#include "Random.h"
#include "UnitItem.h"

namespace {

// The mine level of a hex: 2, 4 or 6 for mines x1, x2, x3; 0 without mines.
int MineLevel(const Units& engine, int x, int y) {
    if (engine.HexFlag(x, y, HexMines1))
        return 2;
    if (engine.HexFlag(x, y, HexMines2))
        return 4;
    return engine.HexFlag(x, y, HexMines3) ? 6 : 0;
}

} // namespace

AirMine::AirMine() {
    TRACE_OP(1, "AirMine::AirMine");
}

AirMine::~AirMine() {
    TRACE_OP(1, "AirMine::~AirMine");
}

CharString AirMine::DisruptMoveReport(const int* positions, int count, int x, int y) {
    TRACE_OP(1, "AirMine::DisruptMoveReport");
    CharString text;
    if (deceptionDisruption_)
        text = "*** Movement disrupted by Deception Unit ***";
    else if (partisanDisruption_)
        text = "*** Movement disrupted by Partisan Unit ***";
    const bool disrupted = deceptionDisruption_ || partisanDisruption_;
    deceptionDisruption_ = false;
    partisanDisruption_ = false;
    if (!disrupted)
        return text;
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter || !(counter->flags & CounterTravel) || IsFlyingHelicopter(*counter))
            continue;
        if (!(counter->flags & CounterBroken))
            counter->flags |= CounterDisrupted;
        counter->moved = MovementAllowance(*counter);
    }
    return text;
}

bool AirMine::DisruptionRoll(const int* positions, int count, int x, int y) {
    TRACE_OP(1, "AirMine::DisruptionRoll");
    deceptionDisruption_ = false;
    partisanDisruption_ = false;
    if (!AnyListedGroundTravel(x, y, positions, count))
        return false;
    const int enemy = OtherSide(OccupyingSide(x, y));
    const double effect = pdata.deceptionEffect[enemy == 1 ? 1 : 0] / 100.0;
    if (DeceptionWithin(x, y, enemy))
        deceptionDisruption_ = effect > RandomNumber();
    if (PartisanWithin(x, y, enemy))
        partisanDisruption_ = effect > RandomNumber();
    return deceptionDisruption_ || partisanDisruption_;
}

bool AirMine::HazardHex(const int* positions, int count, int x, int y) const {
    TRACE_OP(4, "AirMine::HazardHex");
    if (HexFlag(x, y, HexAnyContamination))
        return true;
    if (!HexFlag(x, y, HexAnyMines))
        return false;
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (counter && SetsOffMines(*counter, x, y))
            return true;
    }
    return false;
}

int AirMine::MineMoveCost(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "AirMine::MineMoveCost");
    const int level = MineLevel(*this, x, y);
    if (level == 0 || !SetsOffMines(counter, x, y))
        return 0;
    const int allowance = MovementAllowance(counter);
    return (counter.flags & CounterRail) ? allowance : level * allowance / 6;
}

bool AirMine::SetsOffMines(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "AirMine::SetsOffMines");
    if (counter.unit->flags & (UnitMineClear | UnitDemolition))
        return false;
    const bool travel = (counter.flags & CounterTravel) != 0;
    if (travel && HexHasClearer(x, y))
        return false;
    return counter.unit->mobility != MobilityHEL || !travel;
}
