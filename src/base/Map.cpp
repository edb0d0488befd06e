/*
 * Builds, resizes, shifts, clears and swaps a map and answers questions about its water crossings.
 * Hexes, letters, link marks and links lie in parallel grids that must keep the same shape as
 * width and height, so a change of size has to reach all four. Links and labels hold coordinates
 * of their own and are therefore clipped or moved along with the grids. Changes to the hexes also
 * raise revision, which tells that something changed but not how often, since one call may raise
 * it many times.
 */
#include "Map.h"

#include "Logging.h"
#include "Misc.h"

#include <algorithm>

namespace {

// Shifts further than this move everything off any map.
constexpr int ShiftLimit = Map::MaxSide + 2;

int NormalWidth(int width) {
    // An odd width is rounded up to the next even one, so 7 becomes 8; a width below 2, zero and
    // negative ones included, becomes 1. Heights may stay odd.
    return width < 2 ? 1 : std::min(width, Map::MaxSide) + (std::min(width, Map::MaxSide) & 1);
}

int NormalHeight(int height) {
    return height < 2 ? 1 : std::min(height, Map::MaxSide);
}

} // namespace

Map::Map(int width_, int height_)
    : version(NewestVersion), width(NormalWidth(width_)), height(NormalHeight(height_)),
      region(RegionDefault) {
    TRACE_OP(1, "Map::Map");
    DefaultElevations();
    // Takes its size from width and height, which the initializers have already brought into
    // range.
    Reset();
}

Map::~Map() {
    TRACE_OP(1, "Map::~Map");
    ListFreeAll(labels);
}

// A label equal to any present one is refused, wherever it stands: a file's labels need not be sorted.
void Map::AddLabel(const MapLabel& label) {
    TRACE_OP(1, "Map::AddLabel");
    InsertLabelSorted(labels, label);
}

// A label with text is added; one with empty text is an order to delete, and takes away the first
// label at the same place, whatever that label says.
void Map::ApplyLabel(const MapLabel& label) {
    TRACE_OP(1, "Map::ApplyLabel");
    if (label.text.Length() > 0) {
        AddLabel(label);
        return;
    }
    for (ListNode<MapLabel>* node = labels.head; node; node = node->next) {
        if (node->value.SamePlace(label)) {
            ListRemove(labels, node);
            return;
        }
    }
}

// Gives the inclusive window of n hexes around (x, y), cut to the map. The lower bounds may reach
// width or height and the upper ones -1, so a window wholly off the map comes out with its minimum
// above its maximum and loops over it do nothing. On a map 10 wide, x 3 with n 2 gives 1 to 5, and
// x 20 with n 2 gives 10 to 9.
void Map::ClampWindow(int x, int y, int n, int& xmin, int& xmax, int& ymin, int& ymax) const {
    TRACE_OP(4, "Map::ClampWindow");
    // The reach comes from the parameter data as any 32-bit number: the window is worked out wide.
    const long long reach = n;
    xmin = static_cast<int>(std::clamp(x - reach, 0LL, static_cast<long long>(width)));
    xmax = static_cast<int>(std::clamp(x + reach, -1LL, width - 1LL));
    ymin = static_cast<int>(std::clamp(y - reach, 0LL, static_cast<long long>(height)));
    ymax = static_cast<int>(std::clamp(y + reach, -1LL, height - 1LL));
}

void Map::Clear() {
    TRACE_OP(1, "Map::Clear");
    ++revision;
    version = NewestVersion;
    width = 1;
    height = 1;
    Resize(1, 1);
    DefaultElevations();
    region = RegionDefault;
    orientation = 0;
    // Resizing keeps the overlap of the old and new shapes, so cell (0, 0) still holds its old hex
    // and letter and has to be reset by hand.
    hexes(0, 0) = Hex();
    letters(0, 0) = -1;
    LOG_AT(LOG_ENGINE, false, DEBUG, 0, "Map::Clear", "in %s(), set region %d (XDefaultRegion)", "Map::Clear",
           RegionDefault);
}

