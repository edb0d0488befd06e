// Fire resolution: fire values and their guards against parameters that would divide by zero, result
// classification and texts, retreat, rubble, special weapons and bridge damage. Every draw is scripted.
#include "MoveSupport.h"

#include <climits>
#include <functional>
#include <string>

namespace {

using namespace move_test;

class TargetTest : public MoveFixture {
protected:
    void SetUp() override {
        MoveFixture::SetUp();
        Prepare();
    }

    // Neutral ground and loss draws of a tenth of the fire value, side 0 to move.
    void Prepare() {
        Pdata& p = engine->pdata;
        std::fill(std::begin(p.terrainCombatModifiers), std::end(p.terrainCombatModifiers), 0);
        std::fill(std::begin(p.hexSideCombatModifiers), std::end(p.hexSideCombatModifiers), 0);
        p.fireLowValue = 100; // a tenth of the fire value, whatever the first draw
        p.fireHighValue = 100;
        p.moraleCheckMultiplier = 10;
        engine->advantage = 0;
        engine->side = 0;
    }

    // The tanks at (3, 6) firing at soft range 3, the grenadiers (defence 5) at the given hex.
    int TankValue(int x2, int y2) {
        Counter& tanks = *engine->TopCounter(3, 6);
        const Counter& target = *engine->TopCounter(x2, y2);
        return engine->FireValue(tanks, 3, 6, target, x2, y2, HexDistance(3, 6, x2, y2), true);
    }
};

TEST_F(TargetTest, RangeDividesTheValueFromRangeTwoOn) {
    Counter& tanks = Place(*engine, KitArmour0, 3, 6);
    tanks.unit->softRange = 3;
    Place(*engine, KitInfantry1, 3, 5);
    Place(*engine, KitInfantry1, 3, 3);
    engine->pdata.rangeEffectModifier = 1.5;
    // 8 soft attack x 300 stacking points / defence 5
    EXPECT_EQ(TankValue(3, 5), 480);
    EXPECT_EQ(TankValue(3, 3), 240); // divided by (1.5 - 1) x 2 + 1 = 2
    // Below 1 the divisor would reach 0 or turn negative: no effect
    engine->pdata.rangeEffectModifier = 0.5;
    EXPECT_EQ(TankValue(3, 3), 480);
    // Out of range
    tanks.unit->softRange = 2;
    EXPECT_EQ(TankValue(3, 3), 0);
}

TEST_F(TargetTest, HardAttackAgainstDefence) {
    Counter& tanks = Place(*engine, KitArmour0, 3, 6);
    Counter& panzers = Place(*engine, KitArmour1, 3, 5);
    tanks.unit->hardAttack = 10;
    panzers.unit->defence = 40;
    // 10 x 300 / 40 = 75, then a quarter: J = 0.25
    EXPECT_EQ(TankValue(3, 5), 18);
    tanks.unit->hardAttack = 40;
    panzers.unit->defence = 10;
    // 40 x 300 / 10 = 1200, then over the square root of J = 4
    EXPECT_EQ(TankValue(3, 5), 600);
}

// Each state of the firer, the target and the weather halves, quarters or scales the tanks' value of
// 8 soft attack x 300 / defence 5 = 480 at range 1 once.
TEST_F(TargetTest, FireValueFactorsOneAtATime) {
    Counter& tanks = Place(*engine, KitArmour0, 3, 6);
    Counter& target = Place(*engine, KitInfantry1, 3, 5);
    engine->pdata.stockpiledFire[0] = 150;
    struct Row {
        const char* name;
        uint32_t firerFlags;
        uint32_t firerFlags2;
        uint32_t targetFlags;
        bool storm;
        int expected;
    };
    const Row rows[] = {
        {"plain", 0, 0, 0, false, 480},
        {"disrupted firer", CounterDisrupted, 0, 0, false, 240},
        {"digging in", CounterDiggingIn, 0, 0, false, 240},
        {"low on ammunition", CounterLowAmmo, 0, 0, false, 240},
        {"disrupted and low on ammunition", CounterDisrupted | CounterLowAmmo, 0, 0, false, 120},
        {"stockpiled", CounterStockpiled, 0, 0, false, 720},
        {"broken firer: nothing, shown as 1", CounterBroken, 0, 0, false, 1},
        {"patrolling", 0, CounterPatrolling, 0, false, 360},
        {"broken target", 0, 0, CounterBroken, false, 240},
        {"storm", 0, 0, 0, true, 240},
        {"storm and a disrupted firer", CounterDisrupted, 0, 0, true, 120},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tanks.flags = row.firerFlags;
        tanks.flags2 = row.firerFlags2;
        target.flags = row.targetFlags;
        engine->groundFlags = row.storm ? uint32_t{GroundStorm} : 0u;
        EXPECT_EQ(TankValue(3, 5), row.expected);
    }
}

// The same 480 under the firer's mobility, mode and play: the doublings and halvings of its own kind.
TEST_F(TargetTest, FireValueByTheFirersKindAndMode) {
    struct Row {
        const char* name;
        std::function<void(Control&, Counter& firer)> change;
        int expected;
    };
    const Row rows[] = {
        {"plain", [](Control&, Counter&) {}, 480},
        {"travel mode", [](Control&, Counter& c) { c.flags |= CounterTravel; }, 240},
        {"a ship", [](Control&, Counter& c) { c.unit->mobility = MobilityNAV; }, 960},
        {"unmoved in phased play",
         [](Control& e, Counter&) {
             e.optionFlags |= OptionManualDefensiveFire;
             e.phase = OffensiveFirePhase;
         },
         960},
        {"moved in phased play",
         [](Control& e, Counter& c) {
             e.optionFlags |= OptionManualDefensiveFire;
             e.phase = OffensiveFirePhase;
             c.moved = 1;
         },
         480},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine = std::make_unique<Control>();
        BuildKit(*engine);
        UseKitMoveCosts(engine->pdata);
        Prepare();
        Counter& tanks = Place(*engine, KitArmour0, 3, 6);
        Place(*engine, KitInfantry1, 3, 5);
        row.change(*engine, tanks);
        EXPECT_EQ(TankValue(3, 5), row.expected);
    }
}

// A siege gun multiplies the value the same tanks would have by 50 at a pillbox or fort and by 10 at a
// bunker; the works change the target's defence alike for both.
TEST_F(TargetTest, SiegeGunsAgainstWorks) {
    struct Row {
        const char* name;
        int works;
        int factor;
    };
    const Row rows[] = {{"open", 0, 1},
                        {"trench", HexTrench, 1},
                        {"bunker", HexBunker, 10},
                        {"pillbox", HexPillbox, 50},
                        {"fort", HexFort, 50},
                        {"fort and bunker", HexFort | HexBunker, 50}};
    Counter& tanks = Place(*engine, KitArmour0, 3, 6);
    Place(*engine, KitInfantry1, 3, 5);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine->ClearHexFlag(3, 5, ~0);
        engine->SetHexFlag(3, 5, row.works);
        tanks.unit->type = TypeARM;
        const int plain = TankValue(3, 5);
        tanks.unit->type = TypeSG;
        const int siege = TankValue(3, 5);
        EXPECT_GE(siege, plain * row.factor);
        EXPECT_LT(siege, (plain + 1) * row.factor);
    }
    tanks.unit->type = TypeARM;
}

