#pragma once
// Fire checks.
#include "Move.h"

class CheckFire : public Move {
public:
    CheckFire();
    ~CheckFire() override;
};
