// Whole demo battles and the first turns of the large benchmark battle, both sides under the A/I, each
// reduced to a hash of the saved battle at the end of every phase and held against the hashes recorded
// in tests/data/play: a change meant to leave the A/I's play alone (speed work above all) must leave
// every saved battle as it was. After a change that is meant to alter play, record the hashes afresh:
//   QX_PLAY_HASHES=1 build/tests/engine_tests --gtest_filter='AIPlayGoldenTest.*'
// prints the current hashes and writes them over the recorded ones (the demo's and the large battle's
// each in its own file, so that a new demo leaves the large battle's hashes standing).
#include "BaseTestSupport.h"
#include "DemoTitleSupport.h"
#include "HeadlessAI.h"
#include "Random.h"
#include "StepPrices.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path Goldens = fs::path(QX_TEST_DATA) / "play";

constexpr int LargeTurns = 3;

// FNV-1a: the same text gives the same hash on every machine and build.
uint64_t TextHash(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// One line per phase: the seed, the phase's number from 1 and the hash of the battle saved at its end.
std::vector<std::string> HashLines(unsigned seed, const test_support::HeadlessRecord& record) {
    std::vector<std::string> lines;
    for (size_t phase = 0; phase < record.saves.size(); ++phase) {
        char line[64];
        std::snprintf(line, sizeof line, "%u %zu %016llx", seed, phase + 1,
                      static_cast<unsigned long long>(TextHash(record.saves[phase])));
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ReadLines(const fs::path& file) {
    std::istringstream text(base_test::ReadText(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

bool Recording() {
    const char* value = std::getenv("QX_PLAY_HASHES");
    return value && *value && std::string(value) != "0";
}

// Records the hashes when asked to, else compares them with the recorded ones up to the first phase
// that differs.
void HoldAgainstGoldens(const std::string& name, const std::string& about,
                        const std::vector<std::string>& lines) {
    const fs::path file = Goldens / (name + ".hashes");
    if (Recording()) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "# " << about << "\n# seed, phase, hash of the battle saved at the end of the phase\n";
        for (const std::string& line : lines) {
            out << line << '\n';
            std::printf("%s %s\n", name.c_str(), line.c_str());
        }
        ASSERT_TRUE(out.good()) << file;
        return;
    }
    const std::vector<std::string> recorded = ReadLines(file);
    ASSERT_FALSE(recorded.empty()) << file << " holds no hashes: record them with QX_PLAY_HASHES=1";
    for (size_t at = 0; at < std::min(recorded.size(), lines.size()); ++at)
        ASSERT_EQ(lines[at], recorded[at]) << "the first saved battle that differs from " << file;
    EXPECT_EQ(lines.size(), recorded.size()) << "phases played against " << file;
}

class AIPlayGoldenTest : public demo_test::DemoTitleFixture {
protected:
    static test_support::HeadlessRecord Play(const std::string& scenario, unsigned seed, int turns) {
        SetRandomSeed(seed);
        qx::SetFreshSeedSource([fresh = seed]() mutable { return fresh += 7919; });
        test_support::HeadlessRun run;
        run.turns = turns;
        return test_support::PlayHeadless(scenario, run);
    }
};

TEST_F(AIPlayGoldenTest, WholeDemoBattlesSaveTheRecordedBattleAtEveryPhase) {
    const std::string scenario = ScenarioText();
    std::vector<std::string> lines;
    for (const unsigned seed : {1917u, 1871u, 4242u}) {
        const test_support::HeadlessRecord record = Play(scenario, seed, 1000);
        ASSERT_TRUE(record.opened);
        EXPECT_TRUE(record.ended) << "seed " << seed << " plays to the end of the battle";
        EXPECT_EQ(record.capHits, 0);
        const std::vector<std::string> battle = HashLines(seed, record);
        lines.insert(lines.end(), battle.begin(), battle.end());
    }
    HoldAgainstGoldens("demo", "the demo battle played to its end, A/I against A/I", lines);
}

// Every kept step price looked up is priced again: a hex state the prices read but the cache does not
// compare would show as a kept price that differs from the live one.
TEST_F(AIPlayGoldenTest, KeptStepPricesAgreeWithLivePricesOverAWholeDemoBattle) {
    const long hits = StepPrices::Hits();
    const long mismatches = StepPrices::Mismatches();
    StepPrices::SetVerify(true);
    const test_support::HeadlessRecord record = Play(ScenarioText(), 1871u, 1000);
    StepPrices::SetVerify(false);
    ASSERT_TRUE(record.opened);
    EXPECT_GT(StepPrices::Hits(), hits);
    EXPECT_EQ(StepPrices::Mismatches(), mismatches);
}

TEST_F(AIPlayGoldenTest, TheLargeBattleSavesTheRecordedBattleAtEveryPhaseOfItsFirstTurns) {
    qx::SetGameHomeDirectory(QX_BENCH_DATA);
    const std::string scenario = base_test::ReadText(fs::path(QX_BENCH_DATA) / "Scenarios" / "Bench.scn");
    const unsigned seed = 1917;
    const test_support::HeadlessRecord record = Play(scenario, seed, LargeTurns);
    ASSERT_TRUE(record.opened);
    EXPECT_EQ(record.capHits, 0);
    HoldAgainstGoldens("bench", "the large benchmark battle's first turns, A/I against A/I",
                       HashLines(seed, record));
}

} // namespace
