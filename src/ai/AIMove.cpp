/*
 * Keeps track of which organisation's order the A/I is moving and where the scan over it stands,
 * and writes the text that describes an action. The current order is held as an organisation id
 * and looked up again in the list of the side to move. FirstMove picks the order, then
 * FirstMoveScan places the scan from it; FirstMoveScanAll does the latter and also renews the
 * once-per-scan work. New games, loads, movement phases and edits of the orders lead back to these
 * methods.
 */
#include "AIMove.h"

#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

#include <algorithm>
#include <string>

namespace {

const char* const UnknownLocation = "Moving units at unknown location\nto hex at unknown location";

} // namespace

// No order is current yet, so the scan starts blank and the lists of orders are not touched.
AIMove::AIMove() {
    TRACE_OP(1, "AIMove::AIMove");
    FirstMoveScanAll();
}

AIMove::~AIMove() {
    TRACE_OP(1, "AIMove::~AIMove");
    ListFreeAll(defenceLine);
}

// An unseen hex gets the fixed text alone. A side under fog gets the headline without its units.
// Positions count from 1, and those that match no counter in the stack are left out; units may be
// null when count is 0.
void AIMove::ActionMessage(const char* text, const int* units, int count, int x, int y) {
    TRACE_OP(2, "AIMove::ActionMessage");
    if (!SeesHex(x, y)) {
        stepMessage = UnknownLocation;
        return;
    }
    std::string message = std::string(text) + AtHexText(x, y) + "\n";
    if (!IsAIFogOfWar(side) && OnMap(x, y)) {
        for (int each = 0; each < count; ++each) {
            const ListNode<Counter>* node = ListNodeAt(stacks(x, y), units[each]);
            if (units[each] >= 1 && node)
                message += std::string("     ") + KnownUnitText(node->value, x, y, true).c_str() + "\n";
        }
    }
    stepMessage = message.c_str();
}

void AIMove::AddNewOrder(const Order& order, bool replace) {
    TRACE_OP(2, "AIMove::AddNewOrder");
    AI::AddNewOrder(order, replace);
    // An order for the other side, or one without an organisation, leaves the scan where it is.
    if (order.organisation && OrderSide(order.organisation) == side) {
        FirstMove();
        FirstMoveScan();
    }
}

void AIMove::BridgeMessage(const int* units, int count, int x, int y) {
    TRACE_OP(2, "AIMove::BridgeMessage");
    ActionMessage("Performing bridge operations", units, count, x, y);
}

// The base goes first, because the reset ends by looking at the list of bridge commands.
void AIMove::Clear() {
    TRACE_OP(1, "AIMove::Clear");
    AI::Clear();
    ResetMoveState();
}

void AIMove::CombineMessage(const int* units, int count, int x, int y) {
    TRACE_OP(2, "AIMove::CombineMessage");
    ActionMessage("Combining units", units, count, x, y);
}

// Searching by id instead of keeping a pointer means a deleted order simply yields null. The
// result points into the list, so it must not be held across a change of the orders.
Order* AIMove::CurrentOrder() const {
    TRACE_OP(4, "AIMove::CurrentOrder");
    if (currentOrderId < 0)
        return nullptr;
    for (ListNode<Order>* node = orders[side].head; node; node = node->next) {
        if (node->value.organisation && node->value.organisation->id == currentOrderId)
            return &node->value;
    }
    return nullptr;
}

void AIMove::DamageMessage(const int* units, int count, int x, int y) {
    TRACE_OP(2, "AIMove::DamageMessage");
    ActionMessage("Attempting damage", units, count, x, y);
}

// The scan goes back to the first order whatever the base returns, even when nothing was deleted.
bool AIMove::DeleteOrder(const Item* organisation) {
    TRACE_OP(2, "AIMove::DeleteOrder");
    const bool deleted = AI::DeleteOrder(organisation);
    FirstMove();
    FirstMoveScan();
    return deleted;
}

void AIMove::DeployDeceptionMessage(int x, int y) {
    TRACE_OP(2, "AIMove::DeployDeceptionMessage");
    ActionMessage("Deploying/redeploying Deception Unit", nullptr, 0, x, y);
}

void AIMove::DigInMessage(const int* units, int count, int x, int y) {
    TRACE_OP(2, "AIMove::DigInMessage");
    ActionMessage("Units toggle Digging-In", units, count, x, y);
}

void AIMove::DigInUnitMessage(int unitId, int x, int y) {
    TRACE_OP(2, "AIMove::DigInUnitMessage");
    UnitActionMessage("Units toggle Digging-In", unitId, x, y);
}

// Takes the head of the list only; an empty list or a head without an organisation leaves no
// current order. The scan position is not touched, so FirstMoveScan has to follow.
void AIMove::FirstMove() {
    TRACE_OP(2, "AIMove::FirstMove");
    const ListNode<Order>* first = orders[side].head;
    currentOrderId = first && first->value.organisation ? first->value.organisation->id : -1;
    marchStage = MarchAdvance;
    deployMode = 0;
    if (Order* order = CurrentOrder())
        order->secondBox = BoundingBox();
}

