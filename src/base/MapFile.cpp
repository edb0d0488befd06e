// The map file: the header, the layers and their readers, the labels section, the sub-map file, and
// the checks that tell a file this title's key does not decipher.
#include "Auxiliary.h"
#include "CountingStreamBuffer.h"
#include "FileRefusal.h"
#include "FileText.h"
#include "LeftOut.h"
#include "Logging.h"
#include "Map.h"
#include "MapCipher.h"
#include "Misc.h"
#include "Random.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

// Layout, every line ending in "\n" (older readers' CR LF is tolerated):
//   <version>                        1-3 plain layers, 4 enciphered layers; a sub-map file starts with 0
//   Size <width> <height>
//   Region <region>
//   Elevations <14 integers>
//   CheckSum <Map::CheckSum>         version 4 and later
//   Terrain                          first layer; then, in any order and each at most once:
//   Elevation | Letters | Links | Feature <letter>
//   Labels                           last: label lines to the end of the file
// A layer marker line is followed by the layer's body; a missing layer keeps its defaults.
namespace {

constexpr int FirstEncipheredVersion = 4;

bool Refuse() {
    qx::_data_error = true;
    return false;
}

// A read that failed where the file ends (a title, a number, a row or a record that more was to follow)
// is told as a map cut short; any other failure is content the map should not hold.
bool CutShort(std::istream& in) {
    if (!in.eof())
        return Refuse();
    SetDataErrorReason("the file ends before the map is complete: it was cut short");
    // The report names the file's last line: a line end given back takes the count back onto it.
    in.rdbuf()->sungetc();
    return Refuse();
}

bool ReadNumber(std::istream& in, int& value) {
    return ReadInt(in, value) || CutShort(in);
}

// A word that the end of the file stops while it is still the beginning of the one expected is cut short.
bool ExpectWord(std::istream& in, const char* word) {
    std::string read;
    if ((in >> read) && read == word)
        return true;
    if (in.eof() && std::string_view(word).starts_with(read))
        return CutShort(in);
    return Refuse();
}

// A line end among a row's characters is a short row, a fault of that row's own line: the line end is
// given back, so that the line counted is the row's, and the stream fails as at any other bad character.
bool ShortRow(std::istream& in, int raw) {
    if (raw == '\n')
        in.rdbuf()->sungetc();
    in.setstate(std::ios::failbit);
    return Refuse();
}

uint32_t KeySum(const char* key) {
    uint32_t sum = 0;
    for (const char* p = key; *p; ++p)
        sum += static_cast<uint32_t>(static_cast<int>(static_cast<signed char>(*p)));
    return sum;
}

bool IsPrintable(int c) {
    return c >= 32 && c <= 126;
}

int ElevationLetter(int level) {
    if (level >= 0 && level <= 9)
        return '0' + level;
    const int c = level + 87;
    return IsPrintable(c) && !(c >= '0' && c <= '9') ? c : -1;
}

constexpr int LayerTerrain = 0;
constexpr int LayerElevation = 1;
constexpr int LayerLetters = 2;
constexpr int LayerLinks = 3;
constexpr int LayerFeatures = 4; // then one per feature code
constexpr int LayerUnknown = -1;
constexpr int LayerCut = -2;

// True for the beginning of a section's title, which the end of the file may have cut.
bool BeginsATitle(const std::string& read) {
    for (const std::string_view title : {"Terrain", "Elevation", "Letters", "Links", "Feature", "Labels"}) {
        if (title.starts_with(read))
            return true;
    }
    return false;
}

// The layer a marker introduces (a feature marker names its letter); LayerCut for a title the end of the
// file cuts, LayerUnknown for anything else.
int LayerOf(std::istream& in, const std::string& marker) {
    if (marker == "Terrain")
        return LayerTerrain;
    if (marker == "Elevation")
        return LayerElevation;
    if (marker == "Letters")
        return LayerLetters;
    if (marker == "Links")
        return LayerLinks;
    if (marker != "Feature")
        return in.eof() && BeginsATitle(marker) ? LayerCut : LayerUnknown;
    std::string letter;
    if (!(in >> letter))
        return LayerCut; // only the end of the file leaves no word to read
    const int feature = letter.size() == 1 ? FeatureIndex(letter[0]) : -1;
    return feature >= 0 ? LayerFeatures + feature : LayerUnknown;
}

template <class CharOf>
void WriteLayer(std::ostream& out, const Map& map, const char* marker, CharOf charOf) {
    out << marker << '\n';
    MapCipher& cipher = TheMapCipher();
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x)
            out.put(static_cast<char>(cipher.Decode(static_cast<unsigned char>(charOf(x, y)))));
        out.put('\n');
    }
}

