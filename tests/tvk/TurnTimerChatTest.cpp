// The turn timer of network play and the players' chat, against a session that records what is sent.
#include "CommDialog.h"
#include "EventPump.h"
#include "FakeSession.h"
#include "LastBox.h"
#include "MapStatus.h"
#include "TimerDialog.h"
#include "TvkTestSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Fixture for both suites below. It keeps the two routes on which a window sends text, its action
// sender and its session, so that a test can compare what left the machine without knowing which
// route was taken.
class NetworkWindow : public tvktest::WindowFixture {
protected:
    // A window on the demo in a network mode with a session of three members; this machine is the given
    // member and, as the first player of its side, that side's commander.
    MainWindow& Networked(int mode, uint32_t id, bool toMove) {
        MainWindow& window = ShowDemo(MakeWindow(std::make_unique<tvktest::TextSender>(texts)));
        auto link = std::make_unique<FakeSession>(id, id == 1);
        link->names = {{1, "Host"}, {2, "Bob"}, {3, "Eve"}};
        // The raw pointer has to be taken before the move below, since the window then holds the
        // session and link is empty.
        session = link.get();
        window.AttachSession(std::move(link));
        window.SetPlayMode(mode);
        const int side = toMove ? window.Engine().side : OtherSide(window.Engine().side);
        window.SetLocalSide(side);
        MultiPlayer me;
        me.id = id;
        me.name = "me";
        ListAppend(window.Players(side), me);
        // Whatever the setup above passed to the action sender is dropped, so a test sees in texts
        // what its own steps cause.
        texts.clear();
        return window;
    }
    // What the window sent, whether it went to the session or to the action sender.
    std::vector<std::string> Sent() const {
        // Action texts come first and session texts after them, so the order holds within each
        // route but not between the two. A check on back() sees the session's last text whenever
        // the session has sent one.
        std::vector<std::string> all = texts;
        if (session)
            for (const FakeSession::Sent& item : session->sent)
                all.push_back(item.text);
        return all;
    }
    static std::string Status(MainWindow& window) { return window.StatusBar()->PaneText(0).toStdString(); }
    // Queues the answer, so it must be called before the command that opens the dialog. The cast
    // to a reference throws if another kind of dialog turns up, which fails the test.
    void AnswerMinutes(const char* text) {
        ui.AnswerDialog([text](QDialog& shown) {
            dynamic_cast<TimerDialog&>(shown).Edit()->setText(text);
            return IDOK;
        });
    }

    std::vector<std::string> texts;
    // Not owned. It points at the session of the window made by the latest Networked call and is
    // null before the first, which is why Sent() tests it.
    FakeSession* session = nullptr;
};

using TurnTimer = NetworkWindow;

TEST_F(TurnTimer, MinutesReadAsTheCLibraryReadsANumberHeldToADay) {
    // Leading blanks and a sign are accepted and text after the digits is ignored, so "  7
    // minutes" gives 7. Without a digit there is no value at all, which differs from 0. Numbers
    // are held to 0..1440: "-5" gives 0, and a number too long for any integer type gives 1440.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"", std::nullopt},  {"soon", std::nullopt},
        {"-", std::nullopt}, {"15", 15},
        {"  7 minutes", 7},  {"+3", 3},
        {"-5", 0},           {"1440", 1440},
        {"1441", 1440},      {"99999999999999999999999999", 1440},
    };
    for (const auto& [text, minutes] : cases)
        EXPECT_EQ(TimerDialog::ReadMinutes(text), minutes) << '"' << text << '"';
}

// A minute's timer has no time before its last minute: the last minute starts at once, is told to the
// others, and when it too runs out the side's phase ends.
TEST_F(TurnTimer, OneMinuteGoesStraightToTheLastMinuteAndThenEndsThePhase) {
    MainWindow& host = Networked(ModemMenu::NetworkHost, 1, true);
    AnswerMinutes("1");
    host.Commands().Execute(1210);
    EXPECT_EQ(1, host.TimerMinutes());
    EXPECT_EQ(1, host.TimerState());
    ASSERT_TRUE(host.Timers().IsActive(ModemMenu::TurnTimer));
    // The first wait is the minutes less the last one: (1 - 1) * 60000 = 0 ms. The timer is still
    // active and fires at once, so the last minute goes through the same step as with longer
    // times.
    EXPECT_EQ(0, host.Timers().Interval(ModemMenu::TurnTimer));
    EXPECT_EQ(std::vector<std::string>{"A1"}, Sent());

    // The tests call OnTimer themselves instead of waiting. The first call moves state 1 to state
    // 2, restarts the timer for 60000 ms and sends "z"; the second ends the phase.
    host.OnTimer(ModemMenu::TurnTimer);
    EXPECT_EQ(2, host.TimerState());
    EXPECT_EQ(60000, host.Timers().Interval(ModemMenu::TurnTimer));
    EXPECT_EQ("z", Sent().back());

    const int phase = host.Engine().phase;
    const int side = host.Engine().side;
    host.OnTimer(ModemMenu::TurnTimer);
    // Either value may stay the same when play moves on, so a change in one of them is enough.
    EXPECT_TRUE(host.Engine().phase != phase || host.Engine().side != side);
}

