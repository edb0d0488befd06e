#pragma once
// The last words of a host whose session is over here, or who dropped a member: each member's link with
// the end written to it, and the words given aside where a member listens whose system had no room for
// what its link held. They outlive the session that gave them, on the event loop. A member's link goes on
// until the member has taken every byte of it and closed its end; that cuts its word aside too, which it
// no longer needs. A word aside goes on until the member's system took it or refused it (no program
// listens any more), and the link goes on behind it: the word tells a member that wakes of the end, the
// link brings it what came before the end. A member stopped for less than the silence limit is still in
// the session and must have both when it wakes, so each word has that long and the handshake's time
// besides, and is given up then. A program that ends waits for them (Finish).
#include "WaitClock.h"

#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

class QTcpSocket;
class QTimer;

namespace qx {

class PeerFarewell : public QObject {
    Q_OBJECT
public:
    using Duration = WaitClock::Duration;

    // The process's farewells, owned by the application object.
    static PeerFarewell& Instance();

    // A member to bid farewell: the key its words share.
    std::uint64_t NewMember() { return nextMember_++; }
    // The member's link, its last frame written: its frames go out and what the member sends is read and
    // let go, until the member closes its end. The farewell takes the socket.
    void Drain(std::uint64_t member, QTcpSocket* link, Duration until);
    // A frame for where the member listens; the label names it in the log.
    void Notice(std::uint64_t member, const std::string& label, const std::string& address, int port,
                const QByteArray& frame, Duration until);
    // Words still on their way.
    bool Pending() const { return !words_.empty(); }
    // Runs the event loop until every word is through or its bound passed: for a program whose window is
    // gone.
    static void Finish();

private:
    struct Word {
        std::uint64_t member = 0;
        QTcpSocket* socket = nullptr;
        bool notice = false;
        std::string label;
        QByteArray frame;  // a notice's, until written
        bool shut = false; // a link's sending shut behind its last frame
        bool over = false; // through, or given up at its bound
        Duration until{};
    };

    explicit PeerFarewell(QObject* owner);
    void Arm();
    void Check();
    // Whether the word is through: taken by the member, or no longer deliverable.
    bool Through(Word& word);

    QTimer* poll_ = nullptr;
    std::uint64_t nextMember_ = 1;
    std::vector<Word> words_;
};

} // namespace qx
