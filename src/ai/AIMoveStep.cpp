// One movement step: the pending movers, then the organisations in order, each by its march, its
// deployment or its small moves; reinforcement placement and the texts that describe moves.
#include "AIMove.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"

#include <string>

CharString AIMove::MoveAI(HexPositions& path, int* units, int& count, HexPositions& hexList,
                          int& reinforcement, DirectionSet& direction) {
    TRACE_OP(1, "AIMove::MoveAI");
    bridgeDirection = DirectionSet::None;
    tripFireSuppressed = false;
    disruptionRolled = false;
    unitsLeftMap = false;
    stepMessage = "";
    if (!MoveStepActs(path, units, count, hexList, reinforcement, direction))
        stepMessage = "";
    else if (unitsLeftMap)
        count = 0;
    return stepMessage;
}

bool AIMove::MoveStepActs(HexPositions& path, int* units, int& count, HexPositions& hexList,
                          int& reinforcement, DirectionSet& direction) {
    TRACE_OP(2, "AIMove::MoveStepActs");
    CheckBridges();
    if (ReinfMove(path, units, count, hexList, reinforcement) || AIMovePartisans(path, units, count) ||
        AIOccupyObjective(path, units, count))
        return true;
    if (AIBridgeOps(path, units, count)) {
        direction = bridgeDirection;
        return true;
    }
    if (AIDeception(path, hexList)) {
        count = 0;
        return true;
    }
    while (Order* order = CurrentOrder()) {
        if (MoveOrg(path, units, count)) {
            direction = bridgeDirection;
            return true;
        }
        PassToNextOrder(*order);
    }
    return AIMoveOffWMD(path, units, count);
}

void AIMove::MoveMessage(const int* units, int count, int x, int y) {
    TRACE_OP(3, "AIMove::MoveMessage");
    if (!SeesHex(x, y)) {
        stepMessage = "Moving units at unknown location\n";
        return;
    }
    std::string message = std::string("Moving units") + AtHexText(x, y) + "\n";
    if (!IsAIFogOfWar(side) && OnMap(x, y)) {
        for (int each = 0; each < count; ++each) {
            const ListNode<Counter>* node =
                units[each] >= 1 ? ListNodeAt(stacks(x, y), units[each]) : nullptr;
            if (node)
                message += std::string("     ") + KnownUnitText(node->value, x, y, true).c_str() + " \n";
        }
    }
    stepMessage = message.c_str();
}

bool AIMove::MoveOrg(HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(2, "AIMove::MoveOrg");
    return false;
}

bool AIMove::OrderBridge(HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(2, "AIMove::OrderBridge");
    return false;
}

void AIMove::PassToNextOrder(const Order& order) {
    TRACE_OP(3, "AIMove::PassToNextOrder");
    marchStage = MarchAdvance;
    deployMode = 0;
    thinLine = false;
    unitsPerLineHex = 1;
    const ListNode<Order>* node = orders[side].head;
    while (node && &node->value != &order)
        node = node->next;
    const ListNode<Order>* next = node ? node->next : nullptr;
    currentOrderId = next && next->value.organisation ? next->value.organisation->id : -1;
    if (Order* nextOrder = CurrentOrder())
        nextOrder->secondBox = BoundingBox();
    FirstMoveScan();
}

bool AIMove::PlaceReinforcement(Reinforce& /*group*/, HexPositions& /*path*/, int* /*units*/, int& /*count*/,
                                HexPositions& /*hexList*/, int& /*reinforcement*/) {
    TRACE_OP(3, "AIMove::PlaceReinforcement");
    return false;
}

void AIMove::RailDamageMessage(const int* units, int count, int x, int y) {
    TRACE_OP(3, "AIMove::RailDamageMessage");
    ActionMessage("Damaging rail line", units, count, x, y);
}

void AIMove::RailMessage(const int* units, int count, int x, int y) {
    TRACE_OP(3, "AIMove::RailMessage");
    ActionMessage("Units toggle Rail Mode", units, count, x, y);
}

void AIMove::ReinfMessage(const int* units, int count, int x, int y) {
    TRACE_OP(3, "AIMove::ReinfMessage");
    ActionMessage("Placing reinforcements", units, count, x, y);
}

bool AIMove::ReinfMove(HexPositions& /*path*/, int* /*units*/, int& /*count*/, HexPositions& /*hexList*/,
                       int& /*reinforcement*/) {
    TRACE_OP(2, "AIMove::ReinfMove");
    return false;
}

bool AIMove::RunSmallMoves(HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(2, "AIMove::RunSmallMoves");
    return false;
}

bool AIMove::SmallMove(HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(2, "AIMove::SmallMove");
    return false;
}

void AIMove::ToHexMessage(int x, int y) {
    TRACE_OP(3, "AIMove::ToHexMessage");
    UpdateHex(x, y);
    const std::string text =
        SeesHex(x, y) ? std::string("to hex") + AtHexText(x, y) : "to hex at unknown location";
    stepMessage = (std::string(stepMessage.c_str()) + text).c_str();
}

void AIMove::TravelMessage(const int* units, int count, int x, int y) {
    TRACE_OP(3, "AIMove::TravelMessage");
    ActionMessage("Units toggle Travel Mode", units, count, x, y);
}
