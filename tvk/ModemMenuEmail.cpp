// Play by e-mail and hot-seat: the turn file that passes between the players, its passwords, and the
// start of a turn from it. The file's text is read and written whole by pbem::ReadTurnFile and
// pbem::WriteTurnFile; here it meets the engine, the working files under "Saves" and the window.
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Draw.h"
#include "FileTextUi.h"
#include "GameFolders.h"
#include "GameSettings.h"
#include "HexInfo.h"
#include "KeyDialog.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ModemMenu.h"
#include "Profile.h"
#include "Sha256.h"
#include "UiServices.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int ErrorLogFile = 900;
constexpr const char* NoPassword = "No password was given.";
constexpr const char* WrongPassword = "The password is wrong.";
const char* const BattleFile = "pbemail.xxx";
const char* const LogFile = "pbemail.yyy";
constexpr const char* NextStepText = "Choose File > New for a new battle or File > Open for a turn file";

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text.append(line).push_back('\n');
    return text;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.is_open())
        return false;
    for (const std::string& line : lines)
        out << line << '\n';
    out.close();
    return !out.fail();
}

void FileOpenError(const char* function, const std::string& path) {
    LOG_AT(LOG_ERROR, true, ERROR, ID_OPEN, function, "%s file open error", path.c_str());
}

} // namespace

// "Do you want to see the <side> battle replay?" of the opponent of the side that opens the file.
int ModemMenu::AskReplay(int side) {
    TRACE_OP(1, "ModemMenu::AskReplay");
    const std::string question =
        std::string("Do you want to see the ") + SideName(OtherSide(side)) + " battle replay?";
    const int answer = MessageBoxX(question.c_str(), "Replay Message", MB_YESNOCANCEL);
    if (answer != IDNO)
        update();
    return answer;
}

// The turn begins: a new log, the fog of war handed to the other side, the full state as the log's
// first message and the phase begun; a saved turn reopened goes on in its log.
void ModemMenu::BeginTurn(bool newTurn, bool resetView) {
    TRACE_OP(1, "ModemMenu::BeginTurn");
    Control& engine = Engine();
    if (!newTurn) {
        OpenTurnLog(true, ID_OPEN);
        TestModeAI();
        Startup();
        return;
    }
    OpenTurnLog(false, ID_OPEN);
    const bool fog[2] = {engine.IsAIFogOfWar(0), engine.IsAIFogOfWar(1)};
    engine.SetFogOfWar(0, fog[1]);
    engine.SetFogOfWar(1, fog[0]);
    battleEnded_ = false;
    TestModeAI();
    SendAll();
    qx::_in_pause = false;
    if (resetView) {
        View()->SetGroundCondition(engine.condition, false);
        View()->Startup();
        Panel()->Reset();
        const HexPair centre = engine.OrgCentre(nullptr);
        MoveToHex(centre.x, centre.y, true);
    } else {
        View()->RedrawAll();
    }
    setWindowTitle(qx::FromFileText(engine.title.c_str()));
    NewPhase();
    if (playMode_ == PlayByEmail && localSide_ != engine.side) {
        battleEnded_ = true;
        EndScenario();
        OnVictory();
    }
}

void ModemMenu::DropTurnLog() {
    std::error_code ignored;
    std::filesystem::remove(qx::ResolvePath(std::string(folders::Saves) + "\\" + LogFile), ignored);
}

void ModemMenu::DropWorkingBattle() {
    std::error_code ignored;
    std::filesystem::remove(qx::ResolvePath(std::string(folders::Saves) + "\\" + BattleFile), ignored);
}

bool ModemMenu::EmailBattleIn(const pbem::TurnFile& file) {
    TRACE_OP(1, "ModemMenu::EmailBattleIn");
    const std::string path = WorkingFile(BattleFile);
    if (!WriteLines(path, file.battle)) {
        FileOpenError("ModemMenu::EmailBattleIn", path);
        DropWorkingBattle();
        return false;
    }
    // Both machines that open the file draw the same numbers.
    SetRandomSeed(file.seed);
    return true;
}

