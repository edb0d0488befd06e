// The scenario's pre-orders of a side turned into A/I orders: hold orders revoked after heavy losses,
// taken objectives moved on, spent pre-orders removed, and the side's orders written to the A/I log.
#include "CompoundItem.h"
#include "Control.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

#include <algorithm>
#include <string>

namespace {

char YesNo(bool value) {
    return value ? 'Y' : 'N';
}

// A hold is a direct pre-order whose x is -1. CheckOrderLossThreshold and CheckOrderReplacement
// both clear direct when they write a new destination, so a rewritten record no longer counts as a
// hold.
bool IsHoldPreOrder(const PreOrder& preOrder) {
    return preOrder.direct && preOrder.x == -1;
}

// Another pre-order of the same formation takes over on the next turn.
bool SupersededNextTurn(const List<PreOrder>& preOrders, const PreOrder& preOrder, int turn) {
    // Records are told apart by address, so the one under test never supersedes itself. Only a
    // start on exactly the next turn counts: on turn 5 a record starting on turn 6 supersedes,
    // while one starting on turn 7 does not do so yet.
    for (const ListNode<PreOrder>* node = preOrders.head; node; node = node->next) {
        if (&node->value != &preOrder && node->value.formation == preOrder.formation &&
            node->value.startTurn == turn + 1)
            return true;
    }
    return false;
}

} // namespace

// Losses compare exactly in 64 bits; a formation id beyond the tables has nothing counted.
void Control::CheckOrderLossThreshold(int forSide, int threshold, const StrengthTables& tables,
                                      PreOrder& preOrder) {
    // The formation must not be null; SetPreOrders filters such records out before calling. The
    // method either leaves the hold alone, ends it, or rewrites the record in place as a move that
    // SetPreOrders carries out in the same pass.
    TRACE_OP(4, "Control::CheckOrderLossThreshold");
    const Item* organisation = preOrder.formation;
    const auto row = static_cast<size_t>(organisation->id);
    if (organisation->id < 0 || row >= tables.current.size() || row >= tables.full.size() ||
        row >= tables.eliminated.size())
        return;
    const Units::StrengthRow& now = tables.current[row];
    const Units::StrengthRow& whole = tables.full[row];
    int strengthClass = 0;
    // Losses are judged on one strength class only, the first in which both the current and the
    // full value are non-zero. If no class qualifies, the hold stands.
    while (strengthClass < StrengthClassCount &&
           (now.byClass[strengthClass] == 0 || whole.byClass[strengthClass] == 0))
        ++strengthClass;
    if (strengthClass == StrengthClassCount)
        return;
    // The eliminated strength is added back to the full strength to give the base. With 80 full,
    // 20 eliminated and 60 current, the total is 100 and the loss 40. A threshold of 40 keeps the
    // hold, since 4000 <= 4000, while 39 revokes it.
    const int64_t total =
        int64_t{whole.byClass[strengthClass]} + tables.eliminated[row].byClass[strengthClass];
    const int64_t lost = total - now.byClass[strengthClass];
    if (lost * 100 <= int64_t{threshold} * total)
        return;
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::CheckOrderLossThreshold",
               "%s: Turn [%d] Side [%s] Hold Order for Org [%s] [%d] Revoked Loss Threshold [%d%%] Losses "
               "Suffered [%.2lf%%]",
               "Control::CheckOrderLossThreshold", turn, SideName(forSide), organisation->name.c_str(),
               organisation->id, threshold, static_cast<double>(lost) / static_cast<double>(total) * 100.0);
    // The fallback position is taken from the formation's existing order. Without an order, or
    // with its headquarters off the map, there is nowhere to fall back to, so the pre-order ends
    // on this turn instead.
    const Order* order = OrderSet::Find(organisation, orders[forSide]);
    if (!order || !OnMap(order->hqAt.x, order->hqAt.y)) {
        preOrder.endTurn = turn;
        return;
    }
    preOrder.x = order->hqAt.x;
    preOrder.y = order->hqAt.y;
    // Clearing direct turns the hold into a timed move. With the start set to this turn and the
    // end reset to 0, SetPreOrders can work out a fresh end from the configured duration.
    preOrder.direct = false;
    preOrder.startTurn = turn;
    preOrder.endTurn = 0;
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::CheckOrderLossThreshold",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] Fallback to Parent HQ Location [%d,%d]",
               "Control::CheckOrderLossThreshold", turn, SideName(forSide), organisation->name.c_str(),
               organisation->id, preOrder.x, preOrder.y);
}

