// The unit tests, hex choices and values that the A/I's movers share, and the march's step tests, on
// the kit's open ground with side 0 to move and an order for its infantry division.
#include "AIMoveSupport.h"
#include "Item.h"
#include "UnitItem.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace ai_move_test;

// Every test below runs on this fixture, which adds only a shorter way to give side 0's infantry
// division an order. A typical test places an enemy, gives the order, places counters and then
// asks the engine one question. The danger of a hex falls toward the enemy, so the distance
// between the two placements usually decides the answer. Tests that loop over a table call
// OpenGround first in each round, so that one row's counters do not count in the next.
class AIMoveValuesFixture : public AIMoveFixture {
protected:
    // This name hides the base class's GiveOrder, so the call has to be qualified; unqualified,
    // lookup would stop at this four-parameter version and the division argument would not fit.
    // The returned reference lets a test set hqAt on the order afterwards. A default HexPair
    // stands for no HQ location.
    Order& GiveOrder(int x, int y, uint32_t flags = 0, HexPair hqAt = HexPair{}) {
        return AIMoveFixture::GiveOrder(KitDivision0, x, y, flags, hqAt);
    }
};

TEST_F(AIMoveValuesFixture, MarchStagesHaveTheirNamesAndUnknownOutside) {
    // Stages 0 to 7 are real; 8 and -1 lie just outside either end and must give a readable name
    // instead of reading past a table.
    const std::pair<int, const char*> table[] = {
        {0, "Advance"},  {1, "Main"}, {2, "Engineer"}, {3, "Support"}, {4, "Artillery"},
        {5, "HeavyArt"}, {6, "HQ"},   {7, "Done"},     {8, "Unknown"}, {-1, "Unknown"}};
    // EXPECT_STREQ compares the text; comparing the const char pointers would only test whether
    // two literals share an address.
    for (const auto& [stage, name] : table)
        EXPECT_STREQ(name, MarchStageName(stage)) << stage;
}

TEST_F(AIMoveValuesFixture, EachUnitTypeMarchesInItsOwnStage) {
    struct Case {
        int unitId;
        int stage;
    };
    const Case cases[] = {{KitHelicopter0, AIMove::MarchAdvance},
                          {KitInfantry0, AIMove::MarchMain},
                          {KitArmour0, AIMove::MarchMain},
                          {KitEngineer0, AIMove::MarchEngineer},
                          {KitSupply0, AIMove::MarchSupport},
                          {KitArtillery0, AIMove::MarchArtillery},
                          {KitDivHQ0, AIMove::MarchHQ}};
    for (const Case& c : cases) {
        // Each unit is asked in every stage, Done included, so a unit that answered yes in a
        // second stage fails too, not only one that misses its own.
        for (int stage = AIMove::MarchAdvance; stage <= AIMove::MarchDone; ++stage) {
            engine->marchStage = stage;
            EXPECT_EQ(stage == c.stage, engine->IsMarchStage(*KitUnitItem(*engine, c.unitId)))
                << c.unitId << " in " << stage;
        }
    }
}

// The stage table by unit type: every type not named elsewhere is support.
TEST_F(AIMoveValuesFixture, TheStageTableCoversEveryUnitType) {
    const std::pair<int, std::vector<int>> table[] = {
        {AIMove::MarchAdvance, {TypeREC}},
        {AIMove::MarchMain, {TypeINF, TypeARM, TypePAR, TypeCOM}},
        {AIMove::MarchEngineer, {TypeENG}},
        {AIMove::MarchArtillery, {TypeART}},
        {AIMove::MarchHeavyArt, {TypeHART, TypeSG}},
        {AIMove::MarchHQ, {TypeHQ}},
    };
    // Running to UnitTypeCount means a type added to the enumeration is tested at once, and is
    // expected in support until the table lists it.
    for (int type = 0; type < UnitTypeCount; ++type) {
        // Support is the default and is left out of the table: only a type found in one of its
        // lists replaces this value.
        int expected = AIMove::MarchSupport;
        for (const auto& [stage, types] : table)
            if (std::find(types.begin(), types.end(), type) != types.end())
                expected = stage;
        // A bare unit that is never placed on the map is enough here, because the stage is
        // expected to follow from the type alone.
        UnitItem unit(NationFromKeyword("American"), EchelonB, nullptr);
        unit.type = type;
        for (int stage = AIMove::MarchAdvance; stage <= AIMove::MarchDone; ++stage) {
            engine->marchStage = stage;
            EXPECT_EQ(engine->IsMarchStage(unit), stage == expected) << "type " << type << " in " << stage;
        }
    }
}

TEST_F(AIMoveValuesFixture, EngagementCountsTheDestinationAndTheDangerButADirectMarchIgnoresTheDanger) {
    struct Case {
        HexPair at;
        uint32_t orderFlags;
        int deployMode;
        uint32_t counterFlags;
        bool engaged;
    };
    // The enemy at (8, 0); the destination (1, 6). Danger 3 at (5, 1) is within the infantry's safety (3).
    const Case cases[] = {
        {{1, 3}, 0, 0, 0, true},              // 3 from the destination, far from the enemy
        {{1, 2}, 0, 0, 0, false},             // 4 from the destination, danger 7
        {{5, 1}, 0, 0, 0, true},              // danger 3
        {{5, 1}, OrderDirect, 0, 0, false},   // a direct march ignores it
        {{5, 1}, OrderDirect, 1, 0, true},    // but not once deployment has begun
        {{7, 0}, OrderDirect, 0, 0, true},    // next to the enemy
        {{1, 3}, 0, 0, CounterBroken, false}, // broken units are never engaged
    };
    // Distance to the destination and danger are two separate reasons to be engaged. At (1, 3) the
    // destination (1, 6) is 3 rows away and suffices although the enemy is far off; at (5, 1) the
    // danger of 3 suffices although the destination is not near.
    for (const Case& c : cases) {
        OpenGround();
        Enemy(8, 0);
        GiveOrder(1, 6, c.orderFlags);
        // Written in every round, zero included, so that a row does not depend on the mode used by
        // the row before it.
        engine->deployMode = c.deployMode;
        Counter& infantry = Place(*engine, KitInfantry0, c.at.x, c.at.y);
        // The flag is added with an or, which keeps whatever flags the placed counter already
        // carries.
        infantry.flags |= c.counterFlags;
        EXPECT_EQ(c.engaged, engine->UnitIsEngaged(infantry, c.at.x, c.at.y))
            << c.at.x << "," << c.at.y << " flags " << c.orderFlags << " mode " << c.deployMode;
    }
}

