#pragma once
// The benchmark battlefield: 300 x 200 hexes of rolling country with two rivers, streams, woods,
// villages and towns, a grid of roads and two railways. Not drawn by hand: made from fixed hashes.
// Smaller battlefields are the same country drawn smaller: the rivers, streams, roads and railways
// stand where they stand on the large one in proportion to its width and height, and the hills,
// woods, villages and towns are as dense.
#include "MapPainter.h"

class Map;

namespace mkdemo {

constexpr int BenchMapWidth = 300;
constexpr int BenchMapHeight = 200;

void BuildBenchMap(Map& map, int width = BenchMapWidth, int height = BenchMapHeight);

} // namespace mkdemo
