// A designer's whole way: the demo map opened in the submap editor, the corners set, labels added and
// deleted, the sub-map saved as cut.map; the scenario editor converts the demo scenario to it; the game's
// engine plays the result two turns with the A/I on both sides.
#include "HeadlessAI.h"
#include "LastBox.h"
#include "QxsubTestSupport.h"
#include "qxsub/LabelDialog.h"
#include "qxsub/MainWindow.h"

#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using qxsub::LabelDialog;

bool HasLabel(const List<MapLabel>& labels, const char* text) {
    for (const ListNode<MapLabel>* node = labels.head; node; node = node->next)
        if (node->value.text == text)
            return true;
    return false;
}

class EndToEndTest : public qxsubtest::WindowFixture {
protected:
    void AddLabelAt(double x, double y, const char* text) {
        ui.AnswerDialog([text](QDialog& shown) {
            auto& dialog = static_cast<LabelDialog&>(shown);
            dialog.TextEdit()->setText(text);
            dialog.SizeEdit()->setText("1");
            dialog.AlignmentButton(1)->setChecked(true);
            dialog.ColourButton(0)->setChecked(true);
            return IDOK;
        });
        ClickPixel(true, LabelPixel(x, y));
    }
};

TEST_F(EndToEndTest, ASubmapCutInQxsubCarriesAConvertedScenarioThroughTwoTurns) {
    // ---- qxsub ----
    StartOnDemoMap();
    window->Commands().Execute(501);
    Click(true, 11, 4); // an odd column: the corner takes column 10
    Click(false, 49, 35);
    ASSERT_EQ(window->View()->SubmapRect(), QRect(10, 4, 40, 32));
    window->Commands().Execute(502);
    AddLabelAt(30.5, 12.5, "Pont de Valcresse");
    AddLabelAt(35.5, 20.5, "Gue");
    ClickPixel(false, LabelPixel(21.5, 25.2)); // Sucrerie, a label of the base map
    ClickPixel(false, LabelPixel(35.5, 20.5)); // Gue, added here
    ASSERT_EQ(ListCount(window->Sub().labels), 2);
    ui.AnswerFile(HomePath("Scenarios/cut.map"));
    window->Commands().Execute(104);
    ASSERT_FALSE(window->IsModified()) << ErrorLog();
    const std::string cut = test_support::ReadText(HomePath("Scenarios/cut.map"));
    EXPECT_EQ(cut.substr(0, cut.find('\n', cut.find('\n', 2) + 1) + 1), "0\nValcresse.map\n10 4 40 32\n");
    EXPECT_NE(cut.find(" Pont de Valcresse\n"), std::string::npos) << cut;
    EXPECT_EQ(cut.find("Gue"), std::string::npos) << cut;
    // What the editor shows inside the rectangle is what the game reads.
    const std::unique_ptr<Map> game = qxsubtest::GameMap(cut);
    ASSERT_TRUE(game) << ErrorLog();
    EXPECT_TRUE(qxsubtest::SameLabels(qxsubtest::Sorted(game->labels),
                                      qxsubtest::ShownInside(window->Engine(), 10, 4, 40, 32)));
    // Reopened, the deleted base label stays gone.
    window.reset();
    Start("Scenarios/cut.map");
    ASSERT_EQ(window->Sub().x, 10) << ErrorLog();
    EXPECT_FALSE(HasLabel(window->Engine().labels, "Sucrerie"));
    EXPECT_TRUE(HasLabel(window->Engine().labels, "Pont de Valcresse"));
    EXPECT_FALSE(window->IsModified());
    window.reset();

    // ---- qxedit: Scenario, Convert to Sub-Scenario ----
    auto editor = std::make_unique<edit::MainWindow>(edittest::DemoScenario);
    editor->resize(1100, 800);
    editor->show();
    edittest::Settle();
    ASSERT_EQ(editor->Title(), "Valcresse.scn") << ErrorLog();
    ui.AnswerFile(HomePath("Scenarios/cut.map"));
    ui.AnswerFile(HomePath("Scenarios/cut.scn"));
    editor->Commands().Execute(204);
    ASSERT_EQ(editor->Title(), "cut.scn") << ErrorLog();
    EXPECT_EQ(editor->Engine().mapFile, "Scenarios\\cut.map");
    EXPECT_EQ(editor->Engine().width, 40);
    EXPECT_EQ(editor->Engine().height, 32);
    EXPECT_TRUE(HasLabel(editor->Engine().labels, "Pont de Valcresse"));
    EXPECT_FALSE(HasLabel(editor->Engine().labels, "Sucrerie"));
    editor->SetModified(false);
    editor.reset();

    // ---- the game: two turns, the A/I on both sides ----
    const std::string scenario = test_support::ReadText(HomePath("Scenarios/cut.scn"));
    ASSERT_NE(scenario.find("\ncut.map\n"), std::string::npos);
    test_support::HeadlessRun run;
    run.turns = 2;
    const test_support::HeadlessRecord record = test_support::PlayHeadless(scenario, run);
    ASSERT_TRUE(record.opened) << ErrorLog();
    EXPECT_EQ(record.capHits, 0);
    EXPECT_GE(record.phases, 2);
    EXPECT_FALSE(record.steps.empty()) << "the A/I acted";
}

