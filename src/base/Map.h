#pragma once
// The battlefield: per hex its terrain, elevation level and hexside features, a letter layer, a link
// graph between hexes, the elevation table and the labels; and the map file with its layers.
#include "Hex.h"
#include "HexGrid.h"
#include "List.h"
#include "Logging.h"
#include "MapLabel.h"
#include "Misc.h"

#include <algorithm>
#include <iosfwd>
#include <vector>

struct HexLink {
    int x;
    int y;
};
using LinkList = std::vector<HexLink>;

// Removes every link to (x, y).
void RemoveLink(LinkList& links, int x, int y);

enum MapRegion { RegionDefault = 0, RegionTropical = 1, RegionDesert = 2 };
const char* RegionName(int region);

// Helpers of the map file readers.
bool ReadInt(std::istream& in, int& value);
void SkipLine(std::istream& in);
bool StreamGood(const std::istream& in);

class Map {
public:
    static constexpr int ElevationLevels = 14;
    // The version Map::Write writes; layers of versions above 3 are enciphered.
    static constexpr int NewestVersion = 4;
    static constexpr int OldestVersion = 1;
    // Every width and height read from a file lies in 1..MaxSide.
    static constexpr int MaxSide = 512;
    // The folder of the map files under the home folder, where a sub-map's base map lies too: the game,
    // the scenario editor and the submap editor look for maps there alike.
    static constexpr const char* Folder = "Scenarios";

