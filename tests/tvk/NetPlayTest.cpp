// Network play in the window: hosting and calling over 127.0.0.1, the start's failures, the rights by
// which a member's text is read or refused, the sender a full state comes from, and what never reaches
// a log.
#include "ExitCodes.h"
#include "FakeSession.h"
#include "IPAddressDialog.h"
#include "LastBox.h"
#include "Logging.h"
#include "ManualClock.h"
#include "MapStatus.h"
#include "ModemMenu.h"
#include "MultiDialog.h"
#include "PeerLink.h"
#include "PeerSession.h"
#include "PlayerDialog.h"
#include "Profile.h"
#include "TvkTestSupport.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

using tvktest::WindowFixture;

namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class NetPlayTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        logs = home + "/Logs";
        std::filesystem::create_directories(logs);
        qx::SetLogPaths(logs + "/error.log", logs + "/engine.log", logs + "/ai.log");
        // Nothing in these tests listens beyond this machine.
        qx::Profile().SetString("Options", "netlisten", "127.0.0.1");
        qx::Profile().SetString("Options", "netpassword", password);
    }
    void TearDown() override {
        windows.clear();
        QCoreApplication::processEvents();
        qx::CloseLogFiles();
        qx::SetLogPaths("", "", "");
        WindowFixture::TearDown();
    }

    std::string Log() {
        qx::CloseLogFiles();
        return test_support::ReadText(logs + "/engine.log");
    }

    // The player dialog answered with a name and the check box, the password left as proposed.
    void AnswerPlayer(const std::string& name, bool withHost, const std::string* typed = nullptr) {
        ui.AnswerDialog([this, name, withHost, typed](QDialog& dialog) {
            auto* player = dynamic_cast<PlayerDialog*>(&dialog);
            if (!player)
                return IDCANCEL;
            proposedPassword = player->PasswordEdit()->text().toStdString();
            masked = player->PasswordEdit()->echoMode() == QLineEdit::Password;
            player->NameEdit()->setText(QString::fromStdString(name));
            if (player->SameSide()->isEnabled())
                player->SameSide()->setChecked(withHost);
            if (typed)
                player->PasswordEdit()->setText(QString::fromStdString(*typed));
            return IDOK;
        });
    }
    void AnswerAddress(const std::string& address) {
        ui.AnswerDialog([address](QDialog& dialog) {
            auto* edit = dynamic_cast<IPAddressDialog*>(&dialog);
            if (!edit)
                return IDCANCEL;
            edit->Edit()->setText(QString::fromStdString(address));
            return IDOK;
        });
    }

    MainWindow& Host() {
        qx::Profile().SetInt("Options", "netport", 0);
        MainWindow& host = ShowDemo(MakeWindow());
        host.SetPlayMode(ModemMenu::NoMode);
        host.XCWindow::SetModified(false);
        AnswerPlayer("Hanna", true);
        host.OnModemServer();
        return host;
    }
    static int PortOf(MainWindow& host) {
        auto* link = dynamic_cast<PeerLink*>(host.Session());
        return link ? link->Peer().Port() : 0;
    }
    MainWindow& Caller(MainWindow& host, bool withHost, const std::string* typed = nullptr) {
        MainWindow& caller = ShowDemo(MakeWindow());
        caller.SetPlayMode(ModemMenu::NoMode);
        AnswerPlayer("Carl", withHost, typed);
        AnswerAddress("127.0.0.1:" + std::to_string(PortOf(host)));
        caller.OnModemClient();
        return caller;
    }

    // The deadline only ends a stuck test: a loaded machine may take long over what is awaited.
    template <class Condition> static bool RunUntil(Condition condition) {
        const QDeadlineTimer deadline(std::chrono::minutes(2));
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    std::string logs;
    std::string password = "Valcresse-s3cret";
    std::string proposedPassword;
    bool masked = false;
};

TEST_F(NetPlayTest, AHostAndACallerMeetOverLoopbackAndEachToggleLeavesItsMode) {
    MainWindow& host = Host();
    ASSERT_EQ(host.PlayMode(), ModemMenu::NetworkHost);
    EXPECT_EQ(proposedPassword, password) << "the password field starts from the setting";
    EXPECT_TRUE(masked);
    EXPECT_EQ(host.LocalSide(), 0);
    EXPECT_TRUE(host.WithHostSide());
    ASSERT_NE(host.Session(), nullptr);
    EXPECT_TRUE(host.Session()->IsHost());
    EXPECT_EQ(host.Session()->LocalId(), qx::PeerSession::HostId);
    EXPECT_NE(Log().find("network host listening on port " + std::to_string(PortOf(host))),
              std::string::npos);

    MainWindow& caller = Caller(host, false);
    ASSERT_EQ(caller.PlayMode(), ModemMenu::NetworkCaller) << Log();
    EXPECT_EQ(caller.LocalSide(), 1) << "a caller not on the host's side plays the other side";
    EXPECT_FALSE(caller.WithHostSide());
    EXPECT_EQ(caller.Session()->LocalId(), 2u);
    EXPECT_TRUE(RunUntil([&] { return caller.Session()->NameOf(1) == "Hanna"; }));
    EXPECT_TRUE(RunUntil([&] { return host.Session()->NameOf(2) == "Carl"; }));
    // A caller's text reaches the host under the caller's id, and the host judges it by that.
    ASSERT_TRUE(caller.SendTo("y1 0", 0));
    EXPECT_TRUE(
        RunUntil([&] { return Log().find("refused a text 'y' (0x79) from player 2") != std::string::npos; }));

    // Choosing the mode in force leaves it, and the session goes with it.
    caller.OnModemClient();
    EXPECT_EQ(caller.PlayMode(), ModemMenu::NoMode);
    EXPECT_EQ(caller.Session(), nullptr);
    EXPECT_TRUE(RunUntil([&] { return host.Session()->NameOf(2).empty(); }));
    host.XCWindow::SetModified(false);
    host.OnModemServer();
    EXPECT_EQ(host.PlayMode(), ModemMenu::NoMode);
    EXPECT_EQ(host.Session(), nullptr);
    const std::string log = Log();
    EXPECT_EQ(log.find(password), std::string::npos) << "no log holds the session password";
}

