#include "PhaseMenu.h"

#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Draw.h"
#include "EventPump.h"
#include "ExitCodes.h"
#include "FileNames.h"
#include "GameEvents.h"
#include "GameFolders.h"
#include "GameSettings.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "OrderDialog.h"
#include "WaitCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// 0 when there is no error log.
uintmax_t ErrorLogSize() {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(qx::ErrorLogPath(), error);
    return error ? 0 : size;
}

// The error log also keeps notices (a session hosted, a player joined): only a warning or an error after
// the offset means that something went wrong.
bool ErrorLogWarnsAfter(uintmax_t offset) {
    std::ifstream file(qx::ErrorLogPath(), std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    for (std::string line; std::getline(file, line);)
        if (line.find("[WARNING ID ") != std::string::npos || line.find("[ERROR ID ") != std::string::npos)
            return true;
    return false;
}

// The tool of the special mode: the program beside the game's own, run in the current folder while the
// window's events go on.
std::optional<int> RunBeside(const std::string& program, const std::vector<std::string>& arguments) {
    TRACE_OP(1, "PhaseMenu::RunBeside");
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(list);
    process.setWorkingDirectory(QDir::currentPath());
    process.start();
    if (!process.waitForStarted())
        return std::nullopt;
    while (!process.waitForFinished(10) && process.state() != QProcess::NotRunning)
        qx::PumpEvents();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Reads a saved battle into the engine; false when the file does not read.
bool ReadBattle(Control& engine, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    return engine.Read(in);
}

} // namespace

PhaseMenu::PhaseMenu(WindowServices services)
    : StatusMenu(std::move(services)), phases_(std::make_unique<PhaseDriver>(Engine(), *this)),
      runner_(RunBeside) {
    TRACE_OP(1, "PhaseMenu::PhaseMenu");
    AddPhaseCommands();
    NoteProgress();
    errorLogSeen_ = ErrorLogSize();
}

PhaseMenu::~PhaseMenu() {
    KillTimer(ProgressTimer);
}

void PhaseMenu::AddPhaseCommands() {
    TRACE_OP(1, "PhaseMenu::AddPhaseCommands");
    qx::CommandRouter& router = Commands();
    router.Add(201, [this]() { OnPhaseNext(); });
    router.Add(202, [this]() { OnPhaseNext(); });
    router.SetPrompt(201, "Advance to next phase\nNext Phase");
    router.SetPrompt(202, "Advance scenario to next turn (Ctrl+N)\nNext Turn (Ctrl+N)");
    router.AddAccelerator(202, QKeySequence(Qt::CTRL | Qt::Key_N));
}

bool PhaseMenu::AdvanceNext(bool local) {
    TRACE_OP(1, "PhaseMenu::AdvanceNext");
    // A machine back from a stop ends no phase of its own before it knows that it is still in its network
    // session: the phase might be one the session never had. The end waits for the answer, and is
    // dropped when the session lets this machine go.
    if (local && !MayPlayOn()) {
        SetTimer(DoubtTimer, DoubtRetry);
        return false;
    }
    // The battle as the phase leaves it: both ends of a turn file have it here, the receiver once the
    // phase's last message was read.
    if (testMode)
        LogStateDigest();
    if (!StatusMenu::AdvanceNext(local))
        return false;
    localAdvance_ = local;
    const bool advanced = phases_->AdvanceNext();
    ReleaseRedraws(true);
    return advanced;
}

// Esc in the fire the computer planned, which opens its turn, paused it: it waits for Activate A/I.
void PhaseMenu::AIStarts() {
    if (!OpeningFireStopped())
        RunAI();
}

void PhaseMenu::BackupSave() {
    TRACE_OP(1, "PhaseMenu::BackupSave");
    const Control& engine = Engine();
    // The title cleaned of what a name may not hold and cut to the bytes a name may have; the side and the
    // turn stay whole.
    const std::string stem = filenames::BackupStem(engine.title.c_str(), SideName(engine.side), engine.turn);
    const std::string name = std::string(folders::Saves) + "\\" + stem + ".btl";
    std::error_code ignored;
    std::filesystem::create_directories(qx::ResolvePath(folders::Saves), ignored);
    SetFolder(folders::Saves);
    _filename = name.c_str();
    title = (stem + ".btl").c_str();
    XCWindow::SetModified(true);
    OnFileSave();
    if (EndsUnsaved())
        return;
    const std::string aiLog = qx::AILogPath();
    if (aiLog.empty() || !std::filesystem::exists(aiLog, ignored))
        return;
    // The log's file is closed first: the next A/I line starts a new one under the log's own name.
    qx::CloseLogFiles();
    const std::filesystem::path moved = std::filesystem::path(aiLog).parent_path() / (stem + "-AI.log");
    std::filesystem::remove(moved, ignored);
    std::filesystem::rename(aiLog, moved, ignored);
    if (ignored)
        LOG_AT(LOG_ENGINE, false, WARNING, 0, "PhaseMenu::BackupSave", "cannot move %s to %s: %s",
               aiLog.c_str(), moved.string().c_str(), ignored.message().c_str());
}

// The end of the battle draws the map itself.
void PhaseMenu::BattleEnds() {
    ReleaseRedraws(false);
    EndGame();
}

// A tool that failed, or a battle it left unreadable, leaves the battle in play as it was: the file is
// read into a scratch engine first.
void PhaseMenu::BraskHook() {
    TRACE_OP(1, "PhaseMenu::BraskHook");
    if (!specialMode)
        return;
    // The tool runs while the window's events go on: the map shows the new phase meanwhile.
    ReleaseRedraws(true);
    OnFileSave();
    const std::string program = (QCoreApplication::applicationDirPath() + "/brask").toStdString();
    const std::optional<int> status = runner_(program, {});
    if (!status)
        return;
    if (*status != 0) {
        LOG_AT(LOG_ENGINE, false, WARNING, 0, "PhaseMenu::BraskHook",
               "%s ended with status %d; the battle is kept", program.c_str(), *status);
        return;
    }
    const std::string name = Filename().c_str();
    const std::string path = name.starts_with('/') ? name : qx::ResolvePath(name);
    if (!std::ifstream(path, std::ios::binary).is_open()) {
        MessageBoxX("Unable to open battle file", "File Open Error", MB_OK | MB_ICONWARNING);
        return;
    }
    bool aiFlags[2] = {qx::_isai[0], qx::_isai[1]};
    bool readable = false;
    {
        auto scratch = std::make_unique<Control>();
        readable = ReadBattle(*scratch, path);
    }
    qx::_isai[0] = aiFlags[0];
    qx::_isai[1] = aiFlags[1];
    if (!readable || !ReadBattle(Engine(), path)) {
        MessageBoxX("Error reading battle file", "File Read Error", MB_OK | MB_ICONWARNING);
        return;
    }
    View()->RedrawAll();
    UpdateSelected();
}

void PhaseMenu::CheckStrategies() {
    phases_->CheckStrategies();
}

bool PhaseMenu::CheckProgress() {
    TRACE_OP(2, "PhaseMenu::CheckProgress");
    if (qx::TheWaitClock().Now() - lastProgress_ < NoProgressLimit)
        return false;
    LOG_AT(LOG_ERROR, false, ERROR, 0, "PhaseMenu::CheckProgress",
           "no A/I step or phase change for %d seconds; the run ends",
           static_cast<int>(NoProgressLimit.count()));
    KillTimer(ProgressTimer);
    AIStop();
    EndProgram(ExitNoProgress);
    return true;
}

bool PhaseMenu::ConfirmAdvance() {
    TRACE_OP(1, "PhaseMenu::ConfirmAdvance");
    if (Engine().HasSingleUseUnits() &&
        MessageBoxX("Single Use units will be removed", "Single Use Unit Warning", MB_OKCANCEL) == IDCANCEL)
        return false;
    if (!GameSettings::Instance().ask.Get() || testMode)
        return true;
    return MessageBoxX("OK to advance to next turn/phase?", "Ask Before Advancing",
                       MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void PhaseMenu::DecisionTime() {
    MessageBoxX("Strategy decision time reached", "Strategy Decision Point", MB_OK);
}

// The end of local control in play by e-mail saves the turn file for the opponent.
void PhaseMenu::EmailSave() {
    TRACE_OP(1, "PhaseMenu::EmailSave");
    if (IsLocalControl() || PlayMode() != PlayByEmail || IsReplaying() || IsPbemComputerPhase())
        return;
    MessageBoxX("End of Play-By-E-Mail local control", "Play by E-Mail", MB_OK);
    SetFolder(folders::Saves);
    XCWindow::SetModified(true);
    OnFileSave();
    if (testMode)
        EndTurnFileRun(!Filename().IsBlank() && !IsModified());
}

void PhaseMenu::EndGame() {
    TRACE_OP(1, "PhaseMenu::EndGame");
    qx::_in_pause = false;
    MarkCompleted();
    Control& engine = Engine();
    for (int side = 0; side < 2; ++side) {
        engine.UnsetAI(side);
        qx::_isai[side] = false;
    }
    // The status line reads the battle's end, no longer the A/I's control of the last side to move.
    UpdateStatus();
    View()->RedrawAll();
    UpdateSelected();
    if (testMode) {
        KillTimer(ProgressTimer);
        LogBattleResult();
        EndProgram(ExitBattleEnded);
        return;
    }
    EndScenario();
    OnVictory();
    View()->RedrawAll();
    EmailSave();
}

// In a test run the save never asks for a name: without one it takes the backup name.
void PhaseMenu::EndTurnFileRun(bool saved) {
    TRACE_OP(1, "PhaseMenu::EndTurnFileRun");
    KillTimer(ProgressTimer);
    AIStop();
    EndProgram(saved ? ExitTurnFileSaved : ExitTurnFileUnsaved);
}

// The File layer told the person of a save that failed; a test run has nobody to tell and ends with its
// code. True when it ends.
bool PhaseMenu::EndsUnsaved() {
    TRACE_OP(1, "PhaseMenu::EndsUnsaved");
    if (!testMode || !IsModified())
        return false;
    LOG_AT(LOG_ERROR, false, ERROR, ID_WRITE, "PhaseMenu::EndsUnsaved", "%s was not saved; the run ends",
           Filename().c_str());
    KillTimer(ProgressTimer);
    AIStop();
    EndProgram(ExitSaveFailed);
    return true;
}

void PhaseMenu::EndOfPhase() {
    TRACE_OP(1, "PhaseMenu::EndOfPhase");
    const Control& engine = Engine();
    const bool save = GameSettings::Instance().save.Get();
    const bool testSave = TestFlag() && (save || testMode);
    // Hot-seat play saves at every end of phase, auto save or not; a game that forbids saving never does.
    const bool toFile = save && !engine.IsAIControlled(engine.side) && PlayMode() != NetworkCaller &&
                        !IsPbemNoFileSave() && !(testSave && Filename().IsBlank());
    const bool hotSeat = !save && PlayMode() == HotSeat;
    if ((toFile || hotSeat) && !IsReplaying()) {
        SetFolder(folders::Saves);
        if (testMode && IsLocalMode())
            XCWindow::SetModified(true);
        OnFileSave();
        if (IsLocalMode())
            EndsUnsaved();
    } else if (IsLocalMode() && testSave) {
        BackupSave();
    }
    ClearMessage();
    ClearOld();
    ResetAssault();
    ClearDisplay();
    View()->SetOverlayMode(0);
}

bool PhaseMenu::FirePlanned() {
    TRACE_OP(2, "PhaseMenu::FirePlanned");
    const Control& engine = Engine();
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next) {
                if ((node->value.flags & CounterPlotted) && node->value.Side() == engine.side)
                    return true;
            }
        }
    }
    return false;
}

