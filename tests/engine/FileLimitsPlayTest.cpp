// Whole battles of the kit, both sides under the A/I, with one number of its order of battle, parameter
// data or scenario at a time set to the least int, the greatest int or a large value. The readers take
// any 32-bit number there, so the rules meet each one: their sums, products and conversions must stop at
// the int limits (the sanitizer build reports any that wraps round). Each row of the table is one line of
// a file, its numbers in turn at each limit, so that CTest runs the rows apart. Each battle must hold,
// at each phase's end, every strength between 0 and the counter's full strength, every fatigue on its
// scale and every loss tally at or above where the battle began; it must play on to its last turn (or the
// run's) unless it began decided or its own early termination ends it at a major result. Each saved battle
// must read back, and its counters must meet the rules that the limits once broke: a defence never lower for
// the works of its hex, a morale never higher for what lowers it, and the same share of the allowance left
// after a change of mode.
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
#include <ostream>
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

const char* const KitFiles[] = {"Data/kit.oob", "Data/kit.pdt", "Scenarios/kit.scn"};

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

// The line, counted from 1, that the text's character at lies on.
int LineAt(const std::string& text, size_t at) {
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// One row of the table: the numbers of one line of a kit file.
struct LimitsRow {
    std::string file;
    int line = 0;
};

void PrintTo(const LimitsRow& row, std::ostream* out) {
    *out << row.file << " line " << row.line;
}

// Read when the tests are listed: every line of the kit's files that holds a number.
std::vector<LimitsRow> LimitsRows() {
    std::vector<LimitsRow> rows;
    for (const char* file : KitFiles) {
        const std::string text = base_test::ReadText(ScenarioDataHome() + "/" + file);
        int last = 0;
        for (const NumberField& field : NumberFields(text)) {
            const int line = LineAt(text, field.begin);
            if (line != last)
                rows.push_back({file, line});
            last = line;
        }
    }
    return rows;
}

std::string RowName(const ::testing::TestParamInfo<LimitsRow>& info) {
    std::string name = std::filesystem::path(info.param.file).filename().string();
    std::replace(name.begin(), name.end(), '.', '_');
    return name + "_line_" + std::to_string(info.param.line);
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

// Where a battle began: the least strength each unit's counters had (a file may give one below 0), the
// loss tallies and whether the battle stood decided already.
struct Opening {
    std::map<int, int> strengths;
    int losses[Units::LossSlots] = {};
    int lossValues[Units::LossSlots] = {};
    int turn = 0;
    int lastTurn = 0;
    bool earlyTermination = false;
    bool decided = false;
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

// A battle that stands past its last turn, or past a major victory level under early termination, may
// end at once.
bool Decided(const Control& engine) {
    const int balance = engine.VictoryBalance();
    const bool pastLevel = balance <= engine.victoryLevels[0] || balance >= engine.victoryLevels[3];
    return engine.turn >= engine.lastTurn || ((engine.groundFlags & GroundEarlyTermination) && pastLevel);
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
    std::copy(std::begin(engine.lossValues), std::end(engine.lossValues), opening.lossValues);
    opening.turn = engine.turn;
    opening.lastTurn = engine.lastTurn;
    opening.earlyTermination = (engine.groundFlags & GroundEarlyTermination) != 0;
    opening.decided = Decided(engine);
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
        EXPECT_GE(counter.fatigue, 0) << "unit " << counter.unit->id;
        EXPECT_LE(counter.fatigue, Counter::MaxFatigue) << "unit " << counter.unit->id;
    });
    for (int slot = 0; slot < Units::LossSlots; ++slot) {
        EXPECT_GE(battle.losses[slot], opening.losses[slot]) << "loss tally " << slot;
        EXPECT_GE(battle.lossValues[slot], opening.lossValues[slot]) << "loss value tally " << slot;
    }
}

// The works of a hex only add to a defence whose bonus for them is not below 0, however high the
// defence: it never wraps round to the least.
void ExpectWorksDefendNoLower(Control& battle, const Counter& counter, int x, int y) {
    const int kept = battle.hexFlags(x, y);
    const int without = battle.Defense(counter, x, y, true);
    const struct {
        int flag;
        int bonus;
    } works[] = {{HexBunker, battle.BunkerBonus(x, y)},
                 {HexPillbox, battle.RedoubtBonus(x, y)},
                 {HexFort, battle.FortBonus(x, y)}};
    for (const auto& work : works) {
        battle.SetHexFlag(x, y, work.flag);
        if (work.bonus >= 0) {
            EXPECT_GE(battle.Defense(counter, x, y, false), without)
                << "unit " << counter.unit->id << " behind works " << work.flag;
        }
        battle.hexFlags(x, y) = kept;
    }
}

// Fatigue, want of ammunition, disruption, isolation and want of command only lower the morale a check
// tests, never below 0: a unit of morale below 1 fails every check, even at the best roll.
void ExpectMoraleNoHigher(Control& battle, Counter& counter, int x, int y) {
    const uint32_t keptFlags = counter.flags;
    const int keptFatigue = counter.fatigue;
    const int own = std::max(counter.unit->morale, 0);
    for (const uint32_t flags :
         {0u, CounterDisrupted | CounterLowAmmo | CounterIsolated | CounterOutOfCommand}) {
        for (const int fatigue : {0, 150, Counter::MaxFatigue}) {
            counter.flags = keptFlags | flags;
            counter.fatigue = fatigue;
            for (const bool recovery : {false, true})
                EXPECT_LE(battle.Morale(counter, x, y, recovery), own) << "unit " << counter.unit->id;
            if (own == 0) {
                ScriptedRandom best({0.0});
                EXPECT_FALSE(battle.Fatigue::MoraleCheck(counter, x, y)) << "unit " << counter.unit->id;
            }
        }
    }
    counter.flags = keptFlags;
    counter.fatigue = keptFatigue;
}

// A change of mode leaves the same share of the allowance: spent' = after - (before - spent) x after /
// before, worked out wide and held where the reader holds movement used.
void ExpectModeChangeKeepsTheShareLeft(Control& battle, Counter& counter, int x, int y, int position) {
    const int before = battle.MovementAllowance(counter);
    const int spent = counter.moved;
    if (before <= 0 || spent < 0 || spent > before || counter.unit->mobility == MobilityRL ||
        (counter.flags & CounterRail))
        return;
    battle.ToggleTravelMode(x, y, &position, 1);
    const int after = battle.MovementAllowance(counter);
    const long long exact = after - (1LL * before - spent) * after / before;
    const long long held = std::clamp<long long>(exact, -Counter::MaxMoved, Counter::MaxMoved);
    EXPECT_EQ(counter.moved, static_cast<int>(held))
        << "unit " << counter.unit->id << ": " << spent << " of " << before << ", then " << after;
    battle.ToggleTravelMode(x, y, &position, 1);
}

void ExpectTheRulesHold(Control& battle) {
    for (int x = 0; x < battle.width; ++x) {
        for (int y = 0; y < battle.height; ++y) {
            int position = 0;
            for (ListNode<Counter>* node = battle.stacks(x, y).head; node; node = node->next) {
                ++position;
                if (!node->value.unit)
                    continue;
                ExpectWorksDefendNoLower(battle, node->value, x, y);
                ExpectMoraleNoHigher(battle, node->value, x, y);
                ExpectModeChangeKeepsTheShareLeft(battle, node->value, x, y, position);
            }
        }
    }
}

class FileLimitsPlayTest : public EngineFixture, public ::testing::WithParamInterface<LimitsRow> {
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

    // The battle opened as the file stands, then played for its turns; each saved battle read back and
    // held against the opening and the rules.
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
        const bool major = record.outcome.level == 0 || record.outcome.level == 4;
        // A turn from the file may stand at the int limit.
        const long long lastTurn = std::min(1LL * opening.lastTurn, 1LL * opening.turn + run.turns);
        EXPECT_TRUE(record.outcome.turn >= lastTurn || opening.decided || (opening.earlyTermination && major))
            << "the battle ended at turn " << record.outcome.turn << " of " << opening.lastTurn
            << " with a balance of " << record.outcome.balance;
        for (size_t phase = 0; phase < record.saves.size(); ++phase) {
            SCOPED_TRACE("the battle saved at the end of phase " + std::to_string(phase + 1));
            Control saved;
            const int failed = ReadBattle(saved, record.saves[phase]);
            ASSERT_EQ(failed, 0) << "it does not read back at: " << LineOf(record.saves[phase], failed);
            ExpectTheRulesHold(saved);
        }
    }

    std::filesystem::path home_;
};

TEST_P(FileLimitsPlayTest, EachNumberOfTheLineAtTheLimitsPlaysInRange) {
    const std::filesystem::path path = home_ / GetParam().file;
    const std::string valid = base_test::ReadText(path);
    for (const NumberField& field : NumberFields(valid)) {
        if (LineAt(valid, field.begin) != GetParam().line)
            continue;
        for (const char* value : LimitValues) {
            const std::string changed =
                valid.substr(0, field.begin) + value + valid.substr(field.begin + field.length);
            SCOPED_TRACE("the number at " + std::to_string(field.begin) + " set to " + value);
            base_test::WriteText(path, changed);
            PlayAndCheck();
            // The first number that breaks a battle is enough to go on; the rest would repeat it.
            if (HasFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, FileLimitsPlayTest, ::testing::ValuesIn(LimitsRows()), RowName);

} // namespace
