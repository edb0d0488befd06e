#pragma once
// The layout of the title's pictures, shared by the map view, the panels and the media generator: the
// cell sizes of the sprite sheets in both sheet layouts, the rows that hold each kind of picture, the
// piece table of roads and rails, the road-gap variants of the covers, the cells whose meaning the
// drawing code relies on, the file names, the resource names and the code of the probe pictures that
// the tests draw with. Plain tables: no Qt, no engine.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace media {

// ---- Folders and sheet files ------------------------------------------------------------------------

inline constexpr const char* MapFolder = "Map";
inline constexpr const char* InfoFolder = "Info";
inline constexpr const char* ScreensFolder = "Screens";
inline constexpr const char* MediaFolder = "Media";
inline constexpr const char* UnitsFolder = "Units";
// Region folders inside "Map/", tried before "Map/" itself; index = the map's region (0 default).
inline constexpr std::array<const char*, 3> RegionFolders = {"", "Tropical", "Desert"};

// The scale suffixes of the sheet files: "<name>100.bmp", "<name>50.bmp", "<name>200.bmp".
enum Scale : int { Scale50 = 0, Scale100 = 1, Scale200 = 2 };
inline constexpr std::array<const char*, 3> ScaleSuffix = {"50", "100", "200"};

// Ground conditions 0 Normal, 1 Soft, 2 Mud, 3 Snow (4 Frozen shares the Snow sheets).
inline constexpr std::array<const char*, 4> Terrain2DNames = {"2DNormal", "2DSoft", "2DMud", "2DSnow"};
inline constexpr std::array<const char*, 4> Terrain3DNames = {"3DNormal", "3DSoft", "3DMud", "3DSnow"};
inline constexpr int SheetConditionOf(int groundCondition) {
    return groundCondition >= 0 && groundCondition <= 3 ? groundCondition : groundCondition == 4 ? 3 : 0;
}
inline constexpr const char* Trees3DName(int groundCondition) {
    return SheetConditionOf(groundCondition) == 3 ? "3DTreesSnow" : "3DTrees";
}

// The per-nation files, below the folder named by the nation keyword.
inline constexpr const char* NationUnitbox = "Unitbox.bmp";
inline constexpr const char* NationUnitboxBack = "UnitboxBack.bmp";
inline constexpr const char* NationFlag = "Flag.bmp";
inline constexpr int NationCount = 59;
inline constexpr int FlagWidth = 18;
inline constexpr int FlagHeight = 12;

// ---- Sheet layouts -----------------------------------------------------------------------------------

// Rows of 2DFeatures; -1 where the layout has no such row.
struct FeatureRows {
    int forest, forestRoads, orchard, orchardRoads, rough, swamp, marsh, field, industrial, city, town,
        village, villageRoads, water, rubble, roadBridge, pontoon, shade, vineyard, brush, brushRoads, broken,
        jungle, bocage, beach, trailBridge;
};

// Rows of 2DHexSides; the ford row also holds the ferries (columns 3-5).
struct HexSideRows {
    int stream, river, gully, canal, ltBridge, medBridge, hvyBridge, cliff, embank, ford, dike, escarp, dune,
        ditch, slopes;
};

struct SheetLayout {
    int terrainVariants; // columns of the 2D terrain sheets
    int terrainCellHeight;
    int terrainRows; // elevation rows, plus the Beach and Sand row in the alternative layout
    int featureWidth, featureHeight, featureRowCount;
    int hexSideWidth, hexSideHeight, hexSideRowCount;
    FeatureRows features;
    HexSideRows sides;
};

inline constexpr int TerrainCellWidth = 38;
inline constexpr int ElevationLevels = 14;
inline constexpr int FeatureColumns = 6;
inline constexpr int HexSideColumns = 7;

inline constexpr SheetLayout DefaultLayout = {
    6,
    31,
    14,
    38,
    31,
    37,
    38,
    31,
    20,
    {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 18, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 35, 36},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19}};

