#pragma once
// The A/I's movement by organisation and order.
#include "AIFire.h"

class AIMove : public AIFire {
public:
    AIMove();
    ~AIMove() override;
};
