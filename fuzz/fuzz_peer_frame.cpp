// The frame decoder over a byte stream that arrives in pieces, as a socket hands it over: the first
// input byte sets the size of the pieces. Every frame taken must encode back to the bytes it came from,
// and a Bad length ends the stream as the session closes the link. Every payload also goes through the
// readers of the greeting and member frames.
#include "PeerFrame.h"

#include <QIODevice>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A sequential device whose bytes become readable a piece at a time.
class PieceDevice : public QIODevice {
public:
    explicit PieceDevice(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return visible_ - position_ + QIODevice::bytesAvailable(); }
    void Arrive(qint64 count) { visible_ = std::min<qint64>(bytes_.size(), visible_ + count); }
    bool AllArrived() const { return visible_ == bytes_.size(); }

protected:
    qint64 readData(char* out, qint64 most) override {
        const qint64 count = std::min(most, visible_ - position_);
        if (out && count > 0) // Qt skips bytes by reading them into no buffer
            std::memcpy(out, bytes_.constData() + position_, static_cast<size_t>(count));
        position_ += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 visible_ = 0;
    qint64 position_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const qint64 piece = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    // A small limit lets lengths on both sides of it turn up in small inputs.
    const std::uint32_t limit = 1 + data[0] / 64 * 256;
    PieceDevice device(bytes);
    qint64 consumed = 0;
    for (;;) {
        qx::PeerFrame frame;
        const qx::PeerFrame::Read read = qx::PeerFrame::Take(device, limit, frame);
        if (read == qx::PeerFrame::Read::Bad)
            break;
        if (read == qx::PeerFrame::Read::Incomplete) {
            if (device.AllArrived())
                break;
            device.Arrive(piece);
            continue;
        }
        const QByteArray encoded = qx::PeerFrame::Encode(frame.type, frame.payload);
        if (encoded != bytes.mid(consumed, encoded.size()) || encoded.size() - 4 > qint64(limit))
            std::abort();
        consumed += encoded.size();
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        qx::PeerFrame::NumberAt(frame.payload, 0, from);
        qx::PeerFrame::NumberAt(frame.payload, 4, to);
        // Whatever the type, the readers of greetings and members take any payload; what they read
        // writes back to the same bytes.
        qx::PeerFrame::Greeting greeting;
        if (qx::PeerFrame::ReadGreeting(frame.payload, greeting) &&
            qx::PeerFrame::GreetingPayload(greeting) != frame.payload)
            std::abort();
        qx::PeerFrame::Member member;
        if (qx::PeerFrame::ReadMember(frame.payload, member) &&
            (qx::PeerFrame::MemberPayload(member) != frame.payload ||
             member.address.size() > qsizetype(qx::PeerFrame::MaxAddressSize)))
            std::abort();
    }
    return 0;
}