bool ModemMenu::EmailBattleStart(bool newTurn, bool resetView) {
    TRACE_OP(1, "ModemMenu::EmailBattleStart");
    bool read = false;
    {
        std::ifstream file(WorkingFile(BattleFile), std::ios::binary);
        if (!file.is_open())
            return false;
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        read = Engine().Read(in);
    }
    DropWorkingBattle();
    if (!read)
        return false;
    BeginTurn(newTurn, resetView);
    return true;
}

bool ModemMenu::EmailPassword() {
    TRACE_OP(1, "ModemMenu::EmailPassword");
    if (!passwords_[localSide_].empty())
        return true;
    KeyDialog dialog(localSide_, this);
    if (dialog.DoModal() != IDOK)
        return false;
    passwords_[localSide_] = pbem::PasswordLine(dialog.key, pbem::NewSalt());
    return true;
}

// Nothing changes until the whole file has read, its battle has read into a scratch engine and its
// password was given: a refused file leaves the battle in play, the side and the flags as they were.
bool ModemMenu::EmailRead(std::istream& in) {
    TRACE_OP(1, "ModemMenu::EmailRead");
    pbem::TurnFile file;
    std::string error;
    ClearRefusal();
    pbem::Header header = pbem::Header::None;
    bool undecoded = false;
    if (!pbem::ReadTurnFile(in, PbemKey(), file, error, &header, &undecoded)) {
        LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "ModemMenu::EmailRead", "turn file refused: %s",
               error.c_str());
        // Only a scrambled file can have been read with the wrong key, and only its side line shows it: a
        // file cut short is damaged whatever its key.
        refusalOfKey_ = pbem::IsScrambled(header) && undecoded;
        refusal_ = refusalOfKey_ ? "The file is damaged, or was scrambled with another PBEM key."
                   : header == pbem::Header::None ? "The file is not a turn file, or it is damaged."
                                                  : "The file is damaged.";
        return false;
    }
    if (!BattleReads(Joined(file.battle))) {
        LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "ModemMenu::EmailRead", "%s",
               "turn file refused: its battle does not read");
        refusalOfKey_ = pbem::IsScrambled(file.header);
        refusal_ = refusalOfKey_
                       ? "The battle in the file is damaged, or the file was scrambled with another PBEM key."
                       : "The battle in the file is damaged.";
        return false;
    }
    if (!EmailVerify(file)) {
        LOG_AT(LOG_ENGINE, false, WARNING, ID_TEXT, "ModemMenu::EmailRead", "turn file refused: %s",
               refusal_ == WrongPassword ? "the password is wrong" : "no password was given");
        return false;
    }
    // In play by e-mail the replay question comes first: Cancel there opens nothing, and the battle, mode,
    // side and name in the window stay as they were. In hot-seat it follows the greeting of the player.
    int answer = IDNO;
    if (file.replay && playMode_ != HotSeat) {
        answer = AskReplay(file.side);
        if (answer == IDCANCEL) {
            turnCancelled_ = true;
            LOG_AT(LOG_ENGINE, false, INFO, 1, "ModemMenu::EmailRead", "%s",
                   "turn file not opened: cancelled at the replay question");
            return false;
        }
    }
    encrypted_ = pbem::IsScrambled(file.header);
    noFileSave_ = file.header == pbem::Header::ScrambledNoSave;
    passwords_[0] = file.passwords[0];
    passwords_[1] = file.passwords[1];
    battleEnded_ = false;
    localSide_ = file.side;
    if (!EmailBattleIn(file) || !EmailReplayIn(file)) {
        DropWorkingBattle();
        return false;
    }
    if (playMode_ == HotSeat) {
        if (GameSettings::Instance().beep.Get())
            qx::Ui().Beep();
        const std::string ready = std::string("Ready for ") + SideName(localSide_) + " player";
        MessageBoxX(ready.c_str(), "Hot-Seat Play", MB_OK);
        update();
    }
    if (!file.replay) {
        EmailBattleStart(false, false);
        return true;
    }
    if (playMode_ == HotSeat)
        answer = AskReplay(localSide_);
    switch (answer) {
    case IDYES:
        ModemReplay(WorkingFile(LogFile));
        break;
    case IDNO:
        EmailBattleStart(true, true);
        PlayBackground(true);
        break;
    default: // Cancel in hot-seat starts the turn
        EmailBattleStart(true, true);
        break;
    }
    return true;
}

