// When the host goes, the session carries on under the lowest surviving member; a member the host
// drops is told so and stays out.
#include "NetTestSupport.h"
#include "PeerFarewell.h"

#include <QHostAddress>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>

namespace {

using namespace nettest;
using namespace std::chrono_literals;

class PeerMigrationTest : public SessionFixture {
protected:
    // Moves the clock and lets the members judge it, as their timers would.
    void Advance(std::chrono::milliseconds span, std::initializer_list<const Member*> members) {
        clock.now += span;
        for (const Member* member : members)
            (*member)->Tick();
    }
    // Time passes for the members that run: they tick every ping interval, and none of them takes the
    // span for a stop of its own.
    void Pass(std::chrono::milliseconds span, const std::vector<const Member*>& running) {
        for (std::chrono::milliseconds left = span; left > 0ms;) {
            const std::chrono::milliseconds step =
                std::min<std::chrono::milliseconds>(PeerSession::PingInterval, left);
            clock.now += step;
            left -= step;
            for (const Member* member : running)
                (*member)->Tick();
        }
    }

    // Joins in order; every member has heard of all the others before the test goes on.
    std::vector<Member> Gather(const std::vector<std::string>& callers) {
        std::vector<Member> members;
        members.push_back(MakeHost("Hanna"));
        for (const std::string& name : callers) {
            members.push_back(Join(members.front(), name, password));
            EXPECT_TRUE(members.back());
        }
        EXPECT_TRUE(RunUntil([&] {
            for (const Member& member : members)
                if (!member || member.heard->Count(Event::Join) != callers.size())
                    return false;
            return true;
        }));
        return members;
    }

    // What a machine of the session does to the sockets of a stopped process: nothing is taken off them
    // until it resumes, and the calls at its listener wait in its system.
    static void Stop(const Member& member, bool stopped) {
        for (QTcpSocket* socket : member->findChildren<QTcpSocket*>())
            socket->blockSignals(stopped);
        for (QTcpServer* server : member->findChildren<QTcpServer*>())
            if (server->isListening()) {
                if (stopped)
                    server->pauseAccepting();
                else
                    server->resumeAccepting();
            }
        StopTicks(member, stopped);
    }
    // Its timer alone: a machine that wakes may hear its sockets' news before its first tick.
    static void StopTicks(const Member& member, bool stopped) {
        for (QTimer* timer : member->findChildren<QTimer*>())
            timer->blockSignals(stopped);
    }

    // The ends of a caller's link to its host: the caller's socket, then the host's.
    static std::pair<QTcpSocket*, QTcpSocket*> LinkEnds(const Member& host, const Member& caller) {
        QTcpSocket* callerEnd = nullptr;
        for (QTcpSocket* socket : caller->findChildren<QTcpSocket*>())
            if (socket->state() == QAbstractSocket::ConnectedState && socket->peerPort() == host->Port())
                callerEnd = socket;
        QTcpSocket* hostEnd = nullptr;
        for (QTcpSocket* socket : host->findChildren<QTcpSocket*>())
            if (callerEnd && socket->state() == QAbstractSocket::ConnectedState &&
                socket->peerPort() == callerEnd->localPort())
                hostEnd = socket;
        return {callerEnd, hostEnd};
    }
    // Bytes the system holds for the socket that its peer's system had no room for yet.
    static int HeldUnsent(const QTcpSocket& socket) {
        int held = 0;
        return ::ioctl(static_cast<int>(socket.socketDescriptor()), SIOCOUTQNSD, &held) == 0 ? held : 0;
    }
    // The caller's program takes nothing more off its link and its machine stops. The host's texts to
    // everyone back up until the caller's system has no room for them: until the host's own socket holds
    // some too when `spill`, else until the host's system alone holds a good deal that the caller's had no
    // room for: more than the caller's system finds room for in a while by packing what it holds tighter.
    static void Choke(const Member& host, const Member& caller, bool spill) {
        const auto [callerEnd, hostEnd] = LinkEnds(host, caller);
        ASSERT_NE(callerEnd, nullptr);
        ASSERT_NE(hostEnd, nullptr);
        callerEnd->setReadBufferSize(1);
        Stop(caller, true);
        constexpr int HeldEnough = 256 * 1024;
        const std::string text(spill ? 64 * 1024 : 1024, 'x');
        for (int sent = 0;
             sent < 100000 && hostEnd->bytesToWrite() == 0 && (spill || HeldUnsent(*hostEnd) < HeldEnough);
             ++sent) {
            ASSERT_TRUE(host->Send(0, text));
            QCoreApplication::processEvents();
        }
        if (spill) {
            ASSERT_GT(hostEnd->bytesToWrite(), 0);
        } else {
            ASSERT_GE(HeldUnsent(*hostEnd), HeldEnough);
            ASSERT_EQ(hostEnd->bytesToWrite(), 0) << "the host's socket has handed everything to its system";
        }
    }
    // The caller goes on, its program taking what its link holds again.
    static void Unchoke(const Member& caller) {
        for (QTcpSocket* socket : caller->findChildren<QTcpSocket*>())
            socket->setReadBufferSize(0);
        Stop(caller, false);
    }
    static bool FarewellsDone() { return !qx::PeerFarewell::Instance().Pending(); }
    // Whether the host's farewell still carries a word aside to where the member listens: a call of its
    // own not closed yet, beside the links it drains. The call closes once the member's system took the
    // word.
    static bool WordAsideOnItsWay(const Member& member) {
        for (const QTcpSocket* socket : qx::PeerFarewell::Instance().findChildren<QTcpSocket*>()) {
            const auto state = socket->state();
            if (state != QAbstractSocket::UnconnectedState &&
                (state != QAbstractSocket::ConnectedState || socket->peerPort() == member->Port()))
                return true;
        }
        return false;
    }

