#include "PeerSession.h"

#include "Logging.h"
#include "PeerFarewell.h"
#include "PeerFrame.h"
#include "SocketPeek.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <utility>

namespace qx {

const QUuid PeerSession::ApplicationId{"{BA974635-69E1-11D2-8298-444553540000}"};

namespace {

// Nothing before the welcome is longer than a hello with the longest name.
constexpr std::uint32_t HandshakeFrameLimit = 1024;
constexpr int NonceSize = 32;
constexpr int UuidSize = PeerFrame::UuidSize;
constexpr int TickMilliseconds = 1000;
constexpr int WaitPollMilliseconds = 20;

// Why a host refuses a join or ends a link: the first byte of its reject.
enum RejectReason : std::uint8_t {
    WrongApplication = 1,
    WrongPassword = 2,
    BadName = 3,
    Dropped = 4,
    WrongToken = 5,
    NotAwaited = 6,
    NotHost = 7,
    SessionOver = 8,
};

WaitClock::Duration Now() {
    return TheWaitClock().Now();
}

// The text of an address, an IPv4 one as such even when a dual-stack socket saw it mapped into IPv6.
std::string AddressText(const QHostAddress& address) {
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return (v4 ? QHostAddress(ip) : address).toString().toStdString();
}

QByteArray Proof(const QByteArray& password, const QUuid& application, const QByteArray& nonce) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(application.toRfc4122());
    mac.addData(nonce);
    return mac.result();
}

// The key that proves the host's word aside to one member: made with the session token from the nonce of
// the challenge that led to the member's welcome, which went to that member alone. Every member holds the
// token, so a word proved with it could come from any of them.
QByteArray NoticeKey(const QByteArray& token, const QByteArray& nonce) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, token);
    mac.addData(QByteArray("notice key"));
    mac.addData(nonce);
    return mac.result();
}

// What a notice aside proves, keyed with the member's notice key: the word and the member it is for.
QByteArray NoticeSubject(std::uint8_t reason, std::uint32_t id) {
    QByteArray subject("notice");
    subject.append(static_cast<char>(reason));
    PeerFrame::AppendNumber(subject, id);
    return subject;
}

// Takes as long whatever the bytes, so that timing tells a guesser nothing about the proof.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

bool ValidName(const QByteArray& bytes) {
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString name = decoder.decode(bytes);
    return !decoder.hasError() && name.toUcs4().size() <= PeerSession::MaxNameLength;
}

// Whether the other end of a socket has closed it: an orderly close or a reset waits in the system until
// the socket reads, and its notice may come after other links' news. Bytes still to read mean the peer
// spoke, so it counts as there until they are read.
bool HungUp(const QTcpSocket& socket) {
    if (socket.state() != QAbstractSocket::ConnectedState)
        return true;
    return socket.bytesAvailable() == 0 && ClosedByPeer(socket);
}

// Whether the system holds bytes or the peer's close for the socket that it has not read yet. Only then
// may it be read at once: a wait for bytes that runs out counts as the socket's error.
bool WaitsInSystem(const QTcpSocket& socket) {
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0)
        return false;
    char byte = 0;
    return ::recv(static_cast<int>(descriptor), &byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0;
}

// Bytes written to the socket that its peer's system had no room for: those still in the socket's buffer,
// and those the system holds unsent for it.
qint64 Untaken(QTcpSocket& socket) {
    int held = 0;
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0 || ::ioctl(static_cast<int>(descriptor), SIOCOUTQNSD, &held) != 0)
        held = 0;
    return socket.bytesToWrite() + held;
}

QByteArray RejectFrame(std::uint8_t reason, const char* why) {
    return PeerFrame::Encode(PeerFrame::Reject, QByteArray(1, static_cast<char>(reason)) + why);
}

// Empty (the sender itself) or an address a socket can reach, never a name to look up.
bool ValidAddress(const QByteArray& bytes) {
    return bytes.isEmpty() || QHostAddress().setAddress(QString::fromLatin1(bytes));
}

QByteArray NumberPayload(std::uint32_t number) {
    QByteArray payload;
    PeerFrame::AppendNumber(payload, number);
    return payload;
}

QByteArray JoinedFrame(PeerSession::PlayerId id, int port, const std::string& address,
                       const std::string& name) {
    return PeerFrame::Encode(
        PeerFrame::Joined,
        PeerFrame::MemberPayload({id, static_cast<std::uint32_t>(port), QByteArray::fromStdString(address),
                                  QByteArray::fromStdString(name)}));
}

QByteArray WelcomeFrame(PeerSession::PlayerId id, PeerSession::PlayerId host, const QByteArray& token) {
    QByteArray payload = NumberPayload(id);
    PeerFrame::AppendNumber(payload, host);
    return PeerFrame::Encode(PeerFrame::Welcome, payload + token);
}

QByteArray DataFrame(PeerSession::PlayerId from, PeerSession::PlayerId to, const QByteArray& text) {
    QByteArray payload = NumberPayload(from);
    PeerFrame::AppendNumber(payload, to);
    payload.append(text);
    return PeerFrame::Encode(PeerFrame::Data, payload);
}

bool ParsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::stoi(text);
    return port >= 1 && port <= 65535;
}

} // namespace

PeerSession::PeerSession(QObject* owner, const QUuid& application)
    : QObject(owner), application_(application) {
    TRACE_OP(1, "PeerSession::PeerSession");
}

PeerSession::~PeerSession() {
    TRACE_OP(1, "PeerSession::~PeerSession");
    Close();
}

std::uint64_t PeerSession::AddLink(QTcpSocket* socket) {
    TRACE_OP(2, "PeerSession::AddLink");
    const std::uint64_t serial = nextSerial_++;
    auto link = std::make_unique<Link>();
    link->socket = socket;
    link->serial = serial;
    link->opened = link->heard = link->pinged = Now();
    socket->setParent(this);
    // Action texts are small and wanted at once: no waiting to fill a segment.
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    else
        connect(socket, &QTcpSocket::connected, socket,
                [socket] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    connect(socket, &QTcpSocket::readyRead, this, [this, serial] { ReadFrames(serial); });
    // Queued, so that a socket that fails inside a write never closes its link under the writer.
    connect(
        socket, &QTcpSocket::disconnected, this, [this, serial] { OnDisconnected(serial); },
        Qt::QueuedConnection);
    connect(
        socket, &QTcpSocket::errorOccurred, this, [this, serial] { OnDisconnected(serial); },
        Qt::QueuedConnection);
    links_.emplace(serial, std::move(link));
    return serial;
}

void PeerSession::Admit(PlayerId id) {
    TRACE_OP(2, "PeerSession::Admit");
    for (auto& [serial, link] : links_)
        if (link->open && link->held && link->id == id) {
            link->held = false;
            Write(*link, std::exchange(link->heldFrames, {}));
        }
}

// A host back from a stall asks the members it lost meanwhile, lowest first, where they listen, whether
// the session went on without it: one that hosts the session now, or follows another host, answers its
// return with a word. A member that is gone does not answer, and then it has left.
void PeerSession::AskLostMember() {
    TRACE_OP(2, "PeerSession::AskLostMember");
    askSerial_ = 0;
    while (!toAsk_.empty()) {
        const PlayerId id = *toAsk_.begin();
        toAsk_.erase(toAsk_.begin());
        const auto member = members_.find(id);
        if (member == members_.end() || member->second.address.empty() || member->second.port == 0)
            continue;
        auto* socket = new QTcpSocket(this);
        Link& link = *Find(AddLink(socket));
        link.target = id;
        link.asking = true;
        link.address = member->second.address + ":" + std::to_string(member->second.port);
        askSerial_ = link.serial;
        LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::AskLostMember",
               "asking player %u at %s whether the session went on without this machine", id,
               link.address.c_str());
        socket->connectToHost(QString::fromStdString(member->second.address),
                              static_cast<quint16>(member->second.port));
        return;
    }
    for (const PlayerId id : std::exchange(lostAway_, {}))
        if (const auto member = members_.find(id); member != members_.end())
            MemberLeft(id, std::string(member->second.name));
}

