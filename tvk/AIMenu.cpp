#include "AIMenu.h"

#include "AIAction.h"
#include "Auxiliary.h"
#include "Control.h"
#include "Draw.h"
#include "EventPump.h"
#include "GameSettings.h"
#include "HexInfo.h"
#include "Logging.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "Misc.h"
#include "UiServices.h"

#include <QApplication>
#include <QKeyEvent>
#include <cstring>

bool AIMenu::aiPauseAfterOrders = false;

namespace {

constexpr const char* HiddenMove = "Moving units at unknown location\nto hex at unknown location";
// A continuation asked for inside a nested pump that is not a step waits this long before it asks again.
constexpr int BusyRetry = 10;
// A continuation asked for while a box is open looks this often whether it has closed.
constexpr int BoxRetry = 50;
// A frame of the chain at top speed.
constexpr int FrameTime = 100; // milliseconds
constexpr qx::WaitClock::Duration FrameDuration{FrameTime};

// A key or mouse press anywhere lifts the pause of the game's action.
class PauseBreaker : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            qx::_in_pause = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

bool IsStageHex(HexPair hex) {
    return hex.x != -1 && hex.y != -1;
}

} // namespace

// The panel is drawn once per step, with what the step left it to show; at top speed once per frame.
AIMenu::StepScope::StepScope(AIMenu& menu) : menu_(menu) {
    if (menu_.stepDepth_++ > 0 || menu_.frameHeld_)
        return;
    menu_.HoldDisplay();
}

AIMenu::StepScope::~StepScope() {
    if (--menu_.stepDepth_ > 0)
        return;
    // An expiry that came inside the step is delivered now, unless the step armed the timer again.
    if (menu_.pendingStep_ && !menu_.stopHeld_ && !menu_.Timers().IsActive(StepTimer))
        menu_.SetTimer(StepTimer, 0);
    menu_.pendingStep_ = false;
    menu_.stopHeld_ = false;
    if (menu_.ChainRunsOn() && !menu_.frameDue_) {
        menu_.BeginFrame();
        return;
    }
    if (menu_.frameHeld_)
        menu_.EndFrame();
    else
        menu_.ReleaseDisplay();
}

AIMenu::AIMenu(WindowServices services)
    : ModemMenu(std::move(services)), driver_(std::make_unique<AIDriver>(Engine(), *this)),
      pauseBreaker_(std::make_unique<PauseBreaker>()) {
    TRACE_OP(1, "AIMenu::AIMenu");
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(pauseBreaker_.get());
    if (services_.start.aiPause)
        aiPauseAfterOrders = true;
    continuousAI_ = services_.start.continuousAI;
    AddAICommands();
    AddSpeedCommands();
}

AIMenu::~AIMenu() {
    TRACE_OP(1, "AIMenu::~AIMenu");
    KillTimer(StepTimer);
    KillTimer(FrameTimer);
}

void AIMenu::AICallback() {
    TRACE_OP(2, "AIMenu::AICallback");
    if (stepDepth_ > 0) {
        pendingStep_ = !stopHeld_;
        return;
    }
    if (qx::PumpBusy()) {
        SetTimer(StepTimer, BusyRetry);
        return;
    }
    // A box the person has open (a file dialog, a question, a message) holds the window's keys, and its own
    // event loop runs the window's timers: the computer waits for it to close, so that the battle a save
    // there writes is the one the person saw as the box opened, and no action comes unseen under it.
    if (qx::BoxOpen()) {
        SetTimer(StepTimer, BoxRetry);
        return;
    }
    // A command kept during the last action may hand the side back: the chain then goes no further.
    const int stops = stops_;
    Commands().RunKept();
    if (stops_ != stops)
        return;
    // Nothing is played while the session is in doubt: what it played might belong to no battle.
    if (!MayPlayOn()) {
        SetTimer(StepTimer, DoubtRetry);
        return;
    }
    StepScope scope(*this);
    driver_->AICallback();
}

void AIMenu::AICancel() {
    TRACE_OP(1, "AIMenu::AICancel");
    repaint();
    Control& engine = Engine();
    const HexPair from = engine.flash.from;
    const HexPair to = engine.flash.to;
    engine.flash.from = HexPair{-1, -1};
    engine.flash.to = HexPair{-1, -1};
    if (IsStageHex(from) && IsStageHex(to))
        View()->RedrawBetween(from.x, from.y, to.x, to.y);
    if (engine.OnMap(to.x, to.y))
        View()->RedrawHex(to.x, to.y);
    engine.CancelFireProposal();
    ResetAssault();
}

