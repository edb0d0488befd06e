// The View menu in the demo window: each display command's state and check mark, the view modes with
// zooming by command and by wheel, the map labels, shading and highlights, stepping through the stacks
// that can act, the hex chosen by its coordinates and the view mode the window starts in.
#include "CompoundItem.h"
#include "Draw.h"
#include "HexCoorDialog.h"
#include "HexInfo.h"
#include "LastBox.h"
#include "MapStatus.h"
#include "MediaLayout.h"
#include "OrderDialog.h"
#include "OrgDialog.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QWheelEvent>
#include <climits>
#include <functional>
#include <string>

namespace {

// Drives the demo window through numbered commands, as the View menu would, and compares the
// result with the view, the settings and the check marks. A test gets its window from Demo(), runs
// commands by id, and reads the outcome with Checked, Current and Status. Wheel feeds real Qt
// events in place of a command. Dialogs and message boxes run against the scripted ui object, so
// an answer has to be queued before the command that opens the dialog. GameSettings and the
// profile are shared objects rather than parts of one window, so a value written there reaches
// beyond it.
class DisplayMenuTest : public tvktest::WindowFixture {
protected:
    // The reference is good only while the window stays in the fixture's list; clearing windows
    // ends it.
    MainWindow& Demo() { return ShowDemo(MakeWindow()); }

    static bool Checked(MainWindow& window, int id) {
        // The mark is brought up to date first, because isChecked alone would report whatever the
        // last update left on the action.
        window.Commands().Update(id);
        return window.Commands().Action(id)->isChecked();
    }

    static QPoint Current(MainWindow& window) {
        return QPoint(window.View()->CurrentX(), window.View()->CurrentY());
    }

    static std::string Status(MainWindow& window) { return window.StatusBar()->PaneText(0).toStdString(); }

    // A positive delta turns the wheel up, a negative one down; Qt counts 120 for one notch of an
    // ordinary wheel. The event is aimed at the middle of the viewport, so it falls on the map
    // whatever the window's size.
    static void Wheel(MainWindow& window, int delta) {
        QWidget* viewport = window.View()->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers before it returns and does not take ownership, so the event may live
        // on the stack and the caller can check the view mode on its next line.
        QApplication::sendEvent(viewport, &event);
    }