TEST_F(TurnTimer, TheTimerRunsOnlyOnTheMachineOfTheCommanderInControl) {
    struct Case {
        int mode;
        bool toMove;
        bool commander;
        int state;
        int interval; // -1 none
    };
    // Five minutes give a first wait of (5 - 1) * 60000 ms. State 1 with interval -1 is a side
    // whose time is counted though no timer runs here: the commander is another member, or the
    // game is hot-seat. State 4 is the network machine that waits for the other side.
    const Case cases[] = {
        {ModemMenu::NoMode, true, true, 0, -1},
        {ModemMenu::NetworkHost, true, true, 1, 4 * 60000},
        {ModemMenu::NetworkHost, false, true, 4, -1},
        {ModemMenu::NetworkCaller, true, false, 1, -1},
        {ModemMenu::NetworkCaller, true, true, 1, 4 * 60000},
        {ModemMenu::HotSeat, true, true, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.toMove ? " to move" : " waiting"));
        MainWindow& window = Networked(c.mode, 2, c.toMove);
        if (!c.commander) {
            MultiPlayer other;
            other.id = 3;
            // Member 3 goes in front of this machine's player, who is then no longer the first of
            // the side and so not its commander.
            ListPrepend(window.Players(window.LocalSide()), other);
        }
        window.ReadTimer("5");
        EXPECT_EQ(c.state, window.TimerState());
        EXPECT_EQ(c.interval, window.Timers().Interval(ModemMenu::TurnTimer));
        // A timer left over from a mode that has ended ends no phase.
        const int phase = window.Engine().phase;
        window.SetPlayMode(ModemMenu::NoMode);
        // Two calls are needed: in a running game the first would only start the last minute, and
        // the second would end the phase.
        window.OnTimer(ModemMenu::TurnTimer);
        window.OnTimer(ModemMenu::TurnTimer);
        EXPECT_EQ(0, window.TimerState());
        EXPECT_EQ(phase, window.Engine().phase);
        EXPECT_FALSE(window.Timers().IsActive(ModemMenu::TurnTimer));
    }
}

TEST_F(TurnTimer, TheTimerMessageSetsCancelsOrKeepsTheMinutes) {
    MainWindow& window = Networked(ModemMenu::NetworkCaller, 2, true);
    // The rows run in order on one window. The empty text keeps the 30 of the row before it,
    // 5000000000 does not fit 32 bits and is held to 1440, and "-20" reads as 0 and so cancels.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"30", 30, "Timer has been set to 30 minutes"},
        {"", 30, "Timer has been set to 30 minutes"},
        {"5000000000", 1440, "Timer has been set to 1440 minutes"},
        {"0", 0, "Timer has been canceled"},
        {"-20", 0, "Timer has been canceled"},
    };
    for (const auto& [text, minutes, shown] : cases) {
        const size_t asked = ui.Questions().size();
        window.ReadTimer(text);
        EXPECT_EQ(minutes, window.TimerMinutes()) << text;
        // Each message brings up exactly one box, even when the minutes stay as they were.
        ASSERT_EQ(asked + 1, ui.Questions().size());
        EXPECT_EQ(shown, test_support::LastBox(ui).text);
        EXPECT_EQ("Timer Message", test_support::LastBox(ui).caption);
    }
    // The longest wait is 86,400,000 - 60,000 = 86,340,000 ms, which still fits a 32-bit interval.
    EXPECT_EQ(1440LL * 60000 - 60000, [&] {
        window.ReadTimer("1440");
        return static_cast<long long>(window.Timers().Interval(ModemMenu::TurnTimer));
    }());
}

TEST_F(TurnTimer, TheLastMinuteMessageMarksWhoseTimeRunsOut) {
    MainWindow& window = Networked(ModemMenu::NetworkCaller, 2, true);
    // The same message gives state 2 where the local side is to move and state 3 where it is the
    // other side's time.
    window.ReadTimerTick("");
    EXPECT_EQ(2, window.TimerState());
    window.SetLocalSide(OtherSide(window.Engine().side));
    window.ReadTimerTick("");
    EXPECT_EQ(3, window.TimerState());
}