TEST_F(NetPlayTest, ACallerWithTheHostsSideOrWhoLeavesItsSessionToHostStartsAfresh) {
    MainWindow& host = Host();
    ASSERT_EQ(host.PlayMode(), ModemMenu::NetworkHost);
    MainWindow& caller = Caller(host, true);
    ASSERT_EQ(caller.PlayMode(), ModemMenu::NetworkCaller);
    EXPECT_EQ(caller.LocalSide(), 0);
    EXPECT_TRUE(caller.WithHostSide());

    // The host command while calling leaves the caller's session first: one session at a time.
    qx::Profile().SetInt("Options", "netport", 0);
    AnswerPlayer("Carl", true);
    caller.OnModemServer();
    EXPECT_EQ(caller.PlayMode(), ModemMenu::NetworkHost);
    ASSERT_NE(caller.Session(), nullptr);
    EXPECT_TRUE(caller.Session()->IsHost());
    EXPECT_TRUE(RunUntil([&] { return host.Session()->NameOf(2).empty(); })) << "the old session was left";
}

// A host stopped past its caller's silence limit: the caller takes over and plays on, and the old host,
// waking, knows the session went on without it, whether the new host still plays or has finished and
// gone. It leaves network play and says so; it never takes the caller's side for its A/I, nor says the
// caller left.
TEST_F(NetPlayTest, AHostBackFromAStallLongerThanTheSilenceLimitLeavesTheSessionThatWentOn) {
    for (const bool callerGone : {false, true}) {
        SCOPED_TRACE(callerGone ? "the new host finished and went" : "the new host plays on");
        const size_t first = ui.Questions().size();
        const auto asked = [&](const std::string& text) {
            for (size_t at = first; at < ui.Questions().size(); ++at)
                if (ui.Questions()[at].text.find(text) != std::string::npos)
                    return true;
            return false;
        };
        test_support::ManualClock clock;
        MainWindow& host = Host();
        MainWindow& caller = Caller(host, false);
        ASSERT_EQ(caller.PlayMode(), ModemMenu::NetworkCaller) << Log();
        const auto listed = [](MainWindow& window, int side, uint32_t id) {
            const ListNode<MultiPlayer>* node = window.Players(side).head;
            return node && node->value.id == id;
        };
        ASSERT_TRUE(RunUntil([&] { return listed(host, 1, 2) && listed(caller, 0, 1); }));
        qx::PeerSession& stopped = dynamic_cast<PeerLink&>(*host.Session()).Peer();
        const auto stop = [&stopped](bool on) {
            for (QObject* child : stopped.findChildren<QTcpSocket*>())
                child->blockSignals(on);
            for (QObject* child : stopped.findChildren<QTimer*>())
                child->blockSignals(on);
        };

        stop(true);
        // The caller's timer runs on, a ping at a time, until the caller has given the host up: what the
        // host sent just before it stopped may reach a loaded machine's caller only now, and then the host
        // is not silent yet.
        qx::PeerSession& going = dynamic_cast<PeerLink&>(*caller.Session()).Peer();
        ASSERT_TRUE(RunUntil([&] {
            if (caller.PlayMode() == ModemMenu::NetworkHost)
                return true;
            if (!going.IsHost() && !going.NameOf(1).empty()) {
                clock.now += qx::PeerSession::PingInterval;
                going.Tick();
            }
            return false;
        })) << Log();
        ASSERT_TRUE(asked("You are now the host computer"));
        if (callerGone) {
            caller.AIStop();
            caller.LeaveMode();
        }

        clock.now += qx::PeerSession::SilenceLimit / 2;
        stop(false);
        stopped.Tick();
        ASSERT_TRUE(RunUntil([&] { return host.PlayMode() == ModemMenu::NoMode; })) << Log();
        EXPECT_EQ(host.Session(), nullptr);
        EXPECT_TRUE(asked("You are no longer in the network session"));
        EXPECT_EQ(host.StatusBar()->PaneText(0).toStdString(), "You are no longer in the network session");
        EXPECT_FALSE(asked("Player 'Carl' has left the game"));
        EXPECT_FALSE(host.HoldsSide(1));
        const std::string log = Log();
        EXPECT_NE(log.find("player 1 is no longer in the network session"), std::string::npos);
        EXPECT_EQ(log.find("no player is left on side 1"), std::string::npos)
            << "the old host's A/I took no side";
        if (!callerGone) {
            EXPECT_EQ(caller.PlayMode(), ModemMenu::NetworkHost) << "the battle goes on under the caller";
            ASSERT_NE(caller.Session(), nullptr);
            EXPECT_TRUE(caller.Session()->IsHost());
            EXPECT_FALSE(caller.Session()->IsOut());
            caller.AIStop();
        }
        windows.clear();
    }
}

TEST_F(NetPlayTest, AFailedStartLeavesModeSideAndSessionAsTheyWere) {
    MainWindow& window = ShowDemo(MakeWindow());
    window.SetPlayMode(ModemMenu::PlayByEmail);
    window.SetLocalSide(1);
    // A port taken by another program: hosting fails.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    qx::Profile().SetInt("Options", "netport", taken.serverPort());
    AnswerPlayer("Hanna", true);
    window.OnModemServer();
    EXPECT_TRUE(Asked("Error establishing system as host"));
    EXPECT_EQ(test_support::LastBox(ui).caption, "Direct Play Error");
    EXPECT_EQ(window.PlayMode(), ModemMenu::PlayByEmail);
    EXPECT_EQ(window.LocalSide(), 1);
    EXPECT_EQ(window.Session(), nullptr);

    // An interface that is no address: nothing is set up.
    qx::Profile().SetString("Options", "netlisten", "no.such.interface");
    AnswerPlayer("Hanna", true);
    window.OnModemServer();
    EXPECT_EQ(test_support::LastBox(ui).text, "Error initializing Direct Play");
    EXPECT_EQ(window.PlayMode(), ModemMenu::PlayByEmail);
    EXPECT_EQ(window.Session(), nullptr);

    // A port where nothing listens: calling fails, and so does a bad address. A caller listens too, on
    // the interface of the setting.
    qx::Profile().SetString("Options", "netlisten", "127.0.0.1");
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const int nobody = closed.serverPort();
    closed.close();
    const std::string addresses[] = {"127.0.0.1:" + std::to_string(nobody), "127.0.0.1:99999"};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        const size_t asked = ui.Questions().size();
        AnswerPlayer("Carl", true);
        AnswerAddress(address);
        window.OnModemClient();
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        EXPECT_EQ(test_support::LastBox(ui).text, "Error establishing system as caller");
        EXPECT_EQ(window.PlayMode(), ModemMenu::PlayByEmail);
        EXPECT_EQ(window.LocalSide(), 1);
        EXPECT_FALSE(window.WithHostSide());
        EXPECT_EQ(window.Session(), nullptr);
    }

    // Cancelling either dialog starts nothing and asks nothing more.
    const size_t asked = ui.Questions().size();
    ui.AnswerDialog(IDCANCEL);
    window.OnModemServer();
    AnswerPlayer("Carl", false);
    ui.AnswerDialog(IDCANCEL);
    window.OnModemClient();
    EXPECT_EQ(ui.Questions().size(), asked);
    EXPECT_EQ(window.PlayMode(), ModemMenu::PlayByEmail);
    EXPECT_EQ(window.Session(), nullptr);
}