void PhaseMenu::HoldRedraws() {
    TRACE_OP(2, "PhaseMenu::HoldRedraws");
    if (redrawsHeld_ || !View()->IsRedrawEnabled())
        return;
    View()->SetRedrawEnabled(false);
    redrawsHeld_ = true;
}

bool PhaseMenu::NewPhase() {
    TRACE_OP(1, "PhaseMenu::NewPhase");
    return phases_->NewPhase(true);
}

void PhaseMenu::NoteProgress() {
    lastProgress_ = qx::TheWaitClock().Now();
}

void PhaseMenu::OnPhaseNext() {
    TRACE_OP(1, "PhaseMenu::OnPhaseNext");
    Control& engine = Engine();
    if (!IsLocalControl()) {
        ErrorMessage("Cannot advance turn/phase while under Remote Control");
        return;
    }
    if (engine.IsAIControlled(engine.side) && Driver().mode != ModeDone) {
        CheckAI();
        return;
    }
    AIStop();
    if (engine.CanReinforce() && CheckArrived())
        return;
    if (engine.currentOrderId >= 0 && engine.phase == MovementPhase) {
        OnActivateAIOrders();
        return;
    }
    // A player of the side who is not its commander only says that they are done.
    if (Session() && !IsLocalCommander()) {
        ModemReady();
        return;
    }
    if (!ConfirmAdvance())
        return;
    AdvanceNext(true);
}