    // The first stack of the side to move, with its top unit.
    static bool OwnStack(Control& engine, QPoint& hex) {
        // Columns are the outer loop, so the hex found has the lowest x and, within that column,
        // the lowest y. When no hex belongs to the side, hex is left untouched, and callers must
        // test the result before using it.
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                if (engine.OccupyingSide(x, y) == engine.side) {
                    hex = QPoint(x, y);
                    return true;
                }
        return false;
    }
};

// One row of the toggle table. The function reads the state from the window, view or settings, not
// from the menu action, so that state and check mark can be compared as two separate sources.
struct Toggle {
    int id;
    const char* name;
    std::function<bool(MainWindow&)> on; // what the check mark shows
};

TEST_F(DisplayMenuTest, EachDisplayCommandSwitchesItsStateAndItsCheckMarkBackAndForth) {
    MainWindow& window = Demo();
    GameSettings& s = GameSettings::Instance();
    // Units and unit bases are negated because their commands are marked when the thing is hidden.
    // Slopes, contours, divisional and areas need both the stored setting and the view to agree,
    // so a command that changed just one of them fails the row. Map labels, 806, have three states
    // and do not fit this table.
    const Toggle toggles[] = {
        {801, "units off", [](MainWindow& w) { return !w.View()->UnitsShown(); }},
        {802, "unit bases off", [](MainWindow& w) { return !w.View()->UnitBasesShown(); }},
        {803, "objectives", [](MainWindow& w) { return w.View()->ShowsObjectives(); }},
        {804, "supply sources", [](MainWindow& w) { return w.View()->ShowsSupplySources(); }},
        {807, "full screen map", [](MainWindow& w) { return w.FullScreen() && !w.Panel()->isVisible(); }},
        {808, "slopes", [&s](MainWindow& w) { return s.slopes.Get() && w.View()->ShowsSlopes(); }},
        {809, "contours", [&s](MainWindow& w) { return s.contours.Get() && w.View()->ShowsContours(); }},
        {810, "elevations", [](MainWindow& w) { return w.View()->ShowsElevations(); }},
        {811, "coordinates", [](MainWindow& w) { return w.View()->ShowsCoordinates(); }},
        {812, "combat modifiers", [](MainWindow& w) { return w.View()->ShowsCombatModifiers(); }},
        {816, "divisional",
         [&s](MainWindow& w) { return s.divisional.Get() && w.View()->DivisionalMarkingsOn(); }},
        {817, "markers on top", [](MainWindow& w) { return w.View()->MarkersOnTopOn(); }},
        {818, "A/I orders", [](MainWindow& w) { return w.View()->ShowsAIOrders(); }},
        {819, "local supply values", [](MainWindow& w) { return w.View()->LocalSupplyValuesOn(); }},
        {820, "area boundaries", [&s](MainWindow& w) { return s.areas.Get() && w.View()->ShowsAreas(); }},
    };
    // The starting state is read rather than assumed, so a changed default does not break a row.
    // Running the command twice puts the state back, which lets the next row start from an
    // undisturbed window.
    for (const Toggle& toggle : toggles) {
        SCOPED_TRACE(toggle.name);
        const bool before = toggle.on(window);
        EXPECT_EQ(before, Checked(window, toggle.id));
        ASSERT_TRUE(window.Commands().Execute(toggle.id));
        EXPECT_NE(before, toggle.on(window));
        EXPECT_EQ(!before, Checked(window, toggle.id));
        window.Commands().Execute(toggle.id);
        EXPECT_EQ(before, toggle.on(window));
        EXPECT_EQ(before, Checked(window, toggle.id));
    }
    // The three per-hex numbers exclude each other.
    window.Commands().Execute(810);
    // The loop left 811 off, as it found it, so this press switches it on and must take the mark
    // from 810.
    window.Commands().Execute(811);
    EXPECT_FALSE(Checked(window, 810));
    EXPECT_TRUE(Checked(window, 811));
    // The danger values do nothing and are never marked; no View command is ever disabled.
    EXPECT_TRUE(window.Commands().Execute(827));
    EXPECT_FALSE(Checked(window, 827));
    for (int id = 801; id <= 827; ++id) {
        window.Commands().Update(id);
        EXPECT_TRUE(window.Commands().Action(id)->isEnabled()) << id;
    }
}

TEST_F(DisplayMenuTest, ViewCommandsZoomingAndTheWheelChangeTheViewModeWithinItsEnds) {
    MainWindow& window = Demo();
    Draw& view = *window.View();
    // Pairs of command id and view mode. The ids do not follow the zoom order: 826 is mode 2, 825
    // is mode 3 and 824 is mode 4. The zoom checks below start from the last row, so mode 4 has to
    // stay there.
    const int modes[][2] = {{822, 0}, {823, 1}, {826, 2}, {825, 3}, {824, 4}};
    for (const auto& [id, mode] : modes) {
        window.Commands().Execute(id);
        EXPECT_EQ(mode, view.ViewMode()) << id;
        // Exactly one of the five commands may be marked, so the others are checked too, not just
        // the one executed.
        for (const auto& [other, unused] : modes)
            EXPECT_EQ(other == id, Checked(window, other)) << id << " " << other;
    }
    // Zoom-In stops at the 3D normal view, Zoom-Out at the 2D zoom-out view.
    window.Commands().Execute(1701);
    EXPECT_EQ(4, view.ViewMode());
    // Five steps down from mode 4 give 3, 2, 1, 0 and then 0 again; the repeated 0 shows that the
    // lower end holds.
    for (int expected : {3, 2, 1, 0, 0}) {
        window.Commands().Execute(1702);
        EXPECT_EQ(expected, view.ViewMode());
    }
    // A single step leads from 0 to 1, so the extra press at the lower end was not stored up.
    window.Commands().Execute(1701);
    EXPECT_EQ(1, view.ViewMode());

    // The wheel: up from the 2D magnified view goes to the 3D zoom-out view, down in the 2D zoom-out
    // view does nothing, and with "Mouse Wheel Zoom" off it does not zoom.
    window.Commands().Execute(826);
    Wheel(window, 120);
    EXPECT_EQ(3, view.ViewMode());
    Wheel(window, -120);
    EXPECT_EQ(2, view.ViewMode());
    window.Commands().Execute(822);
    Wheel(window, -120);
    EXPECT_EQ(0, view.ViewMode());
    GameSettings::Instance().wheel.Set(false);
    Wheel(window, 120);
    EXPECT_EQ(0, view.ViewMode());
    // The handler returns 0 here with zooming off and again below with it on, so the return value
    // does not tell whether it zoomed; the view mode does.
    EXPECT_EQ(0, window.OnMouseWheel(120));
    EXPECT_EQ(0, view.ViewMode());
    // Switching the setting back on also shows that the same call, refused a moment ago, now zooms
    // from 0 to 1.
    GameSettings::Instance().wheel.Set(true);
    EXPECT_EQ(0, window.OnMouseWheel(120));
    EXPECT_EQ(1, view.ViewMode());
}

TEST_F(DisplayMenuTest, TheWindowStartsInTheViewOfTheSettingInitial) {
    // The profile has to be written before the window is made, since the mode is checked straight
    // after construction with no command in between.
    qx::Profile().SetInt("Options", "initial", 3);
    EXPECT_EQ(3, MakeWindow().View()->ViewMode());
    windows.clear();
    // View modes run from 0 to 4, so 9 names none of them, and the window falls back to mode 1.
    qx::Profile().SetInt("Options", "initial", 9);
    EXPECT_EQ(1, MakeWindow().View()->ViewMode());
}

// Whatever part of the map the first screen shows, the compass and the names around it stand whole in it.
TEST_F(DisplayMenuTest, TheCompassStandsWholeInTheFirstScreen) {
    // Different window sizes make the first screen start at different places on the map. At least
    // one must start below the top row, which scrolledDown records; otherwise the check would
    // cover only unscrolled maps.
    const QSize sizes[] = {{900, 700}, {1280, 1000}, {1600, 1300}, {1900, 1500}};
    bool scrolledDown = false;
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.height());
        MainWindow& window = MakeWindow();
        LoadDemo(window);
        // Size and visibility are settled, and pending events handled, before Startup, so that the
        // first screen is chosen for the size under test.
        window.resize(size);
        window.show();
        QApplication::processEvents();
        window.Startup();
        const Draw& view = *window.View();
        // Label mode 0 draws no labels, so the positions below would say nothing about what is on
        // the screen.
        ASSERT_GT(view.LabelMode(), 0);
        scrolledDown = scrolledDown || view.RowPos() > 0;
        const QPoint anchor = view.LabelAnchor();
        // Hex centres and scroll positions are both in map pixels. Half a symbol cell back from
        // the centre gives the left and top edges of the rose, and these may not lie before the
        // scroll position.
        const int cx = view.HexCentreX(anchor.x(), anchor.y());
        const int cy = view.HexCentreY(anchor.x(), anchor.y());
        // The rose, and the name above it, which stands at the centre of the hex above.
        EXPECT_GE(cx - media::SymbolCell / 2, view.ScrollPixelX());
        EXPECT_GE(cy - media::SymbolCell / 2, view.ScrollPixelY());
        // One row pitch up is the centre of the hex above, and half a text line further up is the
        // top edge of the name.
        EXPECT_GE(cy - view.RowPitch() - QFontMetrics(QApplication::font()).height() / 2,
                  view.ScrollPixelY());
        windows.clear();
    }
    EXPECT_TRUE(scrolledDown) << "no first screen started below the map's top row";
}

