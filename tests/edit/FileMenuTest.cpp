#include "DescDialog.h"
#include "Draw.h"
#include "EditTestSupport.h"
#include "FileText.h"
#include "HeaderDialog.h"
#include "LastBox.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "NestedRefusals.h"
#include "ShownFileNames.h"
#include "xmfc/EditorCommandLine.h"

#include <QLineEdit>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using edittest::DemoScenario;
using edittest::EngineText;

class FileMenuTest : public edittest::WindowFixture {
protected:
    // The demo scenario with an author line and two description lines after its data.
    std::string WriteDescribedCopy(const char* name) {
        const std::string path = HomePath(std::string("Scenarios/") + name);
        std::ifstream demo(HomePath(DemoScenario));
        std::ostringstream data;
        data << demo.rdbuf();
        std::string text = data.str();
        // The demo's data ends with its terminating line; whatever follows it is replaced.
        text.resize(text.rfind("\n0\n") + 3);
        test_support::WriteText(path, text + "A. Author\nFirst line\nSecond line\n");
        return path;
    }
    void WriteSubMap(const char* name, const std::string& text) {
        test_support::WriteText(HomePath(std::string("Scenarios/") + name), text);
    }

    // The open scenario as New found it, to be found again after New ended at its box.
    struct OpenScenario {
        std::string engine;
        std::string caption;
        CharString folder;
    };
    OpenScenario Open() const {
        return {EngineText(window->Engine()), window->windowTitle().toStdString(), window->Folder()};
    }
    // New ended at its box, before the header and description, and left the open scenario as it was.
    void ExpectNewEndedKeeping(const OpenScenario& open, int dialogs, bool modified) {
        EXPECT_EQ(ui.SeenAtBoxes().back(), open.caption) << "the caption while the box was open";
        EXPECT_EQ(ui.DialogsRun(), dialogs) << "neither the header nor the description is asked";
        EXPECT_EQ(EngineText(window->Engine()), open.engine);
        EXPECT_EQ(window->Title(), "Valcresse.scn");
        EXPECT_EQ(window->windowTitle().toStdString(), open.caption);
        EXPECT_EQ(window->Folder(), open.folder);
        EXPECT_FALSE(window->Kept().scenarioAuthor.IsBlank());
        EXPECT_EQ(window->IsModified(), modified);
    }
};

// The title shows the scenario file's name with each letter that acts, or shows nothing, as its number.
TEST_F(FileMenuTest, TheTitleShowsANamesActingLettersByNumber) {
    for (const auto& [stem, shown] : test_support::ShownFileNames()) {
        SCOPED_TRACE(shown);
        const std::string name = stem + ".scn";
        WriteDescribedCopy(name.c_str());
        window.reset();
        Start("Scenarios/" + name);
        ASSERT_FALSE(window->Filename().IsBlank()) << ErrorLog();
        const std::string title = window->windowTitle().toStdString();
        EXPECT_EQ(title.rfind(shown + ".scn - ", 0), 0u) << title;
    }
}

// A file named on the command line opens exactly as File > Open opens it.
TEST_F(FileMenuTest, ACommandLineFileOpensAsFileOpenDoes) {
    const std::string path = WriteDescribedCopy("described.scn");
    Start("Scenarios/described.scn");
    ASSERT_FALSE(window->Filename().IsBlank()) << ErrorLog();
    const std::string fromCommandLine = EngineText(window->Engine());
    const std::string titleFromCommandLine = window->windowTitle().toStdString();
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(window->Title(), "described.scn");
    EXPECT_EQ(window->Kept().scenarioAuthor, "A. Author");
    EXPECT_EQ(ListCount(window->Kept().scenarioDescription), 2);
    EXPECT_TRUE(ui.FileRequests().empty());

    window.reset();
    ui.AnswerFile(path);
    Start();
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    EXPECT_EQ(EngineText(window->Engine()), fromCommandLine);
    EXPECT_EQ(window->windowTitle().toStdString(), titleFromCommandLine);
    EXPECT_EQ(window->Kept().scenarioAuthor, "A. Author");
    EXPECT_FALSE(window->IsModified());

    // Saving the named document asks nothing and keeps the kept lines.
    window->SetModified(true);
    window->Commands().Execute(103);
    EXPECT_EQ(ui.FileRequests().size(), 1u);
    EXPECT_FALSE(window->IsModified());
    const std::string saved = test_support::ReadText(path);
    EXPECT_NE(saved.find("\nA. Author\nFirst line\nSecond line\n"), std::string::npos);
}

// A scenario whose map, order of battle, parameter data or A/I file, or whose sub-map's base map, does not
// read is refused in one box that names that file and why, from the command line and from File > Open;
// the scenario open before stays.
TEST_F(FileMenuTest, AScenarioWhoseNamedFileDoesNotReadIsRefusedInOneBoxThatNamesIt) {
    const std::string demo = test_support::ReadText(HomePath(DemoScenario));
    for (const test_support::NestedRefusal& c : test_support::NestedRefusals()) {
        SCOPED_TRACE(c.what);
        for (const auto& [path, text] : c.files)
            test_support::WriteText(HomePath(path), text);
        test_support::WriteText(HomePath("Scenarios/RefGone.scn"),
                                test_support::WithLine(demo, c.line, c.named));
        const std::string said =
            "RefGone.scn could not be read.\n" + test_support::SaidWithHome(c.said, home);
        window.reset();
        size_t asked = ui.Questions().size();
        Start("Scenarios/RefGone.scn");
        ASSERT_EQ(ui.Questions().size(), asked + 1) << test_support::LastBox(ui).text;
        EXPECT_NE(test_support::LastBox(ui).text.find(said), std::string::npos)
            << test_support::LastBox(ui).text;
        EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
        EXPECT_TRUE(window->Filename().IsBlank());

        window.reset();
        StartOnDemo();
        asked = ui.Questions().size();
        EXPECT_FALSE(window->OpenScenario("Scenarios/RefGone.scn"));
        ASSERT_EQ(ui.Questions().size(), asked + 1) << test_support::LastBox(ui).text;
        EXPECT_NE(test_support::LastBox(ui).text.find(said), std::string::npos)
            << test_support::LastBox(ui).text;
        EXPECT_EQ(window->Title(), "Valcresse.scn");
    }
}

