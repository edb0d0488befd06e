// The submap editor's window: start-up, menus, tool bar, status bar and settings; the first paint; New,
// Open and Save with the question about a full map; the corner and label clicks; the label dialog; the
// zoom chain; the manual.
#include "JumpDialog.h"
#include "LastBox.h"
#include "MessageBox.h"
#include "Profile.h"
#include "QxsubTestSupport.h"
#include "RefusedStart.h"
#include "ShownFileNames.h"
#include "qxsub/Application.h"
#include "qxsub/LabelDialog.h"
#include "qxsub/SubmapHelpCaptions.h"
#include "xmfc/EditorStatusBar.h"
#include "xmfc/FlowToolBar.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <set>
#ifdef QX_MANUALS
#include "PdfDests.h"
#endif

namespace {

using qxsub::LabelDialog;
using qxsub::MainWindow;

// Runs the editor's main window under scripted answers. Dialog, message box and file picker
// answers are queued on ui before the command that needs them, because the command runs the whole
// exchange before it returns. A test then reads the window's state and what ui recorded.
class QxsubWindowTest : public qxsubtest::WindowFixture {
protected:
    // Fills the label dialog when it opens and ends it with the code.
    void AnswerLabel(const QString& text, const QString& size, int alignment, int colour, int code = IDOK) {
        // The captures are by value because the lambda runs later, when a click opens the dialog,
        // and by then this call has returned and its parameters are gone. The cast inside holds
        // only if the next dialog to open is the Label Dialog, so queue this right before the
        // click that opens it.
        ui.AnswerDialog([=](QDialog& shown) {
            auto& dialog = static_cast<LabelDialog&>(shown);
            dialog.TextEdit()->setText(text);
            dialog.SizeEdit()->setText(size);
            dialog.AlignmentButton(alignment)->setChecked(true);
            dialog.ColourButton(colour)->setChecked(true);
            // The fields are filled in whatever the code is, so a caller that passes IDCANCEL can
            // check what the window keeps from a cancelled dialog.
            return code;
        });
    }
};

TEST_F(QxsubWindowTest, TheWindowHasItsTitleMenusToolBarAndStatusBar) {
    // With the prompt setting at 0 the first paint asks for no file, which the empty list of file
    // requests confirms further down. It has to be set before Start, since the window paints
    // there.
    profile->SetInt("Options", "prompt", 0);
    Start();
    EXPECT_EQ(window->windowTitle().toStdString(), "Vellmar Submap Editor");
    std::vector<std::string> menus;
    for (QAction* action : window->menuBar()->actions())
        menus.push_back(action->text().toStdString());
    // Each menu and each file command opens with Alt and its own letter.
    EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&Mode", "&Display", "&Options", "&Help"}));
    std::vector<std::string> fileCommands;
    for (QAction* action : window->menuBar()->actions().front()->menu()->actions())
        if (!action->isSeparator())
            fileCommands.push_back(action->text().toStdString());
    EXPECT_EQ(fileCommands, (std::vector<std::string>{"&New", "&Open...", "&Save", "Save &As...", "E&xit"}));
    const FlowToolBar& bar = *window->ToolBar();
    // The count takes in the entries whose command is 0: eight commands and three zeros make 11.
    // It is asserted before the loop so that a wrong count stops the test here.
    ASSERT_EQ(bar.ButtonCount(), 11);
    std::vector<int> ids;
    for (int i = 0; i < bar.ButtonCount(); ++i)
        ids.push_back(bar.CommandAt(i));
    EXPECT_EQ(ids, (std::vector<int>{1401, 0, 101, 102, 103, 0, 1501, 1502, 902, 0, 1201}));
    EXPECT_EQ(bar.ButtonWidth(), 27);
    EXPECT_EQ(window->StatusBar()->PaneText(0).toStdString(), "Ready");
    EXPECT_EQ(window->Commands().Tip(1401).toStdString(), "Corner/Label Mode");
    EXPECT_TRUE(ui.FileRequests().empty()) << "no prompt";
    // A width of 1 marks the empty map throughout these tests; the demo map is 60 wide. Other
    // tests use the same value to show that a refused or cancelled file left nothing behind.
    EXPECT_EQ(window->Engine().width, 1) << "the empty map";
    EXPECT_EQ(window->CurrentMode(), MainWindow::CornerMode);
    EXPECT_EQ(window->View()->LabelMode(), 0);
}

TEST_F(QxsubWindowTest, WithPromptOnTheFirstPaintAsksForAMapInTheMapsFolder) {
    Start();
    // The prompt setting is left alone here, so this also shows that the prompt is on by default.
    // One request means that later paints did not ask again.
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    EXPECT_FALSE(ui.FileRequests()[0].save);
    EXPECT_EQ(ui.FileRequests()[0].folder, HomePath("Scenarios"));
    EXPECT_EQ(ui.FileRequests()[0].defaultExtension, "map");
    EXPECT_EQ(window->Engine().width, 1);
}

// Opening a full map asks; OK makes a new sub-map on it, and the next Save asks for a name.
TEST_F(QxsubWindowTest, AFullMapBecomesTheBaseOfANewSubmapAndSaveAsksForAName) {
    StartOnDemoMap();
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ(test_support::LastBox(ui).text, "Map file is a full data map. OK to create new submap?");
    EXPECT_EQ(test_support::LastBox(ui).caption, "Submap Message");
    EXPECT_STREQ(window->Sub().baseName.c_str(), "Valcresse.map");
    EXPECT_EQ(window->Sub().height, 40);
    EXPECT_EQ(window->Engine().width, 60);
    // The full map serves only as the base, so its name must not become the document's. With no
    // name of its own the sub-map cannot be saved straight away, and Save has to ask where to
    // write.
    EXPECT_TRUE(window->Filename().IsBlank());
    EXPECT_TRUE(window->StartupFile().empty());
    EXPECT_EQ(window->View()->SubmapRect(), QRect(0, 0, 60, 40));
    ui.AnswerFile(HomePath("Scenarios/whole.map"));
    window->Commands().Execute(103);
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    EXPECT_TRUE(ui.FileRequests()[0].save);
    // The saved form is a line with 0, the base map's name, then column, row, width and height. No
    // corner was clicked, so the rectangle is the whole base map, 0 0 60 40, and no label lines
    // follow.
    EXPECT_EQ(test_support::ReadText(HomePath("Scenarios/whole.map")), "0\nValcresse.map\n0 0 60 40\n");
    EXPECT_EQ(window->windowTitle().toStdString(), "Vellmar Submap Editor - whole.map");
    // A sub-map begins with a line holding just 0, so any other start shows that Save did not
    // write the sub-map over its own base map.
    EXPECT_NE(test_support::ReadText(HomePath("Scenarios/Valcresse.map")).substr(0, 2), "0\n")
        << "the full map stays";
}

// The title shows the sub-map's name with each letter that acts, or shows nothing, as its number.
TEST_F(QxsubWindowTest, TheTitleShowsANamesActingLettersByNumber) {
    profile->SetInt("Options", "prompt", 0);
    for (const auto& [stem, shown] : test_support::ShownFileNames()) {
        SCOPED_TRACE(shown);
        const std::string name = "Scenarios/" + stem + ".map";
        test_support::WriteText(HomePath(name), "0\nValcresse.map\n0 0 10 8\n");
        // The window of the previous round goes before the next one starts, so each title comes
        // from a fresh start. In the first round there is no window yet and the reset does
        // nothing.
        window.reset();
        Start(name);
        ASSERT_EQ(window->Sub().width, 10) << ErrorLog();
        EXPECT_EQ(window->windowTitle().toStdString(), "Vellmar Submap Editor - " + shown + ".map");
    }
}

// A sub-map whose every line ends in CR CR LF, a CR LF file converted once more, opens on its base map,
// which its name line names without the CRs, and Save gives it back byte for byte; the game reads it.
TEST_F(QxsubWindowTest, ASubmapWhoseLinesEndInTwoCarriageReturnsIsSavedBackByteForByte) {
    // The line ends are spelled out because the test compares bytes. A reader that kept a CR would
    // look for a base map whose name ends in one, and a writer that tidied the ends would change
    // the file.
    const std::string file = "0\r\r\nValcresse.map\r\r\n10 4 40 30\r\r\n1.5 2.5 1 1 0 Moulin\r\r\n";
    test_support::WriteText(HomePath("Scenarios/doubled.map"), file);
    Start("Scenarios/doubled.map");
    ASSERT_STREQ(window->Sub().baseName.c_str(), "Valcresse.map") << ErrorLog();
    EXPECT_EQ(window->Engine().width, 60);
    EXPECT_TRUE(ui.Questions().empty()) << ui.Questions().front().text;
    EXPECT_EQ(window->windowTitle().toStdString(), "Vellmar Submap Editor - doubled.map");
    // Opening leaves the document unchanged, so the mark is set by hand. Its being off after
    // command 103 then shows that the save went through.
    window->SetModified(true);
    window->Commands().Execute(103);
    EXPECT_FALSE(window->IsModified()) << ErrorLog();
    EXPECT_EQ(test_support::ReadText(HomePath("Scenarios/doubled.map")), file);
    const std::unique_ptr<Map> game = qxsubtest::GameMap(file);
    ASSERT_TRUE(game) << ErrorLog();
    // The two readers give different widths for the same file: the editor holds the whole base
    // map, 60 wide, while the game cuts it to the sub-map's rectangle, 40 wide.
    EXPECT_EQ(game->width, 40);
}

TEST_F(QxsubWindowTest, CancelOnTheQuestionLeavesAnEmptyMapWithoutAName) {
    // The answer is queued ahead of Start because the question about the full map comes up while
    // the window is starting with that file.
    ui.AnswerBox(IDCANCEL);
    Start("Scenarios/Valcresse.map");
    EXPECT_EQ(window->Engine().width, 1);
    EXPECT_TRUE(window->Sub().baseName.IsBlank());
    EXPECT_TRUE(window->Filename().IsBlank());
}

TEST_F(QxsubWindowTest, NewReadsTheChosenMapOfTheMapsFolderAndRefusesOneFromElsewhere) {
    StartOnDemoMap();
    window->Commands().Execute(501);
    // Cancel changes nothing.
    ui.CancelFile();
    window->Commands().Execute(101);
    EXPECT_EQ(window->Engine().width, 60);
    // A map chosen elsewhere is not the one the game would find by its name, whether the maps folder
    // holds a map of that name or not: the box names it and the folder; the sub-map stays.
    std::filesystem::create_directories(HomePath("Elsewhere"));
    // The first name also exists in the maps folder and the second does not exist there yet, so
    // the loop covers both sides: a namesake in the right folder must not be taken in place of the
    // chosen file.
    for (const char* name : {"Valcresse.map", "Other.map"}) {
        SCOPED_TRACE(name);
        const std::string chosen = HomePath("Elsewhere/") + name;
        // The content is no map at all, yet the box must speak of the folder. A check that read
        // the file first would complain of its content instead.
        test_support::WriteText(chosen, "junk");
        ui.AnswerFile(chosen);
        window->Commands().Execute(101);
        EXPECT_TRUE(
            Asked(chosen + " could not be opened.\nIt is not in the maps folder, " + HomePath("Scenarios")))
            << ErrorLog();
        EXPECT_EQ(window->Engine().width, 60);
        EXPECT_STREQ(window->Sub().baseName.c_str(), "Valcresse.map");
    }
    // A map of the maps folder is the new sub-map's base under its name.
    test_support::WriteText(HomePath("Scenarios/Other.map"),
                            test_support::ReadText(HomePath("Scenarios/Valcresse.map")));
    // Other.map was refused from the other folder in the loop above. Now a copy of the demo map
    // stands under that name in the maps folder, and the same name is accepted.
    ui.AnswerFile(HomePath("Scenarios/Other.map"));
    window->Commands().Execute(101);
    EXPECT_STREQ(window->Sub().baseName.c_str(), "Other.map") << ErrorLog();
    EXPECT_EQ(window->Engine().width, 60);
}

// New refused at any step (Cancel, a map outside the maps folder, a sub-map or a damaged map as the base)
// leaves the open sub-map, its name, its caption and its changed mark; each refusal is one plain box.
TEST_F(QxsubWindowTest, ARefusedNewLeavesTheOpenSubmapWithOneMessage) {
    const std::string good = "0\nValcresse.map\n10 4 20 12\n";
    test_support::WriteText(HomePath("Scenarios/good.map"), good);
    test_support::WriteText(HomePath("Scenarios/broken.map"), "4\nSize 60 40\nRegion x\n");
    std::filesystem::create_directories(HomePath("Elsewhere"));
    // This file holds a well-formed sub-map, so the expected complaint about the folder comes from
    // where it lies and not from what is in it.
    test_support::WriteText(HomePath("Elsewhere/Missing.map"), good);
    profile->SetInt("Options", "prompt", 0);
    Start("Scenarios/good.map");
    ASSERT_EQ(window->Sub().x, 10) << ErrorLog();
    const std::string caption = window->windowTitle().toStdString();
    const CharString name = window->Filename();
    // Each row gives the file chosen, the number of refusal boxes, a part of the box's text and
    // its caption. Cancel at the picker is no error, so its row expects no box.
    const struct {
        const char* chosen; // none: Cancel
        int boxes;
        const char* box;
        const char* caption;
    } cases[] = {
        {nullptr, 0, "", ""},
        {"Elsewhere/Missing.map", 1,
         "Elsewhere/Missing.map could not be opened.\nIt is not in the maps folder", "File Error"},
        {"Scenarios/good.map", 1, "it is a sub-map, which cannot be the base of a sub-map", "File Error"},
        {"Scenarios/broken.map", 1, "broken.map could not be read", "File Error"},
    };
    for (const bool changed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.chosen ? c.chosen : "Cancel") + (changed ? ", changed" : ""));
            window->SetModified(changed);
            if (changed)
                ui.AnswerBox(IDNO);
            if (c.chosen)
                ui.AnswerFile(HomePath(c.chosen));
            else
                ui.CancelFile();
            // When the document is changed, the save question comes first and counts as a box of
            // its own, so it is added to the starting point. For broken.map with changes the total
            // rises by two: one for the save question, passed over here, and one for the refusal,
            // which the loop below examines.
            const size_t asked = ui.Questions().size() + (changed ? 1 : 0);
            window->Commands().Execute(101);
            // No queued answer may be left over. A leftover would mean that the save question or
            // the picker did not come, and it would answer a question of the next round.
            EXPECT_TRUE(ui.Exhausted());
            ASSERT_EQ(ui.Questions().size(), asked + c.boxes);
            for (size_t i = asked; i < ui.Questions().size(); ++i) {
                EXPECT_EQ(ui.Questions()[i].caption, c.caption) << ui.Questions()[i].text;
                EXPECT_NE(ui.Questions()[i].text.find(c.box), std::string::npos) << ui.Questions()[i].text;
            }
            EXPECT_EQ(window->windowTitle().toStdString(), caption);
            EXPECT_EQ(window->Filename(), name);
            // Answering No at the save question lets the changes go only if New succeeds. As it
            // was refused, the changes are still in the window and the mark must stay on.
            EXPECT_EQ(window->IsModified(), changed);
            EXPECT_STREQ(window->Sub().baseName.c_str(), "Valcresse.map");
            EXPECT_EQ(window->Sub().x, 10);
            EXPECT_EQ(window->Engine().width, 60);
            EXPECT_EQ(window->View()->SubmapRect(), QRect(10, 4, 20, 12));
        }
    }
    // The last round leaves the document marked as changed. Saving it now without a picker must
    // give the original bytes, which shows that the refusals altered neither the name nor the
    // data.
    window->Commands().Execute(103);
    EXPECT_EQ(test_support::ReadText(HomePath("Scenarios/good.map")), good);
}

