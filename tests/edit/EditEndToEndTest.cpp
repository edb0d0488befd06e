// The author's whole session on the demo, through the editor window's commands and clicks: a battalion
// moved, a unit placed from the unit dialog, mines and a trench laid, an objective and a supply source
// set, the map shifted, an air unit and an availability change added, the scenario saved. The saved file
// then passes the demo scenario's checks and the game's engine plays it two turns headless.
#include "AIBridgeDialogs.h"
#include "AirSupportDialog.h"
#include "CountingStreamBuffer.h"
#include "DescDialog.h"
#include "EditTestSupport.h"
#include "FileNames.h"
#include "FileTextUi.h"
#include "HeaderDialog.h"
#include "HeadlessAI.h"
#include "HexDialogs.h"
#include "HexInfo.h"
#include "ItemTables.h"
#include "OrgTree.h"
#include "PreOrderDialog.h"
#include "Random.h"
#include "ReinforceDialog.h"
#include "ReleaseDialogs.h"
#include "ScenarioChecks.h"
#include "ScheduleDialog.h"
#include "StrategyDialogs.h"
#include "SupplyVarDialog.h"
#include "UnitDialog.h"
#include "UnitItem.h"
#include "xmfc/ReplaceFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {
using edittest::WindowFixture;

// Drives the editor window by command numbers, hex clicks and scripted dialogs, then checks the
// result in the window's engine, in the saved text and in headless games. The tests share the
// fixture's window and its scripted answers. Answers are queued first and the command is executed
// after, because the command itself opens the dialog that takes them. The helpers find free hexes,
// select units and queue typed answers. ExpectSavedReadsBack also reopens the file in the window,
// so later edits act on what was read and not on the engine state that was saved.
class EditEndToEndTest : public WindowFixture {
protected:
    void TearDown() override {
        // The tests install a counting seed source for their headless games. It is taken out here
        // so that a following test does not draw its seeds from this one's counter.
        qx::SetFreshSeedSource(nullptr);
        WindowFixture::TearDown();
    }
    Control& Engine() { return window->Engine(); }

    // An empty clear hex whose six neighbours are empty and clear too, not on the edge rows.
    HexPair QuietHex(int fromX) {
        // Scans column by column from fromX and keeps two rows and the last two columns clear of
        // the search. When nothing fits, the result is a default HexPair whose x is -1, which
        // callers test before they use the hex.
        const Control& engine = Engine();
        for (int x = fromX; x < engine.width - 2; ++x)
            for (int y = 2; y < engine.height - 2; ++y) {
                bool quiet = Quiet(x, y);
                for (DirectionSet d = DirectionSet::Up; d.More() && quiet; d.Next()) {
                    int nx = 0;
                    int ny = 0;
                    // A direction without a neighbour disqualifies the hex just as an occupied
                    // neighbour does. The short circuit matters: nx and ny are used only after
                    // Adjacent has returned true.
                    quiet = engine.Adjacent(d, x, y, nx, ny) && Quiet(nx, ny);
                }
                if (quiet)
                    return {x, y};
            }
        return {};
    }
    // The scripted dialog of a command, as its own class.
    template <class D> void Answer(std::function<void(D&)> act, int code = IDOK) {
        // The cast to a reference throws std::bad_cast when the dialog that opens is of another
        // class, so an answer queued in the wrong order shows up at once instead of acting on the
        // wrong controls. The code is what the dialog is taken to have returned, IDOK unless a
        // test wants a cancel.
        ui.AnswerDialog([act = std::move(act), code](QDialog& dialog) {
            act(dynamic_cast<D&>(dialog));
            return code;
        });
    }
    // The hot spot at the hex with the stack positions (from 0) selected in the panel.
    void SelectUnits(int x, int y, const std::vector<int>& indices) {
        window->MakeHotSpot(x, y);
        window->Panel()->SetHexUnits(x, y, indices);
    }
    Item* ItemNamed(const char* name) { return edittest::ItemNamed(Engine(), name); }
    // A reinforcement of the hex's selected units on the date, as Units > Add Reinforcement makes it.
    void AddReinforcement(int x, int y, const std::vector<int>& indices, const Date& date) {
        SelectUnits(x, y, indices);
        Answer<edit::ReinforceDialog>([date](edit::ReinforceDialog& d) {
            using edit::ReinforceDialog;
            // The year's row is looked up by the value stored with it, while the other rows follow
            // from the number: months and days count from 1 but rows from 0, and hours start at 0
            // in both. For 23 September 1914, 06h, the month row is 8, the day row 22 and the hour
            // row 6.
            d.Combo(ReinforceDialog::YearId)
                ->setCurrentIndex(d.Combo(ReinforceDialog::YearId)->findData(date.year));
            d.Combo(ReinforceDialog::MonthId)->setCurrentIndex(date.month - 1);
            d.Combo(ReinforceDialog::DayId)->setCurrentIndex(date.day - 1);
            d.Combo(ReinforceDialog::HourId)->setCurrentIndex(date.hour);
            d.Edit(ReinforceDialog::ProbabilityId)->setText("100");
        });
        // The dialog opens and closes inside this call, so the new record is in the engine when
        // the helper returns. The units selected by SelectUnits must still be the selection at
        // this point.
        window->Commands().Execute(602);
    }
    // The saved file is read back by the editor and by the game's reader without error, and each writes
    // back what it read.
    void ExpectSavedReadsBack(const std::string& path) {
        // The text is taken from disk before the window reopens the file, so the comparison below
        // is between the bytes saved and the bytes written after a full read. A failed ASSERT in
        // here leaves only this helper; the calling test goes on with its next statement.
        const std::string saved = test_support::ReadText(path);
        ASSERT_TRUE(window->OpenScenario(path.c_str())) << ErrorLog();
        std::ostringstream rewritten;
        ASSERT_TRUE(window->WriteData(rewritten));
        EXPECT_EQ(rewritten.str(), saved) << "the editor writes back what it read";
        auto game = std::make_unique<Control>();
        std::istringstream file(saved);
        // The counting buffer sits between the text and the reader and keeps track of how far the
        // reader got, which lets a failure name a line of the scenario.
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        // The qualified call picks the reader for a scenario file. BattleOf calls Read without the
        // qualifier, because it is given a battle saved during play.
        ASSERT_TRUE(game->Scenario::Read(in)) << "fails at or before line " << counting.ReportLine();
        EXPECT_EQ(edittest::EngineText(*game), edittest::EngineText(Engine()))
            << "the game reads what was written";
    }
    bool Quiet(int x, int y) {
        const Control& engine = Engine();
        // Five things must be absent: a stack, terrain other than clear, hex flags, an objective
        // and a supply source. A supply source's side of -1 stands for none, since 0 and 1 are
        // real sides.
        return !engine.stacks(x, y).head && engine.Terrain(x, y) == TerrainClear &&
               engine.HexFlags(x, y) == 0 && engine.objectives(x, y).type == ObjectiveNone &&
               engine.supplySources(x, y).side == -1;
    }
};

