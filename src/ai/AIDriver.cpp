#include "AIDriver.h"

#include "Logging.h"
#include "Misc.h"
#include "Random.h"
#include "UnitItem.h"

#include <algorithm>
#include <vector>

namespace {

// The fire mode of each fire stage; -1 for the others.
constexpr int FireMode[StageCount] = {0, 1, -1, -1, 2, 3, -1, -1, -1, 4, -1, 5, 4, -1};
// Air units whose interception chance is halved outside the modern era.
constexpr uint32_t UnitHalvedInterception = 0x40;

bool IsMovementStage(int stage) {
    return stage == StageMovement || stage == StageMovementAgain || stage == StagePlayerMovement;
}

bool IsAssaultStage(int stage) {
    return stage == StageAssaultFirstPass || stage == StageAssaultSecondPass || stage == StagePlayerAssault;
}

bool IsFireStage(int stage) {
    return stage >= 0 && stage < StageCount && FireMode[stage] >= 0;
}

bool IsHex(HexPair hex) {
    return hex.x != -1 && hex.y != -1;
}

// Engineers carry the plotted flag for their bridge work, not for fire.
bool PlansFire(const Counter& counter) {
    return (counter.flags & CounterPlotted) && counter.unit->type != TypeENG &&
           !(counter.unit->flags & UnitBridgeEngineer) && IsHex(counter.plotted);
}

// The counter itself in the stack, with its 1-based position; null when it has left. A counter is found
// by its place in memory, not its unit, so that no other counter of the stack stands in for it.
Counter* StackCounter(List<Counter>& stack, const Counter* wanted, int& position) {
    position = 1;
    for (ListNode<Counter>* node = stack.head; node; node = node->next, ++position) {
        if (&node->value == wanted)
            return &node->value;
    }
    return nullptr;
}

} // namespace

AIMoveStep::~AIMoveStep() {
    ListFreeAll(path);
    ListFreeAll(hexList);
}

AIDriver::AIDriver(Control& engine, AIDriverView& view) : engine_(engine), view_(view) {
    TRACE_OP(1, "AIDriver::AIDriver");
}

// The mission is marked flown before the interception roll, so a lost or intercepted aircraft is
// not proposed again.
CharString AIDriver::AirOK(HexPair& at) {
    TRACE_OP(1, "AIDriver::AirOK");
    HexPositions spotted;
    Counter* air = engine_.ProposedAirCounter();
    if (air) {
        air->flags |= CounterNotReady | CounterMoveMark;
        if (air->unit->flags & UnitSingleUse)
            air->flags |= CounterFixed;
        bool byAircraft = false;
        if (engine_.Intercepted(byAircraft, hex.x, hex.y, (air->unit->flags & UnitHalvedInterception) != 0)) {
            engine_.ForgetAirProposal();
            at = hex;
            carried.intercepted = true;
            carried.byAir = byAircraft;
            if (engine_.testMode)
                return "Intercepted";
            return byAircraft ? "Air mission intercepted by enemy air units"
                              : "Air mission intercepted by enemy SAM units";
        }
        // A stop during the anti-aircraft fire or the flight's effects sends the aircraft home, spent.
        CheckAAFire(*air, hex);
        if (!view_.Stopped())
            view_.MissionFlies(hex, unit, *air);
        if (view_.Stopped()) {
            engine_.ForgetAirProposal();
            carried.stopped = true;
            return "";
        }
    }
    const CharString report = engine_.AirOK(at, spotted);
    for (const ListNode<HexPair>* node = spotted.head; node; node = node->next)
        carried.seen.push_back(node->value);
    ListFreeAll(spotted);
    return report;
}

void AIDriver::AIOK() {
    TRACE_OP(4, "AIDriver::AIOK");
    if (state < 0 || state >= StageCount)
        return;
    if (IsMovementStage(state))
        CheckAI();
    else if (state == StageAir)
        AIAirOK();
    else if (IsAssaultStage(state))
        AIAssaultOK();
    else
        AIFireOK();
}

CharString AIDriver::AssaultOK(HexPair& at) {
    TRACE_OP(1, "AIDriver::AssaultOK");
    view_.AssaultBegins(hex);
    return engine_.AssaultOK(at);
}

