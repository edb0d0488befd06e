// Deployment of an organisation at its destination: the choice between attack and defence, the walk
// over its box, the line units' hexes and the defence line.
#include "AIMove.h"
#include "Logging.h"

bool AIMove::AttackDeploy(HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(3, "AIMove::AttackDeploy");
    return false;
}

bool AIMove::AttackDeploy(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::AttackDeploy");
    return false;
}

bool AIMove::AttackHexOK(int /*x*/, int /*y*/, int /*tx*/, int /*ty*/) const {
    TRACE_OP(4, "AIMove::AttackHexOK");
    return false;
}

bool AIMove::AttackLine(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::AttackLine");
    return false;
}

bool AIMove::AttackRanged(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::AttackRanged");
    return false;
}

bool AIMove::BehindRiver(int /*x*/, int /*y*/) const {
    TRACE_OP(4, "AIMove::BehindRiver");
    return false;
}

bool AIMove::BestLineHex(HexPair& /*out*/, int /*x*/, int /*y*/, const DirectionSet /*directions*/[3],
                         MobilitySet /*mobilities*/) {
    TRACE_OP(3, "AIMove::BestLineHex");
    return false;
}

void AIMove::ChooseDeployMode() {
    TRACE_OP(3, "AIMove::ChooseDeployMode");
}

bool AIMove::DefendDeploy(HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(3, "AIMove::DefendDeploy");
    return false;
}

bool AIMove::DefendDeploy(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::DefendDeploy");
    return false;
}

bool AIMove::DefendLine(int /*position*/, int /*x*/, int /*y*/, HexPositions& /*path*/) {
    TRACE_OP(3, "AIMove::DefendLine");
    return false;
}

int AIMove::DefensiveValue(int /*x*/, int /*y*/) const {
    TRACE_OP(4, "AIMove::DefensiveValue");
    return 0;
}

bool AIMove::DeployOrg(HexPositions& /*path*/, int* /*units*/, int& /*count*/) {
    TRACE_OP(2, "AIMove::DeployOrg");
    return false;
}

void AIMove::FindAttackHex(int /*x*/, int /*y*/, HexPair& /*target*/) {
    TRACE_OP(3, "AIMove::FindAttackHex");
}

bool AIMove::HoldObjectiveHex(int /*x*/, int /*y*/) const {
    TRACE_OP(4, "AIMove::HoldObjectiveHex");
    return false;
}

void AIMove::LayoutDefense() {
    TRACE_OP(3, "AIMove::LayoutDefense");
}

int AIMove::NearestSide(int /*x*/, int /*y*/) const {
    TRACE_OP(4, "AIMove::NearestSide");
    return -1;
}

bool AIMove::NextLineHex(HexPair& /*out*/, int /*x*/, int /*y*/, int /*tx*/, int /*ty*/,
                         MobilitySet /*mobilities*/) {
    TRACE_OP(3, "AIMove::NextLineHex");
    return false;
}

bool AIMove::OnDefenceLine(int /*x*/, int /*y*/) const {
    TRACE_OP(4, "AIMove::OnDefenceLine");
    return false;
}

bool AIMove::OverlooksEnemy(int /*x*/, int /*y*/) const {
    TRACE_OP(4, "AIMove::OverlooksEnemy");
    return false;
}
