/*
 * Checks the engine's small shared helpers: sides and names of nations, strength and other texts,
 * random draws, delays and pauses, string matching, finding the game title, and narrowing wide
 * values to int. Much of what they read is process-wide, so a fixture puts values back after each
 * test. A second fixture moves the process into a folder of its own, because the title search
 * looks there. Waits are measured with a manual clock and driven through the event pump hook. The
 * narrowing tests use no shared state and no fixture.
 */
#include "Auxiliary.h"
#include "BaseTestSupport.h"
#include "ItemTables.h"
#include "ManualClock.h"
#include "Misc.h"
#include "Profile.h"
#include "Random.h"
#include "WideInt.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Ms = std::chrono::milliseconds;

// Puts the process-wide tables back as a fresh program has them.
class MiscTest : public base_test::QuietFixture {
protected:
    // googletest calls this after a failed assertion too, so a test that stops half way still
    // restores these values.
    void TearDown() override {
        SetTitleEra(0);
        SetSideName(0, "Allied");
        SetSideName(1, "Axis");
        SetNationSide(0);
        SetNationListB(nullptr, 0);
        SetMapKeyString("");
        // A title test stores a MapKey here; left in place, it would replace the default key in a
        // later ApplyTitle.
        qx::Profile().RemoveSection("Install");
        qx::_in_pause = qx::_in_replay = false;
        qx::_isai[0] = qx::_isai[1] = false;
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 1024;
        // The hooks set by the tests capture a local counter by reference, so a hook kept past its
        // test would write to a variable that is gone.
        qx::SetPumpHook(nullptr);
        QuietFixture::TearDown();
    }
};

// Era 1 is the modern one. Polish (6) and code 39 follow the switchable side there and stay on
// side 0 otherwise, while 5, 20, 38 and 50 follow it in the other eras as well.
TEST_F(MiscTest, SideOfNationFollowsTheEra) {
    SetNationSide(1);
    SetTitleEra(2);
    EXPECT_EQ(SideOfNation(6), 0) << "Polish outside the modern era";
    EXPECT_EQ(SideOfNation(39), 0);
    EXPECT_EQ(SideOfNation(5), 1) << "Russian takes the switchable side";
    EXPECT_EQ(SideOfNation(20), 1);
    EXPECT_EQ(SideOfNation(38), 1);
    EXPECT_EQ(SideOfNation(50), 1);
    SetTitleEra(1);
    EXPECT_TRUE(IsModern());
    EXPECT_FALSE(IsWWI());
    EXPECT_EQ(SideOfNation(6), 1);
    EXPECT_EQ(SideOfNation(39), 1);
    SetNationSide(0);
    EXPECT_EQ(SideOfNation(6), 0);
    EXPECT_EQ(SideOfNation(5), 0);
    for (int nation : {7, 8, 11, 13, 18, 21, 24, 26, 28, 32, 34, 37, 40, 41, 43, 48, 51, 52, 55, 56})
        EXPECT_EQ(SideOfNation(nation), 0) << nation;
    // 59 is one past the last nation code and -2 lies below the first, yet both count as side 1,
    // whereas -1 is answered with -1.
    for (int nation : {0, 4, 12, 19, 25, 27, 29, 31, 33, 35, 36, 42, 44, 47, 49, 53, 54, 57, 58, 59, -2})
        EXPECT_EQ(SideOfNation(nation), 1) << nation;
    EXPECT_EQ(SideOfNation(-1), -1);
}

// How a nation's side is found: fixed, the title's switchable side, or switchable in the modern era only.
enum NationSide { Fixed0, Fixed1, Switch, SwitchModern };

struct NationRow {
    const char* name;
    const char* keyword;
    NationSide side;
};

