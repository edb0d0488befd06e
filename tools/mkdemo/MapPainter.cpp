/*
 * Paints terrain, hexside features and labels straight into a Map. Terrain strokes overwrite what
 * lies under them, so their order matters. Side features go through SetSideFeature, which keeps
 * the two hexes of a shared side in agreement. Roads take two steps: ChainThrough turns waypoints
 * into neighbouring hexes, then LayRoad marks the sides between them. Watercourses must be drawn
 * before the roads that cross them, because LayRoad looks for them to decide where a crossing
 * goes.
 */
#include "MapPainter.h"

#include "Misc.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace mkdemo {

namespace {

constexpr int Centred = 1;

// Compares feature groups, so whatever shares the river's group counts as a watercourse too.
bool IsWatercourse(int feature) {
    return FeatureGroup(feature) == FeatureGroup(FeatureRiver);
}

// Straight-line distance between hex centres, which can tell apart neighbours that are equally
// many steps from a target.
double CentreDistance(HexXY a, HexXY b) {
    return std::hypot(HexCentreX(a.x) - HexCentreX(b.x), HexCentreY(a.x, a.y) - HexCentreY(b.x, b.y));
}

// The neighbour that brings the walk nearest to the target, ties going to the straighter line.
HexXY StepTowards(const Map& map, HexXY from, HexXY to) {
    // Stays at the starting hex if no neighbour is on the map; otherwise the first neighbour found
    // always replaces it, as its step count is below the maximum.
    HexXY best = from;
    int bestSteps = std::numeric_limits<int>::max();
    double bestLine = 0.0;
    for (DirectionSet d(DirectionSet::Up); d.More(); d.Next()) {
        HexXY next{};
        if (!map.Adjacent(d, from.x, from.y, next.x, next.y))
            continue;
        const int steps = HexDistance(next.x, next.y, to.x, to.y);
        const double line = CentreDistance(next, to);
        // Fewer steps win outright. With 4 steps each, a line of 6.2 beats 6.5. The 1e-9 margin
        // keeps rounding noise from deciding an equal pair, so the direction tried first stands.
        if (steps < bestSteps || (steps == bestSteps && line < bestLine - 1e-9)) {
            best = next;
            bestSteps = steps;
            bestLine = line;
        }
    }
    return best;
}

std::string HexText(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

} // namespace

void AddLabel(Map& map, double x, double y, int size, int colour, const char* text) {
    MapLabel label;
    label.x = x;
    label.y = y;
    label.size = size;
    label.alignment = Centred;
    label.colour = colour;
    label.text = text;
    ListAppend(map.labels, label);
}

// Each leg starts from the last hex of the one before, so a shared waypoint appears once and a
// waypoint repeated in a row adds nothing. No waypoints give an empty chain.
HexChain ChainThrough(const Map& map, const std::vector<HexXY>& waypoints) {
    HexChain chain;
    for (const HexXY& waypoint : waypoints) {
        // The walk moves only over hexes on the map, so it could never reach a waypoint outside
        // and the loop below would not end.
        if (!map.OnMap(waypoint.x, waypoint.y))
            throw std::runtime_error("waypoint " + HexText(waypoint.x, waypoint.y) + " lies off the map");
        if (chain.empty()) {
            chain.push_back(waypoint);
            continue;
        }
        while (chain.back().x != waypoint.x || chain.back().y != waypoint.y)
            chain.push_back(StepTowards(map, chain.back(), waypoint));
    }
    return chain;
}

// Works from the inside hex only, so each boundary side is handled once. The second test cuts the
// line short, for instance where a river should begin or end.
void FeatureAlongBoundary(Map& map, const HexTest& inside, const HexTest& within, int feature) {
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            if (!inside(x, y) || !within(x, y))
                continue;
            for (DirectionSet d(DirectionSet::Up); d.More(); d.Next()) {
                int nx = 0;
                int ny = 0;
                if (map.Adjacent(d, x, y, nx, ny) && !inside(nx, ny) && within(nx, ny))
                    SetSideFeature(map, x, y, d, feature);
            }
        }
    }
}

// Looks only at the sides stored on (x, y) itself, not at the neighbour's record.
bool HasWatercourse(const Map& map, int x, int y, int direction) {
    for (int feature = 0; feature < FeatureCount; ++feature) {
        if (IsWatercourse(feature) && map.Feature(x, y, feature).Contains(direction))
            return true;
    }
    return false;
}

