// The unit search and the list of locations in the demo window: a unit found by a part of its name and
// previewed while the dialog is open, the refusals of a search that finds nothing, a unit off the map
// or under the fog of war, the jump to a map label, and a dialog whose row is gone choosing nothing.
#include "FindDialog.h"

#include "Draw.h"
#include "HexInfo.h"
#include "LastBox.h"
#include "LocationDialog.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each test runs a real dialog from inside Commands().Execute, which returns only after the dialog
// has ended. The script for it is therefore handed to ui.AnswerDialog or Search first, the command
// is executed next, and the results are checked last. What a script sees while the dialog is open
// is copied into captured locals, and its return value, IDOK or IDCANCEL, is how the dialog ends.
class FindDialogTest : public tvktest::WindowFixture {
protected:
    MainWindow& Demo() { return ShowDemo(MakeWindow()); }

    static QPoint Current(MainWindow& window) {
        return QPoint(window.View()->CurrentX(), window.View()->CurrentY());
    }

    // A unit of a side on the map, alone in the order of battle with its name, and its hex.
    static const Counter* UniqueUnit(Control& engine, int side, QPoint& hex) {
        // The scan goes column by column and stops at the first counter that fits. When none fits
        // the result is null and hex keeps its former value, so callers assert the pointer before
        // they use either.
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next) {
                    if (!node->value.unit || node->value.Side() != side)
                        continue;
                    List<Item*> found;
                    // The name is looked up with the same part-of-a-name rule the dialog shows: a
                    // regiment whose name also stands inside its battalions' names gives a count
                    // above 1 and is passed over. A search for the unit returned here can
                    // therefore expect a single row.
                    engine.ob.FindByName(node->value.unit->name.c_str(), found);
                    const int count = ListCount(found);
                    // The count is taken first, and the list is freed before either way out of
                    // this step, so no match list is left behind by the return below.
                    ListFreeAll(found);
                    if (count == 1) {
                        hex = QPoint(x, y);
                        // The pointer leads into the engine's own stack, so it is good only while
                        // that stack is left alone.
                        return &node->value;
                    }
                }
        return nullptr;
    }

    // Types the text and presses Search; what the script then does decides the end.
    void Search(const QString& text, std::function<int(FindDialog&)> then) {
        // Both the text and the callback are captured by value, because the script runs after this
        // method has returned.
        ui.AnswerDialog([text, then](QDialog& dialog) {
            auto& find = static_cast<FindDialog&>(dialog);
            find.SearchText()->setText(text);
            // click() runs the button's handler before it returns, so the results are already
            // listed when the callback looks at them.
            static_cast<QPushButton*>(find.Control(1203))->click();
            return then(find);
        });
    }

    static std::vector<std::string> Rows(const QListWidget& list) {
        std::vector<std::string> rows;
        for (int row = 0; row < list.count(); ++row)
            rows.push_back(list.item(row)->text().toStdString());
        return rows;
    }
};

TEST_F(FindDialogTest, ASearchListsTheMatchesPreviewsTheFirstAndOKShowsIt) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    QPoint hex;
    const Counter* counter = UniqueUnit(engine, engine.side, hex);
    ASSERT_NE(counter, nullptr);
    const std::string name = counter->unit->name.c_str();
    // The hot spot starts in another column than the unit: for a unit in column 0 it is 1,0, for
    // any other it is 0,0. Without this the preview could seem to work by having moved nowhere.
    window.SetCurrentHex(hex.x() == 0 ? 1 : 0, 0);
    window.Commands().Execute(1004); // Find switches any highlight off

    QPoint previewed;
    std::vector<std::string> rows;
    Search(QString::fromStdString(name), [&](FindDialog& find) {
        rows = Rows(*find.Results());
        previewed = Current(window);
        // The script chooses no row itself, so the one selected here was selected by the search.
        EXPECT_EQ(1, find.Results()->selectedItems().size());
        EXPECT_EQ(name, find.SearchText()->text().toStdString());
        return IDOK;
    });
    window.Commands().Execute(814);
    EXPECT_EQ(std::vector<std::string>{name}, rows);
    EXPECT_EQ(hex, previewed);
    EXPECT_EQ(hex, Current(window));
    EXPECT_EQ(counter->unit, window.View()->HighlightOrg());
    EXPECT_EQ(ForcesDraw::HighlightOrganization, window.View()->Highlight());
    // This must stop the test when nothing is selected, because front() on an empty vector is
    // undefined.
    ASSERT_EQ(1u, window.Panel()->SelectedIndices().size());
    // The panel's indices count from 0 and StackCounter counts from 1, so index 0 asks for counter
    // 1.
    const Counter* shown =
        window.StackCounter(hex.x(), hex.y(), window.Panel()->SelectedIndices().front() + 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(counter->unit, shown->unit);
    EXPECT_TRUE(ui.Questions().empty());
}