// One row per nation code, in code order: display name, file keyword and side.
const NationRow NationRows[] = {
    {"German", "German", Fixed1},                       // 0
    {"Italian", "Italian", Fixed1},                     // 1
    {"Rumanian", "Rumanian", Fixed1},                   // 2
    {"Hungarian", "Hungarian", Fixed1},                 // 3
    {"Finnish", "Finnish", Fixed1},                     // 4
    {"Russian", "Russian", Switch},                     // 5
    {"Polish", "Polish", SwitchModern},                 // 6
    {"Norwegian", "Norwegian", Fixed0},                 // 7
    {"British", "British", Fixed0},                     // 8
    {"French", "French", Fixed0},                       // 9
    {"Netherland", "Netherland", Fixed0},               // 10
    {"Belgian", "Belgian", Fixed0},                     // 11
    {"French-Vichy", "French-Vichy", Fixed1},           // 12
    {"Greecian", "Greek", Fixed0},                      // 13
    {"Yugoslavian", "Yugoslavian", Fixed0},             // 14
    {"American", "American", Fixed0},                   // 15
    {"Italian-Allied", "Italian-Allied", Fixed0},       // 16
    {"Rumanian-Allied", "Rumanian-Allied", Fixed0},     // 17
    {"French-Free", "French-Free", Fixed0},             // 18
    {"German-SS", "German-SS", Fixed1},                 // 19
    {"Russian-Guards", "Russian-Guards", Switch},       // 20
    {"American-Airborne", "American-AB", Fixed0},       // 21
    {"British-Airborne", "British-AB", Fixed0},         // 22
    {"Canadian", "Canadian", Fixed0},                   // 23
    {"Commonwealth", "Commonwealth", Fixed0},           // 24
    {"Egyptian", "Egyptian", Fixed1},                   // 25
    {"Israeli", "Israeli", Fixed0},                     // 26
    {"Iraqi", "Iraqi", Fixed1},                         // 27
    {"Kuwaiti", "Kuwaiti", Fixed0},                     // 28
    {"Republican-Guard", "Republican-Guard", Fixed1},   // 29
    {"Syrian", "Syrian", Fixed1},                       // 30
    {"Jordanian", "Jordanian", Fixed1},                 // 31
    {"West-German", "West-German", Fixed0},             // 32
    {"East-German", "East-German", Fixed1},             // 33
    {"South-Korean", "South-Korean", Fixed0},           // 34
    {"North-Korean", "North-Korean", Fixed1},           // 35
    {"Luftwaffe", "Luftwaffe", Fixed1},                 // 36
    {"NATO", "NATO", Fixed0},                           // 37
    {"Warsaw-Pact", "Warsaw-Pact", Switch},             // 38
    {"Czechoslovakia", "Czechoslovakia", SwitchModern}, // 39
    {"Austria", "Austria", Fixed0},                     // 40
    {"Denmark", "Denmark", Fixed0},                     // 41
    {"Chinese", "Chinese", Fixed1},                     // 42
    {"Taiwan", "Taiwan", Fixed0},                       // 43
    {"Iranian", "Iranian", Fixed1},                     // 44
    {"Iranian Guard", "Iranian-Guard", Fixed1},         // 45
    {"Austro-Hungarian", "Austro-Hungarian", Fixed1},   // 46
    {"Japanese", "Japanese", Fixed1},                   // 47
    {"American-Marine", "American-Marine", Fixed0},     // 48
    {"Slovakian", "Slovakian", Fixed1},                 // 49
    {"NKVD", "NKVD", Switch},                           // 50
    {"South-Vietnamese", "South-Vietnamese", Fixed0},   // 51
    {"Vietnam-Marines", "Vietnam-Marines", Fixed0},     // 52
    {"North Vietnamese", "North-Vietnamese", Fixed1},   // 53
    {"Iranian Basij", "Iranian-Basij", Fixed1},         // 54
    {"Serbian", "Serbian", Fixed0},                     // 55
    {"Montenegrin", "Montenegrin", Fixed0},             // 56
    {"Bulgarian", "Bulgarian", Fixed1},                 // 57
    {"Ottoman", "Ottoman", Fixed1},                     // 58
};