void Map::ClipLabels() {
    TRACE_OP(1, "Map::ClipLabels");
    ListNode<MapLabel>* node = labels.head;
    while (node) {
        // The next node is fetched first, because ListRemove takes the present one out of the
        // list.
        ListNode<MapLabel>* next = node->next;
        if (!(node->value.x < width) || !(node->value.y < height))
            ListRemove(labels, node);
        node = next;
    }
}

// Drops links by their target only; links that started from a removed hex have already gone with
// its cell.
void Map::ClipLinks() {
    TRACE_OP(1, "Map::ClipLinks");
    for (int x = 0; x < links.Width(); ++x) {
        for (int y = 0; y < links.Height(); ++y)
            std::erase_if(links(x, y), [this](const HexLink& link) { return !OnMap(link.x, link.y); });
    }
}

void Map::DefaultElevations() {
    TRACE_OP(1, "Map::DefaultElevations");
    // Level 0 stands at 0, level 3 at 150.
    for (int level = 0; level < ElevationLevels; ++level)
        elevations[level] = 50 * level;
}

bool Map::IsBuiltUp(int x, int y) const {
    TRACE_OP(4, "Map::IsBuiltUp");
    const int terrain = Terrain(x, y);
    // Relies on Village, Town, City and Industrial having consecutive codes.
    return terrain >= TerrainVillage && terrain <= TerrainIndustrial;
}

bool Map::IsNarrowWater(int x, int y, int direction) const {
    TRACE_OP(4, "Map::IsNarrowWater");
    int nx = 0;
    int ny = 0;
    int bx = 0;
    int by = 0;
    // True for water exactly one hex wide in this direction: the neighbour is water and the hex
    // behind it is not. Adjacent must come before each Terrain call because it fills in the
    // coordinates, and if either neighbour does not exist the answer is no.
    return Adjacent(direction, x, y, nx, ny) && Terrain(nx, ny) == TerrainWater &&
           Adjacent(direction, nx, ny, bx, by) && Terrain(bx, by) != TerrainWater;
}

bool Map::IsRoadBridge(int x, int y) const {
    TRACE_OP(4, "Map::IsRoadBridge");
    // Three directions are enough, since RoadThrough tests each side together with its opposite.
    return Terrain(x, y) == TerrainWater &&
           (RoadThrough(x, y, DirectionSet::Up) || RoadThrough(x, y, DirectionSet::UpRight) ||
            RoadThrough(x, y, DirectionSet::DownRight));
}

bool Map::IsTrailBridge(int x, int y) const {
    TRACE_OP(4, "Map::IsTrailBridge");
    return Terrain(x, y) == TerrainWater &&
           (TrailThrough(x, y, DirectionSet::Up) || TrailThrough(x, y, DirectionSet::UpRight) ||
            TrailThrough(x, y, DirectionSet::DownRight));
}

bool Map::IsTrailCrossing(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Map::IsTrailCrossing");
    const DirectionSet towards(x1, y1, x2, y2);
    // Hexes that are not neighbours give None and are refused. The trail is looked for on the
    // first hex only, while either of the two hexes may be the water.
    if (towards == DirectionSet::None || !Feature(x1, y1, FeatureTrail).Contains(towards))
        return false;
    return Terrain(x1, y1) == TerrainWater || (OnMap(x2, y2) && Terrain(x2, y2) == TerrainWater);
}

// Where two neighbours disagree about a shared side, the hex visited first wins, as its feature
// replaces the other's before that one is visited. With Stream below (0, 0) and River above (0,
// 1), both end up with Stream.
void Map::MirrorAllFeatures() {
    TRACE_OP(1, "Map::MirrorAllFeatures");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (DirectionSet direction(DirectionSet::Up); direction.More(); direction.Next())
                MirrorFeature(x, y, direction);
        }
    }
}

