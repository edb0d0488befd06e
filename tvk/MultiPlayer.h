#pragma once
// One player of a network game; the first of a side's list commands the side. The organisations are
// ids in the order of battle, looked up when used: a battle read again never leaves a player holding
// what it freed.
#include "CharString.h"
#include "List.h"

#include <algorithm>
#include <cstdint>
#include <vector>

struct MultiPlayer {
    static constexpr int DoneFlag = 1;

    uint32_t id = 0;
    CharString name;
    std::vector<int> organisations;
    int flags = 0; // DoneFlag: done with the phase

    bool Holds(int organisation) const {
        return std::find(organisations.begin(), organisations.end(), organisation) != organisations.end();
    }
};