TEST_F(FileMenuTest, AMissingCommandLineFileIsNamedInABox) {
    Start("Scenarios/Missing.scn");
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Questions()[0].text,
              "Scenarios/Missing.scn could not be opened.\nThere is no file of that name.");
    EXPECT_EQ(ui.Questions()[0].caption, "File Error");
    EXPECT_TRUE(window->Filename().IsBlank());
    EXPECT_FALSE(window->IsModified());
    EXPECT_NE(ErrorLog().find("Scenarios/Missing.scn not found"), std::string::npos) << ErrorLog();
}

TEST_F(FileMenuTest, QuotesAroundACommandLineNameAreNotPartOfIt) {
    Start(EditorCommandLine::Parse("-L2 \"" + DemoScenario + "\"").file);
    EXPECT_EQ(window->Title(), "Valcresse.scn") << ErrorLog();
}

TEST_F(FileMenuTest, NewCancelledAtEachPicker) {
    for (int cancelAt = 0; cancelAt < 3; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        const char* const chosen[] = {"Scenarios/Valcresse.map", "Data/Valcresse.oob", "Data/morvane.pdt"};
        StartOnDemo();
        const size_t before = ui.FileRequests().size();
        for (int i = 0; i < cancelAt; ++i)
            ui.AnswerFile(HomePath(chosen[i]));
        ui.CancelFile();
        window->Commands().Execute(101);
        ASSERT_EQ(ui.FileRequests().size(), before + static_cast<size_t>(cancelAt) + 1);
        const qx::FileRequest& last = ui.FileRequests().back();
        const char* const filters[] = {"Map Files (*.map)|*.map|", "Oob Files (*.oob)|*.oob|",
                                       "Pdt Files (*.pdt)|*.pdt|"};
        EXPECT_EQ(last.filter, filters[cancelAt]);
        EXPECT_EQ(last.flags, 0x100C);
        // The open scenario stays, with its files, name and kept lines.
        const Control& engine = window->Engine();
        EXPECT_EQ(engine.mapFile, "Scenarios\\Valcresse.map");
        EXPECT_EQ(engine.obFile, "Data\\Valcresse.oob");
        EXPECT_EQ(engine.pdataFile, "Data\\morvane.pdt");
        EXPECT_EQ(window->Title(), "Valcresse.scn");
        EXPECT_FALSE(window->Kept().scenarioAuthor.IsBlank());
        window.reset();
    }
}

// The header and the description are asked of the new scenario before it replaces the open one.
TEST_F(FileMenuTest, NewReadsTheChosenModules) {
    StartOnDemo();
    ui.AnswerFile(HomePath("Scenarios/Valcresse.map"));
    ui.AnswerFile(HomePath("Data/Valcresse.oob"));
    ui.AnswerFile(HomePath("Data/morvane.pdt"));
    ui.AnswerFile(HomePath("Data/main.ai"));
    ui.AnswerDialog([](QDialog& shown) {
        auto& header = static_cast<edit::HeaderDialog&>(shown);
        header.OnBrowseAIFile();
        header.Edit(101)->setText("A new crossing");
        header.Edit(107)->setText("12");
        return int{IDOK};
    });
    ui.AnswerDialog([](QDialog& shown) {
        static_cast<edit::DescDialog&>(shown).AuthorEdit()->setText("A. Newcomer");
        return int{IDOK};
    });
    window->Commands().Execute(101);
    EXPECT_TRUE(ui.Exhausted());
    EXPECT_FALSE(Asked("Error reading module data")) << ErrorLog();
    EXPECT_EQ(window->Engine().width, 60);
    EXPECT_EQ(window->Engine().pdataFile, "Data\\morvane.pdt");
    EXPECT_EQ(window->Engine().title, "A new crossing");
    EXPECT_EQ(window->Kept().scenarioAuthor, "A. Newcomer");
    EXPECT_EQ(ListCount(window->Kept().scenarioDescription), 0);
    EXPECT_TRUE(window->Filename().IsBlank());
    EXPECT_TRUE(window->IsModified());
}

// New given a map, an order of battle or parameter data that does not read (missing, damaged, a sub-map
// whose base map does not read) ends at one box that names that file and why, before the header is asked:
// the open scenario stays in the window as it was, with its name, caption, kept lines and changed mark,
// and no scenario naming the refused file is made.
TEST_F(FileMenuTest, NewEndsAtOneBoxForAFileThatDoesNotReadAndKeepsTheOpenScenario) {
    StartOnDemo();
    ui.Watch(window.get());
    const OpenScenario open = Open();
    for (const bool modified : {false, true}) {
        for (const test_support::NestedRefusal& c : test_support::NestedRefusals()) {
            // The A/I file is the header's, which New never reaches here.
            if (c.line > 15)
                continue;
            SCOPED_TRACE(c.what + (modified ? ", modified" : ""));
            for (const auto& [path, text] : c.files)
                test_support::WriteText(HomePath(path), text);
            // Chosen in its kind's folder; a missing one was taken away once it was chosen.
            std::string chosen[] = {"Scenarios/Valcresse.map", "Data/Valcresse.oob", "Data/morvane.pdt"};
            chosen[c.line - 13] = (c.line == 13 ? "Scenarios/" : "Data/") + c.named;
            window->SetModified(modified);
            if (modified)
                ui.AnswerBox(IDNO); // the changes are not saved before New
            for (const std::string& file : chosen)
                ui.AnswerFile(HomePath(file));
            const size_t asked = ui.Questions().size() + (modified ? 1 : 0);
            const int dialogs = ui.DialogsRun();
            window->Commands().Execute(101);
            EXPECT_TRUE(ui.Exhausted());
            ASSERT_EQ(ui.Questions().size(), asked + 1) << test_support::LastBox(ui).text;
            const std::string said = "Error reading module data\n" + test_support::SaidWithHome(c.said, home);
            EXPECT_EQ(test_support::LastBox(ui).text.rfind(said, 0), 0u) << test_support::LastBox(ui).text;
            EXPECT_EQ(test_support::LastBox(ui).caption, "Startup Error");
            ExpectNewEndedKeeping(open, dialogs, modified);
        }
    }
}

