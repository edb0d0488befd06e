// The A/I step driver: the stages of the A/I's phase with and without phased play, a step that runs
// through stages with nothing to do, and the demo battle played by the A/I for both sides through
// the headless loop, twice with the same seeds.
#include "AIDriver.h"

#include "DemoTitleSupport.h"
#include "EngineKit.h"
#include "HeadlessAI.h"
#include "Misc.h"
#include "Random.h"
#include "UnitItem.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace engine_test;

// Counts what the driver asks of the window.
class CountingView : public AIDriverView {
public:
    void StepBegins() override { ++begins; }
    // Keeps just the latest value, so a false at the end of a step means the driver did not leave
    // the window busy.
    void Busy(bool busy) override { busyNow = busy; }
    void Moved(const CharString& text, const AIMoveStep& step) override {
        ++moves;
        EXPECT_EQ(text.Length(), 0) << "the movement steps are silent yet";
        EXPECT_EQ(step.direction, DirectionSet::None);
    }
    void Propose(int, const CharString&, HexPair, HexPair, int, bool) override { ++proposals; }
    void Carried(int stage, const CharString& report, HexPair) override {
        // Joins stage number and report, so an assault called off in stage 6 reads "6:Assault
        // cancelled" and a stage that reports nothing reads as its number and a colon.
        carried.push_back(std::to_string(stage) + ":" + report.c_str());
    }
    // Keeps the order and any repeats, so a stage announced twice would fail the comparison with
    // the expected list.
    void StagesDone(int stage) override { done.push_back(stage); }

    int begins = 0;
    bool busyNow = false;
    int moves = 0;
    int proposals = 0;
    std::vector<std::string> carried;
    std::vector<int> done;
};

class AIDriverTest : public EngineFixture {
protected:
    CountingView view;
};

TEST_F(AIDriverTest, WithoutPhasedPlayTheStagesRunFromIndirectFireToFinalFire) {
    // With no option set, OptionManualDefensiveFire is off, and that is the flag that splits the
    // turn into phases for the driver.
    engine->optionFlags = 0;
    AIDriver driver(*engine, view);
    // Starts from a stage outside the A/I's own run to show that StartState replaces whatever
    // state was left over.
    driver.state = StagePlayerAssault;
    driver.StartState();
    EXPECT_EQ(driver.state, StageIndirectFire);
    // The stages in this range must be numbered without gaps, because a successful NextAIPhase is
    // checked as exactly one step up.
    for (int stage = StageIndirectFire; stage < StageFinalFire; ++stage) {
        driver.state = stage;
        EXPECT_TRUE(driver.NextAIPhase());
        EXPECT_EQ(driver.state, stage + 1);
    }
    // The last stage answers false, which ends the run, and puts the state back to the first stage
    // ready for the next one.
    driver.state = StageFinalFire;
    EXPECT_FALSE(driver.NextAIPhase());
    EXPECT_EQ(driver.state, StageIndirectFire);
    // For these stages false comes with an unchanged state, unlike the wrap after final fire, so a
    // caller cannot read the return value as a reset.
    for (int stage = StagePlayerMovement; stage < StageCount; ++stage) {
        driver.state = stage;
        EXPECT_FALSE(driver.NextAIPhase());
        EXPECT_EQ(driver.state, stage) << "a stage for a side the player runs runs alone";
    }
}

