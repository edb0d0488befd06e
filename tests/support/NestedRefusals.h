#pragma once
// Scenarios whose map, order of battle, parameter data or A/I file, or whose sub-map's base map, is
// missing or damaged: made from the demo scenario with the line that names the file changed. The game and
// the scenario editor refuse each in one box that names the scenario, then the file that did not read and
// why; never the scenario's own line, which is right.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct NestedRefusal {
    const char* what;
    int line;          // the demo scenario's line that names the file, from 1
    const char* named; // what the line names instead
    // Written under the home folder first: path, text.
    std::vector<std::pair<std::string, std::string>> files;
    // What the box says after "<scenario> could not be read.\n": the home folder's path stands before it.
    std::string said;
};

inline std::vector<NestedRefusal> NestedRefusals() {
    const std::string missing = " could not be opened.\nThere is no file of that name.";
    return {
        {"a sub-map whose base map is missing",
         13,
         "SubGone.map",
         {{"Scenarios/SubGone.map", "0\nGone.map\n5 5 20 15\n"}},
         "/Scenarios/SubGone.map could not be read.\nAt or before line 3: its base map Gone.map is not in "
         "the "
         "maps folder."},
        {"a sub-map whose base map is damaged",
         13,
         "SubBroken.map",
         {{"Scenarios/SubBroken.map", "0\nBroken.map\n0 0 2 2\n"}, {"Scenarios/Broken.map", "1\nSize 0 0\n"}},
         "/Scenarios/SubBroken.map could not be read.\n$/Scenarios/Broken.map could not be read.\nAt or "
         "before "
         "line 2: the map size 0 x 0 is not allowed"},
        {"a missing map", 13, "Gone.map", {}, "/Scenarios/Gone.map" + missing},
        {"a damaged map",
         13,
         "Broken.map",
         {{"Scenarios/Broken.map", "1\nSize 0 0\n"}},
         "/Scenarios/Broken.map could not be read.\nAt or before line 2: the map size 0 x 0 is not allowed"},
        {"a missing order of battle", 14, "Gone.oob", {}, "/Data/Gone.oob" + missing},
        {"a damaged order of battle",
         14,
         "Broken.oob",
         {{"Data/Broken.oob", "not an order of battle\n"}},
         "/Data/Broken.oob could not be read.\n"},
        {"missing parameter data", 15, "Gone.pdt", {}, "/Data/Gone.pdt" + missing},
        {"damaged parameter data",
         15,
         "Broken.pdt",
         {{"Data/Broken.pdt", "not parameter data\n"}},
         "/Data/Broken.pdt could not be read.\n"},
        {"a missing A/I file", 16, "Gone.ai", {}, "/Data/Gone.ai" + missing},
    };
}

// The text with its line (from 1) replaced.
inline std::string WithLine(const std::string& text, int line, const std::string& replaced) {
    size_t begin = 0;
    for (int at = 1; at < line; ++at)
        begin = text.find('\n', begin) + 1;
    return text.substr(0, begin) + replaced + text.substr(text.find('\n', begin));
}

// The box said: "$" in the expected text stands for the home folder, which also stands before it.
inline std::string SaidWithHome(const std::string& said, const std::string& home) {
    std::string text = home + said;
    for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + home.size()))
        text.replace(at, 1, home);
    return text;
}

} // namespace test_support