inline constexpr SheetLayout AlternativeLayout = {
    12,
    32,
    15,
    36,
    30,
    29,
    42,
    36,
    20,
    {0, 12, 1, 17, 2, 4, 3, 5, 6, 7, 8, 9, 15, 10, 18, 19, 20, 21, 23, 24, 25, 26, 27, 22, -1, 28},
    {0, 1, 2, 9, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 19}};

// The Beach and Sand row of the alternative 2D terrain sheets.
inline constexpr int AltBeachTerrainRow = 14;

// Columns of the shade row of 2DFeatures (default layout); the alternative layout draws the night shade
// (and the impassable mark) from column 1 in view mode 1 and column 2 in the other 2D modes.
enum ShadeColumn : int {
    ShadeImpassableCover = 0,
    ShadeNight = 1,
    ShadeImpassableMark = 3,
    ShadeDawn = 4,
    ShadeDusk = 5
};
inline constexpr int AltShadeNightMode1 = 1;
inline constexpr int AltShadeNightOther = 2;

// Columns of the rubble row: Village and Town 0-2, City and Industrial 3-5.
inline constexpr int RubbleCityColumn = 3;
// Full-hex bridges and pontoons: column = axis (0 Up, 1 Up Right, 2 Down Right), + 3 when damaged.
inline constexpr int DamagedAxisOffset = 3;

// ---- Pieces (trails, roads, rails) --------------------------------------------------------------------

inline constexpr int PieceWidth2D = 36;
inline constexpr int PieceHeight2D = 30;
inline constexpr int PieceWidth3D = 84;
inline constexpr int PieceHeight3D = 43;
inline constexpr int PieceColumns = 6;
inline constexpr int PieceCount = 63;
inline constexpr int PieceRows = 11;

// Direction bits: Up 1, Up Right 2, Down Right 4, Down 8, Down Left 16, Up Left 32; index = bit number.
inline constexpr std::array<int, PieceCount> PieceTable = {
    27, 45, 43, 23, 46, 29, 6,  10, 18, 34, 12, 2,  3,  5,  9,  17, 33, 1,  20, 36, 24,
    40, 48, 4,  51, 39, 61, 59, 55, 47, 52, 44, 21, 42, 49, 32, 35, 7,  14, 28, 56, 54,
    19, 22, 26, 38, 37, 16, 25, 13, 11, 41, 50, 8,  58, 53, 15, 30, 60, 57, 31, 62, 63};

// The piece of each set of directions, by the set; -1 for the empty set.
inline constexpr std::array<int, 64> PieceOfSet = [] {
    std::array<int, 64> pieces{};
    pieces[0] = -1;
    for (int i = 0; i < PieceCount; ++i)
        pieces[static_cast<std::size_t>(PieceTable[static_cast<std::size_t>(i)])] = i;
    return pieces;
}();

// The piece of a set of directions; -1 for a set that has none (0 or above 63).
inline constexpr int PieceIndex(int directionSet) {
    return directionSet > 0 && directionSet < 64 ? PieceOfSet[static_cast<std::size_t>(directionSet)] : -1;
}

// The picture variant of a hex: stable, and different between neighbours.
inline constexpr int SheetHash(int x, int y, int n) {
    return ((y + 1) * (11 * x + 5 * y + 18) + (x + 1) * (7 * x + 10)) % n;
}

// ---- Road gaps in covers ------------------------------------------------------------------------------

// Each cover variant drawn for hexes with roads leaves some directions open. The variant of a hex with
// roads is taken from the variants open on every direction of its piece, in variant order; variant 0
// of each kind opens all six, so no list is empty.
inline constexpr int ForestRoadVariants = 18; // in three rows of six
inline constexpr std::array<int, ForestRoadVariants> ForestRoadOpen = {63, 9,  18, 36, 21, 42, 27, 54, 45,
                                                                       3,  12, 48, 25, 38, 62, 61, 55, 47};
inline constexpr int SmallRoadVariants = 6; // Brush, Orchard and Village, one row
inline constexpr std::array<int, SmallRoadVariants> SmallRoadOpen = {63, 9, 18, 36, 21, 42};

// The road-gap lists of a kind: for piece p, row p holds its variants followed by -1.
template <int Width> using RoadGapTable = std::array<std::array<int, Width>, PieceCount>;

