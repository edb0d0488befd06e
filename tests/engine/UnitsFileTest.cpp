// The scenario file: header versions and their gates, module file names, record framing and the
// records' checks, and what a failed load leaves behind.
#include "CompoundItem.h"
#include "CountingStreamBuffer.h"
#include "EngineKit.h"
#include "Item.h"
#include "LeftOut.h"
#include "ScenarioFile.h"
#include "SupplyRange.h"
#include "UnitItem.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine_test;

// A header of the given version carrying exactly the fields that version has, with values that differ
// from every default; the module files are the committed set's.
std::string HeaderText(int version, const std::string& aiLine = "main.ai") {
    std::ostringstream h;
    h << version << "\n"
      << "Old|Battle\n"
      << "1944 6 6 8 1 0 3 12\n"
      << "-9 -4 4 9\n"
      << "1 1 70 60";
    if (version >= 5)
        h << " 11 12";
    if (version >= 6)
        h << " 13 14";
    if (version >= 21)
        h << " 15 16 17 18";
    if (version >= 10)
        h << " 19 20";
    h << "\n3 9 6 1";
    if (version >= 22)
        h << " 21 22";
    h << "\n-5\n1 3 2";
    if (version >= 14)
        h << " 3";
    if (version >= 25)
        h << " 1";
    h << '\n';
    const int classes = version == 1 ? 5 : 6;
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < classes; ++c)
            h << (c ? " " : "") << 100 * row + c + 1;
        h << '\n';
    }
    h << "kit.map\nkit.oob\nkit.pdt\n";
    if (version >= 27)
        h << aiLine << '\n';
    return h.str();
}

// The committed scenario with its header's version field kept but its body swapped.
std::string KitHeader() {
    return HeaderText(Units::NewestVersion);
}

class UnitsFileTest : public EngineFixture {
protected:
    bool Load(const std::string& text) { return ReadScenario(*engine, text, &failedLine); }

    int failedLine = 0;
};

TEST_F(UnitsFileTest, OlderHeadersReadWithTheirGatesAndDefaults) {
    struct Case {
        int version;
        int missile, persistent, nonPersistent, artilleryMine, rail;
        unsigned groundFlags;
        int ships; // side 0's ship losses
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0, 0, 0},       {14, 11, 13, 0, 19, 0, 3, 6},   {21, 11, 13, 15, 19, 0, 3, 6},
        {25, 11, 13, 15, 19, 21, 3, 6}, {26, 11, 13, 15, 19, 21, 3, 6}, {27, 11, 13, 15, 19, 21, 3, 6},
        {29, 11, 13, 15, 19, 21, 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ASSERT_TRUE(Load(HeaderText(c.version) + "0\n")) << failedLine << ErrorLog();
        const Control& e = *engine;
        EXPECT_EQ(e.formatVersion, c.version);
        EXPECT_STREQ(e.title, "Old Battle");
        EXPECT_EQ(e.side, 1);
        EXPECT_EQ(e.lastTurn, 12);
        EXPECT_EQ(e.victoryLevels[3], 9);
        EXPECT_EQ(e.firstSide, 1);
        EXPECT_EQ(e.supplyLevel[1], 60);
        EXPECT_EQ(e.missileExperience[0], c.missile);
        EXPECT_EQ(e.persistentChemicalLimit[0], c.persistent);
        EXPECT_EQ(e.nonPersistentChemicalLimit[0], c.nonPersistent);
        EXPECT_EQ(e.nuclearLimit[1], c.nonPersistent ? 18 : 0);
        EXPECT_EQ(e.artilleryMineLimit[0], c.artilleryMine);
        EXPECT_EQ(e.railCapacity[0], c.rail);
        EXPECT_EQ(e.visibility, 6);
        EXPECT_EQ(e.advantage, -5);
        EXPECT_EQ(e.worstCondition, 3);
        EXPECT_EQ(e.condition, 2);
        EXPECT_EQ(e.groundFlags, c.groundFlags);
        EXPECT_TRUE(e.corpsAttachments) << "always allowed outside the WWI era";
        // Rows: side 0 losses, side 0 points, side 1 losses, side 1 points; index side + 2 x class.
        EXPECT_EQ(e.losses[0 + 2 * 4], 5);
        EXPECT_EQ(e.losses[0 + 2 * 5], c.ships);
        EXPECT_EQ(e.lossValues[1 + 2 * 0], 301);
        EXPECT_STREQ(e.mapFile, "Scenarios\\kit.map");
        EXPECT_STREQ(e.obFile, "Data\\kit.oob");
        EXPECT_STREQ(e.aiFile, "main.ai");
    }
}

// Each field is read from the version that adds it, and keeps its default in the version before.
TEST_F(UnitsFileTest, EachHeaderFieldComesWithItsVersion) {
    struct Row {
        const char* field;
        int version;
        std::function<long long(const Control&)> value;
        long long read;
    };
    const Row rows[] = {
        {"ship losses", 2, [](const Control& e) { return e.losses[0 + 2 * 5]; }, 6},
        {"missile experience", 5, [](const Control& e) { return e.missileExperience[1]; }, 12},
        {"persistent chemicals", 6, [](const Control& e) { return e.persistentChemicalLimit[1]; }, 14},
        {"artillery mines", 10, [](const Control& e) { return e.artilleryMineLimit[1]; }, 20},
        {"ground flags", 14, [](const Control& e) { return e.groundFlags; }, 3},
        {"non-persistent chemicals", 21, [](const Control& e) { return e.nonPersistentChemicalLimit[0]; },
         15},
        {"nuclear limit", 21, [](const Control& e) { return e.nuclearLimit[1]; }, 18},
        {"rail capacity", 22, [](const Control& e) { return e.railCapacity[1]; }, 22},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(Load(HeaderText(row.version - 1) + "0\n")) << row.field << failedLine;
        EXPECT_EQ(row.value(*engine), 0) << row.field << " before version " << row.version;
        ASSERT_TRUE(Load(HeaderText(row.version) + "0\n")) << row.field << failedLine;
        EXPECT_EQ(row.value(*engine), row.read) << row.field << " in version " << row.version;
    }
}

