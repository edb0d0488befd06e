// The Units menu's other scheduled events: releases and withdrawals, air availability and corps
// attachments, supply variations and deception units, and the A/I's reinforcement strategies.
#include "AirAvailDialog.h"
#include "Control.h"
#include "CorpsAttachDialog.h"
#include "DeceptionDialog.h"
#include "Draw.h"
#include "Logging.h"
#include "MessageBox.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "ReinfMenu.h"
#include "ReleaseDialog.h"
#include "StrategyDialog.h"
#include "SupplyVarDialog.h"
#include "ViewOperationDialog.h"
#include "ViewStrategyDialog.h"
#include "WithdrawDialog.h"

// The callback is declared before the dialog that holds its address, so it is destroyed after it.
// DoModal's result is not looked at: Chosen() alone says what was picked, however the dialog
// closed.
int ReinfMenu::ChooseOperation(Strategy& strategy) {
    TRACE_OP(1, "ReinfMenu::ChooseOperation");
    ClassCallbackk1<ReinfMenu, ViewOperationDialog*> callback(this, &ReinfMenu::ShowOperationHex);
    ViewStrategyDialog dialog(this, Engine(), strategy, &callback);
    dialog.DoModal();
    return dialog.Chosen();
}

// The checks run in order and the first that fails shows its message and ends the call, so the
// dialog opens only for the side to move, at this machine, by its commander, during new-day
// movement.
void ReinfMenu::CorpsAttachments(int side) {
    TRACE_OP(1, "ReinfMenu::CorpsAttachments");
    Control& engine = Engine();
    if (side != engine.side) {
        ErrorMessage("Cannot manage Corps Attachments for other side");
        return;
    }
    if (!IsLocalControl()) {
        ErrorMessage("Cannot manage Corps Attachments while under remote control");
        return;
    }
    if (reinf::SideFogged(engine, side)) {
        ErrorMessage("Cannot manage Corps Attachments for side under Fog-Of-War");
        return;
    }
    if (!IsLocalCommander()) {
        ErrorMessage("Only the Commander can change Corps assignments");
        return;
    }
    if (!engine.IsNewDayMovement()) {
        ErrorMessage("Corps Attachments are not possible at this time");
        return;
    }
    CorpsAttachDialog dialog(this, engine, side);
    dialog.DoModal();
    // Changed() decides, not the button that closed the dialog. An unchanged set of attachments
    // causes no redraw, no ModemAttachments call and no modified mark.
    if (!dialog.Changed())
        return;
    View()->RedrawAll();
    ModemAttachments(side);
    SetModified(true);
}

void ReinfMenu::OnAirAvailability() {
    TRACE_OP(1, "ReinfMenu::OnAirAvailability");
    AirAvailDialog dialog(this, Engine());
    dialog.DoModal();
}

// Passing the engine's own side means the first check in CorpsAttachments cannot fail from here.
void ReinfMenu::OnCorpsAttachments() {
    TRACE_OP(1, "ReinfMenu::OnCorpsAttachments");
    CorpsAttachments(Engine().side);
}

