// Weather and ground conditions: the weather table and its dates, the day's change of condition with
// the Frozen rule, storms and the visibility walk, all with scripted draws.
#include "EngineKit.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine_test::EngineFixture;
using engine_test::ScriptedRandom;

// The 1 June entry has no storm value: its line must not lend the next line's day to it.
const char* const TwoEntries = "# day month year p0-p4 min max [storm]\n"
                               "1 6 1944 10 20 30 40 0 2 8\n"
                               "\n"
                               "15 6 1944 0 0 100 0 0 3 9 40\n";

// GetWeather writes its results through the fields below. They start at -7, a value the range
// checks never let through, so a test can tell an output left alone from one written. GoogleTest
// makes a new fixture for each test, so nothing carries over.
class UnitsWeatherTest : public EngineFixture {
protected:
    // A home folder whose weather table is the given text.
    void UseTable(const char* text) {
        base_test::WriteText(folder / "Data/Weather.dat", text);
        // A later call in the same test replaces the text under the same home. The loop over bad
        // entries relies on GetWeather then answering from the new text.
        qx::SetGameHomeDirectory(folder.Path().string());
    }

    int Weather(const Date& date) { return engine->GetWeather(date, chances, lowest, highest, storm); }

    int chances[Units::WeatherConditions] = {-7, -7, -7, -7, -7};
    int lowest = -7;
    int highest = -7;
    int storm = -7;
};

TEST_F(UnitsWeatherTest, TheLastEntryOnOrBeforeTheDateApplies) {
    UseTable(TwoEntries);
    // Hour 23 of 14 June is the last one before the next entry, so the 1 June line still applies.
    // A result of 1 means that an entry was found.
    ASSERT_EQ(Weather(Date(1944, 6, 14, 23)), 1);
    EXPECT_EQ((std::vector<int>(chances, chances + 5)), (std::vector<int>{10, 20, 30, 40, 0}));
    EXPECT_EQ(lowest, 2);
    EXPECT_EQ(highest, 8);
    EXPECT_EQ(storm, 0) << "the storm chance of an entry comes from its own line only";

    // The entry applies from hour 0 of its own day: "on or before" includes the date itself.
    ASSERT_EQ(Weather(Date(1944, 6, 15, 0)), 1);
    EXPECT_EQ(chances[2], 100);
    EXPECT_EQ(lowest, 3);
    EXPECT_EQ(highest, 9);
    EXPECT_EQ(storm, 40);

    ASSERT_EQ(Weather(Date(1945, 1, 1, 0)), 1) << "the last entry runs on";
    EXPECT_EQ(storm, 40);
}

// The draws add the chances up: a value beyond its range refuses the table, naming its line, and the
// day falls back to the random walk.
TEST_F(UnitsWeatherTest, ValuesOutOfRangeRefuseTheTableWithTheirLine) {
    struct Case {
        const char* entry;
        bool refused;
    };
    // Each value is checked alone. A chance may be 0 to 100 and the visibilities 0 to 99, so 101
    // for the storm, -1 for the minimum and 100 for the maximum are refused. The last entry passes
    // although its five chances add up to 500.
    const Case cases[] = {
        {"1 6 1944 2147483647 0 0 0 0 2 8", true}, {"1 6 1944 0 0 0 0 -1 2 8", true},
        {"1 6 1944 100 0 0 0 0 2 8 101", true},    {"1 6 1944 100 0 0 0 0 -1 8", true},
        {"1 6 1944 100 0 0 0 0 2 100", true},      {"1 6 1944 100 100 100 100 100 0 99 100", false},
    };
    for (const Case& c : cases) {
        UseTable((std::string(c.entry) + "\n" + TwoEntries).c_str());
        qx::SetLogPaths(folder / "error.log", "", "");
        EXPECT_EQ(Weather(Date(1944, 6, 14, 23)), c.refused ? -1 : 1) << c.entry;
        EXPECT_EQ(ErrorLog().find("Weather.dat file data error, at or before line 1") != std::string::npos,
                  c.refused)
            << c.entry;
        // The accepted case comes last and expects no message, so a log left from a refused case
        // would make it fail.
        std::remove((folder / "error.log").c_str());
    }
}

// A result of 0 is neither found (1) nor failed (-1): the table is readable, but 31 May lies
// before its first entry. The caller's values must then stay as they were.
TEST_F(UnitsWeatherTest, NoEntryBeforeTheDateLeavesTheOutputs) {
    UseTable(TwoEntries);
    EXPECT_EQ(Weather(Date(1944, 5, 31, 23)), 0);
    EXPECT_EQ(chances[0], -7);
    EXPECT_EQ(lowest, -7);
    EXPECT_EQ(storm, -7);
}

