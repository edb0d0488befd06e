#include "AIFire.h"

#include "Logging.h"

AIFire::AIFire() {
    TRACE_OP(1, "AIFire::AIFire");
}

AIFire::~AIFire() {
    TRACE_OP(1, "AIFire::~AIFire");
}

CharString AIFire::FireAI(int mode, HexPair& /*firing*/, HexPair& /*target*/, int& /*unit*/,
                          bool& /*flying*/) {
    TRACE_OP(1, "AIFire::FireAI");
    mineShot = false;
    if (mode == 4)
        minesToFire = -1;
    return "";
}

// Without a proposal there is nothing to carry out.
CharString AIFire::FireOK(HexPair& firing, HexPair& target) {
    TRACE_OP(1, "AIFire::FireOK");
    firing = aiFiringHex;
    target = aiTargetHex;
    return "";
}

void AIFire::ForgetFireProposal() {
    TRACE_OP(1, "AIFire::ForgetFireProposal");
    aiFiringHex = HexPair{};
    aiTargetHex = HexPair{};
    aiFiringUnit = 0;
    aiTargetUnit = 0;
    minesToFire = -1;
    mineShot = false;
    fireMessage = "";
}
