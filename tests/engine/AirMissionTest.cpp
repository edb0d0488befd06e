// Air missions: availability, strike checks, bombing scatter, strikes and their tally, reconnaissance,
// interdiction, interception and anti-aircraft fire. Every draw is scripted.
#include "AirMine.h"
#include "MoveSupport.h"

#include <cmath>
#include <string>

namespace {

using namespace move_test;

class AirMissionTest : public MoveFixture {
protected:
    void SetUp() override {
        MoveFixture::SetUp();
        Pdata& p = engine->pdata;
        std::fill(std::begin(p.terrainCombatModifiers), std::end(p.terrainCombatModifiers), 0);
        p.fireLowValue = 100;
        p.fireHighValue = 100;
        engine->advantage = 0;
        engine->side = 0;
        engine->hour = 12;
        engine->visibility = 5;
    }

    // Appends an air counter of the unit; its 1-based index.
    int AddAir(int unitId) {
        ListAppend(engine->airUnits, Counter(KitUnitItem(*engine, unitId)));
        return ListCount(engine->airUnits);
    }
};

TEST_F(AirMissionTest, CallingAirSupport) {
    EXPECT_STREQ(engine->AirMissionCmd(), "No air units are currently available");
    const int fighter = AddAir(KitFighter0);
    EXPECT_STREQ(engine->AirMissionCmd(), "");
    engine->AirCounter(fighter)->flags |= CounterNotReady;
    EXPECT_STREQ(engine->AirMissionCmd(), "No air units are currently available");
    engine->visibility = 1;
    EXPECT_STREQ(engine->AirMissionCmd(), "Weather prevents air support");
    engine->visibility = 5;
    engine->optionFlags |= OptionManualDefensiveFire;
    EXPECT_STREQ(engine->AirMissionCmd(), "Can only call air strike in Offensive Fire Phase");
}

TEST_F(AirMissionTest, NightCapableUnitsFlyOnlyByNightOutsideTheModernEra) {
    UnitItem& unit = *KitUnitItem(*engine, KitFighter0);
    unit.flags |= 0x100;
    EXPECT_FALSE(engine->CanFlyNow(unit));
    SetTitleEra(1);
    EXPECT_TRUE(engine->CanFlyNow(unit));
    SetTitleEra(0);
    engine->hour = 0;
    EXPECT_TRUE(engine->CanFlyNow(unit));
    unit.flags &= ~0x100u;
    EXPECT_FALSE(engine->CanFlyNow(unit));
}

TEST_F(AirMissionTest, HeavyBombersIgnoreTheStrikeLimitAndLeaveTheTallyAlone) {
    engine->optionFlags |= OptionIndirectFireByMap;
    const int fighter = AddAir(KitFighter0);
    Place(*engine, KitInfantry1, 4, 4);
    engine->pdata.airStrikeLimit[0] = 12;
    int x = 4;
    int y = 4;
    EXPECT_STREQ(engine->StrikeCmd(fighter, x, y), "");
    // a strike that hurts nobody still counts
    engine->pdata.fireLowValue = 0;
    engine->pdata.fireHighValue = 0;
    ScriptedRandom random{0.0, 0.9, 0.5, 0.9};
    engine->testMode = true;
    EXPECT_STREQ(engine->AirStrike(fighter, 4, 4, 1), "No Effect");
    EXPECT_EQ(engine->airStrikes(4, 4), 12);
    EXPECT_STREQ(engine->StrikeCmd(fighter, x, y), "Air strike limit has been exceeded in given hex");

    KitUnitItem(*engine, KitFighter0)->type = TypeHBO;
    random.Add({0.99}); // no drift
    EXPECT_STREQ(engine->StrikeCmd(fighter, x, y), "");
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 4);
    random.Add({0.0, 0.9, 0.5, 0.9});
    engine->AirStrike(fighter, 4, 4, 1);
    EXPECT_EQ(engine->airStrikes(4, 4), 12);
    EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(AirMissionTest, StrikeChecks) {
    const int fighter = AddAir(KitFighter0);
    Place(*engine, KitInfantry0, 4, 4);
    Place(*engine, KitInfantry1, 4, 1);
    engine->visibility = 2;
    int x = 4;
    int y = 1;
    EXPECT_STREQ(engine->StrikeCmd(fighter, x, y), "Cannot call air strike on unspotted unit");
    engine->optionFlags |= OptionIndirectFireByMap;
    x = 4;
    y = 4;
    EXPECT_STREQ(engine->StrikeCmd(fighter, x, y), "Cannot call air strike on own units");
    engine->groundFlags |= GroundStorm;
    EXPECT_STREQ(engine->StrikeCmd(fighter, x, y), "Air unit cannot fly under given day/night conditions");
}

TEST_F(AirMissionTest, ScatterDriftsUpToTheRangeWithHalvingChances) {
    engine->pdata.bombingScatterProb = 50;
    struct Case {
        std::initializer_list<double> draws;
        int rowsMoved;
    };
    // Each drift draws once for the roll and once per neighbour; the first neighbour (Up) is kept.
    const Case cases[] = {
        {{0.5}, 0},
        {{0.49, 0.0, 0.99, 0.99, 0.99, 0.99, 0.99, 0.5}, 1},
        {{0.49, 0.0, 0.99, 0.99, 0.99, 0.99, 0.99, 0.49, 0.0, 0.99, 0.99, 0.99, 0.99, 0.99}, 2},
    };
    for (const Case& c : cases) {
        ScriptedRandom random(c.draws);
        int x = 4;
        int y = 4;
        engine->ScatterTarget(x, y, AirMine::ScatterRange());
        EXPECT_EQ(x, 4);
        EXPECT_EQ(y, 4 - c.rowsMoved);
        EXPECT_EQ(random.Remaining(), 0u);
    }
}

TEST_F(AirMissionTest, ReconNeverLowersASpottedHex) {
    const int fighter = AddAir(KitFighter0);
    Place(*engine, KitInfantry1, 4, 3);
    Place(*engine, KitInfantry1, 4, 5);
    engine->spotted[0](4, 3) = 1;
    // strength 12: 12 / 15 = 0.8 at the centre, 0.8 / 1.5 one hex away; morale 4
    ScriptedRandom random{0.5, 0.5};
    HexPositions seen;
    engine->AirRecon(fighter, 4, 4, seen);
    EXPECT_EQ(engine->spotted[0](4, 3), 1);
    EXPECT_EQ(engine->spotted[0](4, 5), 2);
    EXPECT_EQ(ListCount(seen), 1);
    EXPECT_TRUE(engine->HexFlag(4, 5, HexSpotted));
    EXPECT_FALSE(engine->HexFlag(4, 3, HexSpotted));
    ListFreeAll(seen);
}

// The reconnaissance chance of an aircraft by its morale: strength 3 over 3 + 3 at the centre hex is
// one half, times 0.4, 0.6, 0.8, 1, 1.25 and 1.5 for morale F to A (1 for anything else). A draw just
// under half the chance finds the hex outright, just under the chance partly, just over it not at all.
TEST_F(AirMissionTest, ReconRollByMorale) {
    const int fighter = AddAir(KitFighter0);
    Counter& air = ListNodeAt(engine->airUnits, fighter)->value;
    air.strength = 3;
    const double factors[] = {1.0, 0.4, 0.6, 0.8, 1.0, 1.25, 1.5, 1.0};
    for (int morale = 0; morale <= 7; ++morale) {
        SCOPED_TRACE(morale);
        air.unit->morale = morale;
        const double chance = 0.5 * factors[morale];
        ScriptedRandom random{chance / 2 - 1e-9, chance / 2 + 1e-9, chance - 1e-9, chance + 1e-9};
        EXPECT_EQ(engine->ReconRoll(air, 4, 4, 4, 4), 1);
        EXPECT_EQ(engine->ReconRoll(air, 4, 4, 4, 4), 2);
        EXPECT_EQ(engine->ReconRoll(air, 4, 4, 4, 4), 2);
        EXPECT_EQ(engine->ReconRoll(air, 4, 4, 4, 4), 0);
    }
}

// The same morale factors for a ground unit spotting one hex away.
TEST_F(AirMissionTest, ReconChanceOfAGroundUnitByMorale) {
    Counter& scouts = Place(*engine, KitInfantry0, 4, 4);
    scouts.unit->flags |= UnitUAV; // no line of sight needed
    const double factors[] = {1.0, 0.4, 0.6, 0.8, 1.0, 1.25, 1.5, 1.0};
    for (int morale = 0; morale <= 7; ++morale) {
        SCOPED_TRACE(morale);
        scouts.unit->morale = morale;
        double c = std::floor(Count::StackingPoints(scouts) * (engine->FireModifier(scouts) + 100) / 100.0);
        c = c / (c + 100);
        const double chance = c * factors[morale];
        ScriptedRandom random{chance / 2 - 1e-9, chance / 2 + 1e-9, chance - 1e-9, chance + 1e-9};
        EXPECT_EQ(engine->ReconChance(scouts, 4, 4, 4, 3), 1);
        EXPECT_EQ(engine->ReconChance(scouts, 4, 4, 4, 3), 2);
        EXPECT_EQ(engine->ReconChance(scouts, 4, 4, 4, 3), 2);
        EXPECT_EQ(engine->ReconChance(scouts, 4, 4, 4, 3), 0);
    }
}

// An aircraft with the halving flag meets half the interception chance outside the modern era; a draw
// between the half and the whole tells the two apart.
TEST_F(AirMissionTest, InterceptionHalvedForFlaggedAircraft) {
    engine->pdata.airInterception[1] = 40;
    engine->pdata.samIntercept[1] = 0;
    struct Row {
        int era;
        bool flagged;
        bool intercepted;
    };
    const Row rows[] = {{0, false, true}, {0, true, false}, {1, true, true}, {2, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "era " << row.era << (row.flagged ? " flagged" : ""));
        SetTitleEra(row.era);
        bool byAircraft = false;
        ScriptedRandom random{0.3, 0.99};
        EXPECT_EQ(engine->Intercepted(byAircraft, 4, 4, row.flagged), row.intercepted);
        EXPECT_EQ(byAircraft, row.intercepted);
    }
}

TEST_F(AirMissionTest, InterceptionByAircraftThenSAM) {
    engine->pdata.airInterception[1] = 40;
    engine->pdata.samIntercept[1] = 50;
    bool byAircraft = false;
    ScriptedRandom random{0.3};
    EXPECT_TRUE(engine->Intercepted(byAircraft, 4, 4, false));
    EXPECT_TRUE(byAircraft);
    // no enemy site on the map: the SAM roll is still made
    EXPECT_TRUE(engine->HexInSAMCover(4, 4, 1));
    random.Add({0.5, 0.4});
    EXPECT_TRUE(engine->Intercepted(byAircraft, 4, 4, false));
    EXPECT_FALSE(byAircraft);
    engine->samSites(8, 7).side = 1;
    engine->samSites(8, 7).value = 2;
    EXPECT_FALSE(engine->HexInSAMCover(4, 4, 1));
    EXPECT_TRUE(engine->HexInSAMCover(7, 6, 1));
    Place(*engine, KitInfantry0, 8, 7);
    EXPECT_FALSE(engine->HexInSAMCover(7, 6, 1));
}

TEST_F(AirMissionTest, InterdictionRollAndStrike) {
    const int fighter = AddAir(KitFighter0);
    engine->side = 1;
    Counter& column = Place(*engine, KitInfantry1, 4, 4);
    column.flags |= CounterTravel;
    column.strength = 400;
    engine->pdata.airInterdiction[0] = 50;
    engine->pdata.maxStacking = 1000;
    // 50 x 400 / (1000 x 100) = 0.2; one draw picks the air unit
    ScriptedRandom random{0.0, 0.19};
    EXPECT_TRUE(engine->InterdictionRoll(4, 4));
    EXPECT_TRUE(engine->interdictionMark);
    random.Add({0.0, 0.21});
    engine->interdictionMark = false;
    EXPECT_FALSE(engine->InterdictionRoll(4, 4));

    engine->pdata.maxStacking = 0;
    random.Add({0.0});
    EXPECT_FALSE(engine->InterdictionRoll(4, 4));
    EXPECT_EQ(random.Remaining(), 0u);

    engine->interdictionMark = true;
    engine->pdata.interdictionEffect = 50;
    // target and air choice, loss draws, fatigue, the morale threshold met but the die passes, the
    // second threshold met and a half-allowance draw of 0.5 costs a quarter of the allowance, then the
    // wipe-out draw
    random.Add({0.0, 0.0, 0.0, 0.5, 0.5, 0.99, 0.0, 0.5, 0.5, 0.5});
    const int allowance = engine->MovementAllowance(column);
    const CharString report = engine->Interdiction(4, 4);
    EXPECT_FALSE(engine->interdictionMark);
    EXPECT_NE(std::string(report).find("Target unit: "), std::string::npos) << report;
    EXPECT_EQ(column.moved, static_cast<int>(0.5 * allowance * 0.5));
    EXPECT_EQ(fighter, 1);
}

TEST_F(AirMissionTest, AntiAircraftValue) {
    Counter& panzers = Place(*engine, KitArmour1, 4, 2);
    panzers.unit->aaAttack = 3;
    Counter& helicopter = Place(*engine, KitHelicopter0, 4, 4);
    helicopter.flags |= CounterTravel;
    // 3 x 200 points / (2 x 2 + 1) / defence 2
    EXPECT_EQ(engine->AAFireValue(panzers, 4, 2, helicopter, 4, 4), 60);
    helicopter.unit->flags |= 0x40;
    EXPECT_EQ(engine->AAFireValue(panzers, 4, 2, helicopter, 4, 4), 30);
    panzers.flags |= CounterDisrupted;
    EXPECT_EQ(engine->AAFireValue(panzers, 4, 2, helicopter, 4, 4), 15);
    panzers.strength = 1;
    EXPECT_EQ(engine->AAFireValue(panzers, 4, 2, helicopter, 4, 4), 1);
}

TEST_F(AirMissionTest, AntiAircraftFireMarksTheFirer) {
    Counter& panzers = Place(*engine, KitArmour1, 4, 2);
    panzers.unit->aaAttack = 3;
    Counter& helicopter = Place(*engine, KitHelicopter0, 4, 4);
    helicopter.flags |= CounterTravel;
    engine->testMode = true;
    // value 60, a tenth drawn: 6 tenths of a vehicle, rounded up by the 0.5 draw
    ScriptedRandom random{0.0, 0.5, 0.5, 0.5, 0.99};
    EXPECT_STREQ(engine->AAFire(4, 2, 1, 4, 4, helicopter), "1 Vehicle");
    EXPECT_TRUE(panzers.workFlags & WorkAAFired);
}

// A fatigue factor near the limits of a real from the file: the helicopter's tenfold fatigue stops at the
// top of the scale, never wrapping round to a loss of fatigue.
TEST_F(AirMissionTest, AntiAircraftFireAtTheLargestFatigueFactorTiresTheHelicopterOut) {
    Counter& panzers = Place(*engine, KitArmour1, 4, 2);
    panzers.unit->aaAttack = 3;
    Counter& helicopter = Place(*engine, KitHelicopter0, 4, 4);
    helicopter.flags |= CounterTravel;
    engine->pdata.maxFatigueFactor = 1e300;
    engine->testMode = true;
    ScriptedRandom random{0.0, 0.5, 0.5, 0.5, 0.99};
    engine->AAFire(4, 2, 1, 4, 4, helicopter);
    EXPECT_EQ(helicopter.fatigue, Counter::MaxFatigue);
}

} // namespace