TEST_F(EditEndToEndTest, AnAuthorsSessionIsSavedAndTheGamePlaysIt) {
    // The air unit is written into the home folder's data before the window starts, because the
    // window reads the order of battle when it opens the demo. The returned id finds the unit
    // again in step 6.
    const std::vector<int> air = edittest::AddAirUnits(home, {"MF 2"});
    ASSERT_EQ(air.size(), 1u);
    std::filesystem::create_directories(HomePath("French"));
    StartOnDemoWithKeys();
    Control& engine = Engine();
    // The remembered date is reached through a free function and so does not belong to the window.
    // Clearing it keeps a date left by an earlier test out of the availability dialog of step 6.
    edit::LastAvailDate() = Date();

    // 1. A battalion of the side moving first steps into an empty hex by a right click in move mode.
    HexPair from;
    // Both loop conditions test from.x, so the scan stops at the first match instead of running on
    // to the last. Starting y at 1 keeps y - 1, the hex the battalion is to enter, on the map.
    for (int x = 1; x < engine.width - 1 && from.x == -1; ++x)
        for (int y = 1; y < engine.height - 1 && from.x == -1; ++y) {
            const Counter* top = engine.TopCounter(x, y);
            if (top && top->Side() == 0 && top->unit->type == TypeINF && Quiet(x, y - 1))
                from = {x, y};
        }
    ASSERT_NE(from.x, -1);
    UnitItem* battalion = engine.TopCounter(from.x, from.y)->unit;
    LeftClick(from.x, from.y);
    const int top = 0;
    // UpdateHex takes a pointer to stack positions and their count; the single position 0 selects
    // the top counter. The same variable serves for the company in step 2.
    window->UpdateHex(from.x, from.y, &top, 1);
    window->Commands().Execute(1801); // move mode
    RightClick(from.x, from.y - 1);
    ASSERT_NE(engine.TopCounter(from.x, from.y - 1), nullptr);
    EXPECT_EQ(engine.TopCounter(from.x, from.y - 1)->unit, battalion);
    // The command toggles, so it has to be issued a second time. Left in move mode, the right
    // clicks of steps 2 and 6 would not place the unit chosen in the tree.
    window->Commands().Execute(1801); // place mode again

    // Quiet hexes for the company, the minefield and the trench.
    const HexPair camp = QuietHex(2);
    ASSERT_NE(camp.x, -1);
    // Starting three columns further on keeps the two hexes and their rings of neighbours apart.
    // With the camp in column 5 its ring ends at column 6, and a minefield in column 8 or beyond
    // has a ring starting at column 7 or later.
    const HexPair minefield = QuietHex(camp.x + 3);
    ASSERT_NE(minefield.x, -1);
    const HexPair trench = QuietHex(minefield.x + 3);
    ASSERT_NE(trench.x, -1);

    // 2. A machine-gun company leaves the map for the unit dialog and is placed again from its tree.
    HexPair company;
    for (int x = 1; x < engine.width - 1 && company.x == -1; ++x)
        for (int y = 1; y < engine.height - 1 && company.x == -1; ++y) {
            const Counter* counter = engine.TopCounter(x, y);
            // A company with nothing attached is wanted, so that taking it off the map and placing
            // it again concerns this one unit.
            if (counter && counter->Side() == 0 && counter->unit->type == TypeMG && !counter->attached.head)
                company = {x, y};
        }
    ASSERT_NE(company.x, -1);
    UnitItem* machineGuns = engine.TopCounter(company.x, company.y)->unit;
    LeftClick(company.x, company.y);
    window->UpdateHex(company.x, company.y, &top, 1);
    // Removal asks for confirmation, and the answer has to be waiting before the command runs.
    ui.AnswerBox(IDYES);
    window->Commands().Execute(325);
    OrgTree& tree = window->AvailableUnits()->Tree();
    ASSERT_NE(tree.FindItem(machineGuns), nullptr);
    // A right click in place mode puts down the tree's current item, so the item is made current
    // first. Once placed, the unit must be gone from the tree, which lists what is still
    // available.
    tree.setCurrentItem(tree.FindItem(machineGuns));
    RightClick(camp.x, camp.y);
    ASSERT_NE(engine.TopCounter(camp.x, camp.y), nullptr);
    EXPECT_EQ(engine.TopCounter(camp.x, camp.y)->unit, machineGuns);
    EXPECT_EQ(tree.FindItem(machineGuns), nullptr);

    // 3. Mines x 1 and a trench on quiet hexes, by left clicks in their placement modes.
    window->Commands().Execute(506);
    LeftClick(minefield.x, minefield.y);
    LeftClick(minefield.x, minefield.y);
    window->Commands().Execute(505);
    LeftClick(trench.x, trench.y);
    // Issuing the trench command again ends its placement mode. The left click that opens step 4
    // is then an ordinary one that picks the hot spot and leaves the trench as it is.
    window->Commands().Execute(505);
    // Equality with the whole flag word, not a test of one bit, also shows that no other flag was
    // set on either hex by the clicks.
    EXPECT_EQ(engine.HexFlags(minefield.x, minefield.y), HexMines1);
    EXPECT_EQ(engine.HexFlags(trench.x, trench.y), HexTrench);

    // 4. An objective of the French on the trench, a French supply source on the minefield.
    LeftClick(trench.x, trench.y);
    ui.AnswerDialog([](QDialog& dialog) {
        auto& objective = static_cast<edit::SetObjectiveDialog&>(dialog);
        objective.Nations()->setCurrentIndex(objective.Nations()->findText("French"));
        objective.Edit(edit::SetObjectiveDialog::ValueId)->setText("75");
        objective.Types()->setCurrentIndex(1);
        return IDOK;
    });
    window->Commands().Execute(501);
    LeftClick(minefield.x, minefield.y);
    ui.AnswerDialog([](QDialog& dialog) {
        auto& source = static_cast<edit::SideValueDialog&>(dialog);
        source.Button(0)->setChecked(true);
        source.ValueEdit()->setText("60");
        return IDOK;
    });
    window->Commands().Execute(502);
    EXPECT_EQ(engine.objectives(trench.x, trench.y).points, 75);
    EXPECT_EQ(engine.supplySources(minefield.x, minefield.y).side, 0);

    // 5. Everything on the map one row down, then back: the shift moves what stands on the map, not the
    // map itself, so a wired bridge kept one row down would name a side without a bridge. Nothing
    // stands on the last row, so the shift back restores every hex.
    for (int x = 0; x < engine.width; ++x)
        ASSERT_EQ(engine.stacks(x, engine.height - 1).head, nullptr) << x;
    const std::string unshifted = edittest::EngineText(engine);
    for (const char* dy : {"1", "-1"}) {
        ui.AnswerDialog([dy](QDialog& dialog) {
            static_cast<edit::ShiftDialog&>(dialog).Edit(102)->setText(dy);
            return IDOK;
        });
        window->Commands().Execute(525);
        // The second pass has the text "-1", whose first character is the minus sign, so the
        // checks below run only while everything stands one row down.
        if (dy[0] != '1')
            continue;
        // Step 1 took the battalion from from.y to from.y - 1, and the shift adds one to it.
        // Starting in row 6, it moved to row 5 and now stands in row 6 again, its first hex.
        EXPECT_EQ(engine.TopCounter(from.x, from.y)->unit, battalion) << "the battalion moved one row down";
        EXPECT_EQ(engine.HexFlags(trench.x, trench.y + 1), HexTrench);
        EXPECT_EQ(engine.objectives(trench.x, trench.y + 1).points, 75);
        EXPECT_EQ(engine.supplySources(minefield.x, minefield.y + 1).value, 60);
    }
    // The engine's whole text is compared, which also covers counters, records and hexes that the
    // four checks above do not look at.
    EXPECT_EQ(edittest::EngineText(engine), unshifted);

    // 6. The escadrille into the air list, and a change that makes it available on the second day.
    tree.setCurrentItem(tree.FindItem(engine.ob.FindUnit(air[0])));
    // The camp already holds the machine-gun company. An air unit placed by the same click goes
    // into the air list and not into the stack, so the list's count is what shows success.
    RightClick(camp.x, camp.y);
    ASSERT_EQ(ListCount(engine.airUnits), 1);
    // Three dialogs open one inside the other: the air support dialog's button opens the
    // availability dialog, whose Add opens the date dialog. The answers are queued from the
    // outermost in, and each click returns only after the inner dialog has closed.
    ui.AnswerDialog([](QDialog& dialog) {
        auto& support = static_cast<edit::AirSupportDialog&>(dialog);
        support.Lines()->item(0)->setSelected(true);
        static_cast<QPushButton*>(support.Control(edit::AirSupportDialog::AvailabilityId))->click();
        return IDOK;
    });
    ui.AnswerDialog([](QDialog& dialog) {
        static_cast<QPushButton*>(
            static_cast<edit::AirAvailDialog&>(dialog).Control(edit::AirAvailDialog::AddId))
            ->click();
        return IDOK;
    });
    ui.AnswerDialog([](QDialog& dialog) {
        auto& add = static_cast<edit::AddAvailDialog&>(dialog);
        // These rows make 23 September 1914, 06h: month row 8 is the ninth month and day row 22
        // the 23rd day.
        add.List(edit::AddAvailDialog::YearId)
            ->setCurrentIndex(add.List(edit::AddAvailDialog::YearId)->findData(1914));
        add.List(edit::AddAvailDialog::MonthId)->setCurrentIndex(8);
        add.List(edit::AddAvailDialog::DayId)->setCurrentIndex(22);
        add.List(edit::AddAvailDialog::HourId)->setCurrentIndex(6);
        add.Available()->setChecked(true);
        return IDOK;
    });
    window->Commands().Execute(203);
    ASSERT_EQ(ListCount(engine.airAvailability), 1);
    EXPECT_TRUE(engine.airAvailability.head->value.available);

    // 7. Saved where it was read.
    ASSERT_TRUE(window->IsModified());
    window->OnFileSave();
    EXPECT_FALSE(window->IsModified());
    EXPECT_TRUE(ui.Exhausted());
    const std::string saved = test_support::ReadText(HomePath(edittest::DemoScenario));

    // The saved scenario reads back and passes the demo scenario's checks.
    auto check = std::make_unique<Control>();
    {
        std::istringstream file(saved);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        ASSERT_TRUE(check->Scenario::Read(in)) << "fails at or before line " << counting.ReportLine();
    }
    test_support::ExpectCountersStandWhereTheyMay(*check);
    test_support::ExpectRecordsNameHexesAndUnits(*check);
    // These values are read from the fresh engine that parsed the file, not from the window's
    // engine, so they show that the edits reached the disk.
    EXPECT_EQ(check->HexFlags(minefield.x, minefield.y), HexMines1);
    EXPECT_EQ(check->objectives(trench.x, trench.y).nation, NationFromKeyword("French"));
    EXPECT_EQ(ListCount(check->airUnits), 1);
    EXPECT_EQ(ListCount(check->airAvailability), 1);
    EXPECT_EQ(edittest::EngineText(*check), edittest::EngineText(engine)) << "written as edited";

    // The game's engine plays it two turns with both sides under the A/I.
    SetRandomSeed(11);
    // Makes the headless game repeatable. The lambda keeps its own counter and hands out 7930,
    // then 15849, and so on, in place of seeds that would differ from run to run. Unsigned
    // arithmetic lets the counter wrap without harm.
    qx::SetFreshSeedSource([fresh = 11u]() mutable { return fresh += 7919; });
    test_support::HeadlessRun run;
    run.turns = 2;
    const test_support::HeadlessRecord record = test_support::PlayHeadless(saved, run);
    ASSERT_TRUE(record.opened);
    EXPECT_EQ(record.capHits, 0);
    EXPECT_FALSE(record.ended);
    EXPECT_EQ(record.phases, 2 * 2 * 4) << "two turns of two sides in four phases";
    EXPECT_FALSE(record.steps.empty());
}