void AIMenu::AIMessage(const CharString& text, int x, int y, int unit, bool flag) {
    TRACE_OP(2, "AIMenu::AIMessage");
    const int stage = driver_->state;
    const bool stays = IsWWI() && stage <= StageIndirectFireFortified;
    if (IsStageHex(HexPair{x, y}) && !stays)
        SelectHex(x, y, false);
    switch (stage) {
    case StageMovement:
    case StageAir:
    case StageMovementAgain:
    case StagePlayerMovement:
        break;
    case StageAssaultFirstPass:
    case StageAssaultSecondPass:
    case StagePlayerAssault:
        View()->SetAssaultMode(true);
        RedrawArea(x, y);
        break;
    default:
        AIFire(x, y, unit, flag);
        break;
    }
    const int side = StageSide();
    if (OnMapResults())
        ArmStep(std::strcmp(text.c_str(), HiddenMove) == 0 ? 0 : Delay(side));
    else
        ShowInDialog(side, text, true);
}

void AIMenu::AIOK() {
    TRACE_OP(1, "AIMenu::AIOK");
    StepScope scope(*this);
    SetModified(true);
    driver_->AIOK();
}

void AIMenu::AIStop() {
    TRACE_OP(1, "AIMenu::AIStop");
    ++stops_;
    KillTimer(StepTimer);
    pendingStep_ = false;
    if (stepDepth_ > 0)
        stopHeld_ = true;
    else
        EndFrame();
    driver_->running = false;
    if (openingFire_)
        openingStopped_ = true;
    if (driver_->state == StagePlayerIndirectFire || driver_->state == StagePlayerFinalFire)
        driver_->state = StageIndirectFire;
    AICancel();
}

void AIMenu::ArmStep(int milliseconds) {
    TRACE_OP(4, "AIMenu::ArmStep");
    if (!stopHeld_)
        SetTimer(StepTimer, milliseconds);
}

// The display stays held from the step that begins the frame; the map and the panel take no paints
// meanwhile, which would draw what is held at each step, and the map's scrolls move no pixels.
void AIMenu::BeginFrame() {
    TRACE_OP(2, "AIMenu::BeginFrame");
    if (frameHeld_)
        return;
    frameHeld_ = true;
    frameDue_ = false;
    frameBegan_ = qx::TheWaitClock().Now();
    if (View())
        View()->viewport()->setUpdatesEnabled(false);
    if (Panel())
        Panel()->setUpdatesEnabled(false);
    SetTimer(FrameTimer, FrameTime);
}

void AIMenu::BeginOpeningFire() {
    TRACE_OP(2, "AIMenu::BeginOpeningFire");
    openingFire_ = true;
    openingStopped_ = false;
}

bool AIMenu::ChainRunsOn() {
    qx::TimerTable& timers = Timers();
    return timers.IsActive(StepTimer) && timers.Interval(StepTimer) == 0;
}

bool AIMenu::ComputerHasTheMove() {
    const int side = Engine().side;
    return ComputerPlays() || (Engine().IsAIControlled(side) && RunsSideHere(side));
}

bool AIMenu::ComputerPlays() {
    return openingFire_ || stepDepth_ > 0 || Timers().IsActive(StepTimer) ||
           (action_ && action_->TimerInterval() >= 0);
}

void AIMenu::CheckAI() {
    TRACE_OP(1, "AIMenu::CheckAI");
    StepScope scope(*this);
    driver_->CheckAI();
}

void AIMenu::ClearDisplay() {
    ModemMenu::ClearDisplay();
}

void AIMenu::DeleteDialogs() {
    TRACE_OP(1, "AIMenu::DeleteDialogs");
    action_.reset();
    ModemMenu::DeleteDialogs();
}

// The held redraws are drawn and the whole map and panel shown again.
void AIMenu::EndFrame() {
    TRACE_OP(2, "AIMenu::EndFrame");
    KillTimer(FrameTimer);
    frameDue_ = false;
    if (!frameHeld_)
        return;
    frameHeld_ = false;
    ReleaseDisplay();
    if (View())
        View()->viewport()->setUpdatesEnabled(true);
    if (Panel())
        Panel()->setUpdatesEnabled(true);
}

void AIMenu::EndOpeningFire() {
    TRACE_OP(2, "AIMenu::EndOpeningFire");
    openingFire_ = false;
}

