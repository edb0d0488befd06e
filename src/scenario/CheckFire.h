#pragma once
// Fire checks: whether a unit or a group of one hex may fire at a hex or a unit, the fire limit of a
// hex, facing toward a target and the questions the fire commands ask before a fire is resolved.
#include "Move.h"

// What a fire delivers; the kinds above normal fire are alternate fire.
enum FireKind {
    FireNormal = 0,
    FirePersistentChemical = 1,
    FireNonPersistentChemical = 2,
    FireNuclear = 3,
    FireArtilleryMines = 4
};

// The per-side limit of a special weapon kind (1-3; any other kind counts artillery mines).
template <class Engine> auto KindLimit(Engine& engine, int kind) -> decltype(&engine.nuclearLimit[0]) {
    switch (kind) {
    case FirePersistentChemical:
        return engine.persistentChemicalLimit;
    case FireNonPersistentChemical:
        return engine.nonPersistentChemicalLimit;
    case FireNuclear:
        return engine.nuclearLimit;
    default:
        return engine.artilleryMineLimit;
    }
}

// Every check takes a report flag: with it a failing check writes its message into refusalText,
// without it the refusal text is left alone. Listed counters are 1-based positions in the firing hex.
class CheckFire : public Move {
public:
    CheckFire();
    ~CheckFire() override;

    // Outside the First World War always true; in it, every listed unit is direct-fire artillery.
    bool AllDirectArtillery(int x, int y, const int* positions, int count) const;
    bool AnyIndirect(int x, int y, const int* positions, int count) const;
    bool CanAttackUnit(const Counter& firer, int x1, int y1, const Counter& target, int x2, int y2,
                       bool report);
    bool CanChooseTarget(int x1, int y1, const int* positions, int count, int x2, int y2, int kind) const;
    bool CanFire(const Counter& counter, bool report);
    bool CanFireAt(const Counter& counter, int x1, int y1, const Counter& target, int x2, int y2,
                   bool report);
    bool CanFireAtUnit(const Counter& counter, int x1, int y1, const Counter& target, int x2, int y2,
                       bool sight, bool report);
    bool CanFireHex(const Counter& counter, int x1, int y1, int x2, int y2, int kind, bool report);
    bool CanFireIntoHex(const Counter& counter, int x1, int y1, int x2, int y2, bool sight, int kind,
                        bool report);
    bool CanGroupFire(int x1, int y1, const int* positions, int count, int x2, int y2, int kind, bool report);
    bool CanTargetHex(const Counter& counter, int x1, int y1, int x2, int y2, bool sight, int kind,
                      bool report);
    bool CanUseWeapon(int x, int y, const int* positions, int count, int kind) const;
    bool ExceedsHexFireLimit(int points, int x, int y) const;
    // Turns the listed counters that may turn toward the target hex.
    void FaceTarget(int x1, int y1, const int* positions, int count, int x2, int y2);
    // Checks only: the units turn when the fire is carried out, so a fire given up costs nothing.
    CharString FireCmd(int x1, int y1, const int* positions, int count, int x2, int y2, int kind);
    bool NeedsTargetChoice(const Counter& firer, int x2, int y2) const;
    // A range beyond a limit: above it when range > limit (the maximum), else below it (the minimum).
    static CharString RangeText(int range, int limit);
    void TurnToward(Counter& counter, int x1, int y1, int x2, int y2) const;

protected:
    // false; with the report flag the text becomes the verdict.
    bool Deny(bool report, const char* text);
};
