#pragma once
// The benchmark battlefield: 300 x 200 hexes of rolling country with two rivers, streams, woods,
// villages and towns, a grid of roads and two railways. Not drawn by hand: made from fixed hashes.
#include "MapPainter.h"

class Map;

namespace mkdemo {

constexpr int BenchMapWidth = 300;
constexpr int BenchMapHeight = 200;

void BuildBenchMap(Map& map);

} // namespace mkdemo
