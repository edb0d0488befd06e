#pragma once
// Air missions, anti-aircraft fire, minefields and contamination.
#include "Target.h"

class AirMine : public Target {
public:
    AirMine();
    ~AirMine() override;
};
