#pragma once
// The A/I's order for one organisation: where it goes or holds, where its units stand, its
// headquarters and the line it forms.
#include "Bounding.h"
#include "Counter.h"
#include "List.h"

#include <cstdint>

class Item;

class Order {
public:
    Item* organisation = nullptr;
    HexPair destination; // (-1, -1): hold where it stands
    // Every hex of the organisation's units and the entry hexes of those still due.
    BoundingBox box;
    // The same for the units that can hold a line.
    BoundingBox secondBox;
    HexPair front0;
    HexPair front1;
    Counter hq;
    HexPair hqAt;
    int octant = 0;
    uint32_t flags = 0;
};

// One side's orders; an order for a sub-formation stands before its parent's.
struct OrderSet : List<Order> {};
