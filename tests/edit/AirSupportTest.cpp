// The air support of the editor window, on the demo with three escadrilles added to its order of battle:
// air units placed from the unit dialog into the air list, the Air Support dialog's Increase, Decrease,
// Delete and Availability, the availability changes and the date the Add dialog remembers, and the
// scenario marked only when something changed.
#include "AirSupportDialog.h"
#include "EditTestSupport.h"
#include "OrgTree.h"
#include "UnitDialog.h"
#include "UnitItem.h"
#include "UnitListDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
using edittest::WindowFixture;

// Shared setup for the air support tests. The units join the order of battle in SetUp, before a
// test opens the demo with StartOnDemo; PlaceAll comes after that, since it needs the open window.
class AirSupportTest : public WindowFixture {
protected:
    // The base SetUp runs first because it provides the home folder used here. LastAvailDate
    // outlives the dialogs, so it is reset to keep one test's date from reaching the next.
    void SetUp() override {
        WindowFixture::SetUp();
        ids = edittest::AddAirUnits(home, {"MF 2", "MF 5", "C 11"});
        ASSERT_EQ(ids.size(), 3u);
        edit::LastAvailDate() = Date();
    }

    Control& Engine() { return window->Engine(); }
    UnitItem* Unit(int id) { return Engine().ob.FindUnit(id); }
    // A unit is offered while the tree has an entry for it; placing the unit removes the entry and
    // deleting its air line brings it back.
    bool Offered(const Item* item) { return window->AvailableUnits()->Tree().FindItem(item) != nullptr; }
    // Each escadrille chosen in the unit dialog and placed by a right click in place mode.
    void PlaceAll() {
        // The ids are placed in order, so rows 0, 1 and 2 of the Air Support list are MF 2, MF 5
        // and C 11.
        for (int id : ids) {
            OrgTree& tree = window->AvailableUnits()->Tree();
            tree.setCurrentItem(tree.FindItem(Unit(id)));
            RightClick(10, 10);
        }
        // The mark is cleared after placing, so a later IsModified tells only of what the dialogs
        // did.
        window->SetModified(false);
    }
    static void Click(QDialog& dialog, int id) {
        static_cast<QPushButton*>(static_cast<CSmartDialog&>(dialog).Control(id))->click();
    }
    // Replaces the selection. The rows must exist, as item gives null past the end, and the list
    // must allow several selected rows for more than one to stay selected.
    static void SelectLines(QListWidget& list, std::vector<int> lines) {
        list.clearSelection();
        for (int line : lines)
            list.item(line)->setSelected(true);
    }

    std::vector<int> ids;
};

TEST_F(AirSupportTest, AirUnitsArePlacedIntoTheAirListAndLeaveTheTree) {
    StartOnDemo();
    const std::string map = [this] {
        std::string text = edittest::EngineText(Engine());
        return text.substr(0, text.find("\n11 "));
    }();
    for (int id : ids)
        EXPECT_TRUE(Offered(Unit(id)));
    PlaceAll();
    ASSERT_EQ(ListCount(Engine().airUnits), 3);
    int at = 0;
    for (const ListNode<Counter>* node = Engine().airUnits.head; node; node = node->next, ++at) {
        EXPECT_EQ(node->value.unit->id, ids[static_cast<size_t>(at)]);
        EXPECT_EQ(node->value.strength, 6);
        EXPECT_FALSE(Offered(node->value.unit));
    }
    // Air units go to their separate list, so the stack at the clicked place is either empty or
    // headed by a unit of another mobility.
    EXPECT_EQ(Engine().stacks(10, 10).head == nullptr ||
                  Engine().stacks(10, 10).head->value.unit->mobility != MobilityAIR,
              true)
        << "no air unit on the map";
}

TEST_F(AirSupportTest, OKWithoutAChangeLeavesTheScenarioUnmarked) {
    StartOnDemo();
    PlaceAll();
    const std::string before = edittest::EngineText(Engine());
    std::vector<std::string> lines;
    // AnswerDialog only queues this function; it runs inside Execute, when the dialog opens, so
    // the captured locals are filled before the checks further down.
    ui.AnswerDialog([&lines](QDialog& dialog) {
        auto& support = static_cast<edit::AirSupportDialog&>(dialog);
        for (int row = 0; row < support.Lines()->count(); ++row)
            lines.push_back(support.Lines()->item(row)->text().toStdString());
        // Increase with nothing selected and at full strength changes nothing.
        Click(dialog, edit::AirSupportDialog::IncreaseId);
        // Both rows already stand at the full strength of 6, so the second click has a selection
        // but still nothing to raise.
        SelectLines(*support.Lines(), {0, 1});
        Click(dialog, edit::AirSupportDialog::IncreaseId);
        EXPECT_FALSE(support.Changed());
        return IDOK;
    });
    window->Commands().Execute(203);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(NationName(Unit(ids[0])->nation)) + ": MF 2 (6 Farman RECON, " +
                            Unit(ids[0])->parent->name.c_str() + ")");
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(edittest::EngineText(Engine()), before);
}

