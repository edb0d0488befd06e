// The A/I order and organisation dialogs in the demo window: the order lines, choosing an order by its
// organisation, going to its headquarters or destination, deleting it, orders the A/I replaces while the
// dialog is open, and finding an organisation chosen in the tree.
#include "OrderDialog.h"

#include "CompoundItem.h"
#include "Draw.h"
#include "HexInfo.h"
#include "MapStatus.h"
#include "OrgDialog.h"
#include "OrgTree.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <string>
#include <vector>

namespace {

// The ids of the organisations whose orders were deleted.
class OrderSender : public ActionSender {
public:
    // Keeps a reference to the fixture's list, so a test can still read the ids after the window
    // has taken over the sender.
    explicit OrderSender(std::vector<int>& deleted) : deleted_(deleted) {}
    void Write(const std::string& text) override {
        // A message starting with 'I' carries the organisation's id after that letter, and stoi
        // skips blanks before the number, so "I 12" records 12. Other messages are ignored.
        if (!text.empty() && text[0] == 'I')
            deleted_.push_back(std::stoi(text.substr(1)));
    }

private:
    std::vector<int>& deleted_;
};

// A formation of the side to move and its headquarters, or its first unit, on the map.
struct Formation {
    // The parent of the unit found on the map. Orders are given to this organisation, not to the
    // unit.
    Item* organisation;
    HexPair hq;
    // Counts the whole stack, so it can be compared with the indices selected in the unit panel.
    int index; // of the headquarters in its stack, from 0
    Counter counter;
};

// Tests share one course: Demo opens the window, ThreeOrders replaces the orders of the side to
// move with three known ones, and OnViewDeleteAIOrders opens the dialog on them. Results are then
// read from the map's current hex, the highlighted organisation, the engine's order list and the
// ids caught by OrderSender.
class OrderDialogTest : public tvktest::WindowFixture {
protected:
    MainWindow& Demo() {
        MainWindow& window = ShowDemo(MakeWindow(std::make_unique<OrderSender>(deleted)));
        // The tests use Orders() and Organizations() without a null check, so the dialogs must
        // exist from here on.
        if (!window.Orders())
            window.MakeOrderDialogs();
        return window;
    }

    // The formations of the side to move with units on the map, one each, in column order: first those
    // whose headquarters stand on the map (with it), then the others (with their first unit).
    static std::vector<Formation> Formations(Control& engine) {
        // Scans the map twice, first for headquarters and then for other units. An organisation
        // already in the list is skipped, so one found by its headquarters is not added again for
        // a plain unit, and the first match in column order wins.
        std::vector<Formation> found;
        for (const bool hqPass : {true, false})
            for (int x = 0; x < engine.width; ++x)
                for (int y = 0; y < engine.height; ++y) {
                    // Raised in the loop's step, so counters passed over by continue are counted
                    // too. If they were not, the index would no longer match the unit's place in
                    // the stack.
                    int index = 0;
                    for (const ListNode<Counter>* node = engine.stacks(x, y).head; node;
                         node = node->next, ++index) {
                        const UnitItem* unit = node->value.unit;
                        // Skips counters that hold no unit, units without a parent to give an
                        // order to, the other side's units, and units that belong to the other
                        // pass.
                        if (!unit || !unit->parent || node->value.Side() != engine.side ||
                            unit->IsHQ() != hqPass)
                            continue;
                        bool known = false;
                        for (const Formation& formation : found)
                            known = known || formation.organisation == unit->parent;
                        if (!known)
                            found.push_back({unit->parent, HexPair{x, y}, index, node->value});
                    }
                }
        return found;
    }

    // A destination of (-1, -1) means that the order has none; its line then shows no coordinates.
    static Order MakeOrder(const Formation& formation, HexPair destination, uint32_t flags) {
        return Order(formation.organisation, destination.x, destination.y, formation.hq.x, formation.hq.x,
                     formation.hq.y, formation.hq.y, formation.counter, -1, -1, flags);
    }

    // Three orders A, B, C of the side to move, in that order; A and B have their headquarters on the
    // map.
    std::vector<Formation> ThreeOrders(MainWindow& window) {
        // Gives an empty list when the side has fewer than three formations on the map. Callers
        // must check for size 3 before they index the result, as a failed check ends the test
        // there.
        Control& engine = window.Engine();
        std::vector<Formation> formations = Formations(engine);
        if (formations.size() < 3)
            return {};
        formations.resize(3);
        // The scenario's own orders go first, so that the tests can rely on exact counts and rows.
        ListFreeAll(engine.orders[engine.side]);
        ListAppend(engine.orders[engine.side], MakeOrder(formations[0], HexPair{-1, -1}, XHoldOrder));
        // Carries both the direct and the active flag, to show that the line names just DIRECT.
        // Its destination (5, 6) is the one the tests look for on the map.
        ListAppend(engine.orders[engine.side],
                   MakeOrder(formations[1], HexPair{5, 6}, OrderDirect | OrderActive));
        // A hold order that does have a destination, so its line must show both the hex and HOLD,
        // and HOLD just once.
        ListAppend(engine.orders[engine.side],
                   MakeOrder(formations[2], HexPair{3, 4}, OrderActive | XHoldOrder | XParentOrder));
        return formations;
    }

