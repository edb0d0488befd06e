// The committed scenario data set under tests/data/scenario and the code that makes it. To make it
// again after a format change:
//   engine_tests --gtest_also_run_disabled_tests --gtest_filter=UnitsDataSetTest.DISABLED_Generate
#include "CompoundItem.h"
#include "EngineKit.h"
#include "Item.h"
#include "UnitItem.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace engine_test;

constexpr int German = 0;
constexpr int American = 15;

// Each line begins with day, month and year, in rising order. The middle line has eleven numbers
// and the others ten, so both lengths are in the set.
const char* const KitWeather = "1 6 1944 70 20 10 0 0 4 12\n"
                               "15 6 1944 60 25 15 0 0 3 10 5\n"
                               "1 7 1944 80 15 5 0 0 5 14\n";

// The A/I parameter file with its defaults, version 3: per parameter side 0, then side 1.
std::string KitAIFile() {
    const int defaults[] = {3, 8, 10, 5, 5, 10, 20, 10, 25, 50, 25, 10, 50, 70};
    std::ostringstream text;
    text << "Version 3\n";
    for (int value : defaults)
        text << value << '\n' << value << '\n';
    // These last three values stand once each, not in pairs per side.
    text << "0\n0\n0\n";
    return text.str();
}

// The counter is built from the unit's entry in the order of battle and stands nowhere yet; the
// caller puts it into a list.
Counter UnitCounter(const Units& engine, int unitId) {
    return Counter(KitUnitItem(engine, unitId));
}

void SetHeader(Units& e) {
    e.title = "Kit Battle at Morvane Ford";
    e.optionFlags = OptionManualDefensiveFire | OptionProgrammedWeather;
    e.firstSide = 1;
    e.turn = 2;
    const int victory[4] = {-100, -50, 50, 100};
    std::copy(std::begin(victory), std::end(victory), e.victoryLevels);
    // The two sides get different values, such as supply levels 90 and 80, so that exchanging them
    // in the reader or writer changes the text.
    for (int s = 0; s < 2; ++s) {
        e.supplyLevel[s] = 90 - 10 * s;
        e.missileExperience[s] = 1 + s;
        e.persistentChemicalLimit[s] = 3 + s;
        e.nonPersistentChemicalLimit[s] = 5 + s;
        e.nuclearLimit[s] = 7 + s;
        e.artilleryMineLimit[s] = 9 + s;
        e.railCapacity[s] = 3 + s;
    }
    e.visibilityMin = 2;
    e.visibilityMax = 12;
    e.visibility = 8;
    e.visibilityTrend = -1;
    e.advantage = 10;
    e.bestCondition = ConditionNormal;
    e.worstCondition = ConditionMud;
    e.condition = ConditionSoft;
    e.groundFlags = GroundEarlyTermination;
    // A slot is side + 2 x class: slot 5 is side 1, class 2, and gets 15 losses worth 150.
    // Distinct values reveal a row or column out of place.
    for (int slot = 0; slot < Units::LossSlots; ++slot) {
        e.losses[slot] = slot * 3;
        e.lossValues[slot] = slot * 30;
    }
}

void SetStacks(Units& e) {
    PlaceKitForces(e);
    Counter& combined = Place(e, KitEngineer0, 3, 3);
    combined.flags |= CounterCombined;
    // A combined unit counts as placed, so the supply unit must not stand or be scheduled anywhere
    // else, or the file would not load.
    ListAppend(combined.attached, KitUnitItem(e, KitSupply0));
    combined.strength = 110;
    // This relies on PlaceKitForces having put a counter into (6, 4); an empty stack has a null
    // head.
    Counter& plotting = e.stacks(6, 4).head->value;
    plotting.flags |= CounterPlotted;
    plotting.plotted = HexPair{5, 4};
    // The flag, the plotted hex and the map's plot mark belong together. The fields are set
    // directly here, so the mark has to be brought into step by hand.
    e.UpdatePlotMark(5, 4, 1);
    Place(e, KitHelicopter0, 4, 4).flags |= CounterTravel;
    ListAppend(e.hexLists(5, 5), UnitCounter(e, KitDivHQ1));
}

