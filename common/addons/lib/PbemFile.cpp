/*
 * Turns a play-by-e-mail file into a TurnFile and back, a line at a time. ReadTurnFile passes over
 * mail text up to a header, then decodes passwords, side line, battle and recording in that order.
 * WriteTurnFile must encode the same lines in the same order, because one scrambler's key runs on
 * through them all. Marker lines stay outside the scrambler on both sides. ReadLine sets the line
 * rules for every reader here, and the password functions make and check the text held in the
 * password lines.
 */
#include "PbemFile.h"

#include "Sha256.h"
#include "TextScrambler.h"

#include <istream>
#include <ostream>
#include <random>

namespace pbem {

namespace {

constexpr std::string_view PasswordPrefix = "pbkdf2-sha256$";
// A hostile file must not make the check run for minutes.
constexpr int MostIterations = 1000000;
// Counted in hexadecimal digits, so a salt of up to 64 bytes is accepted.
constexpr size_t MostSaltDigits = 128;

std::string LineText(int line) {
    return "line " + std::to_string(line);
}

// Takes lower-case digits only and refuses an empty text, so a password line with an empty salt or
// hash never matches.
bool IsHex(std::string_view text) {
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return !text.empty();
}

// The replay flag and the side, each 0 or 1, blanks around them allowed.
bool ParseSideLine(const std::string& line, int& replay, int& side) {
    size_t at = 0;
    auto blanks = [&]() {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
    };
    // Reads one digit, which must be followed by a blank or the end of the line: "1 0" gives
    // replay 1 and side 0, while "10" is refused. A refused line may already have set replay, so
    // the caller passes fields of a TurnFile it can throw away.
    auto bit = [&](int& value) {
        blanks();
        if (at >= line.size() || (line[at] != '0' && line[at] != '1'))
            return false;
        value = line[at++] - '0';
        return at >= line.size() || line[at] == ' ' || line[at] == '\t';
    };
    if (!bit(replay) || !bit(side))
        return false;
    blanks();
    return at == line.size();
}

// The lines of a file being read, counted from 1, unscrambled as the key runs on.
class LineSource {
public:
    LineSource(std::istream& in, std::string& error) : in_(in), error_(error) {}

