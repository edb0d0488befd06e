#pragma once
// One state touched by a path search, as the solver's blocks, state table and open list hold it.
#include "AStarGraph.h"

namespace astar {

struct PathNode {
    State state = 0;
    float fromStart = 0;
    float toGoal = 0;
    float total = 0; // NoStep when either part is NoStep
    PathNode* parent = nullptr;
    unsigned frame = 0;
    int neighbourCount = -1;
    int cacheIndex = -1;
    PathNode* next = nullptr;
    PathNode* prev = nullptr;
    bool inOpen = false;
    bool inClosed = false;

    void SetCosts(float start, float goal) {
        fromStart = start;
        toGoal = goal;
        total = start == NoStep || goal == NoStep ? NoStep : start + goal;
    }
};

} // namespace astar
