// The command line's values and the window that takes them before it creates itself.
#include "StartValues.h"

#include "FileText.h"
#include "LongNames.h"
#include "TvkTestSupport.h"

namespace {

struct LineCase {
    const char* line;
    bool valid;
    int side; // -1: not given
    int view;
    int logLevel;
    const char* scenario;
};

TEST(StartValuesTest, SwitchGroupsAndTheFileName) {
    const LineCase cases[] = {
        {"", true, -1, -1, -1, ""},
        {"Valcresse.scn", true, -1, -1, -1, "Valcresse.scn"},
        {"-x1o battle.btl", true, 1, -1, -1, "battle.btl"},
        {"-x 1 battle.btl", true, 1, -1, -1, "battle.btl"},
        // A side apart from its switch ends the group: the rest is the file name.
        {"-x 0day.btl", true, 0, -1, -1, "day.btl"},
        {"-x\t1\tMy.btl", true, 1, -1, -1, "My.btl"},
        {"-x 1 -L3 My.btl", true, 1, -1, 3, "My.btl"},
        {"-x 10 a.scn", false, -1, -1, -1, "a.scn"},
        // A tab separates like a blank.
        {"-T\tMy.btl", true, -1, -1, -1, "My.btl"},
        {"-2\t\"My Battle.btl\"", true, -1, 1, -1, "My Battle.btl"},
        {"-x0", true, 0, -1, -1, ""},
        // No side, or one that is not 0 or 1: not given, and the name after it is still the name.
        {"-x", false, -1, -1, -1, ""},
        {"-x Valcresse.scn", false, -1, -1, -1, "Valcresse.scn"},
        {"-x7 a.scn", false, -1, -1, -1, "a.scn"},
        {"-x10 a.scn", false, -1, -1, -1, "a.scn"},
        // A log level takes a digit only; a blank after the letter still ends the group.
        {"-L Valcresse.scn", true, -1, -1, -1, "Valcresse.scn"},
        {"-1L5 -3", true, -1, 2, 5, ""},
        {"-L", true, -1, -1, -1, ""},
        {"  -4   \"My Battle.btl\"", true, -1, 3, -1, "My Battle.btl"},
        {"-2 'a.scn'", true, -1, 1, -1, "a.scn"},
        {"-5 \"", true, -1, 4, -1, ""},
        {"-q?! name\r\nmore", true, -1, -1, -1, "name"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        StartValues values;
        EXPECT_EQ(c.valid, values.Parse(c.line));
        EXPECT_EQ(c.side != -1, values.playSideGiven);
        EXPECT_EQ(c.side, values.playSide);
        EXPECT_EQ(c.view, values.startView);
        EXPECT_EQ(c.logLevel, values.logLevel);
        EXPECT_EQ(c.scenario, values.scenario);
    }
}

TEST(StartValuesTest, ModeLettersAndLongNames) {
    StartValues values;
    EXPECT_TRUE(values.Parse("-TMiGs -A3"));
    EXPECT_TRUE(values.testMode);
    EXPECT_TRUE(values.testFlag);
    EXPECT_TRUE(values.continuousAI);
    EXPECT_TRUE(values.aiPause);
    EXPECT_TRUE(values.specialMode);
    EXPECT_TRUE(values.altSheetLayout);
    EXPECT_TRUE(values.openGettingStarted);
    EXPECT_EQ(3, values.aiLogLevel);
    StartValues continuous;
    continuous.Parse("-C");
    EXPECT_TRUE(continuous.continuousAI);
    EXPECT_TRUE(continuous.testFlag);
    EXPECT_FALSE(continuous.testMode);
    StartValues random;
    random.Parse("-Z");
    EXPECT_GE(random.startView, 0);
    EXPECT_LE(random.startView, 4);
    StartValues longName;
    longName.Parse(std::string(StartValues::MaxNameLength + 50, 'a'));
    EXPECT_EQ(StartValues::MaxNameLength, longName.scenario.size());
}

// A name cut to the longest kept is cut between two letters: it is logged and shown as the letters it
// holds, never as its bytes read in the files' code page. Quoted, it loses its quotes and no letter; a
// carriage return in it stays.
TEST(StartValuesTest, ALongNameIsCutOnAWholeLetter) {
    for (const auto& [name, line, letterBytes] : test_support::LongNames(StartValues::MaxNameLength)) {
        SCOPED_TRACE(std::to_string(letterBytes) + " bytes a letter, " +
                     filetext::ShownName(line.substr(0, filetext::LetterCut(line, 14))));
        StartValues values;
        values.Parse(line);
        EXPECT_LE(values.scenario.size(), StartValues::MaxNameLength);
        EXPECT_GT(values.scenario.size(), StartValues::MaxNameLength - letterBytes);
        EXPECT_EQ(values.scenario, name.substr(0, values.scenario.size()));
        EXPECT_TRUE(filetext::WholeUtf8(values.scenario));
    }
}

// The game reads a name by the editors' rule (the rows are shared): the quotes around it come off, a
// carriage return in it stays; a name given as one argument comes back as it was.
TEST(StartValuesTest, TheNameAfterTheSwitchesReadsAsInTheEditors) {
    for (const auto& [line, name] : test_support::NameLines()) {
        SCOPED_TRACE(filetext::ShownName(line));
        StartValues values;
        EXPECT_TRUE(values.Parse("-3 " + line));
        EXPECT_EQ(2, values.startView);
        EXPECT_EQ(name, values.scenario);
    }
    for (const std::string& name : test_support::ArgumentNames()) {
        SCOPED_TRACE(filetext::ShownName(name));
        StartValues values;
        EXPECT_TRUE(values.Parse(commandline::JoinArguments({"-x1", name})));
        EXPECT_EQ(name, values.scenario);
    }
}

TEST(StartValuesTest, ArgumentsJoinWithQuotesAroundBlanks) {
    const std::string line = commandline::JoinArguments({"-x1", "My Battle.btl"});
    EXPECT_EQ("-x1 \"My Battle.btl\"", line);
    StartValues values;
    EXPECT_TRUE(values.Parse(line));
    EXPECT_EQ("My Battle.btl", values.scenario);
}

// Only a name ending in ".btl", in any case, is of a saved battle, looked for in Saves when it names no
// folder: an editor's backup "~" or a longer extension after it makes another kind of file.
TEST(StartValuesTest, OnlyANameEndingInBtlIsASavedBattle) {
    const struct {
        const char* name;
        bool saved;
    } cases[] = {
        {"a.btl", true},      {"A.BTL", true}, {"a.Btl", true}, {"a.btl~", false}, {"a.btlold", false},
        {"a.btl.scn", false}, {"a.bt", false}, {"abtl", false}, {"a.btx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.saved, StartValues::IsSavedBattleName(c.name));
        StartValues values;
        values.Parse(c.name);
        EXPECT_EQ(c.saved ? std::string("Saves\\") + c.name : std::string(c.name), values.StartFile());
    }
}

class StartWindowTest : public tvktest::WindowFixture {
protected:
    MainWindow& MakeStartedWindow(const char* line) {
        WindowServices services;
        services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
        services.start.Parse(line);
        Keep(std::make_unique<MainWindow>(std::move(services)));
        return *windows.back();
    }
};

TEST_F(StartWindowTest, ASideAgainstTheComputerSkipsTheIntroduction) {
    qx::Profile().SetInt("Options", "intro", 1);
    MainWindow& plain = MakeStartedWindow("");
    EXPECT_FALSE(plain.computerOpponentStart);
    EXPECT_EQ(1, ui.DialogsRun()); // the cover splash
    MainWindow& against = MakeStartedWindow("-x1");
    EXPECT_TRUE(against.computerOpponentStart);
    EXPECT_EQ(1, against.computerOpponentSide);
    EXPECT_EQ(1, ui.DialogsRun());
}

TEST_F(StartWindowTest, ContinuousModeAndTheGettingStartedManualFromTheCommandLine) {
    Touch("Manuals/started.pdf");
    std::vector<std::string> opened;
    qx::SetOpenDocumentHook([&](const std::string& path, const std::string&) {
        opened.push_back(path);
        return true;
    });
    EXPECT_FALSE(MakeStartedWindow("").ContinuousMode());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(MakeStartedWindow("-C").ContinuousMode());
    EXPECT_TRUE(MakeStartedWindow("-i").ContinuousMode());
    MainWindow& window = MakeStartedWindow("-Ts3");
    EXPECT_TRUE(window.ContinuousMode());
    EXPECT_TRUE(window.testMode);
    EXPECT_EQ(2, window.startView);
    EXPECT_EQ(ZoomLevel(2), GameSettings::Instance().initial.Get());
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(home + "/Manuals/started.pdf", opened[0]);
    qx::SetOpenDocumentHook(nullptr);
}

} // namespace
