// The recording log and the replay: a recording starts with the full state and then holds every
// message sent, each closed by "|" and a newline; a replay reads them back one per step of timer 5.
#include "Auxiliary.h"
#include "Control.h"
#include "Draw.h"
#include "GameFolders.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ModemMenu.h"
#include "UiServices.h"
#include "WaitCursor.h"
#include "xmfc/FileDialog.h"

#include <fstream>
#include <sstream>

namespace {

constexpr int ReplayBufferSize = 10240;

} // namespace

void ModemMenu::EndReplay() {
    TRACE_OP(1, "ModemMenu::EndReplay");
    replayCursor_.reset();
    View()->RedrawAll();
    if (!isMinimized())
        MessageBoxX("End of Battle Replay", "Replay Message", MB_OK);
    update();
    if (!showReports_)
        RestoreDelay();
    replay_.close();
    qx::_in_replay = false;
    View()->RedrawAll();
    // The turn that was watched ends in the battle the file carries, and the receiver's turn begins.
    if (IsTurnFileMode()) {
        EmailBattleStart(true, false);
        return;
    }
    // The position the replay ended on is the recording's, which holds it: only what is played on from
    // it is the person's, and marks the battle changed again.
    replayEnded_ = true;
    XCWindow::SetModified(false);
}

void ModemMenu::ModemReplay(const std::string& path) {
    TRACE_OP(1, "ModemMenu::ModemReplay");
    showReports_ = true;
    if (replay_.is_open())
        replay_.close();
    qx::_in_replay = false;
    replay_.clear();
    replay_.open(path, std::ios::binary);
    if (!replay_.is_open()) {
        MessageBoxX("Error opening replay file", "Replay Error", MB_OK);
        return;
    }
    SetDelay(Delay(-1));
    SetTimer(ReplayTimer, 0);
    qx::_in_replay = true;
}

void ModemMenu::OnModemRecord() {
    TRACE_OP(1, "ModemMenu::OnModemRecord");
    if (playMode_ == RecordBattle) {
        CanLeaveMode();
        return;
    }
    if (playMode_ != NoMode) {
        MessageBoxX("Must toggle special modes off before starting Record", "Modem State Error", MB_OK);
        return;
    }
    if (!OpenLogFile())
        return;
    playMode_ = RecordBattle;
    localSide_ = Engine().IsAIFogOfWar(0) ? 1 : 0;
    withHostSide_ = false;
    SendAll();
}

void ModemMenu::OnRestartReplay() {
    TRACE_OP(1, "ModemMenu::OnRestartReplay");
    if (playMode_ != NoMode) {
        ErrorMessage("Restart cannot be used when special mode is on");
        return;
    }
    if (!IsReplaying()) {
        ErrorMessage("No replay file is currently open");
        return;
    }
    ScheduleNext(0);
}

bool ModemMenu::OpenLogFile() {
    TRACE_OP(1, "ModemMenu::OpenLogFile");
    SetFolder(CharString(folders::Saves));
    XCFileSaveDialog dialog(folders::Saves, "btr", "battle.btr", 14, "Replay Files (*.btr)|*.btr|", this);
    if (dialog.DoModal() != IDOK)
        return false;
    update();
    return OpenLogPath(dialog.GetPathName().c_str());
}

bool ModemMenu::OpenLogPath(const std::string& path) {
    TRACE_OP(1, "ModemMenu::OpenLogPath");
    if (log_.is_open())
        log_.close();
    log_.clear();
    log_.open(path, std::ios::binary | std::ios::trunc);
    if (!log_.is_open()) {
        MessageBoxX("Error opening replay file", "Replay Error", MB_OK);
        return false;
    }
    return true;
}

// A message runs to its "|"; the rest of that line is skipped. A last message closed by "|" at the
// very end of the file, without a newline, still counts.
bool ModemMenu::ReadReplayData(std::string& text) {
    TRACE_OP(2, "ModemMenu::ReadReplayData");
    std::string buffer;
    buffer.reserve(ReplayBufferSize);
    bool closed = false;
    char c = 0;
    while (replay_.get(c)) {
        if (c == '|') {
            closed = true;
            break;
        }
        buffer.push_back(c);
        if (buffer.size() == ReplayBufferSize) {
            text += buffer;
            buffer.clear();
        }
    }
    text += buffer;
    if (!closed)
        return false;
    while (replay_.get(c) && c != '\n') {
    }
    if (replay_.eof())
        replay_.clear(std::ios::eofbit);
    return true;
}

bool ModemMenu::ReplayNext() {
    TRACE_OP(2, "ModemMenu::ReplayNext");
    std::string text;
    if (!ReadReplayData(text) || text.empty())
        return false;
    Dispatch(text);
    return true;
}

bool ModemMenu::ReplayReads(const std::string& path, std::string& why) {
    TRACE_OP(1, "ModemMenu::ReplayReads");
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        why = "The file cannot be opened.";
        return false;
    }
    std::string first;
    if (!std::getline(in, first, '|') || in.eof()) {
        why = "The file holds no recorded message: it is empty, damaged or not a replay file.";
        return false;
    }
    std::istringstream state(first);
    int side = -1;
    const bool headed =
        state.get() == 's' && (state >> side) && (side == 0 || side == 1) && state.get() == '\n';
    if (!headed) {
        why = "The file does not begin with a recorded battle: it is damaged or not a replay file.";
        return false;
    }
    if (!BattleReads(first.substr(static_cast<size_t>(state.tellg())))) {
        why = "The battle recorded at its start is damaged.";
        return false;
    }
    return true;
}

void ModemMenu::ReplayTimeout() {
    TRACE_OP(2, "ModemMenu::ReplayTimeout");
    replayCursor_.reset();
    if (IsReplaying() && ReplayNext())
        return;
    EndReplay();
}

// Escape holds the replay where it is; Restart Replay goes on from there.
void ModemMenu::StopReplay() {
    TRACE_OP(1, "ModemMenu::StopReplay");
    replayCursor_.reset();
    KillTimer(ReplayTimer);
    if (showReports_)
        RestoreDelay();
    if (IsTurnFileMode()) {
        replay_.close();
        qx::_in_replay = false;
        EmailBattleStart(true, false);
    }
}