TEST_F(AIMoveValuesFixture, TheFrontLineIsMeasuredAcrossItOrToTheDestinationWhenItsEndsMeet) {
    GiveOrder(8, 4);
    // Both counters stay at (1, 1) throughout. The hex passed to NearFrontline is the one
    // measured, so the answers change with the arguments while the units do not move.
    Counter& infantry = Place(*engine, KitInfantry0, 1, 1);
    Counter& gun = Place(*engine, KitArtillery0, 1, 1); // safety: soft range 8 less 2
    // Ends that meet: the distance to the destination.
    EXPECT_FALSE(engine->NearFrontline(infantry, 5, 4)); // 3 away
    EXPECT_TRUE(engine->NearFrontline(infantry, 6, 4));  // 2 away
    EXPECT_TRUE(engine->NearFrontline(gun, 3, 4));       // 5 away, within 6
    // The limit is exclusive: from (2, 4) to (8, 4) is 6, equal to the gun's 6, and no longer
    // near. The infantry is likewise refused at 3 and accepted at 2.
    EXPECT_FALSE(engine->NearFrontline(gun, 2, 4));
    // An upright front at x = 5: the distance across it in columns.
    engine->CurrentOrder()->SetFront(HexPair{5, 0}, HexPair{5, 7});
    // Columns 3 and 7 are both two away from x = 5, one on each side, and both count as near;
    // column 2 is three away and does not. The row plays no part with an upright front.
    EXPECT_TRUE(engine->NearFrontline(infantry, 3, 0));
    EXPECT_FALSE(engine->NearFrontline(infantry, 2, 7));
    EXPECT_TRUE(engine->NearFrontline(infantry, 7, 7));
    // A slanted front from (0, 0) to (8, 4): half a row per column.
    engine->CurrentOrder()->SetFront(HexPair{0, 0}, HexPair{8, 4});
    // At column 4 the line has come down to row 4 / 2 = 2, so row 4 is 2 below it, inside the
    // infantry's limit. At column 2 the line is at row 1, which leaves row 7 6 below.
    EXPECT_TRUE(engine->NearFrontline(infantry, 4, 4));  // 2 rows below the line
    EXPECT_FALSE(engine->NearFrontline(infantry, 2, 7)); // 6 rows below, 12 columns across
    // Without a current order there is no front to measure. The answer is no even for (8, 4),
    // which was both the destination and an end of the front a moment ago.
    engine->currentOrderId = -1;
    EXPECT_FALSE(engine->NearFrontline(infantry, 8, 4));
}

TEST_F(AIMoveValuesFixture, MarkedRailFixedAndBrokenUnitsNeitherDeployNorMarch) {
    struct Case {
        uint32_t flags;
        uint32_t work;
        bool rail;
    };
    // Each row sets exactly one reason, so each has to be enough by itself to stop both deploying
    // and marching.
    const Case refused[] = {
        {0, 0, true},         {CounterRail, 0, false}, {CounterBroken, 0, false},  {CounterFixed, 0, false},
        {0, XAIMoved, false}, {0, XAIAssigned, false}, {0, XHasAIHoldOrder, false}};
    for (const Case& c : refused) {
        OpenGround();
        Enemy(8, 0);
        GiveOrder(7, 1);
        // This is the infantry's own stage, so a refusal to march cannot be put down to the wrong
        // stage.
        engine->marchStage = AIMove::MarchMain;
        Counter& infantry = Place(*engine, KitInfantry0, 6, 1); // engaged: next to the destination
        Counter& marcher = Place(*engine, KitInfantry0, 1, 6);
        // Two counters are needed because the two questions want opposite positions: one next to
        // the destination, which would otherwise deploy, and one far away, which would otherwise
        // march. Both get the same marks.
        for (Counter* counter : {&infantry, &marcher}) {
            counter->flags |= c.flags;
            counter->workFlags |= c.work;
        }
        // Mobility belongs to the unit, not to the counter. Both counters were placed from the
        // same kit unit, and the test relies on this one assignment reaching the marcher as well.
        if (c.rail)
            infantry.unit->mobility = MobilityRL;
        EXPECT_FALSE(engine->ShouldDeploy(infantry, 6, 1)) << c.flags << " " << c.work << " " << c.rail;
        EXPECT_FALSE(engine->ShouldMarch(marcher, 1, 6)) << c.flags << " " << c.work << " " << c.rail;
    }
}

TEST_F(AIMoveValuesFixture, UnitsDeployAtTheFrontAndMarchAwayFromItInTheirStage) {
    Enemy(8, 0);
    GiveOrder(7, 1);
    engine->aiOn[0] = 1;
    engine->marchStage = AIMove::MarchMain;
    Counter& engaged = Place(*engine, KitInfantry0, 6, 1);
    Counter& far = Place(*engine, KitInfantry0, 1, 6);
    Counter& gun = Place(*engine, KitArtillery0, 1, 6);
    EXPECT_TRUE(engine->ShouldDeploy(engaged, 6, 1));
    EXPECT_FALSE(engine->ShouldDeploy(far, 1, 6));
    // It is the infantry's stage and the unit carries no mark, so being engaged is what keeps it
    // from marching: an engaged unit deploys instead.
    EXPECT_FALSE(engine->ShouldMarch(engaged, 6, 1));
    EXPECT_TRUE(engine->ShouldMarch(far, 1, 6));
    EXPECT_FALSE(engine->ShouldMarch(gun, 1, 6)); // not its stage
    // Only the stage changes between the two questions about the gun; its hex and the order stay
    // the same, which shows that the stage caused the earlier refusal.
    engine->marchStage = AIMove::MarchArtillery;
    EXPECT_TRUE(engine->ShouldMarch(gun, 1, 6));
}

TEST_F(AIMoveValuesFixture, AStackNearTheEnemyLeavesAnObjectiveOrAFortOnlyWhenSomeoneStays) {
    struct Case {
        int leaving;
        int objective;
        int hexFlags;
        bool allowFortified;
        int enemyX;
        bool leaves;
    };
    // The enemy at x = 6 is 2 from the stack and counts as contact; at x = 9 it is 5 away.
    // HexVacated lifts the hold of a trench even when fortified hexes may not be left, and the
    // last row shows that a plain hex holds nobody.
    const Case cases[] = {
        {1, ObjectiveNormal, 0, false, 6, true},  // one of two leaves the objective
        {2, ObjectiveNormal, 0, false, 6, false}, // the whole stack would leave it
        {2, ObjectiveSurrender, 0, false, 6, false},
        {2, ObjectiveExit, 0, false, 6, true},          // exit hexes are not held
        {2, ObjectiveNormal, 0, false, 9, true},        // danger 5: beyond contact
        {2, ObjectiveNone, HexTrench, false, 6, false}, // a fortification
        {2, ObjectiveNone, HexTrench, true, 6, true},   // that vehicles may leave
        {2, ObjectiveNone, HexTrench | HexVacated, false, 6, true},
        {2, ObjectiveNone, 0, false, 6, true},
    };
    for (const Case& c : cases) {
        OpenGround();
        // The stack has exactly two counters, so leaving = 2 means that nobody stays and leaving =
        // 1 means that one does.
        Place(*engine, KitInfantry0, 4, 4);
        Place(*engine, KitArmour0, 4, 4);
        engine->objectives(4, 4).type = c.objective;
        engine->SetHexFlag(4, 4, c.hexFlags);
        Enemy(c.enemyX, 4);
        EXPECT_EQ(c.leaves, engine->ShouldLeave(4, 4, c.allowFortified, c.leaving))
            << c.leaving << " " << c.objective << " " << c.hexFlags << " " << c.enemyX;
    }
}

