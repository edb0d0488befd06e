// The A/I's small moves of an organisation's units in one hex: fallbacks of broken, disrupted and worn
// units, digging in, leaving water, travel and rail mode, rail damage, ships' steps toward the enemy,
// single hexes worth taking and helicopters landing on objectives; on the kit's open ground, side 0 to
// move, the 1st Infantry Division under orders.
#include "AIMoveSupport.h"
#include "Item.h"
#include "UnitItem.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ai_move_test;

// The tests share the engine, path, units and count. The usual order in a test is Battle for a
// fresh board, then the changes to terrain, flags and counters, then Clean, then one call of a
// small move whose outputs are checked.
class SmallMoveFixture : public LoggedMoverFixture {
protected:
    // Open ground, the enemy's infantry at the hex, the division's order toward (0, 0) current.
    void Battle(int enemyX, int enemyY, uint32_t flags = 0, HexPair hqAt = HexPair{}) {
        // The ground comes first, because it is laid afresh for a new case of a loop. Whatever a
        // case changes on the map or in a unit must therefore follow this call.
        OpenGround();
        Enemy(enemyX, enemyY);
        GiveOrder(KitDivision0, 0, 0, flags, hqAt);
    }

    // Empties the outputs of a step, so that a count of 1 or a path found afterwards comes from
    // the next call alone. The board and the marks on the counters stay as they are, which lets a
    // test call the same move twice and see whether the first call is remembered.
    void Clean() {
        ListFreeAll(path);
        count = 0;
        std::fill(std::begin(units), std::end(units), 0);
        engine->stepMessage = "";
    }
};

