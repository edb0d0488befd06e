#pragma once
// Scenarios whose map, order of battle, parameter data or A/I file is missing or damaged, or whose
// sub-map's base map does not read: made from the demo scenario with the line that names the file changed.
// The game and the scenario editor refuse each in one box that names the scenario, then the file that did not
// read and why; never the scenario's own line, which is right.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// Sub-map files whose base map does not read. The game, the scenario editor and the submap editor refuse
// each in one box that names the sub-map, then why: the base map's own refusal, or the reason given at
// the line of the base map's name.
struct SubmapBaseRefusal {
    const char* what;
    std::string base; // the base map's name the sub-map gives
    // Written under the home folder first: path, text.
    std::vector<std::pair<std::string, std::string>> files;
    // What the box says after "<sub-map> could not be read.\n": "$" stands for the home folder.
    std::string said;
};

// A sub-map file on the base map of the name.
inline std::string SubmapNaming(const std::string& base) {
    return "0\n" + base + "\n5 5 20 15\n";
}

inline std::vector<SubmapBaseRefusal> SubmapBaseRefusals() {
    return {
        {"whose base map is missing",
         "Gone.map",
         {},
         "At or before line 2: its base map Gone.map is not in the maps folder."},
        {"whose base map is damaged",
         "Broken.map",
         {{"Scenarios/Broken.map", "1\nSize 0 0\n"}},
         "$/Scenarios/Broken.map could not be read.\nAt or before line 2: the map size 0 x 0 is not "
         "allowed: the width is 1 or an even number up to 512, the height from 1 to 512."},
        {"whose base map is itself a sub-map",
         "SubBase.map",
         {{"Scenarios/SubBase.map", SubmapNaming("Valcresse.map")}},
         "$/Scenarios/SubBase.map could not be read.\nAt or before line 1: it is a sub-map, which cannot be "
         "the base of a sub-map."},
    };
}

struct NestedRefusal {
    std::string what;
    int line;          // the demo scenario's line that names the file, from 1
    std::string named; // what the line names instead
    // Written under the home folder first: path, text.
    std::vector<std::pair<std::string, std::string>> files;
    // What the box says after "<scenario> could not be read.\n": the home folder's path stands before it.
    std::string said;
};

inline std::vector<NestedRefusal> NestedRefusals() {
    const std::string missing = " could not be opened.\nThere is no file of that name.";
    std::vector<NestedRefusal> refusals = {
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
    for (const SubmapBaseRefusal& sub : SubmapBaseRefusals()) {
        const std::string name = "Sub" + sub.base;
        NestedRefusal refusal{std::string("a sub-map ") + sub.what, 13, name, sub.files,
                              "/Scenarios/" + name + " could not be read.\n" + sub.said};
        refusal.files.emplace_back("Scenarios/" + name, SubmapNaming(sub.base));
        refusals.push_back(refusal);
    }
    return refusals;
}

// The text with its line (from 1) replaced.
inline std::string WithLine(const std::string& text, int line, const std::string& replaced) {
    size_t begin = 0;
    for (int at = 1; at < line; ++at)
        begin = text.find('\n', begin) + 1;
    return text.substr(0, begin) + replaced + text.substr(text.find('\n', begin));
}

// The text with each "$" replaced by the home folder.
inline std::string WithHome(std::string text, const std::string& home) {
    for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + home.size()))
        text.replace(at, 1, home);
    return text;
}

// The box said: "$" in the expected text stands for the home folder, which also stands before it.
inline std::string SaidWithHome(const std::string& said, const std::string& home) {
    return home + WithHome(said, home);
}

} // namespace test_support