void PhaseMenu::OnTimer(int id) {
    StatusMenu::OnTimer(id);
    if (id == ProgressTimer)
        CheckProgress();
    if (id == DoubtTimer) {
        KillTimer(DoubtTimer);
        if (Session())
            AdvanceNext(true);
    }
}

int PhaseMenu::OperationOf(Strategy& strategy) {
    return ChooseOperation(strategy);
}

// A missing "pass" lets the A/I go on: an unattended run has nobody to start it again.
bool PhaseMenu::PassFileStops() {
    TRACE_OP(1, "PhaseMenu::PassFileStops");
    if (!FileExists("pass"))
        return false;
    std::ifstream file("pass", std::ios::binary);
    std::string text;
    std::getline(file, text, '\0');
    const Control& engine = Engine();
    return PassStops(text, engine.turn, SideLetter(engine.side));
}

bool PhaseMenu::PassStops(const std::string& text, int turn, char sideLetter) {
    TRACE_OP(1, "PhaseMenu::PassStops");
    size_t at = 0;
    if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        int number = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            number = std::min(number * 10 + (text[at++] - '0'), 1000000);
        if (number != 0 && number != turn)
            return false;
    }
    for (; at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])); ++at) {
        if (std::toupper(static_cast<unsigned char>(text[at])) == sideLetter)
            return true;
    }
    return false;
}

