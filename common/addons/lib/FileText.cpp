#include "FileText.h"

#include "Logging.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// The letters of bytes 0x80 to 0x9F; the five bytes the code page leaves free stand for themselves, as the
// system's own conversion has them, so that every byte reads and writes back as it was.
constexpr std::array<char32_t, 32> High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t Invalid = 0xFFFFFFFF;

// The byte that holds the letter; -1 when the code page has none.
int ByteOf(char32_t letter) {
    if (letter < 0x80 || (letter >= 0xA0 && letter <= 0xFF))
        return static_cast<int>(letter);
    for (size_t at = 0; at < High.size(); ++at)
        if (High[at] == letter)
            return static_cast<int>(0x80 + at);
    return -1;
}

void PutUtf8(char32_t letter, std::string& out) {
    if (letter < 0x80) {
        out += static_cast<char>(letter);
    } else if (letter < 0x800) {
        out += static_cast<char>(0xC0 | (letter >> 6));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (letter >> 12));
        out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    }
}

// The smallest letter of each length of sequence: a smaller one is written longer than it need be.
constexpr std::array<char32_t, 5> Shortest = {0, 0, 0x80, 0x800, 0x10000};

// The letter that begins at the offset and the offset after it; a broken, overlong or surrogate sequence
// is one Invalid byte.
char32_t NextLetter(std::string_view utf8, size_t& at) {
    const auto byte = [&utf8](size_t i) { return static_cast<std::uint8_t>(utf8[i]); };
    const std::uint8_t lead = byte(at);
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    if (length == 0 || at + static_cast<size_t>(length) > utf8.size()) {
        ++at;
        return Invalid;
    }
    char32_t letter = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + static_cast<size_t>(i)) & 0xC0) != 0x80) {
            ++at;
            return Invalid;
        }
        letter = (letter << 6) | (byte(at + static_cast<size_t>(i)) & 0x3F);
    }
    if (letter < Shortest[static_cast<size_t>(length)] || (letter >= 0xD800 && letter <= 0xDFFF) ||
        letter > 0x10FFFF) {
        ++at;
        return Invalid;
    }
    at += static_cast<size_t>(length);
    return letter;
}

// The letters besides the controls that act on the text around them rather than show: the format marks,
// the line and paragraph separators, and the letters that show nothing of their own (the combining
// grapheme joiner, the Hangul fillers, the Khmer inherent vowels, the Mongolian and the other variation
// selectors), with which one name could pass for another.
constexpr std::array<std::pair<char32_t, char32_t>, 28> Unshown = {
    {{0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
     {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
     {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
     {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},
     {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
     {0xE0001, 0xE0001}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF}}};

bool Acts(char32_t letter) {
    if (letter < 0x20 || (letter >= 0x7F && letter <= 0x9F))
        return true;
    return std::any_of(Unshown.begin(), Unshown.end(), [letter](const std::pair<char32_t, char32_t>& range) {
        return letter >= range.first && letter <= range.second;
    });
}

// The text as ShownUtf8 gives it, each letter that acts as its number in angle brackets but those of kept.
std::string WithActingLettersNamed(std::string_view text, std::string_view kept) {
    const std::string utf8 = filetext::ShownUtf8(text);
    std::string shown;
    shown.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const size_t begin = at;
        const char32_t letter = NextLetter(utf8, at);
        if (!Acts(letter) ||
            (letter < 0x80 && kept.find(static_cast<char>(letter)) != std::string_view::npos)) {
            shown.append(utf8, begin, at - begin);
            continue;
        }
        char number[16];
        std::snprintf(number, sizeof number, "<U+%04X>", static_cast<unsigned>(letter));
        shown += number;
    }
    return shown;
}

// Untraced: the log converts its lines through here.
void PutCodePageAsUtf8(std::string_view text, std::string& utf8) {
    for (const char c : text)
        PutUtf8(filetext::LetterOf(c), utf8);
}

std::string CodePageToUtf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size() * 2);
    PutCodePageAsUtf8(text, utf8);
    return utf8;
}

} // namespace

namespace filetext {

std::string FirstUnheld(std::string_view utf8) {
    TRACE_OP(2, "filetext::FirstUnheld");
    for (size_t at = 0; at < utf8.size();) {
        const size_t begin = at;
        if (ByteOf(NextLetter(utf8, at)) < 0)
            return std::string(utf8.substr(begin, at - begin));
    }
    return "";
}

std::string FromUtf8(std::string_view utf8) {
    TRACE_OP(2, "filetext::FromUtf8");
    std::string text;
    text.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const int byte = ByteOf(NextLetter(utf8, at));
        text += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return text;
}

bool Holds(char32_t letter) {
    TRACE_OP(4, "filetext::Holds");
    return ByteOf(letter) >= 0;
}

size_t LetterCut(std::string_view utf8, size_t most) {
    if (most >= utf8.size())
        return utf8.size();
    // A letter has at most three bytes after its first: a longer run of them is no UTF-8, cut anywhere.
    size_t cut = most;
    while (cut > 0 && most - cut < 3 && (static_cast<std::uint8_t>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return (static_cast<std::uint8_t>(utf8[cut]) & 0xC0) == 0x80 ? most : cut;
}

char32_t LetterOf(char byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    return b >= 0x80 && b < 0xA0 ? High[b - 0x80] : char32_t{b};
}

std::string ShownName(std::string_view name) {
    TRACE_OP(2, "filetext::ShownName");
    return WithActingLettersNamed(name, "");
}

std::string ShownOnTerminal(std::string_view text) {
    return WithActingLettersNamed(text, "\n\t");
}

std::string ShownText(std::string_view text) {
    TRACE_OP(4, "filetext::ShownText");
    return WithActingLettersNamed(text, "\n\r\t");
}

// A path joins names of two kinds: the system's, in UTF-8 (the home folder, a name picked in a dialog), and
// the data files', in their code page. Each name between the separators is decided on its own, so that one
// name in the code page leaves the letters of the others as they are. No UTF-8 letter holds a separator's
// byte: a cut there never falls inside a letter.
std::string ShownUtf8(std::string_view text) {
    if (WholeUtf8(text))
        return std::string(text);
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find_first_of("/\\", at), text.size());
        const std::string_view name = text.substr(at, end - at);
        if (WholeUtf8(name))
            utf8 += name;
        else
            PutCodePageAsUtf8(name, utf8);
        if (end < text.size())
            utf8 += text[end];
        at = end + 1;
    }
    return utf8;
}

std::string ToUtf8(std::string_view text) {
    TRACE_OP(4, "filetext::ToUtf8");
    return CodePageToUtf8(text);
}

bool WholeUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();)
        if (NextLetter(text, at) == Invalid)
            return false;
    return true;
}

} // namespace filetext
