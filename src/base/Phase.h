#pragma once
// The position in the turn sequence: the acting side, the phase, the turn and the last turn.
#include "Date.h"

#include <iosfwd>
#include <string>

enum PhaseCode { MovementPhase = 0, DefensiveFirePhase = 1, OffensiveFirePhase = 2, AssaultPhase = 3 };

class Phase : public Date {
public:
    Phase();
    // The editor's start of a battle: turn 1 of 1.
    Phase(int toMove, int phaseCode, const Date& date);

    void Clear();
    void CopyFrom(const Phase& other);
    // The last phase (phased) or side turn of the battle: the next advance ends it.
    bool IsLast(int firstSide, bool phased) const;
    // Advances to the next phase (phased) or side turn; false at the end of the battle.
    bool Next(int firstSide, int hours, bool phased);
    // The date and four integers; side 0/1 and phase 0-3 are checked like the date's fields. Nothing
    // changes unless the whole read succeeds; a negative turn reads as 0.
    std::istream& Read(std::istream& in);
    std::string Text(bool phased) const;
    std::ostream& Write(std::ostream& out) const;

    int side;
    int phase;
    int turn;
    int lastTurn;
};

const char* PhaseName(int phase);
