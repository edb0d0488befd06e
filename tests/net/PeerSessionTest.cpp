#include "NetTestSupport.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace {

using namespace nettest;

class PeerSessionTest : public SessionFixture {
protected:
    struct Three {
        Member host;
        Member anne;
        Member bert;
    };
    // A host with Anne and Bert, each of whom has heard of the two others; without callers when one
    // did not join.
    Three MakeThree() {
        Three three{MakeHost(), {}, {}};
        three.anne = Join(three.host, "Anne", password);
        three.bert = Join(three.host, "Bert", password);
        if (three.anne && three.bert) {
            EXPECT_TRUE(RunUntil([&] {
                return three.anne.heard->Count(Event::Join) == 2 && three.bert.heard->Count(Event::Join) == 2;
            }));
        }
        return three;
    }
};

// "<sender>#<sequence>:" and filler up to the size, so that a receiver can tell every text apart.
std::string MakeText(PlayerId sender, int sequence, std::size_t size) {
    std::string text = std::to_string(sender) + "#" + std::to_string(sequence) + ":";
    text.resize(std::max(size, text.size()), static_cast<char>('a' + sequence % 26));
    return text;
}

// Mostly short texts, as action messages are, with a long one now and then and one full-state size.
std::size_t SizeOf(int sequence) {
    if (sequence == 7)
        return 150'000;
    if (sequence % 97 == 0)
        return 256 * 1024;
    return 1 + static_cast<std::size_t>(sequence * 37 % 500);
}

TEST_F(PeerSessionTest, EveryMemberGetsEveryOtherMembersTextsOnceAndInOneOrder) {
    std::vector<Member> members;
    members.push_back(MakeHost());
    for (const char* name : {"Anne", "Bert", "Carl"}) {
        members.push_back(Join(members.front(), name, password));
        ASSERT_TRUE(members.back());
    }
    for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(members[i]->LocalId(), i + 1) << "host 1, callers 2, 3, ... in join order";
    EXPECT_TRUE(members[0]->IsHost());
    EXPECT_FALSE(members[1]->IsHost());

    constexpr int PerMember = 2000;
    const auto received = [&](std::size_t member) { return members[member].heard->Count(Event::Text); };
    for (int sequence = 0; sequence < PerMember; ++sequence) {
        for (auto& member : members)
            ASSERT_TRUE(member->Send(0, MakeText(member->LocalId(), sequence, SizeOf(sequence))));
        // Let the texts flow now and then, as a game's event loop would.
        if (sequence % 50 == 49 || sequence == PerMember - 1) {
            const std::size_t expected = 3 * static_cast<std::size_t>(sequence + 1);
            ASSERT_TRUE(RunUntil([&] {
                for (std::size_t m = 0; m < members.size(); ++m)
                    if (received(m) < expected)
                        return false;
                return true;
            }));
        }
    }

    std::vector<std::vector<std::string>> order(members.size());
    for (std::size_t m = 0; m < members.size(); ++m) {
        SCOPED_TRACE(m);
        const PlayerId self = members[m]->LocalId();
        std::map<PlayerId, int> next;
        for (const Event& text : members[m].heard->Texts()) {
            ASSERT_NE(text.id, self) << "a member got its own text back";
            const int sequence = next[text.id]++;
            ASSERT_EQ(text.text, MakeText(text.id, sequence, SizeOf(sequence)))
                << "texts of one sender come once, whole and in their order";
            order[m].push_back(text.text);
        }
        for (const auto& other : members) {
            if (other->LocalId() != self) {
                EXPECT_EQ(next[other->LocalId()], PerMember);
            }
        }
    }
    // Any two members see the texts that both receive in the same order.
    for (std::size_t a = 0; a < members.size(); ++a) {
        for (std::size_t b = a + 1; b < members.size(); ++b) {
            const auto common = [&](std::size_t m) {
                std::vector<std::string> kept;
                for (const std::string& text : order[m]) {
                    const PlayerId sender = static_cast<PlayerId>(std::stoul(text));
                    if (sender != members[a]->LocalId() && sender != members[b]->LocalId())
                        kept.push_back(text);
                }
                return kept;
            };
            EXPECT_TRUE(common(a) == common(b))
                << "members " << a << " and " << b << " disagree on the order";
        }
    }
}

TEST_F(PeerSessionTest, TextsToOneMemberReachOnlyItWithTheirSender) {
    Member host = MakeHost();
    Member anne = Join(host, "Anne", password);
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(anne && bert);

    EXPECT_TRUE(host->Send(3, "host to bert"));
    EXPECT_TRUE(anne->Send(3, "anne to bert"));
    EXPECT_TRUE(anne->Send(1, "anne to host"));
    EXPECT_FALSE(anne->Send(2, "to itself"));
    EXPECT_FALSE(host->Send(9, "to nobody"));
    EXPECT_FALSE(host->Send(0, std::string("a\0b", 3))) << "a text never holds a NUL";
    ASSERT_TRUE(
        RunUntil([&] { return bert.heard->Count(Event::Text) == 2 && host.heard->Count(Event::Text) == 1; }));
    // A marker behind the directed texts: once it is in, nothing else is on its way to Anne.
    ASSERT_TRUE(bert->Send(2, "marker"));
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Count(Event::Text) == 1; }));

    const auto texts = bert.heard->Texts();
    EXPECT_EQ(texts[0].id, 1u);
    EXPECT_EQ(texts[0].text, "host to bert");
    EXPECT_EQ(texts[1].id, 2u) << "the host stamps the sender, whatever the caller wrote";
    EXPECT_EQ(texts[1].text, "anne to bert");
    EXPECT_EQ(host.heard->Texts()[0].text, "anne to host");
    EXPECT_EQ(anne.heard->Texts()[0].text, "marker");
    EXPECT_EQ(anne.heard->Texts()[0].id, 3u);
}

TEST_F(PeerSessionTest, TheHostNeverSendsATextBackToItsSender) {
    Member host = MakeHost();
    Member anne = Join(host, "Anne", password);
    ASSERT_TRUE(anne);
    // A bare peer sees every frame the host sends it, where a session would hide a stray one.
    RawPeer raw(host->Port());
    const PlayerId id = raw.Join(password);
    ASSERT_EQ(id, 3u);
    raw.Send(RawPeer::Data(0, "to all") + RawPeer::Data(id, "to itself"));
    ASSERT_TRUE(
        RunUntil([&] { return host.heard->Count(Event::Text) == 1 && anne.heard->Count(Event::Text) == 1; }));
    EXPECT_EQ(anne.heard->Texts()[0].id, id);
    ASSERT_TRUE(host->Send(0, "marker"));
    PeerFrame frame;
    std::vector<QByteArray> data;
    while (raw.Next(frame) && !frame.payload.endsWith("marker"))
        if (frame.type == PeerFrame::Data)
            data.push_back(frame.payload);
    EXPECT_TRUE(frame.payload.endsWith("marker"));
    EXPECT_TRUE(data.empty()) << data.size() << " texts came back";
}

