/*
 * Drives the scenario header dialog with scripted input and checks the header it gives back. A
 * test builds a sample header, passes it to a helper that queues a script, shows the dialog
 * modally and copies out the resulting header, then compares fields, the return code and the
 * message boxes shown. Two rules run through the cases: values left alone come back exactly as
 * read, while edited ones must pass their field's limits. A refused OK is seen as IDCANCEL
 * together with a box that gives the reason.
 */
#include "HeaderDialog.h"

#include "EditTestSupport.h"
#include "LastBox.h"
#include "MessageBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using edit::HeaderDialog;

namespace {

// Control ids, passed to List(). The tests also use bare numbers: through List(), 105 is the hour;
// through Edit(), 101 is the title, 107 the turns, 109 the maximum visibility, 114 and 115 the
// supply of sides 0 and 1, and 116 the Major Defeat level.
constexpr int YearId = 102;
constexpr int MonthId = 103;
constexpr int DayId = 104;
constexpr int ConditionId = 111;
constexpr int WorstId = 112;
constexpr int BestId = 113;

class HeaderDialogTest : public edittest::HomeFixture {
protected:
    // The values must agree with each other, since tests that expect IDOK start from them: best 1,
    // current 2, worst 3, and visibility 5 between 1 and 9. The A/I file main.ai has to exist in
    // the home's Data folder, because OK checks it even when nobody touches it.
    static ScenarioHeader Sample(const Date& date) {
        ScenarioHeader header;
        header.title = "Old title";
        header.start = Phase(1, MovementPhase, date);
        header.start.lastTurn = 12;
        header.visibility = 5;
        header.visibilityMin = 1;
        header.visibilityMax = 9;
        header.condition = 2;
        header.bestCondition = 1;
        header.worstCondition = 3;
        header.aiFile = "main.ai";
        return header;
    }

    // Runs the dialog of the running title over the header; the script fills its controls.
    int Run(const ScenarioHeader& header, const std::function<void(HeaderDialog&)>& act, ScenarioHeader& out,
            int code = IDOK) {
        HeaderDialog dialog(HeaderDialog::FormOfTitle(), header, nullptr);
        // The script must be queued before DoModal, which returns only once the dialog is
        // answered. Capturing act by reference is fine for the same reason, and the downcast holds
        // because the dialog shown is the HeaderDialog built above.
        ui.AnswerDialog([&act, code](QDialog& shown) {
            act(static_cast<HeaderDialog&>(shown));
            return code;
        });
        const int result = dialog.DoModal();
        // Written only after the dialog has ended, and whatever the result, so a caller can
        // inspect the header after a refusal and may pass one object as both header and out.
        out = dialog.Header();
        return result;
    }

