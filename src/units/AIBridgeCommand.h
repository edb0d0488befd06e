#pragma once
// A bridge operation the A/I is to carry out at a hexside on a turn.
#include "Direction.h"

#include <iosfwd>

enum BridgeCommandCode { BridgeBuild = 0, BridgeUnbuild = 1, BridgeDamage = 2 };

class AIBridgeCommand {
public:
    AIBridgeCommand();

    bool Read(std::istream& in);
    // Side, hex, directions, command and turn on one line, without a line end.
    bool Write(std::ostream& out) const;

    int side = 0;
    int x = 0;
    int y = 0;
    DirectionSet directions = DirectionSet::Up;
    int command = BridgeBuild;
    int turn = 1;
};