template <int Width, std::size_t N>
constexpr RoadGapTable<Width> MakeRoadGapTable(const std::array<int, N>& open) {
    RoadGapTable<Width> table{};
    for (int p = 0; p < PieceCount; ++p) {
        const int set = PieceTable[static_cast<std::size_t>(p)];
        int k = 0;
        for (int v = 0; v < static_cast<int>(N); ++v) {
            if ((open[static_cast<std::size_t>(v)] & set) == set)
                table[static_cast<std::size_t>(p)][static_cast<std::size_t>(k++)] = v;
        }
        for (; k < Width; ++k)
            table[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)] = -1;
    }
    return table;
}

// The road-gap variant of a hex from its piece's list: one of the listed variants by the hash, and
// variant 0 (open on every side) for a list that names none.
template <std::size_t Width> constexpr int RoadGapVariant(const std::array<int, Width>& list, int x, int y) {
    std::size_t length = 0;
    while (length < Width && list[length] >= 0)
        ++length;
    return length == 0 ? 0 : list[static_cast<std::size_t>(SheetHash(x, y, static_cast<int>(length)))];
}

inline constexpr RoadGapTable<19> ForestRoadGaps = MakeRoadGapTable<19>(ForestRoadOpen);
inline constexpr RoadGapTable<7> SmallRoadGaps = MakeRoadGapTable<7>(SmallRoadOpen);
// The 3D villages keep their own list of the same form; ours have the small kinds' six variants.
inline constexpr RoadGapTable<15> Village3DRoadGaps = MakeRoadGapTable<15>(SmallRoadOpen);

// ---- 3D sheets ----------------------------------------------------------------------------------------

inline constexpr int Tile3DWidth = 102;
inline constexpr int Tile3DHeight = 62;
inline constexpr int Tile3DColumns = 6;
inline constexpr int Tile3DRows = 18;
enum Tile3DRow : int {
    Tile3DMarshRow = 14, // Marsh and Swamp
    Tile3DRoughRow = 15,
    Tile3DImpassableRow = 16, // column 0 the ground, the shade columns as in 2DFeatures
    Tile3DBeachRow = 17       // Beach and Sand
};
inline constexpr int Water3DWidth = 102;
inline constexpr int Water3DHeight = 43;
inline constexpr int Cover3DWidth = 100;
inline constexpr int Cover3DHeight = 62;

// The 3D trees sheets.
enum Trees3DRow : int {
    TreesForestRow = 0,
    TreesOrchardRow = 1,
    TreesForestRoadsRow = 2,
    TreesOrchardRoadsRow = 5,
    TreesBrushRow = 6,
    Trees3DRows = 7
};

// 3DFeatures: covers, rubble, trenches and the bases of fortifications.
enum Features3DRow : int {
    Feature3DFieldRow = 0,
    Feature3DIndustrialRow = 1,
    Feature3DCityRow = 2,
    Feature3DTownRow = 3,
    Feature3DVillageRow = 4, // also the road-gap villages
    Feature3DRubbleRow = 6,
    Feature3DTrenchRow = 7, // columns 0-1 trench, 2-5 bases
    Feature3DBaseRow = 8,
    Feature3DBocageRow = 9,
    Feature3DVineyardRow = 10,
    Feature3DBrokenRow = 11,
    Feature3DJungleRow = 12,
    Feature3DBase2Row = 13,
    Features3DRows = 14
};

// The fortification bases of the 3D counters: (column, row) of 3DFeatures; a column pair alternates
// by (x + y) mod 2.
struct BaseCell {
    int column, row;
};
inline constexpr BaseCell BunkerBase = {2, Feature3DTrenchRow};
inline constexpr BaseCell FortBase = {4, Feature3DTrenchRow};
inline constexpr BaseCell PillboxBase = {0, Feature3DBaseRow};
inline constexpr BaseCell PillboxTownBase = {2, Feature3DBaseRow};
inline constexpr BaseCell ImprovedBase = {4, Feature3DBaseRow};
inline constexpr BaseCell ObstaclesBase = {0, Feature3DBase2Row};

