#pragma once
// What the session tests share: the application object, sessions on 127.0.0.1, a recorder of what a
// session announces, and a raw peer that speaks the wire format byte by byte, as a stranger would.
#include "Logging.h"
#include "ManualClock.h"
#include "PeerFrame.h"
#include "PeerSession.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QMessageAuthenticationCode>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace nettest {

using qx::PeerFrame;
using qx::PeerSession;
using PlayerId = PeerSession::PlayerId;
using test_support::TempFolder;

inline void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "net_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// Runs the event loop until the condition holds. The deadline only ends a stuck test: nothing is
// judged before the condition holds or the deadline passes.
template <class Condition> bool RunUntil(Condition condition, int seconds = 30) {
    const QDeadlineTimer deadline(seconds * 1000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// One announced item, as a slot that takes one item off per signal sees it.
struct Event {
    enum Kind { Text, Join, Leave, Became, Lost } kind;
    PlayerId id = 0;  // the sender of a text, the player of a join or leave, the host after a migration
    std::string text; // the text, or the player's name; "host" when this machine became the host
};

class Recorder {
public:
    explicit Recorder(PeerSession& session) {
        QObject::connect(&session, &PeerSession::Received, &context_, [this, &session] {
            const auto message = session.PopMessage();
            ASSERT_TRUE(message) << "a text signal without its text";
            events.push_back({Event::Text, message->from, message->text});
        });
        QObject::connect(&session, &PeerSession::PlayerJoined, &context_,
                         [this, &session] { Member(session, Event::Join); });
        QObject::connect(&session, &PeerSession::PlayerLeft, &context_,
                         [this, &session] { Member(session, Event::Leave); });
        QObject::connect(&session, &PeerSession::BecameHost, &context_, [this, &session] {
            events.push_back({Event::Became, session.HostPlayerId(), session.IsHost() ? "host" : ""});
        });
        QObject::connect(&session, &PeerSession::SessionLost, &context_, [this] {
            events.push_back({Event::Lost, 0, ""});
        });
    }

    std::size_t Count(Event::Kind kind) const {
        std::size_t count = 0;
        for (const Event& event : events)
            count += event.kind == kind ? 1 : 0;
        return count;
    }
    bool Has(Event::Kind kind, PlayerId id) const {
        for (const Event& event : events)
            if (event.kind == kind && event.id == id)
                return true;
        return false;
    }
    // Where the first event of the kind stands, the number of events when there is none.
    std::size_t IndexOf(Event::Kind kind, PlayerId id) const {
        std::size_t index = 0;
        while (index < events.size() && !(events[index].kind == kind && events[index].id == id))
            ++index;
        return index;
    }
    std::vector<Event> Texts() const {
        std::vector<Event> texts;
        for (const Event& event : events)
            if (event.kind == Event::Text)
                texts.push_back(event);
        return texts;
    }

    std::vector<Event> events;

private:
    void Member(PeerSession& session, Event::Kind kind) {
        const auto name = session.PopPlayerName();
        const auto id = session.PopPlayerId();
        ASSERT_TRUE(name && id) << "a player signal without its name and id";
        events.push_back({kind, *id, *name});
    }

    QObject context_;
};

// A session with the recorder of its announcements, connected before it can announce anything.
struct Member {
    std::unique_ptr<PeerSession> session;
    std::unique_ptr<Recorder> heard;

    PeerSession* operator->() const { return session.get(); }
    PeerSession& operator*() const { return *session; }
    explicit operator bool() const { return session != nullptr; }
};

class SessionFixture : public ::testing::Test {
protected:
    SessionFixture() { EnsureApplication(); }

    static Member MakeMember(const QUuid& application) {
        Member member{std::make_unique<PeerSession>(nullptr, application), nullptr};
        member.heard = std::make_unique<Recorder>(*member.session);
        return member;
    }

    Member MakeHost(const std::string& name = "Host") {
        Member host = MakeMember(PeerSession::ApplicationId);
        EXPECT_TRUE(host->Initialize());
        EXPECT_TRUE(host->CreateDeviceAddress("127.0.0.1", 0));
        EXPECT_TRUE(host->SetPeerName(name));
        host->SetPassword(password);
        EXPECT_TRUE(host->Host("Valcresse"));
        return host;
    }

    // A caller that joined the host; without a session when joining failed.
    Member Join(const Member& host, const std::string& name, const std::string& secret,
                const QUuid& application = PeerSession::ApplicationId) {
        Member caller = MakeMember(application);
        EXPECT_TRUE(caller->Initialize());
        EXPECT_TRUE(caller->CreateDeviceAddress());
        EXPECT_TRUE(caller->SetPeerName(name));
        caller->SetPassword(secret);
        if (!caller->EnumHosts("127.0.0.1:" + std::to_string(host->Port())) || !caller->Connect())
            caller.session.reset();
        return caller;
    }

    std::string password = "s3cret-Valcresse";
};

// Why a host's word aside puts a member out: its drop, or the end of the session.
constexpr std::uint8_t DroppedReason = 4;
constexpr std::uint8_t SessionOverReason = 8;

// A peer made of a bare socket: it sends exactly the bytes a test gives it.
class RawPeer {
public:
    explicit RawPeer(int port, qint64 readBuffer = 0) {
        if (readBuffer > 0)
            socket.setReadBufferSize(readBuffer);
        socket.connectToHost("127.0.0.1", static_cast<quint16>(port));
    }

    // The next whole frame from the host, or false when none came before the deadline or the link
    // closed.
    bool Next(PeerFrame& frame) {
        bool got = false;
        RunUntil(
            [&] {
                got = got || PeerFrame::Take(socket, PeerFrame::MaxSize, frame) == PeerFrame::Read::Frame;
                return got || Closed();
            },
            10);
        return got;
    }
    // The host's nonce, from its challenge.
    QByteArray Nonce() {
        PeerFrame frame;
        if (!Next(frame) || frame.type != PeerFrame::Challenge || frame.payload.size() != 48)
            return {};
        return frame.payload.mid(16);
    }
    static QByteArray Proof(const QByteArray& key, const QByteArray& nonce, const QUuid& application) {
        QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key);
        mac.addData(application.toRfc4122());
        mac.addData(nonce);
        return mac.result();
    }
    static QByteArray Hello(const QByteArray& nonce, const std::string& secret, const QByteArray& name,
                            const QUuid& application = PeerSession::ApplicationId, std::uint32_t port = 0) {
        const PeerFrame::Greeting hello{application.toRfc4122(),
                                        Proof(QByteArray::fromStdString(secret), nonce, application), 0, port,
                                        name};
        return PeerFrame::Encode(PeerFrame::Hello, PeerFrame::GreetingPayload(hello));
    }
    // A member's return to a new host, proving the session token.
    static QByteArray Rejoin(const QByteArray& nonce, const QByteArray& token, PlayerId id,
                             const QUuid& application = PeerSession::ApplicationId) {
        const PeerFrame::Greeting rejoin{application.toRfc4122(), Proof(token, nonce, application), id, 0,
                                         "Raw"};
        return PeerFrame::Encode(PeerFrame::Rejoin, PeerFrame::GreetingPayload(rejoin));
    }
    // The key that proves the host's word aside to the member whose welcome followed this nonce.
    static QByteArray NoticeKey(const QByteArray& token, const QByteArray& nonce) {
        QMessageAuthenticationCode mac(QCryptographicHash::Sha256, token);
        mac.addData(QByteArray("notice key"));
        mac.addData(nonce);
        return mac.result();
    }
    // The host's word aside to member `id`, proved with the key given.
    static QByteArray Notice(const QByteArray& key, std::uint8_t reason, PlayerId id) {
        QByteArray payload(1, static_cast<char>(reason));
        PeerFrame::AppendNumber(payload, id);
        QByteArray subject("notice");
        subject.append(payload);
        return PeerFrame::Encode(PeerFrame::Notice,
                                 payload + Proof(key, subject, PeerSession::ApplicationId));
    }
    static QByteArray Data(PlayerId to, const QByteArray& text) {
        QByteArray payload;
        PeerFrame::AppendNumber(payload, 0);
        PeerFrame::AppendNumber(payload, to);
        return PeerFrame::Encode(PeerFrame::Data, payload + text);
    }
    // Challenge, hello, welcome: the id the host gave, 0 when it gave none; the token is kept.
    // The port is where the raw peer says it listens.
    PlayerId Join(const std::string& secret, const QByteArray& name = "Raw", std::uint32_t port = 0) {
        const QByteArray nonce = Nonce();
        if (nonce.isEmpty())
            return 0;
        Send(Hello(nonce, secret, name, PeerSession::ApplicationId, port));
        PeerFrame frame;
        std::uint32_t id = 0;
        if (!Next(frame) || frame.type != PeerFrame::Welcome || !PeerFrame::NumberAt(frame.payload, 0, id))
            return 0;
        token = frame.payload.mid(8);
        return id;
    }
    void Send(const QByteArray& bytes) {
        socket.write(bytes);
        socket.flush();
    }
    bool Closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
    // The host closed the link: the socket sees it, whatever it still had to read.
    bool WaitClosed() {
        return RunUntil([&] {
            socket.readAll();
            return Closed();
        });
    }

    QTcpSocket socket;
    QByteArray token; // the session's, from the welcome
};

} // namespace nettest