TEST_F(DisplayMenuTest, MapLabelsCycleThroughAllLargeOnlyAndNone) {
    MainWindow& window = Demo();
    GameSettings& s = GameSettings::Instance();
    s.labels.Set(0);
    // Setting and view are both put to 0 so that they start in step; the command is then expected
    // to move them together.
    window.View()->SetLabelMode(0, false);
    EXPECT_FALSE(Checked(window, 806));
    // From 0 the cycle runs 1, 2 and back to 0. The mark shows for both labelled modes and goes
    // out only at 0.
    for (int expected : {1, 2, 0}) {
        window.Commands().Execute(806);
        EXPECT_EQ(expected, s.labels.Get());
        EXPECT_EQ(expected, window.View()->LabelMode());
        EXPECT_EQ(expected != 0, Checked(window, 806));
    }
    // A stored value outside the cycle starts it again.
    s.labels.Set(7);
    // The stored 7 leads to 0, the mode without labels, and not to 1.
    window.Commands().Execute(806);
    EXPECT_EQ(0, s.labels.Get());
}

TEST_F(DisplayMenuTest, ShadeMarksTheOverlayAndTheSameItemAgainSwitchesItOff) {
    MainWindow& window = Demo();
    Draw& view = *window.View();
    // Overlay numbers are the id less 900, so 901 gives 1 and 908 gives 8. Each command replaces
    // the overlay before it, without switching that one off first.
    for (int id = 901; id <= 908; ++id) {
        window.Commands().Execute(id);
        EXPECT_EQ(id - 900, view.Overlay());
        for (int other = 901; other <= 908; ++other)
            EXPECT_EQ(other == id, Checked(window, other)) << id << " " << other;
    }
    // 908 is still on from the last pass of the loop, so this is its second press.
    window.Commands().Execute(908);
    EXPECT_EQ(Draw::OverlayNone, view.Overlay());
    EXPECT_FALSE(Checked(window, 908));

    // Command Range takes the selected headquarters at once.
    Control& engine = window.Engine();
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y) {
            // An empty hex can give no counter, and a counter need not carry a unit, so both are
            // tested before IsHQ is asked.
            const Counter* top = engine.TopCounter(x, y);
            if (!top || !top->unit || !top->unit->IsHQ())
                continue;
            const int first = 0;
            // SelectUnits takes an array of stack indices and its length; here that is the single
            // index 0. The selection must come before the command, which takes the headquarters
            // selected at that moment.
            window.SelectUnits(x, y, &first, 1);
            window.Commands().Execute(902);
            EXPECT_EQ(Draw::OverlayCommandRange, view.Overlay());
            EXPECT_TRUE(view.InOverlay(x, y));
            return;
        }
    // The loop returns after the first headquarters, so arriving here means nothing was checked,
    // and the test must fail rather than pass silently.
    ADD_FAILURE() << "no headquarters on top of a stack";
}

