#pragma once
// The supply grid and isolated units.
#include "TripFire.h"

class Isolation : public TripFire {
public:
    Isolation();
    ~Isolation() override;
};
