/*
 * Checks the parsing rules of the session layer on plain bytes and strings, with no connection
 * made. Address texts go through one table of accepted and refused forms, while frames are read
 * from an in-memory device in place of a socket. The address and member tests fill their output
 * beforehand, so that a refused input can be seen to leave it unchanged.
 */
#include "NetTestSupport.h"

#include <QBuffer>

namespace {

using nettest::PeerFrame;
using nettest::PeerSession;

struct AddressCase {
    std::string text;
    bool valid;
    std::string host;
    int port;
};

TEST(PeerAddressTest, HostAndPortAreSplitOrRefused) {
    // 777 is the default port handed to the parser, so it appears wherever a valid text names
    // none. Several colons without brackets, as in "fe80::1", make the whole text the host; an
    // IPv6 address needs brackets to carry a port.
    const std::vector<AddressCase> cases = {
        {"127.0.0.1", true, "127.0.0.1", 777},
        {"example.org:80", true, "example.org", 80},
        {"host:65535", true, "host", 65535},
        {"[::1]:99", true, "::1", 99},
        {"[::1]", true, "::1", 777},
        {"fe80::1", true, "fe80::1", 777},
        {"", false, "", 0},
        {":80", false, "", 0},
        {"host:", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:8o", false, "", 0},
        {"host:+80", false, "", 0},
        {"[::1", false, "", 0},
        {"[::1]x", false, "", 0},
        {"[]:80", false, "", 0},
        {"two words", false, "", 0},
        {std::string(256, 'a'), false, "", 0},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        PeerSession::HostAddress address{"untouched", 1};
        ASSERT_EQ(PeerSession::ParseHostAddress(c.text, 777, address), c.valid);
        if (c.valid) {
            EXPECT_EQ(address.host, c.host);
            EXPECT_EQ(address.port, c.port);
        } else {
            EXPECT_EQ(address.host, "untouched") << "a refused address leaves the old one";
        }
    }
    // With the refusal of 256 characters above, this fixes the longest accepted host at exactly
    // 255.
    PeerSession::HostAddress longest;
    EXPECT_TRUE(PeerSession::ParseHostAddress(std::string(255, 'a'), 777, longest));
}

TEST(PeerFrameTest, LengthsAreCheckedBeforeTheBodyArrives) {
    QBuffer device;
    device.open(QIODevice::ReadWrite);
    const QByteArray frame = PeerFrame::Encode(PeerFrame::Data, "abc");
    // The length 4 counts the type byte and the three of "abc". The size 8 is given because the
    // literal holds zero bytes, and the literal is split so that "abc" is not read as more hex
    // digits of \x05.
    ASSERT_EQ(frame, QByteArray("\0\0\0\x04\x05"
                                "abc",
                                8));

    // Half a frame waits for the rest; the whole one comes off in one piece.
    device.buffer() = frame.left(6);
    // Replacing the buffer's bytes does not move the read position, so each new content needs a
    // rewind.
    device.seek(0);
    PeerFrame got;
    EXPECT_EQ(PeerFrame::Take(device, PeerFrame::MaxSize, got), PeerFrame::Read::Incomplete);
    // The two extra bytes begin a next frame: they must stay behind, too few even for its length.
    device.buffer() = frame + frame.left(2);
    device.seek(0);
    ASSERT_EQ(PeerFrame::Take(device, PeerFrame::MaxSize, got), PeerFrame::Read::Frame);
    EXPECT_EQ(got.type, PeerFrame::Data);
    EXPECT_EQ(got.payload, "abc");
    EXPECT_EQ(PeerFrame::Take(device, PeerFrame::MaxSize, got), PeerFrame::Read::Incomplete);

    // A zero length and one above the limit are bad from the four length bytes alone.
    for (const QByteArray& header : {QByteArray("\0\0\0\0", 4), QByteArray("\x01\x10\0\0", 4)}) {
        device.buffer() = header;
        device.seek(0);
        EXPECT_EQ(PeerFrame::Take(device, PeerFrame::MaxSize, got), PeerFrame::Read::Bad);
    }
    device.buffer() = frame;
    device.seek(0);
    EXPECT_EQ(PeerFrame::Take(device, 3, got), PeerFrame::Read::Bad) << "the limit counts the type byte";
}

} // namespace

// The address of a member runs by its length: to the payload's very end it leaves an empty name; one byte
// short of its length the frame is refused and the member read before stays.
TEST(PeerFrameTest, AMembersAddressMayEndThePayloadButNotOverrunIt) {
    const PeerFrame::Member member{7, 24642, "127.0.0.1", ""};
    const QByteArray exact = PeerFrame::MemberPayload(member);
    // The name is empty, so the nine characters of the address end the payload at byte 21.
    ASSERT_EQ(exact.size(), 12 + 9);
    // The old values are not empty, so the empty name read below proves that it was overwritten.
    PeerFrame::Member read{1, 2, "old", "kept"};
    ASSERT_TRUE(PeerFrame::ReadMember(exact, read));
    EXPECT_EQ(read.id, 7u);
    EXPECT_EQ(read.port, 24642u);
    EXPECT_EQ(read.address, "127.0.0.1");
    EXPECT_TRUE(read.name.isEmpty());
    PeerFrame::Member untouched{1, 2, "old", "kept"};
    // Of the nine address bytes announced, only eight are left.
    EXPECT_FALSE(PeerFrame::ReadMember(exact.chopped(1), untouched));
    EXPECT_EQ(untouched.id, 1u);
    EXPECT_EQ(untouched.address, "old");
    EXPECT_EQ(untouched.name, "kept");
}