void SetLists(Units& e) {
    Scheduled group;
    group.date = Date(1944, 6, 7, 8);
    group.probability = 80;
    group.arrival = HexPair{0, 3};
    group.conditional = HexPair{0, 4};
    ListAppend(group.counters, UnitCounter(e, KitArtillery0));
    ListAppend(e.scheduled, group);

    Release release;
    release.date = Date(1944, 6, 6, 20);
    release.probability = 50;
    release.formation = KitItem(e, KitDivision1);
    release.flags = ReleaseTriggered;
    ListAppend(e.releases, release);

    // Side 0 leaves protection, scatter and flags at zero while side 1 sets all three, so both
    // forms of the record are written.
    for (int s = 0; s < 2; ++s) {
        Reinforce waiting;
        waiting.arrival = s == 0 ? HexPair{0, 5} : HexPair{9, 2};
        waiting.protection = 2 * s;
        waiting.scatter = s;
        waiting.flags = s == 0 ? 0u : static_cast<uint32_t>(ReinforceParatroop);
        ListAppend(waiting.counters, UnitCounter(e, s == 0 ? KitArmyHQ0 : KitArmyHQ1));
        ListAppend(e.reinforcements[s], waiting);
    }

    ListAppend(e.exited, UnitCounter(e, KitPartisan1));
    // The operation further down fields this same unit. That is allowed, since an eliminated
    // counter does not count as standing on the map or being scheduled.
    Counter lost = UnitCounter(e, KitSingleUse1);
    lost.strength = 0;
    ListAppend(e.eliminated, lost);
    ListAppend(e.eliminated, Counter()); // a unit gone from the order of battle
    Counter fighter = UnitCounter(e, KitFighter0);
    fighter.flags |= CounterNotReady;
    ListAppend(e.airUnits, fighter);

    AirAvail air;
    ListAppend(air.units, KitUnitItem(e, KitFighter0));
    air.date = Date(1944, 6, 7, 0);
    air.available = false;
    ListAppend(e.airAvailability, air);

    OrgReassign reassign;
    reassign.item = KitItem(e, KitArtillery0);
    reassign.oldParent = static_cast<CompoundItem*>(KitItem(e, KitDivision0));
    reassign.newParent = static_cast<CompoundItem*>(KitItem(e, KitArmy0));
    // Apply moves the artillery from the division to the army in the engine's own order of battle,
    // as loading the record does. A refusal is reported as a test failure, but building goes on.
    if (!reassign.Apply())
        ADD_FAILURE() << "the kit's reassignment does not apply";
    ListAppend(e.reassignments, reassign);

    SupplyVariation variation;
    variation.date = Date(1944, 6, 8, 0);
    variation.probability = 50;
    variation.flags = SupplyOneTime;
    variation.side = 1;
    variation.change = -10;
    ListAppend(e.supplyVariations, variation);

    Withdraw withdrawal;
    withdrawal.date = Date(1944, 6, 9, 8);
    withdrawal.formation = KitItem(e, KitDivision0);
    ListAppend(e.withdrawals, withdrawal);

    // The formation must exist and the hex must lie on the map: the reader leaves out an order
    // that breaks either rule, and the scenario would then not write back the same.
    PreOrder order;
    order.formation = KitItem(e, KitDivision1);
    order.x = 6;
    order.y = 3;
    order.startTurn = 2;
    order.strategy = 1;
    order.operation = 1;
    order.endTurn = 8;
    ListAppend(e.preOrders, order);

    AIBridgeCommand command;
    command.side = 1;
    command.x = 7;
    command.y = 3;
    command.directions = DirectionSet::UpRight;
    command.command = BridgeDamage;
    command.turn = 3;
    ListAppend(e.aiBridgeCommands, command);
    ListAppend(e.aiDeployHexes, HexPair{7, 5});

    Scheduled planned;
    planned.date = Date(1944, 6, 8, 6);
    planned.arrival = HexPair{9, 3};
    // A unit the map and the schedule leave free: the game fields an operation's units beside them.
    Counter pioneers = UnitCounter(e, KitSingleUse1);
    pioneers.strength = 6;
    ListAppend(planned.counters, pioneers);
    // The strategy is filled from the inside out: the counter goes into its group, the group into
    // the operation and the operation into the strategy, each complete before it is appended.
    Operation operation;
    operation.name = "Counterattack";
    ListAppend(operation.scheduled, planned);
    Strategy strategy;
    strategy.name = "Hold the Ford";
    strategy.side = 1;
    strategy.date = Date(1944, 6, 7, 8);
    ListAppend(strategy.operations, operation);
    ListAppend(e.strategies, strategy);
}

void SetGrids(Units& e) {
    e.phaseValues(2, 2) = 3;
    Objective& town = e.objectives(6, 3);
    town.points = 100;
    town.type = ObjectiveNormal;
    town.nation = German;
    Objective& exit = e.objectives(9, 7);
    exit.points = 20;
    exit.type = ObjectiveExit;
    exit.nation = American;
    exit.lastTurn = 9;
    // The surrender objective and the nation's entry in surrender are set as a pair, both for the
    // same nation.
    Objective& capital = e.objectives(3, 6);
    capital.type = ObjectiveSurrender;
    capital.nation = German;
    e.surrender[German] = SurrenderPossible;
    e.spotted[0](6, 3) = 1;
    e.spotted[1](2, 2) = 2;
    // The trench and the mines lie in different hexes because the reader clears mines from a
    // fortified hex. Together in one hex they would be lost on reading, and the file would not
    // come back byte for byte.
    e.SetHexFlag(6, 3, HexTrench);
    e.SetHexFlag(5, 3, HexMines2);
    e.SetHexFlag(1, 6, HexCongestion);
    e.congestionAge(1, 6) = 2;
    // The supply sources take opposite corners of the map, (0, 0) and (9, 7), so the first and
    // last hex are both written.
    e.supplySources(0, 0).side = 0;
    e.supplySources(0, 0).value = 100;
    e.supplySources(9, 7).side = 1;
    e.supplySources(9, 7).value = 50;
    e.samSites(6, 4).side = 1;
    e.samSites(6, 4).value = 3;
    e.SetBridgeDamage(4, 1, DirectionSet::Down);
    e.SetTankDitch(5, 2, DirectionSet::UpRight);
    e.SetWiredBridge(4, 1, DirectionSet::Down);
    e.SetFerry(8, 3, DirectionSet::DownRight);
    e.SetFerryUsed(8, 3, DirectionSet::DownRight);
    e.fireLoads(2, 2) = 4;
    e.SetSideHexValue(8, 3, 0, 2);
    e.SetSideHexValue(8, 4, 1, 1);
    e.airStrikes(6, 4) = 1;
    e.record31Values(0, 7) = 7;
}

