#include "FileMenu.h"

#include "Auxiliary.h"
#include "ChooseDialog.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Draw.h"
#include "ExitCodes.h"
#include "FileNames.h"
#include "FileRefusal.h"
#include "FileSelDialog.h"
#include "FileText.h"
#include "GameFolders.h"
#include "GameSettings.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "NewModemDialog.h"
#include "Terminal.h"
#include "UiServices.h"
#include "WaitCursor.h"
#include "xmfc/FileDialog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
const char* const ScenarioFilter = "Scenario Files (*.scn)|*.scn|";
const char* const BattleFilter = "Battle Files (*.btl)|*.btl|";
const char* const EmailFilter = "PBEM Battle Files (*.bte)|*.bte|";
const char* const HotSeatFilter = "Hot Seat Battle Files (*.btt)|*.btt|";
const char* const NetworkFilter = "Encrypted Battle Files (*.btx)|*.btx|";
const char* const SnapshotFilter =
    "JPEG Files (*.jpg)|*.jpg|PNG Files (*.png)|*.png|Bitmap Files (*.bmp)|*.bmp|";
constexpr int OpenFlags = 0x100C;
constexpr int SaveFlags = 0x000E;

struct FileCommand {
    int id;
    const char* prompt;
};
const FileCommand Prompts[] = {
    {101, "Start new battle\nNew Battle"},
    {102, "Open old battle\nOld Battle"},
    {103, "Save current battle\nSave Battle"},
    {104, "Save current battle under different name\nSave Battle As"},
    {105, "Display File Selection dialog\nFile Selection"},
    {106, "Write copy of current map to file\nSnapshot"},
    {107, "Replay recorded battle file\nReplay Battle"},
    {108, "Exit program\nExit"},
};

// Edge auto-scroll stays still while a file dialog is open.
class AutoScrollPause {
public:
    AutoScrollPause() {
        if (qx::_scrolling_type != 0)
            qx::_pause_auto_scrollX = true;
    }
    ~AutoScrollPause() { qx::_pause_auto_scrollX = false; }
    AutoScrollPause(const AutoScrollPause&) = delete;
    AutoScrollPause& operator=(const AutoScrollPause&) = delete;
};

// Whether a battle, or a scenario's header and records, read from the stream into a scratch engine: the
// battle in play, and the A/I switches and demolition marker the readers set, stay as they were.
bool ReadsOnScratch(std::istream& in, bool scenario) {
    const bool isAI[2] = {qx::_isai[0], qx::_isai[1]};
    const auto demolition = qx::_demolition;
    bool read = false;
    {
        auto scratch = std::make_unique<Control>();
        read = scenario ? scratch->Units::Read(in) : scratch->Read(in);
    }
    qx::_isai[0] = isAI[0];
    qx::_isai[1] = isAI[1];
    qx::_demolition = demolition;
    return read;
}

// The stream back at its start, its lines counted afresh, for the read that follows a trial.
bool Rewound(std::istream& in) {
    in.clear();
    return static_cast<bool>(in.seekg(0));
}

// "Saves\<stem>.<extension>" for a scenario's name, with or without its folder.
std::string BattleNameFor(const std::string& scenario, const char* extension = "btl") {
    const size_t slash = scenario.find_last_of("\\/");
    std::string stem = slash == std::string::npos ? scenario : scenario.substr(slash + 1);
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0)
        stem.erase(dot);
    const std::string ending = std::string(".") + extension;
    return std::string(folders::Saves) + "\\" +
           filenames::FittedStem(stem, filenames::MaxBytes - ending.size()) + ending;
}
} // namespace

FileMenu::FileMenu(WindowServices services) : DisplayMenu(std::move(services)) {
    TRACE_OP(1, "FileMenu::FileMenu");
    const StartValues& start = services_.start;
    _filename = start.StartFile().c_str();
    SetFolder("");
    startMode_ = start.startMode;
    // A saved battle named at the start goes on where it was saved, as with "o": started as a scenario it
    // would be a new battle of that position, its sides asked again, its weather drawn again, its orders
    // and its file left behind. A test run or continuous play gives both sides to the computer from the
    // start: the position named is its new battle.
    openAsBattle_ = start.openAsBattle || (startMode_ == NoMode && !start.testFlag &&
                                           StartValues::IsSavedBattleName(start.scenario));
    waitingForCaller_ = startMode_ == 1;
    playSideGiven_ = start.playSideGiven;
    playSide_ = start.playSideGiven ? start.playSide : -1;
    AddFileCommands();
}