// A layer row is read a character at a time, straight from the stream's buffer: istream::get would
// build a sentry per character. RowStarts does the sentry's check once per row (a stream that is not
// good fails as get would fail), NextInRow marks the end of the stream as get does; a row ends at its
// first failure.
bool RowStarts(std::istream& in) {
    if (in.good())
        return true;
    in.setstate(std::ios::failbit);
    return false;
}

int NextInRow(std::istream& in) {
    const int c = in.rdbuf()->sbumpc();
    if (c == std::char_traits<char>::eof())
        in.setstate(std::ios::eofbit | std::ios::failbit);
    return c;
}

// Every value must come back from its layer character unchanged.
bool Writable(const Map& map) {
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            const Hex& hex = map.hexes(x, y);
            if (hex.terrain < 0 || hex.terrain >= TerrainCount || ElevationLetter(hex.level) < 0 ||
                !IsPrintable(map.letters(x, y) + 'A'))
                return false;
            for (const DirectionSet& set : hex.features) {
                if (set.Value() < 0 || set.Value() > DirectionSet::All)
                    return false;
            }
        }
    }
    return true;
}

} // namespace

int Map::CheckSum() const {
    TRACE_OP(1, "Map::CheckSum");
    uint32_t sum = static_cast<uint32_t>(width + height) + KeySum(MapKeyString());
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const Hex& hex = hexes(x, y);
            sum += static_cast<uint32_t>(hex.terrain);
            for (const DirectionSet& set : hex.features)
                sum += static_cast<uint32_t>(set.Value());
        }
    }
    return static_cast<int>(sum);
}

// The terrain rows deciphered with the seeded machine, row by row; false at the first character that
// is no terrain letter or where the stream ends.
bool Map::DecipherTerrain(std::istream& in, std::vector<char>& rows) const {
    TRACE_OP(1, "Map::DecipherTerrain");
    MapCipher& cipher = TheMapCipher();
    const bool quick = cipher.PrepareQuick();
    rows.clear();
    rows.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        if (!RowStarts(in))
            return false;
        for (int x = 0; x < width; ++x) {
            const int raw = NextInRow(in);
            if (raw == '\n' || raw == '\r')
                return ShortRow(in, raw);
            if (!StreamGood(in))
                return false;
            const unsigned char c = quick ? cipher.DecodeQuick(static_cast<unsigned char>(raw))
                                          : cipher.Decode(static_cast<unsigned char>(raw));
            if (c != ' ' && !(c >= 'a' && c <= 'r') && c != 'z')
                return false;
            rows.push_back(static_cast<char>(c));
        }
        SkipLine(in);
    }
    return true;
}

bool Map::ElevationRead(std::istream& in) {
    TRACE_OP(1, "Map::ElevationRead");
    std::vector<int> levels;
    levels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    const bool read = ReadLayerRows(in, [&levels](int, int, int c) {
        levels.push_back(c >= '0' && c <= '9' ? c - '0' : c - 87);
        return true;
    });
    StoreByColumns(levels, [this](int x, int y, int level) { hexes(x, y).level = level; });
    return read;
}

// A character outside blank.._ would give a set with the "none" bit or a negative one.
bool Map::FeatureRead(std::istream& in, int feature) {
    TRACE_OP(1, "Map::FeatureRead");
    if (feature < 0 || feature >= FeatureCount)
        return false;
    std::vector<int> sets;
    sets.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    const bool read = ReadLayerRows(in, [&sets](int, int, int c) {
        if (c < 32 || c > 95)
            return false;
        sets.push_back(c - 32);
        return true;
    });
    StoreByColumns(sets, [this, feature](int x, int y, int set) { hexes(x, y).features[feature] = set; });
    return read;
}

bool Map::GroundRead(std::istream& in) {
    TRACE_OP(1, "Map::GroundRead");
    return ReadLayerRows(in, [this](int x, int y, int c) {
        hexes(x, y).terrain = TerrainFromLetter(static_cast<char>(c));
        return true;
    });
}

bool Map::LetterRead(std::istream& in) {
    TRACE_OP(1, "Map::LetterRead");
    return ReadLayerRows(in, [this](int x, int y, int c) {
        letters(x, y) = c - 'A';
        return true;
    });
}