// A join or a leave takes its place among the texts: a held newcomer hears it behind the texts held
// for it before, as every other member does.
void PeerSession::Broadcast(const QByteArray& frame, PlayerId except) {
    TRACE_OP(4, "PeerSession::Broadcast");
    for (auto& [serial, link] : links_)
        if (link->open && link->id != 0 && link->id != except)
            Forward(*link, frame);
}

void PeerSession::Close() {
    TRACE_OP(1, "PeerSession::Close");
    ++generation_;
    for (auto& [serial, link] : links_)
        if (link->open)
            Retire(*link, false);
    links_.clear();
    hostSerial_ = 0;
    if (server_)
        server_->close();
    if (ticker_)
        ticker_->stop();
    password_.fill('\0');
    password_.clear();
    isHost_ = false;
    out_ = false;
    ended_ = false;
    concluded_ = false;
    hostGone_ = false;
    strayed_ = false;
    wokePastLimit_.reset();
    noticed_ = 0;
    localId_ = 0;
    hostId_ = HostId;
    nextId_ = HostId + 1;
    firstNewId_ = 0;
    waking_ = false;
    lostAway_.clear();
    toAsk_.clear();
    askSerial_ = 0;
    token_.fill('\0');
    token_.clear();
    noticeKey_.fill('\0');
    noticeKey_.clear();
    members_.clear();
    candidates_.clear();
    awaited_.clear();
    texts_.clear();
    names_.clear();
    ids_.clear();
}

void PeerSession::CarryOn() {
    TRACE_OP(2, "PeerSession::CarryOn");
    if (!hostGone_)
        return;
    hostGone_ = false;
    ReadNotices();
    if (noticed_ == Dropped) {
        LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::CarryOn", "host %u had dropped this machine",
               hostId_);
        return LoseSession();
    }
    if (!concluded_ && noticed_ != SessionOver)
        return HostLost();
    LOG_AT(LOG_ENGINE, false, INFO, 0, "PeerSession::CarryOn", "host %u gone after %s: the session ends",
           hostId_, noticed_ == SessionOver ? "it ended the session" : "the battle's end");
    ended_ = true;
    LoseSession();
}

bool PeerSession::Connect() {
    TRACE_OP(1, "PeerSession::Connect");
    Link* link = Find(hostSerial_);
    if (!link || !link->open || link->nonce.isEmpty() || link->hello) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::Connect", "Failed Connecting to Host: %s",
               "no host found");
        return false;
    }
    link->hello = true;
    // Listening before the hello, so that the host can tell the others where to find us.
    if (!server_->isListening() && !server_->listen(listenAddress_, 0))
        LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::Connect", "cannot listen for a new host: %s",
               server_->errorString().toStdString().c_str());
    else
        LOG_AT(LOG_ENGINE, false, INFO, 0, "PeerSession::Connect",
               "listening for the host's words on port %u", ListenPort());
    const PeerFrame::Greeting hello{application_.toRfc4122(), Proof(password_, application_, link->nonce), 0,
                                    ListenPort(), QByteArray::fromStdString(localName_)};
    Write(*link, PeerFrame::Encode(PeerFrame::Hello, PeerFrame::GreetingPayload(hello)));
    const std::uint64_t serial = hostSerial_;
    const bool welcomed = WaitFor([this, serial] {
        const Link* found = Find(serial);
        return !found || !found->open || found->id != 0;
    });
    if (!welcomed || !Find(serial) || !Find(serial)->open) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::Connect", "Failed Connecting to Host: %s",
               "refused or no answer");
        if (Link* left = Find(serial))
            Drop(*left, "no welcome");
        server_->close();
        return false;
    }
    lastTick_ = Now();
    ticker_->start();
    return true;
}

bool PeerSession::CreateDeviceAddress(const std::string& address, int port) {
    TRACE_OP(1, "PeerSession::CreateDeviceAddress");
    QHostAddress parsed(QHostAddress::Any);
    if (!address.empty() && !parsed.setAddress(QString::fromStdString(address))) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::CreateDeviceAddress",
               "Failed Creating the Device Address: not an address: %s", address.c_str());
        return false;
    }
    if (port < 0 || port > 65535) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::CreateDeviceAddress",
               "Failed Creating the Device Address: no port %d", port);
        return false;
    }
    listenAddress_ = parsed;
    port_ = port;
    return true;
}

bool PeerSession::CreateHostAddress(const std::string& host) {
    TRACE_OP(1, "PeerSession::CreateHostAddress");
    if (!ParseHostAddress(host, port_, hostAddress_)) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::CreateHostAddress",
               "Failed Adding Hostname to Host Address: not host[:port] (%zu chars)", host.size());
        return false;
    }
    return true;
}

void PeerSession::Drop(Link& link, const char* reason, End end) {
    TRACE_OP(2, "PeerSession::Drop");
    if (!link.open)
        return;
    // The host's end of the session is no fault: the engine log notes it.
    if (end == End::Ended)
        LOG_AT(LOG_ENGINE, false, INFO, 0, "PeerSession::Drop", "link with %s closed: %s",
               link.address.c_str(), reason);
    else
        LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::Drop", "link with %s closed: %s",
               link.address.c_str(), reason);
    // A dropped member is told so, past any backlog limit, and the link closes behind the reject: a
    // machine that was stopped still finds it when it wakes, and knows not to look for a new host. One
    // that has not taken what the link holds is told aside too: what the system held for it goes with us.
    if (end == End::Dropped && link.socket->state() == QAbstractSocket::ConnectedState) {
        link.socket->write(RejectFrame(Dropped, "dropped"));
        link.socket->flush();
        if (Untaken(*link.socket) > 0)
            NoticeAside(link, Dropped, PeerFarewell::Instance().NewMember());
    }
    Retire(link, end == End::Dropped);
    if (link.id == 0) {
        if (link.asking && !out_)
            AskLostMember();
        else if (link.target != 0 && !out_)
            TryNextHost();
        return;
    }
    if (!isHost_) {
        if (end != End::Lost)
            return LoseSession();
        // What the host sent before it went is announced first: a text among it may end the battle here,
        // and then nobody takes the host's place.
        hostGone_ = true;
        strayed_ = StoppedPastLimit(Now());
        return Post(&PeerSession::HostLeft);
    }
    // A link that closed while this host was stopped may be a member gone on without it.
    if (end == End::Lost && (waking_ || Now() - lastTick_ >= AwayLimit))
        return LostWhileAway(link);
    MemberLeft(link.id, link.name);
}

