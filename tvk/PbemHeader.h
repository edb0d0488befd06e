#pragma once
// The marker lines of a play-by-e-mail or hot-seat battle file and the reading of its header,
// shared by the file's reader and the file-selection dialog's preview. Qt-free.
//
// Lines are taken as a mail program may have passed them on: one trailing carriage return is dropped
// from every line before it is compared, and text before the header (the mail around the file) is
// skipped. A line of LineLimit characters or more is never a header.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

struct PbemHeader {
    enum Kind { None, Plain, Scrambled, ScrambledNoSave };

    static constexpr const char* PlainLine = "----- PEM Header -----";
    static constexpr const char* ScrambledLine = "----- PEMX Header -----";
    static constexpr const char* NoSaveLine = "----- PEMY Header -----";
    static constexpr const char* MiddleLine = "----- PEM Middle -----";
    static constexpr const char* TrailerLine = "----- PEM Trailer -----";
    // The readers' line limit: a line holds at most LineLimit - 1 characters.
    static constexpr std::size_t LineLimit = 10240;

    // The header a line is, after one trailing carriage return is dropped; None for any other line.
    static Kind Of(std::string_view line);
    // A PEMX or PEMY file: its passwords and its battle are scrambled.
    static bool IsScrambled(Kind kind) { return kind == Scrambled || kind == ScrambledNoSave; }
    // The header line a kind is written as; empty for None.
    static const char* LineOf(Kind kind);

    // Reads one line up to its newline, which is consumed, and drops one trailing carriage return.
    // The line keeps at most LineLimit - 1 characters; the rest of a longer line is consumed and
    // tooLong set. False, with the line empty, when the stream had nothing left to read.
    static bool ReadLine(std::istream& in, std::string& line, bool* tooLong = nullptr);
    // Reads lines until one is a header and returns it; None when the stream ends first.
    static Kind Read(std::istream& in);
};