    static void Choose(HeaderDialog& dialog, int id, int index) {
        QComboBox* list = dialog.List(id);
        list->setCurrentIndex(index);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the
        // signal is sent by hand to imitate a real choice.
        emit list->activated(index);
    }
};

// One choice in one list, followed by the three values expected in the header afterwards. The list
// index is the condition number itself.
struct OrderCase {
    int list;
    int chosen;
    int current;
    int best;
    int worst;
};

// The value just chosen wins and the others move only as far as the order needs. Choosing best 3
// lifts current from 2 to 3 and leaves worst at 3; choosing worst 0 pulls both current and best
// down to 0; choosing best 0 moves nothing else, as 0, 2, 3 is already in order.
TEST_F(HeaderDialogTest, ChoosingAConditionKeepsBestCurrentWorstInOrder) {
    // From current 2, best 1, worst 3 (higher numbers are worse ground).
    const OrderCase cases[] = {
        {ConditionId, 0, 0, 0, 3}, {ConditionId, 4, 4, 1, 4}, {ConditionId, 2, 2, 1, 3},
        {BestId, 3, 3, 3, 3},      {BestId, 4, 4, 4, 4},      {BestId, 0, 2, 0, 3},
        {WorstId, 0, 0, 0, 0},     {WorstId, 2, 2, 1, 2},     {WorstId, 4, 2, 1, 4},
    };
    // Every case gets a new sample and a new dialog, so no choice carries over into the next.
    for (const OrderCase& c : cases) {
        ScenarioHeader out;
        ASSERT_EQ(IDOK, Run(
                            Sample(Date(1914, 9, 22, 6)),
                            [&c](HeaderDialog& d) { Choose(d, c.list, c.chosen); }, out));
        EXPECT_EQ(c.current, out.condition) << c.list << " " << c.chosen;
        EXPECT_EQ(c.best, out.bestCondition) << c.list << " " << c.chosen;
        EXPECT_EQ(c.worst, out.worstCondition) << c.list << " " << c.chosen;
    }
}

TEST_F(HeaderDialogTest, AYearOutsideTheTitleIsKeptAndTheDaysFollowTheMonth) {
    ScenarioHeader out;
    int years = 0;
    ASSERT_EQ(IDOK, Run(
                        Sample(Date(1920, 1, 31, 8)),
                        [&years](HeaderDialog& d) {
                            years = d.List(YearId)->count();
                            EXPECT_EQ("1920", d.List(YearId)->currentText().toStdString());
                            EXPECT_EQ(31, d.List(DayId)->count());
                            d.List(MonthId)->setCurrentIndex(1); // February
                        },
                        out));
    EXPECT_EQ(6, years); // 1914 to 1918, and the scenario's own year
    EXPECT_EQ(1920, out.start.year);
    EXPECT_EQ(2, out.start.month);
    EXPECT_EQ(28, out.start.day);
    // Only the month was changed, so the hour and the other parts of the phase must survive the
    // new date.
    EXPECT_EQ(8, out.start.hour);
    EXPECT_EQ(1, out.start.side);
    EXPECT_EQ(1, out.start.turn);
    EXPECT_EQ(12, out.start.lastTurn);
}

// The list offers the month's days; a date of the file that it cannot show stays as the file holds it
// until the designer changes the date.
TEST_F(HeaderDialogTest, ADayPastTheMonthsEndIsNotOffered) {
    ScenarioHeader out;
    ASSERT_EQ(IDOK, Run(
                        Sample(Date(1915, 2, 31, 0)),
                        [](HeaderDialog& d) {
                            EXPECT_EQ(28, d.List(DayId)->count());
                            EXPECT_EQ("28", d.List(DayId)->currentText().toStdString());
                        },
                        out));
    EXPECT_EQ(31, out.start.day) << "unchanged, as read";
    ASSERT_EQ(IDOK, Run(
                        Sample(Date(1915, 2, 31, 0)),
                        [](HeaderDialog& d) { d.List(105)->setCurrentIndex(6); }, out));
    EXPECT_EQ(28, out.start.day) << "a date changed takes a day the month has";
    EXPECT_EQ(6, out.start.hour);
}

// OK without a change gives back every value as the scenario holds it: a title longer than the dialog's
// limit and a number its field would refuse included. A title the designer edits is held to the limit.
TEST_F(HeaderDialogTest, UnchangedFieldsComeBackAsReadAndAnEditedTitleIsHeldToTheLimit) {
    ScenarioHeader read = Sample(Date(1915, 2, 31, 0));
    read.title = std::string(300, 'T').c_str();
    // Turns typed by hand must be at least 1, so 0 can only survive if unchanged fields skip the
    // check.
    read.start.lastTurn = 0;
    read.victoryLevels[2] = -7;
    ScenarioHeader out;
    ASSERT_EQ(IDOK, Run(
                        read, [](HeaderDialog&) {}, out));
    EXPECT_EQ(std::string(out.title.c_str()), std::string(300, 'T'));
    EXPECT_EQ(0, out.start.lastTurn);
    EXPECT_EQ(31, out.start.day);
    EXPECT_EQ(-7, out.victoryLevels[2]);

    struct Case {
        int letters;
        bool accepted;
    };
    // 255 and 256 sit on either side of the limit; 301 is also longer than the title that was
    // read. The header still holds day 31 and 0 turns, so accepting 255 letters also shows that
    // editing one field does not bring the untouched ones under their limits.
    for (const Case& c : {Case{256, false}, Case{301, false}, Case{255, true}}) {
        SCOPED_TRACE(c.letters);
        // Boxes pile up over the whole test, so the count is taken before each run to prove that a
        // refusal adds exactly one and an accepted title none.
        const size_t boxes = ui.Questions().size();
        const int result = Run(
            read, [&c](HeaderDialog& d) { d.Edit(101)->setText(QString(c.letters, 'E')); }, out);
        if (c.accepted) {
            EXPECT_EQ(IDOK, result);
            EXPECT_EQ(std::string(out.title.c_str()), std::string(c.letters, 'E'));
            EXPECT_EQ(ui.Questions().size(), boxes);
        } else {
            EXPECT_EQ(IDCANCEL, result);
            ASSERT_EQ(ui.Questions().size(), boxes + 1);
            EXPECT_EQ(test_support::LastBox(ui).text,
                      "The title has " + std::to_string(c.letters) + " letters: a title holds at most 255.");
        }
    }
    // A field edited back to what it showed is unchanged.
    ASSERT_EQ(IDOK, Run(
                        read,
                        [](HeaderDialog& d) {
                            // What counts is the text at OK compared with the text first shown. If
                            // any edit marked the field as changed, the final 0 would be refused
                            // as below 1.
                            d.Edit(107)->setText("5");
                            d.Edit(107)->setText("0");
                        },
                        out));
    EXPECT_EQ(0, out.start.lastTurn);
}

TEST_F(HeaderDialogTest, ValuesTheReaderRefusesKeepTheDialogOpen) {
    ScenarioHeader out;
    // The script answers IDOK here; the IDCANCEL that comes back is how a refused OK appears to
    // the caller.
    const int result = Run(
        Sample(Date(1914, 9, 22, 6)), [](HeaderDialog& d) { d.Edit(109)->setText("120"); }, out);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_TRUE(Asked("Maximum visibility must lie between 0 and 99"));
    EXPECT_EQ(IDCANCEL,
              Run(
                  Sample(Date(1914, 9, 22, 6)), [](HeaderDialog& d) { d.Edit(107)->setText("0"); }, out));
    // The expected text stops before the upper bound, so this check does not depend on that
    // number.
    EXPECT_TRUE(Asked("Turns must lie between 1 and"));
}

// A refusal says which of two like fields and which file it means, and with no A/I file named yet the
// "..." button opens the folder where the A/I files are.
TEST_F(HeaderDialogTest, RefusalsNameTheSideAndTheAIFile) {
    ScenarioHeader out;
    // The what text only labels a failure; edit is the id of the field that receives text, and box
    // is the full message expected.
    struct Case {
        const char* what;
        int edit;
        std::string text;
        std::string box;
    };
    // Two kinds of refusal, one per side: 2000000 is a number beyond the range, while x is no
    // number at all. The side's name in the message tells the two supply fields apart.
    const Case cases[] = {
        {"supply of side 0", 114, "2000000",
         std::string("Supply level of ") + SideName(0) + " must lie between -1000000 and 1000000"},
        {"supply of side 1", 115, "x",
         std::string("Supply level of ") + SideName(1) + " is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IDCANCEL, Run(
                                Sample(Date(1914, 9, 22, 6)),
                                [&c](HeaderDialog& d) { d.Edit(c.edit)->setText(c.text.c_str()); }, out));
        ASSERT_FALSE(ui.Questions().empty());
        EXPECT_EQ(test_support::LastBox(ui).text, c.box);
    }