// The game looks for a scenario's map, order of battle and parameter data by name in their folders. New,
// given one chosen in another folder, ends at one box that names the file chosen and says that the
// scenario takes it from its folder, whether that folder holds a namesake (another file) or none; no
// picker follows, and the open scenario stays in the window as it was.
TEST_F(FileMenuTest, NewRefusesAModuleChosenOutsideItsFolderAndKeepsTheOpenScenario) {
    struct Kind {
        const char* good;   // a file of the kind that reads
        const char* folder; // where the scenario takes it from
        const char* extension;
        const char* kinds; // as the box names them
    };
    const Kind kinds[] = {
        {"Scenarios/Valcresse.map", "Scenarios", "map", "maps"},
        {"Data/Valcresse.oob", "Data", "oob", "orders of battle"},
        {"Data/morvane.pdt", "Data", "pdt", "parameter data"},
    };
    StartOnDemo();
    ui.Watch(window.get());
    const OpenScenario open = Open();
    for (const bool modified : {false, true}) {
        for (const bool namesake : {false, true}) {
            for (size_t k = 0; k < std::size(kinds); ++k) {
                const Kind& kind = kinds[k];
                SCOPED_TRACE(std::string(kind.extension) + (namesake ? ", a namesake in the folder" : "") +
                             (modified ? ", modified" : ""));
                const std::string file = std::string("Else.") + kind.extension;
                const std::string elsewhere = "other/" + file;
                const std::string inFolder = std::string(kind.folder) + "/" + file;
                std::filesystem::create_directories(HomePath("other"));
                std::filesystem::copy_file(HomePath(kind.good), HomePath(elsewhere),
                                           std::filesystem::copy_options::overwrite_existing);
                if (namesake)
                    std::filesystem::copy_file(HomePath(kind.good), HomePath(inFolder),
                                               std::filesystem::copy_options::overwrite_existing);
                else
                    std::filesystem::remove(HomePath(inFolder));
                std::string chosen[] = {"Scenarios/Valcresse.map", "Data/Valcresse.oob", "Data/morvane.pdt"};
                chosen[k] = elsewhere;
                window->SetModified(modified);
                if (modified)
                    ui.AnswerBox(IDNO); // the changes are not saved before New
                for (size_t i = 0; i <= k; ++i)
                    ui.AnswerFile(HomePath(chosen[i]));
                const size_t asked = ui.Questions().size() + (modified ? 1 : 0);
                const size_t pickers = ui.FileRequests().size();
                const int dialogs = ui.DialogsRun();
                window->Commands().Execute(101);
                EXPECT_TRUE(ui.Exhausted());
                EXPECT_EQ(ui.FileRequests().size(), pickers + k + 1) << "no picker after the refused file";
                ASSERT_EQ(ui.Questions().size(), asked + 1) << test_support::LastBox(ui).text;
                EXPECT_EQ(test_support::LastBox(ui).text,
                          HomePath(elsewhere) + " is not in the folder " + HomePath(kind.folder) +
                              ".\nA scenario takes its " + kind.kinds +
                              " from that folder, by name: copy the file there to choose it.");
                EXPECT_EQ(test_support::LastBox(ui).caption, "Startup Error");
                ExpectNewEndedKeeping(open, dialogs, modified);
            }
        }
    }
}

// A chosen file that stops reading while the header and the description are open (another program saved
// over it) ends New as well, before the open scenario is let go.
TEST_F(FileMenuTest, NewEndsAtOneBoxForAFileDamagedWhileItsDialogsWereOpen) {
    std::filesystem::copy_file(HomePath("Scenarios/Valcresse.map"), HomePath("Scenarios/Mine.map"));
    StartOnDemo();
    const std::string before = EngineText(window->Engine());
    ui.AnswerFile(HomePath("Scenarios/Mine.map"));
    ui.AnswerFile(HomePath("Data/Valcresse.oob"));
    ui.AnswerFile(HomePath("Data/morvane.pdt"));
    ui.AnswerFile(HomePath("Data/main.ai"));
    ui.AnswerDialog([this](QDialog& shown) {
        static_cast<edit::HeaderDialog&>(shown).OnBrowseAIFile();
        test_support::WriteText(HomePath("Scenarios/Mine.map"), "1\nSize 0 0\n");
        return int{IDOK};
    });
    ui.AnswerDialog(IDOK);
    const size_t asked = ui.Questions().size();
    window->Commands().Execute(101);
    EXPECT_TRUE(ui.Exhausted());
    ASSERT_EQ(ui.Questions().size(), asked + 1);
    EXPECT_EQ(test_support::LastBox(ui).text,
              "Error reading module data\n" + HomePath("Scenarios/Mine.map") +
                  " could not be read.\nAt or before line 2: the map size 0 x 0 "
                  "is not allowed: the width is 1 or an even number up to 512, "
                  "the height from 1 to 512.");
    EXPECT_EQ(test_support::LastBox(ui).caption, "Startup Error");
    EXPECT_EQ(EngineText(window->Engine()), before);
    EXPECT_EQ(window->Title(), "Valcresse.scn");
    EXPECT_FALSE(window->IsModified());
}

