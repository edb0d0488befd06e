#include "Sight.h"

#include "HexSides.h"
#include "Logging.h"
#include "Misc.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>

namespace {

// One view of the map at a time: the fire checks quote the reason.
bool reasonWanted = false;

CharString& ReasonText() {
    static CharString text;
    return text;
}

// The neighbour by the parity table alone: the walkers reach beyond the top and bottom rows.
void Step(int direction, int x, int y, int& nx, int& ny) {
    const bool odd = (x & 1) != 0;
    nx = x;
    ny = y;
    switch (direction) {
    case DirectionSet::Up:
        ny = y - 1;
        break;
    case DirectionSet::UpRight:
        nx = x + 1;
        ny = odd ? y - 1 : y;
        break;
    case DirectionSet::DownRight:
        nx = x + 1;
        ny = odd ? y : y + 1;
        break;
    case DirectionSet::Down:
        ny = y + 1;
        break;
    case DirectionSet::DownLeft:
        nx = x - 1;
        ny = odd ? y : y + 1;
        break;
    case DirectionSet::UpLeft:
        nx = x - 1;
        ny = odd ? y - 1 : y;
        break;
    default:
        break;
    }
}

} // namespace

// One view of the map at a time: the map view marks the blocking hex.
HexPair Sight::blockingHex_{-1, -1};

Sight::Sight() {
    TRACE_OP(1, "Sight::Sight");
}

Sight::~Sight() {
    TRACE_OP(1, "Sight::~Sight");
}

bool Sight::Block(int x, int y, const char* reason) const {
    TRACE_OP(4, "Sight::Block");
    blockingHex_ = HexPair{x, y};
    if (reasonWanted)
        ReasonText() = CharString(reason) + AtHexText(x, y).c_str();
    return false;
}

bool Sight::CanSee(int x1, int y1, int x2, int y2, bool wantReason, int range) const {
    TRACE_OP(4, "Sight::CanSee");
    if (heightsRevision_ != revision || heightsCondition_ != condition)
        PrepareHeights();
    return CanSeeWith(x1, y1, x2, y2, wantReason, range, heightsFit_);
}

bool Sight::CanSeeUnprepared(int x1, int y1, int x2, int y2, bool wantReason, int range) const {
    TRACE_OP(4, "Sight::CanSeeUnprepared");
    return CanSeeWith(x1, y1, x2, y2, wantReason, range, false);
}

bool Sight::CanSeeWith(int x1, int y1, int x2, int y2, bool wantReason, int range, bool prepared) const {
    TRACE_OP(4, "Sight::CanSeeWith");
    if (range == 0)
        range = MaxVisibility();
    reasonWanted = wantReason;
    ResetBlockingHex();
    const int n = HexDistance(x1, y1, x2, y2);
    if (n <= 1)
        return true;
    if (n > range) {
        if (wantReason) {
            if (!IsDayTurn())
                ReasonText() = "Cannot see more than one hex during night turns";
            else if (IsDawnTurn() || IsDuskTurn())
                ReasonText() = "Maximum visibility during dawn and dusk turns exceeded";
            else
                ReasonText() = "Range exceeds maximum visibility";
        }
        return false;
    }
    const int viewerGround = prepared ? heights_[Cell(x1, y1)].ground : Elevation(x1, y1);
    const int rise = prepared ? heights_[Cell(x2, y2)].ground - viewerGround : ElevationRise(x1, y1, x2, y2);
    SightLine line{x1, y1, x2, y2, n, rise, viewerGround, prepared, 0, 0};
    if (x1 == x2)
        return Seen(LineColumn(line));
    // Before the directions: the division runs beside them.
    LineThroughHexes(x1, y1, x2, y2, line.slope, line.intercept);
    int first = 0;
    int second = 0;
    DirectionsTo(x1, y1, x2, y2, first, second);
    return Seen(first == second ? LineGeneral(line, first) : LineVertex(line, first, second));
}

bool Sight::EitherSideClear(const SightLine& line, int xa, int ya, int a, int xb, int yb, int b) const {
    TRACE_OP(4, "Sight::EitherSideClear");
    return !OnMap(xa, ya) || SideClear(line, xa, ya, a) || !OnMap(xb, yb) || SideClear(line, xb, yb, b);
}