FileMenu::~FileMenu() = default;

void FileMenu::AddFileCommands() {
    TRACE_OP(1, "FileMenu::AddFileCommands");
    qx::CommandRouter& router = Commands();
    router.Add(101, [this]() { OnFileNew(); });
    router.Add(102, [this]() { OnFileOpen(); });
    router.Add(103, [this]() { OnUserSave(); });
    router.Add(104, [this]() { OnUserSaveAs(); });
    router.Add(105, [this]() { OnFileSelection(); });
    router.Add(106, [this]() { OnDumpTo(); });
    router.Add(107, [this]() { OnReplay(); });
    router.Add(108, [this]() { OnFileExit(); });
    for (const FileCommand& command : Prompts)
        router.SetPrompt(command.id, command.prompt);
}

bool FileMenu::AdvanceNext(bool local) {
    TRACE_OP(1, "FileMenu::AdvanceNext");
    if (!DisplayMenu::AdvanceNext(local))
        return false;
    EmailSave();
    if (PlayMode() == HotSeat && !IsLocalControl() && !IsReplaying()) {
        ChangePlayer();
        return true;
    }
    // An unattended run saves where it already has a name: nobody would answer Save As. A turn file is
    // saved where the turn passes on.
    if (services_.start.testMode && !IsTurnFileMode() && !_filename.IsBlank())
        OnFileSave();
    return true;
}

// The battle is saved and reopened, which hands it to the other player as a file would. Without a
// file name (Save As cancelled) it is handed over in memory, or the window would stay under remote
// control for good. A test run ends here with its turn file.
void FileMenu::ChangePlayer() {
    TRACE_OP(1, "FileMenu::ChangePlayer");
    SetFolder(folders::Saves);
    XCWindow::SetModified(true);
    OnFileSave();
    if (services_.start.testMode) {
        EndTurnFileRun(!_filename.IsBlank() && !IsModified());
        return;
    }
    if (_filename.IsBlank()) {
        HandOver();
        return;
    }
    const CharString name = _filename;
    if (!CanClose())
        return;
    // A file that does not read back (its save refused, over a damaged file) never costs the battle: the
    // battle in memory is handed over instead.
    if (!TurnFileReads(GameFile(folders::Saves, name.c_str()).c_str())) {
        HandOver();
        return;
    }
    Reset();
    OldBattle(name.c_str());
}

// A single side's battle is saved as it closes, without a question. A save that failed (its box said
// why) or a Save As cancelled keeps the window and the battle, which would be lost otherwise. The battle
// a replay shows, running or ended, is the recording's, never the single side's own: it closes as every
// replay does, without a question and without a save of the replayed position.
bool FileMenu::CanClose() {
    TRACE_OP(1, "FileMenu::CanClose");
    if (!playSideGiven_ || ShowsReplayedBattle())
        return DisplayMenu::CanClose();
    SetFolder(folders::Saves);
    const int written = KeptDocument().writes;
    OnFileSave();
    return KeptDocument().writes != written;
}

bool FileMenu::CanStartMode(int mode) {
    TRACE_OP(1, "FileMenu::CanStartMode");
    int command = 0;
    switch (mode) {
    case NoMode:
        return true;
    case NetworkHost:
        command = 1201;
        break;
    case NetworkCaller:
        command = 1202;
        break;
    case PlayByEmail:
        command = 1203;
        break;
    case HotSeat:
        command = 1204;
        break;
    default:
        return false;
    }
    qx::CommandRouter& router = Commands();
    router.Update(command);
    return router.Action(command)->isEnabled();
}

bool FileMenu::CheckStartup() {
    TRACE_OP(1, "FileMenu::CheckStartup");
    update();
    if (GameSettings::Instance().prompt.Get() && startMode_ == 0 && _filename.IsBlank())
        FileSelection();
    const CharString chosen = _filename;
    StartChosen();
    const bool opensHere = startMode_ != NetworkHost && startMode_ != NetworkCaller;
    if (services_.start.testMode && opensHere && !battleOpen_)
        EndUnattendedRun("No scenario or battle opened: " + filetext::ShownName(chosen.c_str()));
    return true;
}