// New proposes a module file of its default name only where the folder holds it; otherwise the dialog
// offers the folder's files of the kind, not a file that is not there.
TEST_F(FileMenuTest, NewProposesTheDefaultModulesOnlyWhereTheyExist) {
    struct Case {
        const char* file;
        const char* extension;
    };
    const Case cases[] = {{"Scenarios/main.map", "map"}, {"Data/main.oob", "oob"}, {"Data/main.pdt", "pdt"}};
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "present" : "absent");
        StartOnDemo();
        for (const Case& c : cases)
            if (present)
                test_support::WriteText(HomePath(c.file), "");
        const size_t before = ui.FileRequests().size();
        ui.AnswerFile(HomePath("Scenarios/Valcresse.map"));
        ui.AnswerFile(HomePath("Data/Valcresse.oob"));
        ui.CancelFile();
        window->Commands().Execute(101);
        ASSERT_EQ(ui.FileRequests().size(), before + 3);
        for (size_t i = 0; i < 3; ++i) {
            const Case& c = cases[i];
            const std::string proposed = ui.FileRequests()[before + i].initialName;
            const std::string expected = present ? std::string(c.file).substr(std::string(c.file).find('/'))
                                                 : std::string("/*.") + c.extension;
            EXPECT_TRUE(proposed.ends_with(expected)) << proposed << " for " << c.file;
        }
        window.reset();
    }
}

// The new scenario's header shows in the status bar at once: its date and turns, not the empty
// engine's until the next command.
TEST_F(FileMenuTest, NewShowsTheHeadersTurnsInTheStatusBarAtOnce) {
    StartOnDemo();
    ui.AnswerFile(HomePath("Scenarios/Valcresse.map"));
    ui.AnswerFile(HomePath("Data/Valcresse.oob"));
    ui.AnswerFile(HomePath("Data/morvane.pdt"));
    ui.AnswerFile(HomePath("Data/main.ai"));
    ui.AnswerDialog([](QDialog& shown) {
        auto& header = static_cast<edit::HeaderDialog&>(shown);
        header.OnBrowseAIFile();
        header.Edit(107)->setText("12");
        return int{IDOK};
    });
    ui.AnswerDialog(IDOK);
    window->Commands().Execute(101);
    EXPECT_EQ(window->Engine().lastTurn, 12) << ErrorLog();
    const std::string status = window->StatusBar()->PaneText(0).toStdString();
    EXPECT_EQ(status, window->Engine().StatusText().c_str());
    EXPECT_NE(status.find("of 12"), std::string::npos) << status;
}

TEST_F(FileMenuTest, FilenamesNamesTheFourFiles) {
    StartOnDemo();
    window->Commands().Execute(108);
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ(test_support::LastBox(ui).caption, "Scenario File Names");
    EXPECT_EQ(test_support::LastBox(ui).text, "Map filename: Valcresse.map\nOob filename: Valcresse.oob\n"
                                              "Pdt filename: morvane.pdt\nAI filename: Data\\main.ai");
}

TEST_F(FileMenuTest, SubScenarioConversion) {
    WriteSubMap("corner.map", "0\nValcresse.map\n10 5 30 20\n");
    StartOnDemo();
    const std::string before = EngineText(window->Engine());

    // Save As cancelled: nothing has moved.
    ui.AnswerFile(HomePath("Scenarios/corner.map"));
    ui.CancelFile();
    window->Commands().Execute(204);
    EXPECT_TRUE(ui.Exhausted());
    EXPECT_EQ(EngineText(window->Engine()), before);
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(window->Title(), "Valcresse.scn");

    // A full map is refused without change.
    ui.AnswerFile(HomePath("Scenarios/Valcresse.map"));
    window->Commands().Execute(204);
    EXPECT_EQ(test_support::LastBox(ui).text, "Selected map file is not a submap");
    EXPECT_EQ(test_support::LastBox(ui).caption, "Sub-Scenario Message");
    EXPECT_EQ(EngineText(window->Engine()), before);

    // Chosen and saved: the file is read back on the sub-map.
    ui.AnswerFile(HomePath("Scenarios/corner.map"));
    ui.AnswerFile(HomePath("Scenarios/corner.scn"));
    window->Commands().Execute(204);
    EXPECT_EQ(window->Title(), "corner.scn") << ErrorLog();
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(window->Engine().mapFile, "Scenarios\\corner.map");
    EXPECT_EQ(window->Engine().width, 30);
    EXPECT_EQ(window->Engine().height, 20);
    EXPECT_EQ(test_support::ReadText(HomePath(DemoScenario)).find("corner.map"), std::string::npos)
        << "the original stays as it was";
}