// A document without a base map is never saved: the file would name none, and no reader could use it.
// A file that names none, as older versions could write, is refused with one plain box.
TEST_F(QxsubWindowTest, ASubmapWithoutABaseMapIsNeitherSavedNorRead) {
    profile->SetInt("Options", "prompt", 0);
    Start();
    ASSERT_TRUE(window->Sub().baseName.IsBlank());
    window->SetModified(true);
    // Save and Save As must both stop before the file picker. The prompt is off in this test, so
    // the list of file requests starts empty and any entry would come from these commands.
    for (const int command : {103, 104}) {
        const size_t asked = ui.Questions().size();
        window->Commands().Execute(command);
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        EXPECT_NE(test_support::LastBox(ui).text.find("There is no sub-map to save"), std::string::npos);
        EXPECT_TRUE(ui.FileRequests().empty()) << "no file is asked for";
    }
    // The document is marked as changed, but without a base map it cannot be saved, so closing
    // goes through without a question; no answer is queued for one.
    EXPECT_TRUE(window->CanClose()) << "nothing to save, nothing asked";
    std::ostringstream out;
    // The refusal has to come before the first byte goes out, otherwise a caller would be left
    // with the beginning of a file. Hence both the result and the empty stream are checked.
    EXPECT_FALSE(window->WriteData(out));
    EXPECT_EQ(out.str(), "");

    // Each row fails for a different reason: no base name, a name with a folder in it, a base that
    // is not there, and a corner off the map. In the last, the base has 60 columns, 0 to 59, so
    // column 60 is the first one outside.
    const struct {
        const char* name;
        const char* content;
        const char* reason;
    } refused[] = {
        {"nobase.map", "0\n\n0 0 1 1\n", "it names no base map"},
        {"folder.map", "0\nScenarios\\Valcresse.map\n0 0 10 10\n",
         "its base map \"Scenarios\\Valcresse.map\" is not the name of a file in the maps folder"},
        {"lostbase.map", "0\nMissing.map\n0 0 10 10\n", "its base map Missing.map is not in the maps folder"},
        {"offmap.map", "0\nValcresse.map\n60 0 10 10\n",
         "the sub-map's corner 60,0 lies off its base map Valcresse.map, which is 60 x 40 hexes"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        test_support::WriteText(HomePath(std::string("Scenarios/") + c.name), c.content);
        ui.AnswerFile(HomePath(std::string("Scenarios/") + c.name));
        // Nothing in the test takes back the changed mark set above, yet the count may rise by one
        // only. The blank document brings no save question, so the single box is the refusal.
        const size_t asked = ui.Questions().size();
        window->Commands().Execute(102);
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
        EXPECT_NE(test_support::LastBox(ui).text.find(c.reason), std::string::npos)
            << test_support::LastBox(ui).text;
        EXPECT_NE(test_support::LastBox(ui).text.find(c.name), std::string::npos)
            << test_support::LastBox(ui).text;
        EXPECT_TRUE(window->Sub().baseName.IsBlank());
    }
}

TEST_F(QxsubWindowTest, ASubmapWhoseBaseNamesAFolderIsRefused) {
    // Here the file is named at start-up instead of at File > Open, and the reason is looked for
    // in the error log, whose wording differs from that of the box.
    test_support::WriteText(HomePath("Scenarios/folder.map"), "0\nScenarios\\Valcresse.map\n0 0 10 10\n");
    Start("Scenarios/folder.map");
    EXPECT_EQ(window->Engine().width, 1);
    EXPECT_TRUE(window->Filename().IsBlank());
    EXPECT_NE(ErrorLog().find("is not a map name"), std::string::npos) << ErrorLog();
    test_support::WriteText(HomePath("Scenarios/offmap.map"), "0\nValcresse.map\n60 0 10 10\n");
    window.reset();
    Start("Scenarios/offmap.map");
    EXPECT_EQ(window->Engine().width, 1);
    EXPECT_NE(ErrorLog().find("corner 60,0 lies off the map"), std::string::npos) << ErrorLog();
}

// A file Open refuses leaves the open sub-map, its name and the caption as they were, so that neither the
// caption nor a later Save names the refused file over an emptied document.
TEST_F(QxsubWindowTest, ARefusedOpenLeavesTheOpenSubmapItsNameAndCaption) {
    const std::string good = "0\nValcresse.map\n10 4 20 12\n";
    test_support::WriteText(HomePath("Scenarios/good.map"), good);
    Start("Scenarios/good.map");
    ASSERT_EQ(window->Sub().x, 10) << ErrorLog();
    const std::string caption = window->windowTitle().toStdString();
    const CharString name = window->Filename();
    ASSERT_EQ(caption, "Vellmar Submap Editor - good.map");
    const struct {
        const char* name;
        const char* content;
    } refused[] = {
        {"notes.map", "Dear designer,\nthis is a letter.\n"},
        {"offmap.map", "0\nValcresse.map\n60 0 10 10\n"},
        {"folder.map", "0\nScenarios\\Valcresse.map\n0 0 10 10\n"},
        {"nobase.map", "0\nMissing.map\n0 0 10 10\n"},
    };
    // From here on the window's caption is noted whenever a box opens. Comparing it only after the
    // command would miss a caption that changed for a while and was put back.
    ui.Watch(window.get());
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        test_support::WriteText(HomePath(std::string("Scenarios/") + c.name), c.content);
        ui.AnswerFile(HomePath(std::string("Scenarios/") + c.name));
        const size_t asked = ui.Questions().size();
        window->Commands().Execute(102);
        EXPECT_TRUE(ui.Exhausted());
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        EXPECT_NE(test_support::LastBox(ui).text.find(c.name), std::string::npos)
            << test_support::LastBox(ui).text;
        // The entry at the back belongs to the refusal box just shown. It must still name
        // good.map, so the caption may not switch to the new file before that file has been read.
        EXPECT_EQ(ui.SeenAtBoxes().back(), caption) << "the caption while the box was open";
        EXPECT_EQ(window->windowTitle().toStdString(), caption);
        EXPECT_EQ(window->Filename(), name);
        EXPECT_STREQ(window->Sub().baseName.c_str(), "Valcresse.map");
        EXPECT_EQ(window->Sub().x, 10);
        EXPECT_EQ(window->Engine().width, 60);
        EXPECT_EQ(window->View()->SubmapRect(), QRect(10, 4, 20, 12));
    }
    // The mark is set by hand so that there is something to save. Equal bytes in good.map then
    // show that both the document and the name it is saved under outlived the four refusals.
    window->SetModified(true);
    window->Commands().Execute(103);
    EXPECT_EQ(test_support::ReadText(HomePath("Scenarios/good.map")), good);
}

