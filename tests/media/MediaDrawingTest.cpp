// What the pictures show: probe codes, road pieces that join, terrain kinds a player tells apart,
// readable symbols, distinct unit pictures, demo units with pictures, and runs that repeat exactly.
#include "CompoundItem.h"
#include "HexInfo.h"
#include "ItemTables.h"
#include "MediaLayout.h"
#include "OB.h"
#include "TempFolder.h"
#include "UnitItem.h"
#include "xmfc/DibFile.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace media;

namespace {

// All paths to the finished artwork start here; the folder is fixed at build time by the macro.
const std::string Home = QX_MEDIA_HOME;
const std::string Probe = QX_MEDIA_PROBE;

// Returns the pixel as 0xRRGGBB, with y counted from the top. The bitmap stores its bottom row
// first, hence the Height() - 1 - y, and three bytes per pixel in the order blue, green, red. It
// expects a 24-bit image and checks no bounds, so callers must stay inside the picture.
uint32_t Pixel(const DibFile& dib, int x, int y) {
    const uint8_t* p = dib.Bits() + (dib.Height() - 1 - y) * dib.RowSize() + x * 3;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// Opened in binary so that no byte is translated; a file that cannot be opened gives an empty
// string.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PicturePath, FollowsTheEquipmentTextAndShortens) {
    EXPECT_STREQ(HexInfo::PicturePath("N", "GE Pz IV (3)").c_str(), "N/Units/GE Pz IV (3).bmp");
    // The calls form a chain, each taking the result of the one before: first the leading word
    // "GE" goes, then the bracketed "(3)".
    EXPECT_STREQ(HexInfo::ShortenPicturePath("N/Units/GE Pz IV (3).bmp").c_str(), "N/Units/Pz IV (3).bmp");
    EXPECT_STREQ(HexInfo::ShortenPicturePath("N/Units/Pz IV (3).bmp").c_str(), "N/Units/Pz IV.bmp");
    EXPECT_STREQ(HexInfo::ShortenPicturePath("N/Units/Pz IV.bmp").c_str(), "");
    // Characters unfit for file names are replaced or cut: a double quote becomes "in", an
    // apostrophe before a year becomes "19", * becomes + and / becomes -. A colon ends the name
    // together with any blank before it, while the apostrophe inside "it's" stays.
    const std::pair<const char*, const char*> cases[] = {
        {"75mm \"short\" '41*/2", "K/Units/75mm inshortin 1941+-2.bmp"},
        {"Bataillon, Lebel : note", "K/Units/Bataillon, Lebel.bmp"},
        {"Lebel:variant", "K/Units/Lebel.bmp"},
        {"it's", "K/Units/it's.bmp"},
    };
    for (const auto& [text, path] : cases)
        EXPECT_STREQ(HexInfo::PicturePath("K", text).c_str(), path) << text;
    // A leading year is dropped before the last word is, and a " - B" ending goes as one piece.
    EXPECT_STREQ(HexInfo::ShortenPicturePath("K/Units/1942 MG Co.bmp").c_str(), "K/Units/MG Co.bmp");
    EXPECT_STREQ(HexInfo::ShortenPicturePath("K/Units/MG Co.bmp").c_str(), "K/Units/MG.bmp");
    EXPECT_STREQ(HexInfo::ShortenPicturePath("K/Units/Gun - B.bmp").c_str(), "K/Units/Gun.bmp");
}

TEST(MediaLayoutTables, PiecesAndRoadGapsCoverEverySet) {
    // A set value is a mask of six hex sides, one bit each. With 63 distinct values, the smallest
    // 1 and the largest 63, no non-empty combination can be missing.
    std::set<int> sets(PieceTable.begin(), PieceTable.end());
    EXPECT_EQ(sets.size(), 63u);
    EXPECT_EQ(*sets.begin(), 1);
    EXPECT_EQ(*sets.rbegin(), 63);
    // PieceIndex is the way back from a mask to its place in PieceTable: 43 is 32 + 8 + 2 + 1 and
    // sits at index 2. The empty mask has no piece and gives -1.
    EXPECT_EQ(PieceIndex(43), 2);
    EXPECT_EQ(PieceIndex(0), -1);
    EXPECT_EQ(SheetHash(0, 0, 6), 4);
    EXPECT_EQ(SheetHash(1, 0, 6), 3);
    for (int p = 0; p < PieceCount; ++p) {
        const int set = PieceTable[static_cast<size_t>(p)];
        // A negative entry ends a list of variants, so a first entry of 0 or more means that the
        // piece has at least one variant to draw.
        ASSERT_GE(ForestRoadGaps[static_cast<size_t>(p)][0], 0) << p;
        ASSERT_GE(SmallRoadGaps[static_cast<size_t>(p)][0], 0) << p;
        for (int v : ForestRoadGaps[static_cast<size_t>(p)]) {
            if (v < 0)
                break;
            // A variant may open more sides than the road uses but never fewer. For set 9 both bit
            // 1 and bit 8 must be open.
            EXPECT_EQ(ForestRoadOpen[static_cast<size_t>(v)] & set, set) << p << " " << v;
        }
    }
    EXPECT_EQ(ForestRoadGaps[static_cast<size_t>(PieceIndex(9))][1], 1); // Up-Down: the straight variant
}

// The probe pictures name their sheet, column and row in every cell, with a transparent frame.
TEST(ProbeSet, EveryCellDecodesToItsPlace) {
    struct Sheet {
        const char* file;
        // Cell sizes are those at 100 %; scale 0 halves them, 1 keeps them and 2 doubles them.
        int cellW, cellH, cols, rows, scale;
    };
    for (const char* layoutName : {"default", "alternative"}) {
        // The name is made a std::string first, because comparing two char pointers with == would
        // compare addresses and not text.
        const SheetLayout& L = std::string(layoutName) == "default" ? DefaultLayout : AlternativeLayout;
        const Sheet sheets[] = {
            {"2DFeatures100.bmp", L.featureWidth, L.featureHeight, 6, L.featureRowCount, 1},
            {"2DFeatures50.bmp", L.featureWidth, L.featureHeight, 6, L.featureRowCount, 0},
            {"2DHexSides200.bmp", L.hexSideWidth, L.hexSideHeight, 7, L.hexSideRowCount, 2},
            {"2DNormal50.bmp", 38, L.terrainCellHeight, L.terrainVariants, L.terrainRows, 0},
            {"3DFeatures50.bmp", 100, 62, 6, 14, 0},
            {"3DPrimary100.bmp", 84, 43, 6, 11, 1},
            {"2DSymbolsLg.bmp", 32, 32, 12, 18, 1},
            {"3DSymbols50.bmp", 32, 32, 12, 37, 0},
        };
        const std::string home = Probe + "/" + layoutName;
        for (const char* region : {"", "Desert/"}) {
            for (const Sheet& s : sheets) {
                const DibFile dib((home + "/Map/" + region + s.file).c_str());
                ASSERT_FALSE(dib.IsEmpty()) << s.file;
                // Stays -1 until the first cell is decoded; that cell's sheet number is then the
                // one every other cell of the picture must repeat.
                int sheet = -1;
                for (int row = 0; row < s.rows; ++row) {
                    for (int col = 0; col < s.cols; ++col) {
                        // Multiplies before halving, so odd cell sizes don't add up a rounding
                        // error. Cells 31 high start at 0, 15, 31 and 46 at half size, not at 0,
                        // 15, 30 and 45.
                        const int x = s.scale == 0   ? col * s.cellW / 2
                                      : s.scale == 2 ? 2 * col * s.cellW
                                                     : col * s.cellW;
                        const int y = s.scale == 0   ? row * s.cellH / 2
                                      : s.scale == 2 ? 2 * row * s.cellH
                                                     : row * s.cellH;
                        // The cell's own size is rounded down, so between some half-size rows of
                        // an odd height one pixel row belongs to no cell and is not looked at.
                        const int w = s.scale == 0 ? s.cellW / 2 : s.scale == 2 ? 2 * s.cellW : s.cellW;
                        const int h = s.scale == 0 ? s.cellH / 2 : s.scale == 2 ? 2 * s.cellH : s.cellH;
                        // The code is read from the middle of the cell, far from the transparent
                        // frame, whose two opposite corners are checked below.
                        const uint32_t centre = Pixel(dib, x + w / 2, y + h / 2);
                        ASSERT_TRUE(IsProbeColour(centre)) << s.file << " " << col << "," << row;
                        const ProbeCode code = DecodeProbe(centre);
                        EXPECT_EQ(code.column, col) << s.file;
                        EXPECT_EQ(code.row, row) << s.file;
                        if (sheet < 0)
                            sheet = code.sheet;
                        EXPECT_EQ(code.sheet, sheet) << s.file;
                        EXPECT_EQ(Pixel(dib, x, y), KeyColour) << s.file << " " << col << "," << row;
                        EXPECT_EQ(Pixel(dib, x + w - 1, y + h - 1), KeyColour) << s.file;
                    }
                }
                // Ties the number range to the folder: a sheet number lies from DesertProbeOffset
                // up to, but not including, NationProbeBase exactly when the picture came from the
                // region folder.
                EXPECT_EQ(sheet >= DesertProbeOffset && sheet < NationProbeBase, *region != 0) << s.file;
            }
        }
    }
}

struct Lab {
    double L, a, b;
};

// Turns an sRGB colour with channels from 0 to 255 into CIE L*a*b*, where distances roughly match
// what the eye sees. The channels are made linear, mixed to XYZ and divided by the D65 white
// point, whose Y is 1 and needs no division. White (255, 255, 255) comes out near L 100, a 0, b 0.
Lab ToLab(double r, double g, double b) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double R = lin(r / 255), G = lin(g / 255), B = lin(b / 255);
    const double X = (0.4124 * R + 0.3576 * G + 0.1805 * B) / 0.95047;
    const double Y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
    const double Z = (0.0193 * R + 0.1192 * G + 0.9505 * B) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

// The plain straight-line distance in Lab space, the same whichever colour comes first.
double DeltaE(const Lab& x, const Lab& y) {
    return std::sqrt((x.L - y.L) * (x.L - y.L) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

// A hex of one terrain as the 2D passes draw it at 50 %: the ground tile, then the overlay or cover.
Lab CompositeMean(int terrainRow, int featureRow, int level) {
    // A negative terrainRow leaves out the ground and a negative featureRow leaves out the
    // overlay. Apart from its sign terrainRow is not used: level picks the ground row.
    const DibFile ground((Home + "/Map/2DNormal50.bmp").c_str());
    const DibFile features((Home + "/Map/2DFeatures50.bmp").c_str());
    const int tw = 38 / 2, th = 31 / 2;
    const int fw = DefaultLayout.featureWidth / 2, fh = DefaultLayout.featureHeight / 2;
    double sum[3] = {0, 0, 0};
    int n = 0;
    // Over the hexagon of the 2D zoom-out mode around the hex centre.
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -7; dx <= 7; ++dx) {
            // Cuts the corners off a 15 by 13 block. At dy 0 the limit is 9, beyond the loop's 7,
            // so the whole row counts; at dy 5 and 6 it is 9 - 3 = 6, which drops one pixel at
            // each end. That leaves 195 - 8 = 187 pixels.
            if (std::abs(dx) > 9 - (std::abs(dy) * 5) / 8)
                continue;
            uint32_t c = 0;
            if (terrainRow >= 0) {
                // Reads the first tile of the row for this level. Level 6 starts at 6 * 31 / 2 =
                // 93, and the centre lies 6 rows below that, so the samples cover rows 93 to 105.
                c = Pixel(ground, tw / 2 + dx, level * 31 / 2 + th / 2 - 1 + dy);
            }
            if (featureRow >= 0) {
                const uint32_t f =
                    Pixel(features, fw / 2 + dx, featureRow * DefaultLayout.featureHeight / 2 + fh / 2 + dy);
                // The key colour marks see-through overlay pixels, where the ground colour stays
                // in c.
                if (f != KeyColour)
                    c = f;
            }
            // Bare ground in the key colour enters neither the sums nor n, as it would pull the
            // mean towards a colour that is never shown.
            if (c == KeyColour)
                continue;
            sum[0] += (c >> 16) & 255;
            sum[1] += (c >> 8) & 255;
            sum[2] += c & 255;
            ++n;
        }
    }
    // Averages the raw channels first and converts once. If no pixel counted, 0 / 0 gives NaN, and
    // the comparisons in the test then fail.
    return ToLab(sum[0] / n, sum[1] / n, sum[2] / n);
}

// Every pair of kinds at least 10 apart at 50 %, on low and on middle ground.
TEST(Artwork, TerrainKindsAndElevationsStandApart) {
    const FeatureRows& R = DefaultLayout.features;
    // A row of -1 means bare ground, and ground set to false means that the overlay is measured
    // without a tile under it.
    struct Kind {
        const char* name;
        bool ground;
        int row;
    };
    const Kind kinds[] = {
        {"Clear", true, -1},          {"Water", false, R.water},      {"Field", true, R.field},
        {"Brush", true, R.brush},     {"Vineyard", true, R.vineyard}, {"Orchard", true, R.orchard},
        {"Forest", true, R.forest},   {"Marsh", true, R.marsh},       {"Swamp", true, R.swamp},
        {"Jungle", true, R.jungle},   {"Beach", true, R.beach},       {"Broken", true, R.broken},
        {"Rough", true, R.rough},     {"Bocage", true, R.bocage},     {"Village", true, R.village},
        {"Town", true, R.town},       {"City", true, R.city},         {"Industrial", true, R.industrial},
        {"Impassable", true, R.shade}};
    for (int level : {0, 6}) {
        std::vector<Lab> means;
        for (const Kind& k : kinds)
            means.push_back(CompositeMean(k.ground ? level : -1, k.row, level));
        // Starting j after i takes each pair once and skips a kind against itself: 19 kinds make
        // 171 pairs per level.
        for (size_t i = 0; i < means.size(); ++i) {
            for (size_t j = i + 1; j < means.size(); ++j)
                EXPECT_GE(DeltaE(means[i], means[j]), 10)
                    << kinds[i].name << " / " << kinds[j].name << " at " << level;
        }
    }
    // Neighbouring elevations show the same terrain, so a much smaller distance is enough for
    // them. The bound level + 1 keeps the last pair inside the table.
    for (int level = 0; level + 1 < ElevationLevels; ++level)
        EXPECT_GE(DeltaE(CompositeMean(level, -1, level), CompositeMean(level + 1, -1, level + 1)), 2)
            << level;
}

// Relative luminance as the web contrast guidelines define it, from 0 for black to 1 for white.
// Its linear threshold differs slightly from the one in ToLab.
double Luminance(uint32_t c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(((c >> 16) & 255) / 255.0) + 0.7152 * lin(((c >> 8) & 255) / 255.0) +
           0.0722 * lin((c & 255) / 255.0);
}

TEST(Artwork, GlyphsContrastWithEveryNationBox) {
    const DibFile symbols((Home + "/Map/2DSymbolsLg.bmp").c_str());
    // The ink of the glyphs: the darkest colour drawn in a symbol cell.
    double ink = 1;
    for (int cell = CellSymbolBase; cell < CellSymbolBase + 60; ++cell) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Sheets are 12 cells wide, so cell 25 is column 1 of row 2 and begins at pixel
                // (32, 64).
                const uint32_t c = Pixel(symbols, (cell % 12) * 32 + x, (cell / 12) * 32 + y);
                if (c != KeyColour)
                    ink = std::min(ink, Luminance(c));
            }
    }
    int boxes = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(Home)) {
        for (const char* sheet : {"2DSymbolsLg.bmp", "2DSymbolsSm.bmp"}) {
            // A folder counts as a nation only if it holds a Unitbox.bmp, which passes over the
            // shared folders such as Map.
            if (!fs::exists(e.path() / "Unitbox.bmp"))
                continue;
            const DibFile box((e.path() / sheet).c_str());
            ASSERT_FALSE(box.IsEmpty()) << e.path();
            const double fill = Luminance(Pixel(box, 16, 14));
            // The contrast ratio, with the box above the line, so the box must be the lighter of
            // the two. For pure black ink the fill needs a luminance of at least 0.10, since 0.15
            // / 0.05 is 3.
            EXPECT_GE((fill + 0.05) / (ink + 0.05), 3.0) << e.path() << sheet;
            ++boxes;
        }
    }
    // Without this count the test would also pass if no nation folder were found; each nation adds
    // two sheets.
    EXPECT_EQ(boxes, 2 * NationCount);
}

