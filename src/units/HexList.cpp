/*
 * Appends hex pairs to a caller's list without repeats by keeping a set of packed coordinates
 * beside it; an add first catches up on nodes that other code appended.
 */
#include "HexList.h"

#include "Logging.h"

HexList::HexList(HexPositions& list) : list_(list) {
    TRACE_OP(4, "HexList::HexList");
    CatchUp();
}

void HexList::AddUnique(int x, int y) {
    TRACE_OP(4, "HexList::AddUnique");
    CatchUp();
    if (held_.insert(Key(x, y)).second)
        last_ = ListAppend(list_, HexPair{x, y});
}

void HexList::CatchUp() {
    // The head's prev link leads to the tail, so an unchanged list costs one comparison.
    if (!list_.head || list_.head->prev == last_)
        return;
    for (const ListNode<HexPair>* node = last_ ? last_->next : list_.head; node; node = node->next) {
        held_.insert(Key(node->value.x, node->value.y));
        last_ = node;
    }
}

ListNode<HexPair>* HexList::Find(const HexPositions& list, int x, int y) {
    TRACE_OP(4, "HexList::Find");
    for (ListNode<HexPair>* node = list.head; node; node = node->next) {
        if (node->value.x == x && node->value.y == y)
            return node;
    }
    return nullptr;
}
