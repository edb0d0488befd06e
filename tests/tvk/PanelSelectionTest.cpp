// The hex-information panel in the game window: the hexes and units the services show in it, and what
// the window does when the panel's selection changes: the 3D selection, the organisation highlight and
// the range and reachable-hex overlays, with the A/I's fog of war hiding what it must.
#include "CompoundItem.h"
#include "Draw.h"
#include "HexInfo.h"
#include "PathHex.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"
#include "xmfc/Callback.h"

#include <QApplication>
#include <QKeyEvent>
#include <optional>

namespace {

class CountingCallback : public Callbackk {
public:
    explicit CountingCallback(int& calls) : calls_(calls) {}
    void Call() override { ++calls_; }

private:
    int& calls_;
};

class PanelSelectionTest : public tvktest::WindowFixture {
protected:
    MainWindow& Demo() { return ShowDemo(MakeWindow()); }
    // The first hex, in column order, with shown forces and, when asked, a headquarters (its position from
    // 0 in `hq`), made a stack of at least `count` counters by copies of its first one.
    static bool FindStack(MainWindow& window, int count, bool withHQ, QPoint& hex, int& hq) {
        Control& engine = window.Engine();
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                if (!engine.ForcesInHex(x, y))
                    continue;
                hq = -1;
                int position = 0;
                for (const ListNode<Counter>* node = engine.stacks(x, y).head; node;
                     node = node->next, ++position)
                    if (hq == -1 && node->value.unit && node->value.unit->IsHQ())
                        hq = position;
                if (withHQ && hq == -1)
                    continue;
                while (ListCount(engine.stacks(x, y)) < count)
                    ListAppend(engine.stacks(x, y), engine.stacks(x, y).head->value);
                hex = QPoint(x, y);
                return true;
            }
        return false;
    }
    // The demo window with the first stack of forces (a headquarters among them when asked) as its current
    // hex.
    struct Shown {
        MainWindow& window;
        HexInfo& panel;
        Draw& view;
        QPoint hex;
        int hq;
    };
    std::optional<Shown> ShowStack(bool withHQ) {
        MainWindow& window = Demo();
        QPoint hex;
        int hq = -1;
        if (!FindStack(window, 1, withHQ, hex, hq))
            return std::nullopt;
        window.SelectHex(hex.x(), hex.y(), false);
        return Shown{window, *window.Panel(), *window.View(), hex, hq};
    }
    static const Counter& At(MainWindow& window, QPoint hex, int position) {
        return *window.StackCounter(hex.x(), hex.y(), position + 1);
    }
};

TEST_F(PanelSelectionTest, ThePanelIsCreatedWithTheWindowAndFollowsTheInfoSetting) {
    WriteProfile("[Options]\nintro=0\ninfo=2\n");
    MainWindow& window = MakeWindow();
    HexInfo* panel = window.Panel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->Image().isNull());
    EXPECT_EQ(HexInfo::Top, panel->Position());
    GameSettings::Instance().info.Set(HexInfoPosition(1));
    EXPECT_EQ(HexInfo::Right, panel->Position());
    GameSettings::Instance().info.Set(HexInfoPosition(0));
    EXPECT_EQ(HexInfo::Left, panel->Position());
}

TEST_F(PanelSelectionTest, HexesAndUnitsReachThePanelAndTheView) {
    MainWindow& window = Demo();
    HexInfo& panel = *window.Panel();
    Draw& view = *window.View();
    QPoint hex;
    int hq = -1;
    ASSERT_TRUE(FindStack(window, 3, false, hex, hq));

    const int picked[] = {0, 2};
    window.SelectUnits(hex.x(), hex.y(), picked, 2);
    EXPECT_EQ(hex, panel.ShownHex());
    EXPECT_EQ((std::vector<int>{0, 2}), panel.SelectedIndices());
    EXPECT_TRUE(view.IsSelected(0));
    EXPECT_FALSE(view.IsSelected(1));
    EXPECT_TRUE(view.IsSelected(2));

    // The same hex again does not reselect it: the list keeps its units.
    window.SelectHexIfNew(hex.x(), hex.y());
    window.MoveToHex(hex.x(), hex.y(), false);
    EXPECT_EQ((std::vector<int>{0, 2}), panel.SelectedIndices());

    // Making it current anew shows it without a unit list.
    window.SetCurrentHex(hex.x(), hex.y());
    EXPECT_TRUE(panel.SelectedIndices().empty());
    EXPECT_FALSE(view.IsSelected(0));

    int told = 0;
    window.SetSelectionNotifier(std::make_unique<CountingCallback>(told));
    window.SelectAllUnits();
    EXPECT_EQ(panel.ListCount(), static_cast<int>(panel.SelectedIndices().size()));
    EXPECT_EQ(1, told);

    // The panel led elsewhere comes back to the current hex.
    panel.SetHex(0, 0);
    window.SyncHexInfo();
    EXPECT_EQ(hex, panel.ShownHex());

    // Off the map nothing changes.
    window.SelectUnits(-1, 5, picked, 2);
    EXPECT_EQ(hex, panel.ShownHex());
}

