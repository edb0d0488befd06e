// The boxes of the side to move's orders: where each organisation's units stand and where its
// headquarters is.
#include "AI.h"
#include "CompoundItem.h"
#include "Logging.h"
#include "UnitItem.h"

namespace {

// Only a headquarters directly under the organisation counts; that of a formation further down
// extends the box but is not taken as its HQ. The counter must have a unit, which both callers
// check first.
bool IsOwnHQ(const Counter& counter, const Item* organisation) {
    return counter.unit->IsHQ() && counter.unit->parent == organisation;
}

} // namespace

// Boxes only grow through Extend, so they have to be emptied here before a rebuild or hexes long
// abandoned would stay inside.
void AI::ClearAIBoxes() {
    TRACE_OP(2, "AI::ClearAIBoxes");
    for (ListNode<Order>* node = orders[MoverSlot()].head; node; node = node->next) {
        Order& order = node->value;
        order.box = BoundingBox();
        order.secondBox = BoundingBox();
        order.hq = Counter();
        order.hqAt = HexPair();
    }
}

void AI::MapAIBoxes() {
    TRACE_OP(2, "AI::MapAIBoxes");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OccupyingSide(x, y) == side)
                UpdateAIBoxes(x, y);
        }
    }
}

// Clearing comes first. Reinforcements come after the map, and since the last HQ found wins, one
// waiting to arrive replaces one found on the map.
void AI::RedoAIBoxes() {
    TRACE_OP(1, "AI::RedoAIBoxes");
    ClearAIBoxes();
    MapAIBoxes();
    ReinfAIBoxes();
}

// A group whose entry hex is off the map would stretch the boxes off it too; it is left out.
void AI::ReinfAIBoxes() {
    TRACE_OP(2, "AI::ReinfAIBoxes");
    for (const ListNode<Reinforce>* group = ReinforcementList(-1).head; group; group = group->next) {
        const HexPair entry = group->value.arrival;
        if (!OnMap(entry.x, entry.y))
            continue;
        // Each unit of the group is placed at the entry hex, as it has no hex of its own yet.
        for (const ListNode<Counter>* node = group->value.counters.head; node; node = node->next)
            UpdateAIBoxes(node->value, entry.x, entry.y);
    }
}

void AI::UpdateAIBox(int x, int y, Order& order) const {
    TRACE_OP(4, "AI::UpdateAIBox");
    UpdateBoxes(x, y, order.organisation, order.box, order.hq, order.hqAt, &order.secondBox);
}

// Serves callers that keep a box outside any order; the null pointer says that no second box is
// wanted.
void AI::UpdateAIBox(int x, int y, const Item* organisation, BoundingBox& box, Counter& hq,
                     HexPair& hqAt) const {
    TRACE_OP(4, "AI::UpdateAIBox");
    UpdateBoxes(x, y, organisation, box, hq, hqAt, nullptr);
}

void AI::UpdateAIBoxes(const Counter& counter, int x, int y) {
    TRACE_OP(4, "AI::UpdateAIBoxes");
    if (!counter.unit)
        return;
    // Goes through all orders without stopping at a match, because organisations nest: a unit
    // under a division and its corps extends the boxes of both if both have orders.
    for (ListNode<Order>* node = orders[MoverSlot()].head; node; node = node->next) {
        Order& order = node->value;
        if (!InOrgOfSide(order.organisation, counter))
            continue;
        order.box.Extend(x, y);
        if (IsSecondBoxUnit(counter))
            order.secondBox.Extend(x, y);
        if (IsOwnHQ(counter, order.organisation)) {
            // This is a copy of the counter as it stands now; later changes to the unit show only
            // after another update.
            order.hq = counter;
            order.hqAt = HexPair{x, y};
        }
    }
}

// Adds the hex to what the boxes already cover, so after a move the hex left behind stays inside
// until RedoAIBoxes.
void AI::UpdateAIBoxes(int x, int y) {
    TRACE_OP(4, "AI::UpdateAIBoxes");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
        UpdateAIBoxes(node->value, x, y);
}

// Works for one organisation over a whole stack. When none of its units is in the hex, the box, hq
// and hqAt keep the values the caller passed in, so the caller must start them off cleared.
void AI::UpdateBoxes(int x, int y, const Item* organisation, BoundingBox& box, Counter& hq, HexPair& hqAt,
                     BoundingBox* secondBox) const {
    TRACE_OP(4, "AI::UpdateBoxes");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        const Counter& counter = node->value;
        if (!counter.unit || !InOrgOfSide(organisation, counter))
            continue;
        box.Extend(x, y);
        if (secondBox && IsSecondBoxUnit(counter))
            secondBox->Extend(x, y);
        if (IsOwnHQ(counter, organisation)) {
            hq = counter;
            hqAt = HexPair{x, y};
        }
    }
}