// Flattens one cell into a string, so that cells can be compared and kept in a set. On a
// little-endian machine the three bytes taken from c are blue, green and red; the dropped fourth
// one is always zero.
std::string CellBytes(const DibFile& dib, int cell, int size) {
    std::string bytes;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint32_t c = Pixel(dib, (cell % 12) * size + x, (cell / 12) * size + y);
            bytes.append(reinterpret_cast<const char*>(&c), 3);
        }
    return bytes;
}

TEST(Artwork, NamedCellsAreDrawnAndUnitCellsDiffer) {
    const DibFile large((Home + "/Map/2DSymbolsLg.bmp").c_str());
    const DibFile small((Home + "/Map/2DSymbolsSm.bmp").c_str());
    const DibFile in3D((Home + "/Map/3DSymbols100.bmp").c_str());
    // Cell 202 of the large sheet is the blank reference. It serves for the other sheets too,
    // because every cell is read at 32 by 32 and so has the same 3072 bytes.
    const std::string empty = CellBytes(large, 202, 32);
    std::vector<int> named = {0,   1,   2,   3,   5,   6,   7,   8,   9,   10,  11,  12, 13, 14,
                              21,  22,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33, 34, 35,
                              203, 204, 205, 206, 207, 208, 209, 211, 212, 213, 214, 215};
    for (int v = 1; v <= MaxTrailValue; ++v)
        named.push_back(CellTrailBase + v);
    for (int cell : named)
        EXPECT_NE(CellBytes(large, cell, 32), empty) << cell;
    for (int cell : {95, 96, 97, 98, 100, 101, 103, 104, 105, 106, 107, 23})
        EXPECT_NE(CellBytes(small, cell, 32), empty) << "small " << cell;
    // The 3D sheet has a reference of its own here, cell 6.
    for (int cell : {0, 1, 2, 3, 4, 5, 9, 10, 11, 19, 20, 21, 22, 23, 24, 29, 30, 31, 32, 33, 35})
        EXPECT_NE(CellBytes(in3D, cell, 32), CellBytes(in3D, 6, 32)) << "3D " << cell;

    std::set<std::string> seen;
    // Checks two things for each cell: it is not blank, and no cell passed since the last clear
    // has the same bytes. The insert reports false for a repeat.
    auto unique = [&](const DibFile& dib, int cell, const char* what) {
        const std::string bytes = CellBytes(dib, cell, 32);
        EXPECT_NE(bytes, empty) << what << " " << cell;
        EXPECT_TRUE(seen.insert(bytes).second) << what << " " << cell << " repeats another unit cell";
    };
    for (int base = 0; base < 60; ++base)
        unique(large, CellSymbolBase + base, "symbol");
    for (int base = 156; base <= 165; ++base)
        unique(large, CellSymbolBase + base, "symbol");
    for (int base = 0; base <= 46; ++base) {
        // A side 1 icon that falls on one of these two symbol cells is left out; side 0 has no
        // such exception.
        if (CellIconSide1Base + base != CellSymbolBase + 103 &&
            CellIconSide1Base + base != CellSymbolBase + 104)
            unique(large, CellIconSide1Base + base, "icon");
        unique(large, CellIconSide0Base + base, "icon");
    }
    // Pictures need to differ only within their own sheet, so the set is emptied before the next
    // sheet is read.
    seen.clear();
    for (int base = 0; base < 70; ++base)
        unique(small, CellSymbolSmallBase + base, "small symbol");
    seen.clear();
    for (int cell = Cell3DPictureSide1; cell < Cell3DPictureSide1 + Picture3DBases * 12; ++cell)
        unique(in3D, cell, "3D picture");
}

