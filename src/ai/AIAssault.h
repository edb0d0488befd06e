#pragma once
// The A/I's assault decisions: the pending assault that the last pass proposed.
#include "AI.h"

class AIAssault : public AI {
public:
    AIAssault();
    ~AIAssault() override;

    // Steps of the assault stages: a proposal sets the defending hex, an empty text ends the stage.
    CharString AssaultAIFirstPass(HexPair& defending);
    CharString AssaultAISecondPass(HexPair& defending);
    // Carries the pending assault out; the report, or why it was called off.
    CharString AssaultOK(HexPair& defending);
    void ForgetAssaultProposal();

    HexPair aiDefendHex;
    CharString assaultMessage;
    // 1 attack, 2 defence: set for the organisation being deployed; only attack leaves fortified hexes.
    int assaultMode = 0;
};