bool ModemMenu::EmailReplayIn(const pbem::TurnFile& file) {
    TRACE_OP(1, "ModemMenu::EmailReplayIn");
    passedRecording_.reset();
    if (log_.is_open())
        log_.close();
    const std::string path = WorkingFile(LogFile);
    if (!WriteLines(path, file.recording)) {
        FileOpenError("ModemMenu::EmailReplayIn", path);
        return false;
    }
    return true;
}

bool ModemMenu::EmailVerify(const pbem::TurnFile& file) {
    TRACE_OP(1, "ModemMenu::EmailVerify");
    const std::string& line = file.passwords[file.side];
    if (!pbem::IsScrambled(file.header) || line.empty())
        return true;
    KeyDialog dialog(file.side, this);
    refusalOfKey_ = true;
    if (dialog.DoModal() != IDOK) {
        refusal_ = NoPassword;
        return false;
    }
    if (!pbem::PasswordMatches(line, dialog.key)) {
        refusal_ = WrongPassword;
        return false;
    }
    refusalOfKey_ = false;
    return true;
}

bool ModemMenu::EmailWrite(std::ostream& out) {
    TRACE_OP(1, "ModemMenu::EmailWrite");
    pbem::TurnFile file;
    const bool scrambled = IsPbemEncrypted();
    file.header = !scrambled           ? pbem::Header::Plain
                  : IsPbemNoFileSave() ? pbem::Header::ScrambledNoSave
                                       : pbem::Header::Scrambled;
    if (scrambled) {
        EmailPassword();
        file.passwords[0] = passwords_[0];
        file.passwords[1] = passwords_[1];
    }
    // A file saved during one's own turn opens for the same side; after the turn, for the other.
    const bool ownTurn = IsLocalControl() || IsPbemComputerPhase();
    file.replay = ownTurn ? 0 : 1;
    file.side = ownTurn ? localSide_ : OtherSide(localSide_);
    std::ostringstream battle;
    if (!Engine().Write(battle))
        return false;
    file.battle = pbem::SplitLines(battle.str());
    if (log_.is_open()) {
        log_.close();
        if (log_.fail())
            return false;
    }
    if (passedRecording_ && !ownTurn) {
        file.recording = *passedRecording_;
    } else {
        const std::string path = WorkingFile(LogFile);
        std::ifstream recording(path, std::ios::binary);
        if (!recording.is_open()) {
            LOG_AT(LOG_ERROR, false, ERROR, ID_OPEN, "ModemMenu::EmailWrite", "%s file open error",
                   path.c_str());
            return false;
        }
        std::ostringstream text;
        text << recording.rdbuf();
        file.recording = pbem::SplitLines(text.str());
    }
    // The recording of the turn goes on after a save.
    if (!OpenTurnLog(true, ID_OPEN))
        return false;
    std::string error;
    if (!pbem::WriteTurnFile(out, file, scrambled ? PbemKey() : "", error)) {
        LOG_AT(LOG_ERROR, true, ERROR, ID_WRITE, "ModemMenu::EmailWrite", "The turn file cannot be saved: %s",
               error.c_str());
        return false;
    }
    // The turn is passed on scrambled: its recording in plain text leaves the disk, as the battle read does.
    // A later save of the same turn writes the recording kept here.
    if (scrambled && !ownTurn) {
        log_.close();
        DropTurnLog();
        passedRecording_ = std::move(file.recording);
    }
    if (battleEnded_ && playMode_ == PlayByEmail && localSide_ != Engine().side)
        MessageBoxX("End of Play-by-Email game", "PBEM Message", MB_OK);
    else if (out.good() && playMode_ == PlayByEmail && !IsLocalControl() && !IsPbemComputerPhase())
        MessageBoxX("Battle file is ready to be E-Mailed to your opponent", "PBEM Message", MB_OK);
    update();
    return out.good();
}