// A sub-map whose base map does not read (missing, damaged, itself a sub-map) is refused by File > Open in
// one box that names the sub-map, then the base map and why, as the game refuses it; the open sub-map,
// its name and the caption stay.
TEST_F(QxsubWindowTest, ASubmapWhoseBaseMapDoesNotReadIsRefusedInOneBoxThatNamesBoth) {
    test_support::WriteText(HomePath("Scenarios/good.map"), "0\nValcresse.map\n10 4 20 12\n");
    Start("Scenarios/good.map");
    ASSERT_EQ(window->Sub().x, 10) << ErrorLog();
    const std::string caption = window->windowTitle().toStdString();
    for (const test_support::SubmapBaseRefusal& c : qxsubtest::WrittenBaseRefusals(home)) {
        SCOPED_TRACE(c.what);
        // The sub-map's file name is the base's with Sub in front, so a base Old.map would go with
        // SubOld.map. The two names differ, which lets the box be checked for naming both.
        const std::string path = HomePath("Scenarios/Sub" + c.base);
        ui.AnswerFile(path);
        const size_t asked = ui.Questions().size();
        window->Commands().Execute(102);
        EXPECT_TRUE(ui.Exhausted());
        ASSERT_EQ(ui.Questions().size(), asked + 1) << test_support::LastBox(ui).text;
        // The whole text is compared, not a part of it, so a second reason or a repeated file name
        // would fail here. The full path appears because the file was chosen at the picker.
        EXPECT_EQ(test_support::LastBox(ui).text,
                  path + " could not be read.\n" + test_support::WithHome(c.said, home));
        EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
        EXPECT_EQ(window->windowTitle().toStdString(), caption);
        EXPECT_STREQ(window->Sub().baseName.c_str(), "Valcresse.map");
        EXPECT_EQ(window->Sub().x, 10);
        EXPECT_EQ(window->Engine().width, 60);
    }
}

