// Command ranges, the command test, supply by roll and by truck, and the ammunition check.
#include "MoveSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace move_test;

// Checks how units stay in command, supplied and fuelled, first through the single queries for
// range, chance and command, then through the phase reports. The reports change flags and
// strengths on the counters and list the hexes they touched in the fixture's list, which the test
// owns and empties between reports. Command checks read a list of HQs, so BuildHQList has to run
// after the HQs are placed. Scripted draws fix the outcome, and their order has to match the order
// in which the engine rolls.
class AmmoTest : public MoveFixture {
protected:
    void SetUp() override {
        MoveFixture::SetUp();
        engine->side = 0;
    }

    void TearDown() override {
        ListFreeAll(changed);
        MoveFixture::TearDown();
    }

    std::string Report() {
        // Without this a second call in the same test would mix its hexes with those of the first.
        ListFreeAll(changed);
        return engine->AmmoReport(changed).c_str();
    }

    HexPositions changed;
};

TEST_F(AmmoTest, CommandRatingFollowsMoraleAndNeverFallsBelowZero) {
    Counter& hq = Place(*engine, KitDivHQ0, 3, 2);
    struct Case {
        int range;
        int morale;
        int rating;
    };
    // At range 4, morale 4 leaves the range as it is, 3 takes one off, 1 takes three off, and 5
    // and 6 add one and two. Range 1 with morale 2 would drop below zero and stops at 0.
    for (const Case& k :
         {Case{4, 1, 1}, Case{1, 2, 0}, Case{4, 3, 3}, Case{4, 4, 4}, Case{4, 5, 5}, Case{4, 6, 6}}) {
        hq.unit->softRange = k.range;
        hq.unit->morale = k.morale;
        EXPECT_EQ(k.rating, Ammo::CommandRating(hq)) << k.range << " " << k.morale;
    }
    hq.unit->softRange = 8;
    hq.unit->morale = 4;
    EXPECT_EQ(8, Ammo::CommandRange(hq));
    // The flags pile up from here on: disruption halves 8 to 4, travel on top of it leaves 3, and
    // a broken HQ has no range at all.
    hq.flags |= CounterDisrupted;
    EXPECT_EQ(4, Ammo::CommandRange(hq));
    hq.flags |= CounterTravel;
    EXPECT_EQ(3, Ammo::CommandRange(hq));
    hq.flags |= CounterBroken;
    EXPECT_EQ(0, Ammo::CommandRange(hq));
    EXPECT_EQ(0, Ammo::CommandValue(hq));
}

