// Saved battles from another player: the demo battle saved at the end of its first phases (counters,
// orders, A/I state), damaged in the ways a broken or crafted file is, read into a fresh engine and into
// one that holds a battle. A read may fail; it never crashes, and the engine reads the valid save after it.
#include "CompoundItem.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "DataMutations.h"
#include "DemoTitleSupport.h"
#include "UnitItem.h"

#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using data_mutations::Iterations;

// One damage of the kinds a file from outside can carry; the numbers are those that index, count and
// name things in the records.
class Damage {
public:
    explicit Damage(unsigned seed) : random_(seed) {}

    std::string Apply(std::string text) {
        const int changes = 1 + Below(3);
        for (int each = 0; each < changes && !text.empty(); ++each)
            text = Once(std::move(text));
        return text;
    }

private:
    int Below(size_t bound) { return static_cast<int>(random_() % bound); }

    std::string Once(std::string text) {
        std::vector<std::string> lines = data_mutations::BareLines(text);
        const size_t line = static_cast<size_t>(Below(lines.size()));
        switch (Below(12)) {
        case 0:
            for (int flips = 1 + Below(4); flips > 0; --flips)
                text[static_cast<size_t>(Below(text.size()))] ^= static_cast<char>(1 << Below(8));
            return text;
        case 1:
            return text.substr(0, static_cast<size_t>(Below(text.size())));
        case 2:
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
            return data_mutations::EndedLines(lines);
        case 3:
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line), lines[line]);
            return data_mutations::EndedLines(lines);
        case 4:
            std::swap(lines[line], lines[static_cast<size_t>(Below(lines.size()))]);
            return data_mutations::EndedLines(lines);
        case 5:
            if (Below(8) == 0)
                return Below(2) ? std::string() : Garbage();
            return text.substr(0, static_cast<size_t>(Below(text.size()))) + Garbage();
        default:
            return ReplaceNumber(std::move(text));
        }
    }

    std::string Garbage() {
        std::string bytes(static_cast<size_t>(1 + Below(300)), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random_());
        return bytes;
    }

    std::string ReplaceNumber(std::string text) {
        static const char* const values[] = {
            "-1",         "0",           "1",           "2",   "3",   "6",    "7",     "8",
            "32",         "63",          "64",          "255", "256", "1000", "65535", "100000",
            "2147483647", "-2147483648", "99999999999", "x",   "",    "-",    "1.5"};
        const std::vector<std::pair<size_t, size_t>> spans = data_mutations::NumberSpans(text);
        if (spans.empty())
            return text;
        const auto [at, length] = spans[static_cast<size_t>(Below(spans.size()))];
        const std::string value =
            Below(4) == 0 ? std::to_string(std::atoll(text.substr(at, length).c_str()) + (Below(2) ? 1 : -1))
                          : values[Below(std::size(values))];
        return text.replace(at, length, value);
    }

    std::mt19937 random_;
};

class SavedBattleRobustnessTest : public demo_test::DemoTitleFixture {
protected:
    // The demo's first turn under the A/I, saved at the end of each phase; played once for the suite.
    static const std::vector<std::string>& Saves() {
        static const std::vector<std::string> saves = [] {
            std::vector<std::string> all = PlayHeadless(1234, 1).saves;
            qx::SetFreshSeedSource(nullptr);
            return all;
        }();
        return saves;
    }