TEST_F(PeerSessionTest, JoinsAndLeavesReachEveryMemberAndIdsAreNeverReused) {
    Member host = MakeHost("Hanna");
    Member anne = Join(host, "Anne", password);
    ASSERT_TRUE(anne);
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(bert);
    EXPECT_EQ(anne->LocalId(), 2u);
    EXPECT_EQ(bert->LocalId(), 3u);

    // A late joiner hears of everyone already there; the others hear of it.
    ASSERT_TRUE(
        RunUntil([&] { return bert.heard->Count(Event::Join) == 2 && anne.heard->Count(Event::Join) == 2; }));
    EXPECT_TRUE(bert.heard->Has(Event::Join, 1) && bert.heard->Has(Event::Join, 2));
    EXPECT_TRUE(anne.heard->Has(Event::Join, 1) && anne.heard->Has(Event::Join, 3));
    ASSERT_TRUE(RunUntil([&] { return host.heard->Count(Event::Join) == 2; }));
    EXPECT_EQ(host.heard->events[0].text, "Anne");
    EXPECT_EQ(host.heard->events[1].text, "Bert");
    for (const Event& event : bert.heard->events) {
        if (event.id == 1) {
            EXPECT_EQ(event.text, "Hanna");
        }
    }

    anne->Close();
    ASSERT_TRUE(
        RunUntil([&] { return host.heard->Has(Event::Leave, 2) && bert.heard->Has(Event::Leave, 2); }));
    EXPECT_EQ(host.heard->events.back().text, "Anne");

    Member carl = Join(host, "Carl", password);
    ASSERT_TRUE(carl);
    EXPECT_EQ(carl->LocalId(), 4u) << "the id of a member who left is not given again";
    ASSERT_TRUE(RunUntil([&] { return carl.heard->Count(Event::Join) == 2; }));
    EXPECT_FALSE(carl.heard->Has(Event::Join, 2));

    // Without its host the session goes on under the lowest survivor: only the host leaves.
    host->Close();
    ASSERT_TRUE(RunUntil([&] { return carl.heard->Count(Event::Became) == 1; }));
    EXPECT_TRUE(carl.heard->Has(Event::Leave, 1));
    EXPECT_FALSE(carl.heard->Has(Event::Leave, 3));
    EXPECT_EQ(carl->LocalId(), 4u);
    EXPECT_EQ(carl->HostPlayerId(), 3u);
}

TEST_F(PeerSessionTest, EveryMemberKnowsTheOthersByTheNamesTheyJoinedUnder) {
    Member host = MakeHost("Hanna");
    Member anne = Join(host, "Anne", password);
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(anne && bert);
    ASSERT_TRUE(
        RunUntil([&] { return anne.heard->Count(Event::Join) == 2 && bert.heard->Count(Event::Join) == 2; }));
    const std::map<PlayerId, std::string> names = {{1, "Hanna"}, {2, "Anne"}, {3, "Bert"}, {4, ""}, {0, ""}};
    for (const Member* member : {&host, &anne, &bert}) {
        for (const auto& [id, name] : names) {
            SCOPED_TRACE("member " + std::to_string((*member)->LocalId()) + " asks for " +
                         std::to_string(id));
            EXPECT_EQ((*member)->NameOf(id), name);
        }
    }
    anne->Close();
    EXPECT_EQ(anne->NameOf(2), "") << "no names without a session";
    ASSERT_TRUE(
        RunUntil([&] { return host.heard->Has(Event::Leave, 2) && bert.heard->Has(Event::Leave, 2); }));
    EXPECT_EQ(host->NameOf(2), "");
    EXPECT_EQ(bert->NameOf(2), "");
}

TEST_F(PeerSessionTest, AnAbortedCallersTextsAllArriveBeforeItsLeave) {
    Member host = MakeHost();
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(bert);
    RawPeer raw(host->Port());
    const PlayerId id = raw.Join(password);
    ASSERT_EQ(id, 3u);
    constexpr int Texts = 300;
    QByteArray burst;
    for (int i = 0; i < Texts; ++i)
        burst += RawPeer::Data(0, QByteArray::fromStdString(MakeText(id, i, 64)));
    raw.Send(burst);
    raw.socket.abort();

    for (Recorder* recorder : {host.heard.get(), bert.heard.get()}) {
        ASSERT_TRUE(RunUntil([&] { return recorder->Has(Event::Leave, id); }));
        std::vector<std::string> texts;
        for (const Event& event : recorder->events) {
            if (event.kind == Event::Leave)
                break;
            if (event.kind == Event::Text && event.id == id)
                texts.push_back(event.text);
        }
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(Texts)) << "every text is queued before the leave";
        EXPECT_EQ(texts.back(), MakeText(id, Texts - 1, 64));
    }
}

// What a member already welcomed may send that closes its link.
struct BadFrameCase {
    const char* what;
    QByteArray bytes;
};

// A member's program went and the host has not handled its close yet: texts the host sends meanwhile
// are not written to the closed socket, nor does the host complain of them; the leave follows.
TEST_F(PeerSessionTest, NothingIsWrittenToTheSocketOfAMemberThatWent) {
    static std::vector<std::string> complaints;
    complaints.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            complaints.push_back(text.toStdString());
        });
    Member host = MakeHost();
    RawPeer raw(host->Port());
    ASSERT_EQ(raw.Join(password), 2u);
    ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Join, 2); }));
    raw.socket.abort();
    // No event is handled between the texts, as in one step of the A/I: the first write meets the
    // member's reset, and the socket closes under the link.
    for (int text = 0; text < 20; ++text) {
        host->Send(0, "a text for whoever is there");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Leave, 2); }));
    qInstallMessageHandler(previous);
    for (const std::string& complaint : complaints)
        ADD_FAILURE() << complaint;
}

