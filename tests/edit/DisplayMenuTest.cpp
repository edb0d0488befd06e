// The View menu of the editor window, offscreen on the demo: the zoom chain and the wheel, the view
// switches and their check marks, the shade and highlight submenus with Alt climbing the organisations,
// Find Unit and Hex By Coordinate with their messages, Locations with a label beyond the map, and the
// organisation dialog's choice and cancel.
#include "EditTestSupport.h"
#include "FindDialog.h"
#include "HexCoorDialog.h"
#include "HexInfo.h"
#include "LastBox.h"
#include "LocationDialog.h"
#include "MapStatus.h"
#include "OrgDialog.h"
#include "OrgTree.h"
#include "UnitItem.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {
using edittest::WindowFixture;

class DisplayMenuTest : public WindowFixture {
protected:
    Draw& View() { return *window->View(); }
    std::string Status() const { return window->StatusBar()->PaneText(0).toStdString(); }
    // The command is updated before its action is read, because the check mark shows the view's
    // state only as of the last update.
    bool Checked(int id) {
        window->Commands().Update(id);
        return window->Commands().Action(id)->isChecked();
    }
    // A unit on the map that is alone in the order of battle with its name, below two formations at
    // least, and its hex.
    const Counter* UniqueUnit(HexPair& hex) {
        // Goes through every counter of every stack, keeps those with a parent and a grandparent,
        // and returns the first whose name the order of battle finds exactly once. The hex is
        // written only on success. The result points into the stack's own list, so it holds only
        // while that node stays there.
        Control& engine = window->Engine();
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next) {
                    if (!node->value.unit->parent || !node->value.unit->parent->parent)
                        continue;
                    // The search fills a list that the caller has to free, so the matches are
                    // counted before the nodes are released.
                    List<Item*> found;
                    engine.ob.FindByName(node->value.unit->name.c_str(), found);
                    const int count = ListCount(found);
                    ListFreeAll(found);
                    if (count == 1) {
                        hex = {x, y};
                        return &node->value;
                    }
                }
        return nullptr;
    }
};

TEST_F(DisplayMenuTest, TheZoomChainStepsThroughTheFiveViews) {
    StartOnDemo();
    // Starts at the lowest view whatever the window opened with, so five steps up give 1, 2, 3, 4
    // and then 4 again, the last step finding no further view.
    window->ChangeView(0, false);
    std::vector<int> modes;
    for (int i = 0; i < 5; ++i) {
        window->Commands().Execute(1600);
        modes.push_back(View().ViewMode());
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 3, 4, 4})) << "the 2D magnified view zooms into the 3D zoom-out";
    modes.clear();
    for (int i = 0; i < 5; ++i) {
        window->Commands().Execute(1601);
        modes.push_back(View().ViewMode());
    }
    EXPECT_EQ(modes, (std::vector<int>{3, 2, 1, 0, 0}));
    // The view commands and their check marks.
    const std::pair<int, int> views[] = {{916, 0}, {917, 1}, {920, 2}, {919, 3}, {918, 4}};
    // The ids do not follow the order of the views: 920 is view 2 and 918 is view 4. After each
    // command all five marks are looked at, so exactly one may be set.
    for (const auto& [id, mode] : views) {
        window->Commands().Execute(id);
        EXPECT_EQ(View().ViewMode(), mode) << id;
        for (const auto& [other, otherMode] : views)
            EXPECT_EQ(Checked(other), other == id) << id << " " << other;
    }
}

TEST_F(DisplayMenuTest, TheWheelZoomsOnlyWhileWheelZoomIsOn) {
    StartOnDemo();
    // View 1 has a neighbour on either side, so a turn each way must change the view.
    window->ChangeView(1, false);
    ASSERT_TRUE(window->Wheel());
    // 120 is the angle Qt reports for one notch of a common wheel. The result tells whether the
    // window used the turn, and it is false once command 1206 has switched wheel zoom off.
    EXPECT_TRUE(window->OnMouseWheel(120));
    EXPECT_EQ(View().ViewMode(), 2);
    EXPECT_TRUE(window->OnMouseWheel(-120));
    EXPECT_EQ(View().ViewMode(), 1);
    window->Commands().Execute(1206);
    ASSERT_FALSE(window->Wheel());
    EXPECT_FALSE(window->OnMouseWheel(120));
    EXPECT_EQ(View().ViewMode(), 1);
    // A wheel event over the map goes through the same way.
    window->Commands().Execute(1206);
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event goes to the viewport, which is where a Qt scroll area gets its mouse input.
    // sendEvent delivers it before returning, so the view can be checked at once.
    QCoreApplication::sendEvent(View().viewport(), &wheel);
    EXPECT_EQ(View().ViewMode(), 2);
}

