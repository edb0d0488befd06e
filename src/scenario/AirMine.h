#pragma once
// Air missions, anti-aircraft fire, minefields and contamination.
#include "Target.h"

class AirMine : public Target {
public:
    AirMine();
    ~AirMine() override;

    // ---- Air side: air missions, interdiction, interception and anti-aircraft fire (begin) ----
    // Air units are addressed by their 1-based place in the air-unit list; checkers write the refusal
    // text, the entries named ...Cmd return "" or a copy of it.

    // Set by InterdictionRoll, cleared by Interdiction.
    bool interdictionMark = false;

    CharString AAFire(int ax, int ay, int aaPosition, int x, int y, Counter& helicopter);
    Counter* AirCounter(int airIndex) const;
    CharString AirMissionCmd();
    void AirRecon(int airIndex, int x, int y, HexPositions& seen);
    CharString AirStrike(int airIndex, int x, int y, int targetPosition);
    bool AirUnitReady(const Counter& air) const;
    // Out: the loss, whether morale failed and the fatigue gained; an interdiction may also cost the
    // target movement.
    CharString CalcBomb(int x, int y, int airIndex, Counter& target, bool interdiction, int& loss,
                        bool& moraleFailed, int& fatigueGain);
    bool CanCallAir(bool singleUseOnly);
    bool CanFlyNow(const UnitItem& unit) const;
    // Heavy bombers, and every strike in the First World War, may drift off the hex.
    bool CanStrike(int airIndex, int& x, int& y);
    bool CanStrikeHex(const Counter& air, int x, int y);
    bool HexInSAMCover(int x, int y, int samSide) const;
    bool Intercepted(bool& byAircraft, int x, int y, bool halvedOutsideModern);
    CharString Interdiction(int x, int y);
    bool InterdictionRoll(int x, int y);
    int PickInterdictionAir() const;
    // 0 unseen, 1 spotted, 2 detected only.
    int ReconRoll(const Counter& air, int cx, int cy, int x, int y) const;
    static int ScatterRange();
    void ScatterTarget(int& x, int& y, int range) const;
    CharString StrikeCmd(int airIndex, int& x, int& y);
    CharString StrikeUnit(int airIndex, int x, int y, Counter* target, FireTally& into);

private:
    mutable int warnedInterdictionStacking_ = -1;
    // ---- Air side (end) ----
};
