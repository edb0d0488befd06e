/*
 * Sums up one formation a counter at a time: Add grows the box, the flags, the headquarters and
 * the coordinate sums, and CentreOfGravity divides those sums by the count. Find looks an
 * organisation up in a list of such tallies.
 */
#include "Assess.h"

#include "CompoundItem.h"
#include "Logging.h"
#include "UnitItem.h"

Assess::Assess(Item* org) : organisation(org) {
    TRACE_OP(4, "Assess::Assess");
}

// The organisation's own HQ always wins; without one the first HQ met below it stands in.
void Assess::Add(const Counter& counter, int x, int y, bool isReinforcement, bool isEntrenched) {
    TRACE_OP(4, "Assess::Add");
    box.Extend(x, y);
    reinforcement = isReinforcement;
    if (!(counter.flags & CounterFixed))
        fixed = false;
    if (isEntrenched)
        entrenched = true;
    if (counter.unit && counter.unit->IsHQ() &&
        (static_cast<const Item*>(counter.unit->parent) == organisation || (hqAt.x == -1 && hqAt.y == -1))) {
        hq = counter;
        hqAt = HexPair{x, y};
    }
    ++count;
    sumX += x;
    sumY += y;
}

HexPair Assess::CentreOfGravity() const {
    if (count == 0)
        return HexPair{};
    // Integer division drops the fraction: units at x 3 and 4 give 7 / 2 = 3.
    return HexPair{sumX / count, sumY / count};
}

Assess* Assess::Find(const Item* org, const List<Assess>& list) {
    TRACE_OP(4, "Assess::Find");
    for (ListNode<Assess>* node = list.head; node; node = node->next) {
        if (node->value.organisation == org)
            return &node->value;
    }
    return nullptr;
}
