// A new battle opened from a damaged scenario file: whatever its bytes, Control::New either opens it or
// says it cannot, and an engine that could not open one opens the demo scenario afterwards. The map, order
// of battle and parameter data it names stay as shipped; only the scenario's own text is damaged.
#include "BaseTestSupport.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "DataMutations.h"
#include "DemoTitleSupport.h"
#include "EngineKit.h"
#include "UnitItem.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A long run may draw other damages than the default seed's.
unsigned Seed() {
    // Without the variable the seed is fixed, so runs repeat the same damages. A text that does
    // not start with a number gives seed 0, not the default.
    const char* text = std::getenv("QX_ROBUSTNESS_SEED");
    return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 20260915U;
}

// One generator feeds all the draws, so a damage depends on the seed and on those drawn before it:
// the damage of one iteration cannot be had again without going through the earlier ones.
class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    // One to three damages of the kinds a file meets: a number replaced, bytes flipped or inserted,
    // the file cut, lines deleted, repeated or swapped, or nothing left of it but garbage.
    std::string Damage(const std::string& valid) {
        std::string text = valid;
        const int count = Below(3) + 1;
        // Stops early once a cut has left nothing, because DamageOnce picks a character or line
        // and needs at least one to pick from.
        for (int each = 0; each < count && !text.empty(); ++each)
            text = DamageOnce(text);
        return text;
    }

private:
    // Gives 0 to bound - 1, and 0 for a bound of 0, which would otherwise be a division by zero.
    // The plain remainder keeps the draws the same on every standard library, which its
    // distributions do not promise.
    int Below(size_t bound) { return static_cast<int>(random_() % std::max<size_t>(bound, 1)); }

    std::string DamageOnce(const std::string& text) {
        std::vector<std::string> lines = data_mutations::BareLines(text);
        // Numbers are the likeliest target: four of twelve draws, plus seven eighths of the last,
        // make 39 in 96. Garbage comes up once in 96.
        switch (Below(12)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return ReplaceNumber(text);
        case 4: {
            std::string flipped = text;
            flipped[Below(text.size())] = static_cast<char>(random_());
            return flipped;
        }
        case 5: {
            std::string inserted = text;
            // The position may be one past the last character, which appends. The string has
            // eleven characters, so the index 0 to 10 leaves out its closing null.
            inserted.insert(Below(text.size() + 1), 1, "-+.|\\ \n\t0x\r"[Below(11)]);
            return inserted;
        }
        case 6:
            // The length runs from 0 to the full size, so the cut may leave nothing or take
            // nothing away.
            return text.substr(0, Below(text.size() + 1));
        case 7:
            lines.erase(lines.begin() + Below(lines.size()));
            return data_mutations::EndedLines(lines);
        case 8: {
            const size_t at = Below(lines.size());
            // Puts one to four copies before the line, which then stands two to five times in a
            // row.
            lines.insert(lines.begin() + at, Below(4) + 1, lines[at]);
            return data_mutations::EndedLines(lines);
        }
        case 9:
            std::swap(lines[Below(lines.size())], lines[Below(lines.size())]);
            return data_mutations::EndedLines(lines);
        case 10: {
            // A record line given another record's code reads that record from the wrong fields.
            const size_t at = Below(lines.size());
            const size_t space = lines[at].find(' ');
            // The part from the first space on stays as it was: with a draw of 6, "12 59 5 1 80"
            // becomes "6 59 5 1 80". A line of a single word is left alone.
            if (space != std::string::npos)
                lines[at] = std::to_string(Below(34)) + lines[at].substr(space);
            return data_mutations::EndedLines(lines);
        }
        default:
            return Below(8) == 0 ? Garbage() : ReplaceNumber(text);
        }
    }

    std::string Garbage() {
        std::string bytes(Below(400), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random_());
        return bytes;
    }

    std::string ReplaceNumber(const std::string& text) {
        // Values at and past the int limits, a word that is no number, and an empty text that
        // takes the number away and leaves its line a field short.
        static const char* const values[] = {
            "-1",         "0",     "1", "2", "-2",  "2147483647", "-2147483648", "99999999999",
            "4294967295", "65536", "x", "",  "1e9", "-0",         "255",         "1000000"};
        const std::vector<std::pair<size_t, size_t>> spans = data_mutations::NumberSpans(text);
        // With no number in it, the text comes back undamaged.
        if (spans.empty())
            return text;
        const auto [begin, length] = spans[Below(spans.size())];
        // One draw in four takes a number from 0 to 79, which can pass a range check the extreme
        // values fail and so reach the code behind it.
        const std::string value =
            Below(4) == 0 ? std::to_string(Below(80)) : values[Below(std::size(values))];
        return text.substr(0, begin) + value + text.substr(begin + length);
    }

    std::mt19937 random_;
};

