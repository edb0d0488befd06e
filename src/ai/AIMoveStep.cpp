// One movement step: the pending movers, then the organisations in order, each by its march, its
// deployment or its small moves; reinforcement placement and the texts that describe moves.
#include "AIMove.h"
#include "GameEvents.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"

#include <algorithm>
#include <string>
#include <vector>

CharString AIMove::MoveAI(HexPositions& path, int* units, int& count, HexPositions& hexList,
                          int& reinforcement, DirectionSet& direction) {
    TRACE_OP(2, "AIMove::MoveAI");
    // These members collect results during one step. They are reset first so that a bridge, a roll
    // or a departure from the previous step is not reported again.
    bridgeDirection = DirectionSet::None;
    tripFireSuppressed = false;
    disruptionRolled = false;
    unitsLeftMap = false;
    stepMessage = "";
    // Failed attempts can leave text behind, so a step without an action clears it. When units
    // left the map the count drops to zero, as their positions no longer name counters there.
    if (!MoveStepActs(path, units, count, hexList, reinforcement, direction))
        stepMessage = "";
    else if (unitsLeftMap)
        count = 0;
    return stepMessage;
}

// Performs at most one action per call, trying the sources in a fixed order and stopping at the
// first that acts. The current order is left as it is after an action, so the next call resumes
// with the same organisation.
bool AIMove::MoveStepActs(HexPositions& path, int* units, int& count, HexPositions& hexList,
                          int& reinforcement, DirectionSet& direction) {
    TRACE_OP(2, "AIMove::MoveStepActs");
    CheckBridges();
    if (ReinfMove(path, units, count, hexList, reinforcement) || AIMovePartisans(path, units, count) ||
        AIOccupyObjective(path, units, count))
        return true;
    if (AIBridgeOps(path, units, count)) {
        // Direction is written only here and after an organisation's move; other actions leave the
        // caller's value untouched.
        direction = bridgeDirection;
        return true;
    }
    if (AIDeception(path, hexList)) {
        // A deception reports hexes but no moved units.
        count = 0;
        return true;
    }
    // An organisation keeps its turn until it has nothing left to do. PassToNextOrder then selects
    // another one or none, and none ends the loop.
    while (Order* order = CurrentOrder()) {
        if (MoveOrg(path, units, count)) {
            direction = bridgeDirection;
            return true;
        }
        PassToNextOrder(*order);
    }
    // Reached only when no organisation is left to move.
    return AIMoveOffWMD(path, units, count);
}

void AIMove::MoveMessage(const int* units, int count, int x, int y) {
    TRACE_OP(3, "AIMove::MoveMessage");
    // A hex the viewer cannot see gets a text without coordinates or units, so the message gives
    // nothing away.
    if (!SeesHex(x, y)) {
        stepMessage = "Moving units at unknown location\n";
        return;
    }
    std::string message = std::string("Moving units") + AtHexText(x, y) + "\n";
    // Units are named only when fog of war is off for the AI side.
    if (!IsAIFogOfWar(side) && OnMap(x, y)) {
        for (int each = 0; each < count; ++each) {
            // Positions count from 1; smaller values and positions past the end of the stack are
            // left out of the text.
            const ListNode<Counter>* node =
                units[each] >= 1 ? ListNodeAt(stacks(x, y), units[each]) : nullptr;
            if (node)
                message += std::string("     ") + KnownUnitText(node->value, x, y, true).c_str() + " \n";
        }
    }
    stepMessage = message.c_str();
}