TEST_F(PanelSelectionTest, OnlyTheCurrentHexRepaintsThePanel) {
    MainWindow& window = Demo();
    HexInfo& panel = *window.Panel();
    QPoint hex;
    int hq = -1;
    ASSERT_TRUE(FindStack(window, 2, false, hex, hq));
    window.SelectHex(hex.x(), hex.y(), false);
    int outputs = 0;
    panel.SetChangeCallback([&]() {
        ++outputs;
        window.OnHexInfoSelect();
    });
    const QPoint other(hex.x() == 0 ? 1 : 0, hex.y());
    window.RefreshHex(other.x(), other.y());
    EXPECT_EQ(0, outputs);
    const int first[] = {0};
    window.View()->SetSelection(first, 1);
    window.RefreshHex(hex.x(), hex.y());
    EXPECT_EQ(1, outputs);
    EXPECT_FALSE(window.View()->IsSelected(0));
    // The window's own callback again: the counting one must not outlive the count it writes to, which
    // the window's closing after the test would otherwise reach.
    panel.SetChangeCallback([&window] { window.OnHexInfoSelect(); });
}

TEST_F(PanelSelectionTest, TheSelectionReachesThe3DViewUnlessReactionsAreOff) {
    MainWindow& window = Demo();
    HexInfo& panel = *window.Panel();
    Draw& view = *window.View();
    QPoint hex;
    int hq = -1;
    ASSERT_TRUE(FindStack(window, 2, false, hex, hq));
    window.SelectHex(hex.x(), hex.y(), false);
    panel.SelectUnit(1);
    EXPECT_TRUE(view.IsSelected(1));
    window.selectionReactions = false;
    panel.SelectUnit(0);
    EXPECT_FALSE(view.IsSelected(0));
    window.selectionReactions = true;
    panel.SelectAll(false);
    EXPECT_FALSE(view.IsSelected(1));
}

TEST_F(PanelSelectionTest, CommandRangeFollowsTheFirstVisibleHeadquarters) {
    const std::optional<Shown> shown = ShowStack(true);
    ASSERT_TRUE(shown);
    auto& [window, panel, view, hex, hq] = *shown;
    view.SetOverlayMode(Draw::OverlayCommandRange);
    EXPECT_FALSE(view.InOverlay(hex.x(), hex.y()));
    panel.SelectUnit(hq);
    EXPECT_TRUE(view.InOverlay(hex.x(), hex.y()));
    panel.SelectAll(false);
    EXPECT_FALSE(view.InOverlay(hex.x(), hex.y()));
    EXPECT_EQ(Draw::OverlayCommandRange, view.Overlay());

    // A headquarters the fog of war hides switches the overlay off.
    panel.SelectUnit(hq);
    window.Engine().fogOfWar[At(window, hex, hq).Side()] = true;
    window.OnHexInfoSelect();
    EXPECT_EQ(Draw::OverlayNone, view.Overlay());
}

TEST_F(PanelSelectionTest, UnitRangeTakesTheFirstSelectedUnit) {
    const std::optional<Shown> shown = ShowStack(false);
    ASSERT_TRUE(shown);
    auto& [window, panel, view, hex, hq] = *shown;
    view.SetOverlayMode(Draw::OverlayMaximumRange);
    panel.SelectUnit(0);
    EXPECT_TRUE(view.InOverlay(hex.x(), hex.y()));
    panel.SelectAll(false);
    EXPECT_FALSE(view.InOverlay(hex.x(), hex.y()));
    panel.SelectUnit(0);
    window.Engine().fogOfWar[At(window, hex, 0).Side()] = true;
    window.OnHexInfoSelect();
    EXPECT_EQ(Draw::OverlayNone, view.Overlay());
}

TEST_F(PanelSelectionTest, ReachableHexesForTheSelectedUnitsAndThePathToOne) {
    const std::optional<Shown> shown = ShowStack(false);
    ASSERT_TRUE(shown);
    auto& [window, panel, view, hex, hq] = *shown;
    view.SetOverlayMode(Draw::OverlayReachable);
    panel.SelectUnit(0);
    const std::vector<PathHex>& table = window.ReachableTable();
    ASSERT_GT(table.size(), 1u);
    EXPECT_EQ(hex, QPoint(table.front().x, table.front().y));
    EXPECT_TRUE(view.InOverlay(table.back().x, table.back().y));
    HexPositions path;
    EXPECT_FALSE(window.PathTo(path, hex.x(), hex.y(), table.back().x, table.back().y));
    ASSERT_TRUE(path.head);
    EXPECT_EQ(hex.x(), path.head->value.x);
    EXPECT_EQ(hex.y(), path.head->value.y);
    ListFreeAll(path);

    // The hidden side's reach is not shown.
    window.Engine().fogOfWar[window.Engine().OccupyingSide(hex.x(), hex.y())] = true;
    window.OnHexInfoSelect();
    EXPECT_TRUE(window.ReachableTable().empty());
    EXPECT_TRUE(window.PathTo(path, hex.x(), hex.y(), hex.x(), hex.y() + 1));
}

