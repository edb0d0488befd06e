/*
 * Runs the editor's menu commands by number on a loaded scenario and checks what they leave in the
 * engine, the message boxes and the files on disk. A test first queues on ui the answer that a
 * dialog or file prompt will get, then executes the command that raises it, so the queued answers
 * must follow the order of the commands. The last test carries the edits through a save, a fresh
 * read and a short headless game.
 */
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "DescDialog.h"
#include "EditTestSupport.h"
#include "HeaderDialog.h"
#include "HeadlessAI.h"
#include "LastBox.h"
#include "MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using edit::DescDialog;
using edit::HeaderDialog;

namespace {

constexpr int StormId = 1066;
constexpr int EarlyEndId = 1067;

// Binary mode keeps the line ends as they are on disk, so callers can compare exact "\n"
// sequences. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScenarioMenuTest : public edittest::WindowFixture {
protected:
    // The ASSERT macros return without a value, so this must stay a void function. Starting
    // unmodified is what gives the later IsModified checks their meaning.
    void Open() {
        Start();
        ASSERT_TRUE(window->OpenScenario("Scenarios/Valcresse.scn"));
        ASSERT_GT(window->Engine().width, 0);
        ASSERT_GT(window->Engine().title.Length(), 0);
        ASSERT_FALSE(window->IsModified());
    }

    // Call this before the command that opens the header dialog. The cast is unchecked, so the
    // next dialog to appear must be a HeaderDialog; the code becomes the dialog's result after act
    // has filled in the controls.
    void AnswerHeader(std::function<void(HeaderDialog&)> act, int code = IDOK) {
        ui.AnswerDialog([act = std::move(act), code](QDialog& dialog) {
            act(static_cast<HeaderDialog&>(dialog));
            return code;
        });
    }

    // The id must belong to a check box, since the cast is not verified.
    static void Check(HeaderDialog& dialog, int id, bool on) {
        static_cast<QCheckBox*>(dialog.Control(id))->setChecked(on);
    }
};

TEST_F(ScenarioMenuTest, StormIsAGroundFlagAndCancelLeavesTheScenarioAlone) {
    Open();
    Control& engine = window->Engine();
    // These are copies, because engine is a reference and would show any change the command makes.
    const std::string title = engine.title.c_str();
    const uint32_t flags = engine.groundFlags;
    const int condition = engine.condition;

    // A text field, a check box and a list are all altered, so a cancel that let one kind of
    // control through would show up below.
    AnswerHeader(
        [](HeaderDialog& d) {
            d.Edit(101)->setText("Not kept");
            Check(d, StormId, true);
            d.List(111)->setCurrentIndex(4);
        },
        IDCANCEL);
    window->Commands().Execute(201);
    EXPECT_EQ(title, engine.title.c_str());
    EXPECT_EQ(flags, engine.groundFlags);
    EXPECT_EQ(condition, engine.condition);
    EXPECT_FALSE(window->IsModified());

    // One box is set and the other cleared, then the reverse is done further down, so each flag is
    // seen to change independently of the other.
    AnswerHeader([](HeaderDialog& d) {
        Check(d, StormId, true);
        Check(d, EarlyEndId, false);
    });
    window->Commands().Execute(201);
    EXPECT_TRUE(engine.StormInForce());
    EXPECT_EQ(0u, engine.groundFlags & GroundEarlyTermination);
    EXPECT_TRUE(window->IsModified());
    // The whole window title is compared, so a modified scenario adds no mark to it.
    EXPECT_EQ(title, window->windowTitle().toStdString());

    AnswerHeader([](HeaderDialog& d) {
        Check(d, StormId, false);
        Check(d, EarlyEndId, true);
    });
    window->Commands().Execute(201);
    EXPECT_FALSE(engine.StormInForce());
    EXPECT_NE(0u, engine.groundFlags & GroundEarlyTermination);
}

TEST_F(ScenarioMenuTest, TheSummaryIsWrittenWhereChosenOrNotAtAll) {
    Open();
    ui.CancelFile();
    window->Commands().Execute(109);
    EXPECT_FALSE(std::filesystem::exists(home + "/Scenarios/summary.txt"));

    ui.AnswerFile(home + "/Scenarios/summary.txt");
    window->Commands().Execute(109);
    const std::string summary = ReadAll(home + "/Scenarios/summary.txt");
    // The two extra characters are the newlines after the title: a title of 10 letters compares
    // the first 12.
    EXPECT_EQ(std::string(window->Engine().title.c_str()) + "\n\n",
              summary.substr(0, window->Engine().title.Length() + 2));
    EXPECT_NE(std::string::npos, summary.find("Victory Levels:\n"));
    EXPECT_NE(std::string::npos, summary.find("\nReinforcements:\n"));

    // The folder does not exist, so the file cannot be created and the command has to report the
    // failure.
    ui.AnswerFile(home + "/No such folder/summary.txt");
    window->Commands().Execute(109);
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ("Error writing summary file", test_support::LastBox(ui).text);
    EXPECT_EQ("Summary Error", test_support::LastBox(ui).caption);
}