// Tries march, deployment and small moves in that order and returns at the first that acts. False
// tells MoveStepActs that this organisation is finished and the next may follow.
bool AIMove::MoveOrg(HexPositions& path, int* units, int& count) {
    TRACE_OP(2, "AIMove::MoveOrg");
    const Order* order = CurrentOrder();
    if (!order)
        return false;
    const char* name = order->organisation ? order->organisation->name.c_str() : "";
    const int id = order->organisation ? order->organisation->id : -1;
    const HexPair to = order->destination;
    // A hold order or a destination of -1 skips march and deployment. Setting mode 2 also opens
    // the wider set of fallback reasons in SmallFallback.
    if ((order->flags & XHoldOrder) || to.x == -1 || to.y == -1) {
        deployMode = 2;
        if (qx::_loglevel >= 3)
            LOG_AT(LOG_AI, false, INFO, 0, "AIMove::MoveOrg",
                   "%s: Turn [%d] Side [%s] Org [%s] [%d] Has Hold Order", "AIMove::MoveOrg", turn,
                   SideName(side), name, id);
    } else {
        if (deployMode == 0 && marchStage != MarchDone && qx::_loglevel >= 3)
            LOG_AT(LOG_AI, false, INFO, 0, "AIMove::MoveOrg",
                   "%s: Turn [%d] Side [%s] Org [%s] [%d] Dest [%d,%d] MARCH", "AIMove::MoveOrg", turn,
                   SideName(side), name, id, to.x, to.y);
        if (MarchOrg(path, units, count))
            return true;
        // A march that failed may have written a message already; it must not be carried into what
        // follows.
        stepMessage = "";
        if (qx::_loglevel >= 3)
            LOG_AT(LOG_AI, false, INFO, 0, "AIMove::MoveOrg",
                   "%s: Turn [%d] Side [%s] Org [%s] [%d] Dest [%d,%d] DEPLOY", "AIMove::MoveOrg", turn,
                   SideName(side), name, id, to.x, to.y);
        if (DeployOrg(path, units, count))
            return true;
    }
    // Both branches arrive here, so holding organisations and those with nothing left to march or
    // deploy share the small moves.
    if (!SmallMove(path, units, count))
        return false;
    if (qx::_loglevel >= 3)
        LOG_AT(LOG_AI, false, INFO, 0, "AIMove::MoveOrg",
               "%s: Turn [%d] Side [%s] Org [%s] [%d] Dest [%d,%d] Small Move Desc [%s]", "AIMove::MoveOrg",
               turn, SideName(side), name, id, to.x, to.y, FlatMessage(stepMessage.c_str()).c_str());
    return true;
}

// Once per scan: a bridge engineer of the organisation goes to a destination on a river crossing and
// bridges it there.
bool AIMove::OrderBridge(HexPositions& path, int* units, int& count) {
    TRACE_OP(2, "AIMove::OrderBridge");
    if (!pending[PendingBridgeAtDestination])
        return false;
    // Cleared before any other check, so a refusal further down also uses up the attempt and the
    // search for an engineer is not repeated in every step.
    pending[PendingBridgeAtDestination] = false;
    const Order* order = CurrentOrder();
    if (!order)
        return false;
    HexPair to = order->destination;
    // The destination must be a river crossing held by this side without a laid bridge.
    if (!OnMap(to.x, to.y) || !HexHasRiverCrossing(to.x, to.y) || OccupyingSide(to.x, to.y) != side ||
        HexHasLaidBridge(to.x, to.y) || OrgBridgeTest())
        return false;
    int position = 0;
    HexPair at;
    if (!FindOrgEngineer(to.x, to.y, position, at))
        return false;
    Counter* engineer = ListedCounter(at.x, at.y, position);
    if (!engineer)
        return false;
    // The mark keeps SmallDigIn from digging the engineer in while it is wanted for the bridge.
    engineer->workFlags |= XAIAssigned;
    units[0] = position;
    count = 1;
    const bool there = at.x == to.x && at.y == to.y;
    // An engineer elsewhere marches to the destination unless that hex's spotted state is 1. March
    // gets its own array, so units[0] keeps the position in the starting hex.
    if (!there && SpottedState(to.x, to.y) != 1) {
        int moving[1] = {position};
        return March(at.x, at.y, to, moving, 1, path);
    }
    // Travel mode has to end first, and that is a whole step's action; EngineerBridge is not
    // called in the same step.
    if (there && (engineer->flags & CounterTravel))
        return DeTruck(position, to.x, to.y, path, false);
    // An engineer that is already plotted or has a bridge is not given the job a second time.
    if (there && !(engineer->flags & (CounterPlotted | CounterHasBridge)))
        return EngineerBridge(position, to.x, to.y, path);
    return false;
}

