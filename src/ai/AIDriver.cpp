#include "AIDriver.h"

#include "Logging.h"
#include "Misc.h"

namespace {

// The fire mode of each fire stage; -1 for the others.
constexpr int FireMode[StageCount] = {0, 1, -1, -1, 2, 3, -1, -1, -1, 4, -1, 5, 4, -1};

bool IsMovementStage(int stage) {
    return stage == StageMovement || stage == StageMovementAgain || stage == StagePlayerMovement;
}

bool IsAssaultStage(int stage) {
    return stage == StageAssaultFirstPass || stage == StageAssaultSecondPass || stage == StagePlayerAssault;
}

} // namespace

AIMoveStep::~AIMoveStep() {
    ListFreeAll(path);
    ListFreeAll(hexList);
}

AIDriver::AIDriver(Control& engine, AIDriverView& view) : engine_(engine), view_(view) {
    TRACE_OP(1, "AIDriver::AIDriver");
}

void AIDriver::AIOK() {
    TRACE_OP(1, "AIDriver::AIOK");
    if (state < 0 || state >= StageCount)
        return;
    if (IsMovementStage(state)) {
        CheckAI();
        return;
    }
    CharString report;
    HexPair at = hex;
    if (state == StageAir) {
        HexPositions spotted;
        report = engine_.AirOK(at, spotted);
        ListFreeAll(spotted);
    } else if (IsAssaultStage(state)) {
        report = engine_.AssaultOK(at);
        ClearHexMessage(false);
    } else {
        HexPair firing;
        report = engine_.FireOK(firing, at);
    }
    mode = ModeNextStep;
    view_.Carried(state, report, at);
}

void AIDriver::CheckAI() {
    TRACE_OP(1, "AIDriver::CheckAI");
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

CharString AIDriver::MoveStep() {
    TRACE_OP(1, "AIDriver::MoveStep");
    AIMoveStep step;
    const CharString text =
        engine_.MoveAI(step.path, step.units, step.count, step.hexList, step.reinforcement, step.direction);
    hex = HexPair{};
    if (text.Length() > 0 && step.path.head)
        hex = step.path.head->prev->value;
    view_.Moved(text, step);
    return text;
}

bool AIDriver::NextAIPhase() {
    TRACE_OP(1, "AIDriver::NextAIPhase");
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

CharString AIDriver::StageStep(HexPair& second, bool& flag) {
    TRACE_OP(1, "AIDriver::StageStep");
    if (state < 0 || state >= StageCount)
        return "";
    if (FireMode[state] >= 0)
        return engine_.FireAI(FireMode[state], hex, second, unit, flag);
    if (IsMovementStage(state)) {
        ClearHexMessage(true);
        return MoveStep();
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
