#include "DemoMap.h"

#include "Map.h"
#include "Misc.h"

#include <algorithm>
#include <iterator>

namespace mkdemo {

namespace {

// ---- The lie of the land ----

// The Morvane runs from north to south, meandering around Valcresse.
constexpr int RiverWestBank[DemoMapHeight] = {31, 31, 30, 30, 29, 29, 28, 28, 28, 27, 27, 27, 27, 27,
                                              28, 28, 28, 29, 29, 29, 29, 30, 30, 31, 31, 32, 32, 32,
                                              33, 33, 33, 33, 32, 32, 32, 31, 31, 31, 32, 32};

// Elevation levels are 15 m apart; the river runs at 90 m.
constexpr int LevelBase = 90;
constexpr int LevelStep = 15;

struct Hill {
    HexXY summit;
    int level;  // at the summit
    int spread; // hexes per level down the slope
};

constexpr Hill Hills[] = {
    {{19, 13}, 6, 2}, // Cote 180, the plateau west of the river
    {{15, 8}, 5, 2},  // its northern spur
    {{43, 11}, 5, 2}, // Cote 165 above Hautmesnil
    {{47, 33}, 4, 2}, // Cote 150 above Ecrevaux
    {{8, 31}, 3, 3},  // the low rise south of the Etang
    {{54, 22}, 3, 3}, // the eastern downs
};

// ---- Terrain ----

struct Patch {
    HexXY centre;
    int radius;
    int terrain;
};

constexpr Patch Woods[] = {
    {{16, 19}, 3, TerrainForest}, // Bois des Corneilles
    {{5, 4}, 3, TerrainForest},   // Bois de Fontclaire
    {{51, 8}, 4, TerrainForest},  // Foret de Hautmesnil
    {{38, 14}, 2, TerrainForest}, // Bois Carre
    {{40, 29}, 2, TerrainForest}, // Bois du Moulin
    {{24, 33}, 2, TerrainForest}, // Bois de la Carriere
    {{56, 36}, 2, TerrainForest}, {{3, 36}, 2, TerrainBrush}, {{33, 6}, 2, TerrainBrush},
};

const std::vector<HexXY> TownHexes = {{26, 17}, {27, 17}, {28, 17}, {26, 18}, {27, 18},
                                      {28, 18}, {29, 18}, {27, 19}, {28, 19}};

struct Settlement {
    const char* name;
    std::vector<HexXY> hexes;
};

const Settlement Villages[] = {
    {"Aubrevil", {{31, 18}, {31, 19}}}, {"Fontclaire", {{12, 8}, {13, 8}}},
    {"Sarmaize", {{14, 31}, {15, 31}}}, {"Hautmesnil", {{45, 6}, {46, 6}}},
    {"Ecrevaux", {{44, 33}, {45, 33}}}, {"Lormois", {{7, 21}}},
    {"Les Aulnes", {{52, 24}}},
};

const std::vector<HexXY> SugarWorks = {{21, 26}, {22, 26}};           // the sugar works by the station
const std::vector<HexXY> Pond = {{17, 33}, {18, 33}, {17, 34}};       // Etang de Sarmaize
const std::vector<HexXY> Basin = {{36, 22}, {37, 22}};                // the canal basin below Aubrevil
const std::vector<HexXY> Quarry = {{21, 36}, {21, 37}};               // the quarry pit
const std::vector<HexXY> SwampHexes = {{31, 32}, {30, 34}, {31, 35}}; // the river meadows' worst ground

// ---- Watercourses ----

// Rows of the streams' north banks by column.
int FontclaireBrookBank(int x) {
    return 10 + (x - 4) / 8;
}

int EcrevauxBrookBank(int x) {
    return 29 + (x - 37) / 7;
}

constexpr int CanalColumn = 36; // the canal's west bank
constexpr int CanalNorthRow = 23;

// ---- Roads ----

struct Road {
    int feature;
    int crossing; // the bridge (or ford) where it crosses water
    std::vector<HexXY> waypoints;
};

const Road Roads[] = {
    // The main road from the west through Valcresse and over the great bridge to the east.
    {FeaturePrimary,
     FeatureHvyBridge,
     {{0, 20}, {10, 20}, {20, 19}, {26, 18}, {29, 18}, {31, 18}, {40, 18}, {50, 17}, {59, 17}}},
    // The railway: station and sugar works west of the river, rail bridge, canal bridge.
    {FeatureRail,
     FeatureHvyBridge,
     {{0, 27}, {12, 27}, {20, 26}, {24, 25}, {31, 24}, {33, 24}, {37, 25}, {48, 27}, {59, 29}}},
    // North-south on the west plateau through Fontclaire.
    {FeatureSecondary, FeatureMedBridge, {{11, 0}, {12, 8}, {13, 16}, {19, 19}}},
    // South to Sarmaize.
    {FeatureSecondary, FeatureMedBridge, {{17, 20}, {15, 26}, {14, 31}, {12, 39}}},
    // From Valcresse up the west bank and over the northern bridge to Hautmesnil.
    {FeatureSecondary, FeatureMedBridge, {{26, 16}, {27, 9}, {29, 4}, {33, 4}, {45, 6}, {59, 5}}},
    // From Aubrevil south over the canal to Ecrevaux.
    {FeatureSecondary, FeatureMedBridge, {{32, 19}, {38, 22}, {38, 28}, {44, 33}, {46, 39}}},
    // Fontclaire to the ford and on to the Bois Carre.
    {FeatureTrail, FeatureFord, {{14, 8}, {20, 10}, {27, 11}, {28, 11}, {33, 12}, {37, 13}}},
    // Sarmaize to the station.
    {FeatureTrail, FeatureLtBridge, {{16, 30}, {21, 27}}},
    // Ecrevaux to the eastern edge.
    {FeatureTrail, FeatureLtBridge, {{46, 33}, {52, 31}, {59, 34}}},
    // Hautmesnil through the forest to the main road.
    {FeatureTrail, FeatureLtBridge, {{47, 7}, {49, 12}, {50, 16}}},
};

// ---- Labels ----

constexpr int LabelPlain = 0;
constexpr int LabelWater = 1;
constexpr int LabelTrees = 2;

struct LabelSpec {
    double x;
    double y;
    int size;
    int colour;
    const char* text;
};

const LabelSpec Labels[] = {
    {27.0, 16.2, 3, LabelPlain, "VALCRESSE"},
    {31.0, 17.2, 1, LabelPlain, "Aubrevil"},
    {12.5, 7.2, 1, LabelPlain, "Fontclaire"},
    {14.5, 30.2, 1, LabelPlain, "Sarmaize"},
    {45.5, 5.2, 1, LabelPlain, "Hautmesnil"},
    {44.5, 32.2, 1, LabelPlain, "Ecrevaux"},
    {7.0, 20.2, 0, LabelPlain, "Lormois"},
    {52.0, 23.2, 0, LabelPlain, "Les Aulnes"},
    {21.5, 25.2, 0, LabelPlain, "Sucrerie"},
    {21.0, 38.0, 0, LabelPlain, "Carriere"},
    {19.0, 12.2, 1, LabelPlain, "Cote 180"},
    {19.0, 14.4, 0, LabelPlain, "Fort de Valcresse"},
    {43.0, 10.2, 1, LabelPlain, "Cote 165"},
    {47.0, 32.0, 1, LabelPlain, "Cote 150"},
    {29.5, 8.0, 2, LabelWater, "La Morvane"},
    {34.0, 37.0, 2, LabelWater, "La Morvane"},
    {10.0, 11.4, 0, LabelWater, "Ru de Fontclaire"},
    {50.0, 31.6, 0, LabelWater, "Ruisseau d'Ecrevaux"},
    {35.0, 30.0, 0, LabelWater, "Canal lateral"},
    {17.5, 35.2, 0, LabelWater, "Etang de Sarmaize"},
    {16.0, 21.6, 1, LabelTrees, "Bois des Corneilles"},
    {5.0, 7.6, 1, LabelTrees, "Bois de Fontclaire"},
    {51.0, 12.6, 1, LabelTrees, "Foret de Hautmesnil"},
    {38.0, 16.2, 0, LabelTrees, "Bois Carre"},
    {40.0, 31.6, 0, LabelTrees, "Bois du Moulin"},
};

// ---- The strokes ----

bool NearRiver(const Map& map, int x, int y) {
    for (DirectionSet d(DirectionSet::Up); d.More(); d.Next()) {
        if (map.Feature(x, y, FeatureRiver).Contains(d))
            return true;
    }
    return false;
}

void RaiseHills(Map& map) {
    for (int level = 0; level < Map::ElevationLevels; ++level)
        map.elevations[level] = LevelBase + LevelStep * level;
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            int level = 0;
            for (const Hill& hill : Hills)
                level = std::max(level,
                                 hill.level - HexDistance(x, y, hill.summit.x, hill.summit.y) / hill.spread);
            map.HexAt(x, y).level = level;
        }
    }
}

