/*
 * Keeps one list of orders per side and answers what the fog of war lets be seen. An order is
 * filed under the side of its organisation's nation, and a subordinate's order goes before that of
 * an organisation containing it. Clearing, starting or reading a scenario and changing the phase
 * first run the scenario's own step, then FirstScan, so the scan works on the new state.
 * Visibility is looked up in the spotted grid of the side opposite the hidden one.
 */
#include "AI.h"

#include "Item.h"
#include "Logging.h"
#include "Misc.h"

AI::AI() {
    TRACE_OP(1, "AI::AI");
    AllocateAll();
    FirstScan();
}

AI::~AI() {
    TRACE_OP(1, "AI::~AI");
    FreeAll();
}

void AI::AddNewOrder(const Order& order, bool replace) {
    TRACE_OP(2, "AI::AddNewOrder");
    // Tested before OrderSide, which reads the organisation's nation without a check of its own.
    if (order.box.IsEmpty() || !order.organisation)
        return;
    OrderSet& set = orders[OrderSide(order.organisation)];
    for (ListNode<Order>* node = set.head; node; node = node->next) {
        Order& old = node->value;
        if (old.organisation == order.organisation) {
            // Without replace, the order already standing for this organisation wins and the new
            // one is dropped.
            if (!replace)
                return;
            // Both flags are read before the assignment overwrites the old order. A hold carries
            // over when neither order has a destination and, as tested below, the new one is not
            // active; the parent flag carries over in every case.
            const bool keepHold =
                !old.HasDestination() && (old.flags & XHoldOrder) && !order.HasDestination();
            const bool parent = (old.flags & XParentOrder) != 0;
            old = order;
            if (keepHold && !(old.flags & OrderActive)) {
                old.flags |= XHoldOrder;
                if (qx::_loglevel >= 1)
                    LOG_AT(LOG_AI, false, INFO, 0, "AI::AddNewOrder",
                           "%s: Turn [%d] Side [%s] Assigning XHoldOrder", "AI::AddNewOrder", turn,
                           SideName(side));
            }
            if (parent) {
                old.flags |= XParentOrder;
                if (qx::_loglevel >= 1)
                    LOG_AT(LOG_AI, false, INFO, 0, "AI::AddNewOrder",
                           "%s: Turn [%d] Side [%s] Assigning XParentOrder", "AI::AddNewOrder", turn,
                           SideName(side));
            }
            return;
        }
        // If A contains B and the list holds A, an order for B makes it B, A. An organisation
        // contained in none of those listed goes to the end.
        if (old.organisation && old.organisation->Contains(order.organisation)) {
            ListInsertBefore(set, node, order);
            return;
        }
    }
    ListAppend(set, order);
}

void AI::Clear() {
    TRACE_OP(1, "AI::Clear");
    Scenario::Clear();
    FirstScan();
}

bool AI::DeleteOrder(const Item* organisation) {
    TRACE_OP(2, "AI::DeleteOrder");
    return organisation && OrderSet::Delete(organisation, orders[OrderSide(organisation)]);
}

bool AI::ForcesInHex(int x, int y) const {
    TRACE_OP(4, "AI::ForcesInHex");
    if (!Column::ForcesInHex(x, y))
        return false;
    // Forces in a hex with no occupying side are reported as they are; those of a side under fog
    // count only where the other side has spotted the hex.
    const int occupier = OccupyingSide(x, y);
    return occupier < 0 || !IsAIFogOfWar(occupier) || spotted[OtherSide(occupier)](x, y) == 1;
}

// No side (an objective of no nation, an empty hex) is neither played by the A/I nor hidden.
bool AI::IsAIControlled(int forSide) const {
    // The range test comes first so that a side such as -1 never indexes the array.
    return (forSide == 0 || forSide == 1) && aiOn[forSide] != 0;
}

bool AI::IsAIFogOfWar(int forSide) const {
    return (forSide == 0 || forSide == 1) && fogOfWar[forSide];
}

bool AI::New(std::istream& in, CharString& report, int optionalRules) {
    TRACE_OP(1, "AI::New");
    const bool read = Scenario::New(in, report, optionalRules);
    // This and the scan run even when the scenario failed to read; the caller still gets that
    // result.
    aiData.Read(aiFile.c_str());
    FirstScan();
    return read;
}

CharString AI::NewPhase(HexPositions& reportHexes, List<int>& reinforced, List<int>& released,
                        List<int>& supplied, List<int>& withdrawn, List<int>& restoredHQs,
                        List<int>& recoveredAir) {
    TRACE_OP(1, "AI::NewPhase");
    const CharString report =
        Scenario::NewPhase(reportHexes, reinforced, released, supplied, withdrawn, restoredHQs, recoveredAir);
    FirstScan();
    return report;
}

int AI::OrderSide(const Item* organisation) {
    return SideOfNation(organisation->nation);
}

bool AI::Read(std::istream& in) {
    TRACE_OP(1, "AI::Read");
    const bool read = Scenario::Read(in);
    aiData.Read(aiFile.c_str());
    FirstScan();
    return read;
}

// The map may have changed size whether or not the read succeeded.
bool AI::ReadModuleData() {
    TRACE_OP(1, "AI::ReadModuleData");
    const bool read = Column::ReadModuleData();
    // Storage is only allocated here; the scan comes with the next Clear, New, Read or NewPhase.
    AllocateAll();
    return read;
}

bool AI::SeesHex(int x, int y) const {
    TRACE_OP(4, "AI::SeesHex");
    // Without fog for the current side every position counts as seen, even one off the map; with
    // fog, OnMap guards the grid lookup.
    if (!IsAIFogOfWar(side))
        return true;
    return OnMap(x, y) && spotted[OtherSide(side)](x, y) == 1;
}