inline constexpr int Wall3DWidth = 54;
inline constexpr int Wall3DHeight = 32;
enum Walls3DRow : int {
    WallDikeRow = 0,
    WallEmbankRow = 1,
    WallDitchRow = 2,
    WallDitchDamagedRow = 3,
    Walls3DRows = 4
};

inline constexpr int SmBridge3DWidth = 32;
inline constexpr int SmBridge3DHeight = 24;
// Base rows; + 1 damaged.
enum SmBridges3DRow : int {
    SmFordRow = 0,
    SmLtBridgeRow = 1,
    SmMedBridgeRow = 3,
    SmHvyBridgeRow = 5,
    SmFerryRow = 7,
    SmBridges3DRows = 9
};

enum LgBridges3DRow : int { LgRoadRow = 0, LgPontoonRow = 2, LgTrailRow = 4, LgBridges3DRows = 6 };

// 3DDrops: faces of escarpments (x from 0) and cliffs (x from 100) by level difference.
inline constexpr int Drops3DWidth = 200;
inline constexpr int Drops3DHeight = 121;
inline constexpr int CliffDropX = 100;
struct DropBand {
    int y, height;
};
inline constexpr std::array<DropBand, 3> DropBands = {{{13, 27}, {47, 34}, {81, 40}}};
struct DropFace {
    int x, width;
};
inline constexpr std::array<DropFace, 3> DropFaces = {{{0, 24}, {25, 50}, {75, 24}}}; // DL, D, DR

// The 3D water courses: 26 slots, each a 40 x 20 piece at an offset from the hex centre.
inline constexpr int WaterPieceWidth = 40;
inline constexpr int WaterPieceHeight = 20;
inline constexpr int WaterPieceColumns = 3;
inline constexpr int WaterPieceRows = 9;
struct WaterSlot {
    int dx, dy, cell;
};
inline constexpr std::array<WaterSlot, 26> WaterSlots = {{
    {20, -11, 18},  {36, -11, 19},  {-24, -7, 20},  {20, -11, 3},  {43, -10, 4},   {18, -12, 5},
    {20, -11, 0},   {36, 23, 1},    {18, -11, 2},   {36, -11, 15}, {19, -12, 16},  {-30, -1, 17},
    {36, 21, 21},   {-10, -11, 22}, {-18, -10, 23}, {51, -1, 24},  {-19, -11, 25}, {-19, -11, 26},
    {-12, -11, 12}, {-19, -13, 13}, {-10, 20, 14},  {-4, -11, 9},  {-19, -11, 10}, {-19, -11, 11},
    {51, 0, 6},     {-9, 20, 7},
}};

// ---- Symbol sheets ------------------------------------------------------------------------------------

inline constexpr int SymbolColumns = 12;
inline constexpr int SymbolCell = 32;
inline constexpr int SymbolCellMag = 64;
inline constexpr int SymbolCell3DSmall = 16;
inline constexpr int Symbol2DRows = 18;
inline constexpr int Symbol3DRows = 37;

// Cells of the map-wide 2D symbol sheets (2DSymbolsLg, 2DSymbolsMag; 2DSymbolsSm where no small cell
// is named).
enum MapCell : int {
    CellUnitsPresent = 0,
    CellMinesLight = 1,
    CellMinesMedium = 2,
    CellMinesHeavy = 3,
    CellBunker = 5,
    CellImproved = 6,
    CellSupplySource = 7, // + side
    CellObstacles = 9,
    CellPillbox = 10,
    CellTrench = 11,
    CellBridgeDamage = 12,
    CellDefendingHex = 13, // also the fire-flash target
    CellTravelMode = 14,   // also the breach mark
    CellTrailBase = 14,    // + undo value 1-6
    CellDisrupted = 21,
    CellBroken = 22,
    CellSightBlockSmall = 23, // small sheet
    CellCompass = 24,
    CellTimerState1 = 25,
    CellTimerState2 = 26,
    CellTimerState4 = 27,
    CellTimerState3 = 28,
    CellSightBlock = 29,
    CellLaidBridge = 30, // + direction index
    CellSymbolBase = 36, // + symbol base, large and magnified sheets
    CellSymbolSmallBase = 24,
    CellIconSide1Base = 96,
    CellIconSide0Base = 144,
    CellChemical = 203,
    CellDeception = 204, // + side
    CellCongestion = 206,
    CellFireVacated = 207,
    CellFort = 208,
    CellPlottedFire = 209,
    CellSAMSite = 211, // + side
    CellUnitFlagMark = 213,
    CellNPChemical = 214,
    CellRadiation = 215,
};
// The small sheet keeps the marks of cells 203-215 at 95-107.
inline constexpr int SmallMarkOffset = 108;
inline constexpr int MaxTrailValue = 6;