TEST_F(DisplayMenuTest, HighlightsMarkTheirKindAndOrganisationKeysClearOrClimb) {
    MainWindow& window = Demo();
    Draw& view = *window.View();
    for (int id : {1001, 1004, 1007, 1022}) {
        window.Commands().Execute(id);
        // The kind is the id less 1001: 1001 gives 0 and 1022 gives 21. As 0 is a real kind, "no
        // highlight" has to be tested against HighlightNone, not against 0.
        EXPECT_EQ(id - 1001, view.Highlight());
        EXPECT_TRUE(Checked(window, id));
    }
    window.Commands().Execute(1022);
    EXPECT_EQ(ForcesDraw::HighlightNone, view.Highlight());

    // Commanded Units: without a peer session both lists are empty; the key again switches it off.
    window.Commands().Execute(1015);
    EXPECT_EQ(ForcesDraw::HighlightCommanded, view.Highlight());
    window.Commands().Execute(1015);
    EXPECT_EQ(ForcesDraw::HighlightNone, view.Highlight());

    // Q twice with a unit shown clears the unit the second time.
    QPoint hex;
    ASSERT_TRUE(OwnStack(window.Engine(), hex));
    const UnitItem* unit = window.Engine().TopCounter(hex.x(), hex.y())->unit;
    ASSERT_NE(unit->parent, nullptr);
    window.Commands().Execute(1009);
    EXPECT_EQ(ForcesDraw::HighlightOrganization, view.Highlight());
    window.DisplayUnit(unit->parent);
    window.Commands().Execute(1009);
    EXPECT_EQ(nullptr, view.HighlightOrg());
    EXPECT_EQ(ForcesDraw::HighlightNone, view.Highlight());

    // Ctrl+Q repeatedly climbs the formation tree.
    window.Commands().Execute(1010);
    EXPECT_EQ(ForcesDraw::HighlightHigherOrganization, view.Highlight());
    window.DisplayUnit(unit->parent);
    // The formation shown is the unit's parent, so the first press must reach that formation's own
    // parent, and each further press one level more. The loop ends at the root, which has no
    // parent.
    for (const Item* level = unit->parent->parent; level; level = level->parent) {
        window.Commands().Execute(1010);
        EXPECT_EQ(level, view.HighlightOrg());
        EXPECT_EQ(ForcesDraw::HighlightHigherOrganization, view.Highlight());
    }
    // Any other kind drops the organisation shown.
    window.Commands().Execute(1003);
    EXPECT_EQ(nullptr, view.HighlightOrg());
    EXPECT_EQ(2, view.Highlight());
}