// The converted scenario names its sub-map in the maps folder, where the game looks for it by name: a
// sub-map chosen in another folder is refused in one box that names it, before anything moves, whether
// the maps folder holds a namesake or none.
TEST_F(FileMenuTest, SubScenarioConversionRefusesASubMapChosenOutsideTheMapsFolder) {
    test_support::WriteText(HomePath("other/corner.map"), "0\nValcresse.map\n10 5 30 20\n");
    StartOnDemo();
    const std::string before = EngineText(window->Engine());
    for (const bool namesake : {false, true}) {
        SCOPED_TRACE(namesake ? "a namesake in the maps folder" : "none in the maps folder");
        if (namesake)
            WriteSubMap("corner.map", "0\nValcresse.map\n0 0 10 10\n");
        ui.AnswerFile(HomePath("other/corner.map"));
        const size_t asked = ui.Questions().size();
        const size_t pickers = ui.FileRequests().size();
        window->Commands().Execute(204);
        EXPECT_TRUE(ui.Exhausted());
        EXPECT_EQ(ui.FileRequests().size(), pickers + 1) << "no Save As after the refused file";
        ASSERT_EQ(ui.Questions().size(), asked + 1) << test_support::LastBox(ui).text;
        EXPECT_EQ(
            test_support::LastBox(ui).text,
            HomePath("other/corner.map") + " is not in the folder " + HomePath("Scenarios") +
                ".\nA scenario takes its maps from that folder, by name: copy the file there to choose it.");
        EXPECT_EQ(test_support::LastBox(ui).caption, "Sub-Scenario Message");
        EXPECT_EQ(EngineText(window->Engine()), before);
        EXPECT_EQ(window->Title(), "Valcresse.scn");
        EXPECT_FALSE(window->IsModified());
    }
}

// A scenario and a sub-map whose every line ends in CR CR LF, files with CR LF line ends converted once
// more, read as the game reads them: their file-name lines name the files without the CRs, which no name
// ends in, and nothing is refused.
TEST_F(FileMenuTest, ScenarioAndSubMapLinesEndingInTwoCarriageReturnsNameTheirFiles) {
    const std::string doubled = HomePath("Scenarios/doubled.scn");
    test_support::WriteText(
        doubled, test_support::WithLineEnds(test_support::ReadText(HomePath(DemoScenario)), "\r\r\n"));
    Start(doubled);
    ASSERT_EQ(window->Title(), "doubled.scn") << ErrorLog();
    EXPECT_TRUE(ui.Questions().empty()) << ui.Questions().front().text;
    EXPECT_EQ(window->Engine().mapFile, "Scenarios\\Valcresse.map");
    EXPECT_EQ(window->Engine().obFile, "Data\\Valcresse.oob");
    EXPECT_EQ(window->Engine().pdataFile, "Data\\morvane.pdt");
    EXPECT_EQ(window->Engine().aiFile, "main.ai");

    WriteSubMap("corner.map", "0\r\r\nValcresse.map\r\r\n10 5 30 20\r\r\n1 1 0 0 0 Mill\r\r\n");
    ui.AnswerFile(HomePath("Scenarios/corner.map"));
    ui.AnswerFile(HomePath("Scenarios/corner.scn"));
    window->Commands().Execute(204);
    EXPECT_EQ(window->Title(), "corner.scn") << ErrorLog();
    EXPECT_TRUE(ui.Questions().empty()) << ui.Questions().front().text;
    EXPECT_EQ(window->Engine().mapFile, "Scenarios\\corner.map");
    EXPECT_EQ(window->Engine().width, 30);
    EXPECT_EQ(window->Engine().height, 20);
}

// A sub-map whose corner column is odd shows from the column before it, and one whose width is not the
// base map's cuts the scenario to its own area: every counter inside that area stays, where it stood on
// the base map less the area's corner, and none outside it comes along.
TEST_F(FileMenuTest, SubScenarioConversionKeepsEveryCounterOfItsArea) {
    struct Case {
        const char* header;
        int left, top, width, height; // the area the game shows
    };
    const Case cases[] = {
        {"0\nValcresse.map\n11 5 29 20\n", 10, 5, 30, 20},
        {"0\nValcresse.map\n11 5 28 20\n", 10, 5, 30, 20},
        {"0\nValcresse.map\n10 5 30 20\n", 10, 5, 30, 20},
        {"0\nValcresse.map\n1 0 59 40\n", 0, 0, 60, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        WriteSubMap("odd.map", c.header);
        StartOnDemo();
        // The units of each hex of the area, by the hex they will stand on.
        const auto unitsIn = [](const Control& engine, int left, int top, int width, int height) {
            std::map<std::pair<int, int>, std::vector<int>> units;
            for (int x = left; x < left + width && x < engine.width; ++x)
                for (int y = top; y < top + height && y < engine.height; ++y)
                    for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next)
                        units[{x - left, y - top}].push_back(node->value.unit->id);
            return units;
        };
        const auto before = unitsIn(window->Engine(), c.left, c.top, c.width, c.height);
        size_t counters = 0;
        for (const auto& [hex, ids] : before)
            counters += ids.size();
        ASSERT_GT(counters, 10u);
        ui.AnswerFile(HomePath("Scenarios/odd.map"));
        ui.AnswerFile(HomePath("Scenarios/odd.scn"));
        window->Commands().Execute(204);
        ASSERT_EQ(window->Title(), "odd.scn") << ErrorLog();
        const Control& converted = window->Engine();
        ASSERT_EQ(converted.width, c.width);
        ASSERT_EQ(converted.height, c.height);
        EXPECT_EQ(unitsIn(converted, 0, 0, c.width, c.height), before);
        window.reset();
    }
}