TEST_F(AIMoveValuesFixture, AMoveTowardTheEnemyIsTooCloseOnceTheUnitsSafetyReachesTheDanger) {
    struct Case {
        int unitId;
        int fromX; // the enemy at (9, 4), the move one column east
        bool tooClose;
    };
    // The danger compared is that of the hex being left, and equality already counts. For the army
    // HQ the range is 8 / 2 = 4: from x = 5 the danger is 9 - 5 = 4 and the move is too close,
    // from x = 4 it is 5 and the move is allowed.
    const Case cases[] = {
        {KitInfantry0, 6, true},                              // danger 3, contact range 3
        {KitInfantry0, 5, false},                             // danger 4
        {KitHelicopter0, 6, false},                           // reconnaissance: one less
        {KitHelicopter0, 5, false}, {KitDivHQ0, 6, true},     // HQ: the larger of 6 / 2 and 3
        {KitArmyHQ0, 5, true},                                // HQ: 8 / 2
        {KitArmyHQ0, 4, false},     {KitArtillery0, 5, true}, // artillery: 8 / 2
        {KitArtillery0, 4, false},
    };
    for (const Case& c : cases) {
        OpenGround();
        Place(*engine, c.unitId, c.fromX, 4);
        Enemy(9, 4);
        // The group is passed as positions within the stack, counted from 1, so this names the
        // first counter of the hex.
        const int units[1] = {1};
        const HexPair toward = Neighbour(c.fromX, 4, true);
        // Confirms that the step really goes nearer to the enemy; TooClose answers no for a step
        // away, and the row would then test the wrong thing.
        ASSERT_LT(engine->danger(toward.x, toward.y), engine->danger(c.fromX, 4));
        EXPECT_EQ(c.tooClose, engine->TooClose(units, 1, c.fromX, 4, toward.x, toward.y))
            << c.unitId << " from " << c.fromX;
        // Away from the enemy is never too close.
        const HexPair away = Neighbour(c.fromX, 4, false);
        EXPECT_FALSE(engine->TooClose(units, 1, c.fromX, 4, away.x, away.y)) << c.unitId;
    }
}

TEST_F(AIMoveValuesFixture, AntiTankGunsInTravelModeStayOutOfTheEnemysZoneUnlessAlreadyNextToIt) {
    Enemy(6, 3);
    Counter& gun = Place(*engine, KitArmour0, 4, 3);
    // The kit's armour is turned into an anti-tank gun by changing its type alone.
    gun.unit->type = TypeAT;
    gun.flags |= CounterTravel;
    HexPair next; // next to the enemy and next to the gun
    // The enemy is two columns away, so a neighbour with danger 1 touches both the gun and the
    // enemy. If several qualify the last one is kept; any of them serves.
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (engine->Adjacent(d, 4, 3, nx, ny) && engine->danger(nx, ny) == 1)
            next = HexPair{nx, ny};
    }
    // A default HexPair has x = -1, so this stops the test when the search found no hex, before
    // the engine is asked about coordinates off the map.
    ASSERT_NE(-1, next.x);
    ASSERT_TRUE(engine->InEnemyZOC(next.x, next.y, 0));
    const int units[1] = {1};
    EXPECT_FALSE(engine->SafeToEnter(units, 1, 4, 3, next.x, next.y, false));
    // The same step is asked again with only the travel flag removed, so the changed answer can
    // come from nothing else.
    gun.flags &= ~CounterTravel;
    EXPECT_TRUE(engine->SafeToEnter(units, 1, 4, 3, next.x, next.y, false));
    // From a hex already next to the enemy the same kind of step is safe.
    OpenGround();
    Enemy(6, 3);
    Counter& nextGun = Place(*engine, KitArmour0, next.x, next.y);
    nextGun.unit->type = TypeAT;
    nextGun.flags |= CounterTravel;
    HexPair along;
    // This time the search starts at a hex with danger 1 and looks for another with danger 1,
    // which gives a step along the enemy's front instead of into it.
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (engine->Adjacent(d, next.x, next.y, nx, ny) && engine->danger(nx, ny) == 1)
            along = HexPair{nx, ny};
    }
    ASSERT_NE(-1, along.x);
    EXPECT_TRUE(engine->SafeToEnter(units, 1, next.x, next.y, along.x, along.y, false));
}

TEST_F(AIMoveValuesFixture, AWornVehicleGoesNextToTheEnemyOnAQuarterOfTheGlobalDraws) {
    struct Case {
        uint32_t flags;
        bool spent;
        double draw; // -1: no draw
        bool safe;
    };
    // The bound is exclusive: 0.24 lets the vehicle go and 0.25 does not. A draw is taken only
    // when the vehicle is both worn and out of movement; low fuel alone, or spent movement alone,
    // is accepted without one.
    const Case cases[] = {
        {CounterLowFuel, true, 0.24, true},  {CounterLowFuel, true, 0.25, false},
        {CounterDisrupted, true, 0.1, true}, {CounterLowAmmo, true, 0.9, false},
        {CounterLowFuel, false, -1, true},   {0, true, -1, true},
    };
    for (const Case& c : cases) {
        OpenGround();
        Enemy(6, 3);
        Counter& tank = Place(*engine, KitArmour0, 4, 3);
        tank.flags |= c.flags;
        // Having moved as far as the allowance leaves the tank no movement for this turn.
        if (c.spent)
            tank.moved = engine->MovementAllowance(tank);
        HexPair next;
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int nx, ny;
            if (engine->Adjacent(d, 4, 3, nx, ny) && engine->danger(nx, ny) == 1)
                next = HexPair{nx, ny};
        }
        ScriptedRandom draws;
        // Rows marked -1 leave the script empty, as they expect an answer that does not depend on
        // chance.
        if (c.draw >= 0)
            draws.Add({c.draw});
        const int units[1] = {1};
        EXPECT_EQ(c.safe, engine->SafeToEnter(units, 1, 4, 3, next.x, next.y, false))
            << c.flags << " " << c.draw;
        // Proves that the scripted draw was used. Without this check the 0.24 row would also pass
        // if the engine accepted the step and never drew.
        EXPECT_EQ(0u, draws.Remaining());
        // An objective is always worth the step.
        engine->objectives(next.x, next.y).type = ObjectiveNormal;
        // The script is used up by now, so a row that was just refused, such as the one with 0.25,
        // is accepted here because of the objective and not through a luckier draw.
        EXPECT_TRUE(engine->SafeToEnter(units, 1, 4, 3, next.x, next.y, false));
    }
}

