#pragma once
// The A/I's air decisions: the pending air mission that the last step proposed.
#include "AIAssault.h"

class AIAir : public AIAssault {
public:
    AIAir();
    ~AIAir() override;

    // The air stage's step: a proposal sets the target hex and the air unit's 1-based place in the
    // list of air units; an empty text ends the stage.
    CharString AirAI(HexPair& target, int& unit);
    // Carries the pending mission out; the report, or why it was called off; spotted receives the
    // hexes a reconnaissance saw.
    CharString AirOK(HexPair& target, HexPositions& spotted);
    void ForgetAirProposal();

    HexPair airTargetHex;
    int airUnit = 0; // 0: no mission
    bool heavyBomber = false;
};
