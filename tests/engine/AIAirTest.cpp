// The A/I's air step: no ready aircraft, the skip draw, targets for strikes and reconnaissance,
// heavy bombers kept clear of their own side and their drift, and missions whose aircraft or target
// changed between the proposal and its execution. Global draws are scripted; the choices among
// candidates come from fresh generators with a fixed seed.
#include "AIAir.h"

#include "MoveSupport.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

using namespace move_test;

class AIAirTest : public MoveFixture {
protected:
    // Side 0 moves at hour 12 with flat combat modifiers, so a test's outcome depends on the units
    // it places and the draws it scripts. The base set-up must run first, because it provides the
    // engine that is changed here.
    void SetUp() override {
        MoveFixture::SetUp();
        uint32_t seed = 11;
        // The lambda keeps its own running copy of the seed: the first fresh generator gets 11 +
        // 7919 = 7930, the second 15849. They differ from one another but repeat on every run.
        qx::SetFreshSeedSource([seed]() mutable { return seed += 7919; });
        engine->side = 0;
        engine->hour = 12;
        engine->visibility = 5;
        engine->optionFlags = OptionIndirectFireByMap;
        engine->pdata.bombingScatterProb = 50;
        engine->testMode = true;
        engine->advantage = 0;
        Pdata& p = engine->pdata;
        std::fill(std::begin(p.terrainCombatModifiers), std::end(p.terrainCombatModifiers), 0);
    }
    void TearDown() override {
        // The seed source is global, so it is withdrawn before the next test can draw from it.
        qx::SetFreshSeedSource(nullptr);
        MoveFixture::TearDown();
    }

    // Appends an air counter of the unit; its 1-based place in the air list.
    int AddAir(int unitId) {
        // The counter goes to the end of the list, so the new length is also its place. The same
        // number is what AirCounter takes and what a proposal returns as its unit.
        ListAppend(engine->airUnits, Counter(KitUnitItem(*engine, unitId)));
        return ListCount(engine->airUnits);
    }
    // An enemy stack the side to move has spotted.
    void Enemy(int x, int y) {
        // Both steps are needed for a strike target: an enemy counter in the hex, and the hex
        // marked as spotted for side 0.
        Place(*engine, KitInfantry1, x, y);
        engine->spotted[0](x, y) = 1;
    }
    CharString Propose(HexPair& target, int& unit) { return engine->AirAI(target, unit); }
};

TEST_F(AIAirTest, WithoutAReadyAircraftOfTheSideNoMissionIsProposedAndNothingIsDrawn) {
    Enemy(6, 3);
    ScriptedRandom random;
    HexPair target;
    // A value other than 0 going in shows that a failed proposal overwrites it.
    int unit = 7;
    EXPECT_STREQ(Propose(target, unit), "") << "no air unit at all";
    EXPECT_EQ(unit, 0);
    const int fighter = AddAir(KitFighter0);
    engine->AirCounter(fighter)->flags |= CounterNotReady;
    EXPECT_STREQ(Propose(target, unit), "");
    // The aircraft is made ready again first, so that its side alone explains the next refusal.
    engine->AirCounter(fighter)->flags &= ~CounterNotReady;
    engine->side = 1;
    EXPECT_STREQ(Propose(target, unit), "") << "the other side's aircraft";
    EXPECT_EQ(engine->airUnit, 0);
    EXPECT_EQ(target.x, -1);
}

TEST_F(AIAirTest, OneReadyAircraftFliesWhenTheSkipDrawIsAtLeastAHalf) {
    Enemy(6, 3);
    const int fighter = AddAir(KitFighter0);
    struct Case {
        double draw;
        bool flies;
    };
    // The two draws stand on either side of the limit: 0.49 skips the mission and 0.5 already
    // flies it.
    for (const Case c : {Case{0.49, false}, Case{0.5, true}}) {
        ScriptedRandom random{c.draw};
        HexPair target;
        int unit = 0;
        const CharString message = Propose(target, unit);
        EXPECT_EQ(message.Length() > 0, c.flies) << c.draw;
        EXPECT_EQ(unit, c.flies ? fighter : 0);
        if (c.flies) {
            EXPECT_STREQ(message, "Air mission at (6,3)");
            EXPECT_EQ(target.x, 6);
            EXPECT_EQ(target.y, 3);
        }
    }
}