void PeerSession::EndSession() {
    TRACE_OP(1, "PeerSession::EndSession");
    if (isHost_) {
        // The program may end next. Each member is told on its link, which the farewell drains until the
        // member closes its end; one whose system had no room for what its link holds (a stopped machine)
        // is told aside as well, and whichever word it takes first is enough.
        PeerFarewell& farewell = PeerFarewell::Instance();
        const Duration until = Now() + EndLimit;
        for (auto& [serial, link] : links_) {
            if (!link->open || link->id == 0)
                continue;
            QTcpSocket* socket = link->socket;
            link->open = false;
            socket->disconnect(this);
            if (socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(RejectFrame(SessionOver, "session ended"));
                socket->flush();
            }
            const std::uint64_t member = farewell.NewMember();
            if (Untaken(*socket) > 0)
                NoticeAside(*link, SessionOver, member);
            farewell.Drain(member, socket, until);
        }
    }
    Close();
}

bool PeerSession::EnumHosts(const std::string& address) {
    TRACE_OP(1, "PeerSession::EnumHosts");
    if (!initialized_ || !CreateHostAddress(address)) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::EnumHosts", "Failed Creating Host Address: %s",
               initialized_ ? "bad address" : "not initialized");
        return false;
    }
    passwordRefused_ = false;
    if (Link* previous = Find(hostSerial_))
        Drop(*previous, "looking for another host");
    auto* socket = new QTcpSocket(this);
    const std::uint64_t serial = AddLink(socket);
    hostSerial_ = serial;
    Find(serial)->address = hostAddress_.host + ":" + std::to_string(hostAddress_.port);
    socket->connectToHost(QString::fromStdString(hostAddress_.host), static_cast<quint16>(hostAddress_.port));
    WaitFor([this, serial] {
        const Link* found = Find(serial);
        return !found || !found->open || !found->nonce.isEmpty();
    });
    const Link* found = Find(serial);
    if (!found || !found->open || found->nonce.isEmpty()) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::EnumHosts", "Failed Enumerating the Hosts:  %s",
               "no host of this program answered");
        if (Link* left = Find(serial))
            Drop(*left, "no challenge");
        return false;
    }
    return true;
}

// What the host passes on from the session: to a held newcomer it waits, in order, for its Admit.
void PeerSession::Forward(Link& link, const QByteArray& frame) {
    TRACE_OP(4, "PeerSession::Forward");
    if (!link.held) {
        Write(link, frame);
    } else if (link.heldFrames.size() + frame.size() > backlogLimit_) {
        Drop(link, "held texts over the backlog limit", End::Dropped);
    } else {
        link.heldFrames.append(frame);
    }
}

PeerSession::Link* PeerSession::Find(std::uint64_t serial) {
    const auto found = links_.find(serial);
    return found == links_.end() ? nullptr : found->second.get();
}

void PeerSession::HandleAtCaller(Link& link, const PeerFrame& frame) {
    TRACE_OP(4, "PeerSession::HandleAtCaller");
    const QByteArray& payload = frame.payload;
    std::uint32_t id = 0;
    switch (frame.type) {
    case PeerFrame::Challenge:
        if (link.hello || !link.nonce.isEmpty() || payload.size() != UuidSize + NonceSize)
            return Drop(link, "unexpected challenge");
        if (QUuid::fromRfc4122(QByteArrayView(payload).first(UuidSize)) != application_)
            return Drop(link, "not a host of this program");
        link.nonce = payload.mid(UuidSize);
        if (link.target != 0) {
            // Coming back: the token proves us a member, and only a keyed hash of it crosses the wire.
            link.hello = true;
            const PeerFrame::Greeting rejoin{application_.toRfc4122(),
                                             Proof(token_, application_, link.nonce), localId_, ListenPort(),
                                             QByteArray::fromStdString(localName_)};
            Write(link, PeerFrame::Encode(PeerFrame::Rejoin, PeerFrame::GreetingPayload(rejoin)));
        }
        return;
    case PeerFrame::Welcome:
        return link.asking ? SessionWentOn(link) : HandleWelcome(link, payload);
    case PeerFrame::Reject: {
        if (link.asking)
            return SessionWentOn(link);
        const int reason = payload.isEmpty() ? 0 : static_cast<std::uint8_t>(payload[0]);
        if (reason == SessionOver && link.id != 0 && link.id == hostId_) {
            // The battle is over: the host goes, and nobody takes its place.
            LOG_AT(LOG_ENGINE, false, INFO, 0, "PeerSession::HandleAtCaller", "host %u ended the session",
                   link.id);
            ended_ = true;
            return Drop(link, "the session ended", End::Ended);
        }
        LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::HandleAtCaller", "refused by %s: reason %d",
               link.address.c_str(), reason);
        if (link.id == 0 && link.target == 0)
            passwordRefused_ = reason == WrongPassword;
        if (link.target == 0 || link.id != 0)
            return Drop(link, reason == Dropped ? "dropped by the host" : "refused by the host");
        // The new host does not take us back: the session goes on without us.
        candidates_.clear();
        link.target = 0;
        Drop(link, "not taken back by the new host");
        return LoseSession();
    }
    default:
        break;
    }
    if (link.id == 0)
        return Drop(link, "session frame before the welcome");
    switch (frame.type) {
    case PeerFrame::Data: {
        std::uint32_t to = 0;
        if (!PeerFrame::NumberAt(payload, 0, id) || !PeerFrame::NumberAt(payload, 4, to) ||
            payload.indexOf('\0', 8) >= 0)
            return Drop(link, "bad data frame");
        if (id != localId_ && (to == 0 || to == localId_)) {
            texts_.push_back({id, payload.mid(8).toStdString()});
            Post(&PeerSession::Received);
        }
        return;
    }
    case PeerFrame::Joined: {
        PeerFrame::Member member;
        if (!PeerFrame::ReadMember(payload, member) || member.id == 0 || member.id == localId_ ||
            members_.count(member.id) || member.port > 65535 || !ValidName(member.name) ||
            !ValidAddress(member.address))
            return Drop(link, "bad join frame");
        MemberInfo& info = members_[member.id];
        info.name = member.name.toStdString();
        info.address = member.address.toStdString();
        info.port = static_cast<int>(member.port);
        // The host names no address for itself: it is where we reached it.
        if (info.address.empty() && member.id == link.id)
            info.address = AddressText(link.socket->peerAddress());
        // Should we ever take over, a newcomer gets an id no one had.
        nextId_ = std::max(nextId_, member.id + 1);
        return QueueMember(member.id, info.name, &PeerSession::PlayerJoined);
    }
    case PeerFrame::Left:
        if (!PeerFrame::NumberAt(payload, 0, id) || payload.size() != 4)
            return Drop(link, "bad leave frame");
        if (const auto member = members_.find(id); member != members_.end() && id != link.id) {
            const std::string name = member->second.name;
            members_.erase(member);
            QueueMember(id, name, &PeerSession::PlayerLeft);
        }
        return;
    case PeerFrame::Ping:
        Write(link, PeerFrame::Encode(PeerFrame::Pong));
        return;
    case PeerFrame::Pong:
        return;
    default:
        return Drop(link, "unexpected frame type");
    }
}

