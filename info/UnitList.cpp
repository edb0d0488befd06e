#include "UnitList.h"

#include "Control.h"
#include "Logging.h"

UnitList::UnitList(const Control* theEngine, QWidget* parent) : IconList(theEngine, parent) {
    TRACE_OP(2, "UnitList::UnitList");
}

const Counter* UnitList::ItemUnit(int index) const {
    TRACE_OP(4, "UnitList::ItemUnit");
    if (!engine || !engine->OnMap(hexX, hexY) || index < 0)
        return nullptr;
    // Position 0 would name the last counter: only 1 and up count from the top.
    const ListNode<Counter>* node = ListNodeAt(engine->stacks(hexX, hexY), index + 1);
    return node ? &node->value : nullptr;
}

void UnitList::SetHex(int x, int y) {
    TRACE_OP(2, "UnitList::SetHex");
    hexX = x;
    hexY = y;
    viewport()->update();
}