TEST_F(NetPlayTest, ACallerWithTheWrongPasswordIsRefusedAndNoLogHoldsEitherPassword) {
    const int savedLevel = qx::_loglevel;
    qx::_loglevel = 9; // every trace as well
    MainWindow& host = Host();
    ASSERT_EQ(host.PlayMode(), ModemMenu::NetworkHost);
    const std::string guess = "guessed-wrong";
    MainWindow& caller = Caller(host, false, &guess);
    qx::_loglevel = savedLevel;
    EXPECT_TRUE(Asked("The host refused the password")) << "the caller is told why it was refused";
    EXPECT_FALSE(Asked("Error establishing system as caller"));
    EXPECT_EQ(caller.PlayMode(), ModemMenu::NoMode);
    EXPECT_EQ(caller.Session(), nullptr);
    EXPECT_EQ(qx::Profile().GetString("Options", "netpassword", ""), guess) << "the typed password is kept";
    const std::string log = Log();
    EXPECT_NE(log.find("refused join from 127.0.0.1: wrong password"), std::string::npos);
    EXPECT_EQ(log.find(password), std::string::npos);
    EXPECT_EQ(log.find(guess), std::string::npos);
}

// A caller's window with a fake session: host 1 and player 3 play side 0, player 2 commands side 1 and
// this machine (4) plays it too.
class NetRightsWindow : public NetPlayTest {
protected:
    MainWindow& Window() {
        MainWindow& window = ShowDemo(MakeWindow());
        window.SetPlayMode(ModemMenu::NetworkCaller);
        window.SetLocalSide(1);
        auto fake = std::make_unique<FakeSession>(4, false);
        session = fake.get();
        window.AttachSession(std::move(fake));
        const uint32_t ids[2][2] = {{1, 3}, {2, 4}};
        for (int side = 0; side < 2; ++side)
            for (const uint32_t id : ids[side]) {
                MultiPlayer player;
                player.id = id;
                ListAppend(window.Players(side), player);
            }
        return window;
    }

    FakeSession* session = nullptr;
};

TEST_F(NetRightsWindow, AMembersTextIsReadOnlyWhenItsSenderMaySendItAndARefusalIsLogged) {
    MainWindow& window = Window();
    Control& engine = window.Engine();
    engine.side = 0;
    const int condition = engine.condition;
    const int other = (condition + 1) % Units::WeatherConditions;
    const std::string weather = "D" + std::to_string(other) + " " + std::to_string(engine.visibility) + " 0";

    // A player of the other side may not change the weather; one of the side to move may.
    window.OnNetworkText(2, weather);
    EXPECT_EQ(engine.condition, condition);
    EXPECT_NE(Log().find("refused a text 'D' (0x44) from player 2"), std::string::npos);
    window.OnNetworkText(3, weather);
    EXPECT_EQ(engine.condition, other);

    struct Case {
        uint32_t from;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {3, "e3 0 Bert", false},  // about itself
        {3, "e2 1 Anne", true},   // about another
        {3, "j1", true},          // ready for the host
        {2, "t1 4 0", false},     // side 1's commander on its own player
        {3, "t1 4 0", true},      // a side-0 player on side 1's
        {1, "t1 4 0", false},     // the host
        {3, "q", true},           // passing control is the host's
        {2, "p", true},           // the other side's commander ends no phase
        {1, "k", true},           // the host sends no key
        {2, "c00Anne: hi", false} // chat from anyone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string line = std::string("refused a text '") + c.text[0];
        const size_t before = Count(Log(), line);
        window.OnNetworkText(c.from, c.text);
        EXPECT_EQ(Count(Log(), line), before + (c.refused ? 1 : 0));
    }
    window.SetPlayMode(ModemMenu::NoMode);
}