// An organisation with a second order further down the set is moved by its first one only: the scan
// passes over the later ones, so it always reaches the end of the set.
void AIMove::PassToNextOrder(const Order& order) {
    TRACE_OP(3, "AIMove::PassToNextOrder");
    // March and deployment progress belong to one organisation. Without this reset the next one
    // would start in the middle of its predecessor's stages.
    marchStage = MarchAdvance;
    deployMode = 0;
    thinLine = false;
    unitsPerLineHex = 1;
    const ListNode<Order>* node = orders[side].head;
    // If the order is no longer in the set, node ends as null, the loop below does not run and the
    // scan finishes with no current order.
    while (node && &node->value != &order)
        node = node->next;
    currentOrderId = -1;
    for (const ListNode<Order>* next = node ? node->next : nullptr; next; next = next->next) {
        if (!next->value.organisation)
            continue;
        currentOrderId = next->value.organisation->id;
        // CurrentOrder resolves the id just set, so this asks whether the id leads back to this
        // very order. With orders for A, B and A again, going on from B finds the first A instead
        // of the last, which is therefore rejected.
        if (CurrentOrder() == &next->value)
            break;
        currentOrderId = -1;
    }
    if (Order* nextOrder = CurrentOrder())
        nextOrder->secondBox = BoundingBox();
    FirstMoveScan();
}