    ScenarioHeader unnamed = Sample(Date(1914, 9, 22, 6));
    // Unlike the title and the numbers, the A/I file is checked on OK even when it was not edited,
    // and an empty name and a missing file get different messages.
    unnamed.aiFile = "";
    EXPECT_EQ(IDCANCEL, Run(
                            unnamed, [](HeaderDialog&) {}, out));
    EXPECT_TRUE(Asked("AI File is empty: choose a file of the folder Data"));
    unnamed.aiFile = "missing.ai";
    EXPECT_EQ(IDCANCEL, Run(
                            unnamed, [](HeaderDialog&) {}, out));
    EXPECT_TRUE(Asked("AI File missing.ai not found in Data"));

    unnamed.aiFile = "";
    ui.CancelFile();
    // The dialog is left with IDCANCEL because an empty A/I name would make OK fail; only the
    // proposed path matters here.
    Run(
        unnamed, [](HeaderDialog& d) { d.OnBrowseAIFile(); }, out, IDCANCEL);
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    const std::string proposed = ui.FileRequests()[0].initialName;
    // Just the end of the path is compared, since what precedes it depends on where the test's
    // home folder lies.
    EXPECT_EQ(proposed.substr(proposed.size() - std::string("/Data/*.ai").size()), "/Data/*.ai") << proposed;
}