    test_support::ManualClock clock;
};

TEST_F(PeerMigrationTest, TheLowestCallerTakesOverAndTheOtherComesBackUnderItsId) {
    std::vector<Member> members = Gather({"Anne", "Bert"});
    ASSERT_EQ(members.size(), 3u);
    Member& anne = members[1];
    Member& bert = members[2];
    members[0]->Close();

    ASSERT_TRUE(
        RunUntil([&] { return anne.heard->Has(Event::Became, 2) && bert.heard->Has(Event::Became, 2); }));
    EXPECT_TRUE(anne->IsHost());
    EXPECT_FALSE(bert->IsHost());
    for (const Member* member : {&anne, &bert}) {
        const Recorder& heard = *member->heard;
        SCOPED_TRACE((*member)->LocalId());
        EXPECT_LT(heard.IndexOf(Event::Leave, 1), heard.IndexOf(Event::Became, 2))
            << "the old host's leave comes before the news of the new one";
        EXPECT_EQ(heard.events[heard.IndexOf(Event::Leave, 1)].text, "Hanna");
        EXPECT_EQ(heard.Count(Event::Leave), 1u);
        EXPECT_EQ(heard.Count(Event::Became), 1u);
        EXPECT_EQ(heard.events[heard.IndexOf(Event::Became, 2)].text, (*member)->IsHost() ? "host" : "");
        EXPECT_EQ((*member)->HostPlayerId(), 2u);
        EXPECT_FALSE((*member)->IsOut());
        EXPECT_EQ((*member)->NameOf(1), "");
    }
    EXPECT_EQ(anne->LocalId(), 2u);
    EXPECT_EQ(bert->LocalId(), 3u);
    EXPECT_EQ(anne->NameOf(3), "Bert");
    EXPECT_EQ(bert->NameOf(2), "Anne");

    ASSERT_TRUE(anne->Send(0, "from the new host"));
    ASSERT_TRUE(bert->Send(2, "to the new host"));
    ASSERT_TRUE(
        RunUntil([&] { return anne.heard->Count(Event::Text) == 1 && bert.heard->Count(Event::Text) == 1; }));
    EXPECT_EQ(anne.heard->Texts()[0].id, 3u);
    EXPECT_EQ(anne.heard->Texts()[0].text, "to the new host");
    EXPECT_EQ(bert.heard->Texts()[0].id, 2u);
    EXPECT_EQ(bert.heard->Texts()[0].text, "from the new host");

    // Everyone came back, so the end of the wait takes no one away; a newcomer gets an id no one had.
    Advance(PeerSession::RejoinLimit, {&anne, &bert});
    Member carl = Join(anne, "Carl", password);
    ASSERT_TRUE(carl);
    EXPECT_EQ(carl->LocalId(), 4u);
    EXPECT_EQ(carl->HostPlayerId(), 2u);
    ASSERT_TRUE(
        RunUntil([&] { return carl.heard->Count(Event::Join) == 2 && bert.heard->Has(Event::Join, 4); }));
    EXPECT_TRUE(carl.heard->Has(Event::Join, 2) && carl.heard->Has(Event::Join, 3));
    ASSERT_TRUE(carl->Send(3, "hello Bert"));
    ASSERT_TRUE(RunUntil([&] { return bert.heard->Count(Event::Text) == 2; }));
    EXPECT_EQ(bert.heard->Texts()[1].id, 4u);
    EXPECT_FALSE(anne.heard->Has(Event::Leave, 3));
    EXPECT_FALSE(bert.heard->Has(Event::Leave, 2));
}

// Whether the system holds the close of the socket's other end, read by nobody yet.
bool CloseWaits(const QTcpSocket& socket) {
    char byte = 0;
    const ssize_t got =
        ::recv(static_cast<int>(socket.socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// From the close of the host's link, before the member has handled it, to the welcome of the new host a
// member's battle goes on, and what it sends then has nowhere to go: that is foreseen (the new host sends
// its whole battle to whoever comes back), so it is noted, never logged as an error.
TEST_F(PeerMigrationTest, ATextSentWhileTheHostIsReplacedIsNotedNotAnError) {
    TempFolder logs;
    qx::SetLogPaths(logs / "error.log", logs / "engine.log", logs / "ai.log");
    std::vector<Member> members = Gather({"Anne", "Bert"});
    ASSERT_EQ(members.size(), 3u);
    Member& anne = members[1];
    Member& bert = members[2];
    int told = 0;
    for (const Member* member : {&anne, &bert}) {
        (*member)->HoldHostLoss(true);
        QObject::connect(member->session.get(), &PeerSession::HostGone, member->session.get(),
                         [&told] { ++told; });
    }
    members[0]->Close();
    // The close has reached the members' systems, and no event has told them of it yet.
    const QDeadlineTimer deadline(30'000);
    for (const Member* member : {&anne, &bert}) {
        const auto sockets = (*member)->findChildren<QTcpSocket*>();
        ASSERT_EQ(sockets.size(), 1) << "a caller's one link, to its host";
        while (!CloseWaits(*sockets.front()) && !deadline.hasExpired())
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(CloseWaits(*sockets.front()));
    }
    EXPECT_FALSE(anne->Send(0, "Anne as the host goes"));
    EXPECT_FALSE(bert->Send(2, "Bert as the host goes"));
    ASSERT_TRUE(RunUntil([&] { return told == 2; }));
    EXPECT_FALSE(anne->Send(0, "Anne meanwhile"));
    EXPECT_FALSE(bert->Send(2, "Bert meanwhile"));
    anne->CarryOn();
    bert->CarryOn();
    // Bert tries Anne as its new host, and is itself the candidate left.
    EXPECT_FALSE(bert->Send(0, "Bert while it looks for the new host"));
    ASSERT_TRUE(
        RunUntil([&] { return anne.heard->Has(Event::Became, 2) && bert.heard->Has(Event::Became, 2); }));
    qx::CloseLogFiles();
    qx::SetLogPaths("", "", "");
    const std::string errors = test_support::ReadText(logs / "error.log");
    std::size_t failed = 0;
    for (auto at = errors.find("Failed sending data"); at != std::string::npos;
         at = errors.find("Failed sending data", at + 1))
        ++failed;
    EXPECT_EQ(failed, 0u) << errors;
    EXPECT_NE(test_support::ReadText(logs / "engine.log").find("text not sent: the host is being replaced"),
              std::string::npos);
}

TEST_F(PeerMigrationTest, AMemberThatDoesNotComeBackInTimeHasLeftEverywhere) {
    std::vector<Member> members = Gather({"Anne", "Bert"});
    ASSERT_EQ(members.size(), 3u);
    Member& anne = members[1];
    Member& bert = members[2];
    // A member that names no listen port and never comes back.
    RawPeer raw(members[0]->Port());
    ASSERT_EQ(raw.Join(password), 4u);
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Join, 4) && bert.heard->Has(Event::Join, 4); }));
    members[0]->Close();
    ASSERT_TRUE(
        RunUntil([&] { return anne.heard->Has(Event::Became, 2) && bert.heard->Has(Event::Became, 2); }));

    int marker = 0;
    for (const auto span : {PeerSession::RejoinLimit - 1ms, 1ms}) {
        Advance(span, {&anne, &bert});
        // The marker comes behind anything the tick sent.
        ASSERT_TRUE(anne->Send(3, "marker"));
        ++marker;
        ASSERT_TRUE(
            RunUntil([&] { return bert.heard->Count(Event::Text) == static_cast<std::size_t>(marker); }));
        EXPECT_EQ(anne.heard->Has(Event::Leave, 4), marker == 2);
        EXPECT_EQ(bert.heard->Has(Event::Leave, 4), marker == 2);
    }
    EXPECT_EQ(anne->NameOf(4), "");
    EXPECT_EQ(bert->NameOf(4), "");
    EXPECT_FALSE(anne.heard->Has(Event::Leave, 3));
}

TEST_F(PeerMigrationTest, WhenTheChosenHostCannotBeReachedTheNextLowestTakesOver) {
    for (const bool mute : {false, true}) {
        SCOPED_TRACE(mute ? "the lowest survivor never answers" : "the lowest survivor is gone too");
        // Player 2 is a session that goes with the host, or a member that listens where nobody ever
        // says a word.
        std::vector<Member> members =
            Gather(mute ? std::vector<std::string>{} : std::vector<std::string>{"Anne"});
        QTcpServer silent;
        ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
        RawPeer raw(members[0]->Port());
        if (mute) {
            ASSERT_EQ(raw.Join(password, "Mute", silent.serverPort()), 2u);
        }
        Member bert = Join(members[0], "Bert", password);
        Member carl = Join(members[0], "Carl", password);
        ASSERT_TRUE(bert && carl);
        constexpr PlayerId first = 2;
        const PlayerId next = bert->LocalId();
        ASSERT_TRUE(RunUntil([&] {
            return carl.heard->Has(Event::Join, first) && bert.heard->Has(Event::Join, first) &&
                   bert.heard->Has(Event::Join, carl->LocalId());
        }));

        members[0]->Close();
        if (!mute)
            members[1]->Close();
        if (mute) {
            // Both are trying the mute member once the host's leave is in; they give up on it in time.
            ASSERT_TRUE(RunUntil(
                [&] { return bert.heard->Has(Event::Leave, 1) && carl.heard->Has(Event::Leave, 1); }));
            Advance(PeerSession::ReachLimit, {&bert, &carl});
        }
        ASSERT_TRUE(RunUntil(
            [&] { return bert.heard->Has(Event::Became, next) && carl.heard->Has(Event::Became, next); }));
        EXPECT_TRUE(bert->IsHost());
        EXPECT_FALSE(carl->IsHost());
        EXPECT_FALSE(bert.heard->Has(Event::Leave, first)) << "it may still come back";

        Advance(PeerSession::RejoinLimit, {&bert, &carl});
        ASSERT_TRUE(RunUntil(
            [&] { return bert.heard->Has(Event::Leave, first) && carl.heard->Has(Event::Leave, first); }));
        ASSERT_TRUE(carl->Send(0, "on we play"));
        ASSERT_TRUE(RunUntil([&] { return bert.heard->Count(Event::Text) == 1; }));
        EXPECT_EQ(bert.heard->Texts()[0].id, carl->LocalId());
        EXPECT_FALSE(bert.heard->Has(Event::Leave, carl->LocalId()));
    }
}

// What a stranger or a member may present to a new host; only the member's own token and id pass.
struct RejoinCase {
    const char* what;
    bool rightToken;
    PlayerId id;
    bool ourProgram;
    bool welcomed;
};

TEST_F(PeerMigrationTest, ARejoinIsTakenOnlyWithTheSessionTokenForAMemberAwaited) {
    TempFolder logs;
    qx::SetLogPaths(logs / "error.log", logs / "engine.log", logs / "ai.log");
    std::vector<Member> members = Gather({"Anne"});
    ASSERT_EQ(members.size(), 2u);
    Member& anne = members[1];
    RawPeer member(members[0]->Port());
    ASSERT_EQ(member.Join(password), 3u);
    ASSERT_EQ(member.token.size(), PeerSession::TokenSize);
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Join, 3); }));
    members[0]->Close();
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Became, 2); }));

    QByteArray wrongToken = member.token;
    wrongToken[0] = static_cast<char>(wrongToken[0] ^ 1);
    const QUuid stranger("{00000000-1111-2222-3333-444444444444}");
    const std::vector<RejoinCase> cases = {
        {"a wrong token", false, 3, true, false},
        {"an id never in the session", true, 9, true, false},
        {"the old host's id", true, 1, true, false},
        {"the new host's own id", true, 2, true, false},
        {"another program", true, 3, false, false},
        {"the member itself", true, 3, true, true},
        {"the member a second time", true, 3, true, false},
    };
    std::vector<std::unique_ptr<RawPeer>> back;
    for (const RejoinCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto raw = std::make_unique<RawPeer>(anne->Port());
        const QByteArray nonce = raw->Nonce();
        ASSERT_FALSE(nonce.isEmpty());
        raw->Send(RawPeer::Rejoin(nonce, c.rightToken ? member.token : wrongToken, c.id,
                                  c.ourProgram ? PeerSession::ApplicationId : stranger));
        PeerFrame frame;
        ASSERT_TRUE(raw->Next(frame));
        if (!c.welcomed) {
            EXPECT_EQ(frame.type, PeerFrame::Reject);
            EXPECT_TRUE(raw->WaitClosed());
            continue;
        }
        std::uint32_t id = 0;
        std::uint32_t host = 0;
        ASSERT_EQ(frame.type, PeerFrame::Welcome);
        ASSERT_TRUE(PeerFrame::NumberAt(frame.payload, 0, id) && PeerFrame::NumberAt(frame.payload, 4, host));
        EXPECT_EQ(id, 3u);
        EXPECT_EQ(host, 2u);
        EXPECT_EQ(frame.payload.mid(8), member.token);
        back.push_back(std::move(raw));
    }
    // The member that came back is in the session: it hears the host's texts and does not leave.
    ASSERT_TRUE(anne->Send(3, "welcome back"));
    PeerFrame text;
    ASSERT_TRUE(back.at(0)->Next(text));
    EXPECT_EQ(text.type, PeerFrame::Data);
    EXPECT_TRUE(text.payload.endsWith("welcome back"));
    Advance(PeerSession::RejoinLimit, {&anne});
    EXPECT_FALSE(anne.heard->Has(Event::Leave, 3));

    anne->Close();
    qx::CloseLogFiles();
    qx::SetLogPaths("", "", "");
    const std::string log =
        test_support::ReadText(logs / "error.log") + test_support::ReadText(logs / "engine.log");
    EXPECT_NE(log.find("WARNING"), std::string::npos);
    EXPECT_NE(log.find("a rejoin with a wrong session token"), std::string::npos);
    EXPECT_NE(log.find("a rejoin of a player not awaited"), std::string::npos);
    for (const QByteArray& secret : {member.token, member.token.toHex(), member.token.toBase64()})
        EXPECT_EQ(log.find(secret.toStdString()), std::string::npos) << "the token is never logged";
}