TEST(Artwork, NeighbouringRoadPiecesMeetAtTheirSharedMidpoint) {
    const DibFile primary((Home + "/Map/2DPrimary100.bmp").c_str());
    // Reads a pixel at an offset from the centre of the piece for this set, in a sheet of 36 by 30
    // cells, six to a row. Rounding down rather than towards zero matters for negative offsets:
    // -14.5 gives -15 and thus the cell's row 0, while 14.5 gives row 29.
    auto at = [&](int set, double dx, double dy) {
        const int p = PieceIndex(set);
        const int x = (p % 6) * 36 + 18 + static_cast<int>(std::floor(dx));
        const int y = (p / 6) * 30 + 15 + static_cast<int>(std::floor(dy));
        return Pixel(primary, x, y);
    };
    // Hex A's Up Right side is hex B's Down Left side: both pieces reach the side's middle.
    const double mx = 13, my = -7.5;
    // With the offset rounded down this is pixel (30, 7) of the cell. The next check looks at (5,
    // 21) of the same piece, as 2 | 16 and 16 | 2 are one set.
    EXPECT_NE(at(2 | 16, mx - 0.5, my), KeyColour);       // A: Up Right
    EXPECT_NE(at(16 | 2, -mx + 0.5, -my - 1), KeyColour); // B: Down Left, the same point seen from B
    EXPECT_NE(at(1 | 8, 0, -14.5), KeyColour);            // Up reaches the top edge
    EXPECT_NE(at(1 | 8, 0, 14.5), KeyColour);             // Down the bottom edge
    EXPECT_EQ(at(1 | 8, 10, -7), KeyColour);              // nothing towards Up Right
}