// The enemy at (9, 4): the unit at (5, 4) stands at danger 4, at (6, 4) at danger 3 (contact range 3,
// fallback distance 5, disrupted fallback chance 25, loss fallback at more than 70 percent).
TEST_F(SmallMoveFixture, BrokenDisruptedAndWornUnitsFallBackAwayFromContact) {
    // One unit and what is expected of it. The flags go into the counter's flags and the marks
    // into its workFlags; -1 leaves a strength as it is or scripts no draw, while 0 is a real
    // strength.
    struct Case {
        const char* name;
        int mode;
        int x;
        uint32_t flags;
        uint32_t marks;
        int strength;     // -1: full
        int fullStrength; // -1: the unit's own
        double draw;      // -1: none taken
        bool fallsBack;
        const char* logged; // null: no line
    };
    // So many men break the stacking limit: the decision shows in the line of the failed fallback.
    const int big = 30600000; // 70 times it fits in 32 bits; 71 percent of it times 100 does not
    // This line tells a unit that was worn enough but could not get away from one that was never
    // worn enough: both return false, but the second logs nothing.
    const char* const failed = "Excessive Losses Failed to Fallback";
    const char* const worn = "Excessive Losses Falling Back";
    const char* const broken = "Broken and Falling Back";
    const Case cases[] = {
        {"broken attacker", 1, 5, CounterBroken, 0, -1, -1, -1, true, broken},
        {"broken attacker in contact", 1, 6, CounterBroken, 0, -1, -1, -1, false, nullptr},
        {"unbroken attacker", 1, 5, 0, 0, -1, -1, -1, false, nullptr},
        {"broken defender", 2, 5, CounterBroken, 0, -1, -1, -1, true, broken},
        {"disrupted, roll 25", 2, 5, CounterDisrupted, 0, -1, -1, 0.24, true,
         "Disrupted (die roll fail) and"},
        {"disrupted, roll 26", 2, 5, CounterDisrupted, 0, -1, -1, 0.25, false, nullptr},
        {"70 percent losses", 2, 5, 0, XHasAIHoldOrder, 180, -1, -1, false, nullptr},
        {"71 percent losses", 2, 5, 0, XHasAIHoldOrder, 174, -1, -1, true, worn},
        {"71 percent, no hold order", 2, 5, 0, 0, 174, -1, -1, false, nullptr},
        {"71 percent past 32 bits", 2, 5, 0, XHasAIHoldOrder, big / 100 * 29, big, -1, false, failed},
        {"70 percent past 32 bits", 2, 5, 0, XHasAIHoldOrder, big / 100 * 30, big, -1, false, nullptr},
        {"no full strength at all", 2, 5, 0, XHasAIHoldOrder, 0, 0, -1, false, nullptr},
    };
    // Losses are counted against the full strength. The small rows fit a full strength of 600: 180
    // left is a loss of 420, exactly 70 percent, and stays; 174 left is 426, or 71 percent, and
    // goes. In the big rows 71 percent is 21726000 men, and times 100 that is 2172600000, above
    // the 32-bit limit of 2147483647, so the percentage must be worked out in a wider type.
    for (const Case& c : cases) {
        Battle(9, 4);
        engine->deployMode = c.mode;
        // A full strength of 0 goes with a strength of 0: the loss percentage has no divisor then,
        // and the unit is expected to stay without a line in the log.
        if (c.fullStrength >= 0)
            KitUnitItem(*engine, KitInfantry0)->strength = c.fullStrength;
        // The reference serves to prepare the counter before the call. Afterwards the stacks are
        // asked instead, since a fallback takes the counter to another hex.
        Counter& infantry = Place(*engine, KitInfantry0, c.x, 4);
        infantry.flags |= c.flags;
        infantry.workFlags |= c.marks;
        if (c.strength >= 0)
            infantry.strength = c.strength;
        qx::_loglevel = 3;
        // The draws are scripted, so the outcome is fixed. A draw of 0.24 makes roll 25, still
        // within the chance of 25, and 0.25 makes roll 26, just outside it.
        ScriptedRandom draws;
        if (c.draw >= 0)
            draws.Add({c.draw});
        Clean();
        // Read before the move for the comparison below. A higher danger value means farther from
        // the enemy, so a fallback has to end on a greater one.
        const int danger = engine->danger(c.x, 4);
        EXPECT_EQ(c.fallsBack, engine->SmallFallback(c.x, 4, path, units, count)) << c.name;
        qx::_loglevel = 0;
        // Nothing may be left of the script: a disrupted unit must really have taken its draw, not
        // have been decided some other way.
        EXPECT_EQ(0u, draws.Remaining()) << c.name;
        EXPECT_EQ(c.fallsBack ? 0 : 1, engine->StackCount(c.x, 4)) << c.name;
        if (c.fallsBack) {
            EXPECT_EQ(1, count) << c.name;
            // Positions in a stack count from 1, so this is the first and here the sole unit of
            // the hex.
            EXPECT_EQ(1, units[0]) << c.name;
            const HexPair to = LastOfPath();
            EXPECT_GT(engine->danger(to.x, to.y), danger) << c.name;
            EXPECT_EQ(1, engine->StackCount(to.x, to.y)) << c.name;
        }
        // The rows that expect a line all stand at x = 5, which is why the place in the text below
        // can be fixed.
        const std::vector<std::string> lines = AILines("AIMove::SmallFallback: Turn");
        if (c.logged) {
            ASSERT_EQ(1u, lines.size()) << c.name;
            EXPECT_NE(std::string::npos, lines[0].find(std::string("At [5,4] ") + c.logged))
                << c.name << ": " << lines[0];
        } else {
            // The first line is read only when the expectation fails, and then there is one, so an
            // empty list does no harm here.
            EXPECT_TRUE(lines.empty()) << c.name << ": " << lines[0];
        }
        // Each case starts its log afresh.
        qx::SetLogPaths(folder / "error.log", "", "");
        // The log path is emptied before the file goes and set again after it. If the lines of an
        // earlier case stayed, the check for exactly one line would fail in the next.
        std::filesystem::remove(folder / "ai.log");
        qx::SetLogPaths(folder / "error.log", "", folder / "ai.log");
    }
}