    // The next line as the file holds it; false with the reason when there is none or it is too long.
    bool Next(std::string& line, const char* missing) {
        const LineRead read = ReadLine(in_, line);
        ++number_;
        if (read == LineRead::End) {
            error_ = std::string(missing) + ": the file ends at " + LineText(number_);
            return false;
        }
        if (read == LineRead::TooLong) {
            error_ = LineText(number_) + " holds " + std::to_string(MaxLine) + " characters or more";
            return false;
        }
        return true;
    }
    int Number() const { return number_; }
    // For lines the caller reads itself with ReadLine, so that mail text before the header counts
    // in later error messages.
    void Count() { ++number_; }

private:
    std::istream& in_;
    std::string& error_;
    int number_ = 0;
};

// Works in place and leaves the string's size alone, so it relies on the scrambler giving one
// character for each it takes.
void Decode(TextScrambler& scrambler, std::string& line) {
    scrambler.Decode(line.data());
}

std::string Encode(TextScrambler& scrambler, const std::string& line) {
    return scrambler.Encode(line.c_str());
}

// The reason a line cannot go into a turn file; empty when it can.
std::string LineFault(const std::string& line, const char* part, size_t index) {
    const std::string where = std::string(part) + " line " + std::to_string(index + 1);
    // The same limit as ReadLine's, so a line is refused here rather than when the receiver reads
    // it.
    if (line.size() >= MaxLine)
        return where + " holds " + std::to_string(line.size()) + " characters; a turn file's lines must be " +
               "shorter than " + std::to_string(MaxLine);
    // A newline would split the line in two, and a carriage return at its end would be dropped on
    // reading; either would shift or change what is read back.
    if (line.find_first_of("\r\n") != std::string::npos)
        return where + " holds a line break";
    // Encode hands over a C string, which would end at the NUL and lose the rest of the line.
    if (line.find('\0') != std::string::npos)
        return where + " holds a NUL character";
    return "";
}

} // namespace

std::string_view WithoutCR(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

Header PbemHeader(std::string_view line) {
    // ReadLine has already dropped one carriage return, so a header read from a stream may end in
    // two and still be recognised.
    line = WithoutCR(line);
    if (line == PlainHeader)
        return Header::Plain;
    if (line == ScrambledHeader)
        return Header::Scrambled;
    if (line == NoSaveHeader)
        return Header::ScrambledNoSave;
    return Header::None;
}

std::string_view HeaderText(Header header) {
    switch (header) {
    case Header::Plain:
        return PlainHeader;
    case Header::Scrambled:
        return ScrambledHeader;
    case Header::ScrambledNoSave:
        return NoSaveHeader;
    default:
        return {};
    }
}

LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // The true keeps leading blanks, which belong to the line. The sentry also fails on a stream
    // already at its end, which is how the call after an unterminated last line reports End.
    const std::istream::sentry sentry(in, true);
    if (!sentry)
        return LineRead::End;
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    bool tooLong = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading straight from the buffer bypasses the stream's own state, so the end has to
            // be recorded by hand.
            in.setstate(std::ios::eofbit);
            break;
        }
        any = true;
        if (c == '\n')
            break;
        // One character past the limit is kept, for the carriage return that may end the line.
        if (line.size() <= MaxLine)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    if (!any) {
        in.setstate(std::ios::failbit);
        return LineRead::End;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // With MaxLine at 10240, a line of 10239 characters and a carriage return still reads, but
    // 10240 characters are too many with or without one. The loop has consumed the whole line
    // either way, so the next call starts on a fresh line.
    return tooLong || line.size() >= MaxLine ? LineRead::TooLong : LineRead::Line;
}

uint32_t AddLineSum(uint32_t sum, std::string_view line) {
    for (const char c : line)
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    return sum;
}

std::string NewSalt() {
    std::random_device device;
    uint8_t bytes[16];
    // Four draws of 32 bits fill the 16 bytes, the lowest byte of each draw first.
    for (size_t i = 0; i < sizeof bytes; i += 4) {
        const uint32_t value = device();
        for (size_t j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<uint8_t>(value >> (8 * j));
    }
    return qx::HexText(bytes, sizeof bytes);
}

std::string PasswordLine(std::string_view password, std::string_view salt, int iterations) {
    if (password.empty())
        return "";
    // The salt goes into the hash as its hexadecimal text, not as decoded bytes, and
    // PasswordMatches does the same; changing one alone would make every stored line fail.
    // Iterations must lie in 1 to MostIterations, or the line will never match.
    return std::string(PasswordPrefix) + std::to_string(iterations) + "$" + std::string(salt) + "$" +
           qx::HexText(qx::Pbkdf2Sha256(password, salt, iterations));
}

bool PasswordMatches(std::string_view line, std::string_view entered) {
    if (line.substr(0, PasswordPrefix.size()) != PasswordPrefix)
        return line == entered; // the original layout's password, in clear
    std::string_view rest = line.substr(PasswordPrefix.size());
    const size_t first = rest.find('$');
    if (first == std::string_view::npos)
        return false;
    const std::string_view count = rest.substr(0, first);
    rest.remove_prefix(first + 1);
    const size_t second = rest.find('$');
    if (second == std::string_view::npos)
        return false;
    const std::string_view salt = rest.substr(0, second);
    const std::string_view hash = rest.substr(second + 1);
    // Seven digits are enough for MostIterations and cannot overflow the int below. The hash must
    // have 64 digits, the 32 bytes of SHA-256, because the comparison indexes it by the computed
    // text's length. Anything after a further "$" falls into the hash and fails IsHex.
    if (count.empty() || count.size() > 7 || salt.size() > MostSaltDigits || !IsHex(salt) ||
        hash.size() != 64 || !IsHex(hash))
        return false;
    int iterations = 0;
    for (const char c : count) {
        if (c < '0' || c > '9')
            return false;
        iterations = iterations * 10 + (c - '0');
    }
    if (iterations < 1 || iterations > MostIterations)
        return false;
    const std::string computed = qx::HexText(qx::Pbkdf2Sha256(entered, salt, iterations));
    // Gathers the differences of all digits instead of stopping at the first, so the loop's length
    // does not depend on where they differ.
    unsigned difference = 0;
    for (size_t i = 0; i < computed.size(); ++i)
        difference |= static_cast<unsigned>(computed[i] ^ hash[i]);
    return difference == 0;
}

bool ReadTurnFile(std::istream& in, std::string_view key, TurnFile& file, std::string& error, Header* found,
                  bool* undecoded) {
    // Everything is read into this local and moved to the caller's file only after the trailer
    // line, which leaves that file untouched on every failure.
    TurnFile read;
    if (found)
        *found = Header::None;
    if (undecoded)
        *undecoded = false;
    LineSource lines(in, error);
    std::string line;
    for (;;) {
        const LineRead result = ReadLine(in, line);
        lines.Count();
        if (result == LineRead::End) {
            // The failed read was counted too, hence the minus one.
            error = "no turn-file header in the file's " + std::to_string(lines.Number() - 1) + " lines";
            return false;
        }
        // Mail text before the header may be of any length.
        if (result == LineRead::Line && (read.header = PbemHeader(line)) != Header::None)
            break;
    }
    if (found)
        *found = read.header;
    TextScrambler scrambler;
    scrambler.SetKey(IsScrambled(read.header) ? std::string(key).c_str() : "");
    if (IsScrambled(read.header)) {
        // The passwords must be decoded even when nobody needs them, because the key for the side
        // line continues from where they leave it.
        for (std::string& password : read.passwords) {
            if (!lines.Next(password, "a password line is missing"))
                return false;
            Decode(scrambler, password);
        }
    }
    if (!lines.Next(line, "the side line is missing"))
        return false;
    Decode(scrambler, line);
    if (!ParseSideLine(line, read.replay, read.side)) {
        if (undecoded)
            *undecoded = true;
        error =
            "the side line (" + LineText(lines.Number()) + ") is not a replay flag and a side, each 0 or 1";
        return false;
    }
    for (;;) {
        if (!lines.Next(line, "no middle line after the battle"))
            return false;
        // Compared before decoding, since the writer puts this line in unscrambled. Decoding it
        // would also move the key on and garble the recording.
        if (line == MiddleLine)
            break;
        Decode(scrambler, line);
        // Summed once unscrambled: the scrambled characters depend on where the key stands, which moves
        // with the password and side lines before the battle, and a save and a read must draw alike.
        read.seed = AddLineSum(read.seed, line);
        read.battle.push_back(line);
    }
    for (;;) {
        if (!lines.Next(line, "no trailer line after the recording"))
            return false;
        if (line == TrailerLine)
            break;
        Decode(scrambler, line);
        read.recording.push_back(line);
    }
    file = std::move(read);
    return true;
}

bool WriteTurnFile(std::ostream& out, const TurnFile& file, std::string_view key, std::string& error) {
    if (file.header == Header::None) {
        error = "no header chosen for the turn file";
        return false;
    }
    if ((file.replay != 0 && file.replay != 1) || (file.side != 0 && file.side != 1)) {
        error = "the replay flag and the side must each be 0 or 1";
        return false;
    }
    const bool scrambled = IsScrambled(file.header);
    // A plain file has no password lines, so its passwords are neither checked nor written.
    for (int side = 0; side < 2 && scrambled; ++side)
        if (std::string fault = LineFault(file.passwords[side], "password", static_cast<size_t>(side));
            !fault.empty()) {
            error = fault;
            return false;
        }
    for (size_t i = 0; i < file.battle.size(); ++i)
        if (std::string fault = LineFault(file.battle[i], "battle", i); !fault.empty()) {
            error = fault;
            return false;
        }
    for (size_t i = 0; i < file.recording.size(); ++i)
        if (std::string fault = LineFault(file.recording[i], "recording", i); !fault.empty()) {
            error = fault;
            return false;
        }
    TextScrambler scrambler;
    scrambler.SetKey(scrambled ? std::string(key).c_str() : "");
    std::vector<std::string> lines;
    // The six are the header, two passwords, the side line, the middle line and the trailer line.
    lines.reserve(file.battle.size() + file.recording.size() + 6);
    lines.emplace_back(HeaderText(file.header));
    if (scrambled)
        for (const std::string& password : file.passwords)
            lines.push_back(Encode(scrambler, password));
    lines.push_back(Encode(scrambler, std::to_string(file.replay) + " " + std::to_string(file.side)));
    for (size_t i = 0; i < file.battle.size(); ++i) {
        lines.push_back(Encode(scrambler, file.battle[i]));
        // The encoded text is what counts, because the reader looks for the marker before it
        // decodes. A battle line equal to the trailer line is fine, as only the middle line ends
        // the battle.
        if (lines.back() == MiddleLine) {
            error = "battle line " + std::to_string(i + 1) + " would read back as the middle line";
            return false;
        }
    }
    lines.emplace_back(MiddleLine);
    for (size_t i = 0; i < file.recording.size(); ++i) {
        lines.push_back(Encode(scrambler, file.recording[i]));
        if (lines.back() == TrailerLine) {
            error = "recording line " + std::to_string(i + 1) + " would read back as the trailer line";
            return false;
        }
    }
    lines.emplace_back(TrailerLine);
    // Output begins only now, when every line has been composed and accepted, so a refusal leaves
    // the stream untouched.
    for (const std::string& line : lines)
        out << line << '\n';
    // A stream that fails stays failed, so one test after the loop covers all the writes.
    if (!out) {
        error = "the turn file could not be written";
        return false;
    }
    return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    // A final newline leaves nothing behind it and adds no empty line: "a\r\nb\n" gives "a" and
    // "b", while "a\n\n" gives "a" and an empty line.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = end == std::string_view::npos ? text : text.substr(0, end);
        lines.emplace_back(WithoutCR(line));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

Header FindHeader(std::istream& in) {
    std::string line;
    for (;;) {
        const LineRead result = ReadLine(in, line);
        if (result == LineRead::End)
            return Header::None;
        if (result == LineRead::Line && PbemHeader(line) != Header::None)
            return PbemHeader(line);
    }
}

bool ReadPreview(std::istream& in, Preview& preview) {
    preview = Preview();
    preview.header = FindHeader(in);
    if (preview.header == Header::None)
        return false;
    // Without the key only the header can be told, so title and last turn stay empty.
    if (IsScrambled(preview.header))
        return true;
    // The side line, the format version, the title, the date line.
    std::string lines[4];
    // A file that ends early, or has a line too long, still counts as found; title and last turn
    // then both stay empty, even if the title itself was read.
    for (std::string& text : lines)
        if (ReadLine(in, text) != LineRead::Line)
            return true;
    preview.title = lines[2];
    const size_t blank = lines[3].find_last_of(' ');
    // A date line ending in " 12" gives "12"; one without a blank is taken whole.
    preview.lastTurn = blank == std::string::npos ? lines[3] : lines[3].substr(blank + 1);
    return true;
}

} // namespace pbem