// Works from the current order, so the order must be chosen beforehand. Without one, the scan
// position and the march point fall back to a default HexPair.
void AIMove::FirstMoveScan() {
    TRACE_OP(2, "AIMove::FirstMoveScan");
    const Order* order = CurrentOrder();
    scanPosition = HexPair{};
    if (order)
        AI::FirstScan(scanPosition, order->octant, order->box);
    marchPoint = order ? order->destination : HexPair{};
}

void AIMove::FirstMoveScanAll() {
    TRACE_OP(2, "AIMove::FirstMoveScanAll");
    FirstMoveScan();
    std::fill(std::begin(pending), std::end(pending), true);
    // The command index starts at 0 only if there is a command to try.
    bridgeCommand = aiBridgeCommands.head ? 0 : -1;
    deceptionPending = true;
}

// The counter-clockwise bordering hex decides when it is on the map and open; else the clockwise one.
bool AIMove::FlankOpen(int x, int y, int tx, int ty) const {
    TRACE_OP(4, "AIMove::FlankOpen");
    const DirectionSet toTarget(x, y, tx, ty);
    if (toTarget == DirectionSet::None)
        return false;
    // A bordering hex off the map counts as closed, so at the map's edge the other one decides
    // alone.
    int nx, ny;
    if (Adjacent(toTarget.CounterClockwise(), x, y, nx, ny) && !IsReached(nx, ny))
        return true;
    return Adjacent(toTarget.Clockwise(), x, y, nx, ny) && !IsReached(nx, ny);
}

void AIMove::InitMove() {
    TRACE_OP(1, "AIMove::InitMove");
    if (!orders[side].head || phase != MovementPhase)
        return;
    FirstMove();
    FirstMoveScanAll();
}

bool AIMove::New(std::istream& in, CharString& report, int optionalRules) {
    TRACE_OP(1, "AIMove::New");
    const bool read = AI::New(in, report, optionalRules);
    RestartWithoutOrder();
    return read;
}

CharString AIMove::NewPhase(HexPositions& reportHexes, List<int>& reinforced, List<int>& released,
                            List<int>& supplied, List<int>& withdrawn, List<int>& restoredHQs,
                            List<int>& recoveredAir) {
    TRACE_OP(1, "AIMove::NewPhase");
    // The phase is tested before and after the base call, which can change it: here it is the
    // phase being left, below the one being entered. Marks are cleared on leaving movement, and
    // the scan is set up on entering it.
    if (phase == MovementPhase) {
        ResetAIMarks();
        lastPlacedGroup = 0;
    }
    const CharString report =
        AI::NewPhase(reportHexes, reinforced, released, supplied, withdrawn, restoredHQs, recoveredAir);
    if (phase == MovementPhase) {
        FirstMove();
        FirstMoveScanAll();
    }
    return report;
}

void AIMove::NextScan() {
    TRACE_OP(4, "AIMove::NextScan");
    const Order* order = CurrentOrder();
    if (order)
        AI::NextScan(scanPosition, order->octant, order->box);
    else
        scanPosition = HexPair{};
}

bool AIMove::Read(std::istream& in) {
    TRACE_OP(1, "AIMove::Read");
    const bool read = AI::Read(in);
    // Runs even when the read failed, so no order id from the earlier game stays current.
    RestartWithoutOrder();
    return read;
}

// Clears the A/I's marks on the counters of both sides and keeps their other work flags. The cast
// comes before the complement so that the mask has the full 32 bits.
void AIMove::ResetAIMarks() {
    TRACE_OP(2, "AIMove::ResetAIMarks");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
                node->value.workFlags &= ~static_cast<uint32_t>(WorkAIMarks);
        }
    }
}

void AIMove::ResetMoveState() {
    TRACE_OP(1, "AIMove::ResetMoveState");
    ListFreeAll(defenceLine);
    lineCursor = -1;
    stepMessage = "";
    thinLine = false;
    unitsPerLineHex = 1;
    unitsSentToLineHex = 0;
    bridgeDirection = DirectionSet::None;
    tripFireSuppressed = false;
    // Comes last and also clears the order, the march stage and the last placed group.
    RestartWithoutOrder();
}

void AIMove::RestartWithoutOrder() {
    TRACE_OP(2, "AIMove::RestartWithoutOrder");
    // The id must be dropped before the scan restarts, or the scan would be placed in the old
    // order's box.
    currentOrderId = -1;
    marchStage = MarchAdvance;
    deployMode = 0;
    lastPlacedGroup = 0;
    FirstMoveScanAll();
}

void AIMove::TurnOffAI(int forSide) {
    TRACE_OP(1, "AIMove::TurnOffAI");
    if (forSide == side)
        RestartWithoutOrder();
}

// Finds the unit by id where ActionMessage goes by position in the stack. If no counter in the hex
// has that id, the headline stands alone.
void AIMove::UnitActionMessage(const char* text, int unitId, int x, int y) {
    TRACE_OP(2, "AIMove::UnitActionMessage");
    if (!SeesHex(x, y)) {
        stepMessage = UnknownLocation;
        return;
    }
    std::string message = std::string(text) + AtHexText(x, y) + "\n";
    if (!IsAIFogOfWar(side) && OnMap(x, y)) {
        for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
            if (node->value.unit && node->value.unit->id == unitId) {
                message += std::string("     ") + KnownUnitText(node->value, x, y, true).c_str() + "\n";
                break;
            }
        }
    }
    stepMessage = message.c_str();
}