TEST_F(AIDriverTest, InPhasedPlayEachPhaseRunsItsOwnStages) {
    engine->optionFlags = OptionManualDefensiveFire;
    AIDriver driver(*engine, view);
    // Indexed by phase number, so the four phases have to be numbered 0 to 3 in the order of these
    // entries.
    const int first[] = {StageMovement, StageFinalFire, StageAir, StageAssaultFirstPass};
    for (int phase = MovementPhase; phase <= AssaultPhase; ++phase) {
        engine->phase = phase;
        driver.StartState();
        EXPECT_EQ(driver.state, first[phase]) << "phase " << phase;
    }
    // The loop above has left engine->phase at AssaultPhase, so the step from air to final fire
    // follows from the driver's state and not from the phase.
    driver.state = StageAir;
    EXPECT_TRUE(driver.NextAIPhase());
    EXPECT_EQ(driver.state, StageFinalFire) << "offensive fire: air, then final fire";
    // Final fire does not wrap back to indirect fire here as it does without phased play; a
    // refused advance leaves the state where it was.
    for (int stage : {StageMovement, StageFinalFire, StageAssaultFirstPass, StageIndirectFire}) {
        driver.state = stage;
        EXPECT_FALSE(driver.NextAIPhase());
        EXPECT_EQ(driver.state, stage);
    }
}

TEST_F(AIDriverTest, OneStepPassesEveryStageWithNothingToDoAndEndsTheWork) {
    PlaceKitForces(*engine);
    engine->optionFlags = 0;
    engine->aiOn[engine->side] = 1;
    AIDriver driver(*engine, view);
    // A defending hex stands for an assault already planned. The step has to clear it, which shows
    // below as defendX being -1.
    engine->defendX = 6;
    engine->defendY = 4;
    driver.StartState();
    // One call runs on through the stages while they have nothing to propose, so a single
    // StepBegins covers them and the mode ends as ModeDone.
    driver.CheckAI();
    EXPECT_EQ(driver.mode, ModeDone);
    EXPECT_EQ(view.begins, 1);
    EXPECT_FALSE(view.busyNow);
    EXPECT_EQ(view.moves, 2) << "stages 2 and 8";
    EXPECT_EQ(view.proposals, 0);
    // StagesDone is called for the indirect fire stage alone, although the step passed the later
    // stages too.
    EXPECT_EQ(view.done, std::vector<int>{StageIndirectFire});
    EXPECT_EQ(engine->defendX, -1) << "a planned assault is called off first";
    // A count of -1 means the mine shots have not been worked out, so the next fire stage computes
    // them afresh.
    EXPECT_EQ(engine->minesToFire, -1);

    // Nothing was proposed for this stage, so carrying it out has no assault to resolve and
    // reports the cancellation. It begins no new step.
    driver.state = StageAssaultFirstPass;
    driver.AIOK();
    // Carrying out a movement stage adds no report. It goes straight into another step, which
    // raises begins from 1 to 2.
    driver.state = StageMovement;
    driver.AIOK();
    EXPECT_EQ(view.carried, std::vector<std::string>{"6:Assault cancelled"});
    EXPECT_EQ(view.begins, 2) << "a movement stage's carrying out is its next step";
}

// The kit's battle with a fighter for side 0, whose stages the A/I runs; interception and fresh
// choices fixed.
class AIDriverKitTest : public AIDriverTest {
protected:
    void SetUp() override {
        AIDriverTest::SetUp();
        uint32_t seed = 5;
        // The lambda owns its copy of the seed, so each SetUp restarts the same series: 7924, then
        // 15843, and so on. Choices drawn from fresh generators therefore repeat from run to run.
        qx::SetFreshSeedSource([seed]() mutable { return seed += 7919; });
        SetRandomSeed(77);
        PlaceKitForces(*engine);
        // Aircraft live in the engine's own list and not in a map stack, so the ground forces
        // placed above include none.
        ListAppend(engine->airUnits, Counter(KitUnitItem(*engine, KitFighter0)));
        engine->side = 0;
        engine->hour = 12;
        engine->visibility = 5;
        // Manual defensive fire stays off, so the stages run in one sequence. PlannedFireTest adds
        // that option for its phase.
        engine->optionFlags = OptionIndirectFireByMap;
        engine->aiOn[0] = 1;
        engine->testMode = true;
        // Gives side 0 sight of two hexes in column 6, which is where the proposed mission is
        // expected to go.
        engine->spotted[0](6, 3) = 1;
        engine->spotted[0](6, 4) = 1;
        // The kit sizes the map after the engine placed its scan cursor, and opens no battle, which
        // is what builds the grids.
        engine->FirstScan();
        engine->MakeGradient();
        // Index 1 is the enemy side. With both chances at 0 the mission gets through; the
        // interception test raises one of them to 100.
        engine->pdata.airInterception[1] = 0;
        engine->pdata.samIntercept[1] = 0;
    }
    void TearDown() override {
        // The seed source is global, so it is taken out before the fixture goes and cannot shape
        // the choices of later tests.
        qx::SetFreshSeedSource(nullptr);
        AIDriverTest::TearDown();
    }

