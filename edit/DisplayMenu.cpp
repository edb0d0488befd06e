/*
 * Turns the display commands of the menu and the mouse wheel into changes of the map view.
 * AddCommands registers handlers and tick updates with the command router; simple toggles go
 * straight to the view, while view modes, overlays, highlights and searches pass through methods
 * here. Menu zooming, wheel zooming and the direct mode commands all meet in ChangeView, which
 * also refreshes the jump map. The highlight commands and the organisation dialog share the view's
 * highlighted organisation, set through HighlightOrganization. The tick marks are read from the
 * view or window at each update, so no second copy of that state is kept here.
 */
#include "DisplayMenu.h"

#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "Draw.h"
#include "FindDialog.h"
#include "HexCoorDialog.h"
#include "HexInfo.h"
#include "Item.h"
#include "JumpDialog.h"
#include "LocationDialog.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "OrgDialog.h"
#include "ReinfDialogParts.h"

#include <QEvent>
#include <QWheelEvent>

namespace edit {
namespace {
const qx::CommandPrompt Prompts[] = {
    {901, "Toggle display of units\nToggle Units"},
    {902, "Toggle dipplay of 3D unit bases\nToggle Bases"},
    {903, "Toggle display of Objectives\nObjectives"},
    {904, "Toggle display of Supply Sources\nSupply Sources"},
    {905, "Find locations on map\nLocations"},
    {906, "Toggle full-screen mode\nFull Screen"},
    {907, "Toggle display of map elevation contours\nContours"},
    {908, "Toggle display of organization\nDisplay Org"},
    {909, "Search for unit\nUnit Search"},
    {911, "Display divisional markers on units\nDivisional Markings"},
    {912, "Display special markers on top of counters\nSpecials On Top"},
    {913, "Display map area boundaries\nArea Boundaries"},
    {914, "Display hex using map coordinate\nHex By Coordinate"},
    {915, "Display wired hexes\nWired Hexes"},
    {916, "Display map in 2D zoom-out view\n2D Zoom-Out"},
    {917, "Display map in 2D normal view\n2D Normal"},
    {918, "Display map in 3D normal view\n3D Normal"},
    {919, "Display map in 3D zoom-out view\n3D Zoom-Out"},
    {920, "Display map in 2D magnified view\n2D Magnified"},
    {1001, "Toggle display of visible hexes\nVisible Hexes"},
    {1002, "Toggle display of command range\nCommand Range"},
    {1003, "Toggle display of target hexes\nTarget Hexes"},
    {1004, "Toggle display of maximum range\nMaximum Range"},
    {1007, "Toggle highlighting of Disrupted or Broken units\nDisrupted or Broken Units"},
    {1008, "Toggle highlighting of headquarters\nHQs"},
    {1009, "Toggle highlighting of engineers\nEngineers"},
    {1010, "Toggle highlighting of non-full strength units\nNon-Full Strength Units"},
    {1011, "Toggle highlighting of fixed units\nFixed Units"},
    {1013, "Toggle highlighting based on organization\nHighlight Org"},
    {1015, "Toggle highlighting of units low ammo or fuel\nLow Ammo or Fuel"},
    {1016, "Toggle highlighting of High-Fatigue units\nHigh-Fatigue Units"},
    {1020, "Toggle highlighting of stacks that exceed road stacking limits\nHighlight Road Limits"},
    {1021, "Toggle highlighting of Single Use units\nSingle Use Units"},
    {1022, "Toggle highlighting of indirect-fire spotters\nIndirect-Fire Spotters"},
    {1023, "Toggle highlighting based on selcted unit\nHighlight Unit"},
    {1024, "Toggle highlighting of units in Travel Mode\nHighlight Travel Mode"},
    {1025, "Toggle highlighting of patrolling units\nHighlight Patrolling"},
    {1600, "Increase magnification of map\nZoom-In"},
    {1601, "Decrease magnification of map\nZoom-Out"},
};

// The view modes of the commands 916-920.
constexpr int ViewModes[] = {0, 1, 4, 3, 2};

// The id must lie in 916-920, as nothing checks the index. The table is needed because the
// commands are not in mode order: 918 takes entry 2 and gives mode 4, while 920 takes entry 4 and
// gives mode 2.
int ViewModeOf(int id) {
    return ViewModes[id - 916];
}

// Subtracting this base from a command id gives the highlight kind, so 1013 means kind 8. The
// kinds of ForcesDraw and the command ids must keep the same order.
constexpr int FirstHighlight = 1005;
// The base lies one below the first overlay command, so 1001-1004 stand for overlays 1-4. Overlay
// 0 maps to 1000, which matches no command and leaves all four unticked.
constexpr int FirstShade = 1000;
} // namespace

DisplayMenu::DisplayMenu(WindowHooks hooks) : UnitsMenu(std::move(hooks)) {
    TRACE_OP(1, "DisplayMenu::DisplayMenu");
    AddCommands();
    // Qt delivers wheel events over the map to the viewport of the scroll area, so the filter has
    // to sit there and not on the view itself.
    View()->viewport()->installEventFilter(this);
}

// The dialog's callbacks point at this object, so it goes while the DisplayMenu part is still
// whole. If DestroyDialogs has already released it, the reset does nothing.
DisplayMenu::~DisplayMenu() {
    TRACE_OP(1, "DisplayMenu::~DisplayMenu");
    organisations_.reset();
}

void DisplayMenu::AddCommands() {
    TRACE_OP(1, "DisplayMenu::AddCommands");
    qx::CommandRouter& router = Commands();
    // The handlers keep this pointer by value, so the view must not be replaced while the router
    // can still call them.
    Draw* view = View();
    router.Add(901, [view]() { view->SetUnitsOff(!view->UnitsShown()); });
    router.Add(902, [view]() { view->SetUnitBasesOff(!view->UnitBasesShown()); });
    router.Add(903, [view]() { view->SetShowObjectives(!view->ShowsObjectives()); });
    router.Add(904, [view]() { view->SetShowSupplySources(!view->ShowsSupplySources()); });
    router.Add(905, [this]() { OnLocations(); });
    router.Add(906, [this]() { ToggleFullScreenMap(); });
    router.Add(907, [view]() { view->SetContours(!view->ShowsContours(), true); });
    router.Add(908, [this]() { OnShowOrganization(); });
    router.Add(909, [this]() { OnFindUnit(); });
    router.Add(911, [view]() { view->SetDivisionalMarkings(!view->DivisionalMarkingsOn()); });
    router.Add(912, [view]() { view->SetMarkersOnTop(!view->MarkersOnTopOn()); });
    router.Add(913, [view]() { view->SetAreas(!view->ShowsAreas()); });
    router.Add(914, [this]() { OnHexByCoordinate(); });
    // Unlike the neighbouring toggles, this one asks for a full redraw itself after changing the
    // setting.
    router.Add(915, [view]() {
        view->SetWireMarks(!view->ShowsWireMarks());
        view->RedrawAll();
    });
    // The id is captured by value, since each handler runs long after the loop variable has gone.
    for (int id = 916; id <= 920; ++id)
        router.Add(id, [this, id]() { ChangeView(ViewModeOf(id), false); });
    // Any mode other than 0 switches to 0, and 0 switches to 1. The id lies outside the update
    // range below, so OnUpdateView is not asked about it.
    router.Add(921, [view]() { view->SetLabelMode(view->LabelMode() == 0 ? 1 : 0, true); });
    router.AddUpdateRange(901, 920, [this](qx::CommandUi& ui) { OnUpdateView(ui); });
    router.AddRange(1001, 1004, [this](int id) { OnShade(id); });
    // Comparing the one current overlay with each id makes these commands behave like a radio
    // group: at most one of them is ticked.
    router.AddUpdateRange(
        1001, 1004, [view](qx::CommandUi& ui) { ui.SetCheck(view->Overlay() + FirstShade == ui.Id()); });
    router.AddRange(1005, 1025, [this](int id) { OnHighlight(id); });
    router.AddUpdateRange(1005, 1025, [view](qx::CommandUi& ui) {
        ui.SetCheck(view->Highlight() + FirstHighlight == ui.Id());
    });
    router.Add(1600, [this]() { ZoomIn(false); });
    router.Add(1601, [this]() { ZoomOut(false); });
    router.SetPrompts(Prompts);
}

void DisplayMenu::ChangeView(int mode, bool fromWheel) {
    TRACE_OP(1, "DisplayMenu::ChangeView");
    // Qt's repaint() paints at once instead of queueing, so the window is drawn before the view
    // starts to change mode.
    repaint();
    // The state of the Alt key is read here, at the moment of the change, and applies to menu and
    // wheel alike.
    View()->ChangeView(mode, AltDown(), fromWheel);
    if (Jump())
        Jump()->RepaintRequest();
}

void DisplayMenu::DestroyDialogs() {
    TRACE_OP(1, "DisplayMenu::DestroyDialogs");
    organisations_.reset();
    // The base call must stay, because the dialogs owned by the lower layers are destroyed through
    // it.
    UnitsMenu::DestroyDialogs();
}

bool DisplayMenu::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested first, which is what makes the cast to QWheelEvent valid. Returning
    // true consumes the event, so the map does not scroll as well as zoom; when OnMouseWheel
    // declines, the event takes the normal path through the base class.
    if (event->type() == QEvent::Wheel && watched == View()->viewport() &&
        OnMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y()))
        return true;
    return UnitsMenu::eventFilter(watched, event);
}