void FileMenu::ChooseSides(const char* name, SideChoice& choice) {
    TRACE_OP(1, "FileMenu::ChooseSides");
    if (playSideGiven_) {
        ChooseSidesSingle(name, choice);
    } else if (PlayMode() == HotSeat) {
        // Only the rules are asked; the side to move of the new battle plays first.
        choice.ruleMask = GetRuleMask();
        EditRuleMask(choice.ruleMask);
        qx::_isai[0] = qx::_isai[1] = false;
        choice.fog[0] = choice.fog[1] = true;
        SetLocalSide(Engine().firstSide);
    } else if (!IsLocalMode()) {
        // Neither side is the A/I's; the opponent may be hidden. A test run asks nothing: its side is the
        // one that moves first.
        qx::_isai[0] = qx::_isai[1] = false;
        SetLocalSide(0);
        if (!services_.start.testMode) {
            NewModemDialog dialog(choice.ruleMask, this);
            dialog.editRules = [this](unsigned& mask) { return EditRuleMask(mask); };
            qx::Ui().RunModal(dialog);
            const int local = dialog.LocalSide();
            SetLocalSide(local);
            choice.fog[OtherSide(local)] = dialog.Fog();
            choice.advantage = dialog.Advantage();
            choice.ruleMask = dialog.ruleMask;
        }
    } else if (services_.start.testFlag || services_.start.testMode) {
        choice.aiOn[0] = choice.aiOn[1] = 1;
        qx::_isai[0] = qx::_isai[1] = true;
        choice.fog[0] = choice.fog[1] = false;
    } else {
        ChooseDialog dialog(choice.ruleMask, services_.start.specialMode, this);
        dialog.editRules = [this](unsigned& mask) { return EditRuleMask(mask); };
        qx::Ui().RunModal(dialog);
        for (int side = 0; side < 2; ++side) {
            const int mode = dialog.Mode(side);
            choice.aiOn[side] = mode == ChooseDialog::Manual ? 0 : 1;
            qx::_isai[side] = mode != ChooseDialog::Manual;
            choice.fog[side] = mode == ChooseDialog::AutomaticWithFog;
        }
        choice.advantage = dialog.Advantage();
        choice.ruleMask = dialog.ruleMask;
    }
    SetRuleMask(choice.ruleMask);
}

void FileMenu::ChooseSidesSingle(const char*, SideChoice& choice) {
    TRACE_OP(1, "FileMenu::ChooseSidesSingle");
    choice.aiOn[0] = choice.aiOn[1] = 1;
    qx::_isai[0] = qx::_isai[1] = true;
    choice.fog[0] = choice.fog[1] = false;
    // The command line only ever gives 0 or 1; any other side leaves the A/I on both.
    if (playSide_ != 0 && playSide_ != 1)
        return;
    choice.aiOn[playSide_] = 0;
    qx::_isai[playSide_] = false;
    choice.fog[1 - playSide_] = true;
}

bool FileMenu::ChosenBattleFile() const {
    const bool readHere = startMode_ == NoMode || startMode_ == PlayByEmail || startMode_ == HotSeat;
    return readHere && openAsBattle_ && !_filename.IsBlank();
}

bool FileMenu::ChosenFileRefused() {
    TRACE_OP(1, "FileMenu::ChosenFileRefused");
    const bool opensHere = startMode_ != NetworkHost && startMode_ != NetworkCaller;
    if (!opensHere || _filename.IsBlank() || (openAsBattle_ && startMode_ != NoMode))
        return false;
    const CharString path = GameFile(openAsBattle_ ? folders::Saves : folders::Scenarios, _filename.c_str());
    std::ifstream file(path.c_str());
    // A file that is not there or does not open is told by the start itself.
    if (!file.is_open())
        return false;
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    bool read = false;
    {
        WaitCursor wait;
        qx::_data_error = false;
        read = ReadsOnScratch(in, !openAsBattle_);
    }
    if (read)
        return false;
    ClearRefusal();
    if (openAsBattle_)
        ShowRefusedBattle(DataErrorReport(path.c_str(), counting.ReportLine()));
    else
        ShowRefusedScenario(path, counting.ReportLine());
    return true;
}

void FileMenu::EndUnattendedRun(const std::string& line) {
    TRACE_OP(1, "FileMenu::EndUnattendedRun");
    if (runEnded_)
        return;
    runEnded_ = true;
    qx::PrintToTerminal(stderr, line + "\n");
    EndProgram(ExitScenarioUnreadable);
}

