// The undo record of movement: snapshots restored by exchange, and the movement trail.
#include "EngineKit.h"
#include "UnitItem.h"

#include <gtest/gtest.h>

namespace {

using namespace engine_test;
using D = DirectionSet;

// Each test changes the map through Step or RecordHex and then looks at the trail marks, the
// recorded hexes or the state after UndoMoves. The engine comes fresh from EngineFixture.
class UndoTest : public EngineFixture {
protected:
    // One step of a move as the movement layer takes it: record, move the top counter, spend.
    void Step(int x1, int y1, int x2, int y2) {
        // RecordMove comes before MoveStack because the snapshots must hold both stacks as they
        // were. Taken afterwards, they would restore the counter at its destination.
        engine->RecordMove(x1, y1, x2, y2);
        int positions[1] = {1};
        engine->MoveStack(x1, y1, x2, y2, positions, 1);
        // The spending is done on the counter in its new hex, after the snapshots, so an undo has
        // to bring moved back to its earlier value as well as the position.
        engine->TopCounter(x2, y2)->moved += 4;
    }

    // The nodes of the returned list belong to the caller, who releases them with ListFreeAll
    // unless the list is empty.
    HexPositions Recorded() const {
        HexPositions hexes;
        engine->UndoHexes(hexes);
        return hexes;
    }
};

// From (2, 5) through (3, 5) and (4, 5) to (5, 5): mines in (3, 5) are breached, the objective in
// (4, 5) changes hands, the ferry from (4, 5) to (5, 5) is used, and a counter waiting in (5, 5) is
// taken off the map.
TEST_F(UndoTest, ThreeStepsComeBackAsTheyWere) {
    Place(*engine, KitInfantry0, 2, 5);
    Place(*engine, KitEngineer0, 5, 5);
    engine->SetHexFlag(3, 5, HexMines1);
    // The objective starts with the nation of the other side's infantry, so that the American unit
    // entering (4, 5) has something to change and the undo something to give back.
    const int german = KitUnitItem(*engine, KitInfantry1)->nation;
    const int american = KitUnitItem(*engine, KitInfantry0)->nation;
    Objective& objective = engine->objectives(4, 5);
    objective.type = ObjectiveNormal;
    objective.nation = german;
    objective.points = 10;
    const int ferrySide = D(4, 5, 5, 5);
    engine->SetFerry(4, 5, ferrySide);

    Step(2, 5, 3, 5);
    Step(3, 5, 4, 5);
    // This hex is recorded by hand before the engineers are removed. The last Step would record it
    // too late, with the stack already empty, and the undo could not bring them back.
    engine->RecordHex(5, 5);
    int first[1] = {1};
    engine->RemoveCounters(5, 5, first, 1);
    Step(4, 5, 5, 5);
    // The snapshot of (4, 5) dates from the second step, when no ferry had been used. The OR keeps
    // the marks of other sides of the hex.
    engine->SetFerryUsed(4, 5, engine->ferriesUsed(4, 5).Value() | ferrySide);

    ASSERT_TRUE(engine->HexFlag(3, 5, HexBreach));
    ASSERT_EQ(engine->objectives(4, 5).nation, american);
    // A mark stands in the hex that was left and holds the direction's index plus one, so 0 can
    // mean no mark. Nothing has left (5, 5), which therefore has none.
    EXPECT_EQ(engine->TrailMark(2, 5), DirectionIndex(D(2, 5, 3, 5)) + 1);
    EXPECT_EQ(engine->TrailMark(3, 5), DirectionIndex(D(3, 5, 4, 5)) + 1);
    EXPECT_EQ(engine->TrailMark(4, 5), DirectionIndex(ferrySide) + 1);
    EXPECT_EQ(engine->TrailMark(5, 5), 0);

    // The list follows the order of first recording: the first step adds two hexes, the second
    // adds (4, 5) and RecordHex adds (5, 5). The last step meets only known hexes.
    HexPositions hexes = Recorded();
    ASSERT_EQ(ListCount(hexes), 4);
    const HexPair order[] = {{2, 5}, {3, 5}, {4, 5}, {5, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ListNodeAt(hexes, i + 1)->value.x, order[i].x);
        EXPECT_EQ(ListNodeAt(hexes, i + 1)->value.y, order[i].y);
    }
    ListFreeAll(hexes);

    engine->UndoMoves();
    engine->ClearUndo();

    ASSERT_EQ(engine->StackCount(2, 5), 1);
    EXPECT_EQ(engine->TopCounter(2, 5)->unit->id, KitInfantry0);
    EXPECT_EQ(engine->TopCounter(2, 5)->moved, 0);
    EXPECT_EQ(engine->StackCount(3, 5), 0);
    EXPECT_EQ(engine->StackCount(4, 5), 0);
    ASSERT_EQ(engine->StackCount(5, 5), 1);
    EXPECT_EQ(engine->TopCounter(5, 5)->unit->id, KitEngineer0) << "the removed counter is back";
    // The comparison is with the whole flag value, so a breach left standing beside the mines
    // would fail it.
    EXPECT_EQ(engine->HexFlags(3, 5), HexMines1);
    EXPECT_EQ(engine->objectives(4, 5).nation, german);
    EXPECT_EQ(engine->ferries(4, 5).Value(), ferrySide);
    EXPECT_EQ(engine->ferriesUsed(4, 5).Value(), 0) << "the ferry may be used again";
    EXPECT_EQ(engine->ferriesUsed(5, 5).Value(), 0);
    for (const HexPair& hex : order)
        EXPECT_EQ(engine->TrailMark(hex.x, hex.y), 0);
    hexes = Recorded();
    EXPECT_EQ(hexes.head, nullptr);
}

TEST_F(UndoTest, AHexRecordedTwiceKeepsItsFirstSnapshot) {
    Place(*engine, KitInfantry0, 2, 5);
    Step(2, 5, 3, 5);
    // The armour arrives after (2, 5) was recorded, so it is no part of the snapshot and has to be
    // gone after the undo.
    Place(*engine, KitArmour0, 2, 5);
    // Recording again hands back the existing snapshot. The infantry's id after the undo shows
    // that it is still the first one.
    OldStuff& again = engine->RecordHex(2, 5);
    EXPECT_EQ(ListCount(again.stack), 1);
    Step(3, 5, 2, 5);
    EXPECT_EQ(engine->TrailMark(3, 5), DirectionIndex(D::DownLeft) + 1);
    Step(2, 5, 3, 5);
    EXPECT_EQ(engine->TrailMark(2, 5), DirectionIndex(D::UpRight) + 1) << "the later step's mark";
    HexPositions hexes = Recorded();
    EXPECT_EQ(ListCount(hexes), 2);
    ListFreeAll(hexes);

    engine->UndoMoves();
    ASSERT_EQ(engine->StackCount(2, 5), 1);
    EXPECT_EQ(engine->TopCounter(2, 5)->unit->id, KitInfantry0);
    EXPECT_EQ(engine->StackCount(3, 5), 0);
}

TEST_F(UndoTest, UndoHexesReplacesTheList) {
    HexPositions hexes;
    // The entry (7, 7) stands for an old result: UndoHexes has to drop it, not append to it.
    ListAppend(hexes, HexPair{7, 7});
    engine->RecordHex(1, 1);
    engine->UndoHexes(hexes);
    ASSERT_EQ(ListCount(hexes), 1);
    EXPECT_EQ(hexes.head->value.x, 1);
    ListFreeAll(hexes);
}

// The kit sizes the map in code, without loading module data: the trail still covers it.
TEST_F(UndoTest, TrailFollowsAMapSizedInCode) {
    engine->Resize(30, 20);
    engine->SizeGrids();
    Place(*engine, KitInfantry0, 28, 18);
    // The step ends in row 19, the last row of a map 20 high, far outside the kit's own map.
    Step(28, 18, 28, 19);
    EXPECT_EQ(engine->TrailMark(28, 18), DirectionIndex(D::Down) + 1);
    engine->UndoMoves();
    engine->ClearUndo();
    EXPECT_EQ(engine->TrailMark(28, 18), 0);
    EXPECT_EQ(engine->StackCount(28, 18), 1);
}

TEST_F(UndoTest, LoadingModuleDataEmptiesTheRecordAndResizesTheTrail) {
    Place(*engine, KitInfantry0, 2, 5);
    Step(2, 5, 3, 5);
    // The size differs from the kit's on purpose: row 5 does not exist in a map 4 high, so reading
    // the mark at (2, 5) below relies on the load having resized the trail.
    engine->Resize(4, 4);
    ASSERT_TRUE(engine->ReadModuleData());
    EXPECT_EQ(engine->width, KitWidth);
    EXPECT_EQ(Recorded().head, nullptr);
    EXPECT_EQ(engine->TrailMark(2, 5), 0);
    // With the record emptied by the load there is nothing to put back, and the call has to cope
    // with that.
    engine->UndoMoves();
}

} // namespace