    // The air stage's step, its skip draw scripted to fly.
    void ProposeMission(AIDriver& driver) {
        // The script is a local of this helper, so it covers the proposal and is gone when a
        // caller carries the mission out.
        ScriptedRandom fly{0.9};
        driver.state = StageAir;
        driver.CheckAI();
    }
    // Refers into the list's first node: the list must not be empty, and the reference dies when
    // the list is freed.
    Counter& Fighter() { return engine->airUnits.head->value; }
};

TEST_F(AIDriverKitTest, TheDriverFliesTheAirStageOnceForItsOnlyAircraft) {
    AIDriver driver(*engine, view);
    ProposeMission(driver);
    ASSERT_EQ(view.proposals, 1);
    ASSERT_EQ(driver.state, StageAir);
    // The driver stops here with a proposal waiting. Nothing is flown until AIOK, which is why the
    // tests can change the engine in between.
    ASSERT_EQ(driver.mode, ModeCarryOut);
    // Unit numbers count from 1, so the only aircraft is 1, and 0 is left to mean that there is no
    // mission.
    EXPECT_EQ(driver.unit, 1);
    EXPECT_EQ(driver.hex.x, 6);
    driver.AIOK();
    ASSERT_EQ(view.carried.size(), 1u);
    const std::string& carried = view.carried[0];
    // Searching backwards from position 0 can match only at the start, so this checks the stage
    // prefix.
    EXPECT_EQ(carried.rfind("3:", 0), 0u) << carried;
    EXPECT_EQ(carried.find("cancelled"), std::string::npos) << carried;
    // The first letter is left off so that both "Intercepted" and "intercepted" would be caught.
    EXPECT_EQ(carried.find("ntercepted"), std::string::npos) << carried;
    EXPECT_TRUE(Fighter().flags & CounterNotReady) << "flown for this phase";
    EXPECT_EQ(engine->airUnit, 0);

    // The fighter is marked not ready, so the driver looks again and passes it over; the count of
    // proposals stays at 1.
    driver.CheckAI();
    EXPECT_EQ(view.proposals, 1) << "no aircraft is left for a second mission";
}

TEST_F(AIDriverKitTest, InterceptedMissionsAreNotFlownAndNameWhoInterceptedThem) {
    struct Case {
        int byAir;
        int bySAM;
        bool onMap;
        const char* report;
    };
    // A chance of 100 makes the named interceptor certain and 0 rules the other out. The last row
    // repeats the air case with testMode on, where the report shortens to "Intercepted".
    const Case cases[] = {
        {100, 0, false, "3:Air mission intercepted by enemy air units"},
        {0, 100, false, "3:Air mission intercepted by enemy SAM units"},
        {100, 0, true, "3:Intercepted"},
    };
    // Makes interception cost the aircraft for good: CounterFixed is then expected along with
    // CounterNotReady.
    KitUnitItem(*engine, KitFighter0)->flags |= UnitSingleUse;
    for (const Case& c : cases) {
        // The previous case spent this same fighter, and with its flags still set no mission would
        // be proposed.
        Fighter().flags = 0;
        engine->pdata.airInterception[1] = c.byAir;
        engine->pdata.samIntercept[1] = c.bySAM;
        engine->testMode = c.onMap;
        view.carried.clear();
        AIDriver driver(*engine, view);
        ProposeMission(driver);
        ASSERT_EQ(driver.mode, ModeCarryOut);
        // Read between proposal and carrying out, so that an unchanged strength afterwards shows
        // the strike never landed.
        const int enemyStrength = engine->stacks(6, driver.hex.y).head->value.strength;
        driver.AIOK();
        EXPECT_EQ(view.carried, std::vector<std::string>{c.report});
        EXPECT_EQ(engine->stacks(6, driver.hex.y).head->value.strength, enemyStrength);
        EXPECT_EQ(Fighter().flags & (CounterNotReady | CounterFixed), CounterNotReady | CounterFixed)
            << "a single-use aircraft is spent";
        EXPECT_EQ(engine->airUnit, 0) << "the mission is forgotten";
    }
}