// A designer's session on the demo: every editing command in turn, each followed by Save, the file
// reopened by the editor and read by the game's reader as it was written, and a short headless game of it.
TEST_F(EditEndToEndTest, ADesignersSessionSavesAfterEveryCommandAndEachFilePlays) {
    const std::vector<int> air = edittest::AddAirUnits(home, {"MF 5"});
    ASSERT_EQ(air.size(), 1u);
    StartOnDemoWithKeys();
    const std::string path = HomePath("Scenarios/Session.scn");
    ui.AnswerFile(path);
    // Saving under a new name makes this path the window's file, so the plain Save after each step
    // writes here without asking for a file, and the demo scenario itself is left alone.
    window->Commands().Execute(104);
    ASSERT_FALSE(window->IsModified()) << ErrorLog();
    // The steps keep this reference while the window reopens the file between them. They rely on
    // the window reading into the same Control; if opening replaced the object, each step's lambda
    // would hold a dangling reference.
    Control& engine = Engine();
    // Fixed once, before the first edit. Later steps use the same hex for the moved battalion, the
    // air unit's click, the supply source and the bridge order.
    const HexPair camp = QuietHex(2);
    ASSERT_NE(camp.x, -1);
    // The hex of the first counter of a unit of the side whose type is given, and the unit.
    const auto findTop = [&engine](int side, int type) {
        // The map is searched anew on each call, because the steps before may have moved, removed
        // or shifted the counter found last time.
        for (int x = 1; x < engine.width - 1; ++x)
            for (int y = 1; y < engine.height - 1; ++y) {
                const Counter* top = engine.TopCounter(x, y);
                if (top && top->Side() == side && top->unit->type == type)
                    return HexPair{x, y};
            }
        return HexPair{};
    };
    const auto select = [this](HexPair hex) { SelectUnits(hex.x, hex.y, {0}); };
    const Date day2(1914, 9, 23, 6);

    // The Scheduled list's last record modified through the reinforcement dialog.
    const auto modifyLastScheduled = [this](std::function<void(edit::ReinforceDialog&)> act) {
        // OnModify opens the reinforcement dialog from inside the schedule dialog, so the
        // schedule's answer is queued first and the caller's actions second. Both are used up by
        // the single command below.
        Answer<edit::ScheduleDialog>([](edit::ScheduleDialog& d) {
            d.List()->setCurrentRow(d.List()->count() - 1);
            d.OnModify();
        });
        Answer<edit::ReinforceDialog>(std::move(act));
        window->Commands().Execute(601);
    };
    // A list given the focus with no row highlighted, then its Delete pressed.
    const auto deleteNothing = [](QDialog& dialog) {
        QListWidget* list = dialog.findChild<QListWidget*>();
        list->setCurrentRow(-1);
        // The event is sent directly and handled before sendEvent returns, so the list reacts as
        // if reached by the Tab key without depending on the window system to give it the focus.
        // Delete is pressed after that, when the list may have chosen a current row of its own.
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(list, &focus);
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "Delete")
                button->click();
        return IDOK;
    };
    // Double-clicks the first row whose text holds the part.
    const auto openRow = [](const char* part) {
        return [part](QDialog& dialog) {
            QListWidget* list = dialog.findChild<QListWidget*>();
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->text().contains(part)) {
                    // Emitting the signal opens the next dialog within this call, so the loop
                    // stops at the first match and does not go back to the list. If no row
                    // matches, nothing opens, the answers queued for inner dialogs stay unused and
                    // the check for exhausted answers at the end of the test fails.
                    list->setCurrentRow(row);
                    emit list->itemDoubleClicked(list->item(row));
                    break;
                }
            return IDCANCEL;
        };
    };

    // One edit and what it should do to the file. The lambdas capture the test's locals by
    // reference, which holds because they run in the loop below, within the same function.
    struct Step {
        const char* what;
        std::function<void()> edit;
        bool changes = true; // the saved file differs from the one before
    };
    // The order counts, since steps build on earlier ones: the keypad move takes the unit put on
    // the camp, the protection steps modify a scheduled record added before, and the empty deletes
    // open the strategy and the operation by the names given here. A new step must leave those
    // records in place for the steps after it.
    const Step steps[] = {
        {"Header",
         [&] {
             Answer<edit::HeaderDialog>([](edit::HeaderDialog& d) {
                 d.Edit(101)->setText("Valcresse: a designer's crossing");
                 d.Edit(117)->setText("25");
             });
             window->Commands().Execute(201);
         }},
        {"Description",
         [&] {
             Answer<edit::DescDialog>([](edit::DescDialog& d) {
                 d.AuthorEdit()->setText("A designer");
                 d.TextEdit()->setPlainText("The fords at dawn.");
             });
             window->Commands().Execute(202);
         }},
        {"move by right click",
         [&] {
             const HexPair from = findTop(0, TypeINF);
             LeftClick(from.x, from.y);
             select(from);
             window->Commands().Execute(1801);
             RightClick(camp.x, camp.y);
             window->Commands().Execute(1801);
         }},
        {"keypad move",
         [&] {
             // Acts on the battalion that the step before put on the camp; without it there would
             // be nothing to select here.
             select(camp);
             window->Commands().Execute(1702);
         }},
        {"strength, fatigue and state",
         [&] {
             select(findTop(1, TypeINF));
             // The commands run one after another on a single selection. The loop below asks that
             // the saved file differ and read back afterwards; it does not check what each command
             // did.
             for (int id : {308, 308, 309, 311, 315, 316, 305, 303, 302})
                 window->Commands().Execute(id);
         }},
        {"remove from map",
         [&] {
             select(findTop(0, TypeMG));
             ui.AnswerBox(IDYES);
             window->Commands().Execute(325);
         }},
        {"place a unit from the tree",
         [&] {
             OrgTree& tree = window->AvailableUnits()->Tree();
             QTreeWidgetItem* first = nullptr;
             for (QTreeWidgetItemIterator it(&tree); *it && !first; ++it)
                 if (Item* object = OrgTree::ObjectOf(*it);
                     object && object->IsUnit() && static_cast<UnitItem*>(object)->mobility != MobilityAIR)
                     first = *it;
             // In a lambda an ASSERT returns from the lambda alone, so the test goes on to the
             // check that the scenario is marked as modified, and fails there as well.
             ASSERT_NE(first, nullptr);
             tree.setCurrentItem(first);
             const HexPair near = QuietHex(camp.x + 3);
             RightClick(near.x, near.y);
         }},
        {"an air unit into the air list",
         [&] {
             OrgTree& tree = window->AvailableUnits()->Tree();
             tree.setCurrentItem(tree.FindItem(engine.ob.FindUnit(air[0])));
             RightClick(camp.x, camp.y);
         }},
        {"mines, trench and objective",
         [&] {
             const HexPair hex = QuietHex(camp.x + 9);
             window->Commands().Execute(506);
             LeftClick(hex.x, hex.y);
             window->Commands().Execute(506);
             Answer<edit::SetObjectiveDialog>([](edit::SetObjectiveDialog& d) {
                 d.Nations()->setCurrentIndex(d.Nations()->findText("French"));
                 d.Edit(edit::SetObjectiveDialog::ValueId)->setText("40");
                 d.Types()->setCurrentIndex(1);
             });
             window->Commands().Execute(501);
         }},
        {"supply source",
         [&] {
             LeftClick(camp.x, camp.y);
             Answer<edit::SideValueDialog>([](edit::SideValueDialog& d) {
                 d.Button(1)->setChecked(true);
                 d.ValueEdit()->setText("70");
             });
             window->Commands().Execute(502);
         }},
        {"map shifted a row down",
         [&] {
             Answer<edit::ShiftDialog>([](edit::ShiftDialog& d) { d.Edit(102)->setText("1"); });
             window->Commands().Execute(525);
         }},
        {"add reinforcement",
         [&] {
             const HexPair hex = findTop(0, TypeINF);
             AddReinforcement(hex.x, hex.y, {0}, day2);
         }},
        {"modify the scheduled reinforcement",
         [&] {
             modifyLastScheduled([](edit::ReinforceDialog& d) {
                 d.Combo(edit::ReinforceDialog::HourId)->setCurrentIndex(8);
                 d.Combo(edit::ReinforceDialog::ConditionalId)->setCurrentIndex(1);
             });
         }},
        {"add release",
         [&] {
             // The item is looked up inside the step and not ahead of the loop, because the
             // scenario is read again between steps and a pointer from before that cannot be
             // relied on.
             Item* division = ItemNamed("9th Division");
             Answer<edit::RelAddDialog>([division](edit::RelAddDialog& d) {
                 d.Tree().setCurrentItem(d.Tree().FindItem(division));
                 d.Edit(edit::ProbabilityId)->setText("60");
             });
             window->Commands().Execute(603);
         }},
        {"modify a release",
         [&] {
             Answer<edit::ReleaseDialog>([](edit::ReleaseDialog& d) {
                 d.List()->setCurrentRow(0);
                 d.OnModify();
             });
             Answer<edit::RelModifyDialog>([](edit::RelModifyDialog& d) {
                 // The third of the date ids is the day, whose rows start at 0, so row 22 is the
                 // 23rd.
                 d.Combo(edit::ScheduleDateIds[2])->setCurrentIndex(22);
                 d.Box(edit::FixesId)->setChecked(true);
             });
             window->Commands().Execute(604);
         }},
        {"add withdrawal",
         [&] {
             Item* division = ItemNamed("61e Division");
             Answer<edit::WithdrawDialog>([](edit::WithdrawDialog& d) { d.OnAdd(); });
             Answer<edit::WithAddDialog>([division](edit::WithAddDialog& d) {
                 d.Tree().setCurrentItem(d.Tree().FindItem(division));
                 d.Combo(edit::ScheduleDateIds[2])->setCurrentIndex(22);
             });
             window->Commands().Execute(606);
         }},
        {"add supply variation",
         [&] {
             Answer<edit::SupplyVarDialog>([](edit::SupplyVarDialog& d) { d.OnAdd(); });
             Answer<edit::AddVarDialog>([](edit::AddVarDialog& d) {
                 d.Edit(edit::AddVarDialog::ChangeId)->setText("-10");
                 d.Edit(edit::AddVarDialog::ProbabilityId)->setText("100");
             });
             window->Commands().Execute(605);
         }},
        {"add strategy and operation",
         [&] {
             // Four dialogs answer one command. OnAdd opens the one that names the strategy, the
             // double click then opens that strategy's view, and OnAdd there opens the one that
             // names the operation. The answers are queued in this order of opening.
             Answer<edit::StrategyDialog>([](edit::StrategyDialog& d) {
                 d.OnAdd();
                 d.OnDoubleClick();
                 d.List()->setCurrentRow(0);
             });
             Answer<edit::AddStrategyDialog>([](edit::AddStrategyDialog& d) {
                 d.Edit(edit::AddStrategyDialog::NameId)->setText("Hold the fords");
                 d.Combo(edit::AddStrategyDialog::SideId)->setCurrentIndex(0);
             });
             Answer<edit::ViewStrategyDialog>([](edit::ViewStrategyDialog& d) { d.OnAdd(); });
             Answer<edit::AddOperationDialog>([](edit::AddOperationDialog& d) {
                 d.Edit(edit::AddOperationDialog::NameId)->setText("Stand");
             });
             window->Commands().Execute(609);
         }},
        {"A/I orders",
         [&] {
             Item* division = ItemNamed("61e Division");
             const HexPair target = engine.OrgCentre(division);
             window->HighlightOrganization(division);
             window->MakeHotSpot(target.x, target.y);
             // Both order dialogs are accepted as they come up, so the orders consist of the
             // defaults the editor fills in for the highlighted formation.
             ui.AnswerDialog(IDOK);
             window->Commands().Execute(701);
             window->HighlightOrganization(ItemNamed("9th Division"));
             ui.AnswerDialog(IDOK);
             window->Commands().Execute(702);
             // The highlight belongs to the window, so it is taken off here and the following
             // steps start without one.
             window->HighlightOrganization(nullptr);
         }},
        {"A/I bridge order and deploy hex",
         [&] {
             window->MakeHotSpot(camp.x, camp.y);
             Answer<edit::AIBridgeAddDialog>(
                 [](edit::AIBridgeAddDialog& d) { d.Edit(edit::AIBridgeAddDialog::TurnId)->setText("2"); });
             window->Commands().Execute(705);
             // No answer is queued for this command: it works on the hot spot set above and opens
             // no dialog.
             window->Commands().Execute(707);
         }},
        {"a negative protection",
         [&] {
             modifyLastScheduled([](edit::ReinforceDialog& d) {
                 d.Edit(edit::ReinforceDialog::ProtectionId)->setText("-2");
             });
             // ListNodeAt counts from 1, so the list's length names its last node, the same record
             // as the dialog's last row.
             EXPECT_EQ(ListNodeAt(engine.scheduled, ListCount(engine.scheduled))->value.protection, -2);
         }},
        {"the negative protection kept through a Modify with nothing changed",
         [&] {
             // The dialog is accepted untouched, so it has to take back the "-2" it shows itself.
             // A check that refused negative numbers on OK would show up as a question about
             // Protection.
             modifyLastScheduled([](edit::ReinforceDialog&) {});
             EXPECT_FALSE(Asked("Protection")) << "nothing refused";
             EXPECT_EQ(ListNodeAt(engine.scheduled, ListCount(engine.scheduled))->value.protection, -2);
         },
         false},
        {"Delete with nothing highlighted in each list",
         [&] {
             // The mark is cleared so that the check at the end of the step has a meaning: a
             // Delete that removed something, or only marked the scenario, would set it again.
             window->SetModified(false);
             for (const int command : {601, 604, 605, 606, 607, 608, 706, 708}) {
                 ui.AnswerDialog(deleteNothing);
                 window->Commands().Execute(command);
             }
             // The strategy's lists lie deeper. The first pass opens the strategy and presses
             // Delete in the dialog that follows; the second goes one level further, through the
             // operation, and presses it there.
             ui.AnswerDialog(openRow("Hold the fords"));
             ui.AnswerDialog(deleteNothing);
             window->Commands().Execute(609);
             ui.AnswerDialog(openRow("Hold the fords"));
             ui.AnswerDialog(openRow("Stand"));
             ui.AnswerDialog(deleteNothing);
             window->Commands().Execute(609);
             window->Commands().Execute(703);
             // This dialog is held by the window and does not take a queued answer, so the
             // function is called on it directly and its return value is dropped. OnOK then closes
             // it.
             deleteNothing(*window->OrderDialog());
             window->OrderDialog()->OnOK();
             EXPECT_FALSE(window->IsModified());
         },
         false},
        {"delete the scheduled reinforcement",
         [&] {
             // The confirmation is queued ahead of the dialog that raises it. Boxes and dialogs
             // are matched by kind, so the order of queuing matters among answers of one kind.
             ui.AnswerBox(IDOK);
             Answer<edit::ScheduleDialog>([](edit::ScheduleDialog& d) {
                 d.List()->setCurrentRow(d.List()->count() - 1);
                 d.OnDelete();
             });
             window->Commands().Execute(601);
         }},
    };

    SetRandomSeed(5);
    // Set once for the whole loop, so the counter runs on from one step's game to the next: 7924,
    // then 15843, and so on. Adding or moving a step therefore changes the seeds of the games
    // after it.
    qx::SetFreshSeedSource([fresh = 5u]() mutable { return fresh += 7919; });
    std::string previous = test_support::ReadText(path);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        if (step.changes) {
            ASSERT_TRUE(window->IsModified()) << "the command marks the scenario";
        }
        // Set by hand for the steps that change nothing. Otherwise the mark would be off already
        // and the check after Save could not tell whether the save had succeeded.
        window->SetModified(true);
        window->Commands().Execute(103);
        ASSERT_FALSE(window->IsModified()) << ErrorLog();
        const std::string saved = test_support::ReadText(path);
        // The comparison works both ways: an editing step must alter the file, and a step declared
        // without changes must leave it identical to the byte.
        EXPECT_EQ(saved != previous, step.changes) << "what changed the scenario";
        previous = saved;
        ExpectSavedReadsBack(path);
        test_support::HeadlessRun run;
        run.turns = 2;
        // The game is played from the saved text in an engine of its own, so two turns of play
        // leave the scenario in the window untouched for the next step.
        const test_support::HeadlessRecord record = test_support::PlayHeadless(saved, run);
        EXPECT_TRUE(record.opened);
        EXPECT_EQ(record.capHits, 0);
        EXPECT_FALSE(record.saves.empty());
    }
    EXPECT_TRUE(ui.Exhausted());
    EXPECT_TRUE(ui.Questions().empty() || !Asked("file data error")) << ErrorLog();
}

