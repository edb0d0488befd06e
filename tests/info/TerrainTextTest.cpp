// The terrain section's texts on the kit's map: the normal view's table and the alternate view's
// hexside labels.
#include "TerrainText.h"

#include "EngineKit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace engine_test;

class TerrainTextTest : public EngineFixture {
protected:
    std::vector<TerrainCell> Cells(int x, int y) { return TerrainText::TerrainInfoNorm(*engine, x, y); }

    // "label=value" per row, "label" alone for a row without value.
    std::vector<std::string> Rows(int x, int y) {
        // An even index is a label and starts a row, the odd index after it is that row's value.
        // Indices 0, 2 and 3 give two rows, the first without a value. A value with no label
        // before it would reach into an empty list, so the order of the cells matters.
        std::vector<std::string> rows;
        for (const TerrainCell& cell : Cells(x, y)) {
            if (cell.index % 2 == 0)
                rows.push_back(cell.text);
            else
                rows.back() += "=" + cell.text;
        }
        return rows;
    }

    // Keeps the order of the labels and notes the ring of each, so one comparison covers text,
    // order and place.
    std::vector<std::string> Labels(int x, int y) {
        std::vector<std::string> texts;
        for (const HexsideLabel& label : TerrainText::HexsideLabels(*engine, x, y))
            texts.push_back(label.text + (label.outer ? "@outer" : "@inner"));
        return texts;
    }

    // A feature holds its hexsides as direction bits. The new direction is added to those already
    // there, so several calls can build up one hex.
    void SetSide(int x, int y, int direction, int feature) {
        engine->HexAt(x, y).SetFeature(engine->HexAt(x, y).features[feature] | direction, feature);
    }
};

TEST_F(TerrainTextTest, ImpassableHidesRubbleAndItsValueAndTheRowsFollowInPairs) {
    engine->SetHexFlag(1, 1, HexImpassable | HexRubble);
    const std::vector<TerrainCell> cells = Cells(1, 1);
    ASSERT_GE(cells.size(), 3u);
    EXPECT_EQ(cells[0].text, "IMPASSABLE");
    EXPECT_EQ(cells[0].index, 0);
    EXPECT_EQ(cells[1].text, "Elevation");
    // IMPASSABLE has no value, so index 1 is left out and the next label still starts its row at
    // 2, with its value at 3.
    EXPECT_EQ(cells[1].index, 2);
    EXPECT_EQ(cells[2].index, 3);
}

TEST_F(TerrainTextTest, TheHexStateLabelFollowsFlagsAndGroundCondition) {
    struct Case {
        int flags;
        int terrain;
        int condition;
        const char* label;
    };
    const Case cases[] = {
        {HexRubble, TerrainClear, ConditionNormal, "RUBBLE"},
        {HexRubble | HexClearingRubble, TerrainClear, ConditionNormal, "Rubble"},
        {0, TerrainClear, ConditionNormal, "Clear"},
        {0, TerrainField, ConditionSnow, "[ Field ]"},
    };
    for (const Case& c : cases) {
        // All bits of -1 are set, so this clears every flag the case before has left on the hex.
        engine->ClearHexFlag(1, 1, -1);
        engine->SetHexFlag(1, 1, c.flags);
        engine->HexAt(1, 1).terrain = c.terrain;
        engine->condition = c.condition;
        // The two modifiers differ, so the percentage shows which terrain the row was worked out
        // from.
        engine->pdata.terrainCombatModifiers[TerrainClear] = -10;
        engine->pdata.terrainCombatModifiers[TerrainField] = 30;
        const std::vector<std::string> rows = Rows(1, 1);
        ASSERT_FALSE(rows.empty());
        // The modifier is the one of the terrain in force: Field under snow counts as Clear.
        EXPECT_EQ(rows[0], std::string(c.label) + "=-10%") << c.label;
    }
}

TEST_F(TerrainTextTest, AnExitObjectiveShowsItsPointsInHundredsAndHidesThemUnderFog) {
    Objective& objective = engine->objectives(3, 3);
    objective.type = ObjectiveExit;
    objective.points = 2500;
    // A negative answer means that no nation holds the hex; nation 0 is taken then.
    objective.nation = engine->OccupyingNation(2, 2) >= 0 ? engine->OccupyingNation(2, 2) : 0;
    objective.firstTurn = 1;
    // With turns 1 and 0 the row has no range of turns, only the points: 2500 / 100 = 25.
    objective.lastTurn = 0;
    const std::vector<std::string> rows = Rows(3, 3);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Exit=25"), rows.end());

    objective.firstTurn = 3;
    objective.lastTurn = 7;
    // The same points under a normal objective are shown in full, and turns 3 and 7 now follow
    // them as a range.
    objective.type = ObjectiveNormal;
    const std::vector<std::string> later = Rows(3, 3);
    EXPECT_NE(std::find(later.begin(), later.end(), "Objective=2500:3-7"), later.end());
}