TEST_F(PeerSessionTest, ABadFrameFromAMemberClosesOnlyItsLink) {
    Member host = MakeHost();
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(bert);
    QByteArray lengthOnly;
    PeerFrame::AppendNumber(lengthOnly, (17u << 20) + 1);
    QByteArray empty;
    PeerFrame::AppendNumber(empty, 0);
    const std::vector<BadFrameCase> cases = {
        {"a 17 MiB frame", lengthOnly},
        {"a zero length", empty},
        {"an unknown type", PeerFrame::Encode(static_cast<PeerFrame::Type>(42), "x")},
        {"a NUL in a text", RawPeer::Data(0, QByteArray("a\0b", 3))},
        {"a short data frame", PeerFrame::Encode(PeerFrame::Data, "abc")},
        {"a second hello", RawPeer::Hello(QByteArray(32, 'n'), password, "Again")},
        {"a welcome from a caller", PeerFrame::Encode(PeerFrame::Welcome, QByteArray(4, '\x02'))},
    };
    for (const BadFrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer raw(host->Port());
        const PlayerId id = raw.Join(password);
        ASSERT_NE(id, 0u);
        raw.Send(c.bytes);
        EXPECT_TRUE(raw.WaitClosed());
        ASSERT_TRUE(
            RunUntil([&] { return host.heard->Has(Event::Leave, id) && bert.heard->Has(Event::Leave, id); }));
    }
    // The session plays on.
    ASSERT_TRUE(bert->Send(0, "still here"));
    ASSERT_TRUE(host->Send(0, "and here"));
    ASSERT_TRUE(
        RunUntil([&] { return host.heard->Count(Event::Text) == 1 && bert.heard->Count(Event::Text) == 1; }));
}

TEST_F(PeerSessionTest, AFullStateSizedTextAndTheLargestFramePass) {
    Member host = MakeHost();
    Member anne = Join(host, "Anne", password);
    ASSERT_TRUE(anne);
    const std::string largest(PeerFrame::MaxSize - 9, 'L'); // type, from and to fill the rest
    ASSERT_TRUE(anne->Send(0, largest));
    EXPECT_FALSE(anne->Send(0, largest + "L"));
    ASSERT_TRUE(RunUntil([&] { return host.heard->Count(Event::Text) == 1; }));
    EXPECT_EQ(host.heard->events.back().text.size(), largest.size());
}

// What a stranger may send before its welcome; each closes the link, and no one hears of it.
struct HandshakeCase {
    const char* what;
    std::function<QByteArray(const QByteArray& nonce)> bytes;
    bool welcomed;
};

TEST_F(PeerSessionTest, AStrangerIsTurnedAwayWithoutACrashAndNoLogHoldsThePassword) {
    TempFolder logs;
    qx::SetLogPaths(logs / "error.log", logs / "engine.log", logs / "ai.log");
    const int savedLevel = qx::_loglevel;
    qx::_loglevel = 9; // every trace as well
    Member host = MakeHost();
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(bert);
    // Bert's own news of the host comes after its join returns: it must not count in the first case.
    ASSERT_TRUE(RunUntil([&] { return bert.heard->Has(Event::Join, PeerSession::HostId); }));

    const QUuid stranger("{00000000-1111-2222-3333-444444444444}");
    const std::vector<HandshakeCase> cases = {
        {"garbage", [](const QByteArray&) { return QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n"); }, false},
        {"a wrong application id",
         [&](const QByteArray& nonce) { return RawPeer::Hello(nonce, password, "Raw", stranger); }, false},
        {"a wrong password", [](const QByteArray& nonce) { return RawPeer::Hello(nonce, "guess", "Raw"); },
         false},
        {"a proof for another nonce",
         [&](const QByteArray&) { return RawPeer::Hello(QByteArray(32, 'x'), password, "Raw"); }, false},
        {"data before the welcome", [](const QByteArray&) { return RawPeer::Data(0, "hi"); }, false},
        {"a ping before the welcome", [](const QByteArray&) { return PeerFrame::Encode(PeerFrame::Ping); },
         false},
        {"a short hello", [](const QByteArray&) { return PeerFrame::Encode(PeerFrame::Hello, "short"); },
         false},
        {"a 1 MB name",
         [&](const QByteArray& nonce) { return RawPeer::Hello(nonce, password, QByteArray(1 << 20, 'n')); },
         false},
        {"an 80-character name",
         [&](const QByteArray& nonce) { return RawPeer::Hello(nonce, password, QByteArray(80, 'n')); },
         false},
        {"a name with a NUL",
         [&](const QByteArray& nonce) { return RawPeer::Hello(nonce, password, QByteArray("a\0b", 3)); },
         false},
        {"a 79-character name",
         [&](const QByteArray& nonce) { return RawPeer::Hello(nonce, password, QByteArray(79, 'n')); }, true},
    };
    for (const HandshakeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t joinsBefore = bert.heard->Count(Event::Join);
        RawPeer raw(host->Port());
        const QByteArray nonce = raw.Nonce();
        ASSERT_EQ(nonce.size(), 32);
        raw.Send(c.bytes(nonce));
        if (c.welcomed) {
            PeerFrame frame;
            ASSERT_TRUE(raw.Next(frame));
            EXPECT_EQ(frame.type, PeerFrame::Welcome);
            continue;
        }
        EXPECT_TRUE(raw.WaitClosed());
        // A marker from the host: had the stranger been let in, Bert would have heard first.
        ASSERT_TRUE(host->Send(0, c.what));
        ASSERT_TRUE(RunUntil([&] { return bert.heard->events.back().text == c.what; }));
        EXPECT_EQ(bert.heard->Count(Event::Join), joinsBefore);
    }

    // A caller of this program with the wrong password is refused; one of another program finds no host.
    EXPECT_FALSE(Join(host, "Wrong", "not the password"));
    EXPECT_FALSE(Join(host, "Other", password, stranger));
    host->Close();
    bert->Close();
    qx::_loglevel = savedLevel;
    qx::CloseLogFiles();
    qx::SetLogPaths("", "", "");

    const std::string log =
        test_support::ReadText(logs / "error.log") + test_support::ReadText(logs / "engine.log");
    EXPECT_NE(log.find("refused join from 127.0.0.1: wrong password"), std::string::npos);
    EXPECT_NE(log.find("PeerSession::HandleAtHost"), std::string::npos) << "the traces were written";
    EXPECT_EQ(log.find(password), std::string::npos);
    EXPECT_EQ(log.find("not the password"), std::string::npos);
}

TEST_F(PeerSessionTest, ACallerThatStopsReadingIsDroppedAtTheBacklogLimitAndTheOthersPlayOn) {
    Member host = MakeHost();
    host->SetBacklogLimit(1 << 20);
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(bert);
    RawPeer idle(host->Port(), 16 * 1024); // takes 16 KiB off the system, then nothing more
    const PlayerId idleId = idle.Join(password);
    ASSERT_EQ(idleId, 3u);

    const std::string big(256 * 1024, 'B');
    int sent = 0;
    for (; sent < 400 && !host.heard->Has(Event::Leave, idleId); ++sent) {
        ASSERT_TRUE(host->Send(0, big));
        ASSERT_TRUE(
            RunUntil([&] { return bert.heard->Count(Event::Text) == static_cast<std::size_t>(sent + 1); }));
    }
    ASSERT_TRUE(host.heard->Has(Event::Leave, idleId)) << "still a member after " << sent << " texts";
    ASSERT_TRUE(RunUntil([&] { return bert.heard->Has(Event::Leave, idleId); }));
    ASSERT_TRUE(bert->Send(0, "on we play"));
    ASSERT_TRUE(RunUntil([&] { return host.heard->Count(Event::Text) == 1; }));
    EXPECT_FALSE(host.heard->Has(Event::Leave, 2));
}

class PeerSessionClockTest : public PeerSessionTest {
protected:
    // Moves the clock and lets every session judge it, as their timers would.
    void Advance(std::chrono::milliseconds span, std::initializer_list<PeerSession*> sessions) {
        clock.now += span;
        for (PeerSession* session : sessions)
            session->Tick();
    }

    test_support::ManualClock clock;
};

TEST_F(PeerSessionClockTest, ASilentMemberLeavesAfterTwentySecondsAndPingsKeepTheOthers) {
    Member host = MakeHost();
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(bert);
    RawPeer silent(host->Port());
    const PlayerId silentId = silent.Join(password);
    ASSERT_EQ(silentId, 3u);

    int marker = 0;
    for (int second = 5; second <= 25; second += 5) {
        SCOPED_TRACE(second);
        Advance(std::chrono::seconds(5), {host.session.get(), bert.session.get()});
        if (second < 20) {
            // Each side pings the other; the silent peer is pinged and never answers.
            PeerFrame frame;
            while (silent.Next(frame) && frame.type != PeerFrame::Ping) {
            }
            EXPECT_EQ(frame.type, PeerFrame::Ping);
        }
        // Bert's frames before the marker are in once the marker is.
        ASSERT_TRUE(bert->Send(1, "mark " + std::to_string(++marker)));
        ASSERT_TRUE(
            RunUntil([&] { return host.heard->Count(Event::Text) == static_cast<std::size_t>(marker); }));
        EXPECT_EQ(host.heard->Has(Event::Leave, silentId), second >= 20);
    }
    EXPECT_FALSE(host.heard->Has(Event::Leave, 2)) << "Bert answered every ping";
    // The host's last word tells the silent member why, so that it does not look for a new host.
    PeerFrame last;
    while (silent.Next(last) && last.type != PeerFrame::Reject) {
    }
    EXPECT_EQ(last.type, PeerFrame::Reject);
    EXPECT_EQ(last.payload.mid(1), "dropped");
    EXPECT_TRUE(silent.WaitClosed());
}

TEST_F(PeerSessionClockTest, AHandshakeIsGivenUpAfterTenSeconds) {
    Member host = MakeHost();
    RawPeer slow(host->Port());
    const QByteArray nonce = slow.Nonce();
    ASSERT_FALSE(nonce.isEmpty());
    Advance(std::chrono::milliseconds(9999), {host.session.get()});
    RawPeer late(host->Port());
    ASSERT_FALSE(late.Nonce().isEmpty());
    // Just inside its time the slow stranger may still say hello.
    slow.Send(RawPeer::Hello(nonce, password, "Slow"));
    PeerFrame welcome;
    ASSERT_TRUE(slow.Next(welcome));
    EXPECT_EQ(welcome.type, PeerFrame::Welcome);

    Advance(std::chrono::seconds(10), {host.session.get()});
    EXPECT_TRUE(late.WaitClosed());
    EXPECT_FALSE(slow.Closed()) << "a welcomed member is judged by its silence, not the handshake";
}

TEST_F(PeerSessionTest, NothingIsAnnouncedAfterCloseAndTheSessionCanHostAgain) {
    Member host = MakeHost();
    Member anne = Join(host, "Anne", password);
    ASSERT_TRUE(anne);
    // The first text's slot closes the host; the signals of texts queued behind it must not come, for
    // their texts are gone (the recorder fails on a signal without its item).
    QObject::connect(host.session.get(), &PeerSession::Received, host.session.get(), [&] { host->Close(); });
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(anne->Send(0, "text " + std::to_string(i)));
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Leave, 1); }));
    EXPECT_EQ(host.heard->Count(Event::Text), 1u);
    EXPECT_EQ(host->LocalId(), 0u);
    EXPECT_FALSE(host->IsHost());

    QObject::disconnect(host.session.get(), &PeerSession::Received, host.session.get(), nullptr);
    ASSERT_TRUE(host->CreateDeviceAddress("127.0.0.1", 0));
    host->SetPassword(password);
    ASSERT_TRUE(host->Host("Again"));
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(bert);
    EXPECT_EQ(bert->LocalId(), 2u) << "a new session numbers its callers afresh";
    ASSERT_TRUE(RunUntil([&] { return bert.heard->Count(Event::Join) == 1; }));
    EXPECT_TRUE(bert.heard->Has(Event::Join, 1));
}