// The turn file itself opens the turn log and begins the turn once it has read; until then nothing but
// the mode changes, so that a refused file leaves the battle in the window.
ModemMenu::ModeState ModemMenu::EnterTurnFileMode(int mode) {
    TRACE_OP(1, "ModemMenu::EnterTurnFileMode");
    const ModeState before{playMode_, localSide_, withHostSide_};
    playMode_ = mode;
    // A plain battle has no side of its own to start from.
    if (mode != NoMode) {
        localSide_ = 0;
        withHostSide_ = false;
    }
    return before;
}

// The battle goes to the side to move on this machine as a reopened file would give it: side, fog
// of war, greeting, a new turn log.
void ModemMenu::HandOver() {
    TRACE_OP(1, "ModemMenu::HandOver");
    localSide_ = Engine().side;
    if (GameSettings::Instance().beep.Get())
        qx::Ui().Beep();
    const std::string ready = std::string("Ready for ") + SideName(localSide_) + " player";
    MessageBoxX(ready.c_str(), "Hot-Seat Play", MB_OK);
    update();
    BeginTurn(true, true);
}

bool ModemMenu::IsPbemEncrypted() const {
    return playMode_ == PlayByEmail && (GameSettings::Instance().encrypt.Get() || encrypted_);
}

bool ModemMenu::IsPbemNoFileSave() const {
    return IsPbemEncrypted() && (GameSettings::Instance().nosave.Get() || noFileSave_);
}

void ModemMenu::LeaveTurnFileMode(const ModeState& before) {
    TRACE_OP(1, "ModemMenu::LeaveTurnFileMode");
    playMode_ = before.mode;
    localSide_ = before.side;
    withHostSide_ = before.withHost;
}

void ModemMenu::LogStateDigest() {
    TRACE_OP(2, "ModemMenu::LogStateDigest");
    Control& engine = Engine();
    const std::string digest = qx::HexText(qx::Sha256Of(NormalState(engine)));
    LOG_AT(LOG_ENGINE, false, INFO, 0, "ModemMenu::LogStateDigest", "state digest T%d P%d S%d %s",
           engine.turn, engine.phase, engine.side, digest.c_str());
}