// The conversion reads the sub-map as the game does: a sub-map the game would refuse is refused with the
// reader's report before a file is asked for, and the scenario stays as it was.
TEST_F(FileMenuTest, SubScenarioConversionRefusesWhatTheGameRefuses) {
    struct Case {
        std::string header;
        std::string reason; // the box gives the reader's reason; empty: the box of the refusal of the name
    };
    std::vector<Case> cases = {
        // the corner off the 60 x 40 base map
        {"0\nValcresse.map\n100 0 30 20\n", "the sub-map's corner 100,0 lies off its base map Valcresse.map"},
        // on the row just past its bottom
        {"0\nValcresse.map\n10 40 30 20\n", "the sub-map's corner 10,40 lies off its base map Valcresse.map"},
        {"0\nValcresse.map\n600 5 30 23\n", "the sub-map 600 5 30 23 is not allowed"}, // past any map
        // at the integer limits
        {"0\nValcresse.map\n2147483647 0 2147483647 20\n",
         "the sub-map 2147483647 0 2147483647 20 is not allowed"},
        {"0\nValcresse.map\n-2147483648 -2147483648 30 20\n",
         "is not allowed: its corner lies from 0 to 511"},
        {"0\nValcresse.map\n10 5 2147483647 2147483647\n", "its width and height from 1 to 512"},
        {"0\nValcresse.map\n10 5 0 20\n", "the sub-map 10 5 0 20 is not allowed"},
        {"0\nValcresse.map\n10 5\n", "the file ends before the map is complete: it was cut short"},
        {"0\nValcresse.map\n10 5 x 20\n", "are not four whole numbers"},
        {"0\nData\\Valcresse.map\n10 5 30 20\n", ""},
    };
    // A base map that does not read: the box names the sub-map, then the base map and why.
    for (const test_support::SubmapBaseRefusal& sub : test_support::SubmapBaseRefusals()) {
        for (const auto& [path, text] : sub.files)
            test_support::WriteText(HomePath(path), text);
        cases.push_back({test_support::SubmapNaming(sub.base), "/Scenarios/refused.map could not be read.\n" +
                                                                   test_support::WithHome(sub.said, home)});
    }
    StartOnDemo();
    const std::string before = EngineText(window->Engine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        WriteSubMap("refused.map", c.header);
        const size_t asked = ui.FileRequests().size();
        const size_t logged = ErrorLog().size();
        const size_t boxes = ui.Questions().size();
        ui.AnswerFile(HomePath("Scenarios/refused.map"));
        window->Commands().Execute(204);
        EXPECT_TRUE(ui.Exhausted());
        EXPECT_EQ(ui.FileRequests().size(), asked + 1) << "no file to save to is asked for";
        EXPECT_NE(ErrorLog().substr(logged).find("refused.map file data error"), std::string::npos)
            << ErrorLog().substr(logged);
        std::string shown;
        for (size_t i = boxes; i < ui.Questions().size(); ++i)
            shown += ui.Questions()[i].text + "\n";
        if (!c.reason.empty()) {
            EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
            EXPECT_EQ(shown.find("is not what the file should hold"), std::string::npos) << shown;
        }
        ASSERT_EQ(ui.Questions().size(), boxes + 1) << "one box, the reading's report:\n" << shown;
        EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
        EXPECT_EQ(EngineText(window->Engine()), before);
        EXPECT_FALSE(window->IsModified());
        EXPECT_EQ(window->Title(), "Valcresse.scn");
    }
}

// A group that arrived with a unit the map holds already is left out by the reader: the designer learns
// of it in one box as the file opens, by File > Open and from the command line alike, before any save.
TEST_F(FileMenuTest, WhatTheReadingLeavesOutIsToldInOneBoxWhenTheFileOpens) {
    StartOnDemo();
    Control& engine = window->Engine();
    const Counter* onMap = nullptr;
    HexPair at{-1, -1};
    for (int x = 0; x < engine.width && !onMap; ++x)
        for (int y = 0; y < engine.height && !onMap; ++y)
            if (engine.stacks(x, y).head) {
                onMap = &engine.stacks(x, y).head->value;
                at = HexPair{x, y};
            }
    ASSERT_NE(onMap, nullptr);
    List<Counter> counters;
    ListAppend(counters, *onMap);
    const Reinforce twice(counters, 0, 0, 0, at, HexPair{-1, -1});
    ListFreeAll(counters);
    const int side = twice.Side();
    ASSERT_GE(side, 0);
    ListAppend(engine.reinforcements[side], twice);
    test_support::WriteText(HomePath("Scenarios/twice.scn"), EngineText(engine) + "Author\n");
    const std::string group = "an arrived group of side " + std::to_string(side);
    const std::string told = "Some of twice.scn was left out when it was read:\n\n- Unit " +
                             std::to_string(onMap->unit->id) + " (" +
                             filetext::ToUtf8(onMap->unit->name.c_str()) + ") was left out of " + group +
                             ": the scenario uses it already.\n- With none of its units left, " + group +
                             " was left out as well.\n\nSaving writes the file without them.";
    const int groups = ListCount(engine.reinforcements[side]) - 1;
    window.reset();

    const auto toldOnce = [&](size_t boxesBefore) {
        ASSERT_EQ(ui.Questions().size(), boxesBefore + 1) << ErrorLog();
        EXPECT_EQ(test_support::LastBox(ui).caption, "File Message");
        EXPECT_EQ(test_support::LastBox(ui).text, told);
    };
    Start("Scenarios/twice.scn");
    ASSERT_EQ(window->Title(), "twice.scn") << ErrorLog();
    toldOnce(0);
    EXPECT_EQ(ListCount(window->Engine().reinforcements[side]), groups);

    ui.AnswerFile(HomePath("Scenarios/twice.scn"));
    const size_t boxes = ui.Questions().size();
    window->Commands().Execute(102);
    toldOnce(boxes);

    // A file the reader takes whole opens without a word.
    const size_t quiet = ui.Questions().size();
    ASSERT_TRUE(window->OpenScenario(DemoScenario.c_str()));
    EXPECT_EQ(ui.Questions().size(), quiet);
}