// Cells of the map-wide 3D symbol sheets.
enum Map3DCell : int {
    Cell3DPlainBase = 0,
    Cell3DHighlightRing = 1,
    Cell3DMinesHeavy = 2,
    Cell3DMinesMedium = 3,
    Cell3DMinesLight = 4,
    Cell3DDefendingHex = 5,
    Cell3DSightBlock = 9,
    Cell3DDeception = 10,    // + side; also unidentified units
    Cell3DTrailBase = 11,    // + undo value 1-7
    Cell3DSupplySource = 19, // + side
    Cell3DSAMSite = 21,      // + side
    Cell3DCongestion = 23,
    Cell3DLaidBridge = 24, // + direction index
    Cell3DChemical = 30,
    Cell3DNPChemical = 31,
    Cell3DRadiation = 32,
    Cell3DPlottedFire = 33,
    Cell3DFireVacated = 35,
    Cell3DPictureSide1 = 36, // + 3D base x 12 + facing index
    Cell3DPictureSide0 = 42,
};
inline constexpr int Picture3DBases = 34;

// Cells of the nations' 2D symbol sheets and 3D symbol sheets, and of their counter sheets.
enum NationCell : int {
    NationBox = 0,
    NationBoxHighlighted = 1,
    NationBoxAltHighlighted = 2,
    NationObjective = 3
};
enum Nation3DCell : int {
    Nation3DSelected = 0,
    Nation3DSelectedHighlighted = 1,
    Nation3DBase = 2,
    Nation3DBaseHighlighted = 3,
    Nation3DObjective = 4
};
inline constexpr int NationSheetCells = 4;
inline constexpr int Nation3DSheetCells = 5;
// 3DCounters: slabs of 64 pixels (32 in the zoom-out sheets) in row 0; the map-wide sheet's cell 0
// is the blank slab.
inline constexpr int CounterSlab = 64;
inline constexpr int CounterSlabCells = 3;

// ---- Animations ---------------------------------------------------------------------------------------

inline constexpr int FrameSize = 32;
inline constexpr int FrameCount = 12;
inline constexpr int ExplosionRows = 10;
enum ExplosionRow : int {
    BurstRow1 = 1,
    BurstRow2 = 2,
    BurstRow3 = 3,
    ImpactRow = 4,
    ImpactHeavyRow = 6,
    AssaultRow = 9
};
inline constexpr int FiringFrames = 7;
inline constexpr int FiringRows = 6; // one per facing

// ---- Panel, screens and resources ---------------------------------------------------------------------

inline constexpr int PanelWidth = 188;   // the panel at the left or right
inline constexpr int PanelHeight = 125;  // at the top or bottom
inline constexpr int UnitboxWidth = 180; // one half of Unitbox.bmp
inline constexpr int UnitboxHeight = 120;
inline constexpr int NameBarWidth = 120;
inline constexpr int NameBarHeight = 16;
inline constexpr std::array<const char*, 18> InfoPictures = {
    "TerrainH.bmp",    "TerrainV.bmp",    "BlankboxH.bmp",  "BlankboxV.bmp",  "Unitname.bmp",
    "Unknown.bmp",     "ShiftUpU.bmp",    "ShiftUpD.bmp",   "ShiftUpX.bmp",   "ShiftDownU.bmp",
    "ShiftDownD.bmp",  "ShiftDownX.bmp",  "ShiftLeftU.bmp", "ShiftLeftD.bmp", "ShiftLeftX.bmp",
    "ShiftRightU.bmp", "ShiftRightD.bmp", "ShiftRightX.bmp"};

