#pragma once
// The stock the A/I takes of one formation before it decides its orders: where its units stand, their
// centre of gravity, its headquarters, and whether it is due, fixed or dug in.
#include "Bounding.h"
#include "Counter.h"
#include "List.h"

class Item;

class Assess {
public:
    Assess() = default;
    explicit Assess(Item* org);

    void Add(const Counter& counter, int x, int y, bool isReinforcement, bool isEntrenched);
    // (-1, -1) while nothing is counted.
    HexPair CentreOfGravity() const;
    static Assess* Find(const Item* org, const List<Assess>& list);

    Item* organisation = nullptr;
    BoundingBox box;
    int reserved[4] = {0, 0, 0, 0};
    int sumX = 0;
    int sumY = 0;
    int count = 0;
    // The flag of the last unit counted.
    bool reinforcement = false;
    // Every unit counted is fixed.
    bool fixed = true;
    // Some unit counted holds a fortified hex.
    bool entrenched = false;
    Counter hq;
    HexPair hqAt;
};