void AIDriver::CheckAI() {
    TRACE_OP(4, "AIDriver::CheckAI");
    view_.StepBegins();
    if (engine_.defendX != -1)
        engine_.AssaultReset();
    running = true;
    for (;;) {
        HexPair second;
        bool flag = false;
        view_.Busy(true);
        const CharString text = StageStep(second, flag);
        view_.Busy(false);
        if (text.Length() > 0) {
            second_ = second;
            if (IsPlottedFire())
                PlotFire(second);
            mode = ModeCarryOut;
            view_.Propose(state, text, hex, second, unit, flag);
            return;
        }
        if (!NextAIPhase()) {
            mode = ModeDone;
            view_.StagesDone(state);
            return;
        }
    }
}

bool AIDriver::CheckTripFire(HexPair at, bool closeOnly) {
    TRACE_OP(4, "AIDriver::CheckTripFire");
    const bool fired = engine_.FindTripFire(at.x, at.y, closeOnly);
    if (fired)
        ResolveTripFire(at, closeOnly);
    engine_.ClearMoveMarks(at.x, at.y);
    return fired;
}

// A unit fires at its plotted hex while it may; in the Defensive Fire phase once. The plan is
// dropped whether or not it could fire: the hex may have been left by the enemy meanwhile.
void AIDriver::FirePlannedTargets(int x, int y) {
    TRACE_OP(4, "AIDriver::FirePlannedTargets");
    std::vector<const Counter*> planners;
    for (const ListNode<Counter>* node = engine_.stacks(x, y).head; node; node = node->next) {
        if (PlansFire(node->value))
            planners.push_back(&node->value);
    }
    for (const Counter* planner : planners) {
        int position = 0;
        for (Counter* counter = StackCounter(engine_.stacks(x, y), planner, position);
             counter && engine_.CanStillFire(*counter) && !(counter->flags & CounterDisrupted);
             counter = StackCounter(engine_.stacks(x, y), planner, position)) {
            const HexPair target = counter->plotted;
            if (!engine_.OnMap(target.x, target.y) ||
                engine_.OccupyingSide(target.x, target.y) != OtherSide(counter->Side()))
                break;
            const int moved = counter->moved;
            const int targetPosition =
                1 + static_cast<int>(RandomNumber() * engine_.StackCount(target.x, target.y));
            const CharString report =
                engine_.Fire(x, y, target.x, target.y, &position, 1, targetPosition, FireNormal);
            view_.Reported("Fire Report", report, target);
            CheckTripFire(HexPair{x, y}, false);
            counter = StackCounter(engine_.stacks(x, y), planner, position);
            if (engine_.phase == DefensiveFirePhase || !counter || counter->moved == moved)
                break;
        }
        if (Counter* counter = StackCounter(engine_.stacks(x, y), planner, position)) {
            counter->flags &= ~CounterPlotted;
            counter->plotted = HexPair{};
            counter->moved = 0;
        }
    }
}

// In the First World War indirect fire is plotted at the proposal; nothing is fired now.
CharString AIDriver::FireOK(HexPair& at) {
    TRACE_OP(4, "AIDriver::FireOK");
    if (IsPlottedFire()) {
        at = second_;
        carried.plotted = true;
        return "";
    }
    return engine_.FireOK(carried.firing, at);
}

bool AIDriver::IsPlottedFire() const {
    TRACE_OP(2, "AIDriver::IsPlottedFire");
    if (!IsWWI() || !IsFireStage(state) || !engine_.OnMap(hex.x, hex.y))
        return false;
    const Counter* counter = engine_.CounterAt(hex.x, hex.y, unit);
    return counter && (counter->unit->flags & UnitIndirectFire);
}

// The events a move set off at its destination are resolved and reported as after a player's move.
// The step names its units by their places in the start hex; a stack that left it stands on top of
// the destination's stack.
void AIDriver::MoveConsequences(const AIMoveStep& step) {
    TRACE_OP(4, "AIDriver::MoveConsequences");
    const HexPair at = hex;
    const HexPair start = step.path.head->value;
    std::vector<int> moved(step.units, step.units + std::clamp(step.count, 0, AIMoveStep::MaxUnits));
    if (start.x != at.x || start.y != at.y) {
        for (size_t each = 0; each < moved.size(); ++each)
            moved[each] = static_cast<int>(each) + 1;
    }
    int count = static_cast<int>(moved.size());
    view_.PushReports();
    if (engine_.HazardHex(moved.data(), count, at.x, at.y))
        ResolveMineAttack(moved.data(), count, at);
    // Rolled during the move, the disruption is applied once the move is over.
    if (engine_.disruptionRolled) {
        engine_.disruptionRolled = false;
        DeceptionMessage(moved.data(), count, at);
    }
    if (engine_.HasTripFire())
        ResolveTripFire(engine_.moverHex, true);
    engine_.ClearMoveMarks(at.x, at.y);
    if (engine_.interdictionMark)
        InterdictionAttack(at);
    view_.PopReports();
}

