#include "HexList.h"

#include "Logging.h"

void HexList::AddUnique(HexPositions& list, int x, int y) {
    TRACE_OP(1, "HexList::AddUnique");
    if (!Find(list, x, y))
        ListAppend(list, HexPair{x, y});
}

ListNode<HexPair>* HexList::Find(const HexPositions& list, int x, int y) {
    TRACE_OP(1, "HexList::Find");
    for (ListNode<HexPair>* node = list.head; node; node = node->next) {
        if (node->value.x == x && node->value.y == y)
            return node;
    }
    return nullptr;
}