// The same disrupted defender at (5, 4) logs a failed die roll in the table above; here the ring
// of contact around it changes the reason that is logged.
TEST_F(SmallMoveFixture, ASurroundedDisruptedDefenderFallsBackForBeingSurrounded) {
    Battle(9, 4);
    engine->deployMode = 2;
    Counter& infantry = Place(*engine, KitInfantry0, 5, 4);
    infantry.flags |= CounterDisrupted;
    // Every hex two away is in contact: the hex counts as surrounded, whatever the way out.
    for (int x = 3; x <= 7; ++x) {
        for (int y = 2; y <= 6; ++y) {
            // Only the ring at distance 2 is overwritten. The six neighbours keep their own
            // danger, so there is still a hex farther from the enemy to fall back to, and the move
            // succeeds.
            if (HexDistance(5, 4, x, y) == 2)
                engine->danger(x, y) = 1;
        }
    }
    ASSERT_TRUE(engine->Surrounded(5, 4));
    qx::_loglevel = 3;
    // The draw is taken although the hex is surrounded; 0.1 is well within the chance of 25.
    ScriptedRandom draws{0.1};
    const bool fellBack = engine->SmallFallback(5, 4, path, units, count);
    qx::_loglevel = 0;
    EXPECT_EQ(0u, draws.Remaining());
    ASSERT_TRUE(fellBack);
    const std::vector<std::string> lines = AILines("AIMove::SmallFallback: Turn");
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("At [5,4] Surrounded and Falling Back")) << lines[0];
}

TEST_F(SmallMoveFixture, NoFallbackFromAMinedHex) {
    Battle(9, 4);
    engine->deployMode = 1;
    Place(*engine, KitInfantry0, 5, 4).flags |= CounterBroken;
    // The mines are the one difference from the broken attacker at (5, 4) in the table above,
    // which does fall back.
    engine->SetHexFlag(5, 4, HexMines2);
    EXPECT_FALSE(engine->SmallFallback(5, 4, path, units, count));
    EXPECT_EQ(1, engine->StackCount(5, 4));
}

TEST_F(SmallMoveFixture, AFailedLossFallbackIsLoggedAndTheNextUnitIsTried) {
    Battle(9, 4);
    engine->deployMode = 2;
    // Water all round but to the enemy's side: the worn unit cannot get away.
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        // Neighbours as far from the enemy as this hex, or farther, become water. What remains on
        // land lies nearer to the enemy and is no fallback.
        if (engine->Adjacent(d, 5, 4, nx, ny) && engine->danger(nx, ny) >= engine->danger(5, 4))
            engine->HexAt(nx, ny).terrain = TerrainWater;
    }
    // This has to follow the loop, which picks its hexes by the danger values from before the
    // water.
    engine->MakeGradient();
    Counter& worn = Place(*engine, KitInfantry0, 5, 4);
    worn.workFlags |= XHasAIHoldOrder;
    // With 100 of 600 men left the loss is 83 percent, above the limit of 70, and the hold order
    // mark lets the loss rule apply.
    worn.strength = 100;
    qx::_loglevel = 3;
    EXPECT_FALSE(engine->SmallFallback(5, 4, path, units, count));
    qx::_loglevel = 0;
    const std::vector<std::string> lines = AILines("Excessive Losses");
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Excessive Losses Failed to Fallback", lines[0]);
    // The failed attempt must leave no path behind, or the caller would have a move to show that
    // never took place.
    EXPECT_EQ(nullptr, path.head);
}

// Dig-in low 10, high 20, stop range 5: the draw decides between them.
TEST_F(SmallMoveFixture, DiggingInByDangerWithTheDrawInBetween) {
    struct Case {
        int danger;
        int mode;
        uint32_t flags;
        uint32_t marks;
        double draw; // -1: none taken
        bool acts;
        bool diggingAfter;
    };
    // At 10 and below nothing starts and at 20 digging starts, both without a draw. At 15, halfway
    // between, the draw decides: 0.5 is not enough and 0.51 is. Stopping needs no draw either:
    // danger 5 ends the digging, 6 lets it go on.
    const Case cases[] = {
        {10, 2, 0, 0, -1, false, false},
        {15, 2, 0, 0, 0.5, false, false},
        {15, 2, 0, 0, 0.51, true, true},
        {15, 0, 0, 0, 0.51, true, true},
        {20, 2, 0, 0, -1, true, true},
        {20, 1, 0, 0, -1, false, false}, // attackers do not start
        {20, 2, CounterFixed, 0, -1, false, false},
        {20, 2, 0, XAIAssigned, -1, false, false},
        {5, 1, CounterDiggingIn, 0, -1, true, false}, // stops near the enemy, attacking or not
        {6, 2, CounterDiggingIn, 0, -1, false, true},
    };
    for (const Case& c : cases) {
        Battle(9, 7);
        engine->deployMode = c.mode;
        Counter& infantry = Place(*engine, KitInfantry0, 2, 2);
        infantry.flags |= c.flags;
        infantry.workFlags |= c.marks;
        // The danger is written straight into the map after the enemy and the unit are placed, so
        // one hex can take any value of the table.
        engine->danger(2, 2) = c.danger;
        ScriptedRandom draws;
        if (c.draw >= 0)
            draws.Add({c.draw});
        Clean();
        EXPECT_EQ(c.acts, engine->SmallDigIn(2, 2, path, units, count)) << c.danger << " " << c.draw;
        EXPECT_EQ(0u, draws.Remaining()) << c.danger;
        // Checked apart from the result, since an action may be a start or a stop: the row with
        // danger 5 acts and ends without digging, the one with danger 6 does nothing and digs on.
        EXPECT_EQ(c.diggingAfter, (infantry.flags & CounterDiggingIn) != 0) << c.danger;
        if (c.acts) {
            EXPECT_NE(0u, infantry.workFlags & XAIAssigned);
            EXPECT_EQ(1, count);
            EXPECT_EQ(1, units[0]);
            EXPECT_EQ(0u, std::string(engine->stepMessage.c_str()).find("Units toggle Digging-In"));
            // Dealt with: the next step leaves it be.
            Clean();
            // The first call marked the unit XAIAssigned and Clean does not remove marks, so the
            // second call passes it over.
            EXPECT_FALSE(engine->SmallDigIn(2, 2, path, units, count)) << c.danger;
        }
    }
}