void DisplayMenu::OnFindUnit() {
    TRACE_OP(1, "DisplayMenu::OnFindUnit");
    // The highlight is dropped before the dialog opens, so it stays off even when the search is
    // cancelled.
    View()->SetHighlight(ForcesDraw::HighlightNone);
    FindDialog dialog(Engine(), this);
    if (dialog.DoModal() != IDOK)
        return;
    Item* item = dialog.ChosenUnit();
    if (!item) {
        HighlightOrganization(nullptr);
        MessageBoxX("Unable to find string in order-of-battle", "Find Error", MB_OK | MB_ICONWARNING);
        return;
    }
    Control& engine = Engine();
    // The fog test comes before any result is shown, so neither a highlight nor a map position
    // gives away a fogged side.
    if (reinf::SideFogged(engine, SideOfNation(item->nation))) {
        HighlightOrganization(nullptr);
        MessageBoxX("Cannot attempt to find units under FOW", "Find FOW", MB_OK);
        return;
    }
    // An organisation has no single hex to jump to, so it is highlighted and the search ends here.
    if (!item->IsUnit()) {
        HighlightOrganization(item);
        return;
    }
    int x = -1;
    int y = -1;
    // The result is a position counted from 1, with 0 for not found; x and y are used only after
    // that test. Position 3 therefore becomes index 2 in the call to SelectUnit below.
    const int position = engine.FindUnit(item, x, y, false, false);
    if (position == 0) {
        MessageBoxX("Unable to find selected unit on map", "Find Error", MB_OK | MB_ICONWARNING);
        return;
    }
    if (!engine.ForcesInHex(x, y)) {
        MessageBoxX("Unit is not visible at this time", "Find FOW", MB_OK);
        return;
    }
    View()->SetCurrentHex(x, y);
    View()->ScrollToHex(x, y, false);
    // The panel must be given the hex before the unit is selected, because the index refers to the
    // units of that hex.
    Panel()->SetHex(x, y);
    Panel()->SelectUnit(position - 1);
}