TEST_F(PanelSelectionTest, OrganisationHighlightFollowsTheFirstSelectedUnit) {
    const std::optional<Shown> shown = ShowStack(false);
    ASSERT_TRUE(shown);
    auto& [window, panel, view, hex, hq] = *shown;
    int told = 0;
    window.SetSelectionNotifier(std::make_unique<CountingCallback>(told));
    view.SetHighlight(ForcesDraw::HighlightOrganization);
    panel.SelectUnit(0);
    const Counter& unit = At(window, hex, 0);
    EXPECT_EQ(unit.unit->parent, view.HighlightOrg());
    EXPECT_GE(told, 2); // from the unit shown and from the selection

    // Spotters: a unit without the spotting mark keeps the highlighted organisation.
    view.SetHighlight(ForcesDraw::HighlightSpotters);
    Item* other = window.Engine().stacks(hex.x(), hex.y()).head->value.unit;
    window.DisplayUnit(other);
    unit.unit->flags &= ~1u;
    window.OnHexInfoSelect();
    EXPECT_EQ(other, view.HighlightOrg());
    unit.unit->flags |= 1u;
    window.OnHexInfoSelect();
    EXPECT_EQ(window.Engine().CommandingFormation(unit, false), view.HighlightOrg());

    // A hidden side's unit drops the highlight.
    view.SetHighlight(ForcesDraw::HighlightOrganization);
    window.Engine().fogOfWar[unit.Side()] = true;
    window.OnHexInfoSelect();
    EXPECT_EQ(nullptr, view.HighlightOrg());
    EXPECT_EQ(ForcesDraw::HighlightNone, view.Highlight());

    // No unit: the notifier is not told.
    told = 0;
    window.DisplayUnit(nullptr);
    EXPECT_EQ(0, told);
}

TEST_F(PanelSelectionTest, PhasedFireDeselectsThePanelsUnits) {
    MainWindow& window = Demo();
    HexInfo& panel = *window.Panel();
    QPoint hex;
    int hq = -1;
    ASSERT_TRUE(FindStack(window, 1, false, hex, hq));
    const int first[] = {0};
    window.SelectUnits(hex.x(), hex.y(), first, 1);
    window.Engine().optionFlags &= ~OptionManualDefensiveFire;
    window.ClearFireDisplay(hex.x(), hex.y(), hex.x(), hex.y());
    EXPECT_EQ((std::vector<int>{0}), panel.SelectedIndices());
    window.Engine().optionFlags |= OptionManualDefensiveFire;
    window.ClearFireDisplay(hex.x(), hex.y(), hex.x(), hex.y());
    EXPECT_TRUE(panel.SelectedIndices().empty());
}

TEST_F(PanelSelectionTest, MarkHexFollowsThePlotsOfTheSide) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    QPoint hex;
    int hq = -1;
    ASSERT_TRUE(FindStack(window, 1, false, hex, hq));
    Counter& firer = engine.stacks(hex.x(), hex.y()).head->value;
    ASSERT_NE(TypeENG, firer.unit->type);
    const int side = engine.OccupyingSide(hex.x(), hex.y());
    const int mark = side == 0 ? HexPlotMark0 : HexPlotMark1;
    const QPoint target(hex.x(), hex.y() == 0 ? 1 : hex.y() - 1);
    firer.flags |= CounterPlotted;
    firer.plotted = HexPair{target.x(), target.y()};
    window.MarkHex(target.x(), target.y(), side);
    EXPECT_TRUE(engine.HexFlag(target.x(), target.y(), mark));
    firer.flags &= ~CounterPlotted;
    window.MarkHex(-1, target.y(), side);
    EXPECT_TRUE(engine.HexFlag(target.x(), target.y(), mark));
    window.MarkHex(target.x(), target.y(), side);
    EXPECT_FALSE(engine.HexFlag(target.x(), target.y(), mark));
}

TEST_F(PanelSelectionTest, HoldingTabShowsThePanelsAlternateView) {
    MainWindow& window = Demo();
    HexInfo& panel = *window.Panel();
    // The key reaches the map first, as it has the focus; the window takes what the map leaves.
    QWidget* map = window.View();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(map, &down);
    EXPECT_TRUE(panel.IsAlternateView());
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(map, &repeated);
    EXPECT_TRUE(panel.IsAlternateView());
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(map, &up);
    EXPECT_FALSE(panel.IsAlternateView());
}

} // namespace
