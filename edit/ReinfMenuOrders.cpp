// The A/I menu of the Units layer: orders, bridge orders, deception deploy hexes and key points.
#include "AIBridgeDialogs.h"
#include "Control.h"
#include "Draw.h"
#include "Logging.h"
#include "MessageBox.h"
#include "PlatformTypes.h"
#include "PreOrderDialog.h"
#include "ReinfMenu.h"
#include "ScenarioFields.h"

namespace edit {

// Serves the active, direct and hold commands. The order is built from the highlighted
// organisation, the current hex and the turns dialog, and it enters the engine only if
// CheckPreOrder gives no refusal.
void ReinfMenu::AddOrder(bool destination, bool direct) {
    TRACE_OP(1, "ReinfMenu::AddOrder");
    // The view hands out a const pointer, while the order is built with a mutable one.
    Item* organisation = const_cast<Item*>(View()->HighlightOrg());
    if (!organisation) {
        ErrorMessage("Organization must be highlighted prior to adding A/I Order");
        return;
    }
    TurnDialog turns(this);
    if (turns.DoModal() != IDOK)
        return;
    // A hold order gets -1, -1 as its destination, which OnOrderSelection reads as none.
    PreOrder order(organisation, destination ? View()->CurrentX() : -1, destination ? View()->CurrentY() : -1,
                   turns.Turn(), turns.EndTurn());
    // Set before the check, so CheckPreOrder sees the finished order.
    order.direct = direct;
    const CharString refusal = CheckPreOrder(Engine(), order);
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return;
    }
    Engine().AddPreOrder(order);
    // The dialog exists only once MakeDialogs has run; the order is added either way.
    if (orderDialog_)
        orderDialog_->ShowOrder(&Engine(), order);
    SetModified(true);
}

void ReinfMenu::OnAddActiveOrder() {
    TRACE_OP(1, "ReinfMenu::OnAddActiveOrder");
    AddOrder(true, false);
}

void ReinfMenu::OnAddBridgeOrder() {
    TRACE_OP(1, "ReinfMenu::OnAddBridgeOrder");
    AIBridgeCommand command;
    command.x = View()->CurrentX();
    command.y = View()->CurrentY();
    AIBridgeAddDialog dialog(command, this);
    if (dialog.DoModal() != IDOK)
        return;
    // The user may have changed the hex offered, so the check is made on the dialog's result and
    // not on the command it opened with.
    const CharString refusal = CheckBridgeCommand(Engine(), dialog.Result());
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return;
    }
    ListAppend(Engine().aiBridgeCommands, dialog.Result());
    SetModified(true);
}

// Needs no dialog: the current hex is the whole input, and CheckHex must accept it before it joins
// the list.
void ReinfMenu::OnAddDeceptionDeployHex() {
    TRACE_OP(1, "ReinfMenu::OnAddDeceptionDeployHex");
    const HexPair hex{View()->CurrentX(), View()->CurrentY()};
    const CharString refusal = CheckHex(Engine(), hex.x, hex.y, false);
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return;
    }
    ListAppend(Engine().aiDeployHexes, hex);
    SetModified(true);
}

void ReinfMenu::OnAddDirectOrder() {
    TRACE_OP(1, "ReinfMenu::OnAddDirectOrder");
    AddOrder(true, true);
}

void ReinfMenu::OnAddHoldOrder() {
    TRACE_OP(1, "ReinfMenu::OnAddHoldOrder");
    AddOrder(false, true);
}

// Shows the order on the overlay, highlights its formation and moves the view to the destination.
// An order at -1, -1 has none, so the view goes to the centre of the formation's units if that is
// on the map. A null order clears the highlight and leaves the view alone.
void ReinfMenu::OnOrderSelection(const PreOrder* order, bool filter) {
    TRACE_OP(2, "ReinfMenu::OnOrderSelection");
    View()->SetPreOrderDisplay(true, filter, order);
    Item* organisation = order ? order->formation : nullptr;
    HighlightOrganization(organisation);
    if (order && order->x != -1 && order->y != -1) {
        SelectHex(order->x, order->y, false);
    } else if (organisation) {
        const HexPair centre = Engine().OrgCentre(organisation);
        if (Engine().OnMap(centre.x, centre.y))
            SelectHex(centre.x, centre.y, false);
    }
}

void ReinfMenu::OnUpdateAIMenu(qx::CommandUi& ui) {
    TRACE_OP(4, "ReinfMenu::OnUpdateAIMenu");
    // 704 is the one switch in the range, so the other ids pass through untouched.
    if (ui.Id() == 704)
        ui.SetCheck(View()->ShowsLinkGraph() ? 1 : 0);
}

void ReinfMenu::OnViewAIKeyPoints() {
    TRACE_OP(1, "ReinfMenu::OnViewAIKeyPoints");
    // Flips the setting that OnUpdateAIMenu reads for the check mark, so the two cannot disagree.
    View()->SetLinkGraph(!View()->ShowsLinkGraph());
    View()->RedrawAll();
}

void ReinfMenu::OnViewDeleteBridgeOrders() {
    TRACE_OP(1, "ReinfMenu::OnViewDeleteBridgeOrders");
    AIBridgeViewDialog dialog(
        Engine(), [this](int x, int y) { ShowHex(x, y); }, this);
    dialog.DoModal();
    // The dialog's result is ignored, since a deletion counts however the dialog ends.
    if (dialog.Changed())
        SetModified(true);
}

void ReinfMenu::OnViewDeleteDeployHexes() {
    TRACE_OP(1, "ReinfMenu::OnViewDeleteDeployHexes");
    AIDeployHexDialog dialog(
        Engine(), [this](int x, int y) { ShowHex(x, y); }, this);
    dialog.DoModal();
    if (dialog.Changed())
        SetModified(true);
}

void ReinfMenu::OnViewDeleteOrders() {
    TRACE_OP(1, "ReinfMenu::OnViewDeleteOrders");
    if (!orderDialog_)
        return;
    // Turns the overlay on with no order highlighted; OnOrderSelection supplies one when the user
    // picks a row.
    View()->SetPreOrderDisplay(true, true, nullptr);
    orderDialog_->Show(&Engine());
    // Show gives the dialog its engine, and ShowWindow follows only if it is still hidden.
    if (!orderDialog_->isVisible())
        orderDialog_->ShowWindow(SW_SHOW);
}

void ReinfMenu::OrdersChanged() {
    TRACE_OP(1, "ReinfMenu::OrdersChanged");
    // A dialog that holds no engine yet has no list to refill.
    if (orderDialog_ && orderDialog_->Engine())
        orderDialog_->Refill();
    // Keeps both display settings but drops the order pointer, which may refer to an order no
    // longer in the list.
    View()->SetPreOrderDisplay(View()->PreOrdersShown(), View()->PreOrderHighlightOnly(), nullptr);
}

} // namespace edit
