// The A/I's scheduled bridge commands, engineers for bridges, partisans, objectives, the move-off from
// contaminated hexes and deception units.
#include "AIMove.h"
#include "Logging.h"

bool AIMove::AIBridgeBuild(const AIBridgeCommand& /*command*/, HexPositions& /*path*/, int* /*units*/,
                           int& /*count*/) {
    TRACE_OP(3, "AIMove::AIBridgeBuild");
    return false;
}

bool AIMove::AIBridgeDamage(const AIBridgeCommand& /*command*/, HexPositions& /*path*/, int* /*units*/,
                            int& /*count*/) {
    TRACE_OP(3, "AIMove::AIBridgeDamage");
    return false;
}

bool AIMove::AIBridgeOps(HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(2, "AIMove::AIBridgeOps");
    return false;
}

bool AIMove::AIBridgeOrder(const AIBridgeCommand& /*command*/, HexPositions& /*path*/, int* /*units*/,
                           int& /*count*/) {
    TRACE_OP(3, "AIMove::AIBridgeOrder");
    return false;
}

bool AIMove::AIBridgeRemove(const AIBridgeCommand& /*command*/, HexPositions& /*path*/, int* /*units*/,
                            int& /*count*/) {
    TRACE_OP(3, "AIMove::AIBridgeRemove");
    return false;
}

bool AIMove::AIClosestUnit(int /*x*/, int /*y*/, int /*leastDanger*/, HexPair& /*hex*/,
                           int& /*position*/) const {
    TRACE_OP(3, "AIMove::AIClosestUnit");
    return false;
}

bool AIMove::AIDeception(HexPositions& /*path*/, HexPositions& /*hexList*/) {
    TRACE_OP(2, "AIMove::AIDeception");
    return false;
}

bool AIMove::AIMoveOffWMD(HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(2, "AIMove::AIMoveOffWMD");
    return false;
}

bool AIMove::AIMovePartisans(HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(2, "AIMove::AIMovePartisans");
    return false;
}

bool AIMove::AIOccupyObjective(HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(2, "AIMove::AIOccupyObjective");
    return false;
}

bool AIMove::BridgeUnderWay(int /*x*/, int /*y*/, DirectionSet /*direction*/) {
    TRACE_OP(4, "AIMove::BridgeUnderWay");
    return false;
}

void AIMove::CheckBridges() {
    TRACE_OP(2, "AIMove::CheckBridges");
}

bool AIMove::DeployDeceptionTo(const Counter& /*counter*/, int /*x*/, int /*y*/, HexPositions& /*hexList*/,
                               bool /*redeploy*/) {
    TRACE_OP(3, "AIMove::DeployDeceptionTo");
    return false;
}

bool AIMove::DeployDeceptionUnits(int /*x*/, int /*y*/, HexPositions& /*hexList*/) {
    TRACE_OP(4, "AIMove::DeployDeceptionUnits");
    return false;
}

bool AIMove::EngineerBridge(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::EngineerBridge");
    return false;
}

HexPair AIMove::FindAmbushHex(int /*x*/, int /*y*/, const UnitItem& /*unit*/) {
    TRACE_OP(3, "AIMove::FindAmbushHex");
    return HexPair{};
}

bool AIMove::FindEngineer(const Item* /*organisation*/, int /*x*/, int /*y*/, int& /*position*/,
                          HexPair& /*hex*/, bool /*bridgeOnly*/) const {
    TRACE_OP(3, "AIMove::FindEngineer");
    return false;
}

bool AIMove::FindOrgEngineer(int /*x*/, int /*y*/, int& /*position*/, HexPair& /*hex*/) const {
    TRACE_OP(3, "AIMove::FindOrgEngineer");
    return false;
}

bool AIMove::HasActiveOrder(const Counter& /*counter*/) const {
    TRACE_OP(4, "AIMove::HasActiveOrder");
    return false;
}

bool AIMove::HexBridgeWork(int /*x*/, int /*y*/) const {
    TRACE_OP(4, "AIMove::HexBridgeWork");
    return false;
}

bool AIMove::IsFreeEngineer(const Item* /*organisation*/, const Counter& /*counter*/, int /*x*/, int /*y*/,
                            bool /*bridgeOnly*/, bool /*away*/) const {
    TRACE_OP(4, "AIMove::IsFreeEngineer");
    return false;
}

bool AIMove::NearFriendlyBridge(int /*x*/, int /*y*/, int /*nx*/, int /*ny*/) const {
    TRACE_OP(3, "AIMove::NearFriendlyBridge");
    return false;
}

bool AIMove::OrgBridgeTest() const {
    TRACE_OP(3, "AIMove::OrgBridgeTest");
    return false;
}

bool AIMove::SameHexside(int /*qx*/, int /*qy*/, DirectionSet /*qDirection*/, int /*px*/, int /*py*/,
                         DirectionSet /*pDirection*/) const {
    TRACE_OP(4, "AIMove::SameHexside");
    return false;
}

bool AIMove::Superseded(const AIBridgeCommand& /*command*/) const {
    TRACE_OP(4, "AIMove::Superseded");
    return false;
}