// What the reading leaves out of a sub-map is told in one box as it opens, since a save would drop it.
TEST_F(QxsubWindowTest, WhatTheReadingLeavesOutIsToldInOneBoxWhenTheFileOpens) {
    test_support::WriteText(HomePath("Scenarios/lossy.map"), "0\nValcresse.map\n10 4 20 12\n1 1 0 0 0 Mill\n"
                                                             "1 1 0 0 0 Mill\nrubbish\n2 2 0 0 0 Farm\n");
    Start("Scenarios/lossy.map");
    ASSERT_EQ(window->Sub().x, 10) << ErrorLog();
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Questions()[0].caption, "File Message");
    EXPECT_EQ(ui.Questions()[0].text,
              "Some of lossy.map was left out when it was read:\n\n"
              "- The labels from line 6 on were left out: line 6 is not a label.\n"
              "- The label \"Mill\" was left out: the map holds the same label in the same place already.\n\n"
              "Saving writes the file without them.");
    // Of the three well-formed label lines one is left: the first Mill.
    EXPECT_EQ(ListCount(window->Sub().labels), 1);
}

TEST_F(QxsubWindowTest, CornerClicksMoveTheRectangleAndTheShading) {
    StartOnDemoMap();
    // The left click sets the upper left corner and the lower right one stays. Column 7 is odd and
    // becomes 6, so the width is 60 - 6 = 54 and the height 40 - 3 = 37. The status bar still
    // shows the hex that was clicked, (7, 3).
    Click(true, 7, 3);
    EXPECT_EQ(window->View()->SubmapRect(), QRect(6, 3, 54, 37));
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(window->StatusBar()->PaneText(1).toStdString(), "(7, 3)");
    // The right click sets the lower right corner, which belongs to the rectangle. Columns 6 to 20
    // make 15, shown as 16 because the width is odd; rows 3 to 18 make 16.
    Click(false, 20, 18);
    EXPECT_EQ(window->View()->SubmapRect(), QRect(6, 3, 16, 16)) << "an odd width shows as the game shows it";
    // Ctrl and Shift clicks act as plain ones.
    Click(true, 9, 5, Qt::ControlModifier);
    EXPECT_EQ(window->View()->SubmapRect().topLeft(), QPoint(8, 5));
    // Columns 8 to 21 make 14, which is even and stays as it is; rows 5 to 19 make 15, since the
    // height is not rounded.
    Click(false, 21, 19, Qt::ShiftModifier);
    EXPECT_EQ(window->View()->SubmapRect(), QRect(8, 5, 14, 15));
    // The even column is in the document itself, not only in the drawing, so it is also the one a
    // save writes.
    EXPECT_EQ(window->Sub().x, 8);
}