// Every member sends one text to each other member, then one to all: once a member has every other's
// text to all, whatever was addressed to it has come too, and nothing addressed to another may be there.
TEST_F(PeerSessionTest, WithThreeMembersATextToOneReachesOnlyThatOne) {
    Member host = MakeHost();
    Member anne = Join(host, "Anne", password);
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(anne && bert);
    const std::map<PlayerId, const Member*> members = {{1, &host}, {2, &anne}, {3, &bert}};
    ASSERT_TRUE(
        RunUntil([&] { return anne.heard->Count(Event::Join) == 2 && bert.heard->Count(Event::Join) == 2; }));
    for (const auto& [from, member] : members)
        for (const auto& [to, other] : members) {
            if (to != from) {
                ASSERT_TRUE((*member)->Send(to, std::to_string(from) + " to " + std::to_string(to)));
            }
        }
    for (const auto& [from, member] : members)
        ASSERT_TRUE((*member)->Send(0, std::to_string(from) + " to all"));
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& [id, member] : members)
            if (member->heard->Count(Event::Text) < 4)
                return false;
        return true;
    }));
    for (const auto& [id, member] : members) {
        SCOPED_TRACE("member " + std::to_string(id));
        std::multiset<std::string> got;
        for (const Event& text : member->heard->Texts())
            got.insert(text.text);
        std::multiset<std::string> expected;
        for (const auto& [from, other] : members)
            if (from != id) {
                expected.insert(std::to_string(from) + " to " + std::to_string(id));
                expected.insert(std::to_string(from) + " to all");
            }
        EXPECT_EQ(got, expected);
    }
}

