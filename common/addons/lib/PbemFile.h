#pragma once
// The play-by-e-mail and hot-seat turn file (.bte, .btt) as text, free of windows so that it can be
// tested and fuzzed alone:
//   [mail text]  lines before the header are passed over
//   header       "----- PEM Header -----" plain, "----- PEMX Header -----" scrambled, "----- PEMY Header
//                -----" scrambled and no file save
//   2 lines      scrambled files only: the passwords of side 0 and side 1
//   side line    the replay flag (0 or 1) and the side that opens the file
//   battle       the saved battle, a line of the file per line
//   "----- PEM Middle -----"
//   recording    the turn's recording log (action messages each closed by "|")
//   "----- PEM Trailer -----"
// In a scrambled file every line from the passwords to the last recording line, the middle line
// aside, passes through the line scrambler, whose key runs on from line to line. Every line is read
// without one trailing carriage return, so a file that went through a mail program with CR LF line
// ends reads, and seeds, as the one that was written.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace pbem {

// A line of this many characters or more does not read, and the writer refuses it.
inline constexpr size_t MaxLine = 10240;

inline constexpr std::string_view PlainHeader = "----- PEM Header -----";
inline constexpr std::string_view ScrambledHeader = "----- PEMX Header -----";
inline constexpr std::string_view NoSaveHeader = "----- PEMY Header -----";
inline constexpr std::string_view MiddleLine = "----- PEM Middle -----";
inline constexpr std::string_view TrailerLine = "----- PEM Trailer -----";

enum class Header {
    None,           // not a header line
    Plain,          // PEM
    Scrambled,      // PEMX
    ScrambledNoSave // PEMY: scrambled, and the game forbids saving
};

// The line without one trailing carriage return.
std::string_view WithoutCR(std::string_view line);

// The PbemHeader reader: which header the line is, compared exactly once one trailing carriage return
// is gone. The file-selection dialog and the turn-file reader both ask this.
Header PbemHeader(std::string_view line);
inline bool IsScrambled(Header header) {
    return header == Header::Scrambled || header == Header::ScrambledNoSave;
}
// The header's line; empty for None.
std::string_view HeaderText(Header header);

enum class LineRead {
    Line,   // a line was read
    End,    // the input ended before a line began
    TooLong // the line holds MaxLine characters or more; the rest of it was passed over
};
// One line without its newline and one trailing carriage return. The last line of a file needs no
// newline.
LineRead ReadLine(std::istream& in, std::string& line);

// The sum of a line's characters as signed 8-bit numbers, added to a running sum: the seed of the
// random generator is the sum over the battle lines, unscrambled.
uint32_t AddLineSum(uint32_t sum, std::string_view line);

// ---- Passwords ----
// A password line holds "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and hash in hexadecimal), so
// that the opponent who unscrambles the file learns nothing of a password used elsewhere; an empty
// line is no password. A line of another form is a password as the original layout kept it, in clear.
inline constexpr int PasswordIterations = 20000;
// 16 bytes from the system's random source, in hexadecimal.
std::string NewSalt();
// The line for a password; empty for an empty password.
std::string PasswordLine(std::string_view password, std::string_view salt,
                         int iterations = PasswordIterations);
bool PasswordMatches(std::string_view line, std::string_view entered);

// ---- The whole file ----
struct TurnFile {
    Header header = Header::Plain;
    std::string passwords[2]; // the password lines, unscrambled
    int replay = 0;           // 1: the file carries a turn the receiver has not seen
    int side = 0;             // the side that opens the file
    std::vector<std::string> battle;
    std::vector<std::string> recording;
    uint32_t seed = 0; // the sum over the battle lines, unscrambled (AddLineSum)
};

// Reads a turn file; scrambled lines are unscrambled with the key. False with the reason, naming the
// file's line where there is one, when the file does not read: no header, a missing password or side
// line, a side line that is not "0|1 0|1", a line of MaxLine characters or more, no middle line or no
// trailer line. The file is then left as it was; the header found, when asked for, is given either way.
// Undecoded, when asked for, tells a file refused at its side line, the first line the key unscrambles:
// only there can a wrong key show; a file cut short is refused at a missing line, whatever its key.
bool ReadTurnFile(std::istream& in, std::string_view key, TurnFile& file, std::string& error,
                  Header* found = nullptr, bool* undecoded = nullptr);

// Writes a turn file, scrambling with the key when the header asks for it (a plain file takes no key).
// Refuses, before writing anything, with the reason: a line of MaxLine characters or more, a line that
// holds a line break, and a line that would read back as the middle or trailer line. False also when
// the stream fails.
bool WriteTurnFile(std::ostream& out, const TurnFile& file, std::string_view key, std::string& error);

// A text as lines: split at each newline, one trailing carriage return dropped from each; a last line
// without a newline counts, an empty text gives none.
std::vector<std::string> SplitLines(std::string_view text);

// Reads lines until one is a header, which it returns, the input left at the line after it; None when
// the input ends first. A line too long to read is never a header.
Header FindHeader(std::istream& in);

// ---- The file-selection preview ----
struct Preview {
    Header header = Header::None;
    std::string title;    // the battle's title (line 2 of the battle); empty for a scrambled file
    std::string lastTurn; // the text after the last blank of the battle's third line
};
// Reads the header and, for a plain file, the battle's title and last turn. False when the input
// holds no header.
bool ReadPreview(std::istream& in, Preview& preview);

} // namespace pbem