TEST_F(MiscTest, NationTableRowByRow) {
    // The position in the table is the nation code, so the size is checked before the loops index
    // it.
    ASSERT_EQ(std::size(NationRows), static_cast<size_t>(NationCount));
    for (const int era : {0, 1, 2}) {
        SetTitleEra(era);
        for (const int switchable : {0, 1}) {
            SetNationSide(switchable);
            for (int nation = 0; nation < NationCount; ++nation) {
                const NationRow& row = NationRows[nation];
                // Starts from the fixed answer, with 0 for both switchable kinds, and overrides it
                // where the switch applies. Polish with switchable 1 gives 1 in era 1 and 0 in
                // eras 0 and 2.
                int side = row.side == Fixed1 ? 1 : 0;
                if (row.side == Switch || (row.side == SwitchModern && era == 1))
                    side = switchable;
                EXPECT_EQ(SideOfNation(nation), side)
                    << nation << " era " << era << " switchable " << switchable;
            }
        }
    }
    for (int nation = 0; nation < NationCount; ++nation) {
        const NationRow& row = NationRows[nation];
        EXPECT_STREQ(NationName(nation), row.name) << nation;
        EXPECT_STREQ(NationKeyword(nation), row.keyword) << nation;
        // The way back from the keyword can hold for the whole table because no two nations share
        // one.
        EXPECT_EQ(NationFromKeyword(row.keyword), nation) << row.keyword;
    }
}

TEST_F(MiscTest, NamesOfSidesAndNations) {
    EXPECT_STREQ(NationName(13), "Greecian");
    EXPECT_STREQ(NationName(45), "Iranian Guard");
    EXPECT_STREQ(NationName(58), "Ottoman");
    EXPECT_STREQ(NationName(59), "Unknown");
    EXPECT_STREQ(NationName(-1), "Unknown");
    EXPECT_EQ(OtherSide(0), 1);
    EXPECT_EQ(OtherSide(1), 0);
    // A value that isn't a side has no opposite and maps to -1; a bare 1 - side would turn -1 into
    // 2.
    EXPECT_EQ(OtherSide(-1), -1);
    EXPECT_EQ(OtherSide(2), -1);
    EXPECT_EQ(SideLetter(1), 'B');
    EXPECT_EQ(SideLetter(-1), 'X');
    EXPECT_STREQ(SideName(0), "Allied");
    EXPECT_STREQ(SideName(2), "Unknown");
    SetSideName(1, "Central Powers");
    EXPECT_STREQ(SideName(1), "Central Powers");
    // One empty name is enough to raise the flag. A complete pair set later replaces the names but
    // doesn't lower the flag again.
    SetSideNames("Red", "");
    EXPECT_TRUE(SideNamesMissing());
    SetSideNames("Red", "Blue");
    EXPECT_TRUE(SideNamesMissing()) << "never cleared";
    EXPECT_STREQ(SideName(1), "Blue");
    // The list holds nation codes, whatever the array is called: 46 is in it and 0 isn't.
    const int morale[] = {5, 46};
    SetNationListB(morale, 2);
    EXPECT_TRUE(InNationListB(46));
    EXPECT_FALSE(InNationListB(0));
}