// An unattended run has nobody to read the box: it ends with the reason on one line.
void FileMenu::EndUnattendedRunSaying(const std::string& why) {
    TRACE_OP(1, "FileMenu::EndUnattendedRunSaying");
    if (!services_.start.testMode)
        return;
    std::string line = why;
    std::replace(line.begin(), line.end(), '\n', ' ');
    EndUnattendedRun("No scenario or battle opened: " + line);
}

bool FileMenu::FileSelection() {
    TRACE_OP(1, "FileMenu::FileSelection");
    AutoScrollPause pause;
    std::unique_ptr<FileSelDialog> dialog;
    if (ScreenHeight() < FileSelDialog::SmallScreenHeight)
        dialog = std::make_unique<FileSelSmallDialog>(this);
    else
        dialog = std::make_unique<FileSelDialog>(this);
    for (const int mode : {NetworkHost, NetworkCaller, PlayByEmail, HotSeat})
        dialog->SetModeAvailable(mode, CanStartMode(mode));
    dialog->SetMode(PlayMode());
    if (qx::Ui().RunModal(*dialog) != IDOK)
        return false;
    startMode_ = dialog->Mode();
    openAsBattle_ = !dialog->IsNew();
    // The folder alone would be opened as a file: with nothing chosen (the caller) the name stays empty.
    _filename =
        dialog->Selected().empty() ? "" : (std::string(dialog->Folder()) + "\\" + dialog->Selected()).c_str();
    waitingForCaller_ = startMode_ == NetworkHost;
    StopBackground();
    return true;
}

void FileMenu::NewData() {
    TRACE_OP(1, "FileMenu::NewData");
    AutoScrollPause pause;
    SetFolder(folders::Scenarios);
    // A title without "main.scn" is offered the scenarios of its folder, not a file that is not there.
    XCFileOpenDialog dialog(folders::Scenarios, "scn", ProposedName(folders::Scenarios, "main.scn").c_str(),
                            OpenFlags, ScenarioFilter, this);
    // A list cancelled, or a scenario refused, leaves the battle in play with its name and mark.
    if (dialog.DoModal() != IDOK) {
        KeepDocument();
        return;
    }
    const CharString path = dialog.GetPathName();
    bool started = false;
    // A saved battle chosen in place of a scenario goes on where it was saved, as File > Open reads it.
    if (IsLocalMode() && StartValues::IsSavedBattleName(path.c_str())) {
        SetFolder(folders::Saves);
        binaryMode = false;
        started = OpenFile(path, dialog.GetFileName());
    } else {
        started = NewScenario(path.c_str());
    }
    if (!started)
        KeepDocument();
}

