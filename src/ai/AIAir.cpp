#include "AIAir.h"

#include "Logging.h"

AIAir::AIAir() {
    TRACE_OP(1, "AIAir::AIAir");
}

AIAir::~AIAir() {
    TRACE_OP(1, "AIAir::~AIAir");
}

CharString AIAir::AirAI(HexPair& /*target*/, int& /*unit*/) {
    TRACE_OP(1, "AIAir::AirAI");
    return "";
}

// Without a proposal there is nothing to carry out.
CharString AIAir::AirOK(HexPair& target, HexPositions& /*spotted*/) {
    TRACE_OP(1, "AIAir::AirOK");
    target = airTargetHex;
    return "Air strike mission cancelled";
}

void AIAir::ForgetAirProposal() {
    TRACE_OP(1, "AIAir::ForgetAirProposal");
    airTargetHex = HexPair{};
    airUnit = 0;
    heavyBomber = false;
}
