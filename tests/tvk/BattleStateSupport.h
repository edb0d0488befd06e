#pragma once
// The battle as both ends of the action messages must hold it, and the first line where two such
// states part, for the tests that replay a recording or read a message on a second engine.
#include "Control.h"
#include "ModemMenu.h"

#include <sstream>
#include <string>
#include <vector>

namespace tvktest {

// The battle as both ends must hold it (the game's own form, which its state digests hash).
inline std::string NormalState(Control& engine) {
    return ModemMenu::NormalState(engine);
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
