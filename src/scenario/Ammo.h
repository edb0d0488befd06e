#pragma once
// Ammunition, fuel, command and recovery.
#include "Isolation.h"

class Ammo : public Isolation {
public:
    Ammo();
    ~Ammo() override;
};
