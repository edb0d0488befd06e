#pragma once
// Air missions, anti-aircraft fire, minefields and contamination.
#include "Target.h"

#include <vector>

// Unit lists are 1-based positions in the stack of the hex the units have entered.
class AirMine : public Target {
public:
    AirMine();
    ~AirMine() override;

    // ---- Mines, contamination and deception on the move ----
    // The attacks on the listed units that entered a mined or contaminated hex; the list loses the
    // units that are no longer in the hex (positions compacted, count lowered).
    CharString ChemicalAttack(int* positions, int& count, int x, int y);
    CharString MineAttack(int* positions, int& count, int x, int y, int level);
    CharString MineAttackReport(int* positions, int& count, int x, int y);
    // The lines of one unit; the counter may be gone afterwards.
    CharString ResolveMine(Counter& counter, int x, int y, int level, FireTally& into);
    // The text for the marks that DisruptionRoll set, which it clears; the listed units in travel mode
    // that are not flying lose their movement and are disrupted.
    CharString DisruptMoveReport(const int* positions, int count, int x, int y);
    // Sets the marks: an enemy deception unit or partisan in range disrupts a move in travel mode.
    bool DisruptionRoll(const int* positions, int count, int x, int y);
    // Entering the hex triggers an attack: it is contaminated, or some listed unit sets its mines off.
    bool HazardHex(const int* positions, int count, int x, int y) const;
    // The movement points the hex's mines cost the counter; 0 when none.
    int MineMoveCost(const Counter& counter, int x, int y) const;
    bool SetsOffMines(const Counter& counter, int x, int y) const;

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
    // ---- Air side (end) ----

private:
    // The listed counters, taken before an attack changes the stack.
    std::vector<Counter*> TakeListed(const int* positions, int count, int x, int y) const;
    // Rewrites the list with the current positions of the taken counters still in the hex.
    void KeepPresent(const std::vector<Counter*>& taken, int* positions, int& count, int x, int y) const;

    bool deceptionDisruption_ = false;
    bool partisanDisruption_ = false;
    // Air side
    mutable int warnedInterdictionStacking_ = -1;
};