TEST_F(DisplayMenuTest, TheSwitchesTurnTheViewsDisplaysAndCarryCheckMarks) {
    StartOnDemo();
    // The first two rows are turned round: 901 and 902 are checked while units or their bases are
    // hidden, the others while their display is on.
    const struct {
        int id;
        std::function<bool(const Draw&)> shown;
    } rows[] = {
        {901, [](const Draw& view) { return !view.UnitsShown(); }},
        {902, [](const Draw& view) { return !view.UnitBasesShown(); }},
        {903, [](const Draw& view) { return view.ShowsObjectives(); }},
        {904, [](const Draw& view) { return view.ShowsSupplySources(); }},
        {907, [](const Draw& view) { return view.ShowsContours(); }},
        {911, [](const Draw& view) { return view.DivisionalMarkingsOn(); }},
        {912, [](const Draw& view) { return view.MarkersOnTopOn(); }},
        {913, [](const Draw& view) { return view.ShowsAreas(); }},
        {915, [](const Draw& view) { return view.ShowsWireMarks(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // The state before the command is read and not assumed, so the test holds whichever
        // displays start switched on.
        const bool before = row.shown(View());
        EXPECT_EQ(Checked(row.id), before);
        window->Commands().Execute(row.id);
        EXPECT_EQ(row.shown(View()), !before);
        EXPECT_EQ(Checked(row.id), !before);
    }
    // The label mode is a number and not a switch, so only zero against nonzero is compared: the
    // command must turn labels on if they were off and off if they were on.
    const int labels = View().LabelMode();
    window->Commands().Execute(921);
    EXPECT_NE(View().LabelMode() != 0, labels != 0);
    // Ten switches have been turned by now, and none of them may mark the scenario as changed,
    // since they alter only what is shown.
    EXPECT_FALSE(window->IsModified());
}

TEST_F(DisplayMenuTest, ShadeAndHighlightSwitchTheirKindsAndTurnOffOnASecondChoice) {
    StartOnDemo();
    window->Commands().Execute(1001);
    EXPECT_EQ(View().Overlay(), Draw::OverlayVisible);
    EXPECT_TRUE(Checked(1001));
    // Choosing another shade replaces the first and takes its check mark away. Choosing the same
    // one again turns shading off.
    window->Commands().Execute(1004);
    EXPECT_EQ(View().Overlay(), Draw::OverlayMaximumRange);
    EXPECT_FALSE(Checked(1001));
    window->Commands().Execute(1004);
    EXPECT_EQ(View().Overlay(), Draw::OverlayNone);
    // The highlight kind here is the command id less 1005: 1011 gives 6 and 1024 gives 19.
    window->Commands().Execute(1011);
    EXPECT_EQ(View().Highlight(), 6);
    EXPECT_TRUE(Checked(1011));
    window->Commands().Execute(1024);
    EXPECT_EQ(View().Highlight(), 19);
    window->Commands().Execute(1024);
    EXPECT_EQ(View().Highlight(), ForcesDraw::HighlightNone);
}

TEST_F(DisplayMenuTest, OrganizationHighlightClimbsWithAltAndClearsWithout) {
    StartOnDemoWithKeys();
    HexPair hex;
    const Counter* counter = UniqueUnit(hex);
    ASSERT_NE(counter, nullptr);
    window->SelectHex(hex.x, hex.y, false);
    // Finds the counter's place in its stack by address, counted from 0 at the head, because the
    // hex panel selects counters by place and not by pointer.
    const int line = [&] {
        int at = 0;
        for (const ListNode<Counter>* node = window->Engine().stacks(hex.x, hex.y).head; node != nullptr;
             node = node->next, ++at)
            if (&node->value == counter)
                return at;
        return -1;
    }();
    // The selection is passed as a pointer and a count, here the one line just found. The
    // highlight command takes its organisation from the selected counter.
    window->UpdateHex(hex.x, hex.y, &line, 1);
    window->Commands().Execute(1013);
    EXPECT_EQ(View().Highlight(), ForcesDraw::HighlightOrganization);
    const Item* organisation = counter->unit->parent;
    EXPECT_EQ(View().HighlightOrg(), organisation);
    // Climbing needs a formation above the unit's own, which UniqueUnit made sure of. Without Alt
    // the same command switches the highlight off again.
    keys.alt = true;
    window->Commands().Execute(1013);
    EXPECT_EQ(View().HighlightOrg(), organisation->parent) << "Alt climbs";
    keys.alt = false;
    window->Commands().Execute(1013);
    EXPECT_EQ(View().HighlightOrg(), nullptr);
    EXPECT_EQ(View().Highlight(), ForcesDraw::HighlightNone);
}

TEST_F(DisplayMenuTest, FindUnitShowsAUnitHighlightsAFormationAndReportsFailures) {
    StartOnDemo();
    HexPair hex;
    const Counter* counter = UniqueUnit(hex);
    ASSERT_NE(counter, nullptr);
    const std::string name = counter->unit->name.c_str();
    // Types the text, clicks the search button, control 1203, and accepts whatever result the
    // dialog has chosen. The text is copied into the script, which runs only when command 909
    // opens the dialog.
    auto search = [this](const std::string& text) {
        ui.AnswerDialog([text](QDialog& dialog) {
            auto& find = static_cast<FindDialog&>(dialog);
            find.SearchText()->setText(QString::fromStdString(text));
            static_cast<QPushButton*>(find.Control(1203))->click();
            return IDOK;
        });
        window->Commands().Execute(909);
    };
    search(name);
    EXPECT_EQ(HotX(), hex.x);
    EXPECT_EQ(HotY(), hex.y);
    // Counts the nodes ahead of the counter, so the panel must have selected that very line and no
    // other.
    int at = 0;
    for (const ListNode<Counter>* node = window->Engine().stacks(hex.x, hex.y).head; &node->value != counter;
         node = node->next)
        ++at;
    EXPECT_EQ(window->Panel()->SelectedIndices(), std::vector<int>{at});
    EXPECT_TRUE(ui.Questions().empty());

    // A formation is highlighted and the map stays.
    const Item* formation = counter->unit->parent;
    // The hot spot is moved one column away from the unit, so that a jump back to its hex would
    // show in the check below.
    window->SelectHex(hex.x + 1, hex.y, false);
    const QString formationName = QString::fromLatin1(formation->name.c_str());
    ui.AnswerDialog([formationName](QDialog& dialog) {
        auto& find = static_cast<FindDialog&>(dialog);
        find.SearchText()->setText(formationName);
        static_cast<QPushButton*>(find.Control(1203))->click();
        // The search may list other names that contain this one, so the row is picked by its exact
        // text and not by its place.
        const QList<QListWidgetItem*> exact = find.Results()->findItems(formationName, Qt::MatchExactly);
        EXPECT_FALSE(exact.isEmpty());
        if (!exact.isEmpty())
            find.Results()->setCurrentItem(exact.front());
        return IDOK;
    });
    window->Commands().Execute(909);
    EXPECT_EQ(View().HighlightOrg(), formation);
    EXPECT_EQ(HotX(), hex.x + 1);

    // An empty text and a text no name holds.
    for (const char* text : {"", "Zzzz no such unit"}) {
        search(text);
        ASSERT_FALSE(ui.Questions().empty());
        EXPECT_EQ(test_support::LastBox(ui).text, "Unable to find string in order-of-battle");
        EXPECT_EQ(test_support::LastBox(ui).caption, "Find Error");
        EXPECT_EQ(View().HighlightOrg(), nullptr);
    }

    // A unit off the map.
    UnitItem* unit = counter->unit;
    const int line = at;
    window->SelectHex(hex.x, hex.y, false);
    window->UpdateHex(hex.x, hex.y, &line, 1);
    // The command asks before it takes the unit away, so the answer has to be waiting. Afterwards
    // the name is still in the order of battle but on no hex, which calls for a different message
    // from an unknown name.
    ui.AnswerBox(IDYES);
    window->Commands().Execute(325);
    search(unit->name.c_str());
    EXPECT_EQ(test_support::LastBox(ui).text, "Unable to find selected unit on map");
}

TEST_F(DisplayMenuTest, HexByCoordinateGoesToTheHexOrSaysItIsInvalid) {
    StartOnDemo();
    const Control& engine = window->Engine();
    window->SelectHex(3, 4, false);
    std::vector<std::string> shown;
    ui.AnswerDialog([&shown](QDialog& dialog) {
        auto& hex = static_cast<HexCoorDialog&>(dialog);
        // The fields are read before they are overwritten, to show that the dialog opens with the
        // current hot spot, 3 and 4.
        shown = {hex.XEdit()->text().toStdString(), hex.YEdit()->text().toStdString()};
        hex.XEdit()->setText("12");
        hex.YEdit()->setText("17");
        return IDOK;
    });
    window->Commands().Execute(914);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(HotX(), 12);
    EXPECT_EQ(HotY(), 17);
    // Each pair has one coordinate just outside the map and one inside. Columns run from 0 to
    // width - 1, so the width itself is the first invalid one.
    for (const std::pair<int, int>& off : {std::pair{engine.width, 2}, std::pair{2, -1}}) {
        ui.AnswerDialog([off](QDialog& dialog) {
            auto& hex = static_cast<HexCoorDialog&>(dialog);
            hex.XEdit()->setText(QString::number(off.first));
            hex.YEdit()->setText(QString::number(off.second));
            return IDOK;
        });
        window->Commands().Execute(914);
        EXPECT_EQ(Status(), "Invalid hex coordinate");
        EXPECT_EQ(HotX(), 12);
        EXPECT_EQ(HotY(), 17);
    }
}

// The fault: labels off the map (the reader keeps them) were listed and chose their truncated hex.
TEST_F(DisplayMenuTest, LocationsListTheLabelsOnTheMapOnlyAndSwitchLabelsOff) {
    StartOnDemo();
    Control& engine = window->Engine();
    // Counted before the two stray labels go in, so this is the number of rows the dialog should
    // list.
    const int onMap = ListCount(engine.labels);
    ASSERT_GT(onMap, 1);
    MapLabel beyond;
    beyond.x = engine.width + 4.5;
    beyond.y = 3.0;
    beyond.text = "Beyond the map";
    ListAppend(engine.labels, beyond);
    MapLabel above = beyond;
    above.x = 2.0;
    above.y = -3.0;
    above.text = "Above the map";
    ListPrepend(engine.labels, above);
    View().SetLabelMode(1, false);
    std::vector<std::string> rows;
    // No label mode read from the view is expected to be -1, so a script that never ran is
    // noticed.
    int modeShown = -1;
    std::vector<HexPair> jumps;
    ui.AnswerDialog([&](QDialog& dialog) {
        auto& locations = static_cast<LocationDialog&>(dialog);
        modeShown = View().LabelMode();
        for (int row = 0; row < locations.Places()->count(); ++row)
            rows.push_back(locations.Places()->item(row)->text().toStdString());
        // Choosing a row moves the map at once, while the dialog is still open, so the hot spot is
        // noted after each choice. Two rows are needed, hence the earlier demand for more than one
        // label.
        for (int row : {0, 1}) {
            locations.Places()->setCurrentRow(row);
            jumps.push_back({HotX(), HotY()});
        }
        return IDOK;
    });
    window->Commands().Execute(905);
    ASSERT_EQ(rows.size(), static_cast<size_t>(onMap));
    // Both stray labels end in these words, so one search catches either of them.
    for (const std::string& row : rows)
        EXPECT_EQ(row.find("the map"), std::string::npos) << row;
    // The prepended label is now the head of the list, so the label belonging to the first row is
    // the second node.
    const MapLabel& first = ListNodeAt(engine.labels, 2)->value;
    // Labels stand at fractional positions, and the cast drops the fraction to get the hex: a
    // label at 7.5 belongs to column 7.
    EXPECT_EQ(jumps[0].x, static_cast<int>(first.x));
    EXPECT_EQ(jumps[0].y, static_cast<int>(first.y));
    EXPECT_EQ(modeShown, 1);
    EXPECT_EQ(View().LabelMode(), 0) << "labels are off afterwards, even when they were on before";

    // SelectHex itself refuses a hex off the map.
    window->SelectHex(engine.width + 4, 3, false);
    window->SelectHex(-1, -1, true);
    EXPECT_EQ(HotX(), jumps[1].x);
    EXPECT_EQ(HotY(), jumps[1].y);
}

TEST_F(DisplayMenuTest, TheOrganizationDialogHighlightsItsChoiceAndCancelClearsIt) {
    StartOnDemo();
    window->Commands().Execute(908);
    OrgDialog* dialog = window->Organizations();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    HexPair hex;
    const Counter* counter = UniqueUnit(hex);
    const Item* formation = counter->unit->parent;
    // Browsing alone highlights: the view follows the tree's current item before the dialog is
    // accepted.
    dialog->Tree()->setCurrentItem(dialog->Tree()->FindItem(formation));
    EXPECT_EQ(View().HighlightOrg(), formation);
    dialog->reject();
    EXPECT_EQ(View().HighlightOrg(), nullptr) << "Cancel after browsing leaves nothing highlighted";
    // The same dialog pointer is used after the command runs again, so cancelling may hide the
    // dialog but must not destroy it.
    window->Commands().Execute(908);
    dialog->Tree()->setCurrentItem(dialog->Tree()->FindItem(formation));
    dialog->accept();
    EXPECT_EQ(View().HighlightOrg(), formation);
}

} // namespace
