#pragma once
// The A/I's assault decisions: the pending assault that the last pass proposed.
#include "AI.h"

#include <vector>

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

    // ---- The parts of the plan ----
    void AddToAssault(int ax, int ay, int dx, int dy);
    // Switches the attackers that join only in travel mode; false when the rules refuse one.
    bool ApplyTravel();
    bool ApplyTravelAt(int x, int y);
    bool BeachNearby() const;
    bool CanAttackFrom(int ax, int ay, int dx, int dy) const;
    bool OddsGood();
    // The judgement of OddsGood on odds already known; adds the odds line to the message.
    bool OddsGood(double odds);
    // The odds the planned assault needs: the mean attacker loss over the mean defender loss.
    double OddsThreshold();
    // True when the odds test passes and at least one unit is committed.
    bool PlanAssault(int x, int y);

    HexPair aiDefendHex;
    CharString assaultMessage;
    // 1 attack, 2 defence: set for the organisation being deployed; only attack leaves fortified hexes.
    int assaultMode = 0;

private:
    // One pass over the map; the first pass takes only stacks whose units are all impaired.
    CharString AssaultPass(bool impairedOnly, HexPair& defending);
    // Cancels the planned assault and keeps its hex from being proposed again in the stage.
    void CallOff();
    bool CalledOff(int x, int y) const;

    // The defending hexes whose assault was called off in this stage.
    std::vector<HexPair> calledOff_;
    bool warnedThreshold_ = false;
};