// A record names a hex on the map; targets off the map are dropped. The section must end with its
// -1 record: a file that ends first is cut short.
bool Map::LinkRead(std::istream& in) {
    TRACE_OP(1, "Map::LinkRead");
    const bool marked = ReadLayerRows(in, [this](int x, int y, int c) {
        linkMarks(x, y) = c == '0' ? 0 : 1;
        return true;
    });
    if (!marked)
        return false;
    int x = 0;
    int y = 0;
    if (!ReadNumber(in, x) || !ReadNumber(in, y))
        return false;
    while (x != -1 && y != -1) {
        if (!OnMap(x, y))
            return Refuse();
        CharString rest;
        if (!rest.GetLine(in, '\n') && !in.eof())
            return Refuse();
        std::istringstream pairs(rest.c_str());
        LinkList& list = links(x, y);
        for (int tx = 0, ty = 0; pairs >> tx >> ty;) {
            if ((tx == x && ty == y) || !OnMap(tx, ty))
                continue;
            RemoveLink(list, tx, ty);
            list.push_back({tx, ty});
        }
        if (!ReadNumber(in, x) || !ReadNumber(in, y))
            return false;
    }
    return true;
}

bool Map::MapGibberish(std::istream& in) const {
    TRACE_OP(2, "Map::MapGibberish");
    std::vector<char> rows;
    return !DecipherTerrain(in, rows);
}

bool Map::Read(std::istream& in) {
    TRACE_OP(1, "Map::Read");
    return ReadAny(in, true);
}

bool Map::ReadAny(std::istream& in, bool allowSub) {
    TRACE_OP(1, "Map::ReadAny");
    int first = 0;
    if (!ReadNumber(in, first))
        return false;
    if (first == 0) {
        if (allowSub)
            return ReadSub(in);
        LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "Map::Read",
               "in %s(), a sub-map cannot be the base of a sub-map", "Map::Read");
        SetDataErrorReason("it is a sub-map, which cannot be the base of a sub-map");
        return Refuse();
    }
    if (first < OldestVersion || first > NewestVersion) {
        LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "Map::Read",
               "in %s(), map format version %d is not supported", "Map::Read", first);
        SetDataErrorReason(("its map format version " + std::to_string(first) + " is not supported").c_str());
        return Refuse();
    }
    Map read;
    read.version = first;
    if (!read.ReadFull(in))
        return false;
    Swap(read);
    return true;
}

bool Map::ReadFile(const char* path) {
    return ReadFileAs(path, true);
}

bool Map::ReadFileAs(const char* path, bool allowSub) {
    TRACE_OP(1, "Map::ReadFile");
    if (!FileExists(path)) {
        ReportMissingFile(path, "Map::ReadFile");
        return Refuse();
    }
    LOG_AT(LOG_ENGINE, false, INFO, 1, "Map::ReadFile", "in %s(), opening %s for reading", "Map::ReadFile",
           path);
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        file.open(qx::ResolvePath(path), std::ios::binary);
    if (!file.is_open()) {
        ReportUnopenedFile(path, "Map::ReadFile", errno);
        return Refuse();
    }
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    // A base map read for a sub-map must not clear what the enclosing reader has flagged.
    const bool flaggedBefore = qx::_data_error;
    qx::_data_error = false;
    if (ReadAny(in, allowSub)) {
        qx::_data_error = flaggedBefore;
        return true;
    }
    qx::_data_error = true;
    ReportDataError(path, counting.ReportLine());
    return false;
}

// An enciphered file is checked with the title's key on its terrain layer, which comes first; the
// letters deciphered for the check are the terrain, and the other layers follow from there.
bool Map::ReadFull(std::istream& in) {
    TRACE_OP(1, "Map::ReadFull");
    int storedSum = 0;
    if (!ReadHeader(in, storedSum))
        return false;
    bool terrainRead = false;
    if (version >= FirstEncipheredVersion) {
        if (!ExpectWord(in, "Terrain"))
            return false;
        SkipLine(in);
        SeedCipher(MapKeyString());
        std::vector<char> rows;
        if (!DecipherTerrain(in, rows)) {
            if (StreamGood(in)) {
                LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "Map::Read",
                       "in %s(), the map does not decipher with this title's key", "Map::Read");
                SetDataErrorReason(
                    "the map is not one of this title's maps: it does not decipher with its key");
            }
            return CutShort(in);
        }
        StoreByColumns(
            rows, [this](int x, int y, char letter) { hexes(x, y).terrain = TerrainFromLetter(letter); });
        terrainRead = true;
    }
    if (!ReadLayers(in, terrainRead))
        return false;
    if (version >= FirstEncipheredVersion && CheckSum() != storedSum) {
        LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "Map::Read",
               "in %s(), check sum %d does not match the stored %d", "Map::Read", CheckSum(), storedSum);
        SetDataErrorReason(
            "the map's check sum does not match its contents: the file was changed or damaged");
        return Refuse();
    }
    return true;
}

