/*
 * Finds the header of a battle file by reading lines until one equals a marker exactly. Read()
 * leaves the stream just after that line, so the caller can go on with the body.
 */
#include "PbemHeader.h"

#include "Logging.h"

#include <istream>
#include <streambuf>

const char* PbemHeader::LineOf(Kind kind) {
    switch (kind) {
    case Plain:
        return PlainLine;
    case Scrambled:
        return ScrambledLine;
    case ScrambledNoSave:
        return NoSaveLine;
    default:
        return "";
    }
}

PbemHeader::Kind PbemHeader::Of(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line == PlainLine)
        return Plain;
    if (line == ScrambledLine)
        return Scrambled;
    if (line == NoSaveLine)
        return ScrambledNoSave;
    return None;
}

PbemHeader::Kind PbemHeader::Read(std::istream& in) {
    TRACE_OP(2, "PbemHeader::Read");
    std::string line;
    bool tooLong = false;
    while (ReadLine(in, line, &tooLong))
        if (!tooLong) {
            const Kind kind = Of(line);
            if (kind != None)
                return kind;
        }
    return None;
}

bool PbemHeader::ReadLine(std::istream& in, std::string& line, bool* tooLong) {
    line.clear();
    if (tooLong)
        *tooLong = false;
    // The true keeps leading white space, which would otherwise be skipped along with empty lines.
    std::istream::sentry ready(in, true);
    if (!ready)
        return false;
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    bool longer = false;
    // One character more than a line may hold is kept, so that the carriage return of a full line
    // ended by CR LF is still seen as the line's end.
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A last line without a newline still counts as read; failbit is set only when there
            // was nothing at all.
            in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            break;
        }
        any = true;
        if (c == '\n')
            break;
        if (line.size() < LineLimit)
            line.push_back(static_cast<char>(c));
        else
            longer = true;
    }
    if (!longer && !line.empty() && line.back() == '\r')
        line.pop_back();
    // With the limit of 10240, a line of 10239 characters plus CR has already lost the CR and
    // fits; 10240 characters without one are cut to 10239 and reported.
    if (line.size() > LineLimit - 1) {
        longer = true;
        line.resize(LineLimit - 1);
    }
    if (tooLong)
        *tooLong = longer;
    return any;
}