void PeerSession::HandleAtHost(Link& link, const PeerFrame& frame) {
    TRACE_OP(4, "PeerSession::HandleAtHost");
    const QByteArray& payload = frame.payload;
    if (frame.type == PeerFrame::Hello || frame.type == PeerFrame::Rejoin) {
        if (link.hello || link.id != 0)
            return Drop(link, "second hello");
        link.hello = true;
        if (frame.type == PeerFrame::Rejoin) {
            // A member that found the host gone before we did: it waits until we take over, or until
            // its handshake's time runs out and it tries elsewhere. What a member can judge of it is
            // judged now, so that only a call proved one of the session keeps a joining place until
            // then. One the host has dropped is no member of ours any more: it is out, whatever its
            // link showed it when it woke.
            if (!isHost_) {
                PeerFrame::Greeting rejoin;
                if (!RejoinProved(link, payload, rejoin))
                    return;
                if (!members_.count(rejoin.id))
                    return Refuse(link, Dropped, "a rejoin of a player no longer in the session");
                link.rejoin = payload;
                return;
            }
            return HandleRejoin(link, payload);
        }
        PeerFrame::Greeting hello;
        if (!PeerFrame::ReadGreeting(payload, hello))
            return Drop(link, "short hello");
        if (!isHost_)
            return Refuse(link, NotHost, "not the host");
        if (QUuid::fromRfc4122(hello.application) != application_)
            return Refuse(link, WrongApplication, "another program");
        if (!SameBytes(hello.proof, Proof(password_, application_, link.nonce)))
            return Refuse(link, WrongPassword, "wrong password");
        if (!ValidName(hello.name) || hello.port > 65535)
            return Refuse(link, BadName, "bad name");
        return Welcome(link, hello.name.toStdString(), static_cast<int>(hello.port));
    }
    if (link.id == 0 && frame.type == PeerFrame::Notice)
        return HandleNotice(link, payload);
    if (link.id == 0)
        return Drop(link, "session frame before the welcome");
    switch (frame.type) {
    case PeerFrame::Data:
        return Relay(link, frame);
    case PeerFrame::Ping:
        Write(link, PeerFrame::Encode(PeerFrame::Pong));
        return;
    case PeerFrame::Pong:
        return;
    default:
        return Drop(link, "unexpected frame type");
    }
}

// The host's word aside, beside a link this member had not emptied: it counts once that link is gone,
// behind what the link still held.
void PeerSession::HandleNotice(Link& link, const QByteArray& payload) {
    TRACE_OP(2, "PeerSession::HandleNotice");
    const std::uint8_t reason = payload.isEmpty() ? 0 : static_cast<std::uint8_t>(payload[0]);
    std::uint32_t id = 0;
    // Only the host and this member hold the key: a word proved otherwise, with the session token that
    // every member holds among them, changes nothing.
    const bool valid =
        !isHost_ && localId_ != 0 && !noticeKey_.isEmpty() && (reason == SessionOver || reason == Dropped) &&
        payload.size() == 5 + PeerFrame::ProofSize && PeerFrame::NumberAt(payload, 1, id) && id == localId_ &&
        SameBytes(payload.mid(5), Proof(noticeKey_, application_, NoticeSubject(reason, id)));
    if (!valid)
        return Drop(link, "a notice that proves nothing");
    LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::HandleNotice", "the host said aside: %s",
           reason == SessionOver ? "the session ended" : "this machine was dropped");
    noticed_ = reason;
    Drop(link, "notice read", End::Ended);
}

void PeerSession::HandleRejoin(Link& link, const QByteArray& payload) {
    TRACE_OP(2, "PeerSession::HandleRejoin");
    PeerFrame::Greeting rejoin;
    if (!RejoinProved(link, payload, rejoin))
        return;
    if (!awaited_.count(rejoin.id))
        return Refuse(link, NotAwaited, "a rejoin of a player not awaited");
    if (rejoin.port > 65535)
        return Refuse(link, BadName, "a rejoin with a bad port");
    awaited_.erase(rejoin.id);
    MemberInfo& member = members_[rejoin.id];
    member.address = link.address;
    member.port = static_cast<int>(rejoin.port);
    link.id = rejoin.id;
    link.name = member.name;
    link.noticeKey = NoticeKey(token_, link.nonce);
    link.pinged = Now();
    LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::HandleRejoin", "player %u came back from %s", link.id,
           link.address.c_str());
    // Whoever joined us since the takeover was announced only to the members already back.
    QByteArray greeting = WelcomeFrame(link.id, localId_, token_);
    for (auto joined = members_.lower_bound(firstNewId_); joined != members_.end(); ++joined)
        greeting.append(
            JoinedFrame(joined->first, joined->second.port, joined->second.address, joined->second.name));
    Write(link, greeting);
}

void PeerSession::HandleWelcome(Link& link, const QByteArray& payload) {
    TRACE_OP(2, "PeerSession::HandleWelcome");
    std::uint32_t id = 0;
    std::uint32_t host = 0;
    const QByteArray token = payload.mid(8);
    const bool rejoining = link.target != 0;
    if (!link.hello || link.id != 0 || payload.size() != 8 + TokenSize ||
        !PeerFrame::NumberAt(payload, 0, id) || !PeerFrame::NumberAt(payload, 4, host) || id == 0 ||
        host == 0 || id == host ||
        (rejoining && (id != localId_ || host != link.target || !SameBytes(token, token_))))
        return Drop(link, "unexpected welcome");
    link.id = host;
    link.pinged = Now();
    hostId_ = host;
    // A new key with each host: the old host's word can no longer put this member out.
    noticeKey_ = NoticeKey(token, link.nonce);
    if (!rejoining) {
        localId_ = id;
        token_ = token;
        nextId_ = std::max(nextId_, id + 1);
        return;
    }
    hostSerial_ = link.serial;
    candidates_.clear();
    strayed_ = false;
    // Members that took us for the new host try elsewhere.
    for (auto& [serial, other] : links_)
        if (other->open && other->accepted && other->id == 0 && !other->rejoin.isEmpty())
            Drop(*other, "not the host");
    LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::HandleWelcome", "back in the session under host %u",
           host);
    Post(&PeerSession::BecameHost);
}

