// The Units and A/I menus of the editor on the demo scenario: reinforcements added from a hex's units,
// modified and deleted; releases, withdrawals, supply variations and corps attachments; strategies and
// the window's current pair; the A/I orders and their dialog; bridge orders, deploy hexes and key
// points; and a scenario made with all of them, saved and played by the A/I.
#include "AIBridgeDialogs.h"
#include "AddAttachDialog.h"
#include "CompoundItem.h"
#include "CorpsAttachDialog.h"
#include "Draw.h"
#include "EditTestSupport.h"
#include "HeadlessAI.h"
#include "HexInfo.h"
#include "LastBox.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "OrgTree.h"
#include "PreOrderDialog.h"
#include "ReinfDialogParts.h"
#include "ReleaseDialogs.h"
#include "ScheduleDialog.h"
#include "ScheduleRows.h"
#include "StrategyDialogs.h"
#include "SupplyVarDialog.h"
#include "UnitDialog.h"
#include "UnitItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace edit;

// Each test drives the editor's own window by command number and reads the result from the engine,
// the window, the status bar or the boxes shown. Dialog scripts are queued in ui before the
// command that opens the dialogs, and they are taken in the order in which dialogs open. A dialog
// opened from inside another one's script therefore has its answer queued after the outer one. An
// answer too many or in the wrong place would go to a later dialog.
class ReinfMenuTest : public edittest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        StartOnDemo();
    }

    // Tests keep this reference across OpenScenario, which reads the scenario anew into the same
    // engine. Pointers to its items, records and list nodes do not last that long.
    Control& Engine() { return window->Engine(); }

    // The first hex, x then y, whose stack holds at least the number of counters and whose top counter
    // is of the side (any side for -1).
    HexPair StackOf(int side, int atLeast = 1) {
        // The search looks at the top counter alone, so a hex counts for a side by that counter.
        // Columns are the outer loop: of (2, 9) and (3, 0) the first is found first.
        Control& engine = Engine();
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                const ListNode<Counter>* top = engine.stacks(x, y).head;
                // An empty hex has a null head and is passed over before the side is looked at,
                // which matters for side -1, where no side is compared.
                if (top && (side == -1 || top->value.Side() == side) &&
                    ListCount(engine.stacks(x, y)) >= atLeast)
                    return {x, y};
            }
        // A default HexPair has x = -1 and stands for no such hex; callers that cannot be sure of
        // a match assert on it before they index the stacks.
        return {};
    }
    // The hot spot at the hex with the stack positions (from 0) selected in the panel.
    void SelectUnits(HexPair hex, const std::vector<int>& indices) {
        // The selection comes after the hot spot so that it is the last word on which units the
        // next command finds selected.
        window->MakeHotSpot(hex.x, hex.y);
        window->Panel()->SetHexUnits(hex.x, hex.y, indices);
    }
    std::string Status() const { return window->StatusBar()->PaneText(0).toStdString(); }
    // How a refusal gives the map's size.
    std::string MapSize() {
        return std::to_string(Engine().width) + " columns and " + std::to_string(Engine().height) + " rows";
    }

    // The script runs only when the dialog opens, so the function is moved into the closure
    // instead of being referred to. The cast to a reference throws when another kind of dialog
    // comes, so a wrong order of answers cannot pass unnoticed. The code stands for the button
    // pressed: IDOK still goes through the dialog's own checks and can be refused.
    void AnswerReinforce(std::function<void(ReinforceDialog&)> act, int code = IDOK) {
        ui.AnswerDialog([act = std::move(act), code](QDialog& dialog) {
            act(dynamic_cast<ReinforceDialog&>(dialog));
            return code;
        });
    }
    // The same for other kinds of dialog. D has to be named at the call, as in Answer<TurnDialog>,
    // because it cannot be deduced from a lambda.
    template <class D> void Answer(std::function<void(D&)> act, int code = IDOK) {
        ui.AnswerDialog([act = std::move(act), code](QDialog& dialog) {
            act(dynamic_cast<D&>(dialog));
            return code;
        });
    }

    static void SetText(FormDialog& dialog, int id, const char* text) { dialog.Edit(id)->setText(text); }
    // Selects the line of a record, wherever the list shows it.
    static void SelectRecord(ScheduleDialog& dialog, const Scheduled* record) {
        // Rows are matched by the address of their record and not by their text, since two records
        // may read alike. When the record is not listed the current row stays as it was.
        for (int row = 0; row < dialog.List()->count(); ++row)
            if (reinf::RowRecord<Scheduled>(*dialog.List(), row) == record)
                dialog.List()->setCurrentRow(row);
    }

    // Adds a reinforcement of the hex's first counter on the date, as the menu does.
    void AddReinforcement(HexPair hex, const Date& date, std::function<void(ReinforceDialog&)> more = {}) {
        // Position 0 is the top counter, the one whose side StackOf looked at.
        SelectUnits(hex, {0});
        AnswerReinforce([date, more](ReinforceDialog& d) {
            // The year is looked up by its data because its row depends on which years the list
            // offers. Month and day count from 1 and their rows from 0, the hour from 0 in both:
            // 22 September, 12 hours gives rows 8, 21 and 12.
            d.Combo(ReinforceDialog::YearId)
                ->setCurrentIndex(d.Combo(ReinforceDialog::YearId)->findData(date.year));
            d.Combo(ReinforceDialog::MonthId)->setCurrentIndex(date.month - 1);
            d.Combo(ReinforceDialog::DayId)->setCurrentIndex(date.day - 1);
            d.Combo(ReinforceDialog::HourId)->setCurrentIndex(date.hour);
            // Runs after the date is set, so a test may change the date as well as the other
            // fields. Without a function it is skipped, as calling an empty std::function throws.
            if (more)
                more(d);
        });
        // The dialog opens and closes inside this call, which is why its answer is queued above
        // and why the engine can be examined as soon as it returns.
        window->Commands().Execute(602);
    }

    Item* ItemNamed(const char* name) { return edittest::ItemNamed(Engine(), name); }

    // A strategy with operations named by number, appended as the dialog appends one.
    Strategy& AddStrategy(const char* name, int operations) {
        // The strategy is complete with its operations "1", "2" and so on before it is appended.
        // The reference returned is to the value in the engine's list, not to this local one, and
        // holds until that strategy is deleted or the scenario is read anew.
        Strategy strategy(name, 0, Engine());
        for (int i = 1; i <= operations; ++i)
            ListAppend(strategy.operations, Operation(std::to_string(i).c_str()));
        return ListAppend(Engine().strategies, strategy)->value;
    }
};

// Tests give this date to the reinforcement they add and later find the record again by it, taking
// the first one that matches.
const Date Later(1914, 9, 22, 12);

// What the last test highlights before it presses Delete. FirstRecord is not always row 0, since a
// list may begin with a row that stands for no record.
enum class Chosen { Nothing, FirstRecord, LastRow };

// ---- Adding reinforcements ----

TEST_F(ReinfMenuTest, TheSelectedUnitsBecomeAReinforcementWithTheDialogsValues) {
    // Two counters are needed because the second is the one selected; taking it and not the top
    // one shows that the selection decides.
    const HexPair hex = StackOf(-1, 2);
    ASSERT_NE(hex.x, -1);
    Control& engine = Engine();
    const int before = ListCount(engine.stacks(hex.x, hex.y));
    // List positions count from 1 and the panel's from 0, so node 2 here is the counter that
    // SelectUnits names as 1.
    const UnitItem* second = ListNodeAt(engine.stacks(hex.x, hex.y), 2)->value.unit;
    const int scheduled = ListCount(engine.scheduled);
    SelectUnits(hex, {1});
    std::string addTo;
    AnswerReinforce([&addTo](ReinforceDialog& d) {
        addTo = d.Edit(ReinforceDialog::AddToId)->text().toStdString();
        SetText(d, ReinforceDialog::ProbabilityId, "75");
        SetText(d, ReinforceDialog::ScatterId, "3");
        d.Box(ReinforceDialog::InfiltrationId)->setChecked(true);
        d.Combo(ReinforceDialog::HourId)->setCurrentIndex(14);
    });
    window->Commands().Execute(602);
    // No strategy and operation are current in the window yet, so the group goes to the scenario's
    // own schedule, which is the list that grows below.
    EXPECT_EQ(addTo, "[Default Reinforcments]");
    EXPECT_EQ(ListCount(engine.stacks(hex.x, hex.y)), before - 1);
    ASSERT_EQ(ListCount(engine.scheduled), scheduled + 1);
    // The record is looked for by its unit and not by its place, as the schedule is kept by date.
    // A group without counters has a null head and is passed over.
    const Scheduled* added = nullptr;
    for (const ListNode<Scheduled>* node = engine.scheduled.head; node; node = node->next)
        if (node->value.counters.head && node->value.counters.head->value.unit == second)
            added = &node->value;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->probability, 75);
    EXPECT_EQ(added->scatter, 3);
    EXPECT_EQ(added->flags, uint32_t{ReinforceInfiltration});
    // The script left the location alone, so the arrival hex is the hot spot the dialog was opened
    // with.
    EXPECT_EQ(added->arrival.x, hex.x);
    EXPECT_EQ(added->date.hour, 14);
    EXPECT_TRUE(window->IsModified());
    // The next dialog opens with these values.
    EXPECT_EQ(window->Defaults().probability, 75);
    EXPECT_EQ(window->Defaults().scatter, 3);
}

