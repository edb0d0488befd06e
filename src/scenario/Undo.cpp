/*
 * Keeps a snapshot of each hex touched since the last ClearUndo and exchanges it with the map on
 * request. RecordHex must run before a hex changes, since it copies the current state; RecordMove
 * does this for both ends of a move and marks the trail. UndoMoves swaps instead of overwriting,
 * so a second call brings the undone state back. ClearUndo ends the span.
 */
#include "Undo.h"

#include "Logging.h"
#include "Misc.h"

OldStuff::OldStuff(int hexX, int hexY) : x(hexX), y(hexY) {
    TRACE_OP(4, "OldStuff::OldStuff");
}

OldStuff::OldStuff(const OldStuff& other)
    : x(other.x), y(other.y), objectiveNation(other.objectiveNation), hexFlags(other.hexFlags),
      ferries(other.ferries), ferriesUsed(other.ferriesUsed) {
    TRACE_OP(4, "OldStuff::OldStuff");
    // The snapshot gets a counter list of its own, because the destructor frees it.
    ListCopy(stack, other.stack);
}

OldStuff& OldStuff::operator=(const OldStuff& other) {
    TRACE_OP(1, "OldStuff::operator=");
    x = other.x;
    y = other.y;
    ListAssign(stack, other.stack);
    objectiveNation = other.objectiveNation;
    hexFlags = other.hexFlags;
    ferries = other.ferries;
    ferriesUsed = other.ferriesUsed;
    return *this;
}

OldStuff::~OldStuff() {
    TRACE_OP(4, "OldStuff::~OldStuff");
    ListFreeAll(stack);
}

Undo::Undo() {
    TRACE_OP(1, "Undo::Undo");
    FitTrail();
}

Undo::~Undo() {
    TRACE_OP(1, "Undo::~Undo");
    ListFreeAll(snapshots);
}

void Undo::ClearUndo() {
    TRACE_OP(4, "Undo::ClearUndo");
    // The grid must fit the map before the loop, which checks coordinates against the map and not
    // against the grid.
    FitTrail();
    // Visiting the recorded hexes clears the whole trail, because RecordMove records a hex before
    // it marks it.
    for (const ListNode<OldStuff>* node = snapshots.head; node; node = node->next) {
        if (OnMap(node->value.x, node->value.y))
            trail(node->value.x, node->value.y) = 0;
    }
    ListFreeAll(snapshots);
}

void Undo::FitTrail() {
    TRACE_OP(2, "Undo::FitTrail");
    if (trail.Width() == width && trail.Height() == height)
        return;
    trail.Allocate(width, height);
    trail.Fill(0);
}

// The grid follows the map whatever the lower layers made of the load.
bool Undo::ReadModuleData() {
    TRACE_OP(1, "Undo::ReadModuleData");
    const bool result = Count::ReadModuleData();
    ListFreeAll(snapshots);
    // Done even when the size is unchanged, where FitTrail would keep the old marks, and also when
    // the load failed.
    trail.Allocate(width, height);
    trail.Fill(0);
    return result;
}

OldStuff& Undo::RecordHex(int x, int y) {
    TRACE_OP(4, "Undo::RecordHex");
    // The first snapshot of a hex wins; a second one would hold a state from the middle of the
    // span.
    for (ListNode<OldStuff>* node = snapshots.head; node; node = node->next) {
        if (node->value.x == x && node->value.y == y)
            return node->value;
    }
    OldStuff& snapshot = ListAppend(snapshots, OldStuff(x, y))->value;
    CopyCounterList(snapshot.stack, stacks(x, y));
    snapshot.objectiveNation = objectives(x, y).nation;
    snapshot.hexFlags = HexFlags(x, y);
    snapshot.ferries = ferries(x, y);
    snapshot.ferriesUsed = ferriesUsed(x, y);
    return snapshot;
}

void Undo::RecordMove(int x1, int y1, int x2, int y2) {
    TRACE_OP(4, "Undo::RecordMove");
    RecordHex(x1, y1);
    RecordHex(x2, y2);
    FitTrail();
    // A jump between hexes that are not neighbours has no direction to show.
    const int index = DirectionIndex(DirectionSet(x1, y1, x2, y2));
    // Direction index 2 is stored as 3, which leaves 0 free for no mark. A later move out of the
    // same hex overwrites the mark.
    if (index < 6)
        trail(x1, y1) = index + 1;
}

int Undo::TrailMark(int x, int y) const {
    // The grid may still have the size of an earlier map, so hexes beyond it count as unmarked.
    return x < trail.Width() && y < trail.Height() ? trail(x, y) : 0;
}

void Undo::UndoHexes(HexPositions& positions) const {
    TRACE_OP(4, "Undo::UndoHexes");
    ListFreeAll(positions);
    for (const ListNode<OldStuff>* node = snapshots.head; node; node = node->next)
        ListAppend(positions, HexPair{node->value.x, node->value.y});
}

void Undo::UndoMoves() {
    TRACE_OP(1, "Undo::UndoMoves");
    for (ListNode<OldStuff>* node = snapshots.head; node; node = node->next) {
        OldStuff& snapshot = node->value;
        if (!OnMap(snapshot.x, snapshot.y))
            continue; // the map changed size under the record
        // Read before the swap puts the recorded flags on the map; the snapshot then takes them,
        // ready for a swap back.
        const int flags = HexFlags(snapshot.x, snapshot.y);
        SwapHexContents(snapshot.x, snapshot.y, snapshot.stack, snapshot.objectiveNation, snapshot.hexFlags);
        snapshot.hexFlags = flags;
        const DirectionSet ferrySet = ferries(snapshot.x, snapshot.y);
        if (ferrySet != snapshot.ferries)
            SetFerry(snapshot.x, snapshot.y, snapshot.ferries);
        snapshot.ferries = ferrySet;
        const DirectionSet usedSet = ferriesUsed(snapshot.x, snapshot.y);
        if (usedSet != snapshot.ferriesUsed)
            SetFerryUsed(snapshot.x, snapshot.y, snapshot.ferriesUsed);
        snapshot.ferriesUsed = usedSet;
    }
}
