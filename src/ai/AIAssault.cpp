#include "AIAssault.h"

#include "Logging.h"

AIAssault::AIAssault() {
    TRACE_OP(1, "AIAssault::AIAssault");
}

AIAssault::~AIAssault() {
    TRACE_OP(1, "AIAssault::~AIAssault");
}

CharString AIAssault::AssaultAIFirstPass(HexPair& /*defending*/) {
    TRACE_OP(1, "AIAssault::AssaultAIFirstPass");
    return "";
}

CharString AIAssault::AssaultAISecondPass(HexPair& /*defending*/) {
    TRACE_OP(1, "AIAssault::AssaultAISecondPass");
    return "";
}

// Without a proposal there is nothing to carry out.
CharString AIAssault::AssaultOK(HexPair& defending) {
    TRACE_OP(1, "AIAssault::AssaultOK");
    defending = aiDefendHex;
    AssaultReset();
    return "Assault cancelled";
}

void AIAssault::ForgetAssaultProposal() {
    TRACE_OP(1, "AIAssault::ForgetAssaultProposal");
    aiDefendHex = HexPair{};
    assaultMessage = "";
    assaultMode = 0;
}
