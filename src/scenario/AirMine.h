#pragma once
// Air missions, anti-aircraft fire, minefields and contamination.
#include "Target.h"

// Unit lists are 1-based positions in the stack of the hex the units have entered.
class AirMine : public Target {
public:
    AirMine();
    ~AirMine() override;

    // ---- Mines, contamination and deception on the move ----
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

private:
    bool deceptionDisruption_ = false;
    bool partisanDisruption_ = false;
};