TEST_F(ReinfMenuTest, AddingIsRefusedWithoutUnitsAndForValuesTheReaderWouldNotKeep) {
    const HexPair hex = StackOf(1);
    window->MakeHotSpot(hex.x, hex.y);
    // Clears the selection that the hot spot's hex may have, so that the command finds a hex with
    // units and none of them chosen.
    window->Panel()->SelectAll(false);
    window->Commands().Execute(602);
    EXPECT_EQ(Status(), "No units have been selected to make reinforcements");
    // The refusal comes before the dialog is made: no answer was queued and none was needed.
    EXPECT_EQ(ui.DialogsRun(), 0);

    struct Case {
        const char* what;
        int id;
        const char* text;
        std::string refusal;
    };
    // Each case spoils one field with a value just outside its range, such as 101 or 11 where 100
    // and 10 are the last allowed, or with a hex outside the map. The location is typed as two
    // numbers, x then y.
    const Case cases[] = {
        {"probability 101", ReinforceDialog::ProbabilityId, "101", "Probability must lie between 0 and 100"},
        {"probability -1", ReinforceDialog::ProbabilityId, "-1", "Probability must lie between 0 and 100"},
        {"a hex off the map", ReinforceDialog::LocationId, "60 40",
         "Reinforcement arrival hex is invalid: (60, 40) is not on the map of " + MapSize()},
        {"scatter past the bound", ReinforceDialog::ScatterId, "11", "Scatter must lie between 0 and 10"},
    };
    Control& engine = Engine();
    const int before = ListCount(engine.stacks(hex.x, hex.y));
    const int scheduled = ListCount(engine.scheduled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectUnits(hex, {0});
        AnswerReinforce([&c](ReinforceDialog& d) {
            // The refused dialog's values are the next defaults: each case starts from good ones.
            SetText(d, ReinforceDialog::ProbabilityId, "100");
            SetText(d, ReinforceDialog::ScatterId, "0");
            SetText(d, c.id, c.text);
        });
        window->Commands().Execute(602);
        // The dialog refused its OK and stayed open: the box says why, the status bar is untouched.
        ASSERT_FALSE(ui.Questions().empty());
        EXPECT_EQ(test_support::LastBox(ui).text, c.refusal);
        EXPECT_EQ(test_support::LastBox(ui).caption, "Reinforce Dialog");
        EXPECT_NE(Status(), c.refusal);
        EXPECT_EQ(ListCount(engine.stacks(hex.x, hex.y)), before) << "the units stay";
        EXPECT_EQ(ListCount(engine.scheduled), scheduled);
    }
    EXPECT_NE(window->Defaults().scatter, 11) << "a dialog that was not confirmed makes no defaults";
}

// Each entry flag: its box in the dialog's templates and its tag on the group's line in the list.
TEST_F(ReinfMenuTest, EachEntryFlagHasItsBoxAndItsTag) {
    // The bit is what the record stores, the box the control's id and the text its label. Tags are
    // looked for as parts of the line, so the one for the daily check need only give the end of
    // its text.
    const struct {
        uint32_t bit;
        int box;
        const char* text;
        const char* tag;
    } rows[] = {
        {0x1, 109, "Paratroop", "(Para) "},         {0x2, 110, "Glider", "(Glider) "},
        {0x4, 111, "Amphibious", "(Amphib) "},      {0x8, 112, "Helicopter", "(Heli) "},
        {0x10, 113, "Check Once Daily", " Daily)"}, {0x20, 114, "Infiltration", "(Infil) "},
    };
    ReinforceDialog::Values values;
    values.arrival = {3, 3};
    for (const auto form :
         {ReinforceDialog::Form::Standard, ReinforceDialog::Form::Alt, ReinforceDialog::Form::Old}) {
        ReinforceDialog dialog(form, values, "", Engine(), window.get());
        ui.AnswerDialog([&rows, form](QDialog& shown) -> int {
            auto& reinforce = dynamic_cast<ReinforceDialog&>(shown);
            for (const auto& row : rows) {
                // FlagBoxId gives 0 for a flag the template has no box for; the control must then
                // be missing as well, since a box without a mapping would set nothing.
                const bool has = ReinforceDialog::FlagBoxId(form, row.bit) != 0;
                if (!has) {
                    EXPECT_EQ(reinforce.Box(row.box), nullptr) << row.text;
                    continue;
                }
                EXPECT_EQ(ReinforceDialog::FlagBoxId(form, row.bit), row.box) << row.text;
                // The test for null makes a missing box a readable failure, "(no box)" against the
                // expected label, where calling text() on it would end the run.
                EXPECT_EQ(reinforce.Box(row.box) ? reinforce.Box(row.box)->text().toStdString() : "(no box)",
                          row.text);
            }
            return IDCANCEL;
        });
        dialog.DoModal();
    }
    ASSERT_NE(Engine().scheduled.head, nullptr);
    Scheduled& record = Engine().scheduled.head->value;
    // The record belongs to the loaded scenario, so its flags are put back after the loop below
    // has overwritten them.
    const uint32_t kept = record.flags;
    for (const auto& row : rows) {
        // One bit at a time, so that a tag found on the line can come from this flag alone.
        record.flags = row.bit;
        const std::string line = reinf::ScheduledRow(Engine(), record, reinf::ScheduledRowStyle{});
        EXPECT_NE(line.find(row.tag), std::string::npos) << line;
    }
    record.flags = kept;
}

TEST_F(ReinfMenuTest, EntryModesExcludeOneAnotherAndTheOldTemplateKeepsTheFlagsItHasNoBoxFor) {
    // Asserted first because the second half lets the menu command choose the template, and its
    // cases make sense only when that is the one without boxes for Paratroop, Glider and
    // Helicopter.
    ASSERT_EQ(ReinforceDialog::FormOfTitle(), ReinforceDialog::Form::Old) << "the demo title is of era 2";
    ReinforceDialog::Values values;
    values.arrival = {3, 3};
    {
        ReinforceDialog dialog(ReinforceDialog::Form::Alt, values, "", Engine(), window.get());
        ui.AnswerDialog([](QDialog& d) {
            auto& r = dynamic_cast<ReinforceDialog&>(d);
            // Checking Helicopter clears Paratroop, as a group enters in one mode. The daily check
            // is no mode and stays beside it, so the result is Helicopter with Daily and not all
            // three.
            r.Box(ReinforceDialog::ParatroopId)->setChecked(true);
            r.Box(ReinforceDialog::HelicopterId)->setChecked(true);
            r.Box(ReinforceDialog::DailyId)->setChecked(true);
            return IDOK;
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.Result().flags, uint32_t{ReinforceHelicopter | ReinforceCheckDaily});
    }
    // These zeros are why the rest matters: a record can hold a flag that the template in use
    // cannot show, and confirming the dialog must not lose it.
    EXPECT_EQ(ReinforceDialog::FlagBoxId(ReinforceDialog::Form::Old, ReinforceParatroop), 0);
    EXPECT_EQ(ReinforceDialog::FlagBoxId(ReinforceDialog::Form::Standard, ReinforceHelicopter), 0);

    // Modify under the Old template: OK alone keeps Paratroop, Glider and Helicopter.
    const HexPair hex = StackOf(1);
    const UnitItem* unit = Engine().stacks(hex.x, hex.y).head->value.unit;
    AddReinforcement(hex, Later);
    // The record of the unit, found again each time: closing the list puts it in order again.
    auto record = [this, unit]() -> std::pair<Scheduled*, int> {
        int row = 0;
        for (ListNode<Scheduled>* n = Engine().scheduled.head; n; n = n->next, ++row)
            if (n->value.counters.head && n->value.counters.head->value.unit == unit)
                return {&n->value, row};
        return {nullptr, -1};
    };
    struct Case {
        // The record gets the flags of before, the script acts on the open dialog, and after OK
        // the record must hold those of after.
        uint32_t before;
        std::function<void(ReinforceDialog&)> act;
        uint32_t after;
    };
    // The first two confirm without a change and lose nothing. The third unchecks Infiltration and
    // keeps Helicopter, which has no box. The last checks Amphibious, which replaces Paratroop
    // although that has no box to clear: the modes exclude one another in the flags and not just
    // on the screen.
    const Case cases[] = {
        {ReinforceParatroop | ReinforceCheckDaily, [](ReinforceDialog&) {},
         ReinforceParatroop | ReinforceCheckDaily},
        {ReinforceGlider, [](ReinforceDialog&) {}, ReinforceGlider},
        {ReinforceHelicopter | ReinforceInfiltration,
         [](ReinforceDialog& d) { d.Box(ReinforceDialog::InfiltrationId)->setChecked(false); },
         ReinforceHelicopter},
        {ReinforceParatroop,
         [](ReinforceDialog& d) { d.Box(ReinforceDialog::AmphibiousId)->setChecked(true); },
         ReinforceAmphibious},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Scheduled* scheduled = record().first;
        ASSERT_NE(scheduled, nullptr);
        // Written straight into the record, because the dialog under this template has no way to
        // set these modes.
        scheduled->flags = c.before;
        // OnModify opens the reinforcement dialog from inside this script, so the answer for the
        // list is queued first and the one for the values second.
        Answer<ScheduleDialog>([scheduled](ScheduleDialog& d) {
            SelectRecord(d, scheduled);
            d.OnModify();
        });
        AnswerReinforce(c.act);
        window->Commands().Execute(601);
        // The pointer from before the command may name a node that is gone by now; the unit does
        // not change, so the record is found through it.
        scheduled = record().first;
        ASSERT_NE(scheduled, nullptr);
        EXPECT_EQ(scheduled->flags, c.after);
    }
}

// The rows of the schedule can be modified with values that adding refuses, so both ways must
// apply the same check with the same message. Both texts lie one step outside the range, one above
// it and one below.
TEST_F(ReinfMenuTest, ModifyRefusesWhatAddRefusesAndKeepsTheRecord) {
    AddReinforcement(StackOf(1), Later);
    ListNode<Scheduled>* node = Engine().scheduled.head;
    for (; node && !(node->value.date == Later); node = node->next) {
    }
    ASSERT_NE(node, nullptr);
    const Scheduled* target = &node->value;
    const int probability = node->value.probability;
    for (const char* text : {"101", "-1"}) {
        Answer<ScheduleDialog>([target](ScheduleDialog& d) {
            SelectRecord(d, target);
            d.OnModify();
        });
        AnswerReinforce([text](ReinforceDialog& d) { SetText(d, ReinforceDialog::ProbabilityId, text); });
        window->Commands().Execute(601);
        ASSERT_FALSE(ui.Questions().empty());
        EXPECT_EQ(test_support::LastBox(ui).text, "Probability must lie between 0 and 100");
        EXPECT_EQ(test_support::LastBox(ui).caption, "Reinforce Dialog");
        // The node found before the command may still be read here, because a refused change
        // leaves the schedule as it was. After an accepted change the record has to be looked for
        // again, as the next test does.
        EXPECT_EQ(node->value.probability, probability);
    }
}

// The conditional location chosen in Modify is the record's, and the saved file keeps it.
TEST_F(ReinfMenuTest, ModifyKeepsANewConditionalHex) {
    AddReinforcement(StackOf(1), Later);
    ListNode<Scheduled>* node = Engine().scheduled.head;
    for (; node && !(node->value.date == Later); node = node->next) {
    }
    ASSERT_NE(node, nullptr);
    // An x of -1 means that the group depends on no hex; starting from there, a hex found
    // afterwards must come from the dialog.
    ASSERT_EQ(node->value.conditional.x, -1);
    const Scheduled* target = &node->value;
    // The listed objectives, column by column: the last one is chosen.
    HexPair last;
    // Each match overwrites the one before, so the hex left is the last in column order. That is
    // the order of the dialog's list, whose last row is chosen below; the two must agree for the
    // comparison to hold.
    for (int x = 0; x < Engine().width; ++x)
        for (int y = 0; y < Engine().height; ++y)
            if (Engine().objectives(x, y).type == ObjectiveNormal ||
                Engine().objectives(x, y).type == ObjectiveSurrender)
                last = {x, y};
    ASSERT_NE(last.x, -1);
    Answer<ScheduleDialog>([target](ScheduleDialog& d) {
        SelectRecord(d, target);
        d.OnModify();
    });
    AnswerReinforce([](ReinforceDialog& d) {
        QComboBox* list = d.Combo(ReinforceDialog::ConditionalId);
        list->setCurrentIndex(list->count() - 1);
    });
    // The command runs the list and, from its script, the value dialog; the new hex is in the
    // record when it returns.
    window->Commands().Execute(601);
    // A change sorts the schedule anew, into new nodes: the record is looked for again.
    node = Engine().scheduled.head;
    for (; node && !(node->value.date == Later); node = node->next) {
    }
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->value.conditional.x, last.x);
    EXPECT_EQ(node->value.conditional.y, last.y);
    EXPECT_TRUE(window->IsModified());
    Control reread;
    // The text lives in this stream, and the two objects below read through its buffer, so it is
    // declared before them and destroyed after them.
    std::istringstream file(edittest::EngineText(Engine()));
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    // The qualified name calls the reading of Scenario itself, without whatever Control may add to
    // it.
    ASSERT_TRUE(reread.Scenario::Read(in));
    bool kept = false;
    // The whole schedule is searched, since the record's place in the file is not what is being
    // tested.
    for (const ListNode<Scheduled>* n = reread.scheduled.head; n; n = n->next)
        kept = kept || (n->value.conditional.x == last.x && n->value.conditional.y == last.y);
    EXPECT_TRUE(kept);
}