bool PeerSession::Host(const std::string& sessionName) {
    TRACE_OP(1, "PeerSession::Host");
    if (!initialized_ || server_->isListening()) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::Host", "Failed Hosting: %s",
               initialized_ ? "already hosting" : "not initialized");
        return false;
    }
    if (!server_->listen(listenAddress_, static_cast<quint16>(port_))) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::Host", "Failed Hosting: %s",
               server_->errorString().toStdString().c_str());
        return false;
    }
    isHost_ = true;
    localId_ = HostId;
    hostId_ = HostId;
    nextId_ = HostId + 1;
    token_.resize(TokenSize);
    QRandomGenerator::system()->generate(token_.begin(), token_.end());
    lastTick_ = Now();
    ticker_->start();
    LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::Host", "hosting \"%s\" on port %d", sessionName.c_str(),
           Port());
    return true;
}

// A caller whose host went, or whose link to it has closed though the loss is not handled yet: the
// close waits among the queued news, and a text sent meanwhile finds no link.
bool PeerSession::HostGoing() {
    TRACE_OP(3, "PeerSession::HostGoing");
    if (isHost_ || out_)
        return false;
    if (hostGone_ || !candidates_.empty())
        return true;
    const Link* link = Find(hostSerial_);
    return link && link->id != 0 && (!link->open || HungUp(*link->socket));
}

void PeerSession::HostLeft() {
    TRACE_OP(2, "PeerSession::HostLeft");
    if (!hostGone_)
        return;
    if (holdHostLoss_)
        emit HostGone();
    else
        CarryOn();
}

void PeerSession::HostLost() {
    TRACE_OP(2, "PeerSession::HostLost");
    hostSerial_ = 0;
    if (const auto host = members_.find(hostId_); host != members_.end()) {
        QueueMember(hostId_, host->second.name, &PeerSession::PlayerLeft);
        members_.erase(host);
    }
    LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::HostLost",
           "host %u gone; the lowest survivor takes over", hostId_);
    candidates_.clear();
    for (const auto& [id, member] : members_)
        candidates_.push_back(id);
    candidates_.push_back(localId_);
    std::sort(candidates_.begin(), candidates_.end());
    TryNextHost();
}

bool PeerSession::InDoubt() {
    TRACE_OP(4, "PeerSession::InDoubt");
    if (ticker_ && ticker_->isActive() && Now() - lastTick_ >= StopLimit)
        Tick();
    return out_ || noticed_ != 0 || askSerial_ != 0 || !toAsk_.empty();
}

bool PeerSession::Initialize() {
    TRACE_OP(1, "PeerSession::Initialize");
    if (initialized_)
        return true;
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, &PeerSession::OnNewConnection);
    ticker_ = new QTimer(this);
    ticker_->setInterval(TickMilliseconds);
    connect(ticker_, &QTimer::timeout, this, &PeerSession::Tick);
    initialized_ = true;
    return true;
}

std::uint32_t PeerSession::ListenPort() const {
    return server_->isListening() ? server_->serverPort() : 0;
}

// Back from a stop, this machine reads what its links hold, the host's last word among it, and a member
// takes the calls its listener holds, a word aside among them, before it plays or sends anything.
void PeerSession::Look() {
    TRACE_OP(3, "PeerSession::Look");
    for (auto& [serial, link] : links_) {
        if (!link->open || link->id == 0)
            continue;
        if (WaitsInSystem(*link->socket))
            link->socket->waitForReadyRead(0);
        ReadFrames(serial);
    }
    if (!isHost_ && !out_)
        ReadNotices();
}

void PeerSession::LoseSession() {
    TRACE_OP(2, "PeerSession::LoseSession");
    if (out_)
        return;
    // An end is no fault: the host said so, or the battle was over.
    if (!ended_)
        LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::LoseSession",
               "player %u is out of the network session", localId_);
    out_ = true;
    isHost_ = false;
    localId_ = 0;
    hostSerial_ = 0;
    candidates_.clear();
    awaited_.clear();
    waking_ = false;
    lostAway_.clear();
    toAsk_.clear();
    askSerial_ = 0;
    for (auto& [serial, link] : links_)
        if (link->open)
            Retire(*link, false);
    server_->close();
    const auto members = std::move(members_);
    members_.clear();
    for (const auto& [id, member] : members)
        QueueMember(id, member.name, &PeerSession::PlayerLeft);
    Post(&PeerSession::SessionLost);
}

// A member's link closed while this host was stopped: the member may have found it silent and gone on
// under a new host. Its leave waits until it is asked.
void PeerSession::LostWhileAway(Link& link) {
    TRACE_OP(2, "PeerSession::LostWhileAway");
    if (!waking_)
        Wake();
    if (out_)
        return;
    lostAway_.push_back(link.id);
    toAsk_.insert(link.id);
    if (askSerial_ == 0)
        AskLostMember();
}

void PeerSession::MemberLeft(PlayerId id, const std::string& name) {
    TRACE_OP(2, "PeerSession::MemberLeft");
    members_.erase(id);
    QueueMember(id, name, &PeerSession::PlayerLeft);
    Broadcast(PeerFrame::Encode(PeerFrame::Left, NumberPayload(id)), 0);
}

// A member that has not taken what its link holds (a stopped machine) would find a last word only behind
// all of it, and what the system still holds for it goes with this machine. It is told aside, where it
// listens: its system takes the call and the word for it while it is stopped. The farewell gives the word
// and the process waits for it.
void PeerSession::NoticeAside(const Link& link, std::uint8_t reason, std::uint64_t farewell) {
    TRACE_OP(2, "PeerSession::NoticeAside");
    const auto member = members_.find(link.id);
    if (member == members_.end() || member->second.address.empty() || member->second.port == 0 ||
        link.noticeKey.isEmpty())
        return;
    const std::string where = member->second.address + ":" + std::to_string(member->second.port);
    LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::NoticeAside",
           "player %u has not taken what was sent: told aside at %s", link.id, where.c_str());
    QByteArray payload(1, static_cast<char>(reason));
    PeerFrame::AppendNumber(payload, link.id);
    payload.append(Proof(link.noticeKey, application_, NoticeSubject(reason, link.id)));
    PeerFarewell::Instance().Notice(farewell,
                                    "the word aside to player " + std::to_string(link.id) + " at " + where,
                                    member->second.address, member->second.port,
                                    PeerFrame::Encode(PeerFrame::Notice, payload), Now() + EndLimit);
}

void PeerSession::OnDisconnected(std::uint64_t serial) {
    TRACE_OP(2, "PeerSession::OnDisconnected");
    // What the peer sent before it went is still buffered: it comes before the leave.
    ReadFrames(serial);
    if (Link* link = Find(serial))
        Drop(*link, "closed by the other end", End::Lost);
}

