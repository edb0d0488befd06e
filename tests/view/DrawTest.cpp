// The overlay modes, the arrow outline, the stack selection and the current-hex callback of the view the
// programs create.
#include "ArrowDraw.h"
#include "UnitItem.h"
#include "UnitViewSupport.h"
#include "xmfc/Callback.h"

#include <vector>

namespace {

using namespace engine_test;
using namespace viewtest;

// Checks which hexes an overlay mode includes, the shape of an arrow, and what selecting units
// does to the current hex. The overlay tests choose a mode, put units, sites or limits into the
// engine and ask InOverlay hex by hex, where true means the hex belongs to the overlay. Choosing a
// mode is a toggle, so the tests depend on which mode was set before. Some overlays follow the
// engine at once, while the SAM coverage list is gathered when the mode is chosen.
class DrawTest : public UnitFixture {
protected:
    // Every hex of the map in the overlay, row after row.
    std::vector<bool> Overlay() {
        std::vector<bool> in;
        for (int y = 0; y < engine.height; ++y)
            for (int x = 0; x < engine.width; ++x)
                in.push_back(view->InOverlay(x, y));
        return in;
    }
    static bool All(const std::vector<bool>& in, bool value) {
        return std::all_of(in.begin(), in.end(), [&](bool v) { return v == value; });
    }
};

TEST_F(DrawTest, ChoosingTheSameOverlayTwiceSwitchesItOff) {
    view->SetOverlayMode(Draw::OverlayTargets);
    EXPECT_EQ(view->Overlay(), Draw::OverlayTargets);
    view->SetOverlayMode(Draw::OverlayTargets);
    EXPECT_EQ(view->Overlay(), Draw::OverlayNone);
}

TEST_F(DrawTest, WithoutAnOverlayOnlyTheStyleDecides) {
    EXPECT_TRUE(All(Overlay(), true));
    // With no overlay chosen InOverlay still answers: every hex is in by default and none is in
    // with the outline style.
    view->SetHexHighlightStyle(Draw::StyleOutline);
    EXPECT_TRUE(All(Overlay(), false));
}

TEST_F(DrawTest, UnitOverlaysWithoutAUnitShadeEverything) {
    for (int mode : {Draw::OverlayCommandRange, Draw::OverlayTargets, Draw::OverlayMaximumRange}) {
        SCOPED_TRACE(mode);
        view->SetOverlayMode(mode);
        EXPECT_TRUE(All(Overlay(), false));
        // Choosing the same mode again switches it off, so each round starts without an overlay.
        view->SetOverlayMode(mode);
    }
}

TEST_F(DrawTest, MaximumRangeLiesBetweenTheMinimumAndTheAttackRanges) {
    const Counter& gun = Place(KitArtillery0, 0, 3);
    view->SetOverlayMode(Draw::OverlayMaximumRange);
    view->SetOverlayUnit(gun, 0, 3);
    const UnitItem& unit = *gun.unit;
    // The probes below rely on these two values. Along row 3 the column is the distance from the
    // gun: 1 is under the minimum, 2 and 8 are the inclusive ends, 9 is too far.
    ASSERT_EQ(unit.hardMinRange, 2);
    ASSERT_EQ(unit.hardRange, 8);
    EXPECT_FALSE(view->InOverlay(1, 3));
    EXPECT_TRUE(view->InOverlay(2, 3));
    EXPECT_TRUE(view->InOverlay(8, 3));
    EXPECT_FALSE(view->InOverlay(9, 3));
    // Command range: the unit's own hex and its range around it.
    const Counter& hq = Place(KitDivHQ0, 0, 4);
    view->SetOverlayMode(Draw::OverlayCommandRange);
    view->SetOverlayUnit(hq, 0, 4);
    EXPECT_TRUE(view->InOverlay(0, 4));
    const int range = Ammo::CommandRange(hq);
    // The hex one past the range must still be on the map, or the last check would not test the
    // range.
    ASSERT_LT(range, engine.width - 1);
    EXPECT_TRUE(view->InOverlay(range, 4));
    EXPECT_FALSE(view->InOverlay(range + 1, 4));
}

TEST_F(DrawTest, ReachableHexesOnlyOnceAListIsSet) {
    view->SetOverlayMode(Draw::OverlayReachable);
    // Without a list the mode leaves every hex in rather than none.
    EXPECT_TRUE(All(Overlay(), true));
    HexPositions hexes;
    ListAppend(hexes, HexPair{3, 3});
    view->SetReachableHexes(hexes);
    // Freed before the overlay is asked, so the answers below must not depend on the caller's
    // list.
    ListFreeAll(hexes);
    EXPECT_TRUE(view->InOverlay(3, 3));
    EXPECT_FALSE(view->InOverlay(3, 4));
    view->Startup();
    EXPECT_EQ(view->Overlay(), Draw::OverlayNone);
}

TEST_F(DrawTest, SAMCoverageOfTheSideToMove) {
    engine.side = 0;
    engine.samSites(2, 2) = SAMSite();
    engine.samSites(2, 2).side = 0;
    engine.samSites(2, 2).value = 2;
    // The other side's larger site would cover (5, 2), two hexes away, if it counted. The own site
    // at (2, 2) reaches 2, so it includes (4, 2) and not (5, 2), three away.
    engine.samSites(7, 2).side = 1;
    engine.samSites(7, 2).value = 5;
    view->SetOverlayMode(Draw::OverlaySAMCoverage);
    ASSERT_EQ(view->SAMCoverageList().size(), 1u);
    EXPECT_TRUE(view->InOverlay(4, 2));
    EXPECT_FALSE(view->InOverlay(5, 2));
    engine.fogSide = 0;
    // With the moving side under fog its coverage is not given away: a hex outside the reach now
    // counts as in.
    EXPECT_TRUE(view->InOverlay(5, 2));
    engine.fogSide = -1;
    // A site held by the enemy covers nothing.
    Place(KitInfantry1, 2, 2);
    view->SetOverlayMode(Draw::OverlaySAMCoverage);
    // The first call switches the overlay off, the second on again, which gathers the list anew
    // with the enemy on the site.
    view->SetOverlayMode(Draw::OverlaySAMCoverage);
    EXPECT_TRUE(view->SAMCoverageList().empty());
}

TEST_F(DrawTest, AirStrikeLimitsAndProtectedHexes) {
    engine.side = 0;
    view->SetOverlayMode(Draw::OverlayAirStrikeLimits);
    // A limit of 0 excludes nothing, even with 5 strikes on the hex. With a limit of 5 the same 5
    // strikes have used it up, while (3, 4) stays in.
    engine.pdata.airStrikeLimit[0] = 0;
    engine.airStrikes(3, 3) = 5;
    EXPECT_TRUE(view->InOverlay(3, 3));
    engine.pdata.airStrikeLimit[0] = 5;
    EXPECT_FALSE(view->InOverlay(3, 3));
    EXPECT_TRUE(view->InOverlay(3, 4));
    view->SetOverlayMode(Draw::OverlayProtected);
    Reinforce group;
    ListAppend(group.counters, Counter(KitUnitItem(engine, KitInfantry1)));
    group.arrival = HexPair{5, 5};
    // Keeps out hexes nearer than 2 to the arrival hex: distances 0 and 1 are outside the overlay,
    // distance 2 is in again. The group belongs to side 1 while side 0 moves.
    group.protection = 2;
    ListAppend(engine.reinforcements[1], group);
    EXPECT_FALSE(view->InOverlay(5, 5));
    EXPECT_FALSE(view->InOverlay(5, 6));
    EXPECT_TRUE(view->InOverlay(5, 7));
}

TEST(ArrowDraw, OutlineOfAnArrowFlatAndStanding) {
    using P = std::vector<QPoint>;
    // The outline is closed, its last point repeating the first. With size 10 the head is 10 long,
    // so the shaft ends at 90; the head reaches 10 to each side and the shaft 5.
    EXPECT_EQ(ArrowDraw::Outline(0, 0, 100, 0, 10, false),
              (P{{0, 0}, {0, 5}, {90, 5}, {90, 10}, {100, 0}, {90, -10}, {90, -5}, {0, -5}, {0, 0}}));
    EXPECT_EQ(ArrowDraw::Outline(0, 0, 100, 0, 10, true),
              (P{{0, 0}, {0, 2}, {90, 2}, {90, 5}, {100, 0}, {90, -5}, {90, -2}, {0, -2}, {0, 0}}));
    // Flat halves only what runs vertically. This arrow points down, so its widths stay 5 and 10
    // while the head shrinks from 10 to 5 and starts at 45. In the level arrow above the widths
    // are halved instead, 5 becoming 2 in whole numbers.
    EXPECT_EQ(ArrowDraw::Outline(0, 0, 0, 50, 10, true),
              (P{{0, 0}, {-5, 0}, {-5, 45}, {-10, 45}, {0, 50}, {10, 45}, {5, 45}, {5, 0}, {0, 0}}));
    EXPECT_TRUE(ArrowDraw::Outline(7, 7, 7, 7, 10, false).empty());
}

// An arrow whose ends coincide is an ellipse at its start, halved in height when flat.
TEST(ArrowDraw, ZeroLengthIsAnEllipse) {
    viewtest::EnsureApplication();
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter dc(&image);
        ArrowDraw(dc, QPen(Qt::black, 1), true).Draw(30, 30, 30, 30, 16);
    }
    // For size 16 the ellipse reaches 12 to the side and, halved, 6 up; the pixel 12 up would be
    // black only on a full circle.
    EXPECT_EQ(image.pixel(30 + 12, 30) & 0xffffffu, 0u);
    EXPECT_EQ(image.pixel(30, 30 - 6) & 0xffffffu, 0u);
    EXPECT_NE(image.pixel(30, 30 - 12) & 0xffffffu, 0u);
}