TEST_F(ReinfMenuTest, DeleteReturnsTheUnitsThroughThePlacementCheckAndMakesTheDefaults) {
    const HexPair hex = StackOf(1);
    const int before = ListCount(Engine().stacks(hex.x, hex.y));
    // The protection is set to 2 as a mark: it is looked for among the defaults once the record
    // has been deleted.
    AddReinforcement(hex, Later, [](ReinforceDialog& d) { SetText(d, ReinforceDialog::ProtectionId, "2"); });
    ASSERT_EQ(ListCount(Engine().stacks(hex.x, hex.y)), before - 1);
    // Gives a row counted from 0, or -1 when no record has both the date and the hex. ListNodeAt
    // counts from 1, hence the row + 1 in the lines below.
    auto rowOf = [this](int x, int y) {
        int row = 0;
        for (const ListNode<Scheduled>* n = Engine().scheduled.head; n; n = n->next, ++row)
            if (n->value.date == Later && n->value.arrival.x == x && n->value.arrival.y == y)
                return row;
        return -1;
    };
    const int scheduled = ListCount(Engine().scheduled);
    int row = rowOf(hex.x, hex.y);
    ASSERT_GE(row, 0);
    // This address is used through both refused deletions, which take no record out. Once the
    // third has succeeded it must not be used any more.
    const Scheduled* target = &ListNodeAt(Engine().scheduled, row + 1)->value;

    // Arrival hex held by the other side: refused, the record stays.
    const HexPair enemy = StackOf(0);
    // The hex is changed in the record itself. The unit is of side 1 and the new hex is held by
    // side 0, so putting it back would mix the sides.
    ListNodeAt(Engine().scheduled, row + 1)->value.arrival = enemy;
    Answer<ScheduleDialog>([target](ScheduleDialog& d) {
        SelectRecord(d, target);
        d.OnDelete();
    });
    window->Commands().Execute(601);
    EXPECT_EQ(test_support::LastBox(ui).text, "Cannot mix units from different sides in same hex");
    EXPECT_EQ(ListCount(Engine().scheduled), scheduled);

    // Off the map (as only a file could make it): refused, nothing written outside the grid.
    ListNodeAt(Engine().scheduled, row + 1)->value.arrival = {Engine().width + 3, -2};
    Answer<ScheduleDialog>([target](ScheduleDialog& d) {
        SelectRecord(d, target);
        d.OnDelete();
    });
    window->Commands().Execute(601);
    EXPECT_EQ(test_support::LastBox(ui).text, "Reinforcement arrival hex is invalid: (" +
                                                  std::to_string(Engine().width + 3) +
                                                  ", -2) is not on the map of " + MapSize());
    EXPECT_EQ(ListCount(Engine().scheduled), scheduled);

    // Back at its hex: the units return, the record goes and its settings are the next defaults.
    ListNodeAt(Engine().scheduled, row + 1)->value.arrival = hex;
    // Cleared so that the check at the end can owe its result to the deletion alone; adding the
    // reinforcement had already set it.
    window->SetModified(false);
    Answer<ScheduleDialog>([target](ScheduleDialog& d) {
        SelectRecord(d, target);
        d.OnDelete();
    });
    window->Commands().Execute(601);
    EXPECT_EQ(ListCount(Engine().scheduled), scheduled - 1);
    // The unit that adding took from the map is back: the count went from n to n - 1 and returns
    // to n.
    EXPECT_EQ(ListCount(Engine().stacks(hex.x, hex.y)), before);
    EXPECT_EQ(window->Defaults().protection, 2);
    EXPECT_TRUE(window->Defaults().date == Later);
    EXPECT_TRUE(window->IsModified());
}

TEST_F(ReinfMenuTest, TheScheduledListMarksAndResorts) {
    Control& engine = Engine();
    std::vector<std::string> lines;
    Answer<ScheduleDialog>([&lines](ScheduleDialog& d) {
        for (int i = 0; i < d.List()->count(); ++i)
            lines.push_back(d.List()->item(i)->text().toStdString());
    });
    window->Commands().Execute(601);
    // One line for each record, with no heading row, so row numbers and list positions differ by
    // exactly one.
    ASSERT_EQ(static_cast<int>(lines.size()), ListCount(engine.scheduled));
    const Scheduled& first = engine.scheduled.head->value;
    EXPECT_EQ(lines.front().rfind(first.date.Text(), 0), 0u) << lines.front();
    // A date modified stays where it is until the dialog closes; then the list is in date order again.
    Answer<ScheduleDialog>([](ScheduleDialog& d) {
        d.List()->setCurrentRow(0);
        d.OnModify();
    });
    // Row 29 is day 30. The first record moves to the end of its month, which must take it away
    // from the head of the list.
    AnswerReinforce([](ReinforceDialog& d) { d.Combo(ReinforceDialog::DayId)->setCurrentIndex(29); });
    window->Commands().Execute(601);
    for (const ListNode<Scheduled>* node = engine.scheduled.head; node && node->next; node = node->next)
        EXPECT_TRUE(node->value.date <= node->next->value.date);
    // Position 0 gives the last node of a list and 1 the first, so this is the record that was at
    // the head when the dialog opened.
    EXPECT_EQ(ListNodeAt(engine.scheduled, 0)->value.date.day, 30);
}

// A file may hold its scheduled records in any order: the list shows them in date order from its first
// showing, not only after a change has closed it once.
TEST_F(ReinfMenuTest, TheScheduledListIsInDateOrderFromItsFirstShowing) {
    Control& engine = Engine();
    std::vector<ListNode<Scheduled>*> nodes;
    // The nodes are gathered before any link is changed, as walking the list depends on the links
    // rewritten below.
    for (ListNode<Scheduled>* node = engine.scheduled.head; node; node = node->next)
        nodes.push_back(node);
    ASSERT_GE(nodes.size(), 2u);
    // Latest first, as a hand-made file could hold them.
    std::reverse(nodes.begin(), nodes.end());
    for (size_t i = 0; i < nodes.size(); ++i) {
        // The list ends with a null next, while the first node's prev points to the last node.
        // Three nodes A, B, C become C, B, A: C's prev is A, B stands between them and A's next is
        // null.
        nodes[i]->next = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
        nodes[i]->prev = i > 0 ? nodes[i - 1] : nodes.back();
    }
    engine.scheduled.head = nodes.front();
    // If all the records had one date, any order would count as sorted and the test would show
    // nothing.
    ASSERT_TRUE(nodes.back()->value.date < nodes.front()->value.date) << "the demo's records differ in date";
    std::vector<Date> shown;
    Answer<ScheduleDialog>([&shown](ScheduleDialog& d) {
        // The dates are taken from the records behind the rows, so the comparison does not depend
        // on how a line is worded.
        for (int row = 0; row < d.List()->count(); ++row)
            shown.push_back(reinf::RowRecord<Scheduled>(*d.List(), row)->date);
    });
    window->Commands().Execute(601);
    ASSERT_EQ(shown.size(), nodes.size());
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // list.
    for (size_t i = 0; i + 1 < shown.size(); ++i)
        EXPECT_TRUE(shown[i] <= shown[i + 1]) << "row " << i;
}

// ---- Releases, withdrawals, supply variations, corps attachments ----

TEST_F(ReinfMenuTest, ReleasesOfOneDateStandLatestFirstAndModifyMovesThem) {
    Control& engine = Engine();
    // The scenario's own releases go first, so that the counts and the head of the list below
    // speak of the test's records alone.
    ListFreeAll(engine.releases);
    Item* division = ItemNamed("61e Division");
    Item* other = ItemNamed("9th Division");
    ASSERT_TRUE(division && other);
    // Queues two answers, one for each of the two commands that follow. The item is captured by
    // value because the loop variable is gone when the script runs.
    for (Item* item : {division, other})
        Answer<RelAddDialog>([item](RelAddDialog& d) {
            d.Tree().setCurrentItem(d.Tree().FindItem(item));
            SetText(d, ProbabilityId, "40");
        });
    window->Commands().Execute(603);
    window->Commands().Execute(603);
    ASSERT_EQ(ListCount(engine.releases), 2);
    EXPECT_EQ(engine.releases.head->value.formation, other) << "added later, stands first";
    EXPECT_EQ(window->View()->HighlightOrg(), nullptr) << "the highlight is cleared";

    // Probability 0 is a triggered release; -1 would read back as 1.
    Answer<RelAddDialog>([division](RelAddDialog& d) {
        d.Tree().setCurrentItem(d.Tree().FindItem(division));
        SetText(d, ProbabilityId, "0");
    });
    window->Commands().Execute(603);
    ASSERT_EQ(ListCount(engine.releases), 3);
    // Same date again, so the new release stands at the head. Its 0 is not kept as a chance of
    // nothing but becomes the triggered flag.
    EXPECT_EQ(engine.releases.head->value.flags, uint32_t{ReleaseTriggered});
    Answer<RelAddDialog>([division](RelAddDialog& d) {
        d.Tree().setCurrentItem(d.Tree().FindItem(division));
        SetText(d, ProbabilityId, "-1");
    });
    window->Commands().Execute(603);
    EXPECT_EQ(ListCount(engine.releases), 3);
    EXPECT_EQ(test_support::LastBox(ui).text, "Probability must lie between 0 and 100");

    std::vector<std::string> lines;
    // The lines are read after OnModify has returned and while this dialog is still open, so they
    // show the list as the change has left it on the screen.
    Answer<ReleaseDialog>([&lines](ReleaseDialog& d) {
        d.List()->setCurrentRow(0);
        d.OnModify();
        for (int i = 0; i < d.List()->count(); ++i)
            lines.push_back(d.List()->item(i)->text().toStdString());
    });
    Answer<RelModifyDialog>([](RelModifyDialog& d) {
        // The third of the date's controls is the day, and row 24 is day 25, as the check at the
        // end confirms.
        d.Combo(ScheduleDateIds[2])->setCurrentIndex(24);
        d.Box(FixesId)->setChecked(true);
        SetText(d, ProbabilityId, "60");
    });
    window->Commands().Execute(604);
    ASSERT_EQ(lines.size(), 3u);
    // The record modified was the first row, the triggered release. With its later date it is now
    // the last row, and position 0, the last node, gives the same record in the engine.
    EXPECT_NE(lines.back().find("(60%T) FIXES"), std::string::npos) << lines.back();
    EXPECT_EQ(ListNodeAt(engine.releases, 0)->value.date.day, 25);
}