TEST_F(FindDialogTest, APartOfANameFindsEveryMatchAndChoosingARowPreviewsIt) {
    MainWindow& window = Demo();
    std::vector<std::string> rows;
    QPoint second;
    Search("241e RI", [&](FindDialog& find) {
        rows = Rows(*find.Results());
        // The script returns an int, so it cannot use ASSERT, which needs a void function. The
        // guard keeps a short list from being indexed, and the row count is asserted once the
        // command is over.
        if (find.Results()->count() > 2) {
            // The preview follows the change of row at once, so the hot spot read on the next line
            // is already that of the third row, "2/241e RI".
            find.Results()->setCurrentRow(2);
            second = Current(window);
        }
        return IDCANCEL;
    });
    window.Commands().Execute(814);
    // The regiment and its four companies and battalions, in the order of battle's order.
    ASSERT_EQ(5u, rows.size());
    EXPECT_EQ("241e RI", rows[0]);
    EXPECT_EQ("2/241e RI", rows[2]);
    // Cancel leaves the map where the preview put it and asks nothing.
    EXPECT_EQ(second, Current(window));
    EXPECT_TRUE(ui.Questions().empty());
}

TEST_F(FindDialogTest, NothingFoundOrNoRowChosenReportsTheStringIsNotInTheOrderOfBattle) {
    MainWindow& window = Demo();
    const QPoint before = Current(window);
    // A text that matches nothing leaves the list empty.
    int count = -1;
    Search("no such unit", [&count](FindDialog& find) {
        // The count starts at -1, so a 0 afterwards shows both that the script ran and that the
        // list was empty.
        count = find.Results()->count();
        return IDOK;
    });
    window.Commands().Execute(814);
    EXPECT_EQ(0, count);
    // A text typed but never searched: no row is selected and nothing is chosen.
    ui.AnswerDialog([](QDialog& dialog) {
        // Search is not pressed here, and OK does not search on its own: the text would match five
        // units, yet the command ends in the same error.
        static_cast<FindDialog&>(dialog).SearchText()->setText("241e RI");
        return IDOK;
    });
    window.Commands().Execute(814);
    EXPECT_EQ(before, Current(window));
    // Results whose selection is then lost choose nothing either.
    Search("241e RI", [](FindDialog& find) {
        // clearSelection drops the selection but leaves the list's current row as it was, so the
        // dialog has to go by the selection to choose nothing.
        find.Results()->clearSelection();
        return IDOK;
    });
    window.Commands().Execute(814);
    // One box for each of the three runs above; a run that chose a unit or asked twice would
    // change the count.
    ASSERT_EQ(3u, ui.Questions().size());
    for (const auto& question : ui.Questions()) {
        EXPECT_EQ("Unable to find string in order-of-battle", question.text);
        EXPECT_EQ("Find Error", question.caption);
        // The type also carries the button bits, so the icon is masked out before it is compared.
        EXPECT_EQ(unsigned(MB_ICONWARNING), question.type & MB_ICONMASK);
    }
    EXPECT_EQ(nullptr, window.View()->HighlightOrg());
}

