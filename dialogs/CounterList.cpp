/*
 * Copies a linked list of counters into a vector, so that a row number leads straight to its
 * counter.
 */
#include "CounterList.h"

#include "Logging.h"

CounterList::CounterList(const Control* theEngine, const List<Counter>& counters, QWidget* parent)
    : IconList(theEngine, parent) {
    TRACE_OP(1, "CounterList::CounterList");
    for (const ListNode<Counter>* node = counters.head; node; node = node->next)
        counters_.push_back(node->value);
}

CounterList::~CounterList() = default;

bool CounterList::IsItemGreyed(int) const {
    return false;
}

// An index outside the copy, such as -1 for no row, gives null.
const Counter* CounterList::ItemUnit(int index) const {
    return index >= 0 && index < static_cast<int>(counters_.size()) ? &counters_[static_cast<size_t>(index)]
                                                                    : nullptr;
}