// An attachment whose item has moved since and A/I orders of a formation the order of battle lacks or of a
// hex off the map are named in the box when the file opens; the save writes the file without them, and
// it opens without a word.
TEST_F(FileMenuTest, StaleAttachmentsAndAIOrdersAreToldInTheBoxAndLeftOutOfTheSave) {
    StartOnDemo();
    const Control& engine = window->Engine();
    // A formation at the top, one of its formations and an item of that one.
    const CompoundItem* top = nullptr;
    const CompoundItem* middle = nullptr;
    for (const ListNode<Item*>* node = engine.ob.items.head; node && !middle; node = node->next) {
        if (node->value->IsUnit())
            continue;
        top = static_cast<const CompoundItem*>(node->value);
        for (const ListNode<Item*>* child = top->children.head; child && !middle; child = child->next) {
            if (!child->value->IsUnit() && static_cast<const CompoundItem*>(child->value)->children.head)
                middle = static_cast<const CompoundItem*>(child->value);
        }
    }
    ASSERT_NE(middle, nullptr);
    const Item* item = middle->children.head->value;
    const auto named = [](const Item* it) {
        return filetext::ToUtf8(it->name.c_str()) + " (" + std::to_string(it->id) + ")";
    };
    const std::string id = std::to_string(top->id);
    const std::string records[] = {
        "15 " + std::to_string(item->id) + " " + id + " " + id + "\n",
        "18 99999 1 1 1 0 0 1\n",
        "18 " + id + " " + std::to_string(engine.width) + " 1 1 0 0 1\n",
    };
    // The scenario's records, these after them, the closing 0 and a kept line.
    std::ostringstream scenario;
    ASSERT_TRUE(engine.Units::Write(scenario));
    std::string text = scenario.str();
    ASSERT_EQ(text.substr(text.size() - 3), "\n0\n");
    text.erase(text.size() - 2);
    const int firstLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const std::string& record : records)
        text += record;
    text += "0\nAuthor\n";
    test_support::WriteText(HomePath("Scenarios/stale.scn"), text);
    const std::string told =
        "Some of stale.scn was left out when it was read:\n\n- The attachment of " + named(item) + " to " +
        named(top) + " was left out: it belongs to " + named(middle) + ", not to " + named(top) +
        ".\n- The A/I order at line " + std::to_string(firstLine + 1) +
        " was left out: the formation it names is not in the order of battle.\n- The A/I order of " +
        named(top) + " at line " + std::to_string(firstLine + 2) + " was left out: its hex " +
        std::to_string(engine.width) + ",1 is off the map.\n\nSaving writes the file without them.";
    window.reset();

    Start("Scenarios/stale.scn");
    ASSERT_EQ(window->Title(), "stale.scn") << ErrorLog();
    ASSERT_EQ(ui.Questions().size(), 1u) << ErrorLog();
    EXPECT_EQ(test_support::LastBox(ui).caption, "File Message");
    EXPECT_EQ(test_support::LastBox(ui).text, told);

    window->SetModified(true);
    window->Commands().Execute(103);
    const std::string saved = test_support::ReadText(HomePath("Scenarios/stale.scn"));
    for (const std::string& record : records)
        EXPECT_EQ(saved.find("\n" + record), std::string::npos) << record;
    const size_t boxes = ui.Questions().size();
    ASSERT_TRUE(window->OpenScenario("Scenarios/stale.scn"));
    EXPECT_EQ(ui.Questions().size(), boxes);
}

// Header > OK without a change, then Save, writes the scenario back byte for byte, a title longer than
// the dialog takes, letters of the code page and a trailing CR in it included.
TEST_F(FileMenuTest, HeaderOkWithoutAChangeSavesTheScenarioByteForByte) {
    StartOnDemo();
    std::string text = EngineText(window->Engine()) + "Author\n";
    const size_t title = text.find('\n') + 1;
    const std::string longTitle = std::string(290, 'T') + "\xE9\xE8\x80 end\r";
    text.replace(title, text.find('\n', title) - title, longTitle + "\r");
    test_support::WriteText(HomePath("Scenarios/long.scn"), text);
    window.reset();
    Start("Scenarios/long.scn");
    ASSERT_EQ(window->Title(), "long.scn") << ErrorLog();
    EXPECT_EQ(std::string(window->Engine().title.c_str()), longTitle);
    ui.AnswerDialog([](QDialog&) { return IDOK; });
    window->Commands().Execute(201);
    ASSERT_TRUE(ui.Exhausted());
    ASSERT_TRUE(window->IsModified());
    window->Commands().Execute(103);
    EXPECT_EQ(test_support::ReadText(HomePath("Scenarios/long.scn")), text);
}

// A scenario whose folder cannot be written (here: gone, which holds for every user, root too) is not
// given up unasked: Yes saves it elsewhere, Cancel keeps it.
TEST_F(FileMenuTest, CloseInAFolderThatCannotBeWrittenAsksAndOffersSaveAs) {
    const auto openLocked = [this] {
        std::filesystem::create_directories(HomePath("Locked"));
        std::filesystem::copy_file(HomePath(DemoScenario), HomePath("Locked/Valcresse.scn"));
        window->OpenFile(HomePath("Locked/Valcresse.scn").c_str(), "Valcresse.scn");
        ASSERT_EQ(window->Title(), "Valcresse.scn");
        window->SetModified(true);
        std::filesystem::remove_all(HomePath("Locked"));
    };
    Start();
    openLocked();
    ui.AnswerBox(IDYES);
    ui.AnswerFile(HomePath("Scenarios/rescued.scn"));
    EXPECT_TRUE(window->CanClose());
    EXPECT_TRUE(Asked("Do you want to save the current file?"));
    ASSERT_FALSE(ui.FileRequests().empty());
    EXPECT_TRUE(ui.FileRequests().back().save);
    EXPECT_TRUE(std::filesystem::exists(HomePath("Scenarios/rescued.scn")));

    openLocked();
    ui.AnswerBox(IDCANCEL);
    EXPECT_FALSE(window->CanClose());
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(ui.Exhausted());
}