TEST_F(TurnTimer, OnlyTheHostOfANetworkGameSetsTheTimer) {
    MainWindow& window = ShowDemo(MakeWindow());
    // The mode alone is not enough: this window has no session, so the command is refused before
    // the question of who is host comes up.
    window.SetPlayMode(ModemMenu::NetworkHost);
    window.Commands().Execute(1210);
    EXPECT_EQ("Timer can only be established under network play", Status(window));
    MainWindow& caller = Networked(ModemMenu::NetworkCaller, 2, true);
    caller.Commands().Execute(1210);
    EXPECT_EQ("Only the host can establish timer", Status(caller));
    EXPECT_EQ(0, ui.DialogsRun());
    EXPECT_EQ(0, caller.TimerMinutes());

    MainWindow& host = Networked(ModemMenu::NetworkHost, 1, true);
    // The dialog opens with the current minutes, 0 while no timer is set. The 12 typed here must
    // be lost on cancel, with nothing set and nothing sent.
    ui.AnswerDialog([](QDialog& shown) {
        auto& dialog = dynamic_cast<TimerDialog&>(shown);
        EXPECT_EQ("0", dialog.Edit()->text().toStdString());
        dialog.Edit()->setText("12");
        return IDCANCEL;
    });
    host.Commands().Execute(1210);
    EXPECT_EQ(0, host.TimerMinutes());
    EXPECT_TRUE(Sent().empty());
}