TEST_F(ReinfMenuTest, WithdrawalsAndSupplyVariationsAreAddedAndDeleted) {
    Control& engine = Engine();
    const int withdrawals = ListCount(engine.withdrawals);
    Item* division = ItemNamed("61e Division");
    // Each OnAdd opens a dialog of its own and takes the next answer, so two answers follow this
    // one.
    Answer<WithdrawDialog>([](WithdrawDialog& d) {
        d.OnAdd();
        d.OnAdd();
    });
    Answer<WithAddDialog>([division](WithAddDialog& d) {
        d.Tree().setCurrentItem(d.Tree().FindItem(division));
        SetText(d, ProbabilityId, "80");
    });
    // Confirmed with nothing chosen in the tree: the command must bear that and add no record,
    // which is why the count below grows by one and not by two.
    Answer<WithAddDialog>([](WithAddDialog&) {}); // no organisation: nothing
    window->Commands().Execute(606);
    ASSERT_EQ(ListCount(engine.withdrawals), withdrawals + 1);
    // The new record is appended, so it is the last node, which position 0 gives.
    EXPECT_EQ(ListNodeAt(engine.withdrawals, 0)->value.formation, division);
    EXPECT_EQ(ListNodeAt(engine.withdrawals, 0)->value.probability, 80);

    const int variations = ListCount(engine.supplyVariations);
    std::vector<std::string> lines;
    // Both additions run before the lines are read: the first is kept, the second refused for its
    // probability of 101. The list shown must contain the first.
    Answer<SupplyVarDialog>([&lines](SupplyVarDialog& d) {
        d.OnAdd();
        d.OnAdd();
        for (int i = 0; i < d.List()->count(); ++i)
            lines.push_back(d.List()->item(i)->text().toStdString());
    });
    Answer<AddVarDialog>([](AddVarDialog& d) {
        d.Combo(AddVarDialog::SideId)->setCurrentIndex(1);
        SetText(d, AddVarDialog::ChangeId, "-20");
        SetText(d, AddVarDialog::ProbabilityId, "100");
        d.Box(AddVarDialog::OneTimeId)->setChecked(true);
    });
    Answer<AddVarDialog>([](AddVarDialog& d) { SetText(d, AddVarDialog::ProbabilityId, "101"); });
    window->Commands().Execute(605);
    ASSERT_EQ(ListCount(engine.supplyVariations), variations + 1);
    const SupplyVariation& added = ListNodeAt(engine.supplyVariations, 0)->value;
    EXPECT_EQ(added.side, 1);
    EXPECT_EQ(added.change, -20);
    EXPECT_EQ(added.flags, uint32_t{SupplyOneTime});
    // Supply variations are dated by the day, so the hour is stored as 0.
    EXPECT_EQ(added.date.hour, 0);
    EXPECT_EQ(test_support::LastBox(ui).text, "Probability must lie between 0 and 100");
    // The whole line is compared: side, chance, the one-time mark and the change with its sign.
    // Its row is left open, since the scenario may have variations of its own.
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), std::string(SideName(1)) + " 100% ONE TIME Change = -20%"),
        lines.end());
}

TEST_F(ReinfMenuTest, AnAttachmentThatWouldLoopIsRefusedWithItsReasonAndNotRecorded) {
    Control& engine = Engine();
    engine.corpsAttachments = true;
    Item* british = ItemNamed("9th Division");
    ASSERT_NE(british, nullptr);
    Item* corps = british->parent;
    british->echelon = EchelonK; // a corps headquarters: a target as well as an attachable
    // Finds the row by the item behind it. An item not listed gives -1, which as a current row
    // selects nothing.
    const auto rowOf = [](const QListWidget& list, const Item* item) {
        for (int row = 0; row < list.count(); ++row)
            if (reinf::RowRecord<Item>(list, row) == item)
                return row;
        return -1;
    };
    Answer<CorpsAttachDialog>([](CorpsAttachDialog& d) { d.OnAdd(); });
    // The same formation is chosen on both sides, the shortest loop there is: it would become its
    // own parent. Capturing by reference is sound here because the script runs before this test's
    // locals go.
    Answer<AddAttachDialog>([&](AddAttachDialog& d) {
        d.Units()->setCurrentRow(rowOf(*d.Units(), british));
        d.Targets()->setCurrentRow(rowOf(*d.Targets(), british));
    });
    // The flag is cleared so that the last check shows whether the refused attachment touched the
    // scenario.
    window->SetModified(false);
    window->Commands().Execute(607);
    EXPECT_EQ(test_support::LastBox(ui).text,
              "Cannot attach 9th Division to 9th Division: 9th Division lies inside it");
    EXPECT_EQ(test_support::LastBox(ui).caption, "Corps Attachment Message");
    // Neither the list of reassignments nor the parent may change: the check has to come before
    // the first write, as a half-made attachment would leave the two in disagreement.
    EXPECT_EQ(engine.reassignments.head, nullptr);
    EXPECT_EQ(british->parent, corps);
    EXPECT_FALSE(window->IsModified());
}

// ---- Strategies ----

TEST_F(ReinfMenuTest, TheCurrentPairChoosesWhereReinforcementsGo) {
    Control& engine = Engine();
    Strategy* made = nullptr;
    // Four dialogs open from one command. OnAdd asks for the strategy's name, OnDoubleClick opens
    // its view, and the view's own OnAdd asks for the operation's name. The answers below are
    // queued in that order, and the chosen strategy is read when the inner dialogs have closed.
    Answer<StrategyDialog>([&made](StrategyDialog& d) {
        d.OnAdd();
        d.OnDoubleClick();
        made = d.ChosenStrategy();
    });
    // The blanks around the name are there to be removed; the strategy must be called "Push".
    Answer<AddStrategyDialog>(
        [](AddStrategyDialog& d) { SetText(d, AddStrategyDialog::NameId, "  Push  "); });
    Answer<ViewStrategyDialog>([](ViewStrategyDialog& d) { d.OnAdd(); });
    Answer<AddOperationDialog>(
        [](AddOperationDialog& d) { SetText(d, AddOperationDialog::NameId, "Left hook"); });
    window->Commands().Execute(609);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->name.c_str(), "Push");
    EXPECT_EQ(window->CurrentStrategy(), made);
    ASSERT_NE(window->CurrentOperation(), nullptr);
    EXPECT_EQ(window->AddToText(), "Push:: Left hook");

    const int scheduled = ListCount(engine.scheduled);
    std::string addTo;
    AddReinforcement(StackOf(1), Later, [&addTo](ReinforceDialog& d) {
        addTo = d.Edit(ReinforceDialog::AddToId)->text().toStdString();
    });
    EXPECT_EQ(addTo, "Push:: Left hook");
    // The scenario's own schedule does not grow: the group is put into the current operation and
    // nowhere else.
    EXPECT_EQ(ListCount(engine.scheduled), scheduled);
    EXPECT_EQ(ListCount(window->CurrentOperation()->scheduled), 1);

    // Choosing a strategy without an operation leaves no current pair.
    Answer<StrategyDialog>([](StrategyDialog& d) {
        // Row 0 stands for no strategy and row 1 for the new one. Going by way of row 0 makes row
        // 1 a real change even if the dialog opened on it. Without a double-click no operation is
        // chosen.
        d.List()->setCurrentRow(0);
        d.List()->setCurrentRow(1);
    });
    window->Commands().Execute(609);
    EXPECT_EQ(window->CurrentOperation(), nullptr) << "OK kept a pair without its operation";
    EXPECT_EQ(window->CurrentStrategy(), nullptr);
    EXPECT_EQ(window->AddToText(), "[Default Reinforcments]");
}