// The factor of a whole-stack fire by the target's echelon and the units combined into it.
TEST_F(TargetTest, WholeStackFactorByEchelonAndAttachedUnits) {
    struct Row {
        int echelon;
        int attached;
        double factor;
    };
    const Row rows[] = {
        {EchelonC, 1, 2.5}, {EchelonC, 2, 2.0}, {EchelonC, 3, 2.0}, {EchelonC, 0, 4.0},
        {EchelonP, 0, 4.0}, {EchelonP, 2, 4.0}, {EchelonB, 0, 2.0}, {EchelonB, 1, 2.0},
    };
    Counter& target = Place(*engine, KitInfantry1, 3, 5);
    for (const Row& row : rows) {
        target.unit->echelon = row.echelon;
        ListFreeAll(target.attached);
        for (int i = 0; i < row.attached; ++i)
            ListAppend(target.attached, KitUnitItem(*engine, KitArmour1));
        EXPECT_DOUBLE_EQ(Target::WholeStackFactor(target), row.factor)
            << "echelon " << row.echelon << " attached " << row.attached;
    }
    ListFreeAll(target.attached);
}

// A helicopter in flight is fired at with the anti-aircraft value, three times over while it moves;
// an aircraft firing at it has no value at all.
TEST_F(TargetTest, MovingHelicoptersTakeTripleFire) {
    Counter& tanks = Place(*engine, KitArmour0, 3, 6);
    tanks.unit->aaAttack = 4;
    Counter& helicopter = Place(*engine, KitHelicopter0, 3, 5);
    helicopter.flags |= CounterTravel;
    const int still = TankValue(3, 5);
    ASSERT_GT(still, 1);
    helicopter.workFlags |= WorkMoveMark;
    EXPECT_EQ(TankValue(3, 5), 3 * still);
    Counter& fighter = Place(*engine, KitFighter0, 3, 7);
    EXPECT_EQ(engine->FireValue(fighter, 3, 7, helicopter, 3, 5, 2, true), 1) << "nothing, shown as 1";
}