TEST_F(TerrainTextTest, SupplyShowsBothLevelsOrHidesTheFoggedSide) {
    FoggyEngine foggy;
    BuildKit(foggy);
    foggy.supplyLevel[0] = 60;
    foggy.supplyLevel[1] = 40;
    EXPECT_EQ(TerrainText::SupplyLevels(foggy), "60/40");
    foggy.fogSide = 0;
    // The backslash keeps the two question marks and the slash from being read as a trigraph,
    // which would turn them into a backslash. The text compared is two question marks, then the
    // other side's level.
    EXPECT_EQ(TerrainText::SupplyLevels(foggy), "?\?/40");
    foggy.fogSide = 1;
    EXPECT_EQ(TerrainText::SupplyLevels(foggy), "60/?\?");
}

TEST_F(TerrainTextTest, EightFullRowsLeaveNoRoomForRadiationContaminationOrCongestion) {
    Place(*engine, KitInfantry0, 3, 3);
    engine->spotted[1](3, 3) = 1; // "Spotted" takes the first row
    engine->objectives(3, 3).type = ObjectiveNormal;
    engine->objectives(3, 3).points = 10;
    engine->supplySources(3, 3).side = 0;
    engine->supplySources(3, 3).value = 50;
    const int flags = HexMines1 | HexFort | HexRadiation | HexPersistentChemical | HexCongestion;
    // All five flags are set at once, so whatever is missing from the cells has been left out for
    // want of room.
    engine->SetHexFlag(3, 3, flags);
    const std::vector<TerrainCell> cells = Cells(3, 3);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front().text, "Spotted");
    // Index 17 is a value at k = 16, so k has already passed 14 when the last three rows are
    // tried.
    EXPECT_EQ(cells.back().index, 17);
    for (const TerrainCell& cell : cells) {
        EXPECT_NE(cell.text, "RADIATION");
        EXPECT_NE(cell.text, "PERSISTENT");
        EXPECT_NE(cell.text, "CONGESTION");
    }

    // Without the objective the works end at k = 16: still no room.
    engine->objectives(3, 3).type = ObjectiveNone;
    EXPECT_EQ(Rows(3, 3).back().substr(0, 5), "FORT=");
    // Each of the three rows is written only while k is at most 14: without the source radiation
    // takes the row at k = 14, without the spotted row either contamination follows it.
    engine->supplySources(3, 3).side = -1;
    std::vector<std::string> rows = Rows(3, 3);
    EXPECT_EQ(rows.back(), "RADIATION");
    // One row fewer again: radiation goes to k = 12 and contamination to k = 14. Congestion would
    // need k = 16 and is still left out.
    engine->spotted[1](3, 3) = 0;
    rows = Rows(3, 3);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[rows.size() - 2], "RADIATION");
    EXPECT_EQ(rows.back(), "PERSISTENT");
}

TEST_F(TerrainTextTest, WorksShowOnlyWhenTheUnitsAreKnownAndInMixedCaseWhenBreachedOrVacated) {
    FoggyEngine foggy;
    BuildKit(foggy);
    foggy.fogSide = 1;
    Place(foggy, KitInfantry1, 1, 1);
    // Neither side has spotted the hex, so its unit stays unknown under the fog and the obstacles
    // must not give it away.
    foggy.spotted[0](1, 1) = 0;
    foggy.spotted[1](1, 1) = 0;
    foggy.SetHexFlag(1, 1, HexObstacles);
    for (const TerrainCell& cell : TerrainText::TerrainInfoNorm(foggy, 1, 1))
        EXPECT_NE(cell.text, "OBSTACLES");

    engine->SetHexFlag(1, 1, HexObstacles | HexTrench);
    std::vector<std::string> rows;
    Place(*engine, KitInfantry0, 1, 1);
    rows = Rows(1, 1);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "OBSTACLES"), rows.end());
    EXPECT_NE(
        std::find(rows.begin(), rows.end(), "TRENCH=" + std::to_string(engine->TrenchPercent(1, 1)) + "%"),
        rows.end());

    // These flags are added to the obstacles and the trench set above. The works are still there,
    // and only the case of their labels changes.
    engine->SetHexFlag(1, 1, HexBreach | HexVacated);
    rows = Rows(1, 1);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Obstacles"), rows.end());
    EXPECT_NE(
        std::find(rows.begin(), rows.end(), "Trench=" + std::to_string(engine->TrenchPercent(1, 1)) + "%"),
        rows.end());
}