// A member may find the host gone before the lowest survivor does: its rejoin waits for the takeover.
// Until then the survivor is no host to anyone else.
TEST_F(PeerMigrationTest, ARejoinThatComesBeforeTheTakeoverWaitsForIt) {
    std::vector<Member> members = Gather({"Anne"});
    ASSERT_EQ(members.size(), 2u);
    Member& anne = members[1];
    RawPeer member(members[0]->Port());
    ASSERT_EQ(member.Join(password), 3u);
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Join, 3); }));

    RawPeer stranger(anne->Port());
    const QByteArray strangerNonce = stranger.Nonce();
    ASSERT_FALSE(strangerNonce.isEmpty());
    stranger.Send(RawPeer::Hello(strangerNonce, password, "Stranger"));
    PeerFrame refused;
    ASSERT_TRUE(stranger.Next(refused));
    EXPECT_EQ(refused.type, PeerFrame::Reject) << "a caller takes no one in";

    // A member the host has dropped (its leave reached Anne) wakes to a closed link and tries Anne: it
    // is told at once that it is out, rather than kept waiting for a takeover that never comes.
    RawPeer dropped(anne->Port());
    const QByteArray droppedNonce = dropped.Nonce();
    ASSERT_FALSE(droppedNonce.isEmpty());
    dropped.Send(RawPeer::Rejoin(droppedNonce, member.token, 9));
    PeerFrame out;
    ASSERT_TRUE(dropped.Next(out));
    ASSERT_EQ(out.type, PeerFrame::Reject);
    EXPECT_EQ(static_cast<std::uint8_t>(out.payload.at(0)), 4) << "the reason is that it was dropped";

    RawPeer early(anne->Port());
    const QByteArray nonce = early.Nonce();
    ASSERT_FALSE(nonce.isEmpty());
    early.Send(RawPeer::Rejoin(nonce, member.token, 3));
    // Anne still has its host: the marker from the host comes through, and no answer to the rejoin.
    ASSERT_TRUE(members[0]->Send(2, "still here"));
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Count(Event::Text) == 1; }));
    EXPECT_EQ(early.socket.bytesAvailable(), 0);
    EXPECT_FALSE(early.Closed());

    members[0]->Close();
    PeerFrame welcome;
    ASSERT_TRUE(early.Next(welcome));
    EXPECT_EQ(welcome.type, PeerFrame::Welcome);
    EXPECT_TRUE(anne->IsHost());
    Advance(PeerSession::RejoinLimit, {&anne});
    EXPECT_FALSE(anne.heard->Has(Event::Leave, 3));
}

