/*
 * Supplies the refusal helper, the stack lookup and the default path pricing, under which no step
 * is possible until a derived class overrides StepCost.
 */
#include "Move.h"

#include "Logging.h"

Move::Move() {
    TRACE_OP(1, "Move::Move");
}

Move::~Move() {
    TRACE_OP(1, "Move::~Move");
}

// The pointer leads into the stack's own node and dies with it.
Counter* Move::ListedCounter(int x, int y, int position) const {
    if (position < 1)
        return nullptr;
    ListNode<Counter>* node = ListNodeAt(stacks(x, y), position);
    return node ? &node->value : nullptr;
}

bool Move::Refuse(const char* text) {
    refusalText = text;
    return false;
}

bool Move::ResetPathOptions() {
    TRACE_OP(1, "Move::ResetPathOptions");
    return false;
}

int Move::StepCost(int, int, int, int) {
    TRACE_OP(4, "Move::StepCost");
    return 0;
}