bool Map::ReadHeader(std::istream& in, int& storedSum) {
    TRACE_OP(1, "Map::ReadHeader");
    int newWidth = 0;
    int newHeight = 0;
    int newRegion = 0;
    int table[ElevationLevels];
    if (!ExpectWord(in, "Size") || !ReadNumber(in, newWidth) || !ReadNumber(in, newHeight))
        return false;
    if (newWidth < 1 || newWidth > MaxSide || (newWidth > 1 && newWidth % 2 != 0) || newHeight < 1 ||
        newHeight > MaxSide) {
        LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "Map::Read", "in %s(), map size %d x %d is not allowed",
               "Map::Read", newWidth, newHeight);
        SetDataErrorReason(("the map size " + std::to_string(newWidth) + " x " + std::to_string(newHeight) +
                            " is not allowed: the width is 1 or an even number up to " +
                            std::to_string(MaxSide) + ", the height from 1 to " + std::to_string(MaxSide))
                               .c_str());
        return Refuse();
    }
    if (!ExpectWord(in, "Region") || !ReadNumber(in, newRegion))
        return false;
    if (newRegion < RegionDefault || newRegion > RegionDesert)
        return Refuse();
    if (!ExpectWord(in, "Elevations"))
        return false;
    for (int& elevation : table) {
        if (!ReadNumber(in, elevation))
            return false;
    }
    if (version >= FirstEncipheredVersion && (!ExpectWord(in, "CheckSum") || !ReadNumber(in, storedSum)))
        return false;
    SkipLine(in);
    width = newWidth;
    height = newHeight;
    region = newRegion;
    std::copy(std::begin(table), std::end(table), elevations);
    Reset();
    return true;
}

// The hexes lie column by column: a whole layer read row by row is stored column by column, so that
// the stores walk the hexes in their order. Of a layer cut short the values read are stored.
template <class Value, class Store> void Map::StoreByColumns(const std::vector<Value>& rows, Store store) {
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (rows.size() < cells) {
        for (size_t i = 0; i < rows.size(); ++i)
            store(static_cast<int>(i % static_cast<size_t>(width)),
                  static_cast<int>(i / static_cast<size_t>(width)), rows[i]);
        return;
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            store(x, y, rows[static_cast<size_t>(y * width + x)]);
    }
}

// Layer characters are read one by one, blanks included; a line end among them is a short row.
template <class Store> bool Map::ReadLayerRows(std::istream& in, Store store) {
    TRACE_OP(1, "Map::ReadLayerRows");
    const bool decipher = version >= FirstEncipheredVersion;
    MapCipher& cipher = TheMapCipher();
    const bool quick = decipher && cipher.PrepareQuick();
    for (int y = 0; y < height; ++y) {
        if (!RowStarts(in))
            return CutShort(in);
        for (int x = 0; x < width; ++x) {
            const int raw = NextInRow(in);
            if (raw == '\n' || raw == '\r')
                return ShortRow(in, raw);
            if (!StreamGood(in))
                return CutShort(in);
            const unsigned char c = static_cast<unsigned char>(raw);
            if (!store(x, y, quick ? cipher.DecodeQuick(c) : decipher ? cipher.Decode(c) : c))
                return Refuse();
        }
        SkipLine(in);
    }
    return true;
}

bool Map::ReadLayers(std::istream& in, bool terrainRead) {
    TRACE_OP(1, "Map::ReadLayers");
    bool seen[LayerFeatures + FeatureCount] = {};
    seen[LayerTerrain] = terrainRead;
    for (std::string marker; in >> marker;) {
        if (marker == "Labels") {
            SkipLine(in);
            ReadMapLabels(in, labels);
            return seen[LayerTerrain] || Refuse();
        }
        const int layer = LayerOf(in, marker);
        if (layer == LayerCut)
            return CutShort(in);
        if (layer < 0 || seen[layer] || (layer != LayerTerrain && !seen[LayerTerrain]))
            return Refuse();
        seen[layer] = true;
        SkipLine(in);
        bool read = false;
        switch (layer) {
        case LayerTerrain:
            read = GroundRead(in);
            break;
        case LayerElevation:
            read = ElevationRead(in);
            break;
        case LayerLetters:
            read = LetterRead(in);
            break;
        case LayerLinks:
            read = LinkRead(in);
            break;
        default:
            read = FeatureRead(in, layer - LayerFeatures);
            break;
        }
        if (!read)
            return false;
    }
    return CutShort(in); // no labels section
}