TEST_F(SmallMoveFixture, LeaveWaterMovesTheTruckAndNeverTheShip) {
    Battle(9, 7);
    engine->HexAt(4, 4).terrain = TerrainWater;
    KitUnitItem(*engine, KitArtillery0)->mobility = MobilityNAV;
    // The ship is placed first and so has position 1. The truck behind it has position 2, which is
    // the number expected in units below: the ship is passed over, it does not end the search.
    Counter& ship = Place(*engine, KitArtillery0, 4, 4);
    Counter& truck = Place(*engine, KitSupply0, 4, 4);
    // The rules let a unit leave only ground it may stand on: this truck swims.
    engine->pdata.moveCost[TerrainWater][truck.unit->mobility] = 2;
    // Kept before the move, because the counter leaves this stack and the reference to it need not
    // hold afterwards. The unit item identifies the truck on its new hex.
    const UnitItem* truckUnit = truck.unit;
    ASSERT_TRUE(engine->LeaveWater(4, 4, path, units, count));
    EXPECT_EQ(1, count);
    EXPECT_EQ(2, units[0]);
    ASSERT_EQ(1, engine->StackCount(4, 4));
    EXPECT_EQ(&ship, engine->TopCounter(4, 4));
    // The path holds the hex left and the hex entered, so the truck goes one hex and no farther.
    ASSERT_EQ(2, ListCount(path));
    EXPECT_EQ(4, path.head->value.x);
    EXPECT_EQ(4, path.head->value.y);
    const HexPair landed = LastOfPath();
    EXPECT_EQ(1, HexDistance(4, 4, landed.x, landed.y));
    ASSERT_NE(nullptr, engine->TopCounter(landed.x, landed.y));
    EXPECT_EQ(truckUnit, engine->TopCounter(landed.x, landed.y)->unit);
    const std::string message = engine->stepMessage.c_str();
    EXPECT_EQ(0u, message.find("Moving units")) << message;
    EXPECT_NE(std::string::npos, message.find("to hex")) << message;
    // The ship alone stays.
    Clean();
    EXPECT_FALSE(engine->LeaveWater(4, 4, path, units, count));
    EXPECT_EQ(nullptr, path.head);
}

// Two refusals: a foot unit on water, and the kind of truck that left the water in the test above,
// now on land.
TEST_F(SmallMoveFixture, LeaveWaterLeavesFootUnitsAndUnitsOnLand) {
    Battle(9, 7);
    engine->HexAt(4, 4).terrain = TerrainWater;
    Place(*engine, KitInfantry0, 4, 4);
    EXPECT_FALSE(engine->LeaveWater(4, 4, path, units, count));
    Place(*engine, KitSupply0, 3, 3);
    EXPECT_FALSE(engine->LeaveWater(3, 3, path, units, count));
    EXPECT_EQ(1, engine->StackCount(3, 3));
}