TEST_F(PeerMigrationTest, AMemberThatComesBackLateHearsOfWhoJoinedMeanwhile) {
    std::vector<Member> members = Gather({"Anne", "Bert"});
    ASSERT_EQ(members.size(), 3u);
    Member& anne = members[1];
    Member& bert = members[2];
    // Bert last heard its host now, and will count its silence from here.
    Stop(bert, true);
    clock.now += PeerSession::SilenceLimit - 5s;
    members[0]->Close();
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Became, 2); }));
    Member carl = Join(anne, "Carl", password);
    ASSERT_TRUE(carl);
    ASSERT_EQ(carl->LocalId(), 4u);

    // Inside the new host's wait, Bert finds its host silent and comes back.
    Stop(bert, false);
    Advance(5s, {&bert});
    ASSERT_TRUE(
        RunUntil([&] { return bert.heard->Has(Event::Became, 2) && bert.heard->Has(Event::Join, 4); }));
    EXPECT_EQ(bert->NameOf(4), "Carl");
    ASSERT_TRUE(bert->Send(4, "hello Carl"));
    ASSERT_TRUE(RunUntil([&] { return carl.heard->Count(Event::Text) == 1; }));
    EXPECT_EQ(carl.heard->Texts()[0].id, 3u);
}

TEST_F(PeerMigrationTest, ASilentCallerIsDroppedToldSoAndStaysOutWhileTheOthersPlayOn) {
    std::vector<Member> members = Gather({"Anne", "Bert"});
    ASSERT_EQ(members.size(), 3u);
    Member& host = members[0];
    Member& anne = members[1];
    Member& bert = members[2];
    Stop(bert, true);
    int marker = 0;
    for (int second = 5; second <= 20; second += 5) {
        Advance(5s, {&host});
        // Anne answers; its marker shows the host heard it.
        ASSERT_TRUE(anne->Send(1, "mark"));
        ++marker;
        ASSERT_TRUE(
            RunUntil([&] { return host.heard->Count(Event::Text) == static_cast<std::size_t>(marker); }));
    }
    ASSERT_TRUE(
        RunUntil([&] { return host.heard->Has(Event::Leave, 3) && anne.heard->Has(Event::Leave, 3); }));

    // Bert wakes long after: the host's last word, still waiting for it, says it is out.
    Pass(PeerSession::SilenceLimit, {&host, &anne});
    Stop(bert, false);
    bert->Tick();
    ASSERT_TRUE(RunUntil([&] { return bert.heard->Has(Event::Lost, 0); }));
    EXPECT_TRUE(bert->IsOut());
    EXPECT_EQ(bert.heard->Count(Event::Became), 0u) << "a dropped member does not look for a new host";
    EXPECT_EQ(bert->LocalId(), 0u);
    EXPECT_FALSE(bert->Send(0, "anyone?"));
    EXPECT_LT(bert.heard->IndexOf(Event::Leave, 1), bert.heard->IndexOf(Event::Lost, 0));

    ASSERT_TRUE(host->Send(0, "on we play"));
    ASSERT_TRUE(anne->Send(0, "and on"));
    ASSERT_TRUE(RunUntil([&] {
        return anne.heard->Count(Event::Text) == 1 &&
               host.heard->Count(Event::Text) == static_cast<std::size_t>(marker + 1);
    }));
    EXPECT_FALSE(anne.heard->Has(Event::Became, 2));
    EXPECT_FALSE(anne->IsOut());
    EXPECT_TRUE(host->IsHost());
}

TEST_F(PeerMigrationTest, AMemberLatePastTheRejoinLimitIsRefusedAndFindsItselfOut) {
    std::vector<Member> members = Gather({"Anne", "Bert"});
    ASSERT_EQ(members.size(), 3u);
    Member& anne = members[1];
    Member& bert = members[2];
    Stop(bert, true);
    members[0]->Close();
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Became, 2); }));
    Advance(PeerSession::RejoinLimit, {&anne});
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Leave, 3); }));

    // Bert notices its host's silence only now, and the new host no longer waits for it.
    Stop(bert, false);
    Advance(PeerSession::SilenceLimit, {&bert});
    ASSERT_TRUE(RunUntil([&] { return bert.heard->Has(Event::Lost, 0); }));
    EXPECT_TRUE(bert->IsOut());
    EXPECT_TRUE(bert.heard->Has(Event::Leave, 1));
    EXPECT_EQ(bert.heard->Count(Event::Became), 0u);
    // A round trip through the event loop: a signal posted along with the first is in by then.
    RawPeer probe(anne->Port());
    ASSERT_FALSE(probe.Nonce().isEmpty());
    EXPECT_EQ(bert.heard->Count(Event::Lost), 1u) << "the loss is told once";
    EXPECT_TRUE(anne->IsHost());
    EXPECT_FALSE(anne->IsOut());
}

