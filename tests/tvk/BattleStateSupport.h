#pragma once
// The battle as both ends of the action messages must hold it, and the first line where two such
// states part, for the tests that replay a recording or read a message on a second engine.
#include "Control.h"

#include <sstream>
#include <string>
#include <vector>

namespace tvktest {

// The battle as both ends must hold it: the scenario's records with the spotting of each side left
// out, which only the side that sees keeps, and the A/I's own plans (pre-orders, bridge orders, deploy
// hexes), which are not the battle the players see.
inline std::string NormalState(Control& engine) {
    std::vector<int> kept[2];
    for (int side = 0; side < 2; ++side)
        for (int y = 0; y < engine.height; ++y)
            for (int x = 0; x < engine.width; ++x) {
                kept[side].push_back(engine.spotted[side](x, y));
                engine.spotted[side](x, y) = 0;
            }
    std::ostringstream battle;
    engine.Units::Write(battle);
    std::ostringstream out;
    std::istringstream lines(battle.str());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("18 ", 0) != 0 && line.rfind("23 ", 0) != 0 && line.rfind("24 ", 0) != 0)
            out << line << '\n';
    engine.WriteSideState(out);
    out << "\nphase " << engine.phase << " side " << engine.side << " turn " << engine.turn << '\n';
    for (int side = 0; side < 2; ++side) {
        size_t i = 0;
        for (int y = 0; y < engine.height; ++y)
            for (int x = 0; x < engine.width; ++x)
                engine.spotted[side](x, y) = kept[side][i++];
    }
    return out.str();
}

// The first line where the two states part, for the failure message.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a);
    std::istringstream right(b);
    std::string l;
    std::string r;
    for (int line = 1;; ++line) {
        const bool hasLeft = static_cast<bool>(std::getline(left, l));
        const bool hasRight = static_cast<bool>(std::getline(right, r));
        if (!hasLeft && !hasRight)
            return "";
        if (l != r || hasLeft != hasRight)
            return "line " + std::to_string(line) + ":\n  recorded: " + (hasLeft ? l : "<end>") +
                   "\n  replayed: " + (hasRight ? r : "<end>");
    }
}

} // namespace tvktest