bool PhaseMenu::PersonDecides() {
    return IsLocalControl();
}

// Without the command of the side to move, the phase's engine work arrives from the side that has it.
bool PhaseMenu::RunsPhase() {
    return IsLocalCommander() || IsPbemComputerPhase();
}

bool PhaseMenu::PhaseBegins() {
    TRACE_OP(1, "PhaseMenu::PhaseBegins");
    HoldRedraws();
    NoteProgress();
    ForgetOpeningStop();
    bool stopped = false;
    if (testMode && PassFileStops()) {
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "PhaseMenu::NewPhase",
               "AI stopped; toggle AI > Activate AI to restart");
        AIStop();
        stopped = true;
        KillTimer(ProgressTimer);
        EndProgram(ExitStoppedByPass);
    }
    ResetTimer();
    AdmitHeldJoins();
    // The selection is brought up to date once the engine changed the phase; a refusal of the phase
    // before is over.
    RestoreStatus();
    UpdateStatus();
    SetModified(true);
    // The error log grows across runs: only what was written to it since the last phase began is news.
    const uintmax_t errorLogSize = ErrorLogSize();
    if (errorLogSize > errorLogSeen_ && ErrorLogWarnsAfter(errorLogSeen_))
        LOG_AT(
            LOG_ENGINE, qx::_loglevel >= 3, WARNING, ID_TEXT, "PhaseMenu::NewPhase",
            "detected errlog %s: warnings or errors were written to it since the last phase began; it says "
            "what went wrong",
            qx::ErrorLogPath().c_str());
    errorLogSeen_ = errorLogSize;
    waitCursor_ = std::make_unique<WaitCursor>();
    NoteHexStates();
    return !stopped;
}

void PhaseMenu::PhaseChanged(PhaseChange& change) {
    TRACE_OP(1, "PhaseMenu::PhaseChanged");
    Control& engine = Engine();
    ClearOld();
    if (change.withdrawn.head)
        GameEvents::Instance().Post(GameEvents::Withdrawn, &engine);
    if (engine.condition != View()->GroundCondition()) {
        View()->SetGroundCondition(engine.condition, false);
        UpdateStatus();
    }
    UpdateBackgroundSound(change.stormBefore);
    UpdateSelected();
    ModemPhaseHexes(change.hexes);
    ModemArrivals(change.arrived);
    ModemRelease(change.released);
    ModemWithdraw(change.withdrawn);
    ModemRestored(change.restored);
    ModemUnitRecord(change.recovered);
    ModemSupplyVariation(change.supplied);
    ModemConditions();
    ModemCommandReport(change.report.c_str());
    waitCursor_.reset();
    BraskHook();
}