// Copies the features present on one side of a hex to the facing side of its neighbour. It does
// not carry over absence: a feature taken off this hex stays on the neighbour.
void Map::MirrorFeature(int x, int y, int direction) {
    TRACE_OP(4, "Map::MirrorFeature");
    ++revision;
    int nx = 0;
    int ny = 0;
    if (!Adjacent(direction, x, y, nx, ny))
        return;
    const DirectionSet facing = DirectionSet(direction).Opposite();
    for (int feature = 0; feature < FeatureCount; ++feature) {
        // One-way features are not copied, but SetFeature clears the whole group on the facing
        // side, so a mirrored Dune or Dike displaces an Embank standing there.
        if (IsMirroredFeature(feature) && hexes(x, y).features[feature].Contains(direction))
            hexes(nx, ny).SetFeature(facing, feature);
    }
}

void Map::RemoveLabel(const MapLabel& label) {
    TRACE_OP(1, "Map::RemoveLabel");
    for (ListNode<MapLabel>* node = labels.head; node; node = node->next) {
        // Needs a fully equal label, unlike ApplyLabel, which goes by place. One removal is
        // enough, since AddLabel refuses duplicates.
        if (node->value == label) {
            ListRemove(labels, node);
            return;
        }
    }
}

void Map::Reset() {
    TRACE_OP(1, "Map::Reset");
    ++revision;
    // The hexes are not filled as the other grids are: Allocate keeps the old cells when their
    // count is unchanged, so terrain can outlive a Reset of the same size.
    hexes.Allocate(width, height);
    letters.Allocate(width, height);
    letters.Fill(-1);
    linkMarks.Allocate(width, height);
    linkMarks.Fill(0);
    links.Allocate(width, height);
    links.Fill(LinkList());
}

void Map::Resize(int newWidth, int newHeight) {
    TRACE_OP(1, "Map::Resize");
    ++revision;
    // The grids come first, since clipping and mirroring work by the new size. Mirroring is needed
    // after growth: when height goes from 5 to 6, a river on the lower side of row 4 gains a
    // neighbour in row 5 that must show it too.
    ResizeGrids(NormalWidth(newWidth), NormalHeight(newHeight));
    ClipLabels();
    MirrorAllFeatures();
}

// Expects sizes already normalized and stores them as they are. Width and height are set before
// ClipLinks so that link targets are judged by the new shape.
void Map::ResizeGrids(int newWidth, int newHeight) {
    TRACE_OP(1, "Map::ResizeGrids");
    hexes.Resize(newWidth, newHeight, Hex());
    letters.Resize(newWidth, newHeight, -1);
    linkMarks.Resize(newWidth, newHeight, 0);
    links.Resize(newWidth, newHeight, LinkList());
    width = newWidth;
    height = newHeight;
    ClipLinks();
}

bool Map::RoadThrough(int x, int y, int direction) const {
    TRACE_OP(4, "Map::RoadThrough");
    const Hex& hex = hexes(x, y);
    // The three kinds are merged before the test, so a Secondary road entering on one side and a
    // Rail leaving on the opposite one count as a way through. Trails do not count here;
    // TrailThrough handles them.
    const DirectionSet roads =
        hex.features[FeatureSecondary] | hex.features[FeaturePrimary] | hex.features[FeatureRail];
    return roads.Contains(direction) && roads.Contains(DirectionSet(direction).Opposite());
}

void Map::Shift(int dx, int dy) {
    TRACE_OP(1, "Map::Shift");
    ++revision;
    // Which rows are neighbours depends on whether the column is odd, so a shift by an odd number
    // of columns would break the match between hexsides; hence EvenShift. The clamp keeps the
    // coordinate sums below small without changing the result, as such a shift already empties the
    // map.
    dx = std::clamp(EvenShift(dx), -ShiftLimit, ShiftLimit);
    dy = std::clamp(dy, -ShiftLimit, ShiftLimit);
    ShiftHexes(dx, dy);
    ShiftLabels(dx, dy);
    ShiftLetters(dx, dy);
    ShiftLinks(dx, dy);
}