// A file that is not a scenario leaves the open one as it was: its data, kept lines, name, caption and
// modified flag; a Save afterwards writes the open scenario where it came from.
TEST_F(FileMenuTest, AFailedOpenLeavesTheOpenScenarioAsItWas) {
    WriteDescribedCopy("described.scn");
    std::filesystem::copy_file(HomePath("Scenarios/Valcresse.map"), HomePath("Scenarios/map.scn"));
    const std::string broken = test_support::ReadText(HomePath(DemoScenario));
    test_support::WriteText(HomePath("Scenarios/cut.scn"), broken.substr(0, broken.find("\n2 ")) + "\n2 x\n");
    Start("Scenarios/described.scn");
    ASSERT_EQ(window->Title(), "described.scn") << ErrorLog();
    const std::string fileBefore = test_support::ReadText(HomePath("Scenarios/described.scn"));
    ui.Watch(window.get());
    for (const bool modified : {false, true}) {
        for (const char* bad : {"Scenarios/map.scn", "Scenarios/cut.scn", "Scenarios/gone.scn"}) {
            SCOPED_TRACE(std::string(bad) + (modified ? " modified" : ""));
            window->SetModified(modified);
            const std::string engineBefore = EngineText(window->Engine());
            const std::string captionBefore = window->windowTitle().toStdString();
            if (modified)
                ui.AnswerBox(IDNO); // the changes are not saved before the open
            ui.AnswerFile(HomePath(bad));
            const size_t asked = ui.Questions().size();
            window->Commands().Execute(102);
            EXPECT_TRUE(ui.Exhausted());
            ASSERT_EQ(ui.Questions().size(), asked + (modified ? 2 : 1))
                << "the save question and the refusal";
            EXPECT_EQ(test_support::LastBox(ui).text.rfind(HomePath(bad) + " could not be ", 0), 0u)
                << test_support::LastBox(ui).text;
            EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
            EXPECT_EQ(ui.SeenAtBoxes().back(), captionBefore) << "the caption while the box was open";
            EXPECT_EQ(EngineText(window->Engine()), engineBefore);
            EXPECT_EQ(window->Kept().scenarioAuthor, "A. Author");
            EXPECT_EQ(ListCount(window->Kept().scenarioDescription), 2);
            EXPECT_EQ(window->Title(), "described.scn");
            EXPECT_EQ(window->windowTitle().toStdString(), captionBefore);
            EXPECT_EQ(window->IsModified(), modified);
        }
    }
    window->Commands().Execute(103);
    EXPECT_EQ(test_support::ReadText(HomePath("Scenarios/described.scn")), fileBefore);
}

// The author and description lines read back byte for byte after any number of saves, or the file is
// refused on opening when a line holds what no line can keep.
TEST_F(FileMenuTest, KeptLinesSurviveSavesByteForByte) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string lines; // after the terminating line
        std::string author;
        std::vector<std::string> description;
    };
    const Case cases[] = {
        {"plain", "Author\nOne\nTwo\n", "Author", {"One", "Two"}},
        {"CR LF line ends", "Author\r\nOne\r\n", "Author\r", {"One\r"}},
        {"mixed line ends", "Author\r\nOne\nTwo\r\n", "Author\r", {"One", "Two\r"}},
        {"two CRs at the end", "Author\r\r\nOne\r\r\r\n", "Author\r\r", {"One\r\r\r"}},
        {"a CR inside", "Au\rthor\nO\rne\n", "Au\rthor", {"O\rne"}},
        {"a CR inside a CR LF line", "Au\rthor\r\nO\rne\r\n", "Au\rthor\r", {"O\rne\r"}},
        {"a lone CR as the last line", "Author\n\r", "Author", {"\r"}},
        {"lines that are only a CR", "\r\n\r\nThird\n", "\r", {"\r", "Third"}},
        {"an empty author and line", "\n\nThird\n", "", {"", "Third"}},
        {"a last line without its end", "Author\nLast", "Author", {"Last"}},
        {"a NUL in the author", "Au\0thor\nOne\n"s, "", {}},
        {"a NUL in a description line", "Author\nOne\nT\0wo\n"s, "", {}},
    };
    // The scenario data without the lines the demo keeps after its terminating line.
    const std::string text = test_support::ReadText(HomePath(DemoScenario));
    const std::string demo = text.substr(0, text.rfind("\n0\n") + 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::WriteText(HomePath("Scenarios/kept.scn"), demo + c.lines);
        window.reset();
        Start("Scenarios/kept.scn");
        const bool refused = c.lines.find('\0') != std::string::npos;
        if (refused) {
            EXPECT_TRUE(window->Filename().IsBlank());
            EXPECT_TRUE(Asked("kept.scn could not be read."));
            EXPECT_TRUE(Asked("At or before line"));
            EXPECT_TRUE(Asked("holds a NUL character")) << "the box gives the reader's reason";
            EXPECT_NE(ErrorLog().find("holds a NUL character"), std::string::npos) << ErrorLog();
            continue;
        }
        ASSERT_FALSE(window->Filename().IsBlank()) << ErrorLog();
        for (int save = 0; save < 3; ++save) {
            window->SetModified(true);
            window->Commands().Execute(103);
            ASSERT_TRUE(window->OpenScenario("Scenarios/kept.scn"));
            EXPECT_EQ(std::string(window->Kept().scenarioAuthor.c_str()), c.author) << "save " << save;
            std::vector<std::string> description;
            for (const ListNode<CharString>* node = window->Kept().scenarioDescription.head; node;
                 node = node->next)
                description.emplace_back(node->value.c_str());
            EXPECT_EQ(description, c.description) << "save " << save;
            // The bytes after the scenario data: a last line without its newline gets one.
            const std::string saved = test_support::ReadText(HomePath("Scenarios/kept.scn"));
            const std::string expected = c.lines.back() == '\n' ? c.lines : c.lines + "\n";
            EXPECT_EQ(saved.substr(saved.rfind("\n0\n") + 3), expected) << "save " << save;
        }
    }
}

} // namespace
