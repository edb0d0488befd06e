// The small moves of an organisation's units in a hex: ships, units stranded in water, supply, rail,
// fallbacks, single hexes worth taking, travel and rail mode, helicopters and digging in.
#include "AIMove.h"
#include "Logging.h"
#include "Random.h"

bool AIMove::LandOnObjective(int /*x*/, int /*y*/, HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(4, "AIMove::LandOnObjective");
    return false;
}

bool AIMove::LeaveWater(int /*x*/, int /*y*/, HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(4, "AIMove::LeaveWater");
    return false;
}

bool AIMove::MoveOneUnit(int /*x*/, int /*y*/, int /*tx*/, int /*ty*/, HexPositions& /*path*/, int* /*units*/,
                         int& /*count*/) {
    TRACE_OP(4, "AIMove::MoveOneUnit");
    return false;
}

bool AIMove::MoveRail(int /*x*/, int /*y*/, HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(4, "AIMove::MoveRail");
    return false;
}

bool AIMove::NavalMove(int /*x*/, int /*y*/, HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(4, "AIMove::NavalMove");
    return false;
}

HexPair AIMove::NavalStep(int /*x*/, int /*y*/, bool /*allowEqual*/) const {
    TRACE_OP(4, "AIMove::NavalStep");
    return HexPair{};
}

bool AIMove::NeighbourWorthTaking(int /*x*/, int /*y*/, int /*nx*/, int /*ny*/) const {
    TRACE_OP(4, "AIMove::NeighbourWorthTaking");
    return false;
}

bool AIMove::RailDamageMove(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::RailDamageMove");
    return false;
}

bool AIMove::ShouldDigIn(int x, int y) const {
    TRACE_OP(4, "AIMove::ShouldDigIn");
    const int slot = side == 1 ? 1 : 0;
    const int low = aiData.DigInLow[slot];
    const int high = aiData.DigInHigh[slot];
    const int near = danger(x, y);
    if (near <= low)
        return false;
    if (near >= high)
        return true;
    return RandomNumber() * (high - low) > near - low;
}

bool AIMove::SmallDigIn(int /*x*/, int /*y*/, HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(4, "AIMove::SmallDigIn");
    return false;
}

bool AIMove::SmallFallback(int /*x*/, int /*y*/, HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(4, "AIMove::SmallFallback");
    return false;
}

bool AIMove::SmallTravel(int /*x*/, int /*y*/, HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(4, "AIMove::SmallTravel");
    return false;
}

bool AIMove::SupplyMoves(int /*x*/, int /*y*/, HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(4, "AIMove::SupplyMoves");
    return false;
}

bool AIMove::SupplyUnitMove(int /*position*/, HexPositions& /*path*/, int /*x*/, int /*y*/) {
    TRACE_OP(3, "AIMove::SupplyUnitMove");
    return false;
}
