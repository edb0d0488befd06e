#pragma once
// An A/I order given in the scenario: a formation's destination from a turn on.
#include <iosfwd>

class Item;
class OB;

class PreOrder {
public:
    // Far past any battle's last turn: a turn beyond it either way is damage, and turns added to one
    // stay in range.
    static constexpr int MaxTurn = 1000000;

    PreOrder();
    // No strategy or operation, not direct.
    PreOrder(Item* ordered, int targetX, int targetY, int fromTurn, int toTurn);

    // A formation id that names nothing reads as a null formation; the caller drops such an order.
    bool Read(std::istream& in, const OB& ob, int fileVersion);
    // The start turn is written negative for a direct order.
    bool Write(std::ostream& out) const;

    Item* formation = nullptr;
    int x = -1;
    int y = -1;
    int startTurn = 1;
    int strategy = -1;   // from 1; -1 none
    int operation = -1;  // from 1; -1 none
    bool direct = false; // march without regard to engagement; every hold record carries it
    int endTurn = 0;     // 0 none
};
