#pragma once
// A network session of the game over TCP, on the user-interface thread. One machine hosts; callers
// talk only to the host, which stamps every text with its sender's id and relays it to every other
// member, so all machines see the texts in one order. A caller proves the session password before
// the host tells it anything. Arrivals are queued, and each queued item is announced by one queued
// signal, so a slot that takes one item off per signal never finds its queue empty.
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
#include <string>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace qx {

struct PeerFrame;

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
    // Joins the host that EnumHosts reached; on success the local id is known.
    bool Connect();
    // To one member, or to every other member when the id is 0. A text holds no NUL.
    bool Send(PlayerId to, const std::string& text);
    std::optional<Message> PopMessage();
    std::optional<std::string> PopPlayerName();
    std::optional<PlayerId> PopPlayerId();
    void Close();

    PlayerId LocalId() const { return localId_; }
    bool IsHost() const { return isHost_; }
    // The name a member joined under, this machine's own included; empty for no member of the session.
    std::string NameOf(PlayerId id) const;
    // The port the host listens on, the free one it was given for port 0.
    int Port() const;
    void SetBacklogLimit(qint64 bytes) { backlogLimit_ = bytes; }
    // Pings members, drops silent ones and unfinished handshakes, by the wait clock. A timer calls it
    // every second; a test with a clock of its own calls it after moving the clock.
    void Tick();

    static bool ParseHostAddress(const std::string& text, int defaultPort, HostAddress& address);

signals:
    void Received();
    void PlayerJoined();
    // Posted when this machine becomes the host in a running session.
    void BecameHost();
    void PlayerLeft();

private:
    struct Link {
        QTcpSocket* socket = nullptr;
        std::string address;
        PlayerId id = 0; // 0 until welcomed
        std::string name;
        QByteArray nonce; // the challenge
        bool hello = false;
        bool open = true;
        Duration opened{};
        Duration heard{};
        Duration pinged{};
    };
    using Signal = void (PeerSession::*)();

    std::uint64_t AddLink(QTcpSocket* socket);
    void Drop(Link& link, const char* reason);
    Link* Find(std::uint64_t serial);
    void HandleAtCaller(Link& link, const PeerFrame& frame);
    void HandleAtHost(Link& link, const PeerFrame& frame);
    void HostLost();
    void OnDisconnected(std::uint64_t serial);
    void OnNewConnection();
    void Post(Signal signal);
    void QueueMember(PlayerId id, const std::string& name, Signal signal);
    void ReadFrames(std::uint64_t serial);
    void Refuse(Link& link, std::uint8_t reason, const char* why);
    void Relay(Link& link, const PeerFrame& frame);
    void Retire(Link& link, bool graceful);
    void Sweep();
    bool WaitFor(const std::function<bool()>& done);
    void Welcome(Link& link, const std::string& name);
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
    PlayerId localId_ = 0;
    PlayerId nextId_ = HostId + 1;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t hostSerial_ = 0; // a caller's link to its host
    std::uint64_t generation_ = 0; // signals posted before a Close are not emitted
    bool sweepPosted_ = false;
    qint64 backlogLimit_ = DefaultBacklogLimit;
    std::map<std::uint64_t, std::unique_ptr<Link>> links_; // by serial: the order they came
    std::map<PlayerId, std::string> members_;              // a caller's view of the others
    std::deque<Message> texts_;
    std::deque<std::string> names_;
    std::deque<PlayerId> ids_;
};

} // namespace qx