TEST_F(UnitsWeatherTest, AMissingTableIsAnErrorOnlyUnderProgrammedWeather) {
    // The home is set without UseTable, so there is no Data/Weather.dat in it.
    qx::SetGameHomeDirectory(folder.Path().string());
    EXPECT_EQ(Weather(Date(1944, 6, 6, 8)), -1);
    EXPECT_EQ(ErrorLog(), "") << "without programmed weather a missing table is not reported as an error";

    // The result stays -1 with or without this option; the option only decides whether the missing
    // file is logged as an error.
    engine->optionFlags = OptionProgrammedWeather;
    EXPECT_EQ(Weather(Date(1944, 6, 6, 8)), -1);
    EXPECT_NE(ErrorLog().find("Weather.dat not found"), std::string::npos);

    // The day's change falls back to the random walk: 0.1 moves, 0.3 upwards, 0.3 by one step.
    engine->worstCondition = ConditionMud;
    ScriptedRandom draws{0.1, 0.3, 0.3};
    engine->CheckCondition();
    EXPECT_EQ(engine->condition, ConditionSoft);
}

// No entry for the day is not the same as no table: only a result of -1 leads to the random walk.
// The 1 July entry would give Frozen, so using it too early would show in the condition.
TEST_F(UnitsWeatherTest, ProgrammedWeatherWithoutAnEntryChangesNothingThatDay) {
    UseTable("1 7 1944 0 0 0 0 100 1 2 100\n");
    engine->optionFlags = OptionProgrammedWeather;
    engine->condition = ConditionSoft;
    engine->worstCondition = ConditionFrozen;
    engine->groundFlags = GroundStorm | GroundEarlyTermination;
    // The script is empty because such a day takes no draws, not even the one that opens the
    // random walk.
    ScriptedRandom noDraws;
    engine->CheckCondition();
    EXPECT_EQ(engine->condition, ConditionSoft);
    // A day of the random walk would have ended the storm; here the flag has to survive.
    EXPECT_EQ(engine->groundFlags, GroundStorm | GroundEarlyTermination);
    EXPECT_EQ(engine->visibilityMin, 1);
}

TEST_F(UnitsWeatherTest, ProgrammedWeatherDrawsConditionVisibilityAndStorm) {
    UseTable(TwoEntries);
    engine->optionFlags = OptionProgrammedWeather;
    engine->groundFlags = GroundEarlyTermination;
    // The engine is itself a Date. The cast assigns that base part alone and leaves the rest of
    // the engine's state untouched.
    static_cast<Date&>(*engine) = Date(1944, 6, 15, 0);
    {
        // 0.5 gives 50 (Mud), the storm draw 0.39 gives 39, below the chance of 40.
        ScriptedRandom draws{0.5, 0.39};
        engine->CheckCondition();
    }
    EXPECT_EQ(engine->condition, ConditionMud);
    EXPECT_EQ(engine->visibilityMin, 3);
    EXPECT_EQ(engine->visibilityMax, 9);
    EXPECT_EQ(engine->groundFlags, GroundStorm | GroundEarlyTermination);

    // The comparison is strict: 0.4 gives 40, which is not below the chance of 40. The storm set
    // by the first check must be cleared again, while 0.5 draws Mud as before.
    ScriptedRandom draws{0.5, 0.4};
    engine->CheckCondition();
    EXPECT_EQ(engine->groundFlags, GroundEarlyTermination) << "a draw of 40 is no storm; the other bit stays";
}

