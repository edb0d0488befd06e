/*
 * Checks how game file names, written with either slash and in any case, are matched to real files
 * below the home folder, and how message boxes, manuals, message pumping and waiting for a file
 * behave. The Files fixture builds a small home folder inside the temporary one and points the
 * global home directory at it. Hooks stand in for the screen and the document viewer, and a manual
 * clock for real sleeping. As home, hooks and logging settings are global, each test relies on
 * TearDown to put them back.
 */
#include "Auxiliary.h"

#include "AddonsTestSupport.h"
#include "ManualClock.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using addons_test::Touch;

namespace {

// A home folder holding Scenarios/Main.MAP, Data/x.par and Manuals/User.pdf; the working folder stays
// elsewhere.
class Files : public addons_test::LoggingFixture {
protected:
    // The base goes first so that logging is already redirected. The old home is saved before it
    // is replaced, and Touch creates the parent folders.
    void SetUp() override {
        LoggingFixture::SetUp();
        home = folder.Path() / "Home";
        Touch(home / "Scenarios" / "Main.MAP");
        Touch(home / "Data" / "x.par");
        Touch(home / "Manuals" / "User.pdf");
        savedHome = qx::_GameHomeDirectory();
        qx::SetGameHomeDirectory(home.string());
    }
    // The hooks set in the tests capture locals of the test body by reference, so they must not
    // outlive the test. The base clears the message box hook.
    void TearDown() override {
        qx::SetGameHomeDirectory(savedHome);
        qx::SetOpenDocumentHook(nullptr);
        qx::SetPumpHook(nullptr);
        LoggingFixture::TearDown();
    }
    std::string Home(const std::string& below) const { return (home / below).string(); }

    fs::path home;
    std::string savedHome;
};

} // namespace

TEST_F(Files, ResolvePathMatchesEachComponentWithoutRegardToCase) {
    // Dup and dup are two folders only on a case-sensitive file system, which this test therefore
    // needs.
    fs::create_directories(home / "Dup");
    fs::create_directories(home / "dup");
    struct Case {
        std::string name;
        std::string expected;
    };
    // Covers both slashes, a doubled separator that counts as one, and names whose last parts do
    // not exist. For DUP no exact spelling exists, and Dup wins because 'D' sorts before 'd' in
    // byte order.
    const Case cases[] = {
        {"scenarios\\main.map", Home("Scenarios/Main.MAP")},
        {"SCENARIOS/MAIN.map", Home("Scenarios/Main.MAP")},
        {"Scenarios\\\\Main.MAP", Home("Scenarios/Main.MAP")},
        {"scenarios\\new.map", Home("Scenarios/new.map")},   // a file about to be made
        {"Missing\\Sub\\f.txt", Home("Missing/Sub/f.txt")},  // kept as written
        {"dup", Home("dup")},                                // the exact spelling wins
        {"DUP", Home("Dup")},                                // else the first in byte order
        {home.string() + "/DATA/X.PAR", Home("Data/x.par")}, // absolute names are resolved from the root
    };
    for (const Case& c : cases)
        EXPECT_EQ(qx::ResolvePath(c.name), c.expected) << c.name;
}

TEST_F(Files, GameFileJoinsOnlyBareNames) {
    const CharString scenarios("Scenarios");
    struct Case {
        const char* file;
        std::string expected;
    };
    // The folder is added only to a name without a folder of its own; the comparison is by whole
    // path part, so a file name that merely contains "Scenarios" still gets it.
    const Case cases[] = {
        {"main.map", Home("Scenarios/Main.MAP")},
        {"scenarios\\main.map", Home("Scenarios/Main.MAP")},    // already carries the folder
        {"MyScenarios.map", Home("Scenarios/MyScenarios.map")}, // holds the folder's name, not as a prefix
        {"ScenariosX.map", Home("Scenarios/ScenariosX.map")},
        {"Data\\x.par", Home("Data/x.par")},
        {"C:\\x.map", Home("C:/x.map")}, // a drive colon keeps the name as it is
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(GameFile(scenarios, c.file).c_str()), c.expected) << c.file;
    // An absolute name is not joined to the folder but still has its case matched.
    const std::string chosen = home.string() + "/scenarios/MAIN.map";
    EXPECT_EQ(std::string(GameFile(scenarios, chosen.c_str()).c_str()), Home("Scenarios/Main.MAP"));
    // With an empty folder the name lands directly below home, where no main.map exists, so its
    // spelling is kept.
    EXPECT_EQ(std::string(GameFile("", "main.map").c_str()), Home("main.map"));
}

