#include "PeerSession.h"

#include "Logging.h"
#include "PeerFrame.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace qx {

const QUuid PeerSession::ApplicationId{"{BA974635-69E1-11D2-8298-444553540000}"};

namespace {

// Nothing before the welcome is longer than a hello with the longest name.
constexpr std::uint32_t HandshakeFrameLimit = 1024;
constexpr int NonceSize = 32;
constexpr int ProofSize = 32;
constexpr int UuidSize = 16;
constexpr int TickMilliseconds = 1000;
constexpr int WaitPollMilliseconds = 20;

// Why a host refuses a join: the first byte of its reject.
enum RejectReason : std::uint8_t { WrongApplication = 1, WrongPassword = 2, BadName = 3 };

WaitClock::Duration Now() {
    return TheWaitClock().Now();
}

QByteArray Proof(const QByteArray& password, const QUuid& application, const QByteArray& nonce) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(application.toRfc4122());
    mac.addData(nonce);
    return mac.result();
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

QByteArray NumberPayload(std::uint32_t number) {
    QByteArray payload;
    PeerFrame::AppendNumber(payload, number);
    return payload;
}

QByteArray MemberPayload(PeerSession::PlayerId id, const std::string& name) {
    QByteArray payload = NumberPayload(id);
    payload.append(name.data(), static_cast<qsizetype>(name.size()));
    return payload;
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
    localId_ = 0;
    nextId_ = HostId + 1;
    members_.clear();
    texts_.clear();
    names_.clear();
    ids_.clear();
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
    QByteArray hello = application_.toRfc4122();
    hello.append(Proof(password_, application_, link->nonce));
    hello.append(localName_.data(), static_cast<qsizetype>(localName_.size()));
    Write(*link, PeerFrame::Encode(PeerFrame::Hello, hello));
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
        return false;
    }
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

void PeerSession::Drop(Link& link, const char* reason) {
    TRACE_OP(2, "PeerSession::Drop");
    if (!link.open)
        return;
    LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::Drop", "link with %s closed: %s", link.address.c_str(),
           reason);
    Retire(link, false);
    if (link.id == 0)
        return;
    if (!isHost_) {
        HostLost();
        return;
    }
    QueueMember(link.id, link.name, &PeerSession::PlayerLeft);
    const QByteArray left = PeerFrame::Encode(PeerFrame::Left, NumberPayload(link.id));
    for (auto& [serial, other] : links_)
        if (other->open && other->id != 0)
            Write(*other, left);
}

bool PeerSession::EnumHosts(const std::string& address) {
    TRACE_OP(1, "PeerSession::EnumHosts");
    if (!initialized_ || !CreateHostAddress(address)) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::EnumHosts", "Failed Creating Host Address: %s",
               initialized_ ? "bad address" : "not initialized");
        return false;
    }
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
        return;
    case PeerFrame::Welcome:
        if (!link.hello || link.id != 0 || !PeerFrame::NumberAt(payload, 0, id) || id <= HostId)
            return Drop(link, "unexpected welcome");
        link.id = HostId;
        link.pinged = Now();
        localId_ = id;
        return;
    case PeerFrame::Reject:
        LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::HandleAtCaller", "join refused by %s",
               link.address.c_str());
        return Drop(link, "join refused");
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
    case PeerFrame::Joined:
        if (!PeerFrame::NumberAt(payload, 0, id) || id == 0 || id == localId_ || members_.count(id) ||
            !ValidName(payload.mid(4)))
            return Drop(link, "bad join frame");
        members_[id] = payload.mid(4).toStdString();
        return QueueMember(id, members_[id], &PeerSession::PlayerJoined);
    case PeerFrame::Left:
        if (!PeerFrame::NumberAt(payload, 0, id) || payload.size() != 4)
            return Drop(link, "bad leave frame");
        if (const auto member = members_.find(id); member != members_.end()) {
            const std::string name = member->second;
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
    if (frame.type == PeerFrame::Hello) {
        if (link.hello || link.id != 0)
            return Drop(link, "second hello");
        link.hello = true;
        if (payload.size() < UuidSize + ProofSize)
            return Drop(link, "short hello");
        if (QUuid::fromRfc4122(QByteArrayView(payload).first(UuidSize)) != application_)
            return Refuse(link, WrongApplication, "another program");
        if (!SameBytes(payload.mid(UuidSize, ProofSize), Proof(password_, application_, link.nonce)))
            return Refuse(link, WrongPassword, "wrong password");
        const QByteArray name = payload.mid(UuidSize + ProofSize);
        if (!ValidName(name))
            return Refuse(link, BadName, "bad name");
        return Welcome(link, name.toStdString());
    }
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
    nextId_ = HostId + 1;
    ticker_->start();
    LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::Host", "hosting \"%s\" on port %d", sessionName.c_str(),
           Port());
    return true;
}

