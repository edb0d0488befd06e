#pragma once
// Contact marking: enemy hexes a unit touches become known to its side.
#include "Undo.h"

class Unknown : public Undo {
public:
    Unknown();
    ~Unknown() override;

    // Every neighbour held by the viewer's enemy is marked seen; -1: the side to move.
    void MarkAdjacentEnemies(int x, int y, int viewer = -1);
    // -1: the side to move. In phased play with the enemy's view hidden by the A/I fog of war the
    // hex is only detected (2), and an earlier value stays.
    void MarkSeen(int x, int y, int viewer = -1);
};