TEST_F(AIMoveValuesFixture, WithTheVisibilityCheckUnitsStayOutOfTheEnemysSight) {
    engine->visibility = 2;
    Enemy(9, 4);
    Place(*engine, KitInfantry0, 6, 4);
    const int units[1] = {1};
    const HexPair toward = Neighbour(6, 4, true);
    // These three checks fix the premise: the unit stands at danger 3, just outside a visibility
    // of 2, and the step would bring it to 2, just inside. The last argument of SafeToEnter turns
    // the visibility check on.
    ASSERT_EQ(3, engine->danger(6, 4));
    ASSERT_EQ(2, engine->danger(toward.x, toward.y));
    ASSERT_EQ(2, engine->MaxVisibility());
    EXPECT_FALSE(engine->SafeToEnter(units, 1, 6, 4, toward.x, toward.y, true));
    EXPECT_TRUE(engine->SafeToEnter(units, 1, 6, 4, toward.x, toward.y, false));
}

TEST_F(AIMoveValuesFixture, TravelModeIsTakenByDayButNotOnANightThatDisruptsMoves) {
    struct Case {
        int hour;
        int nightDisruption;
        bool switched;
    };
    // Neither condition is enough alone: disruption of 50 does no harm at 8 o'clock, nor does 22
    // o'clock with no disruption. Only the two together prevent the switch.
    const Case cases[] = {{8, 0, true}, {8, 50, true}, {22, 0, true}, {22, 50, false}};
    for (const Case& c : cases) {
        OpenGround();
        engine->hour = c.hour;
        engine->pdata.nightMoveDisruption = c.nightDisruption;
        Counter& tank = Place(*engine, KitArmour0, 3, 3);
        const int units[1] = {1};
        EXPECT_EQ(c.switched, engine->ToTravel(units, 1, 3, 3)) << c.hour << " " << c.nightDisruption;
        EXPECT_EQ(c.switched, (tank.flags & CounterTravel) != 0);
        // Trip fire is suppressed only if the group did switch and the tank could leave travel
        // mode again. In the last row the flag has to be false, whatever the rows before it left
        // there.
        EXPECT_EQ(c.switched && engine->CanExitTravel(tank), engine->tripFireSuppressed);
    }
}

TEST_F(AIMoveValuesFixture, ARiverAheadPutsTheGroupIntoTravelMode) {
    // The river lies on the side between (4, 1) and (4, 2) and is set from one hex only;
    // MirrorAllFeatures has to follow the edit so that the neighbour agrees about it.
    engine->HexAt(4, 1).SetFeature(DirectionSet::Down, FeatureRiver);
    engine->MirrorAllFeatures();
    Counter& tank = Place(*engine, KitArmour0, 4, 1);
    const int units[1] = {1};
    // A step to (3, 1) leaves by another side and crosses no river, so the call must report
    // nothing and leave the tank's flags alone.
    EXPECT_FALSE(engine->NeedTravelMode(units, 1, 4, 1, 3, 1));
    EXPECT_EQ(0u, tank.flags & CounterTravel);
    // The call does more than answer: when it returns true it has already put the group into
    // travel mode, as the flag check on the next line shows.
    EXPECT_TRUE(engine->NeedTravelMode(units, 1, 4, 1, 4, 2));
    EXPECT_NE(0u, tank.flags & CounterTravel);
    // True means that a counter was switched, not that a river lies ahead. Repeating the call
    // therefore gives false, so a caller that acts on true does not do so again for the same
    // river.
    EXPECT_FALSE(engine->NeedTravelMode(units, 1, 4, 1, 4, 2)); // already in travel mode
}

TEST_F(AIMoveValuesFixture, StepsNeedNoRiverNoMinesAndGroundEveryMobilityCanEnter) {
    engine->HexAt(4, 1).SetFeature(DirectionSet::Down, FeatureRiver);
    engine->MirrorAllFeatures();
    engine->HexAt(6, 6).terrain = TerrainWater;
    engine->SetHexFlag(2, 2, HexMines2);
    // A mobility set is a bit mask with one bit for each mobility, so the set for a mixed group is
    // the or of its members' bits.
    const AIMove::MobilitySet feet = AIMove::MobilityBit(MobilityFT);
    const AIMove::MobilitySet both = feet | AIMove::MobilityBit(MobilityTRK);
    EXPECT_TRUE(engine->CanStepTo(4, 1, 3, 1, both));
    EXPECT_FALSE(engine->CanStepTo(4, 1, 4, 2, feet));
    EXPECT_FALSE(engine->CanStepTo(2, 1, 2, 2, feet));
    // A movement cost of 0 means that the ground cannot be entered, not that it is free. The next
    // check rests on this entry of the table.
    ASSERT_EQ(0, engine->pdata.moveCost[TerrainWater][MobilityTRK]);
    // One mobility that cannot enter is enough to refuse the hex for the whole set.
    EXPECT_FALSE(engine->TerrainAllows(6, 6, both));
    EXPECT_TRUE(engine->TerrainAllows(6, 5, both));
    // An empty set has no member to object, so even water is allowed; a caller must make sure that
    // the set is filled.
    EXPECT_TRUE(engine->TerrainAllows(6, 6, 0));
}

// With the enemy at (5, 0) the danger of a hex is its distance from the enemy, so a neighbour of the
// same danger lies as far from an HQ placed on the enemy's hex.
TEST_F(AIMoveValuesFixture, RetreatsGoUpTheDangerAndTowardTheHQ) {
    Enemy(5, 0);
    const int here = engine->danger(4, 4);
    // The neighbours of (4, 4) are sorted by danger: up holds those farther from the enemy, level
    // those just as far. Those that are nearer go into neither list.
    std::vector<HexPair> up;
    std::vector<HexPair> level;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        ASSERT_TRUE(engine->Adjacent(d, 4, 4, nx, ny));
        if (engine->danger(nx, ny) > here)
            up.push_back(HexPair{nx, ny});
        else if (engine->danger(nx, ny) == here)
            level.push_back(HexPair{nx, ny});
    }
    // With a single hex in up, the later check that the choice varies could not succeed, so the
    // layout is confirmed first.
    ASSERT_GE(up.size(), 2u);
    ASSERT_FALSE(level.empty());
    auto in = [](const std::vector<HexPair>& hexes, HexPair hex) {
        for (const HexPair each : hexes) {
            if (each.x == hex.x && each.y == hex.y)
                return true;
        }
        return false;
    };
    const AIMove::MobilitySet feet = AIMove::MobilityBit(MobilityFT);
    std::set<std::pair<int, int>> seen;
    // If the choice is uniform, 30 draws that all agree are next to impossible: with two
    // candidates the chance is 2 / 2^30, about one in 500 million.
    for (int draw = 0; draw < 30; ++draw) {
        const HexPair step = engine->RetreatStep(4, 4, feet);
        EXPECT_TRUE(in(up, step)) << step.x << "," << step.y;
        seen.insert({step.x, step.y});
    }
    EXPECT_GT(seen.size(), 1u); // a uniform choice, not the first met
    // Mines close every candidate except up[0], so the random choice has one hex left and each
    // draw must return it.
    for (size_t each = 1; each < up.size(); ++each)
        engine->SetHexFlag(up[each].x, up[each].y, HexMines1);
    for (int draw = 0; draw < 5; ++draw) {
        const HexPair step = engine->RetreatStep(4, 4, feet);
        EXPECT_TRUE(step.x == up[0].x && step.y == up[0].y);
    }

    // Toward the HQ: none without its location or at it.
    GiveOrder(4, 0);
    EXPECT_EQ(-1, engine->RetreatTowardHQ(4, 4, feet).x);
    // With the HQ on the unit's own hex every step would lead away from it.
    engine->CurrentOrder()->hqAt = HexPair{4, 4};
    EXPECT_EQ(-1, engine->RetreatTowardHQ(4, 4, feet).x);
    engine->CurrentOrder()->hqAt = up[0];
    const HexPair back = engine->RetreatTowardHQ(4, 4, feet);
    EXPECT_TRUE(back.x == up[0].x && back.y == up[0].y);
    // An HQ on the enemy's side: every way back goes away from it; holding goes sideways.
    engine->CurrentOrder()->hqAt = HexPair{5, 0};
    // The HQ now shares the enemy's hex, so distance to it equals danger and gaining danger means
    // losing ground toward the HQ. Holding asks less than retreating: a neighbour at the same
    // distance is good enough, which is why the level hexes qualify.
    EXPECT_EQ(-1, engine->RetreatTowardHQ(4, 4, feet).x);
    EXPECT_TRUE(in(level, engine->HoldTowardHQ(4, 4, feet)));
    engine->CurrentOrder()->hqAt = HexPair{};
    EXPECT_EQ(-1, engine->HoldTowardHQ(4, 4, feet).x);
}