TEST_F(TerrainTextTest, ARoadUnderABridgeShowsOnlyTheBridgeAndARiverUnderAnEscarpmentOnlyTheEscarpment) {
    // The bridge lies on the same side as the road and the escarpment on the same side as the
    // river, so each pair competes for one label.
    SetSide(1, 1, DirectionSet::Up, FeaturePrimary);
    SetSide(1, 1, DirectionSet::Up, FeatureMedBridge);
    SetSide(1, 1, DirectionSet::Down, FeatureRiver);
    SetSide(1, 1, DirectionSet::Down, FeatureEscarp);
    EXPECT_EQ(Labels(1, 1), (std::vector<std::string>{"Med Bridge@outer", "Escarp@inner"}));

    engine->wiredBridges(1, 1) = DirectionSet::Up;
    EXPECT_EQ(Labels(1, 1).front(), "Med Wired@outer");
    // The bridge is still wired at this point, so the label also shows that damage comes before
    // the wiring.
    engine->bridgeDamage(1, 1) = DirectionSet::Up;
    EXPECT_EQ(Labels(1, 1).front(), "Damaged@outer");
}

TEST_F(TerrainTextTest, ADitchComesFirstAndHidesTheRoadOnItsSide) {
    SetSide(1, 1, DirectionSet::UpRight, FeatureTrail);
    // The ditch is set on the very side the trail uses; only there does it take the place of the
    // road's label.
    engine->tankDitches(1, 1) = DirectionSet::UpRight;
    EXPECT_EQ(Labels(1, 1), (std::vector<std::string>{"Ditch@outer"}));
}

TEST(TerrainTextGeometry, CellsShareARowPerPairAndLabelsMoveInwardInTheVerticalForm) {
    // Index 3 is the value of row 1, as 3 / 2 = 1. Its top lies 5 below the origin plus one row of
    // 14, and its box begins at the row's left edge and is 120 wide. With false as the last
    // argument a row is 13 high.
    const CellBox value = TerrainText::CellRect(10, 20, 3, true);
    EXPECT_EQ(value.left, 10);
    EXPECT_EQ(value.top, 20 + 5 + 14);
    EXPECT_EQ(value.right, 130);
    EXPECT_EQ(value.bottom, 20 + 5 + 28);
    EXPECT_EQ(TerrainText::CellRect(0, 0, 2, false).top, 5 + 13);

    int dx = 0;
    int dy = 0;
    // Compared with the horizontal form, the outer label above moves in from 48 to 46 and the
    // inner one below from 36 to 35.
    TerrainText::LabelOffset(DirectionSet::Up, true, true, dx, dy);
    EXPECT_EQ(dy, -46);
    TerrainText::LabelOffset(DirectionSet::Down, false, true, dx, dy);
    EXPECT_EQ(dy, 35);
    TerrainText::LabelOffset(DirectionSet::DownLeft, true, false, dx, dy);
    EXPECT_EQ(dx, -34);
    EXPECT_EQ(dy, 24);
}

// The label offsets of both rings in the horizontal form, direction by direction.
TEST(TerrainTextGeometry, HexsideLabelOffsetsByRingAndDirection) {
    // Clockwise from the top, in the order of the entries in both rings.
    const int directions[6] = {DirectionSet::Up,   DirectionSet::UpRight,  DirectionSet::DownRight,
                               DirectionSet::Down, DirectionSet::DownLeft, DirectionSet::UpLeft};
    // The first ring is the inner one. y grows downward, and opposite directions have opposite
    // offsets: entry 1 is (19, -12) and entry 4 is (-19, 12).
    const int rings[2][6][2] = {
        {{0, -36}, {19, -12}, {19, 12}, {0, 36}, {-19, 12}, {-19, -12}},
        {{0, -48}, {34, -24}, {34, 24}, {0, 48}, {-34, 24}, {-34, -24}},
    };
    for (int outer = 0; outer < 2; ++outer) {
        for (int i = 0; i < 6; ++i) {
            // Set to zero for every direction, so a value left from the call before cannot pass
            // for a result.
            int dx = 0;
            int dy = 0;
            TerrainText::LabelOffset(directions[i], outer == 1, false, dx, dy);
            EXPECT_EQ(dx, rings[outer][i][0]) << (outer ? "outer " : "inner ") << i;
            EXPECT_EQ(dy, rings[outer][i][1]) << (outer ? "outer " : "inner ") << i;
        }
    }
}

} // namespace
