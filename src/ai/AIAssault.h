#pragma once
// The A/I's assault decisions.
#include "AI.h"

class AIAssault : public AI {
public:
    AIAssault();
    ~AIAssault() override;
};