int Sight::ElevationRise(int xa, int ya, int xb, int yb) const {
    TRACE_OP(4, "Sight::ElevationRise");
    return Elevation(xb, yb) - Elevation(xa, ya);
}

bool Sight::HasLOS(int x1, int y1, int x2, int y2, int range) const {
    TRACE_OP(4, "Sight::HasLOS");
    const bool seen = CanSee(x1, y1, x2, y2, false, range);
    ResetBlockingHex();
    return seen;
}

// The sight line rises from the viewer's ground to the target's: at b hexes it stands R x b / D
// over the viewer's ground. Terrain blocks when its top is strictly above the line, units and dikes
// when the ground under them is level with it or above. Compared times D, in 64 bits: the terrain
// heights come from the parameter file.
bool Sight::HexClear(const SightLine& line, int x, int y) const {
    TRACE_OP(4, "Sight::HexClear");
    const HexHeights* prepared = line.prepared ? &heights_[Cell(x, y)] : nullptr;
    const int64_t ground = prepared ? prepared->ground : Elevation(x, y);
    const int64_t top = ground + (prepared ? prepared->terrain : TerrainHeight(x, y));
    const int64_t lineHeight = int64_t{HexDistance(line.x1, line.y1, x, y)} * line.rise;
    if ((top - line.viewerGround) * line.distance > lineHeight)
        return Block(x, y, "Line-Of-Sight is blocked by terrain");
    if ((ground - line.viewerGround) * line.distance >= lineHeight && UnitsInHex(x, y))
        return Block(x, y, "Line-Of-Sight is blocked by units");
    return true;
}

bool Sight::HexsideClear(const SightLine& line, int x, int y, int direction) const {
    TRACE_OP(4, "Sight::HexsideClear");
    const HexHeights* prepared = line.prepared ? &heights_[Cell(x, y)] : nullptr;
    const int dikes = prepared ? prepared->dikes : HexsideFeature(x, y, FeatureDike).Value();
    if ((dikes & direction) == 0)
        return true;
    const int64_t ground = prepared ? prepared->ground : Elevation(x, y);
    const int64_t lineHeight = int64_t{HexDistance(line.x1, line.y1, x, y)} * line.rise;
    if ((ground - line.viewerGround) * line.distance >= lineHeight)
        return Block(x, y, "Line-Of-Sight is blocked by terrain");
    return true;
}

// Down a column the line crosses each hexside in its middle.
bool Sight::LineColumn(const SightLine& line) const {
    TRACE_OP(4, "Sight::LineColumn");
    const int step = line.y2 > line.y1 ? 1 : -1;
    const int ahead = step > 0 ? DirectionSet::Down : DirectionSet::Up;
    const int back = step > 0 ? DirectionSet::Up : DirectionSet::Down;
    for (int y = line.y1 + step; y != line.y2; y += step) {
        if (!HexPasses(line, line.x1, y))
            return false;
        if (y + step != line.y2 && !SideClear(line, line.x1, y, ahead))
            return false;
        if (y - step != line.y1 && !SideClear(line, line.x1, y, back))
            return false;
    }
    return true;
}

// Follows the line from hex to hex across the sides it cuts; the candidate sides are the first
// direction and its two neighbours.
bool Sight::LineGeneral(const SightLine& line, int first) const {
    TRACE_OP(4, "Sight::LineGeneral");
    const int index = std::countr_zero(static_cast<unsigned>(first));
    if (index >= 6 || first != 1 << index) {
        if (reasonWanted)
            ReasonText() = "Failure of general LOS algorithm";
        return false;
    }
    const CrossingLine crossing(index, line.slope, line.intercept);
    // The candidates by their indices clockwise from Up, in the order FirstCrossedSide answers.
    const int candidates[4] = {index, (index + 1) % 6, (index + 5) % 6, 0};
    // The neighbour's offset per index clockwise from Up, the rows by the column's parity.
    static constexpr int stepX[6] = {0, 1, 1, 0, -1, -1};
    static constexpr int stepY[2][6] = {{-1, 0, 1, 1, 1, 0}, {-1, -1, 0, 1, 0, -1}};
    int x = line.x1;
    int y = line.y1;
    while (x != line.x2 || y != line.y2) {
        const bool atViewer = x == line.x1 && y == line.y1;
        if (!atViewer && !HexPasses(line, x, y))
            return false;
        const int odd = x & 1;
        const int crossed = crossing.FirstCrossedSide(x, odd ? y : y + 0.5);
        const int cut = candidates[crossed];
        const int nx = x + stepX[cut];
        const int ny = y + stepY[odd][cut];
        if (crossed == 3 || !OnMap(nx, ny)) {
            if (reasonWanted)
                ReasonText() = "Failure of general LOS algorithm";
            return false;
        }
        const bool atTarget = nx == line.x2 && ny == line.y2;
        if (!atViewer && !atTarget &&
            (!SideClear(line, x, y, 1 << cut) || !SideClear(line, nx, ny, 1 << ((cut + 3) % 6))))
            return false;
        x = nx;
        y = ny;
    }
    return true;
}

