// The hex geometry of the five view modes: pitches, centres with the elevation lift, map sizes, the hex
// under a pixel, the hex range of a rectangle and the point lists of outlines and contours.
#include "ViewTestSupport.h"

#include <QPoint>
#include <array>
#include <vector>

namespace {

using viewtest::ViewFixture;

// Copies the first count points out of a caller's array so that EXPECT_EQ can compare a whole
// outline in one go. The count must not exceed what the geometry wrote; 0 gives an empty vector.
std::vector<QPoint> Points(const QPoint* points, int count) {
    return std::vector<QPoint>(points, points + count);
}

// Expected values for one mode. The halves are listed rather than computed because they round
// differently: 15 gives 8 in mode 0, while 21 gives 10 in mode 3 and 43 gives 21 in mode 4.
struct PitchRow {
    int mode, rowPitch, halfRowPitch, columnPitch, halfColumnPitch, edgeHalfWidth, lift, stepX, stepY, top;
};

// Modes 7 and -1 must repeat mode 1's row value for value. One lies above the known range and one
// below it, so a check of the upper bound alone would not pass.
TEST_F(ViewFixture, PitchesFollowTheirTableAndUnknownModesTakeTheNormalOne) {
    const PitchRow rows[] = {
        {0, 15, 8, 13, 7, 4, 0, 0, 0, 8},     {1, 30, 15, 26, 13, 8, 0, 0, 0, 15},
        {2, 60, 30, 52, 26, 16, 0, 0, 0, 30}, {3, 21, 10, 38, 19, 13, 3, 2, 2, 31},
        {4, 43, 21, 76, 38, 26, 6, 5, 4, 64}, {7, 30, 15, 26, 13, 8, 0, 0, 0, 15},
        {-1, 30, 15, 26, 13, 8, 0, 0, 0, 15},
    };
    for (const PitchRow& row : rows) {
        SCOPED_TRACE(row.mode);
        view->SetMode(row.mode);
        EXPECT_EQ(view->RowPitch(), row.rowPitch);
        EXPECT_EQ(view->HalfRowPitch(), row.halfRowPitch);
        EXPECT_EQ(view->ColumnPitch(), row.columnPitch);
        EXPECT_EQ(view->HalfColumnPitch(), row.halfColumnPitch);
        EXPECT_EQ(view->EdgeHalfWidth(), row.edgeHalfWidth);
        EXPECT_EQ(view->ElevationLift(), row.lift);
        EXPECT_EQ(view->StepX(), row.stepX);
        EXPECT_EQ(view->StepY(), row.stepY);
        EXPECT_EQ(view->TopMargin(), row.top);
    }
}

// The expected centres fit one rule: x is (column + 1) × column pitch; y is row × row pitch plus
// the top margin, plus a whole row pitch in even columns or a half one in odd columns, less level
// × lift. In mode 4, hex (2, 3) at level 2 gives 3 × 76 = 228 and 129 + 64 + 43 - 12 = 224.
TEST_F(ViewFixture, CentresRiseWithElevationOnlyIn3D) {
    MakeMap(10, 8);
    // Modes 1 and 2 have a lift of 0, so the raised hex must stay at y 135 and 270 there, while
    // modes 3 and 4 move it up by 6 and 12.
    SetLevel(2, 3, 2);
    struct Case {
        int mode, x, y, cx, cy;
    } cases[] = {
        {1, 0, 0, 26, 45},
        {1, 1, 0, 52, 30},
        {1, 2, 3, 78, 135},
        {4, 2, 3, 228, 224},
        {3, 2, 3, 114, 21 + 63 + 31 - 6},
        {0, 1, 2, 26, 8 + 30 + 8},
        {2, 2, 3, 156, 60 + 180 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " hex " << c.x << "," << c.y);
        view->SetMode(c.mode);
        EXPECT_EQ(view->HexCentreX(c.x, c.y), c.cx);
        EXPECT_EQ(view->HexCentreY(c.x, c.y), c.cy);
    }
}

// The sizes equal (columns + 1) × column pitch and (rows + 1) × row pitch plus the top margin. For
// mode 4 that is 11 × 76 = 836 and 9 × 43 + 64 = 451.
TEST_F(ViewFixture, MapPixelSizeCoversEveryHexWithAMargin) {
    MakeMap(10, 8);
    const std::array<std::array<int, 2>, 5> sizes = {
        {{143, 143}, {286, 285}, {572, 570}, {418, 220}, {836, 451}}};
    for (int mode = 0; mode < 5; ++mode) {
        view->SetMode(mode);
        EXPECT_EQ(view->MapPixelWidth(), sizes[static_cast<size_t>(mode)][0]) << mode;
        EXPECT_EQ(view->MapPixelHeight(), sizes[static_cast<size_t>(mode)][1]) << mode;
    }
}

// Scroll positions count hexes, not pixels. Both positions lie well inside the ranges of 39 set
// before them, so the products are not affected by a limit.
TEST_F(ViewFixture, ScrollPixelsArePitchesTimesThePosition) {
    MakeMap(40, 40);
    view->SetMode(4);
    view->SetHorizontalRange(view->ColumnPitch(), 39);
    view->SetVerticalRange(view->RowPitch(), 39);
    view->SetHorizontalPos(3);
    view->SetVerticalPos(5);
    EXPECT_EQ(view->ScrollPixelX(), 3 * 76);
    EXPECT_EQ(view->ScrollPixelY(), 5 * 43);
}

// Column and row are fractions here, and a label at (x + 0.5, y + 0.5) falls on the flat centre in
// mode 1: (2.5, 3.5) gives (78, 135), the centre of hex (2, 3). The truncated column decides
// whether half a row pitch is added, as 2.5 counts as the even column 2.
TEST_F(ViewFixture, LabelPixelsTruncateAndTakeLevelZeroOffTheMap) {
    MakeMap(10, 8);
    SetLevel(1, 1, 2);
    EXPECT_EQ(view->LabelPixelX(2.5), 65 + 13);
    EXPECT_EQ(view->LabelPixelY(2.5, 3.5), 15 + 105 + 15);
    EXPECT_EQ(view->LabelPixelY(1.0, 1.0), 0 + 30 + 15);
    view->SetMode(4);
    // The same label that ignored level 2 in mode 1 now rises by 2 × 6. The two calls after it lie
    // off the map and get no lift; column 50 is even and adds 21, column -3 is odd and adds
    // nothing.
    EXPECT_EQ(view->LabelPixelY(1.0, 1.0), 0 + 43 + 64 - 12);
    EXPECT_EQ(view->LabelPixelY(50.0, 50.0), 21 + 2150 + 64);
    EXPECT_EQ(view->LabelPixelY(-3.0, -2.0), 0 - 86 + 64);
}

// A round trip through both conversions on level ground. It fails if a change of pitch, margin or
// column offset is made in one direction only.
TEST_F(ViewFixture, EveryCentreLiesInItsOwnHexInEveryMode) {
    MakeMap(9, 7);
    for (int mode = 0; mode < 5; ++mode) {
        view->SetMode(mode);
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 7; ++y) {
                // Starting from -1 makes a call that leaves its outputs unwritten fail, since no
                // hex has that index.
                int hx = -1;
                int hy = -1;
                view->PixelToHex(view->HexCentreX(x, y), view->HexCentreY(x, y), hx, hy);
                EXPECT_EQ(hx, x) << "mode " << mode << " hex " << x << "," << y;
                EXPECT_EQ(hy, y) << "mode " << mode << " hex " << x << "," << y;
            }
        }
    }
}