// A rail unit's refused move must not take it into rail mode and out again step after step: once dealt
// with, it stays until the next Movement phase.
TEST_F(SmallMoveFixture, ARailUnitIsDealtWithOncePerPhase) {
    Battle(9, 7);
    engine->HexAt(2, 2).SetFeature(DirectionSet::Up | DirectionSet::Down, FeatureRail);
    // The rail is set on the hexsides of this one hex, then mirrored so that the neighbours across
    // them have it too.
    engine->MirrorAllFeatures();
    KitUnitItem(*engine, KitArtillery0)->mobility = MobilityRL;
    Counter& train = Place(*engine, KitArtillery0, 2, 2);
    train.flags |= CounterRail | CounterTravel;
    int acts = 0;
    // The steps stay within one phase and Clean keeps the counter's marks, so what the first step
    // leaves on the train holds for the other seven.
    for (int step = 0; step < 8; ++step) {
        Clean();
        acts += engine->MoveRail(2, 2, path, units, count) ? 1 : 0;
    }
    // Exactly one: the first step has to act, and none after it may.
    EXPECT_EQ(1, acts);
}

TEST_F(SmallMoveFixture, ARailUnitMarkedMovedStaysInRailMode) {
    Battle(9, 7);
    engine->HexAt(2, 2).SetFeature(DirectionSet::Up | DirectionSet::Down, FeatureRail);
    engine->MirrorAllFeatures();
    KitUnitItem(*engine, KitArtillery0)->mobility = MobilityRL;
    Counter& train = Place(*engine, KitArtillery0, 2, 2);
    train.flags |= CounterRail | CounterTravel;
    train.workFlags |= XAIMoved;
    EXPECT_FALSE(engine->MoveRail(2, 2, path, units, count));
    EXPECT_NE(0u, train.flags & CounterRail);
    // Clearing the marks is all that changes between the two calls, so it was the mark that held
    // the train in rail mode.
    train.workFlags = 0;
    EXPECT_TRUE(engine->MoveRail(2, 2, path, units, count));
    EXPECT_EQ(0u, train.flags & CounterRail);
    EXPECT_EQ(0u, std::string(engine->stepMessage.c_str()).find("Units toggle Rail Mode"));
}

TEST_F(SmallMoveFixture, TravelAndRailModeEndNearTheEnemyOrUnderAHoldOrder) {
    struct Case {
        int enemyX; // the enemy at (enemyX, 4), the unit at (2, 4)
        uint32_t orderFlags;
        bool rail;
        bool acts;
    };
    // The danger is the distance to the enemy in the unit's row: from (2, 4) an enemy at x = 4
    // gives 2, at x = 5 gives 3 and at x = 9 gives 7. Travel mode ends below the contact range of
    // 3, rail mode already at 7, as its range is 10.
    const Case cases[] = {
        {4, 0, false, true},          // danger 2: below contact
        {5, 0, false, false},         // danger 3
        {9, XHoldOrder, false, true}, // a hold order, far away
        {9, 0, true, true},           // within the rail leaving range 10
    };
    for (const Case& c : cases) {
        Battle(c.enemyX, 4, c.orderFlags);
        Counter* unit = nullptr;
        if (c.rail) {
            engine->HexAt(2, 4).SetFeature(DirectionSet::Up | DirectionSet::Down, FeatureRail);
            engine->MirrorAllFeatures();
            unit = &Place(*engine, KitArtillery0, 2, 4);
            // A counter on rails carries both flags. The mobility is left alone here, unlike in
            // the two rail tests above, so this is a unit travelling by rail and not a rail unit.
            unit->flags |= CounterRail | CounterTravel;
        } else {
            unit = &Place(*engine, KitArmour0, 2, 4);
            unit->flags |= CounterTravel;
        }
        Clean();
        EXPECT_EQ(c.acts, engine->SmallTravel(2, 4, path, units, count)) << c.enemyX << " " << c.rail;
        // The flag looked at depends on the mode the case began in; for the rail case the travel
        // flag is not checked.
        EXPECT_EQ(c.acts, !(unit->flags & (c.rail ? CounterRail : CounterTravel))) << c.enemyX;
    }
}