TEST_F(AIDriverKitTest, AnAircraftLostBeforeItsMissionIsReportedAndTheStageGoesOn) {
    AIDriver driver(*engine, view);
    ProposeMission(driver);
    ASSERT_EQ(driver.mode, ModeCarryOut);
    // The proposal still names aircraft 1, but the list is now empty. AIOK has to look the
    // aircraft up again rather than rely on what the proposal found.
    ListFreeAll(engine->airUnits);
    driver.AIOK();
    EXPECT_EQ(view.carried, std::vector<std::string>{"3:Air strike mission cancelled"});
    // A cancelled mission counts as a finished action: the driver is ready for its next step, not
    // at the end of its work.
    EXPECT_EQ(driver.mode, ModeNextStep);
}

TEST_F(AIDriverKitTest, FirstWorldWarArtilleryPlotsItsProposedFireAndFiresNothingYet) {
    SetTitleEra(2);
    // Beyond the enemy's contact range, so not exposed, and within its own range of the enemy.
    Place(*engine, KitArtillery0, 1, 2);
    AIDriver driver(*engine, view);
    driver.state = StageIndirectFire;
    driver.CheckAI();
    ASSERT_EQ(driver.mode, ModeCarryOut);
    // Copied now because carrying out and the next CheckAI may move the driver's state on, while
    // the report is labelled with this stage.
    const int stage = driver.state;
    ASSERT_LE(stage, StageIndirectFireFortified);
    const Counter* gun = engine->CounterAt(driver.hex.x, driver.hex.y, driver.unit);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->unit->id, KitArtillery0);
    // The plan is already on the counter before AIOK: proposing sets the flag, the target hex and
    // the mark on the map.
    EXPECT_TRUE(gun->flags & CounterPlotted);
    const HexPair target = gun->plotted;
    EXPECT_EQ(engine->OccupyingSide(target.x, target.y), 1);
    EXPECT_TRUE(engine->HexFlag(target.x, target.y, HexPlotMark0));
    const int strength = engine->stacks(target.x, target.y).head->value.strength;
    driver.AIOK();
    // Nothing follows the colon because plotted fire has no result yet. The strength and the
    // CounterFired flag below confirm that the gun is still to fire.
    EXPECT_EQ(view.carried, std::vector<std::string>{std::to_string(stage) + ":"});
    EXPECT_EQ(engine->stacks(target.x, target.y).head->value.strength, strength);
    EXPECT_FALSE(gun->flags & CounterFired);
    driver.CheckAI();
    // Passes if nothing is proposed or if the proposal is for a different counter; the comparison
    // is by address, so another gun of the same unit would be allowed.
    EXPECT_TRUE(driver.mode != ModeCarryOut ||
                engine->CounterAt(driver.hex.x, driver.hex.y, driver.unit) != gun)
        << "a plotted gun is not proposed again";
}

