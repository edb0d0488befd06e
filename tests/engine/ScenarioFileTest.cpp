// The scenario file as the editor keeps it: the author and description lines after the scenario data,
// and the scenario summary written from the whole.
#include "ScenarioFile.h"

#include "Control.h"
#include "CountingStreamBuffer.h"
#include "DemoTitleSupport.h"
#include "EngineKit.h"
#include "Item.h"
#include "UnitItem.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using namespace engine_test;

// Reads a scenario with its author and description lines, writes it back and compares the two
// texts, then checks the reports made from a battle. The kept-line tests pass text through the
// three helpers at the top: one reads it into an engine and a file object, one writes both out
// again, and one shows the lines as a single string. The summary tests start from the fixture's
// engine, fill in units, releases, orders and reinforcements by hand and compare the reports with
// expected text.
bool ReadKept(Control& engine, ScenarioFile& file, const std::string& text) {
    std::istringstream source(text);
    // The counting buffer sits on the string stream's own buffer and the istream on top of it, so
    // the three must be declared in this order and live until the read is done.
    CountingStreamBuffer buffer(source.rdbuf());
    std::istream in(&buffer);
    return file.ReadData(engine, in);
}

std::string WriteKept(const Control& engine, const ScenarioFile& file) {
    std::ostringstream out;
    EXPECT_TRUE(file.WriteData(engine, out));
    return out.str();
}

// A bar follows the author and each description line, so an empty line stays visible as two bars
// in a row, and no lines at all give a single bar.
std::string Lines(const ScenarioFile& file) {
    std::string text = std::string(file.scenarioAuthor) + "|";
    for (const ListNode<CharString>* node = file.scenarioDescription.head; node; node = node->next)
        text += std::string(node->value) + "|";
    return text;
}

class KeptLinesTest : public demo_test::DemoTitleFixture {};

