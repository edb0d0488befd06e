#include "PeerFarewell.h"

#include "Logging.h"
#include "SocketPeek.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <linux/sockios.h>
#include <set>
#include <sys/ioctl.h>
#include <utility>

namespace qx {

namespace {

constexpr int PollMilliseconds = 20;

// Whether the peer's system has acknowledged every byte written: it holds them for its program.
bool AllTaken(QTcpSocket& socket) {
    int held = 0;
    const qintptr descriptor = socket.socketDescriptor();
    return socket.bytesToWrite() == 0 && descriptor >= 0 &&
           ::ioctl(static_cast<int>(descriptor), SIOCOUTQ, &held) == 0 && held == 0;
}

} // namespace

PeerFarewell::PeerFarewell(QObject* owner) : QObject(owner), poll_(new QTimer(this)) {
    TRACE_OP(1, "PeerFarewell::PeerFarewell");
    poll_->setInterval(PollMilliseconds);
    connect(poll_, &QTimer::timeout, this, &PeerFarewell::Check);
}

void PeerFarewell::Arm() {
    if (!poll_->isActive())
        poll_->start();
}

// A member's link through cuts the member's other words: it has read the end behind everything the host
// sent before it. A word aside that its system took goes alone: the link still brings the member what the
// host sent before the end, and the word only tells it, as it wakes, to wait for that and look for no new
// host. Cutting the link then would cost it the last of the battle.
void PeerFarewell::Check() {
    TRACE_OP(4, "PeerFarewell::Check");
    const Duration now = TheWaitClock().Now();
    std::set<std::uint64_t> read;
    for (Word& word : words_) {
        if (read.count(word.member))
            continue;
        if (Through(word)) {
            word.over = true;
            if (!word.notice)
                read.insert(word.member);
        } else if (now >= word.until) {
            LOG_AT(LOG_ERROR, false, WARNING, 0, "PeerFarewell::Check",
                   "%s did not take its last word in time", word.label.c_str());
            word.over = true;
        }
    }
    std::erase_if(words_, [&read](const Word& word) {
        if (!word.over && !read.count(word.member))
            return false;
        word.socket->abort();
        word.socket->deleteLater();
        return true;
    });
    if (words_.empty())
        poll_->stop();
}

void PeerFarewell::Drain(std::uint64_t member, QTcpSocket* link, Duration until) {
    TRACE_OP(2, "PeerFarewell::Drain");
    link->setParent(this);
    Word word;
    word.member = member;
    word.socket = link;
    word.label = "the link with " + link->peerAddress().toString().toStdString();
    word.until = until;
    words_.push_back(std::move(word));
    Arm();
}

// The program's window is gone by now: the event loop has only the words to move on.
void PeerFarewell::Finish() {
    TRACE_OP(1, "PeerFarewell::Finish");
    PeerFarewell& farewell = Instance();
    if (!farewell.Pending())
        return;
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&farewell, &loop] {
        if (!farewell.Pending())
            loop.quit();
    });
    poll.start(PollMilliseconds);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    LOG_AT(LOG_ENGINE, false, INFO, 0, "PeerFarewell::Finish", "%s",
           "the last words of the network session are through");
}

PeerFarewell& PeerFarewell::Instance() {
    static PeerFarewell* instance = nullptr;
    if (!instance) {
        instance = new PeerFarewell(QCoreApplication::instance());
        QObject::connect(instance, &QObject::destroyed, [] { instance = nullptr; });
    }
    return *instance;
}

void PeerFarewell::Notice(std::uint64_t member, const std::string& label, const std::string& address,
                          int port, const QByteArray& frame, Duration until) {
    TRACE_OP(2, "PeerFarewell::Notice");
    auto* socket = new QTcpSocket(this);
    Word word;
    word.member = member;
    word.socket = socket;
    word.notice = true;
    word.label = label;
    word.frame = frame;
    word.until = until;
    words_.push_back(std::move(word));
    socket->connectToHost(QString::fromStdString(address), static_cast<quint16>(port));
    Arm();
}

bool PeerFarewell::Through(Word& word) {
    TRACE_OP(4, "PeerFarewell::Through");
    QTcpSocket& socket = *word.socket;
    const auto state = socket.state();
    if (word.notice) {
        if (state == QAbstractSocket::UnconnectedState) {
            LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerFarewell::Through", "%s: nobody listens there any more",
                   word.label.c_str());
            return true;
        }
        if (state != QAbstractSocket::ConnectedState)
            return false;
        if (!word.frame.isEmpty()) {
            socket.write(std::exchange(word.frame, {}));
            socket.flush();
        }
        if (!AllTaken(socket))
            return false;
        LOG_AT(LOG_ERROR, false, NOTICE, 0, "PeerFarewell::Through", "%s: taken", word.label.c_str());
        return true;
    }
    if (state != QAbstractSocket::ConnectedState)
        return true;
    if (socket.bytesToWrite() > 0) {
        socket.flush();
        return false;
    }
    // What the member sends is read and let go: a close with its bytes unread would reset the link, and
    // the member would lose what it had still to read.
    if (!word.shut && socket.socketDescriptor() >= 0)
        ::shutdown(static_cast<int>(socket.socketDescriptor()), SHUT_WR);
    word.shut = true;
    socket.readAll();
    return ClosedByPeer(socket);
}

} // namespace qx