// Planned fire: the artillery at (5, 3) plots the infantry at (6, 3); a second plan names a hex
// the enemy has left.
class PlannedFireTest : public AIDriverKitTest {
protected:
    // ResolvePlannedFire acts only with the right era and phase together, so both are set here and
    // the waiting test takes them away one at a time.
    void SetUp() override {
        AIDriverKitTest::SetUp();
        SetTitleEra(2);
        engine->optionFlags = OptionManualDefensiveFire | OptionIndirectFireByMap;
        engine->phase = DefensiveFirePhase;
        Counter& gun = Place(*engine, KitArtillery0, 5, 3);
        Plot(gun, 6, 3);
        Counter& stale = Place(*engine, KitArtillery0, 5, 2);
        // No enemy is at (4, 4), so this plan must be dropped without a shot.
        Plot(stale, 4, 4);
    }
    void Plot(Counter& counter, int x, int y) {
        counter.flags |= CounterPlotted;
        counter.plotted = HexPair{x, y};
        // An arbitrary non-zero value, there so that the reset to 0 after resolving can be seen.
        counter.moved = 3;
        engine->SetHexFlag(x, y, HexPlotMark0);
    }
    class Reports : public CountingView {
    public:
        void Reported(const char* title, const CharString& report, HexPair hex) override {
            // Title and hex make one string, such as "Fire Report (6,3)", so shots at the same hex
            // can be counted.
            reports.push_back(std::string(title) + " (" + std::to_string(hex.x) + "," +
                              std::to_string(hex.y) + ")");
            EXPECT_GT(report.Length(), 0);
        }
        std::vector<std::string> reports;
    };
    Reports reportsView;
};

TEST_F(PlannedFireTest, TheDefendersPlotsFireOnceAtANewDefensiveFirePhaseAndAreThenDropped) {
    AIDriver driver(*engine, reportsView);
    driver.ResolvePlannedFire();
    ASSERT_FALSE(reportsView.reports.empty());
    EXPECT_EQ(reportsView.reports[0], "Fire Report (6,3)");
    // Columns 4 to 6 take in both planned targets, (6, 3) and (4, 4), so the mark of the plan that
    // could not fire has to go as well.
    for (int x : {4, 5, 6}) {
        for (int y = 0; y < KitHeight; ++y)
            EXPECT_FALSE(engine->HexFlag(x, y, HexPlotMark0)) << x << "," << y;
    }
    for (int y : {2, 3}) {
        const Counter& gun = engine->stacks(5, y).head->value;
        EXPECT_FALSE(gun.flags & CounterPlotted);
        // A column of -1 means no target; flag, hex and moved are cleared together, so no half of
        // a plan is left behind.
        EXPECT_EQ(gun.plotted.x, -1);
        EXPECT_EQ(gun.moved, 0);
    }
    EXPECT_FALSE(engine->stacks(5, 2).head->value.flags & CounterFired) << "the emptied hex drew no fire";
}

// Two counters of one unit in a stack (an older file could hold them): each fires its own plan and has it
// cleared; neither stands in for the other once its plan is gone.
TEST_F(PlannedFireTest, EachPlottingCounterFiresItsOwnPlan) {
    Counter& twin = Place(*engine, KitArtillery0, 5, 3);
    Plot(twin, 6, 3);
    AIDriver driver(*engine, reportsView);
    driver.ResolvePlannedFire();
    // Both counters aim at the same hex, so two equal reports show two shots. One shot standing
    // for both plans would give 1.
    EXPECT_EQ(std::count(reportsView.reports.begin(), reportsView.reports.end(), "Fire Report (6,3)"), 2);
    for (const ListNode<Counter>* node = engine->stacks(5, 3).head; node; node = node->next) {
        EXPECT_FALSE(node->value.flags & CounterPlotted);
        EXPECT_EQ(node->value.plotted.x, -1);
    }
}

