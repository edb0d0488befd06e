#pragma once
// Assault planning, odds and resolution.
#include "AirMine.h"

class Assault : public AirMine {
public:
    Assault();
    ~Assault() override;
};