void PeerSession::OnNewConnection() {
    TRACE_OP(2, "PeerSession::OnNewConnection");
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        const std::uint64_t serial = AddLink(socket);
        Link& link = *Find(serial);
        link.accepted = true;
        link.address = AddressText(socket->peerAddress());
        link.nonce.resize(NonceSize);
        QRandomGenerator::system()->generate(link.nonce.begin(), link.nonce.end());
        // A host's word aside comes with its call, and its sender may be gone by now: it is read before
        // anything is said back, and before the strangers are counted, so that none of them keeps it out.
        if (WaitsInSystem(*socket))
            socket->waitForReadyRead(0);
        ReadFrames(serial);
        if (Link* still = Find(serial); !still || !still->open)
            continue;
        ReadJoining();
        // A stranger that has hung up counts no more, though its close may not have been handled yet.
        const auto joining = std::count_if(links_.begin(), links_.end(), [serial](const auto& entry) {
            const Link& other = *entry.second;
            return other.serial != serial && other.open && other.id == 0 && !HungUp(*other.socket);
        });
        Link* still = Find(serial);
        if (!still || !still->open)
            continue;
        if (joining >= MaxJoining) {
            // Strangers that only connect must not tie up the listener, nor keep out a host's word aside
            // whose bytes come after its call: the call takes the place of one that has said nothing.
            Link* silent = SilentStranger(serial);
            Link* going = silent ? silent : still;
            LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::OnNewConnection", "refused join from %s: %s",
                   going->address.c_str(),
                   silent ? "said nothing while every place for joining was held"
                          : "too many joining at once");
            Retire(*going, false);
            if (!silent)
                continue;
        }
        Write(*still, PeerFrame::Encode(PeerFrame::Challenge, application_.toRfc4122() + still->nonce));
    }
}

bool PeerSession::ParseHostAddress(const std::string& text, int defaultPort, HostAddress& address) {
    TRACE_OP(2, "PeerSession::ParseHostAddress");
    if (text.empty() || text.size() > MaxAddressLength)
        return false;
    for (const unsigned char c : text)
        if (c <= ' ' || c == 0x7f)
            return false;
    HostAddress parsed{text, defaultPort};
    const std::size_t colon = text.rfind(':');
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos || (close + 1 != text.size() && text[close + 1] != ':'))
            return false;
        parsed.host = text.substr(1, close - 1);
        if (close + 1 != text.size() && !ParsePort(text.substr(close + 2), parsed.port))
            return false;
    } else if (colon != std::string::npos && text.find(':') == colon) {
        parsed.host = text.substr(0, colon);
        if (!ParsePort(text.substr(colon + 1), parsed.port))
            return false;
    }
    if (parsed.host.empty() || parsed.port < 1 || parsed.port > 65535)
        return false;
    address = parsed;
    return true;
}

std::string PeerSession::NameOf(PlayerId id) const {
    if (id == 0 || localId_ == 0)
        return {};
    if (id == localId_)
        return localName_;
    const auto member = members_.find(id);
    return member == members_.end() ? std::string() : member->second.name;
}

std::optional<PeerSession::Message> PeerSession::PopMessage() {
    TRACE_OP(3, "PeerSession::PopMessage");
    if (texts_.empty())
        return std::nullopt;
    Message message = std::move(texts_.front());
    texts_.pop_front();
    return message;
}

std::optional<PeerSession::PlayerId> PeerSession::PopPlayerId() {
    TRACE_OP(3, "PeerSession::PopPlayerId");
    if (ids_.empty())
        return std::nullopt;
    const PlayerId id = ids_.front();
    ids_.pop_front();
    return id;
}

std::optional<std::string> PeerSession::PopPlayerName() {
    TRACE_OP(3, "PeerSession::PopPlayerName");
    if (names_.empty())
        return std::nullopt;
    std::string name = std::move(names_.front());
    names_.pop_front();
    return name;
}

int PeerSession::Port() const {
    return server_ && server_->isListening() ? server_->serverPort() : port_;
}

void PeerSession::Post(Signal signal) {
    TRACE_OP(4, "PeerSession::Post");
    QMetaObject::invokeMethod(
        this,
        [this, signal, generation = generation_] {
            if (generation == generation_)
                emit(this->*signal)();
        },
        Qt::QueuedConnection);
}

void PeerSession::QueueMember(PlayerId id, const std::string& name, Signal signal) {
    TRACE_OP(4, "PeerSession::QueueMember");
    names_.push_back(name);
    ids_.push_back(id);
    Post(signal);
}

void PeerSession::ReadFrames(std::uint64_t serial) {
    TRACE_OP(4, "PeerSession::ReadFrames");
    for (Link* link = Find(serial); link && link->open; link = Find(serial)) {
        PeerFrame frame;
        const std::uint32_t limit = link->id != 0 ? PeerFrame::MaxSize : HandshakeFrameLimit;
        switch (PeerFrame::Take(*link->socket, limit, frame)) {
        case PeerFrame::Read::Incomplete:
            return;
        case PeerFrame::Read::Bad:
            return Drop(*link, "bad frame length");
        case PeerFrame::Read::Frame:
            link->heard = Now();
            if (link->accepted)
                HandleAtHost(*link, frame);
            else
                HandleAtCaller(*link, frame);
            break;
        }
    }
}

// What the strangers still in their handshake sent is read now, before they are counted: one whose bad
// frame or hang-up waits unread in the system would otherwise count among those joining.
void PeerSession::ReadJoining() {
    TRACE_OP(3, "PeerSession::ReadJoining");
    for (auto& [serial, link] : links_) {
        if (!link->open || !link->accepted || link->id != 0)
            continue;
        if (WaitsInSystem(*link->socket))
            link->socket->waitForReadyRead(0);
        ReadFrames(serial);
    }
}

// Calls waiting at the listener are taken now: one may bring the host's word aside.
void PeerSession::ReadNotices() {
    TRACE_OP(3, "PeerSession::ReadNotices");
    if (!server_ || !server_->isListening())
        return;
    while (server_->waitForNewConnection(0)) {
    }
}

void PeerSession::Refuse(Link& link, std::uint8_t reason, const char* why) {
    TRACE_OP(2, "PeerSession::Refuse");
    LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::Refuse", "refused join from %s: %s",
           link.address.c_str(), why);
    Write(link, RejectFrame(reason, why));
    if (link.open)
        Retire(link, true);
}

// A greeting of this program proved with the session token, which every member holds; a call that sent
// anything else is turned away.
bool PeerSession::RejoinProved(Link& link, const QByteArray& payload, PeerFrame::Greeting& rejoin) {
    TRACE_OP(2, "PeerSession::RejoinProved");
    if (!PeerFrame::ReadGreeting(payload, rejoin)) {
        Drop(link, "short rejoin");
        return false;
    }
    if (QUuid::fromRfc4122(rejoin.application) != application_) {
        Refuse(link, WrongApplication, "another program");
        return false;
    }
    if (token_.isEmpty() || !SameBytes(rejoin.proof, Proof(token_, application_, link.nonce))) {
        Refuse(link, WrongToken, "a rejoin with a wrong session token");
        return false;
    }
    return true;
}

