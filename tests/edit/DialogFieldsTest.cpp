// Every number a dialog of the editor takes goes through its field at OK: a refused value names the
// field and its range in a box, and the dialog stays open with what was entered and the focus on the
// refused edit. A refusal shown in the status bar lasts until the next command.
#include "EditTestSupport.h"
#include "HeaderDialog.h"
#include "HexDialogs.h"
#include "HexInfo.h"
#include "LastBox.h"
#include "OrgTree.h"
#include "PreOrderDialog.h"
#include "ReinforceDialog.h"
#include "ReleaseDialogs.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace edit;

class DialogFieldsTest : public edittest::WindowFixture {
protected:
    // The base fixture is set up first, because the window on the demo is started on top of it.
    void SetUp() override {
        WindowFixture::SetUp();
        StartOnDemo();
    }

    Control& Engine() { return window->Engine(); }

    Item* ItemNamed(const char* name) { return edittest::ItemNamed(Engine(), name); }

    // The first hex holding a counter of side 0.
    HexPair FirstStack() {
        Control& engine = Engine();
        // Walks the map column by column and looks only at the head of each stack. A hex whose
        // head belongs to another side is passed over, whatever lies beneath it.
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                const ListNode<Counter>* top = engine.stacks(x, y).head;
                if (top && top->value.Side() == 0)
                    return {x, y};
            }
        return {};
    }

    std::string Status() const { return window->StatusBar()->PaneText(0).toStdString(); }
};

// What the refused dialog looked like right after its OK.
struct Refused {
    // The defaults describe a failure: if the script never runs or finds no edit, the checks for
    // open, kept and focused fail instead of passing by accident.
    bool open = false;
    bool kept = false;
    bool focused = false;
    std::string box;
    std::string caption;
};

// Types the text into the edit and presses OK, then cancels whatever stayed open.
qx::ScriptedUiServices::DialogScript TypeAndPressOk(int id, const char* text, Refused& seen,
                                                    qx::ScriptedUiServices& ui,
                                                    std::function<void(CSmartDialog&)> before = {}) {
    // The script runs later, inside the dialog's modal run. The record and the services are held
    // by reference and must live until then. Only the pointer to the text is copied, so the
    // characters must last as well, as a literal's do.
    return [id, text, &seen, &ui, before](QDialog& shown) {
        auto& dialog = dynamic_cast<CSmartDialog&>(shown);
        if (before)
            before(dialog);
        auto* edit = qobject_cast<QLineEdit*>(dialog.Control(id));
        EXPECT_NE(edit, nullptr) << id;
        if (!edit)
            return IDCANCEL;
        edit->setText(text);
        // Boxes from earlier cases stay in the list, so the count is taken before OK. A box is
        // read only if the list grew, which keeps an old refusal from passing for a new one.
        const size_t asked = ui.Questions().size();
        // OK is pressed from within the script, so control comes back here after a refusal and the
        // dialog can be looked at before the script's own answer closes it.
        dialog.accept();
        seen.open = dialog.isVisible();
        seen.kept = edit->text() == text;
        seen.focused = dialog.focusWidget() == edit;
        if (ui.Questions().size() > asked) {
            seen.box = test_support::LastBox(ui).text;
            seen.caption = test_support::LastBox(ui).caption;
        }
        return IDCANCEL;
    };
}

