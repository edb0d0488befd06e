// The events that entering a hex or flying over it sets off: anti-aircraft fire, mine and contamination
// attacks, air interdiction and the disruption of a move. The engine decides and resolves them; the
// view shows, plays and sends them. The checks run for every hex a walk enters, so they trace at tier 4.
#include "AIDriver.h"
#include "Logging.h"
#include "UnitItem.h"

#include <algorithm>
#include <vector>

namespace {

// Whether the anti-aircraft shot's firer has not fired before in this loop; a firer found again ends the
// loop with an ERROR, since nothing makes the search less likely to find it.
bool FirstShotOf(const Control& engine, const AIShot& shot, std::vector<int>& firers, const char* where) {
    const Counter* firer = engine.OnMap(shot.firing.x, shot.firing.y)
                               ? engine.CounterAt(shot.firing.x, shot.firing.y, shot.unit)
                               : nullptr;
    const int id = firer && firer->unit ? firer->unit->id : -1;
    if (id < 0)
        return true;
    for (const int seen : firers) {
        if (seen == id) {
            LOG_AT(LOG_ERROR, false, ERROR, 0, where,
                   "in %s(), the unit %d at (%d,%d) was found to fire again", where, id, shot.firing.x,
                   shot.firing.y);
            return false;
        }
    }
    firers.push_back(id);
    return true;
}

} // namespace

bool AIDriver::CheckAAFire(Counter& air, HexPair at) {
    TRACE_OP(1, "AIDriver::CheckAAFire");
    view_.AirFlies(air);
    if (!engine_.OnMap(at.x, at.y) || !air.unit || !engine_.FindAAFire(at.x, at.y, air.unit->IsHeavyAir()))
        return false;
    ResolveAAFire(air, at);
    return true;
}

bool AIDriver::CheckDisruption(const int* units, int count, HexPair at) {
    TRACE_OP(4, "AIDriver::CheckDisruption");
    const int listed = std::clamp(count, 0, AIMoveStep::MaxUnits);
    if (!engine_.OnMap(at.x, at.y) || !engine_.DisruptionRoll(units, listed, at.x, at.y))
        return false;
    DeceptionMessage(units, listed, at);
    return true;
}

// The roll also holds a mark set earlier and not yet resolved.
bool AIDriver::CheckInterdiction(HexPair at) {
    TRACE_OP(4, "AIDriver::CheckInterdiction");
    if (!engine_.OnMap(at.x, at.y) || !engine_.InterdictionRoll(at.x, at.y))
        return false;
    InterdictionAttack(at);
    return true;
}

// Mines the units did not set off still leave the marks of where they came from to clear.
bool AIDriver::CheckMines(const int* units, int count, HexPair at) {
    TRACE_OP(4, "AIDriver::CheckMines");
    if (!engine_.OnMap(at.x, at.y))
        return false;
    std::vector<int> listed(units, units + std::clamp(count, 0, AIMoveStep::MaxUnits));
    int left = static_cast<int>(listed.size());
    if (engine_.HazardHex(listed.data(), left, at.x, at.y)) {
        ResolveMineAttack(listed.data(), left, at);
        return true;
    }
    if (engine_.HexFlag(at.x, at.y, HexAnyMines | HexAnyContamination))
        view_.MinesQuiet(at);
    return false;
}

void AIDriver::DeceptionMessage(const int* units, int count, HexPair at) {
    TRACE_OP(1, "AIDriver::DeceptionMessage");
    view_.Disrupted(at, engine_.DisruptMoveReport(units, count, at.x, at.y));
}

void AIDriver::InterdictionAttack(HexPair at) {
    TRACE_OP(1, "AIDriver::InterdictionAttack");
    view_.InterdictionBegins(at);
    view_.Interdicted(at, engine_.Interdiction(at.x, at.y));
}

// A firer found again would shoot forever: the loop ends there.
void AIDriver::ResolveAAFire(Counter& air, HexPair at) {
    TRACE_OP(1, "AIDriver::ResolveAAFire");
    const bool heavy = air.unit->IsHeavyAir();
    view_.TripFireBegins();
    CharString reports;
    std::vector<int> firers;
    AIShot shot;
    shot.aa = true;
    shot.flying = true;
    do {
        shot.firing = engine_.firingHex;
        shot.target = engine_.moverHex;
        shot.unit = engine_.firingUnit;
        if (!FirstShotOf(engine_, shot, firers, "AIDriver::ResolveAAFire"))
            break;
        view_.Shot(shot);
        const CharString report = engine_.ResolveAAFire(air);
        view_.ShotResolved(shot, report);
        reports += report;
        ++shot.pass;
    } while (air.strength > 0 && engine_.FindAAFire(at.x, at.y, heavy));
    engine_.ClearAAMarks(at.x, at.y);
    view_.Reported("AA Report", reports, at);
    view_.TripFireEnds();
}

// Whether the side to move may watch the attacked units is taken before the attack may remove them.
void AIDriver::ResolveMineAttack(int* units, int& count, HexPair at) {
    TRACE_OP(1, "AIDriver::ResolveMineAttack");
    const int spotted = engine_.SpottedState(at.x, at.y);
    const int side = engine_.side;
    view_.MineAttackBegins(at);
    const CharString report = engine_.MineAttackReport(units, count, at.x, at.y);
    const bool seen = !engine_.IsAIFogOfWar(side) || spotted == 1;
    view_.MineAttacked(at, report, std::vector<int>(units, units + std::max(count, 0)), seen);
}