TEST_F(AirSupportTest, DecreaseIncreaseAndDeleteChangeTheAirList) {
    StartOnDemo();
    PlaceAll();
    ui.AnswerDialog([](QDialog& dialog) {
        auto& support = static_cast<edit::AirSupportDialog&>(dialog);
        SelectLines(*support.Lines(), {0, 2});
        // Five clicks bring 6 down to 1 and the last two must change nothing; this relies on the
        // selection surviving each click. Row 2 then gets one Increase, which gives 1, 6, 2.
        for (int i = 0; i < 7; ++i)
            Click(dialog, edit::AirSupportDialog::DecreaseId);
        EXPECT_TRUE(support.Lines()->item(0)->isSelected()) << "the lines stay selected";
        SelectLines(*support.Lines(), {2});
        Click(dialog, edit::AirSupportDialog::IncreaseId);
        return IDOK;
    });
    window->Commands().Execute(203);
    EXPECT_TRUE(window->IsModified());
    std::vector<int> strengths;
    for (const ListNode<Counter>* node = Engine().airUnits.head; node; node = node->next)
        strengths.push_back(node->value.strength);
    EXPECT_EQ(strengths, (std::vector<int>{1, 6, 2})) << "never below 1";

    // Deleting every line empties the air list and the units return to the tree.
    window->SetModified(false);
    // Starts at -2, which neither outcome sets: 0 means the remaining row is selected, -1 that it
    // is not.
    int selectedAfter = -2;
    ui.AnswerDialog([&selectedAfter](QDialog& dialog) {
        auto& support = static_cast<edit::AirSupportDialog&>(dialog);
        // The last two rows go, leaving no row after them for the selection to move to, so it
        // falls back to row 0.
        SelectLines(*support.Lines(), {1, 2});
        Click(dialog, edit::AirSupportDialog::DeleteId);
        EXPECT_EQ(support.Lines()->count(), 1);
        selectedAfter = support.Lines()->item(0)->isSelected() ? 0 : -1;
        SelectLines(*support.Lines(), {0});
        Click(dialog, edit::AirSupportDialog::DeleteId);
        return IDOK;
    });
    window->Commands().Execute(203);
    EXPECT_EQ(selectedAfter, 0) << "the line before the deleted last ones is selected";
    EXPECT_EQ(Engine().airUnits.head, nullptr);
    EXPECT_TRUE(window->IsModified());
    for (int id : ids)
        EXPECT_TRUE(Offered(Unit(id)));
}

