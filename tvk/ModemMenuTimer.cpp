// The turn timer of network play, which limits how long a side may take, and the players' chat.
#include "Auxiliary.h"
#include "CommDialog.h"
#include "EventPump.h"
#include "GameSettings.h"
#include "Logging.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "ModemMenu.h"
#include "PlatformTypes.h"
#include "TimerDialog.h"
#include "UiServices.h"

#include <QApplication>

namespace {
constexpr int64_t Minute = 60000;

// A line from a peer is shown on one line of the history: its control characters become blanks.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = ' ';
    return text;
}
} // namespace

CommDialog& ModemMenu::MakeComm() {
    if (!comm_) {
        comm_ = new CommDialog(this);
        comm_->onSend = [this](bool privateLine, const std::string& line) { SendChat(privateLine, line); };
    }
    return *comm_;
}

void ModemMenu::OnCommunicationDialog() {
    TRACE_OP(1, "ModemMenu::OnCommunicationDialog");
    if (!IsNetworked() || !session_)
        return ErrorMessage("Comm dialog only available when modem is being used");
    // Each session may give this player another name.
    CommDialog& dialog = MakeComm();
    dialog.SetName(session_->NameOf(session_->LocalId()));
    dialog.ShowWindow(SW_SHOW);
}

void ModemMenu::OnModemTimer() {
    TRACE_OP(1, "ModemMenu::OnModemTimer");
    if (!IsNetworked() || !session_)
        return ErrorMessage("Timer can only be established under network play");
    if (playMode_ != NetworkHost)
        return ErrorMessage("Only the host can establish timer");
    TimerDialog dialog(timerMinutes_, this);
    if (dialog.DoModal() != IDOK)
        return;
    timerMinutes_ = dialog.minutes;
    ResetTimer();
    SendTimer();
}

// The line is shown under the name the session knows its sender by: a line that does not begin with
// that name's prefix gets it put in front, so that no player can speak under another's name.
bool ModemMenu::ReadChat(const std::string& text) {
    TRACE_OP(2, "ModemMenu::ReadChat");
    if (!IsNetworked() || text.size() < 2)
        return true;
    const bool privateLine = text[0] == '1';
    if (privateLine && text[1] != (withHostSide_ ? '1' : '0'))
        return true;
    std::string line = text.substr(2);
    if (session_) {
        std::string name = session_->NameOf(dispatchSender_);
        if (name.empty())
            name = "Player " + std::to_string(dispatchSender_);
        const std::string prefix = CommDialog::Compose(name, privateLine, "");
        if (line.compare(0, prefix.size(), prefix) == 0)
            line.erase(0, prefix.size());
        line = prefix + line.substr(0, CommDialog::MaxLine);
    } else {
        line.resize(std::min<size_t>(line.size(), CommDialog::MaxLine));
    }
    MakeComm().AddText(OneLine(line));
    if (GameSettings::Instance().beep.Get())
        qx::Ui().Beep();
    return true;
}

bool ModemMenu::ReadTimer(const std::string& text) {
    TRACE_OP(1, "ModemMenu::ReadTimer");
    if (const std::optional<int> minutes = TimerDialog::ReadMinutes(text))
        timerMinutes_ = *minutes;
    ResetTimer();
    const std::string message = timerMinutes_ == 0
                                    ? std::string("Timer has been canceled")
                                    : "Timer has been set to " + std::to_string(timerMinutes_) + " minutes";
    MessageBoxX(message.c_str(), "Timer Message", MB_OK);
    return true;
}

bool ModemMenu::ReadTimerTick(const std::string&) {
    TRACE_OP(1, "ModemMenu::ReadTimerTick");
    SetTimerState(IsLocalControl() ? 2 : 3);
    return true;
}

void ModemMenu::ResetTimer() {
    TRACE_OP(1, "ModemMenu::ResetTimer");
    KillTimer(TurnTimer);
    if (playMode_ == NoMode) {
        SetTimerState(0);
        return;
    }
    SetTimerState(IsLocalControl() ? 1 : 4);
    // The host set the minutes for its network game; they time no hot-seat or e-mail game after it.
    if (IsNetworked() && IsLocalCommander() && timerMinutes_ != 0)
        SetTimer(TurnTimer, static_cast<int>(timerMinutes_ * Minute - Minute));
}

void ModemMenu::SendChat(bool privateLine, const std::string& line) {
    TRACE_OP(2, "ModemMenu::SendChat");
    std::string text = "c";
    text += privateLine ? '1' : '0';
    text += withHostSide_ ? '1' : '0';
    Send(text + line);
}

void ModemMenu::SendTimer() {
    TRACE_OP(2, "ModemMenu::SendTimer");
    Send("A" + std::to_string(timerMinutes_));
}

void ModemMenu::SendTimerTick() {
    TRACE_OP(2, "ModemMenu::SendTimerTick");
    Send("z");
}

void ModemMenu::SetTimerState(int state) {
    if (MapStatus* status = StatusBar())
        status->SetState(state);
}

int ModemMenu::TimerState() const {
    const MapStatus* status = StatusBar();
    return status ? status->State() : 0;
}

// A side's time never runs out inside a modal dialog or a nested pump: the phase would end under a
// command that is still asking its questions. It runs out once they are over.
void ModemMenu::TurnTimerTick() {
    TRACE_OP(1, "ModemMenu::TurnTimerTick");
    KillTimer(TurnTimer);
    if (!IsNetworked()) {
        ResetTimer();
        return;
    }
    if (qx::PumpBusy() || QApplication::activeModalWidget()) {
        SetTimer(TurnTimer, TimerRetry);
        return;
    }
    const int state = TimerState();
    if (state != 2 && state != 3) {
        SetTimerState(IsLocalControl() ? 2 : 3);
        SetTimer(TurnTimer, static_cast<int>(Minute));
        SendTimerTick();
    } else {
        AdvanceNext(true);
    }
}
