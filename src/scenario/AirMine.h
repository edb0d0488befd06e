#pragma once
// Air missions, anti-aircraft fire, minefields and contamination.
#include "Target.h"

class AirMine : public Target {
public:
    AirMine();
    ~AirMine() override;

    // The movement points the hex's mines cost the counter: 0 when none or when it does not set them off.
    int MineMoveCost(const Counter& counter, int x, int y) const;
    bool SetsOffMines(const Counter& counter, int x, int y) const;
};