inline constexpr int PhaseCellWidth = 93;
inline constexpr int PhaseCellHeight = 133;
inline constexpr int PhaseColumns = 5; // phase index, + 1 in phased play
inline constexpr int FileSelBackgrounds = 20;

// Resources: "<ResourcePrefix><id>.png" for cursors, "<ResourcePrefix><id>.bmp" for bitmaps.
inline constexpr const char* ResourcePrefix = ":/media/";
inline constexpr int CursorCount = 9; // small, standard, large for move, fire, special weapon
inline constexpr int CursorFirstId = 7;
inline constexpr int CursorSize = 32;
struct HotSpot {
    int x, y;
};
inline constexpr std::array<HotSpot, CursorCount> CursorHotSpots = {
    {{10, 10}, {12, 12}, {15, 15}, {15, 15}, {15, 15}, {15, 15}, {15, 15}, {15, 15}, {15, 15}}};
enum StatusBitmap : int { StatusDay = 4, StatusNight = 5, StatusTwilight = 6 };
inline constexpr int StatusStripWidth = 72;
inline constexpr int StatusStripHeight = 16;
inline constexpr int ToolBarEmptyId = 18;
inline constexpr std::array<int, 3> ToolBarStaticIds = {21, 22, 23}; // small, medium, large
inline constexpr std::array<int, 3> ToolBarImageSizes = {20, 30, 40};
inline constexpr int ToolBarStaticButtons = 70;                        // the 83 entries less 13 separators
inline constexpr std::array<int, 3> DrawnStripFirstIds = {24, 31, 38}; // + category 0-6
inline constexpr int ToolBarCategories = 7;

// The commands of the tool bars, in the order of their pictures in the strips; a 0 is a separator, which
// has no picture. The static bar: a separator after every fifth of these.
inline constexpr std::array<int, ToolBarStaticButtons> ToolBarStaticCommands = {
    202,  1107, 103,  301,  302,  307,  305,  306,  313,  314,  315,  311,  308,  312,  316,  318, 504,  502,
    309,  310,  401,  404,  403,  402,  602,  701,  705,  706,  707,  1701, 1702, 807,  815,  806, 811,  821,
    809,  812,  810,  817,  803,  804,  901,  905,  903,  902,  904,  1022, 1016, 814,  801,  816, 1007, 1011,
    1002, 1008, 1003, 1012, 1013, 1006, 1020, 1004, 1005, 1023, 1009, 1010, 1703, 1704, 1708, 1827};
// A drawn bar: the common part, whose category selector shows each category's command three times in a
// row (one wide button in three pictures), then the category's own buttons.
inline constexpr std::array<int, 38> DrawnCommonCommands = {
    1827, 1703, 1704, 1708, 815,  813,  1107, 103,  0,    1325, 1325, 1325, 1326,
    1326, 1326, 1327, 1327, 1327, 1328, 1328, 1328, 1329, 1329, 1329, 1330, 1330,
    1330, 1331, 1331, 1331, 0,    1812, 1811, 1810, 1809, 1821, 202,  0};
inline constexpr int DrawnCommonEnd = 37; // the separator after the common part
inline constexpr std::array<int, 63> DrawnAllCommands = {
    301,  302,  307,  305,  306,  313,  314,  315,  311,  308,  312,  316,  318,  504,  502, 309,
    310,  401,  404,  403,  402,  602,  701,  705,  706,  707,  1701, 1702, 807,  806,  811, 821,
    809,  812,  810,  817,  803,  804,  901,  905,  903,  902,  904,  1022, 1016, 814,  801, 816,
    1001, 1007, 1011, 1002, 1008, 1003, 1012, 1013, 1006, 1020, 1004, 1005, 1023, 1009, 1010};
inline constexpr std::array<int, 16> DrawnUnitCommands = {301, 302, 307, 305, 306, 313, 314, 315,
                                                          311, 308, 312, 901, 905, 903, 902, 904};