    // The last save with a record of each kind the first turn leaves out, so that damage reaches every
    // reader: counters off the map, hex state, A/I plans, air and supply changes, a reassignment, a
    // strategy and a surrender.
    static std::string Enriched(Control& engine) {
        Counter first;
        Counter second;
        HexPair at;
        for (int x = 0; x < engine.width && !second.unit; ++x) {
            for (int y = 0; y < engine.height && !second.unit; ++y) {
                const ListNode<Counter>* node = engine.stacks(x, y).head;
                if (node && !first.unit) {
                    first = node->value;
                    at = {x, y};
                } else if (node && node->value.Side() == first.Side() &&
                           node->value.unit->parent != first.unit->parent) {
                    second = node->value;
                }
            }
        }
        for (List<Counter>* list :
             {&engine.exited, &engine.eliminated, &engine.airUnits, &engine.hexLists(at.x, at.y)})
            ListAppend(*list, second);
        engine.SetBridgeDamage(at.x, at.y, DirectionSet::Up);
        engine.SetTankDitch(at.x, at.y, DirectionSet::Up);
        engine.SetFerry(at.x, at.y, DirectionSet::Up);
        engine.phaseValues(at.x, at.y) = 3;
        engine.sideValues[1](at.x, at.y) = 5;
        engine.airStrikes(at.x, at.y) = 2;
        engine.congestionAge(at.x, at.y) = 1;
        engine.record31Values(at.x, at.y) = 7;
        engine.samSites(at.x, at.y).side = first.Side();
        engine.samSites(at.x, at.y).value = 4;
        AIBridgeCommand command;
        command.side = first.Side();
        command.x = at.x;
        command.y = at.y;
        ListAppend(engine.aiBridgeCommands, command);
        ListAppend(engine.aiDeployHexes, at);
        AirAvail air;
        ListAppend(air.units, second.unit);
        air.date = engine;
        ListAppend(engine.airAvailability, air);
        SupplyVariation supply;
        supply.date = engine;
        supply.side = first.Side();
        supply.change = -5;
        ListAppend(engine.supplyVariations, supply);
        OrgReassign reassign;
        reassign.item = first.unit;
        reassign.oldParent = first.unit->parent;
        reassign.newParent = second.unit->parent;
        ListAppend(engine.reassignments, reassign);
        Scheduled group;
        group.date = engine;
        group.arrival = at;
        ListAppend(group.counters, second);
        Operation operation;
        operation.name = "Push";
        ListAppend(operation.scheduled, group);
        Strategy strategy;
        strategy.name = "Plan";
        strategy.side = first.Side();
        strategy.date = engine;
        ListAppend(strategy.operations, operation);
        ListAppend(engine.strategies, strategy);
        engine.surrender[first.unit->nation] = SurrenderPossible;
        return test_support::SavedBattle(engine);
    }

    static bool ReadBattle(Control& engine, const std::string& text) {
        std::istringstream file(text);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        qx::_data_error = false;
        return engine.Read(in);
    }

    // A battle that reads is one the engine plays on with: it writes, and its next phase begins.
    static void PlayOn(Control& engine) {
        (void)test_support::SavedBattle(engine);
        (void)engine.StatusText();
        (void)test_support::BeginPhase(engine);
        (void)test_support::SavedBattle(engine);
    }
};

TEST_F(SavedBattleRobustnessTest, DamagedSavesFailCleanlyAndTheEngineReadsTheValidSaveAfter) {
    const std::vector<std::string>& saves = Saves();
    ASSERT_GE(saves.size(), 2u);
    auto held = std::make_unique<Control>();
    ASSERT_TRUE(ReadBattle(*held, saves.back()));
    const std::string valid = Enriched(*held);
    ASSERT_TRUE(ReadBattle(*held, valid));
    const std::string written = test_support::SavedBattle(*held);
    Damage damage(20261215);
    const int iterations = Iterations(200);
    int failed = 0;
    for (int each = 0; each < iterations; ++each) {
        const std::string text =
            damage.Apply(each % 3 == 0 ? saves[static_cast<size_t>(each) % saves.size()] : valid);
        SCOPED_TRACE("iteration " + std::to_string(each));
        if (each % 2 == 0) {
            Control fresh;
            if (ReadBattle(fresh, text))
                PlayOn(fresh);
            continue;
        }
        if (ReadBattle(*held, text)) {
            PlayOn(*held);
        } else {
            ++failed;
        }
        ASSERT_TRUE(ReadBattle(*held, valid)) << "after iteration " << each;
        ASSERT_EQ(test_support::SavedBattle(*held), written) << "after iteration " << each;
    }
    EXPECT_GT(failed, 0) << "no damage was noticed";
}

} // namespace