// A designer shares a unit between two operations of a strategy: it joins the first from the map and the
// second straight from the unit dialog, never staying on the map beside them. Saved and reopened, each
// operation holds it once and the game fields it once whichever operation the side chooses.
TEST_F(ReinfMenuTest, OperationsShareAUnitThatNeverStandsOnTheMapBesideThem) {
    Control& engine = Engine();
    Strategy& plan = AddStrategy("Plan A", 2);
    Operation& first = plan.operations.head->value;
    Operation& second = plan.operations.head->next->value;
    // Makes the operation at the given row of the strategy at the given row current. Strategy row
    // 0 stands for none, and the operation row is then of no account.
    const auto makeCurrent = [this](int strategyRow, int operationRow) {
        Answer<StrategyDialog>([strategyRow](StrategyDialog& d) {
            d.List()->setCurrentRow(strategyRow);
            if (strategyRow > 0)
                d.OnDoubleClick();
        });
        // Queued only when the view will open. An answer left over would be taken by the next
        // dialog of the test, where its cast would fail.
        if (strategyRow > 0)
            Answer<ViewStrategyDialog>(
                [operationRow](ViewStrategyDialog& d) { d.List()->setCurrentRow(operationRow); });
        window->Commands().Execute(609);
    };
    OrgTree& tree = window->AvailableUnits()->Tree();
    makeCurrent(1, 0);
    ASSERT_EQ(window->CurrentOperation(), &first);
    const HexPair hex = StackOf(0);
    ASSERT_NE(hex.x, -1);
    UnitItem* unit = engine.stacks(hex.x, hex.y).head->value.unit;
    // Past the reopening below the unit is known by its id: the reopening reads the order of battle anew
    // and frees the item this pointer holds.
    const int unitId = unit->id;
    AddReinforcement(hex, Later);
    ASSERT_EQ(ListCount(first.scheduled), 1);
    // The tree offers the units that may still be placed. The unit is in the current operation
    // now, so it is no longer among them.
    EXPECT_EQ(tree.FindItem(unit), nullptr);

    makeCurrent(1, 1);
    ASSERT_EQ(window->CurrentOperation(), &second);
    ASSERT_NE(tree.FindItem(unit), nullptr) << "another operation's unit may join this one";
    HexPair empty{};
    // Both loops test empty.x, so the search ends at the first hex found. It has to be clear and
    // without a stack, and two hexes away from the edge, so that placing the unit is not refused
    // for the hex itself.
    for (int x = 2; x < engine.width - 2 && empty.x == -1; ++x)
        for (int y = 2; y < engine.height - 2 && empty.x == -1; ++y)
            if (!engine.stacks(x, y).head && engine.Terrain(x, y) == TerrainClear)
                empty = {x, y};
    ASSERT_NE(empty.x, -1);
    // Placed, it asks for the reinforcement at once; cancelled, it does not stay on the map.
    tree.setCurrentItem(tree.FindItem(unit));
    // The right click both places the unit and asks for its arrival. Cancelling has to undo the
    // placing: the hex is empty, the operation has no group, and the tree offers the unit again
    // for the second attempt.
    AnswerReinforce([](ReinforceDialog&) {}, IDCANCEL);
    edittest::RightClick(*window, empty.x, empty.y);
    EXPECT_EQ(engine.stacks(empty.x, empty.y).head, nullptr);
    EXPECT_EQ(ListCount(second.scheduled), 0);
    ASSERT_NE(tree.FindItem(unit), nullptr);
    tree.setCurrentItem(tree.FindItem(unit));
    AnswerReinforce([](ReinforceDialog& d) { d.Combo(ReinforceDialog::HourId)->setCurrentIndex(18); });
    edittest::RightClick(*window, empty.x, empty.y);
    EXPECT_EQ(engine.stacks(empty.x, empty.y).head, nullptr);
    ASSERT_EQ(ListCount(second.scheduled), 1);
    const Scheduled& joined = second.scheduled.head->value;
    EXPECT_EQ(joined.counters.head->value.unit, unit);
    // The arrival hex is where the unit was placed, not where it stood when it joined the first
    // operation.
    EXPECT_EQ(joined.arrival.x, empty.x);
    EXPECT_EQ(joined.arrival.y, empty.y);
    EXPECT_EQ(tree.FindItem(unit), nullptr);

    // Without a current operation the unit is not for the map.
    makeCurrent(0, 0);
    EXPECT_EQ(tree.FindItem(unit), nullptr);

    // An answer still waiting would mean that a placing asked for no reinforcement, and it would
    // also be given to a dialog of the reopening below.
    EXPECT_TRUE(ui.Exhausted()) << "every reinforcement dialog was asked";
    window->OnFileSave();
    // This reads the file just saved into the same engine. From here on first, second, plan and
    // unit name things that are gone, so the checks start again from the engine's lists.
    ASSERT_TRUE(window->OpenScenario(edittest::DemoScenario.c_str())) << ErrorLog();
    EXPECT_FALSE(Asked("Duplicate unit"));
    ASSERT_EQ(ListCount(engine.strategies), 1);
    for (const ListNode<Operation>* operation = engine.strategies.head->value.operations.head; operation;
         operation = operation->next)
        EXPECT_EQ(ListCount(operation->value.scheduled), 1) << operation->value.name.c_str();

    const std::string saved = test_support::ReadText(HomePath(edittest::DemoScenario));
    // ListNodeAt counts from 1, so these are the first and the second operation.
    for (int chosen = 1; chosen <= 2; ++chosen) {
        SCOPED_TRACE(chosen);
        // A new game for each choice, read from the saved text, because applying a strategy
        // changes the scenario it is applied to.
        Control game;
        std::istringstream file(saved);
        ASSERT_TRUE(game.Scenario::Read(file));
        Strategy& read = game.strategies.head->value;
        game.ApplyStrategy(&read, &ListNodeAt(read.operations, chosen)->value);
        // Counts the unit on the map and among the groups still to arrive; each comparison adds 0
        // or 1. A total of 0 would mean that the choice lost the unit, and 2 that it is fielded
        // beside itself.
        int fielded = 0;
        for (int x = 0; x < game.width; ++x)
            for (int y = 0; y < game.height; ++y)
                for (const ListNode<Counter>* c = game.stacks(x, y).head; c; c = c->next)
                    fielded += c->value.unit->id == unitId;
        for (const ListNode<Scheduled>* group = game.scheduled.head; group; group = group->next)
            for (const ListNode<Counter>* c = group->value.counters.head; c; c = c->next)
                fielded += c->value.unit->id == unitId;
        EXPECT_EQ(fielded, 1);
    }
}

// Runs under the sanitizers: the window's pair must not outlive its strategy, whatever ends the dialog.
TEST_F(ReinfMenuTest, DeletingTheCurrentStrategyThenCancelLeavesNoPairBehind) {
    Control& engine = Engine();
    Strategy& strategy = AddStrategy("Doomed", 2);
    // Row 0 of this list stands for no strategy, so row 1 is "Doomed". The operations have no such
    // row: row 1 in the view below is the second one.
    Answer<StrategyDialog>([](StrategyDialog& d) {
        d.List()->setCurrentRow(1);
        d.OnDoubleClick();
    });
    Answer<ViewStrategyDialog>([](ViewStrategyDialog& d) { d.List()->setCurrentRow(1); });
    window->Commands().Execute(609);
    ASSERT_EQ(window->CurrentStrategy(), &strategy);

    // Cancel does not bring the strategy back, as OnDelete has already freed it. The window must
    // let go of its pair on this way out too, not only after OK.
    Answer<StrategyDialog>(
        [](StrategyDialog& d) {
            d.List()->setCurrentRow(1);
            d.OnDelete();
        },
        IDCANCEL);
    window->Commands().Execute(609);
    EXPECT_EQ(engine.strategies.head, nullptr);
    EXPECT_EQ(window->CurrentStrategy(), nullptr);
    EXPECT_EQ(window->CurrentOperation(), nullptr);

    const int scheduled = ListCount(engine.scheduled);
    std::string addTo;
    AddReinforcement(StackOf(1), Later, [&addTo](ReinforceDialog& d) {
        addTo = d.Edit(ReinforceDialog::AddToId)->text().toStdString();
    });
    EXPECT_EQ(addTo, "[Default Reinforcments]");
    EXPECT_EQ(ListCount(engine.scheduled), scheduled + 1);

    // The same for an operation deleted in the strategy view, the views cancelled.
    Strategy& kept = AddStrategy("Kept", 2);
    Answer<StrategyDialog>([](StrategyDialog& d) {
        d.List()->setCurrentRow(1);
        d.OnDoubleClick();
    });
    Answer<ViewStrategyDialog>([](ViewStrategyDialog& d) { d.List()->setCurrentRow(0); });
    window->Commands().Execute(609);
    ASSERT_EQ(window->CurrentStrategy(), &kept);
    // The first pass made operation 1 current; this one opens the same view to delete it, and both
    // dialogs end with Cancel.
    Answer<StrategyDialog>(
        [](StrategyDialog& d) {
            d.List()->setCurrentRow(1);
            d.OnDoubleClick();
        },
        IDCANCEL);
    Answer<ViewStrategyDialog>(
        [](ViewStrategyDialog& d) {
            d.List()->setCurrentRow(0);
            d.OnDelete();
        },
        IDCANCEL);
    window->Commands().Execute(609);
    EXPECT_EQ(ListCount(kept.operations), 1);
    // The strategy still exists with one operation left, yet the deleted operation must not stay
    // current nor be replaced by its neighbour unasked.
    EXPECT_EQ(window->CurrentOperation(), nullptr);
    AddReinforcement(StackOf(1), Later);
    // Both reinforcements added since the first deletion are in the scenario's own schedule, so
    // the one added after the operation went did not follow a stale pointer.
    EXPECT_EQ(ListCount(engine.scheduled), scheduled + 2);
}

TEST_F(ReinfMenuTest, DeletingAStrategyRenumbersTheOrdersOfTheLaterOnes) {
    Control& engine = Engine();
    AddStrategy("One", 1);
    AddStrategy("Two", 1);
    AddStrategy("Three", 2);
    // Emptied so that the three orders made below are the only ones and can be compared as a
    // whole.
    ListFreeAll(engine.preOrders);
    Item* division = ItemNamed("61e Division");
    // Orders name their strategy by its number from 1, not by a pointer, so these three are bound
    // to "One", "Two" and "Three", each to its first operation.
    for (int s = 1; s <= 3; ++s) {
        PreOrder order(division, 3, 3, s, 0);
        order.strategy = s;
        order.operation = 1;
        ListAppend(engine.preOrders, order);
    }
    Answer<StrategyDialog>([](StrategyDialog& d) {
        // Row 0 stands for no strategy, which makes row 2 the second strategy, "Two".
        d.List()->setCurrentRow(2);
        d.OnDelete();
    });
    window->Commands().Execute(609);
    std::vector<std::pair<int, int>> bindings;
    for (const ListNode<PreOrder>* node = engine.preOrders.head; node; node = node->next)
        bindings.emplace_back(node->value.strategy, node->value.operation);
    // The order of "One" keeps its number, the order of the deleted "Two" is bound to nothing, and
    // the order of "Three" goes from 3 to 2. Left at 3 it would name a strategy that is no longer
    // there.
    EXPECT_EQ(bindings, (std::vector<std::pair<int, int>>{{1, 1}, {-1, -1}, {2, 1}}));
    EXPECT_TRUE(window->IsModified());
}

// ---- A/I orders ----