// Each axis is clamped by itself: pixel (-5, 5000) lies left of and below the map and gives column
// 0 with the last row, 7.
TEST_F(ViewFixture, PixelToHexClampsToTheMap) {
    MakeMap(10, 8);
    struct Case {
        int px, py, x, y;
    } cases[] = {{-100, -100, 0, 0}, {0, 0, 0, 0}, {5000, 5000, 9, 7}, {-5, 5000, 0, 7}, {5000, -5, 9, 0}};
    for (int mode = 0; mode < 5; ++mode) {
        view->SetMode(mode);
        for (const Case& c : cases) {
            int x = -1;
            int y = -1;
            view->PixelToHex(c.px, c.py, x, y);
            EXPECT_EQ(x, c.x) << "mode " << mode << " pixel " << c.px << "," << c.py;
            EXPECT_EQ(y, c.y) << "mode " << mode << " pixel " << c.px << "," << c.py;
        }
    }
}

TEST_F(ViewFixture, PixelToHexWalksDownToALiftedHillAndTheZoomOutBandEdge) {
    MakeMap(10, 8);
    int x = -1;
    int y = -1;
    // Mode 4: hex (2, 3) five levels up is drawn over the flat place of (2, 2).
    SetLevel(2, 3, 5);
    view->SetMode(4);
    // The flat centre of (2, 3) is at y 236; five levels of 6 pixels bring it to 206. That pixel
    // is only 13 below the centre of (2, 2) at 193, so a search on flat geometry alone would stop
    // one row too early.
    view->PixelToHex(228, 206, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    SetLevel(2, 3, 0);
    view->PixelToHex(228, 206, x, y);
    EXPECT_EQ(y, 2);
    // Mode 0: the last pixel row of an even column's band belongs to the hex below; odd columns keep it.
    view->SetMode(0);
    // x 39 is 3 × 13, the middle of column 2, and x 26 the middle of column 1, so these checks
    // depend on the row bands and not on the slanted sides.
    view->PixelToHex(39, 45, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
    view->PixelToHex(39, 44, x, y);
    EXPECT_EQ(y, 1);
    view->PixelToHex(26, 37, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    // Mode 1 bands end where the next hex begins.
    view->SetMode(1);
    // In column 2 the centres of rows 1 and 2 are at y 75 and 105. The border is halfway, and y 90
    // itself already counts as the lower hex.
    view->PixelToHex(78, 89, x, y);
    EXPECT_EQ(y, 1);
    view->PixelToHex(78, 90, x, y);
    EXPECT_EQ(y, 2);
}

// The range is the hexes under the rectangle plus one hex on each side, cut at the map's edges.
// Near the upper left corner the margin fits only to the right and below, so a rectangle inside
// (0, 0) gives 2 by 2 hexes instead of 3 by 3.
TEST_F(ViewFixture, HexRangeOfRectAddsAMarginWithinTheMap) {
    MakeMap(10, 8);
    struct Case {
        int mode, left, top, width, height, x0, y0, columns, rows;
    } cases[] = {
        {1, 20, 40, 4, 4, 0, 0, 2, 2},          // inside hex (0, 0)
        {1, 0, 0, 286, 285, 0, 0, 10, 8},       // the whole map
        {1, -50, -50, 2000, 2000, 0, 0, 10, 8}, // more than the map
        {1, 100, 100, 60, 60, 2, 1, 5, 5},      // (3, 2)..(5, 4), one hex around
        {1, 270, 270, 10, 10, 8, 6, 2, 2},      // the lower right corner
        {4, 0, 0, 200, 100, 0, 0, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " rect " << c.left << "," << c.top);
        view->SetMode(c.mode);
        int x0 = -1, y0 = -1, columns = -1, rows = -1;
        view->HexRangeOfRect(c.left, c.top, c.width, c.height, x0, y0, columns, rows);
        EXPECT_EQ(x0, c.x0);
        EXPECT_EQ(y0, c.y0);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
    }
    // On a map of one hex the margin has no room on either side, so the range must stay at one
    // column and one row.
    MakeMap(1, 1);
    int x0 = -1, y0 = -1, columns = -1, rows = -1;
    view->HexRangeOfRect(20, 40, 4, 4, x0, y0, columns, rows);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(rows, 1);
}

// In 2D the square reaches 13 pixels from the centre (26, 45) each way, and its fifth point ends
// one pixel above the first instead of on it. The 3D hexagon returns exactly to its start with a
// seventh point.
TEST_F(ViewFixture, OutlinesAreASquareIn2DAndTheHexagonIn3D) {
    MakeMap(10, 8);
    std::array<QPoint, Geometry::MaxOutlinePoints> p;
    ASSERT_EQ(view->HexOutline(p.data(), 0, 0), 5);
    EXPECT_EQ(Points(p.data(), 5),
              (std::vector<QPoint>{{13, 32}, {39, 32}, {39, 58}, {13, 58}, {13, 31}})); // 26 x 26
    ASSERT_EQ(view->InsetHexOutline(p.data(), 0, 0), 5);
    EXPECT_EQ(Points(p.data(), 5), (std::vector<QPoint>{{14, 33}, {38, 33}, {38, 57}, {14, 57}, {14, 32}}));

    view->SetMode(4);
    SetLevel(2, 3, 2);
    // Measured from the centre (228, 224), the corners are 26 and the side vertices 50 pixels
    // away. Together they make the column pitch of 76, which lets neighbouring hexagons share
    // their sides.
    const std::vector<QPoint> hexagon{{202, 203}, {254, 203}, {278, 224}, {254, 246},
                                      {202, 246}, {178, 224}, {202, 203}};
    ASSERT_EQ(view->HexOutline(p.data(), 2, 3), 7);
    EXPECT_EQ(Points(p.data(), 7), hexagon);
    view->HexagonPoints(p.data(), 2, 3);
    EXPECT_EQ(Points(p.data(), 7), hexagon);
    ASSERT_EQ(view->InsetHexOutline(p.data(), 2, 3), 7);
    EXPECT_EQ(Points(p.data(), 7),
              (std::vector<QPoint>{
                  {203, 204}, {253, 204}, {277, 224}, {253, 245}, {203, 245}, {179, 224}, {203, 204}}));
    // The slab has both side vertices twice, at y 224 and 12 lower at 236, which equals level 2 ×
    // lift 6. Its lower corners follow 21 below that, at 257. With nine points it is the longest
    // list here, so the array must hold at least that many.
    view->HexSlabPoints(p.data(), 2, 3);
    EXPECT_EQ(Points(p.data(), 9), (std::vector<QPoint>{{202, 203},
                                                        {254, 203},
                                                        {278, 224},
                                                        {278, 236},
                                                        {254, 257},
                                                        {202, 257},
                                                        {178, 236},
                                                        {178, 224},
                                                        {202, 203}}));
}

// The marker stands on the hex centre with its lowest point: in mode 4 it spans 12 pixels to each
// side and 12 upwards, in mode 3 only 6 and 6.
TEST_F(ViewFixture, MarkersAreLargerInTheNormal3DMode) {
    MakeMap(10, 8);
    SetLevel(2, 3, 2);
    std::array<QPoint, Geometry::MaxOutlinePoints> p;
    view->SetMode(4);
    view->MarkerPoints(p.data(), 2, 3);
    EXPECT_EQ(Points(p.data(), 6),
              (std::vector<QPoint>{{228, 212}, {240, 215}, {240, 221}, {228, 224}, {216, 221}, {216, 215}}));
    view->SetMode(3);
    const int cx = 114;
    const int cy = 21 + 63 + 31 - 6;
    view->MarkerPoints(p.data(), 2, 3);
    EXPECT_EQ(
        Points(p.data(), 6),
        (std::vector<QPoint>{
            {cx, cy - 6}, {cx + 6, cy - 4}, {cx + 6, cy - 2}, {cx, cy}, {cx - 6, cy - 2}, {cx - 6, cy - 4}}));
}

TEST_F(ViewFixture, BottomEdgeAtTheMapEdgeAndAboveLowerGround) {
    MakeMap(10, 8);
    std::array<QPoint, 2> p;
    // Starts as true so that the first check proves the call writes false at the map's edge, where
    // there is no hex below.
    bool lower = true;
    EXPECT_TRUE(view->BottomEdge(p.data(), lower, 0, 7));
    EXPECT_FALSE(lower);
    EXPECT_EQ(Points(p.data(), 2), (std::vector<QPoint>{{18, 30 + 210 + 15 + 15}, {34, 30 + 210 + 15 + 15}}));
    SetLevel(2, 2, 2);
    // The return value and the lower flag are separate answers. In 2D the ground below is reported
    // as lower, yet no edge is to be drawn; in mode 4 the same levels give both.
    EXPECT_FALSE(view->BottomEdge(p.data(), lower, 2, 2));
    EXPECT_TRUE(lower);
    view->SetMode(4);
    EXPECT_TRUE(view->BottomEdge(p.data(), lower, 2, 2));
    EXPECT_TRUE(lower);
    // Now (2, 3) stands at 3 over the hex's own 2, so the front side is neither drawn nor lower.
    SetLevel(2, 3, 3);
    EXPECT_FALSE(view->BottomEdge(p.data(), lower, 2, 2));
    EXPECT_FALSE(lower);
}

// flags[i] tells whether the segment from points[i] to points[i + 1] is drawn, so there is one
// flag fewer than there are points.
struct Contour {
    std::vector<QPoint> points;
    std::vector<bool> flags; // the last point's flag starts no segment and is not compared
};

// Collects both outputs into vectors that can be compared whole. The flags start as false, and the
// lower limit of 0 keeps the range valid when the outline has no points.
Contour ContourOf(const Geometry& view, int x, int y) {
    std::array<QPoint, Geometry::MaxOutlinePoints> p;
    std::array<bool, Geometry::MaxOutlinePoints> f{};
    const int count = view.ContourOutline(p.data(), f.data(), x, y);
    return {Points(p.data(), count), std::vector<bool>(f.begin(), f.begin() + std::max(0, count - 1))};
}

TEST_F(ViewFixture, Contours2DDrawTheUpperSidesWhereLevelsDiffer) {
    MakeMap(10, 8);
    // Interior hex on level ground: left vertex, top corners, right vertex, no line.
    Contour c = ContourOf(*view, 2, 2);
    // The centre is (78, 105). The side vertices lie 18 pixels out, which is column pitch 26 less
    // edge half width 8, and the three segments follow the Up Left, Up and Up Right sides.
    EXPECT_EQ(c.points, (std::vector<QPoint>{{60, 105}, {70, 90}, {86, 90}, {96, 105}}));
    EXPECT_EQ(c.flags, (std::vector<bool>{false, false, false}));
    // A higher or a lower neighbour both differ in 2D.
    SetNeighbourLevel(2, 2, DirectionSet::Up, 1);
    SetNeighbourLevel(2, 2, DirectionSet::UpLeft, 2);
    c = ContourOf(*view, 2, 2);
    EXPECT_EQ(c.flags, (std::vector<bool>{true, true, false}));
    // The left edge starts at the bottom-left corner; the right edge ends there too.
    c = ContourOf(*view, 0, 5);
    EXPECT_EQ(c.points, (std::vector<QPoint>{{18, 210}, {8, 195}, {18, 180}, {34, 180}, {44, 195}}));
    EXPECT_EQ(c.flags, (std::vector<bool>{false, false, false, false}));
    c = ContourOf(*view, 9, 2);
    EXPECT_EQ(c.points.size(), 5u);
    EXPECT_EQ(c.points.back(), QPoint(260 + 8, 90 + 15));
}

// Each level by which a neighbour is higher shifts the end of the line by one step of 5 across and
// 4 up. Down Left stands two levels above the hex, so the left vertex moves from (178, 187) to
// (188, 179). Only the side towards the lower Up neighbour is drawn.
TEST_F(ViewFixture, Contours3DArePulledInByHigherNeighboursAndCloseOverLowerOnes) {
    MakeMap(10, 8);
    view->SetMode(4);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 8; ++y)
            SetLevel(x, y, 1);
    // cx 228, cy 187 for hex (2, 2) at level 1.
    SetNeighbourLevel(2, 2, DirectionSet::DownLeft, 3);
    SetNeighbourLevel(2, 2, DirectionSet::Up, 0);
    Contour c = ContourOf(*view, 2, 2);
    EXPECT_EQ(c.points, (std::vector<QPoint>{{188, 179}, {202, 166}, {254, 166}, {278, 187}}));
    EXPECT_EQ(c.flags, (std::vector<bool>{false, true, false}));

    SetNeighbourLevel(2, 2, DirectionSet::Up, 1);
    SetNeighbourLevel(2, 2, DirectionSet::DownLeft, 0);
    SetNeighbourLevel(2, 2, DirectionSet::DownRight, 0);
    SetNeighbourLevel(2, 2, DirectionSet::Down, 3);
    SetNeighbourLevel(2, 2, DirectionSet::UpLeft, 2);
    c = ContourOf(*view, 2, 2);
    // Lower neighbours at Down Left and Down Right extend the line to the bottom corners. Down is
    // two levels higher and spreads these outwards by 10 and up by 8, so the left one goes from
    // (202, 208) to (192, 200).
    EXPECT_EQ(c.points,
              (std::vector<QPoint>{{192, 200}, {178, 187}, {202, 166}, {254, 166}, {278, 187}, {264, 200}}));
    EXPECT_EQ(c.flags, (std::vector<bool>{true, false, false, false, true}));

    // One level higher, Down Right no longer has a line of its own: the outline ends at the right
    // vertex again, now pulled in by a single step.
    SetNeighbourLevel(2, 2, DirectionSet::DownRight, 2);
    c = ContourOf(*view, 2, 2);
    EXPECT_EQ(c.points.back(), QPoint(278 - 5, 187 - 4));
    // At the map's left and lower edges the missing neighbours close nothing.
    c = ContourOf(*view, 0, 7);
    EXPECT_EQ(c.flags.front(), false);
}

} // namespace