// Each number of the save in turn at the values that index, count and overflow: the stride walks the
// whole save in a long run.
TEST_F(SavedBattleRobustnessTest, EachNumberAtAnExtremeFailsCleanlyOrPlaysOn) {
    auto held = std::make_unique<Control>();
    ASSERT_TRUE(ReadBattle(*held, Saves().back()));
    const std::string valid = Enriched(*held);
    const std::vector<std::pair<size_t, size_t>> spans = data_mutations::NumberSpans(valid);
    static const char* const values[] = {"-1", "2147483647", "-2147483648", "65535", "0", "1000000"};
    const size_t cases = spans.size() * std::size(values);
    const int iterations = Iterations(100);
    for (int each = 0; each < iterations; ++each) {
        const size_t pick = (static_cast<size_t>(each) * 7919) % cases;
        const auto [at, length] = spans[pick / std::size(values)];
        const std::string text = std::string(valid).replace(at, length, values[pick % std::size(values)]);
        SCOPED_TRACE("number " + std::to_string(pick / std::size(values)) + " at " +
                     values[pick % std::size(values)]);
        Control fresh;
        if (ReadBattle(fresh, text))
            PlayOn(fresh);
    }
}

// Damage that once reached the rules after a read, each pinned: the read fails, and the engine reads
// the valid save after it.
TEST_F(SavedBattleRobustnessTest, DamageThatReachedTheRulesFailsTheRead) {
    struct Case {
        int line; // the line to change; 0: the first that begins with the prefix
        const char* prefix;
        int field; // counted from 0
        const char* value;
    } cases[] = {
        {9, "", 0, "2147483647"},  // a side's losses, which the next loss adds to
        {10, "", 2, "2147483647"}, // their value
        {12, "", 0, "-2147483648"},
        {0, "18 ", 4, "2147483647"}, // a pre-order's start turn, to which the A/I adds its duration
        {0, "18 ", 4, "-2147483648"},
        {0, "18 ", 7, "2147483647"}, // its end turn
    };
    auto engine = std::make_unique<Control>();
    ASSERT_TRUE(ReadBattle(*engine, Saves().back()));
    const std::string valid = Enriched(*engine);
    for (const Case& c : cases) {
        std::vector<std::string> lines = data_mutations::BareLines(valid);
        size_t at = static_cast<size_t>(c.line - 1);
        for (size_t each = 0; c.line == 0 && each < lines.size(); ++each) {
            if (lines[each].rfind(c.prefix, 0) == 0) {
                at = each;
                break;
            }
        }
        std::istringstream fields(lines.at(at));
        std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        words.at(static_cast<size_t>(c.field)) = c.value;
        std::string changed;
        for (const std::string& word : words)
            changed += (changed.empty() ? "" : " ") + word;
        lines[at] = changed;
        SCOPED_TRACE(changed);
        EXPECT_FALSE(ReadBattle(*engine, data_mutations::EndedLines(lines)));
        ASSERT_TRUE(ReadBattle(*engine, valid));
        PlayOn(*engine);
    }
}

// The hex and side state texts peers exchange during a battle: a damaged text leaves the hex and the
// side as they were, one that reads is put back by the valid text.
TEST_F(SavedBattleRobustnessTest, DamagedHexAndSideStatesLeaveTheBattleAsItWas) {
    Control engine;
    ASSERT_TRUE(ReadBattle(engine, Saves().back()));
    ASSERT_TRUE(ReadBattle(engine, Enriched(engine)));
    const std::string before = test_support::SavedBattle(engine);
    std::vector<std::pair<HexPair, std::string>> hexes;
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            if (engine.stacks(x, y).head || engine.hexLists(x, y).head) {
                std::ostringstream out;
                engine.WriteHexState(out, x, y);
                hexes.emplace_back(HexPair{x, y}, out.str());
            }
        }
    }
    ASSERT_FALSE(hexes.empty());
    std::ostringstream sideOut;
    engine.WriteSideState(sideOut);
    const std::string side = sideOut.str();
    Damage damage(4099);
    const int iterations = Iterations(400);
    for (int each = 0; each < iterations; ++each) {
        SCOPED_TRACE("iteration " + std::to_string(each));
        const auto& [at, valid] = hexes[static_cast<size_t>(each) % hexes.size()];
        std::istringstream hexIn(damage.Apply(valid));
        if (engine.ReadHexState(hexIn, at.x, at.y, each % 2 == 0)) {
            (void)test_support::SavedBattle(engine);
            std::istringstream again(valid);
            ASSERT_TRUE(engine.ReadHexState(again, at.x, at.y, true));
        }
        std::istringstream sideIn(damage.Apply(side));
        if (engine.ReadSideState(sideIn)) {
            std::istringstream again(side);
            ASSERT_TRUE(engine.ReadSideState(again));
        }
        ASSERT_EQ(test_support::SavedBattle(engine), before);
    }
}