TEST_F(SmallMoveFixture, RailIsCutOnlyWhenTheEnemyHasRailCapacityAndTheSideHasNone) {
    struct Case {
        int own;
        int enemy;
        bool cuts;
    };
    // Rail of use to both sides is spared, and so is rail the enemy has no capacity to use.
    for (const Case c : {Case{0, 5, true}, Case{3, 5, false}, Case{0, 0, false}}) {
        Battle(9, 7);
        engine->HexAt(2, 2).SetFeature(DirectionSet::Up | DirectionSet::Down, FeatureRail);
        engine->MirrorAllFeatures();
        engine->pdata.railCapacity[0] = c.own;
        engine->pdata.railCapacity[1] = c.enemy;
        Place(*engine, KitEngineer0, 2, 2);
        Clean();
        EXPECT_EQ(c.cuts, engine->RailDamageMove(1, 2, 2, path)) << c.own << " " << c.enemy;
        // A cut shows in three places, the hex flag, the path and the message. A refusal must
        // leave the flag unset and the path empty.
        EXPECT_EQ(c.cuts, engine->HexFlag(2, 2, HexRailCut));
        EXPECT_EQ(c.cuts, path.head != nullptr);
        if (c.cuts) {
            EXPECT_EQ(0u, std::string(engine->stepMessage.c_str()).find("Damaging rail line"));
        }
    }
}

// Open water from x = 2 to 8, land at 0, 1 and 9; the danger falls toward the east.
TEST_F(SmallMoveFixture, AShipStepsTowardTheEnemyThroughOpenWaterOnly) {
    // Builds the whole board anew, so the stacks of one part of the test do not reach into the
    // next. The danger is 10 - x, the same for a whole column.
    auto water = [&] {
        OpenGround();
        for (int x = 2; x <= 8; ++x) {
            for (int y = 0; y < KitHeight; ++y)
                engine->HexAt(x, y).terrain = TerrainWater;
        }
        for (int x = 0; x < KitWidth; ++x) {
            for (int y = 0; y < KitHeight; ++y)
                engine->danger(x, y) = 10 - x;
        }
    };
    water();
    HexPair step = engine->NavalStep(5, 4, false);
    // Only the column is fixed: both eastern neighbours have danger 4 against 5 here, and either
    // of them is a right answer.
    EXPECT_EQ(6, step.x);
    EXPECT_EQ(1, HexDistance(5, 4, step.x, step.y));
    // From x = 7 the nearer hexes are coastal: none, or one of equal danger when that is allowed.
    step = engine->NavalStep(7, 4, false);
    EXPECT_EQ(-1, step.x);
    step = engine->NavalStep(7, 4, true);
    // The step stays in column 7, where the danger is 3 as before. The hexes at x = 8 have danger
    // 2 but touch the land at x = 9.
    EXPECT_EQ(7, step.x);
    EXPECT_EQ(1, HexDistance(7, 4, step.x, step.y));
    // Full or enemy-held hexes are no step.
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (engine->Adjacent(d, 5, 4, nx, ny) && nx == 6) {
            // Four counters fill a hex. Both eastern neighbours must be filled, or the ship would
            // take the other one.
            for (int each = 0; each < 4; ++each)
                Place(*engine, KitSupply0, nx, ny);
        }
    }
    EXPECT_EQ(-1, engine->NavalStep(5, 4, false).x);
    water();
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (engine->Adjacent(d, 5, 4, nx, ny) && nx == 6)
            Place(*engine, KitInfantry1, nx, ny);
    }
    EXPECT_EQ(-1, engine->NavalStep(5, 4, false).x);
    // A pond: its land neighbours are no step for a ship.
    OpenGround();
    engine->HexAt(5, 4).terrain = TerrainWater;
    for (int x = 0; x < KitWidth; ++x) {
        for (int y = 0; y < KitHeight; ++y)
            engine->danger(x, y) = 10 - x;
    }
    // All six neighbours are land, so even the permission to take a hex of equal danger finds
    // nothing.
    EXPECT_EQ(-1, engine->NavalStep(5, 4, false).x);
    EXPECT_EQ(-1, engine->NavalStep(5, 4, true).x);
}