// A stranger that hung up counts no more among those joining, though the host has not handled its close
// yet, nor one whose bad frame waits unread behind its hang-up: one after the other, quick reconnects are
// never refused, and neither is a burst after hang-ups.
TEST_F(PeerSessionTest, StrangersThatHungUpDoNotCountAmongThoseJoining) {
    struct Leaving {
        const char* what;
        std::function<void(RawPeer&)> go;
    };
    const std::vector<Leaving> ways = {
        {"hung up", [](RawPeer& peer) { peer.socket.abort(); }},
        {"a zero length, then hung up",
         [](RawPeer& peer) {
             peer.Send(QByteArray(4, '\0'));
             peer.socket.disconnectFromHost();
         }},
        {"a length past the handshake's, then hung up",
         [](RawPeer& peer) {
             peer.Send(QByteArray::fromHex("00100000"));
             peer.socket.disconnectFromHost();
         }},
    };
    // A call past the limit takes the place of the stranger that waited longest: one waits before the
    // others come, and joins after they went, only if those that went counted no more.
    const auto joins = [this](RawPeer& peer, const QByteArray& nonce) {
        peer.Send(RawPeer::Hello(nonce, password, "Waiting"));
        PeerFrame frame;
        return peer.Next(frame) && frame.type == PeerFrame::Welcome;
    };
    Member host = MakeHost();
    for (const Leaving& way : ways) {
        SCOPED_TRACE(way.what);
        int refused = 0;
        for (int batch = 0; batch < 8; ++batch) {
            RawPeer waiting(host->Port());
            const QByteArray nonce = waiting.Nonce();
            ASSERT_FALSE(nonce.isEmpty());
            for (int i = 0; i < 25; ++i) {
                RawPeer peer(host->Port());
                refused += peer.Nonce().isEmpty() ? 1 : 0;
                way.go(peer);
            }
            EXPECT_TRUE(joins(waiting, nonce)) << "the strangers that went still counted";
        }
        EXPECT_EQ(refused, 0);
        // Beside the one that waits, as many as may join at once connect and go before the host can see
        // them go.
        for (int round = 0; round < 5; ++round) {
            RawPeer waiting(host->Port());
            const QByteArray nonce = waiting.Nonce();
            ASSERT_FALSE(nonce.isEmpty());
            std::vector<std::unique_ptr<RawPeer>> gone;
            for (int i = 1; i < PeerSession::MaxJoining; ++i) {
                gone.push_back(std::make_unique<RawPeer>(host->Port()));
                ASSERT_FALSE(gone.back()->Nonce().isEmpty());
            }
            for (auto& peer : gone)
                way.go(*peer);
            RawPeer next(host->Port());
            EXPECT_FALSE(next.Nonce().isEmpty());
            EXPECT_TRUE(joins(waiting, nonce)) << "the strangers that went still counted";
        }
    }
    Member anne = Join(host, "Anne", password);
    EXPECT_TRUE(anne);
}

// The end of the session reaches every member behind what the host sent before it, and none of them
// looks for a new host: each is out, knows the session ended, and hears that the others left.
TEST_F(PeerSessionTest, AnEndedSessionIsToldToEveryMemberAndNoneTakesOver) {
    TempFolder logs;
    qx::SetLogPaths(logs / "error.log", logs / "engine.log", logs / "ai.log");
    Member host = MakeHost();
    Member anne = Join(host, "Anne", password);
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(anne && bert);
    ASSERT_TRUE(
        RunUntil([&] { return anne.heard->Count(Event::Join) == 2 && bert.heard->Count(Event::Join) == 2; }));
    ASSERT_TRUE(host->Send(0, "the last phase"));
    host->EndSession();
    for (const Member* member : {&anne, &bert}) {
        ASSERT_TRUE(RunUntil([&] { return member->heard->Count(Event::Lost) == 1; }));
        EXPECT_TRUE((*member)->Ended());
        EXPECT_TRUE((*member)->IsOut());
        EXPECT_LT(member->heard->IndexOf(Event::Text, 1), member->heard->events.size());
        EXPECT_LT(member->heard->IndexOf(Event::Text, 1), member->heard->IndexOf(Event::Leave, 1));
    }
    // A member out of the session never migrates; one that did would have taken over before that.
    EXPECT_EQ(anne.heard->Count(Event::Became), 0u);
    EXPECT_EQ(bert.heard->Count(Event::Became), 0u);
    // A normal end is no fault: the members note it, and warn of nothing.
    qx::CloseLogFiles();
    qx::SetLogPaths("", "", "");
    const std::string engineLog = test_support::ReadText(logs / "engine.log");
    std::size_t noted = 0;
    for (auto at = engineLog.find("closed: the session ended"); at != std::string::npos;
         at = engineLog.find("closed: the session ended", at + 1))
        ++noted;
    EXPECT_EQ(noted, 2u) << engineLog;
    EXPECT_EQ(test_support::ReadText(logs / "error.log").find("WARNING"), std::string::npos)
        << test_support::ReadText(logs / "error.log");
    // A host closed without an end is lost instead: its members go on under a new host.
    Member again = MakeHost();
    Member carl = Join(again, "Carl", password);
    ASSERT_TRUE(carl);
    again->Close();
    ASSERT_TRUE(RunUntil([&] { return carl.heard->Count(Event::Became) == 1; }));
    EXPECT_FALSE(carl->Ended());
}

// A member whose battle is over ends its session when its host goes, whether or not the host's end
// reached it first: it is out, knows the session ended, and nobody takes the host's place. One whose
// battle goes on looks for a new host.
TEST_F(PeerSessionTest, AMemberWhoseBattleIsOverNeverLooksForANewHost) {
    struct Case {
        const char* what;
        bool concluded;
        bool hostEnds;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"over, the host closes without a word", true, false, true},
        {"over, the host ends", true, true, true},
        {"going on, the host ends", false, true, true},
        {"going on, the host closes", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [host, anne, bert] = MakeThree();
        ASSERT_TRUE(anne && bert);
        if (c.concluded) {
            anne->Conclude();
            bert->Conclude();
        }
        if (c.hostEnds)
            host->EndSession();
        else
            host->Close();
        for (const Member* member : {&anne, &bert}) {
            if (c.ends) {
                ASSERT_TRUE(RunUntil([&] { return member->heard->Count(Event::Lost) == 1; }));
                EXPECT_TRUE((*member)->Ended());
                EXPECT_EQ(member->heard->Count(Event::Became), 0u);
            } else {
                ASSERT_TRUE(RunUntil([&] { return member->heard->Count(Event::Became) == 1; }));
                EXPECT_FALSE((*member)->Ended());
            }
        }
    }
}