// The group placed last is known by its id, however its node is freed: a group made later at the same
// address is another group. It is forgotten at each Movement phase and with each battle.
bool AIMove::PlaceReinforcement(Reinforce& group, HexPositions& path, int* units, int& count,
                                HexPositions& hexList, int& reinforcement) {
    TRACE_OP(3, "AIMove::PlaceReinforcement");
    // A group may hold more counters than a step reports: the placement writes all their positions.
    std::vector<int> placed(static_cast<size_t>(std::max(1, ListCount(group.counters))));
    int placedCount = 0;
    HexPair hex;
    if (!PlaceI(group, placed.data(), placedCount, hex, hexList))
        return false;
    // Only as many positions as the caller's array holds are reported. Were the limit 10 and 12
    // counters placed, 10 would be reported, while the reaction check below still covers all 12.
    count = std::min(placedCount, MaxStepUnits);
    std::copy(placed.begin(), placed.begin() + count, units);
    ReinfMessage(units, count, hex.x, hex.y);
    ListAppend(path, hex);
    ReactionCheck(placed.data(), placedCount, hex.x, hex.y);
    UpdateAIBoxes(hex.x, hex.y);
    List<Reinforce>& list = ReinforcementList(side);
    // The 1-based place in the list is counted before the group can be removed, because removal
    // would shift the numbering.
    int position = 1;
    ListNode<Reinforce>* node = list.head;
    while (node && &node->value != &group) {
        node = node->next;
        ++position;
    }
    // A group placed over several steps reports its position once: third in the list, it gives 3
    // the first time and 0 when it is placed again directly afterwards.
    reinforcement = group.id == lastPlacedGroup ? 0 : position;
    lastPlacedGroup = group.id;
    // Removing the emptied group frees its node, so the group reference must not be used below
    // this point. Its id has already been stored.
    if (node && !node->value.counters.head)
        ListRemove(list, node);
    GameEvents::Instance().Post(GameEvents::Reinforced, this);
    return true;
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

bool AIMove::ReinfMove(HexPositions& path, int* units, int& count, HexPositions& hexList,
                       int& reinforcement) {
    TRACE_OP(2, "AIMove::ReinfMove");
    if (!IsAIControlled(side) || !pending[PendingReinforcements])
        return false;
    // Each step starts again at the head of the list, so a group with counters left over is tried
    // again.
    for (ListNode<Reinforce>* node = ReinforcementList(side).head; node; node = node->next) {
        ClearHexMessage(true);
        // Returning at once matters for more than speed: a successful placement may have removed
        // this node, and going on to node->next would read freed memory.
        if (PlaceReinforcement(node->value, path, units, count, hexList, reinforcement))
            return true;
    }
    // Reached only when no group could be placed; later steps then skip the list until the flag is
    // set again.
    pending[PendingReinforcements] = false;
    return false;
}

bool AIMove::RunSmallMoves(HexPositions& path, int* units, int& count) {
    TRACE_OP(2, "AIMove::RunSmallMoves");
    const Order* order = CurrentOrder();
    if (!order || order->box.IsEmpty())
        return false;
    // A copy, so the bounds of the scan stay fixed even if a move changes the order's box.
    const BoundingBox box = order->box;
    // The box may reach past the map: -2 to 60 on a map 50 wide is scanned from 0 to 49.
    for (int x = std::max(0, box.xmin); x <= std::min(width - 1, box.xmax); ++x) {
        for (int y = std::max(0, box.ymin); y <= std::min(height - 1, box.ymax); ++y) {
            bool endScan = false;
            if (SmallMovesAt(x, y, path, units, count, endScan))
                return true;
            // Ends the scan of the box without an action, so SmallMove still gives OrderBridge its
            // chance.
            if (endScan)
                return false;
        }
    }
    return false;
}

bool AIMove::SmallMove(HexPositions& path, int* units, int& count) {
    TRACE_OP(2, "AIMove::SmallMove");
    if (!IsAIControlled(side))
        return false;
    return RunSmallMoves(path, units, count) || OrderBridge(path, units, count);
}

// The small moves of one hex of the box in their order; a lone HQ next to the enemy or in its works
// ends the scan of the box (endScan).
bool AIMove::SmallMovesAt(int x, int y, HexPositions& path, int* units, int& count, bool& endScan) {
    TRACE_OP(4, "AIMove::SmallMovesAt");
    if (!stacks(x, y).head)
        return false;
    // The order is the priority, and the first routine that acts ends the step. Those on this list
    // run before any unit is sent to a neighbouring objective or supply source.
    if (AutoCombine(x, y, path, units, count) || NavalMove(x, y, path, units, count) ||
        LeaveWater(x, y, path, units, count) || SupplyMoves(x, y, path, units, count) ||
        MoveRail(x, y, path, units, count) || HelicopterEscape(path, units, count, x, y) ||
        SmallFallback(x, y, path, units, count))
        return true;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        if (Adjacent(d, x, y, nx, ny) && NeighbourWorthTaking(x, y, nx, ny) &&
            MoveOneUnit(x, y, nx, ny, path, units, count))
            return true;
    }
    HexPair closest;
    if (AllHQ(x, y) && StackCount(x, y) == 1 && FindClosestUnit(x, y, closest)) {
        // Danger is read at the closest unit's hex, the fortification flags at the HQ's own.
        // Either one stops the scan, so hexes later in the box get no small moves in this step.
        if (danger(closest.x, closest.y) == 1 ||
            (HexFlag(x, y, HexAnyFortification) && !HexFlag(x, y, HexVacated))) {
            endScan = true;
            return false;
        }
        if (MoveOneUnit(x, y, closest.x, closest.y, path, units, count))
            return true;
    }
    // Mode changes and digging in come last, when no unit in the hex has found a move to make.
    return SmallTravel(x, y, path, units, count) || LandOnObjective(x, y, path, units, count) ||
           HelicopterTakeOff(x, y, path, units, count) || SmallDigIn(x, y, path, units, count);
}

// Appends to the text MoveMessage has written, so it has to be called after it. It also refreshes
// the hex before asking whether it is seen, so it does more than compose text.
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