void CutWatercourses(Map& map) {
    const HexTest everywhere = [](int, int) { return true; };
    FeatureAlongBoundary(map, OnWestBank, everywhere, FeatureRiver);
    FeatureAlongBoundary(
        map, [](int x, int y) { return y <= FontclaireBrookBank(x); },
        [](int x, int y) { return OnWestBank(x, y) && x >= 4; }, FeatureStream);
    FeatureAlongBoundary(
        map, [](int x, int) { return x <= CanalColumn; },
        [](int x, int y) { return !OnWestBank(x, y) && y >= CanalNorthRow; }, FeatureCanal);
    FeatureAlongBoundary(
        map, [](int x, int y) { return y <= EcrevauxBrookBank(x); },
        [](int x, int y) { return !OnWestBank(x, y) && x > CanalColumn; }, FeatureStream);
    // The ravine down the western face of Cote 165.
    FeatureAlongBoundary(
        map, [](int, int y) { return y <= 9; }, [](int x, int) { return x >= 36 && x <= 40; }, FeatureGully);
    // The river is diked along its southern meadows.
    FeatureAlongBoundary(
        map, OnWestBank, [](int, int y) { return y >= 29 && y <= 35; }, FeatureDike);
    // The valley floor lies low beside the water.
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            if (NearRiver(map, x, y))
                map.HexAt(x, y).level = std::min(map.HexAt(x, y).level, 1);
        }
    }
}