TEST_F(DisplayMenuTest, NextStackVisitsTheStacksThatCanActUntilAllHaveBeenConsidered) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    std::vector<QPoint> visited;
    // No stack comes twice, so there can be at most one visit per hex, and the closing message
    // needs one press more. The bound keeps a search that never finishes from hanging the test.
    for (int step = 0; step < engine.width * engine.height + 1; ++step) {
        const size_t asked = ui.Questions().size();
        window.Commands().Execute(1703);
        // A new box marks the end. The loop stops before storing the position, because that press
        // found no further stack.
        if (ui.Questions().size() > asked)
            break;
        visited.push_back(Current(window));
    }
    ASSERT_FALSE(visited.empty());
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ("All units have been considered", test_support::LastBox(ui).text);
    EXPECT_EQ("Next Stack Dialog", test_support::LastBox(ui).caption);
    for (const QPoint& hex : visited)
        EXPECT_EQ(engine.side, engine.OccupyingSide(hex.x(), hex.y()));
    // Column by column, each stack once.
    for (size_t i = 1; i < visited.size(); ++i)
        EXPECT_TRUE(visited[i - 1].x() < visited[i].x() ||
                    (visited[i - 1].x() == visited[i].x() && visited[i - 1].y() < visited[i].y()));

    // The cursor starts again: backwards the last stack comes first.
    window.Commands().Execute(1704);
    EXPECT_EQ(visited.back(), Current(window));

    // The unit variant selects the unit found.
    engine.cursorX = -1;
    // Position -1 lies before the first hex, so the next search starts at the beginning instead of
    // where the backward step ended.
    engine.cursorY = -1;
    window.Commands().Execute(1705);
    EXPECT_EQ(1u, window.Panel()->SelectedIndices().size());
    EXPECT_EQ(engine.side, engine.OccupyingSide(Current(window).x(), Current(window).y()));
}

TEST_F(DisplayMenuTest, NextStackIsRefusedUnderTheFogOfWarAndUnderRemoteControl) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const QPoint before = Current(window);
    // Fog of war is kept per side, and it is the entry of the side to move that is set. It is
    // cleared again before the second command, so that the second refusal can come only from
    // remote control.
    engine.fogOfWar[engine.side] = true;
    window.Commands().Execute(1703);
    EXPECT_EQ("Next Stack may not be used when FOW is in effect", Status(window));
    engine.fogOfWar[engine.side] = false;
    window.tripFireInProgress = true; // the one moment play mode 0 is not under local control
    window.Commands().Execute(1704);
    window.tripFireInProgress = false;
    EXPECT_EQ("Cannot advance to next stack under Remote Control", Status(window));
    EXPECT_EQ(before, Current(window));
    EXPECT_TRUE(ui.Questions().empty());
}

