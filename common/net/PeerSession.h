#pragma once
// A network session of the game over TCP, on the user-interface thread. One machine hosts; callers
// talk only to the host, which stamps every text with its sender's id and relays it to every other
// member, so all machines see the texts in one order. A caller proves the session password before
// the host tells it anything. Arrivals are queued, and each queued item is announced by one queued
// signal, so a slot that takes one item off per signal never finds its queue empty.
//
// Every member listens too and the host tells everyone where each member listens, so that when the
// host goes the survivors can carry on: the lowest id among them becomes host and the others come back
// to it under their old ids, proving the session token the first host gave them. A member the host drops
// is told so and does not try to come back. A host that breaks the protocol has not left: a member that
// gets a bad frame from it is out of the session (SessionLost) rather than off to a new host. A member
// whose system has no room left for what its link holds (a stopped machine) is told of the end or of its
// drop aside as well, where it listens, in a word proved with a key that only the host and that member
// hold; the host's process waits for those words (PeerFarewell). A machine stopped past the silence limit
// was given up: a host with members leaves the session as it wakes, and a member takes nobody's place. A
// machine that wakes looks at what its links and its listener hold before it plays or sends anything.
#include "PeerFrame.h"
#include "WaitClock.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QUuid>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace qx {

class PeerSession : public QObject {
    Q_OBJECT
public:
    using PlayerId = std::uint32_t;
    using Duration = WaitClock::Duration;

    struct Message {
        PlayerId from = 0;
        std::string text;
    };
    struct HostAddress {
        std::string host;
        int port = 0;
    };

    // Hosts and callers of one program know each other by this id.
    static const QUuid ApplicationId;
    static constexpr int DefaultPort = 24642;
    static constexpr PlayerId HostId = 1;
    static constexpr int MaxNameLength = 79;
    static constexpr int MaxAddressLength = 255;
    // Links still in their handshake at one time.
    static constexpr int MaxJoining = 8;
    static constexpr qint64 DefaultBacklogLimit = qint64(64) << 20;
    static constexpr Duration PingInterval = std::chrono::seconds(5);
    static constexpr Duration SilenceLimit = std::chrono::seconds(20);
    static constexpr Duration HandshakeLimit = std::chrono::seconds(10);
    // How long a new host waits for the others to come back after its host went.
    static constexpr Duration RejoinLimit = std::chrono::seconds(10);
    // How long a member that lost its host tries one candidate before it tries the next: half the
    // rejoin limit, so that it still reaches a new host that gave up on the first candidate too.
    static constexpr Duration ReachLimit = RejoinLimit / 2;
    // A host whose ticks stopped this long (a stalled or suspended machine) may have been found silent by
    // its members: they hear from it at least every ping interval, and give it up after the silence
    // limit. It judges its own silence before theirs when it wakes. Stopped for the silence limit itself,
    // it knows they have all given it up, as its host has given up a member stopped that long.
    static constexpr Duration AwayLimit = SilenceLimit - PingInterval;
    // Ticks missed this long mean a stop: the machine was stopped or starved, and looks at what its links
    // and its listener hold before it plays or sends anything.
    static constexpr Duration StopLimit = std::chrono::seconds(2);
    // How long a host that ended, or dropped a member, gives its last words to reach the members: a member
    // stopped for less than the silence limit is still in the session, and has the handshake's time besides
    // to read them once it wakes.
    static constexpr Duration EndLimit = SilenceLimit + HandshakeLimit;
    static constexpr int TokenSize = 16;

    explicit PeerSession(QObject* owner, const QUuid& application = ApplicationId);
    ~PeerSession() override;
    PeerSession(const PeerSession&) = delete;
    PeerSession& operator=(const PeerSession&) = delete;