void PeerSession::RejoinTimedOut() {
    TRACE_OP(2, "PeerSession::RejoinTimedOut");
    const std::set<PlayerId> missing = std::move(awaited_);
    awaited_.clear();
    for (const PlayerId id : missing) {
        const auto member = members_.find(id);
        if (member == members_.end())
            continue;
        LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::RejoinTimedOut", "player %u did not come back",
               id);
        MemberLeft(id, std::string(member->second.name));
    }
}

void PeerSession::Relay(Link& link, const PeerFrame& frame) {
    TRACE_OP(4, "PeerSession::Relay");
    std::uint32_t to = 0;
    if (!PeerFrame::NumberAt(frame.payload, 4, to) || frame.payload.indexOf('\0', 8) >= 0)
        return Drop(link, "bad data frame");
    const PlayerId from = link.id;
    const QByteArray text = frame.payload.mid(8);
    if (to == 0 || to == localId_) {
        texts_.push_back({from, text.toStdString()});
        Post(&PeerSession::Received);
    }
    if (to == localId_ || to == from)
        return;
    const QByteArray stamped = DataFrame(from, to, text);
    for (auto& [serial, other] : links_)
        if (other->open && other->id != 0 && other->id != from && (to == 0 || to == other->id))
            Forward(*other, stamped);
}

void PeerSession::Retire(Link& link, bool graceful) {
    TRACE_OP(2, "PeerSession::Retire");
    link.open = false;
    QTcpSocket* socket = link.socket;
    socket->disconnect(this);
    if (graceful) {
        // The reject still goes out; a peer that never reads it is cut off with the handshake's time.
        // What the peer sends meanwhile is read and let go: a close with its bytes unread would reset the
        // link, and the peer would lose the reject it had still to read.
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(std::chrono::milliseconds(HandshakeLimit), socket, &QObject::deleteLater);
        socket->disconnectFromHost();
    } else {
        socket->abort();
        socket->deleteLater();
    }
    if (!sweepPosted_) {
        sweepPosted_ = true;
        QMetaObject::invokeMethod(this, &PeerSession::Sweep, Qt::QueuedConnection);
    }
}

bool PeerSession::Send(PlayerId to, const std::string& text) {
    TRACE_OP(3, "PeerSession::Send");
    if (text.find('\0') != std::string::npos || text.size() > PeerFrame::MaxSize - 9) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::Send", "Failed sending data: %s",
               "a NUL in the text or a text too long");
        return false;
    }
    // A stop is judged before anything goes out: the machine may be out of the session by now.
    if (ticker_ && ticker_->isActive() && Now() - lastTick_ >= StopLimit)
        Tick();
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    bool sent = false;
    if (isHost_) {
        const QByteArray frame = DataFrame(localId_, to, bytes);
        // A held newcomer hears of what the host did until now from what the host sends it alone.
        for (auto& [serial, link] : links_)
            if (link->open && link->id != 0 && (to == 0 ? !link->held : to == link->id))
                sent = Write(*link, frame) || sent;
        sent = sent || to == 0;
    } else if (Link* link = Find(hostSerial_); link && link->open && link->id != 0 && to != localId_) {
        sent = Write(*link, DataFrame(localId_, to, bytes));
    }
    if (sent)
        return true;
    // While the host is going or being replaced a text has nowhere to go; that is foreseen: a member
    // coming back asks the new host for its whole battle. A machine out of the session has nobody to send
    // to, and its owner hears of it behind the texts before.
    if (out_)
        LOG_AT(LOG_ENGINE, false, INFO, 0, "PeerSession::Send", "text not sent: %s",
               "this machine is out of the network session");
    else if (HostGoing())
        LOG_AT(LOG_ENGINE, false, INFO, 0, "PeerSession::Send", "text not sent: %s",
               "the host is being replaced, and the new host sends its battle to whoever comes back");
    else
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::Send", "Failed sending data: %s", "no such member");
    return false;
}

// A lost member answered the return of this host: the session went on under another host while this one
// was stopped. One session never becomes two battles, so this machine leaves it.
void PeerSession::SessionWentOn(Link& link) {
    TRACE_OP(2, "PeerSession::SessionWentOn");
    LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::SessionWentOn",
           "player %u answered: the session went on without this machine while it was stopped", link.target);
    link.asking = false;
    link.target = 0;
    askSerial_ = 0;
    Drop(link, "the session went on without this machine");
    LoseSession();
}

void PeerSession::SetPassword(const std::string& password) {
    TRACE_OP(1, "PeerSession::SetPassword");
    password_.fill('\0');
    password_ = QByteArray(password.data(), static_cast<qsizetype>(password.size()));
}

bool PeerSession::SetPeerName(const std::string& name) {
    TRACE_OP(1, "PeerSession::SetPeerName");
    if (!ValidName(QByteArray(name.data(), static_cast<qsizetype>(name.size())))) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::SetPeerName", "Failed setting the player name: %s",
               "longer than 79 characters or not UTF-8");
        return false;
    }
    localName_ = name;
    return true;
}

// The stranger at our listener that has waited longest without a whole frame, other than the call given:
// one that has said its hello (a member back early for a takeover, its rejoin proved) keeps its place, and
// so does a call that has hung up, since it counts no more among those joining. A call whose first frame
// was no greeting proved has been turned away already.
PeerSession::Link* PeerSession::SilentStranger(std::uint64_t except) {
    TRACE_OP(3, "PeerSession::SilentStranger");
    for (auto& [serial, link] : links_)
        if (serial != except && link->open && link->accepted && link->id == 0 && !link->hello &&
            !HungUp(*link->socket))
            return link.get();
    return nullptr;
}

// Stopped now, or woken from such a stop so recently that the host's word of giving this machine up may
// still be on its way.
bool PeerSession::StoppedPastLimit(Duration now) const {
    return now - lastTick_ >= SilenceLimit || (wokePastLimit_ && now - *wokePastLimit_ < SilenceLimit);
}

void PeerSession::Sweep() {
    TRACE_OP(3, "PeerSession::Sweep");
    sweepPosted_ = false;
    std::erase_if(links_, [](const auto& entry) { return !entry.second->open; });
}

void PeerSession::TakeOver() {
    TRACE_OP(2, "PeerSession::TakeOver");
    isHost_ = true;
    hostId_ = localId_;
    hostSerial_ = 0;
    candidates_.clear();
    awaited_.clear();
    for (const auto& [id, member] : members_)
        awaited_.insert(id);
    rejoinDeadline_ = Now() + RejoinLimit;
    nextId_ = std::max(nextId_, localId_ + 1);
    firstNewId_ = nextId_;
    LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::TakeOver", "player %u is the host now; %zu awaited",
           localId_, awaited_.size());
    Post(&PeerSession::BecameHost);
    for (auto& [serial, link] : links_)
        if (link->open && link->accepted && link->id == 0 && !link->rejoin.isEmpty())
            HandleRejoin(*link, std::exchange(link->rejoin, {}));
}

