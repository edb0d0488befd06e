/*
 * Builds one fixed map by plain arithmetic, without random values, so that each call gives the
 * same content. BuildSampleMap sizes the map first, because the loops run over its width and
 * height, then fills hexes and letters, sets features and mirrors them, and finally adds links and
 * labels.
 */
#pragma once
// The sample map behind tests/data/map/Scenarios/written.map (written by Map::Write with the key
// "Morvane"): every layer, a link graph and labels on a 12 x 10 map.
#include "Map.h"

namespace base_test {

constexpr const char* SampleKey = "Morvane";

inline MapLabel SampleLabel(double x, double y, int size, int alignment, int colour, const char* text) {
    MapLabel label;
    label.x = x;
    label.y = y;
    label.size = size;
    label.alignment = alignment;
    label.colour = colour;
    label.text = text;
    return label;
}

inline void BuildSampleMap(Map& map) {
    using D = DirectionSet;
    map.Resize(12, 10);
    map.region = RegionTropical;
    map.elevations[13] = 700;
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            map.HexAt(x, y).terrain = (x * 7 + y * 3) % TerrainCount;
            map.HexAt(x, y).level = (x + 2 * y) % Map::ElevationLevels;
            // Hexes whose x + y is a multiple of 5 get a letter from 0 to 25, such as 25 at (5,
            // 5); the rest have none.
            map.letters(x, y) = (x + y) % 5 == 0 ? (x * y) % 26 : -1;
        }
    }
    for (int y = 0; y < 9; ++y)
        map.HexAt(3, y).SetFeature(D::Down, FeatureRiver);
    for (int x = 0; x < 11; ++x)
        map.HexAt(x, 4).SetFeature(x % 2 == 0 ? D::DownRight : D::UpRight, FeaturePrimary);
    map.HexAt(3, 5).SetFeature(D::Down, FeatureHvyBridge);
    map.HexAt(6, 6).SetFeature(D::Up | D::UpRight, FeatureCliff);
    map.HexAt(8, 2).SetFeature(D::All, FeatureTrail);
    // Must follow the SetFeature calls, since it copies shared sides to the neighbours as they
    // stand.
    map.MirrorAllFeatures();
    map.linkMarks(1, 1) = 1;
    map.linkMarks(5, 5) = 1;
    map.links(1, 1) = {{5, 5}, {2, 2}};
    map.links(5, 5) = {{1, 1}};
    map.AddLabel(SampleLabel(4.5, 2.25, 1, 1, 0, "Hill 112"));
    map.AddLabel(SampleLabel(6, 7.5, 3, 1, 0, "Morvane"));
    map.AddLabel(SampleLabel(3.0, 0.5, 0, 0, 1, "River Aube"));
}

} // namespace base_test
