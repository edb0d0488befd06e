// The game's unattended run ("-T") played in the process with chosen seeds, as the demo benchmark plays
// each battle: what the recording window keeps is the battle the game itself played and logged.
#include "GameRun.h"

#include "HeadlessAI.h"
#include "Logging.h"
#include "TvkTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class GameRunTest : public tvktest::WindowFixture {
protected:
    void SetUp() override {
        tvktest::WindowFixture::SetUp();
        savedLevel_ = qx::_loglevel;
        for (const char* sub : {"Data", "Scenarios"})
            std::filesystem::copy(std::string(QX_DEMO_DATA) + "/" + sub, home + "/" + sub,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        Touch("morvane");
    }
    void TearDown() override {
        Application().ParseCommandLine("");
        qx::_loglevel = savedLevel_;
        qx::SetLogPaths("", "", "");
        tvktest::WindowFixture::TearDown();
    }

    int savedLevel_ = 1;
};

// The demo cut to its first two turns: the run's end, result and each phase's backup are the game's.
TEST_F(GameRunTest, TheRecordedRunIsTheBattleTheGamePlayedAndLogged) {
    const test_support::HeadlessRecord record =
        test_support::PlayGame({"Valcresse.scn", 1917, false, 2, true});
    ASSERT_TRUE(record.opened);
    ASSERT_TRUE(record.ended) << "the run did not reach the battle's end";
    EXPECT_EQ(record.outcome.turn, 2);
    EXPECT_EQ(record.phases, 4) << "two turns of two sides";
    EXPECT_GT(record.assaults[0] + record.assaults[1], 0);
    EXPECT_FALSE(record.steps.empty());
    qx::FlushLogFiles();
    const std::string log = test_support::ReadText(home + "/Logs/engine.log");
    const int first = 1; // the Central Powers move first in the demo
    const char* const names[5] = {"Major Defeat", "Minor Defeat", "Draw", "Minor Victory", "Major Victory"};
    const std::string level =
        record.outcome.level == 2 ? "Draw" : std::string(SideName(first)) + " " + names[record.outcome.level];
    const std::string result =
        "battle result: " + level + ", total points " + std::to_string(record.outcome.balance);
    EXPECT_NE(log.find(result), std::string::npos) << result << "\n"
                                                   << log.substr(log.find("battle result"), 120);
    EXPECT_EQ(log.find("ERROR"), std::string::npos);
    size_t backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home + "/Saves"))
        backups += entry.path().extension() == ".btl";
    EXPECT_EQ(backups, record.saves.size()) << "a backup of each phase, as the game saves it";
}

// The benchmark's figures hold only while a seed gives one battle: the run depends on nothing but its
// seeds (not on the machine's speed, the clock or what an earlier run of the process left).
TEST_F(GameRunTest, ASeedPlaysTheSameBattleEachTime) {
    const test_support::GameRun run{"Valcresse.scn", 1917, true, 2, true};
    const test_support::HeadlessRecord first = test_support::PlayGame(run);
    const test_support::HeadlessRecord again = test_support::PlayGame(run);
    ASSERT_TRUE(first.ended);
    ASSERT_TRUE(again.ended);
    EXPECT_EQ(first.steps, again.steps);
    EXPECT_EQ(first.saves, again.saves);
}

// The game plays a new battle under its default rules, not the scenario's own: the benchmark's first six
// seeds without the fog of war, played by the game's unattended run, give each side a win by the
// scenario's victory levels.
TEST_F(GameRunTest, EitherSideWinsSomeOfTheDemosBattles) {
    int wins[2] = {0, 0}; // by the side that won
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        const test_support::HeadlessRecord record =
            test_support::PlayGame({"Valcresse.scn", seed, false, 0, true});
        ASSERT_TRUE(record.ended) << "seed " << seed;
        const test_support::HeadlessOutcome& o = record.outcome;
        std::printf("seed %u: level %d, balance %d, turn %d\n", seed, o.level, o.balance, o.turn);
        if (o.level != 2)
            ++wins[o.level > 2 ? 1 : 0];
    }
    EXPECT_GT(wins[1], 0) << "the Central Powers, who move first, win some battles";
    EXPECT_GT(wins[0], 0) << "the Allied Powers win some battles";
}

} // namespace
