#pragma once
// Trip fire against moving units.
#include "Assault.h"

class TripFire : public Assault {
public:
    TripFire();
    ~TripFire() override;
};