void AIMenu::HoldDisplay() {
    if (StatusBar())
        StatusBar()->HoldCoordinates();
    if (Panel())
        Panel()->HoldDrawing();
    if (View())
        View()->HoldRedraws();
}

void AIMenu::keyPressEvent(QKeyEvent* event) {
    ModemMenu::keyPressEvent(event);
    OnAIKeyDown(event->key());
}

void AIMenu::MakeDialogs() {
    TRACE_OP(1, "AIMenu::MakeDialogs");
    ModemMenu::MakeDialogs();
    action_ = std::make_unique<AIAction>(this, testMode);
    action_->SetOKCallback(std::make_unique<ClassCallbackk<AIMenu>>(this, &AIMenu::AICallback));
    action_->SetCancelCallback(std::make_unique<ClassCallbackk<AIMenu>>(this, &AIMenu::AICancel));
    MakeOrderDialogs();
}

bool AIMenu::NextAIPhase() {
    return driver_->NextAIPhase();
}

void AIMenu::OnAIKeyDown(int key) {
    TRACE_OP(2, "AIMenu::OnAIKeyDown");
    if (key == Qt::Key_Home)
        GoToOrderUnit();
    if (key == Qt::Key_End)
        GoToOrderDestination();
    if (key != Qt::Key_Escape)
        return;
    // The box tells of a pause only where the computer was playing, from the fire that opens its turn on:
    // the driver's running mark outlives the computer's phase, and Esc also serves the person's own turn
    // and the end of a replay.
    const bool wasPlaying = ComputerPlays() || (action_ && action_->isVisible());
    AIStop();
    if (wasPlaying)
        MessageBoxX("AI is paused. Use Activate AI to resume (Alt+;)", "AI Pause", MB_OK);
}

void AIMenu::OnTimer(int id) {
    ModemMenu::OnTimer(id);
    if (id == FrameTimer) {
        KillTimer(FrameTimer);
        if (stepDepth_ > 0)
            frameDue_ = true;
        else
            EndFrame();
    }
    if (id != StepTimer)
        return;
    KillTimer(StepTimer);
    AICallback();
    RunFrame();
}

void AIMenu::ReleaseDisplay() {
    if (View())
        View()->ReleaseRedraws();
    if (Panel())
        Panel()->ReleaseDrawing();
    if (StatusBar())
        StatusBar()->ReleaseCoordinates();
}

void AIMenu::RunAI() {
    TRACE_OP(1, "AIMenu::RunAI");
    const int side = Engine().side;
    if (!Engine().IsAIControlled(side) || !RunsSideHere(side))
        return;
    if (aiPauseAfterOrders) {
        driver_->running = false;
        MessageBoxX("AI is paused following order generation.\nUse Activate AI to resume (Alt+;)", "AI Pause",
                    MB_OK);
        return;
    }
    StartState();
    CheckAI();
}

// In a network battle a side's A/I plays on one machine alone: its commander's, or the host's while the
// side has no player. A machine that has not heard of its side's players yet plays its own side. The
// other machines may see the side marked as the A/I's, as its commander's battle has it.
bool AIMenu::RunsSideHere(int side) {
    if (!IsNetworked() || HoldsSide(side))
        return true;
    return side == LocalSide() && (!Players(side).head || IsSideCommander(side));
}

void AIMenu::RunFrame() {
    TRACE_OP(2, "AIMenu::RunFrame");
    while (frameHeld_ && ChainRunsOn() && qx::TheWaitClock().Now() - frameBegan_ < FrameDuration) {
        KillTimer(StepTimer);
        AICallback();
    }
}

void AIMenu::ShowInDialog(int side, const CharString& text, bool enableCancel) {
    TRACE_OP(1, "AIMenu::ShowInDialog");
    if (!stopHeld_ && action_)
        action_->SetText(side, text, enableCancel);
}

// The side of the firing or flying unit for fire and air missions, else the side to move.
int AIMenu::StageSide() const {
    const Control& engine = const_cast<AIMenu*>(this)->Engine();
    if (driver_->mode == ModeNextStep && driver_->carried.side >= 0)
        return driver_->carried.side;
    const HexPair hex = driver_->hex;
    const int stage = driver_->state;
    if (stage != StageAir && engine.OnMap(hex.x, hex.y) && driver_->unit > 0) {
        if (const Counter* unit = engine.CounterAt(hex.x, hex.y, driver_->unit))
            return unit->Side();
    }
    return engine.side;
}

void AIMenu::StartState() {
    driver_->StartState();
}
