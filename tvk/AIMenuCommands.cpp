// The A/I menu's commands: the sides the computer runs, the stages a player hands it, the advantage,
// the pauses, and the action speeds of the Settings menu.
#include "AIAction.h"
#include "AIMenu.h"
#include "ActivateAIDialog.h"
#include "AdvantageDialog.h"
#include "Auxiliary.h"
#include "Control.h"
#include "Draw.h"
#include "GameSettings.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "UiServices.h"

#include <QKeySequence>
#include <cstdio>
#include <string>

namespace {

// These refusals are shared, so the wording stays the same wherever a command is turned down:
// NoChanges serves CanChangeSide and OnContinuousAI, and UnderRemote serves MayActivate and
// OnSideToComputer.
constexpr const char* NoChanges = "No A/I changes when special modes are being used";
constexpr const char* InReplay = "A/I invalid while in PBEM replay mode";
constexpr const char* UnderRemote = "Cannot activate A/I while under Remote Control";

struct Command {
    int id;
    const char* prompt;
};

// Texts only: the handlers for these ids are registered in AddAICommands. The commands 1113, 1829
// and 1830 are not listed here, as they get their names through NameCommand.
const Command AIPrompts[] = {
    {1100, "Toggle Manual AI\nManual AI"},
    {1101, "Toggle Automatic AI\nAuto AI"},
    {1102, "Toggle Automatic with FOW AI\nAuto FOW AI"},
    {1103, "Toggle Manual AI\nManual AI"},
    {1104, "Toggle Automatic AI\nAuto AI"},
    {1105, "Toggle Automatic withFOW AI\nAuto FOW AI"},
    {1106, "Display Advantage Dialog\nAdvantage"},
    {1107, "Activate AI processing (Alt ;)\nActivate AI (Alt ;)"},
    {1108, "Activate AI firing\nActivate AI Firing"},
    {1109, "Activate AI movement\nActivate AI Movement"},
};

// The first twelve entries are three groups of four whose ids run downwards, from slower to top
// speed. AddSpeedCommands counts the same ids upwards from the top speed, so 1816 here is 1813 + 3
// there, and the two orders must be kept in step.
const Command SpeedPrompts[] = {
    {1812, "Slow down action (F5)\nSlow Down (F5)"},
    {1811, "Set action to default speed (F6)\nDefault Speed (F6)"},
    {1810, "Speed up action (F7)\nSpeed Up (F7)"},
    {1809, "Set action to top speed (F8)\nTop Speed (F8)"},
    {1816, "Slow down AI action (Alt+F5)\nSlow Down (Alt+F5)"},
    {1815, "Set AI action to default speed (Alt+F6)\nDefault Speed (Alt+F6)"},
    {1814, "Speed up AI action (Alt+F7)\nSpeed Up (Alt+F7)"},
    {1813, "Set AI action to top speed (Alt+F8)\nTop Speed (Alt+F8)"},
    {1820, "Slow down Replay action (Ctrl+F5)\nSlow Down (Ctrl+F5)"},
    {1819, "Set Replay action to default speed (Ctrl+F6)\nDefault Speed (Ctrl+F6)"},
    {1818, "Speed up Replay action (Ctrl+F7)\nSpeed Up (Ctrl+F7)"},
    {1817, "Set Replay action to top speed (Ctrl+F8)\nTop Speed (Ctrl+F8)"},
    {1822, "Set all play mode action to top speed\nTop Speed All"},
    {1823, "Reset all play mode action to default speed\nDefault Speed All"},
    {1824, "Show game speed (delay) settings, all game modes\nShow All Speeds"},
    {1825, "Confirm game speed (delay) changes\nConfirm Speed Changes"},
    {1821, "Pause/resume action (Alt+Space)\nPause (Alt+Space)"},
};

const char* FlagText(bool on) {
    return on ? "true" : "false";
}

// Handlers that write a delay directly call this before the change, and SpeedChanged calls it
// again afterwards, so the log holds the old and the new values. Below log level 2 it returns
// before reading anything else.
void LogSpeeds(const char* name, int side) {
    if (qx::_loglevel < 2)
        return;
    // The range test comes first because side is used as an index into _isai; a side other than 0
    // or 1 is logged as false instead of being looked up.
    const bool isai = (side == 0 || side == 1) && qx::_isai[side];
    LOG_AT(LOG_ENGINE, false, DEBUG, 0, name,
           "in %s(), _isai %s, _in_replay %s, delay %d, _delay_isai %d, _delay_in_replay %d", name,
           FlagText(isai), FlagText(qx::_in_replay), qx::_delay, qx::_delay_isai, qx::_delay_in_replay);
}

} // namespace