// A letter the order of battle cannot hold would be searched for as "?" and reported as not found.
TEST_F(FindDialogTest, ASearchTextWithALetterTheFilesCannotHoldIsRefusedByNameAtSearchAndAtOK) {
    struct Case {
        QString typed;
        const char* named;
    };
    // A visible letter is named in quotes with its code, one without a shape by its code alone.
    // The last two cases put such a letter before and behind a text that does match units, so
    // ignoring the letter would fill the list.
    const Case cases[] = {
        {QString::fromUtf8("\xE4\xB8\xAD"), "\"\xE4\xB8\xAD\" (U+4E2D)"},
        {QString(QChar(0xFEFF)) + "241e RI", "U+FEFF"},
        {"241e RI" + QString(QChar(0x85)), "U+0085"},
    };
    MainWindow& window = Demo();
    const QPoint before = Current(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // The boxes pile up over the cases: the first adds numbers 0 and 1, the second starts at
        // 2. Each case checks only those from this mark on.
        const size_t asked = ui.Questions().size();
        int count = -1;
        Search(c.typed, [&count](FindDialog& find) {
            count = find.Results()->count();
            return IDOK;
        });
        window.Commands().Execute(814);
        EXPECT_EQ(0, count);
        const std::string refusal = std::string("The search text cannot hold the letter ") + c.named +
                                    ": the files hold only the letters of Western European languages.";
        ASSERT_EQ(ui.Questions().size(), asked + 2) << "refused at Search and again at OK";
        for (size_t at = asked; at < ui.Questions().size(); ++at) {
            EXPECT_EQ(refusal, ui.Questions()[at].text);
            EXPECT_EQ("Find Unit Dialog", ui.Questions()[at].caption);
        }
    }
    EXPECT_EQ(before, Current(window));
}

TEST_F(FindDialogTest, AUnitOffTheMapIsReportedAndAHiddenSideIsNotListed) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    QPoint hex;
    const Counter* counter = UniqueUnit(engine, engine.side, hex);
    ASSERT_NE(counter, nullptr);
    // The name is copied now because counter points into the stack that is freed on the next line.
    const std::string name = counter->unit->name.c_str();
    // Emptying the hex takes the unit off the map but not out of the order of battle, so the
    // search still finds it and only the search for its hex fails.
    ListFreeAll(engine.stacks(hex.x(), hex.y()));
    Search(QString::fromStdString(name), [](FindDialog&) { return IDOK; });
    window.Commands().Execute(814);
    ASSERT_EQ(1u, ui.Questions().size());
    EXPECT_EQ("Unable to find selected unit on map", test_support::LastBox(ui).text);
    EXPECT_EQ("Find Error", test_support::LastBox(ui).caption);

    // Under the A/I's fog of war the other side's units are not listed at all.
    const int other = OtherSide(engine.side);
    // The unit is picked straight from the engine's stacks, which shows that it is on the map and
    // has a unique name; only the fog set below can keep it out of the list.
    const Counter* hidden = UniqueUnit(engine, other, hex);
    ASSERT_NE(hidden, nullptr);
    engine.fogOfWar[other] = true;
    int count = -1;
    Search(hidden->unit->name.c_str(), [&count](FindDialog& find) {
        count = find.Results()->count();
        return IDOK;
    });
    window.Commands().Execute(814);
    EXPECT_EQ(0, count);
    EXPECT_EQ("Unable to find string in order-of-battle", test_support::LastBox(ui).text);
}

TEST_F(FindDialogTest, ThePreviewOfNoneClearsTheSelectionAndTheUnitShown) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    QPoint hex;
    const Counter* counter = UniqueUnit(engine, engine.side, hex);
    ASSERT_NE(counter, nullptr);
    window.PreviewFoundUnit(counter->unit);
    EXPECT_EQ(hex, Current(window));
    EXPECT_EQ(1u, window.Panel()->SelectedIndices().size());
    // Null stands for no row chosen. The earlier preview selected one unit, so an empty selection
    // now is the work of this call.
    window.PreviewFoundUnit(nullptr);
    EXPECT_TRUE(window.Panel()->SelectedIndices().empty());
    EXPECT_EQ(nullptr, window.View()->HighlightOrg());
    EXPECT_TRUE(ui.Questions().empty());
}