void PaintCountryside(Map& map) {
    // Fields lie in blocks of a few hexes, brush in single hexes.
    PaintWhere(
        map, [](int x, int y) { return NoiseBelow(x / 3, y / 2, 11, 45); }, TerrainField);
    PaintWhere(
        map, [](int x, int y) { return NoiseBelow(x, y, 12, 6); }, TerrainBrush);
    // Hedged pastures in the north-west.
    PaintWhere(
        map, [](int x, int y) { return x <= 9 && y >= 12 && y <= 24 && NoiseBelow(x, y, 13, 70); },
        TerrainBocage);
    for (const Patch& wood : Woods)
        PaintDisc(map, wood.centre, wood.radius, wood.terrain, 50, 14);
    // Vines on the southern slopes of Cote 165, orchards on the eastern downs.
    PaintWhere(
        map,
        [&map](int x, int y) {
            return x >= 39 && x <= 46 && y >= 13 && y <= 17 && map.HexAt(x, y).level >= 2 &&
                   NoiseBelow(x, y, 17, 70);
        },
        TerrainVineyard);
    PaintWhere(
        map, [](int x, int y) { return x >= 53 && y >= 19 && y <= 26 && NoiseBelow(x, y, 15, 40); },
        TerrainOrchard);
    // Bare rock on the crest of Cote 180.
    PaintWhere(
        map, [&map](int x, int y) { return map.HexAt(x, y).level >= 6; }, TerrainRough);
    // Wet meadows along the diked stretch of the river.
    PaintWhere(
        map,
        [](int x, int y) {
            return y >= 29 && y <= 36 && x >= WestBankColumn(y) - 1 && x <= WestBankColumn(y) + 1;
        },
        TerrainMarsh);
    PaintHexes(map, SwampHexes, TerrainSwamp);
    PaintWhere(
        map, [](int x, int y) { return HexDistance(x, y, 21, 36) == 2; }, TerrainBroken);
}

void BuildSettlements(Map& map) {
    for (const Settlement& village : Villages) {
        for (const HexXY& hex : village.hexes) {
            PaintWhere(
                map,
                [&](int x, int y) {
                    return HexDistance(x, y, hex.x, hex.y) == 1 && map.HexAt(x, y).terrain != TerrainForest &&
                           NoiseBelow(x, y, 16, 40);
                },
                TerrainOrchard);
        }
    }
    for (const Settlement& village : Villages)
        PaintHexes(map, village.hexes, TerrainVillage);
    PaintHexes(map, TownHexes, TerrainTown);
    PaintHexes(map, SugarWorks, TerrainIndustrial);
    PaintHexes(map, Pond, TerrainWater);
    PaintHexes(map, Basin, TerrainWater);
    PaintHexes(map, Quarry, TerrainImpassable);
    for (const HexXY& pit : Quarry) {
        for (DirectionSet d(DirectionSet::Up); d.More(); d.Next()) {
            int x = 0;
            int y = 0;
            if (map.Adjacent(d, pit.x, pit.y, x, y) && map.HexAt(x, y).terrain != TerrainImpassable)
                SetSideFeature(map, x, y, d.Opposite(), FeatureCliff);
        }
    }
}

void LayRoads(Map& map) {
    for (const Road& road : Roads)
        LayRoad(map, ChainThrough(map, road.waypoints), road.feature, road.crossing);
    // The railway runs on an embankment across the low ground west of the station.
    for (int x = 13; x <= 19; ++x) {
        for (int y = 0; y < map.height; ++y) {
            if (!map.Feature(x, y, FeatureRail).IsEmpty()) {
                SetSideFeature(map, x, y, DirectionSet::Up, FeatureEmbank);
                SetSideFeature(map, x, y, DirectionSet::Down, FeatureEmbank);
            }
        }
    }
    // The eastern rim of the Cote 180 plateau drops steeply towards the river.
    FeatureAlongBoundary(
        map, [](int x, int) { return x <= 22; }, [](int, int y) { return y >= 9 && y <= 15; }, FeatureEscarp);
}

void WriteLabels(Map& map) {
    for (const LabelSpec& label : Labels)
        AddLabel(map, label.x, label.y, label.size, label.colour, label.text);
}

} // namespace

void BuildDemoMap(Map& map) {
    map.Resize(DemoMapWidth, DemoMapHeight);
    map.Reset();
    RaiseHills(map);
    CutWatercourses(map);
    PaintCountryside(map);
    BuildSettlements(map);
    LayRoads(map);
    WriteLabels(map);
}

bool OnWestBank(int x, int y) {
    return x <= WestBankColumn(y);
}

int WestBankColumn(int y) {
    return RiverWestBank[std::clamp(y, 0, DemoMapHeight - 1)];
}

} // namespace mkdemo