// Text that is not a number is refused by its field rather than read as 0.
TEST_F(HeaderDialogTest, NonNumericTextIsRefusedByItsField) {
    ScenarioHeader out;
    ScenarioHeader sample = Sample(Date(1914, 9, 22, 6));
    // A value other than 0 is needed to tell a kept level from text wrongly read as 0.
    sample.victoryLevels[0] = 40;
    EXPECT_EQ(IDCANCEL, Run(
                            sample,
                            [](HeaderDialog& d) {
                                d.Edit(116)->setText("many");
                                d.Edit(101)->setText("New title");
                            },
                            out));
    EXPECT_TRUE(Asked("Major Defeat is not a whole number"));
    EXPECT_EQ(40, out.victoryLevels[0]) << "the header keeps its value";
}

TEST_F(HeaderDialogTest, TheAIFileIsChosenInTheDataFolderByItsBareName) {
    // A second file in Data makes the choice differ from the sample's main.ai and still pass the
    // check that the file exists.
    std::filesystem::copy_file(home + "/Data/main.ai", home + "/Data/other.ai");
    ScenarioHeader out;
    ui.AnswerFile(home + "/Data/other.ai");
    ASSERT_EQ(IDOK, Run(
                        Sample(Date(1914, 9, 22, 6)), [](HeaderDialog& d) { d.OnBrowseAIFile(); }, out));
    EXPECT_STREQ("other.ai", out.aiFile.c_str());
    ASSERT_EQ(1u, ui.FileRequests().size());
    EXPECT_EQ("AI Files (*.ai)|*.ai|", ui.FileRequests()[0].filter);
    ui.CancelFile();
    // This run starts from the header just produced, so a cancelled choice must leave other.ai in
    // place.
    ASSERT_EQ(IDOK, Run(
                        out, [](HeaderDialog& d) { d.OnBrowseAIFile(); }, out));
    EXPECT_STREQ("other.ai", out.aiFile.c_str());

    // The game reads the A/I file by name from Data: one chosen in another folder is refused in a box that
    // names it, whether Data holds a namesake or none, and the file named before stays.
    std::filesystem::create_directories(home + "/Scenarios/ai");
    // main.ai has a namesake in Data and elsewhere.ai has none. The first matters most: comparing
    // bare names alone would accept it and the game would then read a different file.
    for (const char* name : {"main.ai", "elsewhere.ai"}) {
        SCOPED_TRACE(name);
        const std::string chosen = home + "/Scenarios/ai/" + name;
        std::filesystem::copy_file(home + "/Data/main.ai", chosen);
        ui.AnswerFile(chosen);
        const size_t asked = ui.Questions().size();
        // OK still succeeds, because the refused choice leaves other.ai named and that file is in
        // Data.
        ASSERT_EQ(IDOK, Run(
                            out, [](HeaderDialog& d) { d.OnBrowseAIFile(); }, out));
        EXPECT_STREQ("other.ai", out.aiFile.c_str());
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        EXPECT_EQ(
            test_support::LastBox(ui).text,
            chosen + " is not in the folder " + home +
                "/Data.\nA scenario takes its A/I files from that folder, by name: copy the file there to "
                "choose it.");
        EXPECT_EQ(test_support::LastBox(ui).caption, "File Error");
    }
}

} // namespace