TEST_F(QxsubWindowTest, LabelClicksAddAndDeleteLabelsThroughTheDialog) {
    StartOnDemoMap();
    window->Commands().Execute(502);
    EXPECT_EQ(window->View()->LabelMode(), 1) << "labels shown in label mode";
    const int before = ListCount(window->Engine().labels);
    // Cancel adds nothing but keeps what was typed.
    AnswerLabel("Moulin Rouge", "2", 2, 1, IDCANCEL);
    ClickPixel(true, LabelPixel(30.5, 12.5));
    EXPECT_EQ(ListCount(window->Engine().labels), before);
    EXPECT_STREQ(window->Labels()->Kept().text.c_str(), "Moulin Rouge");
    EXPECT_EQ(window->Labels()->Kept().size, 2);
    EXPECT_EQ(window->Labels()->Kept().alignment, 2);
    EXPECT_EQ(window->Labels()->Kept().colour, 1);
    // This answer fills in nothing. The label added by the click therefore comes from the values
    // kept after the cancelled dialog above.
    ui.AnswerDialog(IDOK);
    ClickPixel(true, LabelPixel(30.5, 12.5));
    ASSERT_EQ(ListCount(window->Sub().labels), 1);
    // This refers to the label inside the list, so it may be used only while that label is there.
    // The checks on it stand before the right clicks that delete labels.
    const MapLabel& added = window->Sub().labels.head->value;
    EXPECT_STREQ(added.text.c_str(), "Moulin Rouge");
    // A click lands on a whole pixel, so the position converted back to map units can differ a
    // little from the one asked for.
    EXPECT_NEAR(added.x, 30.5, 0.1);
    EXPECT_NEAR(added.y, 12.5, 0.1);
    EXPECT_EQ(added.size, 2);
    // The right click deletes the nearest label; its values come into the dialog.
    ClickPixel(false, LabelPixel(21.6, 25.1));
    EXPECT_STREQ(window->Labels()->Kept().text.c_str(), "Sucrerie");
    EXPECT_EQ(window->Labels()->Kept().size, 0);
    // Deleting a label of the base map makes the sub-map's list longer, from 1 to 2. The base
    // map's file is not the sub-map's to change, so the deletion is kept as an entry of its own.
    ASSERT_EQ(ListCount(window->Sub().labels), 2);
    EXPECT_EQ(window->Sub().labels.head->value.text.Length(), 0) << "the mark of a base label";
    ClickPixel(false, LabelPixel(30.5, 12.5));
    EXPECT_EQ(ListCount(window->Sub().labels), 1) << "the added label simply goes";
    // The shown labels went up by one with the added label, down by one with Sucrerie and down by
    // one again when the added label was deleted, which leaves one fewer than at the start.
    EXPECT_EQ(ListCount(window->Engine().labels), before - 1);
}

