#pragma once
// One hex of the map: its terrain, elevation level and the sides that carry each hexside feature;
// and the terrain and feature vocabulary.
#include "Direction.h"

enum TerrainCode {
    TerrainClear = 0,
    TerrainWater = 1,
    TerrainField = 2,
    TerrainBrush = 3,
    TerrainVineyard = 4,
    TerrainOrchard = 5,
    TerrainForest = 6,
    TerrainMarsh = 7,
    TerrainSwamp = 8,
    TerrainJungle = 9,
    TerrainBeach = 10,
    TerrainBroken = 11,
    TerrainSand = 12,
    TerrainRough = 13,
    TerrainBocage = 14,
    TerrainVillage = 15,
    TerrainTown = 16,
    TerrainCity = 17,
    TerrainIndustrial = 18,
    TerrainImpassable = 19,
    TerrainCount = 20
};

enum FeatureCode {
    FeatureTrail = 0,
    FeatureSecondary = 1,
    FeaturePrimary = 2,
    FeatureRail = 3,
    FeatureStream = 4,
    FeatureGully = 5,
    FeatureCanal = 6,
    FeatureRiver = 7,
    FeatureFord = 8,
    FeatureLtBridge = 9,
    FeatureMedBridge = 10,
    FeatureHvyBridge = 11,
    FeatureDune = 12,
    FeatureEmbank = 13,
    FeatureDike = 14,
    FeatureEscarp = 15,
    FeatureCliff = 16,
    FeatureCount = 17
};

// Features of one group exclude each other on a side: 0 roads, 1 watercourses, 2 crossings, 3 obstacles.
int FeatureGroup(int feature);
int FeatureIndex(char letter); // through "tspregcvflmhubkai"; -1 for another character
char FeatureLetter(int feature);
const char* FeatureName(int feature);
bool IsBridgeFeature(int feature);
// A mirrored feature lies on the side two hexes share; Embank, Escarp and Cliff face one way.
bool IsMirroredFeature(int feature);
bool IsRoadFeature(int feature);
int TerrainFromLetter(char letter);
char TerrainLetter(int terrain);
const char* TerrainName(int terrain);

class Hex {
public:
    // Clear, level 0, no features. Inline and untraced: a map makes one per hex.
    Hex() : terrain(TerrainClear), level(0) {}

    // Puts the feature on the sides, taking them from the other features of its group.
    void SetFeature(DirectionSet directions, int feature);

    int terrain;
    int level;
    DirectionSet features[FeatureCount];
};
