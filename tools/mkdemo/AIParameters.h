#pragma once
// The computer opponent's parameter file "main.ai": the default value of every parameter for both
// sides, and the switches that hold for both sides as the scenario chooses them.
#include <iosfwd>

namespace mkdemo {

// As a file without them leaves them: orders kept, reactions to problems, pre-orders that end at a taken
// objective.
struct AISwitches {
    int orderResetMode = 0;
    bool reactToObjectives = false;
    bool replaceTakenObjectives = false;
};

bool WriteAIParameters(std::ostream& out, const AISwitches& switches);

} // namespace mkdemo
