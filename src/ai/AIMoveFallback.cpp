// Falling back from the enemy, combining weak units in a hex and helicopters escaping or landing.
#include "AIMove.h"
#include "Logging.h"

bool AIMove::AutoCombine(int /*x*/, int /*y*/, HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(4, "AIMove::AutoCombine");
    return false;
}

bool AIMove::CombineInHex(int& /*position*/, int /*x*/, int /*y*/) {
    TRACE_OP(3, "AIMove::CombineInHex");
    return false;
}

bool AIMove::Fallback(int /*x*/, int /*y*/, int* /*units*/, int /*count*/, int /*distance*/,
                      HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::Fallback");
    return false;
}

bool AIMove::HelicopterEscape(HexPositions& /*path*/, int* /*units*/, int& /*count*/, int /*x*/, int /*y*/) {
    TRACE_OP(4, "AIMove::HelicopterEscape");
    return false;
}

bool AIMove::HelicopterTakeOff(int /*x*/, int /*y*/, HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(4, "AIMove::HelicopterTakeOff");
    return false;
}

bool AIMove::HexSurrounded(int /*x*/, int /*y*/) const {
    TRACE_OP(4, "AIMove::HexSurrounded");
    return false;
}
