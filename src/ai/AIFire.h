#pragma once
// The A/I's fire decisions.
#include "AIAir.h"

class AIFire : public AIAir {
public:
    AIFire();
    ~AIFire() override;
};