class ScenarioRobustnessTest : public demo_test::DemoTitleFixture {
protected:
    void SetUp() override {
        DemoTitleFixture::SetUp();
        valid_ = ScenarioText();
        // Reads the scenario part by itself, through the qualified base call, to learn the option
        // flags that Open passes to New. This engine is dropped afterwards.
        Control header;
        std::istringstream file(valid_);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        ASSERT_TRUE(header.Scenario::Read(in));
        rules_ = header.optionFlags;
    }

    // Control::New as the game window calls it, the A/I on for the sides asked.
    bool Open(Control& engine, const std::string& text, bool ai) const {
        std::istringstream file(text);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        // The A/I plays both sides or neither; fog goes with it, for the first side alone.
        const int aiOn[2] = {ai ? 1 : 0, ai ? 1 : 0};
        const bool fog[2] = {ai, false};
        CharString report;
        // The flag is global, so an error left by an earlier opening would still stand when this
        // one starts.
        qx::_data_error = false;
        return engine.New(in, aiOn, fog, report, rules_);
    }

    // An opened battle writes, shows its victory balance and plays a phase on, so that what the reader
    // let in is used.
    static void Play(Control& engine) {
        std::ostringstream out;
        // The text is thrown away. Writing it makes the engine go through the state that came from
        // the damaged file.
        engine.Units::Write(out);
        static_cast<void>(engine.VictoryBalance());
        // Without a next phase there is nothing for NewPhase to start.
        if (!engine.NextPhase())
            return;
        HexPositions hexes;
        // NewPhase fills these lists and the caller frees them, so a list added to the call needs
        // its own ListFreeAll below.
        List<int> reinforced, released, supplied, withdrawn, restored, recovered;
        engine.NewPhase(hexes, reinforced, released, supplied, withdrawn, restored, recovered);
        ListFreeAll(hexes);
        ListFreeAll(reinforced);
        ListFreeAll(released);
        ListFreeAll(supplied);
        ListFreeAll(withdrawn);
        ListFreeAll(restored);
        ListFreeAll(recovered);
    }

    // The undamaged demo text: damages are made from copies of it, and it is what the engine must
    // open after a failure.
    std::string valid_;
    int rules_ = 0;

private:
};

TEST_F(ScenarioRobustnessTest, DamagedScenariosOpenOrFailAndTheEngineStillOpensTheDemo) {
    SetRandomSeed(7);
    Mutator mutator(Seed());
    // One engine for the whole run, so each opening meets what the last one left behind, be it a
    // played battle or a failed read.
    Control engine;
    const int iterations = data_mutations::Iterations(300);
    for (int iteration = 0; iteration < iterations; ++iteration) {
        const std::string damaged = mutator.Damage(valid_);
        // Odd iterations run with the A/I on, even ones without.
        const bool ai = iteration % 2 == 1;
        if (Open(engine, damaged, ai)) {
            Play(engine);
            // The demo is not opened after a success: the next damaged scenario goes straight onto
            // the played battle.
            continue;
        }
        // Either answer is right for a damaged file, so the test lies here: the same engine must
        // open the good one next. The damaged text is printed in full so that the case can be
        // pinned.
        ASSERT_TRUE(Open(engine, valid_, ai))
            << "after the failed scenario of iteration " << iteration << ":\n"
            << damaged;
    }
}

