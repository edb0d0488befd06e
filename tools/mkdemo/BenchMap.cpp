/*
 * Makes a battlefield of a given size from arithmetic and position hashes, so the same size gives
 * the same country on each run. The steps share nothing but the map and the scale, and their order
 * matters: the heights come first because rough ground is chosen by level, and settlements are set
 * after the countryside so that fields and woods do not cover them. Rivers, streams and roads are
 * placed in proportion to the size, while hills, woods, villages and towns fill cells of fixed
 * size.
 */
#include "BenchMap.h"

#include "Map.h"
#include "Misc.h"

#include <algorithm>
#include <cstdlib>

namespace mkdemo {

namespace {

// A triangle wave: rivers and streams wander by it.
int Wander(int position, int period, int amplitude) {
    // With period 40 and amplitude 5 the result is -5 at position 0, 0 at 10, 5 at 20, and falls
    // back to -5 at 40. The position must not be negative and the period must be at least 2, as
    // half of it is a divisor.
    const int phase = position % period;
    const int half = period / 2;
    const int rise = phase < half ? phase : period - phase;
    return rise * 2 * amplitude / half - amplitude;
}

// The large battlefield's columns and rows in proportion on a battlefield of another size.
struct Scale {
    int width;
    int height;
    // Multiplying first keeps the proportion in whole numbers: column 95 on a map 100 wide becomes
    // 9500 / 300 = 31.
    int X(int column) const { return column * width / BenchMapWidth; }
    int Y(int row) const { return row * height / BenchMapHeight; }
};

struct River {
    int column; // the west bank's mean column
    int period;
    int amplitude;
    int WestBank(int y) const { return column + Wander(y, period, amplitude); }
};

constexpr River Rivers[] = {{95, 40, 5}, {215, 34, 6}};

struct Stream {
    int row; // the north bank's mean row
    int firstColumn;
    int lastColumn;
};

constexpr Stream Streams[] = {{20, 10, 90}, {80, 100, 200}, {150, 120, 210}, {60, 225, 295}, {130, 5, 88}};

constexpr int PrimaryRows[] = {30, 100, 170};
constexpr int RailRows[] = {65, 135};
constexpr int SecondaryColumns[] = {30, 70, 130, 170, 250, 290};

constexpr unsigned HillSalt = 21;
constexpr unsigned WoodSalt = 22;
constexpr unsigned VillageSalt = 23;
constexpr unsigned TownSalt = 24;

// Gives 0 to n - 1 for a positive n. The remainder is taken unsigned, so it cannot be negative,
// even for the cells at -1 that the hills use.
int CellNoise(int cellX, int cellY, unsigned salt, int n) {
    return static_cast<int>(HexNoise(cellX, cellY, salt) % static_cast<unsigned>(n));
}

void RaiseHills(Map& map) {
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            int level = 0;
            // Each cell of 30 x 25 hexes holds one hill, and the cells around it are searched too,
            // including those beyond the map's edge. That is enough: the highest peak, 6, has sunk
            // to level 0 at 18 hexes.
            for (int cx = x / 30 - 1; cx <= x / 30 + 1; ++cx) {
                for (int cy = y / 25 - 1; cy <= y / 25 + 1; ++cy) {
                    const int hx = cx * 30 + CellNoise(cx, cy, HillSalt, 30);
                    const int hy = cy * 25 + CellNoise(cy, cx, HillSalt, 25);
                    const int peak = 1 + CellNoise(cx, cy, HillSalt + 1, 6);
                    // Slopes lose one level every 3 hexes. Where hills overlap the higher one
                    // counts, so levels stay between 0 and 6.
                    level = std::max(level, peak - HexDistance(x, y, hx, hy) / 3);
                }
            }
            map.HexAt(x, y).level = level;
        }
    }
}