TEST_F(DialogFieldsTest, ARefusedValueKeepsTheDialogOpenAndNamesTheFieldAndItsRange) {
    Item* division = ItemNamed("61e Division");
    ASSERT_NE(division, nullptr);
    const HexPair stack = FirstStack();
    struct Case {
        int command;
        const char* caption;
        int edit;
        const char* text;
        const char* box;
    };
    // The texts sit at the edges of what the fields take: 0 is one below the lowest turn, 100 one
    // above the highest visibility, and 12x starts with digits but is no number. 99999999999 does
    // not fit a 32-bit int, yet it must be reported as out of range and not as something other
    // than a whole number.
    const Case cases[] = {
        {201, "Header Dialog", 117, "abc", "Minor Defeat is not a whole number"},
        {201, "Header Dialog", 107, "0", "Turns must lie between 1 and 1000000"},
        {201, "Header Dialog", 108, "12x", "Current visibility is not a whole number"},
        {201, "Header Dialog", 108, "100", "Current visibility must lie between 0 and 99"},
        {501, "Set Objective Dialog", SetObjectiveDialog::StartTurnId, "-3",
         "Start Turn must lie between 1 and 1000000"},
        {501, "Set Objective Dialog", SetObjectiveDialog::ValueId, "abc", "Value is not a whole number"},
        {603, "Add Release Dialog", ProbabilityId, "abc", "Probability is not a whole number"},
        {606, "Add Withdrawal Dialog", ProbabilityId, "150", "Probability must lie between 0 and 100"},
        {701, "A/I Order Turn Dialog", TurnDialog::TurnId, "0", "Turn must lie between 1 and 1000000"},
        {602, "Reinforce Dialog", ReinforceDialog::ProbabilityId, "150",
         "Probability must lie between 0 and 100"},
        {602, "Reinforce Dialog", ReinforceDialog::LocationId, "12",
         "Location must be two whole numbers, the column and the row"},
        {525, "Shift Dialog", 101, "99999999999", "X Shift must lie between -10000 and 10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.text);
        // Highlighted organisation, hot spot and selected counter are set afresh for every case,
        // whether or not its command uses them, so no case depends on what the one before it left
        // behind.
        window->HighlightOrganization(division);
        window->MakeHotSpot(stack.x, stack.y);
        window->Panel()->SetHexUnits(stack.x, stack.y, {0});
        // Command 606 opens the withdrawal list first, and its OnAdd opens the add dialog from
        // inside that script. Answers are used in the order they are queued, so the list's answer
        // has to come before the one that types.
        if (c.command == 606)
            ui.AnswerDialog([](QDialog& shown) {
                dynamic_cast<WithdrawDialog&>(shown).OnAdd();
                return IDOK;
            });
        Refused seen;
        // Dialogs with an organisation tree get the division chosen first, so that a missing
        // choice cannot be what OK refuses.
        ui.AnswerDialog(TypeAndPressOk(c.edit, c.text, seen, ui, [division](CSmartDialog& dialog) {
            if (auto* org = dynamic_cast<OrgDateDialog*>(&dialog))
                org->Tree().setCurrentItem(org->Tree().FindItem(division));
        }));
        window->Commands().Execute(c.command);
        EXPECT_TRUE(seen.open);
        EXPECT_TRUE(seen.kept);
        EXPECT_TRUE(seen.focused);
        EXPECT_EQ(seen.box, c.box);
        EXPECT_EQ(seen.caption, c.caption);
    }
}

TEST_F(DialogFieldsTest, AnEndTurnBeforeTheStartTurnIsRefused) {
    Refused seen;
    // 3 lies within 1 to 1000000 and would pass alone. It is refused only because the start turn,
    // set to 5 just before, is later.
    ui.AnswerDialog(TypeAndPressOk(SetObjectiveDialog::EndTurnId, "3", seen, ui, [](CSmartDialog& dialog) {
        static_cast<SetObjectiveDialog&>(dialog).Edit(SetObjectiveDialog::StartTurnId)->setText("5");
    }));
    window->Commands().Execute(501);
    EXPECT_TRUE(seen.open);
    EXPECT_TRUE(seen.focused);
    EXPECT_EQ(seen.box, "End Turn must be 0 or lie between the Start Turn and 1000000");
}

TEST_F(DialogFieldsTest, TheStatusBarsRefusalClearsAtTheNextCommand) {
    // With nothing highlighted the command answers in the status bar and opens no dialog, so no
    // dialog script is queued.
    window->HighlightOrganization(nullptr);
    window->Commands().Execute(701);
    EXPECT_EQ(Status(), "Organization must be highlighted prior to adding A/I Order");
    // Only the old text has to be gone. The second command may leave a text of its own, so the bar
    // is not compared with an empty string.
    window->Commands().Execute(1801);
    EXPECT_NE(Status(), "Organization must be highlighted prior to adding A/I Order");
}

} // namespace