void PeerSession::HostLost() {
    TRACE_OP(2, "PeerSession::HostLost");
    localId_ = 0;
    const auto members = std::move(members_);
    members_.clear();
    for (const auto& [id, name] : members)
        QueueMember(id, name, &PeerSession::PlayerLeft);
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

void PeerSession::OnDisconnected(std::uint64_t serial) {
    TRACE_OP(2, "PeerSession::OnDisconnected");
    // What the peer sent before it went is still buffered: it comes before the leave.
    ReadFrames(serial);
    if (Link* link = Find(serial))
        Drop(*link, "closed by the other end");
}

void PeerSession::OnNewConnection() {
    TRACE_OP(2, "PeerSession::OnNewConnection");
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        const auto joining = std::count_if(links_.begin(), links_.end(), [](const auto& entry) {
            return entry.second->open && entry.second->id == 0;
        });
        if (joining >= MaxJoining) {
            // Strangers that only connect must not tie up the host: each holds a link for the handshake.
            LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::OnNewConnection", "refused join from %s: %s",
                   socket->peerAddress().toString().toStdString().c_str(), "too many joining at once");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const std::uint64_t serial = AddLink(socket);
        Link& link = *Find(serial);
        link.address = socket->peerAddress().toString().toStdString();
        link.nonce.resize(NonceSize);
        QRandomGenerator::system()->generate(link.nonce.begin(), link.nonce.end());
        Write(link, PeerFrame::Encode(PeerFrame::Challenge, application_.toRfc4122() + link.nonce));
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
    if (!isHost_) {
        const auto member = members_.find(id);
        return member == members_.end() ? std::string() : member->second;
    }
    for (const auto& [serial, link] : links_)
        if (link->open && link->id == id)
            return link->name;
    return {};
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
            if (isHost_)
                HandleAtHost(*link, frame);
            else
                HandleAtCaller(*link, frame);
            break;
        }
    }
}

void PeerSession::Refuse(Link& link, std::uint8_t reason, const char* why) {
    TRACE_OP(2, "PeerSession::Refuse");
    LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::Refuse", "refused join from %s: %s",
           link.address.c_str(), why);
    Write(link, PeerFrame::Encode(PeerFrame::Reject, QByteArray(1, static_cast<char>(reason))));
    if (link.open)
        Retire(link, true);
}

void PeerSession::Relay(Link& link, const PeerFrame& frame) {
    TRACE_OP(4, "PeerSession::Relay");
    std::uint32_t to = 0;
    if (!PeerFrame::NumberAt(frame.payload, 4, to) || frame.payload.indexOf('\0', 8) >= 0)
        return Drop(link, "bad data frame");
    const PlayerId from = link.id;
    const QByteArray text = frame.payload.mid(8);
    if (to == 0 || to == HostId) {
        texts_.push_back({from, text.toStdString()});
        Post(&PeerSession::Received);
    }
    if (to == HostId || to == from)
        return;
    const QByteArray stamped = DataFrame(from, to, text);
    for (auto& [serial, other] : links_)
        if (other->open && other->id != 0 && other->id != from && (to == 0 || to == other->id))
            Write(*other, stamped);
}