TEST_F(QxsubWindowTest, TheDialogHoldsItsValuesToTheirLimits) {
    StartOnDemoMap();
    window->Commands().Execute(1401);
    EXPECT_EQ(window->CurrentMode(), MainWindow::LabelMode);
    const QString longText(100, 'x');
    // Both values are past their limits: 100 letters are cut to 79, and size 7 comes down to 3.
    AnswerLabel(longText, "7", 1, 2);
    ClickPixel(true, LabelPixel(30.5, 12.5));
    EXPECT_EQ(window->Labels()->Kept().text.Length(), 79);
    EXPECT_EQ(window->Labels()->Kept().size, 3);
    // A size that is not a number counts as 0. The dialog ends with Cancel here, so the limits
    // apply to the kept values too and not just to labels that are added.
    AnswerLabel("Mot", "grand", 0, 0, IDCANCEL);
    ClickPixel(true, LabelPixel(31.5, 12.5));
    EXPECT_EQ(window->Labels()->Kept().size, 0);
    // Opening shows the kept values; the up-down steps the size.
    ui.AnswerDialog([](QDialog& shown) {
        auto& dialog = static_cast<LabelDialog&>(shown);
        EXPECT_EQ(dialog.TextEdit()->text().toStdString(), "Mot");
        EXPECT_EQ(dialog.SizeEdit()->text().toStdString(), "0");
        EXPECT_TRUE(dialog.AlignmentButton(0)->isChecked());
        EXPECT_EQ(dialog.SizeUpDown()->maximum(), 3);
        // The up-down must write its value into the edit field, and the 2 must also be kept after
        // the Cancel that follows.
        dialog.SizeUpDown()->setValue(2);
        EXPECT_EQ(dialog.SizeEdit()->text().toStdString(), "2");
        return IDCANCEL;
    });
    ClickPixel(true, LabelPixel(31.5, 12.5));
    EXPECT_EQ(window->Labels()->Kept().size, 2);
    // A label without text is not added: read back, it would remove a base map's label.
    AnswerLabel("", "1", 0, 0);
    // The dialog ends with OK this time, so if the count stays the same it is the empty text that
    // stopped the label and not a cancel.
    const int before = ListCount(window->Sub().labels);
    ClickPixel(true, LabelPixel(32.5, 12.5));
    EXPECT_EQ(ListCount(window->Sub().labels), before);
}

