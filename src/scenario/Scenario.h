#pragma once
// The turn and phase sequence, objectives, victory and the stack cursor.
#include "Ammo.h"

class Scenario : public Ammo {
public:
    Scenario();
    ~Scenario() override;
};