// The formation moves on to an enemy neighbour of its taken objective; without one its pre-order ends.
void Control::CheckOrderReplacement(int forSide, PreOrder& preOrder) {
    // Works on the record in place: a new destination with a restarted clock, an end on this turn,
    // or no change while the objective is not taken. Hold records pass through unchanged, because
    // their x of -1 is not on the map.
    TRACE_OP(4, "Control::CheckOrderReplacement");
    if (!ObjectiveTaken(preOrder))
        return;
    const int enemy = OtherSide(forSide);
    // The direction value doubles on each step until it equals None, so the loop depends on how
    // those constants are laid out. The first enemy-held neighbour wins, which makes the direction
    // order the order of preference.
    for (int direction = DirectionSet::Up; direction != DirectionSet::None; direction <<= 1) {
        int nx = 0;
        int ny = 0;
        // Adjacent has to run first, because it fills in nx and ny for the occupancy test and its
        // failure means there is no neighbour to look at.
        if (!Adjacent(direction, preOrder.x, preOrder.y, nx, ny) || OccupyingSide(nx, ny) != enemy)
            continue;
        preOrder.x = nx;
        preOrder.y = ny;
        preOrder.direct = false;
        preOrder.startTurn = turn;
        preOrder.endTurn = 0;
        if (qx::_loglevel >= 1)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::CheckOrderReplacement",
                   "%s: Turn [%d] Side [%s] Org [%s] [%d] Replacement Order Dest [%d,%d]",
                   "Control::CheckOrderReplacement", turn, SideName(forSide),
                   preOrder.formation->name.c_str(), preOrder.formation->id, nx, ny);
        return;
    }
    preOrder.endTurn = turn;
}

// An objective counts as taken without a unit standing on it. It must be on the map and not
// enemy-occupied, lie inside the box of the formation's order, and have a unit under the
// formation's command that can hold ground within contact range. The cheap tests come first, so
// the stacks are searched only when they pass.
bool Control::ObjectiveTaken(const PreOrder& preOrder) const {
    TRACE_OP(2, "Control::ObjectiveTaken");
    const Item* organisation = preOrder.formation;
    const int x = preOrder.x;
    const int y = preOrder.y;
    if (!organisation || !OnMap(x, y) || OccupyingSide(x, y) == OtherSide(side))
        return false;
    const Order* order = OrderSet::Find(organisation, orders[side]);
    if (!order || !order->box.Contains(x, y))
        return false;
    const int range = aiData.ContactRange[side == 1 ? 1 : 0];
    bool held = false;
    // The search window is a square in map coordinates, clipped to the map edges. With x = 1, a
    // range of 3 and a width of 40, hx runs from 0 to 4. Testing held in all three loops ends the
    // search at the first suitable unit.
    for (int hx = std::max(x - range, 0); hx <= std::min(x + range, width - 1) && !held; ++hx) {
        for (int hy = std::max(y - range, 0); hy <= std::min(y + range, height - 1) && !held; ++hy) {
            for (const ListNode<Counter>* node = stacks(hx, hy).head; node && !held; node = node->next) {
                const UnitItem* unit = node->value.unit;
                held = unit && organisation->IsUnderCommand(unit) && unit->CanHoldGround();
            }
        }
    }
    if (held && qx::_loglevel >= 1)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::ObjectiveTaken",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] Objective Taken [%d,%d]", "Control::ObjectiveTaken",
               turn, SideName(side), organisation->name.c_str(), organisation->id, x, y);
    return held;
}