TEST_F(QxsubWindowTest, ZoomFollowsTheChainWithoutTheMagnifiedView) {
    StartOnDemoMap();
    window->Commands().Execute(903);
    EXPECT_EQ(window->View()->ViewMode(), 1);
    window->Commands().Execute(1501);
    EXPECT_EQ(window->View()->ViewMode(), 3) << "2D normal zooms in to 3D zoom-out";
    // One zoom-in led from mode 1 to mode 3. Two more must end at mode 4 and not go on to the
    // magnified view.
    window->Commands().Execute(1501);
    window->Commands().Execute(1501);
    EXPECT_EQ(window->View()->ViewMode(), 4);
    window->Commands().Execute(904);
    EXPECT_EQ(window->View()->ViewMode(), 0);
    window->Commands().Execute(1502);
    EXPECT_EQ(window->View()->ViewMode(), 0) << "2D zoom-out zooms out no further";
    EXPECT_TRUE(window->Commands().TranslateKey(QKeySequence(Qt::Key_4)));
    EXPECT_EQ(window->View()->ViewMode(), 4);
    EXPECT_TRUE(window->Commands().TranslateKey(QKeySequence(Qt::Key_3)));
    EXPECT_EQ(window->View()->ViewMode(), 3);
    // The menu's check mark is brought up to date before it is read. The view is in mode 3 at this
    // point, set by the key just above, and 906 is the command that must show it.
    window->Commands().Update(906);
    EXPECT_TRUE(window->Commands().Action(906)->isChecked());
    EXPECT_FALSE(window->Commands().Action(905)->isChecked());
}

TEST_F(QxsubWindowTest, OptionsAreKeptInTheProfile) {
    // The options go into the profile before the window exists, because the window takes them from
    // there as it starts.
    profile->SetInt("Options", "blink", 0);
    profile->SetInt("Options", "auto", 1);
    StartOnDemoMap();
    EXPECT_FALSE(window->View()->ShowsBlink());
    EXPECT_TRUE(window->View()->IsAutoScroll());
    EXPECT_TRUE(window->View()->ShowsHexOutlines());
    window->Commands().Execute(1002);
    window->Commands().Execute(1001);
    // The mark is cleared before the window goes, so that unsaved changes can play no part in
    // closing it.
    window->SetModified(false);
    window.reset();
    // The default passed to each read is 1, so a result of 0 can only come from a stored value.
    // The two commands above turned off outlines and prompt; blink was 0 from the start and must
    // not be overwritten on the way out.
    EXPECT_EQ(profile->GetInt("Options", "outlines", 1), 0);
    EXPECT_EQ(profile->GetInt("Options", "prompt", 1), 0);
    EXPECT_EQ(profile->GetInt("Options", "blink", 1), 0);
}

TEST_F(QxsubWindowTest, HelpOpensTheManualAndTheDialogsHelpItsPage) {
    std::filesystem::create_directories(HomePath("Manuals"));
    // An empty file is enough here: the hook set below stands in for the viewer and notes what
    // would be opened, without reading it.
    test_support::WriteText(HomePath("Manuals/qxsub.pdf"), "");
    std::vector<std::string> opened;
    qx::SetOpenDocumentHook([&](const std::string& path, const std::string& destination) {
        opened.push_back(path + "#" + destination);
        return true;
    });
    StartOnDemoMap();
    EXPECT_TRUE(window->Commands().TranslateKey(QKeySequence(Qt::Key_F1)));
    window->Commands().Execute(502);
    ui.AnswerDialog([](QDialog& dialog) {
        // Control 9 is the dialog's Help button. It is clicked by name through Qt's meta-object,
        // which needs no knowledge of the control's class, and the dialog is cancelled only
        // afterwards, so the help opens from within it.
        static_cast<CSmartDialog&>(dialog).Control(9)->metaObject()->invokeMethod(
            static_cast<CSmartDialog&>(dialog).Control(9), "click");
        return IDCANCEL;
    });
    ClickPixel(true, LabelPixel(30.5, 12.5));
    // The hook holds a reference to the local list of opened documents, so it has to be removed
    // before this test ends; a later call would write to a list that is gone.
    qx::SetOpenDocumentHook(nullptr);
    // F1 opens the manual without a destination, hence nothing after the #. The dialog's help adds
    // its caption as the place to jump to.
    EXPECT_EQ(opened, (std::vector<std::string>{home + "/Manuals/qxsub.pdf#",
                                                home + "/Manuals/qxsub.pdf#Label Dialog"}));
}

