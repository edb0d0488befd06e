/*
 * Records enemy hexes as known in the spotted grid of the viewing side; MarkAdjacentEnemies picks
 * the neighbours held by the enemy and MarkSeen decides which value they get.
 */
#include "Unknown.h"

#include "Logging.h"
#include "Misc.h"

Unknown::Unknown() {
    TRACE_OP(1, "Unknown::Unknown");
}

Unknown::~Unknown() {
    TRACE_OP(1, "Unknown::~Unknown");
}

void Unknown::MarkAdjacentEnemies(int x, int y, int viewer) {
    TRACE_OP(4, "Unknown::MarkAdjacentEnemies");
    const int seer = viewer < 0 ? side : viewer;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        if (Adjacent(d, x, y, nx, ny) && OccupyingSide(nx, ny) == OtherSide(seer))
            MarkSeen(nx, ny, seer);
    }
}

void Unknown::MarkSeen(int x, int y, int viewer) {
    TRACE_OP(4, "Unknown::MarkSeen");
    const int seer = viewer < 0 ? side : viewer;
    int& value = spotted[seer](x, y);
    if ((optionFlags & OptionManualDefensiveFire) != 0 && IsAIFogOfWar(OtherSide(seer))) {
        // A hex already seen (1) is not lowered to 2, whereas the other branch raises 2 to 1.
        if (value == 0)
            value = 2;
    } else {
        value = 1;
    }
}