bool FileMenu::NewScenario(const char* name) {
    TRACE_OP(1, "FileMenu::NewScenario");
    const CharString path = GameFile(folders::Scenarios, name);
    const bool unattended = services_.start.testMode;
    if (!FileExists(path.c_str())) {
        ReportMissingFile(path.c_str(), "FileMenu::NewScenario");
        if (unattended)
            EndUnattendedRun("Unable to open scenario file " + filetext::ShownName(path.c_str()));
        return false;
    }
    std::ifstream file(path.c_str());
    if (!file.is_open()) {
        ReportUnopenedFile(path.c_str(), "FileMenu::NewScenario", errno);
        if (unattended)
            EndUnattendedRun("Unable to open scenario file " + filetext::ShownName(path.c_str()));
        return false;
    }
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    // The scenario reads on a scratch engine before any side is asked for or anything changes: one that
    // does not read leaves the battle in play, its mode and side as they were.
    bool read = false;
    {
        WaitCursor wait;
        qx::_data_error = false;
        read = ReadsOnScratch(in, true) && Rewound(in);
    }
    CharString report;
    SideChoice choice;
    if (read) {
        qx::_in_replay = false;
        qx::_in_pause = false;
        // The battle in play is left for the one read: its computer stops before the sides of the new one
        // are asked, rather than playing on under the questions.
        AIStop();
        ChooseSides(name, choice);
        WaitCursor wait;
        qx::_data_error = false;
        read = Engine().New(in, choice.aiOn, choice.fog, report, static_cast<int>(choice.ruleMask));
    }
    if (!read)
        ShowRefusedScenario(path, counting.ReportLine());
    file.close();
    // Nothing of an empty battle is sent, marked changed or saved over the single side's battle.
    if (!read)
        return false;
    Control& engine = Engine();
    engine.advantage = choice.advantage;
    battleOpen_ = true;
    // Continuous play goes on from one battle to the next only in a run started in it: there the new
    // battle's sides are both the computer's again.
    SetContinuousAI(IsLocalMode() && services_.start.continuousAI);
    if (PlayMode() == HotSeat) {
        if (GameSettings::Instance().beep.Get())
            qx::Ui().Beep();
        repaint();
        const std::string ready = std::string("Ready for ") + SideName(engine.side) + " player";
        MessageBoxX(ready.c_str(), "Hot-Seat Play", MB_OK);
        SetLocalSide(engine.side);
        engine.SetFogOfWar(engine.side, false);
        engine.SetFogOfWar(OtherSide(engine.side), true);
    } else if (unattended && IsTurnFileMode()) {
        SetLocalSide(engine.side);
    }
    TestModeAI();
    if (SendsFullState()) {
        ModemNew();
        SendAll();
    }
    SetModified(true);
    if (playSideGiven_) {
        // The battle is saved at once under the scenario's stem in "Saves", never over the scenario. A
        // saved battle's position lies there under that very name: its new battle waits for a name of its
        // own, asked for at its first save.
        SetFolder(folders::Saves);
        const std::string battle = BattleNameFor(name);
        std::error_code error;
        const bool overRead = std::filesystem::equivalent(GameFile(folders::Saves, battle.c_str()).c_str(),
                                                          path.c_str(), error);
        _filename = overRead ? "" : battle.c_str();
        if (!overRead)
            OnFileSave();
    } else if (unattended && IsTurnFileMode()) {
        // Nobody answers Save As in a test run: the turn file takes the scenario's stem.
        _filename = BattleNameFor(name, PlayMode() == HotSeat ? "btt" : "bte").c_str();
    } else {
        _filename = "";
        // A battle just made from its scenario holds nothing that starting it again would not give:
        // leaving it at once asks no question about saving it. A turn file or a network battle has
        // begun its passing on, which leaving would lose.
        if (IsLocalMode())
            SetModified(false);
    }
    Startup();
    const int side = Engine().side;
    if (!services_.start.testFlag && !services_.start.testMode && !Engine().IsAIFogOfWar(side))
        CommandReport(report.c_str(), side);
    RunAI();
    return true;
}

bool FileMenu::OldBattle(const char* name) {
    TRACE_OP(1, "FileMenu::OldBattle");
    std::optional<std::string> refusal;
    if (ReadBattle(name, refusal))
        return true;
    if (refusal)
        ShowRefusedBattle(*refusal);
    return false;
}

void FileMenu::OnReplay() {
    TRACE_OP(1, "FileMenu::OnReplay");
    AutoScrollPause pause;
    if (PlayMode() != NoMode) {
        LOG_AT(LOG_ERROR, false, ERROR, ID_TEXT, "FileMenu::OnReplay", "%s",
               "Cannot replay while using Special modes");
        MessageBoxX("Cannot replay while using Special modes", "Replay Error", MB_OK);
        return;
    }
    const DocumentState before = KeptDocument();
    if (!CanClose())
        return;
    SetFolder(folders::Saves);
    XCFileOpenDialog dialog(folders::Saves, "btr", "main.btr", 4108, "Replay Files (*.btr)|*.btr|", this);
    // The battle stays in play, marked as before, when no replay starts.
    if (dialog.DoModal() != IDOK) {
        RestoreMark(before);
        return;
    }
    const std::string path = dialog.GetPathName().c_str();
    std::string why;
    if (!ReplayReads(path, why)) {
        RestoreMark(before);
        MessageBoxX(("Error reading replay file\n" + why).c_str(), "Replay Error", MB_OK | MB_ICONWARNING);
        return;
    }
    // The recorded battle replaces the one in play: no save may write it over that battle's file.
    _filename = "";
    title = "";
    ModemReplay(path);
    GameEvents::Instance().Post(GameEvents::NewReplay, &Engine());
}

void FileMenu::OnDumpTo() {
    TRACE_OP(1, "FileMenu::OnDumpTo");
    AutoScrollPause pause;
    SetFolder(folders::Saves);
    XCFileSaveDialog dialog(folders::Saves, "jpg", "snapshot.jpg", SaveFlags, SnapshotFilter, this);
    dialog.SetTitle("Save Map Snapshot");
    if (dialog.DoModal() != IDOK)
        return;
    update();
    if (!View()->SaveMapImage(dialog.GetPathName().c_str()))
        MessageBoxX("Error writing snapshot file", "Snapshot Error", MB_OK);
}