    static std::vector<std::string> Lines(const OrderDialog& dialog) {
        std::vector<std::string> lines;
        for (int row = 0; row < dialog.List()->count(); ++row)
            lines.push_back(dialog.List()->item(row)->text().toStdString());
        return lines;
    }

    // A line goes on after the name with the parent, the destination and the flags, so the name is
    // compared with the start of the text. The result is -1 when no line matches, which the delete
    // test uses to show that the line is gone.
    static int RowOf(const OrderDialog& dialog, const Item* organisation) {
        const std::string name = organisation->name.c_str();
        for (int row = 0; row < dialog.List()->count(); ++row)
            if (dialog.List()->item(row)->text().toStdString().rfind(name, 0) == 0)
                return row;
        return -1;
    }

    // The start of an order's line: the organisation's name, then a comma and its parent's name if
    // it has a parent.
    static std::string Named(const Item* organisation) {
        std::string text = organisation->name.c_str();
        if (organisation->parent)
            text += std::string(", ") + organisation->parent->name.c_str();
        return text;
    }

    // The event is delivered directly and handled before sendEvent returns, so the caller can
    // check the result on the next line. sendEvent does not take ownership, which is why the event
    // can live on the stack.
    static void Press(QWidget* widget, Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }

    // Puts the map's current hex into one value, so column and row are compared together.
    static QPoint Current(MainWindow& window) {
        return QPoint(window.View()->CurrentX(), window.View()->CurrentY());
    }

    std::vector<int> deleted;
};

TEST_F(OrderDialogTest, LinesShowTheOrdersNewestFirstWithHoldOnceAndDirectOverActive) {
    MainWindow& window = Demo();
    const std::vector<Formation> orders = ThreeOrders(window);
    ASSERT_EQ(orders.size(), 3u);
    window.OnViewDeleteAIOrders();
    const OrderDialog& dialog = *window.Orders();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(window.View()->ShowsAIOrders());
    // The orders were added as A, B, C and are listed from C back to A. The comparison is exact,
    // so the double spaces between the parts and the blank at the end of a line count.
    const std::vector<std::string> expected = {
        Named(orders[2].organisation) + " => (3, 4)  HOLD  ACTIVE  PARENT ",
        Named(orders[1].organisation) + " => (5, 6)  DIRECT ",
        Named(orders[0].organisation) + " => HOLD ",
    };
    EXPECT_EQ(Lines(dialog), expected);
}

TEST_F(OrderDialogTest, UnderTheAIsFogOfWarTheDialogOpensEmptyAndRemoteControlIsRefused) {
    MainWindow& window = Demo();
    ASSERT_EQ(ThreeOrders(window).size(), 3u);
    Control& engine = window.Engine();
    // Three orders exist at this point, so an empty list can come only from the fog of war.
    engine.fogOfWar[engine.side] = true;
    window.OnViewDeleteAIOrders();
    EXPECT_TRUE(window.Orders()->isVisible());
    EXPECT_EQ(window.Orders()->List()->count(), 0);
    engine.fogOfWar[engine.side] = false;
    // The dialog is hidden before the second attempt. Otherwise it would still be visible from the
    // first one and the refusal could not be seen.
    window.Orders()->HideDialog();
    window.tripFireInProgress = true; // the one moment play mode 0 is not under local control
    window.OnViewDeleteAIOrders();
    window.tripFireInProgress = false;
    EXPECT_FALSE(window.Orders()->isVisible());
    EXPECT_EQ(window.StatusBar()->PaneText(0).toStdString(),
              "Cannot view A/I Orders while under Remote Control");
}

TEST_F(OrderDialogTest, ChoosingALineShowsItsOrganisationStoresItsHQAndGoesToItsDestination) {
    MainWindow& window = Demo();
    const std::vector<Formation> orders = ThreeOrders(window);
    ASSERT_EQ(orders.size(), 3u);
    // The organisation the map shows is chosen when the dialog opens.
    window.DisplayUnit(orders[2].organisation);
    window.OnViewDeleteAIOrders();
    OrderDialog& dialog = *window.Orders();
    EXPECT_EQ(dialog.List()->currentRow(), RowOf(dialog, orders[2].organisation));
    EXPECT_EQ(dialog.RememberedOrg(), orders[2].organisation);

    // Changing the row is enough to set off the whole choice: the dialog remembers the
    // organisation, the map highlights it and moves to the order's destination.
    dialog.List()->setCurrentRow(RowOf(dialog, orders[1].organisation));
    EXPECT_EQ(dialog.RememberedOrg(), orders[1].organisation);
    EXPECT_EQ(window.View()->HighlightOrg(), orders[1].organisation);
    // Looked up afresh in the engine's list, because the headquarters' hex is kept in the order
    // itself and not just in the dialog.
    const Order* order = OrderSet::Find(orders[1].organisation, window.Engine().orders[window.Engine().side]);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->hqAt.x, orders[1].hq.x);
    EXPECT_EQ(order->hqAt.y, orders[1].hq.y);
    EXPECT_EQ(Current(window), QPoint(5, 6));
    EXPECT_TRUE(window.View()->ShowsAIOrders());

