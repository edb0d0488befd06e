// Reports: the alternative sections of report texts, the report box, the phase dialog's list and its
// hex lines, and the victory outcome at each level.
#include "ChooseDialog.h"
#include "Control.h"
#include "Draw.h"
#include "Logging.h"
#include "MapStatus.h"
#include "PhaseDialog.h"
#include "ReportDialog.h"
#include "ReportText.h"
#include "TvkTestSupport.h"
#include "VictoryDialog.h"
#include "WorkAreas.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

// Where a section has both its bar and its closing bracket, `first` picks the part before the bar,
// otherwise the part after it, and the marks go. With true, "<hits 3 men|hits>" gives "hits 3
// men". A section that isn't closed is no section: "kept <as|it is" comes out unchanged, bar
// included, even after a complete section earlier in the text.
TEST(FilterReportTextTest, ChoosesOneAlternativePerSection) {
    struct Case {
        const char* text;
        bool first;
        const char* out;
    };
    const Case cases[] = {
        {"Fire <hits 3 men|hits> at (4,5)", true, "Fire hits 3 men at (4,5)"},
        {"Fire <hits 3 men|hits> at (4,5)", false, "Fire hits at (4,5)"},
        {"<a|b> and <c|d>", false, "b and d"},
        {"plain text", true, "plain text"},
        {"kept <as it is", true, "kept <as it is"},
        {"kept <as|it is", false, "kept <as|it is"},
        {"<x|y> then <broken", true, "x then <broken"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        CharString out;
        FilterReportText(out, c.text, c.first);
        EXPECT_STREQ(c.out, out.c_str()) << c.text;
    }
}

// With true, the bang drops the rest of its line together with the line break, so "Units hit!
// (details)" and "next" run together as "Units hitnext". With false, just the bang goes, inner
// breaks become "\r\n" and the final break is dropped.
TEST(ReportDialogTextTest, BangHidesItsLineOnlyInSelfClosingReports) {
    EXPECT_EQ("Units hitnext", ReportDialog::FormatText("Units hit! (details)\nnext\n", true));
    EXPECT_EQ("Units hit (details)\r\nnext", ReportDialog::FormatText("Units hit! (details)\nnext\n", false));
    // An empty line between two others is kept as two breaks in a row.
    EXPECT_EQ("a\r\n\r\nb", ReportDialog::FormatText("a\n\nb", false));
    // The text is longer than the limit, so the result must have exactly MaxText characters.
    const std::string longText(20000, 'x');
    EXPECT_EQ(static_cast<size_t>(ReportDialog::MaxText),
              ReportDialog::FormatText(longText.c_str(), false).size());
}

// The levels rise from major defeat to major victory. A total equal to a level already has that
// level's outcome: -20 is a minor defeat and -19 a draw, 19 a draw and 20 a minor victory.
TEST(VictoryOutcomeTest, EachLevelBoundary) {
    const int levels[4] = {-100, -20, 20, 100};
    struct Case {
        int64_t total;
        const char* outcome;
    };
    // The last total, 2 to the 40th, has 32 zero low bits: cut to a 32-bit int it would be 0 and
    // come out as "Draw", so the comparison has to be done in 64 bits.
    const Case cases[] = {{-101, "Red Major Defeat"},
                          {-100, "Red Major Defeat"},
                          {-99, "Red Minor Defeat"},
                          {-20, "Red Minor Defeat"},
                          {-19, "Draw"},
                          {19, "Draw"},
                          {20, "Red Minor Victory"},
                          {99, "Red Minor Victory"},
                          {100, "Red Major Victory"},
                          {int64_t(1) << 40, "Red Major Victory"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.outcome, VictoryDialog::Outcome(c.total, levels, "Red")) << c.total;
    const int inverted[4] = {0, -50, 20, 100}; // a major level above the minor one hides "Minor Defeat"
    // The major level is compared first: -50 equals the minor level, yet it is also not above the
    // major level 0, which settles the outcome.
    EXPECT_EQ("Red Major Defeat", VictoryDialog::Outcome(-50, inverted, "Red"));
    EXPECT_EQ("Red Major Defeat", VictoryDialog::Outcome(-10, inverted, "Red"));
}

class ReportsTest : public tvktest::WindowFixture {};

// Points are a hundredth of the men lost and a tenth of the guns lost: 20000000 + 200000000 =
// 220000000 here. The raw counts together, 4000000000, would not fit in a signed 32-bit int.
TEST_F(ReportsTest, TotalsDoNotOverflow) {
    Control engine;
    // Side 1 is then the other side, whose losses count in favour of the first side.
    engine.firstSide = 0;
    // Zeroed so that the two counts set below are the sole losses in the total.
    for (int& v : engine.lossValues)
        v = 0;
    engine.lossValues[1] = 2000000000; // side 1's men
    // Side 1's guns. The value is a multiple of ten already, so the division and multiplication
    // leave it at 2000000000.
    engine.lossValues[3] = 2000000000 / 10 * 10;
    EXPECT_EQ(int64_t(2000000000) / 100 + int64_t(2000000000) / 10, VictoryDialog::TotalPoints(engine));
}

// At a phase's start the side to move's report is for its own players: in a network battle the machines
// of the other side show none, whichever of them hosts.
TEST_F(ReportsTest, APhasesCommandReportShowsOnlyWhereTheSideToMoveIsPlayed) {
    struct Row {
        const char* what;
        int mode;
        int localSide;
        bool shown;
    };
    // Side 0 is to move in all rows. The last row has local side 1 and still expects the report:
    // outside a network battle the local side does not decide.
    const Row rows[] = {
        {"a caller of the other side", ModemMenu::NetworkCaller, 1, false},
        {"a host of the other side", ModemMenu::NetworkHost, 1, false},
        {"a caller of the side", ModemMenu::NetworkCaller, 0, true},
        {"a host of the side", ModemMenu::NetworkHost, 0, true},
        {"one machine for both sides", ModemMenu::NoMode, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MainWindow& window = ShowDemo(MakeWindow());
        Control& engine = window.Engine();
        // Side 0 is set to a person without fog of war, which leaves the play mode and the local
        // side as the differences between the rows.
        engine.side = 0;
        engine.UnsetAI(0);
        engine.SetFogOfWar(0, false);
        window.SetPlayMode(row.mode);
        window.SetLocalSide(row.localSide);
        ASSERT_NE(window.Phases(), nullptr);
        // Hidden beforehand, so that a visible dialog afterwards can come from PhaseStarts alone.
        window.Phases()->ShowWindow(0);

        window.PhaseStarts("Reinforcements have arrived");

        EXPECT_EQ(window.Phases()->isVisible(), row.shown);
        if (row.shown) {
            EXPECT_EQ(window.Phases()->Title().c_str(), std::string(SideName(0)) + " Command Report");
        }
        window.SetPlayMode(ModemMenu::NoMode);
        // The fixture owns the windows. Clearing them destroys this one, so `window` and `engine`
        // must not be used after this.
        windows.clear();
    }
}

// The person who takes the side to move back from the computer finds that side's own report, never the
// other side's: also when the last report given was the other side's, or when the side had none yet.
TEST_F(ReportsTest, TakingTheSideToMoveBackBringsUpItsOwnReportOnly) {
    struct Row {
        const char* what;
        bool ownKept;   // the side's report was given at its phase's start, hidden while the computer played
        bool otherLast; // the other side's report was given after it, and shows
        bool shown;
    };
    const Row rows[] = {
        {"own report kept, the other side's given last", true, true, true},
        {"own report kept and given last", true, false, true},
        {"no own report yet, the other side's given last", false, true, false},
        {"no report given yet", false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MainWindow& window = ShowDemo(MakeWindow());
        Control& engine = window.Engine();
        // Read from the demo instead of assumed: the report title, the other side and the command
        // below all follow from it.
        const int side = engine.side;
        const std::string title = std::string(SideName(side)) + " Command Report";
        PhaseDialog& report = *window.Phases();
        // The side must be the computer's before its report is given; that is what keeps the
        // report hidden until the person takes the side back.
        engine.SetAI(side, false);
        window.UpdateStatus();
        ASSERT_NE(window.StatusBar()->PaneText(0).toStdString().find("A/I Control"), std::string::npos);
        if (row.ownKept)
            window.CommandReport("Reinforcements have arrived", side);
        if (row.otherLast) {
            // The other side is a person's, so its report shows at once. In the third row it must
            // then disappear again, since the side taken back has no report to put in its place.
            window.CommandReport("Withdrawal in 24 hours", OtherSide(side));
            ASSERT_TRUE(report.isVisible());
        }
        // Command 1100 switches side 0 and 1103 side 1 between computer and person; here it gives
        // the side back to the person.
        ASSERT_TRUE(window.Commands().Execute(side == 0 ? 1100 : 1103));
        ASSERT_FALSE(engine.IsAIControlled(side));
        EXPECT_EQ(window.StatusBar()->PaneText(0).toStdString().find("A/I Control"), std::string::npos);
        EXPECT_EQ(report.isVisible(), row.shown);
        if (row.shown) {
            EXPECT_EQ(report.Title().c_str(), title);
            ASSERT_GT(report.List()->count(), 0);
            // The two reports have different texts, so the first line proves whose report is
            // shown, beyond what the title says.
            EXPECT_EQ(report.List()->item(0)->text().toStdString(), "Reinforcements have arrived");
        }
        windows.clear();
    }
}

// A new battle or a battle read has none of the reports the battle before kept for its sides: taking a
// side back after New or File > Open shows the new battle's own report or none, never the one of before.
// File > Open shows no report by itself.
TEST_F(ReportsTest, TakingASideBackAfterNewOrOpenNeverShowsTheBattleBeforesReport) {
    struct Row {
        const char* what;
        bool open;
        int side;
    };
    const Row rows[] = {
        {"New, side 0 taken back", false, 0},
        {"New, side 1 taken back", false, 1},
        {"Open, side 0 taken back", true, 0},
        {"Open, side 1 taken back", true, 1},
    };
    const std::string before = "Reinforcements of the battle before";
    // The battle file is written here directly, so its directory has to exist first.
    std::filesystem::create_directories(home + "/Saves");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MainWindow& window = ShowDemo(MakeWindow());
        window.SetPlayMode(ModemMenu::NoMode);
        Control& engine = window.Engine();
        PhaseDialog& report = *window.Phases();
        // Each side of the battle before has its report, kept while the computer played it.
        for (int side = 0; side < 2; ++side) {
            // While the computer has the side its report is kept without being shown. The side is
            // handed back at once, so both sides are a person's when the next battle comes.
            engine.SetAI(side, false);
            window.CommandReport(before.c_str(), side);
            engine.UnsetAI(side);
        }
        // The person's side to move has its report open as the next battle comes.
        window.CommandReport(before.c_str(), engine.side);
        ASSERT_TRUE(report.isVisible());
        // Marked as unchanged before the battle is replaced: the answers queued below cover just
        // the file name or the new battle's dialog.
        window.XCWindow::SetModified(false);
        if (row.open) {
            // The battle read has the side to move the computer's.
            const std::string path = home + "/Saves/taken.btl";
            {
                // A second window builds the file, so the battle on show in `window` is still the
                // old one when File > Open runs.
                MainWindow& maker = MakeWindow();
                LoadDemo(maker);
                maker.Engine().side = row.side;
                maker.Engine().SetAI(row.side, false);
                std::ostringstream out;
                ASSERT_TRUE(maker.Engine().Write(out));
                test_support::WriteText(path, out.str());
            }
            // The answer is queued before the command, because the command asks for the file while
            // it runs.
            ui.AnswerFile(path);
            ASSERT_TRUE(window.Commands().Execute(102));
            ASSERT_EQ(engine.side, row.side);
            // The old battle's report was visible just before, so opening has to hide it.
            EXPECT_FALSE(report.isVisible());
        } else {
            const int side = row.side;
            // The chosen side becomes the computer's through the new battle's own dialog, so that
            // the command below takes it back, as in the File > Open rows.
            ui.AnswerDialog([side](QDialog& shown) {
                static_cast<ChooseDialog&>(shown).SetMode(side, ChooseDialog::Automatic);
                return IDOK;
            });
            ASSERT_TRUE(window.NewScenario("Valcresse.scn"));
            // The side's phase, without a report of its own yet in this battle unless it moves first.
            engine.side = row.side;
        }
        // Both branches must arrive here with the side the computer's; otherwise the command below
        // would hand it to the computer instead of taking it back.
        ASSERT_TRUE(engine.IsAIControlled(row.side));
        ASSERT_TRUE(window.Commands().Execute(row.side == 0 ? 1100 : 1103));
        ASSERT_FALSE(engine.IsAIControlled(row.side));
        // A hidden report passes, and so does a visible one, as long as none of its lines is the
        // old battle's text.
        if (report.isVisible()) {
            for (int line = 0; line < report.List()->count(); ++line)
                EXPECT_NE(report.List()->item(line)->text().toStdString(), before);
        }
        windows.clear();
    }
}

// The first click on the button stops the countdown and turns "Stop" into "OK"; the second click
// closes the dialog. The checks sit in the queued answer, which runs while DoModal has the dialog
// open.
TEST_F(ReportsTest, StopKeepsASelfClosingReportOpenUntilOk) {
    ReportDialog dialog("ReportOKDialog", nullptr, true);
    dialog.SetAutoClose(true);
    // A minute is far longer than the test takes, so the dialog can't close by itself between the
    // two clicks.
    dialog.SetAutoCloseDelay(60000);
    // As the report closes itself, the bang hides the "x" and the line break: "Assault reportline
    // two" is shown.
    dialog.SetText("Assault report!x\nline two\n", "Assault");
    ui.AnswerDialog([](QDialog& d) {
        auto& report = static_cast<ReportDialog&>(d);
        EXPECT_EQ("Stop", report.OkButton()->text().toStdString());
        EXPECT_EQ("Assault", report.windowTitle().toStdString());
        EXPECT_EQ("Assault reportline two", report.Shown().toStdString());
        report.OkButton()->click();
        EXPECT_TRUE(report.isVisible());
        EXPECT_EQ("OK", report.OkButton()->text().toStdString());
        report.OkButton()->click();
        EXPECT_FALSE(report.isVisible());
        return IDOK;
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
}

TEST_F(ReportsTest, AReportBesidePlayOpensLowerLeftUnlessPlacedBefore) {
    const QRect screen(0, 0, 1600, 1200);
    // The second screen lies to the right of the first; the report has to be placed on the first.
    qx::SetWorkAreas({screen, QRect(1600, 0, 1024, 768)});
    QPoint first;
    {
        // Made with false as its last argument, the dialog shows as soon as it has its text,
        // without DoModal. The inner scope ends it before the second one opens.
        ReportDialog dialog("ReportOKDialog", nullptr, false);
        dialog.SetText("Trip fire", "Report");
        ASSERT_TRUE(dialog.isVisible());
        // The report must not take the keyboard focus from the window in play.
        EXPECT_TRUE(dialog.testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_EQ(ReportDialog::LowerLeftPlace(screen, dialog.size()), dialog.pos());
        first = dialog.pos();
        // An offset from the default place, so that the second dialog can't match by opening at
        // the default.
        dialog.move(first + QPoint(7, -9));
        dialog.SavePlacement();
    }
    ReportDialog again("ReportOKDialog", nullptr, false);
    again.SetText("Trip fire", "Report");
    EXPECT_EQ(first + QPoint(7, -9), again.pos());
    // The dialog's centre goes a quarter across and three quarters down the screen: 1600 / 4 - 50
    // = 350 and 1200 * 3 / 4 - 20 = 880 for a dialog of 100 by 40.
    EXPECT_EQ(QPoint(screen.width() / 4 - 50, screen.height() * 3 / 4 - 20),
              ReportDialog::LowerLeftPlace(QRect(0, 0, screen.width(), screen.height()), QSize(100, 40)));
}

// A dialog needs both conditions: reports not set to show on the map, and a delay of at least
// 1024. At 1023 there is still none.
TEST_F(ReportsTest, ReportMessageShowsNothingOnTheMapOrWhenFast) {
    MainWindow& window = MakeWindow();
    GameSettings::Instance().onmap.Set(true);
    window.ReportMessage("Mines hit", "Mine Attack Report", 2, 2);
    EXPECT_EQ(0, ui.DialogsRun());
    GameSettings::Instance().onmap.Set(false);
    qx::_delay = 1023;
    window.ReportMessage("Mines hit", "Mine Attack Report", 2, 2);
    EXPECT_EQ(0, ui.DialogsRun());
    qx::_delay = 1024;
    // Queued just before the one call that is to open a dialog; the counts of 0 above show that
    // the earlier calls opened none.
    ui.AnswerDialog([](QDialog& d) {
        EXPECT_EQ("Mines hit", static_cast<ReportDialog&>(d).Shown().toStdString());
        return IDOK;
    });
    window.ReportMessage("Mines hit", "Mine Attack Report", 2, 2);
    EXPECT_EQ(1, ui.DialogsRun());
}

// A line of 3000 characters is cut to MaxLine and its rest dropped, not carried into a further
// item, so three lines give three items. The final line break adds no empty item.
TEST_F(ReportsTest, LinesAfterALongLineStayInTheList) {
    MainWindow& window = MakeWindow();
    PhaseDialog* dialog = window.Phases();
    ASSERT_TRUE(dialog);
    const std::string longLine(3000, 'z');
    dialog->SetText(("first\n" + longLine + "\nafter the long line\n").c_str());
    dialog->Refresh(&window.Engine());
    ASSERT_EQ(3, dialog->List()->count());
    EXPECT_EQ(PhaseDialog::MaxLine, dialog->List()->item(1)->text().size());
    EXPECT_EQ("after the long line", dialog->List()->item(2)->text().toStdString());
    // An empty report is not an empty list: one line says that nothing changed.
    dialog->SetText("");
    dialog->Refresh(&window.Engine());
    ASSERT_EQ(1, dialog->List()->count());
    EXPECT_EQ("*** No changes in command ***", dialog->List()->item(0)->text().toStdString());
}

// The report's lines are shown whole: the dialog grows to the longest, not past the screen.
TEST_F(ReportsTest, TheReportIsWideEnoughForItsLongestLine) {
    MainWindow& window = MakeWindow();
    PhaseDialog* dialog = window.Phases();
    ASSERT_TRUE(dialog);
    const QString line = "*** Objective at the great bridge of Valcresse (30,20) expires on Turn 12 ***";
    dialog->SetText((line + "\nshort\n").toStdString().c_str());
    dialog->ShowReport(&window.Engine());
    // The layout has to be carried out before widths can be measured.
    QCoreApplication::processEvents();
    const QListWidget* list = dialog->List();
    // The viewport is measured, not the list, since frame and scroll bar take up width that the
    // text can't use.
    EXPECT_GE(list->viewport()->width(), QFontMetrics(list->font()).horizontalAdvance(line));
    // Much wider than a screen, so here the limit decides the width instead of the line.
    dialog->SetText((std::string(3000, 'z') + "\n").c_str());
    dialog->Refresh(&window.Engine());
    QCoreApplication::processEvents();
    EXPECT_LE(dialog->width(), dialog->screen()->availableGeometry().width());
}

TEST_F(ReportsTest, ChosenLineMovesOnlyToAHexOnTheMap) {
    MainWindow& window = MakeWindow();
    LoadDemo(window);
    Control& engine = window.Engine();
    // The test rests on this hex lying on the demo's map.
    ASSERT_TRUE(engine.OnMap(12, 7));
    PhaseDialog* dialog = window.Phases();
    // Item 0 names a hex on the map; the others name one off the map, one with letters for
    // numbers, none at all, and one cut short.
    dialog->SetText("Reinforcements arrive at (12,7)\nAir strike at (999,7)\nSupply at (a,b)\nNo hex here\n"
                    "Unit at (3\n");
    dialog->Refresh(&engine);
    dialog->OnSelectReport(1);
    EXPECT_EQ(-1, dialog->ChosenX());
    dialog->OnSelectReport(2);
    dialog->OnSelectReport(3);
    dialog->OnSelectReport(4);
    EXPECT_EQ(-1, dialog->ChosenX());
    // The valid line is chosen last: -1 stands for no hex chosen, and the checks above need that
    // state untouched.
    dialog->OnSelectReport(0);
    EXPECT_EQ(12, dialog->ChosenX());
    EXPECT_EQ(7, dialog->ChosenY());
    EXPECT_EQ(12, window.View()->CurrentX());
    EXPECT_EQ(7, window.View()->CurrentY());
    int x = 0;
    int y = 0;
    // HexInLine just reads the numbers and accepts 999; whether the hex is on the map is decided
    // when the line is chosen. Without a first number it fails.
    EXPECT_TRUE(PhaseDialog::HexInLine(" at (999,7)", x, y));
    EXPECT_EQ(999, x);
    EXPECT_FALSE(PhaseDialog::HexInLine(" at (,7)", x, y));
}

} // namespace

namespace {

class EndOfGameTest : public tvktest::WindowFixture {};

TEST_F(EndOfGameTest, VictoryDialogShowsTheTotalsOfTheDemo) {
    MainWindow& window = MakeWindow();
    LoadDemo(window);
    Control& engine = window.Engine();
    for (int& v : engine.lossValues)
        v = 0;
    // Losses are stored as 2 * kind + side, with men as kind 0 and guns as kind 1. 300 guns at a
    // tenth of a point each make 30.
    engine.lossValues[2 * 1 + (1 - engine.firstSide)] = 300; // the other side lost guns worth 30
    const int64_t total = VictoryDialog::TotalPoints(engine);
    EXPECT_EQ(30 + engine.ObjectivePoints(), total);
    std::string outcome;
    std::string group;
    ui.AnswerDialog([&](QDialog& d) {
        auto& dialog = static_cast<VictoryDialog&>(d);
        // Copied out while the dialog is open. If it never opened, the strings stay empty and the
        // checks after the command fail.
        outcome = dialog.Shown(127).toStdString();
        group = dialog.Shown(112).toStdString();
        EXPECT_EQ(std::to_string(total), dialog.Shown(126).toStdString());
        EXPECT_EQ(SideName(engine.firstSide), dialog.Shown(101).toStdString());
        // Each side's loss columns are headed: how many were lost, and their points.
        for (int box : {103, 112}) {
            // A missing grid, cell or label gives an empty heading, so a changed layout fails the
            // comparison instead of following a null pointer.
            const auto* grid = qobject_cast<QGridLayout*>(dialog.Control(box)->layout());
            const auto heading = [grid](int column) {
                const QLayoutItem* item = grid ? grid->itemAtPosition(0, column) : nullptr;
                const auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
                return label ? label->text().toStdString() : std::string();
            };
            EXPECT_EQ("Lost", heading(1)) << box;
            EXPECT_EQ("Points", heading(2)) << box;
        }
        return IDOK;
    });
    window.Commands().Execute(705);
    EXPECT_EQ(VictoryDialog::Outcome(total, engine.victoryLevels, SideName(engine.firstSide)), outcome);
    // Box 112 belongs to side 1, whichever side is the first.
    EXPECT_EQ(std::string(SideName(1)) + " Losses", group);
}

// Nobody sees the Victory Dialog in a test run: its log names the result the dialog would show, the
// first side's level, whichever side moved last.
TEST_F(EndOfGameTest, TheLoggedBattleResultIsTheFirstSidesAsTheVictoryDialogShowsIt) {
    struct Row {
        const char* level;
        int firstSide;
        int levels[4]; // around the battle's total
    };
    // The levels are relative to the total, which stands at 0. The first four rows put it exactly
    // on a level, as {-10, 0, 20, 30} does for a minor defeat; the draw lies between -10 and 10.
    const Row rows[] = {
        {"Major Defeat", 0, {0, 10, 20, 30}},     {"Minor Defeat", 1, {-10, 0, 20, 30}},
        {"Minor Victory", 0, {-30, -20, 0, 10}},  {"Major Victory", 1, {-30, -20, -10, 0}},
        {"Major Victory", 0, {-30, -20, -10, 0}}, {"Draw", 1, {-20, -10, 10, 20}},
    };
    std::filesystem::create_directories(home + "/Logs");
    qx::SetLogPaths("", home + "/Logs/engine.log", "");
    MainWindow& window = MakeWindow();
    LoadDemo(window);
    Control& engine = window.Engine();
    for (int& v : engine.lossValues)
        v = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.level) + " of side " + std::to_string(row.firstSide));
        engine.firstSide = row.firstSide;
        // The side that moved last is made the other one, so a result taken from it would name the
        // wrong side.
        engine.side = OtherSide(row.firstSide);
        const int64_t total = VictoryDialog::TotalPoints(engine);
        // The levels are moved around the battle's real total, so the rows hold whatever the
        // demo's objectives are worth.
        for (int i = 0; i < 4; ++i)
            engine.victoryLevels[i] = static_cast<int>(total) + row.levels[i];
        std::string shown;
        ui.AnswerDialog([&shown](QDialog& d) {
            auto& dialog = static_cast<VictoryDialog&>(d);
            shown = dialog.Shown(127).toStdString() + ", total points " + dialog.Shown(126).toStdString();
            return IDOK;
        });
        window.Commands().Execute(705);
        // A draw stands without a side's name.
        const std::string level = std::string(row.level) == "Draw"
                                      ? "Draw"
                                      : std::string(SideName(row.firstSide)) + " " + row.level;
        ASSERT_EQ(shown, level + ", total points " + std::to_string(total));

        window.LogBattleResult();

        // The log is read back from disk, so its lines have to be written out first.
        qx::FlushLogFiles();
        const std::string log = test_support::ReadText(home + "/Logs/engine.log");
        // The rows share one log file; the last entry is this row's.
        const size_t last = log.rfind("battle result: ");
        ASSERT_NE(last, std::string::npos);
        EXPECT_EQ(log.substr(last, log.find('\n', last) - last), "battle result: " + shown);
    }
    // The file is closed and the paths are emptied, so that later tests don't log into this test's
    // directory.
    qx::CloseLogFiles();
    qx::SetLogPaths("", "", "");
}

TEST_F(EndOfGameTest, TimeLimitWithoutAPictureEndsWithoutAScreen) {
    MainWindow& window = MakeWindow();
    LoadDemo(window);
    // With no victory.bmp in the home directory, a message takes the place of the screen, and the
    // battle still counts as completed.
    window.EndScenario();
    EXPECT_TRUE(Asked("Time limit reached in scenario"));
    EXPECT_TRUE(Asked("victory.bmp not found"));
    CharString status;
    window.GetStatusText(status);
    EXPECT_NE(nullptr, std::strstr(status.c_str(), " (Completed)"));
}

// At the battle's end the computer gives up both sides: the status line says the battle is over, no
// longer that the A/I controls the side that moved last.
TEST_F(EndOfGameTest, TheStatusLineShowsTheEndNoLongerTheAIsControl) {
    MainWindow& window = MakeWindow();
    LoadDemo(window);
    Control& engine = window.Engine();
    engine.SetAI(engine.side, false);
    window.UpdateStatus();
    // Reads the pane afresh at each call, so the same lambda serves before and after the end.
    const auto status = [&window]() { return window.StatusBar()->PaneText(0).toStdString(); };
    ASSERT_NE(status().find(" A/I Control"), std::string::npos) << status();
    // No UpdateStatus follows: EndGame has to bring the status line up to date itself.
    window.EndGame();
    EXPECT_EQ(status().find(" A/I Control"), std::string::npos) << status();
    EXPECT_NE(status().find(" (Completed)"), std::string::npos) << status();
}

TEST_F(EndOfGameTest, ADrawShowsTheDrawScreenAndWarnsOfItsMissingSound) {
    MainWindow& window = MakeWindow();
    LoadDemo(window);
    Control& engine = window.Engine();
    for (int& v : engine.lossValues)
        v = 0;
    const int64_t total = VictoryDialog::TotalPoints(engine);
    // Levels 10 and 20 to either side of the total make it a draw, which selects the nvictory
    // picture and sound.
    engine.victoryLevels[0] = static_cast<int>(total) - 20;
    engine.victoryLevels[1] = static_cast<int>(total) - 10;
    engine.victoryLevels[2] = static_cast<int>(total) + 10;
    engine.victoryLevels[3] = static_cast<int>(total) + 20;
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(Qt::darkGreen);
    std::filesystem::create_directories(home + "/Screens");
    // The picture has to be there before the screen is asked for, so that the sound is the one
    // thing missing.
    ASSERT_TRUE(picture.save(QString::fromStdString(home + "/Screens/nvictory.bmp"), "BMP"));
    window.VictoryScreen();
    EXPECT_TRUE(Asked("Media/nvictory.wav not found"));
    EXPECT_FALSE(Asked("nvictory.bmp not found"));
    // No sound was started, so stopping must not reach the player.
    window.StopVictorySound();
    EXPECT_TRUE(sounds.stopped.empty());
}

} // namespace