// A mode that starts from a new battle closes the one in the window: the player is asked first, and
// told what comes next.
bool ModemMenu::MayCloseBattleFor(const char* mode, const char* file) {
    TRACE_OP(1, "ModemMenu::MayCloseBattleFor");
    // A cleared battle has no title; every scenario has one.
    if (Engine().title.IsBlank())
        return true;
    const std::string question = std::string(mode) + " starts from a new scenario or from " + file +
                                 ", and closes the battle in the window.\n\nClose this battle and start " +
                                 mode + "?";
    return MessageBoxX(question.c_str(), mode, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void ModemMenu::ModemEmailStart() {
    TRACE_OP(1, "ModemMenu::ModemEmailStart");
    if (!OpenTurnLog(false, ErrorLogFile))
        return;
    playMode_ = PlayByEmail;
    localSide_ = 0;
    withHostSide_ = false;
    Reset();
}

std::string ModemMenu::NormalState(Control& engine) {
    TRACE_OP(2, "ModemMenu::NormalState");
    std::vector<int> kept[2];
    for (int side = 0; side < 2; ++side)
        for (int y = 0; y < engine.height; ++y)
            for (int x = 0; x < engine.width; ++x) {
                kept[side].push_back(engine.spotted[side](x, y));
                engine.spotted[side](x, y) = 0;
            }
    std::ostringstream battle;
    engine.Units::Write(battle);
    std::ostringstream out;
    std::istringstream lines(battle.str());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("18 ", 0) != 0 && line.rfind("23 ", 0) != 0 && line.rfind("24 ", 0) != 0)
            out << line << '\n';
    engine.WriteSideState(out);
    out << "\nphase " << engine.phase << " side " << engine.side << " turn " << engine.turn << '\n';
    for (int side = 0; side < 2; ++side) {
        size_t i = 0;
        for (int y = 0; y < engine.height; ++y)
            for (int x = 0; x < engine.width; ++x)
                engine.spotted[side](x, y) = kept[side][i++];
    }
    return out.str();
}

void ModemMenu::OnModemEmail() {
    TRACE_OP(1, "ModemMenu::OnModemEmail");
    if (playMode_ == PlayByEmail) {
        CanLeaveMode();
        return;
    }
    if (!MayCloseBattleFor("Play by E-Mail", "an e-mailed turn file") || !CanLeaveMode())
        return;
    ModemEmailStart();
    if (playMode_ == PlayByEmail)
        ErrorMessage(NextStepText);
}

void ModemMenu::OnModemHotSeat() {
    TRACE_OP(1, "ModemMenu::OnModemHotSeat");
    if (playMode_ == HotSeat) {
        CanLeaveMode();
        return;
    }
    if (!MayCloseBattleFor("Two-Player Hot-Seat", "a saved hot-seat battle"))
        return;
    StartHotSeat();
    if (playMode_ == HotSeat)
        ErrorMessage(NextStepText);
}

bool ModemMenu::OpenTurnLog(bool append, int id) {
    TRACE_OP(1, "ModemMenu::OpenTurnLog");
    if (log_.is_open())
        log_.close();
    log_.clear();
    const std::string path = WorkingFile(LogFile);
    if (!append) {
        passedRecording_.reset();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    log_.open(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (log_.is_open())
        return true;
    if (id == ErrorLogFile)
        LOG_AT(LOG_ERROR, true, ERROR, ErrorLogFile, "ModemMenu::OpenTurnLog", "%s",
               "Error opening log file: Saves/pbemail.yyy");
    else
        FileOpenError("ModemMenu::OpenTurnLog", path);
    return false;
}

std::string ModemMenu::PbemKey() {
    return qx::Profile().GetString("Install", "PbemKey", TitleTableRow(RunningTitleIndex()).displayTitle);
}

void ModemMenu::StartHotSeat() {
    TRACE_OP(1, "ModemMenu::StartHotSeat");
    if (!CanLeaveMode() || !OpenTurnLog(false, ErrorLogFile))
        return;
    playMode_ = HotSeat;
    localSide_ = 0;
    withHostSide_ = false;
    Reset();
}

void ModemMenu::TestModeAI() {
    TRACE_OP(1, "ModemMenu::TestModeAI");
    if (!testMode || !(IsTurnFileMode() || IsNetworked()))
        return;
    Control& engine = Engine();
    // Of the players of a side only its commander's A/I plays: another would move the same units again.
    const bool plays = !HasSession() || IsSideCommander(localSide_);
    for (int side = 0; side < 2; ++side) {
        if (HoldsSide(side))
            continue;
        if (side == localSide_ && plays) {
            if (!engine.IsAIControlled(side))
                engine.SetAI(side, engine.IsAIFogOfWar(side));
            qx::_isai[side] = true;
            continue;
        }
        // Switching a side's A/I off also lifts its fog of war, which stays the game's.
        const bool fog = engine.IsAIFogOfWar(side);
        engine.UnsetAI(side);
        engine.SetFogOfWar(side, fog);
        qx::_isai[side] = false;
    }
}

bool ModemMenu::TurnFileReads(const char* path) {
    TRACE_OP(1, "ModemMenu::TurnFileReads");
    std::ifstream in(path, std::ios::binary);
    pbem::TurnFile file;
    std::string error;
    return in.is_open() && pbem::ReadTurnFile(in, PbemKey(), file, error) && BattleReads(Joined(file.battle));
}

std::string ModemMenu::WorkingFile(const char* name) {
    std::error_code ignored;
    std::filesystem::create_directories(qx::ResolvePath(folders::Saves), ignored);
    return qx::ResolvePath(std::string(folders::Saves) + "\\" + name);
}