TEST_F(KeptLinesTest, AuthorAndDescriptionSurviveReadAndWrite) {
    const std::string scenario = ScenarioText();
    // The tests here rely on the data ending in a line of 0: text appended after it is author and
    // description, and text inserted two characters before the end is still scenario data.
    ASSERT_EQ(scenario.substr(scenario.size() - 2), "0\n");
    struct Case {
        const char* what;
        std::string after;   // what follows the scenario data in the file
        std::string written; // what follows it when written back
        const char* lines;   // author and description
    };
    // Writing puts out the author's line even when there is none, hence the lone newline, and ends
    // a last line that had no newline. A carriage return counts as part of its line and comes back
    // unchanged.
    const Case cases[] = {
        {"author and three lines", "A. Author\nFirst line\nSecond line\n\nafter an empty one\n",
         "A. Author\nFirst line\nSecond line\n\nafter an empty one\n",
         "A. Author|First line|Second line||after an empty one|"},
        {"nothing after the data", "", "\n", "|"},
        {"a last line without its newline", "Author\nlast", "Author\nlast\n", "Author|last|"},
        {"carriage returns", "Author\r\nline\r\n", "Author\r\nline\r\n", "Author\r|line\r|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Control engine;
        ScenarioFile file;
        ASSERT_TRUE(ReadKept(engine, file, scenario + c.after));
        EXPECT_EQ(Lines(file), c.lines);
        // Compares the whole file, so the scenario data must come back byte for byte as well as
        // the lines after it.
        EXPECT_EQ(WriteKept(engine, file), scenario + c.written);
    }
}

// Nothing after a failed read belongs to the kept lines, and the last scenario's lines are gone too.
TEST_F(KeptLinesTest, AFailedReadLeavesThemEmpty) {
    Control engine;
    ScenarioFile file;
    // A good read first, so that there are lines for the failed one to clear.
    ASSERT_TRUE(ReadKept(engine, file, ScenarioText() + "Author\nline\n"));
    std::string broken = ScenarioText();
    // Spoils the data at its very start.
    broken.replace(0, 2, "30");
    EXPECT_FALSE(ReadKept(engine, file, broken + "Author\nline\n"));
    EXPECT_EQ(Lines(file), "|");
    std::string cut = ScenarioText();
    // Puts a line of 33 before the closing 0, so this read fails near the end, with nearly all of
    // the data behind it. The author and line that follow must still not be taken in.
    cut.insert(cut.size() - 2, "33\n");
    EXPECT_FALSE(ReadKept(engine, file, cut + "Author\nline\n"));
    EXPECT_EQ(Lines(file), "|");
}

class SummaryTest : public EngineFixture {};

// Every section over a small battle: a Fixed unit no release frees, units without an HQ beside one with
// it, an early release, A/I orders with a strategy number of 0 (no strategy: numbers start at 1) and of
// 2, and an early reinforcement.
TEST_F(SummaryTest, TheSummaryWritesEverySection) {
    engine->title = "Kit Battle";
    engine->SetVictoryLevels(-20, -5, 5, 20);
    engine->objectives(4, 4).type = ObjectiveNormal;
    // The summary adds points whatever the nation: 30 here and 12 below give the expected 42.
    engine->objectives(4, 4).points = 30;
    engine->objectives(4, 4).nation = 0;
    engine->objectives(5, 5).type = ObjectiveNormal;
    engine->objectives(5, 5).points = 12;
    engine->objectives(5, 5).nation = 18;
    // Fixed as well, yet missing from the expected Fixed list, because the release of its division
    // below frees it.
    Place(*engine, KitInfantry0, 2, 2).flags |= CounterFixed;
    Place(*engine, KitDivHQ0, 3, 2);
    Place(*engine, KitInfantry1, 6, 3).flags |= CounterFixed;
    Place(*engine, KitSupply0, 6, 5);
    // The two flags appear as the T after 60% and as FIXES. The next release has flags of 0 and
    // shows neither; its later date also leaves out the star.
    ListAppend(engine->releases,
               Release(Date(1944, 6, 5, 8), 60, KitItem(*engine, KitArmy0), ReleaseTriggered | ReleaseFixes));
    ListAppend(engine->releases, Release(Date(1944, 6, 7, 8), 100, KitItem(*engine, KitDivision0), 0));
    Strategy first(CharString("Hold"), 1, Date(1944, 6, 7, 8));
    ListAppend(first.operations, Operation(CharString("Stand")));
    Strategy second(CharString("Push"), 1, Date(1944, 6, 7, 8));
    ListAppend(second.operations, Operation(CharString("Left hook")));
    ListAppend(second.operations, Operation(CharString("Right hook")));
    ListAppend(engine->strategies, first);
    ListAppend(engine->strategies, second);
    // A destination of -1, -1 is printed as HOLD, without a turn.
    PreOrder hold(KitItem(*engine, KitDivision1), -1, -1, 1, 0);
    ListAppend(engine->preOrders, hold);
    PreOrder direct(KitItem(*engine, KitDivision1), 4, 3, 2, 0);
    direct.direct = true;
    // Strategies and operations are both counted from 1, so 2 and 1 name Push and its Left hook.
    direct.strategy = 2;
    direct.operation = 1;
    ListAppend(engine->preOrders, direct);
    PreOrder unnumbered(KitItem(*engine, KitArmy1), 5, 6, 3, 0);
    unnumbered.strategy = 0;
    // Set although there is no strategy: the expected line must show no brackets, so the operation
    // alone prints nothing.
    unnumbered.operation = 1;
    ListAppend(engine->preOrders, unnumbered);
    Counter arriving;
    arriving.unit = KitUnitItem(*engine, KitArmour0);
    List<Counter> group;
    ListAppend(group, arriving);
    ListAppend(engine->scheduled,
               Scheduled(Reinforce(group, 0, 0, 0, HexPair{0, 3}, HexPair{}), Date(1944, 6, 6, 6), 100));
    // The summary below still lists the arriving battalion, so the scheduled group must not depend
    // on the nodes freed here.
    ListFreeAll(group);

    ScenarioFile file;
    file.scenarioAuthor = "Not in the summary";
    ListAppend(file.scenarioDescription, CharString("Two divisions meet."));
    ListAppend(file.scenarioDescription, CharString("Who holds the town?"));
    std::ostringstream out;
    file.WriteSummary(*engine, out);
    Units::StrengthTallies tallies;
    int totals[2] = {0, 0};
    // Strength totals are asked of the engine instead of written out, so the test checks where and
    // how the summary prints them, not how they are counted.
    engine->StrengthTotals(tallies, totals);
    const std::string expected =
        "Kit Battle\n\n"
        "Two divisions meet.\nWho holds the town?\n\n"
        "Victory Levels:\n-20 -5 5 20\n\n"
        "Total Objective Points:\n42\n\n"
        "Strength Victory Points:\n" +
        std::to_string(totals[0]) + " " + std::to_string(totals[1]) +
        "\n"
        "The following units are Fixed and not Released:\n"
        "352nd Infantry Division at (6,3)\n"
        "The following units have no HQ on map:\n"
        "I/914 at (6,3)\n"
        "\nReleases:\n"
        "* 08:00 5 June 1944 (60%T) FIXES Allied 1st Army\n"
        "08:00 7 June 1944 (100%) Allied 1st Infantry Division\n"
        "\nAI Orders:\n"
        "352nd Infantry Division, 7th Army => HOLD\n"
        "352nd Infantry Division, 7th Army => (4, 3) Turn = 2 (Direct) (Push, Left hook)\n"
        "7th Army => (5, 6) Turn = 3\n"
        "\nReinforcements:\n"
        "* 06:00 6 June 1944\n"
        "    70th Tank Battalion\n"
        "\n";
    EXPECT_EQ(out.str(), expected);
}

TEST_F(SummaryTest, ReportsStopWithAndOthersAtTheirLimit) {
    for (int y = 0; y < KitHeight; ++y) {
        for (int x = 1; x < 4; ++x)
            Place(*engine, KitInfantry0, x, y);
    }
    // A limit of 0 means no limit: this is the whole report that the cut one is measured against.
    const std::string full = engine->CheckNoHQ(0).c_str();
    const std::string limited = engine->CheckNoHQ(256).c_str();
    EXPECT_EQ(full.rfind("The following units have no HQ on map:\n", 0), 0u);
    ASSERT_GT(full.size(), limited.size());
    const std::string tail = "\nand others...";
    ASSERT_EQ(limited.substr(limited.size() - tail.size()), tail);
    // Taken without its newline, so that listed counts the newline before each unit along with the
    // unit.
    const size_t heading = std::string("The following units have no HQ on map:").size();
    const size_t listed = limited.size() - tail.size() - heading;
    // The limit is tested after a unit is added and leaves out the heading. The list therefore
    // reaches 256 but passes it by less than one entry: with entries of 23 characters, eleven make
    // 253 and the twelfth ends it at 276.
    EXPECT_GE(listed, 256u);
    EXPECT_LT(listed, 256u + std::string("\n1st Battalion at (3,7)").size());
    EXPECT_EQ(full.compare(0, limited.size() - tail.size(), limited, 0, limited.size() - tail.size()), 0);
    // One headquarters, far from the battalions, empties the report; even the heading goes when
    // there is nothing to list.
    Place(*engine, KitDivHQ0, 9, 0);
    EXPECT_STREQ(engine->CheckNoHQ(256).c_str(), "");
}

} // namespace