// Along a vertex line the line runs through a hex centre, a vertex, the whole side shared by two
// hexes that straddle it, the next vertex and the next centre. A straddling pair blocks only when
// both hexes do, a vertex only when the dikes on both sides of the line do; each vertex is seen once
// from its centre hex and once from the straddling hexes. The viewer's and the target's own hexes
// and sides are never tested.
bool Sight::LineVertex(const SightLine& line, int a, int b) const {
    TRACE_OP(4, "Sight::LineVertex");
    const int backA = DirectionSet(a).Opposite();
    const int backB = DirectionSet(b).Opposite();
    const int steps = line.distance / 2;
    int cx = line.x1;
    int cy = line.y1;
    for (int i = 0; i < steps; ++i) {
        if (i > 0 && (!HexPasses(line, cx, cy) || !EitherSideClear(line, cx, cy, backB, cx, cy, backA) ||
                      !EitherSideClear(line, cx, cy, a, cx, cy, b)))
            return false;
        int ax = 0;
        int ay = 0;
        int bx = 0;
        int by = 0;
        Step(a, cx, cy, ax, ay);
        Step(b, cx, cy, bx, by);
        if (i > 0 && !EitherSideClear(line, ax, ay, backA, bx, by, backB))
            return false;
        if (!PairClear(line, ax, ay, bx, by))
            return false;
        if (i < steps - 1 && !EitherSideClear(line, ax, ay, b, bx, by, a))
            return false;
        Step(b, ax, ay, cx, cy);
    }
    return true;
}

CharString Sight::LOSText() {
    TRACE_OP(1, "Sight::LOSText");
    return ReasonText();
}

int Sight::MaxVisibility() const {
    TRACE_OP(4, "Sight::MaxVisibility");
    if (StormInForce())
        return 1;
    if (IsDawnTurn() || IsDuskTurn())
        return visibility <= 1 ? 1 : visibility / 2;
    return IsDayTurn() ? visibility : 1;
}

bool Sight::PairClear(const SightLine& line, int xa, int ya, int xb, int yb) const {
    return !OnMap(xa, ya) || HexPasses(line, xa, ya) || !OnMap(xb, yb) || HexPasses(line, xb, yb);
}

void Sight::PrepareHeights() const {
    TRACE_OP(1, "Sight::PrepareHeights");
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    heights_.resize(cells);
    heightsFit_ =
        std::all_of(std::begin(pdata.terrainElevations), std::end(pdata.terrainElevations), [](int h) {
            return h >= std::numeric_limits<int16_t>::min() && h <= std::numeric_limits<int16_t>::max();
        });
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            heights_[Cell(x, y)] =
                HexHeights{Elevation(x, y), static_cast<int16_t>(heightsFit_ ? TerrainHeight(x, y) : 0),
                           static_cast<uint8_t>(HexsideFeature(x, y, FeatureDike).Value())};
        }
    }
    heightsRevision_ = revision;
    heightsCondition_ = condition;
}

// The parameter data's terrain heights come with the module data.
bool Sight::ReadModuleData() {
    TRACE_OP(1, "Sight::ReadModuleData");
    const bool result = Fatigue::ReadModuleData();
    Changed();
    return result;
}

// A walk that ends clear leaves no blocking hex behind, though one of a pair that straddles the line
// may have blocked on the way.
bool Sight::Seen(bool clear) {
    if (clear)
        ResetBlockingHex();
    return clear;
}

int Sight::TerrainHeight(int x, int y) const {
    TRACE_OP(4, "Sight::TerrainHeight");
    const int terrain = HexTerrain(x, y);
    return terrain >= 0 && terrain < Pdata::Terrains ? pdata.terrainElevations[terrain] : 0;
}