void CutWatercourses(Map& map, const Scale& scale) {
    // The loop works on a copy, so the table keeps the large map's columns. Only the column is
    // scaled; the bends keep their length and width in hexes.
    for (River river : Rivers) {
        river.column = scale.X(river.column);
        FeatureAlongBoundary(
            map, [&river](int x, int y) { return x <= river.WestBank(y); }, [](int, int) { return true; },
            FeatureRiver);
        // Marsh lies within one column of the west bank, in bands of 20 rows out of every 60: rows
        // 20 to 39, 80 to 99 and so on.
        PaintWhere(
            map, [&river](int x, int y) { return std::abs(x - river.WestBank(y)) <= 1 && (y / 20) % 3 == 1; },
            TerrainMarsh);
    }
    for (Stream stream : Streams) {
        stream = Stream{scale.Y(stream.row), scale.X(stream.firstColumn), scale.X(stream.lastColumn)};
        FeatureAlongBoundary(
            map, [&stream](int x, int y) { return y <= stream.row + Wander(x, 20, 2); },
            [&stream](int x, int) { return x >= stream.firstColumn && x <= stream.lastColumn; },
            FeatureStream);
    }
}

void PaintCountryside(Map& map) {
    // Dividing the position makes blocks of 3 x 2 hexes share one hash, so fields come in patches
    // while brush is scattered by single hexes.
    PaintWhere(
        map, [](int x, int y) { return NoiseBelow(x / 3, y / 2, 31, 40); }, TerrainField);
    PaintWhere(
        map, [](int x, int y) { return NoiseBelow(x, y, 32, 6); }, TerrainBrush);
    // Only whole cells are counted, which keeps the centres on the map. About half the cells get a
    // wood, with a radius of 2 to 4.
    for (int cx = 0; cx < map.width / 20; ++cx) {
        for (int cy = 0; cy < map.height / 20; ++cy) {
            if (CellNoise(cx, cy, WoodSalt, 2) == 0)
                continue;
            const HexXY centre{cx * 20 + CellNoise(cx, cy, WoodSalt + 1, 20),
                               cy * 20 + CellNoise(cy, cx, WoodSalt + 1, 20)};
            PaintDisc(map, centre, 2 + CellNoise(cx, cy, WoodSalt + 2, 3), TerrainForest, 50, WoodSalt);
        }
    }
    // Level 6 is found only within 2 hexes of the top of a hill with peak 6.
    PaintWhere(
        map, [&map](int x, int y) { return map.HexAt(x, y).level >= 6; }, TerrainRough);
}

void BuildSettlements(Map& map) {
    for (int cx = 0; cx < map.width / 12; ++cx) {
        for (int cy = 0; cy < map.height / 10; ++cy) {
            if (CellNoise(cx, cy, VillageSalt, 5) < 2)
                continue;
            map.HexAt(cx * 12 + CellNoise(cx, cy, VillageSalt + 1, 12),
                      cy * 10 + CellNoise(cy, cx, VillageSalt + 1, 10))
                .terrain = TerrainVillage;
        }
    }
    for (int cx = 0; cx < map.width / 50; ++cx) {
        for (int cy = 0; cy < map.height / 40; ++cy) {
            // The centre stays at least 10 hexes inside its cell of 50 x 40, so towns of radius 1
            // neither touch each other nor cross the map's edge.
            const HexXY centre{cx * 50 + 10 + CellNoise(cx, cy, TownSalt, 30),
                               cy * 40 + 10 + CellNoise(cy, cx, TownSalt, 20)};
            PaintDisc(map, centre, 1, TerrainTown, 0, TownSalt);
        }
    }
}

void LayRoads(Map& map, const Scale& scale) {
    const int right = map.width - 1;
    const int bottom = map.height - 1;
    for (int row : PrimaryRows)
        LayRoad(map, ChainThrough(map, {{0, scale.Y(row)}, {right, scale.Y(row)}}), FeaturePrimary,
                FeatureHvyBridge);
    for (int row : RailRows)
        LayRoad(map, ChainThrough(map, {{0, scale.Y(row)}, {right, scale.Y(row)}}), FeatureRail,
                FeatureHvyBridge);
    for (int column : SecondaryColumns)
        LayRoad(map, ChainThrough(map, {{scale.X(column), 0}, {scale.X(column), bottom}}), FeatureSecondary,
                FeatureMedBridge);
}

} // namespace

void BuildBenchMap(Map& map, int width, int height) {
    const Scale scale{width, height};
    map.Resize(width, height);
    map.Reset();
    RaiseHills(map);
    CutWatercourses(map, scale);
    PaintCountryside(map);
    BuildSettlements(map);
    LayRoads(map, scale);
    for (int column = 25; column < map.width; column += 50)
        AddLabel(map, column, 2.0, 1, 0, "Bench sector");
}

} // namespace mkdemo
