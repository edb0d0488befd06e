#pragma once
// The A/I's fire decisions: the pending fire that the last step proposed and the artillery mine
// shots of the phase.
#include "AIAir.h"

class AIFire : public AIAir {
public:
    AIFire();
    ~AIFire() override;

    // A fire stage's step (mode 0 to 5): a proposal sets the firing and target hexes, the firing
    // unit's 1-based stack position and whether the target is a helicopter in flight; an empty text
    // ends the stage.
    CharString FireAI(int mode, HexPair& firing, HexPair& target, int& unit, bool& flying);
    // Carries the pending fire out; the report.
    CharString FireOK(HexPair& firing, HexPair& target);
    void ForgetFireProposal();

    HexPair aiFiringHex;
    HexPair aiTargetHex;
    int aiFiringUnit = 0;
    int aiTargetUnit = 0;
    // -1 until the phase's mine shots are counted, then the shots still to fire.
    int minesToFire = -1;
    bool mineShot = false;
    CharString fireMessage;
};