TEST_F(Files, GameFileOfAnEmptyNameIsEmptyAndSaysSoAtLevelTwo) {
    EXPECT_EQ(GameFile("Scenarios", ""), "");
    EXPECT_EQ(GameFile("Scenarios", nullptr), "");
    // At level 1 the engine log may not have been created at all, so its existence is tested
    // before it is read.
    EXPECT_FALSE(fs::exists(EngineLog()) &&
                 addons_test::ReadText(EngineLog()).find("DEBUG") != std::string::npos);
    qx::_loglevel = 2;
    GameFile("Scenarios", "");
    // Flushing puts the buffered lines on disk before ReadText opens the file.
    qx::FlushLogFiles();
    // The match stops before the line number, so edits to Auxiliary.cpp do not break it.
    EXPECT_NE(addons_test::ReadText(EngineLog()).find("[DEBUG ID 0] (Auxiliary.cpp, line "),
              std::string::npos);
    EXPECT_NE(addons_test::ReadText(EngineLog()).find("GameFile()) in GameFile(), file is empty string\n"),
              std::string::npos);
}

TEST_F(Files, GameFileCheckedRefusesAnythingButANameOrFolderAndName) {
    const CharString scenarios("Scenarios");
    // Either a bare name or one folder and a name passes. Three dots are an ordinary name, unlike
    // "." and "..".
    for (const char* accepted : {"main.map", "Scenarios\\MAIN.map", "data\\x.par", "Data/x.par", "..."}) {
        EXPECT_TRUE(qx::IsSafeDataName(accepted)) << accepted;
        const std::optional<CharString> path = GameFileChecked(scenarios, accepted);
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(path.has_value()) << accepted;
        EXPECT_EQ(std::string(path->c_str()), std::string(GameFile(scenarios, accepted).c_str()));
    }
    const std::string absolute = Home("Data/x.par");
    // Refused are empty names, rooted and drive names, "." or ".." as a part, more than one
    // folder, and empty parts such as the end of "Scenarios\\". The absolute path is refused
    // although its file exists.
    for (const char* refused : {"", "/etc/passwd", absolute.c_str(), "\\x.map", "C:\\x.map", "c:x.map", "..",
                                "..\\x.map", "../x.map", "Scenarios\\..", "Scenarios\\..\\..\\x", ".\\x.map",
                                "a\\b\\c.map", "Scenarios\\", "Scenarios\\\\x.map"}) {
        EXPECT_FALSE(qx::IsSafeDataName(refused)) << refused;
        EXPECT_FALSE(GameFileChecked(scenarios, refused).has_value()) << refused;
    }
    EXPECT_FALSE(qx::IsSafeDataName(nullptr));
    EXPECT_FALSE(GameFileChecked(scenarios, nullptr).has_value());
}

TEST_F(Files, FileExistsTriesThePathThenTheHomeFolder) {
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FileExists("Scenarios"));                // a folder, only below the home folder
    EXPECT_TRUE(FileExists("scenarios\\main.map"));      // without regard to case
    EXPECT_TRUE(FileExists(Home("Data/x.par").c_str())); // absolute
    EXPECT_FALSE(FileExists("Scenarios\\other.map"));
    EXPECT_TRUE(FileExists(GameFile("Manuals", "user.pdf")));

    // The working folder belongs to the whole process, so the answer is stored and the folder put
    // back before anything is checked. Only Work holds a folder Here, which shows that the path
    // itself is tried as well as the home folder.
    const fs::path working = fs::current_path();
    fs::create_directories(folder.Path() / "Work" / "Here");
    fs::current_path(folder.Path() / "Work");
    const bool relativeToWorkingFolder = FileExists("here");
    fs::current_path(working);
    EXPECT_TRUE(relativeToWorkingFolder);
}

