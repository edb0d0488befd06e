#pragma once
// A list of hex positions without repeats, in which the rules collect the hexes to redraw or report.
#include "Counter.h"
#include "List.h"

#include <cstdint>
#include <unordered_set>

using HexPositions = List<HexPair>;

// Adds to one list without repeats. The adder notes the hexes of the list once, and later only the
// nodes appended behind its back, so that an add costs no walk of the list. Nodes must not be removed
// from the list while the adder lives.
class HexList {
public:
    explicit HexList(HexPositions& list);

    // Appends (x, y) unless the list holds it already.
    void AddUnique(int x, int y);
    static ListNode<HexPair>* Find(const HexPositions& list, int x, int y);

private:
    // Notes the nodes appended since the last note.
    void CatchUp();
    static uint64_t Key(int x, int y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }

    HexPositions& list_;
    const ListNode<HexPair>* last_ = nullptr; // the last node noted
    std::unordered_set<uint64_t> held_;
};