// The order is given, its flags set afresh and the units under the formation's command marked; the
// formation's sub-formations without an order of their own follow it.
void Control::SetPreOrder(Item* organisation, int x, int y, bool direct, bool parent, bool expired) {
    // Recursive: SetPreOrders calls it with the formation named in a pre-order, and it calls
    // itself for sub-formations with parent set to true. An expired call still runs through,
    // because its purpose is to clear the flags here and in the sub-formations that follow.
    TRACE_OP(2, "Control::SetPreOrder");
    const int orgSide = OrderSide(organisation);
    const char* name = organisation->name.c_str();
    AddOrder(organisation, x, y, true);
    Order* order = OrderSet::Find(organisation, orders[orgSide]);
    if (order) {
        // The flags are cleared even when the order has expired. OrderDirect is left out of this
        // mask and is rewritten further down only for an order still in force.
        order->flags &= ~static_cast<uint32_t>(OrderActive | XHoldOrder | XParentOrder);
        if (qx::_loglevel >= 3)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::SetPreOrder",
                   "%s: Turn [%d] Side [%s] Unassigning All Order Flags From Org [%s] [%d]",
                   "Control::SetPreOrder", turn, SideName(orgSide), name, organisation->id);
    }
    if (order && !expired) {
        // Whether this is a hold is read from the stored order, not from x and y, so it follows
        // what AddOrder left there.
        const bool hold = !order->HasDestination();
        order->flags |= hold ? XHoldOrder : OrderActive;
        if (qx::_loglevel >= 3)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::SetPreOrder", "%s: Turn [%d] Side [%s] %s [%s] [%d]",
                   "Control::SetPreOrder", turn, SideName(orgSide),
                   hold ? "Assigning Hold Order to Org" : "Assigning AI Order to Org", name,
                   organisation->id);
        for (int hx = 0; hx < width; ++hx) {
            for (int hy = 0; hy < height; ++hy) {
                for (ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next) {
                    Counter& counter = node->value;
                    // A hold does not touch units already marked XHasAIOrder, while an active
                    // order clears XHasAIHoldOrder. An active order therefore wins whichever is
                    // processed first, and this loop never leaves a unit it marks with both flags.
                    if (!counter.unit || !organisation->IsUnderCommand(counter.unit) ||
                        (hold && (counter.workFlags & XHasAIOrder)))
                        continue;
                    counter.workFlags |= hold ? XHasAIHoldOrder : XHasAIOrder;
                    if (!hold)
                        counter.workFlags &= ~static_cast<uint32_t>(XHasAIHoldOrder);
                    if (qx::_loglevel >= 4)
                        LOG_AT(LOG_AI, false, INFO, 0, "Control::SetPreOrder",
                               "%s: Turn [%d] Side [%s] %s [%s]", "Control::SetPreOrder", turn,
                               SideName(orgSide),
                               hold ? "Assigning XHasAIHoldOrder to" : "Assigning XHasAIOrder to",
                               counter.unit->name.c_str());
                }
            }
        }
        // OrderDirect has to be masked out before it is set, since it may survive from an earlier
        // order. XParentOrder was already cleared above and only needs adding.
        order->flags = (order->flags & ~static_cast<uint32_t>(OrderDirect)) | (direct ? OrderDirect : 0u) |
                       (parent ? XParentOrder : 0u);
        if (qx::_loglevel >= 1)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::SetPreOrder",
                   "%s: Turn [%d] Side [%s] Org [%s] [%d] Dest [%d,%d] Flags [%s]", "Control::SetPreOrder",
                   turn, SideName(orgSide), name, organisation->id, order->destination.x,
                   order->destination.y, order->FlagText().c_str());
    }
    // Units have no sub-formations. This return also protects the cast below, which is valid only
    // for a CompoundItem.
    if (organisation->IsUnit())
        return;
    for (const ListNode<Item*>* node = static_cast<CompoundItem*>(organisation)->children.head; node;
         node = node->next) {
        Item* child = node->value;
        if (child->IsUnit())
            continue;
        // A sub-formation without an order inherits one only if it has a headquarters. An order
        // with no active, hold or direct flag is deleted if there is no headquarters. An order
        // with one of those flags and no XParentOrder is the sub-formation's own and stays. In the
        // remaining cases, such as an order inherited earlier, the parent's order overwrites it.
        // Where the loop continues, the levels below are not visited either.
        const Order* childOrder = OrderSet::Find(child, orders[OrderSide(child)]);
        const char* childName = child->name.c_str();
        if (!childOrder) {
            if (!child->HasHQ())
                continue;
            if (qx::_loglevel >= 3)
                LOG_AT(LOG_AI, false, INFO, 0, "Control::SetPreOrder",
                       "%s: Turn [%d] Side [%s] Org [%s] [%d] No Current Order", "Control::SetPreOrder", turn,
                       SideName(orgSide), childName, child->id);
        } else if (!(childOrder->flags & (OrderActive | XHoldOrder | OrderDirect)) && !child->HasHQ()) {
            if (qx::_loglevel >= 3)
                LOG_AT(LOG_AI, false, INFO, 0, "Control::SetPreOrder",
                       "%s: Turn [%d] Side [%s] Org [%s] [%d] Deleting Current Order Dest [%d,%d] Flags [%s]",
                       "Control::SetPreOrder", turn, SideName(orgSide), childName, child->id,
                       childOrder->destination.x, childOrder->destination.y, childOrder->FlagText().c_str());
            // The order is logged before it is deleted, and childOrder must not be used after this
            // call.
            DeleteOrder(child);
            continue;
        } else if ((childOrder->flags & (OrderActive | XHoldOrder | OrderDirect)) &&
                   !(childOrder->flags & XParentOrder)) {
            continue;
        } else if (qx::_loglevel >= 3) {
            LOG_AT(LOG_AI, false, INFO, 0, "Control::SetPreOrder",
                   "%s: Turn [%d] Side [%s] Org [%s] [%d] To [%d,%d] Parent Order", "Control::SetPreOrder",
                   turn, SideName(orgSide), childName, child->id, x, y);
        }
        // Passing true for parent marks the order as inherited, so a later call for the parent
        // formation may overwrite it instead of taking it for the sub-formation's own.
        SetPreOrder(child, x, y, direct, true, expired);
    }
}