    bool Initialize();
    // The local end: the interface a host listens on ("" for all) and the port, 0 for any free one.
    // The port is also where EnumHosts looks when an address names none.
    bool CreateDeviceAddress(const std::string& address = {}, int port = DefaultPort);
    // "host[:port]", "[v6 address]:port" or a bare v6 address.
    bool CreateHostAddress(const std::string& host);
    bool SetPeerName(const std::string& name);
    // The session password: what a host asks of callers, what a caller proves. Never logged.
    void SetPassword(const std::string& password);
    bool Host(const std::string& sessionName);
    // Reaches the host at the address and waits for its challenge. This and Connect wait in a local
    // event loop without user input, at most the handshake's time; nothing may destroy the session
    // while they wait.
    bool EnumHosts(const std::string& address);
    // Joins the host that EnumHosts reached; on success the local id is known. From here on the caller
    // listens too, at a free port of the device address's interface, for a migration that needs it.
    bool Connect();
    // To one member, or to every other member when the id is 0. A text holds no NUL.
    bool Send(PlayerId to, const std::string& text);
    // A host that holds newcomers sends a member it has just welcomed no text for everyone until it
    // admits it: what the host itself sent meanwhile is in what it tells the newcomer first, and the
    // other members' texts wait, in order, to follow that.
    void HoldNewcomers(bool hold) { holdNewcomers_ = hold; }
    void Admit(PlayerId id);
    std::optional<Message> PopMessage();
    std::optional<std::string> PopPlayerName();
    std::optional<PlayerId> PopPlayerId();
    void Close();
    // The session is over, as at the end of a battle: a host tells every member so, and none of them looks
    // for a new host. The words go on after the session closes (PeerFarewell). Then as Close.
    void EndSession();
    // The battle is over here: a host lost from now on ends the session for this machine, as the host's
    // own end would, and no member takes its place.
    void Conclude() { concluded_ = true; }
    // An owner that applies texts later than they arrive decides itself when to go on after its host
    // went: the session then announces HostGone behind the texts the host sent before it went, and waits
    // for CarryOn. Otherwise it carries on by itself once those texts are announced.
    void HoldHostLoss(bool hold) { holdHostLoss_ = hold; }
    // After HostGone: a member whose battle is over (Conclude) ends its session, any other looks for a
    // new host.
    void CarryOn();

    PlayerId LocalId() const { return localId_; }
    bool IsHost() const { return isHost_; }
    // HostId until a migration; then the id of the member that took over.
    PlayerId HostPlayerId() const { return hostId_; }
    // The host dropped this machine, or refused it after its host went, or the session went on under
    // another host while this host was stopped: it is out of the session.
    bool IsOut() const { return out_; }
    // The host ended the session (End): this machine is out of it, and no migration follows.
    bool Ended() const { return ended_; }
    // The host refused the password at the last try to join.
    bool PasswordRefused() const { return passwordRefused_; }
    // The name a member joined under, this machine's own included; empty for no member of the session.
    std::string NameOf(PlayerId id) const;
    // The port this machine listens on, the free one it was given for port 0.
    int Port() const;
    void SetBacklogLimit(qint64 bytes) { backlogLimit_ = bytes; }
    // Whether this machine, back from a stop, is not yet sure it is still in the session: a host asks the
    // members it lost meanwhile whether the session went on without it, a member that its host told aside
    // of the end or of its drop waits for its link to close, and one that is out waits for the owner to
    // take the loss. Nothing is played meanwhile. A stop the ticks have not seen yet is judged now, and what
    // the links and the listener hold is read first.
    bool InDoubt();
    // Pings members, drops silent ones and unfinished handshakes, and times a migration, by the wait
    // clock. A timer calls it every second; a test with a clock of its own calls it after moving the clock.
    void Tick();

    static bool ParseHostAddress(const std::string& text, int defaultPort, HostAddress& address);

signals:
    void Received();
    void PlayerJoined();
    // Posted on every survivor when its part of a migration is done, after the leave of the old host;
    // IsHost tells whether it is the new host.
    void BecameHost();
    void PlayerLeft();
    // The host went without ending the session, behind the texts it sent before; the session waits for
    // CarryOn (HoldHostLoss).
    void HostGone();
    // This machine is out of the session (IsOut): dropped by its host, refused by the new one, left
    // behind as host while it was stopped, or stopped itself past the silence limit when its host went.
    void SessionLost();

private:
    struct Link {
        QTcpSocket* socket = nullptr;
        std::uint64_t serial = 0;
        std::string address;
        PlayerId id = 0; // 0 until welcomed
        std::string name;
        QByteArray nonce;      // the challenge
        QByteArray noticeKey;  // a welcomed member's: proves the host's word aside to it alone
        bool accepted = false; // came in through our listener: we are its host, or may become it
        PlayerId target = 0;   // a rejoin: the member we try as the new host
        QByteArray rejoin;     // a rejoin that came before we took over, held until then
        bool hello = false;
        bool open = true;
        bool held = false;     // a newcomer not admitted yet
        bool asking = false;   // a host back from a stall asks a lost member whether the session went on
        QByteArray heldFrames; // the other members' texts for it meanwhile
        Duration opened{};
        Duration heard{};
        Duration pinged{};
    };
    struct MemberInfo {
        std::string name;
        std::string address;
        int port = 0;
    };
    // How a link ended: a fault of the peer, the peer gone, dropped by the host for its silence, or the
    // session ended by its host.
    enum class End { Fault, Lost, Dropped, Ended };
    using Signal = void (PeerSession::*)();