void FileMenu::OnFileNew() {
    TRACE_OP(1, "FileMenu::OnFileNew");
    if (RefusesStart("Modem host is responsible for starting scenario",
                     "Cannot start new scenario while under Remote Control"))
        return;
    SetFolder(folders::Scenarios);
    XCWindow::OnFileNew();
}

void FileMenu::OnFileOpen() {
    TRACE_OP(1, "FileMenu::OnFileOpen");
    if (RefusesStart("Modem host is responsible for reading battle file",
                     "Cannot read battle file while under Remote Control"))
        return;
    SetFolder(folders::Saves);
    XCWindow::OnFileOpen();
}

void FileMenu::OnFileSelection() {
    TRACE_OP(1, "FileMenu::OnFileSelection");
    if (RefusesStart("Modem host is responsible for starting scenario",
                     "Cannot start new scenario while under Remote Control"))
        return;
    const CharString previous = _filename;
    const int mode = startMode_;
    const bool asBattle = openAsBattle_;
    const bool waiting = waitingForCaller_;
    if (!FileSelection())
        return;
    // Without a name, a "Yes" to the save question asks for one instead of writing over the chosen file.
    const CharString chosen = _filename;
    _filename = "";
    const DocumentState asked = KeptDocument();
    const bool leaves = MayLeaveMode();
    // A command that ends short leaves the battle in the window under its own name (the one a save at the
    // question gave it), with its start flags and its changed mark, so that a save never writes it over
    // the chosen file.
    const CharString kept = _filename.IsBlank() ? previous : _filename;
    auto keep = [&]() {
        _filename = kept;
        startMode_ = mode;
        openAsBattle_ = asBattle;
        waitingForCaller_ = waiting;
        RestoreMark(asked);
    };
    if (!leaves) {
        keep();
        return;
    }
    _filename = chosen;
    const bool readFirst = ChosenBattleFile() && (PlayMode() == NoMode || IsTurnFileMode());
    // The mode in force is left only for a file that reads.
    if (!readFirst && ChosenFileRefused()) {
        keep();
        return;
    }
    if (!readFirst)
        LeaveMode();
    if (!(readFirst ? OpenChosenBattle() : StartChosen()))
        keep();
}

void FileMenu::OnUserSave() {
    TRACE_OP(1, "FileMenu::OnUserSave");
    if (RefusesSave())
        return;
    SetFolder(folders::Saves);
    OnFileSave();
}

void FileMenu::OnUserSaveAs() {
    TRACE_OP(1, "FileMenu::OnUserSaveAs");
    if (RefusesSave())
        return;
    SetFolder(folders::Saves);
    OnFileSaveAs();
}

// The chosen battle is read with its own mode in force while the mode it replaces keeps its files: a file
// that is refused leaves the battle in the window, the mode, the side and the turn's files as they were.
bool FileMenu::OpenChosenBattle() {
    TRACE_OP(1, "FileMenu::OpenChosenBattle");
    const CharString name = _filename;
    const int mode = startMode_ == PlayByEmail || startMode_ == HotSeat ? startMode_ : NoMode;
    const ModeState before = EnterTurnFileMode(mode);
    std::optional<std::string> refusal;
    if (!ReadBattle(name.c_str(), refusal)) {
        LeaveTurnFileMode(before);
        // Told once the mode is back, so that the status bar speaks of the battle still in play.
        if (refusal)
            ShowRefusedBattle(*refusal);
        return false;
    }
    // A turn file read in a turn-file mode has replaced the turn's files; a plain battle leaves them.
    if (mode == NoMode && (before.mode == PlayByEmail || before.mode == HotSeat)) {
        SetPlayMode(before.mode);
        CloseMode();
    }
    _filename = GameFile(folders::Saves, name.c_str());
    return true;
}