TEST_F(ReinfMenuTest, OrderLinesNameTheKindOfOrder) {
    Control& engine = Engine();
    Item* division = ItemNamed("61e Division");
    AddStrategy("Push", 2);
    struct Case {
        int x, y, turn, end, strategy, operation;
        bool direct;
        const char* tail;
    };
    // An end turn of 0 is left out. A destination of -1 makes a hold order, but with equal start
    // and end turns it reads as no order at all, and equal turns also drop the word Direct. The
    // pair is named when it exists; the last case names strategy 2 where there is one, and the
    // line shows none.
    const Case cases[] = {
        {4, 3, 2, 0, -1, -1, false, " => (4, 3) Turn = 2"},
        {4, 3, 2, 5, -1, -1, true, " => (4, 3) Turn = 2, End Turn = 5 (Direct)"},
        {4, 3, 3, 3, -1, -1, true, " => (4, 3) Turn = 3, End Turn = 3"},
        {-1, -1, 4, 4, -1, -1, true, " => NO ORDER Turn = 4"},
        {-1, -1, 4, 0, -1, -1, true, " => HOLD Turn = 4 (Direct)"},
        {-1, -1, 4, 6, -1, -1, true, " => HOLD Turn = 4, End Turn = 6 (Direct)"},
        {4, 3, 2, 0, 1, 2, false, " => (4, 3) Turn = 2 (Push, 2)"},
        {4, 3, 2, 0, 2, 1, false, " => (4, 3) Turn = 2"},
    };
    // Each line begins with the formation and its parent, so one head serves all cases and the
    // table holds only what differs.
    const std::string head = std::string(division->name.c_str()) + ", " + division->parent->name.c_str();
    for (const Case& c : cases) {
        PreOrder order(division, c.x, c.y, c.turn, c.end);
        order.direct = c.direct;
        order.strategy = c.strategy;
        order.operation = c.operation;
        EXPECT_EQ(PreOrderDialog::FormatLine(engine, order), head + c.tail);
    }
}

TEST_F(ReinfMenuTest, OrdersAreAddedListedSteppedModifiedAndDeleted) {
    Control& engine = Engine();
    ListFreeAll(engine.preOrders);
    // Two, none and one operation: enough to step inside a strategy, over an empty one and off the
    // end.
    AddStrategy("One", 2);
    AddStrategy("Two", 0);
    AddStrategy("Three", 1);
    Item* division = ItemNamed("61e Division");
    // Nothing is highlighted yet, so the command stops at the status bar before any dialog; no
    // answer is queued for it.
    window->Commands().Execute(701);
    EXPECT_EQ(Status(), "Organization must be highlighted prior to adding A/I Order");
    window->HighlightOrganization(division);
    window->MakeHotSpot(12, 7);
    Answer<TurnDialog>([](TurnDialog& d) { SetText(d, TurnDialog::TurnId, "2"); });
    window->Commands().Execute(701);
    // The lowest turn allowed is 1. The refused order leaves no trace, so the three commands make
    // two orders: the ordinary one of 701 and the direct one of 702.
    Answer<TurnDialog>([](TurnDialog& d) { SetText(d, TurnDialog::TurnId, "0"); });
    window->Commands().Execute(709);
    EXPECT_EQ(test_support::LastBox(ui).text, "Turn must lie between 1 and 1000000");
    Answer<TurnDialog>([](TurnDialog& d) { SetText(d, TurnDialog::TurnId, "5"); });
    window->Commands().Execute(702);
    ASSERT_EQ(ListCount(engine.preOrders), 2);
    EXPECT_EQ(engine.preOrders.head->value.x, 12);
    EXPECT_FALSE(engine.preOrders.head->value.direct);
    EXPECT_TRUE(ListNodeAt(engine.preOrders, 2)->value.direct);

    // Unlike the other lists this dialog stays open beside the window, so no answer is queued and
    // the test works on it directly.
    window->Commands().Execute(703);
    PreOrderDialog& dialog = *window->OrderDialog();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(dialog.List()->count(), 2);
    EXPECT_TRUE(window->View()->PreOrdersShown());

    // Selecting a line highlights the order on the map; the filter follows the radios.
    dialog.List()->setCurrentRow(0);
    EXPECT_EQ(window->View()->SelectedPreOrder(), &engine.preOrders.head->value);
    EXPECT_EQ(window->View()->HighlightOrg(), division);
    static_cast<QRadioButton*>(dialog.Control(PreOrderDialog::AllOrdersId))->click();
    EXPECT_FALSE(dialog.Filter());
    EXPECT_FALSE(window->View()->PreOrderHighlightOnly());

    std::vector<std::pair<int, int>> steps;
    for (int i = 0; i < 5; ++i) {
        // Each step moves the order in the selected line to its next binding and leaves the line
        // selected, so the next step acts on the same order.
        dialog.OnStrategy();
        steps.emplace_back(engine.preOrders.head->value.strategy, engine.preOrders.head->value.operation);
        EXPECT_EQ(dialog.List()->currentRow(), 0);
    }
    // From unbound the order goes through both operations of strategy 1, passes over strategy 2,
    // which has none, takes the one of strategy 3, is unbound again and starts over.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {3, 1}, {-1, -1}, {1, 1}}));
    EXPECT_TRUE(window->IsModified());

    // Modify a bound order: it stays, an unbound one with the new values is added.
    dialog.List()->setCurrentRow(0);
    // The order in row 0 is bound to strategy 1, operation 1 after the last step. A location of -1
    // -1 means no destination.
    Answer<ModOrderDialog>([](ModOrderDialog& d) {
        SetText(d, ModOrderDialog::TurnId, "3");
        SetText(d, ModOrderDialog::LocationId, "-1 -1");
    });
    dialog.OnModify();
    ASSERT_EQ(ListCount(engine.preOrders), 3);
    EXPECT_EQ(dialog.List()->count(), 3);
    // The new order stands straight after the one it came from, position 2 of 3, and its line is
    // the one selected.
    const PreOrder& added = ListNodeAt(engine.preOrders, 2)->value;
    EXPECT_EQ(added.startTurn, 3);
    EXPECT_TRUE(added.direct) << "no destination: a hold order";
    EXPECT_EQ(dialog.List()->currentRow(), 1);
    // Refused by the dialog's own check, so the order that is selected keeps its values and no
    // fourth one appears.
    Answer<ModOrderDialog>([](ModOrderDialog& d) { SetText(d, ModOrderDialog::LocationId, "500 500"); });
    dialog.OnModify();
    EXPECT_EQ(test_support::LastBox(ui).text, "Hex (500, 500) is not on the map of " + MapSize());
    EXPECT_EQ(ListCount(engine.preOrders), 3);

    // Delete the last line: the one before it is selected.
    dialog.List()->setCurrentRow(2);
    dialog.OnDelete();
    EXPECT_EQ(ListCount(engine.preOrders), 2);
    EXPECT_EQ(dialog.List()->currentRow(), 1);

    dialog.OnOK();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(window->View()->PreOrdersShown());
    EXPECT_EQ(window->View()->HighlightOrg(), nullptr);
}

// Runs under the sanitizers: the dialog and the overlay never use an order that a shift of the map freed.
TEST_F(ReinfMenuTest, ShiftingTheMapWhileTheOrderDialogIsOpenRefillsItAndResetsTheOverlay) {
    Control& engine = Engine();
    ListFreeAll(engine.preOrders);
    Item* division = ItemNamed("61e Division");
    Item* other = ItemNamed("9th Division");
    // The destinations are chosen for the shift by four columns below: x = 1 and x = 2 leave the
    // map, while 20 becomes 16 and stays.
    ListAppend(engine.preOrders, PreOrder(division, 1, 1, 1, 0));
    ListAppend(engine.preOrders, PreOrder(division, 20, 10, 2, 0));
    ListAppend(engine.preOrders, PreOrder(other, 2, 2, 1, 0));
    window->Commands().Execute(703);
    PreOrderDialog& dialog = *window->OrderDialog();
    dialog.List()->setCurrentRow(2);
    ASSERT_EQ(window->View()->SelectedPreOrder(), &ListNodeAt(engine.preOrders, 3)->value);

    // The shift drops the orders whose destinations leave the map, freeing their nodes. The next action
    // on the line that named one fills the dialog again and resets the overlay instead.
    ASSERT_TRUE(engine.ShiftMap(-4, 0, -1, -1));
    // Two of the three orders are gone, among them the one the dialog has selected and the overlay
    // draws. Neither has been told, so both hold a pointer that must not be followed.
    ASSERT_EQ(ListCount(engine.preOrders), 1);
    EXPECT_TRUE(dialog.Stale());
    // The line names an order that no longer exists. Delete fills the list again and takes
    // nothing: the remaining order stays, and no line is selected, so a second press cannot hit it
    // by chance.
    dialog.OnDelete();
    EXPECT_EQ(ListCount(engine.preOrders), 1);
    EXPECT_EQ(dialog.List()->count(), 1);
    EXPECT_EQ(dialog.List()->currentRow(), -1);
    EXPECT_EQ(window->View()->SelectedPreOrder(), nullptr);
    // Modify and Strategy on a line chosen before the list changed: nothing is modified or stepped.
    int turn = 5;
    for (auto act : {&PreOrderDialog::OnModify, &PreOrderDialog::OnStrategy}) {
        // The row is chosen while the list is right; then its order is replaced by another one.
        // The number of orders stays at one, so the dialog cannot tell the change by counting, and
        // the turn differs each time.
        dialog.List()->setCurrentRow(0);
        ListRemove(engine.preOrders, engine.preOrders.head);
        ListAppend(engine.preOrders, PreOrder(other, 2, 2, ++turn, 0));
        const int dialogs = ui.DialogsRun();
        (dialog.*act)();
        // No dialog came up, the new order is still unbound, and the refused action has brought
        // the list up to date for the next one.
        EXPECT_EQ(ui.DialogsRun(), dialogs);
        EXPECT_EQ(engine.preOrders.head->value.strategy, -1);
        EXPECT_EQ(window->View()->SelectedPreOrder(), nullptr);
        EXPECT_FALSE(dialog.Stale());
    }
    ListFreeAll(engine.preOrders);
    ListAppend(engine.preOrders, PreOrder(division, 1, 1, 1, 0));

    // The window's own notice, as Shift Units gives it, refills and resets too.
    ListAppend(engine.preOrders, PreOrder(other, 3, 3, 4, 0));
    window->OrdersChanged();
    EXPECT_EQ(dialog.List()->count(), 2);
    EXPECT_FALSE(dialog.Stale());
    // After the notice the dialog is current again and a chosen line can be deleted as usual,
    // which takes the orders from two to one.
    dialog.List()->setCurrentRow(1);
    dialog.OnDelete();
    EXPECT_EQ(ListCount(engine.preOrders), 1);

    // Open replaces the list: the dialog hides and forgets it.
    ASSERT_TRUE(window->OpenScenario(edittest::DemoScenario.c_str()));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(window->View()->PreOrdersShown());
    EXPECT_EQ(window->View()->SelectedPreOrder(), nullptr);
    // Pressed on a hidden dialog whose orders went with the old scenario. No expectation follows:
    // what counts is that neither call touches a freed order.
    dialog.OnDelete();
    dialog.OnStrategy();
}

// ---- Bridge orders, deploy hexes and key points ----