// Indirect fire needs eyes on the target: a hex spotted this turn or a spotter of the gun's command
// within visibility gives the whole value, a spotter out of command half, nobody a quarter.
TEST_F(TargetTest, IndirectFireByItsObserver) {
    engine->visibility = 2;
    Counter& guns = Place(*engine, KitArtillery0, 3, 7);
    const Counter& target = Place(*engine, KitInfantry1, 3, 3);
    const auto value = [&] { return engine->FireValue(guns, 3, 7, target, 3, 3, 4, true); };
    engine->SetHexFlag(3, 3, HexSpotted);
    const int observed = value();
    ASSERT_GE(observed, 8);
    ASSERT_EQ(observed % 4, 0);
    engine->hexFlags(3, 3) = 0;
    EXPECT_EQ(value(), observed / 4) << "nobody within visibility";
    Counter& spotter = Place(*engine, KitInfantry0, 3, 4);
    EXPECT_EQ(value(), observed);
    spotter.flags |= CounterOutOfCommand;
    EXPECT_EQ(value(), observed / 2);
}

TEST_F(TargetTest, TinyValuesBecomeOne) {
    Counter& infantry = Place(*engine, KitInfantry0, 3, 6);
    infantry.strength = 1;
    Counter& target = Place(*engine, KitInfantry1, 3, 5);
    target.unit->defence = 100;
    EXPECT_EQ(engine->FireValue(infantry, 3, 6, target, 3, 5, 1, true), 1);
}

TEST_F(TargetTest, StackRulesIgnoreAMaxStackingThatWouldDivideByZero) {
    Place(*engine, KitArmour0, 3, 6);
    Place(*engine, KitInfantry1, 3, 5);
    const int plain = TankValue(3, 5);
    engine->optionFlags |= OptionAltDirectFire;
    engine->pdata.maxStacking = 0;
    EXPECT_EQ(TankValue(3, 5), plain);

    Counter& guns = Place(*engine, KitArtillery0, 3, 7);
    const Counter& target = *engine->TopCounter(3, 5);
    engine->optionFlags = 0;
    const int indirect = engine->FireValue(guns, 3, 7, target, 3, 5, 2, true);
    engine->optionFlags = OptionAltIndirectFire;
    engine->pdata.maxStacking = 1; // integer half is 0
    EXPECT_EQ(engine->FireValue(guns, 3, 7, target, 3, 5, 2, true), 2 * indirect);
}

TEST_F(TargetTest, FirerModifierAddsQualityAndHeight) {
    Counter& tanks = Place(*engine, KitArmour0, 3, 6);
    const Counter& target = Place(*engine, KitInfantry1, 3, 5);
    engine->pdata.qualityFireMod = 1.5;
    engine->pdata.elevationModifier = 10;
    tanks.unit->morale = 5;
    EXPECT_EQ(engine->FirerModifier(tanks, 3, 6, target, 3, 5), 15);
    engine->HexAt(3, 5).level = 2;
    EXPECT_EQ(engine->FirerModifier(tanks, 3, 6, target, 3, 5), 35);
    tanks.unit->morale = 1;
    tanks.fatigue = Counter::MaxFatigue;
    EXPECT_EQ(engine->FirerModifier(tanks, 3, 6, target, 3, 5), -60 - 40 + 20);
}

// Each hexside feature under each ground condition, on the target's side facing the firer, with a
// distinct modifier per feature: snow hides trails; frost hides streams, canals and rivers, which then
// count as gullies, while the hex's own gullies vanish.
TEST_F(TargetTest, HexsideModifierSeesTheGroundCondition) {
    Counter& tanks = Place(*engine, KitArmour0, 3, 6);
    const Counter& target = Place(*engine, KitInfantry1, 3, 5);
    Pdata& p = engine->pdata;
    for (int f = 0; f < Pdata::Features; ++f)
        p.hexSideCombatModifiers[f] = -10 * (f + 1);
    const auto mod = [&](int f) { return p.hexSideCombatModifiers[f]; };
    struct Row {
        int feature;
        int condition;
        int expected;
    };
    const Row rows[] = {
        {FeatureTrail, ConditionNormal, mod(FeatureTrail)},
        {FeatureTrail, ConditionSnow, 0},
        {FeatureTrail, ConditionFrozen, 0},
        {FeatureSecondary, ConditionSnow, mod(FeatureSecondary)},
        {FeatureSecondary, ConditionFrozen, mod(FeatureSecondary)},
        {FeatureStream, ConditionNormal, mod(FeatureStream)},
        {FeatureStream, ConditionSnow, mod(FeatureStream)},
        {FeatureStream, ConditionFrozen, 0},
        {FeatureGully, ConditionSnow, mod(FeatureGully)},
        {FeatureGully, ConditionFrozen, 0},
        {FeatureCanal, ConditionNormal, mod(FeatureCanal)},
        {FeatureCanal, ConditionSnow, mod(FeatureCanal)},
        {FeatureCanal, ConditionFrozen, mod(FeatureGully)},
        {FeatureRiver, ConditionNormal, mod(FeatureRiver)},
        {FeatureRiver, ConditionFrozen, mod(FeatureGully)},
        {FeatureDune, ConditionFrozen, mod(FeatureDune)},
        {FeatureEmbank, ConditionSnow, mod(FeatureEmbank)},
        {FeatureCliff, ConditionNormal, mod(FeatureCliff)},
        {FeatureCliff, ConditionFrozen, mod(FeatureCliff)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "feature " << row.feature << " condition " << row.condition);
        for (int f = 0; f < Pdata::Features; ++f) {
            engine->HexAt(3, 5).features[f] = 0;
            engine->HexAt(3, 6).features[f] = 0;
        }
        // A cliff faces one way: it stands on the firer's neighbour, on its side facing the target.
        if (row.feature == FeatureCliff)
            engine->HexAt(3, 6).features[row.feature] = DirectionSet::Up;
        else if (row.feature == FeatureEmbank)
            engine->HexAt(3, 5).features[row.feature] = DirectionSet::Down;
        else
            Side(3, 5, DirectionSet::Down, row.feature);
        engine->condition = row.condition;
        EXPECT_EQ(engine->HexsideModifier(target, 3, 6, 3, 5), row.expected);
        EXPECT_EQ(engine->FirerModifier(tanks, 3, 6, target, 3, 5),
                  engine->FireModifier(tanks) + row.expected);
    }
}

