#include "AirMine.h"

#include "Logging.h"
#include "UnitItem.h"

AirMine::AirMine() {
    TRACE_OP(1, "AirMine::AirMine");
}

AirMine::~AirMine() {
    TRACE_OP(1, "AirMine::~AirMine");
}

int AirMine::MineMoveCost(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "AirMine::MineMoveCost");
    if (!HexFlag(x, y, HexAnyMines) || !SetsOffMines(counter, x, y))
        return 0;
    if (counter.flags & CounterRail)
        return MovementAllowance(counter);
    const int level = HexFlag(x, y, HexMines3) ? 6 : HexFlag(x, y, HexMines2) ? 4 : 2;
    return level * MovementAllowance(counter) / 6;
}

bool AirMine::SetsOffMines(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "AirMine::SetsOffMines");
    constexpr uint32_t ClearsOrDemolishes = 0x2 | 0x800;
    if (counter.unit->flags & ClearsOrDemolishes)
        return false;
    const bool travel = (counter.flags & CounterTravel) != 0;
    if (travel && HexHasClearer(x, y))
        return false;
    return counter.unit->mobility != MobilityHEL || !travel;
}