// A designer who cancels at any question of Open or New keeps the scenario in the window as it was: its
// engine, name, caption, status bar, kept lines, folder and changed mark (on when the changes were let
// go at the save question, off when they were saved there), and Save then writes that scenario, not an
// empty one. New asks for its three files, then the header and the description of the new scenario.
TEST_F(EditEndToEndTest, CancelAtEveryQuestionOfOpenAndNewKeepsTheScenario) {
    // In the order in which New asks for them, so that the enum below indexes this array.
    const char* const chosen[] = {"Scenarios/Valcresse.map", "Data/Valcresse.oob", "Data/morvane.pdt"};
    // The values also count the prompts answered before the cancelled one: at OrderOfBattle, which
    // is 1, one file has been given.
    enum { Map, OrderOfBattle, ParameterData, Header, Description };
    struct Case {
        const char* what;
        int command;    // 101 New, 102 Open
        int saveAnswer; // to "Do you want to save the current file?"; 0: the scenario is unchanged
        int cancelAt;   // Open: its picker; New: the prompt or dialog cancelled
    };
    const Case cases[] = {
        {"Open: Cancel at the save question", 102, IDCANCEL, Map},
        {"Open: unchanged, the picker", 102, 0, Map},
        {"Open: let go, the picker", 102, IDNO, Map},
        {"Open: saved, the picker", 102, IDYES, Map},
        {"New: Cancel at the save question", 101, IDCANCEL, Map},
        {"New: unchanged, the map", 101, 0, Map},
        {"New: let go, the map", 101, IDNO, Map},
        {"New: let go, the order of battle", 101, IDNO, OrderOfBattle},
        {"New: let go, the parameter data", 101, IDNO, ParameterData},
        {"New: saved, the order of battle", 101, IDYES, OrderOfBattle},
        {"New: let go, the header", 101, IDNO, Header},
        {"New: saved, the header", 101, IDYES, Header},
        {"New: unchanged, the description", 101, 0, Description},
        {"New: let go, the description", 101, IDNO, Description},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOnDemo();
        const std::string path = HomePath("Scenarios/Kept.scn");
        ui.AnswerFile(path);
        window->Commands().Execute(104);
        ASSERT_FALSE(window->IsModified()) << ErrorLog();
        if (c.saveAnswer != 0) {
            // A changed title marks the scenario and so brings up the save question. The state
            // recorded below already includes this title, since a refused or cancelled save must
            // not undo it.
            Answer<edit::HeaderDialog>([](edit::HeaderDialog& d) { d.Edit(101)->setText("Kept crossing"); });
            window->Commands().Execute(201);
            ASSERT_TRUE(window->IsModified());
        }
        std::ostringstream before;
        ASSERT_TRUE(window->WriteData(before));
        const std::string engineBefore = edittest::EngineText(Engine());
        const QString caption = window->windowTitle();
        const std::string status = window->StatusBar()->PaneText(0).toStdString();
        const CharString windowFolder = window->Folder();
        // The number of questions so far, since saving and editing may have asked some already.
        // After the command exactly one more is expected if the scenario was changed, and none if
        // it was not.
        const size_t asked = ui.Questions().size();

        if (c.saveAnswer != 0)
            ui.AnswerBox(c.saveAnswer);
        // Cancel at the save question ends the command there, so nothing more is queued; an unused
        // answer would fail the check for exhausted answers.
        if (c.saveAnswer != IDCANCEL) {
            // The files to be given before the cancel. For the order of battle it is one; for the
            // header and the description min(3, 3) and min(4, 3) both give all three. Open has a
            // single picker, the one cancelled, so it gets none.
            const int files = c.command == 101 ? std::min(c.cancelAt, 3) : 0;
            for (int i = 0; i < files; ++i)
                ui.AnswerFile(HomePath(chosen[i]));
            if (c.cancelAt < Header)
                ui.CancelFile();
            // A title is typed before the cancel, so the comparisons below would catch it had it
            // reached the scenario in the window.
            if (c.cancelAt == Header)
                Answer<edit::HeaderDialog>([](edit::HeaderDialog& d) { d.Edit(101)->setText("Never made"); },
                                           IDCANCEL);
            if (c.cancelAt == Description) {
                // The fourth file prompt comes from the header dialog's own browse button and
                // follows the three files queued above. Here the header is accepted and only the
                // description is cancelled, the latest point at which New can be given up.
                ui.AnswerFile(HomePath("Data/main.ai"));
                Answer<edit::HeaderDialog>([](edit::HeaderDialog& d) {
                    d.OnBrowseAIFile();
                    d.Edit(101)->setText("Never made");
                    d.Edit(107)->setText("12");
                });
            }
            if (c.cancelAt == Description)
                Answer<edit::DescDialog>([](edit::DescDialog& d) { d.AuthorEdit()->setText("Nobody"); },
                                         IDCANCEL);
        }
        window->Commands().Execute(c.command);
        EXPECT_TRUE(ui.Exhausted());
        EXPECT_EQ(ui.Questions().size(), asked + (c.saveAnswer != 0 ? 1u : 0u));

        EXPECT_EQ(edittest::EngineText(Engine()), engineBefore);
        EXPECT_EQ(window->Filename(), path.c_str());
        EXPECT_EQ(window->Title(), "Kept.scn");
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_EQ(window->StatusBar()->PaneText(0).toStdString(), status);
        EXPECT_EQ(window->Kept().scenarioAuthor, "The Morvane project");
        // The next Open or Save dialog starts where it would have.
        EXPECT_EQ(window->Folder(), windowFolder);
        EXPECT_EQ(window->IsModified(), c.saveAnswer == IDNO || c.saveAnswer == IDCANCEL);
        // Save writes the scenario on the screen, under its own name.
        window->Commands().Execute(103);
        EXPECT_TRUE(ui.Exhausted());
        EXPECT_FALSE(window->IsModified());
        // For a scenario that was let go, this is its first save with the new title; for one saved
        // at the question, it shows that the file was not overwritten by a half-made scenario.
        EXPECT_EQ(test_support::ReadText(path), before.str());
        // Each case starts the demo in a new window, so the old one is destroyed first, together
        // with its folder, caption and mark.
        window.reset();
    }
}