// A designer who cancels at any question of Open or New keeps the sub-map in the window as it was: its
// labels, rectangle, name, caption, folder and changed mark (on when the changes were let go at the
// save question, off when they were saved there); Save then writes it with the same bytes.
TEST_F(EndToEndTest, CancelAtEveryQuestionOfOpenAndNewKeepsTheSubmap) {
    struct Case {
        const char* what;
        int command;          // 101 New, 102 Open
        int saveAnswer;       // to "Do you want to save the current file?"; 0: the sub-map is unchanged
        const char* chosen;   // the file chosen at the picker; none: Cancel there
        bool fullMapQuestion; // "Map file is a full data map. ..." comes, and is cancelled
    };
    const Case cases[] = {
        {"Open: Cancel at the save question", 102, IDCANCEL, nullptr, false},
        {"Open: No, then Cancel at the picker", 102, IDNO, nullptr, false},
        {"Open: unchanged, Cancel at the picker", 102, 0, nullptr, false},
        {"Open: No, a full map, Cancel at its question", 102, IDNO, "Scenarios/Valcresse.map", true},
        {"Open: unchanged, a full map, Cancel at its question", 102, 0, "Scenarios/Valcresse.map", true},
        {"Open: Yes, a full map, Cancel at its question", 102, IDYES, "Scenarios/Valcresse.map", true},
        {"New: Cancel at the save question", 101, IDCANCEL, nullptr, false},
        {"New: No, then Cancel at the picker", 101, IDNO, nullptr, false},
        {"New: unchanged, Cancel at the picker", 101, 0, nullptr, false},
        {"New: Yes, then Cancel at the picker", 101, IDYES, nullptr, false},
    };
    const std::string path = HomePath("Scenarios/good.map");
    test_support::WriteText(path, "0\nValcresse.map\n10 4 20 12\n");
    profile->SetInt("Options", "prompt", 0);
    Start("Scenarios/good.map");
    ASSERT_EQ(window->Sub().x, 10) << ErrorLog();
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.saveAnswer != 0) {
            const std::string text = "Mill " + std::to_string(++added);
            window->AddLabel(MapLabel(12 + added, 6, 1, 1, 0, text.c_str()));
            ASSERT_TRUE(window->IsModified());
        }
        std::ostringstream before;
        ASSERT_TRUE(window->WriteData(before));
        const std::vector<MapLabel> labels = qxsubtest::Sorted(window->Engine().labels);
        const QString caption = window->windowTitle();
        const CharString name = window->Filename();
        const CharString windowFolder = window->Folder();

        if (c.saveAnswer != 0)
            ui.AnswerBox(c.saveAnswer);
        if (c.saveAnswer != IDCANCEL) {
            if (c.chosen)
                ui.AnswerFile(HomePath(c.chosen));
            else
                ui.CancelFile();
            if (c.fullMapQuestion)
                ui.AnswerBox(IDCANCEL);
        }
        window->Commands().Execute(c.command);
        EXPECT_TRUE(ui.Exhausted());

        EXPECT_TRUE(qxsubtest::SameLabels(qxsubtest::Sorted(window->Engine().labels), labels));
        EXPECT_EQ(window->View()->SubmapRect(), QRect(10, 4, 20, 12));
        EXPECT_STREQ(window->Sub().baseName.c_str(), "Valcresse.map");
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_EQ(window->Filename(), name);
        EXPECT_EQ(window->Folder(), windowFolder);
        EXPECT_EQ(window->IsModified(), c.saveAnswer == IDNO || c.saveAnswer == IDCANCEL);
        const size_t asked = ui.Questions().size();
        window->Commands().Execute(103);
        EXPECT_EQ(ui.Questions().size(), asked) << test_support::LastBox(ui).text;
        EXPECT_FALSE(window->IsModified());
        EXPECT_EQ(test_support::ReadText(path), before.str());
    }
}

} // namespace
