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
    // Carries the pending mission out; the report, or why it was called off; seen receives the
    // hexes a reconnaissance saw.
    CharString AirOK(HexPair& target, HexPositions& seen);
    void ForgetAirProposal();

    // ---- The parts of the choice ----
    // True when the chosen unit flies reconnaissance; airUnit 0 when no mission is flown this time.
    bool ChooseAirUnit();
    // The proposal's message; empty, with airUnit 0, when no hex qualifies.
    CharString ChooseAirTarget(bool recon);
    bool IsAirTarget(int x, int y, bool recon);
    CharString FlyRecon(HexPositions& seen);
    CharString FlyStrike();
    // The 1-based position of the counter the strike hits in the target hex.
    int StrikeUnit() const;
    // The proposed air unit, found by its unit, wherever the air list now holds it; airUnit follows
    // its place. Null when there is no proposal or the unit has left the list.
    Counter* ProposedAirCounter();

    HexPair airTargetHex;
    int airUnit = 0; // 0: no mission
    bool heavyBomber = false;
    bool airRecon = false;
    int airUnitId = -1; // the proposed air unit's id; -1: no proposal
};
