#pragma once
// The movement tests' fixture: the kit's engine with a movement cost table (every mobility pays the
// same: Clear, Field and Town 2, Forest 4, Water 0, roads 1, Trail 2, Stream 2, Ford 1, the other
// hexsides blocked) and neighbours by direction.
#include "EngineKit.h"
#include "Move.h"
#include "UnitItem.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>

namespace move_test {

using namespace engine_test;

// Every mobility pays the same: Clear, Field and Town 2, Forest 4, Water 0 (naval units 1), roads 1,
// Trail 2, Stream 2, Ford 1, the other hexsides blocked.
inline void UseKitMoveCosts(Pdata& p) {
    for (int m = 0; m < Pdata::Mobilities; ++m) {
        for (int t = 0; t < Pdata::Terrains; ++t)
            p.moveCost[t][m] = 2;
        p.moveCost[TerrainWater][m] = m == MobilityNAV ? 1 : 0;
        p.moveCost[TerrainForest][m] = 4;
        p.moveCost[TerrainImpassable][m] = 0;
        for (int f = 0; f < Pdata::Features; ++f)
            p.moveCost[Pdata::Terrains + f][m] = -1;
        for (int f : {FeatureSecondary, FeaturePrimary, FeatureRail, FeatureFord})
            p.moveCost[Pdata::Terrains + f][m] = 1;
        p.moveCost[Pdata::Terrains + FeatureTrail][m] = 2;
        p.moveCost[Pdata::Terrains + FeatureStream][m] = 2;
    }
}

// Side 0's Movement phase at 10:00 without optional rules, on ground and hexsides that change no combat
// value and with no wired bridge: what the assault tests start from.
inline void UseNeutralAssaultGround(Control& engine) {
    Pdata& p = engine.pdata;
    std::fill(std::begin(p.terrainCombatModifiers), std::end(p.terrainCombatModifiers), 0);
    std::fill(std::begin(p.hexSideCombatModifiers), std::end(p.hexSideCombatModifiers), 0);
    p.wiredBridgeSide = -1;
    engine.side = 0;
    engine.phase = MovementPhase;
    engine.hour = 10;
    engine.optionFlags = 0;
}

class MoveFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseKitMoveCosts(engine->pdata);
    }

    // The neighbour of (x, y) in the direction; the test fails off the map.
    HexPair Next(int x, int y, int direction) const {
        HexPair hex;
        EXPECT_TRUE(engine->Adjacent(direction, x, y, hex.x, hex.y));
        return hex;
    }

    // Puts the feature on the hexside from (x, y) in the direction and mirrors it.
    void Side(int x, int y, int direction, int feature) {
        engine->HexAt(x, y).features[feature] |= direction;
        engine->MirrorFeature(x, y, direction);
    }

    int Allowance(int x, int y) const { return engine->MovementAllowance(*engine->TopCounter(x, y)); }
};

} // namespace move_test
