/*
 * Computes SHA-256 incrementally and builds the keyed and iterated forms on top of it. Add
 * collects input in a 64-byte buffer and passes each full buffer to Block, which folds it into the
 * eight state words; Finish pads through the same Add and writes the state out. HmacSha256 runs
 * two such hashes, one over the other's digest, and Pbkdf2Sha256 chains HmacSha256 calls. A hash
 * object serves one message: Finish leaves the padding mixed into its state.
 */
#include "Sha256.h"

#include <algorithm>
#include <cstring>

namespace qx {

namespace {

constexpr uint32_t RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The count must lie between 1 and 31: a count of 0 would shift left by 32, which is undefined for
// a 32-bit value.
constexpr uint32_t Rotate(uint32_t value, int bits) {
    return (value >> bits) | (value << (32 - bits));
}

} // namespace

Sha256::Sha256()
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19},
      buffer_{} {}

void Sha256::Add(std::string_view bytes) {
    Add(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Between calls buffered_ stays below 64, as a full buffer is hashed and emptied at once. With 60
// bytes waiting, an Add of 10 takes 4, runs Block, then keeps the other 6.
void Sha256::Add(const uint8_t* bytes, size_t count) {
    length_ += count;
    while (count > 0) {
        const size_t take = std::min(count, sizeof buffer_ - buffered_);
        std::memcpy(buffer_ + buffered_, bytes, take);
        buffered_ += take;
        bytes += take;
        count -= take;
        if (buffered_ == sizeof buffer_) {
            Block(buffer_);
            buffered_ = 0;
        }
    }
}

void Sha256::Block(const uint8_t* block) {
    uint32_t w[64];
    // Words are read with the high byte first, whatever the byte order of the machine.
    for (int i = 0; i < 16; ++i)
        w[i] = static_cast<uint32_t>(block[4 * i]) << 24 | static_cast<uint32_t>(block[4 * i + 1]) << 16 |
               static_cast<uint32_t>(block[4 * i + 2]) << 8 | block[4 * i + 3];
    // Stretches the 16 message words to 64, each from words 2, 7, 15 and 16 places back; sums wrap
    // modulo 2^32 as the algorithm requires.
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t s1 = Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25);
        const uint32_t choice = (e & f) ^ (~e & g);
        const uint32_t t1 = h + s1 + choice + RoundConstants[i] + w[i];
        const uint32_t s0 = Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22);
        const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = s0 + majority;
        // The shift runs from h down to a so that each variable takes its neighbour's old value; e
        // must use d before d is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
}

Sha256Digest Sha256::Finish() {
    // Taken before the padding, because Add counts the padding bytes into length_ too.
    const uint64_t bits = length_ * 8;
    const uint8_t one = 0x80;
    Add(&one, 1);
    const uint8_t zero = 0;
    // Stops 8 bytes short of a full block to leave room for the length. A 3-byte message gets 0x80
    // and 52 zeros; a 60-byte one fills its block with 3 zeros and needs 56 more in the next.
    while (buffered_ != 56)
        Add(&zero, 1);
    uint8_t tail[8];
    for (int i = 0; i < 8; ++i)
        tail[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    // These 8 bytes, high byte first, fill the buffer to 64, so Add runs the last Block before the
    // state is read.
    Add(tail, 8);
    Sha256Digest digest{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            digest[static_cast<size_t>(4 * i + j)] = static_cast<uint8_t>(state_[i] >> (24 - 8 * j));
    return digest;
}

Sha256Digest Sha256Of(std::string_view bytes) {
    Sha256 hash;
    hash.Add(bytes);
    return hash.Finish();
}

Sha256Digest HmacSha256(std::string_view key, std::string_view message) {
    uint8_t block[64] = {};
    // A key over 64 bytes is replaced by its 32-byte digest; a shorter one keeps the zeros of the
    // block behind it, and one of exactly 64 is used as it is.
    if (key.size() > sizeof block) {
        const Sha256Digest shortened = Sha256Of(key);
        std::memcpy(block, shortened.data(), shortened.size());
    } else {
        std::memcpy(block, key.data(), key.size());
    }
    uint8_t inner[64];
    uint8_t outer[64];
    for (size_t i = 0; i < sizeof block; ++i) {
        inner[i] = block[i] ^ 0x36;
        outer[i] = block[i] ^ 0x5c;
    }
    Sha256 first;
    first.Add(inner, sizeof inner);
    first.Add(message);
    const Sha256Digest innerDigest = first.Finish();
    Sha256 second;
    second.Add(outer, sizeof outer);
    second.Add(innerDigest.data(), innerDigest.size());
    return second.Finish();
}

Sha256Digest Pbkdf2Sha256(std::string_view password, std::string_view salt, int iterations) {
    std::string first(salt);
    // Appends the block number 1 as four bytes, high byte first. The explicit length is needed
    // because the text starts with zero bytes, which would otherwise end it at once.
    first += std::string("\0\0\0\1", 4);
    Sha256Digest u = HmacSha256(password, first);
    Sha256Digest result = u;
    // Starts at 1 because the HMAC above is the first iteration: a count of 3 gives u1 ^ u2 ^ u3.
    for (int i = 1; i < iterations; ++i) {
        u = HmacSha256(password, std::string_view(reinterpret_cast<const char*>(u.data()), u.size()));
        for (size_t j = 0; j < result.size(); ++j)
            result[j] ^= u[j];
    }
    return result;
}

std::string HexText(const uint8_t* bytes, size_t count) {
    static const char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // The high half comes first, so 0xaf becomes "af".
        text += Digits[bytes[i] >> 4];
        text += Digits[bytes[i] & 0xf];
    }
    return text;
}

} // namespace qx
