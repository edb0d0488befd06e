#pragma once
// Fire resolution: fire values with their modifiers, loss draws, morale, disruption, breaking,
// elimination and retreat, special weapons, bridge damage by engineers and the fire flash.
#include "CheckFire.h"
#include "ItemTables.h"

#include <string>
#include <vector>

enum FireResultCode {
    ResultNone = 0,
    ResultFatigue = 1,
    ResultDisrupted = 2,
    ResultBroken = 3,
    ResultEliminated = 4
};

// What one fire did: the losses by strength class and the worst result code.
struct FireTally {
    int losses[StrengthClassCount] = {};
    int result = ResultNone;

    void Clear() { *this = FireTally(); }
};

// The parts of a fire value the report names.
struct FireNotes {
    bool missileExperience = false; // "GM eff"
    bool thermalSights = false;     // "TIS"
};

// Firing hex first, then the target hex; listed counters are 1-based positions in the firing hex.
class Target : public CheckFire {
public:
    Target();
    ~Target() override;

    using Fatigue::MoraleCheck;

    // The fire-flash marker the map view animates: (-1, -1) for a hex not shown.
    struct Flash {
        DirectionSet firerDisplay = 1;
        HexPair from;
        DirectionSet targetDisplay = 1;
        HexPair to;
    };

    CharString damageText;
    Flash flash;
    FireTally tally;

    // Assumes the checks allowed the fire; the listed units turn toward the target first.
    CharString Fire(int x1, int y1, int x2, int y2, const int* positions, int count, int targetPosition,
                    int kind);
    CharString FireI(int x1, int y1, int x2, int y2, const int* positions, int count, Counter* target,
                     bool fullEffect, FireTally& into);
    CharString CalcFire(int x1, int y1, int x2, int y2, const int* positions, int count,
                        const Counter& target, bool fullEffect, int& loss, bool& moraleFailed,
                        int& fatigueGain);
    // 0 when the unit cannot hurt the target.
    int FireValue(const Counter& firer, int x1, int y1, const Counter& target, int x2, int y2, int range,
                  bool fullEffect, FireNotes* notes = nullptr);
    // True when the loss shakes the unit: one draw.
    bool MoraleCheck(const Counter& counter, int loss) const;
    static CharString ResultText(const FireTally& result);
    CharString ChemicalI(Counter& target, int x, int y, FireTally& into, int kind, double factor);
    // "" or the damage text; foiled tells a deception or partisan unit stopped the attempt.
    CharString DamageX(int x, int y, const int* positions, int count, int direction, bool& foiled);
    // True when the attempt was made; refusals and the foiled message go into damageText.
    bool DamageI(int x, int y, const int* positions, int count, int direction, bool& foiled);
    void SetFlash(const int* positions, int count, int x1, int y1, int x2, int y2, int targetPosition);
    void SetFlashAt(DirectionSet firerDisplay, int x1, int y1, DirectionSet targetDisplay, int x2, int y2);
    Counter* CounterAt(int x, int y, int position) const;
    // The positions of the units firing with the one at the position; their number.
    int FireGroup(int x1, int y1, int x2, int y2, int position, std::vector<int>& positions);

    // ---- Parts of the resolution the air, mine, assault and trip-fire layers share ----
    // The anti-aircraft value of a unit against a flying helicopter; at least 1.
    int AAFireValue(const Counter& aa, int ax, int ay, const Counter& helicopter, int x, int y) const;
    void AfterFire(int x1, int y1, const int* positions, int count);
    CharString AltFire(int x1, int y1, int x2, int y2, const int* positions, int count, int kind);
    int BridgeStrength(int x, int y, int direction) const;
    bool BridgeDamageFoiled(int x, int y, int engineerSide);
    // loss is adjusted (a small unit may be wiped out) and capped at the strength.
    void ClassifyFireResult(const Counter& target, int& loss, bool moraleFailed, int fatigueGain,
                            FireTally& into) const;
    int CountFireLossDraw(const Counter& firer, int value, int modifier) const;
    int DefenseValue(const Counter& target, int x, int y) const;
    void DegradeFortification(int x, int y);
    int ElevationModifier(int x1, int y1, int x2, int y2) const;
    bool FireAtWholeHex(int x1, int y1, const int* positions, int count, const Counter& target, int x2,
                        int y2) const;
    int FireLossDraw(int value, int modifier, int targetSide) const;
    // Applies the loss and the fatigue, eliminates or retreats; the target may be gone afterwards.
    CharString FireResult(Counter& target, int x, int y, int loss, bool moraleFailed, int fatigueGain,
                          bool retreat = true);
    CharString FireResultText(Counter& target, int x, int y, int loss, bool moraleFailed, int fatigueGain,
                              bool& gone);
    int FirerModifier(const Counter& firer, int x1, int y1, const Counter& target, int x2, int y2) const;
    int HexsideModifier(const Counter& target, int x1, int y1, int x2, int y2) const;
    bool PickRetreatHex(const Counter& counter, int x, int y, int& rx, int& ry);
    void ReleaseWeapons(int firingSide);
    CharString Retreat(Counter& target, int x, int y);
    void RubbleEffects(int x, int y, int value, int modifier);
    bool TakesPart(const Counter& firer, bool fullEffect) const;
    int TargetHexModifier(const Counter& target, int x, int y) const;
    static double WholeStackFactor(const Counter& target);

protected:
    // The fire line of one unit with its modifier token.
    std::string FireLine(const Counter& firer, int value, int modifier, const Counter& target, int x2, int y2,
                         bool direct, const FireNotes& notes) const;
    // Moves the units off a damaged full-hex bridge, or eliminates them when no hex can take them.
    void ClearBridgeHex(int x, int y, int direction);
    void UseWeapon(Counter& firer, int kind, int x2, int y2);

private:
    mutable int warnedMaxStacking_ = -1;
    mutable int warnedRangeEffect_ = -1;
};