TEST_F(SmallMoveFixture, NeighboursWorthTakingAreEmptyObjectivesAndSupplySources) {
    struct Case {
        const char* name;
        int objective;
        int supply;
        bool occupied;
        int boxFlags;
        bool worth;
    };
    const Case cases[] = {
        {"ordinary objective", ObjectiveNormal, 0, false, 0, true},
        {"surrender objective", ObjectiveSurrender, 0, false, 0, true},
        {"exit hex", ObjectiveExit, 0, false, 0, false},
        {"supply source", ObjectiveNone, 5, false, 0, true},
        {"supply source of value 0", ObjectiveNone, 0, false, 0, false},
        {"occupied objective", ObjectiveNormal, 0, true, 0, false},
        {"from a trench", ObjectiveNormal, 0, false, HexTrench, false},
        {"from a vacated trench", ObjectiveNormal, 0, false, HexTrench | HexVacated, true},
    };
    for (const Case& c : cases) {
        Battle(9, 7);
        engine->objectives(3, 3).type = c.objective;
        // The source belongs to side 0 in all cases, also where its value is 0, so it is the value
        // that decides.
        engine->supplySources(3, 3).side = 0;
        engine->supplySources(3, 3).value = c.supply;
        if (c.occupied)
            Place(*engine, KitInfantry0, 3, 3);
        // The flags belong to the hex the unit would leave, not to the one it would take. A trench
        // keeps it there, unless the trench is marked as vacated.
        engine->SetHexFlag(2, 3, c.boxFlags);
        EXPECT_EQ(c.worth, engine->NeighbourWorthTaking(2, 3, 3, 3)) << c.name;
    }
}

TEST_F(SmallMoveFixture, OneUnitTakesTheNeighbourThatNeitherMovedNorBrokeBefore) {
    Battle(9, 7, XHoldOrder);
    engine->deployMode = 2;
    // The two units that are ruled out stand first, one by its mark and one by its broken flag.
    // The tank is third, so position 3 in units shows that both were passed over.
    Place(*engine, KitInfantry0, 2, 3).workFlags |= XAIMoved;
    Place(*engine, KitEngineer0, 2, 3).flags |= CounterBroken;
    Place(*engine, KitArmour0, 2, 3);
    engine->objectives(3, 3).type = ObjectiveNormal;
    // Makes sure the target itself is acceptable, so a failure of the next call would lie in the
    // choice of the unit.
    ASSERT_TRUE(engine->NeighbourWorthTaking(2, 3, 3, 3));
    ASSERT_TRUE(engine->MoveOneUnit(2, 3, 3, 3, path, units, count));
    EXPECT_EQ(1, count);
    EXPECT_EQ(3, units[0]);
    ASSERT_NE(nullptr, engine->TopCounter(3, 3));
    EXPECT_EQ(KitUnitItem(*engine, KitArmour0), engine->TopCounter(3, 3)->unit);
    EXPECT_EQ(2, engine->StackCount(2, 3));
}

TEST_F(SmallMoveFixture, FlyingHelicoptersLandOnObjectivesTheSideDoesNotOwn) {
    struct Case {
        int objective;
        int owner; // -1: nobody
        bool lands;
    };
    for (const Case c : {Case{ObjectiveNormal, 1, true}, Case{ObjectiveSurrender, -1, true},
                         Case{ObjectiveNormal, 0, false}, Case{ObjectiveExit, 1, false}}) {
        Battle(9, 7);
        engine->objectives(4, 4).type = c.objective;
        // An objective records a nation, not a side, so the owner is taken from the army of the
        // side meant; -1 is no owner at all and also counts as not owned.
        engine->objectives(4, 4).nation =
            c.owner < 0 ? -1 : KitItem(*engine, c.owner == 0 ? KitArmy0 : KitArmy1)->nation;
        Counter& copter = Place(*engine, KitHelicopter0, 4, 4);
        // For a helicopter the travel flag means that it is flying, and landing is the clearing of
        // that flag.
        copter.flags |= CounterTravel;
        Clean();
        EXPECT_EQ(c.lands, engine->LandOnObjective(4, 4, path, units, count))
            << c.objective << " " << c.owner;
        EXPECT_EQ(c.lands, !(copter.flags & CounterTravel));
        if (c.lands) {
            EXPECT_EQ(1, count);
            EXPECT_EQ(1, units[0]);
            // A single hex in the path: the helicopter lands where it is and does not move.
            EXPECT_EQ(1, ListCount(path));
        }
    }
}

} // namespace