    // A hold order has no destination: the organisation's centre comes into view.
    dialog.List()->setCurrentRow(RowOf(dialog, orders[0].organisation));
    const HexPair centre = window.Engine().OrgCentre(orders[0].organisation);
    EXPECT_EQ(Current(window), QPoint(centre.x, centre.y));

    // Hiding the dialog also takes the orders and the highlight off the map, so nothing drawn for
    // it stays behind.
    dialog.HideDialog();
    EXPECT_FALSE(window.View()->ShowsAIOrders());
    EXPECT_EQ(window.View()->HighlightOrg(), nullptr);
}

TEST_F(OrderDialogTest, HomeSelectsTheHeadquartersAndEndGoesToTheDestination) {
    MainWindow& window = Demo();
    const std::vector<Formation> orders = ThreeOrders(window);
    ASSERT_EQ(orders.size(), 3u);
    window.OnViewDeleteAIOrders();
    OrderDialog& dialog = *window.Orders();
    dialog.List()->setCurrentRow(RowOf(dialog, orders[1].organisation));
    // Choosing the line has already moved the map to (5, 6). Going to (0, 0) first makes sure that
    // the moves below come from the keys.
    window.SelectHex(0, 0, false);

    Press(dialog.List(), Qt::Key_Home);
    EXPECT_EQ(Current(window), QPoint(orders[1].hq.x, orders[1].hq.y));
    // Home selects the headquarters itself in the unit panel and not just its hex, so the selected
    // index must be its place in the stack.
    EXPECT_EQ(window.Panel()->SelectedIndices(), std::vector<int>{orders[1].index});

    Press(dialog.List(), Qt::Key_End);
    EXPECT_EQ(Current(window), QPoint(5, 6));
    EXPECT_TRUE(window.View()->ShowsAIOrders());
}

TEST_F(OrderDialogTest, DeleteRemovesTheOrderSendsItAndDropsTheLine) {
    MainWindow& window = Demo();
    const std::vector<Formation> orders = ThreeOrders(window);
    ASSERT_EQ(orders.size(), 3u);
    Control& engine = window.Engine();
    window.OnViewDeleteAIOrders();
    OrderDialog& dialog = *window.Orders();
    dialog.List()->setCurrentRow(RowOf(dialog, orders[1].organisation));
    ASSERT_TRUE(window.View()->ShowsAIOrders());

    // One call has several effects: the order leaves the engine's list, its organisation's id is
    // sent, the line goes, and the map drops the orders and the highlight. The map showed the
    // orders just before, so that last change is real.
    dialog.OnDelete();
    EXPECT_EQ(OrderSet::Find(orders[1].organisation, engine.orders[engine.side]), nullptr);
    EXPECT_EQ(ListCount(engine.orders[engine.side]), 2);
    EXPECT_EQ(deleted, std::vector<int>{orders[1].organisation->id});
    EXPECT_EQ(dialog.List()->count(), 2);
    EXPECT_EQ(RowOf(dialog, orders[1].organisation), -1);
    EXPECT_FALSE(window.View()->ShowsAIOrders());
    EXPECT_EQ(window.View()->HighlightOrg(), nullptr);
    // With no line chosen, Delete does nothing more.
    dialog.OnDelete();
    EXPECT_EQ(ListCount(engine.orders[engine.side]), 2);
    EXPECT_EQ(deleted.size(), 1u);
}