CharString AIDriver::MoveStep() {
    TRACE_OP(4, "AIDriver::MoveStep");
    AIMoveStep step;
    const CharString text =
        engine_.MoveAI(step.path, step.units, step.count, step.hexList, step.reinforcement, step.direction);
    hex = HexPair{};
    if (text.Length() > 0 && step.path.head)
        hex = step.path.head->prev->value;
    view_.Moved(text, step);
    if (IsHex(hex))
        MoveConsequences(step);
    return text;
}

bool AIDriver::NextAIPhase() {
    TRACE_OP(2, "AIDriver::NextAIPhase");
    if (Phased()) {
        if (state != StageAir)
            return false;
        state = StageFinalFire;
        return true;
    }
    if (state >= StageIndirectFire && state < StageFinalFire) {
        ++state;
        return true;
    }
    if (state == StageFinalFire)
        state = StageIndirectFire;
    return false;
}

bool AIDriver::Phased() const {
    return (engine_.optionFlags & OptionManualDefensiveFire) != 0;
}

void AIDriver::PlotFire(HexPair target) {
    TRACE_OP(4, "AIDriver::PlotFire");
    Counter* counter = engine_.CounterAt(hex.x, hex.y, unit);
    if (!counter || !engine_.OnMap(target.x, target.y))
        return;
    counter->flags |= CounterPlotted;
    counter->plotted = target;
    engine_.SetHexFlag(target.x, target.y, counter->Side() == 0 ? HexPlotMark0 : HexPlotMark1);
}

void AIDriver::ResolvePlannedFire() {
    TRACE_OP(1, "AIDriver::ResolvePlannedFire");
    if (!IsWWI() || (Phased() && engine_.phase != DefensiveFirePhase))
        return;
    for (int x = 0; x < engine_.width; ++x) {
        for (int y = 0; y < engine_.height; ++y) {
            if (engine_.OccupyingSide(x, y) == engine_.side)
                FirePlannedTargets(x, y);
        }
    }
    engine_.ClearPlotMarks(engine_.side);
}

// The pending trip fire and every further one at the same target.
void AIDriver::ResolveTripFire(HexPair at, bool closeOnly) {
    TRACE_OP(4, "AIDriver::ResolveTripFire");
    view_.TripFireBegins();
    // A unit that can still fire may be found again; each shot found makes the next search less likely
    // to find one, which ends the loop.
    AIShot shot;
    do {
        shot.firing = engine_.firingHex;
        shot.target = engine_.moverHex;
        shot.unit = engine_.firingUnit;
        shot.flying = engine_.MoverIsFlying();
        view_.Shot(shot);
        const CharString report = engine_.ResolveTripFire();
        view_.Reported("Fire Report", report, shot.target);
        ++shot.pass;
    } while (engine_.FindTripFire(at.x, at.y, closeOnly));
    view_.TripFireEnds();
}

CharString AIDriver::StageStep(HexPair& second, bool& flag) {
    TRACE_OP(2, "AIDriver::StageStep");
    if (state < 0 || state >= StageCount)
        return "";
    if (FireMode[state] >= 0)
        return engine_.FireAI(FireMode[state], hex, second, unit, flag);
    if (IsMovementStage(state)) {
        ClearHexMessage(true);
        const CharString text = MoveStep();
        MoveEnds(text);
        return text;
    }
    CharString text;
    if (state == StageAir) {
        text = engine_.AirAI(hex, unit);
    } else {
        ClearHexMessage(true);
        text = state == StageAssaultSecondPass ? engine_.AssaultAISecondPass(hex)
                                               : engine_.AssaultAIFirstPass(hex);
    }
    second = hex;
    return text;
}

void AIDriver::StartState() {
    TRACE_OP(1, "AIDriver::StartState");
    if (!Phased()) {
        state = StageIndirectFire;
        return;
    }
    switch (engine_.phase) {
    case MovementPhase:
        state = StageMovement;
        break;
    case DefensiveFirePhase:
        state = StageFinalFire;
        break;
    case OffensiveFirePhase:
        state = StageAir;
        break;
    default:
        state = StageAssaultFirstPass;
        break;
    }
}