// From 10 up, the text is the leading digit and one X for each digit behind it, cut and not
// rounded: 57 is 5X, 999 is 9XX and 1999 is still 1XXX. Below 10, negative values included, the
// number is written as it is.
TEST_F(MiscTest, StrengthTexts) {
    struct Case {
        int strength;
        const char* text;
    };
    const Case cases[] = {{9, "9"},       {10, "1X"},     {57, "5X"}, {999, "9XX"},
                          {1000, "1XXX"}, {1999, "1XXX"}, {-5, "-5"}, {0, "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(StrengthText(c.strength), c.text) << c.strength;
    const std::string first = StrengthText(10);
    EXPECT_EQ(StrengthText(2000), "2XXX");
    EXPECT_EQ(first, "1X") << "a later call leaves an earlier text alone";
    // With false the leading digit is hidden as well, leaving one X per digit: 500 becomes XXX and
    // 5 becomes X, so the magnitude still shows. With true the result is the plain strength text.
    EXPECT_EQ(MaskedStrength(500, false), "XXX");
    EXPECT_EQ(MaskedStrength(5, false), "X");
    EXPECT_EQ(MaskedStrength(50, false), "XX");
    EXPECT_EQ(MaskedStrength(5000, false), "XXXX");
    EXPECT_EQ(MaskedStrength(500, true), "5XX");
}

TEST_F(MiscTest, OtherTexts) {
    const char* const conditions[] = {"Normal Conditions", "Soft Conditions", "Mud Conditions",
                                      "Snow Conditions", "Frozen Conditions"};
    // The condition constants serve as positions in the array, so they have to run from 0 to 4
    // without a gap. Values outside that range fall back to the normal conditions.
    for (int condition = ConditionNormal; condition <= ConditionFrozen; ++condition)
        EXPECT_STREQ(ConditionName(condition), conditions[condition]) << condition;
    EXPECT_STREQ(ConditionName(9), "Normal Conditions");
    EXPECT_STREQ(ConditionName(-1), "Normal Conditions");
    const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
    for (int month = 1; month <= 12; ++month)
        EXPECT_STREQ(MonthName(month), months[month - 1]) << month;
    EXPECT_STREQ(MonthName(13), "");
    EXPECT_EQ(AtHexText(12, 7), " at (12,7)");
}

TEST_F(MiscTest, RandomDrawsComeFromTheGlobalSource) {
    // Draws run from 1 up to the limit, so a limit of 1 leaves one possible result whatever the
    // seed.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(RandomInt(1), 1);
    SetRandomSeed(0);
    EXPECT_EQ(GetRandomSeed(), 0u);
    // From seed 0 the next state is 12345, and 12345 / 2^31 * 100 is about 0.0006, cut to 0 and
    // raised by 1. The draw stores the new state, which is what GetRandomSeed returns afterwards.
    EXPECT_EQ(RandomInt(100), 1) << "12345 / 2^31 of a hundred";
    EXPECT_EQ(GetRandomSeed(), 12345u);
    for (int i = 0; i < 200; ++i) {
        const int draw = RandomInt(6);
        ASSERT_GE(draw, 1);
        ASSERT_LE(draw, 6);
    }
}

TEST_F(MiscTest, DelaysBySideAndMode) {
    qx::_delay = 100;
    qx::_delay_isai = 200;
    qx::_delay_in_replay = 300;
    EXPECT_EQ(Delay(0), 100);
    EXPECT_EQ(Delay(-1), 300) << "the replay delay even outside a replay";
    qx::_isai[1] = true;
    EXPECT_EQ(Delay(1), 200);
    EXPECT_EQ(Delay(0), 100);
    // SetDelay picks its target by the same rules as Delay: side 1 is flagged in _isai, so
    // _delay_isai changes. In a replay, further down, the write for side 0 goes to the replay
    // delay and _delay keeps its 100.
    SetDelay(1, 250);
    EXPECT_EQ(qx::_delay_isai, 250);
    qx::_in_replay = true;
    EXPECT_EQ(Delay(0), 300);
    SetDelay(0, 350);
    EXPECT_EQ(qx::_delay_in_replay, 350);
    EXPECT_EQ(qx::_delay, 100);
}

// Setting a delay during a pause, with the delays logged, must not wait for the pause to end.
TEST_F(MiscTest, SetDelayDuringAPauseReturnsAtOnce) {
    qx::_loglevel = 2;
    qx::_in_pause = true;
    // No pump hook is set, so nothing in this test would end the pause while the call runs.
    SetDelay(0, 120);
    qx::_in_pause = false;
    EXPECT_EQ(qx::_delay, 120);
}

TEST_F(MiscTest, DelayWaitsWhilePausedAndPumpsEvents) {
    test_support::ManualClock clock;
    int pumped = 0;
    // The third pump ends the pause. Delay pumps before it sleeps, so the run is pump, sleep 10,
    // pump, sleep 10, pump, return: three pumps but two sleeps.
    qx::SetPumpHook([&pumped] {
        if (++pumped == 3)
            qx::_in_pause = false; // a key press
    });
    qx::_in_pause = true;
    EXPECT_EQ(Delay(0), 1024);
    EXPECT_EQ(pumped, 3);
    EXPECT_EQ(clock.sleeps, (std::vector<Ms>{Ms(10), Ms(10)})) << "ends with the pause, not with its 512 ms";
}

TEST_F(MiscTest, PauseWaitWaitsItsTimeInStepsThatPump) {
    test_support::ManualClock clock;
    const Ms start = clock.now;
    // Steps are 10 ms long and the last is cut to what is left, 10 + 10 + 5, so the wait doesn't
    // overshoot. There is one pump per step, which makes three for 30 ms and none for a wait of 0.
    PauseWait(25);
    EXPECT_EQ(clock.now - start, Ms(25)) << "without a pump";
    EXPECT_EQ(clock.sleeps, (std::vector<Ms>{Ms(10), Ms(10), Ms(5)}));
    int pumped = 0;
    qx::SetPumpHook([&pumped] { ++pumped; });
    PauseWait(30);
    EXPECT_EQ(pumped, 3);
    PauseWait(0);
    EXPECT_EQ(pumped, 3);
    EXPECT_FALSE(qx::_in_pause);
}

// (-1, -1) stands for no hex. The argument decides about the text: false resets the hex and keeps
// the description, true empties the description too.
TEST_F(MiscTest, DemolitionHex) {
    qx::_demolition = {4, 5};
    qx::_demodesc = "Demolition Triggered";
    ClearHexMessage(false);
    EXPECT_EQ(qx::_demolition.x, -1);
    EXPECT_EQ(qx::_demolition.y, -1);
    EXPECT_EQ(qx::_demodesc, "Demolition Triggered");
    ClearHexMessage(true);
    EXPECT_EQ(qx::_demodesc, "");
}

TEST_F(MiscTest, StringsSplitAndWildcards) {
    // Empty pieces at the start and in the middle are kept, but a separator at the very end adds
    // none, and an empty text gives no pieces at all.
    EXPECT_EQ(SplitString("a,,b,", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitString(",a", ','), (std::vector<std::string>{"", "a"}));
    EXPECT_TRUE(SplitString("", ',').empty());
    // The pattern must cover the whole text: * takes any run, even an empty one, and ? takes
    // exactly one character. Case counts, and a dot is an ordinary character, unlike in a regular
    // expression.
    EXPECT_TRUE(WildcardMatch("a*c", "abbc"));
    EXPECT_TRUE(WildcardMatch("a?c", "abc"));
    EXPECT_TRUE(WildcardMatch("*", ""));
    EXPECT_TRUE(WildcardMatch("*b*", "abc"));
    // If the first star stops at the first b, the second has to run past the later b, taking YbZ,
    // to reach the c.
    EXPECT_TRUE(WildcardMatch("a*b*c", "aXbYbZc"));
    EXPECT_FALSE(WildcardMatch("a?c", "ac"));
    EXPECT_FALSE(WildcardMatch("A*", "abc"));
    EXPECT_FALSE(WildcardMatch("a.c", "abc"));
    EXPECT_FALSE(WildcardMatch("a*c", "abcd"));
    EXPECT_FALSE(WildcardMatch("", "a"));
}

// The title is found by the game program in the folder; tests run in a folder of their own.
class TitleTest : public MiscTest {
protected:
    void SetUp() override {
        MiscTest::SetUp();
        oldHome = qx::_GameHomeDirectory();
        oldWorking = fs::current_path();
        // The folder has to exist before it can become the current one, as current_path throws
        // otherwise.
        fs::create_directories(folder.Path() / "home");
        fs::current_path(folder.Path() / "home");
        qx::SetGameHomeDirectory((folder.Path() / "home").string());
        // A program name that matches no title, so the search begins without a hit.
        qx::SetModuleNameFrom("/opt/bin/engine_tests");
    }
    void TearDown() override {
        fs::current_path(oldWorking);
        qx::SetGameHomeDirectory(oldHome);
        qx::SetModuleNameFrom("morvane");
        MiscTest::TearDown();
    }

    std::string oldHome;
    fs::path oldWorking;
};

// Three ways lead to title 0: a file with the .exe ending, a file without it, and the running
// program's own name. Each file is removed before the next way is tried, so an earlier hit can't
// hide a miss.
TEST_F(TitleTest, GameTitleIndexFindsTheProgramInTheFolder) {
    EXPECT_EQ(GameTitleIndex(), -1);
    base_test::WriteText((folder.Path() / "home" / "morvane.exe").string(), "x");
    EXPECT_EQ(GameTitleIndex(), 0);
    fs::remove(folder.Path() / "home" / "morvane.exe");
    base_test::WriteText((folder.Path() / "home" / "morvane").string(), "x");
    EXPECT_EQ(GameTitleIndex(), 0) << "without the Windows extension";
    fs::remove(folder.Path() / "home" / "morvane");
    qx::SetModuleNameFrom("/usr/games/morvane");
    EXPECT_EQ(GameTitleIndex(), 0) << "the running program's own name";
}

TEST_F(TitleTest, RunningTitleFallsBackToTheOnlyRowWithAWarning) {
    // No program lies in the folder and the module name fits no title, the state in which
    // GameTitleIndex gives -1. RunningTitleIndex still returns a usable row and leaves a warning
    // in the log.
    EXPECT_EQ(RunningTitleIndex(), 0);
    EXPECT_NE(ErrorLog().find("[WARNING ID 0]"), std::string::npos) << ErrorLog();
}

// Applying a title changes several process-wide values at once: the era, both side names, nation
// list B and the map key. Era 2 is the one that IsWWI answers to.
TEST_F(TitleTest, ApplyTitleSetsEraSidesAndMapKey) {
    ApplyTitle(0);
    const TitleRow& row = TitleTableRow(0);
    EXPECT_STREQ(row.stem, "morvane");
    EXPECT_EQ(TitleEra(), 2);
    EXPECT_TRUE(IsWWI());
    EXPECT_FALSE(IsModern());
    EXPECT_STREQ(SideName(0), "Allied Powers");
    EXPECT_STREQ(SideName(1), "Central Powers");
    EXPECT_TRUE(InNationListB(5));
    EXPECT_TRUE(InNationListB(46));
    EXPECT_STREQ(MapKeyString(), "Morvane") << "the display title by default";
    // A key in the profile takes precedence over the display title. It is picked up when a title
    // is applied, so ApplyTitle has to run again.
    qx::Profile().SetString("Install", "MapKey", "Another key");
    ApplyTitle(0);
    EXPECT_STREQ(MapKeyString(), "Another key");
}

// Sums and products of file values stop at the int limits; a real that holds no number counts as none.
TEST(WideIntTest, ValuesStopAtTheIntLimits) {
    // The sums are built in long long, because INT_MAX + 1 in int would overflow, which is
    // undefined. The limits themselves pass unchanged, and the values one past them are pulled
    // back.
    const struct {
        long long value;
        int expected;
    } wide[] = {{0, 0},
                {-7, -7},
                {INT_MAX, INT_MAX},
                {INT_MAX + 1LL, INT_MAX},
                {2LL * INT_MAX * 10, INT_MAX},
                {INT_MIN, INT_MIN},
                {INT_MIN - 1LL, INT_MIN},
                {10LL * INT_MIN, INT_MIN}};
    for (const auto& row : wide)
        EXPECT_EQ(ClampedToInt(row.value), row.expected) << row.value;
    // Reals are cut towards zero, so -2.9 gives -2 and 2147483646.5 ends one below INT_MAX. In C++
    // converting a NaN or a double beyond the int range is undefined, so such values can't simply
    // be cast: the large and infinite ones stop at the limits, and NaN, which compares false with
    // either limit, becomes 0.
    const struct {
        double value;
        int expected;
    } reals[] = {{0.0, 0},
                 {2.9, 2},
                 {-2.9, -2},
                 {2147483646.5, INT_MAX - 1},
                 {4.0 * INT_MAX, INT_MAX},
                 {-4.0 * INT_MAX, INT_MIN},
                 {HUGE_VAL, INT_MAX},
                 {-HUGE_VAL, INT_MIN},
                 {std::nan(""), 0}};
    for (const auto& row : reals)
        EXPECT_EQ(ClampedToInt(row.value), row.expected) << row.value;
}

} // namespace
