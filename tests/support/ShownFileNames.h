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

} // namespace test_support