// The A/I replaces and deletes orders while the dialog stays open: a line finds its organisation's order
// as it is now, and a line whose order has gone does nothing.
TEST_F(OrderDialogTest, ALineFindsTheOrderTheAIReplacedAndNothingOnceItDeletedIt) {
    MainWindow& window = Demo();
    const std::vector<Formation> orders = ThreeOrders(window);
    ASSERT_EQ(orders.size(), 3u);
    Control& engine = window.Engine();
    OrderSet& set = engine.orders[engine.side];
    window.OnViewDeleteAIOrders();
    OrderDialog& dialog = *window.Orders();
    dialog.List()->setCurrentRow(RowOf(dialog, orders[1].organisation));

    // Replaces the order behind the dialog's back. The new order is a different list node, so the
    // dialog must look it up by organisation; a pointer kept from the time of choosing would refer
    // to a freed order.
    ASSERT_TRUE(OrderSet::Delete(orders[1].organisation, set));
    ListAppend(set, MakeOrder(orders[1], HexPair{7, 8}, OrderActive));
    EXPECT_EQ(dialog.SelectedOrder(), OrderSet::Find(orders[1].organisation, set));
    window.GoToOrderDestination();
    // The map goes to the new destination (7, 8), not to the (5, 6) that was current when the line
    // was chosen.
    EXPECT_EQ(Current(window), QPoint(7, 8));

    ASSERT_TRUE(OrderSet::Delete(orders[1].organisation, set));
    EXPECT_EQ(dialog.SelectedOrder(), nullptr);
    EXPECT_EQ(dialog.SelectedOrg(), nullptr);
    // Gives the map a known hex. The four calls below run with a line still chosen but no order
    // behind it, and none may move the map, send a deletion or touch the two orders left.
    window.SelectHex(1, 1, false);
    window.GoToOrderDestination();
    window.GoToOrderUnit();
    window.OrderSelected();
    dialog.OnDelete();
    EXPECT_EQ(Current(window), QPoint(1, 1));
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(ListCount(set), 2);
}

TEST_F(OrderDialogTest, ANewScenarioHidesTheDialogAndForgetsItsOrganisation) {
    MainWindow& window = Demo();
    const std::vector<Formation> orders = ThreeOrders(window);
    ASSERT_EQ(orders.size(), 3u);
    window.OnViewDeleteAIOrders();
    OrderDialog& dialog = *window.Orders();
    dialog.List()->setCurrentRow(RowOf(dialog, orders[0].organisation));
    // The choice made above gives the dialog something to forget. Both the remembered organisation
    // and the selected order must come back null, so that nothing from the earlier battle is used
    // in the new one.
    GameEvents::Instance().Post(GameEvents::NewScenario, &window.Engine());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.RememberedOrg(), nullptr);
    EXPECT_EQ(dialog.SelectedOrder(), nullptr);
    EXPECT_FALSE(window.View()->ShowsAIOrders());
}

TEST_F(OrderDialogTest, AnOrganisationChosenInTheTreeIsFoundOnTheMapAndInTheOrders) {
    MainWindow& window = Demo();
    const std::vector<Formation> orders = ThreeOrders(window);
    ASSERT_EQ(orders.size(), 3u);
    window.OnViewDeleteAIOrders();
    OrgDialog& organisations = *window.Organizations();
    organisations.ShowDialog(&window.Engine());
    ASSERT_TRUE(organisations.isVisible());
    QTreeWidgetItem* entry = organisations.Tree()->FindItem(orders[1].organisation);
    ASSERT_NE(entry, nullptr);

    // Choosing an entry in the tree reaches the map, the unit panel, the highlight and the order
    // dialog in one go; the checks below take them in turn.
    organisations.Tree()->setCurrentItem(entry);
    EXPECT_EQ(organisations.SelectedOrg(), orders[1].organisation);
    EXPECT_EQ(Current(window), QPoint(orders[1].hq.x, orders[1].hq.y));
    EXPECT_EQ(window.Panel()->SelectedIndices(), std::vector<int>{orders[1].index});
    EXPECT_EQ(window.View()->HighlightOrg(), orders[1].organisation);
    EXPECT_EQ(window.Orders()->RememberedOrg(), orders[1].organisation);
    // The flag must be down again once the choice has been dealt with.
    EXPECT_FALSE(organisations.busy);

    // A refresh keeps the chosen organisation.
    organisations.Refresh(&window.Engine());
    EXPECT_EQ(organisations.Tree()->GetSelectedObject(), orders[1].organisation);
    EXPECT_EQ(organisations.SelectedOrg(), orders[1].organisation);
}