TEST_F(DisplayMenuTest, HexByCoordinateMovesOnTheMapAndRefusesAHexOffIt) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // Queues the reply, so it must be called before the command that opens the dialog. The lambda
    // keeps the bare pointers, not copies of the text, so the strings have to outlive that
    // command; this is why the computed widths are held in named variables.
    const auto answer = [this](const char* x, const char* y) {
        ui.AnswerDialog([x, y](QDialog& dialog) {
            auto& coordinates = static_cast<HexCoorDialog&>(dialog);
            coordinates.XEdit()->setText(x);
            coordinates.YEdit()->setText(y);
            return IDOK;
        });
    };
    // The dialog opens on the hot spot.
    window.SetCurrentHex(3, 4);
    QString shown;
    // The fields are read while the dialog is open, and Cancel then closes it, which must leave
    // the hot spot at 3,4.
    ui.AnswerDialog([&shown](QDialog& dialog) {
        auto& coordinates = static_cast<HexCoorDialog&>(dialog);
        shown = coordinates.XEdit()->text() + "," + coordinates.YEdit()->text();
        return IDCANCEL;
    });
    window.Commands().Execute(821);
    EXPECT_EQ("3,4", shown.toStdString());
    EXPECT_EQ(QPoint(3, 4), Current(window));

    answer("12", "7");
    window.Commands().Execute(821);
    EXPECT_EQ(QPoint(12, 7), Current(window));
    const std::string last = std::to_string(engine.width - 1);
    answer(last.c_str(), "0");
    window.Commands().Execute(821);
    EXPECT_EQ(QPoint(engine.width - 1, 0), Current(window));

    // Off the map: a message and the hot spot stays.
    const std::string width = std::to_string(engine.width);
    // Columns run from 0 to width - 1, so -1 and width are the nearest values outside on either
    // side.
    for (const auto& [x, y] : {std::pair<const char*, const char*>{"-1", "5"}, {width.c_str(), "5"}}) {
        // The message is cleared for each row, so the text found afterwards cannot be left over
        // from the row before.
        window.ShowMessage("");
        answer(x, y);
        window.Commands().Execute(821);
        EXPECT_EQ("Invalid hex coordinate", Status(window)) << x << " " << y;
        EXPECT_EQ(QPoint(engine.width - 1, 0), Current(window));
    }
    // What is not a whole number the dialog refuses, naming the field: the hot spot stays.
    for (const auto& [x, y, field] : {std::tuple<const char*, const char*, const char*>{"abc", "2", "X"},
                                      {"99999999999999999999", "5", "X"},
                                      {"5", "-99999999999999999999", "Y"}}) {
        window.ShowMessage("");
        const size_t asked = ui.Questions().size();
        answer(x, y);
        window.Commands().Execute(821);
        ASSERT_GT(ui.Questions().size(), asked) << x << " " << y;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the field's name.
        EXPECT_EQ(test_support::LastBox(ui).text.rfind(field, 0), 0u) << test_support::LastBox(ui).text;
        EXPECT_EQ(QPoint(engine.width - 1, 0), Current(window));
    }
}

// Reading skips leading blanks, takes a sign and stops at the first character that is no digit, so
// "  -3x" gives -3. Text without leading digits gives 0, the same as a typed 0, so a caller cannot
// recognise bad input by the result. Numbers too large for an int stop at its limits.
TEST_F(DisplayMenuTest, CoordinatesReadAsTheIntegerConversionWithoutOverflow) {
    EXPECT_EQ(12, HexCoorDialog::ReadCoordinate("12"));
    EXPECT_EQ(-3, HexCoorDialog::ReadCoordinate("  -3x"));
    EXPECT_EQ(0, HexCoorDialog::ReadCoordinate("x3"));
    EXPECT_EQ(0, HexCoorDialog::ReadCoordinate(""));
    EXPECT_EQ(INT_MAX, HexCoorDialog::ReadCoordinate("99999999999999999999"));
    EXPECT_EQ(INT_MIN, HexCoorDialog::ReadCoordinate("-99999999999999999999"));
}

TEST_F(DisplayMenuTest, ShowOrganizationOpensTheTreeOnTheUnitShown) {
    MainWindow& window = Demo();
    QPoint hex;
    ASSERT_TRUE(OwnStack(window.Engine(), hex));
    Item* formation = window.Engine().TopCounter(hex.x(), hex.y())->unit->parent;
    window.DisplayUnit(formation);
    window.Commands().Execute(813);
    ASSERT_NE(window.Organizations(), nullptr);
    EXPECT_TRUE(window.Organizations()->isVisible());
    EXPECT_EQ(formation, window.Organizations()->SelectedOrg());
    EXPECT_EQ(formation, window.View()->HighlightOrg());

    // A unit shown afterwards is followed by the tree and the order list.
    Item* higher = formation->parent;
    ASSERT_NE(higher, nullptr);
    const QPoint before = Current(window);
    // No menu command follows: displaying the higher formation must by itself move the selection
    // in the tree and in the order list, while the hot spot on the map stays.
    window.DisplayUnit(higher);
    EXPECT_EQ(higher, window.Organizations()->SelectedOrg());
    ASSERT_NE(window.Orders(), nullptr);
    EXPECT_EQ(higher, window.Orders()->RememberedOrg());
    EXPECT_EQ(before, Current(window));
}

} // namespace
