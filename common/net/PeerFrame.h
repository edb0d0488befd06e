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
        Hello = 2,     // caller -> host: application id, proof of the password, name
        Welcome = 3,   // host -> caller: the caller's id
        Reject = 4,    // host -> caller: why, then the link closes
        Data = 5,      // from, to (0 for all), text
        Joined = 6,    // id, name
        Left = 7,      // id
        Ping = 8,
        Pong = 9,
    };
    // What reading the next frame found.
    enum class Read { Incomplete, Frame, Bad };

    // The largest frame, type byte included: a full battle state is far smaller.
    static constexpr std::uint32_t MaxSize = 16u << 20;

    Type type = Ping;
    QByteArray payload;

    static QByteArray Encode(Type type, const QByteArray& payload = {});
    // Takes one whole frame off the device when it is there. A length of 0 or above the limit is Bad
    // before anything of the body has arrived, so a hostile length never makes us buffer it.
    static Read Take(QIODevice& device, std::uint32_t limit, PeerFrame& frame);

    static void AppendNumber(QByteArray& out, std::uint32_t number);
    // The number at the offset, false when the payload is too short.
    static bool NumberAt(const QByteArray& in, qsizetype offset, std::uint32_t& number);
};

} // namespace qx
