#pragma once
// Names of files whose letters act rather than show, or show nothing, and how a window's title shows them:
// each such letter as its number, the name's other letters as they are.
#include <string>
#include <vector>

namespace test_support {

struct ShownFileName {
    std::string stem;  // of the file's name
    std::string shown; // in the title
};

inline std::vector<ShownFileName> ShownFileNames() {
    return {
        {"a\xE2\x80\xAEgnp", "a<U+202E>gnp"},
        {"b\rc", "b<U+000D>c"},
        {"d\x01"
         "e",
         "d<U+0001>e"},
        {"\xE3\x85\xA4x", "<U+3164>x"},
        {"y\xEF\xB8\x8F", "y<U+FE0F>"},
        {"jos\xC3\xA9", "jos\xC3\xA9"},
    };
}

// Names whose letters would act on a terminal, and how a line the programs print shows them: the names of
// the windows' titles, a carriage return before an escape sequence that colours the terminal, the bell,
// backspace and a title-setting sequence, and a long accented name, which prints as it is.
inline std::vector<ShownFileName> TerminalNames() {
    std::vector<ShownFileName> names = ShownFileNames();
    names.push_back({"gone\r\x1b[31mred", "gone<U+000D><U+001B>[31mred"});
    names.push_back({"b\a\bc\x1b]0;t\x07", "b<U+0007><U+0008>c<U+001B>]0;t<U+0007>"});
    std::string accented;
    for (int i = 0; i < 40; ++i)
        accented += "\xC3\xA9t\xC3\xA9 \xC3\xBC\xE2\x82\xAC ";
    names.push_back({accented + "fin", accented + "fin"});
    return names;
}

// The bytes of a printed text that act on a terminal rather than show, each as its number: the controls
// but the line end and the tab, in one byte or as UTF-8's letters 0x80 to 0x9F. Empty when there is none.
inline std::string ActingBytes(const std::string& printed) {
    std::string acting;
    for (size_t at = 0; at < printed.size(); ++at) {
        const auto byte = static_cast<unsigned char>(printed[at]);
        const bool c1 = byte == 0xC2 && at + 1 < printed.size() &&
                        static_cast<unsigned char>(printed[at + 1]) >= 0x80 &&
                        static_cast<unsigned char>(printed[at + 1]) <= 0x9F;
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F || c1)
            acting += "<" + std::to_string(c1 ? static_cast<unsigned char>(printed[at + 1]) : byte) + ">";
    }
    return acting;
}

} // namespace test_support
