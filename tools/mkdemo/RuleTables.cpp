#include "RuleTables.h"

#include "Hex.h"
#include "Pdata.h"

#include <algorithm>
#include <iterator>

namespace mkdemo {

namespace {

constexpr int Columns = Pdata::FileMobilities; // helicopters keep their defaults
using CostRow = int[Columns];

// Movement points to enter a hex of each terrain (0: cannot enter). A foot battalion has 24 points a
// turn (16 when the turn is phased): six hexes of open ground, three of forest.
// clang-format off
constexpr CostRow TerrainCosts[Pdata::Terrains] = {
    //  FT SKI  BI MNT  MC MOT  AC  PM  HT TRK  RL AIR NAV
    {   4,  5,  4,  5,  5,  6,  5,  6,  5,  6,  1,  1,  0}, // Clear
    {   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  4}, // Water
    {   5,  5,  6,  6,  7,  8,  7,  8,  6,  7,  1,  1,  0}, // Field
    {   6,  7,  9,  8, 10, 12,  9, 12,  8,  8,  1,  1,  0}, // Brush
    {   6,  8, 10,  9, 12, 14, 12, 14, 10,  9,  1,  1,  0}, // Vineyard
    {   5,  7,  8,  7,  9, 10,  9, 10,  8,  8,  1,  1,  0}, // Orchard
    {   8, 10, 16, 12, 20, 24, 20, 24, 16, 14,  1,  1,  0}, // Forest
    {  12, 12,  0, 18,  0,  0,  0,  0, 24, 20,  1,  1,  0}, // Marsh
    {  16, 16,  0, 24,  0,  0,  0,  0,  0,  0,  1,  1,  0}, // Swamp
    {  16, 16,  0, 24,  0,  0,  0,  0,  0, 30,  1,  1,  0}, // Jungle
    {   6,  8, 10,  7, 10, 10,  8, 10,  7,  7,  1,  1,  0}, // Beach
    {   8, 10, 14, 10, 14, 18, 14, 18, 12, 10,  1,  1,  0}, // Broken
    {   8, 10, 16, 10, 16, 18, 12, 14, 10,  8,  1,  1,  0}, // Sand
    {  10, 12,  0, 14, 24, 28, 24, 28, 18, 14,  1,  1,  0}, // Rough
    {   8, 10, 12, 12, 14, 16, 14, 16, 12, 10,  1,  1,  0}, // Bocage
    {   4,  5,  4,  5,  4,  4,  4,  4,  5,  6,  1,  1,  0}, // Village
    {   4,  5,  4,  5,  4,  4,  4,  4,  5,  6,  1,  1,  0}, // Town
    {   5,  6,  5,  6,  5,  5,  5,  5,  6,  7,  1,  1,  0}, // City
    {   5,  6,  5,  6,  5,  5,  5,  5,  6,  7,  1,  1,  0}, // Industrial
    {   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0}, // Impassable
};

// Road rows are the cost of a step along the road; the other rows the extra cost of crossing the
// hexside (-1: cannot be crossed). Rivers and canals are crossed by the bridge and boat rules alone.
constexpr CostRow HexsideCosts[Pdata::Features] = {
    //  FT SKI  BI MNT  MC MOT  AC  PM  HT TRK  RL AIR NAV
    {   3,  4,  3,  3,  4,  5,  4,  5,  4,  5,  0,  0,  0}, // Trail
    {   2,  3,  2,  2,  3,  3,  3,  3,  3,  4,  0,  0,  0}, // Secondary
    {   2,  3,  2,  2,  2,  2,  2,  2,  2,  3,  0,  0,  0}, // Primary
    {   3,  4,  4,  4,  8,  8,  8,  8,  6,  6,  1,  0,  0}, // Rail
    {   2,  2,  4,  3,  6,  8,  6,  8,  6,  4,  0,  0,  0}, // Stream
    {   3,  4,  6,  4, 10, -1, 12, -1, 10,  6,  0,  0,  0}, // Gully
    {   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // Canal
    {   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // River
    {   2,  2,  3,  2,  4,  4,  3,  4,  3,  2,  0,  0,  0}, // Ford
    {   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // Lt Bridge
    {   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // Med Bridge
    {   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // Hvy Bridge
    {   2,  3,  4,  2,  6,  8,  6,  8,  4,  3,  0,  0,  0}, // Dune
    {   2,  3,  3,  3,  6,  8,  6,  8,  6,  4,  0,  0,  0}, // Embank
    {   2,  3,  3,  3,  4,  6,  4,  6,  4,  3,  0,  0,  0}, // Dike
    {   6,  8, -1,  8, -1, -1, -1, -1, -1, 12,  0,  0,  0}, // Escarp
    {  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  0,  0,  0}, // Cliff
};

// Percent of the movement cost under each ground condition.
constexpr CostRow ConditionPercents[Pdata::Conditions] = {
    //  FT SKI  BI MNT  MC MOT  AC  PM  HT TRK  RL AIR NAV
    { 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}, // Normal
    { 110, 100, 125, 115, 150, 150, 130, 140, 125, 115, 100, 100, 100}, // Soft
    { 150, 125, 200, 175, 250, 300, 200, 250, 175, 150, 100, 100, 100}, // Mud
    { 150,  75, 250, 150, 250, 200, 175, 200, 150, 125, 110, 100, 100}, // Snow
    { 100,  90, 125, 110, 150, 125, 110, 125, 100, 100, 100, 100, 100}, // Frozen
};
// clang-format on

// Height of what stands on the ground, in metres: it blocks sight and gives cover.
constexpr int TerrainHeights[Pdata::Terrains] = {0, 0, 0, 2, 2, 6, 15, 0,  2,  20,
                                                 0, 0, 0, 0, 3, 8, 12, 20, 15, 0};

// Percent added to fire against a target in the terrain (negative: protection).
constexpr int TerrainFireModifiers[Pdata::Terrains] = {0,  10,  0, -10, -10, -10, -25, 10,  0,   -30,
                                                       10, -15, 0, -15, -20, -20, -30, -40, -35, 0};

// Percent added to fire across the hexside feature at a target behind it.
constexpr int HexsideFireModifiers[Pdata::Features] = {0,   0,   0,   0,   -10, -10, -25, -30, -15,
                                                       -20, -20, -20, -10, -10, -15, -25, -40};

void CopyRows(const CostRow* rows, int count, int (*target)[Pdata::Mobilities]) {
    for (int row = 0; row < count; ++row)
        std::copy(std::begin(rows[row]), std::end(rows[row]), target[row]);
}

} // namespace

void FillRules(Pdata& rules) {
    rules.Clear();
    // A September day on the Morvane: light from six to six.
    rules.dawn = 6;
    rules.dusk = 18;
    // A battalion and its machine guns share a hex; a battalion marches in column on a road.
    rules.maxStacking = 2000;
    rules.maxRoad = 1200;
    rules.zocMultiplier = 2;
    rules.elevationModifier = -5;
    rules.trenchModifier = -25;
    rules.pillboxModifier = -35;
    rules.railCapacity[0] = 3;
    rules.railCapacity[1] = 2;
    // German moves over a wired bridge may set off its charges.
    rules.wiredBridgeSide = 1;
    rules.smallBridgeWiredValue = 50;
    rules.bigBridgeWiredValue = 50;
    CopyRows(ConditionPercents, Pdata::Conditions, rules.moveMod);
    CopyRows(TerrainCosts, Pdata::Terrains, rules.moveCost);
    CopyRows(HexsideCosts, Pdata::Features, rules.moveCost + Pdata::Terrains);
    std::copy(std::begin(TerrainHeights), std::end(TerrainHeights), rules.terrainElevations);
    std::copy(std::begin(TerrainFireModifiers), std::end(TerrainFireModifiers), rules.terrainCombatModifiers);
    std::copy(std::begin(HexsideFireModifiers), std::end(HexsideFireModifiers), rules.hexSideCombatModifiers);
}

} // namespace mkdemo