// One step from the enemy, holding may go sideways only onto a hex at least two steps from it: the
// neighbours that are as near as the unit's own hex are never chosen.
TEST_F(AIMoveValuesFixture, AHoldOneStepFromTheEnemyKeepsTwoStepsAway) {
    Enemy(6, 0);
    ASSERT_EQ(1, engine->danger(6, 1));
    GiveOrder(6, 0).hqAt = HexPair{6, 7};
    const AIMove::MobilitySet feet = AIMove::MobilityBit(MobilityFT);
    // The call is repeated because the choice may be random; a single good answer could be luck.
    for (int draw = 0; draw < 20; ++draw) {
        const HexPair hold = engine->HoldTowardHQ(6, 1, feet);
        // A hex has to be found each time, otherwise a function that gave up at once would also
        // keep the two-step rule.
        ASSERT_NE(-1, hold.x);
        EXPECT_GE(engine->danger(hold.x, hold.y), 2) << hold.x << "," << hold.y;
    }
}

// One neighbour of (4, 4) lies toward the HQ with the danger of the row, every other at danger 0: holding
// takes it only when its danger is at least 2 and at least the unit's own.
TEST_F(AIMoveValuesFixture, HoldingTowardTheHQTakesANeighbourOfDangerTwoOrMoreNoLessThanItsOwn) {
    struct Row {
        int here;
        int neighbour;
        bool taken;
    };
    // Both bounds are needed. From 1 to 1 does not lose danger but fails the minimum of 2; from 3
    // to 2 meets the minimum but goes nearer to the enemy than the unit already is.
    const Row rows[] = {{1, 1, false}, {1, 2, true}, {2, 2, true}, {3, 2, false}, {3, 3, true}};
    const HexPair hq{4, 0};
    HexPair toward;
    ASSERT_TRUE(engine->Adjacent(DirectionSet::Up, 4, 4, toward.x, toward.y));
    const AIMove::MobilitySet feet = AIMove::MobilityBit(MobilityFT);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "danger " << row.here << " to " << row.neighbour);
        GiveOrder(4, 0).hqAt = hq;
        // The danger map is written by hand once the order has been given. All other neighbours
        // have 0, below the minimum of 2, so the hex above is the only one that holding could
        // take.
        for (int x = 0; x < KitWidth; ++x) {
            for (int y = 0; y < KitHeight; ++y)
                engine->danger(x, y) = 0;
        }
        engine->danger(4, 4) = row.here;
        engine->danger(toward.x, toward.y) = row.neighbour;
        const HexPair hold = engine->HoldTowardHQ(4, 4, feet);
        if (row.taken) {
            EXPECT_EQ(toward.x, hold.x);
            EXPECT_EQ(toward.y, hold.y);
        } else {
            EXPECT_EQ(-1, hold.x) << hold.x << "," << hold.y;
        }
    }
}

TEST_F(AIMoveValuesFixture, ALineStepFromItsTargetFindsNoHex) {
    // A line from a hex to itself has no direction to step in, and the answer is the hex with x =
    // -1 that callers have to test for.
    EXPECT_EQ(-1, engine->LineStepChoice(3, 3, 3, 3, 2, AIMove::MobilityBit(MobilityFT)).x);
}

TEST_F(AIMoveValuesFixture, TheCrossingShiftGoesToTheOnlyEnterableNeighbourOrStays) {
    Place(*engine, KitInfantry0, 1, 1);
    const int units[1] = {1};
    // Mines are laid on every neighbour of the crossing at (5, 3) except the one below, which
    // leaves (5, 4) as the only way off it.
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (engine->Adjacent(d, 5, 3, nx, ny) && d != DirectionSet::Down)
            engine->SetHexFlag(nx, ny, HexMines1);
    }
    HexPair target{5, 3};
    engine->ShiftOffCrossing(target, 1, 1, units, 1);
    EXPECT_EQ(5, target.x);
    EXPECT_EQ(4, target.y);
    engine->SetHexFlag(5, 4, HexMines1);
    // The first call changed target in place, so it has to be put back on the crossing before the
    // second question.
    target = HexPair{5, 3};
    engine->ShiftOffCrossing(target, 1, 1, units, 1);
    EXPECT_EQ(5, target.x);
    EXPECT_EQ(3, target.y);
}

TEST_F(AIMoveValuesFixture, TheMarchUnitIsTheStagesUnitNearestTheMarchPoint) {
    GiveOrder(8, 7);
    engine->marchStage = AIMove::MarchMain;
    Place(*engine, KitInfantry0, 1, 1);
    // This gun and the enemy infantry at (7, 7) are both nearer to (8, 7) than the expected unit,
    // so a search that ignored stage or side would pick one of them.
    Place(*engine, KitArtillery0, 6, 6); // another stage
    Place(*engine, KitArmour0, 2, 2);
    Place(*engine, KitInfantry0, 2, 2);
    Place(*engine, KitInfantry1, 7, 7); // the enemy's
    HexPair hex;
    int position = 0;
    ASSERT_TRUE(engine->FindMarchUnit(hex, position));
    EXPECT_EQ(2, hex.x);
    EXPECT_EQ(2, hex.y);
    // Positions count from 1 in stack order. The armour and the infantry at (2, 2) are equally
    // near, and the armour, placed first, is chosen.
    EXPECT_EQ(1, position); // the first of the hex wins the tie
    // Marking the head as moved takes only that counter out; the infantry behind it in the same
    // hex becomes the choice, at position 2.
    engine->stacks(2, 2).head->value.workFlags |= XAIMoved;
    ASSERT_TRUE(engine->FindMarchUnit(hex, position));
    EXPECT_EQ(2, position);
    // A unit kept for its pre-order waits while the order has none of ACTIVE, HOLD and DIRECT.
    engine->stacks(2, 2).head->next->value.workFlags |= XHasAIOrder;
    ASSERT_TRUE(engine->FindMarchUnit(hex, position));
    EXPECT_EQ(1, hex.x);
    // Making the order active releases the unit that was waiting, so the search returns from (1,
    // 1) to the nearer hex (2, 2).
    engine->CurrentOrder()->flags |= OrderActive;
    ASSERT_TRUE(engine->FindMarchUnit(hex, position));
    EXPECT_EQ(2, hex.x);
    // A default BoundingBox contains no hex, so no unit is found although suitable ones are still
    // on the map.
    engine->CurrentOrder()->box = BoundingBox();
    EXPECT_FALSE(engine->FindMarchUnit(hex, position));
}