// The host's last text and its close reach the members together, or a member writes to the gone host
// before it reads them: whatever the order, the member hears the text before it decides on the host's
// loss. One whose text ends its battle ends its session, and nobody takes the host's place; one whose
// battle goes on looks for a new host behind the text. An owner that holds the loss decides when it is
// told, after the text.
TEST_F(PeerSessionTest, AMemberDecidesOnItsLostHostOnlyAfterTheTextsTheHostSentBefore) {
    struct Case {
        const char* what;
        const char* text;
        bool writesFirst;
        bool held;
    };
    const std::string over = "the battle's last phase";
    const std::vector<Case> cases = {
        {"the end and the close together", over.c_str(), false, false},
        {"the end and the close, then the members write", over.c_str(), true, false},
        {"the end and the close, the owners decide", over.c_str(), false, true},
        {"the end and the close, the members write, the owners decide", over.c_str(), true, true},
        {"a move and the close together", "a move", false, false},
        {"a move and the close, the owners decide", "a move", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool ends = c.text == over;
        auto [host, anne, bert] = MakeThree();
        ASSERT_TRUE(anne && bert);
        std::map<const Member*, std::size_t> toldAt;
        for (const Member* member : {&anne, &bert}) {
            PeerSession& session = **member;
            session.HoldHostLoss(c.held);
            // The owner applies the text as it is announced: the battle's end concludes it.
            QObject::connect(&session, &PeerSession::Received, &session, [member, &session, over] {
                if (member->heard->events.back().text == over)
                    session.Conclude();
            });
            QObject::connect(&session, &PeerSession::HostGone, &session, [member, &session, &toldAt] {
                toldAt[member] = member->heard->events.size();
                session.CarryOn();
            });
        }
        ASSERT_TRUE(host->Send(0, c.text));
        host->Close();
        if (c.writesFirst) {
            for (const Member* member : {&anne, &bert})
                for (const char* text : {"after 1", "after 2"})
                    (*member)->Send(0, text);
        }
        for (const Member* member : {&anne, &bert}) {
            const Recorder& heard = *member->heard;
            if (ends) {
                ASSERT_TRUE(RunUntil([&] { return heard.Count(Event::Lost) == 1; }));
                EXPECT_TRUE((*member)->Ended());
                EXPECT_EQ(heard.Count(Event::Became), 0u);
            } else {
                ASSERT_TRUE(RunUntil([&] { return heard.Count(Event::Became) == 1; }));
                EXPECT_FALSE((*member)->Ended());
            }
            const std::size_t text = heard.IndexOf(Event::Text, PeerSession::HostId);
            ASSERT_LT(text, heard.events.size()) << "the host's last text was lost";
            EXPECT_EQ(heard.events[text].text, c.text);
            EXPECT_LT(text, heard.IndexOf(Event::Leave, PeerSession::HostId))
                << "the host left before its text";
            if (c.held) {
                ASSERT_EQ(toldAt.count(member), 1u) << "the owner was not told of the loss";
                EXPECT_GT(toldAt[member], text) << "told before the text";
            } else {
                EXPECT_EQ(toldAt.count(member), 0u);
            }
        }
    }
}

// A newcomer the host holds hears first what the host sends it alone, then the other members' texts
// from its coming on, in their order; what the host sent everyone meanwhile it never hears: the host's
// own word to it holds that.
TEST_F(PeerSessionTest, AHeldNewcomerHearsTheHostsWordToItFirstThenTheOthersTextsInOrder) {
    Member host = MakeHost();
    host->HoldNewcomers(true);
    Member anne = Join(host, "Anne", password);
    ASSERT_TRUE(anne);
    host->Admit(anne->LocalId());
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(bert);
    const PlayerId bertId = bert->LocalId();
    ASSERT_TRUE(host->Send(0, "host before"));
    ASSERT_TRUE(anne->Send(0, "anne 1"));
    ASSERT_TRUE(anne->Send(0, "anne 2"));
    ASSERT_TRUE(RunUntil([&] { return host.heard->Texts().size() == 2; }));
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Texts().size() == 1; })) << "the others are not held";
    ASSERT_TRUE(host->Send(bertId, "the battle"));
    host->Admit(bertId);
    ASSERT_TRUE(anne->Send(0, "anne 3"));
    ASSERT_TRUE(RunUntil([&] { return host.heard->Texts().size() == 3; }));
    ASSERT_TRUE(host->Send(0, "host after"));
    ASSERT_TRUE(RunUntil([&] { return bert.heard->Texts().size() >= 5; }));
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Texts().size() == 2; }));
    std::vector<std::string> heard;
    for (const Event& event : bert.heard->Texts())
        heard.push_back(event.text);
    EXPECT_EQ(heard, (std::vector<std::string>{"the battle", "anne 1", "anne 2", "anne 3", "host after"}));
}

// A member that leaves while a newcomer is held has left behind its last texts on the newcomer too: the
// newcomer hears the host's word to it, then what the member sent to all and to it, then the leave, as
// the host heard them.
TEST_F(PeerSessionTest, AHeldNewcomerHearsOfALeaveBehindTheLeaversLastTexts) {
    Member host = MakeHost();
    host->HoldNewcomers(true);
    Member anne = Join(host, "Anne", password);
    ASSERT_TRUE(anne);
    const PlayerId anneId = anne->LocalId();
    host->Admit(anneId);
    Member bert = Join(host, "Bert", password);
    ASSERT_TRUE(bert);
    const PlayerId bertId = bert->LocalId();
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Join, bertId); }));
    ASSERT_TRUE(anne->Send(0, "anne to all"));
    ASSERT_TRUE(anne->Send(bertId, "anne to bert"));
    anne->Close();
    ASSERT_TRUE(RunUntil([&] { return host.heard->Has(Event::Leave, anneId); }));
    ASSERT_TRUE(host->Send(bertId, "the battle"));
    host->Admit(bertId);
    ASSERT_TRUE(host->Send(0, "host after"));
    ASSERT_TRUE(RunUntil([&] { return bert.heard->Texts().size() == 4; }));

    std::vector<std::string> heard;
    for (const Event& event : bert.heard->events)
        if (event.kind == Event::Text || (event.kind == Event::Leave && event.id == anneId))
            heard.push_back(event.kind == Event::Text ? std::to_string(event.id) + ": " + event.text
                                                      : "left: " + event.text);
    EXPECT_EQ(heard, (std::vector<std::string>{"1: the battle", "2: anne to all", "2: anne to bert",
                                               "left: Anne", "1: host after"}));
    EXPECT_LT(host.heard->IndexOf(Event::Text, anneId), host.heard->IndexOf(Event::Leave, anneId));
    EXPECT_EQ(bert->NameOf(anneId), "");
}

// A caller the host turned away for its password knows why; a caller let in does not say so.
TEST_F(PeerSessionTest, ACallerKnowsWhenTheHostRefusedItsPassword) {
    Member host = MakeHost();
    auto caller = std::make_unique<PeerSession>(nullptr);
    ASSERT_TRUE(caller->Initialize());
    ASSERT_TRUE(caller->CreateDeviceAddress("127.0.0.1", 0));
    ASSERT_TRUE(caller->SetPeerName("Guesser"));
    caller->SetPassword("a guess");
    const std::string address = "127.0.0.1:" + std::to_string(host->Port());
    ASSERT_TRUE(caller->EnumHosts(address));
    EXPECT_FALSE(caller->Connect());
    EXPECT_TRUE(caller->PasswordRefused());
    caller->SetPassword(password);
    ASSERT_TRUE(caller->EnumHosts(address));
    EXPECT_TRUE(caller->Connect());
    EXPECT_FALSE(caller->PasswordRefused());
    caller->Close();
}