TEST_F(AIAirTest, StrikeTargetsAreSpottedEnemyStacksThatAreNotAllFlying) {
    AddAir(KitFighter0);
    // IsAirTarget is asked directly here, without a proposal to choose the aircraft, so the test
    // sets it by hand.
    engine->airUnit = 1;
    // Placed without the Enemy helper, so that the hex is not yet spotted and the first check can
    // fail for that reason alone.
    Place(*engine, KitInfantry1, 6, 3);
    EXPECT_FALSE(engine->IsAirTarget(6, 3, false)) << "not spotted";
    engine->SetHexFlag(6, 3, HexSpotted);
    EXPECT_TRUE(engine->IsAirTarget(6, 3, false));
    Place(*engine, KitInfantry0, 2, 2);
    engine->spotted[0](2, 2) = 1;
    EXPECT_FALSE(engine->IsAirTarget(2, 2, false)) << "own units";
    EXPECT_FALSE(engine->IsAirTarget(4, 4, false)) << "empty hex";
    // The helicopter's unit is given the enemy's nation; with its own it would be refused as one
    // of side 0's units.
    KitUnitItem(*engine, KitHelicopter0)->nation = KitUnitItem(*engine, KitInfantry1)->nation;
    Counter& helicopter = Place(*engine, KitHelicopter0, 7, 6);
    engine->spotted[0](7, 6) = 1;
    EXPECT_TRUE(engine->IsAirTarget(7, 6, false)) << "a helicopter on the ground";
    // Being in flight is a flag of the counter, not of its unit type: the same helicopter was a
    // valid target one line earlier.
    helicopter.flags |= CounterTravel;
    EXPECT_FALSE(engine->IsAirTarget(7, 6, false)) << "every unit of the hex in flight";
}

TEST_F(AIAirTest, ReconnaissanceFliesOverTheEnemysObjectives) {
    const int nationOfEnemy = KitUnitItem(*engine, KitInfantry1)->nation;
    const int ownNation = KitUnitItem(*engine, KitInfantry0)->nation;
    // For reconnaissance the last argument is true and the owner of the objective decides, so none
    // of these hexes needs an enemy stack or a spotted mark.
    engine->objectives(3, 5).nation = ownNation;
    engine->objectives(7, 1).nation = nationOfEnemy;
    EXPECT_FALSE(engine->IsAirTarget(3, 5, true));
    EXPECT_TRUE(engine->IsAirTarget(7, 1, true));
    EXPECT_FALSE(engine->IsAirTarget(4, 4, true));

    // The type is changed before the proposal, which takes from it whether the mission is
    // reconnaissance or a strike.
    KitUnitItem(*engine, KitFighter0)->type = TypeRA;
    AddAir(KitFighter0);
    // One draw is enough, the skip draw; (7,1) is the one enemy objective, so the choice of target
    // leaves nothing open.
    ScriptedRandom random{0.9};
    HexPair target;
    int unit = 0;
    EXPECT_STREQ(Propose(target, unit), "Air mission at (7,1)");
    EXPECT_TRUE(engine->airRecon);
    HexPositions seen;
    EXPECT_STREQ(engine->AirOK(target, seen), "Air Recon") << "on-map results";
    // AirOK fills the list with positions, and the caller has to free it.
    ListFreeAll(seen);
    EXPECT_EQ(engine->airUnit, 0) << "a mission is flown once";
}