TEST_F(OrderDialogTest, TheOrganisationTheMapAlreadyShowsIsNotLookedForAgain) {
    MainWindow& window = Demo();
    const std::vector<Formation> orders = ThreeOrders(window);
    ASSERT_EQ(orders.size(), 3u);
    window.OnViewDeleteAIOrders();
    // Showing a unit, and selecting a hex while it is shown, make the order list follow it; the list is
    // then led to another line.
    window.DisplayUnit(orders[1].organisation);
    window.SelectHex(0, 0, false);
    // Leads the order list to A while the window still shows B. If choosing B in the tree started
    // a new search, the list would go back to B and the map would leave (0, 0), so both checks at
    // the end would fail.
    window.Orders()->SelectOrg(orders[0].organisation);
    OrgDialog& organisations = *window.Organizations();
    organisations.ShowDialog(&window.Engine());
    organisations.Tree()->setCurrentItem(organisations.Tree()->FindItem(orders[1].organisation));
    EXPECT_EQ(Current(window), QPoint(0, 0));
    EXPECT_EQ(window.Orders()->RememberedOrg(), orders[0].organisation);
}

TEST_F(OrderDialogTest, AnOrganisationHiddenByFogOfWarIsNotShown) {
    MainWindow& window = Demo();
    const std::vector<Formation> orders = ThreeOrders(window);
    ASSERT_EQ(orders.size(), 3u);
    Control& engine = window.Engine();
    OrgDialog& organisations = *window.Organizations();
    organisations.ShowDialog(&engine);
    QTreeWidgetItem* entry = organisations.Tree()->FindItem(orders[2].organisation);
    ASSERT_NE(entry, nullptr);
    // The headquarters' side plays under the A/I's fog of war and the other side has not seen the hex.
    engine.fogOfWar[engine.side] = true;
    // Both conditions are needed: fog of war on for the side to move, and the hex unseen by the
    // other side. The tree entry was looked up before either was set.
    engine.spotted[OtherSide(engine.side)](orders[2].hq.x, orders[2].hq.y) = 0;
    window.SelectHex(0, 0, false);
    organisations.Tree()->setCurrentItem(entry);
    EXPECT_TRUE(Asked("Unit is not visible at this time"));
    EXPECT_EQ(Current(window), QPoint(0, 0));
    // The refusal keeps the map where it was, yet the chosen organisation is still highlighted.
    EXPECT_EQ(window.View()->HighlightOrg(), orders[2].organisation);
}

TEST_F(OrderDialogTest, TheTreeFollowsTheBattleOnlyWhileShownAndANewScenarioForgetsItsChoice) {
    MainWindow& window = Demo();
    const std::vector<Formation> orders = ThreeOrders(window);
    ASSERT_EQ(orders.size(), 3u);
    OrgDialog& organisations = *window.Organizations();
    // The tree dialog has not been shown yet, and a new phase must not open it.
    GameEvents::Instance().Post(GameEvents::NewPhase, &window.Engine());
    EXPECT_FALSE(organisations.isVisible());

    organisations.ShowDialog(&window.Engine());
    organisations.Tree()->setCurrentItem(organisations.Tree()->FindItem(orders[1].organisation));
    ASSERT_EQ(organisations.SelectedOrg(), orders[1].organisation);
    // While the dialog is shown, a new phase refreshes the tree but keeps the chosen organisation.
    GameEvents::Instance().Post(GameEvents::NewPhase, &window.Engine());
    EXPECT_TRUE(organisations.isVisible());
    EXPECT_EQ(organisations.Tree()->GetSelectedObject(), orders[1].organisation);

    // Unlike the order dialog, the tree stays open for a new scenario and just loses its choice.
    // It closes when the scenario ends.
    GameEvents::Instance().Post(GameEvents::NewScenario, &window.Engine());
    EXPECT_TRUE(organisations.isVisible());
    EXPECT_EQ(organisations.SelectedOrg(), nullptr);
    EXPECT_EQ(organisations.Tree()->GetSelectedObject(), nullptr);

    GameEvents::Instance().Post(GameEvents::EndScenario, &window.Engine());
    EXPECT_FALSE(organisations.isVisible());
}

TEST_F(OrderDialogTest, TheLinkGraphCommandTogglesTheGraph) {
    MainWindow& window = Demo();
    // Compares with the state found at the start, so the test holds whether the graph is on or off
    // at first. The menu command and the direct call switch the same state, and the second undoes
    // the first.
    const bool before = window.View()->ShowsLinkGraph();
    EXPECT_TRUE(window.Commands().Execute(1111));
    EXPECT_NE(window.View()->ShowsLinkGraph(), before);
    window.OnToggleLinkGraph();
    EXPECT_EQ(window.View()->ShowsLinkGraph(), before);
}

} // namespace
