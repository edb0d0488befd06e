#pragma once
// One frame of the session's wire format: a 32-bit big-endian length of what follows, a type byte and
// the type's payload. Numbers inside payloads are 32-bit big-endian too.
#include <QByteArray>
#include <cstdint>

class QIODevice;

namespace qx {

struct PeerFrame {
    enum Type : std::uint8_t {
        Challenge = 1, // host -> caller: application id, nonce
        Hello = 2,     // caller -> host: a greeting with id 0
        Welcome = 3,   // host -> caller: the caller's id, the host's id, the session token
        Reject = 4,    // host -> caller: why (a byte, then a short text), then the link closes
        Data = 5,      // from, to (0 for all), text
        Joined = 6,    // a member
        Left = 7,      // id
        Ping = 8,
        Pong = 9,
        Rejoin = 10, // member -> the new host after its host went: a greeting with the member's old id
        // host -> where a member listens, beside a link the member has not emptied: the reject's reason
        // (the session ended, or the member was dropped), the member's id, and a keyed hash of both with
        // the member's notice key: a keyed hash, with the session token, of the challenge's nonce that led
        // to its last welcome, which only the host and that member saw
        Notice = 11,
    };
    // What reading the next frame found.
    enum class Read { Incomplete, Frame, Bad };

    // What a hello or a rejoin says: application id (16 bytes), proof (32 bytes: a keyed hash of the
    // challenge's nonce, keyed with the password for a hello, with the session token for a rejoin),
    // id, the sender's listen port, then its name to the end.
    struct Greeting {
        QByteArray application;
        QByteArray proof;
        std::uint32_t id = 0;
        std::uint32_t port = 0;
        QByteArray name;
    };
    // What a Joined frame tells of a member: id, listen port (0 for none), the length of the address and
    // the address (empty for the sender itself: the receiver knows where it reached it), then the name.
    struct Member {
        std::uint32_t id = 0;
        std::uint32_t port = 0;
        QByteArray address;
        QByteArray name;
    };

    static constexpr int UuidSize = 16;
    static constexpr int ProofSize = 32;
    static constexpr std::uint32_t MaxAddressSize = 255;
    // The largest frame, type byte included: a full battle state is far smaller.
    static constexpr std::uint32_t MaxSize = 16u << 20;

    Type type = Ping;
    QByteArray payload;

    static QByteArray Encode(Type type, const QByteArray& payload = {});
    // Takes one whole frame off the device when it is there. A length of 0 or above the limit is Bad
    // before anything of the body has arrived, so a hostile length never makes us buffer it.
    static Read Take(QIODevice& device, std::uint32_t limit, PeerFrame& frame);

    static void AppendNumber(QByteArray& out, std::uint32_t number);
    static QByteArray GreetingPayload(const Greeting& greeting);
    static QByteArray MemberPayload(const Member& member);
    // The number at the offset, false when the payload is too short.
    static bool NumberAt(const QByteArray& in, qsizetype offset, std::uint32_t& number);
    // False for a payload too short for its fields or an address over its limit; the name is not judged.
    static bool ReadGreeting(const QByteArray& payload, Greeting& greeting);
    static bool ReadMember(const QByteArray& payload, Member& member);
};

} // namespace qx
