#pragma once
// One node of a flood: a hex, the cost of reaching it and the node it was reached from.

struct PathHex {
    int x = -1;
    int y = -1;
    int cost = 0;
    int link = -1; // index of the node it was reached from in the same flood; -1 for the start
};
