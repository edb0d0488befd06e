#pragma once
// Pre-move snapshots and the movement trail.
#include "Count.h"

// One hex as it was before the first change of the undo span.
class OldStuff {
public:
    OldStuff(int hexX, int hexY);
    OldStuff(const OldStuff& other);
    OldStuff& operator=(const OldStuff& other);
    ~OldStuff();

    int x;
    int y;
    List<Counter> stack;
    int objectiveNation = -1;
    int hexFlags = 0;
    // A ferry crossed or wrecked during the span must come back with the hex.
    DirectionSet ferries;
    DirectionSet ferriesUsed;
};

class Undo : public Count {
public:
    Undo();
    ~Undo() override;

    bool ReadModuleData() override;

    // Forgets the span: trail marks of the recorded hexes back to 0, snapshots freed.
    void ClearUndo();
    // The hex's snapshot, taken now unless the span already holds one.
    OldStuff& RecordHex(int x, int y);
    // Both hexes recorded, and the trail mark of the first set toward the second.
    void RecordMove(int x1, int y1, int x2, int y2);
    // 0 no mark; k in 1..6: units last left the hex in direction index k - 1.
    int TrailMark(int x, int y) const;
    // Replaces the list by the recorded hexes, in recording order.
    void UndoHexes(HexPositions& positions) const;
    // Exchanges every recorded hex with its snapshot.
    void UndoMoves();

private:
    // The trail follows the map, also when it was resized without loading module data.
    void FitTrail();

    List<OldStuff> snapshots;
    HexGrid<int> trail;
};