// The chance of the supply roll by the kind of unit, first rule first; the side's supply level is 60.
TEST_F(AmmoTest, SupplyChanceByKindOfUnit) {
    struct Row {
        const char* name;
        int unitId;
        std::function<void(Control&, Counter&)> change;
        int chance; // -1: the isolation value of the hex
    };
    // Several rows also meet a later rule, to prove that the earlier one wins: the first two are
    // naval yet get 100, the naval unit is stockpiled, and the HQ under explicit supply gets 60
    // instead of 80. Of the level of 60, a naval unit gets half, 30, and a stockpiled one three
    // quarters, 45.
    const Row rows[] = {
        {"partisans", KitPartisan1,
         [](Control& e, Counter& c) {
             e.side = 1;
             c.unit->mobility = MobilityNAV;
         },
         100},
        {"always supplied", KitInfantry0,
         [](Control&, Counter& c) {
             c.unit->flags |= 0x20000; // always supplied
             c.unit->mobility = MobilityNAV;
         },
         100},
        {"naval", KitInfantry0,
         [](Control&, Counter& c) {
             c.unit->mobility = MobilityNAV;
             c.flags |= CounterStockpiled;
         },
         30},
        {"stockpiled", KitDivHQ0, [](Control&, Counter& c) { c.flags |= CounterStockpiled; }, 45},
        {"headquarters", KitDivHQ0, [](Control& e, Counter&) { e.optionFlags |= OptionExplicitSupply; }, 60},
        {"explicit supply", KitInfantry0, [](Control& e, Counter&) { e.optionFlags |= OptionExplicitSupply; },
         80},
        {"by the hex's isolation value", KitInfantry0, [](Control&, Counter&) {}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows alter unit data and option flags, so each one needs a fresh engine; SetUp does
        // not run again, hence the side is set here too.
        engine = std::make_unique<Control>();
        BuildKit(*engine);
        engine->side = 0;
        // Both sides get the level because the partisan row switches to side 1.
        engine->supplyLevel[0] = engine->supplyLevel[1] = 60;
        Counter& counter = Place(*engine, row.unitId, 3, 4);
        row.change(*engine, counter);
        const int expected = row.chance == -1 ? engine->IsolationLevel(3, 4) : row.chance;
        EXPECT_EQ(engine->SupplyChance(counter, 3, 4), expected);
    }
}

TEST_F(AmmoTest, TheRandomCommandTestPassesBelowRangeOverRangePlusDistance) {
    Counter& hq = Place(*engine, KitDivHQ0, 3, 2);
    // With morale 4 the range of 6 counts in full. The infantry is two hexes away, so the chance
    // is 6 / (6 + 2) = 0.75, and the draws below lie on either side of it.
    hq.unit->softRange = 6;
    hq.unit->morale = 4;
    const Counter& infantry = Place(*engine, KitInfantry0, 3, 4);
    engine->BuildHQList();
    {
        ScriptedRandom draws{0.74};
        EXPECT_TRUE(engine->CheckCommand(infantry, 3, 4, false));
    }
    {
        ScriptedRandom draws{0.76};
        EXPECT_FALSE(engine->CheckCommand(infantry, 3, 4, false));
    }
    // Passing true leaves out the roll: being within range is enough.
    EXPECT_TRUE(engine->CheckCommand(infantry, 3, 4, true));
    const Counter& far = Place(*engine, KitInfantry0, 9, 7);
    ASSERT_GT(HexDistance(3, 2, 9, 7), 6);
    EXPECT_FALSE(engine->CheckCommand(far, 9, 7, true));
    // An HQ out of command commands nobody.
    hq.flags |= CounterLowAmmo;
    // The HQ list is not rebuilt here, so the check reads the HQ's flags as they are now.
    EXPECT_FALSE(engine->CheckCommand(infantry, 3, 4, true));
}

TEST_F(AmmoTest, ExplicitSupplyRollsEightyAndChecksOnlyThroughTrucksThatReach) {
    engine->optionFlags |= OptionExplicitSupply;
    const Counter& infantry = Place(*engine, KitInfantry0, 3, 4);
    EXPECT_EQ(80, engine->SupplyChance(infantry, 3, 4));
    // The 80 is not rolled in this check; with no truck on the map it simply fails.
    EXPECT_FALSE(engine->SupplyCheck(infantry, 3, 4, false));
    Counter& truck = Place(*engine, KitSupply0, 6, 4);
    truck.unit->softRange = 2; // three hexes away: out of reach
    EXPECT_FALSE(engine->SupplyCheck(infantry, 3, 4, false));
    // The range is inclusive: a truck exactly three hexes away now reaches.
    truck.unit->softRange = 3;
    {
        ScriptedRandom draws{0.5, 0.5}; // the choice among trucks, the rounding of the supplies
        EXPECT_TRUE(engine->SupplyCheck(infantry, 3, 4, false));
    }
    EXPECT_EQ(10 - 6, truck.strength); // 600 men take 6
    // A truck on the road does not give supplies.
    truck.flags |= CounterTravel;
    EXPECT_FALSE(engine->SupplyCheck(infantry, 3, 4, false));
}

TEST_F(AmmoTest, AnEmptiedTruckLeavesOnlyAfterTheCheckHasWalkedItsStack) {
    engine->optionFlags |= OptionExplicitSupply;
    Counter& first = Place(*engine, KitInfantry0, 3, 4);
    Counter& truck = Place(*engine, KitSupply0, 3, 4);
    Counter& last = Place(*engine, KitEngineer0, 3, 4);
    // Less than the 6 that 600 men take, so the first unit empties the truck and still counts as
    // supplied.
    truck.strength = 1;
    // Only the two units that fired are checked; the truck standing between them uses no draw.
    first.flags |= CounterFiredSinceCheck;
    last.flags |= CounterFiredSinceCheck;
    ScriptedRandom draws{0.9, 0.5, 0.5, // first: the roll fails, the truck is chosen and emptied
                         0.9};          // last: the roll fails and no truck is left
    EXPECT_EQ("1 unit low on ammo\n", Report());
    EXPECT_EQ(0u, draws.Remaining());
    // The emptied truck has left the stack, so its reference must not be used from here on.
    ASSERT_EQ(2, engine->StackCount(3, 4));
    EXPECT_FALSE(engine->stacks(3, 4).head->value.flags & CounterLowAmmo);
    EXPECT_TRUE(engine->stacks(3, 4).head->next->value.flags & CounterLowAmmo);
    ASSERT_NE(nullptr, changed.head);
    EXPECT_EQ(3, changed.head->value.x);
}

TEST_F(AmmoTest, StockpiledArtilleryThatFiredWithoutSupplySpendsItsStockpile) {
    Counter& gun = Place(*engine, KitArtillery0, 3, 4);
    // Isolation rules out supply, so no draws are scripted.
    gun.flags |= CounterFiredSinceCheck | CounterStockpiled | CounterIsolated;
    EXPECT_EQ("", Report());
    EXPECT_FALSE(gun.flags & CounterStockpiled);
    EXPECT_FALSE(gun.flags & CounterLowAmmo);
    // Having fired again with no stockpile left to spend, the same gun now runs low.
    gun.flags |= CounterFiredSinceCheck;
    EXPECT_EQ("1 artillery unit unavailable\n", Report());
    EXPECT_TRUE(gun.flags & CounterLowAmmo);
}

TEST_F(AmmoTest, TheHQReportCountsTheHQsOutOfCommand) {
    Counter& division = Place(*engine, KitDivHQ0, 3, 2);
    Place(*engine, KitArmyHQ0, 1, 1);
    division.flags |= CounterLowAmmo;
    division.unit->softRange = 0; // cannot come back
    engine->supplyLevel[0] = 0;   // no roll helps
    KitUnitItem(*engine, KitArmyHQ0)->softRange = 20;
    // The draws are high so that rolls fail. How many of them the phase uses is not checked.
    ScriptedRandom draws{0.99, 0.99, 0.99, 0.99, 0.99, 0.99};
    EXPECT_EQ("1 out of 2 HQs out of command\n", std::string(engine->CommandPhase(changed).c_str()));
}

TEST_F(AmmoTest, ABrokenUnitAtFullFatigueIsCheckedButNeverRecovers) {
    Counter& worn = Place(*engine, KitInfantry0, 3, 4);
    worn.flags |= CounterBroken;
    // Full fatigue rules recovery out, so the result does not hang on a draw, though the unit
    // still counts as checked.
    worn.fatigue = Counter::MaxFatigue;
    EXPECT_EQ("0 units undisrupted or unbroken\nout of 1 unit checked\n",
              std::string(engine->RecoveryReport(changed).c_str()));
    EXPECT_TRUE(worn.flags & CounterBroken);
    EXPECT_TRUE(worn.flags & CounterOutOfCommand); // no HQ on the map
}

TEST_F(AmmoTest, SetUpAndStockpileReportTheUnitsThatMadeIt) {
    Counter& gun = Place(*engine, KitArtillery0, 3, 4);
    gun.flags |= CounterSetUp;
    engine->pdata.settingUp[0] = 50;
    {
        ScriptedRandom draws{0.3};
        const std::string name = Count::CounterName(gun).c_str();
        EXPECT_EQ("1 unit set up\nout of 1 unit checked:\n    " + name + " at (3,4)\n",
                  std::string(engine->SetUpReport(changed).c_str()));
    }
    EXPECT_FALSE(gun.flags & CounterSetUp);
    // With no chance of success the report is empty, unlike the recovery report, which states its
    // zero.
    engine->pdata.stockpiling[0] = 0;
    EXPECT_EQ("", std::string(engine->StockpileReport(changed).c_str()));
}

std::vector<HexPair> Listed(const HexPositions& list) {
    // Copies the hexes in list order; the nodes stay with the list, and an empty list gives an
    // empty vector.
    std::vector<HexPair> hexes;
    for (const ListNode<HexPair>* node = list.head; node; node = node->next)
        hexes.push_back(node->value);
    return hexes;
}

TEST_F(AmmoTest, TheFuelReportRunsVehiclesThatMovedDryAtDawnAndRefuelsThemByChanceLater) {
    Counter& tank = Place(*engine, KitArmour0, 3, 4);
    Counter& train = Place(*engine, KitArmour0, 5, 5);
    Counter& foot = Place(*engine, KitInfantry0, 6, 2);
    tank.flags |= CounterMoved;
    // A vehicle moved by rail burns no fuel, so it neither rolls nor runs low.
    train.flags |= CounterMoved | CounterRail;
    foot.flags |= CounterMoved;
    engine->pdata.nightDelta = 2;
    engine->pdata.refuelPercentage = 50;
    // Hour 0 takes the dawn branch, in which vehicles that moved may run dry.
    engine->hour = 0;
    {
        ScriptedRandom draws{0.99}; // the tank's supply roll; no HQ commands it
        EXPECT_EQ("1 unit low on fuel\n", std::string(engine->FuelReport(changed).c_str()));
        EXPECT_EQ(0u, draws.Remaining());
    }
    EXPECT_TRUE(tank.flags & CounterLowFuel);
    EXPECT_FALSE(train.flags & CounterLowFuel);
    EXPECT_FALSE(foot.flags & CounterLowFuel);
    // The moved mark goes from all three, which is why even the train and the infantry have their
    // hexes listed below.
    EXPECT_FALSE((tank.flags | train.flags | foot.flags) & CounterMoved);
    // Every counter whose flags changed lists its hex once.
    const std::vector<HexPair> listed = Listed(changed);
    ASSERT_EQ(3u, listed.size());
    EXPECT_EQ(3, listed[0].x);
    EXPECT_EQ(5, listed[1].x);
    EXPECT_EQ(6, listed[2].x);

    // Later in the day the refuel chance comes first, then an HQ in range supplies the tank.
    ListFreeAll(changed);
    engine->hour = 2;
    Counter& hq = Place(*engine, KitDivHQ0, 3, 3);
    hq.unit->softRange = 5;
    engine->BuildHQList(); // as the command phase before the report leaves it
    {
        // A failed refuel roll ends the matter, though the HQ is in range. The tank is still
        // reported as low, but since no flag changed its hex is not listed.
        ScriptedRandom draws{0.7}; // above the refuel chance
        EXPECT_EQ("1 unit low on fuel\n", std::string(engine->FuelReport(changed).c_str()));
    }
    EXPECT_TRUE(tank.flags & CounterLowFuel);
    EXPECT_EQ(nullptr, changed.head);
    {
        // Under the 50 percent, so the tank goes on to the command test, which range alone
        // decides: one draw is enough.
        ScriptedRandom draws{0.3};
        EXPECT_EQ("", std::string(engine->FuelReport(changed).c_str()));
        EXPECT_EQ(0u, draws.Remaining());
    }
    EXPECT_FALSE(tank.flags & CounterLowFuel);
    ASSERT_NE(nullptr, changed.head);
    EXPECT_EQ(3, changed.head->value.x);
    EXPECT_EQ(4, changed.head->value.y);
}

} // namespace