TEST_F(Files, MessageBoxXPausesAutoScrollOnlyWithEdgeScrolling) {
    std::vector<bool> during;
    // The hook samples the flag while the box is open, which a check after the call could not see.
    qx::SetMessageBoxHook([&](const char*, const char*, unsigned) {
        during.push_back(qx::_pause_auto_scrollX);
        return IDYES;
    });
    EXPECT_EQ(MessageBoxX("Quit?", "Question", MB_YESNO), IDYES);
    qx::_scrolling_type = 2;
    MessageBoxX("Quit?", "Question", MB_YESNO);
    // With the flag already set beforehand, the call must restore it rather than clear it; the
    // last check on the flag depends on this.
    qx::_pause_auto_scrollX = true;
    MessageBoxX("Quit?", "Question", MB_YESNO);
    EXPECT_EQ(during, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(qx::_pause_auto_scrollX);

    // Without a hook the box answers with its default button: the second of Yes, No and Cancel is
    // No.
    qx::SetMessageBoxHook(nullptr);
    EXPECT_EQ(MessageBoxX("Save?", "File", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
}

TEST_F(Files, MessageBoxXWritesTheFlagAtLevelTwoWithTierTwoTraces) {
    qx::_scrolling_type = 1;
    qx::_loglevel = 2;
    MessageBoxX("text", "caption", MB_OK);
    qx::FlushLogFiles();
    const auto lines = addons_test::ReadLines(EngineLog());
    // At level 2 a box leaves two lines, one with the flag raised and one with it back at 0.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("MessageBoxX()) in MessageBoxX(), _pause_auto_scrollX 1"), std::string::npos);
    EXPECT_NE(lines[1].find("MessageBoxX()) in MessageBoxX(), _pause_auto_scrollX 0"), std::string::npos);
    fs::remove(EngineLog());
    // Closing makes the next write open a fresh file instead of going on with the deleted one. At
    // level 5 the traces add two lines to the same two.
    qx::CloseLogFiles();
    qx::_loglevel = 5;
    MessageBoxX("text", "caption", MB_OK);
    qx::FlushLogFiles();
    EXPECT_EQ(addons_test::ReadLines(EngineLog()).size(), 4u);
}

TEST_F(Files, ManualsOpenThroughTheHookOrReportTheMissingFile) {
    std::vector<std::pair<std::string, std::string>> opened;
    qx::SetOpenDocumentHook([&](const std::string& path, const std::string& destination) {
        opened.emplace_back(path, destination);
        return true;
    });
    OpenManualAt("user.pdf", "AI Action");
    OpenManual("USER.PDF");
    const std::string manual = Home("Manuals/User.pdf");
    // Both spellings reach the hook as the real path, and OpenManual passes an empty destination.
    EXPECT_EQ(opened,
              (std::vector<std::pair<std::string, std::string>>{{manual, "AI Action"}, {manual, ""}}));
    EXPECT_TRUE(boxes.empty());

    // A missing manual never reaches the hook; the box shows the name as it was given.
    OpenManualAt("guide.pdf", "Contents");
    EXPECT_EQ(opened.size(), 2u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The pdf file could not be found: guide.pdf");
    EXPECT_EQ(boxes[0].caption, "Missing PDF");
    EXPECT_EQ(boxes[0].type, MB_ICONERROR);
}

TEST_F(Files, PumpMessagesCallsTheHook) {
    PumpMessages(); // nothing installed: nothing happens
    int pumped = 0;
    qx::SetPumpHook([&] { ++pumped; });
    PumpMessages();
    EXPECT_EQ(pumped, 1);
}

TEST_F(Files, WaitForFileSleepsInsteadOfSpinning) {
    const std::string pass = folder / "pass";
    test_support::ManualClock clock;
    WaitForFile(nullptr);
    WaitForFile("");
    EXPECT_TRUE(clock.sleeps.empty());
    // The file appears after the second sleep, so the wait must check, sleep one second, check,
    // sleep again and then find it. The null and empty names above return without sleeping.
    clock.afterSleep = [&] {
        if (clock.sleeps.size() == 2)
            std::ofstream(pass) << "go";
    };
    WaitForFile(pass.c_str());
    using std::chrono::seconds;
    EXPECT_EQ(clock.sleeps, (std::vector<test_support::ManualClock::Duration>{seconds(1), seconds(1)}));
    WaitForFile(pass.c_str());
    EXPECT_EQ(clock.sleeps.size(), 2u) << "a file already there is not waited for";
}
