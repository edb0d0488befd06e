/*
 * Translates terrain and hexside feature codes to letters and names and back, and keeps features
 * of one group from sharing a side. The tables are positional: entry n belongs to code n of the
 * enums in the header, so a new or moved code needs its letter and name changed too. The letter
 * and name lookups accept any code, but SetFeature indexes its array directly and needs a feature
 * from 0 to 16.
 */
#include "Hex.h"

#include "Logging.h"

#include <cstring>

namespace {

const char FeatureLetters[] = "tspregcvflmhubkai";

} // namespace

void Hex::SetFeature(DirectionSet directions, int feature) {
    TRACE_OP(4, "Hex::SetFeature");
    const int group = FeatureGroup(feature);
    for (int other = 0; other < FeatureCount; ++other) {
        // The feature itself is cleared here as well and put back after the loop. Setting Primary
        // on a side that has Trail and River removes the Trail and leaves the River, which is of
        // another group.
        if (FeatureGroup(other) == group)
            features[other].Remove(directions);
    }
    features[feature] |= directions;
}

int FeatureGroup(int feature) {
    // Codes 0 to 11 fall into groups of four, so River (7) gives 1 and Ford (8) gives 2. The five
    // obstacles need their own case, as Cliff (16) would otherwise give 4.
    return feature < FeatureDune ? feature / 4 : 3;
}

int FeatureIndex(char letter) {
    TRACE_OP(4, "FeatureIndex");
    // strchr also finds the terminating zero, so without this test a zero character would give
    // index 17, one past the last feature.
    const char* found = letter != '\0' ? std::strchr(FeatureLetters, letter) : nullptr;
    return found ? static_cast<int>(found - FeatureLetters) : -1;
}

char FeatureLetter(int feature) {
    return feature >= 0 && feature < FeatureCount ? FeatureLetters[feature] : '?';
}

const char* FeatureName(int feature) {
    TRACE_OP(4, "FeatureName");
    static const char* const names[FeatureCount] = {
        "Trail",     "Secondary",  "Primary",    "Rail", "Stream", "Gully", "Canal",  "River", "Ford",
        "Lt Bridge", "Med Bridge", "Hvy Bridge", "Dune", "Embank", "Dike",  "Escarp", "Cliff"};
    return feature >= 0 && feature < FeatureCount ? names[feature] : "";
}

bool IsBridgeFeature(int feature) {
    TRACE_OP(4, "IsBridgeFeature");
    return feature >= FeatureLtBridge && feature <= FeatureHvyBridge;
}

bool IsMirroredFeature(int feature) {
    TRACE_OP(4, "IsMirroredFeature");
    return feature != FeatureEmbank && feature != FeatureEscarp && feature != FeatureCliff;
}

bool IsRoadFeature(int feature) {
    TRACE_OP(4, "IsRoadFeature");
    return feature >= FeatureTrail && feature <= FeatureRail;
}

int TerrainFromLetter(char letter) {
    TRACE_OP(4, "TerrainFromLetter");
    if (letter == ' ')
        return TerrainClear;
    // Letter 'a' is code 1 (Water) and 'r' is 18 (Industrial), so the terrain codes between Clear
    // and Impassable must stay contiguous.
    if (letter >= 'a' && letter <= 'r')
        return letter - 'a' + 1;
    return TerrainImpassable;
}

char TerrainLetter(int terrain) {
    if (terrain == TerrainClear)
        return ' ';
    if (terrain > TerrainClear && terrain < TerrainImpassable)
        return static_cast<char>('a' + terrain - 1);
    // Codes outside the enum share this letter with Impassable, and TerrainFromLetter reads it
    // back as Impassable.
    return 'z';
}

const char* TerrainName(int terrain) {
    TRACE_OP(4, "TerrainName");
    static const char* const names[TerrainCount] = {"Clear",   "Water",  "Field", "Brush",      "Vineyard",
                                                    "Orchard", "Forest", "Marsh", "Swamp",      "Jungle",
                                                    "Beach",   "Broken", "Sand",  "Rough",      "Bocage",
                                                    "Village", "Town",   "City",  "Industrial", "Impassable"};
    return terrain >= 0 && terrain < TerrainCount ? names[terrain] : "";
}