// The date of a saved battle: its third line.
Date DateOf(const std::string& battle) {
    std::istringstream text(battle);
    std::string skip;
    std::getline(text, skip);
    std::getline(text, skip);
    Date at;
    // The four numbers stand in the order of Date's constructor: year, month, day, hour.
    text >> at.year >> at.month >> at.day >> at.hour;
    return at;
}

std::unique_ptr<Control> BattleOf(const std::string& battle) {
    auto read = std::make_unique<Control>();
    std::istringstream file(battle);
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    // A text that cannot be read gives a null pointer, which callers check before they look into
    // the battle.
    if (!read->Read(in))
        return nullptr;
    return read;
}

// The designer: a battalion becomes a reinforcement of its own side for a later hour of the
// battle, saved and played headless; at the end of its side's phase of that hour it stands on the map.
// The release of a formation's fixed units and a withdrawal made in the editor happen on their dates too.
TEST_F(EditEndToEndTest, AReinforcementReleaseAndWithdrawalMadeInTheEditorHappenInTheGameOnTheirDates) {
    StartOnDemo();
    Control& engine = Engine();
    UnitItem* battalion = engine.ob.FindUnit(20); // 2/243e RI
    // Makes certain that the counter exists before the next line looks through the pointer, and
    // that the demo still has this battalion on the hex the test names.
    ASSERT_NE(engine.TopCounter(28, 17), nullptr);
    ASSERT_EQ(engine.TopCounter(28, 17)->unit, battalion);
    const Date arrival(1914, 9, 23, 10);
    AddReinforcement(28, 17, {0}, arrival);
    // The battalion stood alone, so the hex must now be empty: a scheduled unit leaves the map
    // until it arrives.
    ASSERT_EQ(engine.stacks(28, 17).head, nullptr);

    // The 244e RI's battalions stand fixed; the editor releases them for the same hour, for certain.
    Item* regiment = engine.ob.FindItem(23);
    // The demo's own releases are dropped, so that the count of one below is the record just made
    // and no other release can free the units. The withdrawals are treated alike.
    ListFreeAll(engine.releases);
    Answer<edit::RelAddDialog>([regiment](edit::RelAddDialog& d) {
        d.Tree().setCurrentItem(d.Tree().FindItem(regiment));
        d.Combo(edit::ScheduleDateIds[2])->setCurrentIndex(22);
        // The fourth of the date ids is the hour. Its rows start at 0 like the hours, so row 10 is
        // 10h, while row 22 above is the 23rd: the same moment as arrival.
        d.Combo(edit::ScheduleDateIds[3])->setCurrentIndex(10);
        d.Edit(edit::ProbabilityId)->setText("100");
    });
    window->Commands().Execute(603);
    ASSERT_EQ(ListCount(engine.releases), 1);
    // The 242e RI withdraws at that hour.
    Item* leaving = engine.ob.FindItem(12);
    ListFreeAll(engine.withdrawals);
    Answer<edit::WithdrawDialog>([](edit::WithdrawDialog& d) { d.OnAdd(); });
    Answer<edit::WithAddDialog>([leaving](edit::WithAddDialog& d) {
        d.Tree().setCurrentItem(d.Tree().FindItem(leaving));
        d.Combo(edit::ScheduleDateIds[2])->setCurrentIndex(22);
        d.Combo(edit::ScheduleDateIds[3])->setCurrentIndex(10);
        d.Edit(edit::ProbabilityId)->setText("100");
    });
    window->Commands().Execute(606);
    ASSERT_EQ(ListCount(engine.withdrawals), 1);

    const std::string path = HomePath("Scenarios/Arrival.scn");
    ui.AnswerFile(path);
    window->Commands().Execute(104);
    ASSERT_FALSE(window->IsModified());
    const std::string saved = test_support::ReadText(path);

    SetRandomSeed(3);
    qx::SetFreshSeedSource([fresh = 3u]() mutable { return fresh += 7919; });
    test_support::HeadlessRun run;
    // Enough turns for the game to reach the arrival hour. If the date is moved later, this number
    // may have to grow; the check on last fails when no saved battle has that date.
    run.turns = 16;
    const test_support::HeadlessRecord record = test_support::PlayHeadless(saved, run);
    ASSERT_TRUE(record.opened);
    // The last phase of the arrival hour: both sides have had their Movement phase.
    int last = -1;
    for (size_t i = 0; i < record.saves.size(); ++i)
        if (DateOf(record.saves[i]) == arrival)
            last = static_cast<int>(i);
    ASSERT_GE(last, 0) << "the game reaches " << arrival.Text();
    const std::unique_ptr<Control> battle = BattleOf(record.saves[static_cast<size_t>(last)]);
    ASSERT_NE(battle, nullptr);
    int x = -1;
    int y = -1;
    // The battle has an order of battle of its own, so the unit is looked up there by its id. The
    // editor's battalion pointer belongs to another engine and would match nothing here.
    EXPECT_NE(battle->FindUnit(battle->ob.FindUnit(20), x, y, false, false), 0)
        << "the reinforcement stands on the map at " << arrival.Text();
    bool scheduled = false;
    // Being on the map is not enough: the record must have left the schedule too, or the battalion
    // would exist twice.
    for (const ListNode<Scheduled>* node = battle->scheduled.head; node; node = node->next)
        for (const ListNode<Counter>* c = node->value.counters.head; c; c = c->next)
            scheduled = scheduled || c->value.unit->id == 20;
    EXPECT_FALSE(scheduled);
    for (int hx = 0; hx < battle->width; ++hx)
        for (int hy = 0; hy < battle->height; ++hy)
            for (const ListNode<Counter>* c = battle->stacks(hx, hy).head; c; c = c->next) {
                // Contains takes in the units below the formation, so the regiment's id covers its
                // battalions. Both rules are applied to the counters in the stacks: none of the
                // released regiment is still fixed, and none of the withdrawn one is left.
                EXPECT_FALSE(battle->ob.FindItem(23)->Contains(c->value.unit) &&
                             (c->value.flags & CounterFixed))
                    << c->value.unit->name.c_str() << " is released";
                EXPECT_FALSE(battle->ob.FindItem(12)->Contains(c->value.unit))
                    << c->value.unit->name.c_str() << " has withdrawn";
            }
}

} // namespace

