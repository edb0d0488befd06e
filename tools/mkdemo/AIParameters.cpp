/*
 * Writes the computer opponent's parameters as text, one value a line: the version, the table of
 * side values with each one given for side 0 and then side 1, and last the switches both sides
 * share. That makes 1 + 14 * 2 + 3 = 32 lines.
 */
#include "AIParameters.h"

#include <ostream>

namespace mkdemo {

namespace {

constexpr int FileVersion = 3;

struct Parameter {
    const char* name;
    int value; // for both sides
};

// The reader skips the names, so a value is known by its position alone, and reordering this table
// changes the meaning of the file.
constexpr Parameter SideParameters[] = {
    {"ContactRange", 3},       {"FrontRange", 8},           {"NearestSideRadius", 10},
    {"FallbackDistance", 5},   {"StopDigInRange", 5},       {"DigInLow", 10},
    {"DigInHigh", 20},         {"LeaveRailRange", 10},      {"DisruptedFallbackChance", 25},
    {"FireChanceMorale1", 50}, {"FireChanceMorale2", 25},   {"PreOrderDuration", 10},
    {"HoldLossThreshold", 50}, {"LossFallbackPercent", 70},
};

} // namespace

// One value a line; the reader ignores the rest of each line, which names the value.
bool WriteAIParameters(std::ostream& out, const AISwitches& switches) {
    out << "Version " << FileVersion << '\n';
    for (const Parameter& parameter : SideParameters) {
        for (int side = 0; side < 2; ++side)
            out << parameter.value << ' ' << parameter.name << ", side " << side << '\n';
    }
    const Parameter common[] = {
        {"OrderResetMode", switches.orderResetMode},
        {"ReactToObjectives", switches.reactToObjectives ? 1 : 0},
        {"ReplaceTakenObjectives", switches.replaceTakenObjectives ? 1 : 0},
    };
    for (const Parameter& parameter : common)
        out << parameter.value << ' ' << parameter.name << '\n';
    // A failed write leaves its mark on the stream, so one check at the end covers the lines
    // before it.
    return out.good();
}

} // namespace mkdemo
