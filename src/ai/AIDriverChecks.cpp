// The driver's continuation and what follows the actions it carries out: trip fire at the action's
// hex and at an assault's attackers, the demolition display, reinforcement arrivals and the part of a
// move the side to move may watch.
#include "AIDriver.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

#include <cstring>

namespace {

constexpr const char* Triggered = "Demolition Triggered";
constexpr const char* NotTriggered = "Demolition not Triggered";

bool IsHexPair(HexPair hex) {
    return hex.x != -1 && hex.y != -1;
}

bool IsAssault(int stage) {
    return stage == StageAssaultFirstPass || stage == StageAssaultSecondPass || stage == StagePlayerAssault;
}

} // namespace

void AIDriver::AICallback() {
    TRACE_OP(4, "AIDriver::AICallback");
    view_.Continues();
    switch (mode) {
    case ModeNextStep:
        view_.PushReports();
        if (!IsAssault(state) && IsHexPair(hex))
            CheckTripFire(hex, false);
        CheckWired(hex);
        view_.PopReports();
        // A stop during the trip fire or the demolition's wait ends the step before the next action.
        if (!view_.Stopped())
            CheckAI();
        break;
    case ModeCarryOut:
        if (IsAssault(state) && IsHexPair(hex)) {
            view_.PushReports();
            TripFireAtAttackers();
            view_.PopReports();
        }
        // A stop during the trip fire at the attackers drops the assault.
        if (!view_.Stopped())
            AIOK();
        break;
    case ModeDone:
        view_.Finished(state);
        break;
    default:
        break;
    }
}

// A lost aircraft gives the engine's cancellation, shown like any report; the chain goes on.
void AIDriver::AIAirOK() {
    TRACE_OP(1, "AIDriver::AIAirOK");
    carried = AICarried{};
    const Counter* air = engine_.ProposedAirCounter();
    carried.side = air ? air->Side() : engine_.side;
    if (!air) {
        carried.gone = true;
        LOG_AT(LOG_ERROR, false, WARNING, 0, "AIDriver::AIAirOK", "in %s(), the air unit %d has gone",
               "AIDriver::AIAirOK", unit);
    }
    view_.PushReports();
    HexPair at = hex;
    CharString report = AirOK(at);
    if (report.Length() == 0 && carried.gone)
        report = "Air mission cancelled";
    view_.PopReports();
    mode = ModeNextStep;
    view_.Carried(state, report, at);
}

void AIDriver::AIAssaultOK() {
    TRACE_OP(1, "AIDriver::AIAssaultOK");
    carried = AICarried{};
    carried.side = engine_.side;
    const HexPair defending = hex;
    HexPair at;
    std::string report = AssaultOK(at).c_str();
    ShowDemolition(report, defending, false);
    mode = ModeNextStep;
    view_.Carried(state, report.c_str(), at);
    ClearHexMessage(false);
}

// A firing counter gone from its stack gives the engine's cancellation, shown like any report.
void AIDriver::AIFireOK() {
    TRACE_OP(4, "AIDriver::AIFireOK");
    carried = AICarried{};
    const Counter* firer = engine_.OnMap(hex.x, hex.y) ? engine_.CounterAt(hex.x, hex.y, unit) : nullptr;
    carried.side = firer ? firer->Side() : engine_.side;
    carried.firing = hex;
    if (!firer) {
        carried.gone = true;
        LOG_AT(LOG_ERROR, false, WARNING, 0, "AIDriver::AIFireOK",
               "in %s(), the firing unit %d at (%d,%d) has gone", "AIDriver::AIFireOK", unit, hex.x, hex.y);
    }
    const bool wasRubble =
        engine_.OnMap(second_.x, second_.y) && engine_.HexFlag(second_.x, second_.y, HexRubble);
    HexPair at = second_;
    const CharString report = FireOK(at);
    carried.target = at;
    if (engine_.OnMap(at.x, at.y)) {
        carried.newlyRubble = !wasRubble && engine_.HexFlag(at.x, at.y, HexRubble);
        const int side = carried.side == 1 ? 1 : 0;
        carried.reportShown =
            engine_.spotted[side](at.x, at.y) == 1 || !engine_.IsAIFogOfWar(OtherSide(carried.side));
    }
    mode = ModeNextStep;
    view_.Carried(state, report, at);
}

void AIDriver::CheckReinf(int position) {
    TRACE_OP(4, "AIDriver::CheckReinf");
    if (position > 0 && ListNodeAt(engine_.ReinforcementList(-1), position))
        view_.Reinforced(position);
}

bool AIDriver::CheckWired(HexPair at) {
    TRACE_OP(4, "AIDriver::CheckWired");
    if (!qx::_demodesc.empty())
        ShowDemolition(qx::_demodesc, at, true);
    return false;
}

void AIDriver::MoveEnds(const CharString& text) {
    TRACE_OP(4, "AIDriver::MoveEnds");
    if (text.Length() > 0 && IsHexPair(hex)) {
        view_.PushReports();
        CheckWired(hex);
        view_.PopReports();
    }
    if (!qx::_demodesc.empty())
        ShowDemolition(qx::_demodesc, hex, false);
}

// Cutting the phrase from the pending message makes the next display find nothing: a demolition is
// shown once.
bool AIDriver::ShowDemolition(std::string& text, HexPair explosion, bool sent) {
    TRACE_OP(1, "AIDriver::ShowDemolition");
    const HexPair at{qx::_demolition.x, qx::_demolition.y};
    if (!engine_.OnMap(at.x, at.y))
        return false;
    const char* phrase = Triggered;
    size_t where = text.find(Triggered);
    if (where == std::string::npos) {
        phrase = NotTriggered;
        where = text.find(NotTriggered);
    }
    if (where == std::string::npos)
        return false;
    text.erase(where);
    view_.Demolition(phrase, at, explosion, sent);
    return true;
}

void AIDriver::TripFireAtAttackers() {
    TRACE_OP(1, "AIDriver::TripFireAtAttackers");
    for (DirectionSet direction = DirectionSet::Up; direction.More(); direction.Next()) {
        int nx = 0;
        int ny = 0;
        if (engine_.Adjacent(direction, hex.x, hex.y, nx, ny) && engine_.HexHasAttacker(nx, ny))
            CheckTripFire(HexPair{nx, ny}, false);
    }
}

void AIDriver::VisiblePath(const HexPositions& path, HexPositions& shown) {
    TRACE_OP(4, "AIDriver::VisiblePath");
    if (!path.head)
        return;
    const HexPair first = path.head->value;
    const HexPair last = path.head->prev->value;
    const bool seesFirst = engine_.SeesHex(first.x, first.y);
    const bool seesLast = engine_.SeesHex(last.x, last.y);
    if (seesFirst && seesLast) {
        for (const ListNode<HexPair>* node = path.head; node; node = node->next)
            ListAppend(shown, node->value);
        return;
    }
    engine_.ClearUndo();
    if (seesFirst)
        ListAppend(shown, first);
    else if (seesLast)
        ListAppend(shown, last);
}