// On a clock that stands still, so that only the limit can turn a stranger away: a call past it takes the
// place of the stranger that has waited longest without a word, one place after the other, and a real
// caller joins past them all.
TEST_F(PeerSessionClockTest, StrangersThatOnlyConnectCannotTieUpTheHost) {
    Member host = MakeHost();
    std::deque<std::unique_ptr<RawPeer>> idle;
    for (int i = 0; i < 3 * PeerSession::MaxJoining; ++i) {
        idle.push_back(std::make_unique<RawPeer>(host->Port()));
        ASSERT_FALSE(idle.back()->Nonce().isEmpty());
        if (idle.size() > PeerSession::MaxJoining) {
            EXPECT_TRUE(idle.front()->WaitClosed());
            idle.pop_front();
        }
    }
    // A stranger turned away for what it said makes room too.
    idle.front()->Send(RawPeer::Data(0, "no hello"));
    EXPECT_TRUE(idle.front()->WaitClosed());
    Member anne = Join(host, "Anne", password);
    EXPECT_TRUE(anne);
    Member bert = Join(host, "Bert", password);
    EXPECT_TRUE(bert);
    EXPECT_TRUE(host->IsHost());
    EXPECT_FALSE(host->IsOut());
}

TEST_F(PeerSessionTest, EnumHostsFailsWhereNoHostOfOursAnswers) {
    auto caller = std::make_unique<PeerSession>(nullptr);
    ASSERT_TRUE(caller->Initialize());
    ASSERT_TRUE(caller->CreateDeviceAddress());
    EXPECT_FALSE(caller->Connect()) << "no host found yet";
    EXPECT_FALSE(caller->EnumHosts("127.0.0.1:notaport"));

    // A port where nobody listens any more.
    auto gone = MakeHost();
    const int port = gone->Port();
    gone->Close();
    EXPECT_FALSE(caller->EnumHosts("127.0.0.1:" + std::to_string(port)));
    EXPECT_FALSE(caller->Send(0, "nobody"));
}

} // namespace

// A host made of a bare server socket, for what a hostile or broken host may send a caller.
class ScriptedHost {
public:
    ScriptedHost() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            link = server.nextPendingConnection();
            if (challenge)
                Send(PeerFrame::Encode(PeerFrame::Challenge, PeerSession::ApplicationId.toRfc4122() + nonce));
        });
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(server.serverPort()); }
    void Send(const QByteArray& bytes) {
        link->write(bytes);
        link->flush();
    }
    // The next frame the caller sent.
    bool Next(PeerFrame& frame) {
        bool got = false;
        RunUntil(
            [&] {
                got = got ||
                      (link && PeerFrame::Take(*link, PeerFrame::MaxSize, frame) == PeerFrame::Read::Frame);
                return got;
            },
            10);
        return got;
    }
    // Waits for the hello, then welcomes the caller as member 2 among the host alone.
    bool Welcome() {
        PeerFrame hello;
        if (!Next(hello) || hello.type != PeerFrame::Hello)
            return false;
        QByteArray welcome;
        PeerFrame::AppendNumber(welcome, 2);
        PeerFrame::AppendNumber(welcome, 1);
        welcome += QByteArray(PeerSession::TokenSize, 't');
        Send(PeerFrame::Encode(PeerFrame::Welcome, welcome) +
             PeerFrame::Encode(PeerFrame::Joined, PeerFrame::MemberPayload({1, 0, {}, "Host"})));
        return true;
    }

    QTcpServer server;
    QTcpSocket* link = nullptr;
    bool challenge = true;
    QByteArray nonce = QByteArray(32, 'n');
};

class ScriptedHostTest : public PeerSessionClockTest {
protected:
    // A caller that reached the scripted host; joined too when asked.
    Member Reach(bool join) {
        Member caller = MakeMember(PeerSession::ApplicationId);
        EXPECT_TRUE(caller->Initialize());
        EXPECT_TRUE(caller->SetPeerName("Anne"));
        caller->SetPassword(password);
        if (!caller->EnumHosts(host.Address()))
            return {};
        if (join) {
            QTimer::singleShot(0, &host.server, [this] { welcomed = host.Welcome(); });
            EXPECT_TRUE(caller->Connect());
            EXPECT_TRUE(welcomed);
            EXPECT_EQ(caller->LocalId(), 2u);
        }
        return caller;
    }

    ScriptedHost host;
    bool welcomed = false;
};

TEST_F(ScriptedHostTest, ABadFrameFromTheHostEndsTheSessionForTheCaller) {
    QByteArray tooLong;
    PeerFrame::AppendNumber(tooLong, (17u << 20));
    QByteArray toAnne;
    PeerFrame::AppendNumber(toAnne, 1);
    PeerFrame::AppendNumber(toAnne, 2);
    const std::vector<BadFrameCase> cases = {
        {"a 17 MiB frame", tooLong},
        {"a NUL in a text", PeerFrame::Encode(PeerFrame::Data, toAnne + QByteArray("a\0b", 3))},
        {"a second welcome", PeerFrame::Encode(PeerFrame::Welcome, QByteArray("\0\0\0\x03", 4))},
        {"a challenge after the hello", PeerFrame::Encode(PeerFrame::Challenge, QByteArray(48, 'c'))},
        {"a hello from the host", RawPeer::Hello(QByteArray(32, 'n'), password, "Host")},
        {"an unknown type", PeerFrame::Encode(static_cast<PeerFrame::Type>(200))},
        {"a join of the caller itself",
         PeerFrame::Encode(PeerFrame::Joined, PeerFrame::MemberPayload({2, 0, {}, "Anne"}))},
    };
    for (const BadFrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        Member anne = Reach(true);
        ASSERT_TRUE(anne);
        host.Send(PeerFrame::Encode(PeerFrame::Data, toAnne + "fine") + c.bytes);
        ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Lost, 0); }));
        EXPECT_TRUE(anne.heard->Has(Event::Leave, 1));
        EXPECT_EQ(anne.heard->Count(Event::Text), 1u) << "the text before the bad frame still counts";
        EXPECT_EQ(anne->LocalId(), 0u);
        EXPECT_FALSE(anne->Send(0, "anyone?"));
        EXPECT_TRUE(anne->IsOut()) << "a host that breaks the protocol is not followed to a new one";
        EXPECT_EQ(anne.heard->Count(Event::Became), 0u);
    }
}

