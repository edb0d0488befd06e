#pragma once
// Names on the command line, read by the game and the editors alike. Names longer than a command line
// keeps, made of letters of one to four UTF-8 bytes and shifted so that the limit falls on every byte of a
// letter: a name cut there must end on a whole letter. Each comes plain, with blanks and with a carriage
// return, the last two in the quotes the joined command line puts around them: the quotes come off before
// the cut, and the carriage return is the name's own.
#include "CommandLine.h"

#include <string>
#include <vector>

namespace test_support {

struct LongName {
    std::string name; // as given
    std::string line; // as the joined command line holds it
    size_t letterBytes;
};

inline std::vector<LongName> LongNames(size_t limit) {
    std::vector<LongName> names;
    for (const std::string letter : {"e", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        for (const std::string lead : {"", "My Battle ", "a\rb"}) {
            for (size_t shift = 0; shift < letter.size(); ++shift) {
                std::string name = std::string(shift, 'n') + lead;
                while (name.size() <= limit + 8)
                    name += letter;
                names.push_back({name, commandline::JoinArguments({name}), letter.size()});
            }
        }
    }
    return names;
}

// The rest of a command line after its switches and the name the game and the editors read from it.
struct NameLine {
    std::string line;
    std::string name;
};

inline std::vector<NameLine> NameLines() {
    return {
        {"a.scn", "a.scn"},
        {"\"My Battle.btl\"", "My Battle.btl"},
        {"'a b.scn'", "a b.scn"},
        {"\"\xC3\xA9t\xC3\xA9.scn\"", "\xC3\xA9t\xC3\xA9.scn"},
        // An opening quote without its close comes off alone: the letter at the end is the name's.
        {"\"My Battle.btl", "My Battle.btl"},
        {"\"\xC3\xA9", "\xC3\xA9"},
        {"'a.scn\"", "a.scn\""},
        {"\"", ""},
        // A carriage return inside a name is the name's own; only the one that ends the line goes.
        {"a\rb.scn", "a\rb.scn"},
        {"\"a\rb c.scn\"", "a\rb c.scn"},
        {"\"a b.scn\r\"", "a b.scn\r"},
        {"a.scn\r\nmore", "a.scn"},
        {"\"a b.scn\"\r", "a b.scn"},
    };
}

// Names given as one argument each: the joined command line gives every one back as it was.
inline std::vector<std::string> ArgumentNames() {
    return {"a.scn",
            "My Battle.btl",
            "a\tb.scn",
            "a\rb.scn",
            "ab.scn\r",
            "\rab.scn",
            "\"a.scn\"",
            "'a b.scn",
            "\"",
            "'",
            "\xC3\xA9 \xE2\x82\xAC.scn"};
}

} // namespace test_support