// From the end of one phase to the start of the next, the steps on the way only change what the map
// shows: it is drawn once when the new phase is ready. The side that ends its phase first tells the
// other end of every hex it changed without a message, such as a mode an A/I deployment changed before
// it stopped; otherwise the two battles part.
void PhaseMenu::PhaseEnds() {
    HoldRedraws();
    if (localAdvance_)
        ModemChangedHexes();
    EndOfPhase();
    if (localAdvance_)
        ModemAdvance();
}

void PhaseMenu::PhaseReady() {
    ReleaseRedraws(true);
}

bool PhaseMenu::PhaseStarts(const CharString& report) {
    TRACE_OP(1, "PhaseMenu::PhaseStarts");
    Control& engine = Engine();
    SetModeByPhase();
    GameEvents::Instance().Post(GameEvents::NewPhase, &engine);
    if (Orders())
        Orders()->Refresh(&engine);
    // A side's report is for its own players: in a network battle the machines of the other side show
    // none, as they do at the start.
    if (IsNetworked() && !IsLocalControl())
        return true;
    return CommandReport(report.c_str(), engine.side);
}

// Planned fire shows its shots and reports over the new phase's map.
void PhaseMenu::PlannedFire() {
    const bool shown = FirePlanned();
    if (shown)
        ReleaseRedraws(true);
    // The plans' marks and flags are cleared map-wide, away from the hexes the shots send.
    NoteHexStates();
    ResolvePlannedFire();
    ModemChangedHexes();
    if (shown)
        HoldRedraws();
}

void PhaseMenu::ReleaseRedraws(bool redraw) {
    TRACE_OP(2, "PhaseMenu::ReleaseRedraws");
    if (!redrawsHeld_)
        return;
    redrawsHeld_ = false;
    View()->SetRedrawEnabled(true);
    if (redraw)
        View()->RedrawAll();
}

void PhaseMenu::ResolvePlannedFire() {
    TRACE_OP(1, "PhaseMenu::ResolvePlannedFire");
    Driver().ResolvePlannedFire();
}

void PhaseMenu::SetModeByPhase() {
    const int phase = Engine().phase;
    SetMode(phase == MovementPhase || phase == AssaultPhase);
}

bool PhaseMenu::StartOfPhase(const CharString& report, bool runAI) {
    return phases_->StartOfPhase(report, runAI);
}

bool PhaseMenu::Startup() {
    TRACE_OP(1, "PhaseMenu::Startup");
    if (!StatusMenu::Startup())
        return false;
    SetModeByPhase();
    GameEvents::Instance().Post(GameEvents::NewScenario, &Engine());
    PlayBackground(true);
    NoteProgress();
    if (testMode)
        SetTimer(ProgressTimer, 1000);
    CheckStrategies();
    return true;
}

void PhaseMenu::StepBegins() {
    NoteProgress();
    StatusMenu::StepBegins();
}

void PhaseMenu::StrategyChosen(int position, int operation, const List<int>& arrived, bool byPerson) {
    TRACE_OP(1, "PhaseMenu::StrategyChosen");
    if (byPerson && arrived.head)
        MessageBoxX("Reinforcements have arrived", "Strategy Decision Point", MB_OK);
    ModemStrategy(position, operation);
    ModemArrivals(arrived);
}

// The background changes only while the scenario's first side is to move.
void PhaseMenu::UpdateBackgroundSound(bool stormBefore) {
    TRACE_OP(1, "PhaseMenu::UpdateBackgroundSound");
    const Control& engine = Engine();
    if (engine.side != engine.firstSide)
        return;
    if (engine.StormInForce() != stormBefore && engine.IsNewDayTurn()) {
        PlayBackground(false);
        return;
    }
    const bool night = engine.InNightWindow();
    if (night != !engine.IsDayTurn())
        PlayBackground(night);
}