void ReinfMenu::OnDeceptionUnits() {
    TRACE_OP(1, "ReinfMenu::OnDeceptionUnits");
    Control& engine = Engine();
    if (!IsLocalControl()) {
        ErrorMessage("Cannot deploy Deception Units while under remote control");
        return;
    }
    if (reinf::SideFogged(engine, engine.side)) {
        ErrorMessage("Cannot deploy Deception Units for side under Fog-Of-War");
        return;
    }
    if (!IsLocalCommander()) {
        ErrorMessage("Only the Commander can deploy Deception Units");
        return;
    }
    // The target hex is read before the dialog opens, so the dialog and the later deployment work
    // with the same hex even if the view's current one moves meanwhile.
    const int hotX = View()->CurrentX();
    const int hotY = View()->CurrentY();
    DeceptionDialog dialog(this, engine, hotX, hotY);
    if (dialog.DoModal() != IDOK)
        return;
    // Known only once the dialog has closed: moving a unit already deployed needs new-day
    // movement, while a first deployment is not held to that here.
    if (dialog.Redeploy() && !engine.IsNewDayMovement()) {
        ErrorMessage("Deception Unit redeployment is not possible at this time");
        return;
    }
    if (!dialog.Chosen())
        return;
    const int oldX = dialog.ChosenX();
    const int oldY = dialog.ChosenY();
    const CharString text =
        engine.DeployDeceptionCmd(*dialog.Chosen(), oldX, oldY, hotX, hotY, dialog.Redeploy());
    // A non-empty text is the engine's reason for refusing. It is shown, and both hexes, the peer
    // and the modified mark are left alone.
    if (text.Length() > 0) {
        ErrorMessage(text.c_str());
        return;
    }
    // Two hexes are involved: the target becomes the current hex, the one the unit came from is
    // redrawn, and ModemHexState is called for both.
    SetCurrentHex(hotX, hotY);
    ModemHexState(hotX, hotY);
    View()->RedrawHex(oldX, oldY);
    ModemHexState(oldX, oldY);
    SetModified(true);
}

void ReinfMenu::OnReleases() {
    TRACE_OP(1, "ReinfMenu::OnReleases");
    if (!IsLocalControl()) {
        ErrorMessage("Cannot show releases while under remote control");
        return;
    }
    // Only a cancel clears the displayed unit; after any other result the formation last shown
    // stays current. Without a dialog the command does nothing.
    if (releases_ && releases_->DoModal() == IDCANCEL)
        DisplayUnit(nullptr);
}

// Unlike in ChooseOperation, the callback is made on the heap and handed over to the dialog, which
// then owns it.
void ReinfMenu::OnStrategies() {
    TRACE_OP(1, "ReinfMenu::OnStrategies");
    StrategyDialog dialog(this, Engine(),
                          std::make_unique<ClassCallbackk1<ReinfMenu, ViewOperationDialog*>>(
                              this, &ReinfMenu::ShowOperationHex));
    dialog.DoModal();
}

void ReinfMenu::OnSupplyVariations() {
    TRACE_OP(1, "ReinfMenu::OnSupplyVariations");
    SupplyVarDialog dialog(this, Engine());
    dialog.DoModal();
}

void ReinfMenu::OnWithdrawals() {
    TRACE_OP(1, "ReinfMenu::OnWithdrawals");
    if (!IsLocalControl()) {
        ErrorMessage("Cannot show withdrawals while under remote control");
        return;
    }
    if (withdrawals_ && withdrawals_->DoModal() == IDCANCEL)
        DisplayUnit(nullptr);
}

// The formation is displayed even when it has no known centre; a -1 in either coordinate only
// keeps the map where it is. Zero is a valid coordinate: (12, 0) moves the map, (-1, -1) does not.
void ReinfMenu::ShowFormation(Item* formation) {
    TRACE_OP(1, "ReinfMenu::ShowFormation");
    DisplayUnit(formation);
    const HexPair centre = Engine().OrgCentre(formation);
    if (centre.x != -1 && centre.y != -1)
        MoveToHex(centre.x, centre.y, false);
}

void ReinfMenu::ShowOperationHex(ViewOperationDialog* dialog) {
    TRACE_OP(1, "ReinfMenu::ShowOperationHex");
    const HexPair hex = dialog->Hex();
    if (hex.x != -1 && hex.y != -1)
        MoveToHex(hex.x, hex.y, false);
}

// Valid only while releases_ exists, since the formation is read from that dialog.
void ReinfMenu::ShowReleaseFormation() {
    TRACE_OP(1, "ReinfMenu::ShowReleaseFormation");
    ShowFormation(releases_->Formation());
}

void ReinfMenu::ShowWithdrawFormation() {
    TRACE_OP(1, "ReinfMenu::ShowWithdrawFormation");
    ShowFormation(withdrawals_->Formation());
}
