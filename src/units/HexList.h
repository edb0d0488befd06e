#pragma once
// A list of hex positions without repeats, in which the rules collect the hexes to redraw or report.
#include "Counter.h"
#include "List.h"

using HexPositions = List<HexPair>;

class HexList {
public:
    // Appends (x, y) unless the list holds it already.
    static void AddUnique(HexPositions& list, int x, int y);
    static ListNode<HexPair>* Find(const HexPositions& list, int x, int y);
};