void PeerSession::Retire(Link& link, bool graceful) {
    TRACE_OP(2, "PeerSession::Retire");
    link.open = false;
    QTcpSocket* socket = link.socket;
    socket->disconnect(this);
    if (graceful) {
        // The reject still goes out; a peer that never reads it is cut off with the handshake's time.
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
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    bool sent = false;
    if (isHost_) {
        const QByteArray frame = DataFrame(HostId, to, bytes);
        for (auto& [serial, link] : links_)
            if (link->open && link->id != 0 && (to == 0 || to == link->id))
                sent = Write(*link, frame) || sent;
        sent = sent || to == 0;
    } else if (Link* link = Find(hostSerial_); link && link->open && link->id != 0 && to != localId_) {
        sent = Write(*link, DataFrame(localId_, to, bytes));
    }
    if (!sent)
        LOG_AT(LOG_ERROR, false, ERROR, 0, "PeerSession::Send", "Failed sending data: %s", "no such member");
    return sent;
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

void PeerSession::Sweep() {
    TRACE_OP(3, "PeerSession::Sweep");
    sweepPosted_ = false;
    std::erase_if(links_, [](const auto& entry) { return !entry.second->open; });
}

void PeerSession::Tick() {
    TRACE_OP(3, "PeerSession::Tick");
    const Duration now = Now();
    for (auto& [serial, link] : links_) {
        if (!link->open)
            continue;
        if (link->id == 0) {
            if (now - link->opened >= HandshakeLimit) {
                if (isHost_)
                    LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerSession::Tick", "refused join from %s: %s",
                           link->address.c_str(), "no hello in time");
                Drop(*link, "handshake not finished in time");
            }
        } else if (now - link->heard >= SilenceLimit) {
            Drop(*link, "silent too long");
        } else if (now - link->pinged >= PingInterval) {
            link->pinged = now;
            Write(*link, PeerFrame::Encode(PeerFrame::Ping));
        }
    }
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

void PeerSession::Welcome(Link& link, const std::string& name) {
    TRACE_OP(2, "PeerSession::Welcome");
    link.id = nextId_++;
    link.name = name;
    link.pinged = Now();
    LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerSession::Welcome", "player %u joined from %s", link.id,
           link.address.c_str());
    // The join is queued before anything can drop the link, so every leave has its join; the newcomer
    // hears of everyone before any leave that a write below may cause.
    QueueMember(link.id, name, &PeerSession::PlayerJoined);
    QByteArray greeting = PeerFrame::Encode(PeerFrame::Welcome, NumberPayload(link.id));
    greeting.append(PeerFrame::Encode(PeerFrame::Joined, MemberPayload(HostId, localName_)));
    for (const auto& [serial, other] : links_)
        if (other->open && other->id != 0 && other.get() != &link)
            greeting.append(PeerFrame::Encode(PeerFrame::Joined, MemberPayload(other->id, other->name)));
    Write(link, greeting);
    const QByteArray joined = PeerFrame::Encode(PeerFrame::Joined, MemberPayload(link.id, name));
    for (auto& [serial, other] : links_)
        if (other->open && other->id != 0 && other.get() != &link)
            Write(*other, joined);
}

bool PeerSession::Write(Link& link, const QByteArray& frame) {
    TRACE_OP(4, "PeerSession::Write");
    if (!link.open)
        return false;
    link.socket->write(frame);
    // Hand what we can to the system now, so the backlog is what the peer has not taken.
    link.socket->flush();
    if (link.socket->bytesToWrite() > backlogLimit_) {
        Drop(link, "unsent backlog over the limit");
        return false;
    }
    return true;
}

} // namespace qx