TEST_F(AIMoveValuesFixture, LineUnitsAreTheOrganisationsGroundHoldersWithTheirAttachments) {
    GiveOrder(8, 7);
    Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
    // The engineer joins the infantry's own list of attachments and not the stack, so it shows up
    // only in counts that ask for attachments.
    ListAppend(infantry.attached, KitUnitItem(*engine, KitEngineer0));
    infantry.flags |= CounterCombined;
    Place(*engine, KitArmour0, 3, 3);
    Place(*engine, KitDivHQ0, 3, 3); // cannot hold ground
    Place(*engine, KitArmour0, 3, 3).flags |= CounterBroken;
    Place(*engine, KitInfantry1, 4, 4); // not the organisation's
    Place(*engine, KitInfantry0, 5, 5).flags |= CounterRail;
    Place(*engine, KitInfantry0, 6, 6);
    AIMove::MobilitySet mobilities = 0;
    // Of the four counters here the HQ and the broken armour drop out, leaving the infantry and
    // the armour. Their mobilities are gathered into the set, which starts at 0 because the caller
    // supplies it.
    EXPECT_EQ(2, engine->LineUnitsAt(3, 3, &mobilities, false));
    EXPECT_EQ(AIMove::MobilityBit(MobilityFT) | AIMove::MobilityBit(MobilityTRK), mobilities);
    // With attachments counted, the two counters and the infantry's engineer make 3. A null
    // pointer is accepted when the mobilities are not wanted.
    EXPECT_EQ(3, engine->LineUnitsAt(3, 3, nullptr, true));
    EXPECT_EQ(0, engine->LineUnitsAt(4, 4, nullptr, true));
    // The 3 from (3, 3) and the infantry at (6, 6) make 4; the unit on rail at (5, 5) and the
    // enemy at (4, 4) add nothing. Shrinking the box to end at (4, 4) then leaves out (6, 6) and
    // gives 3.
    EXPECT_EQ(4, engine->LineUnitsInBox(nullptr, true));
    engine->CurrentOrder()->box = BoundingBox(0, 0, 4, 4);
    EXPECT_EQ(3, engine->LineUnitsInBox(nullptr, true));
    engine->CurrentOrder()->box = BoundingBox();
    EXPECT_EQ(0, engine->LineUnitsInBox(nullptr, true));
}

TEST_F(AIMoveValuesFixture, ResettingTheOrganisationClearsOnlyItsMovedMarksInTheBox) {
    GiveOrder(8, 7);
    engine->CurrentOrder()->box = BoundingBox(0, 0, 4, 4);
    Counter& inBox = Place(*engine, KitInfantry0, 2, 2);
    Counter& outside = Place(*engine, KitInfantry0, 6, 6);
    Counter& armyHQ = Place(*engine, KitArmyHQ0, 2, 2); // the army's, not the division's
    // All three start with both marks. One is the division's and in the box, one is the division's
    // but outside it, and one is in the box but belongs to the army, so each condition is tested
    // separately.
    for (Counter* counter : {&inBox, &outside, &armyHQ})
        counter->workFlags |= XAIMoved | XAIAssigned;
    engine->ResetOrgMoved();
    // Only the moved mark goes; the assignment has to survive the reset.
    EXPECT_EQ(static_cast<uint32_t>(XAIAssigned), inBox.workFlags);
    EXPECT_EQ(static_cast<uint32_t>(XAIMoved | XAIAssigned), outside.workFlags);
    EXPECT_EQ(static_cast<uint32_t>(XAIMoved | XAIAssigned), armyHQ.workFlags);
}

TEST_F(AIMoveValuesFixture, PartisansValueCoverByRailAndRoadNearby) {
    struct Case {
        int terrain;
        const char* feature; // "rail here", "rail near", "road here", "road near" or ""
        int value;
    };
    // The value is a base plus cover. The base is 4 for rail here, 3 for rail near, 2 for road
    // here and 1 for road near. Forest or jungle adds 8 beside rail but 6 beside road, and lighter
    // cover such as town or rough adds 6 or 4. Forest with rail here is therefore 4 + 8 = 12, and
    // a city near a road is 1 + 4 = 5.
    const Case cases[] = {
        {TerrainForest, "rail here", 12}, {TerrainTown, "rail here", 10},  {TerrainClear, "rail here", 4},
        {TerrainJungle, "rail near", 11}, {TerrainBocage, "rail near", 9}, {TerrainField, "rail near", 3},
        {TerrainForest, "road here", 8},  {TerrainRough, "road here", 6},  {TerrainClear, "road here", 2},
        {TerrainForest, "road near", 7},  {TerrainCity, "road near", 5},   {TerrainMarsh, "road near", 1},
        {TerrainForest, "", 0},
    };
    for (const Case& c : cases) {
        OpenGround();
        engine->HexAt(5, 4).terrain = c.terrain;
        const std::string feature = c.feature;
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        const int kind = feature.rfind("rail", 0) == 0 ? FeatureRail : FeaturePrimary;
        if (feature.find("here") != std::string::npos)
            engine->HexAt(5, 4).SetFeature(DirectionSet::Up, kind);
        else if (!feature.empty())
            engine->HexAt(5, 3).SetFeature(DirectionSet::Up, kind); // (5, 3) to (5, 2): not (5, 4)'s side
        engine->MirrorAllFeatures();
        EXPECT_EQ(c.value, engine->PartisanHexValue(5, 4)) << c.terrain << " " << c.feature;
    }
}

