/*
 * Checks the geometry of a staggered hex map: neighbours, distances, sectors, arcs and the
 * hexsides that a straight line crosses. Closed formulas are held against something slower or
 * independent, such as tables worked by hand, a breadth-first search, or a segment test on the
 * corners of a hex. NeighbourHex is pinned by a table and then serves as ground truth for
 * distances, arcs and shared sides. Even columns sit half a row lower than odd ones, so many cases
 * come for both parities. The random tests run from fixed seeds, so a failure repeats.
 */
#include "BaseTestSupport.h"
#include "Bounding.h"
#include "Direction.h"
#include "HexSides.h"
#include "Misc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <queue>
#include <vector>

namespace {

using D = DirectionSet;
// Clockwise from Up, so a position here equals the index that DirectionIndex gives, and the side
// clockwise of side i is (i + 1) % 6. The corner tables below depend on this order.
constexpr int Six[] = {D::Up, D::UpRight, D::DownRight, D::Down, D::DownLeft, D::UpLeft};

struct Neighbour {
    int x, y, direction, nx, ny;
};

class DirectionTest : public base_test::QuietFixture {};

// Rows count downwards and an even column sits half a row lower than an odd one. Going up right
// from (2,5) therefore keeps row 5 and lands on (3,5), while from (3,5) it loses a row and lands
// on (4,4). Up and Down change the row by one whatever the parity.
TEST_F(DirectionTest, NeighbourTableForEvenAndOddColumns) {
    const Neighbour table[] = {
        {2, 5, D::Up, 2, 4},   {2, 5, D::UpRight, 3, 5},  {2, 5, D::DownRight, 3, 6},
        {2, 5, D::Down, 2, 6}, {2, 5, D::DownLeft, 1, 6}, {2, 5, D::UpLeft, 1, 5},
        {3, 5, D::Up, 3, 4},   {3, 5, D::UpRight, 4, 4},  {3, 5, D::DownRight, 4, 5},
        {3, 5, D::Down, 3, 6}, {3, 5, D::DownLeft, 2, 5}, {3, 5, D::UpLeft, 2, 4},
    };
    for (const Neighbour& n : table) {
        int nx = -7, ny = -7;
        ASSERT_TRUE(NeighbourHex(n.direction, n.x, n.y, nx, ny, 10, 10)) << DirectionName(n.direction);
        EXPECT_EQ(nx, n.nx) << n.x << "," << n.y << " " << DirectionName(n.direction);
        EXPECT_EQ(ny, n.ny) << n.x << "," << n.y << " " << DirectionName(n.direction);
        // The constructor from two hexes inverts NeighbourHex; for hexes that aren't adjacent it
        // gives None.
        EXPECT_EQ(D(n.x, n.y, n.nx, n.ny), n.direction);
        EXPECT_EQ(HexDistance(n.x, n.y, n.nx, n.ny), 1);
        EXPECT_EQ(D(n.nx, n.ny, n.x, n.y), D(n.direction).Opposite()) << "the way back";
    }
    EXPECT_EQ(D(3, 5, 4, 6), D::None);
    EXPECT_EQ(D(3, 5, 3, 5), D::None);
    EXPECT_EQ(D(3, 5, 5, 5), D::None);
}

TEST_F(DirectionTest, NeighbourHexRefusesTheEdgesOfASmallMap) {
    int nx = -7, ny = -7;
    // Column 1 is odd, so up right from row 0 would be row -1; the same step from the even column
    // 0 keeps row 0 and succeeds further down. Going down right it is the even column that leaves
    // the map, from (2,2) to row 3.
    EXPECT_FALSE(NeighbourHex(D::UpRight, 1, 0, nx, ny, 4, 3));
    EXPECT_FALSE(NeighbourHex(D::DownRight, 2, 2, nx, ny, 4, 3));
    EXPECT_FALSE(NeighbourHex(D::UpRight, 3, 1, nx, ny, 4, 3));
    EXPECT_FALSE(NeighbourHex(D::UpLeft, 1, 0, nx, ny, 4, 3));
    EXPECT_FALSE(NeighbourHex(D::DownLeft, 0, 1, nx, ny, 4, 3));
    EXPECT_FALSE(NeighbourHex(D::Up, 2, 0, nx, ny, 4, 3));
    EXPECT_FALSE(NeighbourHex(D::Down, 2, 2, nx, ny, 4, 3));
    // Two directions at once, or none, name no single step and are refused even in the middle of
    // the map.
    EXPECT_FALSE(NeighbourHex(D::Up | D::Down, 2, 1, nx, ny, 4, 3));
    EXPECT_FALSE(NeighbourHex(D::None, 2, 1, nx, ny, 4, 3));
    EXPECT_EQ(nx, -7) << "a refusal leaves the output alone";
    EXPECT_EQ(ny, -7);
    ASSERT_TRUE(NeighbourHex(D::UpRight, 0, 0, nx, ny, 4, 3));
    EXPECT_EQ(nx, 1);
    EXPECT_EQ(ny, 0);
    ASSERT_TRUE(NeighbourHex(D::DownRight, 1, 2, nx, ny, 4, 3));
    EXPECT_EQ(nx, 2);
    EXPECT_EQ(ny, 2);
}

// A step to the next column also moves half a row, so the columns pay for part of the row
// difference. From (0,0) to (2,3) two column steps cover one row and two vertical steps remain,
// giving 4.
TEST_F(DirectionTest, HexDistanceCases) {
    struct Case {
        int x1, y1, x2, y2, distance;
    };
    const Case cases[] = {{0, 0, 1, 0, 1}, {0, 0, 1, 1, 1}, {1, 0, 2, 0, 1}, {1, 1, 2, 0, 1},
                          {0, 0, 2, 1, 2}, {0, 0, 2, 3, 4}, {0, 0, 0, 3, 3}, {4, 4, 4, 4, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(HexDistance(c.x1, c.y1, c.x2, c.y2), c.distance)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(HexDistance(c.x2, c.y2, c.x1, c.y1), c.distance) << "symmetric";
    }
}

// Breadth-first steps over the neighbour table are the true distances; the closed form must agree.
TEST_F(DirectionTest, HexDistanceAgreesWithStepsOverTheNeighbourTable) {
    constexpr int W = 14, H = 11;
    const int origins[][2] = {{0, 0}, {5, 5}, {6, 4}, {13, 10}, {7, 0}};
    for (const auto& origin : origins) {
        std::vector<int> steps(W * H, -1);
        std::queue<std::pair<int, int>> queue;
        steps[origin[0] * H + origin[1]] = 0;
        queue.push({origin[0], origin[1]});
        while (!queue.empty()) {
            auto [x, y] = queue.front();
            queue.pop();
            for (int direction : Six) {
                int nx = 0, ny = 0;
                // A hex gets its distance when it is queued, so it is queued once. That first
                // value is the smallest, because the queue hands out hexes in order of distance.
                if (NeighbourHex(direction, x, y, nx, ny, W, H) && steps[nx * H + ny] < 0) {
                    steps[nx * H + ny] = steps[x * H + y] + 1;
                    queue.push({nx, ny});
                }
            }
        }
        for (int x = 0; x < W; ++x) {
            for (int y = 0; y < H; ++y)
                ASSERT_EQ(HexDistance(origin[0], origin[1], x, y), steps[x * H + y])
                    << origin[0] << "," << origin[1] << " to " << x << "," << y;
        }
    }
}

// Two hexes and the directions expected from the first to the second. Inside a sector both
// directions are equal; on the border of two sectors, first is the one that turns clockwise into
// second.
struct SectorCase {
    int x1, y1, x2, y2, first, second;
};

// Sectors are 60 degrees wide and centred on the six directions, so their borders run through the
// corners of the hex. From (2,5), hex (3,5) is inside the up-right sector, while (4,5) lies level
// with it on the border to down right.
TEST_F(DirectionTest, DirectionsToSectorsAndTheirBoundaries) {
    const SectorCase cases[] = {
        {2, 5, 4, 5, D::UpRight, D::DownRight}, // same row, same parity: on the horizontal vertex line
        {2, 5, 3, 5, D::UpRight, D::UpRight},
        {2, 5, 3, 4, D::Up, D::UpRight}, // up = 1
        {2, 5, 2, 5, D::None, D::None},
        {1, 5, 2, 3, D::Up, D::UpRight},     // up = 2
        {1, 5, 2, 6, D::DownRight, D::Down}, // down = 1
        {1, 5, 0, 5, D::DownLeft, D::DownLeft},
        {2, 5, 0, 5, D::DownLeft, D::UpLeft},
        {2, 5, 1, 5, D::UpLeft, D::UpLeft},
        {2, 5, 1, 4, D::UpLeft, D::Up},
        {2, 5, 1, 2, D::Up, D::Up},
        {2, 5, 1, 7, D::Down, D::DownLeft}, // down = 1 + 1
        {2, 5, 1, 8, D::Down, D::Down},
        {2, 5, 2, 1, D::Up, D::Up},
        {2, 5, 2, 9, D::Down, D::Down},
        {2, 5, 6, 2, D::UpRight, D::UpRight},
        {2, 5, 6, 5, D::UpRight, D::DownRight},
    };
    for (const SectorCase& c : cases) {
        int first = 0, second = 0;
        DirectionsTo(c.x1, c.y1, c.x2, c.y2, first, second);
        EXPECT_EQ(first, c.first) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        EXPECT_EQ(second, c.second) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
    // Rows from the row of x1 until column x2 meets the 60-degree border, which moves 1.5 rows per
    // column. Upwards from the even column 2 the half-row stagger is taken off and gives 1; from
    // the odd column 1 it is added and gives 2. Columns 2 to 6 need no correction: 4 * 1.5 = 6.
    EXPECT_EQ(SectorRowsUp(2, 3), 1);
    EXPECT_EQ(SectorRowsUp(1, 2), 2);
    EXPECT_EQ(SectorRowsDown(1, 2), 1);
    EXPECT_EQ(SectorRowsDown(2, 6), 6);
}

// A hex on a vertex line has its centre exactly on the 60-degree line: checked with the centres.
TEST_F(DirectionTest, SectorRowsLieOnTheSixtyDegreeLines) {
    for (int x1 : {2, 3}) {
        for (int n = 1; n <= 6; ++n) {
            const int x2 = x1 + n;
            const double dx = HexCentreX(x2) - HexCentreX(x1);
            // The y axis points down, so the climb is the start's centre minus the target's.
            // Starting at row 20 keeps the rows positive, as six columns climb 9.
            const double up = HexCentreY(x1, 20) - HexCentreY(x2, 20 - SectorRowsUp(x1, x2));
            const double down = HexCentreY(x2, 20 + SectorRowsDown(x1, x2)) - HexCentreY(x1, 20);
            EXPECT_NEAR(up, dx * 1.7320508075688772, 1e-9) << x1 << " " << x2;
            EXPECT_NEAR(down, dx * 1.7320508075688772, 1e-9) << x1 << " " << x2;
        }
    }
}

// An arc takes in the neighbours 60 degrees to either side of its direction: from (2,5) the Up arc
// holds (3,5), while (3,6), 120 degrees away, is out. A value that isn't a single direction has no
// arc.
TEST_F(DirectionTest, ArcsFollowTheHexLines) {
    for (int direction : Six)
        EXPECT_TRUE(InDirectionArc(2, 5, direction, 2, 5)) << "hex 1 itself, " << DirectionName(direction);
    EXPECT_FALSE(InDirectionArc(2, 5, 0, 2, 4));
    EXPECT_FALSE(InDirectionArc(2, 5, 3, 2, 4));
    EXPECT_FALSE(InDirectionArc(2, 5, D::None, 2, 4));
    EXPECT_TRUE(InDirectionArc(2, 5, D::Up, 3, 5));
    EXPECT_FALSE(InDirectionArc(2, 5, D::Up, 3, 6));
    // A neighbour lies in the arc of its own direction and the two beside it, never in the opposite one.
    for (int x1 : {4, 5}) {
        for (int direction : Six) {
            int nx = 0, ny = 0;
            ASSERT_TRUE(NeighbourHex(direction, x1, 5, nx, ny, 10, 10));
            const D d(direction);
            EXPECT_TRUE(InDirectionArc(x1, 5, d, nx, ny)) << x1 << " " << DirectionName(direction);
            EXPECT_TRUE(InDirectionArc(x1, 5, d.Clockwise(), nx, ny))
                << x1 << " " << DirectionName(direction);
            EXPECT_TRUE(InDirectionArc(x1, 5, d.CounterClockwise(), nx, ny))
                << x1 << " " << DirectionName(direction);
            EXPECT_FALSE(InDirectionArc(x1, 5, d.Opposite(), nx, ny))
                << x1 << " " << DirectionName(direction);
        }
    }
}

// The rows fit a turn that starts at the third argument and goes clockwise to the first or
// counter-clockwise to the second; fewer steps win. From Up, DownRight and DownLeft are two steps
// each, a tie. From UpRight, Up costs five clockwise steps and Down four the other way, so Down
// wins although Up is next door. If one argument isn't a single direction, the third comes back.
TEST_F(DirectionTest, NearerDirectionTurnsTheShorterWay) {
    EXPECT_EQ(NearerDirection(D::DownRight, D::DownLeft, D::Up), D::DownRight); // a tie goes to a
    EXPECT_EQ(NearerDirection(D::DownRight, D::UpLeft, D::Up), D::UpLeft);
    EXPECT_EQ(NearerDirection(D::Up, D::Down, D::UpRight), D::Down);
    EXPECT_EQ(NearerDirection(D::Up, D::Down, D::Up), D::Up);
    EXPECT_EQ(NearerDirection(D::Up, D::UpRight, D::UpRight), D::UpRight);
    EXPECT_EQ(NearerDirection(D::None, D::Down, D::UpRight), D::UpRight);
    EXPECT_EQ(NearerDirection(D::Up, D::None, D::UpRight), D::UpRight);
    EXPECT_EQ(NearerDirection(D::Up, D::Down, D::None), D::None);
    // A pair of directions equals no single direction met while turning, so a search that waits
    // for a match would not end on it.
    EXPECT_EQ(NearerDirection(D::Up | D::Down, D::Down, D::UpRight), D::UpRight) << "no endless search";
}

// Rotation counts modulo six, negative steps included: UpLeft has index 5, and 5 + 7 = 12 is Up
// again; Down has index 3, and 3 - 8 = -5 is index 1, UpRight.
TEST_F(DirectionTest, RotationsIndicesAndNames) {
    EXPECT_EQ(D(D::Up).Rotate(-1), D::UpLeft);
    EXPECT_EQ(D(D::UpLeft).Rotate(7), D::Up);
    EXPECT_EQ(D(D::Up).Rotate(0), D::Up);
    EXPECT_EQ(D(D::Down).Rotate(-8), D::UpRight);
    EXPECT_EQ(D(D::UpRight).Rotate(2000000003), D::Up) << "as five steps";
    EXPECT_EQ(D(D::None).Rotate(3), D::None);
    EXPECT_EQ(D(D::UpLeft).Clockwise(), D::Up);
    EXPECT_EQ(D(D::Up).CounterClockwise(), D::UpLeft);
    EXPECT_EQ(D(D::None).Clockwise(), D::None);
    EXPECT_EQ(D(D::None).CounterClockwise(), D::None);
    EXPECT_EQ(D(D::None).Opposite(), D::None);
    EXPECT_EQ(D(D::Up | D::UpRight).Opposite(), D::None);
    EXPECT_EQ(D::FromIndex(0), D::Up);
    EXPECT_EQ(D::FromIndex(5), D::UpLeft);
    // The two ends differ: an index past 5 gives None, while -2 is pulled up to the first
    // direction.
    EXPECT_EQ(D::FromIndex(6), D::None);
    EXPECT_EQ(D::FromIndex(9), D::None);
    EXPECT_EQ(D::FromIndex(-2), D::Up);
    EXPECT_EQ(DirectionIndex(3), 6);
    EXPECT_EQ(DirectionIndex(0), 6);
    EXPECT_EQ(DirectionIndex(D::None), 6);
    EXPECT_EQ(DirectionIndex(D::DownLeft), 4);
    EXPECT_STREQ(DirectionName(D::DownRight), "Down Right");
    EXPECT_STREQ(DirectionName(3), "No");
    std::vector<int> order;
    for (D d(D::Up); d.More(); d.Next())
        order.push_back(d);
    EXPECT_EQ(order, std::vector<int>(std::begin(Six), std::end(Six)));
}

TEST_F(DirectionTest, SetOperationsAndStreams) {
    D set;
    EXPECT_TRUE(set.IsEmpty());
    set |= D::Up | D::Down;
    // Contains asks for an overlap, not for the whole argument: UpLeft is missing, yet Down is
    // enough.
    EXPECT_TRUE(set.Contains(D::Down | D::UpLeft));
    EXPECT_FALSE(set.Contains(D::UpLeft));
    set.Remove(D::Up);
    EXPECT_EQ(set, D::Down);
    std::stringstream text;
    text << D(37);
    D read;
    text >> read;
    EXPECT_EQ(read, 37);
}

// The walkers' choice of the side a line leaves a hex by, among the three around each side, agrees
// with the sides tested one by one.
void ExpectFirstCrossedSides(int x, int y, double slope, double intercept) {
    for (int at = 0; at < 6; ++at) {
        // Candidates are the side itself, its clockwise neighbour and its counter-clockwise one,
        // where + 5 stands for - 1 without going negative. Around Up that is Up, UpRight, UpLeft.
        const int order[3] = {at, (at + 1) % 6, (at + 5) % 6};
        // Ends as the position of the first crossed candidate, or 3 when none of the three is
        // crossed.
        int expected = 0;
        while (expected < 3 && !LineCrossesHexside(Six[order[expected]], x, y, slope, intercept))
            ++expected;
        ASSERT_EQ(CrossingLine(at, slope, intercept).FirstCrossedSide(x, HexCentreY(x, y)), expected)
            << "hex " << x << "," << y << " around " << DirectionName(Six[at]) << " slope " << slope
            << " intercept " << intercept;
    }
}

TEST_F(DirectionTest, LinesBetweenCentresCrossTheSharedSides) {
    for (int x : {4, 5}) {
        // Up and Down are left out, since a line within one column is vertical and has no slope.
        for (int direction : {D::UpRight, D::DownRight, D::DownLeft, D::UpLeft}) {
            int nx = 0, ny = 0;
            ASSERT_TRUE(NeighbourHex(direction, x, 5, nx, ny, 10, 10));
            double slope = 0, intercept = 0;
            LineThroughHexes(x, 5, nx, ny, slope, intercept);
            for (int side : Six) {
                // A line through two adjacent centres leaves by the shared side and, by symmetry,
                // the opposite one; it misses the other four.
                const bool crossed = side == direction || side == D(direction).Opposite();
                EXPECT_EQ(LineCrossesHexside(side, x, 5, slope, intercept), crossed)
                    << x << " towards " << DirectionName(direction) << ", side " << DirectionName(side);
            }
            EXPECT_FALSE(LineCrossesHexside(D::None, x, 5, slope, intercept));
        }
    }
    EXPECT_DOUBLE_EQ(HexCentreY(2, 3), 3.5);
    EXPECT_DOUBLE_EQ(HexCentreY(3, 3), 3.0);
    EXPECT_FALSE(SegmentCrossesLine(0, 0, 1, 1, 1.0, 5.0)) << "parallel";
    // The middle argument is the value tested, and the ends may come in descending order. In
    // single precision 1.0 + 1e-12 becomes exactly 1.0, so the end itself has to count as inside.
    EXPECT_TRUE(IsBetween(2.0, 1.0 + 1e-12, 1.0)) << "compared in single precision";
    EXPECT_FALSE(IsBetween(2.0, 0.99, 1.0));
}

// The side test against the segment test of the side's own corners, bit for bit: sight lines between
// random hexes, on columns across the whole map range, beyond it and below 0; and the walkers'
// choice of the side a line leaves by.
TEST_F(DirectionTest, SideCrossingsMatchTheSegmentTestOfTheCorners) {
    // Sizes for rows one unit high: Width is the column spacing, Half is half the length of a
    // horizontal side, and Radius is the distance from the centre to a corner.
    constexpr double Width = 0.8660254037844386;
    constexpr double Half = 0.28867513459481287;
    constexpr double Radius = 0.5773502691896257;
    uint32_t seed = 77;
    // Congruential generator whose unsigned overflow wraps by definition. The low 8 bits are
    // dropped because they repeat with short periods; the result lies in 0..below-1.
    auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
    };
    int crossings = 0;
    for (int round = 0; round < 20000; ++round) {
        const int x = next(1100) - 40;
        const int y = next(600) - 40;
        const int x2 = x + next(41) - 20;
        if (x2 == x)
            continue;
        double slope = 0, intercept = 0;
        LineThroughHexes(x, y, x2, y + next(41) - 20, slope, intercept);
        const double cx = x * Width;
        const double cy = HexCentreY(x, y);
        // One side per row in the order of Six, clockwise from the top, which is cy - 0.5 as y
        // grows downwards. Another order would compare a side with the corners of a different one.
        const double corners[6][4] = {
            {cx - Half, cy - 0.5, cx + Half, cy - 0.5}, {cx + Half, cy - 0.5, cx + Radius, cy},
            {cx + Radius, cy, cx + Half, cy + 0.5},     {cx + Half, cy + 0.5, cx - Half, cy + 0.5},
            {cx - Half, cy + 0.5, cx - Radius, cy},     {cx - Radius, cy, cx - Half, cy - 0.5},
        };
        for (int i = 0; i < 6; ++i) {
            const double* c = corners[i];
            const bool crossed = SegmentCrossesLine(c[0], c[1], c[2], c[3], slope, intercept);
            crossings += crossed ? 1 : 0;
            ASSERT_EQ(LineCrossesHexside(Six[i], x, y, slope, intercept), crossed)
                << "hex " << x << "," << y << " side " << DirectionName(Six[i]) << " line to column " << x2;
        }
        ExpectFirstCrossedSides(x, y, slope, intercept);
        // A failed ASSERT in the helper returns from the helper alone, so the loop has to stop
        // itself.
        if (HasFatalFailure())
            return;
    }
    // Guards against both tests agreeing by answering false throughout. About 19500 rounds have a
    // slope, and two crossings each make roughly 39000.
    EXPECT_GT(crossings, 20000) << "most lines cross two sides of the hex they leave from";
}

// The side test against the segment test of the side's own corners near the corners, where the
// single-precision comparison decides: sight lines between hexes of maps the size of the demo's and
// the large battle's and the widest the side table holds, tested on the hexes along them, and lines
// through a corner of each such hex moved by a few units in the last place of their intercept and by
// the distances where single precision blurs the ends of a side. The
// walkers' choice of the first crossed of three sides agrees with the sides tested one by one.
TEST_F(DirectionTest, SideCrossingsNearCornersMatchTheSegmentTest) {
    constexpr double Width = 0.8660254037844386;
    constexpr double Half = 0.28867513459481287;
    constexpr double Radius = 0.5773502691896257;
    uint32_t seed = 4321;
    auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
    };
    auto corners = [&](int x, int y, double c[6][4]) {
        const double cx = x * Width;
        const double cy = HexCentreY(x, y);
        const double table[6][4] = {
            {cx - Half, cy - 0.5, cx + Half, cy - 0.5}, {cx + Half, cy - 0.5, cx + Radius, cy},
            {cx + Radius, cy, cx + Half, cy + 0.5},     {cx + Half, cy + 0.5, cx - Half, cy + 0.5},
            {cx - Half, cy + 0.5, cx - Radius, cy},     {cx - Radius, cy, cx - Half, cy - 0.5},
        };
        std::copy(&table[0][0], &table[0][0] + 24, &c[0][0]);
    };
    int tested = 0;
    int crossings = 0;
    // Compares one line with one hex. A failed ASSERT leaves just this lambda, which is why the
    // sweep below asks for failures itself.
    auto check = [&](int x, int y, double slope, double intercept) {
        double c[6][4];
        corners(x, y, c);
        for (int i = 0; i < 6; ++i) {
            const bool crossed = SegmentCrossesLine(c[i][0], c[i][1], c[i][2], c[i][3], slope, intercept);
            ++tested;
            crossings += crossed ? 1 : 0;
            ASSERT_EQ(LineCrossesHexside(Six[i], x, y, slope, intercept), crossed)
                << "hex " << x << "," << y << " side " << DirectionName(Six[i]) << " slope " << slope
                << " intercept " << intercept;
        }
        ExpectFirstCrossedSides(x, y, slope, intercept);
        if (HasFatalFailure())
            return;
    };
    struct Size {
        int width;
        int height;
        int lines;
    };
    // Wider maps get fewer lines, since the work grows with the columns a line spans. Each hex is
    // tested with 1 + 7 + 12 = 20 lines of six sides, so a column with its three rows costs 360
    // side tests.
    for (const Size map : {Size{46, 34, 2000}, Size{300, 200, 300}, Size{TabledColumns, 600, 40}}) {
        for (int round = 0; round < map.lines; ++round) {
            const int x1 = next(map.width);
            const int y1 = next(map.height);
            const int x2 = next(map.width);
            const int y2 = next(map.height);
            if (x1 == x2)
                continue;
            double slope = 0;
            double intercept = 0;
            LineThroughHexes(x1, y1, x2, y2, slope, intercept);
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
                // The row at the line's height in the middle of the column. The rows above and
                // below add hexes that the line grazes or misses; they may lie off the map, as the
                // side test takes no map size.
                const int y = static_cast<int>(std::floor(slope * (x * Width) + intercept));
                for (int row = y - 1; row <= y + 1; ++row) {
                    check(x, row, slope, intercept);
                    // Through the hex's corners, a few units in the last place either way.
                    double c[6][4];
                    corners(x, row, c);
                    const int corner = next(6);
                    // Solves y = slope * x + intercept for the line of the same slope through the
                    // chosen corner.
                    double through = c[corner][1] - slope * c[corner][0];
                    for (int k = 0; k < 3; ++k)
                        through = std::nextafter(through, -1e300);
                    // Tests seven neighbouring values of the intercept, from three units below the
                    // corner's own to three above, with the exact one in the middle.
                    for (int k = -3; k <= 3; ++k) {
                        check(x, row, slope, through);
                        through = std::nextafter(through, 1e300);
                    }
                    // And by the small distances where single precision blurs the ends of a side.
                    for (const double off : {1e-7, 1e-6, 8e-6, 3e-5, 1e-4, 4e-4}) {
                        // The loop above stepped once more after its last test, so through now
                        // stands four units above the corner's own intercept.
                        check(x, row, slope, through + off);
                        check(x, row, slope, through - off);
                    }
                    if (HasFailure())
                        return;
                }
            }
        }
    }
    EXPECT_GT(tested, 500000);
    // Two of six would be a third; an eighth allows for the lines that miss the hex, as happens in
    // the neighbouring rows.
    EXPECT_GT(crossings, tested / 8) << "a line through a hex crosses two of its six sides";
}

// The first point added to an empty box becomes all four limits, so no origin of (0,0) creeps in.
// The second widens x to 2..5 and y to 7..9, and the limits count as inside.
TEST_F(DirectionTest, BoundingBox) {
    BoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    box.Extend(5, 7);
    EXPECT_EQ(box.xmin, 5);
    EXPECT_EQ(box.xmax, 5);
    EXPECT_EQ(box.ymin, 7);
    EXPECT_EQ(box.ymax, 7);
    box.Extend(2, 9);
    EXPECT_TRUE(box.Contains(2, 7));
    EXPECT_TRUE(box.Contains(5, 9));
    EXPECT_FALSE(box.Contains(6, 8));
    EXPECT_FALSE(box.Contains(3, 6));
    const BoundingBox given(1, 2, 3, 4);
    EXPECT_EQ(given.xmin, 1);
    EXPECT_EQ(given.ymin, 2);
    EXPECT_EQ(given.xmax, 3);
    EXPECT_EQ(given.ymax, 4);
    EXPECT_FALSE(given.IsEmpty());
}

} // namespace
