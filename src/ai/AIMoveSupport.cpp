// Deployment of the units that support a line: engineers, reconnaissance, anti-tank, helicopters,
// artillery and headquarters, with the searches for their hexes.
#include "AIMove.h"
#include "ItemTables.h"
#include "Logging.h"
#include "UnitItem.h"

#include <algorithm>

bool AIMove::ATMovement(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::ATMovement");
    return false;
}

bool AIMove::ArtMovement(int /*position*/, int /*x*/, int /*y*/, int /*tx*/, int /*ty*/,
                         HexPositions& /*path*/, int /*limit*/) {
    TRACE_OP(3, "AIMove::ArtMovement");
    return false;
}

int AIMove::ArtSafety(const UnitItem& unit) const {
    TRACE_OP(4, "AIMove::ArtSafety");
    const int contact = aiData.ContactRange[side == 1 ? 1 : 0];
    const int half = unit.softRange / 2;
    return half > contact ? half : std::min(unit.softRange, contact);
}

bool AIMove::AttackSupporting(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::AttackSupporting");
    return false;
}

bool AIMove::BridgeEngineerMove(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::BridgeEngineerMove");
    return false;
}

bool AIMove::DamageDitch(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::DamageDitch");
    return false;
}

bool AIMove::DefendBridgeMove(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::DefendBridgeMove");
    return false;
}

bool AIMove::DefendSupporting(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::DefendSupporting");
    return false;
}

bool AIMove::DitchOps(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::DitchOps");
    return false;
}

HexPair AIMove::FindATPosition(int /*x*/, int /*y*/) const {
    TRACE_OP(3, "AIMove::FindATPosition");
    return HexPair{};
}

bool AIMove::FindClosestUnit(int /*x*/, int /*y*/, HexPair& /*out*/) const {
    TRACE_OP(3, "AIMove::FindClosestUnit");
    return false;
}

HexPair AIMove::FindSoftTarget(int /*x*/, int /*y*/) const {
    TRACE_OP(3, "AIMove::FindSoftTarget");
    return HexPair{};
}

bool AIMove::FindStandoffHex(int /*limit*/, int /*x*/, int /*y*/, HexPair& /*out*/) const {
    TRACE_OP(3, "AIMove::FindStandoffHex");
    return false;
}

bool AIMove::FindSupplyTarget(int /*x*/, int /*y*/, HexPair& /*out*/) const {
    TRACE_OP(3, "AIMove::FindSupplyTarget");
    return false;
}

bool AIMove::FindUnloadHex(int /*limit*/, const int* /*units*/, int /*count*/, int /*tx*/, int /*ty*/,
                           int /*x*/, int /*y*/, HexPair& /*out*/) {
    TRACE_OP(3, "AIMove::FindUnloadHex");
    return false;
}

bool AIMove::HQMovement(int /*position*/, int /*x*/, int /*y*/, int /*tx*/, int /*ty*/,
                        HexPositions& /*path*/, int /*safety*/) {
    TRACE_OP(3, "AIMove::HQMovement");
    return false;
}

int AIMove::HQSafety(const UnitItem& unit) const {
    TRACE_OP(4, "AIMove::HQSafety");
    return std::max(unit.softRange / 2, aiData.ContactRange[side == 1 ? 1 : 0]);
}

bool AIMove::HasATUnit(int x, int y) const {
    TRACE_OP(4, "AIMove::HasATUnit");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        if (node->value.unit->type == TypeAT)
            return true;
    }
    return false;
}

bool AIMove::HasTruckUnit(int x, int y) const {
    TRACE_OP(4, "AIMove::HasTruckUnit");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        if (node->value.unit->mobility == MobilityTRK)
            return true;
    }
    return false;
}

bool AIMove::HelicopterMove(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::HelicopterMove");
    return false;
}

bool AIMove::LeaveBeach(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::LeaveBeach");
    return false;
}

bool AIMove::MineClearMove(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::MineClearMove");
    return false;
}

bool AIMove::NearestSupply(int /*x*/, int /*y*/, int /*tx*/, int /*ty*/) const {
    TRACE_OP(4, "AIMove::NearestSupply");
    return false;
}