// Damages that once broke the opening, each pinned: the demo scenario with lines changed (an empty new
// text deletes the line), and whether the engine must still open it.
struct Damage {
    const char* what;
    // Pairs of a whole line and its replacement, applied in order, so a later pair searches the
    // text as the earlier ones left it.
    std::vector<std::pair<std::string, std::string>> lines;
    bool opens;
};

std::string Damaged(const std::string& valid, const Damage& damage) {
    std::vector<std::string> lines = data_mutations::BareLines(valid);
    for (const auto& [old, replacement] : damage.lines) {
        // Finds the first line equal to the old one. Two pairs with the same old text therefore
        // need the first to change it: the objectives case adds a trailing space to one "0 0 0 0 0
        // 0" so that its next pair reaches the following one.
        const auto at = std::find(lines.begin(), lines.end(), old);
        // A line the demo no longer has fails the test; otherwise the case would go on with less
        // damage than it names.
        EXPECT_NE(at, lines.end()) << damage.what << ": no line " << old;
        if (at == lines.end())
            continue;
        if (replacement.empty())
            lines.erase(at);
        else
            *at = replacement;
    }
    return data_mutations::EndedLines(lines);
}

// Takes out six supply sources, so that the cases built on it turn on the map edges and supply
// variations they change.
const std::vector<std::pair<std::string, std::string>> NoSupplySources = {
    {"12 0 20 0 100", ""}, {"12 0 27 0 100", ""},  {"12 11 0 0 80", ""},
    {"12 59 5 1 80", ""},  {"12 59 17 1 100", ""}, {"12 59 29 1 100", ""}};

// The line repeated, as one replacement text.
std::string ManyTimes(const std::string& line, int times) {
    // Newlines stand between the copies and not after the last, since EndedLines ends the text
    // like any other line. A count below 1 still gives one copy.
    std::string text = line;
    for (int each = 1; each < times; ++each)
        text += '\n' + line;
    return text;
}

std::vector<std::pair<std::string, std::string>> With(std::vector<std::pair<std::string, std::string>> lines,
                                                      const std::pair<std::string, std::string>& more) {
    // The list came in by value, so the shared NoSupplySources stays as it is for the next case.
    lines.push_back(more);
    return lines;
}