    std::uint64_t AddLink(QTcpSocket* socket);
    void Broadcast(const QByteArray& frame, PlayerId except);
    void AskLostMember();
    void Drop(Link& link, const char* reason, End end = End::Fault);
    Link* Find(std::uint64_t serial);
    void Forward(Link& link, const QByteArray& frame);
    void HandleAtCaller(Link& link, const PeerFrame& frame);
    void HandleAtHost(Link& link, const PeerFrame& frame);
    void HandleNotice(Link& link, const QByteArray& payload);
    void HandleRejoin(Link& link, const QByteArray& payload);
    void HandleWelcome(Link& link, const QByteArray& payload);
    bool HostGoing();
    void HostLeft();
    void HostLost();
    std::uint32_t ListenPort() const;
    void LoseSession();
    void LostWhileAway(Link& link);
    void MemberLeft(PlayerId id, const std::string& name);
    void Look();
    void NoticeAside(const Link& link, std::uint8_t reason, std::uint64_t farewell);
    void OnDisconnected(std::uint64_t serial);
    void OnNewConnection();
    void ReadJoining();
    void Post(Signal signal);
    void QueueMember(PlayerId id, const std::string& name, Signal signal);
    void ReadFrames(std::uint64_t serial);
    void ReadNotices();
    void Refuse(Link& link, std::uint8_t reason, const char* why);
    void Relay(Link& link, const PeerFrame& frame);
    bool RejoinProved(Link& link, const QByteArray& payload, PeerFrame::Greeting& rejoin);
    void RejoinTimedOut();
    void Retire(Link& link, bool graceful);
    void SessionWentOn(Link& link);
    Link* SilentStranger(std::uint64_t except);
    bool StoppedPastLimit(Duration now) const;
    void Sweep();
    void TakeOver();
    void TryNextHost();
    void Wake();
    bool WaitFor(const std::function<bool()>& done);
    void Welcome(Link& link, const std::string& name, int port);
    bool Write(Link& link, const QByteArray& frame);

    QUuid application_;
    QHostAddress listenAddress_{QHostAddress::Any};
    int port_ = DefaultPort;
    HostAddress hostAddress_;
    std::string localName_;
    QByteArray password_;
    QTcpServer* server_ = nullptr;
    QTimer* ticker_ = nullptr;
    bool initialized_ = false;
    bool isHost_ = false;
    bool out_ = false;
    bool ended_ = false;
    bool concluded_ = false;
    bool holdHostLoss_ = false;
    bool hostGone_ = false; // the host went; CarryOn decides what follows
    // The host went while this member was stopped past the silence limit, or soon after it woke: the host
    // had given it up, so it may come back to a new host that still awaits it but takes nobody's place.
    bool strayed_ = false;
    // What the host said aside, beside a link this member had not emptied: the session ended, or this
    // machine was dropped (a reject's reason); 0 for nothing.
    std::uint8_t noticed_ = 0;
    bool holdNewcomers_ = false;
    bool passwordRefused_ = false;
    PlayerId localId_ = 0;
    PlayerId hostId_ = HostId;
    PlayerId nextId_ = HostId + 1;
    QByteArray token_; // proves a member of this session to a new host; never logged
    // A member's: proves its host's word aside, from the handshake of its last welcome; never logged.
    QByteArray noticeKey_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t hostSerial_ = 0; // a caller's link to its host
    std::uint64_t generation_ = 0; // signals posted before a Close are not emitted
    bool sweepPosted_ = false;
    qint64 backlogLimit_ = DefaultBacklogLimit;
    std::map<std::uint64_t, std::unique_ptr<Link>> links_; // by serial: the order they came
    std::map<PlayerId, MemberInfo> members_;               // every member but this machine
    // A migration: the members still to try as the new host, lowest first, this machine among them.
    std::deque<PlayerId> candidates_;
    // A new host's wait: the members that have not come back yet, and until when they may.
    std::set<PlayerId> awaited_;
    Duration rejoinDeadline_{};
    PlayerId firstNewId_ = 0; // a new host's: the first id it gave, or gives, to a newcomer
    // A host back from a stall: since when, the members whose links closed meanwhile (their leaves wait
    // until they are asked), those still to ask, and the link asking one now.
    Duration lastTick_{};
    std::optional<Duration> wokePastLimit_; // a member's last waking from a stop past the silence limit
    bool waking_ = false;
    Duration wokeAt_{};
    std::vector<PlayerId> lostAway_;
    std::set<PlayerId> toAsk_;
    std::uint64_t askSerial_ = 0;
    std::deque<Message> texts_;
    std::deque<std::string> names_;
    std::deque<PlayerId> ids_;
};

} // namespace qx