    Map(int width = 1, int height = 1);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // ---- Size and position ----
    bool Adjacent(int direction, int x, int y, int& nx, int& ny) const {
        return NeighbourHex(direction, x, y, nx, ny, width, height);
    }
    void ClampWindow(int x, int y, int n, int& xmin, int& xmax, int& ymin, int& ymax) const;
    // Back to a 1 x 1 map of one default hex.
    void Clear();
    bool OnMap(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    // Sizes the grids to the map's size: default contents, no letters, marks or links.
    void Reset();
    void Resize(int newWidth, int newHeight);
    // Moves the contents by (EvenShift (dx), dy).
    void Shift(int dx, int dy);
    // The column shift that keeps every column's parity, so that hexsides keep their neighbours: an odd
    // dx rounded away from zero. Whatever moves with the map takes this same shift. A shift beyond twice
    // the largest side, which leaves nothing on any map, is held there.
    static int EvenShift(int dx) {
        const int held = dx > 2 * MaxSide ? 2 * MaxSide : dx < -2 * MaxSide ? -2 * MaxSide : dx;
        return held % 2 != 0 ? held + (held > 0 ? 1 : -1) : held;
    }
    void Swap(Map& other);

    // ---- Hex queries (on-map hexes only) ----
    // Level characters reach 'z' (35) and below '0', while the table has 14 entries: the nearest entry
    // serves.
    int Elevation(int x, int y) const {
        return elevations[std::clamp(ElevationLevel(x, y), 0, ElevationLevels - 1)];
    }
    int ElevationLevel(int x, int y) const { return hexes(x, y).level; }
    DirectionSet Feature(int x, int y, int feature) const { return hexes(x, y).features[feature]; }
    // Every path search step asks these: defined below, in line.
    DirectionSet FeatureInCondition(int x, int y, int feature, int condition) const;
    // Counts as a change of the hex (see revision).
    Hex& HexAt(int x, int y) {
        ++revision;
        return hexes(x, y);
    }
    const Hex& HexAt(int x, int y) const { return hexes(x, y); }
    bool IsBuiltUp(int x, int y) const;
    bool IsNarrowWater(int x, int y, int direction) const;
    bool IsRoadBridge(int x, int y) const;
    bool IsTrailBridge(int x, int y) const;
    bool IsTrailCrossing(int x1, int y1, int x2, int y2) const;
    bool RoadThrough(int x, int y, int direction) const;
    int Terrain(int x, int y) const { return hexes(x, y).terrain; }
    // Inline and untraced: asked several times per hex by every flood and map pass.
    int TerrainInCondition(int x, int y, int condition) const {
        const int terrain = Terrain(x, y);
        if (condition != ConditionSnow && condition != ConditionFrozen)
            return terrain;
        if (terrain == TerrainField || terrain == TerrainMarsh)
            return TerrainClear;
        return terrain == TerrainSwamp ? TerrainForest : terrain;
    }
    bool TrailThrough(int x, int y, int direction) const;

    // ---- Features and links ----
    void ClipLinks();
    void MirrorAllFeatures();
    // Puts the hex's mirrored features on that side onto the neighbour's facing side.
    void MirrorFeature(int x, int y, int direction);

    // ---- Labels ----
    // Inserts in text order, after labels of equal text; an equal label already present (the same text
    // at the same place within MapLabel::Tolerance) is refused.
    void AddLabel(const MapLabel& label);
    // A label with text is added; one with empty text removes the label at its place (within the
    // tolerance), size, alignment, colour.
    void ApplyLabel(const MapLabel& label);
    void RemoveLabel(const MapLabel& label);

    // ---- Map files ----
    // Terrain codes plus feature sets, size and key: what a stored checksum protects.
    int CheckSum() const;
    bool ElevationRead(std::istream& in);
    bool FeatureRead(std::istream& in, int feature);
    bool GroundRead(std::istream& in);
    bool LetterRead(std::istream& in);
    bool LinkRead(std::istream& in);
    // True when the terrain layer ahead does not decipher to terrain letters with the seeded cipher.
    bool MapGibberish(std::istream& in) const;
    // A full map file or a sub-map file, from its first character. On failure the map is unchanged,
    // the data-error flag is raised for bad content and false returned.
    bool Read(std::istream& in);
    // Opens the file (binary, through a counting buffer) and reads it; reports what failed.
    bool ReadFile(const char* path);
    // The rest of a sub-map file after its leading 0.
    bool ReadSub(std::istream& in);
    // ---- Sub-map files: what every reader of one checks ----
    // A base map is named bare, a file of the maps folder: no folder, drive or "..".
    static bool IsBareMapName(const char* name);
    // The rest of a sub-map file's header after its leading 0: the base map's name, read without the
    // blanks, tabs and carriage returns after it (which go to nameEnd for a writer that gives them back),
    // the file's line that names it (0 when the stream counts no lines), and the rectangle as the file
    // holds it.
    struct SubHeader {
        CharString name;
        CharString nameEnd;
        int nameLine = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // False, with the data-error flag raised and the fault logged, when the header cannot be read, the
    // name is not bare or the rectangle lies outside what any map can hold.
    static bool ReadSubHeader(std::istream& in, SubHeader& header);
    // Reads a sub-map's base map, a full map file of the maps folder (a sub-map there is refused); false
    // and the map unchanged on failure, which is reported.
    bool ReadSubBase(const char* name);
    // The base map of the name read as a part of the file that names it (inside a NestedRead): false, the
    // map unchanged, when it is missing, does not read or is itself a sub-map, with the reason set for the
    // one report of the naming file's reading, which tells the base map's own refusal.
    bool ReadNamedBase(const char* name);
    // The base map a sub-map's header names, read as ReadNamedBase reads it, on which the sub-map's corner
    // must lie: what the game and both editors read of a sub-map before its labels. A base map that does
    // not read is the fault of the header's line that names it, which the stream's report gives.
    bool ReadSubBaseOf(std::istream& in, const SubHeader& header);
    // True when the maps folder holds a file of the base map's name. Otherwise the log keeps "%s not found"
    // and the reason for the report of the sub-map's reading says that the base is missing: the editors
    // tell it in that one box.
    static bool HasSubBase(const char* name);
    // True when the corner lies on this base map; otherwise logs it against the base's name.
    bool HoldsSubCorner(int x, int y, const char* name) const;
    // The part of its base map a sub-map shows, decided here once for the game and the submap editor:
    // a hex column keeps its neighbours only when moved by an even step, so an odd corner column is
    // lowered to the even one left of it, and the width reaches the file's right edge from there,
    // rounded up to the even width every map of more than one column has. A rectangle of this form is
    // its own result.
    struct SubmapArea {
        int x;
        int y;
        int width;
        int height;
        bool operator==(const SubmapArea&) const = default;
    };
    static SubmapArea SubmapAreaOf(int x, int y, int subWidth, int subHeight);
    void SeedCipher(const char* key) const;
    // The newest version, enciphered with MapKeyString.
    bool Write(std::ostream& out) const;

    // Marks a change of the hexes or the elevation table made from outside the map's own operations.
    void Changed() { ++revision; }

    int version;
    // Moves on at every change of hexes, size or elevation table through the map's operations, so
    // that what is worked out from them (the sight heights) knows when to work it out again.
    unsigned revision = 0;
    int width;
    int height;
    HexGrid<Hex> hexes;
    int elevations[ElevationLevels];
    List<MapLabel> labels;
    HexGrid<int> letters; // 'A' is 0; -1 none
    int region;
    // How the map is turned against north, 0-5: the compass names its directions by it.
    int orientation = 0;
    HexGrid<char> linkMarks;
    HexGrid<LinkList> links;

private:
    void ClipLabels();
    bool DecipherTerrain(std::istream& in, std::vector<char>& rows) const;
    void DefaultElevations();
    bool ReadAny(std::istream& in, bool allowSub);
    bool ReadFileAs(const char* path, bool allowSub);
    bool ReadFull(std::istream& in);
    bool ReadHeader(std::istream& in, int& storedSum);
    template <class Store> bool ReadLayerRows(std::istream& in, Store store);
    // The layers after the header; terrainRead when the terrain layer has been read already.
    bool ReadLayers(std::istream& in, bool terrainRead);
    void ResizeGrids(int newWidth, int newHeight);
    void ShiftHexes(int dx, int dy);
    // Rows holds a layer's values row by row, the whole layer or its beginning.
    template <class Value, class Store> void StoreByColumns(const std::vector<Value>& rows, Store store);
    void ShiftLabels(int dx, int dy);
    void ShiftLetters(int dx, int dy);
    void ShiftLinks(int dx, int dy);
};

inline DirectionSet Map::FeatureInCondition(int x, int y, int feature, int condition) const {
    const Hex& hex = hexes(x, y);
    const bool cold = condition == ConditionSnow || condition == ConditionFrozen;
    if (cold && feature == FeatureTrail)
        return 0;
    if (condition == ConditionFrozen) {
        if (feature == FeatureStream || feature == FeatureCanal || feature == FeatureRiver)
            return 0;
        if (feature == FeatureGully)
            return hex.features[FeatureCanal] | hex.features[FeatureRiver];
    }
    return hex.features[feature];
}
