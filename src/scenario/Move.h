#pragma once
// Movement costs and checks, moving, placing and removing units, engineer commands.
#include "Spotted.h"

class Move : public Spotted {
public:
    Move();
    ~Move() override;
};