// A host stopped past its members' silence limit wakes to find that they gave it up: the lowest took
// over and the others came back to it. It was the one away, so it asks a member it lost whether the
// session went on; told so, it is out, and never plays on as a second host. Whether its first tick or
// its sockets' news comes first when it wakes.
TEST_F(PeerMigrationTest, AHostBackFromAStallFindsTheSessionWentOnWithoutItAndIsOut) {
    struct Case {
        const char* what;
        std::vector<std::string> callers;
        bool ticksFirst;
    };
    const Case cases[] = {
        {"one caller, the host's tick first", {"Anne"}, true},
        {"one caller, the host's sockets first", {"Anne"}, false},
        {"two callers, the host's tick first", {"Anne", "Bert"}, true},
        {"two callers, the host's sockets first", {"Anne", "Bert"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Member> members = Gather(c.callers);
        ASSERT_EQ(members.size(), c.callers.size() + 1);
        Member& host = members[0];
        Member& anne = members[1];
        if (c.ticksFirst)
            Stop(host, true);
        else
            StopTicks(host, true);
        std::vector<const Member*> running;
        for (std::size_t at = 1; at < members.size(); ++at)
            running.push_back(&members[at]);
        Pass(PeerSession::SilenceLimit, running);
        ASSERT_TRUE(RunUntil([&] {
            return std::all_of(members.begin() + 1, members.end(),
                               [](const Member& member) { return member.heard->Has(Event::Became, 2); });
        }));
        ASSERT_TRUE(anne->IsHost());

        clock.now += PeerSession::SilenceLimit / 2;
        Stop(host, false);
        if (c.ticksFirst)
            host->Tick();
        ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Lost, 0); }));
        EXPECT_TRUE(host->IsOut());
        EXPECT_EQ(host->LocalId(), 0u);
        EXPECT_EQ(host.heard->Count(Event::Lost), 1u);
        EXPECT_FALSE(host->Send(0, "anyone?"));
        // The session goes on under Anne alone.
        EXPECT_TRUE(anne->IsHost());
        EXPECT_FALSE(anne->IsOut());
        EXPECT_EQ(anne->NameOf(1), "");
        if (members.size() == 3) {
            ASSERT_TRUE(anne->Send(0, "on we play"));
            ASSERT_TRUE(RunUntil([&] { return members[2].heard->Count(Event::Text) == 1; }));
            EXPECT_EQ(members[2].heard->Texts()[0].id, 2u);
            EXPECT_EQ(members[2]->HostPlayerId(), 2u);
        }
    }
}

// What a host back from a stall short of the silence limit finds is not always a session gone on: a
// member whose program closed meanwhile answers nobody and has left, and one that was stopped as long is
// still a member. Their silence is judged from the host's waking, not from before its stall.
TEST_F(PeerMigrationTest, AHostBackFromAStallJudgesItsMembersFromItsWaking) {
    std::vector<Member> members = Gather({"Anne", "Bert"});
    ASSERT_EQ(members.size(), 3u);
    Member& host = members[0];
    Member& anne = members[1];
    Member& bert = members[2];
    Stop(host, true);
    Stop(bert, true);
    anne->Close();
    clock.now += PeerSession::AwayLimit + std::chrono::seconds(2);
    Stop(host, false);
    host->Tick();
    ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Leave, 2); }));
    EXPECT_FALSE(host->IsOut());
    EXPECT_TRUE(host->IsHost());
    EXPECT_FALSE(host.heard->Has(Event::Leave, 3)) << "Bert's silence counts from the host's waking";

    // Bert wakes within the silence limit of the host's waking: both play on.
    for (const auto step : {5000ms, 5000ms, 5000ms, 4999ms})
        Advance(step, {&host});
    Stop(bert, false);
    Advance(0ms, {&bert});
    ASSERT_TRUE(bert->Send(1, "still here"));
    ASSERT_TRUE(RunUntil([&] { return host.heard->Count(Event::Text) == 1; }));
    ASSERT_TRUE(host->Send(0, "on we play"));
    ASSERT_TRUE(RunUntil([&] { return bert.heard->Count(Event::Text) == 1; }));
    EXPECT_FALSE(host.heard->Has(Event::Leave, 3));
    EXPECT_FALSE(bert->IsOut());
    EXPECT_EQ(bert.heard->Count(Event::Became), 0u);
    EXPECT_TRUE(bert.heard->Has(Event::Leave, 2));
}

// A host stopped for its members' silence limit knows they have all given it up. It leaves the session as
// it wakes, whoever is still there to answer: the new host that finished and went, the members back
// under it, or a member stopped as long whose link is still open. It never says that they left.
TEST_F(PeerMigrationTest, AHostStoppedPastTheSilenceLimitIsOutWhateverItsMembersAnswer) {
    struct Case {
        const char* what;
        std::vector<std::string> callers;
        bool othersGoOn; // the callers take over and are gone when the host wakes; else they were stopped too
    };
    const Case cases[] = {
        {"the caller took over and went", {"Anne"}, true},
        {"both callers went on and went", {"Anne", "Bert"}, true},
        {"the caller stopped as long", {"Anne"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Member> members = Gather(c.callers);
        ASSERT_EQ(members.size(), c.callers.size() + 1);
        Member& host = members[0];
        Stop(host, true);
        std::vector<const Member*> callers;
        for (std::size_t at = 1; at < members.size(); ++at)
            callers.push_back(&members[at]);
        if (c.othersGoOn) {
            Pass(PeerSession::SilenceLimit, callers);
            ASSERT_TRUE(RunUntil([&] {
                return std::all_of(callers.begin(), callers.end(),
                                   [](const Member* member) { return member->heard->Has(Event::Became, 2); });
            }));
            for (const Member* member : callers)
                (*member)->Close();
        } else {
            for (const Member* member : callers)
                Stop(*member, true);
        }
        clock.now += PeerSession::SilenceLimit + 5s;
        Stop(host, false);
        host->Tick();
        ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Lost, 0); }));
        EXPECT_TRUE(host->IsOut());
        EXPECT_FALSE(host->IsHost());
        EXPECT_EQ(host->LocalId(), 0u);
        EXPECT_FALSE(host->Send(0, "anyone?"));
        EXPECT_LT(host.heard->IndexOf(Event::Leave, 2), host.heard->IndexOf(Event::Lost, 0))
            << "each member is gone from this machine's list before the loss is told";
    }
}

// A member stopped past the silence limit finds on waking that its host went: that host had given it up,
// whether its word says so or not. The member takes nobody's place, whether its first tick or its sockets'
// news comes first; nor does it make a session of its own.
TEST_F(PeerMigrationTest, AMemberStoppedPastTheSilenceLimitTakesNobodysPlaceWhenItsHostWent) {
    for (const bool ticksFirst : {true, false}) {
        SCOPED_TRACE(ticksFirst ? "its tick first" : "its sockets first");
        std::vector<Member> members = Gather({"Anne"});
        ASSERT_EQ(members.size(), 2u);
        Member& anne = members[1];
        if (ticksFirst)
            Stop(anne, true);
        else
            StopTicks(anne, true);
        clock.now += PeerSession::SilenceLimit + 5s;
        members[0]->Close();
        Stop(anne, false);
        if (ticksFirst)
            anne->Tick();
        ASSERT_TRUE(
            RunUntil([&] { return anne.heard->Has(Event::Lost, 0) || anne.heard->Has(Event::Became, 2); }));
        EXPECT_TRUE(anne.heard->Has(Event::Lost, 0));
        EXPECT_EQ(anne.heard->Count(Event::Became), 0u);
        EXPECT_TRUE(anne->IsOut());
        EXPECT_FALSE(anne->IsHost());
        EXPECT_TRUE(anne.heard->Has(Event::Leave, 1));
    }
}

