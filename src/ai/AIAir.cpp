/*
 * Picks one air mission at a time for the side to move and later flies it. AirAI chooses a ready
 * unit, then a hex that suits it, and keeps both as the pending proposal; AirOK carries that
 * proposal out and then clears it. The unit must be chosen before the hex, because the target test
 * reads the unit's place and bomber flag. The unit's id is what ties the two calls together, as
 * its place in the air list may shift between them.
 */
#include "AIAir.h"

#include "Logging.h"
#include "Misc.h"
#include "Random.h"
#include "UnitItem.h"

AIAir::AIAir() {
    TRACE_OP(1, "AIAir::AIAir");
}

AIAir::~AIAir() {
    TRACE_OP(1, "AIAir::~AIAir");
}

CharString AIAir::AirAI(HexPair& target, int& unit) {
    TRACE_OP(1, "AIAir::AirAI");
    target = HexPair{};
    unit = 0;
    if (!CanCallAir(false))
        return "";
    const bool recon = ChooseAirUnit();
    if (airUnit == 0)
        return "";
    const CharString message = ChooseAirTarget(recon);
    if (airUnit == 0)
        return "";
    // The scatter comes after the target is chosen, so target is copied out only once this step is
    // done.
    if (heavyBomber || IsWWI())
        ScatterTarget(airTargetHex.x, airTargetHex.y, ScatterRange());
    target = airTargetHex;
    unit = airUnit;
    if (qx::_loglevel >= 3)
        LOG_AT(LOG_AI, false, INFO, 0, "AIAir::AirAI", "%s: Turn [%d] Side [%s] Air unit %d to (%d,%d)",
               "AIAir::AirAI", turn, SideName(side), airUnit, target.x, target.y);
    return message;
}

// The unit is looked up by its id: the air list may have changed since the proposal.
CharString AIAir::AirOK(HexPair& target, HexPositions& seen) {
    TRACE_OP(1, "AIAir::AirOK");
    // Copied before ForgetAirProposal clears the hex, so the caller still learns where the mission
    // went.
    target = airTargetHex;
    if (airUnitId < 0)
        return "";
    const CharString report = airRecon ? FlyRecon(seen) : FlyStrike();
    ForgetAirProposal();
    return report;
}

// Walks the whole map and lets choice keep one qualifying hex, each equally likely. When none
// qualifies the unit is cleared too, which is how AirAI learns that there is no mission.
CharString AIAir::ChooseAirTarget(bool recon) {
    TRACE_OP(1, "AIAir::ChooseAirTarget");
    airTargetHex = HexPair{};
    RandomHolder choice;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (IsAirTarget(x, y, recon) && choice.Choose())
                airTargetHex = HexPair{x, y};
        }
    }
    if (airTargetHex.x < 0) {
        airUnit = 0;
        airUnitId = -1;
        return "";
    }
    return CharString("Air mission") + AtHexText(airTargetHex.x, airTargetHex.y).c_str();
}

bool AIAir::ChooseAirUnit() {
    TRACE_OP(1, "AIAir::ChooseAirUnit");
    airUnit = 0;
    airUnitId = -1;
    heavyBomber = false;
    airRecon = false;
    RandomHolder choice;
    const Counter* chosen = nullptr;
    int replaced = 0;
    int index = 1;
    for (const ListNode<Counter>* node = airUnits.head; node; node = node->next, ++index) {
        if (node->value.Side() == side && AirUnitReady(node->value) && choice.Choose()) {
            chosen = &node->value;
            airUnit = index;
            ++replaced;
        }
    }
    if (!chosen)
        return false;
    airRecon = chosen->unit->type == TypeRA;
    heavyBomber = chosen->unit->type == TypeHBO;
    airUnitId = chosen->unit->id;
    // Sometimes no mission is flown even though a unit was ready. replaced counts how often the
    // draw switched to a new unit, not how many were ready: at 1 the bound is 0.5, at 3 it is
    // 0.25.
    if (RandomNumber() < 1.0 / (replaced + 1)) {
        airUnit = 0;
        airUnitId = -1;
        heavyBomber = false;
    }
    return airRecon;
}

CharString AIAir::FlyRecon(HexPositions& seen) {
    TRACE_OP(1, "AIAir::FlyRecon");
    // Finding the counter also refreshes airUnit, which the mission call below passes on as the
    // place in the list.
    const Counter* air = ProposedAirCounter();
    if (!air || air->strength <= 0)
        return "Air recon mission cancelled";
    AirRecon(airUnit, airTargetHex.x, airTargetHex.y, seen);
    return testMode ? "Air Recon" : "Air recon mission performed";
}

// A hex emptied since the proposal has no counter to strike.
CharString AIAir::FlyStrike() {
    TRACE_OP(1, "AIAir::FlyStrike");
    const Counter* air = ProposedAirCounter();
    // The map test must stand before StackCount, which would otherwise be asked about a hex
    // outside the grid.
    if (!air || air->strength <= 0 || !OnMap(airTargetHex.x, airTargetHex.y) ||
        StackCount(airTargetHex.x, airTargetHex.y) == 0)
        return "Air strike mission cancelled";
    return AirStrike(airUnit, airTargetHex.x, airTargetHex.y, StrikeUnit());
}

void AIAir::ForgetAirProposal() {
    TRACE_OP(1, "AIAir::ForgetAirProposal");
    airTargetHex = HexPair{};
    airUnit = 0;
    airUnitId = -1;
    heavyBomber = false;
    airRecon = false;
}

bool AIAir::IsAirTarget(int x, int y, bool recon) {
    TRACE_OP(4, "AIAir::IsAirTarget");
    const int enemy = OtherSide(side);
    // Reconnaissance needs only a hex whose objective belongs to an enemy nation; a negative
    // nation means none. Neither units nor earlier spotting matter.
    if (recon) {
        const int nation = objectives(x, y).nation;
        return nation >= 0 && SideOfNation(nation) == enemy;
    }
    if (OccupyingSide(x, y) != enemy || AllFlyingInHex(x, y))
        return false;
    if (SpottedState(x, y) == 0 && !HexFlag(x, y, HexSpotted))
        return false;
    // A heavy bomber's target scatters later, so hexes with own units inside the scatter range are
    // ruled out.
    if (heavyBomber && SideWithinRange(x, y, ScatterRange(), side))
        return false;
    const Counter* air = AirCounter(airUnit);
    return air && CanStrikeHex(*air, x, y);
}

Counter* AIAir::ProposedAirCounter() {
    TRACE_OP(1, "AIAir::ProposedAirCounter");
    if (airUnitId < 0)
        return nullptr;
    int index = 1;
    for (ListNode<Counter>* node = airUnits.head; node; node = node->next, ++index) {
        if (node->value.unit && node->value.unit->id == airUnitId) {
            airUnit = index;
            return &node->value;
        }
    }
    return nullptr;
}

int AIAir::StrikeUnit() const {
    TRACE_OP(1, "AIAir::StrikeUnit");
    return 1 + static_cast<int>(RandomNumber() * StackCount(airTargetHex.x, airTargetHex.y));
}
