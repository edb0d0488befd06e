// The A/I menu's order and organisation dialogs: the orders of the side to move and the order of
// battle beside the map, kept in step with the map view, the panel and each other.
#include "AIMenu.h"
#include "Auxiliary.h"
#include "Control.h"
#include "Draw.h"
#include "HexInfo.h"
#include "Logging.h"
#include "MessageBox.h"
#include "OrderDialog.h"
#include "OrgDialog.h"
#include "UnitItem.h"

#include <QKeySequence>

namespace {
// A -1 in either coordinate means that there is no hex. This says nothing about the edges of the
// map, so GoToOrderUnit asks OnMap as well.
bool IsHex(HexPair hex) {
    return hex.x != -1 && hex.y != -1;
}

// The position from 0 of a counter in its stack; -1 when it is not there.
int StackIndex(const List<Counter>& stack, const Counter* counter) {
    // Compares addresses, not contents, so the pointer must refer to the counter inside this very
    // stack; an equal copy would give -1.
    int index = 0;
    for (const ListNode<Counter>* node = stack.head; node; node = node->next, ++index)
        if (&node->value == counter)
            return index;
    return -1;
}

// Sets the flag for the life of the object.
class BusyFlag {
public:
    // The destructor sets the flag to false and does not restore an earlier value, so two of these
    // on one flag must not be nested. The flag has to outlive the object, which keeps only a
    // reference.
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
};
} // namespace

void AIMenu::DeleteSelectedOrder() {
    TRACE_OP(1, "AIMenu::DeleteSelectedOrder");
    Item* organisation = orderDialog_ ? orderDialog_->SelectedOrg() : nullptr;
    if (!organisation)
        return;
    // The right to command is checked before anything changes, so a refused deletion leaves the
    // order, the display and the peer as they were.
    if (!CanCommandUnit(organisation)) {
        ErrorMessage("A/I Order is not under your command");
        return;
    }
    Engine().DeleteOrder(organisation);
    ModemDeleteOrder(organisation);
    DisplayUnit(nullptr);
    View()->SetShowAIOrders(false);
}

// Defined here, where both dialog headers are included, so that delete sees the complete types and
// runs their destructors.
void AIMenu::DialogDeleter::operator()(OrgDialog* dialog) const {
    delete dialog;
}

void AIMenu::DialogDeleter::operator()(OrderDialog* dialog) const {
    delete dialog;
}

void AIMenu::GoToOrderDestination() {
    TRACE_OP(1, "AIMenu::GoToOrderDestination");
    Item* organisation = orderDialog_ ? orderDialog_->SelectedOrg() : nullptr;
    if (!organisation)
        return;
    DisplayUnit(organisation);
    // Showing the organisation runs other layers' reactions: the order is looked up again after it.
    const Order* order = orderDialog_->SelectedOrder();
    // An order without a destination, or no order at all, falls back to the centre of the
    // organisation.
    if (order && IsHex(order->destination))
        MoveToHex(order->destination.x, order->destination.y, false);
    else
        MoveToOrgCentre(organisation);
    View()->SetShowAIOrders(true);
}

void AIMenu::GoToOrderUnit() {
    TRACE_OP(1, "AIMenu::GoToOrderUnit");
    Item* organisation = orderDialog_ ? orderDialog_->SelectedOrg() : nullptr;
    if (!organisation)
        return;
    DisplayUnit(organisation);
    const Order* order = orderDialog_->SelectedOrder();
    const HexPair at = order ? order->hqAt : HexPair{-1, -1};
    // The map test comes before the stack at this hex is read below. Without an order the position
    // is -1, -1, which leads to the organisation's centre.
    if (!IsHex(at) || !Engine().OnMap(at.x, at.y)) {
        MoveToOrgCentre(organisation);
    } else {
        // hqAt is a remembered position, so the headquarters is looked up there again by its id.
        // If it is still in the stack it is selected; if not, the map only moves to the hex.
        const Counter* hq = order->hq.unit ? Engine().FindCounter(at.x, at.y, order->hq.unit->id) : nullptr;
        const int index = hq ? StackIndex(Engine().stacks(at.x, at.y), hq) : -1;
        if (index >= 0)
            SelectUnitsAndScroll(at.x, at.y, &index, 1, false);
        else
            MoveToHex(at.x, at.y, false);
    }
    View()->SetShowAIOrders(true);
}

