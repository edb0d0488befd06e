#pragma once
// The A/I's air decisions.
#include "AIAssault.h"

class AIAir : public AIAssault {
public:
    AIAir();
    ~AIAir() override;
};
