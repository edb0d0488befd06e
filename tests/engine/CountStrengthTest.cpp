// The numbers of the Count layer: movement allowance, action costs, strengths, defence, modifiers,
// random draws and the day tests.
#include "CompoundItem.h"
#include "Control.h"
#include "EngineKit.h"
#include "UnitItem.h"

#include <functional>
#include <string>

using namespace engine_test;

namespace {

// Checks the rule arithmetic of the engine by putting a counter or a hex into a known state and
// comparing the results with numbers worked out by hand. Most tests run a table of cases: take a
// counter from the kit, change flags, unit data or engine settings, then query the engine.
// Settings and unit data outlive a single case, so a test either rebuilds the engine, overwrites
// the values it changed, or relies on what the previous step left behind. Rules with a random part
// run under scripted draws, which fixes both the result and, where it is checked, the number of
// draws used.
class CountStrengthTest : public EngineFixture {
protected:
    // Builds a new counter on the kit's unit item. Flags, moved, strength and fatigue belong to
    // the counter, but the unit data is reached through a pointer, so edits to unit->morale or
    // unit->speed show up in other counters on the same item.
    Counter Fresh(int unitId) const { return Counter(KitUnitItem(*engine, unitId)); }
    // Replaces the engine and its kit, which drops changes to hour, condition, options, pdata and
    // unit items. Take counters again with Fresh afterwards, since older ones were made from the
    // previous engine's items.
    void Rebuild() {
        engine = std::make_unique<Control>();
        BuildKit(*engine);
    }
    // The engine log in the test's folder, so that warnings can be read back.
    std::string LogEngineToFolder() {
        // Call this before the code that should warn; a warning logged earlier does not go to this
        // path.
        const std::string path = folder / "engine.log";
        qx::SetLogPaths(folder / "error.log", path, "");
        return path;
    }
};

TEST_F(CountStrengthTest, MovementAllowanceTable) {
    // Armour: ARM TRK speed 10, morale 4 (6 x 10 = 60); infantry: INF FT speed 4, morale 4 (24).
    struct Case {
        const char* name;
        int unitId;
        std::function<void(Control&, Counter&)> setUp;
        int allowance;
    };
    const auto none = [](Control&, Counter&) {};
    // Both halves matter: the table expects a disrupted counter to keep its full 60 by day and to
    // drop to two thirds, 40, at night.
    const auto night = [](Control& e, Counter& c) {
        e.hour = 22;
        c.flags |= CounterDisrupted;
    };
    // Morale shifts the allowance less for infantry than for armour. Morale F leaves armour 70
    // percent (42 of 60) but infantry 80 percent (24 x 0.8 = 19.2, cut to 19); morale A gives 120
    // percent against 110 (26.4, cut to 26).
    const Case cases[] = {
        {"armour", KitArmour0, none, 60},
        {"infantry", KitInfantry0, none, 24},
        {"armour, morale F", KitArmour0, [](Control&, Counter& c) { c.unit->morale = 1; }, 42},
        {"infantry, morale F", KitInfantry0, [](Control&, Counter& c) { c.unit->morale = 1; }, 19},
        {"armour, morale E", KitArmour0, [](Control&, Counter& c) { c.unit->morale = 2; }, 48},
        {"infantry, morale E", KitInfantry0, [](Control&, Counter& c) { c.unit->morale = 2; }, 21},
        {"armour, morale D", KitArmour0, [](Control&, Counter& c) { c.unit->morale = 3; }, 54},
        {"armour, morale B", KitArmour0, [](Control&, Counter& c) { c.unit->morale = 5; }, 66},
        {"armour, morale A", KitArmour0, [](Control&, Counter& c) { c.unit->morale = 6; }, 72},
        {"infantry, morale A", KitInfantry0, [](Control&, Counter& c) { c.unit->morale = 6; }, 26},
        {"disrupted by day", KitArmour0, [](Control&, Counter& c) { c.flags |= CounterDisrupted; }, 60},
        {"disrupted at night", KitArmour0, night, 40},
        {"speed 7, morale F, disrupted at night, low on fuel", KitArmour0,
         [night](Control& e, Counter& c) {
             // Reductions build on one another: speed 7 gives 42, morale F leaves 29, disruption
             // at night 19, and low fuel halves that to 9. Fractions are dropped, not rounded.
             night(e, c);
             c.unit->speed = 7;
             c.unit->morale = 1;
             c.flags |= CounterLowFuel;
         },
         9},
        {"on foot, low on fuel", KitArmour0,
         [](Control&, Counter& c) { c.flags |= CounterOnFoot | CounterLowFuel; }, 24},
        {"rail, whatever else", KitArmour0,
         [night](Control& e, Counter& c) {
             // Rail movement has its own allowance, so night, disruption, morale, fuel and frost
             // are set together here to show that none of them changes the 40.
             night(e, c);
             c.unit->morale = 1;
             c.flags |= CounterRail | CounterLowFuel;
             e.condition = ConditionFrozen;
             e.pdata.frozenPenalty[0] = 50;
         },
         40},
        {"Frozen, penalty 50: vehicles stop", KitArmour0,
         [](Control& e, Counter&) {
             // The frost penalty counts double against vehicle movement: 50 takes the whole
             // allowance, and 25 in a later case takes half, 60 down to 30.
             e.condition = ConditionFrozen;
             e.pdata.frozenPenalty[0] = 50;
         },
         0},
        {"Frozen, penalty 50: infantry unaffected", KitInfantry0,
         [](Control& e, Counter&) {
             e.condition = ConditionFrozen;
             e.pdata.frozenPenalty[0] = 50;
         },
         24},
        {"Frozen, penalty 25", KitArmour0,
         [](Control& e, Counter&) {
             e.condition = ConditionFrozen;
             e.pdata.frozenPenalty[0] = 25;
         },
         30},
        {"Frozen, only the other side's penalty", KitArmour0,
         [](Control& e, Counter&) {
             // The penalty is stored by side. The counter belongs to side 0, so a value in slot 1
             // must leave it at 60.
             e.condition = ConditionFrozen;
             e.pdata.frozenPenalty[1] = 50;
         },
         60},
        {"Mud is not Frozen", KitArmour0,
         [](Control& e, Counter&) {
             e.condition = ConditionMud;
             e.pdata.frozenPenalty[0] = 50;
         },
         60},
        {"phased play", KitArmour0, [](Control& e, Counter&) { e.optionFlags |= OptionManualDefensiveFire; },
         40},
    };
    for (const Case& c : cases) {
        // The cases write to the engine and to the unit item, so without a rebuild a morale or
        // frost setting would leak into the next case.
        Rebuild();
        Counter counter = Fresh(c.unitId);
        c.setUp(*engine, counter);
        EXPECT_EQ(engine->MovementAllowance(counter), c.allowance) << c.name;
    }
}

// Direct fire costs a third of the full movement and indirect fire a half (43 / 2 = 21). In phased
// play the allowance is 40 instead of 60, yet the cost stays 20, now a half. The alternative
// indirect fire option takes the whole 43.
TEST_F(CountStrengthTest, FireCostTable) {
    struct Case {
        const char* name;
        int unitId;
        std::function<void(Control&, Counter&)> setUp;
        int fullMovement;
        int fireCost;
    };
    // A small allowance that makes rounding visible: the rail allowance comes out as twice the
    // setting, so 4 gives 8.
    const auto railOfEight = [](Control& e, Counter& c) {
        e.pdata.railAllowance = 4;
        c.flags |= CounterRail;
    };
    const Case cases[] = {
        {"armour", KitArmour0, [](Control&, Counter&) {}, 60, 20},
        {"armour, phased play", KitArmour0,
         [](Control& e, Counter&) { e.optionFlags |= OptionManualDefensiveFire; }, 40, 20},
        {"indirect fire", KitArtillery0, [](Control&, Counter&) {}, 43, 21},
        {"alternative indirect fire", KitArtillery0,
         [](Control& e, Counter&) { e.optionFlags |= OptionAltIndirectFire; }, 43, 43},
        {"allowance 8, moved 3", KitArmour0,
         [railOfEight](Control& e, Counter& c) {
             // A third of 8 is 2.67, and the cost depends on what has been spent: 3 after moving
             // 3, but 2 after moving 4 in the next case. The cost therefore cannot be worked out
             // from the allowance alone.
             railOfEight(e, c);
             c.moved = 3;
         },
         8, 3},
        {"allowance 8, moved 4", KitArmour0,
         [railOfEight](Control& e, Counter& c) {
             railOfEight(e, c);
             c.moved = 4;
         },
         8, 2},
        {"siege gun", KitArtillery0, [](Control&, Counter& c) { c.unit->type = TypeSG; }, 1, 1},
        {"immobile", KitArmour0, [](Control&, Counter& c) { c.unit->speed = 0; }, 3, 1},
        {"immobile indirect fire", KitArtillery0, [](Control&, Counter& c) { c.unit->speed = 0; }, 2, 1},
    };
    // A unit of speed 0 still gets a small allowance so that it can fire: 3 points for direct fire
    // or 2 for indirect, at 1 point a shot. A siege gun gets a single point and spends it on one
    // shot.
    for (const Case& c : cases) {
        Rebuild();
        Counter counter = Fresh(c.unitId);
        c.setUp(*engine, counter);
        EXPECT_EQ(engine->FullMovement(counter), c.fullMovement) << c.name;
        EXPECT_EQ(engine->FireCost(counter), c.fireCost) << c.name;
    }
    Rebuild();
    Counter warship = Fresh(KitArmour0);
    warship.unit->mobility = MobilityNAV;
    warship.unit->type = TypeDES;
    EXPECT_EQ(engine->FireCost(warship), engine->FullMovement(warship));
    // Guards the check above: if both values were 1, as for the siege gun, equality would not show
    // that a warship spends its whole allowance on firing.
    EXPECT_GT(engine->FireCost(warship), 1);
}

TEST_F(CountStrengthTest, ActionTravelAndFireAffordability) {
    Counter armour = Fresh(KitArmour0); // allowance 60
    EXPECT_EQ(engine->ActionCost(armour), 20);
    EXPECT_EQ(engine->AssaultCost(armour), 40);
    EXPECT_EQ(engine->TravelModeCost(armour), 20);
    // The exact limit: 40 spent plus a cost of 20 uses up the 60, so one more point rules out both
    // firing and changing travel mode.
    armour.moved = 40;
    EXPECT_TRUE(engine->CanStillFire(armour));
    EXPECT_TRUE(engine->CanAffordTravelChange(armour));
    armour.moved = 41;
    EXPECT_FALSE(engine->CanStillFire(armour));
    EXPECT_FALSE(engine->CanAffordTravelChange(armour));
    engine->optionFlags |= OptionManualDefensiveFire;
    EXPECT_TRUE(engine->CanStillFire(armour)) << "phased play fires in its own phase";
    EXPECT_EQ(engine->ActionCost(armour), 20) << "half of 40";
    // Phased play must be switched off again, or the costs below would be taken from the reduced
    // allowance.
    engine->optionFlags = 0;
    armour.flags |= CounterRail;
    EXPECT_EQ(engine->TravelModeCost(armour), 40) << "the whole rail allowance";

    // A towed anti-tank gun (AT MOT, speed 8, morale D: allowance 43) in travel mode.
    Counter gun = Fresh(KitAntiTank1);
    gun.flags |= CounterTravel;
    // A third of 43, cut to 14. While the gun is in travel mode, the combined cost is that of
    // leaving it rather than that of firing.
    EXPECT_EQ(engine->TravelModeCost(gun), 14);
    EXPECT_EQ(engine->FireOrTravelCost(gun), 14);
    // The limit is on points already spent: at most one travel cost, 14, in era 0. Era 1 adds the
    // fire cost of 14, which moves the limit to 28.
    gun.moved = 14;
    EXPECT_TRUE(engine->CanExitTravel(gun));
    gun.moved = 15;
    EXPECT_FALSE(engine->CanExitTravel(gun));
    SetTitleEra(1);
    gun.moved = 28;
    EXPECT_TRUE(engine->CanExitTravel(gun)) << "the modern era adds the fire cost";
    gun.moved = 29;
    EXPECT_FALSE(engine->CanExitTravel(gun));
    // With nothing spent the gun would pass either limit, so the refusal comes from era 2 alone.
    gun.moved = 0;
    SetTitleEra(2);
    EXPECT_FALSE(engine->CanExitTravel(gun));
    SetTitleEra(0);
    // A gun that is not in travel mode has nothing to leave, and its combined cost falls back to
    // the fire cost.
    gun.flags &= ~CounterTravel;
    EXPECT_FALSE(engine->CanExitTravel(gun));
    EXPECT_FALSE(engine->CanExitTravel(Fresh(KitArmour0)));
    EXPECT_EQ(engine->FireOrTravelCost(gun), engine->FireCost(gun));
}

TEST_F(CountStrengthTest, EffectiveStrengthCurve) {
    // "Infantry Strength" 70, "Infantry Effectiveness" 90; full strength 500.
    struct Case {
        int strength;
        int effective;
    };
    // The curve has two straight parts that meet at 70 percent strength, worth 90 percent effect.
    // At 400 of 500 (80 percent) the upper part gives 90 + 10 x 10 / 30 = 93.3 percent, so 466; at
    // 100 (20 percent) the lower part gives 20 x 90 / 70 = 25.7 percent, so 128.
    const Case cases[] = {{500, 500}, {400, 466}, {100, 128}, {0, 0}};
    Counter infantry = Fresh(KitInfantry1);
    for (const Case& c : cases) {
        infantry.strength = c.strength;
        EXPECT_EQ(engine->EffStrength(infantry), c.effective) << c.strength;
        EXPECT_EQ(engine->CombatStrength(infantry), c.effective) << c.strength;
    }
    EXPECT_EQ(engine->CombatStrength(Fresh(KitArmour0)), 300) << "30 tanks";
    // The curve works on the share of full strength, so a full strength of zero needs its own
    // answer instead of a division.
    infantry.unit->strength = 0;
    infantry.strength = 0;
    EXPECT_EQ(engine->EffStrength(infantry), 0) << "no full strength";
}

TEST_F(CountStrengthTest, AnInfantryStrengthOfZeroOrHundredLeavesStrengthAsItIsWithAWarning) {
    const std::string log = LogEngineToFolder();
    Counter infantry = Fresh(KitInfantry1);
    infantry.strength = 400;
    // At 0 or 100 one of the two parts of the curve has no width, so no slope can be worked out
    // for it. The value 100 comes twice to show that a repeat does not warn again.
    for (const int knee : {100, 100, 0}) {
        engine->pdata.infantryStrength = knee;
        EXPECT_EQ(engine->EffStrength(infantry), 400) << knee;
    }
    const std::string text = base_test::ReadText(log);
    EXPECT_NE(text.find("WARNING"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Infantry Strength\" of 100"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Infantry Strength\" of 0"), std::string::npos) << text;
    // Searches on from just past the first match, so a second warning for 100 would be found here.
    EXPECT_EQ(text.find("of 100", text.find("of 100") + 1), std::string::npos) << "warned once per value";
}

TEST_F(CountStrengthTest, CrowdingGrowsBeyondHalfTheStackingLimit) {
    // 600 men are still below half the limit of 1600, so there is no crowding yet.
    Place(*engine, KitInfantry0, 3, 3); // 600
    EXPECT_DOUBLE_EQ(engine->CrowdingFactor(3, 3), 1.0);
    Place(*engine, KitArmour0, 3, 3); // 300
    // The travel flag is what makes the helicopter count as flying and keeps it out of the hex
    // total.
    Place(*engine, KitHelicopter0, 3, 3).flags |= CounterTravel;
    EXPECT_DOUBLE_EQ(engine->CrowdingFactor(3, 3), 1.125)
        << "(900 - 800) x 2 / 1600; flying helicopters left out";
    const std::string log = LogEngineToFolder();
    // The limit is a divisor in the crowding formula, so a limit of zero must give the neutral
    // factor and a warning.
    engine->pdata.maxStacking = 0;
    EXPECT_DOUBLE_EQ(engine->CrowdingFactor(3, 3), 1.0);
    EXPECT_NE(base_test::ReadText(log).find("\"Max Stacking\" of 0"), std::string::npos);
}

TEST_F(CountStrengthTest, FortificationValues) {
    // Improved -10, Trench -20, Bunker -20, Pillbox -30 percent; Bunker Defense 20, Pillbox Defense 40.
    struct Case {
        const char* name;
        int flags;
        int improved, trench, bunker, redoubt, fort;
        int bunkerBonus, redoubtBonus, fortBonus;
    };
    // Vacated halves both the percentages and the bonuses, dropping fractions (-45 becomes -22).
    // The defend mark halves only the bonuses. With both set, the bunker bonus is halved twice, 20
    // to 5, while the redoubt and fort bonuses are halved once, to 20 and 30.
    const Case cases[] = {
        {"intact", 0, -10, -20, -20, -30, -45, 20, 40, 60},
        {"vacated", HexVacated, -5, -10, -10, -15, -22, 10, 20, 30},
        {"defended", HexDefendMark, -10, -20, -20, -30, -45, 10, 20, 30},
        {"vacated and defended", HexVacated | HexDefendMark, -5, -10, -10, -15, -22, 5, 20, 30},
    };
    for (const Case& c : cases) {
        // The engine is not rebuilt between cases, so flags from the previous case have to be
        // cleared first.
        engine->ClearHexFlag(3, 3, ~0);
        engine->SetHexFlag(3, 3, c.flags);
        EXPECT_EQ(engine->ImprovedPercent(3, 3), c.improved) << c.name;
        EXPECT_EQ(engine->TrenchPercent(3, 3), c.trench) << c.name;
        EXPECT_EQ(engine->BunkerPercent(3, 3), c.bunker) << c.name;
        EXPECT_EQ(engine->RedoubtPercent(3, 3), c.redoubt) << c.name;
        EXPECT_EQ(engine->FortPercent(3, 3), c.fort) << c.name;
        EXPECT_EQ(engine->BunkerBonus(3, 3), c.bunkerBonus) << c.name;
        EXPECT_EQ(engine->RedoubtBonus(3, 3), c.redoubtBonus) << c.name;
        EXPECT_EQ(engine->FortBonus(3, 3), c.fortBonus) << c.name;
    }
}

TEST_F(CountStrengthTest, DefenceWithWorksAndFrost) {
    const Counter infantry = Fresh(KitInfantry0); // defence 5
    const Counter armour = Fresh(KitArmour0);     // defence 10, cannot use cover
    for (const int x : {3, 2})                    // clear, town
        engine->SetHexFlag(x, 2, HexBunker | HexFort);
    // The bonuses of several works add up: 5 + 20 for the bunker + 60 for the fort. The last
    // argument set to true leaves the works out, and armour gets nothing from them. A pillbox adds
    // 40 more, which makes 125.
    EXPECT_EQ(engine->Defense(infantry, 3, 2, false), 85);
    EXPECT_EQ(engine->Defense(infantry, 3, 2, true), 5);
    EXPECT_EQ(engine->Defense(armour, 3, 2, false), 10);
    engine->SetHexFlag(3, 2, HexPillbox);
    EXPECT_EQ(engine->Defense(infantry, 3, 2, false), 125);
    engine->ClearHexFlag(3, 2, HexPillbox);

    Counter onTrucks = Fresh(KitInfantry0);
    onTrucks.unit->mobility = MobilityMOT;
    EXPECT_EQ(engine->Defense(onTrucks), engine->pdata.infantryDefenseFactor) << "dismounted";
    // The unit item is shared with the infantry counter above, so its mobility has to be put back
    // before the frost checks.
    onTrucks.unit->mobility = MobilityFT;

    engine->condition = ConditionFrozen;
    engine->pdata.frozenPenalty[0] = 50;
    // Half of 85 is 42.5, cut to 42. In the town only half the penalty applies, so 85 x 0.75 =
    // 63.75 gives 63.
    EXPECT_EQ(engine->Defense(infantry, 3, 2, false), 42);
    EXPECT_EQ(engine->Defense(infantry, 2, 2, false), 63) << "a town halves the penalty";
    EXPECT_DOUBLE_EQ(engine->FrozenHalfFactor(0), 0.75);
    EXPECT_DOUBLE_EQ(engine->FrozenHalfFactor(1), 1.0);
    EXPECT_DOUBLE_EQ(engine->FrozenHalfFactor(-1), 0.75) << "the side to move";
    engine->pdata.frozenPenalty[0] = 100;
    // A penalty of 100 would bring the bare defence of 5 down to 0, so this reaches the lower
    // bound.
    EXPECT_EQ(engine->Defense(infantry, 3, 2, true), 1) << "never below 1";
}

TEST_F(CountStrengthTest, FatigueAndQualityModifiers) {
    struct Case {
        int fatigue;
        int level;
        int modifier;
    };
    Counter infantry = Fresh(KitInfantry0);
    // The level stops at 2, but the modifier does not follow it all the way: 299 and 300 are both
    // level 2, yet the modifier doubles from -20 to -40.
    for (const Case& c : {Case{0, 0, 0}, Case{99, 0, 0}, Case{100, 1, -10}, Case{199, 1, -10},
                          Case{200, 2, -20}, Case{299, 2, -20}, Case{300, 2, -40}}) {
        infantry.fatigue = c.fatigue;
        EXPECT_EQ(Count::FatigueLevel(infantry), c.level) << c.fatigue;
        EXPECT_EQ(FatigueModifier(infantry), c.modifier) << c.fatigue;
    }
    engine->pdata.qualityFireMod = 0.55;
    // Indexed by morale, where 0 and 7 lie outside F to A and give no modifier. The setting of
    // 0.55 shows only above morale 4: 10 x 0.55 = 5.5 is cut to 5, and 20 x 0.55 gives 11. Below 4
    // the steps are a full 20.
    const int expected[] = {0, -60, -40, -20, 0, 5, 11, 0};
    for (int morale = 0; morale <= 7; ++morale) {
        infantry.unit->morale = morale;
        EXPECT_EQ(engine->QualityModifier(infantry), expected[morale]) << morale;
    }
    infantry.unit->morale = 1;
    // The sum of -60 for morale F and -40 for fatigue, which is still 300 from the last case of
    // the first loop.
    EXPECT_EQ(engine->FireModifier(infantry), -100);
}

TEST_F(CountStrengthTest, RandomRoundDrawsOnceAndRoundsUpByTheRemainder) {
    // 250 / 100 leaves a remainder of 50. A draw of 0.49 falls below it and rounds up to 3, while
    // 0.5 does not and gives 2. The exact 200 cannot round up even on 0.0, but it still uses a
    // draw, so the sequence of draws does not depend on the numbers.
    ScriptedRandom random({0.49, 0.5, 0.0});
    EXPECT_EQ(RandomRound(250, 100), 3);
    EXPECT_EQ(RandomRound(250, 100), 2);
    EXPECT_EQ(RandomRound(200, 100), 2);
    EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(CountStrengthTest, RecoveryAndFatigueRecoveryDraws) {
    Counter infantry = Fresh(KitInfantry0); // 600 men, morale 4
    infantry.strength = 500;
    {
        // The first draw sets the amount and the second rounds it. With 100 men lost, the range is
        // 101; 101 / 100 leaves a remainder of 1, which 0.005 falls below.
        ScriptedRandom random({0.5, 0.005});
        EXPECT_EQ(engine->RecoveryDraw(infantry), 2) << "101 / 100, rounded up";
    }
    {
        infantry.unit->morale = 6;
        engine->pdata.unitRecovery[0] = 3;
        // 303 / 100 leaves a remainder of 3, far below the second draw of 0.9, so the result stays
        // at 3.
        ScriptedRandom random({0.25, 0.9});
        EXPECT_EQ(engine->RecoveryDraw(infantry), 3) << "0.25 x 2 x 2 x 3 x 101 = 303";
    }
    struct Case {
        const char* name;
        int hour;
        bool higher;
        int fatigue;
        int draw;
    };
    // By day the optional rule starts at 31 and loses 10 for each fatigue level, so at level 2 it
    // gives no more than the standard rule's 11.
    const Case cases[] = {
        {"day", 8, false, 0, 11},
        {"night", 22, false, 0, 21},
        {"higher, level 0", 8, true, 0, 31},
        {"higher, level 1", 8, true, 150, 21},
        {"higher, level 2", 8, true, 250, 11},
    };
    for (const Case& c : cases) {
        engine->hour = c.hour;
        engine->optionFlags = c.higher ? static_cast<int>(OptionHigherFatigueRecovery) : 0;
        infantry.fatigue = c.fatigue;
        ScriptedRandom random({0.5});
        EXPECT_EQ(engine->FatigueRecoveryDraw(infantry), c.draw) << c.name;
    }
}

// The recovery draw by morale: 0.25, 0.5, 0.75, 1, 1.5 and 2 for morale F to A, 1 for anything else.
// 600 men all lost, "Unit Recovery" 100, a first draw of one half: the factor x 601.
TEST_F(CountStrengthTest, RecoveryDrawByMorale) {
    Counter infantry = Fresh(KitInfantry0);
    infantry.strength = 0;
    engine->pdata.unitRecovery[0] = 100;
    const int expected[] = {601, 150, 300, 450, 601, 901, 1202, 601};
    for (int morale = 0; morale <= 7; ++morale) {
        infantry.unit->morale = morale;
        // The high second draw keeps fractions such as 150.25 or 450.75 from rounding up, so the
        // table holds whole parts only.
        ScriptedRandom random({0.5, 0.999});
        EXPECT_EQ(engine->RecoveryDraw(infantry), expected[morale]) << morale;
    }
}

TEST_F(CountStrengthTest, ReplacementDrawFollowsFormationValueCommandAndSupply) {
    const Counter infantry = Fresh(KitInfantry0); // 600 men, side 0
    {
        // Without a formation value the result is settled before any random number is needed,
        // hence the empty script.
        ScriptedRandom noDraws;
        EXPECT_EQ(engine->ReplacementDraw(infantry, 100), 0) << "no formation carries a value";
    }
    static_cast<CompoundItem*>(KitItem(*engine, KitArmy0))->formationValue = 3;
    {
        ScriptedRandom random({0.5, 0.99});
        EXPECT_EQ(engine->ReplacementDraw(infantry, 100), 18) << "the army's value: 0.5 x 2 x 3 x 600";
    }
    // The division's value now takes the place of the army's 3 instead of adding to it: 0.5 x 2 x
    // 2 x 600 / 100 = 12 at full supply.
    static_cast<CompoundItem*>(KitItem(*engine, KitDivision0))->formationValue = 2;
    struct Case {
        const char* name;
        int supply;
        bool outOfCommand;
        int era;
        int draws;
        int replaced;
    };
    // Supply 45 halves the 12, and being out of command quarters it to 3. When nothing can be
    // replaced, the first draw is still used but the rounding draw is skipped, which the draw
    // count checks.
    const Case cases[] = {
        {"full supply", 100, false, 0, 2, 12},  {"supply 70", 70, false, 0, 2, 12},
        {"supply 45", 45, false, 0, 2, 6},      {"supply 19", 19, false, 0, 1, 0},
        {"out of command", 100, true, 0, 2, 3}, {"out of command, First World War", 100, true, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SetTitleEra(c.era);
        // A copy, so that the out of command flag does not carry over into later cases.
        Counter counter = infantry;
        if (c.outOfCommand)
            counter.flags |= CounterOutOfCommand;
        ScriptedRandom random({0.5, 0.99});
        EXPECT_EQ(engine->ReplacementDraw(counter, c.supply), c.replaced) << c.name;
        EXPECT_EQ(random.Remaining(), 2u - c.draws) << c.name;
    }
}

TEST_F(CountStrengthTest, DayDawnAndDuskTurns) {
    // Dawn 4, Dusk 18, Night Delta 4.
    struct Case {
        int hour;
        bool hasDawnDusk;
        bool day, dawn, dusk, newDay;
    };
    // With dawn and dusk turns, hour 18 is dusk and still counts as day; without them it is
    // already night, while hour 4 is day either way. Of the night hours, 3 starts a new day
    // because four more hours carry it past dawn at 4, whereas 19 does not get that far.
    const Case cases[] = {
        {3, true, false, false, false, true},    {4, true, true, true, false, false},
        {17, true, true, false, false, false},   {18, true, true, false, true, false},
        {19, true, false, false, false, false},  {4, false, true, false, false, false},
        {18, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        engine->hour = c.hour;
        engine->pdata.hasDawnDusk = c.hasDawnDusk;
        const std::string name =
            std::to_string(c.hour) + (c.hasDawnDusk ? " with" : " without") + " dawn and dusk";
        EXPECT_EQ(engine->IsDayTurn(), c.day) << name;
        EXPECT_EQ(engine->IsDawnTurn(), c.dawn) << name;
        EXPECT_EQ(engine->IsDuskTurn(), c.dusk) << name;
        EXPECT_EQ(engine->IsNewDayTurn(), c.newDay) << name;
    }
}

} // namespace