void PeerSession::Tick() {
    TRACE_OP(3, "PeerSession::Tick");
    const Duration now = Now();
    if (isHost_ && now - lastTick_ >= AwayLimit) {
        Wake();
    } else if (now - lastTick_ >= StopLimit) {
        if (now - lastTick_ >= SilenceLimit) {
            LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::Tick", "this machine was stopped for %lld s",
                   static_cast<long long>(
                       std::chrono::duration_cast<std::chrono::seconds>(now - lastTick_).count()));
            wokePastLimit_ = now;
        }
        Look();
    }
    lastTick_ = now;
    if (waking_ && askSerial_ == 0 && now - wokeAt_ >= PingInterval)
        waking_ = false;
    if (isHost_ && !awaited_.empty() && now >= rejoinDeadline_)
        RejoinTimedOut();
    for (auto& [serial, link] : links_) {
        if (!link->open)
            continue;
        if (link->id == 0) {
            // A member asked after a stall may itself be busy: it has the handshake's time to answer.
            const bool migrating = link->target != 0 && !link->asking;
            if (now - link->opened >= (migrating ? ReachLimit : HandshakeLimit)) {
                if (link->accepted)
                    LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::Tick", "refused join from %s: %s",
                           link->address.c_str(), "no hello in time");
                Drop(*link, migrating ? "no welcome from the new host" : "handshake not finished in time",
                     End::Lost);
            }
            continue;
        }
        // What the system already holds counts: a machine that was stopped finds its peer's last frames
        // there when it wakes, before its sockets have told it of them.
        if (now - link->heard >= SilenceLimit) {
            link->socket->waitForReadyRead(0);
            ReadFrames(serial);
        }
        if (!link->open)
            continue;
        if (now - link->heard >= SilenceLimit) {
            Drop(*link, "silent too long", isHost_ ? End::Dropped : End::Lost);
        } else if (now - link->pinged >= PingInterval) {
            link->pinged = now;
            Write(*link, PeerFrame::Encode(PeerFrame::Ping));
        }
    }
}

void PeerSession::TryNextHost() {
    TRACE_OP(2, "PeerSession::TryNextHost");
    while (!candidates_.empty()) {
        const PlayerId next = candidates_.front();
        candidates_.pop_front();
        if (next == localId_ && strayed_) {
            // Its host had given it up: the session it would host is one nobody else is in. A member above
            // it that takes over may still take it back.
            LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::TryNextHost", "%s",
                   "this machine was stopped past the silence limit when its host went: it takes nobody's "
                   "place");
            continue;
        }
        if (next == localId_)
            return TakeOver();
        const auto member = members_.find(next);
        if (member == members_.end() || member->second.address.empty() || member->second.port == 0)
            continue;
        auto* socket = new QTcpSocket(this);
        Link& link = *Find(AddLink(socket));
        link.target = next;
        link.address = member->second.address + ":" + std::to_string(member->second.port);
        LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::TryNextHost",
               "trying player %u at %s as the new host", next, link.address.c_str());
        socket->connectToHost(QString::fromStdString(member->second.address),
                              static_cast<quint16>(member->second.port));
        return;
    }
    LoseSession();
}

bool PeerSession::WaitFor(const std::function<bool()>& done) {
    TRACE_OP(2, "PeerSession::WaitFor");
    const Duration start = Now();
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || Now() - start >= HandshakeLimit)
            loop.quit();
    });
    poll.start(WaitPollMilliseconds);
    if (!done())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done();
}

// This host's ticks stopped past the away limit: it was the one away. What its members sent meanwhile
// is read first; the silence of those still there counts from now, and a member whose link closed
// meanwhile may have gone on without it.
void PeerSession::Wake() {
    TRACE_OP(2, "PeerSession::Wake");
    const Duration now = Now();
    LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::Wake", "this machine was stopped for %lld s",
           static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(now - lastTick_).count()));
    // Every member has given this host up: none that answers keeps it in the session, and none that
    // does not has left it. A host without members was given up by nobody: it goes on hosting.
    if (now - lastTick_ >= SilenceLimit && !members_.empty()) {
        lastTick_ = now;
        LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::Wake", "%s",
               "stopped past the members' silence limit: they have all given this host up");
        return LoseSession();
    }
    waking_ = true;
    wokeAt_ = lastTick_ = now;
    for (auto& [serial, link] : links_) {
        if (!link->open || link->id == 0)
            continue;
        if (WaitsInSystem(*link->socket))
            link->socket->waitForReadyRead(0);
        ReadFrames(serial);
        if (!link->open)
            continue;
        if (HungUp(*link->socket))
            Drop(*link, "closed while this machine was stopped", End::Lost);
        else
            link->heard = now;
    }
}

void PeerSession::Welcome(Link& link, const std::string& name, int port) {
    TRACE_OP(2, "PeerSession::Welcome");
    link.id = nextId_++;
    link.name = name;
    link.noticeKey = NoticeKey(token_, link.nonce);
    link.held = holdNewcomers_;
    link.pinged = Now();
    LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::Welcome", "player %u joined from %s", link.id,
           link.address.c_str());
    // The join is queued before anything can drop the link, so every leave has its join; the newcomer
    // hears of everyone before any leave that a write below may cause.
    QueueMember(link.id, name, &PeerSession::PlayerJoined);
    QByteArray greeting = WelcomeFrame(link.id, localId_, token_);
    greeting.append(JoinedFrame(localId_, static_cast<int>(ListenPort()), {}, localName_));
    for (const auto& [id, member] : members_)
        greeting.append(JoinedFrame(id, member.port, member.address, member.name));
    members_[link.id] = {name, link.address, port};
    Write(link, greeting);
    Broadcast(JoinedFrame(link.id, port, link.address, name), link.id);
}

bool PeerSession::Write(Link& link, const QByteArray& frame) {
    TRACE_OP(4, "PeerSession::Write");
    if (!link.open)
        return false;
    // A host that went may have left its last frames in the system: a write it answers with a reset
    // would lose them, so they are read first.
    if (!isHost_ && link.serial == hostSerial_ && WaitsInSystem(*link.socket)) {
        link.socket->waitForReadyRead(0);
        if (!link.open || link.socket->state() != QAbstractSocket::ConnectedState)
            return false;
    }
    // A socket closed under the link writes nothing: its close is on its way to the link.
    if (link.socket->state() != QAbstractSocket::ConnectedState)
        return false;
    link.socket->write(frame);
    // Hand what we can to the system now, so the backlog is what the peer has not taken.
    link.socket->flush();
    // The member is dropped as one silent too long is: told so behind its backlog, and aside where it
    // listens, so that it never takes the host for gone and carries on without it.
    if (link.socket->bytesToWrite() > backlogLimit_) {
        Drop(link, "unsent backlog over the limit", End::Dropped);
        return false;
    }
    return true;
}

} // namespace qx