// A host back from a stall short of the silence limit asks a member it lost where that member listens.
// Until the answer, or the handshake's time without one, it is in doubt, and the owner plays nothing; a
// stop its ticks have not seen yet is judged as the owner asks.
TEST_F(PeerMigrationTest, AHostIsInDoubtUntilALostMemberAnswersOrItsTimeRunsOut) {
    Member host = MakeHost();
    QTcpServer listener; // where the lost member listens: its kernel takes the call, the member says nothing
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    RawPeer raw(host->Port());
    ASSERT_EQ(raw.Join(password, "Raw", listener.serverPort()), 2u);
    ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Join, 2); }));
    EXPECT_FALSE(host->InDoubt());

    clock.now += PeerSession::AwayLimit + 1s;
    raw.socket.abort();
    ASSERT_TRUE(RunUntil([&] { return host->InDoubt() && listener.hasPendingConnections(); }))
        << "the host asks the member it lost while it was stopped";
    EXPECT_FALSE(host.heard->Has(Event::Leave, 2));
    EXPECT_FALSE(host->IsOut());

    Advance(PeerSession::HandshakeLimit, {&host});
    ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Leave, 2); }));
    EXPECT_FALSE(host->InDoubt());
    EXPECT_TRUE(host->IsHost());
    EXPECT_FALSE(host->IsOut());
}

// A member that takes nothing off its link (a stopped machine) finds the host's last word only behind
// what the link holds, and what the system held for it goes with a host that ends or goes. The host tells
// it aside as well, where it listens: the member knows on waking that the session ended, or that it was
// dropped, and looks for no new host. That holds when the member's system alone had no room (nothing
// waited in the host's socket), when the host dropped it for its backlog rather than its silence, and
// when strangers that say nothing hold every place for joining at its listener.
TEST_F(PeerMigrationTest, AMemberThatTookNothingIsToldAsideOfTheEndOrItsDrop) {
    enum class Word { End, SilenceDrop, BacklogDrop };
    struct Case {
        const char* what;
        Word word;
        bool spill;    // the host's socket backs up too, not only its system
        int strangers; // silent calls waiting at the member's listener before the word
    };
    const Case cases[] = {
        {"the end", Word::End, true, 0},
        {"the end, the host's socket empty", Word::End, false, 0},
        {"dropped for its silence", Word::SilenceDrop, true, 0},
        {"dropped for its backlog", Word::BacklogDrop, false, 0},
        {"the end, eight strangers at the listener", Word::End, true, PeerSession::MaxJoining},
        {"dropped for its silence, eight strangers at the listener", Word::SilenceDrop, true,
         PeerSession::MaxJoining},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Member> members = Gather({"Anne"});
        ASSERT_EQ(members.size(), 2u);
        Member& host = members[0];
        Member& anne = members[1];
        if (c.word == Word::BacklogDrop)
            host->SetBacklogLimit(256 * 1024);
        Choke(host, anne, c.spill);
        std::vector<std::unique_ptr<QTcpSocket>> strangers;
        for (int i = 0; i < c.strangers; ++i) {
            strangers.push_back(std::make_unique<QTcpSocket>());
            strangers.back()->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(anne->Port()));
        }
        ASSERT_TRUE(RunUntil([&] {
            return std::all_of(strangers.begin(), strangers.end(), [](const auto& stranger) {
                return stranger->state() == QAbstractSocket::ConnectedState;
            });
        }));
        switch (c.word) {
        case Word::End:
            host->EndSession();
            break;
        case Word::SilenceDrop:
            Pass(PeerSession::SilenceLimit, {&host});
            ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Leave, 2); }));
            break;
        case Word::BacklogDrop: {
            const std::string text(64 * 1024, 'x');
            for (int sent = 0; sent < 1000 && !host.heard->Has(Event::Leave, 2); ++sent) {
                host->Send(0, text);
                QCoreApplication::processEvents();
            }
            ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Leave, 2); }));
            break;
        }
        }
        // The word aside is in the member's system before the host goes. Where the host ended the
        // session its link to the member goes on behind the word.
        if (c.word == Word::End) {
            ASSERT_TRUE(WordAsideOnItsWay(anne));
            ASSERT_TRUE(RunUntil([&] { return !WordAsideOnItsWay(anne); }));
        } else {
            ASSERT_TRUE(RunUntil(FarewellsDone));
        }
        host.heard.reset();
        host.session.reset();

        Unchoke(anne);
        ASSERT_TRUE(
            RunUntil([&] { return anne.heard->Has(Event::Lost, 0) || anne.heard->Has(Event::Became, 2); }));
        EXPECT_TRUE(anne.heard->Has(Event::Lost, 0));
        EXPECT_EQ(anne.heard->Count(Event::Became), 0u);
        EXPECT_TRUE(anne->IsOut());
        EXPECT_EQ(anne->Ended(), c.word == Word::End);
        EXPECT_TRUE(RunUntil(FarewellsDone));
    }
}

// A member stopped for less than the silence limit across the end, its link backed up and calls that say
// nothing waiting at its listener, gets everything the host sent before the end, in order, and only then
// the end: the word aside that its system took while it slept costs it nothing of what the link still
// held. Its last phase is the host's last, it knows the session ended, and nobody takes the host's place.
TEST_F(PeerMigrationTest, AMemberStoppedAcrossTheEndGetsEveryPhaseAndThenTheEnd) {
    struct Case {
        const char* what;
        bool spill;    // the host's socket backs up too, not only its system
        int strangers; // silent calls waiting at the member's listener
    };
    const Case cases[] = {
        {"the host's socket backed up, strangers at the listener", true, PeerSession::MaxJoining},
        {"only the host's system backed up, strangers at the listener", false, PeerSession::MaxJoining},
        {"only the host's system backed up, nobody at the listener", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Member> members = Gather({"Anne", "Bert"});
        ASSERT_EQ(members.size(), 3u);
        Member& host = members[0];
        Member& anne = members[1];
        Member& bert = members[2];
        Choke(host, bert, c.spill);
        std::vector<std::unique_ptr<QTcpSocket>> strangers;
        for (int i = 0; i < c.strangers; ++i) {
            strangers.push_back(std::make_unique<QTcpSocket>());
            strangers.back()->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(bert->Port()));
        }
        ASSERT_TRUE(RunUntil([&] {
            return std::all_of(strangers.begin(), strangers.end(), [](const auto& stranger) {
                return stranger->state() == QAbstractSocket::ConnectedState;
            });
        }));
        Pass(PeerSession::SilenceLimit / 2, {&host, &anne});
        for (int phase = 1; phase <= 3; ++phase)
            ASSERT_TRUE(
                host->Send(0, "T16 P" + std::to_string(phase) + " digest " + std::to_string(phase * 7919)));
        ASSERT_TRUE(host->Send(0, "result: digest 104729"));
        host->EndSession();
        ASSERT_TRUE(WordAsideOnItsWay(bert));
        ASSERT_TRUE(RunUntil([&] { return !WordAsideOnItsWay(bert) && anne.heard->Has(Event::Lost, 0); }));
        EXPECT_FALSE(FarewellsDone()) << "the link goes on until the member has taken its bytes";
        host.heard.reset();
        host.session.reset();

        // Bert wakes within the limit: its stop was three quarters of it.
        clock.now += PeerSession::SilenceLimit / 4;
        Unchoke(bert);
        ASSERT_TRUE(
            RunUntil([&] { return bert.heard->Has(Event::Lost, 0) || bert.heard->Has(Event::Became, 3); }));
        EXPECT_TRUE(bert->Ended());
        EXPECT_EQ(bert.heard->Count(Event::Became), 0u);
        const std::vector<Event> sent = anne.heard->Texts();
        const std::vector<Event> got = bert.heard->Texts();
        const auto sameText = [](const Event& a, const Event& b) { return a.text == b.text; };
        EXPECT_EQ(got.size(), sent.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), sent.begin(), sent.end(), sameText))
            << "the member gets every text the host sent, in order";
        EXPECT_EQ(got.empty() ? "" : got.back().text, "result: digest 104729")
            << "the member's last text is the host's last";
        EXPECT_EQ(bert.heard->events.back().kind, Event::Lost) << "the end comes after every text";
        EXPECT_TRUE(RunUntil(FarewellsDone));
    }
}

