/*
 * Reads and writes the line of one objective, filling in defaults for fields that older file
 * versions lack.
 */
#include "Objective.h"

#include "CharString.h"
#include "ItemTables.h"
#include "Logging.h"

#include <istream>
#include <ostream>

Objective::Objective() {
    TRACE_OP(3, "Objective::Objective");
}

void Objective::Clear() {
    TRACE_OP(4, "Objective::Clear");
    *this = Objective();
}

// Older files carry fewer fields. Before version 24 negative points marked an exit hex and held the
// complement of the points.
bool Objective::Read(std::istream& in, int fileVersion) {
    TRACE_OP(4, "Objective::Read");
    Clear();
    int readPoints = 0;
    // These values stand when the version has no such field: first turn 1, last turn 0, normal
    // type.
    int readFirst = 1;
    int readLast = 0;
    int readType = ObjectiveNormal;
    CharString keyword;
    in >> readPoints;
    if (fileVersion >= 28)
        in >> readFirst;
    if (fileVersion >= 23)
        in >> readLast;
    if (fileVersion >= 24)
        in >> readType;
    in >> keyword;
    if (in.fail())
        return false;
    if (fileVersion < 24 && readPoints < 0) {
        readType = ObjectiveExit;
        // The complement undoes the old marking: -11 becomes 10, and -1 becomes an exit worth 0
        // points.
        readPoints = ~readPoints;
    }
    points = readPoints;
    type = readType;
    // An unknown keyword is no failure; it leaves the nation at -1.
    nation = NationFromKeyword(keyword);
    firstTurn = readFirst;
    lastTurn = readLast;
    return true;
}

bool Objective::Write(std::ostream& out) const {
    TRACE_OP(4, "Objective::Write");
    // The field order matches what Read expects from version 28 on.
    out << points << ' ' << firstTurn << ' ' << lastTurn << ' ' << type << ' ' << NationKeyword(nation)
        << '\n';
    return out.good();
}
