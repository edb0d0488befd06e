#pragma once
// Drawing a map by hand-made strokes: terrain patches, banks whose boundary carries a watercourse,
// roads along chains of hexes, obstacles on single sides, and labels. Everything is a pure function of
// its arguments, so the same strokes always give the same map.
#include "Map.h"

#include <functional>
#include <vector>

namespace mkdemo {

struct HexXY {
    int x;
    int y;
};
using HexChain = std::vector<HexXY>;
using HexTest = std::function<bool(int x, int y)>;

// A fixed integer hash of a hex, the same on every machine: the "random" look of fields and brush.
unsigned HexNoise(int x, int y, unsigned salt);
bool NoiseBelow(int x, int y, unsigned salt, int percent);

void PaintWhere(Map& map, const HexTest& where, int terrain);
// The hexes within the radius of the centre; the rim ring keeps only raggedPercent of its hexes.
void PaintDisc(Map& map, HexXY centre, int radius, int terrain, int raggedPercent, unsigned salt);
void PaintHexes(Map& map, const std::vector<HexXY>& hexes, int terrain);

// Sets the feature on the side of (x, y) that faces the direction and, for a feature that lies on a
// shared side, on the neighbour's facing side too.
void SetSideFeature(Map& map, int x, int y, int direction, int feature);
void SetFeatureBetween(Map& map, HexXY from, HexXY to, int feature);
// Every side between a hex inside the region and a neighbour outside it carries the feature, where both
// hexes pass the filter: a river is the boundary between its banks.
void FeatureAlongBoundary(Map& map, const HexTest& inside, const HexTest& within, int feature);
// Whether any watercourse (stream, gully, canal, river) runs along that side.
bool HasWatercourse(const Map& map, int x, int y, int direction);

// Neighbouring hexes from waypoint to waypoint, each leg as straight as the grid allows.
HexChain ChainThrough(const Map& map, const std::vector<HexXY>& waypoints);
// The road (or rail) feature along the chain; where it crosses a watercourse the crossing feature is
// put on that side (-1: none). Two road features on one side are refused: one would erase the other.
void LayRoad(Map& map, const HexChain& chain, int roadFeature, int crossing);

void AddLabel(Map& map, double x, double y, int size, int colour, const char* text);

} // namespace mkdemo