// The side a text acts for is the side to move: an order names an organisation, whose own side is looked
// up, and the host acts for a side only while that side has no players.
TEST_F(NetRightsWindow, AnActionTextIsReadOnlyForTheSideToMoveAndItsOwnOrganisations) {
    MainWindow& window = Window();
    Control& engine = window.Engine();
    int organisation[2] = {-1, -1};
    for (const ListNode<Item*>* node = engine.ob.items.head; node; node = node->next) {
        const int side = SideOfNation(node->value->nation);
        if ((side == 0 || side == 1) && organisation[side] < 0)
            organisation[side] = node->value->id;
    }
    ASSERT_GE(organisation[0], 0);
    ASSERT_GE(organisation[1], 0);
    const auto order = [&](char letter, int side) {
        return letter + std::to_string(organisation[side]) + (letter == 'H' ? " 10 10 0" : "");
    };
    struct Case {
        const char* what;
        int mover;
        uint32_t from;
        std::string text;
        bool refused;
    };
    const Case cases[] = {
        {"an order for the mover's own organisation", 1, 2, order('H', 1), false},
        {"an order for the other side's organisation", 1, 2, order('H', 0), true},
        {"an order of side 0 for its own organisation", 0, 3, order('H', 0), false},
        {"an order of side 0 for side 1's organisation", 0, 3, order('H', 1), true},
        {"a deleted order of the other side's organisation", 1, 4, order('I', 0), true},
        {"the host's move for a side with players", 1, 1, "x1 1 2 1", true},
        {"the host's fire for a side with players", 1, 1, "f1 1 2 1", true},
        {"the host's assault for a side with players", 1, 1, "a2 1 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.side = c.mover;
        const std::string line = std::string("refused a text '") + c.text[0] + "'";
        const size_t before = Count(Log(), line);
        window.OnNetworkText(c.from, c.text);
        EXPECT_EQ(Count(Log(), line), before + (c.refused ? 1 : 0));
    }
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(NetRightsWindow, AFullStateMovesTheSidesOnlyWhenTheHostSentIt) {
    MainWindow& window = Window();
    Control& engine = window.Engine();
    engine.side = 1;
    // The host's battle, written as the host playing side 0 would.
    window.SetLocalSide(0);
    const std::string state = window.FullStateText();
    window.SetLocalSide(1);
    ASSERT_EQ(state.rfind("s0\n", 0), 0u);

    // Player 2 commands side 1, which moves: its full state is read, and this machine keeps its side.
    window.SetLocalSide(0);
    window.OnNetworkText(2, state);
    EXPECT_EQ(window.LocalSide(), 0);
    EXPECT_EQ(Log().find("refused a text 's'"), std::string::npos);
    // The host's own puts this machine, not on the host's side, on the other side.
    window.OnNetworkText(1, state);
    EXPECT_EQ(window.LocalSide(), 1);
    // A plain player's is refused.
    window.Engine().side = 0;
    window.SetLocalSide(0);
    window.OnNetworkText(3, state);
    EXPECT_NE(Log().find("refused a text 's' (0x73) from player 3"), std::string::npos);
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(NetRightsWindow, TheKeyNeverReachesALogAndTheSenderIsKnownOnlyWhileItsTextIsRead) {
    const int savedLevel = qx::_loglevel;
    qx::_loglevel = 9;
    MainWindow& window = Window();
    const std::string key = "my-Secret-Key-123";
    window.OnNetworkText(2, "k" + key);
    qx::_loglevel = savedLevel;
    EXPECT_EQ(window.DispatchSender(), 0u);
    const std::string log = Log();
    EXPECT_NE(log.find("key received (" + std::to_string(key.size()) + " chars)"), std::string::npos);
    EXPECT_NE(log.find("ModemMenu::Dispatch"), std::string::npos) << "the traces were written";
    EXPECT_EQ(log.find(key), std::string::npos);
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(NetRightsWindow, ResyncAnswersByTheModeAndTheSideToMove) {
    MainWindow& window = Window();
    window.Engine().side = 0;
    window.OnResyncWithRemote();
    EXPECT_EQ(window.StatusBar()->PaneText(0).toStdString(),
              "Resync can only be performed under local control");
    EXPECT_TRUE(session->sent.empty());
    window.Engine().side = 1;
    window.OnResyncWithRemote();
    EXPECT_EQ(session->Letters(), "s");

    window.SetPlayMode(ModemMenu::NoMode);
    window.OnResyncWithRemote();
    EXPECT_EQ(window.StatusBar()->PaneText(0).toStdString(), "Resync only applies when using modem");
    EXPECT_EQ(session->Letters(), "s");
}

// A hex the phase changed without a message (an A/I deployment that changed a mode and then stopped)
// is told before the phase ends; a hex already told as it stands, or not changed, is not told again.
TEST_F(NetRightsWindow, TheEndOfAPhaseTellsEveryHexItChangedUntold) {
    MainWindow& window = Window();
    Control& engine = window.Engine();
    std::vector<HexXY> held;
    for (int y = 0; y < engine.height && held.size() < 2; ++y)
        for (int x = 0; x < engine.width && held.size() < 2; ++x)
            if (engine.stacks(x, y).head)
                held.push_back(HexXY{x, y});
    ASSERT_EQ(held.size(), 2u);
    window.NoteHexStates();
    const HexXY untold = held[0];
    const HexXY told = held[1];
    engine.stacks(untold.x, untold.y).head->value.moved += 7;
    engine.stacks(told.x, told.y).head->value.moved += 7;
    window.ModemHexState(told.x, told.y);
    session->sent.clear();

    window.PhaseEnds();
    auto hexText = [](const HexXY& hex) {
        return "g" + std::to_string(hex.x) + " " + std::to_string(hex.y) + " ";
    };
    ASSERT_EQ(session->Letters(), "gp");
    EXPECT_EQ(session->sent[0].text.rfind(hexText(untold), 0), 0u) << session->sent[0].text;
    window.SetPlayMode(ModemMenu::NoMode);
}

TEST_F(NetRightsWindow, LeavingTheModeDropsTheSessionAndWhatItsTextsStillHeld) {
    MainWindow& window = Window();
    Control& engine = window.Engine();
    engine.side = 0;
    // Leaving the mode empties the battle, which then has the first weather: the held text names another.
    engine.condition = 0;
    const int phase = engine.phase;
    const int condition = engine.condition;
    // A phase advance holds the texts behind it while the map shows its message.
    window.OnNetworkText(1, "p");
    window.OnNetworkText(3, "D1 1 0");
    EXPECT_EQ(engine.condition, condition) << "the text waits behind the advance";
    window.XCWindow::SetModified(false);
    EXPECT_TRUE(window.CanLeaveMode());
    EXPECT_EQ(window.PlayMode(), ModemMenu::NoMode);
    EXPECT_EQ(window.Session(), nullptr);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(engine.phase, phase) << "the old session's advance is not carried out";
    EXPECT_EQ(engine.condition, condition) << "no text of the old session is read";
}

// A machine of a session whose first host (1) has gone, its leave already handled: the lists as the
// survivors hold them, the session as the migration left it.
class MigrationWindow : public NetPlayTest {
protected:
    using Lists = std::vector<uint32_t>[2];

    MainWindow& Window(uint32_t local, int side, const Lists& lists, bool testRun = false) {
        MainWindow& window = ShowDemo(MakeWindow());
        window.testMode = testRun;
        window.SetProgramEnd([this](int code) { exits.push_back(code); });
        window.SetPlayMode(ModemMenu::NetworkCaller);
        window.SetLocalSide(side);
        auto fake = std::make_unique<FakeSession>(local, false);
        session = fake.get();
        window.AttachSession(std::move(fake));
        for (int listSide = 0; listSide < 2; ++listSide)
            for (const uint32_t id : lists[listSide]) {
                MultiPlayer player;
                player.id = id;
                player.name = Name(id).c_str();
                ListAppend(window.Players(listSide), player);
                session->names[id] = Name(id);
            }
        return window;
    }
    static std::string Name(uint32_t id) { return "P" + std::to_string(id); }
    static std::vector<uint32_t> Ids(MainWindow& window, int side) {
        std::vector<uint32_t> ids;
        for (const ListNode<MultiPlayer>* node = window.Players(side).head; node; node = node->next)
            ids.push_back(node->value.id);
        return ids;
    }
    // The full state as a machine playing the side writes it.
    static std::string StateFrom(MainWindow& window, int side) {
        const int local = window.LocalSide();
        window.SetLocalSide(side);
        std::string state = window.FullStateText();
        window.SetLocalSide(local);
        return state;
    }
    void TearDown() override {
        for (auto& window : windows) {
            window->AIStop();
            window->SetPlayMode(ModemMenu::NoMode);
        }
        NetPlayTest::TearDown();
    }

    FakeSession* session = nullptr;
    std::vector<int> exits;
};

TEST_F(MigrationWindow, EverySurvivorTakesItsSideAgainstTheNewHostAndOnlyTheNewHostTakesOver) {
    struct Case {
        const char* what;
        uint32_t local;
        int side;
        bool withHostBefore;
        uint32_t newHost;
        bool withHostAfter;
        const char* sent;
    };
    const Case cases[] = {
        {"the new host", 2, 1, false, 2, true, ""},
        {"back on the side the old host played", 3, 0, true, 2, false, "e3 0 P3"},
        {"back on the new host's side", 4, 1, false, 2, true, "e4 1 P4"},
        {"a host in neither list leaves the flag", 3, 0, true, 9, true, "e3 0 P3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow& window = Window(c.local, c.side, {{3}, {2, 4}});
        window.SetWithHostSide(c.withHostBefore);
        session->hostId = c.newHost;
        session->host_ = c.newHost == c.local;
        const size_t asked = ui.Questions().size();
        window.OnBecameHost();
        EXPECT_EQ(window.WithHostSide(), c.withHostAfter);
        EXPECT_EQ(window.PlayMode(), session->host_ ? ModemMenu::NetworkHost : ModemMenu::NetworkCaller);
        EXPECT_EQ(window.Multi()->Host(), session->host_);
        ASSERT_EQ(ui.Questions().size(), asked + (session->host_ ? 1 : 0));
        if (session->host_) {
            EXPECT_EQ(test_support::LastBox(ui).text, "You are now the host computer");
        }
        // The new host's battle reaches each member when it says that it is back.
        std::string texts;
        for (const FakeSession::Sent& item : session->sent)
            texts += item.text;
        EXPECT_EQ(texts, c.sent);
        // Told twice, the new host says nothing more.
        window.OnBecameHost();
        EXPECT_EQ(ui.Questions().size(), asked + (session->host_ ? 1 : 0));
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

TEST_F(MigrationWindow, AMemberBackUnderTheNewHostGetsItsBattleAndThePlayersAndKeepsItsPlace) {
    MainWindow& window = Window(2, 1, {{3, 4}, {2}});
    session->hostId = 2;
    session->host_ = true;
    window.OnBecameHost();
    ASSERT_EQ(window.PlayMode(), ModemMenu::NetworkHost);

    window.OnNetworkText(4, "e4 0 P4");
    EXPECT_EQ(session->Letters(), "sdtdtdt");
    for (const FakeSession::Sent& item : session->sent)
        EXPECT_EQ(item.to, 4u) << item.text.substr(0, 10);
    EXPECT_EQ(session->sent[0].text.rfind("s1\n", 0), 0u) << "the new host's side leads its battle";
    EXPECT_EQ(Ids(window, 0), (std::vector<uint32_t>{3, 4})) << "the player keeps its place";

    // A player new to the session joins as before: to the end of a list, told to everybody.
    session->sent.clear();
    window.OnNetworkText(5, "e5 1 P5");
    EXPECT_EQ(session->Letters(), "d");
    EXPECT_EQ(session->sent[0].to, 0u);
    EXPECT_EQ(Ids(window, 0), (std::vector<uint32_t>{3, 4, 5}));
}

TEST_F(MigrationWindow, AfterAMigrationTheRightsOfTheHostAreTheNewHosts) {
    MainWindow& window = Window(3, 0, {{3}, {2}});
    session->hostId = 2;
    window.OnBecameHost();
    const struct {
        uint32_t from;
        bool refused;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const std::string line = "refused a text 'y' (0x79) from player " + std::to_string(c.from);
        window.OnNetworkText(c.from, "y1 0");
        EXPECT_EQ(Log().find(line) != std::string::npos, c.refused);
    }
    // The new host's full state keeps this machine on its own side, the other side from the host's.
    window.Engine().side = 1;
    window.OnNetworkText(2, StateFrom(window, 1));
    EXPECT_EQ(Log().find("refused a text 's'"), std::string::npos);
    EXPECT_EQ(window.LocalSide(), 0);
}

TEST_F(MigrationWindow, AnUnattendedHostPutsEachCallerOnTheSideWithFewerPlayersItsOwnOnATie) {
    for (const int hostSide : {0, 1}) {
        SCOPED_TRACE(hostSide);
        const int other = 1 - hostSide;
        Lists lists;
        lists[hostSide] = {1};
        MainWindow& window = Window(1, hostSide, lists, true);
        window.SetPlayMode(ModemMenu::NetworkHost);
        session->host_ = true;
        // Each caller asks for the side opposite the host's: unattended, nobody chose it.
        for (const uint32_t id : {2u, 3u, 4u, 5u})
            window.OnNetworkText(id, "e" + std::to_string(id) + " 1 " + Name(id));
        EXPECT_EQ(Ids(window, hostSide), (std::vector<uint32_t>{1, 3, 5}));
        EXPECT_EQ(Ids(window, other), (std::vector<uint32_t>{2, 4}));
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

TEST_F(MigrationWindow, ACallerPutOnTheHostsSideByTheHostPlaysWithTheHostAndOnlyACommandersAIPlays) {
    // Unattended, the caller joined as if not on the host's side, and the host's battle showed it side 1.
    MainWindow& window = Window(3, 1, {{1}, {2}}, true);
    window.SetWithHostSide(false);
    Control& engine = window.Engine();
    engine.SetFogOfWar(0, true);
    engine.SetFogOfWar(1, false);
    window.OnNetworkText(1, "d0 3 P3");
    EXPECT_EQ(window.LocalSide(), 0);
    EXPECT_TRUE(window.WithHostSide());
    EXPECT_FALSE(engine.IsAIFogOfWar(0)) << "the side it plays is seen whole";
    EXPECT_TRUE(engine.IsAIFogOfWar(1));
    EXPECT_EQ(Ids(window, 0), (std::vector<uint32_t>{1, 3}));
    EXPECT_FALSE(engine.IsAIControlled(0)) << "the host commands side 0: its A/I plays it";
    EXPECT_FALSE(engine.IsAIControlled(1));
    EXPECT_TRUE(engine.IsAIFogOfWar(1)) << "switching the A/I off keeps the fog";

    // The first caller of side 1 commands it, and its A/I plays it.
    MainWindow& first = Window(2, 1, {{1}, {}}, true);
    first.SetWithHostSide(false);
    ui.AnswerDialog(IDCANCEL); // the key
    first.OnNetworkText(1, "d1 2 P2");
    EXPECT_TRUE(Asked("You are the Commander for your side"));
    EXPECT_TRUE(first.Engine().IsAIControlled(1));
    EXPECT_FALSE(first.Engine().IsAIControlled(0));
}

TEST_F(MigrationWindow, ASideLeftWithoutItsCommanderIsPlayedByItsNextPlayersAI) {
    struct Case {
        const char* what;
        Lists lists;
        uint32_t leaving;
        bool startsAtOnce;
    };
    // This machine (3) plays side 0, which is to move.
    const Case cases[] = {
        {"a plain commander: at once", {{4, 3}, {1, 2}}, 4, true},
        {"the host: once the new host's battle came", {{1, 3}, {2}}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow& window = Window(3, 0, c.lists, true);
        window.SetWithHostSide(c.leaving == 1);
        window.TestModeAI();
        Control& engine = window.Engine();
        engine.side = 0;
        ASSERT_FALSE(engine.IsAIControlled(0));
        session->members.push_back({Name(c.leaving), c.leaving});
        window.OnPlayerLeft();
        EXPECT_TRUE(window.IsSideCommander(0));
        EXPECT_TRUE(Asked("You are the Commander for your side"));
        EXPECT_EQ(engine.IsAIControlled(0), c.startsAtOnce);
        EXPECT_EQ(window.Driver().running, c.startsAtOnce);
        if (c.startsAtOnce) {
            window.SetPlayMode(ModemMenu::NoMode);
            continue;
        }
        // The survivors migrate to player 2, this machine says it is back, and the new host's battle
        // arrives on side 0's move.
        session->hostId = 2;
        window.OnBecameHost();
        EXPECT_FALSE(window.WithHostSide());
        EXPECT_FALSE(window.Driver().running);
        window.OnNetworkText(2, StateFrom(window, 1));
        EXPECT_EQ(window.LocalSide(), 0);
        EXPECT_TRUE(window.Engine().IsAIControlled(0));
        EXPECT_FALSE(window.Engine().IsAIControlled(1));
        EXPECT_TRUE(window.Driver().running);
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

TEST_F(MigrationWindow, AJoinOrLeaveWaitsBehindTheTextsTheSessionQueuedBeforeIt) {
    // The host's phase advance holds the texts behind it; the host's leave came after them.
    MainWindow& window = Window(3, 0, {{1, 3}, {2}});
    Control& engine = window.Engine();
    engine.side = 0;
    const int turn = engine.turn;
    const int side = engine.side;
    window.OnNetworkText(1, "p");
    session->members.push_back({Name(1), 1});
    window.OnPlayerLeft();
    EXPECT_FALSE(window.IsSideCommander(0)) << "the leave waits for the advance";
    EXPECT_EQ(Ids(window, 0), (std::vector<uint32_t>{1, 3}));
    EXPECT_TRUE(RunUntil([&] { return window.IsSideCommander(0); }));
    EXPECT_TRUE(engine.side != side || engine.turn != turn) << "the advance came first";
}

// The host whose only caller left plays the caller's side under its A/I at once, on its move, and may
// advance; a newcomer asking for that side in the middle of its phase takes it when a phase of the other
// side begins, and the A/I lets go of it with its fog of war kept.
TEST_F(MigrationWindow, AHostLeftAloneOnASidePlaysItUntilANewcomerTakesItOver) {
    MainWindow& window = Window(1, 0, {{1}, {2}}, true);
    window.SetPlayMode(ModemMenu::NetworkHost);
    session->host_ = true;
    window.TestModeAI();
    Control& engine = window.Engine();
    const bool fog = engine.IsAIFogOfWar(1);
    engine.side = 1;
    ASSERT_FALSE(window.IsLocalControl());
    session->members.push_back({Name(2), 2});
    window.OnPlayerLeft();
    const std::string other = SideName(1);
    EXPECT_TRUE(
        Asked("No player is left on the " + other + " side: the computer plays it until a player joins"));
    EXPECT_TRUE(window.HoldsSide(1));
    EXPECT_TRUE(window.IsLocalControl());
    EXPECT_TRUE(window.IsLocalCommander());
    EXPECT_TRUE(engine.IsAIControlled(1));
    EXPECT_TRUE(window.Driver().running) << "the A/I takes up the side's phase";
    EXPECT_NE(Log().find("no player is left on side 1"), std::string::npos);
    window.AIStop();
    window.Commands().Execute(202);
    EXPECT_NE(window.StatusBar()->PaneText(0).toStdString(),
              "Cannot advance turn/phase while under Remote Control");

    // A newcomer while the side moves waits for a phase of the other side.
    engine.side = 1;
    session->names[3] = Name(3);
    session->sent.clear();
    window.OnNetworkText(3, "e3 1 P3");
    EXPECT_TRUE(Ids(window, 1).empty());
    // The newcomer alone hears why nothing is its own to move yet.
    ASSERT_EQ(session->Letters(), "c");
    EXPECT_EQ(session->sent[0].to, 3u);
    EXPECT_NE(session->sent[0].text.find("The computer finishes the " + other + " phase first"),
              std::string::npos);
    session->sent.clear();
    EXPECT_TRUE(window.HoldsSide(1));
    window.AdmitHeldJoins();
    EXPECT_TRUE(Ids(window, 1).empty()) << "the side is still the one moving";
    engine.side = 0;
    window.AdmitHeldJoins();
    EXPECT_EQ(Ids(window, 1), (std::vector<uint32_t>{3}));
    EXPECT_EQ(session->Letters(), "d");
    EXPECT_FALSE(window.HoldsSide(1));
    EXPECT_FALSE(engine.IsAIControlled(1));
    EXPECT_EQ(engine.IsAIFogOfWar(1), fog);
    engine.side = 1;
    EXPECT_FALSE(window.IsLocalControl()) << "the newcomer plays the side now";
}

// The host's A/I plays a side left without players under that side's fog of war, and lets go of it with the
// fog as it was, whichever it was.
TEST_F(MigrationWindow, ANewcomerTakesBackAHeldSideWithItsFogOfWarAsItWas) {
    for (const bool fog : {false, true}) {
        SCOPED_TRACE(fog ? "fogged" : "not fogged");
        MainWindow& window = Window(1, 0, {{1}, {2}});
        window.SetPlayMode(ModemMenu::NetworkHost);
        session->host_ = true;
        Control& engine = window.Engine();
        engine.SetFogOfWar(1, fog);
        engine.side = 0;
        session->members.push_back({Name(2), 2});
        window.OnPlayerLeft();
        ASSERT_TRUE(RunUntil([&] { return window.HoldsSide(1); }));
        session->names[3] = Name(3);
        window.OnNetworkText(3, "e3 1 P3");
        window.AdmitHeldJoins();
        ASSERT_EQ(Ids(window, 1), (std::vector<uint32_t>{3}));
        EXPECT_FALSE(engine.IsAIControlled(1));
        EXPECT_EQ(engine.IsAIFogOfWar(1), fog);
        window.SetPlayMode(ModemMenu::NoMode);
    }
}

// The texts for everyone reach a newcomer only behind its battle and the players, which go to it alone.
TEST_F(MigrationWindow, AHostAdmitsANewcomerOnlyBehindItsBattleAndThePlayers) {
    MainWindow& window = Window(1, 0, {{1}, {2}});
    window.SetPlayMode(ModemMenu::NetworkHost);
    session->host_ = true;
    session->names[3] = Name(3);
    session->members.push_back({Name(3), 3});
    window.OnPlayerJoined();
    ASSERT_TRUE(RunUntil([&] { return !session->admitted.empty(); }));
    EXPECT_EQ(session->Letters(), "sdtdt");
    for (const FakeSession::Sent& item : session->sent)
        EXPECT_EQ(item.to, 3u) << item.text.substr(0, 10);
    EXPECT_EQ(session->admitted, (std::vector<std::pair<uint32_t, size_t>>{{3, 5}}));
}

// A member that sends its last action and hangs up while a newcomer waits for its battle: the newcomer
// reads the battle and the players, then the member's action, then its leave, as the host read them.
// The action is applied there as everywhere, and the member is gone from the newcomer's lists too.
TEST_F(MigrationWindow, ANewcomerAppliesTheLastActionsOfAMemberWhoLeftWhileItWasHeld) {
    // What the host's window sends a newcomer: the battle, side 1 to move, and the players.
    MainWindow& host = Window(1, 0, {{1}, {2}});
    host.SetPlayMode(ModemMenu::NetworkHost);
    session->host_ = true;
    host.Engine().side = 1;
    const Phase moving = host.Engine();
    session->names[3] = "Carl";
    session->members.push_back({"Carl", 3});
    host.OnPlayerJoined();
    ASSERT_TRUE(RunUntil([&] { return !session->admitted.empty(); }));
    const std::vector<FakeSession::Sent> battle = session->sent;

    qx::PeerSession hub(nullptr);
    ASSERT_TRUE(hub.Initialize() && hub.CreateDeviceAddress("127.0.0.1", 0) && hub.SetPeerName("Hanna"));
    hub.SetPassword(password);
    ASSERT_TRUE(hub.Host("Valcresse"));
    hub.HoldNewcomers(true);
    const std::string address = "127.0.0.1:" + std::to_string(hub.Port());
    qx::PeerSession member(nullptr);
    ASSERT_TRUE(member.Initialize() && member.CreateDeviceAddress("127.0.0.1", 0) &&
                member.SetPeerName("P2"));
    member.SetPassword(password);
    ASSERT_TRUE(member.EnumHosts(address) && member.Connect());
    ASSERT_EQ(member.LocalId(), 2u);
    hub.Admit(2);
    MainWindow& carl = ShowDemo(MakeWindow());
    carl.SetPlayMode(ModemMenu::NoMode);
    AnswerPlayer("Carl", false);
    AnswerAddress(address);
    carl.OnModemClient();
    ASSERT_EQ(carl.PlayMode(), ModemMenu::NetworkCaller) << Log();
    ASSERT_EQ(carl.Session()->LocalId(), 3u);

    // The member, commander of the side to move, ends the phase and goes before the host admits Carl.
    ASSERT_TRUE(member.Send(0, "p"));
    member.Close();
    ASSERT_TRUE(RunUntil([&] { return hub.NameOf(2).empty(); }));
    for (const FakeSession::Sent& text : battle)
        ASSERT_TRUE(hub.Send(3, text.text));
    hub.Admit(3);

    Control& engine = carl.Engine();
    ASSERT_TRUE(RunUntil([&] { return Ids(carl, 0) == std::vector<uint32_t>{1} && Ids(carl, 1).empty(); }))
        << "the member who left is listed on the newcomer still";
    EXPECT_TRUE(engine.side != moving.side || engine.phase != moving.phase || engine.turn != moving.turn)
        << "the member's phase advance was applied";
    EXPECT_EQ(Log().find("refused a text 'p' (0x70) from player 2"), std::string::npos);
}

// On a member, the host's texts for a side without players are the side's own; another member's are not.
TEST_F(MigrationWindow, TheHostsTextsForASideWithoutPlayersAreRead) {
    MainWindow& window = Window(3, 0, {{1, 3}, {}});
    Control& engine = window.Engine();
    engine.side = 1;
    const int phase = engine.phase;
    window.OnNetworkText(3, "p");
    EXPECT_NE(Log().find("refused a text 'p' (0x70) from player 3"), std::string::npos);
    window.OnNetworkText(1, "p");
    EXPECT_TRUE(RunUntil([&] { return engine.phase != phase || engine.side != 1; }));
    EXPECT_EQ(Log().find("refused a text 'p' (0x70) from player 1"), std::string::npos);
}

// The host's end of the session comes behind its last texts: a member reads the battle's last phase
// first. A battle over stays in the window out of network play; one that is not ends the network play
// as a lost session does. A host whose battle is over ends its session for all; otherwise it only closes.
TEST_F(MigrationWindow, TheEndOfTheSessionWaitsBehindTheHostsLastTextsAndNoMemberGoesOn) {
    const std::string battleOver = "The battle is over and the host has ended the network session";
    // Unattended or in front of a person: the end is told either way.
    for (const auto& [over, testRun] :
         {std::pair{true, true}, {false, true}, {true, false}, {false, false}}) {
        SCOPED_TRACE(std::string(over ? "over" : "going on") + (testRun ? ", unattended" : ", a person"));
        exits.clear();
        const size_t asked = ui.Questions().size();
        const auto askedSince = [&](const std::string& text) {
            for (size_t at = asked; at < ui.Questions().size(); ++at)
                if (ui.Questions()[at].text.find(text) != std::string::npos)
                    return true;
            return false;
        };
        MainWindow& window = Window(3, 0, {{1, 3}, {2}}, testRun);
        Control& engine = window.Engine();
        engine.side = 1;
        const int side = engine.side;
        const int phase = engine.phase;
        window.OnNetworkText(2, "p");
        if (over) {
            window.MarkCompleted();
            EXPECT_TRUE(session->concluded) << "a host lost now ends the session";
        }
        session->hostEnded = true;
        // Everybody goes with the end: the host, and the caller whose leave makes this one commander.
        for (const uint32_t id : {1u, 2u}) {
            session->members.push_back({Name(id), id});
            window.OnPlayerLeft();
        }
        session->out = true;
        window.OnSessionLost();
        EXPECT_EQ(window.PlayMode(), ModemMenu::NetworkCaller) << "the end waits behind the advance";
        EXPECT_TRUE(RunUntil([&] { return window.Session() == nullptr; }));
        EXPECT_TRUE(engine.side != side || engine.phase != phase) << "the advance came first";
        EXPECT_EQ(window.PlayMode(), ModemMenu::NoMode);
        EXPECT_NE(Log().find("the host ended the network session"), std::string::npos);
        EXPECT_EQ(window.StatusBar()->PaneText(0).toStdString(),
                  over ? battleOver : "The host has ended the network session");
        EXPECT_EQ(askedSince(battleOver), over);
        EXPECT_FALSE(askedSince("has left the game"));
        EXPECT_FALSE(askedSince("You are the Commander"));
        EXPECT_EQ(exits, over || !testRun ? std::vector<int>{} : std::vector<int>{ExitNetworkFailed});
        if (over) {
            EXPECT_GT(engine.width, 0) << "the battle over stays in the window";
        }
    }
    for (const bool over : {true, false}) {
        SCOPED_TRACE(over);
        MainWindow& host = Window(1, 0, {{1}, {2}});
        host.SetPlayMode(ModemMenu::NetworkHost);
        session->host_ = true;
        std::vector<std::string> closings;
        session->closings = &closings;
        if (over)
            host.MarkCompleted();
        host.XCWindow::SetModified(false);
        EXPECT_TRUE(host.CanLeaveMode());
        EXPECT_EQ(closings, std::vector<std::string>{over ? "end" : "close"});
    }
}

// The host went without a word of the end: the member lets its session go on only once the texts the
// host sent before are read, the advance it holds among them. A battle that this ends, or one left in
// its last phase, ends the session; one that goes on looks for a new host.
TEST_F(MigrationWindow, AMemberLetsItsSessionGoOnAfterALostHostOnlyOnceItsTextsAreRead) {
    struct Case {
        const char* what;
        bool lastPhase;
        bool advance;
        bool concluded;
    };
    const Case cases[] = {
        {"the last phase, its advance read", true, true, true},
        {"the last phase, its advance lost", true, false, true},
        {"a phase before, its advance read", false, true, false},
        {"a phase before, no advance", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow& window = Window(3, 0, {{1, 3}, {2}});
        Control& engine = window.Engine();
        engine.side = 1;
        engine.firstSide = 0;
        engine.turn = c.lastPhase ? engine.lastTurn : engine.lastTurn - 1;
        engine.phase = AssaultPhase;
        ASSERT_EQ(engine.IsLastPhase(), c.lastPhase);
        const Phase before = engine;
        std::optional<bool> concludedThen;
        bool advancedThen = false;
        session->carryingOn = [&] {
            concludedThen = session->concluded;
            advancedThen = engine.turn != before.turn || engine.phase != before.phase || window.Completed();
        };
        if (c.advance)
            window.OnNetworkText(2, "p");
        window.OnHostGone();
        ASSERT_TRUE(RunUntil([&] { return concludedThen.has_value(); }));
        EXPECT_EQ(*concludedThen, c.concluded);
        EXPECT_EQ(advancedThen, c.advance) << "the advance read comes before the session goes on";
    }
}

TEST_F(MigrationWindow, AMachineOutOfTheSessionSaysSoLeavesNetworkPlayAndAnUnattendedRunEnds) {
    for (const bool testRun : {false, true}) {
        SCOPED_TRACE(testRun);
        exits.clear();
        MainWindow& window = Window(3, 0, {{1, 3}, {2}}, testRun);
        session->out = true;
        window.OnSessionLost();
        EXPECT_TRUE(Asked("You are no longer in the network session"));
        EXPECT_EQ(window.StatusBar()->PaneText(0).toStdString(), "You are no longer in the network session");
        EXPECT_NE(Log().find("player 3 is no longer in the network session"), std::string::npos);
        EXPECT_EQ(window.PlayMode(), ModemMenu::NoMode);
        EXPECT_EQ(window.Session(), nullptr);
        EXPECT_EQ(exits, testRun ? std::vector<int>{ExitNetworkFailed} : std::vector<int>{});
    }
}

} // namespace
