// The A/I step driver: the stages of the A/I's phase with and without phased play, a step that runs
// through stages with nothing to do, and the demo battle played by the A/I for both sides through
// the headless loop, twice with the same seeds.
#include "AIDriver.h"

#include "EngineKit.h"
#include "HeadlessAI.h"
#include "Misc.h"
#include "Random.h"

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
    void Busy(bool busy) override { busyNow = busy; }
    void Moved(const CharString& text, const AIMoveStep& step) override {
        ++moves;
        EXPECT_EQ(text.Length(), 0) << "the movement steps are silent yet";
        EXPECT_EQ(step.direction, DirectionSet::None);
    }
    void Propose(int, const CharString&, HexPair, HexPair, int, bool) override { ++proposals; }
    void Carried(int stage, const CharString& report, HexPair) override {
        carried.push_back(std::to_string(stage) + ":" + report.c_str());
    }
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
    engine->optionFlags = 0;
    AIDriver driver(*engine, view);
    driver.state = StagePlayerAssault;
    driver.StartState();
    EXPECT_EQ(driver.state, StageIndirectFire);
    for (int stage = StageIndirectFire; stage < StageFinalFire; ++stage) {
        driver.state = stage;
        EXPECT_TRUE(driver.NextAIPhase());
        EXPECT_EQ(driver.state, stage + 1);
    }
    driver.state = StageFinalFire;
    EXPECT_FALSE(driver.NextAIPhase());
    EXPECT_EQ(driver.state, StageIndirectFire);
    for (int stage = StagePlayerMovement; stage < StageCount; ++stage) {
        driver.state = stage;
        EXPECT_FALSE(driver.NextAIPhase());
        EXPECT_EQ(driver.state, stage) << "a stage for a side the player runs runs alone";
    }
}

TEST_F(AIDriverTest, InPhasedPlayEachPhaseRunsItsOwnStages) {
    engine->optionFlags = OptionManualDefensiveFire;
    AIDriver driver(*engine, view);
    const int first[] = {StageMovement, StageFinalFire, StageAir, StageAssaultFirstPass};
    for (int phase = MovementPhase; phase <= AssaultPhase; ++phase) {
        engine->phase = phase;
        driver.StartState();
        EXPECT_EQ(driver.state, first[phase]) << "phase " << phase;
    }
    driver.state = StageAir;
    EXPECT_TRUE(driver.NextAIPhase());
    EXPECT_EQ(driver.state, StageFinalFire) << "offensive fire: air, then final fire";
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
    engine->defendX = 6;
    engine->defendY = 4;
    driver.StartState();
    driver.CheckAI();
    EXPECT_EQ(driver.mode, ModeDone);
    EXPECT_EQ(view.begins, 1);
    EXPECT_FALSE(view.busyNow);
    EXPECT_EQ(view.moves, 2) << "stages 2 and 8";
    EXPECT_EQ(view.proposals, 0);
    EXPECT_EQ(view.done, std::vector<int>{StageIndirectFire});
    EXPECT_EQ(engine->defendX, -1) << "a planned assault is called off first";
    EXPECT_EQ(engine->minesToFire, -1);

    driver.state = StageAssaultFirstPass;
    driver.AIOK();
    driver.state = StageMovement;
    driver.AIOK();
    EXPECT_EQ(view.carried, std::vector<std::string>{"6:Assault cancelled"});
    EXPECT_EQ(view.begins, 2) << "a movement stage's carrying out is its next step";
}

class AIDemoTest : public base_test::QuietFixture {
protected:
    void SetUp() override {
        QuietFixture::SetUp();
        savedHome_ = qx::_GameHomeDirectory();
        qx::SetGameHomeDirectory(QX_DEMO_DATA);
        const TitleRow& title = TitleTableRow(0);
        SetTitleEra(title.era);
        SetNationSide(title.switchableSide);
        SetMapKeyString(title.displayTitle);
        qx::SetLogPaths(folder / "error.log", folder / "engine.log", folder / "ai.log");
        qx::_loglevel = 1;
    }
    void TearDown() override {
        qx::SetFreshSeedSource(nullptr);
        SetMapKeyString("");
        SetNationSide(0);
        SetTitleEra(0);
        qx::SetGameHomeDirectory(savedHome_);
        QuietFixture::TearDown();
    }

    test_support::HeadlessRecord Play(unsigned seed, int turns) {
        SetRandomSeed(seed);
        uint32_t fresh = seed;
        qx::SetFreshSeedSource([fresh]() mutable { return fresh += 7919; });
        test_support::HeadlessRun run;
        run.turns = turns;
        const std::string scenario = base_test::ReadText(
            (std::filesystem::path(QX_DEMO_DATA) / "Scenarios" / "Valcresse.scn").string());
        return test_support::PlayHeadless(scenario, run);
    }

    std::string Logs() const {
        qx::FlushLogFiles();
        return base_test::ReadText(folder / "error.log") + base_test::ReadText(folder / "engine.log") +
               base_test::ReadText(folder / "ai.log");
    }

private:
    std::string savedHome_;
};

TEST_F(AIDemoTest, BothSidesUnderTheAIPlaySeveralTurnsAndTheSameSeedsPlayTheSameBattle) {
    const int turns = 3;
    const test_support::HeadlessRecord first = Play(1917, turns);
    ASSERT_TRUE(first.opened);
    EXPECT_FALSE(first.ended);
    EXPECT_EQ(first.phases, turns * 2 * 4) << "two sides of four phases a turn";
    EXPECT_EQ(first.capHits, 0);
    EXPECT_EQ(first.timeLimitStops, 0);
    ASSERT_FALSE(first.saves.empty());
    EXPECT_NE(first.saves.back().find("\n1 0\n1 0\n"), std::string::npos) << "both sides saved under the A/I";

    const test_support::HeadlessRecord second = Play(1917, turns);
    ASSERT_EQ(second.saves.size(), first.saves.size());
    for (size_t phase = 0; phase < first.saves.size(); ++phase)
        EXPECT_EQ(second.saves[phase], first.saves[phase]) << "after phase " << phase;
    EXPECT_EQ(second.steps, first.steps);
    const std::string logs = Logs();
    EXPECT_EQ(logs.find("[ERROR"), std::string::npos) << logs.substr(0, 2000);
}

} // namespace