TEST_F(PlannedFireTest, PlotsWaitOutsideTheDefensiveFirePhaseAndOutsideTheEra) {
    AIDriver driver(*engine, reportsView);
    // First the era is right and the phase is wrong, then the phase is right and the era is wrong.
    // Either alone must hold the fire and keep the plan and its mark for later.
    engine->phase = OffensiveFirePhase;
    driver.ResolvePlannedFire();
    SetTitleEra(0);
    engine->phase = DefensiveFirePhase;
    driver.ResolvePlannedFire();
    EXPECT_TRUE(reportsView.reports.empty());
    EXPECT_TRUE(engine->stacks(5, 3).head->value.flags & CounterPlotted);
    EXPECT_TRUE(engine->HexFlag(6, 3, HexPlotMark0));
}

class AIDemoTest : public demo_test::DemoTitleFixture {
protected:
    void SetUp() override {
        DemoTitleFixture::SetUp();
        // Sends the three logs to the test's own folder, so Logs reads what this battle wrote and
        // nothing from other runs.
        qx::SetLogPaths(folder / "error.log", folder / "engine.log", folder / "ai.log");
        qx::_loglevel = 1;
    }

    std::string Logs() const {
        // Log text may still be buffered, so it is flushed before the files are read.
        qx::FlushLogFiles();
        return base_test::ReadText(folder / "error.log") + base_test::ReadText(folder / "engine.log") +
               base_test::ReadText(folder / "ai.log");
    }
};

TEST_F(AIDemoTest, BothSidesUnderTheAIPlaySeveralTurnsAndTheSameSeedsPlayTheSameBattle) {
    const int turns = 3;
    const test_support::HeadlessRecord first = PlayHeadless(1917, turns);
    ASSERT_TRUE(first.opened);
    EXPECT_FALSE(first.ended);
    // Three turns of two sides with four phases give 24; a phase skipped or run twice would change
    // the count.
    EXPECT_EQ(first.phases, turns * 2 * 4) << "two sides of four phases a turn";
    EXPECT_EQ(first.capHits, 0);
    EXPECT_EQ(first.timeLimitStops, 0);
    ASSERT_FALSE(first.saves.empty());
    EXPECT_NE(first.saves.back().find("\n1 0\n1 0\n"), std::string::npos) << "both sides saved under the A/I";

    const test_support::HeadlessRecord second = PlayHeadless(1917, turns);
    // Asserted, not just expected, because the loop below indexes both lists by the first one's
    // size.
    ASSERT_EQ(second.saves.size(), first.saves.size());
    for (size_t phase = 0; phase < first.saves.size(); ++phase)
        EXPECT_EQ(second.saves[phase], first.saves[phase]) << "after phase " << phase;
    // Compared after the saves, so that a difference is first reported with the phase where the
    // two battles part.
    EXPECT_EQ(second.steps, first.steps);
    int proposedFire = 0;
    int plotted = 0;
    int fireReports = 0;
    int moves = 0;
    // Sorts the steps by their opening words. An empty text is taken as plotted fire, since
    // carrying out such a proposal reports nothing.
    for (const std::string& step : first.steps) {
        proposedFire += step.rfind("Firing unit", 0) == 0 ? 1 : 0;
        plotted += step.empty() ? 1 : 0;
        fireReports += step.rfind("Fire Report: ", 0) == 0 ? 1 : 0;
        moves += step.rfind("Moving units", 0) == 0 ? 1 : 0;
    }
    EXPECT_GT(moves, 0) << "the organisations march";
    EXPECT_GT(proposedFire, 0);
    EXPECT_GT(plotted, 0) << "the artillery of this era plots its fire";
    EXPECT_GT(fireReports, 0) << "plotted fire and trip fire fired";
    const std::string logs = Logs();
    // The message is cut to 2000 characters to keep a failure readable when the logs are long.
    EXPECT_EQ(logs.find("[ERROR"), std::string::npos) << logs.substr(0, 2000);
}

} // namespace