bool Map::HasSubBase(const char* name) {
    TRACE_OP(1, "Map::HasSubBase");
    const CharString path = GameFile(Folder, name);
    if (FileExists(path))
        return true;
    LOG_AT(LOG_ERROR, false, ERROR, ID_NOT_FOUND, "Map::ReadSub", "%s not found",
           filetext::ShownName(path.c_str()).c_str());
    SetDataErrorReason((std::string("its base map ") + name + " is not in the maps folder").c_str());
    return Refuse();
}

bool Map::HoldsSubCorner(int x, int y, const char* name) const {
    TRACE_OP(1, "Map::HoldsSubCorner");
    if (x < width && y < height)
        return true;
    LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "Map::ReadSub", "in %s(), corner %d,%d lies off the map %s",
           "Map::ReadSub", x, y, name);
    SetDataErrorReason(("the sub-map's corner " + std::to_string(x) + "," + std::to_string(y) +
                        " lies off its base map " + name + ", which is " + std::to_string(width) + " x " +
                        std::to_string(height) + " hexes")
                           .c_str());
    return false;
}

bool Map::IsBareMapName(const char* name) {
    TRACE_OP(1, "Map::IsBareMapName");
    return name && qx::IsSafeDataName(name) && !std::strpbrk(name, "\\/:");
}

// A base that is not there is the naming file's fault, told with the reason; one that does not read is
// told in that file's report, with the base map's own line and why.
bool Map::ReadNamedBase(const char* name) {
    TRACE_OP(1, "Map::ReadNamedBase");
    if (!HasSubBase(name))
        return false;
    bool read = false;
    {
        const NestedRead part;
        read = ReadSubBase(name);
    }
    if (read)
        return true;
    SetDataErrorReason((std::string("its base map ") + name + " could not be read").c_str());
    return Refuse();
}

// The base map is read, cut to the rectangle and given the sub-map's label changes; a base that is
// itself a sub-map is refused, so a file cannot lead back to itself.
bool Map::ReadSub(std::istream& in) {
    TRACE_OP(1, "Map::ReadSub");
    SubHeader header;
    if (!ReadSubHeader(in, header))
        return false;
    Map base;
    if (!base.ReadSubBaseOf(in, header))
        return false;
    const SubmapArea area = SubmapAreaOf(header.x, header.y, header.width, header.height);
    base.Shift(-area.x, -area.y);
    base.Resize(area.width, area.height);
    // The file places its labels from its own corner.
    for (MapLabel label; label.Read(in);) {
        label.x += header.x - area.x;
        label.y += header.y - area.y;
        base.ApplyLabel(label);
    }
    Swap(base);
    return true;
}

bool Map::ReadSubBase(const char* name) {
    TRACE_OP(1, "Map::ReadSubBase");
    if (!IsBareMapName(name))
        return Refuse();
    return ReadFileAs(GameFile(Folder, name), false);
}

bool Map::ReadSubBaseOf(std::istream& in, const SubHeader& header) {
    TRACE_OP(1, "Map::ReadSubBaseOf");
    if (!ReadNamedBase(header.name)) {
        MarkStreamLine(in, header.nameLine);
        return false;
    }
    const SubmapArea area = SubmapAreaOf(header.x, header.y, header.width, header.height);
    return HoldsSubCorner(area.x, area.y, header.name) || Refuse();
}

