// Contact marking: the enemy hexes a unit touches become known to its side.
#include "EngineKit.h"

#include <gtest/gtest.h>

namespace {

using namespace engine_test;

// Quiet logging; the tests build their own engine with the fog of war they need.
class UnknownTest : public EngineFixture {};

TEST_F(UnknownTest, OnlyEnemyNeighboursAreMarked) {
    FoggyEngine e;
    BuildKit(e);
    Place(e, KitInfantry0, 4, 4);
    Place(e, KitInfantry1, 4, 3); // Up
    Place(e, KitArmour1, 5, 5);   // Down Right
    Place(e, KitArmour0, 4, 5);   // a friend below
    Place(e, KitAntiTank1, 6, 4); // two hexes off
    e.side = 0;
    e.MarkAdjacentEnemies(4, 4);
    EXPECT_EQ(e.spotted[0](4, 3), 1);
    EXPECT_EQ(e.spotted[0](5, 5), 1);
    EXPECT_EQ(e.spotted[0](4, 5), 0);
    EXPECT_EQ(e.spotted[0](6, 4), 0);
    EXPECT_EQ(e.spotted[1](4, 3), 0);
    // For the other side, from one of its hexes.
    e.MarkAdjacentEnemies(4, 3, 1);
    EXPECT_EQ(e.spotted[1](4, 4), 1);
    EXPECT_EQ(e.spotted[1](4, 2), 0);
}

TEST_F(UnknownTest, PhasedPlayUnderTheFogOfWarOnlyDetects) {
    FoggyEngine e;
    BuildKit(e);
    Place(e, KitInfantry0, 4, 4);
    Place(e, KitInfantry1, 4, 3);
    Place(e, KitArmour1, 5, 5);
    e.side = 0;
    e.spotted[0](5, 5) = 1;
    e.optionFlags = OptionManualDefensiveFire;
    e.fogSide = 1;
    e.MarkAdjacentEnemies(4, 4);
    EXPECT_EQ(e.spotted[0](4, 3), 2);
    EXPECT_EQ(e.spotted[0](5, 5), 1) << "never lowered";
    // The fog over the marking side itself does not matter, nor does it without phased play.
    e.fogSide = 0;
    e.MarkSeen(4, 3, 0);
    EXPECT_EQ(e.spotted[0](4, 3), 1);
    e.spotted[0](4, 3) = 0;
    e.fogSide = 1;
    e.optionFlags = 0;
    e.MarkSeen(4, 3);
    EXPECT_EQ(e.spotted[0](4, 3), 1);
}

} // namespace
