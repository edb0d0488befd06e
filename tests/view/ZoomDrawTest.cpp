// Counters in the 3D views, read back from the probe pictures: leafing through a pile with the mouse,
// the slabs and blank slabs of a pile, the values on its top counter and the places of unit pictures.
#include "SymbolTables.h"
#include "UnitItem.h"
#include "UnitViewSupport.h"

namespace {

using namespace engine_test;
using namespace viewtest;

constexpr int American = 15;

class ZoomDrawTest : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        // This comes after the base SetUp, which loads the sheets. The pixel offsets in Slabs fit
        // the 64 pixel counters of this mode.
        view->SetMode(4);
    }
    QPoint WindowPoint(int x, int y) const { return QPoint(view->HexCentreX(x, y), view->HexCentreY(x, y)); }
    // The sheet code of each slab of the pile from the bottom, read where only that slab shows.
    std::vector<int> Slabs(const QImage& image, int x, int y) const {
        // The column lies two pixels inside the left edge of a 64 pixel counter. Each slab stands
        // 6 pixels higher than the one below, so slab j ends at cy + 31 - 6j and the next one
        // hides all but its lowest 6 rows. Reading at cy + 28 - 6j hits that strip.
        const int px = view->HexCentreX(x, y) - 30;
        const int cy = view->HexCentreY(x, y);
        std::vector<int> codes;
        for (int j = 0; j < 8; ++j) {
            const int top = cy - 32 + 6 - 6 * (j + 1);
            const media::ProbeCode slab = At(image, px, cy + 28 - 6 * j);
            if (slab.sheet == -1)
                break;
            codes.push_back(slab.sheet);
            // Two pixels above this slab only a higher slab can show. Without this stop a single
            // slab would be counted again, since the next reading, at cy + 22, still falls on it.
            if (At(image, px, top - 2).sheet == -1)
                break;
        }
        return codes;
    }
};

TEST_F(ZoomDrawTest, PressesOnTheCurrentHexLeafThroughThePile) {
    for (int i = 0; i < 3; ++i)
        Place(KitInfantry0, 4, 3);
    view->SetCurrentHex(4, 3);
    std::vector<int> offsets;
    for (int i = 0; i < 4; ++i) {
        view->OnLButtonDown(WindowPoint(4, 3));
        offsets.push_back(view->StackOffset());
    }
    // Three units give four states: offset 3 lies one past the last unit, and the press after it
    // returns to 0.
    EXPECT_EQ(offsets, (std::vector<int>{1, 2, 3, 0}));
    // This press lifts the offset to 1 again, so that the 0 after pressing another hex is a real
    // reset. The double click below is prepared in the same way.
    view->OnLButtonDown(WindowPoint(4, 3));
    view->OnLButtonDown(WindowPoint(2, 2));
    EXPECT_EQ(view->StackOffset(), 0);
    view->SetCurrentHex(4, 3);
    view->OnLButtonDown(WindowPoint(4, 3));
    view->OnLButtonDblClk(WindowPoint(4, 3));
    EXPECT_EQ(view->StackOffset(), 0);
}

TEST_F(ZoomDrawTest, SixUnitsShowFourSlabsOrOneAndThreeBlank) {
    for (int i = 0; i < 6; ++i)
        Place(KitInfantry0, 4, 3);
    // For nation 15 and kind 4 the code is NationProbeBase + 15 * 16 + 4, or the base plus 244.
    const int slab = NationCode(American, 4);
    EXPECT_EQ(Slabs(Render(), 4, 3), (std::vector<int>{slab, slab, slab, slab}));
    view->SetCurrentHex(4, 3);
    for (int i = 0; i < 5; ++i)
        view->OnLButtonDown(WindowPoint(4, 3));
    // Five of the six units are leafed past, so one real slab is left and blank ones fill the pile
    // up to four.
    ASSERT_EQ(view->StackOffset(), 5);
    EXPECT_EQ(Slabs(Render(), 4, 3),
              (std::vector<int>{slab, Counters3DCode, Counters3DCode, Counters3DCode}));
}

TEST_F(ZoomDrawTest, ValuesShowOnlyInTheNormal3DView) {
    Place(KitInfantry0, 4, 3);
    // Counts the pure black pixels in the square of the counter, 32 pixels wide in mode 3 and 64
    // otherwise. The first check must find some, or the zeros after it would prove nothing.
    const auto blackInSlab = [&]() {
        const QImage image = Render();
        const int edge = view->ViewMode() == 3 ? 32 : 64;
        const QRect slab(view->HexCentreX(4, 3) - edge / 2, view->HexCentreY(4, 3) - edge / 2, edge, edge);
        int black = 0;
        for (int py = slab.top(); py <= slab.bottom(); ++py)
            for (int px = slab.left(); px <= slab.right(); ++px)
                black += (image.pixel(px, py) & 0xffffffu) == 0;
        return black;
    };
    EXPECT_GT(blackInSlab(), 0);
    view->SetMode(3);
    EXPECT_EQ(blackInSlab(), 0);
    // Back in the mode that showed values, so that only the fog can explain the last zero.
    view->SetMode(4);
    engine.fogSide = 0;
    EXPECT_EQ(blackInSlab(), 0);
}

TEST_F(ZoomDrawTest, PicturesStandWhereTheirDirectionsPoint) {
    view->SetCounters3D(false);
    Counter& a = Place(KitInfantry0, 4, 3);
    Counter& b = Place(KitArmour0, 4, 3);
    Counter& c = Place(KitEngineer0, 4, 3);
    Counter& d = Place(KitArtillery0, 4, 3);
    a.display = DirectionSet(DirectionSet::Down);
    b.display = DirectionSet(DirectionSet::Down);
    c.display = DirectionSet(0);
    d.display = DirectionSet(DirectionSet::UpRight);
    // The second on Down takes the first free place; the one without a direction is not drawn.
    EXPECT_EQ(view->PicturePlaces(4, 3, false), (std::array<int, 6>{1, 3, -1, 0, -1, -1}));
    const QImage image = Render();
    QPoint points[6];
    view->MarkerPoints(points, 4, 3);
    // Place 3 holds unit 0 of the pile, which is a. The sheet has 12 columns, so row * 12 + column
    // gives back the picture's index.
    const media::ProbeCode down = At(image, points[3].x(), points[3].y() + 4);
    EXPECT_EQ(down.sheet, Symbols3DCode);
    EXPECT_EQ(down.row * 12 + down.column, Counter3DIndex(a));
}

TEST_F(ZoomDrawTest, EveryPlaceTakenLeavesTheRestOut) {
    // Seven units want the same direction and there are six places, so unit 6 appears nowhere.
    for (int i = 0; i < 7; ++i)
        Place(KitInfantry0, 4, 3).display = DirectionSet(DirectionSet::Up);
    const std::array<int, 6> places = view->PicturePlaces(4, 3, false);
    EXPECT_EQ(places, (std::array<int, 6>{0, 1, 2, 3, 4, 5}));
    // Only the first headquarters under the restriction.
    EXPECT_EQ(view->PicturePlaces(4, 3, true), (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
}

} // namespace