// The order of the three commands fixes the indexes used on Questions below.
TEST_F(ScenarioMenuTest, TheUnitReportsNameTheirCaptions) {
    Open();
    window->Commands().Execute(106);
    window->Commands().Execute(107);
    window->Commands().Execute(105);
    ASSERT_EQ(3u, ui.Questions().size());
    EXPECT_EQ("Unreleased Unit Report", ui.Questions()[0].caption);
    EXPECT_EQ("Uncommanded Unit Report", ui.Questions()[1].caption);
    EXPECT_EQ("Missing Unit Pictures", ui.Questions()[2].caption);
    // The expected text comes from the same engine query, with an empty result standing for the
    // "all is well" sentence, so the test does not depend on which units the scenario holds.
    const CharString unreleased = window->Engine().CheckFixedNotReleased(256);
    EXPECT_EQ(unreleased.Length() == 0 ? std::string("All fixed units are released") : unreleased.c_str(),
              ui.Questions()[0].text);
    const CharString uncommanded = window->Engine().CheckNoHQ(256);
    EXPECT_EQ(uncommanded.Length() == 0 ? std::string("All units have on-map HQ's") : uncommanded.c_str(),
              ui.Questions()[1].text);
    const std::string pictures = ui.Questions()[2].text;
    // Either outcome is accepted, as long as a list of missing pictures begins with its heading;
    // rfind with position 0 matches only at the start.
    EXPECT_TRUE(pictures == "No unit pictures are missing" ||
                pictures.rfind("The following unit pictures are missing:\n", 0) == 0)
        << pictures;
}

TEST_F(ScenarioMenuTest, TheHelpButtonsOpenTheEditorsManual) {
    Open();
    std::vector<std::string> opened;
    // The hook stands in for opening the document and records the file name and destination, so
    // the empty file created below is enough.
    qx::SetOpenDocumentHook([&opened](const std::string& path, const std::string& destination) {
        opened.push_back(std::filesystem::path(path).filename().string() + "#" + destination);
        return true;
    });
    std::filesystem::create_directories(home + "/Manuals");
    std::ofstream(home + "/Manuals/vlredit.pdf") << "";
    AnswerHeader([](HeaderDialog& d) { static_cast<QPushButton*>(d.Control(9))->click(); }, IDCANCEL);
    window->Commands().Execute(201);
    ui.AnswerDialog([](QDialog& d) {
        static_cast<QPushButton*>(static_cast<DescDialog&>(d).Control(9))->click();
        return IDCANCEL;
    });
    window->Commands().Execute(202);
    // The hook refers to the local vector opened, so it must be removed before this function
    // returns.
    qx::SetOpenDocumentHook(nullptr);
    EXPECT_EQ((std::vector<std::string>{"vlredit.pdf#Header Dialog", "vlredit.pdf#Description Dialog"}),
              opened);
}

// A changed title, start and description survive the save, and the game opens the saved scenario and
// plays it.
TEST_F(ScenarioMenuTest, AnEditedScenarioIsSavedAndPlayedByTheGame) {
    Open();
    AnswerHeader([](HeaderDialog& d) {
        d.Edit(101)->setText("Valcresse: the second crossing");
        // Years and days are looked up by their shown text, whereas the month is chosen by an
        // index counted from 0, which is why index 9 reads back as month 10.
        d.List(102)->setCurrentIndex(d.List(102)->findText("1915"));
        d.List(103)->setCurrentIndex(9); // October
        d.List(104)->setCurrentIndex(d.List(104)->findText("3"));
    });
    window->Commands().Execute(201);
    const std::string description = "Eight months on, the Central Powers try the river again. " +
                                    std::string("The fords below Valcresse are mined and the bridges down.");
    ui.AnswerDialog([&description](QDialog& dialog) {
        auto& desc = static_cast<DescDialog&>(dialog);
        desc.AuthorEdit()->setText("The test");
        desc.TextEdit()->setPlainText(QString::fromStdString(description));
        return IDOK;
    });
    window->Commands().Execute(202);
    const std::string saved = home + "/Scenarios/Second.scn";
    ui.AnswerFile(saved);
    window->Commands().Execute(104);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(window->IsModified());

    const std::string text = ReadAll(saved);
    // The description was typed as one line and is saved wrapped. Its first line has 60 characters
    // up to "The"; adding " fords" would make it 66, so the break falls before that word.
    EXPECT_NE(std::string::npos,
              text.find("The test\nEight months on, the Central Powers try the river again. The\n"
                        "fords below Valcresse are mined and the bridges down.\n"));
    {
        // Reading into a new Control shows that the values come from the file and not from the
        // editor's own engine.
        Control read;
        std::istringstream file(text);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        ASSERT_TRUE(read.Scenario::Read(in));
        EXPECT_STREQ("Valcresse: the second crossing", read.title.c_str());
        EXPECT_EQ(1915, read.year);
        EXPECT_EQ(10, read.month);
        EXPECT_EQ(3, read.day);
    }
    test_support::HeadlessRun run;
    run.turns = 2;
    const test_support::HeadlessRecord record = test_support::PlayHeadless(text, run);
    ASSERT_TRUE(record.opened);
    EXPECT_EQ(0, record.capHits);
    EXPECT_GE(record.phases, 2);
}

} // namespace