TEST_F(AIMoveValuesFixture, PartisanTargetsMustBeEmptyAwayFromTheEnemyAndWorthSomething) {
    Enemy(9, 0);
    // The rail gives (3, 4) a value of its own, so the refusal below comes from the unit standing
    // there and not from a worthless hex.
    engine->HexAt(3, 4).SetFeature(DirectionSet::Up, FeatureRail);
    engine->MirrorAllFeatures();
    const UnitItem& partisan = *KitUnitItem(*engine, KitPartisan1);
    // Two results must be told apart: 0 means that the hex may be used but is worth nothing, -1
    // that it is ruled out.
    EXPECT_EQ(0, engine->PartisanTargetValue(1, 4, 6, 6, partisan)); // no value, no path asked
    Place(*engine, KitInfantry0, 3, 4);
    EXPECT_EQ(-1, engine->PartisanTargetValue(1, 4, 3, 4, partisan)); // held
    HexPair next = Neighbour(9, 0, true);
    // As before, the hex is first made worth something, so that only the nearness of the enemy can
    // rule it out.
    engine->HexAt(next.x, next.y).SetFeature(DirectionSet::Up, FeatureRail);
    engine->MirrorAllFeatures();
    EXPECT_EQ(-1, engine->PartisanTargetValue(1, 4, next.x, next.y, partisan)); // next to the enemy
}

TEST_F(AIMoveValuesFixture, ModeAndGroundTests) {
    Counter& tank = Place(*engine, KitArmour0, 3, 3);
    Counter& copter = Place(*engine, KitHelicopter0, 3, 3);
    EXPECT_TRUE(engine->TogglesTravel(tank, 3, 3));
    // The expected value is computed from the kit's data: a helicopter changes mode only if its
    // strength is counted in men.
    EXPECT_EQ(copter.unit->StrengthClass() == ClassMen, engine->TogglesTravel(copter, 3, 3));
    tank.flags |= CounterDeploying;
    EXPECT_FALSE(engine->TogglesTravel(tank, 3, 3));

    Enemy(9, 3);
    engine->HexAt(3, 3).terrain = TerrainBeach;
    // Plain assignment, not an or: it also removes the deploying flag set above, so that only
    // travel mode is in play.
    tank.flags = CounterTravel;
    EXPECT_TRUE(engine->TravelOnBeach(tank, 3, 3));
    tank.flags = 0;
    EXPECT_FALSE(engine->TravelOnBeach(tank, 3, 3));

    // Mines need clearing in own or empty ground away from the enemy, or on a beach.
    engine->SetHexFlag(3, 3, HexObstacles);
    // Obstacles count like mines here, as they were the only flag set on this hex.
    EXPECT_TRUE(engine->NeedsClearing(3, 3));
    engine->SetHexFlag(8, 3, HexMines1);
    EXPECT_FALSE(engine->NeedsClearing(8, 3)); // next to the enemy, empty, not a beach
    engine->HexAt(8, 3).terrain = TerrainBeach;
    EXPECT_TRUE(engine->NeedsClearing(8, 3));
    engine->SetHexFlag(9, 3, HexMines1);
    EXPECT_FALSE(engine->NeedsClearing(9, 3)); // the enemy's
    // An engineer that can clear mines is now on the hex, and a hex that already has one does not
    // ask for another.
    Place(*engine, KitEngineer0, 3, 3).unit->flags |= UnitMineClear;
    EXPECT_FALSE(engine->NeedsClearing(3, 3));
}

TEST_F(AIMoveValuesFixture, LowFuelUnitsGoBackToAnHQMoreThanTwoHexesAway) {
    struct Case {
        uint32_t flags;
        HexPair hq;
        bool acts;
    };
    // The unit starts at (1, 1). An HQ at (4, 1) is 3 hexes away and worth the trip, one at (3, 1)
    // is only 2 away; without low fuel or a known HQ nothing happens.
    const Case cases[] = {{CounterLowFuel, {4, 1}, true},
                          {CounterLowFuel, {3, 1}, false},
                          {0, {4, 1}, false},
                          {CounterLowFuel, {-1, -1}, false}};
    for (const Case& c : cases) {
        OpenGround();
        Enemy(9, 7);
        GiveOrder(8, 7, 0, c.hq);
        Place(*engine, KitArmour0, 1, 1).flags |= c.flags;
        // The path outlives each round, so it is emptied to keep the steps of an earlier row out
        // of the next result.
        ListFreeAll(path);
        EXPECT_EQ(c.acts, engine->LowFuelToHQ(1, 1, 1, path)) << c.hq.x << " " << c.flags;
        // The call carries out the move as well as finding it: when it succeeds the tank has
        // already left its hex.
        EXPECT_EQ(c.acts, engine->stacks(1, 1).head == nullptr);
    }
}

TEST_F(AIMoveValuesFixture, AUnitTakesAnEmptyObjectiveNearbyThatIsNotTooFarFromTheFront) {
    struct Case {
        HexPair objective;
        bool occupied;
        int enemyX;
        bool acts;
    };
    const Case cases[] = {
        {{3, 2}, false, 7, true},  // danger 4
        {{3, 2}, true, 7, false},  // held
        {{5, 2}, false, 7, false}, // 4 hexes away
        {{3, 2}, false, -1, false} // no enemy: the danger is never within the front range
    };
    for (const Case& c : cases) {
        OpenGround();
        if (c.enemyX >= 0)
            Enemy(c.enemyX, 2);
        engine->objectives(c.objective.x, c.objective.y).type = ObjectiveNormal;
        if (c.occupied)
            Place(*engine, KitInfantry0, c.objective.x, c.objective.y);
        Place(*engine, KitInfantry0, 1, 2);
        ListFreeAll(path);
        EXPECT_EQ(c.acts, engine->TakeNearObjective(1, 1, 2, path)) << c.objective.x << " " << c.occupied;
        // The path is read only when a move was made; otherwise it may have no node to look at.
        // Node 0 is expected to hold the objective itself, two hexes from the start, and not the
        // first hex stepped on.
        if (c.acts) {
            EXPECT_EQ(c.objective.x, ListNodeAt(path, 0)->value.x);
            EXPECT_EQ(c.objective.y, ListNodeAt(path, 0)->value.y);
        }
    }
}

TEST_F(AIMoveValuesFixture, SupportGoesToAFreeDestinationNeverToAnEnemyOne) {
    Enemy(9, 0);
    GiveOrder(3, 5);
    Place(*engine, KitArmour0, 1, 5);
    ASSERT_TRUE(engine->SupportToDest(1, 1, 5, path));
    ASSERT_NE(nullptr, engine->stacks(3, 5).head);
    EXPECT_EQ(KitArmour0, engine->stacks(3, 5).head->value.unit->id);
    // At the destination alone: nothing to do.
    ListFreeAll(path);
    EXPECT_FALSE(engine->SupportToDest(1, 3, 5, path));
    // The enemy holds it.
    OpenGround();
    Enemy(3, 5);
    GiveOrder(3, 5);
    Place(*engine, KitArmour0, 1, 5);
    ListFreeAll(path);
    EXPECT_FALSE(engine->SupportToDest(1, 1, 5, path));
    // A refusal must leave no steps behind, since a caller could take a path that is not empty for
    // a move.
    EXPECT_EQ(nullptr, path.head);
}