// A designer's long and accented titles: typed in the Header, saved, reopened and shown as typed, then
// played, each phase's battle saved as the game's backups are, under a name the file system holds.
TEST_F(EditEndToEndTest, ALongAndAnAccentedTitleAreSavedReopenedShownAndPlayedWithTheirBackups) {
    struct Case {
        const char* what;
        QString typed;
    };
    // The long title ends in a different letter, so losing even its last character shows. The
    // accented one has letters that take more than one byte in UTF-8, and a colon, which some file
    // systems refuse in a name.
    const Case cases[] = {
        {"255 letters", QString(254, 'T') + "Z"},
        {"accented", QString::fromUtf8("Bataille de l'Ourcq: Régiment d'élite à Étrépilly, Straße")},
    };
    StartOnDemo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer<edit::HeaderDialog>([&c](edit::HeaderDialog& d) { d.Edit(101)->setText(c.typed); });
        window->Commands().Execute(201);
        // The scenario's file is named after the case and not the title, so that the title is
        // tested apart from the name of the file it is saved in.
        const std::string path = HomePath(std::string("Scenarios/Title ") + c.what + ".scn");
        ui.AnswerFile(path);
        window->Commands().Execute(104);
        ASSERT_FALSE(window->IsModified()) << ErrorLog();
        ExpectSavedReadsBack(path);
        QString shown;
        // The Header is opened a second time only to read the field. ExpectSavedReadsBack has
        // reopened the file by now, so the text comes from disk and not from what was typed.
        Answer<edit::HeaderDialog>([&shown](edit::HeaderDialog& d) { shown = d.Edit(101)->text(); });
        window->Commands().Execute(201);
        EXPECT_EQ(shown, c.typed) << "the Header after reopening";
        // Only the first 40 characters are looked for, which lets a caption that shortens a long
        // title pass.
        EXPECT_TRUE(window->windowTitle().contains(c.typed.left(40))) << window->windowTitle().toStdString();

        test_support::HeadlessRun run;
        run.turns = 2;
        const test_support::HeadlessRecord record =
            test_support::PlayHeadless(test_support::ReadText(path), run);
        ASSERT_TRUE(record.opened);
        ASSERT_FALSE(record.saves.empty());
        const std::filesystem::path saves = HomePath("Saves");
        // The folder is emptied for each case, because the files in it are counted at the end and
        // those of the case before would be included.
        std::filesystem::remove_all(saves);
        std::filesystem::create_directories(saves);
        std::set<std::string> names;
        for (const std::string& battle : record.saves) {
            const std::unique_ptr<Control> read = BattleOf(battle);
            ASSERT_NE(read, nullptr);
            // The engine holds the title in the encoding of the file, so it is converted back
            // before it is compared with what was typed.
            EXPECT_EQ(qx::FromFileText(read->title.c_str()), c.typed) << "the battle keeps the title";
            // Title, side and turn make the name, so the phases of one side's turn share it and
            // each battle replaces the one before. Two sides over two turns give at most four
            // names, however many phases were saved; the set counts them once each.
            const std::string name =
                filenames::BackupStem(read->title.c_str(), SideName(read->side), read->turn) + ".btl";
            // The limit is in bytes, so an accented title reaches it with fewer characters than a
            // plain one.
            EXPECT_LE(name.size(), filenames::MaxBytes);
            names.insert(name);
            ASSERT_EQ(ReplaceFile((saves / name).string(), false,
                                  [&battle](std::ostream& out) { return bool(out << battle); }),
                      ReplaceResult::Done)
                << name;
            // The battle is read back from disk under the generated name, which shows that the
            // name can be opened again as well as written.
            EXPECT_NE(BattleOf(test_support::ReadText((saves / name).string())), nullptr) << name;
        }
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(saves))
            files += entry.path().extension() == ".btl";
        // Fewer files than names would mean that two names had fallen on one file; more would mean
        // that a write had left another battle file behind.
        EXPECT_EQ(files, names.size());
    }
}
