#pragma once
// Morale, morale checks, disruption and breaking, and the fatigue that combat adds.
#include "Unknown.h"

class Fatigue : public Unknown {
public:
    Fatigue();
    ~Fatigue() override;

    void AssaultFatigue(Counter& counter, int amount, bool doubled);
    // Disrupts a sound counter, breaks a disrupted one at the fatigue limit; true when the disruption
    // is to be reported now.
    bool Disrupt(Counter& counter, int x, int y);
    void FireFatigue(Counter& counter, int amount);
    // Disrupted, unless delayed reporting hides it from the unit's own side.
    bool IsDisrupted(const Counter& counter) const;
    // The current morale, 0 at least; a hex off the map (air units) adds no contamination.
    int Morale(const Counter& counter, int x, int y, bool recovery) const;
    bool MoraleCheck(const Counter& counter, int x, int y) const;
    // A disrupted counter loses its disruption; any other loses the broken flag and is disrupted.
    void Recover(Counter& counter);
    bool RecoveryMoraleCheck(const Counter& counter, int x, int y) const;
};