// The target hex's modifier: terrain as the ground condition shows it, then one improvement (improved
// before trench) and, for a unit that takes cover, one work (fort, else pillbox, else bunker); a vacated
// hex halves the works, a vacated fort counts three quarters of the pillbox value.
TEST_F(TargetTest, TargetHexModifierByTerrainAndWorks) {
    Pdata& p = engine->pdata;
    p.terrainCombatModifiers[TerrainClear] = 5;
    p.terrainCombatModifiers[TerrainField] = -9;
    p.terrainCombatModifiers[TerrainForest] = -30;
    p.terrainCombatModifiers[TerrainTown] = -40;
    p.terrainCombatModifiers[TerrainWater] = -7;
    p.improvedModifier = -11;
    p.trenchModifier = -17;
    p.pillboxModifier = -20;
    p.bunkerModifier = -26;
    struct Row {
        const char* name;
        int unit;
        HexPair at;
        uint32_t flags;
        int condition;
        int expected;
    };
    const Row rows[] = {
        {"clear", KitInfantry1, {3, 5}, 0, ConditionNormal, 5},
        {"forest", KitInfantry1, {5, 5}, 0, ConditionNormal, -30},
        {"town", KitInfantry1, {2, 2}, 0, ConditionNormal, -40},
        {"water", KitInfantry1, {8, 3}, HexTrench, ConditionNormal, -7},
        {"improved", KitInfantry1, {3, 5}, HexImproved, ConditionNormal, 5 - 11},
        {"trench", KitInfantry1, {3, 5}, HexTrench, ConditionNormal, 5 - 17},
        {"improved before trench", KitInfantry1, {3, 5}, HexImproved | HexTrench, ConditionNormal, 5 - 11},
        {"vacated improvement", KitInfantry1, {3, 5}, HexImproved | HexVacated, ConditionNormal, 5 - 5},
        {"fort", KitInfantry1, {3, 5}, HexFort, ConditionNormal, 5 - 30},
        {"vacated fort", KitInfantry1, {3, 5}, HexFort | HexVacated, ConditionNormal, 5 - 15},
        {"pillbox", KitInfantry1, {3, 5}, HexPillbox, ConditionNormal, 5 - 20},
        {"fort before pillbox", KitInfantry1, {3, 5}, HexFort | HexPillbox, ConditionNormal, 5 - 30},
        {"bunker", KitInfantry1, {3, 5}, HexBunker, ConditionNormal, 5 - 26},
        {"vacated bunker", KitInfantry1, {3, 5}, HexBunker | HexVacated, ConditionNormal, 5 - 13},
        {"trench and bunker", KitInfantry1, {3, 5}, HexTrench | HexBunker, ConditionNormal, 5 - 17 - 26},
        {"tanks take no cover in works", KitArmour1, {3, 5}, HexTrench | HexBunker, ConditionNormal, 5 - 17},
        {"forest in the snow", KitInfantry1, {5, 5}, 0, ConditionSnow, -30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine->EliminateHexCounters(row.at.x, row.at.y);
        const Counter& target = Place(*engine, row.unit, row.at.x, row.at.y);
        engine->hexFlags(row.at.x, row.at.y) = static_cast<int>(row.flags);
        engine->condition = row.condition;
        EXPECT_EQ(engine->TargetHexModifier(target, row.at.x, row.at.y), row.expected);
        engine->hexFlags(row.at.x, row.at.y) = 0;
        engine->EliminateHexCounters(row.at.x, row.at.y);
    }
    // Field counts as clear under snow and frost.
    engine->HexAt(3, 5).terrain = TerrainField;
    const Counter& target = Place(*engine, KitInfantry1, 3, 5);
    for (const auto& [condition, expected] :
         {std::pair{ConditionNormal, -9}, {ConditionSnow, 5}, {ConditionFrozen, 5}, {ConditionMud, -9}}) {
        engine->condition = condition;
        EXPECT_EQ(engine->TargetHexModifier(target, 3, 5), expected) << condition;
    }
}

// The firer's modifier: fatigue and quality, and for direct fire the rise to the target (five levels at
// most) and the hexside; an indirect firer takes neither.
TEST_F(TargetTest, FirerModifierByFatigueRiseAndFireKind) {
    Counter& tanks = Place(*engine, KitArmour0, 3, 6);
    Counter& guns = Place(*engine, KitArtillery0, 3, 7);
    const Counter& target = Place(*engine, KitInfantry1, 3, 5);
    engine->pdata.elevationModifier = 10;
    engine->pdata.hexSideCombatModifiers[FeatureDune] = -25;
    Side(3, 5, DirectionSet::Down, FeatureDune);
    tanks.unit->morale = 4;
    guns.unit->morale = 4;
    struct Row {
        int fatigue;
        int firerLevel;
        int targetLevel;
        int direct;
        int indirect;
    };
    const Row rows[] = {
        {0, 0, 0, -25, 0},          {99, 0, 0, -25, 0},         {100, 0, 0, -10 - 25, -10},
        {199, 0, 0, -10 - 25, -10}, {200, 0, 0, -20 - 25, -20}, {299, 0, 0, -20 - 25, -20},
        {300, 0, 0, -40 - 25, -40}, {0, 0, 3, 30 - 25, 0},      {0, 0, 7, 50 - 25, 0}, // five levels at most
        {0, 2, 9, 50 - 25, 0}, // the rise counts, not the height
        {0, 3, 1, -25, 0},     // firing down on the target gains nothing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "fatigue " << row.fatigue << " levels " << row.firerLevel << "/" << row.targetLevel);
        tanks.fatigue = guns.fatigue = row.fatigue;
        engine->HexAt(3, 6).level = row.firerLevel;
        engine->HexAt(3, 7).level = row.firerLevel;
        engine->HexAt(3, 5).level = row.targetLevel;
        EXPECT_EQ(engine->FirerModifier(tanks, 3, 6, target, 3, 5), row.direct);
        EXPECT_EQ(engine->FirerModifier(guns, 3, 7, target, 3, 5), row.indirect);
    }
}

TEST_F(TargetTest, SmallUnitsAreWipedOutByTheDraw) {
    Counter& squad = Place(*engine, KitInfantry1, 3, 5);
    squad.strength = 12;
    for (const auto& [draw, loss, result] : {std::tuple{0.7, 12, ResultEliminated}, {0.69, 5, ResultNone}}) {
        ScriptedRandom random{draw};
        FireTally tally;
        int taken = 5;
        engine->ClassifyFireResult(squad, taken, false, 0, tally);
        EXPECT_EQ(taken, loss);
        EXPECT_EQ(tally.losses[ClassMen], loss);
        EXPECT_EQ(tally.result, result);
    }
}

TEST_F(TargetTest, ResultTexts) {
    FireTally tally;
    EXPECT_STREQ(Target::ResultText(tally), "No Effect");
    tally.result = ResultFatigue;
    EXPECT_STREQ(Target::ResultText(tally), "Fatigue");
    tally.losses[ClassMen] = 3;
    tally.losses[ClassGuns] = 1;
    tally.result = ResultDisrupted;
    EXPECT_STREQ(Target::ResultText(tally), "3 Men, 1 Gun/D");
    tally.result = ResultEliminated;
    EXPECT_STREQ(Target::ResultText(tally), "3 Men, 1 Gun/X");
}

TEST_F(TargetTest, DisruptedAtFullFatigueBreaks) {
    // The gain comes from a loss that may be far beyond the target's strength (a file's values): the
    // sum with the fatigue held stops at the int limit rather than wrapping round below full fatigue.
    const struct {
        int fatigue;
        int gain;
        int result;
    } rows[] = {{290, 10, ResultBroken},
                {289, 10, ResultFatigue},
                {111, INT_MAX, ResultBroken},
                {Counter::MaxFatigue, INT_MAX, ResultBroken}};
    Counter& target = Place(*engine, KitInfantry1, 3, 5);
    target.flags |= CounterDisrupted;
    for (const auto& row : rows) {
        target.fatigue = row.fatigue;
        FireTally tally;
        int loss = 0;
        engine->ClassifyFireResult(target, loss, true, row.gain, tally);
        EXPECT_EQ(tally.result, row.result) << row.fatigue << " + " << row.gain;
    }
    target.fatigue = 290;
    bool gone = false;
    EXPECT_STREQ(engine->FireResultText(target, 3, 5, 0, true, 10, gone),
                 "      *** Target unit broken ***\n");
    EXPECT_FALSE(gone);
}

TEST_F(TargetTest, FireTurnsTheFirersAndReportsWithScriptedDraws) {
    Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
    infantry.facing = DirectionSet::Up;
    Counter& target = Place(*engine, KitInfantry1, 3, 4);
    const int first = 1;
    ASSERT_STREQ(engine->FireCmd(3, 3, &first, 1, 3, 4, FireNormal), "");
    EXPECT_EQ(infantry.facing, DirectionSet::Up);
    // loss draws (2), fatigue, morale threshold, die 6 fails morale 3, the wipe-out draw
    ScriptedRandom random{0.0, 0.5, 0.5, 0.5, 0.99, 0.5};
    const CharString report = engine->Fire(3, 3, 3, 4, &first, 1, 1, FireNormal);
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(infantry.facing, DirectionSet::Down);
    // 6 soft attack x 600 men / defence 5 = 720, a tenth lost
    EXPECT_TRUE(
        Contains(report, "      Loss of 72 men to target unit\n      *** Target unit disrupted ***\n"))
        << report;
    EXPECT_TRUE(Contains(report, "!      Fire =  720")) << report;
    EXPECT_EQ(target.strength, 500 - 72);
    EXPECT_TRUE(target.flags & CounterDisrupted);
    EXPECT_TRUE(infantry.flags & CounterFired);
    EXPECT_EQ(engine->tally.result, ResultDisrupted);

    engine->testMode = true;
    target.flags = 0;
    ScriptedRandom again{0.0, 0.5, 0.5, 0.5, 0.99, 0.5};
    EXPECT_STREQ(engine->Fire(3, 3, 3, 4, &first, 1, 1, FireNormal), "72 Men/D");
}

TEST_F(TargetTest, FireAtAnEmptyHexStillCountsAsFire) {
    Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
    const int first = 1;
    EXPECT_STREQ(engine->Fire(3, 3, 3, 2, &first, 1, 1, FireNormal), "      Fire on empty or unspotted hex");
    EXPECT_TRUE(infantry.flags & CounterFired);
    EXPECT_EQ(infantry.moved, engine->FireCost(infantry));
    EXPECT_EQ(engine->fireLoads(3, 3), 600);
}

TEST_F(TargetTest, BrokenUnitRetreatsOutOfTheEnemyZone) {
    Place(*engine, KitInfantry0, 5, 6);
    Counter& target = Place(*engine, KitInfantry1, 5, 5);
    target.flags |= CounterBroken;
    engine->pdata.terrainCombatModifiers[TerrainForest] = 20;
    ASSERT_TRUE(engine->InEnemyZOC(5, 5, 1));
    // the die fails morale 2; each candidate then replaces the choice
    ScriptedRandom random{0.99, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    EXPECT_STREQ(engine->Retreat(target, 5, 5), "      *** Target unit retreated ***\n");
    EXPECT_EQ(engine->TopCounter(5, 5), nullptr);
    int found = 0;
    for (int x = 4; x <= 6; ++x) {
        for (int y = 3; y <= 6; ++y) {
            if (engine->OccupyingSide(x, y) == 1) {
                ++found;
                EXPECT_FALSE(engine->InEnemyZOC(x, y, 1)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(found, 1);
}

TEST_F(TargetTest, RubbleAndDegradedWorks) {
    engine->pdata.rubbleFireValue = 100;
    ScriptedRandom random{0.4};
    engine->RubbleEffects(2, 2, 100, 0); // Town: 100 / 200 beats 0.4
    EXPECT_TRUE(engine->HexFlag(2, 2, HexRubble));

    engine->pdata.fortificationRubble = 1;
    engine->SetHexFlag(4, 4, HexBunker);
    random.Add({0.9});
    engine->RubbleEffects(4, 4, 100, 0); // Clear: no rubble draw; the works draw misses
    EXPECT_EQ(engine->HexFlags(4, 4), HexBunker);
    random.Add({0.1, 0.1, 0.1});
    engine->RubbleEffects(4, 4, 100, 0);
    EXPECT_EQ(engine->HexFlags(4, 4), HexBunker | HexVacated);
    engine->RubbleEffects(4, 4, 100, 0);
    EXPECT_EQ(engine->HexFlags(4, 4), HexTrench);
    engine->RubbleEffects(4, 4, 100, 0);
    EXPECT_EQ(engine->HexFlags(4, 4), HexTrench | HexVacated);
    EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(TargetTest, ChemicalFireAlwaysDisruptsAndReleasesTheEnemyWeapons) {
    Counter& guns = Place(*engine, KitArtillery0, 3, 7);
    guns.unit->flags |= UnitWMD;
    Counter& target = Place(*engine, KitInfantry1, 3, 5);
    engine->nonPersistentChemicalLimit[0] = 2;
    engine->nonPersistentChemicalLimit[1] = -3;
    engine->testMode = true;
    const int first = 1;
    // loss draws (2), fatigue, wipe-out
    ScriptedRandom random{0.0, 0.5, 0.5, 0.5};
    const CharString result = engine->Fire(3, 7, 3, 5, &first, 1, 1, FireNonPersistentChemical);
    EXPECT_EQ(random.Remaining(), 0u);
    // morale 3: 4 x 2 = 8, 500 x 2 x 8 / 10 = 800, a tenth lost
    EXPECT_STREQ(result, "80 Men/D");
    EXPECT_TRUE(target.flags & CounterDisrupted);
    EXPECT_TRUE(engine->HexFlag(3, 5, HexNonPersistentChemical));
    EXPECT_EQ(engine->nonPersistentChemicalLimit[0], 1);
    EXPECT_EQ(engine->nonPersistentChemicalLimit[1], 3);
}

TEST_F(TargetTest, ArtilleryMines) {
    Place(*engine, KitArtillery0, 3, 7);
    Place(*engine, KitInfantry1, 3, 4);
    engine->artilleryMineLimit[0] = 2;
    engine->SetHexFlag(3, 4, HexObstacles);
    const int first = 1;
    EXPECT_TRUE(Contains(engine->Fire(3, 7, 3, 4, &first, 1, 1, FireArtilleryMines),
                         "*** Mines fired into target hex ***"));
    EXPECT_EQ(engine->HexFlags(3, 4), HexMines1 | HexBreach);
    EXPECT_EQ(engine->artilleryMineLimit[0], 1);
    // Heavier mines stay; an empty hex gets no breach
    engine->SetHexFlag(3, 2, HexMines3);
    engine->Fire(3, 7, 3, 2, &first, 1, 1, FireArtilleryMines);
    EXPECT_EQ(engine->HexFlags(3, 2), HexMines3);
}

TEST_F(TargetTest, WholeHexFireEliminatesEveryUnitOfTheStack) {
    engine->optionFlags |= OptionAltIndirectFire; // artillery fires at the whole hex with full effect
    Place(*engine, KitArtillery0, 3, 7);
    Place(*engine, KitInfantry1, 3, 5).strength = 3;
    Place(*engine, KitSingleUse1, 3, 5).strength = 3;
    Place(*engine, KitPartisan1, 3, 5).strength = 3;
    engine->pdata.fireLowValue = 1000; // the whole fire value is lost
    engine->pdata.fireHighValue = 1000;
    const int first = 1;
    ScriptedRandom random{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5,
                          0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    const std::string report(engine->Fire(3, 7, 3, 5, &first, 1, 2, FireNormal));
    EXPECT_EQ(engine->TopCounter(3, 5), nullptr);
    EXPECT_EQ(ListCount(engine->eliminated), 3);
    size_t eliminations = 0;
    for (size_t at = report.find("eliminated"); at != std::string::npos;
         at = report.find("eliminated", at + 1))
        ++eliminations;
    EXPECT_EQ(eliminations, 3u) << report;
    EXPECT_TRUE(engine->TopCounter(3, 7)->flags & CounterFired);
}

TEST_F(TargetTest, NuclearFireLevelsTheWorks) {
    Counter& guns = Place(*engine, KitArtillery0, 2, 6);
    guns.flags2 |= CounterNuclear;
    Counter& target = Place(*engine, KitInfantry1, 2, 2);
    target.strength = 5000; // survives
    engine->SetHexFlag(2, 2, HexTrench | HexPersistentChemical);
    engine->nuclearLimit[0] = 1;
    engine->pdata.nukeFactor[0] = 2.0;
    engine->testMode = true;
    const int first = 1;
    // morale 3: 2 x factor 2 = 4; 5000 x 2 x 4 / 10 = 4000, a tenth lost
    ScriptedRandom random{0.0, 0.5, 0.5, 0.5};
    EXPECT_STREQ(engine->Fire(2, 6, 2, 2, &first, 1, 1, FireNuclear), "400 Men/D");
    EXPECT_EQ(engine->HexFlags(2, 2), HexRadiation | HexRubble);
    EXPECT_EQ(guns.flags2 & CounterNuclear, 0u); // the carried weapon, not the side's limit
    EXPECT_EQ(engine->nuclearLimit[0], 1);
}

TEST_F(TargetTest, FlashHidesAnUnspottedFirerFromAFoggedSide) {
    auto foggy = std::make_unique<FoggyEngine>();
    BuildKit(*foggy);
    foggy->fogSide = 0;
    Place(*foggy, KitInfantry0, 3, 3);
    Place(*foggy, KitInfantry1, 3, 2);
    const int first = 1;
    foggy->SetFlash(&first, 1, 3, 3, 3, 2, 1);
    EXPECT_EQ(foggy->flash.from.x, -1);
    EXPECT_EQ(foggy->flash.to.y, 2);
    foggy->spotted[1](3, 3) = 1;
    foggy->SetFlash(&first, 1, 3, 3, 3, 2, 1);
    EXPECT_EQ(foggy->flash.from.y, 3);
}

// A heavy road bridge fills the water hex (8, 3); engineers stand above it at (8, 2).
class BridgeDamageTest : public TargetTest {
protected:
    void SetUp() override {
        TargetTest::SetUp();
        Side(8, 3, DirectionSet::Up, FeaturePrimary);
        Side(8, 3, DirectionSet::Down, FeaturePrimary);
        ASSERT_TRUE(engine->IsRoadBridge(8, 3));
        Place(*engine, KitEngineer0, 8, 2);
        Place(*engine, KitInfantry1, 8, 3);
        Pdata& p = engine->pdata;
        p.heavyBridgeStrength = 10;
        p.defenderLowValue = 1000; // the loss is the whole power: 6 x 100 / 10
        p.defenderHighValue = 1000;
    }

    CharString Damage(bool& foiled) {
        const int first = 1;
        return engine->DamageX(8, 2, &first, 1, DirectionSet::Down, foiled);
    }
};

TEST_F(BridgeDamageTest, UnitsLeaveTheBridgeForAnEnterableHex) {
    // loss draws (2), rounding, the bridge unit's morale threshold
    ScriptedRandom random{0.0, 0.5, 0.5, 0.99};
    bool foiled = true;
    EXPECT_STREQ(Damage(foiled), "");
    EXPECT_FALSE(foiled);
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_TRUE(engine->HexFlag(8, 3, HexBridgeDamaged));
    EXPECT_EQ(engine->TopCounter(8, 3), nullptr);
    // Straight on lies water: the units go one direction clockwise
    const HexPair beside = Next(8, 3, DirectionSet::DownLeft);
    ASSERT_NE(engine->TopCounter(beside.x, beside.y), nullptr);
    EXPECT_EQ(engine->TopCounter(beside.x, beside.y)->unit, KitUnitItem(*engine, KitInfantry1));
    EXPECT_EQ(engine->TopCounter(8, 2)->moved, engine->MovementAllowance(*engine->TopCounter(8, 2)));
}

TEST_F(BridgeDamageTest, UnitsWithNowhereToGoAreEliminated) {
    for (int direction : {DirectionSet::DownLeft, DirectionSet::DownRight}) {
        const HexPair hex = Next(8, 3, direction);
        Place(*engine, KitInfantry0, hex.x, hex.y);
    }
    ScriptedRandom random{0.0, 0.5, 0.5, 0.99};
    bool foiled = true;
    EXPECT_STREQ(Damage(foiled), "");
    EXPECT_EQ(engine->TopCounter(8, 3), nullptr);
    for (int direction : {DirectionSet::DownLeft, DirectionSet::DownRight}) {
        const HexPair hex = Next(8, 3, direction);
        EXPECT_EQ(engine->OccupyingSide(hex.x, hex.y), 0);
        EXPECT_EQ(engine->StackCount(hex.x, hex.y), 1);
    }
}

TEST_F(BridgeDamageTest, DeceptionFoilsTheAttempt) {
    Counter decoy(KitUnitItem(*engine, KitSingleUse1));
    ListAppend(engine->hexLists(8, 0), decoy);
    engine->pdata.deceptionRange[1] = 3;
    engine->pdata.deceptionDamage[1] = 100;
    ASSERT_TRUE(engine->DeceptionWithin(8, 2, 1));
    ScriptedRandom random{0.99};
    bool foiled = false;
    EXPECT_STREQ(Damage(foiled), "*** Bridge damage fails because of Deception Unit ***");
    EXPECT_TRUE(foiled);
    EXPECT_FALSE(engine->HexFlag(8, 3, HexBridgeDamaged));
    EXPECT_NE(engine->TopCounter(8, 3), nullptr);
}

TEST_F(BridgeDamageTest, Refusals) {
    bool foiled = false;
    const int none = 0;
    EXPECT_STREQ(engine->DamageX(8, 2, &none, 0, DirectionSet::Down, foiled),
                 "No engineers have been selected for damage");
    engine->side = 1;
    EXPECT_STREQ(Damage(foiled), "Cannot attempt damage with units from other side");
    engine->side = 0;
    engine->optionFlags |= OptionManualDefensiveFire;
    engine->phase = DefensiveFirePhase;
    EXPECT_STREQ(Damage(foiled), "Bridge damage only possible in Movement Phase");
    engine->phase = MovementPhase;
    engine->optionFlags &= ~OptionManualDefensiveFire;
    engine->TopCounter(8, 2)->flags |= CounterTravel;
    EXPECT_STREQ(Damage(foiled),
                 "No valid engineer units have been selected for damage, else insufficient Movement Points");
    engine->pdata.wiredBridgeSide = 1;
    EXPECT_STREQ(Damage(foiled), "Bridge damage is controlled by Wired-Bridge feature");
}

} // namespace