void Map::ShiftHexes(int dx, int dy) {
    TRACE_OP(1, "Map::ShiftHexes");
    // A separate grid keeps hexes from being overwritten before they are read, and cells that
    // nothing moves into stay clear at level 0.
    HexGrid<Hex> moved(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OnMap(x + dx, y + dy))
                moved(x + dx, y + dy) = hexes(x, y);
        }
    }
    hexes.Swap(moved);
}

void Map::ShiftLabels(int dx, int dy) {
    TRACE_OP(1, "Map::ShiftLabels");
    ListNode<MapLabel>* node = labels.head;
    while (node) {
        ListNode<MapLabel>* next = node->next;
        MapLabel& label = node->value;
        label.x += dx;
        label.y += dy;
        // Tested against all four edges, because a shift can push a label off any of them.
        if (!(label.x >= 0 && label.x < width && label.y >= 0 && label.y < height))
            ListRemove(labels, node);
        node = next;
    }
}

void Map::ShiftLetters(int dx, int dy) {
    TRACE_OP(1, "Map::ShiftLetters");
    HexGrid<int> moved(width, height);
    moved.Fill(-1);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (OnMap(x + dx, y + dy))
                moved(x + dx, y + dy) = letters(x, y);
        }
    }
    letters.Swap(moved);
}

void Map::ShiftLinks(int dx, int dy) {
    TRACE_OP(1, "Map::ShiftLinks");
    HexGrid<char> marks(width, height);
    marks.Fill(0);
    HexGrid<LinkList> moved(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!OnMap(x + dx, y + dy))
                continue;
            marks(x + dx, y + dy) = linkMarks(x, y);
            LinkList& target = moved(x + dx, y + dy);
            for (const HexLink& link : links(x, y)) {
                // A link survives only if both its ends stay on the map; its target moves by the
                // same amount as the hex that holds it.
                if (OnMap(link.x + dx, link.y + dy))
                    target.push_back({link.x + dx, link.y + dy});
            }
        }
    }
    linkMarks.Swap(marks);
    links.Swap(moved);
    ClipLinks();
}

void Map::Swap(Map& other) {
    std::swap(version, other.version);
    std::swap(width, other.width);
    std::swap(height, other.height);
    hexes.Swap(other.hexes);
    std::swap(elevations, other.elevations);
    // Exchanging the heads hands over the whole lists, so each map's destructor later frees the
    // labels it then holds.
    std::swap(labels.head, other.labels.head);
    letters.Swap(other.letters);
    std::swap(region, other.region);
    std::swap(orientation, other.orientation);
    linkMarks.Swap(other.linkMarks);
    links.Swap(other.links);
    // The revisions are raised rather than exchanged, so each map's own number shows that its
    // contents changed.
    ++revision;
    ++other.revision;
}

bool Map::TrailThrough(int x, int y, int direction) const {
    TRACE_OP(4, "Map::TrailThrough");
    const DirectionSet trail = Feature(x, y, FeatureTrail);
    return trail.Contains(direction) && trail.Contains(DirectionSet(direction).Opposite());
}

const char* RegionName(int region) {
    TRACE_OP(1, "RegionName");
    switch (region) {
    case RegionTropical:
        return "Tropical";
    case RegionDesert:
        return "Desert";
    default:
        return "Default";
    }
}

void RemoveLink(LinkList& links, int x, int y) {
    TRACE_OP(1, "RemoveLink");
    // Removes every link to (x, y) from this one list; a link in the opposite direction is in the
    // other hex's list and stays.
    std::erase_if(links, [x, y](const HexLink& link) { return link.x == x && link.y == y; });
}
