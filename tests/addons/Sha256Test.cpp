/*
 * Checks SHA-256, and the HMAC and PBKDF2 functions based on it, against published digests
 * compared as lowercase hex text. The one-call Sha256Of also serves as the reference for the
 * incremental path, where Add takes pieces and Finish gives the digest.
 */
#include "Sha256.h"

#include <gtest/gtest.h>
#include <string>

using qx::HexText;

// FIPS 180-4 examples and the million-'a' message.
TEST(Sha256, KnownDigests) {
    EXPECT_EQ(HexText(qx::Sha256Of("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(HexText(qx::Sha256Of("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HexText(qx::Sha256Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    qx::Sha256 million;
    const std::string chunk(1000, 'a');
    // As 1000 = 15 * 64 + 40, pieces end inside a block and the rest must be carried into the next
    // Add.
    for (int i = 0; i < 1000; ++i)
        million.Add(chunk);
    EXPECT_EQ(HexText(million.Finish()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Lengths around the 56- and 64-byte block edges digest as one piece or byte by byte alike.
TEST(Sha256, PiecesDigestAsTheWhole) {
    // Padding takes at least 9 bytes, a marker and an 8-byte length: 55 + 9 = 64 still fits one
    // block, 56 needs a second, and 119 and 120 repeat this one block later.
    for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u}) {
        const std::string text(length, 'x');
        qx::Sha256 bytes;
        for (const char c : text)
            bytes.Add(std::string_view(&c, 1));
        EXPECT_EQ(HexText(bytes.Finish()), HexText(qx::Sha256Of(text))) << length;
    }
}

// RFC 4231 test cases 1 and 2, and 6 (a key longer than a block).
TEST(Sha256, Hmac) {
    EXPECT_EQ(HexText(qx::HmacSha256(std::string(20, '\x0b'), "Hi There")),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(HexText(qx::HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // The 131 bytes exceed the 64-byte block, so HMAC uses the key's 32-byte digest in its place.
    EXPECT_EQ(HexText(qx::HmacSha256(std::string(131, '\xaa'),
                                     "Test Using Larger Than Block-Size Key - Hash Key First")),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

// RFC 7914 section 11 (PBKDF2-HMAC-SHA256 vectors), first 32 bytes.
TEST(Sha256, Pbkdf2) {
    EXPECT_EQ(HexText(qx::Pbkdf2Sha256("passwd", "salt", 1)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    // A count of 2 combines two chained HMAC rounds by XOR, which a count of 1 cannot show.
    EXPECT_EQ(HexText(qx::Pbkdf2Sha256("password", "salt", 2)),
              "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
}