inline constexpr std::array<int, 6> DrawnCombatCommands = {316, 318, 504, 502, 309, 310};
inline constexpr std::array<int, 4> DrawnEngineerCommands = {401, 404, 403, 402};
inline constexpr std::array<int, 5> DrawnReportCommands = {602, 701, 705, 706, 707};
inline constexpr std::array<int, 15> DrawnMapCommands = {1701, 1702, 807, 806, 811, 821, 809, 812,
                                                         810,  817,  803, 804, 814, 801, 816};
inline constexpr std::array<int, 17> DrawnHighlightCommands = {
    1022, 1016, 1001, 1007, 1011, 1002, 1008, 1003, 1012, 1013, 1006, 1020, 1004, 1005, 1023, 1009, 1010};
inline constexpr std::array<std::span<const int>, ToolBarCategories> DrawnCategoryCommands = {
    DrawnAllCommands,    DrawnUnitCommands, DrawnCombatCommands,   DrawnEngineerCommands,
    DrawnReportCommands, DrawnMapCommands,  DrawnHighlightCommands};
inline constexpr std::array<int, 3> DrawnImageSizes = {24, 32, 40};
// The pictures of a category's drawn strip, in order: the common part's, then the category's own;
// separators have none.
inline std::vector<int> DrawnStripCommands(int category) {
    std::vector<int> ids;
    for (int id : DrawnCommonCommands) {
        if (id != 0)
            ids.push_back(id);
    }
    const std::span<const int> own = DrawnCategoryCommands[static_cast<size_t>(category)];
    ids.insert(ids.end(), own.begin(), own.end());
    return ids;
}

// The editors' tool bars take their pictures by command from a strip of their own (one picture of
// ToolBarImageSizes[0] per command, in this order), whichever of their bars they show.
inline constexpr int EditorToolBarId = 45;
inline constexpr std::array<int, 36> EditorToolBarCommands = {
    1801, 101, 102, 103, 304,  303,  305, 307, 308, 309,  310, 311, 315,  319,  325,  501,  502,  504,
    505,  506, 510, 511, 1600, 1601, 901, 902, 903, 1001, 907, 910, 1011, 1007, 1015, 1013, 1024, 1501};
inline constexpr int SubmapToolBarId = 46;
inline constexpr std::array<int, 8> SubmapToolBarCommands = {1401, 101, 102, 103, 1501, 1502, 902, 1201};
inline constexpr int TreePictureWidth = 18;
inline constexpr int TreePictureHeight = 12;
inline constexpr int OrgsPictures = 12;
inline constexpr int PlayersPictures = 17; // position 0 and positions 1-16

// ---- Probe pictures -----------------------------------------------------------------------------------

// In the probe set every cell is one flat colour that names its sheet, column and row; the cell's outer
// pixel frame is transparent. Sheet codes: map-wide sheets by their place in the generator's list,
// + DesertProbeOffset for the "Map/Desert" copies; nation sheets NationProbeBase + nation x 16 + kind.
inline constexpr int DesertProbeOffset = 256;
inline constexpr int NationProbeBase = 512;
struct ProbeCode {
    int sheet, column, row;
};
inline constexpr uint32_t ProbeColour(int sheet, int column, int row) {
    return 0x400000u + (static_cast<uint32_t>(sheet) << 10) + (static_cast<uint32_t>(column) << 6) +
           static_cast<uint32_t>(row);
}
inline constexpr ProbeCode DecodeProbe(uint32_t rgb) {
    const uint32_t v = (rgb & 0xffffffu) - 0x400000u;
    return {static_cast<int>(v >> 10), static_cast<int>((v >> 6) & 15u), static_cast<int>(v & 63u)};
}
inline constexpr bool IsProbeColour(uint32_t rgb) {
    const uint32_t v = rgb & 0xffffffu;
    return v >= 0x400000u && v < 0x800000u;
}

// The transparent key of the keyed sheets: pixel (0, 0), never used by drawn content.
inline constexpr uint32_t KeyColour = 0xff00ff;

} // namespace media