// A held destination that no danger reaches (beyond water or impassable ground) asks the supporting unit
// to fall back as far as it can, not to a wrapped negative distance.
TEST_F(AIMoveValuesFixture, SupportFallsBackAllTheWayFromAnUnreachedDestination) {
    Enemy(9, 0);
    GiveOrder(1, 6);
    engine->aiData.FallbackDistance[0] = 2;
    engine->aiData.FrontRange[0] = 100;
    Place(*engine, KitInfantry0, 1, 6);
    Place(*engine, KitArmour0, 6, 1);
    const int before = engine->danger(6, 1);
    // Written after the enemy, the order and the counters are in place, so that none of that setup
    // can replace the marker with a real distance.
    engine->danger(1, 6) = AI::Unreached;
    ASSERT_TRUE(engine->SupportToDest(1, 6, 1, path));
    const HexPair end = LastOfPath();
    ASSERT_NE(-1, end.x);
    // FallbackDistance is 2, so an ordinary fallback would aim for before + 2. Ending beyond that
    // shows that the unreached destination asked for more.
    EXPECT_GT(engine->danger(end.x, end.y), before + 2);
}

TEST_F(AIMoveValuesFixture, ThePathToTheHQStopsAtTheFirstHexFarEnoughFromTheEnemy) {
    Enemy(9, 0);
    Place(*engine, KitInfantry0, 5, 2);
    const int units[1] = {1};
    GiveOrder(8, 7);
    EXPECT_EQ(-1, engine->PathToHQ(5, 2, units, 1, 6).x); // no HQ location
    engine->CurrentOrder()->hqAt = HexPair{1, 6};
    // No hex on this map has a danger of 100, so the search never stops early and ends at the HQ.
    const HexPair far = engine->PathToHQ(5, 2, units, 1, 100);
    EXPECT_EQ(1, far.x);
    EXPECT_EQ(6, far.y);
    // The danger at (5, 2) is 4, so 6 is wanted. Danger changes by at most one from step to step,
    // so the path cannot jump over 6 and the first hex that is far enough has exactly that value.
    const int wanted = engine->danger(5, 2) + 2;
    const HexPair back = engine->PathToHQ(5, 2, units, 1, wanted);
    ASSERT_NE(-1, back.x);
    EXPECT_EQ(wanted, engine->danger(back.x, back.y)); // each step adds one at most
    engine->CurrentOrder()->hqAt = HexPair{5, 2};
    // A unit already at the HQ has no path to follow, even when no distance from the enemy is
    // asked for.
    EXPECT_EQ(-1, engine->PathToHQ(5, 2, units, 1, 0).x);
}

TEST_F(AIMoveValuesFixture, OnlyLikeCompaniesInTheSameStateCombine) {
    Counter& a = Place(*engine, KitEngineer0, 2, 2);
    Counter& b = Place(*engine, KitEngineer0, 2, 2);
    Counter& battalion = Place(*engine, KitInfantry0, 2, 2);
    EXPECT_TRUE(engine->Combinable(a));
    EXPECT_FALSE(engine->Combinable(battalion));
    EXPECT_TRUE(engine->CanMerge(a, b));
    b.flags |= CounterLowFuel;
    EXPECT_FALSE(engine->CanMerge(a, b));
    b.flags = 0;
    // The expected answer is taken from FatigueLevel: what has to match is the level, so two units
    // with different raw fatigue can still merge within one level. The flags were cleared just
    // before so that low fuel does not decide it.
    b.fatigue = 200;
    EXPECT_EQ(engine->FatigueLevel(a) == engine->FatigueLevel(b), engine->CanMerge(a, b));
    // Each flag is assigned alone, so each must be enough to prevent combining. The casts give the
    // braced list a single element type, which the loop needs in order to deduce it.
    for (uint32_t flags : {uint32_t{CounterFixed}, uint32_t{CounterCombined}, uint32_t{CounterHasBridge},
                           uint32_t{CounterSetUp}}) {
        a.flags = flags;
        EXPECT_FALSE(engine->Combinable(a)) << flags;
    }
}

TEST_F(AIMoveValuesFixture, ASoftEnemyIsTrucksNextToOwnUnitsWithoutTrucksOrAntiTankGuns) {
    Place(*engine, KitInfantry0, 4, 4);
    const Item* division = KitItem(*engine, KitDivision0);
    const HexPair next = Neighbour(4, 4, true);
    EXPECT_FALSE(engine->NearSoftEnemy(4, 4, 0, 0, division));
    Place(*engine, KitArmour1, next.x, next.y); // ARM TRK
    EXPECT_TRUE(engine->NearSoftEnemy(4, 4, 0, 0, division));
    // The same hexes are asked about for the other division, which has no unit of its own at (4,
    // 4), and the answer is no: only the given organisation's units count.
    EXPECT_FALSE(engine->NearSoftEnemy(4, 4, 0, 0, KitItem(*engine, KitDivision1)));
    Counter& gun = Place(*engine, KitEngineer0, 4, 4);
    gun.unit->type = TypeAT;
    EXPECT_FALSE(engine->NearSoftEnemy(4, 4, 0, 0, division));
    // Arguments three and four are the target. When the target is the hex itself the anti-tank gun
    // no longer stops the answer, but the supply unit added below still does.
    EXPECT_TRUE(engine->NearSoftEnemy(4, 4, 4, 4, division)); // at the target itself
    Place(*engine, KitSupply0, 4, 4);                         // SUP TRK
    EXPECT_FALSE(engine->NearSoftEnemy(4, 4, 4, 4, division));
}

TEST_F(AIMoveValuesFixture, UnitsOffTheRoadAtNightAreNotAllOnRoad) {
    Counter& tank = Place(*engine, KitArmour0, 2, 2);
    const int units[1] = {1};
    EXPECT_TRUE(engine->NotAllOnRoad(2, 2, 3, 2, units, 1));
    // Rail movement is exempt: the tank has not moved, yet with the rail flag it no longer counts
    // as off the road.
    tank.flags |= CounterRail;
    EXPECT_FALSE(engine->NotAllOnRoad(2, 2, 3, 2, units, 1));
}

TEST_F(AIMoveValuesFixture, ASideWithOrdersButNothingToDoEndsTheMovementStage) {
    GiveOrder(8, 7);
    // A second order is added so that the mover has to go on from one order to the next before it
    // can end the stage.
    Order second(KitItem(*engine, KitArmy0), 8, 0, 0, KitWidth - 1, 0, KitHeight - 1, Counter(), -1, -1, 0);
    engine->AddNewOrder(second, false);
    ASSERT_NE(nullptr, engine->CurrentOrder());
    HexPositions hexList;
    int units[128] = {};
    int count = 0;
    int reinforcement = 0;
    DirectionSet direction = DirectionSet::Up;
    // No counter has been placed, so neither order can produce a move and one call has to run
    // through both. The empty result tells the caller that nothing moved.
    EXPECT_EQ(0, engine->MoveAI(path, units, count, hexList, reinforcement, direction).Length());
    // Having no current order left is the sign that the side has finished. The direction keeps the
    // value it was passed in with, and the path stays empty.
    EXPECT_EQ(nullptr, engine->CurrentOrder());
    EXPECT_EQ(DirectionSet::Up, direction);
    EXPECT_EQ(nullptr, path.head);
}

} // namespace