TEST_F(ScenarioRobustnessTest, PinnedDamagesOpenOrFailAsTheyShould) {
    // A single value out of range must be refused, but values that are each allowed and just add
    // up too high must open: thirty variations of 1000000 make 30000000, and two objectives of
    // 2147483647 already pass the int limit. Play then uses those sums.
    const Damage damages[] = {
        {"a withdrawal dated ages after the battle's day",
         {{"1914 9 22 6 1 0 1 16", "-2147483648 9 22 6 1 0 1 16"}},
         true},
        {"a supply source beyond any supply value", {{"12 59 5 1 80", "12 59 5 1 2147483647"}}, false},
        {"map edges supplying beyond any supply level",
         With(NoSupplySources,
              {"1 655361 100 90 0 0 0 0 0 0 0 0 0 0", "1 655361 2147483647 2147483647 0 0 0 0 0 0 0 0 0 0"}),
         false},
        {"a supply variation due today beyond any change",
         With(NoSupplySources, {"16 1914 9 23 0 100 5 1 -15", "16 1914 9 22 0 100 5 1 2147483647"}), false},
        {"supply variations due today that pile up beyond any supply level",
         With(NoSupplySources,
              {"16 1914 9 23 0 100 5 1 -15", ManyTimes("16 1914 9 22 0 100 5 1 1000000", 30)}),
         true},
        {"objectives and loss points that sum beyond any balance",
         {{"6 0 20 300 1 0 1 German", "6 0 20 2147483647 1 0 1 German"},
          {"6 31 18 100 1 0 0 German", "6 31 18 2147483647 1 0 0 German"},
          {"6 12 8 100 1 0 0 French", "6 12 8 2147483647 1 0 0 French"},
          {"6 19 13 200 1 0 0 French", "6 19 13 2147483647 1 0 0 French"},
          {"0 0 0 0 0 0", "0 0 0 0 0 0 "},
          {"0 0 0 0 0 0", "0 0 0 0 1073741824 1073741824"}},
         true},
        {"an exit hex of a nation the title does not have, which belongs to no side",
         {{"6 0 20 300 1 0 1 German", "6 0 20 300 1 0 1 Nowhere"}},
         true},
        {"a pre-order starting at the last turn there is",
         {{"18 60 29 18 1 -1 -1 0", "18 60 29 18 2147483647 -1 -1 0"}},
         false},
    };
    for (const Damage& damage : damages) {
        SetRandomSeed(7);
        for (const bool ai : {false, true}) {
            // A new engine for each run, so a failure belongs to this damage and not to the one
            // before.
            Control engine;
            const bool opened = Open(engine, Damaged(valid_, damage), ai);
            EXPECT_EQ(opened, damage.opens) << damage.what;
            if (opened)
                Play(engine);
            // The demo must open after a played battle too, not just after a refusal as in the
            // random test.
            EXPECT_TRUE(Open(engine, valid_, ai)) << "after " << damage.what;
        }
    }
}

// The demo's order of battle and parameter data take any 32-bit number: values at the int limit open,
// play a phase under the A/I, and the rules' sums and prices stop at the limit instead of wrapping round.
struct LimitValues {
    const char* what;
    // Relative to the game home. The damage gets the file's whole text and returns the text to put
    // in its place.
    const char* file;
    std::function<std::string(const std::string&)> damage;
    std::function<void(Control&)> expect;
};

// Every number of the lines in [first, last] (1-based) that is not 0 set to the value.
std::string NonZeroNumbers(const std::string& text, size_t first, size_t last, const char* value) {
    std::vector<std::string> lines = data_mutations::BareLines(text);
    // Lines count from 1, so first must be at least 1: 0 would wrap round and change nothing. A
    // last line past the end is harmless.
    for (size_t at = first - 1; at < last && at < lines.size(); ++at) {
        std::istringstream fields(lines[at]);
        std::string changed;
        for (std::string word; fields >> word;)
            changed += (changed.empty() ? "" : " ") + (word == "0" ? word : std::string(value));
        lines[at] = changed;
    }
    return data_mutations::EndedLines(lines);
}

std::string Replaced(const std::string& text, const std::string& old, const std::string& replacement) {
    const size_t at = text.find(old);
    EXPECT_NE(at, std::string::npos) << old;
    // Changes the first place found. When there is none, the expectation has failed already and
    // the text goes on unchanged.
    return at == std::string::npos ? text : text.substr(0, at) + replacement + text.substr(at + old.size());
}

