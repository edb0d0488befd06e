#pragma once
// Names longer than a command line keeps, made of letters of one to four UTF-8 bytes and shifted so that
// the limit falls on every byte of a letter: a name cut there must end on a whole letter.
#include <string>
#include <vector>

namespace test_support {

struct LongName {
    std::string name;
    size_t letterBytes;
};

inline std::vector<LongName> LongNames(size_t limit) {
    std::vector<LongName> names;
    for (const std::string letter : {"e", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        for (size_t shift = 0; shift < letter.size(); ++shift) {
            std::string name(shift, 'n');
            while (name.size() <= limit + 8)
                name += letter;
            names.push_back({name, letter.size()});
        }
    }
    return names;
}

} // namespace test_support
