// Whole demo battles with both sides under the A/I, with and without the fog of war: objectives change
// hands in most of them, and they do not all end alike (the victory level, or who holds which objective).
// QX_DEMO_SEEDS=n plays n seeds instead of three; each battle's outcome is printed. Under the optional
// rules a new battle of the game starts with, either side wins some of the battles.
#include "DefaultRules.h"
#include "DemoTitleSupport.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

class DemoBattleTest : public demo_test::DemoTitleFixture, public ::testing::WithParamInterface<bool> {};
class DemoDefaultRulesTest : public demo_test::DemoTitleFixture {};

int SeedCount() {
    const char* text = std::getenv("QX_DEMO_SEEDS");
    const int asked = text ? std::atoi(text) : 0;
    return asked > 0 ? std::min(asked, 100) : 3;
}

TEST_P(DemoBattleTest, TheAttackerTakesObjectivesAndTheBattlesEndDifferently) {
    const bool fog = GetParam();
    const int seeds = SeedCount();
    int withTaken = 0;
    std::set<std::pair<int, std::vector<int>>> outcomes;
    std::printf("fog %s\nseed  level  balance  objectives  taken C/A  losses A/C\n", fog ? "on" : "off");
    for (int i = 0; i < seeds; ++i) {
        const unsigned seed = 1901 + 17 * static_cast<unsigned>(i);
        const test_support::HeadlessRecord record = PlayHeadless(seed, 40, fog);
        ASSERT_TRUE(record.opened);
        EXPECT_TRUE(record.ended) << "the battle runs to its last turn";
        EXPECT_EQ(record.capHits, 0) << seed;
        const test_support::HeadlessOutcome& o = record.outcome;
        std::printf("%4u  %5d  %7d  %10d  %5d/%-3d  %5d/%d\n", seed, o.level, o.balance, o.objectivePoints,
                    o.taken[1], o.taken[0], o.lossPoints[0], o.lossPoints[1]);
        withTaken += o.taken[1] > 0 || o.taken[0] > 0 ? 1 : 0;
        outcomes.insert({o.level, o.holders});
    }
    EXPECT_GT(2 * withTaken, seeds) << "objectives change hands in most battles";
    EXPECT_GT(outcomes.size(), 1u) << "the battles do not all end alike: the victory level or who holds what";
}

// The game plays a new battle under its default rules, not the scenario's own: the headless run's first six
// seeds under them, without the fog of war, give each side a win by the scenario's victory levels. (The
// game's own run of the benchmark's seeds is held to the same in the game's tests.)
TEST_F(DemoDefaultRulesTest, EitherSideWinsSomeBattles) {
    int wins[2] = {0, 0}; // by the side that won
    std::printf("seed  level  balance  objectives  losses A/C\n");
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const test_support::HeadlessRecord record = PlayHeadless(seed, 40, false, DefaultOptionRules);
        ASSERT_TRUE(record.opened);
        EXPECT_TRUE(record.ended) << "the battle runs to its last turn";
        const test_support::HeadlessOutcome& o = record.outcome;
        std::printf("%4u  %5d  %7d  %10d  %5d/%d\n", seed, o.level, o.balance, o.objectivePoints,
                    o.lossPoints[0], o.lossPoints[1]);
        if (o.level != 2)
            ++wins[o.level > 2 ? 1 : 0];
    }
    EXPECT_GT(wins[1], 0) << "the Central Powers, who move first, win some battles";
    EXPECT_GT(wins[0], 0) << "the Allied Powers win some battles";
}

INSTANTIATE_TEST_SUITE_P(Fog, DemoBattleTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "On" : "Off";
                         });

} // namespace