void FileMenu::OpenData(XCData& descriptor) {
    TRACE_OP(1, "FileMenu::OpenData");
    const int mode = PlayMode();
    const char* filter = NetworkFilter;
    const char* extension = "btx";
    if (IsLocalMode()) {
        filter = BattleFilter;
        extension = "btl";
    } else if (mode == PlayByEmail) {
        filter = EmailFilter;
        extension = "bte";
    } else if (mode == HotSeat) {
        filter = HotSeatFilter;
        extension = "btt";
    }
    descriptor.flags = OpenFlags;
    descriptor.SetFilter(filter);
    descriptor.SetDefaultExtension(extension);
    descriptor.SetFolder(folders::Saves);
    // The network battle's enciphered bytes can take any value.
    descriptor.binaryMode = !IsLocalMode() && !IsTurnFileMode();
    std::string name;
    JoinPath(name, folders::Saves, (std::string("battle.") + extension).c_str());
    descriptor.SetDefaultName(name.c_str());
}

bool FileMenu::ReadBattle(const char* name, std::optional<std::string>& refusal) {
    TRACE_OP(1, "FileMenu::ReadBattle");
    refusal.reset();
    // No password is blamed for a file that is not there or does not open.
    ClearRefusal();
    const CharString path = GameFile(folders::Saves, name);
    if (!FileExists(path.c_str())) {
        refusal = MissingFileText(path.c_str(), "FileMenu::ReadBattle");
        return false;
    }
    std::ifstream file(path.c_str(), startMode_ == 1 ? std::ios::in | std::ios::binary : std::ios::in);
    if (!file.is_open()) {
        refusal = UnopenedFileText(path.c_str(), "FileMenu::ReadBattle", errno);
        return false;
    }
    qx::_in_replay = false;
    qx::_in_pause = false;
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    qx::_data_error = false;
    if (ReadData(in, nullptr))
        return true;
    // Cancelled by the player: there is nothing to tell.
    if (TurnCancelled())
        return false;
    if (!Refusal().empty()) {
        refusal = Refusal();
        return false;
    }
    // A plain battle's reader leaves the line and what was wrong there: the log keeps the line, the
    // player reads both.
    refusal = DataErrorReport(path.c_str(), counting.ReportLine());
    return false;
}

bool FileMenu::ReadData(std::istream& in, const char*) {
    TRACE_OP(1, "FileMenu::ReadData");
    ClearRefusal();
    ClearDisplay();
    update();
    bool read = false;
    {
        WaitCursor wait;
        const bool blink = View()->ShowsBlink();
        View()->SetBlink(false);
        // A saved battle reads whole into a scratch engine before it replaces the one in play, whose
        // computer stops first, as at New: its next step would play in the battle read.
        if (IsLocalMode()) {
            read = ReadsOnScratch(in, false) && Rewound(in);
            if (read)
                AIStop();
            read = read && Engine().Read(in);
        } else if (IsTurnFileMode())
            read = EmailRead(in);
        else
            read = ModemRead(in);
        View()->SetBlink(blink);
    }
    // A battle that did not read is the one in play, unchanged.
    if (!read) {
        if (TurnCancelled())
            CancelRead();
        return false;
    }
    if (!playSideGiven_ && Engine().IsAIControlled(0) && Engine().IsAIControlled(1))
        Engine().UnsetAI(1);
    battleOpen_ = true;
    // Continuous play belonged to the battle before; the battle read has its sides as it comes back.
    SetContinuousAI(false);
    if (IsTurnFileMode())
        return true;
    if (SendsFullState())
        SendAll();
    Startup();
    // On this machine alone a battle saved at the computer's turn goes on as a new one starts: the
    // computer plays its side at once, where nothing else would ever start it. A turn file or a network
    // battle starts its computer by its own rules.
    if (IsLocalMode())
        RunAI();
    return true;
}

bool FileMenu::RefusesSave() {
    if (PlayMode() == NetworkCaller)
        ErrorMessage("Modem host is responsible for saving battle file");
    else if (IsPbemNoFileSave())
        ErrorMessage("File Save has been disabled in this game");
    else if (IsReplaying())
        ErrorMessage("Cannot save file while under Remote Control");
    else
        return false;
    return true;
}

// A network host and a play-by-e-mail player may start a battle when the other side moves; a caller
// never: the host is responsible for the battle.
bool FileMenu::RefusesStart(const char* hostText, const char* remoteText) {
    const int mode = PlayMode();
    if (waitingForCaller_)
        ErrorMessage("Waiting for connection from Modem Caller");
    else if (mode == NetworkCaller)
        ErrorMessage(hostText);
    else if (!(IsLocalControl() || mode == PlayByEmail || mode == NetworkHost) || IsReplaying())
        ErrorMessage(remoteText);
    else
        return false;
    return true;
}