// Records are removed as the walk passes them; the walk takes each next record before that.
void Control::SetPreOrders(int forSide) {
    // Two walks over the pre-orders. The first updates, carries out and retires the side's
    // records; the second gives a hold to formations that still have no order. The log and the
    // first-move steps come last, so they see the finished orders.
    TRACE_OP(2, "Control::SetPreOrders");
    const int slot = forSide == 1 ? 1 : 0;
    if (qx::_loglevel >= 1) {
        LOG_AT(LOG_AI, false, INFO, 0, "Control::SetPreOrders", "%s START %s", "Control::SetPreOrders",
               std::string(76, '*').c_str());
        LOG_AT(LOG_AI, false, INFO, 0, "Control::SetPreOrders", "%s: Turn [%d] Total PreOrders [%d]",
               "Control::SetPreOrders", turn, ListCount(preOrders));
    }
    StrengthTables tables;
    // Rows are indexed by item id. A negative count is raised to 0, because converting it directly
    // to size_t would ask for an enormous table.
    const auto rows = static_cast<size_t>(std::max(ob.idCount, 0));
    tables.current.resize(rows);
    tables.full.resize(rows);
    tables.eliminated.resize(rows);
    int totals[2] = {0, 0};
    // The tables are filled once, before the walk, so each hold is measured against the same
    // figures.
    MapStrengthValues(tables.current, totals);
    MapFullValues(tables.full, totals);
    EliminatedValues(tables.eliminated, totals);
    const bool attacks = forSide == side ? attackPosture : attackPostureOf[slot];
    ListNode<PreOrder>* next = nullptr;
    for (ListNode<PreOrder>* node = preOrders.head; node; node = next) {
        next = node->next;
        PreOrder& preOrder = node->value;
        // Records with a strategy of 0 or more are left alone here and in the second walk.
        if (!preOrder.formation || OrderSide(preOrder.formation) != forSide || preOrder.strategy >= 0)
            continue;
        const int threshold = aiData.HoldLossThreshold[slot];
        // These checks may rewrite the destination, start and end, so they must come before the
        // duration and expiry are worked out. A threshold of 0 or less switches the loss check
        // off.
        if (IsHoldPreOrder(preOrder) && threshold > 0)
            CheckOrderLossThreshold(forSide, threshold, tables, preOrder);
        else if (aiData.ReplaceTakenObjectives && attacks)
            CheckOrderReplacement(forSide, preOrder);
        const int duration = aiData.PreOrderDuration[slot];
        // Only a non-direct record without an end gets one, and it is stored in the record. A
        // start on turn 10 with a duration of 5 gives an end of 15; the order is in force on turns
        // 10 to 14 and expires on turn 15.
        if (preOrder.endTurn == 0 && !preOrder.direct && duration > 0)
            preOrder.endTurn = preOrder.startTurn + duration;
        const bool expired = preOrder.endTurn != 0 && turn >= preOrder.endTurn;
        if (turn < preOrder.startTurn)
            continue;
        // Expired records are passed on as well, so that the flags of their orders are cleared
        // before the record goes.
        SetPreOrder(preOrder.formation, preOrder.x, preOrder.y, preOrder.direct, false, expired);
        // A superseded record has still given its order for this turn. Only the record is dropped,
        // leaving the formation to its successor on the next turn.
        const bool superseded = !expired && SupersededNextTurn(preOrders, preOrder, turn);
        if (!expired && !superseded)
            continue;
        if (qx::_loglevel >= 1)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::SetPreOrders",
                   "%s: Turn [%d] Side [%s] Deleting PreOrder For Org [%s] Dest [%d,%d] On Turn [%d] Direct "
                   "[%c] "
                   "%s",
                   "Control::SetPreOrders", turn, SideName(forSide), preOrder.formation->name.c_str(),
                   preOrder.x, preOrder.y, preOrder.startTurn, YesNo(preOrder.direct),
                   expired ? "Order Expired" : "New Order");
        // The log call has to come first, because preOrder refers to the value inside this node.
        ListRemove(preOrders, node);
    }
    // This catches, for example, formations whose pre-order starts on a later turn. The lookup is
    // made afresh for each record, so an order added for one record is seen by later records of
    // the same formation.
    for (const ListNode<PreOrder>* node = preOrders.head; node; node = node->next) {
        const PreOrder& preOrder = node->value;
        Item* organisation = preOrder.formation;
        if (!organisation || OrderSide(organisation) != forSide || preOrder.strategy >= 0 ||
            OrderSet::Find(organisation, orders[forSide]))
            continue;
        if (qx::_loglevel >= 1)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::SetPreOrders",
                   "%s: Turn [%d] Side [%s] Missing Order For Org [%s] [%d] PreOrder Dest [%d,%d] Turn [%d] ",
                   "Control::SetPreOrders", turn, SideName(forSide), organisation->name.c_str(),
                   organisation->id, preOrder.x, preOrder.y, preOrder.startTurn);
        // The coordinates of -1 ask for a hold. Marking it as a parent order lets an order given
        // to a higher formation replace it later.
        SetPreOrder(organisation, -1, -1, true, true, false);
    }
    ShowOrders(forSide);
    // The first-move steps run only when the orders belong to the side held in the member side,
    // not when they are prepared for the other one.
    if (forSide == side) {
        FirstMove();
        FirstMoveScan();
    }
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::SetPreOrders", "%s END %s", "Control::SetPreOrders",
               std::string(78, '*').c_str());
}