TEST_F(ScenarioRobustnessTest, DataFileValuesAtTheIntLimitOpenPlayAndStayInRange) {
    const std::filesystem::path home = folder / "home";
    std::filesystem::create_directories(home);
    // The cases overwrite data files, so they work on a copy in the test's own folder and leave
    // the shipped ones alone.
    for (const char* sub : {"Data", "Scenarios"})
        std::filesystem::copy(demo_test::DemoHome / sub, home / sub,
                              std::filesystem::copy_options::recursive);
    // Must come before the first Open, which reads the data files from the game home.
    qx::SetGameHomeDirectory(home.string());
    const LimitValues cases[] = {
        {"a unit of the greatest strength", "Data/Valcresse.oob",
         [](const std::string& text) {
             // The space after the number is part of the search, so a longer number that begins
             // with 1000 does not match.
             return Replaced(text, "B. 25 INF FT 1000 ", "B. 25 INF FT 2147483647 ");
         },
         [](Control& engine) {
             Counter counter;
             counter.unit = static_cast<UnitItem*>(engine.ob.FindItem(25));
             ASSERT_NE(counter.unit, nullptr);
             List<Counter> counters;
             ListAppend(counters, counter);
             Units::StrengthTallies tallies;
             int totals[2] = {};
             engine.AddFullValues(tallies, totals, counters);
             ListFreeAll(counters);
             // The larger total is taken, so the test need not know the unit's side. It must be
             // INT_MAX exactly: a sum that wrapped round would be something else.
             EXPECT_EQ(std::max(totals[0], totals[1]), INT_MAX);
         }},
        {"guns of the least strength", "Data/Valcresse.oob",
         [](const std::string& text) {
             return Replaced(text, "B. 29 ART MNT 12 ", "B. 29 ART MNT -2147483648 ");
         },
         [](Control& engine) {
             Counter counter;
             counter.unit = static_cast<UnitItem*>(engine.ob.FindItem(29));
             ASSERT_NE(counter.unit, nullptr);
             // The counter is made by hand, so it has to be given the unit's strength before its
             // stacking points are asked.
             counter.strength = counter.unit->strength;
             EXPECT_EQ(Count::StackingPoints(counter), INT_MIN);
         }},
        {"a patrol's sight reaching beyond any map", "Data/morvane.pdt",
         [](const std::string& text) { return Replaced(text, "\n2 2\n", "\n2147483647 2147483647\n"); },
         [](Control& engine) {
             int window[4] = {};
             // Adding this reach to the middle of the map would pass the int limit. The window
             // must come out as the whole map: first and last column, then first and last row.
             engine.ClampWindow(engine.width / 2, engine.height / 2, engine.pdata.patrolSpotDist[0],
                                window[0], window[1], window[2], window[3]);
             EXPECT_EQ(std::vector<int>(window, window + 4),
                       std::vector<int>({0, engine.width - 1, 0, engine.height - 1}));
         }},
        {"movement costs at the greatest price", "Data/morvane.pdt",
         [](const std::string& text) { return NonZeroNumbers(text, 14, 55, "2147483647"); },
         [](Control& engine) {
             for (int x = 0; x < engine.width; ++x) {
                 for (int y = 0; y < engine.height; ++y) {
                     for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next) {
                         EXPECT_GE(engine.MovementAllowance(node->value), 0);
                         for (int direction = 0; direction < 6; ++direction) {
                             int nx = 0;
                             int ny = 0;
                             // Directions that lead off the map have no hex to price.
                             if (!engine.Adjacent(direction, x, y, nx, ny))
                                 continue;
                             // A sum of such prices that wrapped round would show as a negative
                             // cost. The assertion leaves the check at the first one, since the
                             // same fault would repeat over the map.
                             ASSERT_GE(engine.MoveCost(node->value, x, y, nx, ny, 1, 0, 0), 0)
                                 << x << "," << y << " -> " << nx << "," << ny;
                         }
                     }
                 }
             }
         }},
    };
    for (const LimitValues& values : cases) {
        SCOPED_TRACE(values.what);
        const std::string valid = base_test::ReadText((home / values.file).string());
        base_test::WriteText(home / values.file, values.damage(valid));
        SetRandomSeed(7);
        Control engine;
        ASSERT_TRUE(Open(engine, valid_, true));
        // Checked on the opened battle and again after a phase, so the limits must also hold for
        // what play has changed.
        values.expect(engine);
        Play(engine);
        values.expect(engine);
        // Puts the good text back so that the next case has its own damage alone. The assertion
        // above may skip this, but it ends the test as well.
        base_test::WriteText(home / values.file, valid);
    }
}

} // namespace