TEST_F(ScriptedHostTest, ACallerPingsItsHostAndLeavesWhenTheHostFallsSilent) {
    Member anne = Reach(true);
    ASSERT_TRUE(anne);
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Join, 1); }));
    Advance(std::chrono::seconds(5), {anne.session.get()});
    PeerFrame ping;
    ASSERT_TRUE(host.Next(ping));
    EXPECT_EQ(ping.type, PeerFrame::Ping);
    Advance(std::chrono::seconds(14), {anne.session.get()});
    host.Send(PeerFrame::Encode(PeerFrame::Ping));
    PeerFrame pong;
    while (host.Next(pong) && pong.type != PeerFrame::Pong) {
    }
    EXPECT_EQ(pong.type, PeerFrame::Pong) << "a ping is answered";
    EXPECT_FALSE(anne.heard->Has(Event::Leave, 1));
    // Twenty seconds after the host's last frame the host has gone, and the one survivor takes over. Its
    // own timer ran meanwhile: it was not stopped itself.
    for (int step = 0; step < 4; ++step)
        Advance(PeerSession::PingInterval, {anne.session.get()});
    ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Became, 2); }));
    EXPECT_LT(anne.heard->IndexOf(Event::Leave, 1), anne.heard->IndexOf(Event::Became, 2));
    EXPECT_TRUE(anne->IsHost());
    EXPECT_FALSE(anne->IsOut());
}

// Strangers that say nothing hold every place for joining at a running member's listener when the host's
// word aside calls, and its bytes come only once its call was taken: the word still gets in, and the
// member leaves as it was told when its link to the host goes, rather than taking the host's place.
TEST_F(ScriptedHostTest, AWordAsideGetsPastStrangersHoldingEveryPlaceAtTheListener) {
    for (const std::uint8_t reason : {SessionOverReason, DroppedReason}) {
        SCOPED_TRACE(static_cast<int>(reason));
        Member anne = Reach(true);
        ASSERT_TRUE(anne);
        ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Join, 1); }));
        std::vector<std::unique_ptr<RawPeer>> strangers;
        for (int i = 0; i < PeerSession::MaxJoining; ++i) {
            strangers.push_back(std::make_unique<RawPeer>(anne->Port()));
            ASSERT_FALSE(strangers.back()->Nonce().isEmpty());
        }
        RawPeer word(anne->Port());
        ASSERT_FALSE(word.Nonce().isEmpty()) << "the call was turned away before it could speak";
        const QByteArray key = RawPeer::NoticeKey(QByteArray(PeerSession::TokenSize, 't'), host.nonce);
        word.Send(RawPeer::Notice(key, reason, 2));
        ASSERT_TRUE(word.WaitClosed());
        EXPECT_TRUE(anne->InDoubt());
        EXPECT_TRUE(strangers.front()->WaitClosed()) << "the stranger that waited longest made room";

        host.link->abort();
        ASSERT_TRUE(
            RunUntil([&] { return anne.heard->Has(Event::Lost, 0) || anne.heard->Has(Event::Became, 2); }));
        EXPECT_TRUE(anne.heard->Has(Event::Lost, 0));
        EXPECT_EQ(anne.heard->Count(Event::Became), 0u);
        EXPECT_TRUE(anne->IsOut());
        EXPECT_EQ(anne->Ended(), reason == SessionOverReason);
    }
}

// A call whose first frame is a rejoin that proves nothing is turned away at once, whatever it sent: no
// greeting at all, one cut short, another program's, or one without the session token. Eight such calls
// never keep out the host's word aside that comes after them, and the member leaves as it was told when
// its link to the host goes, rather than taking the host's place.
TEST_F(ScriptedHostTest, RejoinsThatProveNothingHoldNoPlaceAtTheListener) {
    const QByteArray token(PeerSession::TokenSize, 't');
    const QUuid otherProgram("{11111111-2222-3333-4444-555555555555}");
    struct Case {
        const char* what;
        std::function<QByteArray(const QByteArray& nonce)> rejoin;
    };
    const std::vector<Case> cases = {
        {"no greeting", [](const QByteArray&) { return PeerFrame::Encode(PeerFrame::Rejoin); }},
        {"a greeting cut short",
         [](const QByteArray&) { return PeerFrame::Encode(PeerFrame::Rejoin, QByteArray(20, 'r')); }},
        {"another program's",
         [&](const QByteArray& nonce) { return RawPeer::Rejoin(nonce, token, 1, otherProgram); }},
        {"a wrong session token",
         [](const QByteArray& nonce) {
             return RawPeer::Rejoin(nonce, QByteArray(PeerSession::TokenSize, 'w'), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Member anne = Reach(true);
        ASSERT_TRUE(anne);
        ASSERT_TRUE(RunUntil([&] { return anne.heard->Has(Event::Join, 1); }));
        std::vector<std::unique_ptr<RawPeer>> callers;
        for (int i = 0; i < PeerSession::MaxJoining; ++i) {
            callers.push_back(std::make_unique<RawPeer>(anne->Port()));
            const QByteArray nonce = callers.back()->Nonce();
            ASSERT_FALSE(nonce.isEmpty());
            callers.back()->Send(c.rejoin(nonce));
        }
        RawPeer word(anne->Port());
        ASSERT_FALSE(word.Nonce().isEmpty()) << "the word aside was refused for places the calls held";
        const QByteArray key = RawPeer::NoticeKey(token, host.nonce);
        word.Send(RawPeer::Notice(key, SessionOverReason, 2));
        ASSERT_TRUE(word.WaitClosed());
        EXPECT_TRUE(anne->InDoubt());
        EXPECT_TRUE(RunUntil([&] {
            return std::all_of(callers.begin(), callers.end(), [](const auto& caller) {
                caller->socket.readAll();
                return caller->Closed();
            });
        })) << "a rejoin that proves nothing is turned away";

        host.link->abort();
        ASSERT_TRUE(
            RunUntil([&] { return anne.heard->Has(Event::Lost, 0) || anne.heard->Has(Event::Became, 2); }));
        EXPECT_EQ(anne.heard->Count(Event::Became), 0u);
        EXPECT_TRUE(anne->Ended());
    }
}

TEST_F(ScriptedHostTest, ACallerGivesUpOnAHostThatNeverAnswersInTime) {
    // No challenge: EnumHosts waits out the handshake's time on the clock.
    host.challenge = false;
    QTimer::singleShot(50, &host.server, [this] { clock.now += PeerSession::HandshakeLimit; });
    EXPECT_FALSE(Reach(false));

    // A challenge but no welcome: Connect waits out its time.
    host.challenge = true;
    Member anne = Reach(false);
    ASSERT_TRUE(anne);
    QTimer::singleShot(50, &host.server, [this] { clock.now += PeerSession::HandshakeLimit; });
    EXPECT_FALSE(anne->Connect());
    PeerFrame hello;
    ASSERT_TRUE(host.Next(hello));
    EXPECT_EQ(hello.type, PeerFrame::Hello);
    // The proof is the keyed hash of the host's nonce, not the password.
    EXPECT_EQ(hello.payload.indexOf(QByteArray::fromStdString(password)), -1);
}