class Counting {
public:
    void Called() { ++calls; }
    int calls = 0;
};

TEST_F(DrawTest, SelectionSurvivesMakingTheHexCurrent) {
    Counting listener;
    view->SetCurrentHexCallback(new ClassCallbackk<Counting>(&listener, &Counting::Called));
    // Marks outside the eight positions, either side, are ignored.
    const int positions[] = {1, 3, 9, -1, 8};
    view->SelectUnitsAt(4, 4, positions, 5);
    EXPECT_EQ(view->CurrentX(), 4);
    for (int position = 0; position < ZoomDraw::SelectionMarks; ++position)
        EXPECT_EQ(view->IsSelected(position), position == 1 || position == 3) << position;
    EXPECT_FALSE(view->IsSelected(9));
    // Moving to another hex drops the marks, whereas SelectUnitsAt makes its hex current and keeps
    // the marks it was given.
    view->SetCurrentHex(5, 5);
    EXPECT_FALSE(view->IsSelected(1));
    view->SetOverlayMode(Draw::OverlayVisible);
    // The count of 1 takes just the first entry, position 1.
    view->SelectUnitsAt(6, 6, positions, 1);
    EXPECT_TRUE(view->IsSelected(1));
    view->SetCurrentHex(2, 2);
    // Four calls above make a hex current, at (4, 4), (5, 5), (6, 6) and (2, 2), yet three
    // notifications are expected, so one call for each change cannot be assumed.
    EXPECT_EQ(listener.calls, 3);
}

} // namespace