// Writes one line for the assessment at log level 4 and above, and returns before computing the
// centre otherwise. The organisation must not be null; the headquarters unit may be, in which case
// its name is left out.
void Control::ShowAssessment(const Assess& assessment) const {
    TRACE_OP(4, "Control::ShowAssessment");
    if (qx::_loglevel < 4)
        return;
    const Item* organisation = assessment.organisation;
    const HexPair centre = assessment.CentreOfGravity();
    if (assessment.hq.unit)
        LOG_AT(LOG_AI, false, INFO, 0, "Control::ShowAssessment",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] HQ [%s] Loc [%d,%d] CG [%d,%d] Reinf [%c] Fixed [%c] "
               "Entrnchd [%c]",
               "Control::ShowAssessment", turn, SideName(side), organisation->name.c_str(), organisation->id,
               assessment.hq.unit->name.c_str(), assessment.hqAt.x, assessment.hqAt.y, centre.x, centre.y,
               YesNo(assessment.reinforcement), YesNo(assessment.fixed), YesNo(assessment.entrenched));
    else
        LOG_AT(LOG_AI, false, INFO, 0, "Control::ShowAssessment",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] Loc [%d,%d] CG [%d,%d] Reinf [%c] Fixed [%c] Entrnchd "
               "[%c]",
               "Control::ShowAssessment", turn, SideName(side), organisation->name.c_str(), organisation->id,
               assessment.hqAt.x, assessment.hqAt.y, centre.x, centre.y, YesNo(assessment.reinforcement),
               YesNo(assessment.fixed), YesNo(assessment.entrenched));
}

