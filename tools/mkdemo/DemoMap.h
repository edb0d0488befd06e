#pragma once
// The demo battlefield: the valley of the Morvane around the town of Valcresse, 60 x 40 hexes.
#include "MapPainter.h"

class Map;

namespace mkdemo {

constexpr int DemoMapWidth = 60;
constexpr int DemoMapHeight = 40;

// The column of the river's west bank in a row: hexes at or left of it lie on the west bank.
int WestBankColumn(int y);
bool OnWestBank(int x, int y);

void BuildDemoMap(Map& map);

} // namespace mkdemo