// Every header field away from its default and every record code 1-32 in use.
void BuildFullScenario(Units& e) {
    // Run this once per engine: the helpers append to lists, and a second run would place units
    // twice and find the artillery no longer in the division its reassignment names.
    SetHeader(e);
    SetStacks(e);
    SetLists(e);
    SetGrids(e);
}

std::string Committed(const std::string& name) {
    return base_test::ReadText(ScenarioDataHome() + "/" + name);
}

class UnitsDataSetTest : public EngineFixture {};

// Running this replaces the files that the other tests compare with, so it must stay out of
// ordinary runs, where the comparison would only meet its own fresh output.
TEST_F(UnitsDataSetTest, DISABLED_Generate) {
    const std::string home = ScenarioDataHome();
    std::ostringstream map;
    std::ostringstream ob;
    std::ostringstream pdata;
    // The cast selects the map's own part of the engine, so that only the map file's text is
    // written.
    ASSERT_TRUE(static_cast<const Map&>(*engine).Write(map));
    ASSERT_TRUE(engine->ob.Write(ob));
    ASSERT_TRUE(Pdata().Write(pdata));
    // The order of battle is written above, before this call reassigns the artillery. Written
    // afterwards, the file would already show it under the army, and the scenario's reassignment
    // from the division would be left out on loading.
    BuildFullScenario(*engine);
    base_test::WriteText(home + "/Scenarios/kit.map", map.str());
    base_test::WriteText(home + "/Data/kit.oob", ob.str());
    base_test::WriteText(home + "/Data/kit.pdt", pdata.str());
    base_test::WriteText(home + "/Data/Weather.dat", KitWeather);
    base_test::WriteText(home + "/Data/main.ai", KitAIFile());
    base_test::WriteText(home + "/Scenarios/kit.scn", WriteScenario(*engine));
}

TEST_F(UnitsDataSetTest, CommittedScenarioReadsAndWritesBackByteForByte) {
    const std::string text = Committed("Scenarios/kit.scn");
    int line = -1;
    ASSERT_TRUE(ReadScenario(*engine, text, &line)) << "failed at line " << line << "\n" << ErrorLog();
    // Equal text shows that the reader kept every value the writer puts out, without listing the
    // fields one by one.
    EXPECT_EQ(WriteScenario(*engine), text);
    EXPECT_EQ(engine->width, KitWidth);
    EXPECT_EQ(engine->stacks.Width(), KitWidth);
    EXPECT_EQ(engine->stacks.Height(), KitHeight);
}

// A change to a writer or to the kit shows here first: make the set again and review the difference.
TEST_F(UnitsDataSetTest, CommittedSetIsWhatTheKitWrites) {
    std::ostringstream map;
    std::ostringstream ob;
    ASSERT_TRUE(static_cast<const Map&>(*engine).Write(map));
    ASSERT_TRUE(engine->ob.Write(ob));
    EXPECT_EQ(map.str(), Committed("Scenarios/kit.map"));
    EXPECT_EQ(ob.str(), Committed("Data/kit.oob"));
    // As in the generating test, the map and the order of battle are taken before the build,
    // because the reassignment changes the tree.
    BuildFullScenario(*engine);
    EXPECT_EQ(WriteScenario(*engine), Committed("Scenarios/kit.scn"));
}

TEST_F(UnitsDataSetTest, ScenarioUsesEveryRecordCode) {
    std::istringstream text(Committed("Scenarios/kit.scn"));
    std::set<int> codes;
    constexpr int HeaderLines = 16;
    std::string line;
    for (int i = 0; i < HeaderLines; ++i)
        std::getline(text, line);
    while (std::getline(text, line)) {
        std::istringstream fields(line);
        int code = 0;
        // Lines that start with a blank continue a record, and names do not parse as a number. A
        // group line inside an operation starts with its year, so 1944 enters the set too, beyond
        // the codes checked below.
        if (line.empty() || line[0] == ' ' || !(fields >> code))
            continue;
        codes.insert(code);
    }
    // Counting from 1 leaves out the closing 0, which the loop above also collects.
    for (int code = 1; code <= Units::RecordCodes; ++code)
        EXPECT_TRUE(codes.count(code)) << "record " << code;
}

} // namespace