// The handlers in this file test the dialogs for null, so they do nothing with a dialog that has
// not been made. The callbacks hold this menu's address and must not be called once it is gone.
void AIMenu::MakeOrderDialogs() {
    TRACE_OP(1, "AIMenu::MakeOrderDialogs");
    orgDialog_.reset(new OrgDialog(this));
    orgDialog_->SetSelectCallback(std::make_unique<ClassCallbackk<AIMenu>>(this, &AIMenu::OrgSelected));
    orderDialog_.reset(new OrderDialog(this));
    orderDialog_->SetSelectCallback(std::make_unique<ClassCallbackk<AIMenu>>(this, &AIMenu::OrderSelected));
    orderDialog_->SetDeleteCallback(
        std::make_unique<ClassCallbackk<AIMenu>>(this, &AIMenu::DeleteSelectedOrder));
    orderDialog_->SetCloseCallback(
        std::make_unique<ClassCallbackk<AIMenu>>(this, &AIMenu::OrderDialogClosed));
    orderDialog_->SetHomeCallback(std::make_unique<ClassCallbackk<AIMenu>>(this, &AIMenu::GoToOrderUnit));
    orderDialog_->SetEndCallback(
        std::make_unique<ClassCallbackk<AIMenu>>(this, &AIMenu::GoToOrderDestination));
    qx::CommandRouter& router = Commands();
    router.Add(1110, [this]() { OnViewDeleteAIOrders(); });
    router.SetPrompt(1110, "View and delete list of A/I Orders\nA\\I Orders");
    router.AddAccelerator(1110, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    router.Add(1111, [this]() { OnToggleLinkGraph(); });
    router.SetPrompt(1111, "View A/I Key Points\nView A/I Key Points");
}

// Returns false and leaves the map where it is when the engine knows no centre.
bool AIMenu::MoveToOrgCentre(const Item* organisation) {
    TRACE_OP(1, "AIMenu::MoveToOrgCentre");
    const HexPair centre = Engine().OrgCentre(organisation);
    if (!IsHex(centre))
        return false;
    MoveToHex(centre.x, centre.y, false);
    return true;
}

void AIMenu::OnToggleLinkGraph() {
    TRACE_OP(1, "AIMenu::OnToggleLinkGraph");
    View()->SetLinkGraph(!View()->ShowsLinkGraph());
}

void AIMenu::OnViewDeleteAIOrders() {
    TRACE_OP(1, "AIMenu::OnViewDeleteAIOrders");
    if (!IsLocalControl()) {
        ErrorMessage("Cannot view A/I Orders while under Remote Control");
        return;
    }
    if (!orderDialog_)
        return;
    // Turned on before the dialog opens and turned off again by OrderDialogClosed. The
    // organisation highlighted on the map is then selected in the list, so both begin at the same
    // place.
    View()->SetShowAIOrders(true);
    orderDialog_->ShowDialog(&Engine());
    orderDialog_->SelectOrg(View()->HighlightOrg());
}

void AIMenu::OrderDialogClosed() {
    TRACE_OP(1, "AIMenu::OrderDialogClosed");
    View()->SetShowAIOrders(false);
    DisplayUnit(nullptr);
}

void AIMenu::OrderSelected() {
    TRACE_OP(1, "AIMenu::OrderSelected");
    Item* organisation = orderDialog_ ? orderDialog_->SelectedOrg() : nullptr;
    if (!organisation)
        return;
    DisplayUnit(organisation);
    Order* order = orderDialog_->SelectedOrder();
    if (!order)
        return;
    int x = -1;
    int y = -1;
    // The order itself is updated here, and GoToOrderUnit later reads the position from it. If the
    // unit is not found, the earlier hqAt stays.
    if (Engine().FindUnit(organisation, x, y, true, true) > 0)
        order->hqAt = HexPair{x, y};
    if (IsHex(order->destination))
        MoveToHex(order->destination.x, order->destination.y, false);
    else
        MoveToOrgCentre(organisation);
    View()->SetShowAIOrders(true);
}

void AIMenu::OrgSelected() {
    TRACE_OP(1, "AIMenu::OrgSelected");
    if (!orgDialog_)
        return;
    // Held for the whole method, so the flag is cleared on the early returns too.
    const BusyFlag busy(orgDialog_->busy);
    Item* organisation = orgDialog_->SelectedOrg();
    if (!organisation) {
        Panel()->ClearSelection();
        DisplayUnit(nullptr);
        return;
    }
    // Nothing is done for the organisation already highlighted, which keeps the linked views from
    // repeating the work when a selection comes back to this dialog.
    if (organisation == View()->HighlightOrg())
        return;
    Control& engine = Engine();
    int x = -1;
    int y = -1;
    // Positions count from 1 and 0 means not found. The search goes from the first form of
    // FindUnit to the second and then to the id, and a later one is tried only if those before it
    // found nothing.
    int position = engine.FindUnit(organisation, x, y, true, true);
    if (position == 0)
        position = engine.FindUnit(organisation, x, y, true, false);
    if (position == 0)
        position = engine.FindUnitById(organisation, x, y);
    if (position == 0) {
        Panel()->ClearSelection();
    } else if (engine.ForcesInHex(x, y)) {
        View()->SetCurrentHex(x, y);
        View()->ScrollToHex(x, y, false);
        Panel()->SetHex(x, y);
        // The panel counts from 0, so position 3 selects index 2. The hex is set in the panel
        // first, because the index refers to the stack shown there.
        Panel()->SelectUnit(position - 1);
    } else {
        MessageBoxX("Unit is not visible at this time", "Find FOW", MB_OK);
    }
    // Reached whether the unit was found, hidden or missing, so the order list and the display
    // follow the chosen organisation in all three cases.
    if (orderDialog_)
        orderDialog_->SelectOrg(organisation);
    DisplayUnit(organisation);
}
