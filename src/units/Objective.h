#pragma once
// The objective of a hex.
#include <iosfwd>

enum ObjectiveType {
    ObjectiveNone = -1,
    ObjectiveNormal = 0,
    ObjectiveExit = 1,      // exit hex for the side of its nation
    ObjectiveSurrender = 2, // makes its nation able to surrender
    ObjectiveExitNation = 3 // exit hex for its nation only
};

class Objective {
public:
    Objective();

    void Clear();
    bool Read(std::istream& in, int fileVersion);
    // Ends with a line end.
    bool Write(std::ostream& out) const;

    int points = 0;
    int type = ObjectiveNone;
    int nation = -1;
    int firstTurn = 1;
    int lastTurn = 0; // 0: open end
};
