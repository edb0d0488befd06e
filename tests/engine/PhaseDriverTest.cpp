// The phase driver: the order of a phase change's steps, the end of the battle, and the strategy
// decision points of the A/I and of a person.
#include "PhaseDriver.h"

#include "EngineKit.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace engine_test;

namespace {

// The view records each reported step in one list, so a test can compare the order across
// different callbacks and not just whether each was called. Its answers come from the public
// fields, which a test changes between calls.
class RecordingPhases : public PhaseDriverView {
public:
    void PhaseEnds() override { steps.push_back("ends"); }
    void BattleEnds() override { steps.push_back("battle ends"); }
    // The step is recorded before the answer is given, so a stopped phase change still shows
    // "begins".
    bool PhaseBegins() override {
        steps.push_back("begins");
        return goesOn;
    }
    void PhaseChanged(PhaseChange&) override { steps.push_back("changed"); }
    void PlannedFire() override { steps.push_back("planned fire"); }
    void PhaseReady() override { steps.push_back("ready"); }
    // A false answer must make AdvanceNext return false, before any strategy decision and before
    // the A/I starts.
    bool PhaseStarts(const CharString&) override {
        steps.push_back("starts");
        return started;
    }
    bool PersonDecides() override { return person; }
    void DecisionTime() override { steps.push_back("decision time"); }
    // The answer counts operations from 1, and the same choice is given for whichever strategy is
    // asked about. A test can thus offer a number that fits one strategy and lies past the end of
    // another.
    int OperationOf(Strategy& strategy) override {
        steps.push_back("choose " + std::string(strategy.name.c_str()));
        return choice;
    }
    // Position and operation both count from 1, and operation 0 stands for none. The list argument
    // is left out of the recorded text.
    void StrategyChosen(int position, int operation, const List<int>&, bool byPerson) override {
        steps.push_back("chosen " + std::to_string(position) + " " + std::to_string(operation) +
                        (byPerson ? " person" : " ai"));
    }
    void AIStarts() override { steps.push_back("ai"); }

    std::vector<std::string> steps;
    bool goesOn = true;
    bool started = true;
    bool person = false;
    int choice = 1;
};

class PhaseDriverTest : public EngineFixture {
protected:
    // The scenario's own strategies and pre-orders are removed so that the recorded decisions come
    // only from what a test adds. The logs go to the test's folder, where Log reads them.
    void SetUp() override {
        EngineFixture::SetUp();
        std::istringstream file(base_test::ReadText(ScenarioDataHome() + "/Scenarios/kit.scn"));
        ASSERT_TRUE(OpenScenario(*engine, file, 0));
        ListFreeAll(engine->strategies);
        ListFreeAll(engine->preOrders);
        qx::SetLogPaths(folder / "error.log", folder / "engine.log", folder / "ai.log");
        qx::_loglevel = 1;
    }

    // Flushing first matters, since lines still held in memory would be absent from the text read
    // back.
    std::string Log(const char* name) {
        qx::FlushLogFiles();
        return base_test::ReadText(folder / name);
    }

    // A strategy of the side to move, due now, with operations of the given names.
    void AddStrategy(const char* name, std::initializer_list<const char*> operations) {
        Strategy strategy;
        strategy.name = name;
        strategy.side = engine->side;
        strategy.date = *engine;
        for (const char* operationName : operations) {
            Operation operation;
            operation.name = operationName;
            ListAppend(strategy.operations, operation);
        }
        ListAppend(engine->strategies, strategy);
    }