void DisplayMenu::OnHexByCoordinate() {
    TRACE_OP(1, "DisplayMenu::OnHexByCoordinate");
    HexCoorDialog dialog(View()->CurrentX(), View()->CurrentY(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // Typed coordinates can lie off the map, so they are checked before SelectHex moves the
    // selection and centres the view.
    if (Engine().OnMap(dialog.x, dialog.y))
        SelectHex(dialog.x, dialog.y, true);
    else
        ErrorMessage("Invalid hex coordinate");
}

void DisplayMenu::OnHighlight(int id) {
    TRACE_OP(1, "DisplayMenu::OnHighlight");
    const int kind = id - FirstHighlight;
    switch (kind) {
    // These three kinds need an organisation to work on, so they go through the toggle that finds
    // one; the other kinds need only the kind itself.
    case ForcesDraw::HighlightOrganization:
    case ForcesDraw::HighlightSpotters:
    case ForcesDraw::HighlightOrganizationItem:
        ToggleOrganizationHighlight(kind);
        break;
    default:
        View()->SetHighlight(kind);
        break;
    }
    Panel()->DrawAll();
    // The jump map may not exist. When it does, its units are marked stale so that it follows the
    // new highlight.
    if (Jump())
        Jump()->UnitsStale();
}

// The labels are on while the list is shown and off afterwards, whatever they were before.
void DisplayMenu::OnLocations() {
    TRACE_OP(1, "DisplayMenu::OnLocations");
    Draw* view = View();
    view->SetLabelMode(1, true);
    LocationDialog dialog(Engine(), this);
    dialog.SetJumpCallback(
        std::make_unique<ClassCallbackk<StatusMenu>>(this, &StatusMenu::OnListedHexChosen));
    // The dialog and the lambda that refers to it are locals, so ShowHexList must have finished
    // with both when it returns. The labels are switched off right after it, which also depends on
    // the list being closed by then.
    ShowHexList([&dialog]() { return dialog.Chosen(); }, dialog);
    view->SetLabelMode(0, true);
}

bool DisplayMenu::OnMouseWheel(int delta) {
    TRACE_OP(1, "DisplayMenu::OnMouseWheel");
    // With the wheel setting off, false tells eventFilter to let the event through. With it on,
    // the result is true even for a delta of 0 or at the last zoom step, so the map does not start
    // scrolling there.
    if (!Wheel())
        return false;
    if (delta > 0)
        ZoomIn(true);
    else if (delta < 0)
        ZoomOut(true);
    return true;
}

void DisplayMenu::OnOrganizationCancelled() {
    TRACE_OP(1, "DisplayMenu::OnOrganizationCancelled");
    HighlightOrganization(nullptr);
}

void DisplayMenu::OnOrganizationChosen() {
    TRACE_OP(1, "DisplayMenu::OnOrganizationChosen");
    if (organisations_)
        HighlightOrganization(organisations_->SelectedOrg());
}

// After the overlay changed, the window gives it the unit that defines it.
void DisplayMenu::OnShade(int id) {
    TRACE_OP(1, "DisplayMenu::OnShade");
    View()->SetOverlayMode(id - FirstShade);
    // The overlay is read back from the view instead of being taken from the id, so the branches
    // follow the mode the view really ended in.
    const int overlay = View()->Overlay();
    if (overlay == Draw::OverlayCommandRange)
        SetCommandRangeUnit();
    else if (overlay == Draw::OverlayTargets || overlay == Draw::OverlayMaximumRange)
        SetRangeUnit();
    else
        View()->RedrawAll();
}

// The game's organisation dialog beside the map: each choice highlights its organisation, and so does OK;
// Cancel leaves none highlighted.
void DisplayMenu::OnShowOrganization() {
    TRACE_OP(1, "DisplayMenu::OnShowOrganization");
    View()->SetHighlight(ForcesDraw::HighlightNone);
    // The dialog is built at the first use and then kept, so its callbacks are set once. Selecting
    // and closing share one handler; only cancelling clears the highlight.
    if (!organisations_) {
        organisations_ = std::make_unique<OrgDialog>(this);
        organisations_->SetSelectCallback(
            std::make_unique<ClassCallbackk<DisplayMenu>>(this, &DisplayMenu::OnOrganizationChosen));
        organisations_->SetCloseCallback(
            std::make_unique<ClassCallbackk<DisplayMenu>>(this, &DisplayMenu::OnOrganizationChosen));
        organisations_->SetCancelCallback(
            std::make_unique<ClassCallbackk<DisplayMenu>>(this, &DisplayMenu::OnOrganizationCancelled));
    }
    organisations_->ShowDialog(&Engine());
}

void DisplayMenu::OnUpdateView(qx::CommandUi& ui) {
    TRACE_OP(4, "DisplayMenu::OnUpdateView");
    const Draw* view = View();
    const int id = ui.Id();
    // The mode commands are compared with the single current mode, so exactly the active one is
    // ticked.
    if (id >= 916 && id <= 920) {
        ui.SetCheck(view->ViewMode() == ViewModeOf(id));
        return;
    }
    switch (id) {
    case 901:
        ui.SetCheck(!view->UnitsShown());
        break;
    case 902:
        ui.SetCheck(!view->UnitBasesShown());
        break;
    case 903:
        ui.SetCheck(view->ShowsObjectives());
        break;
    case 904:
        ui.SetCheck(view->ShowsSupplySources());
        break;
    case 906:
        ui.SetCheck(FullScreen());
        break;
    case 907:
        ui.SetCheck(view->ShowsContours());
        break;
    case 911:
        ui.SetCheck(view->DivisionalMarkingsOn());
        break;
    case 912:
        ui.SetCheck(view->MarkersOnTopOn());
        break;
    case 913:
        ui.SetCheck(view->ShowsAreas());
        break;
    case 915:
        ui.SetCheck(view->ShowsWireMarks());
        break;
    // Commands that only open a dialog, such as 905, 909 and 914, have no state to show and keep
    // their tick untouched.
    default:
        break;
    }
}

// With the organisation of this kind highlighted, the choice climbs to its parent with Alt, else clears
// it; otherwise the kind is switched and the hot spot's first selected unit names the organisation.
void DisplayMenu::ToggleOrganizationHighlight(int kind) {
    TRACE_OP(1, "DisplayMenu::ToggleOrganizationHighlight");
    Draw* view = View();
    const Item* current = view->HighlightOrg();
    if (current && view->Highlight() == kind) {
        // Each repeated choice with Alt climbs one level. At the top the parent is null, which
        // clears the highlight just as a choice without Alt does.
        HighlightOrganization(AltDown() ? current->parent : nullptr);
        return;
    }
    // The kind is set before the selected unit is looked up, so the organisation found is applied
    // under the new kind.
    view->SetHighlight(kind);
    HighlightSelectedUnit();
}

// Steps follow the mode numbers, not the menu order: from 2, the magnified 2D view, the next step
// is 3, the 3D zoom-out view. At LastViewMode nothing happens.
void DisplayMenu::ZoomIn(bool fromWheel) {
    TRACE_OP(1, "DisplayMenu::ZoomIn");
    const int mode = View()->ViewMode();
    if (mode < LastViewMode)
        ChangeView(mode + 1, fromWheel);
}

// The mirror of ZoomIn: mode 3 steps back to the magnified 2D view, and mode 0 is the end.
void DisplayMenu::ZoomOut(bool fromWheel) {
    TRACE_OP(1, "DisplayMenu::ZoomOut");
    const int mode = View()->ViewMode();
    if (mode > 0)
        ChangeView(mode - 1, fromWheel);
}
} // namespace edit