// Unsigned arithmetic wraps on overflow by definition, which the multiplications rely on. Changing
// the salt gives another pattern over the same hexes; zero for all three arguments hashes to 0.
unsigned HexNoise(int x, int y, unsigned salt) {
    unsigned h =
        static_cast<unsigned>(x) * 0x9E3779B1u ^ static_cast<unsigned>(y) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Consecutive hexes must be neighbours, as ChainThrough delivers them. Four hexes give three
// sides; a chain of one or none lays nothing.
void LayRoad(Map& map, const HexChain& chain, int roadFeature, int crossing) {
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const HexXY from = chain[i - 1];
        const HexXY to = chain[i];
        const DirectionSet side(from.x, from.y, to.x, to.y);
        // The same feature may be laid twice over a side, but a different road feature throws.
        // Sides laid earlier in the chain stay changed when that happens.
        for (int other = 0; other < FeatureCount; ++other) {
            if (other != roadFeature && IsRoadFeature(other) &&
                map.Feature(from.x, from.y, other).Contains(side))
                throw std::runtime_error(std::string(FeatureName(roadFeature)) + " meets " +
                                         FeatureName(other) + " on a side of " + HexText(from.x, from.y));
        }
        SetSideFeature(map, from.x, from.y, side, roadFeature);
        if (crossing >= 0 && HasWatercourse(map, from.x, from.y, side))
            SetSideFeature(map, from.x, from.y, side, crossing);
    }
}

// The remainder runs from 0 to 99, so 30 accepts 0 to 29, 0 accepts nothing and 100 everything.
// The cast to int keeps a negative percent from turning into a huge unsigned number.
bool NoiseBelow(int x, int y, unsigned salt, int percent) {
    return static_cast<int>(HexNoise(x, y, salt) % 100u) < percent;
}

void PaintDisc(Map& map, HexXY centre, int radius, int terrain, int raggedPercent, unsigned salt) {
    PaintWhere(
        map,
        [&](int x, int y) {
            // With radius 2, distances 0 and 1 are painted for certain and distance 2 by the
            // noise. With radius 0 the centre is itself the rim, so it too depends on
            // raggedPercent.
            const int distance = HexDistance(centre.x, centre.y, x, y);
            return distance < radius || (distance == radius && NoiseBelow(x, y, salt, raggedPercent));
        },
        terrain);
}

// Hexes listed before one that is off the map are already painted when this throws.
void PaintHexes(Map& map, const std::vector<HexXY>& hexes, int terrain) {
    for (const HexXY& hex : hexes) {
        if (!map.OnMap(hex.x, hex.y))
            throw std::runtime_error("hex " + HexText(hex.x, hex.y) + " lies off the map");
        map.HexAt(hex.x, hex.y).terrain = terrain;
    }
}

// The test is asked only about hexes on the map, so a disc may reach over the edge without harm.
void PaintWhere(Map& map, const HexTest& where, int terrain) {
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            if (where(x, y))
                map.HexAt(x, y).terrain = terrain;
        }
    }
}

// Both map checks are needed besides the direction: two adjoining coordinates can still lie across
// the map's edge.
void SetFeatureBetween(Map& map, HexXY from, HexXY to, int feature) {
    const DirectionSet side(from.x, from.y, to.x, to.y);
    if (side == DirectionSet::None || !map.OnMap(from.x, from.y) || !map.OnMap(to.x, to.y))
        throw std::runtime_error(HexText(from.x, from.y) + " and " + HexText(to.x, to.y) +
                                 " are not neighbours");
    SetSideFeature(map, from.x, from.y, side, feature);
}

// The neighbour stores the feature on its opposite side. At the map's edge, or for a feature that
// is not mirrored, only this hex is changed.
void SetSideFeature(Map& map, int x, int y, int direction, int feature) {
    map.HexAt(x, y).SetFeature(DirectionSet(direction), feature);
    int nx = 0;
    int ny = 0;
    if (IsMirroredFeature(feature) && map.Adjacent(direction, x, y, nx, ny))
        map.HexAt(nx, ny).SetFeature(DirectionSet(direction).Opposite(), feature);
}

} // namespace mkdemo