// The first draw times 100 is held against the running sum of the chances. With 30, 30, 40 a draw
// of 29 falls in the first band and 30 opens the second; a draw past the whole sum keeps the
// condition. Going into or out of Frozen takes a second draw, which succeeds from 0.95 up. If Snow
// has no chance at all, that draw is still taken but no longer decides.
TEST_F(UnitsWeatherTest, DrawConditionAndTheFrozenRule) {
    struct Case {
        const char* what;
        int current;
        int chances[5];
        // The list refers to an array that lives as long as the cases table, so a Case must not be
        // copied out to outlive it.
        std::initializer_list<double> draws;
        int expected;
    };
    const Case cases[] = {
        {"no chances, no change", ConditionSoft, {0, 0, 0, 0, 0}, {0.99}, ConditionSoft},
        {"first band", ConditionMud, {30, 30, 40, 0, 0}, {0.29}, ConditionNormal},
        {"band edge", ConditionMud, {30, 30, 40, 0, 0}, {0.30}, ConditionSoft},
        {"chances short of the draw", ConditionMud, {10, 10, 0, 0, 0}, {0.5}, ConditionMud},
        {"Snow to Frozen refused", ConditionSnow, {0, 0, 0, 50, 50}, {0.6, 0.94}, ConditionSnow},
        {"Snow to Frozen on a lucky draw", ConditionSnow, {0, 0, 0, 50, 50}, {0.6, 0.95}, ConditionFrozen},
        {"Snow impossible: Frozen always", ConditionSnow, {0, 0, 0, 0, 100}, {0.6, 0.1}, ConditionFrozen},
        {"thaw refused", ConditionFrozen, {0, 0, 0, 50, 50}, {0.2, 0.5}, ConditionFrozen},
        {"Frozen to Frozen needs no luck", ConditionFrozen, {0, 0, 0, 0, 100}, {0.2}, ConditionFrozen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->condition = c.current;
        ScriptedRandom draws(c.draws);
        engine->DrawCondition(c.chances);
        EXPECT_EQ(engine->condition, c.expected);
        // The number of draws is part of the rule: one too many or too few would shift every later
        // draw of a script.
        EXPECT_EQ(draws.Remaining(), 0u);
    }
}

// The first draw moves the condition at 0.1 but not at 0.2. The second goes up at 0.4 and down at
// 0.5, the third takes one step at 0.4 and two at 0.5. Soft plus two would be Snow, so the worst
// condition stops it at Mud.
TEST_F(UnitsWeatherTest, TheRandomWalkStaysWithinTheScenarioBounds) {
    struct Case {
        const char* what;
        std::initializer_list<double> draws;
        int expected;
    };
    // Current Soft, best Normal, worst Mud.
    const Case cases[] = {
        {"no change", {0.2}, ConditionSoft},
        {"+1", {0.1, 0.4, 0.4}, ConditionMud},
        {"+2 stops at worst", {0.1, 0.4, 0.5}, ConditionMud},
        {"-1", {0.1, 0.5, 0.4}, ConditionNormal},
        {"-2 stops at best", {0.1, 0.5, 0.5}, ConditionNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->condition = ConditionSoft;
        engine->bestCondition = ConditionNormal;
        engine->worstCondition = ConditionMud;
        // Set anew for each case, since every check clears the storm, even one that leaves the
        // condition alone.
        engine->groundFlags = GroundStorm | GroundEarlyTermination;
        ScriptedRandom draws(c.draws);
        engine->CheckCondition();
        EXPECT_EQ(engine->condition, c.expected);
        EXPECT_EQ(engine->groundFlags, GroundEarlyTermination) << "the storm ends, early termination stays";
        EXPECT_EQ(draws.Remaining(), 0u);
    }
}

// Snow plus one step is Frozen, which costs a fourth draw. At 0.94 it fails and the condition
// stays Snow, so the second script starts from the same state and differs only in its last value,
// 0.95.
TEST_F(UnitsWeatherTest, TheRandomWalkFreezesOnlyOnALuckyDraw) {
    engine->condition = ConditionSnow;
    engine->worstCondition = ConditionFrozen;
    {
        ScriptedRandom draws{0.1, 0.4, 0.4, 0.94};
        engine->CheckCondition();
    }
    EXPECT_EQ(engine->condition, ConditionSnow);
    ScriptedRandom draws{0.1, 0.4, 0.4, 0.95};
    engine->CheckCondition();
    EXPECT_EQ(engine->condition, ConditionFrozen);
}

TEST_F(UnitsWeatherTest, VisibilityWalk) {
    struct Case {
        const char* what;
        int visibility;
        int trend;
        std::initializer_list<double> draws;
        int expectedVisibility;
        int expectedTrend;
    };
    // Minimum 3, maximum 8.
    const Case cases[] = {
        {"worsening at the minimum stops", 3, -1, {0.7}, 3, 0},
        {"worsening goes on", 5, -1, {0.5}, 4, -1},
        {"the trend fades", 5, -1, {0.4}, 5, 0},
        {"steady stays steady", 5, 0, {0.1}, 5, 0},
        {"a new improving trend", 5, 0, {0.05, 0.4}, 6, 1},
        {"a new worsening trend", 5, 0, {0.05, 0.5}, 4, -1},
        {"improving at the maximum stops", 8, 1, {0.9}, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->visibilityMin = 3;
        engine->visibilityMax = 8;
        engine->visibility = c.visibility;
        engine->visibilityTrend = c.trend;
        ScriptedRandom draws(c.draws);
        engine->VisibilityDrift();
        EXPECT_EQ(engine->visibility, c.expectedVisibility);
        EXPECT_EQ(engine->visibilityTrend, c.expectedTrend);
        EXPECT_EQ(draws.Remaining(), 0u);
    }
}

} // namespace