// The host tells a member aside only when the member's system has not taken what its link holds: a member
// that took everything hears the end on its link alone, and no call reaches its listener.
TEST_F(PeerMigrationTest, AMemberThatTookEverythingIsNotToldAside) {
    std::vector<Member> members = Gather({"Anne"});
    ASSERT_EQ(members.size(), 2u);
    Member& host = members[0];
    Member& anne = members[1];
    ASSERT_TRUE(host->Send(0, "the last phase"));
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Count(Event::Text) == 1; }));
    host->EndSession();
    EXPECT_FALSE(WordAsideOnItsWay(anne));
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Lost, 0); }));
    EXPECT_TRUE(anne->Ended());
    EXPECT_TRUE(RunUntil(FarewellsDone));
}

// A member that hangs without closing its end (its program takes nothing more, while its system took
// every byte) keeps the host's last word going only until its bound: then the word is given up, and a
// program that ends waits for it no longer.
TEST_F(PeerMigrationTest, ALastWordPastItsBoundIsGivenUp) {
    Member host = MakeHost();
    RawPeer member(host->Port());
    ASSERT_EQ(member.Join(password), 2u);
    member.socket.setReadBufferSize(1);
    host->EndSession();
    clock.now += PeerSession::EndLimit - 1s;
    EXPECT_FALSE(RunUntil(FarewellsDone, 1)) << "the word goes on within its bound";
    clock.now += 1s;
    EXPECT_TRUE(RunUntil(FarewellsDone));
    member.socket.setReadBufferSize(0);
    EXPECT_TRUE(member.WaitClosed());
}

// A member's return that comes before the takeover keeps its place at the listener however many calls
// that say nothing come after it: the rule for silent strangers takes their places, never its, and the
// member is taken back when the host goes.
TEST_F(PeerMigrationTest, AnEarlyRejoinKeepsItsPlaceWhateverCallsComeAfterIt) {
    std::vector<Member> members = Gather({"Anne"});
    ASSERT_EQ(members.size(), 2u);
    Member& anne = members[1];
    RawPeer member(members[0]->Port());
    ASSERT_EQ(member.Join(password), 3u);
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Join, 3); }));

    RawPeer early(anne->Port());
    const QByteArray nonce = early.Nonce();
    ASSERT_FALSE(nonce.isEmpty());
    early.Send(RawPeer::Rejoin(nonce, member.token, 3));
    std::vector<std::unique_ptr<RawPeer>> silent;
    for (int i = 0; i < 3 * PeerSession::MaxJoining; ++i) {
        silent.push_back(std::make_unique<RawPeer>(anne->Port()));
        ASSERT_FALSE(silent.back()->Nonce().isEmpty()) << "a silent call made room for the next";
    }
    // Beside the rejoin, the places hold the last silent calls; every one before them made room.
    const std::size_t kept = PeerSession::MaxJoining - 1;
    EXPECT_TRUE(RunUntil([&] {
        return std::count_if(silent.begin(), silent.end(), [](const auto& call) {
                   call->socket.readAll();
                   return call->Closed();
               }) == static_cast<std::ptrdiff_t>(silent.size() - kept);
    }));

    members[0]->Close();
    PeerFrame welcome;
    ASSERT_TRUE(early.Next(welcome));
    EXPECT_EQ(welcome.type, PeerFrame::Welcome);
    EXPECT_TRUE(anne->IsHost());
}

// With three homes, the end reaches a member that was stopped for a moment while calls held its
// listener's queue full, so that the word aside could not get in: the host keeps its link going until it
// has read the end, and nobody takes the host's place.
TEST_F(PeerMigrationTest, TheEndReachesAMemberStoppedWhileCallsHoldItsListenerFull) {
    std::vector<Member> members = Gather({"Anne", "Bert"});
    ASSERT_EQ(members.size(), 3u);
    Member& host = members[0];
    Member& anne = members[1];
    Member& bert = members[2];
    Choke(host, bert, true);
    QTcpServer* listener = bert->findChild<QTcpServer*>();
    ASSERT_NE(listener, nullptr);
    // The system takes calls for the stopped member until its queue is full; the next calls wait.
    const int queued = listener->listenBacklogSize() + 1;
    std::vector<std::unique_ptr<QTcpSocket>> calls;
    for (int i = 0; i < queued + 20; ++i) {
        calls.push_back(std::make_unique<QTcpSocket>());
        calls.back()->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(bert->Port()));
    }
    ASSERT_TRUE(RunUntil([&] {
        return std::count_if(calls.begin(), calls.end(), [](const auto& call) {
                   return call->state() == QAbstractSocket::ConnectedState;
               }) >= queued;
    }));

    host->EndSession();
    host.heard.reset();
    host.session.reset();
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Lost, 0); }));
    EXPECT_FALSE(FarewellsDone()) << "the host waits until the stopped member has its word";

    Unchoke(bert);
    ASSERT_TRUE(
        RunUntil([&] { return bert.heard->Has(Event::Lost, 0) || bert.heard->Has(Event::Became, 3); }));
    EXPECT_TRUE(bert.heard->Has(Event::Lost, 0));
    EXPECT_TRUE(bert->Ended());
    EXPECT_EQ(bert.heard->Count(Event::Became), 0u);
    EXPECT_TRUE(anne->Ended());
    EXPECT_EQ(anne.heard->Count(Event::Became), 0u);
    EXPECT_TRUE(RunUntil(FarewellsDone));
}

