#include "TextScrambler.h"

#include "Logging.h"

#include <cstring>

namespace {

constexpr int FirstPrintable = 32;
constexpr int LastPrintable = 126;
constexpr int PrintableCount = 95;

// Control characters, DEL and every byte from 128 up pass unchanged and take no key character, so an
// encoded line never gains a line break and decodes to what was written.
bool Scrambled(char c) {
    const int code = static_cast<signed char>(c);
    return code >= FirstPrintable && code <= LastPrintable;
}

} // namespace

char* TextScrambler::Decode(char* line) {
    if (!line || key_.Length() == 0)
        return line;
    for (char* p = line; *p; ++p) {
        if (!Scrambled(*p))
            continue;
        const int shifted = *p - NextKeyChar();
        const int plain = shifted >= FirstPrintable
                              ? shifted
                              : LastPrintable - (FirstPrintable - 1 - shifted) % PrintableCount;
        *p = static_cast<char>(plain);
    }
    return line;
}

const char* TextScrambler::Encode(const char* line) {
    if (!line || key_.Length() == 0)
        return line;
    const int length = static_cast<int>(std::strlen(line));
    if (size_ < length + 1) {
        buffer_ = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
        size_ = length + 1;
    }
    for (int i = 0; i < length; ++i) {
        const char c = line[i];
        if (!Scrambled(c)) {
            buffer_[static_cast<size_t>(i)] = c;
            continue;
        }
        const int shifted = c + NextKeyChar();
        const int coded = shifted <= LastPrintable
                              ? shifted
                              : (shifted - LastPrintable - 1) % PrintableCount + FirstPrintable;
        buffer_[static_cast<size_t>(i)] = static_cast<char>(coded);
    }
    buffer_[static_cast<size_t>(length)] = '\0';
    return buffer_.get();
}

// Key bytes count as 0..255: a byte from 128 up read as a negative shift would push characters out of
// the printable range and they could not be decoded.
int TextScrambler::NextKeyChar() {
    const auto c = static_cast<unsigned char>(key_.c_str()[position_]);
    ++position_;
    if (c != 0)
        return c == '_' ? 96 : c;
    position_ = 0;
    return 0;
}

void TextScrambler::SetKey(const char* key) {
    TRACE_OP(1, "TextScrambler::SetKey");
    key_ = key;
    position_ = 0;
}
