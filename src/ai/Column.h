#pragma once
// Column moves: the leading stack steps into the next hex, then each stack behind it steps into the
// hex just vacated.
#include "MinPath.h"

#include <vector>

class CompoundItem;

// Listed counters are 1-based positions of the source's stack.
class Column : public MinPath {
public:
    Column();
    ~Column() override;

    // Starts a column with the listed counters of the source (all of them when none is listed);
    // the text of the first step.
    CharString BeginColumn(int x1, int y1, int x2, int y2, std::vector<int>& positions);
    // Moves the stack behind the emptied source; "" when nothing is left to do. next is the hex
    // of the stack moved, (-1, -1) when none; source the column's source before the step.
    CharString NextColumnStep(HexPair& next, HexPair& source, std::vector<int>& positions);

    CharString MoveColumnStep(std::vector<int>& positions);
    CharString MoveWholeStack(std::vector<int>& positions);
    CharString NextStackAny(HexPair& next, std::vector<int>& positions);
    CharString NextStackOfOrg(HexPair& next, std::vector<int>& positions);

    // The formation whose units make up the column; null for any.
    const CompoundItem* columnOrg = nullptr;
    HexPair columnSource;
    HexPair columnDestination;
    // The first destination and every hex the column has left.
    HexPositions columnHexes;

private:
    CharString NextStackAmong(HexPair& next, std::vector<int>& positions, bool ofOrg);
};