// Turns the dialog's choice into the handler a menu command would use, so a stage picked in the
// dialog passes the same checks in StageCommand. A choice without a case, such as All, does
// nothing here; OnActivateAI deals with All itself.
void AIMenu::ActivateStage(int choice) {
    TRACE_OP(1, "AIMenu::ActivateStage");
    switch (choice) {
    case ActivateAIDialog::Movement:
        OnActivateAIOrders();
        break;
    case ActivateAIDialog::IndirectFire:
        OnActivateAIIndirect();
        break;
    case ActivateAIDialog::FinalFire:
        OnActivateAIFiring();
        break;
    case ActivateAIDialog::Assault:
        OnActivateAIAssault();
        break;
    default:
        break;
    }
}

void AIMenu::AddAICommands() {
    TRACE_OP(1, "AIMenu::AddAICommands");
    qx::CommandRouter& router = Commands();
    router.Add(1100, [this]() { OnSide0Manual(); });
    router.Add(1101, [this]() { OnSide0Automatic(); });
    router.Add(1102, [this]() { OnSide0AutomaticFow(); });
    router.Add(1103, [this]() { OnSide1Manual(); });
    router.Add(1104, [this]() { OnSide1Automatic(); });
    router.Add(1105, [this]() { OnSide1AutomaticFow(); });
    router.Add(1106, [this]() { OnSetAdvantage(); });
    router.Add(1107, [this]() { OnActivateAI(); });
    router.Add(1108, [this]() { OnActivateAIFiring(); });
    router.Add(1109, [this]() { OnActivateAIOrders(); });
    router.Add(1113, [this]() { OnPauseAfterOrders(); });
    router.Add(1829, [this]() { OnSideToComputer(); });
    router.Add(1830, [this]() { OnContinuousAI(); });
    for (const Command& command : AIPrompts)
        router.SetPrompt(command.id, command.prompt);
    // The range reaches 1111, but OnUpdateAlliedManual sets a check mark for 1100 to 1105 only and
    // returns at once for the ids above.
    router.AddUpdateRange(1100, 1111, [this](qx::CommandUi& ui) { OnUpdateAlliedManual(ui); });
    router.AddAccelerator(1107, QKeySequence(Qt::ALT | Qt::Key_Semicolon));
    router.AddAccelerator(1108, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    router.AddAccelerator(1109, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    router.AddAccelerator(1113, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
    router.AddAccelerator(1829, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
    router.AddAccelerator(1830, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    router.MarkGameChanging(1829, 1829);
    // The commands that give a side back to the person or hold the computer are taken while an action
    // shows, and take effect when it is over; so is Side to Computer, which hands the side over.
    router.MarkKeptWhileBusy(1100, 1105);
    router.MarkKeptWhileBusy(1113, 1113);
    router.MarkKeptWhileBusy(1829, 1830);
    // From the computer's first step to its last, the commands that play the battle's units and phases are
    // refused; those kept while an action shows are taken between its steps, never inside one.
    router.SetRefusing([this](int) { return ComputerPlays(); });
    // A depth above zero means that a step is running, which is when the kept commands have to
    // wait.
    router.SetHoldingKept([this]() { return stepDepth_ > 0; });
    // ComputerHasTheMove is asked when a command is refused, not when the handler is registered,
    // so the answer fits the moment of the refusal.
    router.SetRefusedWhileBusy([this](int id) { CommandNotTaken(id, ComputerHasTheMove()); });
    NameCommand(1113, "Pause After Orders (Ctrl+Alt+M)");
    NameCommand(1829, "Side to Computer (Ctrl+Alt+T)");
    NameCommand(1830, "Continuous AI Play (Ctrl+Alt+C)");
}

// Ids 1809 to 1812 go through AIAction and are given the side to move; 1813 to 1820 write the
// computer's or the replay's delay directly. All of these handlers end in SpeedChanged, which logs
// the result and may show it.
void AIMenu::AddSpeedCommands() {
    TRACE_OP(1, "AIMenu::AddSpeedCommands");
    qx::CommandRouter& router = Commands();
    // The side is looked up each time a speed command runs, because it changes during the game.
    // The handlers hold their own copy of this lambda, so it may outlive this method.
    const auto side = [this]() { return Engine().side; };
    // action_ may be null, and then no speed is set, though SpeedChanged still runs. The three
    // commands that follow call AIAction without an object and need no such test.
    router.Add(1809, [this, side]() {
        if (action_)
            action_->TopSpeed(side());
        SpeedChanged("AIMenu::OnTopSpeed");
    });
    router.Add(1810, [this, side]() {
        AIAction::SpeedUp(side());
        SpeedChanged("AIMenu::OnSpeedUp");
    });
    router.Add(1811, [this, side]() {
        AIAction::DefaultSpeed(side());
        SpeedChanged("AIMenu::OnDefaultSpeed");
    });
    router.Add(1812, [this, side]() {
        AIAction::SlowDown(side());
        SpeedChanged("AIMenu::OnSlowDown");
    });
    // One entry covers four consecutive ids. With first at 1813, 1814 is faster, 1815 is the
    // default and 1816 is slower; the additions in the loop below rely on this order.
    struct ClassSpeed {
        int first; // top, faster, default, slower
        int* delay;
        const char* name;
    };
    const ClassSpeed classes[] = {{1813, &qx::_delay_isai, "AIMenu::OnAISpeed"},
                                  {1817, &qx::_delay_in_replay, "AIMenu::OnReplaySpeed"}};
    for (const ClassSpeed& speed : classes) {
        // The pointer and the name are copied into locals so that the lambdas can capture them by
        // value. The table and the loop's reference are gone once this method returns, while the
        // delays pointed to are globals and remain.
        int* delay = speed.delay;
        const char* name = speed.name;
        router.Add(speed.first, [this, delay, name]() {
            LogSpeeds(name, Engine().side);
            *delay = 0;
            SpeedChanged(name);
        });
        router.Add(speed.first + 1, [this, delay, name]() {
            LogSpeeds(name, Engine().side);
            *delay = AIAction::Faster(*delay);
            SpeedChanged(name);
        });
        router.Add(speed.first + 2, [this, delay, name]() {
            LogSpeeds(name, Engine().side);
            *delay = AIAction::DefaultDelay;
            SpeedChanged(name);
        });
        router.Add(speed.first + 3, [this, delay, name]() {
            LogSpeeds(name, Engine().side);
            *delay = AIAction::Slower(*delay);
            SpeedChanged(name);
        });
    }
    // Sets the three delays to one value, so 1822 leaves them all at 0. The lambda is copied into
    // both handlers and can be called after this method has ended.
    const auto all = [this](int value, const char* name) {
        LogSpeeds(name, Engine().side);
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = value;
        SpeedChanged(name);
    };
    router.Add(1822, [all]() { all(0, "AIMenu::OnTopSpeedAll"); });
    router.Add(1823, [all]() { all(AIAction::DefaultDelay, "AIMenu::OnDefaultSpeedAll"); });
    router.Add(1824, [this]() { OnShowSpeedAll(); });
    router.Add(1825, [this]() { OnConfirmSpeedChanges(); });
    router.Add(1821, [this]() { OnPause(); });
    for (const Command& command : SpeedPrompts)
        router.SetPrompt(command.id, command.prompt);
    router.AddAccelerator(1812, QKeySequence(Qt::Key_F5));
    router.AddAccelerator(1811, QKeySequence(Qt::Key_F6));
    router.AddAccelerator(1810, QKeySequence(Qt::Key_F7));
    router.AddAccelerator(1809, QKeySequence(Qt::Key_F8));
    router.AddAccelerator(1816, QKeySequence(Qt::ALT | Qt::Key_F5));
    router.AddAccelerator(1815, QKeySequence(Qt::ALT | Qt::Key_F6));
    router.AddAccelerator(1814, QKeySequence(Qt::ALT | Qt::Key_F7));
    router.AddAccelerator(1813, QKeySequence(Qt::ALT | Qt::Key_F8));
    router.AddAccelerator(1820, QKeySequence(Qt::CTRL | Qt::Key_F5));
    router.AddAccelerator(1819, QKeySequence(Qt::CTRL | Qt::Key_F6));
    router.AddAccelerator(1818, QKeySequence(Qt::CTRL | Qt::Key_F7));
    router.AddAccelerator(1817, QKeySequence(Qt::CTRL | Qt::Key_F8));
    router.AddAccelerator(1821, QKeySequence(Qt::ALT | Qt::Key_Space));
}

// In a multi-player game a player changes only his own side, and never to the A/I's fog of war.
bool AIMenu::CanChangeSide(int side, bool fog) {
    // On a local game either side may take any setting. Otherwise, if LocalSide() is 0, side 0
    // without fog passes, while side 1, or side 0 with fog, gets the message and false.
    if (IsLocalMode() || (!fog && side == LocalSide()))
        return true;
    ErrorMessage(NoChanges);
    return false;
}

// Shows the reason itself before returning false, so callers just return. Replay is tested first,
// and its message is the one shown when both conditions hold.
bool AIMenu::MayActivate() {
    if (IsReplaying()) {
        ErrorMessage(InReplay);
        return false;
    }
    if (!IsLocalControl()) {
        ErrorMessage(UnderRemote);
        return false;
    }
    return true;
}

void AIMenu::OnActivateAI() {
    TRACE_OP(1, "AIMenu::OnActivateAI");
    if (!MayActivate())
        return;
    ClearMessage();
    // When the computer already runs the side to move there is nothing to choose, so play starts
    // without the dialog.
    if (Engine().IsAIControlled(Engine().side)) {
        StartState();
        CheckAI();
        return;
    }
    ActivateAIDialog dialog("ActivateAIDialog", this);
    if (qx::Ui().RunModal(dialog) != IDOK)
        return;
    // A single stage goes through StageCommand, which does its own repaint and gradient work. Only
    // the choice of All carries on below.
    if (dialog.choice != ActivateAIDialog::All) {
        ActivateStage(dialog.choice);
        return;
    }
    repaint();
    // The gradient is made before CheckAI sets the computer to work, and only in the movement
    // phase; StageCommand keeps the same order for its movement stage.
    if (Engine().phase == MovementPhase)
        Engine().MakeGradient();
    StartState();
    CheckAI();
}

// AddAICommands registers no id for this stage or for indirect fire; both are reached through
// ActivateStage. Final fire and movement can be reached both ways.
void AIMenu::OnActivateAIAssault() {
    StageCommand(StagePlayerAssault);
}

void AIMenu::OnActivateAIFiring() {
    StageCommand(StagePlayerFinalFire);
}

void AIMenu::OnActivateAIIndirect() {
    StageCommand(StagePlayerIndirectFire);
}

void AIMenu::OnActivateAIOrders() {
    StageCommand(StagePlayerMovement);
}

// Flips the setting that SpeedChanged reads. While it is on, a speed command ends with the box of
// all three delays.
void AIMenu::OnConfirmSpeedChanges() {
    TRACE_OP(1, "AIMenu::OnConfirmSpeedChanges");
    auto& confirm = GameSettings::Instance().confirmspeeds;
    confirm.Set(!confirm.Get());
}

// Only in a game on this machine alone: the other play modes fix who runs each side.
void AIMenu::OnContinuousAI() {
    TRACE_OP(1, "AIMenu::OnContinuousAI");
    if (!IsLocalMode()) {
        ErrorMessage(NoChanges);
        return;
    }
    // The flag is flipped first, so everything after this line reads the new state.
    continuousAI_ = !continuousAI_;
    Control& engine = Engine();
    // This has to be read before the loop, because UnsetAI takes the control away. It is true only
    // when the mode goes off while the computer runs the side to move, the one case in which play
    // must be stopped.
    const bool takenOver = !continuousAI_ && engine.IsAIControlled(engine.side);
    // Both sides are set alike, whatever they were before: on gives both to the computer without
    // SetAIWithFog, off gives both back. _isai is written along with the engine so that the two
    // agree.
    for (int side = 0; side < 2; ++side) {
        if (continuousAI_)
            engine.SetAI(side, false);
        else
            engine.UnsetAI(side);
        qx::_isai[side] = continuousAI_;
    }
    // Off, both sides are the person's again, the one the computer played before too. The computer stops
    // before the person is told: the box waits in an event loop of its own, in which the computer's
    // timer would go on playing under it.
    if (takenOver)
        SideTakenBack();
    // Built after the loop, so the text names the new control of both sides.
    const std::string sides = SidesText();
    // Turning the mode on starts nothing here; the player is told to use Activate AI. The joined
    // text is a temporary that lives until the whole call is over, so its c_str() remains valid
    // for the box.
    MessageBoxX(continuousAI_
                    ? "Continuous AI Play is ON. Use Activate AI to start (Alt+;)\nand the ESC key to pause"
                    : ("Continuous AI Play is OFF\n" + sides).c_str(),
                "AI Play", MB_OK);
    const char* state = continuousAI_ ? "Continuous AI Play is ON" : "Continuous AI Play is OFF";
    ShowMessage((std::string(state) + ": " + sides).c_str());
}

// Nothing waits in this method: it flips the shared flag and shows or clears the hint that goes
// with it.
void AIMenu::OnPause() {
    TRACE_OP(1, "AIMenu::OnPause");
    qx::_in_pause = !qx::_in_pause;
    if (qx::_in_pause)
        ShowMessage("If game action is paused, to resume click the '||' Toolbar button (or anywhere else), "
                    "otherwise press any key");
    else
        ClearMessage();
}

// Under remote control this returns without a message. The flag also matters to OnSideToComputer,
// which hands the side over but does not go on to activate the A/I while it is set.
void AIMenu::OnPauseAfterOrders() {
    TRACE_OP(1, "AIMenu::OnPauseAfterOrders");
    if (!IsLocalControl())
        return;
    aiPauseAfterOrders = !aiPauseAfterOrders;
    MessageBoxX(aiPauseAfterOrders ? "Pausing the AI after order generation and before next turn is ON"
                                   : "Pausing the AI after order generation and before next turn is OFF",
                "AI Pause", MB_OK);
}

void AIMenu::OnSetAdvantage() {
    TRACE_OP(1, "AIMenu::OnSetAdvantage");
    AdvantageDialog dialog("AdvantageDialog", this, Engine().advantage);
    if (qx::Ui().RunModal(dialog) != IDOK)
        return;
    // The mode is tested only after OK, so the dialog can be opened to look at the value in any
    // mode. In a special mode the entry is dropped and the game is not marked as modified.
    if (!IsLocalMode()) {
        ErrorMessage("Advantage value cannot be changed during Special modes");
        return;
    }
    Engine().advantage = dialog.value;
    SetModified(true);
}

void AIMenu::OnShowSpeedAll() {
    TRACE_OP(1, "AIMenu::OnShowSpeedAll");
    // snprintf is given the size of the buffer, so a longer text would be cut off and not run past
    // its end. The 1024 in the wording is written out, not taken from AIAction::DefaultDelay, so a
    // change to that constant needs a change here too.
    char text[512];
    std::snprintf(
        text, sizeof text,
        "Game Action Delays (in milliseconds):\n\nPlayer Turn\t\t\t%-6d\nAI "
        "Turn\t\t\t\t%-6d\nReplay\t\t\t\t%-6d\n\n"
        "Smaller is faster, 0 is fastest, 1024 is default\n\nAt speeds faster than default, no sound",
        qx::_delay, qx::_delay_isai, qx::_delay_in_replay);
    MessageBoxX(text, "Action Speed", MB_OK);
}

// This and the five handlers below pair one side with one kind of control. An automatic handler
// passes the same fog flag to CanChangeSide and to SetSideAutomatic, so what is permitted is what
// is set.
void AIMenu::OnSide0Automatic() {
    if (CanChangeSide(0, false))
        SetSideAutomatic(0, false);
}

void AIMenu::OnSide0AutomaticFow() {
    if (CanChangeSide(0, true))
        SetSideAutomatic(0, true);
}

void AIMenu::OnSide0Manual() {
    if (CanChangeSide(0, false))
        SetSideManual(0);
}

void AIMenu::OnSide1Automatic() {
    if (CanChangeSide(1, false))
        SetSideAutomatic(1, false);
}

void AIMenu::OnSide1AutomaticFow() {
    if (CanChangeSide(1, true))
        SetSideAutomatic(1, true);
}

void AIMenu::OnSide1Manual() {
    if (CanChangeSide(1, false))
        SetSideManual(1);
}

void AIMenu::OnSideToComputer() {
    TRACE_OP(1, "AIMenu::OnSideToComputer");
    if (!IsLocalControl()) {
        ErrorMessage(UnderRemote);
        return;
    }
    // Side 1 is handed over first, and side 0 only if the computer already has side 1. In a local
    // game with computerOpponentStart off, repeated use swaps them: side 1 goes to the computer,
    // then side 0 while side 1 comes back, then side 1 again.
    if (!Engine().IsAIControlled(1))
        OnSide1Automatic();
    else
        OnSide0Automatic();
    // OnActivateAI goes by the side to move, which need not be the side just handed over. If the
    // computer does not run the side to move, the stage dialog opens.
    if (!aiPauseAfterOrders)
        OnActivateAI();
}

void AIMenu::OnUpdateAlliedManual(qx::CommandUi& ui) {
    const int id = ui.Id();
    if (id < 1100 || id > 1105)
        return;
    const int side = id < 1103 ? 0 : 1;
    // The ids come in threes for each side: 0 is manual, 1 automatic, 2 automatic with fog. Id
    // 1104 gives side 1 and (1104 - 1100) % 3 = 1, which is plain automatic.
    const int kind = (id - 1100) % 3;
    const Control& engine = Engine();
    const bool on = engine.IsAIControlled(side);
    const bool fog = engine.IsAIFogOfWar(side);
    // The three conditions exclude each other and cover every case, so exactly one of a side's
    // three items is checked.
    const bool checked = kind == 0 ? !on : kind == 1 ? on && !fog : on && fog;
    ui.SetCheck(checked ? 1 : 0);
}

void AIMenu::SetSideAutomatic(int side, bool fog) {
    TRACE_OP(1, "AIMenu::SetSideAutomatic");
    Control& engine = Engine();
    if (fog) {
        engine.SetAIWithFog(side);
    } else {
        engine.SetAI(side, false);
        qx::_isai[side] = true;
    }
    const int other = OtherSide(side);
    // Worked out before UnsetAI, after which the engine would no longer report the other side as
    // the computer's. With computerOpponentStart set, the other side is left alone and both may be
    // automatic.
    const bool otherBack = !computerOpponentStart && engine.IsAIControlled(other);
    if (otherBack)
        engine.UnsetAI(other);
    // The side to move given back stops the computer before anything else is shown.
    if (otherBack && other == engine.side)
        SideTakenBack();
    // This also calls RunAI. The message is put together afterwards, so the phase test below sees
    // the side to move as it stands after that call.
    SideChanged(true);
    // The person learns that the side they left to the computer is theirs again, and that nothing runs
    // before the automatic side's own phase, rather than being left to wonder.
    std::string message;
    if (otherBack)
        message = std::string(SideName(other)) +
                  " set back to Manual: the computer plays one side at a time (Ctrl+Alt+C lets it play both)";
    // The separator is added only when the first sentence is there. If the other side was not
    // given back, the message begins directly with "The computer plays the".
    if (engine.side != side)
        message += std::string(message.empty() ? "" : ". ") + "The computer plays the " + SideName(side) +
                   " side from the start of its phase";
    if (!message.empty())
        ShowMessage(message.c_str());
}

void AIMenu::SetSideManual(int side) {
    TRACE_OP(1, "AIMenu::SetSideManual");
    Control& engine = Engine();
    // Read before UnsetAI clears it. Only the side to move can have the computer playing at this
    // moment, so giving back the other side needs no stop.
    const bool takenOver = side == engine.side && engine.IsAIControlled(side);
    engine.UnsetAI(side);
    qx::_isai[side] = false;
    if (takenOver)
        SideTakenBack();
    SideChanged(false);
}

// The common end of a change of control. RunAI comes last, after the view and the selection have
// been brought up to date, and is skipped when a side becomes manual.
void AIMenu::SideChanged(bool automatic) {
    TRACE_OP(1, "AIMenu::SideChanged");
    SetModified(true);
    View()->RedrawAll();
    UpdateSelected();
    if (automatic)
        RunAI();
}

// Callers take the side from the computer with UnsetAI first, and call this only if it was the
// side to move. Stopping comes before the status and the report, so that neither is shown while
// play goes on.
void AIMenu::SideTakenBack() {
    TRACE_OP(1, "AIMenu::SideTakenBack");
    AIStop();
    // The status line no longer marks the side as the computer's.
    UpdateStatus();
    ShowTakenOverReport();
}

// Gives both sides in order, as in "<side 0> (Manual), <side 1> (Automatic)". Fog is asked about
// only for a side the computer runs.
std::string AIMenu::SidesText() {
    TRACE_OP(2, "AIMenu::SidesText");
    const Control& engine = Engine();
    std::string text;
    for (int side = 0; side < 2; ++side) {
        const char* who = !engine.IsAIControlled(side) ? " (Manual)"
                          : engine.IsAIFogOfWar(side)  ? " (Automatic with Fog-of-War)"
                                                       : " (Automatic)";
        text += std::string(side == 0 ? "" : ", ") + SideName(side) + who;
    }
    return text;
}

// Call this after the delay has been written, since both the log line and the box read the current
// values.
void AIMenu::SpeedChanged(const char* name) {
    LogSpeeds(name, Engine().side);
    if (GameSettings::Instance().confirmspeeds.Get())
        OnShowSpeedAll();
}

// The common path of the four stage commands. It is for a player who hands over one stage of his
// own phase; if the computer already runs the side to move, it returns without a message.
void AIMenu::StageCommand(int stage) {
    TRACE_OP(1, "AIMenu::StageCommand");
    if (!MayActivate() || Engine().IsAIControlled(Engine().side))
        return;
    ClearMessage();
    repaint();
    // The state has to be in place before CheckAI, which takes up the work from there.
    // OnActivateAI calls StartState at this point instead of naming a stage.
    driver_->state = stage;
    if (stage == StagePlayerMovement)
        Engine().MakeGradient();
    CheckAI();
}