TEST(DemoUnits, EveryUnitFindsItsPicture) {
    std::ifstream in(std::string(QX_DEMO_DATA) + "/Data/Valcresse.oob", std::ios::binary);
    OB ob;
    ASSERT_TRUE(ob.Read(in));
    int units = 0;
    // Lists still to be visited, used in place of recursion. They are pointers into ob, which must
    // stay alive and unchanged during the walk.
    std::vector<const List<Item*>*> lists = {&ob.items};
    while (!lists.empty()) {
        const List<Item*>* list = lists.back();
        lists.pop_back();
        for (ListNode<Item*>* node = list->head; node; node = node->next) {
            if (!node->value->IsUnit()) {
                // Whatever is not a unit is taken to be a CompoundItem; the cast is unchecked and
                // rests on IsUnit alone.
                lists.push_back(&static_cast<CompoundItem*>(node->value)->children);
                continue;
            }
            const UnitItem* unit = static_cast<const UnitItem*>(node->value);
            // Only the full path is tried, with no ShortenPicturePath, so a picture that would be
            // found just under a shorter name fails here.
            const CharString path = HexInfo::PicturePath(NationKeyword(unit->nation), unit->second);
            const DibFile picture((Home + "/" + path.c_str()).c_str());
            EXPECT_FALSE(picture.IsEmpty()) << path.c_str();
            EXPECT_LE(picture.Height(), 60) << path.c_str();
            EXPECT_LE(picture.Width(), UnitboxWidth) << path.c_str();
            ++units;
        }
    }
    // Guards against an almost empty tree, with which the loop would prove little.
    EXPECT_GT(units, 50);
}

TEST(Generator, ARegeneratedSubsetIsByteIdentical) {
    test_support::TempFolder temp;
    const std::string out = temp / "home";
    // Paths are quoted because the shell would split them at blanks, and the generator's output is
    // thrown away so that only its exit status matters.
    const std::string command = std::string("\"") + QX_MKMEDIA + "\" --only French/ \"" + out + "\" \"" +
                                QX_DEMO_DATA + "\" > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int files = 0;
    // Walks the new output and not Home, since the run makes only a part of the files; each one is
    // then looked up in Home under the same relative path.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file())
            continue;
        ++files;
        const fs::path rel = fs::relative(e.path(), out);
        EXPECT_EQ(FileBytes(e.path()), FileBytes(fs::path(Home) / rel)) << rel;
    }
    // An empty output folder would pass the loop above without a single comparison.
    EXPECT_GE(files, 10);
}

} // namespace