    RecordingPhases view;
};

TEST_F(PhaseDriverTest, APhaseChangeRunsItsStepsInOrderAndTheAIStartsUnlessStopped) {
    PhaseDriver driver(*engine, view);
    const int turn = engine->turn;
    const int side = engine->side;
    const int phase = engine->phase;
    ASSERT_TRUE(driver.AdvanceNext());
    // One advance may move just the phase or also the side or turn, so a change in one of the
    // three is enough.
    EXPECT_TRUE(engine->turn != turn || engine->side != side || engine->phase != phase);
    EXPECT_EQ(view.steps, (std::vector<std::string>{"ends", "begins", "changed", "planned fire", "ready",
                                                    "starts", "ai"}));

    view.steps.clear();
    // With PhaseBegins answering false the phase change still completes and returns true; only the
    // final "ai" step drops out.
    view.goesOn = false;
    ASSERT_TRUE(driver.AdvanceNext());
    EXPECT_EQ(view.steps.back(), "starts") << "a stopped A/I does not start";

    view.steps.clear();
    view.goesOn = true;
    view.started = false;
    // AddStrategy takes its side from the engine, so the side is switched for each call and then
    // put back. Both sides get a strategy, so whichever side the advance leads to has one that
    // could wrongly be decided.
    const int now = engine->side;
    for (int each = 0; each < 2; ++each) {
        engine->side = each;
        AddStrategy("Waits", {"One"});
    }
    engine->side = now;
    view.person = true;
    EXPECT_FALSE(driver.AdvanceNext()) << "a start that did not complete";
    EXPECT_EQ(view.steps.back(), "starts");
    EXPECT_EQ(ListCount(engine->strategies), 2) << "no decision before the phase has started";
}

TEST_F(PhaseDriverTest, TheLastPhaseEndsTheBattle) {
    PhaseDriver driver(*engine, view);
    int phases = 0;
    // Steps are cleared only after a successful advance, so those of the final, failing call
    // remain for the check. The limit of 1000 turns a battle that never ends into a failed
    // assertion instead of an endless loop.
    while (driver.AdvanceNext() && ++phases < 1000)
        view.steps.clear();
    ASSERT_LT(phases, 1000);
    EXPECT_EQ(view.steps, (std::vector<std::string>{"ends", "battle ends"}));
}

TEST_F(PhaseDriverTest, TheAIDrawsEachOperationWithEqualChanceAndLogsIt) {
    engine->aiOn[engine->side] = 1;
    PhaseDriver driver(*engine, view);
    struct Case {
        double draw;
        int operation;
        const char* name;
    };
    // Three operations share the range from 0 to 1 in equal thirds: 0.0 falls in the first, 0.34
    // lies just past 1/3 and takes the second, and 0.99 takes the third.
    for (const Case& c : {Case{0.0, 1, "North"}, Case{0.34, 2, "Centre"}, Case{0.99, 3, "South"}}) {
        // Each round needs a new strategy because choosing removes it from the engine's list.
        AddStrategy("Three ways", {"North", "Centre", "South"});
        ScriptedRandom draws{c.draw};
        view.steps.clear();
        driver.CheckStrategies();
        EXPECT_EQ(view.steps, (std::vector<std::string>{"chosen 1 " + std::to_string(c.operation) + " ai"}))
            << c.draw;
        EXPECT_EQ(engine->strategies.head, nullptr);
        EXPECT_NE(Log("ai.log").find("Turn [" + std::to_string(engine->turn) + "] Side [" +
                                     std::string(SideName(engine->side)) + "] Strategy Chosen [" + c.name +
                                     "]"),
                  std::string::npos)
            << c.draw << Log("ai.log");
    }
}

// A strategy without operations once took an operation that is not there.
TEST_F(PhaseDriverTest, AStrategyWithoutOperationsIsSkippedWithAWarningAndTheNextIsChosen) {
    engine->aiOn[engine->side] = 1;
    AddStrategy("Empty", {});
    AddStrategy("Full", {"Only"});
    // The pre-order names the strategy by position, and 2 is the place of "Full" while "Empty"
    // still stands before it.
    PreOrder tied;
    tied.strategy = 2;
    tied.operation = 1;
    ListAppend(engine->preOrders, tied);
    // A single value is scripted, so the check that none remains shows that "Full" used it.
    ScriptedRandom draws{0.5};
    PhaseDriver driver(*engine, view);
    driver.CheckStrategies();
    EXPECT_EQ(view.steps, (std::vector<std::string>{"chosen 1 0 ai", "chosen 1 1 ai"}))
        << "the second strategy has moved up to position 1";
    EXPECT_EQ(draws.Remaining(), 0u) << "one draw, for the strategy with operations";
    EXPECT_EQ(engine->strategies.head, nullptr);
    EXPECT_NE(Log("engine.log").find("Strategy [Empty] of side"), std::string::npos);
}

TEST_F(PhaseDriverTest, APersonIsToldOnceAndChoosesEachDueStrategy) {
    AddStrategy("First", {"A", "B"});
    AddStrategy("Second", {"C"});
    view.person = true;
    // Choice 2 fits "First", which has two operations, but lies past the single one of "Second"
    // and is passed on as 0. Both report position 1, because the first is removed before the
    // second is handled.
    view.choice = 2;
    PhaseDriver driver(*engine, view);
    driver.CheckStrategies();
    EXPECT_EQ(view.steps, (std::vector<std::string>{"decision time", "choose First", "chosen 1 2 person",
                                                    "choose Second", "chosen 1 0 person"}))
        << "a choice past the operations is none";

    // A player who does not command the side decides nothing.
    view.steps.clear();
    view.person = false;
    AddStrategy("Third", {"D"});
    driver.CheckStrategies();
    EXPECT_TRUE(view.steps.empty());
}

} // namespace