// Every member holds the session token, so a word aside proved with it could come from any member: it is
// a warning and changes nothing. The member plays on, and takes over when its host goes.
TEST_F(PeerMigrationTest, ANoticeProvedWithTheSessionTokenChangesNothing) {
    for (const std::uint8_t reason : {SessionOverReason, DroppedReason}) {
        SCOPED_TRACE(static_cast<int>(reason));
        TempFolder logs;
        qx::SetLogPaths(logs / "error.log", logs / "engine.log", logs / "ai.log");
        std::vector<Member> members = Gather({"Anne"});
        ASSERT_EQ(members.size(), 2u);
        Member& host = members[0];
        Member& anne = members[1];
        RawPeer other(host->Port());
        ASSERT_EQ(other.Join(password, "Mallory"), 3u);
        ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Join, 3); }));

        RawPeer forger(anne->Port());
        ASSERT_FALSE(forger.Nonce().isEmpty());
        forger.Send(RawPeer::Notice(other.token.left(PeerSession::TokenSize), reason, 2));
        ASSERT_TRUE(forger.WaitClosed());
        EXPECT_FALSE(anne->InDoubt());
        EXPECT_FALSE(anne->IsOut());

        host->Close();
        ASSERT_TRUE(
            RunUntil([&] { return anne.heard->Has(Event::Lost, 0) || anne.heard->Has(Event::Became, 2); }));
        EXPECT_TRUE(anne->IsHost());
        EXPECT_FALSE(anne->IsOut());
        qx::CloseLogFiles();
        qx::SetLogPaths("", "", "");
        EXPECT_NE(test_support::ReadText(logs / "error.log").find("WARNING"), std::string::npos);
        EXPECT_NE(test_support::ReadText(logs / "error.log").find("a notice that proves nothing"),
                  std::string::npos);
    }
}

// A machine back from a stop looks at what its link holds before it answers whether it may play: a
// member its host dropped meanwhile is out at once, and one its host told aside of the end is in doubt
// until its link closes. A text it sends then is a foreseen note, not an error. A host that took over
// holds the key of each member that came back to it, and tells it aside as its first host would.
TEST_F(PeerMigrationTest, AMemberBackFromAStopReadsItsHostsWordBeforeItAnswers) {
    enum class First { InDoubt, Send };
    struct Case {
        const char* what;
        bool dropped; // else the host ended the session
        First first;
        bool takeover; // the host went first, and the member came back to the one that took its place
    };
    const Case cases[] = {
        {"dropped, asked whether in doubt", true, First::InDoubt, false},
        {"dropped, sending first", true, First::Send, false},
        {"told aside of the end, asked whether in doubt", false, First::InDoubt, false},
        {"told aside of the end by the host that took over", false, First::InDoubt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder logs;
        qx::SetLogPaths(logs / "error.log", logs / "engine.log", logs / "ai.log");
        std::vector<Member> members = Gather({"Anne", "Bert"});
        ASSERT_EQ(members.size(), 3u);
        Member& host = members[0];
        Member& anne = members[1];
        Member& bert = members[2];
        const QTcpSocket* bertEnd = LinkEnds(host, bert).first;
        ASSERT_NE(bertEnd, nullptr);
        if (c.dropped) {
            Stop(bert, true);
            Pass(PeerSession::SilenceLimit, {&host, &anne});
            ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Leave, 3); }));
            // The reject has come, and nothing of Bert has run since.
            ASSERT_TRUE(RunUntil([&] {
                char byte = 0;
                return bertEnd->bytesAvailable() > 0 || ::recv(static_cast<int>(bertEnd->socketDescriptor()),
                                                               &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
            }));
        } else {
            Member* ender = &host;
            if (c.takeover) {
                host->Close();
                ASSERT_TRUE(RunUntil(
                    [&] { return anne.heard->Has(Event::Became, 2) && bert.heard->Has(Event::Became, 2); }));
                ender = &anne;
            }
            Choke(*ender, bert, true);
            clock.now += PeerSession::StopLimit;
            (*ender)->EndSession();
            ASSERT_TRUE(WordAsideOnItsWay(bert)) << "the member that took nothing is told aside";
            ASSERT_TRUE(RunUntil([&] { return !WordAsideOnItsWay(bert); }));
            for (QTcpSocket* socket : bert->findChildren<QTcpSocket*>())
                socket->setReadBufferSize(0);
        }
        if (c.first == First::InDoubt) {
            EXPECT_TRUE(bert->InDoubt());
        } else {
            EXPECT_FALSE(bert->Send(1, "played on waking"));
        }
        EXPECT_EQ(bert->IsOut(), c.dropped);
        EXPECT_TRUE(bert->InDoubt());
        if (c.dropped) {
            EXPECT_FALSE(bert->Send(0, "after the word"));
        }
        Stop(bert, false);
        ASSERT_TRUE(RunUntil([&] { return bert.heard->Has(Event::Lost, 0); }));
        EXPECT_TRUE(bert->InDoubt()) << "a machine out of the session plays nothing";
        EXPECT_EQ(bert.heard->Count(Event::Became), c.takeover ? 1u : 0u) << "nobody takes the host's place";
        EXPECT_TRUE(RunUntil(FarewellsDone));
        qx::CloseLogFiles();
        qx::SetLogPaths("", "", "");
        const std::string errors = test_support::ReadText(logs / "error.log");
        EXPECT_EQ(errors.find("Failed sending data"), std::string::npos) << errors;
        if (c.dropped) {
            EXPECT_NE(test_support::ReadText(logs / "engine.log").find("text not sent: this machine is out"),
                      std::string::npos);
        }
    }
}

// A host that nobody has joined yet, or whose last member left before its stop, was given up by nobody
// when it wakes from a stop past the silence limit: it goes on hosting, and a caller that comes then joins.
TEST_F(PeerMigrationTest, AHostWithoutMembersStoppedPastTheSilenceLimitGoesOnHosting) {
    for (const bool hadMember : {false, true}) {
        SCOPED_TRACE(hadMember ? "its last member left before the stop" : "nobody joined yet");
        Member host = MakeHost();
        if (hadMember) {
            Member anne = Join(host, "Anne", password);
            ASSERT_TRUE(anne);
            ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Join, 2); }));
            anne->Close();
            ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Leave, 2); }));
        }
        Stop(host, true);
        clock.now += PeerSession::SilenceLimit + 5s;
        Stop(host, false);
        host->Tick();
        EXPECT_FALSE(host->InDoubt());
        EXPECT_FALSE(host->IsOut());
        EXPECT_TRUE(host->IsHost());
        Member bert = Join(host, "Bert", password);
        ASSERT_TRUE(bert);
        ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Join, bert->LocalId()); }));
        ASSERT_TRUE(host->Send(0, "welcome"));
        ASSERT_TRUE(RunUntil([&] { return bert.heard->Count(Event::Text) == 1; }));
        EXPECT_EQ(host.heard->Count(Event::Lost), 0u);
    }
}

} // namespace