// The total counts the side's whole order list, while the lines below it follow the sequence of
// SideFormations and skip formations without an order.
void Control::ShowOrders(int forSide) const {
    TRACE_OP(4, "Control::ShowOrders");
    if (qx::_loglevel < 1)
        return;
    LOG_AT(LOG_AI, false, INFO, 0, "Control::ShowOrders", "%s: Turn [%d] Side [%s] Total Orders [%d]",
           "Control::ShowOrders", turn, SideName(forSide), ListCount(orders[forSide]));
    for (const Item* organisation : SideFormations(forSide)) {
        const Order* order = OrderSet::Find(organisation, orders[forSide]);
        if (!order)
            continue;
        const HexPair centre = order->CentreOfBox();
        const CharString flags = order->FlagText();
        // The headquarters is named only when it has a unit and its position is on the map. The
        // unit test also keeps the name lookup from dereferencing null.
        if (OnMap(order->hqAt.x, order->hqAt.y) && order->hq.unit)
            LOG_AT(LOG_AI, false, INFO, 0, "Control::ShowOrders",
                   "%s: Turn [%d] Side [%s] Org [%s] [%d] Dest [%d,%d] F0 [%d,%d] F1 [%d,%d] Flags [%s] C "
                   "[%d,%d] "
                   "HQ [%s] Loc [%d,%d]",
                   "Control::ShowOrders", turn, SideName(forSide), organisation->name.c_str(),
                   organisation->id, order->destination.x, order->destination.y, order->front0.x,
                   order->front0.y, order->front1.x, order->front1.y, flags.c_str(), centre.x, centre.y,
                   order->hq.unit->name.c_str(), order->hqAt.x, order->hqAt.y);
        else
            LOG_AT(LOG_AI, false, INFO, 0, "Control::ShowOrders",
                   "%s: Turn [%d] Side [%s] Org [%s] [%d] Dest [%d,%d] F0 [%d, %d] F1 [%d,%d] Flags [%s] C "
                   "[%d,%d]",
                   "Control::ShowOrders", turn, SideName(forSide), organisation->name.c_str(),
                   organisation->id, order->destination.x, order->destination.y, order->front0.x,
                   order->front0.y, order->front1.x, order->front1.y, flags.c_str(), centre.x, centre.y);
    }
}
