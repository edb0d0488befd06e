#pragma once
// The A/I's tuning per side.

class AIData {
public:
    // [0] side 0, [1] side 1.
    int ContactRange[2] = {3, 3};
    int FrontRange[2] = {8, 8};
};