TEST_F(UnitsFileTest, HeaderWritesTheNewestVersionWithoutFolderPrefixes) {
    ASSERT_TRUE(Load(HeaderText(14) + "0\n"));
    const std::string written = WriteScenario(*engine);
    ASSERT_TRUE(Load(written));
    EXPECT_EQ(WriteScenario(*engine), written);
    EXPECT_EQ(written.substr(0, 3), "29\n");
    EXPECT_NE(written.find("\nkit.map\nkit.oob\nkit.pdt\nmain.ai\n"), std::string::npos);
}

// The reader skips the rest of the version's line, of the last loss row, of the lines before a strategy's
// operations and of the closing 0: a text found there is named to the person who opened the file, since
// a save writes the file without it.
TEST_F(UnitsFileTest, TextAfterTheLastFieldOfALineIsToldAsLeftOut) {
    const std::string header = KitHeader();
    const size_t lossesEnd = header.find("\nkit.map");
    const int lossesLine = static_cast<int>(std::count(header.begin(), header.begin() + lossesEnd, '\n')) + 1;
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> told;
    };
    const std::string longText(70, 'w');
    const Case cases[] = {
        {"blanks", std::string(header).insert(header.find('\n'), " \t\r") + "0 \r\n", {}},
        {"words after the version",
         std::string(header).insert(header.find('\n'), " trailing words\r") + "0\n",
         {"The text \"trailing words\" after the version on line 1 was left out."}},
        {"a value after the losses",
         std::string(header).insert(lossesEnd, " 7 \xE9") + "0\n",
         {"The text \"7 \xC3\xA9\" after the losses on line " + std::to_string(lossesLine) +
          " was left out."}},
        {"words after the counts of a strategy",
         header + "27 Plan\n0 1944 6 7 8\n    2 extra\nOp1\n    0 more\nOp2\n    0\n0\n",
         {"The text \"extra\" after the operation count of strategy Plan on line 19 was left out.",
          "The text \"more\" after operation Op1 on line 21 was left out."}},
        {"a long text after the closing 0",
         header + "0 " + longText + "\nAuthor\n",
         {"The text \"" + longText.substr(0, 60) + "...\" after the closing 0 on line 17 was left out."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t logged = ErrorLog().size();
        qx::LeftOutList leftOut;
        std::istringstream file(c.text);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        ScenarioFile kept;
        ASSERT_TRUE(kept.ReadData(*engine, in)) << ErrorLog();
        EXPECT_EQ(leftOut.Items(), c.told);
        EXPECT_EQ(ErrorLog().find("skipped", logged) != std::string::npos, !c.told.empty()) << ErrorLog();
        EXPECT_EQ(engine->losses[1], 201);
    }
}

TEST_F(UnitsFileTest, CorpsAttachmentsInTheWWIEraComeFromVersion25On) {
    SetTitleEra(2);
    ASSERT_TRUE(Load(HeaderText(24) + "0\n"));
    EXPECT_FALSE(engine->corpsAttachments);
    ASSERT_TRUE(Load(HeaderText(25) + "0\n"));
    EXPECT_TRUE(engine->corpsAttachments);
}

// The visibility walk adds its trend to the header's values: they must lie within 0-99.
TEST_F(UnitsFileTest, HeaderVisibilityOutOfRangeFailsWithItsLine) {
    const std::string good = KitHeader();
    for (const char* visibility : {"-1 9 6 1", "3 100 6 1", "3 9 2147483647 1", "0 99 99 -1"}) {
        SCOPED_TRACE(visibility);
        std::string text = good;
        text.replace(text.find("\n3 9 6 1") + 1, 7, visibility);
        const bool inRange = std::string(visibility) == "0 99 99 -1";
        EXPECT_EQ(Load(text + "0\n"), inRange);
        EXPECT_EQ(failedLine, inRange ? 0 : 6);
    }
}

TEST_F(UnitsFileTest, BadVersionsFailAtOnce) {
    for (int version : {0, 30, -1}) {
        EXPECT_FALSE(Load(HeaderText(29).replace(0, 2, std::to_string(version))));
        EXPECT_EQ(failedLine, 1);
    }
}

TEST_F(UnitsFileTest, AIFileOfVersion27IsCheckedAndDefaults) {
    ASSERT_TRUE(Load(HeaderText(27, "") + "0\n"));
    EXPECT_STREQ(engine->aiFile, "main.ai");
    EXPECT_FALSE(Load(HeaderText(27, "missing.ai") + "0\n"));
    EXPECT_NE(ErrorLog().find("missing.ai not found"), std::string::npos);
}

TEST_F(UnitsFileTest, ModuleNamesMustBeBareOrInTheirFolder) {
    const std::string header = KitHeader();
    const auto withMap = [&](const std::string& name) {
        std::string text = header;
        text.replace(text.find("kit.map"), 7, name);
        return text + "0\n";
    };
    EXPECT_TRUE(Load(withMap("Scenarios\\kit.map")));
    EXPECT_STREQ(engine->mapFile, "Scenarios\\kit.map");
    EXPECT_TRUE(Load(withMap("scenarios\\KIT.MAP"))) << "names resolve without regard to case";
    for (const char* name : {"..\\Scenarios\\kit.map", "C:\\kit.map", "/etc/passwd", "Other\\kit.map",
                             "Scenarios\\..\\Scenarios\\kit.map", "none.map"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Load(withMap(name)));
        EXPECT_NE(ErrorLog().find("not found"), std::string::npos);
    }
}

TEST_F(UnitsFileTest, TheRecordStreamMayEndWithoutTheZero) {
    EXPECT_TRUE(Load(KitHeader() + "5 1 1 4\n"));
    EXPECT_EQ(engine->phaseValues(1, 1), 4);
    EXPECT_TRUE(Load(KitHeader() + "5 1 1 4\n5 1 1 6\n0\nwhatever follows the body\n"));
    EXPECT_EQ(engine->phaseValues(1, 1), 6) << "a repeated hex record overwrites";
}

TEST_F(UnitsFileTest, ABadRecordCodeFailsWithItsLine) {
    const int bodyLine = 17;
    for (const char* body : {"33 1 1 4\n", "-1\n", "garbage\n", "5 1 1 4 x\n"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(Load(KitHeader() + "5 2 2 1\n" + body + "0\n"));
        EXPECT_EQ(failedLine, bodyLine + 1);
    }
}

// A fortification in the hex (improved position, trench, pillbox, bunker or fort) clears its mines and
// obstacles; other hex states leave them.
TEST_F(UnitsFileTest, FortificationsClearMinesAndObstaclesOfRecord10) {
    const int minesAndObstacles = 0x70 | HexObstacles;
    for (const int work : {HexImproved, HexTrench, HexPillbox, HexBunker, HexFort}) {
        ASSERT_TRUE(Load(KitHeader() + "10 2 2 " + std::to_string(work | minesAndObstacles) + "\n0\n"));
        EXPECT_EQ(engine->hexFlags(2, 2), work) << work;
    }
    for (const int other : {HexRubble, HexVacated, HexBreach, HexCongestion, HexPersistentChemical}) {
        ASSERT_TRUE(Load(KitHeader() + "10 2 2 " + std::to_string(other | minesAndObstacles) + "\n0\n"));
        EXPECT_EQ(engine->hexFlags(2, 2), other | minesAndObstacles) << other;
    }
}

// A counter whose unit has left the order of battle carries its second flags from version 19 on too.
TEST_F(UnitsFileTest, CountersWithoutAUnitReadTheirSecondFlagsFromVersion19) {
    ASSERT_TRUE(Load(HeaderText(18) + "9 99 1 1 40 0 0 0\n0\n")) << failedLine;
    EXPECT_EQ(engine->eliminated.head->value.flags2, 0u);
    ASSERT_TRUE(Load(HeaderText(19) + "9 99 1 1 40 0 0 0 5\n0\n")) << failedLine;
    EXPECT_EQ(engine->eliminated.head->value.flags2, 5u);
}

// Records 8, 9 and 11 read as every record does: a fault names the record's own line, and a word left
// after the counter stands where the next record code belongs.
TEST_F(UnitsFileTest, CounterListRecordsFailOnTheirOwnLine) {
    const int bodyLine = 17;
    for (const char* record :
         {"8 5 1 1 x 0 0 0 0", "9 99 1 1 40 x 0 0 0", "11 99 1 1 12 0 0 0 0", "11 11 1 1 12 0 0 0 0 extra",
          "9 99 1 1 40 0 0 0 0 extra", "8 3 1 1 1 0 0 0 0"}) {
        SCOPED_TRACE(record);
        EXPECT_FALSE(Load(KitHeader() + "5 2 2 1\n" + record + "\n5 2 2 3\n0\n"));
        EXPECT_EQ(failedLine, bodyLine + 1);
    }
    ASSERT_TRUE(Load(KitHeader() + "8 5 1 1 600 0 0 0 0\n9 99 1 1 40 0 0 0 0\n11 11 1 1 12 0 0 0 0\n0\n"));
    EXPECT_EQ(ListCount(engine->exited) + ListCount(engine->eliminated) + ListCount(engine->airUnits), 3);
}

// Each record that names a hex: an off-map hex fails the load on its line.
TEST_F(UnitsFileTest, OffMapHexesFailTheirRecord) {
    const char* const records[] = {
        "1 10 0 5 1 1 600 0 0 0 0",
        "1 0 8 5 1 1 600 0 0 0 0",
        "1 2 2 6 1 1 30 0 0 65536 0 10 4", // a plotted hex off the map
        "2 1944 6 7 8 80 0 0 0 -1 3 -1 -1 1\n    7 1 1 12 0 0 0 0",
        "2 1944 6 7 8 80 0 0 0 0 3 0 99 1\n    7 1 1 12 0 0 0 0", // the conditional hex
        "4 0 0 0 0 10 5 -1 -1 1\n    2 1 1 10 0 0 0 0",
        "4 2 0 0 0 0 5 -1 -1 1\n    2 1 1 10 0 0 0 0", // no such side
        "5 -1 0 1",
        "6 10 3 100 1 0 0 German",
        "7 0 -1 0 1",
        "7 1 1 0 4", // spotting values run 0-3
        "7 1 1 1 -1",
        "10 0 8 2",
        "12 10 0 0 100",
        "13 10 0 8",
        "19 0 8 2",
        "20 10 0 1 3",
        "21 99 99 4",
        "22 10 0 15 1 1 8 0 0 0 0",
        "23 1 10 3 2 2 3",
        "23 1 7 3 64 2 3", // not a set of directions
        "24 7 8",
        "25 10 3 0 2",
        "26 0 -8 1",
        "27 Plan\n1 1944 6 7 8\n    1\nOp\n    1\n1944 6 8 6 100 0 0 0 9 9 -1 -1 1\n    18 1 1 6 0 0 0 0",
        "28 10 1 8",
        "29 10 3 4 4",
        "30 -2 6 2",
        "31 0 70 7",
        "32 59 1",
        "32 0 4",
    };
    for (const char* record : records) {
        SCOPED_TRACE(record);
        EXPECT_FALSE(Load(KitHeader() + record + "\n0\n"));
        EXPECT_GE(failedLine, 17);
    }
}

TEST_F(UnitsFileTest, StackCountersNeedUnitsWhileEliminatedOnesDoNot) {
    EXPECT_FALSE(Load(KitHeader() + "1 2 2 99 1 1 600 0 0 0 0\n0\n"));
    EXPECT_FALSE(Load(KitHeader() + "11 99 1 1 12 0 0 0 0\n0\n"));
    EXPECT_FALSE(Load(KitHeader() + "1 2 2 3 1 1 600 0 0 0 0\n0\n")) << "a formation is no counter";
    ASSERT_TRUE(Load(KitHeader() + "9 99 1 1 40 0 0 0 0\n8 -1 2 2 0 0 0 0 0\n0\n"));
    ASSERT_NE(engine->eliminated.head, nullptr);
    EXPECT_EQ(engine->eliminated.head->value.unit, nullptr);
    EXPECT_EQ(engine->eliminated.head->value.strength, 40);
    EXPECT_EQ(ListCount(engine->exited), 1);
    EXPECT_NE(WriteScenario(*engine).find("\n8 -1 2 2 0 0 0 0 0\n9 -1 1 1 40 0 0 0 0\n"), std::string::npos);
}

TEST_F(UnitsFileTest, RecordReadersApplyTheirRules) {
    const std::string body = "10 2 2 18\n"                         // trench and one mine level
                             "1 3 3 5 1 1 600 0 0 32768 0\n"       // low fuel
                             "11 11 1 1 12 0 0 32768 0\n"          // low fuel kept off the map
                             "18 99 6 3 2 1 1 8\n"                 // no such formation
                             "18 14 12 3 2 1 1 8\n"                // off the map
                             "18 14 -1 -1 2 1 1 8\n"               // hold
                             "18 14 -1 5 2 1 1 8\n"                // hold: one coordinate at -1
                             "15 7 3 14\n"                         // into a division
                             "15 7 14 1\n"                         // not in that parent
                             "15 7 3 5\n"                          // into a unit
                             "15 7 3 1\n"                          // into the army
                             "2 1944 6 7 8 80 0 0 0 0 3 -1 -1 0\n" // an empty group
                             "4 1 0 0 0 0 3 -1 -1 0\n";            // an empty arrived group
    std::string header = KitHeader();
    header.replace(header.find("1 1 70 60") + 2, 1, std::to_string(1 | OptionNoLowFuelEffects));
    const std::string text = header + body + "0\n";
    // The line of the record that begins so.
    const auto line = [&text](const std::string& record) {
        const size_t at = text.find("\n" + record);
        return std::to_string(std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n') + 1);
    };
    qx::LeftOutList leftOut;
    ASSERT_TRUE(Load(text)) << failedLine;
    const Control& e = *engine;
    // What is left out is named to the person who opened the file: a save writes the file without it.
    const std::string artillery = "The attachment of 7th Field Artillery (7)";
    EXPECT_EQ(
        leftOut.Items(),
        (std::vector<std::string>{
            "The A/I order at line " + line("18 99 ") +
                " was left out: the formation it names is not in the order of battle.",
            "The A/I order of 352nd Infantry Division (14) at line " + line("18 14 12 ") +
                " was left out: its hex 12,3 is off the map.",
            artillery + " to 352nd Infantry Division (14) was left out: 352nd Infantry Division takes no "
                        "attachments.",
            artillery + " to 1st Army (1) was left out: it belongs to 1st Infantry Division (3), not to "
                        "352nd Infantry Division (14).",
            artillery + " was left out: a parent it names is a unit, not a formation.",
            "The scheduled group at line " + line("2 1944 ") + " was left out: it holds no units.",
            "The arrived group of side 1 at line " + line("4 1 ") + " was left out: it holds no units.",
        }));
    const std::string log = ErrorLog();
    for (const char* warned : {"The A/I order at line", "The A/I order of 352nd",
                               "The scheduled group at line", "The arrived group of side 1 at line"})
        EXPECT_NE(log.find(warned), std::string::npos) << warned << '\n' << log;
    EXPECT_EQ(e.reinforcements[1].head, nullptr);
    EXPECT_EQ(e.hexFlags(2, 2), HexTrench);
    EXPECT_EQ(e.stacks(3, 3).head->value.flags & CounterLowFuel, 0u);
    EXPECT_NE(e.airUnits.head->value.flags & CounterLowFuel, 0u);
    ASSERT_EQ(ListCount(e.preOrders), 2);
    EXPECT_TRUE(e.preOrders.head->value.direct);
    EXPECT_TRUE(e.preOrders.head->next->value.direct);
    ASSERT_EQ(ListCount(e.reassignments), 1);
    EXPECT_EQ(static_cast<Item*>(KitItem(e, KitArtillery0)->parent), KitItem(e, KitArmy0));
    EXPECT_EQ(e.scheduled.head, nullptr);
    EXPECT_NE(WriteScenario(e).find("\n18 14 -1 -1 -2 1 1 8\n"), std::string::npos);
}

// The title and the names of strategies and operations are written back as read, however many CRs
// end them, a text that is only a CR included; one CR before the line end is the line end of a CR LF
// file, written back as a plain one.
TEST_F(UnitsFileTest, TitlesAndNamesEndingInCRsAreWrittenBackAsRead) {
    struct Case {
        const char* line;    // the text's line in the file, without its end
        const char* written; // the line written back
    };
    const Case cases[] = {
        {"\r\r", "\r\r"}, {"\r\r\r", "\r\r\r"}, {"T\r\r", "T\r\r"}, {"\r", ""}, {"T\r", "T"}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
        std::string text = KitHeader() + "27 " + c.line + "\n0 1944 6 7 8\n    1\n" + c.line + "\n    0\n0\n";
        text.replace(text.find("Old|Battle"), 10, c.line);
        for (int save = 0; save < 3; ++save) {
            ASSERT_TRUE(Load(text)) << failedLine << ErrorLog();
            text = WriteScenario(*engine);
            const size_t title = text.find('\n') + 1;
            EXPECT_EQ(text.substr(title, text.find('\n', title) - title), c.written) << "save " << save;
            const std::string strategy =
                std::string("\n27 ") + c.written + "\n0 1944 6 7 8\n    1\n" + c.written + "\n    0\n";
            EXPECT_NE(text.find(strategy), std::string::npos) << "save " << save << '\n' << text;
        }
    }
}

// Supply levels, rail capacities, supply sources and supply variations hold at most a million either
// way: a value on a bound reads, one beyond it fails the load.
TEST_F(UnitsFileTest, SupplyValuesAreBoundedOnBothSides) {
    const auto header = [](const std::string& from, const std::string& to) {
        std::string text = KitHeader();
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string kit = KitHeader();
    struct Row {
        std::string text;
        bool loads;
    };
    for (const int bound : {MaxSupplyValue, -MaxSupplyValue}) {
        const int beyond = bound > 0 ? bound + 1 : bound - 1;
        const std::string on = std::to_string(bound);
        const std::string off = std::to_string(beyond);
        const Row rows[] = {
            {header("1 1 70 60", "1 1 " + on + " 60") + "0\n", true},
            {header("1 1 70 60", "1 1 " + off + " 60") + "0\n", false},
            {header("1 1 70 60", "1 1 70 " + off) + "0\n", false},
            {header("3 9 6 1 21 22", "3 9 6 1 " + on + " 22") + "0\n", true},
            {header("3 9 6 1 21 22", "3 9 6 1 21 " + off) + "0\n", false},
            {kit + "12 2 2 0 " + on + "\n0\n", true},
            {kit + "12 2 2 0 " + off + "\n0\n", false},
            {kit + "16 1944 6 7 8 50 0 0 " + on + "\n0\n", true},
            {kit + "16 1944 6 7 8 50 0 0 " + off + "\n0\n", false},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.text.substr(row.text.size() > 60 ? row.text.size() - 60 : 0));
            EXPECT_EQ(Load(row.text), row.loads) << bound;
        }
    }
}

// A unit stands in one place: a second counter of it on the map, in the schedule or combined into another
// counter fails the load at the second one's line.
TEST_F(UnitsFileTest, AUnitIsPlacedOrScheduledOnce) {
    const std::string group = "2 1944 6 7 8 80 0 0 0 0 3 -1 -1 1\n    7 1 1 12 0 0 0 0\n";
    struct Case {
        std::string body;
        int line;
    };
    const Case cases[] = {
        {"1 2 2 5 1 1 600 0 0 0 0\n1 2 2 5 1 1 600 0 0 0 0\n", 18},             // twice in one stack
        {"1 2 2 5 1 1 600 0 0 0 0\n1 4 4 5 1 1 600 0 0 0 0\n", 18},             // in two hexes
        {"1 2 2 5 1 1 600 0 0 16777216 0 8 -1\n1 3 3 8 1 1 100 0 0 0 0\n", 18}, // combined and alone
        {"1 3 3 8 1 1 100 0 0 0 0\n1 2 2 5 1 1 600 0 0 16777216 0 8 -1\n", 18},
        {group + group, 20}, // scheduled twice
        {"2 1944 6 7 8 80 0 0 0 0 3 -1 -1 2\n    7 1 1 12 0 0 0 0\n    7 1 1 12 0 0 0 0\n", 19},
        {"1 2 2 7 1 1 12 0 0 0 0\n" + group, 19}, // on the map and scheduled
        {group + "1 2 2 7 1 1 12 0 0 0 0\n", 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_FALSE(Load(KitHeader() + c.body + "0\n"));
        EXPECT_EQ(failedLine, c.line);
    }
    // Each unit once loads, and loads again after a failed read.
    ASSERT_TRUE(Load(KitHeader() + "1 2 2 5 1 1 600 0 0 0 0\n1 2 2 6 1 1 30 0 0 0 0\n" + group + "0\n"))
        << failedLine;
    ASSERT_TRUE(Load(KitHeader() + "1 2 2 5 1 1 600 0 0 0 0\n0\n")) << failedLine;
}

// The operations of one strategy may share units, but a counter in an operation whose unit, or a unit
// combined into it, stands on the map, is scheduled, is in another strategy or already in the same
// operation is left out with a warning, and a group left empty with it: whichever operations are chosen,
// the battle fields each unit once.
TEST_F(UnitsFileTest, AnOperationLeavesOutUnitsUsedElsewhere) {
    // One group per unit id; a negative id is unit 5 with unit 8 combined into it.
    const auto counterLine = [](int id) {
        return id < 0 ? std::string("    5 1 1 600 0 0 16777216 0 8 -1\n")
                      : "    " + std::to_string(id) + " 1 1 " +
                            (id == 7   ? "12"
                             : id == 8 ? "100"
                                       : "30") +
                            " 0 0 0 0\n";
    };
    using Ops = std::vector<std::vector<int>>;
    const auto strategy = [&counterLine](const char* name, const Ops& ops) {
        std::string text =
            std::string("27 ") + name + "\n1 1944 6 7 8\n    " + std::to_string(ops.size()) + '\n';
        for (size_t op = 0; op < ops.size(); ++op) {
            text += "Op" + std::to_string(op + 1) + "\n    " + std::to_string(ops[op].size()) + '\n';
            for (int id : ops[op])
                text += "1944 6 8 6 100 0 0 0 9 3 -1 -1 1\n" + counterLine(id);
        }
        return text;
    };
    const std::string onMap7 = "1 2 2 7 1 1 12 0 0 0 0\n";
    const std::string combinedOnMap = "1 2 2 5 1 1 600 0 0 16777216 0 8 -1\n";
    const std::string scheduled7 = "2 1944 6 7 8 80 0 0 0 0 3 -1 -1 1\n    7 1 1 12 0 0 0 0\n";
    struct Case {
        const char* what;
        std::string body;
        std::vector<Ops> kept; // the unit ids of each group left, per strategy and operation
        bool warned;
    };
    const Case cases[] = {
        {"shared by two operations", strategy("Plan", {{7}, {7, 6}}), {{{7}, {7, 6}}}, false},
        {"on the map", onMap7 + strategy("Plan", {{7, 6}}), {{{6}}}, true},
        {"on the map, read after", strategy("Plan", {{7}}) + onMap7, {{{}}}, true},
        {"scheduled", scheduled7 + strategy("Plan", {{6}, {7}}), {{{6}, {}}}, true},
        {"in another strategy", strategy("Plan", {{7}}) + strategy("Other", {{7}}), {{{7}}, {{}}}, true},
        {"in an arrived group",
         "4 0 0 0 0 0 3 -1 -1 1\n    7 1 1 12 0 0 0 0\n" + strategy("Plan", {{7}, {6}}),
         {{{}, {6}}},
         true},
        {"twice in one operation", strategy("Plan", {{7, 7}}), {{{7}}}, true},
        {"combined into a counter on the map", combinedOnMap + strategy("Plan", {{8}}), {{{}}}, true},
        {"combined into the operation's counter",
         "1 2 2 8 1 1 100 0 0 0 0\n" + strategy("Plan", {{-1}}),
         {{{}}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t logged = ErrorLog().size();
        qx::LeftOutList leftOut;
        ASSERT_TRUE(Load(KitHeader() + c.body + "0\n")) << failedLine << ErrorLog();
        EXPECT_EQ(!leftOut.IsEmpty(), c.warned);
        std::vector<Ops> kept;
        for (const ListNode<Strategy>* s = engine->strategies.head; s; s = s->next) {
            Ops ops;
            for (const ListNode<Operation>* o = s->value.operations.head; o; o = o->next) {
                std::vector<int> ids;
                for (const ListNode<Scheduled>* g = o->value.scheduled.head; g; g = g->next)
                    ids.push_back(g->value.counters.head->value.unit->id);
                ops.push_back(ids);
            }
            kept.push_back(ops);
        }
        for (auto& ops : kept)
            for (auto& ids : ops)
                for (int& id : ids)
                    id = id == 5 ? -1 : id;
        EXPECT_EQ(kept, c.kept);
        const std::string log = ErrorLog().substr(logged);
        EXPECT_EQ(log.find("left out of operation") != std::string::npos, c.warned) << log;
    }
}

// A group that has arrived waits beside the map: a counter in it whose unit, or a unit combined into it,
// stands on the map, is scheduled or waits in an earlier arrived group is left out with a warning, and a
// group left empty with it, wherever the other use lies in the file; the battle fields each unit once.
TEST_F(UnitsFileTest, AnArrivedGroupLeavesOutUnitsUsedElsewhere) {
    // One group of the side with the unit ids; a negative id is unit 5 with unit 8 combined into it.
    const auto arrived = [](int side, const std::vector<int>& ids) {
        std::string text =
            "4 " + std::to_string(side) + " 0 0 0 0 3 -1 -1 " + std::to_string(ids.size()) + '\n';
        for (int id : ids)
            text += id < 0 ? std::string("    5 1 1 600 0 0 16777216 0 8 -1\n")
                           : "    " + std::to_string(id) + " 1 1 " +
                                 (id == 7   ? "12"
                                  : id == 8 ? "100"
                                            : "30") +
                                 " 0 0 0 0\n";
        return text;
    };
    const std::string onMap7 = "1 2 2 7 1 1 12 0 0 0 0\n";
    const std::string scheduled7 = "2 1944 6 7 8 80 0 0 0 0 3 -1 -1 1\n    7 1 1 12 0 0 0 0\n";
    using Groups = std::vector<std::vector<int>>;
    struct Case {
        const char* what;
        std::string body;
        Groups kept[2]; // the unit ids of each group left, per side
        bool warned;
    };
    const Case cases[] = {
        {"alone", arrived(0, {7, 6}) + arrived(1, {8}), {{{7, 6}}, {{8}}}, false},
        {"on the map", onMap7 + arrived(0, {7, 6}), {{{6}}, {}}, true},
        {"on the map, read after", arrived(0, {7}) + onMap7, {{}, {}}, true},
        {"scheduled", arrived(1, {7}) + scheduled7 + arrived(1, {6}), {{}, {{6}}}, true},
        {"in an earlier arrived group", arrived(0, {7}) + arrived(1, {6, 7}), {{{7}}, {{6}}}, true},
        {"twice in one group", arrived(0, {7, 7}), {{{7}}, {}}, true},
        {"combined into a counter on the map",
         "1 2 2 5 1 1 600 0 0 16777216 0 8 -1\n" + arrived(0, {8}),
         {{}, {}},
         true},
        {"combined into the group's counter", "1 2 2 8 1 1 100 0 0 0 0\n" + arrived(0, {-1}), {{}, {}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t logged = ErrorLog().size();
        qx::LeftOutList leftOut;
        ASSERT_TRUE(Load(KitHeader() + c.body + "0\n")) << failedLine << ErrorLog();
        EXPECT_EQ(!leftOut.IsEmpty(), c.warned);
        for (int side = 0; side < 2; ++side) {
            Groups kept;
            for (const ListNode<Reinforce>* g = engine->reinforcements[side].head; g; g = g->next) {
                std::vector<int> ids;
                for (const ListNode<Counter>* counter = g->value.counters.head; counter;
                     counter = counter->next)
                    ids.push_back(counter->value.unit->id == 5 ? -1 : counter->value.unit->id);
                kept.push_back(ids);
            }
            EXPECT_EQ(kept, c.kept[side]) << "side " << side;
        }
        const std::string log = ErrorLog().substr(logged);
        EXPECT_EQ(log.find("left out of an arrived group") != std::string::npos, c.warned) << log;
    }
}

// A conditional hex with either coordinate at -1 is no conditional hex at all.
TEST_F(UnitsFileTest, AConditionalHexHalfUnsetMeansNone) {
    ASSERT_TRUE(Load(KitHeader() + "2 1944 6 7 8 80 0 0 0 0 3 5 -1 1\n    7 1 1 12 0 0 0 0\n0\n"))
        << failedLine;
    ASSERT_EQ(ListCount(engine->scheduled), 1);
}

TEST_F(UnitsFileTest, WWIHeadquartersInTravelModeReadAsOutOfCommand) {
    SetTitleEra(2);
    ASSERT_TRUE(Load(HeaderText(29) + "1 3 3 4 1 1 8 0 0 256 0\n1 3 4 15 1 1 8 0 0 0 0\n0\n"));
    EXPECT_NE(engine->stacks(3, 3).head->value.flags & CounterLowAmmo, 0u);
    EXPECT_EQ(engine->stacks(3, 4).head->value.flags & CounterLowAmmo, 0u);
}

// A failed load leaves no half battle: no counters, no lists, an empty order of battle, and every grid
// of the size of the map that is loaded.
TEST_F(UnitsFileTest, AFailedLoadLeavesAConsistentEmptyEngine) {
    const std::string good = base_test::ReadText(ScenarioDataHome() + "/Scenarios/kit.scn");
    ASSERT_TRUE(Load(good));
    std::string bad = good;
    bad.insert(bad.find("\n5 2 2 3\n") + 1, "24 99 99\n");
    ASSERT_FALSE(Load(bad));
    const Control& e = *engine;
    EXPECT_EQ(e.ob.items.head, nullptr);
    EXPECT_EQ(e.scheduled.head, nullptr);
    EXPECT_EQ(e.reinforcements[0].head, nullptr);
    EXPECT_EQ(e.eliminated.head, nullptr);
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            EXPECT_EQ(e.stacks(x, y).head, nullptr);
            EXPECT_EQ(e.hexFlags(x, y), 0);
        }
    }
    EXPECT_EQ(e.stacks.Width(), e.width);
    EXPECT_EQ(e.hexLists.Height(), e.height);
    EXPECT_TRUE(Load(good)) << "the engine takes the next load";
    EXPECT_EQ(WriteScenario(*engine), good);
}

// The map reads, the order of battle does not: the grids still follow the map that was read.
TEST_F(UnitsFileTest, AFailedModuleLoadKeepsGridsWithTheMap) {
    base_test::TempFolder home;
    for (const char* name : {"Scenarios/kit.map", "Data/kit.pdt", "Data/main.ai"})
        base_test::WriteText(home / name, base_test::ReadText(ScenarioDataHome() + "/" + name));
    base_test::WriteText(home / "Data/kit.oob", "2\nAmerican A 1 0 Broken\n  Begin\n  B. 2 INF\n");
    qx::SetGameHomeDirectory(home.Path().string());
    engine->Resize(3, 2);
    engine->SizeGrids();
    EXPECT_FALSE(Load(KitHeader() + "0\n"));
    EXPECT_NE(ErrorLog().find("kit.oob file data error"), std::string::npos);
    EXPECT_EQ(engine->width, KitWidth);
    EXPECT_EQ(engine->stacks.Width(), KitWidth);
    EXPECT_EQ(engine->objectives.Height(), KitHeight);
}

TEST_F(UnitsFileTest, ModuleDataMessages) {
    engine->mapFile = "";
    engine->obFile = "";
    engine->pdataFile = "";
    EXPECT_TRUE(engine->ReadModuleData()) << "empty names only report";
    EXPECT_NE(ErrorLog().find(" is empty"), std::string::npos);
    engine->pdataFile = "Data\\nothing.pdt";
    EXPECT_FALSE(engine->ReadModuleData());
    EXPECT_NE(ErrorLog().find("nothing.pdt not found"), std::string::npos);
}

// A scenario over an order of battle of our own, written into a home folder with the kit's other files.
class UnitsFileOwnObTest : public UnitsFileTest {
protected:
    bool LoadOver(const std::string& orderOfBattle, const std::string& body) {
        for (const char* name : {"Scenarios/kit.map", "Data/kit.pdt", "Data/main.ai", "Data/Weather.dat"})
            base_test::WriteText(home / name, base_test::ReadText(ScenarioDataHome() + "/" + name));
        base_test::WriteText(home / "Data/kit.oob", orderOfBattle);
        qx::SetGameHomeDirectory(home.Path().string());
        qx::SetLogPaths(folder / "error.log", folder / "engine.log", "");
        return Load(KitHeader() + body + "0\n");
    }
    std::string EngineLog() const { return base_test::ReadText(folder / "engine.log"); }
    const Item* Parent(int id) const { return KitItem(*engine, id)->parent; }

    base_test::TempFolder home;
};

// Reassignments that would loop the tree or nest it past the reader's depth, and one whose item has moved
// since, are left out, each with a warning and a note, and the battle loads.
TEST_F(UnitsFileOwnObTest, ReassignmentsThatNoLongerFitAreLeftOutWithAWarningAndANote) {
    const std::string hq = " HQ MOT 10 5 0 1 0 2 8 0 0 1 0 4 0 12 0 HQ\n";
    std::string ob = "2\nAmerican A 1 0 Group\nBegin\nA. 2" + hq + "A 3 0 Inner Army\nBegin\nA. 4" + hq +
                     "K 5 0 Corps\nBegin\nK. 6" + hq + "End\nEnd\nEnd\n";
    // A chain of battle groups that puts an army with its HQ at depth 62, the last a formation may
    // hold a formation below it.
    ob += "American KG 100 0 Chain\nBegin\n";
    for (int level = 1; level < 62; ++level)
        ob += "KG " + std::to_string(100 + level) + " 0 Chain\nBegin\n";
    ob += "A 200 0 Deep Army\nBegin\nA. 201" + hq + "End\n";
    for (int level = 0; level < 62; ++level)
        ob += "End\n";
    ob += "American A 300 0 Home\nBegin\nA. 301" + hq +
          "R 302 0 Regiment\nBegin\nB 303 0 Battalion\nBegin\nC. 304 INF FT 100 4 0 1 0 4 1 0 0 1 0 4 6 4 0 "
          "Company\nEnd\nEnd\nEnd\n";
    qx::LeftOutList leftOut;
    ASSERT_TRUE(LoadOver(ob, "15 3 1 5\n"       // the corps lies inside the army it would take
                             "15 302 300 200\n" // the battalion would stand at depth 64
                             "15 303 300 200\n" // not in that parent
                             "15 303 302 200\n" // the battalion at depth 63
                             "15 304 303 5\n"))
        << failedLine << ErrorLog();
    EXPECT_EQ(Parent(3), KitItem(*engine, 1));
    EXPECT_EQ(Parent(302), KitItem(*engine, 300));
    EXPECT_EQ(Parent(303), KitItem(*engine, 200));
    EXPECT_EQ(Parent(304), KitItem(*engine, 5));
    EXPECT_EQ(ListCount(engine->reassignments), 2);
    const std::string log = EngineLog();
    EXPECT_NE(log.find("reassignment of 3 to 5 ignored: 5 lies inside it"), std::string::npos) << log;
    EXPECT_NE(log.find("reassignment of 302 to 200 ignored: formations would nest deeper than 64"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("reassignment of 303 to 200 ignored: it stands in 302, not in 300"), std::string::npos)
        << log;
    // Each is told to the person who opened the file.
    EXPECT_EQ(leftOut.Items(),
              (std::vector<std::string>{
                  "The attachment of Inner Army (3) to Corps (5) was left out: it holds Corps.",
                  "The attachment of Regiment (302) to Deep Army (200) was left out: formations would nest "
                  "deeper than 64 levels.",
                  "The attachment of Battalion (303) to Deep Army (200) was left out: it belongs to Regiment "
                  "(302), not to Home (300)."}));
}

// The end of the file inside a formation's child list closes it: the battle loads.
TEST_F(UnitsFileOwnObTest, AnOrderOfBattleEndingInsideAFormationLoads) {
    ASSERT_TRUE(LoadOver("2\nAmerican A 1 0 Army\n  Begin\n  A. 2 HQ MOT 10 5 0 1 0 2 8 0 0 1 0 4 0 12 0 HQ",
                         "1 3 3 2 1 1 10 0 0 0 0\n"))
        << failedLine << ErrorLog();
    EXPECT_EQ(Parent(2), KitItem(*engine, 1));
    EXPECT_EQ(engine->stacks(3, 3).head->value.unit, KitUnitItem(*engine, 2));
}

} // namespace

// The kit's module files under names with blanks inside, in a home folder of the test's own.
class UnitsFileNameLineTest : public UnitsFileTest {
protected:
    void SetUp() override {
        UnitsFileTest::SetUp();
        const std::pair<const char*, const char*> files[] = {{"Scenarios/kit.map", "Scenarios/my map.map"},
                                                             {"Data/kit.oob", "Data/my oob.oob"},
                                                             {"Data/kit.pdt", "Data/my pdt.pdt"},
                                                             {"Data/main.ai", "Data/my ai.ai"},
                                                             {"Data/Weather.dat", "Data/Weather.dat"}};
        for (const auto& [from, to] : files)
            base_test::WriteText(home / to, base_test::ReadText(ScenarioDataHome() + "/" + from));
        qx::SetGameHomeDirectory(home.Path().string());
    }

    base_test::TempFolder home;
};

// A name line may end in blanks, tabs and carriage returns, in any mix and number (a CR LF file converted
// once more ends every line in CR CR LF), which no name of the files' system ends in; the blanks inside a
// name are the name's own.
TEST_F(UnitsFileNameLineTest, ModuleNameLinesReadWithoutTheBlanksAfterTheName) {
    struct Row {
        const char* line;
        const char* map;
        const char* ob;
        const char* pdata;
        const char* ai;
    };
    const Row rows[] = {
        {"my map.map\nmy oob.oob\nmy pdt.pdt\nmy ai.ai\n", "Scenarios\\my map.map", "Data\\my oob.oob",
         "Data\\my pdt.pdt", "my ai.ai"},
        {"my map.map  \nmy oob.oob\nmy pdt.pdt\nmy ai.ai\n", "Scenarios\\my map.map", "Data\\my oob.oob",
         "Data\\my pdt.pdt", "my ai.ai"},
        {"my map.map\t\nmy oob.oob \t\r\nmy pdt.pdt\t \nmy ai.ai  \r\n", "Scenarios\\my map.map",
         "Data\\my oob.oob", "Data\\my pdt.pdt", "my ai.ai"},
        {"Scenarios\\my map.map \r\nData\\my oob.oob\t\nData\\my pdt.pdt  \n \t\n", "Scenarios\\my map.map",
         "Data\\my oob.oob", "Data\\my pdt.pdt", "main.ai"},
        {"my map.map\r\r\nmy oob.oob\r\r\nmy pdt.pdt\r\r\nmy ai.ai\r\r\n", "Scenarios\\my map.map",
         "Data\\my oob.oob", "Data\\my pdt.pdt", "my ai.ai"},
        {"my map.map\r \nmy oob.oob \r\r\nmy pdt.pdt\t\r\r\nmy ai.ai\r\t \r\r\r\n", "Scenarios\\my map.map",
         "Data\\my oob.oob", "Data\\my pdt.pdt", "my ai.ai"},
        {"Scenarios\\my map.map\r\r\nData\\my oob.oob\r \r\nData\\my pdt.pdt \r\n\r\r\n",
         "Scenarios\\my map.map", "Data\\my oob.oob", "Data\\my pdt.pdt", "main.ai"},
    };
    const std::string header = KitHeader();
    const size_t names = header.find("kit.map\n");
    ASSERT_NE(names, std::string::npos);
    base_test::WriteText(home / "Data/main.ai", base_test::ReadText(ScenarioDataHome() + "/Data/main.ai"));
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::string(row.line)));
        ASSERT_TRUE(Load(header.substr(0, names) + row.line + "0\n")) << failedLine << ErrorLog();
        EXPECT_STREQ(engine->mapFile, row.map);
        EXPECT_STREQ(engine->obFile, row.ob);
        EXPECT_STREQ(engine->pdataFile, row.pdata);
        EXPECT_STREQ(engine->aiFile, row.ai);
    }
}

// A name that is not found is told with the letters that would act in a box, a CR inside it among them,
// shown by their numbers; the CRs and blanks after it are no part of it.
TEST_F(UnitsFileNameLineTest, ANameNotFoundIsToldWithItsActingLettersByNumber) {
    struct Row {
        const char* lines;
        const char* told;
    };
    const Row rows[] = {
        {"gone\rmap.map\r\r\nmy oob.oob\nmy pdt.pdt\nmy ai.ai\n", "/Scenarios/gone<U+000D>map.map not found"},
        {"my map.map\ngone\toob.oob \r\r\nmy pdt.pdt\nmy ai.ai\n", "/Data/gone<U+0009>oob.oob not found"},
        {"my map.map\nmy oob.oob\ngone\rpdt.pdt\r\r\nmy ai.ai\n", "gone<U+000D>pdt.pdt not found"},
        {"my map.map\nmy oob.oob\nmy pdt.pdt\ngone\rai.ai\r \r\n", "gone<U+000D>ai.ai not found"},
    };
    const std::string header = KitHeader();
    const size_t names = header.find("kit.map\n");
    ASSERT_NE(names, std::string::npos);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::string(row.lines)));
        const size_t logged = ErrorLog().size();
        EXPECT_FALSE(Load(header.substr(0, names) + row.lines + "0\n"));
        const std::string log = ErrorLog().substr(logged);
        EXPECT_NE(log.find(row.told), std::string::npos) << log;
        EXPECT_EQ(log.find_first_of("\r\t"), std::string::npos) << testing::PrintToString(log);
    }
}