TEST(SubmapHelpCaptions, EveryDialogWithHelpIsListed) {
    std::set<std::string> seen;
    // insert reports false for a caption already in the set, so a caption listed twice fails here
    // under its own name.
    for (const char* caption : qxsub::helpcaptions::Captions)
        EXPECT_TRUE(seen.insert(caption).second) << caption;
    EXPECT_TRUE(seen.count(LabelDialog::Caption));
}

#ifdef QX_MANUALS
// The help of a dialog jumps to a place named like its caption, so a caption with no such place in
// the manual would lead nowhere. This test is built only where QX_MANUALS gives the folder of the
// finished manuals.
TEST(BuiltManuals, TheSubmapEditorsManualNamesAPlaceForEveryHelpCaption) {
    const auto destinations =
        pdfdests::ReadDestinations(test_support::ReadText(std::string(QX_MANUALS) + "/qxsub.pdf"));
    for (const char* caption : qxsub::helpcaptions::Captions)
        EXPECT_TRUE(destinations.count(caption)) << caption;
    EXPECT_TRUE(destinations.count("Maps Folder"));
}
#endif

// These tests take the home folder but no ready window, because the application object creates its
// own in InitInstance.
class QxsubApplicationTest : public edittest::HomeFixture {};

TEST_F(QxsubApplicationTest, StartUpReadsTheSwitchesOpensItsLogAndTheNamedFile) {
    qxsub::Application application;
    // The file on the command line is a full map, so start-up asks whether to create a new
    // sub-map. The OK must be waiting before InitInstance runs.
    ui.AnswerBox(IDOK);
    ASSERT_TRUE(application.InitInstance("-L3 Scenarios/Valcresse.map"));
    edittest::Settle();
    EXPECT_EQ(qx::_loglevel, 3);
    EXPECT_EQ(application.Start().file, "Scenarios/Valcresse.map");
    ASSERT_NE(application.Window(), nullptr);
    EXPECT_EQ(application.Window()->Engine().width, 60);
    // The log is read from its file while the application is still running, so lines still held in
    // memory have to be written out first.
    qx::FlushLogFiles();
    const std::string log = test_support::ReadText(HomePath("Logs/qxsub.log"));
    EXPECT_NE(log.find("startup"), std::string::npos);
    EXPECT_NE(log.find("command line parameters: -L3 Scenarios/Valcresse.map"), std::string::npos);
    EXPECT_NE(log.find("idx is 0"), std::string::npos);
    application.Window()->SetModified(false);
    EXPECT_EQ(application.ExitInstance(), 0);
    // The log level is global and was raised to 3 by the -L3 switch. Without this line the tests
    // that run later in the same process would inherit it.
    qx::_loglevel = 0;
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // line begins and leaves the version itself open.
    EXPECT_EQ(qxsub::Application::VersionLine().rfind("Vellmar Submap Editor Version ", 0), 0u);
}

// A file named on the command line that cannot be opened is named in one plain box with why, and nothing
// is opened; the caption names the editor alone, while the box is open and after it.
TEST_F(QxsubApplicationTest, ACommandLineFileThatCannotBeOpenedIsNamedInABox) {
    test_support::WriteText(HomePath("Scenarios/Damaged.map"), "4\nSize 60 40\nRegion x\n");
    test_support::WriteText(HomePath("Scenarios/Offmap.map"), "0\nValcresse.map\n60 0 10 10\n");
    // The three files fail at different points: one does not exist, one is damaged as a map, and
    // one is a readable sub-map whose corner lies off its base. The first must be told as not
    // opened, the other two as not read.
    const struct {
        const char* file;
        const char* box; // how the box begins
    } cases[] = {
        {"Scenarios/Missing.map",
         "Scenarios/Missing.map could not be opened.\nThere is no file of that name."},
        {"Scenarios/Damaged.map", "Scenarios/Damaged.map could not be read.\n"},
        {"Scenarios/Offmap.map", "Scenarios/Offmap.map could not be read.\nAt or before line "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new application for each file keeps one refusal from affecting the next. The window
        // pointer below belongs to it and is used only before ExitInstance.
        qxsub::Application started;
        qxsub::MainWindow* window =
            edittest::StartOnRefusedFile(started, ui, c.file, c.box, "Vellmar Submap Editor");
        ASSERT_NE(window, nullptr) << ErrorLog();
        EXPECT_EQ(window->Engine().width, 1);
        started.ExitInstance();
    }
    // A sub-map whose base map does not read: the one box names both, as File > Open's does.
    for (const test_support::SubmapBaseRefusal& c : qxsubtest::WrittenBaseRefusals(home)) {
        SCOPED_TRACE(c.what);
        const std::string file = "Scenarios/Sub" + c.base;
        // The box repeats the file as it was given on the command line, relative to the home
        // folder, where the box of File > Open shows the full path from the picker.
        const std::string box = file + " could not be read.\n" + test_support::WithHome(c.said, home);
        qxsub::Application started;
        qxsub::MainWindow* window =
            edittest::StartOnRefusedFile(started, ui, file.c_str(), box.c_str(), "Vellmar Submap Editor");
        ASSERT_NE(window, nullptr) << ErrorLog();
        // The start helper is given the text as the beginning of the box; this compares all of it,
        // so nothing may follow the reason.
        EXPECT_EQ(test_support::LastBox(ui).text, box);
        EXPECT_EQ(window->Engine().width, 1);
        started.ExitInstance();
    }
}

} // namespace
