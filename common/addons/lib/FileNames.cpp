/*
 * Makes a battle title into a file name that keeps within the system's byte limit. BackupStem has
 * CleanTitle work on the title while it is still in the files' code page, converts the result to
 * UTF-8, and lets FittedStem shorten that part alone, so the side and turn stay whole. No state is
 * kept between calls.
 */
#include "FileNames.h"

#include "FileText.h"
#include "Logging.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::string_view Forbidden = "\\/:?\"<>|";
constexpr std::string_view LongestEnding = "-AI.log";
// "~" and eight hexadecimal digits.
constexpr size_t MarkBytes = 9;

// FNV-1a: the same stem gives the same mark in every run, so every backup of a battle shares its stem.
std::uint32_t Digest(std::string_view text) {
    // The cast below keeps a byte above 0x7F from being sign-extended, which would change the
    // hash's upper bits.
    std::uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

// A blank in a name: a blank, a character a name may not hold, or a control, which no name should hold.
bool Blank(char byte) {
    const char32_t letter = filetext::LetterOf(byte);
    return byte == ' ' || Forbidden.find(byte) != std::string_view::npos || letter < 0x20 ||
           (letter >= 0x7F && letter <= 0x9F);
}

} // namespace

namespace filenames {

std::string BackupStem(std::string_view title, std::string_view sideName, int turn) {
    TRACE_OP(1, "filenames::BackupStem");
    char number[16];
    std::snprintf(number, sizeof number, "-T%03d", turn);
    const std::string tail = "-" + std::string(sideName) + number;
    // For side "Axis" and turn 7 the tail is "-Axis-T007", 10 bytes; with the ending's 7, the
    // title may take 238 of the 255.
    const size_t used = tail.size() + LongestEnding.size();
    return FittedStem(filetext::ToUtf8(CleanTitle(title)), MaxBytes > used ? MaxBytes - used : 0) + tail;
}

std::string CleanTitle(std::string_view title) {
    TRACE_OP(1, "filenames::CleanTitle");
    std::string cleaned;
    for (const char byte : title) {
        if (!Blank(byte))
            cleaned += byte;
        else if (!cleaned.empty() && cleaned.back() != ' ')
            cleaned += ' ';
    }
    // The loop lets in no blank at the start and one for each run, so at most one is left to drop.
    if (!cleaned.empty() && cleaned.back() == ' ')
        cleaned.pop_back();
    return cleaned.empty() ? "Untitled" : cleaned;
}

std::string FittedStem(std::string_view stem, size_t room) {
    TRACE_OP(2, "filenames::FittedStem");
    if (stem.size() <= room)
        return std::string(stem);
    // A room of 238 leaves the text at most 229 bytes and the mark its 9.
    const size_t cut = filetext::LetterCut(stem, room > MarkBytes ? room - MarkBytes : 0);
    char mark[MarkBytes + 1];
    std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(Digest(stem)));
    return std::string(stem.substr(0, cut)) + mark;
}

bool HasExtension(std::string_view name, std::string_view extension) {
    TRACE_OP(4, "filenames::HasExtension");
    const size_t dot = name.rfind('.');
    // The lengths are compared first: std::equal counts by the extension alone and could run past
    // the name's end.
    return dot != std::string_view::npos && name.size() - dot - 1 == extension.size() &&
           std::equal(extension.begin(), extension.end(), name.begin() + static_cast<std::ptrdiff_t>(dot) + 1,
                      [](char wanted, char given) {
                          return std::tolower(static_cast<unsigned char>(wanted)) ==
                                 std::tolower(static_cast<unsigned char>(given));
                      });
}

} // namespace filenames