TEST_F(ReinfMenuTest, BridgeOrdersDeployHexesAndKeyPoints) {
    Control& engine = Engine();
    ListFreeAll(engine.aiBridgeCommands);
    ListFreeAll(engine.aiDeployHexes);
    window->MakeHotSpot(12, 7);
    std::vector<std::string> shown;
    // The values are read before the script changes them, so they are the ones the dialog opens
    // with: the hot spot's hex and the first choice of each list.
    Answer<AIBridgeAddDialog>([&shown](AIBridgeAddDialog& d) {
        shown = {d.Edit(AIBridgeAddDialog::HexId)->text().toStdString(),
                 d.Combo(AIBridgeAddDialog::SideId)->currentText().toStdString(),
                 d.Combo(AIBridgeAddDialog::DirectionId)->currentText().toStdString(),
                 d.Combo(AIBridgeAddDialog::CommandId)->currentText().toStdString(),
                 d.Edit(AIBridgeAddDialog::TurnId)->text().toStdString()};
        // Row 2 is the damage order, as the stored command and the line built from it show.
        d.Combo(AIBridgeAddDialog::CommandId)->setCurrentIndex(2);
        SetText(d, AIBridgeAddDialog::TurnId, "12");
    });
    window->Commands().Execute(705);
    EXPECT_EQ(shown, (std::vector<std::string>{"12 7", SideName(0), "Up", "Build", "1"}));
    ASSERT_EQ(ListCount(engine.aiBridgeCommands), 1);
    EXPECT_EQ(engine.aiBridgeCommands.head->value.command, BridgeDamage);
    EXPECT_EQ(BridgeOrderLine(engine.aiBridgeCommands.head->value),
              std::string(SideName(0)) + ": Turn 12, Damage, Up at (12,7)");
    // This dialog closes on a bad hex and the status bar gives the reason, so the check below
    // reads the status and not a box.
    Answer<AIBridgeAddDialog>([](AIBridgeAddDialog& d) { SetText(d, AIBridgeAddDialog::HexId, "-1 7"); });
    window->Commands().Execute(705);
    EXPECT_EQ(Status(), "Hex (-1, 7) is not on the map of " + MapSize());
    EXPECT_EQ(ListCount(engine.aiBridgeCommands), 1);

    // The same hex is added twice and both entries are kept. The deletion of row 0 below must then
    // leave one of them, not remove every entry for that hex.
    window->Commands().Execute(707);
    window->Commands().Execute(707);
    ASSERT_EQ(ListCount(engine.aiDeployHexes), 2);
    Answer<AIDeployHexDialog>([](AIDeployHexDialog& d) {
        EXPECT_EQ(d.List()->count(), 2);
        EXPECT_EQ(d.List()->item(0)->text().toStdString(), "(12, 7)");
        d.List()->setCurrentRow(0);
        d.OnDelete();
    });
    window->Commands().Execute(708);
    EXPECT_EQ(ListCount(engine.aiDeployHexes), 1);

    Answer<AIBridgeViewDialog>([](AIBridgeViewDialog& d) {
        d.List()->setCurrentRow(0);
        d.OnDelete();
    });
    window->Commands().Execute(706);
    EXPECT_EQ(engine.aiBridgeCommands.head, nullptr);

    // The state is taken from the view instead of being assumed, and the second toggle at the end
    // puts it back.
    const bool before = window->View()->ShowsLinkGraph();
    window->Commands().Execute(704);
    EXPECT_NE(window->View()->ShowsLinkGraph(), before);
    // The menu's check mark is set by Update, not by Execute, so it has to be asked for before it
    // is read.
    window->Commands().Update(704);
    EXPECT_EQ(window->Commands().Action(704)->isChecked(), !before);
    window->Commands().Execute(704);
    EXPECT_EQ(window->View()->ShowsLinkGraph(), before);
}

// ---- A scenario made with all of them, saved and played ----

// The menus make a scenario the game plays: a reinforcement from a hex's units arrives on its date while
// the A/I follows the order given it.
TEST_F(ReinfMenuTest, AScenarioMadeWithTheMenusIsSavedAndTheAIPlaysIt) {
    Control& engine = Engine();
    // The engine converts to a Date, the scenario's current one. A copy is taken so that the due
    // date can be worked out from it.
    const Date start = engine;
    // The reinforcement: the top unit of a side 1 stack, due on the third turn.
    const HexPair hex = StackOf(1);
    ASSERT_NE(hex.x, -1);
    const UnitItem* reinforced = engine.stacks(hex.x, hex.y).head->value.unit;
    Date due = start;
    due.AddHours(4);
    AddReinforcement(hex, due);
    ASSERT_EQ(Status().find("invalid"), std::string::npos) << Status();
    Item* division = ItemNamed("61e Division");
    Item* british = ItemNamed("9th Division");
    ASSERT_TRUE(division && british);
    Answer<RelAddDialog>([british](RelAddDialog& d) { d.Tree().setCurrentItem(d.Tree().FindItem(british)); });
    window->Commands().Execute(603);
    Answer<WithdrawDialog>([](WithdrawDialog& d) { d.OnAdd(); });
    Answer<WithAddDialog>([division](WithAddDialog& d) {
        d.Tree().setCurrentItem(d.Tree().FindItem(division));
        // The day, row 27 for day 28, puts the withdrawal late so that the division is still there
        // to receive its order.
        d.Combo(ScheduleDateIds[2])->setCurrentIndex(27);
    });
    window->Commands().Execute(606);
    Answer<SupplyVarDialog>([](SupplyVarDialog& d) { d.OnAdd(); });
    Answer<AddVarDialog>([](AddVarDialog& d) {
        d.Combo(AddVarDialog::DateIds[0])->setCurrentIndex(0);
        SetText(d, AddVarDialog::ChangeId, "-10");
        SetText(d, AddVarDialog::ProbabilityId, "100");
    });
    window->Commands().Execute(605);
    Answer<StrategyDialog>([](StrategyDialog& d) {
        d.OnAdd();
        d.OnDoubleClick();
        // Back to the row that stands for no strategy, so the window is left without a current
        // pair when the dialog closes.
        d.List()->setCurrentRow(0);
    });
    Answer<AddStrategyDialog>([](AddStrategyDialog& d) {
        SetText(d, AddStrategyDialog::NameId, "Hold the river");
        d.Combo(AddStrategyDialog::SideId)->setCurrentIndex(0);
    });
    Answer<ViewStrategyDialog>([](ViewStrategyDialog& d) { d.OnAdd(); });
    Answer<AddOperationDialog>(
        [](AddOperationDialog& d) { SetText(d, AddOperationDialog::NameId, "Stand"); });
    window->Commands().Execute(609);
    // The active order: the French division marches on its own headquarters' hex.
    const HexPair target = engine.OrgCentre(division);
    // Without this a formation with no place on the map would give an order with no real
    // destination, and the comparison during play would prove nothing.
    ASSERT_TRUE(engine.OnMap(target.x, target.y));
    window->HighlightOrganization(division);
    window->MakeHotSpot(target.x, target.y);
    // Confirms the turn dialog as it opens, without changing the turn it offers.
    ui.AnswerDialog(IDOK);
    window->Commands().Execute(701);
    window->Commands().Execute(703);
    window->OrderDialog()->OnOK();
    Answer<AIBridgeAddDialog>([](AIBridgeAddDialog& d) { SetText(d, AIBridgeAddDialog::TurnId, "2"); });
    window->Commands().Execute(705);
    ASSERT_EQ(ListCount(engine.aiBridgeCommands), 1);

    const std::string saved = home + "/Scenarios/Menus.scn";
    // The file name is queued as the dialogs' answers are: the save command asks for it when it
    // runs.
    ui.AnswerFile(saved);
    window->Commands().Execute(104);
    ASSERT_FALSE(window->IsModified());
    const std::string text = test_support::ReadText(saved);

    // Read back: every record is there.
    auto opened = std::make_unique<Control>();
    {
        // The scenario is read twice. A first reading into a throwaway engine gives the option
        // flags that the scenario carries, and these are handed to New as the rules for the game
        // that is played.
        int rules = 0;
        {
            Control header;
            std::istringstream file(text);
            CountingStreamBuffer counting(file.rdbuf());
            std::istream in(&counting);
            ASSERT_TRUE(header.Scenario::Read(in));
            rules = header.optionFlags;
        }
        // A new stream, since the first reading has used up the other one.
        std::istringstream file(text);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        const test_support::HeadlessRun run;
        CharString report;
        ASSERT_TRUE(opened->New(in, run.aiOn, run.fog, report, rules));
    }
    EXPECT_STREQ(opened->strategies.head ? opened->strategies.head->value.name.c_str() : "",
                 "Hold the river");
    EXPECT_EQ(ListCount(opened->aiBridgeCommands), 1);
    // At least one, because the scenario may bring withdrawals of its own beside the one added
    // here.
    EXPECT_GE(ListCount(opened->withdrawals), 1);
    bool released = false;
    // Compared by id: the opened game has its own items, so pointers from the editor's engine
    // would match nothing.
    for (const ListNode<Release>* node = opened->releases.head; node; node = node->next)
        released = released || node->value.formation->id == british->id;
    EXPECT_TRUE(released);
    // Played by the A/I on both sides: the reinforcement leaves the schedule on its date, not before.
    auto scheduledStill = [reinforced](const Control& e) {
        for (const ListNode<Scheduled>* node = e.scheduled.head; node; node = node->next)
            for (const ListNode<Counter>* c = node->value.counters.head; c; c = c->next)
                if (c->value.unit->id == reinforced->id)
                    return true;
        return false;
    };
    // The unit has to be waiting at the start; otherwise its leaving the schedule could not be
    // observed.
    ASSERT_TRUE(scheduledStill(*opened));
    // The solver's clock stands still, so how fast the machine is has no influence on the A/I's
    // moves.
    opened->solver.SetClock([] { return int64_t{0}; });
    test_support::HeadlessRecord record;
    test_support::RecordingView view(opened.get());
    AIDriver driver(*opened, view);
    test_support::HeadlessPhases phaseView(*opened, driver, record);
    PhaseDriver phases(*opened, phaseView);
    phases.CheckStrategies();
    // The A/I reads its order: on its side's phases the division's A/I order goes where the editor sent it.
    Item* openedDivision = opened->ob.FindItem(division->id);
    const int divisionSide = SideOfNation(division->nation);
    int ordersRead = 0;
    // Year 0 means that the reinforcement has not arrived yet; the loop below tests it.
    Date arrived(0, 1, 1, 0);
    // Plays until both the order and the arrival have been seen. The bound of 40 rounds ends the
    // test when one of them never comes, and the checks after the loop then fail.
    for (int guard = 0; guard < 40 && (arrived.year == 0 || ordersRead == 0); ++guard) {
        if (opened->side == divisionSide && opened->turn == 1) {
            // The order is read before the side's phase is played, so it is what the A/I was given
            // and not what it did with it.
            const Order* order = OrderSet::Find(openedDivision, opened->orders[divisionSide]);
            ASSERT_NE(order, nullptr);
            EXPECT_EQ(order->destination.x, target.x);
            EXPECT_EQ(order->destination.y, target.y);
            ++ordersRead;
        }
        if (opened->IsAIControlled(opened->side)) {
            EXPECT_EQ(test_support::PlayAIPhase(driver, *opened, 10000), 0);
        }
        if (!phases.AdvanceNext())
            break;
        // Looked at after each advance and recorded once, with the game's date at that moment. An
        // arrival too early and one too late are therefore both caught.
        if (arrived.year == 0 && !scheduledStill(*opened))
            arrived = *opened;
    }
    EXPECT_GT(ordersRead, 0);
    // If the unit never left the schedule the date is still that of year 0, which differs from the
    // due date and fails here as well.
    EXPECT_TRUE(arrived == due) << arrived.Text() << " for " << due.Text();
}

