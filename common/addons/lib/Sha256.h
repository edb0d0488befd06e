#pragma once
// SHA-256 (FIPS 180-4), HMAC-SHA256 (RFC 2104) and PBKDF2-HMAC-SHA256 (RFC 8018) over byte strings, for
// the play-by-e-mail password lines: the standard library has none, and the support library may use
// nothing else.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

using Sha256Digest = std::array<uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    void Add(std::string_view bytes);
    void Add(const uint8_t* bytes, size_t count);
    // The digest of everything added; the object is spent afterwards.
    Sha256Digest Finish();

private:
    void Block(const uint8_t* block);

    uint32_t state_[8];
    uint8_t buffer_[64];
    size_t buffered_ = 0;
    uint64_t length_ = 0; // bytes added
};

Sha256Digest Sha256Of(std::string_view bytes);
Sha256Digest HmacSha256(std::string_view key, std::string_view message);
// The first 32 bytes of PBKDF2 with HMAC-SHA256 (one block).
Sha256Digest Pbkdf2Sha256(std::string_view password, std::string_view salt, int iterations);
// Lower-case hexadecimal, two digits a byte.
std::string HexText(const uint8_t* bytes, size_t count);
inline std::string HexText(const Sha256Digest& digest) {
    return HexText(digest.data(), digest.size());
}

} // namespace qx