bool Map::ReadSubHeader(std::istream& in, SubHeader& header) {
    TRACE_OP(1, "Map::ReadSubHeader");
    qx::LeaveOutRestOfLine(in, "the sub-map marker 0");
    header.nameLine = StreamLine(in);
    CharString& name = header.name;
    name.GetNameLine(in, &header.nameEnd);
    LOG_AT(LOG_ENGINE, false, DEBUG, 0, "Map::ReadSub", "in %s(), fnam is %s", "Map::ReadSub", name.c_str());
    int& x = header.x;
    int& y = header.y;
    int& subWidth = header.width;
    int& subHeight = header.height;
    if (!ReadInt(in, x) || !ReadInt(in, y) || !ReadInt(in, subWidth) || !ReadInt(in, subHeight)) {
        if (!in.eof())
            SetDataErrorReason("the sub-map's corner, width and height are not four whole numbers");
        return CutShort(in);
    }
    if (x < 0 || x >= MaxSide || y < 0 || y >= MaxSide || subWidth < 1 || subWidth > MaxSide ||
        subHeight < 1 || subHeight > MaxSide) {
        LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "Map::ReadSub",
               "in %s(), sub-map %d %d %d %d is not allowed", "Map::ReadSub", x, y, subWidth, subHeight);
        SetDataErrorReason(("the sub-map " + std::to_string(x) + " " + std::to_string(y) + " " +
                            std::to_string(subWidth) + " " + std::to_string(subHeight) +
                            " is not allowed: its corner lies from 0 to " + std::to_string(MaxSide - 1) +
                            ", its width and height from 1 to " + std::to_string(MaxSide))
                               .c_str());
        return Refuse();
    }
    if (!IsBareMapName(name)) {
        LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "Map::ReadSub",
               "in %s(), %s is not a map name in the data folders", "Map::ReadSub", name.c_str());
        SetDataErrorReason(name.Length() == 0 ? "it names no base map"
                                              : ("its base map \"" + std::string(name.c_str()) +
                                                 "\" is not the name of a file in the maps folder")
                                                    .c_str());
        return Refuse();
    }
    return true;
}

Map::SubmapArea Map::SubmapAreaOf(int x, int y, int subWidth, int subHeight) {
    TRACE_OP(2, "Map::SubmapAreaOf");
    const int left = x - (x & 1);
    // Summed wide: a corner and a width near the integer limits must not wrap.
    const int reach = static_cast<int>(
        std::min(static_cast<long long>(x) - left + subWidth, static_cast<long long>(MaxSide)));
    return {left, y, reach < 2 ? 1 : reach + (reach & 1), subHeight};
}

void Map::SeedCipher(const char* key) const {
    TRACE_OP(1, "Map::SeedCipher");
    RandomSC generator(static_cast<uint32_t>(width + height) + KeySum(key));
    TheMapCipher().Setup(generator);
}

bool Map::Write(std::ostream& out) const {
    TRACE_OP(1, "Map::Write");
    if (!Writable(*this)) {
        LOG_AT(LOG_ERROR, false, ERROR, ID_WRITE, "Map::Write",
               "in %s(), the map holds a value no map file can carry", "Map::Write");
        return false;
    }
    out << NewestVersion << "\nSize " << width << ' ' << height << "\nRegion " << region << "\nElevations";
    for (int elevation : elevations)
        out << ' ' << elevation;
    out << "\nCheckSum " << CheckSum() << '\n';
    SeedCipher(MapKeyString());
    WriteLayer(out, *this, "Terrain", [this](int x, int y) { return TerrainLetter(hexes(x, y).terrain); });
    WriteLayer(out, *this, "Elevation", [this](int x, int y) { return ElevationLetter(hexes(x, y).level); });
    WriteLayer(out, *this, "Letters", [this](int x, int y) { return letters(x, y) + 'A'; });
    WriteLayer(out, *this, "Links", [this](int x, int y) { return linkMarks(x, y) != 0 ? '1' : '0'; });
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (links(x, y).empty())
                continue;
            out << x << ' ' << y;
            for (const HexLink& link : links(x, y))
                out << ' ' << link.x << ' ' << link.y;
            out << '\n';
        }
    }
    out << "-1 -1\n";
    for (int feature = 0; feature < FeatureCount; ++feature) {
        const std::string marker = std::string("Feature ") + FeatureLetter(feature);
        bool used = false;
        for (int x = 0; x < width && !used; ++x) {
            for (int y = 0; y < height && !used; ++y)
                used = !hexes(x, y).features[feature].IsEmpty();
        }
        if (used)
            WriteLayer(out, *this, marker.c_str(),
                       [this, feature](int x, int y) { return 32 + hexes(x, y).features[feature].Value(); });
    }
    out << "Labels\n";
    for (const ListNode<MapLabel>* node = labels.head; node; node = node->next)
        node->value.Write(out);
    return out.good();
}

bool ReadInt(std::istream& in, int& value) {
    TRACE_OP(4, "ReadInt");
    return static_cast<bool>(in >> value);
}

void SkipLine(std::istream& in) {
    TRACE_OP(4, "SkipLine");
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

bool StreamGood(const std::istream& in) {
    return (in.rdstate() & (std::ios::failbit | std::ios::badbit)) == 0;
}
