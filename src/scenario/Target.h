#pragma once
// Fire resolution.
#include "CheckFire.h"

class Target : public CheckFire {
public:
    Target();
    ~Target() override;
};