TEST_F(FindDialogTest, LocationsListTheLabelsAndAChoiceJumpsWhileTheDialogStaysOpen) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // Labels are switched off in the settings and in the view, so mode 1 seen while the dialog is
    // open can only come from opening it.
    GameSettings::Instance().labels.Set(0);
    window.View()->SetLabelMode(0, false);
    std::vector<std::string> rows;
    int modeShown = -1;
    std::vector<QPoint> jumps;
    QPoint afterLost;
    ui.AnswerDialog([&](QDialog& dialog) {
        auto& locations = static_cast<LocationDialog&>(dialog);
        rows = Rows(*locations.Places());
        modeShown = window.View()->LabelMode();
        for (int row : {0, 3}) {
            locations.Places()->setCurrentRow(row);
            jumps.push_back(Current(window));
            // The dialog must survive each choice, since the jump is a preview and not an answer.
            EXPECT_TRUE(dialog.isVisible());
        }
        // The row is lost: nothing is chosen and the hot spot stays.
        locations.Places()->clearSelection();
        // An x of -1 is the mark for no place chosen.
        EXPECT_EQ(-1, locations.Chosen().x);
        afterLost = Current(window);
        return IDOK;
    });
    window.Commands().Execute(805);
    // This also guards rows[0] below against an empty list.
    ASSERT_EQ(static_cast<size_t>(ListCount(engine.labels)), rows.size());
    const MapLabel& first = engine.labels.head->value;
    EXPECT_EQ(std::string(first.text.c_str()) + " (" + std::to_string(static_cast<int>(first.x)) + ", " +
                  std::to_string(static_cast<int>(first.y)) + ")",
              rows[0]);
    EXPECT_EQ(1, modeShown);
    EXPECT_EQ(0, window.View()->LabelMode());
    ASSERT_EQ(2u, jumps.size());
    EXPECT_EQ(QPoint(static_cast<int>(first.x), static_cast<int>(first.y)), jumps[0]);
    // ListNodeAt counts from 1 and the list's rows from 0, so node 4 is the label of row 3.
    const MapLabel& fourth = ListNodeAt(engine.labels, 4)->value;
    EXPECT_EQ(QPoint(static_cast<int>(fourth.x), static_cast<int>(fourth.y)), jumps[1]);
    EXPECT_EQ(jumps[1], afterLost);

    // Labels shown before stay as they were, the large-only mode too.
    for (int mode : {1, 2}) {
        // The dialog shows labels in mode 1 whatever was set: mode 2 becomes 1 while it is open
        // and is 2 again afterwards.
        window.View()->SetLabelMode(mode, false);
        ui.AnswerDialog([&modeShown, &window](QDialog&) {
            modeShown = window.View()->LabelMode();
            return IDOK;
        });
        window.Commands().Execute(805);
        EXPECT_EQ(1, modeShown);
        EXPECT_EQ(mode, window.View()->LabelMode());
    }
}

TEST_F(FindDialogTest, LabelPlacesAreTruncatedAndPlacesNoMapHoldsBecomeMinusOne) {
    EXPECT_EQ("Cote 180 (19, 12)", LocationDialog::RowText("Cote 180", 19.0, 12.2).toStdString());
    EXPECT_EQ(0, LocationDialog::WholeHex(0.9));
    EXPECT_EQ(-1, LocationDialog::WholeHex(-1.0));
    // Converting a double beyond the range of int is undefined in C++, so such a value has to be
    // caught before the conversion.
    EXPECT_EQ(-1, LocationDialog::WholeHex(1e300));
    // Every ordered comparison with NaN is false, so a test that only looks for values too small
    // or too large would let it through.
    EXPECT_EQ(-1, LocationDialog::WholeHex(std::nan("")));
}

TEST_F(FindDialogTest, TheDialogsCarryTheirCaptionsAndHelpButtons) {
    MainWindow& window = Demo();
    FindDialog find(window.Engine(), &window);
    EXPECT_EQ("Find Unit Dialog", find.windowTitle().toStdString());
    for (int id : {1201, 1202, 1, 1203, 2, 9})
        EXPECT_NE(find.Control(id), nullptr) << id;
    EXPECT_EQ("Help", static_cast<QPushButton*>(find.Control(9))->text().toStdString());
    // Being the default button, Search is what Enter presses, so typing a name and pressing Enter
    // searches and does not close the dialog.
    EXPECT_TRUE(static_cast<QPushButton*>(find.Control(1203))->isDefault());
    // The location dialog exists before command 805 has ever been executed, unlike the find
    // dialog, which is built here by the test.
    ASSERT_NE(window.Locations(), nullptr);
    EXPECT_EQ("Location Dialog", window.Locations()->windowTitle().toStdString());
    for (int id : {101, 1, 9})
        EXPECT_NE(window.Locations()->Control(id), nullptr) << id;
}

} // namespace