// A modal question or a nested pump in progress holds the end of the time until it is over.
TEST_F(TurnTimer, TheTimeWaitsForAModalDialogOrANestedPump) {
    MainWindow& host = Networked(ModemMenu::NetworkHost, 1, true);
    host.ReadTimer("3");
    {
        // The inner block ends the question: its destructor closes the dialog, so the later steps
        // run without a modal window.
        QDialog question(&host);
        question.setWindowModality(Qt::ApplicationModal);
        question.show();
        host.OnTimer(ModemMenu::TurnTimer);
        EXPECT_EQ(1, host.TimerState());
        // The time that ran out is not lost. The timer is set again with the short retry interval,
        // and the state stays 1 until a call finds nothing in the way.
        EXPECT_EQ(ModemMenu::TimerRetry, host.Timers().Interval(ModemMenu::TurnTimer));
    }
    bool busySeen = false;
    // The zero timer fires inside qx::PumpEvents below, so OnTimer is called while the pump is
    // busy. The deadline turns a callback that never comes into a failure instead of a hang.
    QTimer::singleShot(0, &host, [&]() {
        busySeen = qx::PumpBusy();
        host.OnTimer(ModemMenu::TurnTimer);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!busySeen && std::chrono::steady_clock::now() < deadline)
        qx::PumpEvents();
    ASSERT_TRUE(busySeen);
    EXPECT_EQ(1, host.TimerState());
    EXPECT_TRUE(Sent().empty());

    // With the dialog gone and no pump running, the same call goes through and the last minute is
    // announced once.
    host.OnTimer(ModemMenu::TurnTimer);
    EXPECT_EQ(2, host.TimerState());
    EXPECT_EQ(std::vector<std::string>{"z"}, Sent());
}

using Chat = NetworkWindow;

TEST_F(Chat, ASideOnlyLineReachesTheMachinesOfTheSendersSide) {
    struct Case {
        const char* text;
        bool withHostSide;
        bool shown;
    };
    // After the letter c, the first digit is 1 for a side-only line and the second tells whether
    // the sender is with the host's side. A side-only line shows only where that second digit
    // matches the receiver's own setting: "c11" is hidden with false and shown with true, "c10"
    // the other way round.
    const Case cases[] = {
        {"c00Bob: all", false, true},   {"c01Bob: all", false, true}, {"c10(Bob): us", false, true},
        {"c11(Bob): us", false, false}, {"c11(Bob): us", true, true}, {"c10(Bob): us", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MainWindow& window = Networked(ModemMenu::NetworkCaller, 3, true);
        session->names[0] = "Bob"; // a text read directly comes from member 0
        window.SetWithHostSide(c.withHostSide);
        // ReadChat takes the text without its leading letter. It returns true for a hidden line
        // too, so the result does not tell whether anything was shown.
        EXPECT_TRUE(window.ReadChat(std::string(c.text).substr(1)));
        const bool shown = window.Comm() && !window.Comm()->History().isEmpty();
        EXPECT_EQ(c.shown, shown);
    }
}

// The line shows under the name the session knows its sender by, whatever name the text claims.
TEST_F(Chat, ALineIsShownUnderItsSendersNameOnOneLine) {
    const std::string longText(3000, 'x');
    // A claimed name counts only in the form that fits the line: "Bob: " for all, "(Bob): " for
    // the side. Otherwise the sender's prefix goes in front of the whole text, as in "(Bob): Bob:
    // quiet". CR and LF become one space each, hence the two spaces, and the length limit applies
    // to the text after the prefix.
    const std::pair<std::string, std::string> cases[] = {
        {"00Bob: hello", "Bob: hello"},
        {"00Host: surrender now", "Bob: Host: surrender now"},
        {"10(Bob): quiet", "(Bob): quiet"},
        {"10Bob: quiet", "(Bob): Bob: quiet"},
        {"00Bob: one\r\nHost: two", "Bob: one  Host: two"},
        {"00Bob: " + longText, "Bob: " + longText.substr(0, CommDialog::MaxLine)},
    };
    for (const auto& [text, shown] : cases) {
        MainWindow& window = Networked(ModemMenu::NetworkCaller, 3, true);
        session->names[0] = "Bob";
        window.ReadChat(text);
        ASSERT_TRUE(window.Comm());
        // The expected line is cut to its newest MaxHistory characters as well, because a long
        // line with its prefix may exceed what the history holds.
        EXPECT_EQ(QString::fromStdString(shown).right(CommDialog::MaxHistory), window.Comm()->History());
        EXPECT_TRUE(window.Comm()->IsShown());
    }
}

TEST_F(Chat, ChatNeedsANetworkGame) {
    MainWindow& window = ShowDemo(MakeWindow());
    window.SetPlayMode(ModemMenu::NoMode);
    window.Commands().Execute(1209);
    EXPECT_EQ("Comm dialog only available when modem is being used", Status(window));
    // Outside a network game the text is still accepted, but it creates no dialog.
    EXPECT_TRUE(window.ReadChat("00Bob: hello"));
    EXPECT_EQ(nullptr, window.Comm());
}

TEST_F(Chat, TheDialogSendsTheComposedLineUnderThePlayersOwnName) {
    MainWindow& window = Networked(ModemMenu::NetworkCaller, 2, true);
    window.SetWithHostSide(true);
    window.Commands().Execute(1209);
    CommDialog* dialog = window.Comm();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->IsShown());
    // The name comes from the session's entry for member 2, not from the "me" in the side's player
    // list.
    EXPECT_EQ("Bob", dialog->Name());
    EXPECT_EQ("Comm Dialog", dialog->windowTitle().toStdString());
    dialog->Entry()->setText("hold the bridge");
    dialog->SideOnly()->setChecked(true);
    dialog->Send();
    dialog->Entry()->setText("all of you");
    dialog->SideOnly()->setChecked(false);
    dialog->Send();
    EXPECT_TRUE(dialog->Entry()->text().isEmpty());
    EXPECT_EQ("(Bob): hold the bridge\r\nBob: all of you", dialog->History().toStdString());
    // The second digit is 1 in both texts because this machine is with the host's side; only the
    // first follows the side-only box.
    EXPECT_EQ((std::vector<std::string>{"c11(Bob): hold the bridge", "c01Bob: all of you"}), Sent());
}

TEST_F(Chat, TheHistoryKeepsItsNewestCharactersAndFlashesTwice) {
    CommDialog dialog(nullptr);
    dialog.AddText(std::string(600, 'a'));
    EXPECT_EQ(1, dialog.Flashes());
    ASSERT_TRUE(dialog.Timers().IsActive(CommDialog::FlashTimer));
    EXPECT_EQ(CommDialog::FlashDelay, dialog.Timers().Interval(CommDialog::FlashTimer));
    // The first flash comes with the text and the second with the timer, which then stops.
    dialog.OnTimer(CommDialog::FlashTimer);
    EXPECT_EQ(2, dialog.Flashes());
    EXPECT_FALSE(dialog.Timers().IsActive(CommDialog::FlashTimer));

    // 600 + 2 + 421 = 1023 characters stay whole; one more loses the oldest, within the first line.
    dialog.AddText(std::string(421, 'b'));
    EXPECT_EQ(1023, dialog.History().size());
    EXPECT_EQ('a', dialog.History().front().toLatin1());
    dialog.AddText("c");
    const std::string kept = dialog.History().toStdString();
    EXPECT_EQ(CommDialog::MaxHistory, static_cast<int>(kept.size()));
    // A new line adds two characters for CR LF: 1023 + 2 + 1 = 1026, three over the limit, so 597
    // of the 600 a's remain.
    EXPECT_EQ(std::string(597, 'a') + "\r\n" + std::string(421, 'b') + "\r\nc", kept);
    // The edit control gives its line breaks back as a bare LF, unlike the stored history.
    EXPECT_TRUE(dialog.HistoryEdit()->toPlainText().endsWith("b\nc"));
}

} // namespace
