/*
 * Turns typed payloads, greetings and member records into bytes for a link and back. Encode wraps
 * a payload for sending; Take cuts the next frame out of the receiving device, and the readers
 * parse what it carried. No state is kept between calls: an unfinished frame stays in the device
 * until a later Take.
 */
#include "PeerFrame.h"

#include "Logging.h"

#include <QIODevice>
#include <QtEndian>

namespace qx {

void PeerFrame::AppendNumber(QByteArray& out, std::uint32_t number) {
    char bytes[4];
    qToBigEndian(number, bytes);
    out.append(bytes, 4);
}

QByteArray PeerFrame::Encode(Type type, const QByteArray& payload) {
    TRACE_OP(4, "PeerFrame::Encode");
    QByteArray frame;
    frame.reserve(5 + payload.size());
    // The length counts the type byte but not itself: a 3-byte payload writes 4, and 8 bytes go
    // out in all.
    AppendNumber(frame, static_cast<std::uint32_t>(payload.size() + 1));
    frame.append(static_cast<char>(type));
    frame.append(payload);
    return frame;
}

QByteArray PeerFrame::GreetingPayload(const Greeting& greeting) {
    TRACE_OP(4, "PeerFrame::GreetingPayload");
    // Neither field carries a length, so they must be exactly 16 and 32 bytes: ReadGreeting
    // expects the id at offset 48.
    QByteArray payload = greeting.application + greeting.proof;
    AppendNumber(payload, greeting.id);
    AppendNumber(payload, greeting.port);
    payload.append(greeting.name);
    return payload;
}

QByteArray PeerFrame::MemberPayload(const Member& member) {
    TRACE_OP(4, "PeerFrame::MemberPayload");
    QByteArray payload;
    AppendNumber(payload, member.id);
    AppendNumber(payload, member.port);
    AppendNumber(payload, static_cast<std::uint32_t>(member.address.size()));
    payload.append(member.address);
    payload.append(member.name);
    return payload;
}

bool PeerFrame::NumberAt(const QByteArray& in, qsizetype offset, std::uint32_t& number) {
    if (offset < 0 || in.size() - offset < 4)
        return false;
    number = qFromBigEndian<std::uint32_t>(in.constData() + offset);
    return true;
}

bool PeerFrame::ReadGreeting(const QByteArray& payload, Greeting& greeting) {
    TRACE_OP(4, "PeerFrame::ReadGreeting");
    constexpr qsizetype Fixed = UuidSize + ProofSize;
    Greeting read;
    // A port readable at 52 proves 56 bytes are there, so the cuts below stay in range; exactly 56
    // leaves an empty name.
    if (!NumberAt(payload, Fixed, read.id) || !NumberAt(payload, Fixed + 4, read.port))
        return false;
    read.application = payload.first(UuidSize);
    read.proof = payload.mid(UuidSize, ProofSize);
    read.name = payload.mid(Fixed + 8);
    greeting = std::move(read);
    return true;
}

bool PeerFrame::ReadMember(const QByteArray& payload, Member& member) {
    TRACE_OP(4, "PeerFrame::ReadMember");
    Member read;
    std::uint32_t length = 0;
    // Order matters: the read at 8 proves 12 bytes exist before 12 is subtracted.
    if (!NumberAt(payload, 0, read.id) || !NumberAt(payload, 4, read.port) || !NumberAt(payload, 8, length) ||
        length > MaxAddressSize || payload.size() - 12 < static_cast<qsizetype>(length))
        return false;
    read.address = payload.mid(12, length);
    read.name = payload.mid(12 + length);
    member = std::move(read);
    return true;
}

PeerFrame::Read PeerFrame::Take(QIODevice& device, std::uint32_t limit, PeerFrame& frame) {
    TRACE_OP(4, "PeerFrame::Take");
    // Peeking consumes nothing, so after Incomplete the next call finds the same header again.
    char header[4];
    // A socket closed under its link has nothing more to give.
    if (!device.isReadable() || device.peek(header, 4) < 4)
        return Read::Incomplete;
    const auto length = qFromBigEndian<std::uint32_t>(header);
    if (length == 0 || length > limit)
        return Read::Bad;
    if (device.bytesAvailable() < 4 + static_cast<qint64>(length))
        return Read::Incomplete;
    device.skip(4);
    char type = 0;
    device.getChar(&type);
    // An unknown type passes through unchecked; the receiver's switch must judge it.
    frame.type = static_cast<Type>(static_cast<std::uint8_t>(type));
    frame.payload = device.read(length - 1);
    return Read::Frame;
}

} // namespace qx
