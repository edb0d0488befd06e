#pragma once
// Least-cost paths.
#include "Scenario.h"

class MinPath : public Scenario {
public:
    MinPath();
    ~MinPath() override;
};
