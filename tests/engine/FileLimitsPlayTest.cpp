// Whole battles of the kit, both sides under the A/I, with one number of its order of battle, parameter
// data or scenario at a time set to the least int, the greatest int or a large value. The readers take
// any 32-bit number there, so the rules meet each one: their sums, products and conversions must stop at
// the int limits (the sanitizer build reports any that wraps round); the battle as each phase's end saves
// it must hold every strength between 0 and the counter's full strength and every loss tally at or above
// where the battle began, and each saved battle must read back.
#include "CountingStreamBuffer.h"
#include "EngineKit.h"
#include "HeadlessAI.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine_test;

// The kit's scenario ends at its fourth turn here, so that each of the many battles is a short one that
// still reaches the first recovery of losses.
const char* const KitPhaseLine = "1944 6 6 8 0 0 2 10";
const char* const ShortPhaseLine = "1944 6 6 8 0 0 2 4";

const char* const LimitValues[] = {"-2147483648", "2147483647", "1000000"};

// A number that stands as a word of its own: names such as "1st Army" or "P-47" keep their digits.
struct NumberField {
    size_t begin;
    size_t length;
};

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::vector<NumberField> NumberFields(const std::string& text) {
    std::vector<NumberField> fields;
    for (size_t at = 0; at < text.size();) {
        size_t end = at;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        const size_t digits = text[at] == '-' ? at + 1 : at;
        if (end > digits && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits),
                                        text.begin() + static_cast<std::ptrdiff_t>(end),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            fields.push_back({at, end - at});
        at = end;
        while (at < text.size() && IsBlank(text[at]))
            ++at;
    }
    return fields;
}

// The saved battle read back; the line the read failed at, 0 when it succeeded.
int ReadBattle(Control& into, const std::string& text) {
    std::istringstream file(text);
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    return into.Read(in) ? 0 : std::max(counting.ReportLine(), 1);
}

std::string LineOf(const std::string& text, int number) {
    std::istringstream lines(text);
    std::string line;
    for (int at = 0; at < number && std::getline(lines, line); ++at) {
    }
    return line;
}

// Where a battle began: the least strength each unit's counters had (a file may give one below 0) and
// the loss tallies.
struct Opening {
    std::map<int, int> strengths;
    int losses[Units::LossSlots] = {};
};

template <typename Visit> void EachCounter(const Control& engine, Visit visit) {
    const auto list = [&](const List<Counter>& counters) {
        for (const ListNode<Counter>* node = counters.head; node; node = node->next)
            visit(node->value);
    };
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            list(engine.stacks(x, y));
            list(engine.hexLists(x, y));
        }
    }
    list(engine.exited);
    list(engine.eliminated);
    list(engine.airUnits);
    for (const List<Reinforce>& groups : engine.reinforcements) {
        for (const ListNode<Reinforce>* node = groups.head; node; node = node->next)
            list(node->value.counters);
    }
    for (const ListNode<Scheduled>* node = engine.scheduled.head; node; node = node->next)
        list(node->value.counters);
}

Opening OpeningOf(const Control& engine) {
    Opening opening;
    EachCounter(engine, [&](const Counter& counter) {
        if (!counter.unit)
            return;
        const auto [at, added] = opening.strengths.emplace(counter.unit->id, counter.strength);
        if (!added)
            at->second = std::min(at->second, counter.strength);
    });
    std::copy(std::begin(engine.losses), std::end(engine.losses), opening.losses);
    return opening;
}

void ExpectInRange(const Control& battle, const Opening& opening) {
    EachCounter(battle, [&](const Counter& counter) {
        if (!counter.unit)
            return;
        const auto began = opening.strengths.find(counter.unit->id);
        const int least = std::min(0, began == opening.strengths.end() ? 0 : began->second);
        EXPECT_GE(counter.strength, least) << "unit " << counter.unit->id;
        EXPECT_LE(counter.strength, std::max(0, counter.TotalStrength())) << "unit " << counter.unit->id;
    });
    for (int slot = 0; slot < Units::LossSlots; ++slot)
        EXPECT_GE(battle.losses[slot], opening.losses[slot]) << "loss tally " << slot;
}

class FileLimitsPlayTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        home_ = folder / "home";
        std::filesystem::copy(ScenarioDataHome(), home_, std::filesystem::copy_options::recursive);
        qx::SetGameHomeDirectory(home_.string());
        const std::string scenario = base_test::ReadText(home_ / "Scenarios/kit.scn");
        const size_t phase = scenario.find(KitPhaseLine);
        ASSERT_NE(phase, std::string::npos);
        base_test::WriteText(home_ / "Scenarios/kit.scn",
                             scenario.substr(0, phase) + ShortPhaseLine +
                                 scenario.substr(phase + std::string(KitPhaseLine).size()));
    }

    // The battle opened as the file stands, then played to its end; each saved battle read back and
    // held against the opening.
    void PlayAndCheck() {
        const std::string scenario = base_test::ReadText(home_ / "Scenarios/kit.scn");
        Control opened;
        std::istringstream file(scenario);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        if (!OpenScenario(opened, in, 0))
            return;
        const Opening opening = OpeningOf(opened);
        SetRandomSeed(11);
        test_support::HeadlessRun run;
        run.turns = 3;
        run.stepCap = 400;
        // The battle as it is saved; its reader would put a strength below 0 back to 0.
        int phases = 0;
        run.phaseEnds = [&](const Control& battle) {
            SCOPED_TRACE("the battle saved at the end of phase " + std::to_string(++phases));
            ExpectInRange(battle, opening);
        };
        const test_support::HeadlessRecord record = test_support::PlayHeadless(scenario, run);
        ASSERT_TRUE(record.opened);
        for (size_t phase = 0; phase < record.saves.size(); ++phase) {
            Control saved;
            const int failed = ReadBattle(saved, record.saves[phase]);
            ASSERT_EQ(failed, 0) << "the battle saved at the end of phase " << phase + 1
                                 << " does not read back at: " << LineOf(record.saves[phase], failed);
        }
    }

    std::filesystem::path home_;
};

TEST_F(FileLimitsPlayTest, EachNumberAtTheLimitsPlaysWithStrengthsAndLossesInRange) {
    for (const char* name : {"Data/kit.oob", "Data/kit.pdt", "Scenarios/kit.scn"}) {
        const std::filesystem::path path = home_ / name;
        const std::string valid = base_test::ReadText(path);
        for (const NumberField& field : NumberFields(valid)) {
            for (const char* value : LimitValues) {
                const std::string changed =
                    valid.substr(0, field.begin) + value + valid.substr(field.begin + field.length);
                const size_t line = static_cast<size_t>(std::count(
                    valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(field.begin), '\n'));
                SCOPED_TRACE(std::string(name) + " line " + std::to_string(line + 1) + " number at " +
                             std::to_string(field.begin) + " set to " + value);
                base_test::WriteText(path, changed);
                PlayAndCheck();
                // The first number that breaks a battle is enough to go on; the rest would repeat it.
                if (HasFailure()) {
                    base_test::WriteText(path, valid);
                    return;
                }
            }
        }
        base_test::WriteText(path, valid);
    }
}

} // namespace
