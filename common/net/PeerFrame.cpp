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
    AppendNumber(frame, static_cast<std::uint32_t>(payload.size() + 1));
    frame.append(static_cast<char>(type));
    frame.append(payload);
    return frame;
}

bool PeerFrame::NumberAt(const QByteArray& in, qsizetype offset, std::uint32_t& number) {
    if (offset < 0 || in.size() - offset < 4)
        return false;
    number = qFromBigEndian<std::uint32_t>(in.constData() + offset);
    return true;
}

PeerFrame::Read PeerFrame::Take(QIODevice& device, std::uint32_t limit, PeerFrame& frame) {
    TRACE_OP(4, "PeerFrame::Take");
    char header[4];
    if (device.peek(header, 4) < 4)
        return Read::Incomplete;
    const auto length = qFromBigEndian<std::uint32_t>(header);
    if (length == 0 || length > limit)
        return Read::Bad;
    if (device.bytesAvailable() < 4 + static_cast<qint64>(length))
        return Read::Incomplete;
    device.skip(4);
    char type = 0;
    device.getChar(&type);
    frame.type = static_cast<Type>(static_cast<std::uint8_t>(type));
    frame.payload = device.read(length - 1);
    return Read::Frame;
}

} // namespace qx
