#pragma once
// The kit's engine on open ground, side 0 to move, with builders for the few features the A/I's grids
// look at: roads, laid bridges and the enemy's scheduled reinforcements.
#include "EngineKit.h"
#include "Scheduled.h"

#include <gtest/gtest.h>
#include <memory>

namespace ai_grid_test {

using namespace engine_test;

// Puts a counter of the unit into a scheduled group of its side entering at the hex.
inline void Schedule(Units& engine, int unitId, int x, int y) {
    Scheduled group;
    ListAppend(group.counters, Counter(KitUnitItem(engine, unitId)));
    group.arrival = HexPair{x, y};
    ListAppend(engine.scheduled, group);
}

inline void ScheduleEnemy(Units& engine, int x, int y) {
    Schedule(engine, KitInfantry1, x, y);
}

class AIGridFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        OpenGround();
    }

    // A fresh kit engine whose map is all Clear, without features; its grids built.
    void OpenGround() {
        engine = std::make_unique<Control>();
        BuildKit(*engine);
        for (int x = 0; x < KitWidth; ++x) {
            for (int y = 0; y < KitHeight; ++y)
                engine->HexAt(x, y) = Hex();
        }
        engine->side = 0;
        engine->MakeGradient();
    }

    void Road(int x, int y, int directions) {
        engine->HexAt(x, y).SetFeature(directions, FeaturePrimary);
        engine->MirrorAllFeatures();
    }

    // An engineer of side 0 at the hex whose bridge is laid toward the direction.
    Counter& LayBridge(int x, int y, int direction) {
        Counter& engineer = Place(*engine, KitEngineer0, x, y);
        engineer.flags |= CounterHasBridge;
        engineer.facing = direction;
        return engineer;
    }

    HexPair Neighbour(int x, int y, int direction) const {
        HexPair n;
        EXPECT_TRUE(engine->Adjacent(direction, x, y, n.x, n.y)) << x << "," << y << " " << direction;
        return n;
    }
};

} // namespace ai_grid_test