TEST_F(AirSupportTest, AvailabilityChangesAreAddedDeletedAndListed) {
    StartOnDemo();
    PlaceAll();
    // Answers are used in the order the dialogs open, nested ones included: Air Support, Air
    // Availability twice, Add twice, then the unit list. Moving one of these blocks would hand its
    // function the wrong dialog, and the static casts would not notice.
    std::vector<std::string> entries;
    std::vector<std::string> unitRows;
    // Air Support: Availability with nothing selected, then with all three.
    ui.AnswerDialog([](QDialog& dialog) {
        Click(dialog, edit::AirSupportDialog::AvailabilityId);
        auto& support = static_cast<edit::AirSupportDialog&>(dialog);
        SelectLines(*support.Lines(), {0, 1, 2});
        Click(dialog, edit::AirSupportDialog::AvailabilityId);
        EXPECT_TRUE(support.Changed());
        return IDOK;
    });
    // The first Air Availability dialog: Add refuses without units.
    ui.AnswerDialog([](QDialog& dialog) {
        Click(dialog, edit::AirAvailDialog::AddId);
        return IDOK;
    });
    // The second: Add twice (cancelled once), double click the record, Delete nothing more.
    ui.AnswerDialog([&](QDialog& dialog) {
        auto& avail = static_cast<edit::AirAvailDialog&>(dialog);
        Click(dialog, edit::AirAvailDialog::AddId);
        Click(dialog, edit::AirAvailDialog::AddId);
        for (int row = 0; row < avail.Lines()->count(); ++row)
            entries.push_back(avail.Lines()->item(row)->text().toStdString());
        // The double click handler is called directly, so the row it works on is made current
        // first.
        avail.Lines()->setCurrentRow(0);
        avail.OnListDoubleClick();
        return IDOK;
    });
    // The Add dialogs: the first chooses 23 September 1914, 14:00, becomes available, and is cancelled;
    // the second shows that date again and is confirmed.
    ui.AnswerDialog([](QDialog& dialog) {
        auto& add = static_cast<edit::AddAvailDialog&>(dialog);
        // The year is found by its value, so the test need not know which year the list starts
        // with. The other lists are set by row: 8 is September and 22 the 23rd, while hour 14 is
        // row 14 because hours start at 0.
        add.List(edit::AddAvailDialog::YearId)
            ->setCurrentIndex(add.List(edit::AddAvailDialog::YearId)->findData(1914));
        add.List(edit::AddAvailDialog::MonthId)->setCurrentIndex(8);
        add.List(edit::AddAvailDialog::DayId)->setCurrentIndex(22);
        add.List(edit::AddAvailDialog::HourId)->setCurrentIndex(14);
        add.Available()->setChecked(true);
        return IDCANCEL;
    });
    Date shown;
    ui.AnswerDialog([&shown](QDialog& dialog) {
        auto& add = static_cast<edit::AddAvailDialog&>(dialog);
        shown = Date(add.List(edit::AddAvailDialog::YearId)->currentData().toInt(),
                     add.List(edit::AddAvailDialog::MonthId)->currentData().toInt(),
                     add.List(edit::AddAvailDialog::DayId)->currentData().toInt(),
                     add.List(edit::AddAvailDialog::HourId)->currentData().toInt());
        // The cancelled dialog's check mark is not carried over as its date is.
        EXPECT_FALSE(add.Available()->isChecked());
        return IDOK;
    });
    ui.AnswerDialog([&unitRows](QDialog& dialog) {
        auto& units = static_cast<UnitListDialog&>(dialog);
        for (int row = 0; row < units.Rows()->count(); ++row)
            unitRows.push_back(units.Rows()->item(row)->text().toStdString());
        return IDOK;
    });
    window->Commands().Execute(203);
    EXPECT_TRUE(Asked("No air units have been selected in Air Support dialog"));
    EXPECT_EQ(shown, Date(1914, 9, 23, 14)) << "the date survives a cancelled Add";
    const UnitItem& first = *Unit(ids[0]);
    ASSERT_EQ(entries.size(), 1u);
    // The line names the first unit and its parent; the dots stand for the other two. NOAVAIL
    // follows from the unchecked box.
    EXPECT_EQ(entries[0], std::string(SideName(0)) + " " + Date(1914, 9, 23, 14).Text() + " NOAVAIL MF 2, " +
                              first.parent->name.c_str() + ", ...");
    ASSERT_EQ(unitRows.size(), 3u);
    EXPECT_EQ(unitRows[0].rfind("MF 2, ", 0), 0u);
    ASSERT_EQ(ListCount(Engine().airAvailability), 1);
    const AirAvail& record = Engine().airAvailability.head->value;
    EXPECT_EQ(ListCount(record.units), 3);
    EXPECT_FALSE(record.available);
    EXPECT_TRUE(window->IsModified());

    // Delete in a later session empties the list.
    window->SetModified(false);
    ui.AnswerDialog([](QDialog& dialog) {
        auto& support = static_cast<edit::AirSupportDialog&>(dialog);
        // One unit is selected although the record covers three; Delete still removes the whole
        // record.
        SelectLines(*support.Lines(), {0});
        Click(dialog, edit::AirSupportDialog::AvailabilityId);
        return IDOK;
    });
    ui.AnswerDialog([](QDialog& dialog) {
        auto& avail = static_cast<edit::AirAvailDialog&>(dialog);
        avail.Lines()->setCurrentRow(0);
        Click(dialog, edit::AirAvailDialog::DeleteId);
        EXPECT_EQ(avail.Lines()->count(), 0);
        return IDOK;
    });
    window->Commands().Execute(203);
    EXPECT_EQ(Engine().airAvailability.head, nullptr);
    EXPECT_TRUE(window->IsModified());
}

TEST_F(AirSupportTest, TheAddDialogStartsInTheTitlesYearsAndTheDialogsCarryHelp) {
    StartOnDemo();
    // 1850 lies outside the title's years, so constructing the dialog must replace the remembered
    // date with noon on 1 January of the first year.
    edit::LastAvailDate() = Date(1850, 3, 3, 3);
    edit::AddAvailDialog add(window.get());
    EXPECT_EQ(edit::LastAvailDate(), Date(TitleTableRow(RunningTitleIndex()).firstYear, 1, 1, 12));
    // Controls are looked up by plain number, so a changed id fails here even if its named
    // constant changed along with it.
    for (int id : {1, 2, 9, 1008, 1009, 1010, 1011, 1012})
        EXPECT_NE(add.Control(id), nullptr) << id;
    edit::AirSupportDialog support(Engine(), window.get());
    EXPECT_EQ(support.windowTitle().toStdString(), "Air Support Dialog");
    for (int id : {1, 9, 101, 102, 103, 104, 105})
        EXPECT_NE(support.Control(id), nullptr) << id;
    EXPECT_EQ(support.Control(2), nullptr) << "no Cancel";
}

} // namespace