// ---- Delete in every list ----

std::vector<std::string> RowTexts(const QListWidget& list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.count(); ++row)
        texts.push_back(list.item(row)->text().toStdString());
    return texts;
}

// A list that takes the focus makes its first row current without highlighting it: Delete then must
// not take that row, nor Modify or a double-click act on it: they change nothing, ask nothing and open no
// dialog. With a row highlighted exactly that record goes, the last row as the first.
TEST_F(ReinfMenuTest, DeleteTakesOnlyTheHighlightedRowInEveryList) {
    Control& engine = Engine();
    using Script = qx::ScriptedUiServices::DialogScript;
    // Makes the function that opens a list: it queues the scripts of the dialogs on the way, then
    // the one for the list itself, and runs the command. The outer scripts are captured by value
    // because they are used long after this call.
    const auto byCommand = [this](int command, std::vector<Script> outer = {}) {
        return [this, command, outer](Script script) {
            for (const Script& step : outer)
                ui.AnswerDialog(step);
            ui.AnswerDialog(std::move(script));
            window->Commands().Execute(command);
        };
    };
    // Three operations are just enough for their case, which adds none: the run with nothing
    // highlighted keeps 3, the next goes from 3 to 2 and the last from 2 to 1, and each needs two
    // to begin with.
    Strategy& plans = AddStrategy("Plans", 3);
    Operation& first = plans.operations.head->value;
    Item* division = ItemNamed("61e Division");
    Item* british = ItemNamed("9th Division");
    ASSERT_NE(division, nullptr);
    ASSERT_NE(british, nullptr);
    ASSERT_GE(ListCount(engine.scheduled), 2);
    // A copy, because the first case deletes records of this very list, while the operation's
    // schedule is filled from the sample later on.
    const Scheduled sample = engine.scheduled.head->value;

    // A step on the way to an inner list: it finds the strategy by its name, opens its view, which
    // takes the next script in the queue, and leaves with Cancel when that is done.
    const Script openPlans = [](QDialog& d) {
        auto& strategies = dynamic_cast<StrategyDialog&>(d);
        for (int row = 0; row < strategies.List()->count(); ++row)
            if (strategies.List()->item(row)->text().contains("Plans"))
                strategies.List()->setCurrentRow(row);
        strategies.OnDoubleClick();
        return IDCANCEL;
    };
    const Script openFirstOperation = [](QDialog& d) {
        auto& operations = dynamic_cast<ViewStrategyDialog&>(d);
        operations.List()->setCurrentRow(0);
        operations.OnDoubleClick();
        return IDCANCEL;
    };
    struct Case {
        const char* dialog;
        // Run before each of the three choices, so a list that is seeded grows by two and loses at
        // most one each time.
        std::function<void()> seed; // the list holds two records at least afterwards
        std::function<int()> count;
        std::function<void(Script)> open;
        int firstRecordRow; // rows above it stand for no record
    };
    const std::vector<Case> cases = {
        {"Scheduled", [] {}, [&] { return ListCount(engine.scheduled); }, byCommand(601), 0},
        {"Releases",
         [&] {
             engine.InsertRelease(Release(Later, 50, division, 0));
             engine.InsertRelease(Release(Later, 60, british, 0));
         },
         [&] { return ListCount(engine.releases); }, byCommand(604), 0},
        {"Withdrawals",
         [&] {
             ListAppend(engine.withdrawals, Withdraw(Later, 50, division));
             ListAppend(engine.withdrawals, Withdraw(Later, 60, british));
         },
         [&] { return ListCount(engine.withdrawals); }, byCommand(606), 0},
        {"Supply Variations",
         [&] {
             ListAppend(engine.supplyVariations, SupplyVariation(Later, 50, 0, 0, 10));
             ListAppend(engine.supplyVariations, SupplyVariation(Later, 60, 0, 1, 20));
         },
         [&] { return ListCount(engine.supplyVariations); }, byCommand(605), 0},
        {"Corps Attachments",
         [&] {
             // Taken first: an attachment moves the child out of the list being walked.
             std::vector<Item*> children;
             for (const ListNode<Item*>* child = static_cast<CompoundItem*>(british)->children.head; child;
                  child = child->next)
                 children.push_back(child->value);
             bool replaced = false;
             CharString reason;
             int attached = 0;
             // Takes up to two children and passes over those the engine will not attach. Each one
             // attached records a reassignment, which is what the list shows.
             for (Item* child : children)
                 if (attached < 2 && engine.AttachOrganisation(child, british->parent, replaced, reason) ==
                                         Units::Attachment::Attached)
                     ++attached;
         },
         [&] { return ListCount(engine.reassignments); }, byCommand(607), 0},
        {"Operation reinforcements",
         [&] {
             // The reference to the first operation is good only while that operation exists, so
             // this case has to come before the one that deletes operations.
             ListAppend(first.scheduled, sample);
             ListAppend(first.scheduled, sample);
         },
         [&] { return ListCount(first.scheduled); }, byCommand(609, {openPlans, openFirstOperation}), 0},
        // After the reinforcements of its first operation: the first record goes.
        {"Operations", [] {}, [&] { return ListCount(plans.operations); }, byCommand(609, {openPlans}), 0},
        {"A/I Orders",
         [&] {
             engine.AddPreOrder(PreOrder(division, 3, 3, 2, 0));
             engine.AddPreOrder(PreOrder(british, 4, 4, 3, 0));
         },
         [&] { return ListCount(engine.preOrders); },
         [this](Script script) {
             // The order dialog does not run inside the command, so the script is called on it
             // directly and the code it returns is of no use.
             window->Commands().Execute(703);
             script(*window->OrderDialog());
         },
         0},
        {"Bridge Orders",
         [&] {
             AIBridgeCommand order;
             order.x = 3;
             order.y = 4;
             ListAppend(engine.aiBridgeCommands, order);
             // A different turn makes the two lines read differently, so the comparison can tell
             // which of them was deleted.
             order.turn = 7;
             ListAppend(engine.aiBridgeCommands, order);
         },
         [&] { return ListCount(engine.aiBridgeCommands); }, byCommand(706), 0},
        {"Deploy Hexes",
         [&] {
             ListAppend(engine.aiDeployHexes, HexPair{3, 4});
             ListAppend(engine.aiDeployHexes, HexPair{5, 6});
         },
         [&] { return ListCount(engine.aiDeployHexes); }, byCommand(708), 0},
        // Last: its first record is the strategy of the cases above.
        {"Strategies", [&] { AddStrategy("Spare", 0); }, [&] { return ListCount(engine.strategies); },
         byCommand(609), 1},
    };

    for (const Case& c : cases) {
        for (const Chosen chosen : {Chosen::Nothing, Chosen::FirstRecord, Chosen::LastRow}) {
            SCOPED_TRACE(std::string(c.dialog) + (chosen == Chosen::Nothing       ? ", nothing highlighted"
                                                  : chosen == Chosen::FirstRecord ? ", first record"
                                                                                  : ", last row"));
            c.seed();
            const int records = c.count();
            // With a single record the first and the last would be the same row, and two of the
            // three runs would test one thing.
            ASSERT_GE(records, 2);
            std::vector<std::string> before;
            std::vector<std::string> after;
            int row = -1;
            const size_t questions = ui.Questions().size();
            // Captures by reference: the script fills row, before and after, which are checked
            // once the dialog has closed.
            c.open([&](QDialog& dialog) {
                QListWidget* list = dialog.findChild<QListWidget*>();
                if (chosen == Chosen::Nothing) {
                    // First no current row at all, then the focus event a Tab key would give. The
                    // event is sent, not posted: it is handled before the call returns and stays
                    // owned here, so it may live on the stack.
                    list->setCurrentRow(-1);
                    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
                    QCoreApplication::sendEvent(list, &focus);
                    EXPECT_EQ(list->currentRow(), 0) << "the focus makes the first row current";
                } else {
                    // For the strategies the first record is row 1, below the row for none; in the
                    // other lists it is row 0.
                    row = chosen == Chosen::FirstRecord ? c.firstRecordRow : list->count() - 1;
                    list->setCurrentRow(row);
                }
                before = RowTexts(*list);
                // Buttons are found by their label, so one script serves all the lists and a
                // dialog without a Modify button just skips it. With a row highlighted Modify is
                // not pressed, as it would open a dialog that has no answer queued.
                const int runs = ui.DialogsRun();
                // Modify and a double-click on the current row that is not highlighted open nothing.
                for (const char* press : {"Modify", "Delete"})
                    for (QPushButton* button : dialog.findChildren<QPushButton*>())
                        if (button->text() == press &&
                            (chosen == Chosen::Nothing || button->text() == "Delete"))
                            button->click();
                after = RowTexts(*list);
                if (chosen == Chosen::Nothing) {
                    EXPECT_EQ(ui.DialogsRun(), runs) << "Modify opens no dialog for no row";
                    // Last, as a double-click may end the dialog.
                    emit list->itemDoubleClicked(list->item(0));
                    // The count is compared again because the signal takes another way into the
                    // dialog than the buttons do.
                    EXPECT_EQ(ui.DialogsRun(), runs) << "a double-click opens no dialog for no row";
                }
                return IDOK;
            });
            if (chosen == Chosen::Nothing) {
                EXPECT_EQ(c.count(), records);
                EXPECT_EQ(after, before);
                EXPECT_EQ(ui.Questions().size(), questions) << "no question about nothing";
            } else {
                EXPECT_EQ(c.count(), records - 1);
                // The list expected is the one before without the chosen line. Comparing all the
                // texts shows that exactly this row went and that the others kept their order,
                // which the count alone could not.
                before.erase(before.begin() + row);
                EXPECT_EQ(after, before);
            }
            // The order dialog stays open after its case; it is closed so that the next run opens
            // it afresh.
            if (window->OrderDialog()->isVisible())
                window->OrderDialog()->OnOK();
        }
    }
}

} // namespace