TEST_F(AIAirTest, HeavyBombersKeepClearOfTheirOwnSideAndDrift) {
    KitUnitItem(*engine, KitFighter0)->type = TypeHBO;
    AddAir(KitFighter0);
    Enemy(6, 3);
    Enemy(3, 5);
    Place(*engine, KitInfantry0, 7, 3); // beside (6, 3), four hexes from (3, 5)
    // Aircraft and bomber flag are set by hand for the two direct questions; the proposal further
    // down works out its own.
    engine->airUnit = 1;
    engine->heavyBomber = true;
    EXPECT_FALSE(engine->IsAirTarget(6, 3, false)) << "own units within the drift range";
    EXPECT_TRUE(engine->IsAirTarget(3, 5, false));

    // skip draw, then the drift: one step Up (roll, six neighbours), the second roll holds it
    ScriptedRandom random{0.9, 0.49, 0.0, 0.99, 0.99, 0.99, 0.99, 0.99, 0.5};
    HexPair target;
    int unit = 0;
    EXPECT_STREQ(Propose(target, unit), "Air mission at (3,5)") << "the message names the aimed hex";
    // How the script is used up: 0.9 passes the skip draw; 0.49 lies below the scatter chance of
    // 50 percent, so the bombs drift; 0.0 against five values of 0.99 picks Up among the six
    // neighbours; the final 0.5 is not below the chance and ends the drift. The aim (3,5) thus
    // becomes (3,4).
    EXPECT_EQ(target.x, 3);
    EXPECT_EQ(target.y, 4) << "drifted one hex Up";
    EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(AIAirTest, StrikesInTheFirstWorldWarDriftToo) {
    SetTitleEra(2);
    AddAir(KitFighter0);
    Enemy(4, 4);
    // The fighter is no heavy bomber, yet in this era a second value is drawn: 0.5 is not below
    // the scatter chance of 50 percent, so the target stays where it was aimed.
    ScriptedRandom random{0.9, 0.5};
    HexPair target;
    int unit = 0;
    EXPECT_STREQ(Propose(target, unit), "Air mission at (4,4)");
    EXPECT_EQ(random.Remaining(), 0u) << "one drift roll, which held";
}

TEST_F(AIAirTest, TheProposedAircraftIsFoundByItsUnitWhereverTheListNowHoldsIt) {
    AddAir(KitFighter0);
    Enemy(6, 3);
    ScriptedRandom random{0.9};
    HexPair target;
    int unit = 0;
    ASSERT_STREQ(Propose(target, unit), "Air mission at (6,3)");
    ASSERT_EQ(unit, 1);
    // another aircraft now stands first in the list
    ListPrepend(engine->airUnits, Counter(KitUnitItem(*engine, KitHelicopter0)));
    engine->pdata.fireLowValue = 0;
    engine->pdata.fireHighValue = 0;
    // These draws are for carrying out the mission; the 0.9 above was already used by the
    // proposal. The fighter now stands second in the list while the proposal still says place 1,
    // so going by place would fly the helicopter.
    random.Add({0.0, 0.0, 0.9, 0.5, 0.9});
    HexPositions seen;
    const CharString report = engine->AirOK(target, seen);
    EXPECT_STRNE(report, "Air strike mission cancelled");
    EXPECT_EQ(engine->airStrikes(6, 3), 12) << "the fighter's strength, not the helicopter's";
    EXPECT_EQ(ListCount(seen), 0);
}

TEST_F(AIAirTest, LostAircraftAndEmptiedHexesCancelTheMission) {
    struct Case {
        bool recon;
        bool loseAircraft;
        const char* report;
    };
    const Case cases[] = {
        {false, true, "Air strike mission cancelled"},
        {true, true, "Air recon mission cancelled"},
        {false, false, "Air strike mission cancelled"}, // the hex emptied
    };
    const int enemyNation = KitUnitItem(*engine, KitInfantry1)->nation;
    // Gives the reconnaissance row its target; the strike rows aim at the enemy stack in the same
    // hex.
    engine->objectives(6, 3).nation = enemyNation;
    for (const Case& c : cases) {
        // Both lists are emptied for each row, so that AddAir gives place 1 again and the hex
        // holds a single enemy.
        ListFreeAll(engine->airUnits);
        ListFreeAll(engine->stacks(6, 3));
        KitUnitItem(*engine, KitFighter0)->type = c.recon ? TypeRA : TypeFI;
        AddAir(KitFighter0);
        Enemy(6, 3);
        ScriptedRandom random{0.9};
        HexPair target;
        int unit = 0;
        ASSERT_STREQ(Propose(target, unit), "Air mission at (6,3)");
        // The change comes between proposal and execution: either the aircraft is gone or its
        // target is.
        if (c.loseAircraft)
            ListFreeAll(engine->airUnits);
        else
            ListFreeAll(engine->stacks(6, 3));
        HexPositions seen;
        EXPECT_STREQ(engine->AirOK(target, seen), c.report);
        // The script held one value, which the proposal's skip draw used, so a cancelled mission
        // must manage without any.
        EXPECT_EQ(random.Remaining(), 0u) << "nothing drawn for a cancelled mission";
        EXPECT_EQ(target.x, 6);
        ListFreeAll(seen);
    }
    // The last cancellation also dropped the proposal. A further call therefore finds nothing to
    // cancel and returns an empty text, not the cancelled message.
    HexPositions seen;
    HexPair target;
    EXPECT_STREQ(engine->AirOK(target, seen), "") << "no proposal";
}

} // namespace