void FileMenu::SaveData(XCData& descriptor) {
    TRACE_OP(1, "FileMenu::SaveData");
    OpenData(descriptor);
    descriptor.flags = SaveFlags;
}

// The battle in the window is the one in play still.
void FileMenu::ShowRefusedBattle(const std::string& why) {
    TRACE_OP(1, "FileMenu::ShowRefusedBattle");
    View()->RedrawAll();
    UpdateStatus();
    const std::string text = "Error reading battle file\n" + why;
    // No password is blamed for a file that was only damaged.
    const char* caption = RefusalOfKey() ? "Incorrect password (else file read error)" : "File read error";
    MessageBoxX(text.c_str(), caption, MB_OK | MB_ICONWARNING);
    EndUnattendedRunSaying(why);
}

void FileMenu::ShowRefusedScenario(const CharString& path, int line) {
    TRACE_OP(1, "FileMenu::ShowRefusedScenario");
    const std::string why = DataErrorReport(path.c_str(), line);
    ShowFileError(why);
    EndUnattendedRunSaying(why);
}

void FileMenu::SignalKey() {
    TRACE_OP(1, "FileMenu::SignalKey");
    if (!waitingForCaller_) {
        if (PlayMode() == NetworkHost)
            MessageBoxX("New encryption key has been received\n\nThe battles saved from now on are scrambled "
                        "with it: to go on with one of them later, a caller types this key again.",
                        "Modem Message", MB_OK);
        return;
    }
    waitingForCaller_ = false;
    if (openAsBattle_ && !_filename.IsBlank()) {
        // A battle is looked for in "Saves" even when the name came with the scenarios' folder.
        std::string name = _filename.c_str();
        const size_t at = name.find(folders::Scenarios);
        if (at != std::string::npos)
            name.erase(0, at + std::strlen(folders::Scenarios) + 1);
        if (name.find(folders::Saves) == std::string::npos)
            name = std::string(folders::Saves) + "\\" + name;
        _filename = name.c_str();
        // A battle that does not read leaves no name behind that a save could write over.
        if (!OldBattle(name.c_str()))
            _filename = "";
    } else if (openAsBattle_) {
        SetFolder(folders::Saves);
        OnFileOpen();
    } else if (!_filename.IsBlank()) {
        const CharString name = _filename;
        NewScenario(name.c_str());
        _filename = "";
    } else {
        SetFolder(folders::Scenarios);
        OnFileNew();
    }
}

bool FileMenu::StartChosen() {
    TRACE_OP(1, "FileMenu::StartChosen");
    // A file that does not read leaves no name behind that a save could write over.
    if (ChosenBattleFile() && startMode_ != NoMode) {
        if (OpenChosenBattle())
            return true;
        _filename = "";
        return false;
    }
    switch (startMode_) {
    case NetworkHost:
        OnModemServer();
        break;
    case NetworkCaller:
        OnModemClient();
        break;
    case PlayByEmail:
        ModemEmailStart();
        break;
    case HotSeat:
        StartHotSeat();
        break;
    default: // 0, 4 and 6 start nothing
        break;
    }
    const bool opensHere = startMode_ != NetworkHost && startMode_ != NetworkCaller;
    if (openAsBattle_ && opensHere) {
        if (_filename.IsBlank()) {
            SetFolder(folders::Saves);
            OnFileOpen();
            return true;
        }
        const CharString name = _filename;
        // Later saves go back to the file that was read, not to its bare name in the home folder.
        if (!OldBattle(name.c_str())) {
            _filename = "";
            return false;
        }
        _filename = GameFile(folders::Saves, name.c_str());
    } else if (!_filename.IsBlank() && opensHere) {
        const CharString name = _filename;
        if (!NewScenario(name.c_str())) {
            _filename = "";
            return false;
        }
    }
    return true;
}

bool FileMenu::Startup() {
    TRACE_OP(1, "FileMenu::Startup");
    if (!DisplayMenu::Startup())
        return false;
    if (PlayMode() == PlayByEmail && !IsLocalControl() && !IsReplaying())
        EmailSave();
    return true;
}

bool FileMenu::WriteData(std::ostream& out) {
    TRACE_OP(1, "FileMenu::WriteData");
    WaitCursor wait;
    if (IsLocalMode())
        return Engine().Write(out);
    return IsTurnFileMode() ? EmailWrite(out) : ModemWrite(out);
}
