/*
 * Carries out the map display commands of the main window: view modes and zoom, overlays,
 * highlights, labels, stepping through stacks and the search for units. The constructor registers
 * handlers, prompts, check marks and keys with the command router. A handler then changes the Draw
 * view or GameSettings, and the check marks read that same state back, so no copy of it is kept
 * here. Changes that the jump map must follow go through StaleJumpMap. The location and jump
 * dialogs exist only after MakeDialogs, and the handlers that use them return quietly before that.
 */
#include "DisplayMenu.h"

#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "Draw.h"
#include "FindDialog.h"
#include "GameSettings.h"
#include "HexCoorDialog.h"
#include "HexInfo.h"
#include "Item.h"
#include "JumpDialog.h"
#include "LocationDialog.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "OrderDialog.h"
#include "OrgDialog.h"
#include "UnitItem.h"
#include "WaitCursor.h"

#include <QKeySequence>
#include <QWheelEvent>
#include <cstring>
#include <functional>

namespace {
// Each string is a long description, a newline and a short name. The keys named in it are text
// only; the bindings themselves are in the Keys table.
const qx::CommandPrompt Prompts[] = {
    {801, "Hide or show the units on the map (Z)\nUnits Off (Z)"},
    {802, "Hide or show the bases of the units in the 3D views\nUnit Bases Off"},
    {803, "Show or hide the objectives (-)\nObjectives (-)"},
    {804, "Show or hide the supply sources (=)\nSupply Sources (=)"},
    {805, "Find locations on map (Alt+L)\nLocations (Alt+L)"},
    {806, "Cycle the map labels: all, large only, none (`)\nMap Labels (`)"},
    {807, "Show the map over the whole window (\\)\nFull Screen Map (\\)"},
    {808, "Show or hide the map slopes (])\nMap Slopes (])"},
    {809, "Show or hide the map contours ([)\nMap Contours ([)"},
    {810, "Show the elevation of each hex (.)\nMap Elevations (.)"},
    {811, "Show the coordinates of each hex (,)\nMap Coordinates (,)"},
    {812, "Show the combat modifiers of each hex (/)\nMap Combat Modifiers (/)"},
    {813, "Show the organization of the current unit (Alt+Q)\nShow Organization (Alt+Q)"},
    {814, "Search for unit (Alt \\)\nUnit Search (Alt \\)"},
    {815, "Display jump map (J)\nJump Map (J)"},
    {816, "Show or hide the divisional markings (Y)\nDivisional Markings (Y)"},
    {817, "Draw the special markers over the units (')\nSpecial Markers On Top (')"},
    {818, "Show or hide the A/I orders (;)\nA/I Orders (;)"},
    {819, "Show or hide the local supply values\nLocal Supply Values"},
    {820, "Show or hide the area boundaries\nArea Boundaries"},
    {821, "Display hex using map coordinate (Alt ,)\nHex By Coordinate (Alt ,)"},
    {822, "Display map in 2D zoom-out view (1)\n2D Zoom-Out (1)"},
    {823, "Display map in 2D normal view (2)\n2D Normal (2)"},
    {824, "Display map in 3D normal view (4)\n3D Normal (4)"},
    {825, "Display map in 3D zoom-out view (5)\n3D Zoom-Out (5)"},
    {826, "Display map in 2D magnified view (3)\n2D Magnified (3)"},
    {901, "Shade the hexes the selected units can see (V)\nVisible Hexes (V)"},
    {902, "Shade the command range of the selected headquarters (C)\nCommand Range (C)"},
    {903, "Shade the hexes the selected unit can fire at (T)\nTarget Hexes (T)"},
    {904, "Shade the maximum range of the selected unit (X)\nMaximum Range (X)"},
    {905, "Shade the hexes the selected units can reach (H)\nReachable Hexes (H)"},
    {906, "Shade the coverage of the SAM sites\nSAM Coverage"},
    {907, "Shade the limits of air strikes (A)\nAir Strike Limits (A)"},
    {908, "Shade the protected hexes\nProtected Hexes"},
    {1001, "Highlight the spotted units (O)\nSpotted Units (O)"},
    {1002, "Highlight the units that have used movement points (M)\nUnits Using Movement Points (M)"},
    {1003, "Highlight the disrupted or broken units (D)\nDisrupted or Broken Units (D)"},
    {1004, "Highlight the headquarters (L)\nHeadquarters (L)"},
    {1005, "Highlight the engineer units (E)\nEngineer Units (E)"},
    {1006, "Highlight the units below full strength (Numpad -)\nNon-Full Strength Units (Numpad -)"},
    {1007, "Highlight the fixed units (F)\nFixed Units (F)"},
    {1008, "Highlight the isolated units (I)\nIsolated Units (I)"},
    {1009, "Highlight the organization of the selected unit (Q)\nOrganization (Q)"},
    {1010, "Highlight the higher organization (Ctrl+Q)\nHigher Organization (Ctrl+Q)"},
    {1011, "Highlight the units low on ammo or fuel (S)\nLow on Ammo or Fuel (S)"},
    {1012, "Highlight the units of high fatigue (G)\nHigh Fatigue Units (G)"},
    {1013, "Highlight the detached units (W)\nDetached Units (W)"},
    {1015, "Highlight the units under your command (K)\nCommanded Units (K)"},
    {1016, "Highlight the hexes over the road stacking limits (Numpad /)\nRoad Stacking Limits (Numpad /)"},
    {1017, "Highlight the single use units (U)\nSingle Use Units (U)"},
    {1018, "Highlight the spotters for indirect fire (B)\nIndirect Fire Spotters (B)"},
    {1020, "Highlight the units in travel mode (Ctrl+I)\nTravel Mode Units (Ctrl+I)"},
    {1021, "Highlight the patrolling units (Ctrl+O)\nPatrolling Units (Ctrl+O)"},
    {1022, "Highlight the high density stacks (Numpad +)\nHigh Density Stacks (Numpad +)"},
    {1023, "Highlight the recon units (R)\nRecon Units (R)"},
    {1024, "Highlight the units digging in (Numpad .)\nUnits Digging in (Numpad .)"},
    {1701, "Increase magnification of map\nZoom-In"},
    {1702, "Decrease magnification of map\nZoom-Out"},
    {1703, "Advance hot-spot to next available unit stack (N)\nNext Stack (N)"},
    {1704, "Return hot-spot to previous available unit stack (P)\nPrevious Stack (P)"},
    {1705, "Advance hot-spot to next available unit (Shift+N)\nNext Unit (Shift+N)"},
    {1706, "Return hot-spot to previous available unit (Shift+P)\nPrevious Unit (Shift+P)"},
};

// KeypadModifier keeps the numeric pad apart from the main keys, which have commands of their own:
// minus is 803 but keypad minus 1006, slash is 812 but keypad slash 1016, period is 810 but keypad
// period 1024.
const qx::Accelerator Keys[] = {
    {QKeySequence(Qt::Key_Z), 801},
    {QKeySequence(Qt::Key_Minus), 803},
    {QKeySequence(Qt::Key_Equal), 804},
    {QKeySequence(Qt::ALT | Qt::Key_L), 805},
    {QKeySequence(Qt::Key_QuoteLeft), 806},
    {QKeySequence(Qt::Key_Backslash), 807},
    {QKeySequence(Qt::Key_BracketRight), 808},
    {QKeySequence(Qt::Key_BracketLeft), 809},
    {QKeySequence(Qt::Key_Period), 810},
    {QKeySequence(Qt::Key_Comma), 811},
    {QKeySequence(Qt::Key_Slash), 812},
    {QKeySequence(Qt::ALT | Qt::Key_Q), 813},
    {QKeySequence(Qt::ALT | Qt::Key_Backslash), 814},
    {QKeySequence(Qt::Key_J), 815},
    {QKeySequence(Qt::Key_Y), 816},
    {QKeySequence(Qt::Key_Apostrophe), 817},
    {QKeySequence(Qt::Key_Semicolon), 818},
    {QKeySequence(Qt::ALT | Qt::Key_Comma), 821},
    {QKeySequence(Qt::Key_1), 822},
    {QKeySequence(Qt::Key_2), 823},
    {QKeySequence(Qt::Key_3), 826},
    {QKeySequence(Qt::Key_4), 825},
    {QKeySequence(Qt::Key_5), 824},
    {QKeySequence(Qt::Key_V), 901},
    {QKeySequence(Qt::Key_H), 905},
    {QKeySequence(Qt::Key_C), 902},
    {QKeySequence(Qt::Key_T), 903},
    {QKeySequence(Qt::Key_X), 904},
    {QKeySequence(Qt::Key_A), 907},
    {QKeySequence(Qt::Key_F), 1007},
    {QKeySequence(Qt::Key_O), 1001},
    {QKeySequence(Qt::Key_S), 1011},
    {QKeySequence(Qt::Key_M), 1002},
    {QKeySequence(Qt::Key_D), 1003},
    {QKeySequence(Qt::Key_L), 1004},
    {QKeySequence(Qt::Key_E), 1005},
    {QKeySequence(Qt::Key_W), 1013},
    {QKeySequence(Qt::Key_G), 1012},
    {QKeySequence(Qt::Key_I), 1008},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), 1006},
    {QKeySequence(Qt::Key_Q), 1009},
    {QKeySequence(Qt::CTRL | Qt::Key_Q), 1010},
    {QKeySequence(Qt::Key_B), 1018},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_Slash), 1016},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), 1022},
    {QKeySequence(Qt::Key_U), 1017},
    {QKeySequence(Qt::Key_K), 1015},
    {QKeySequence(Qt::CTRL | Qt::Key_I), 1020},
    {QKeySequence(Qt::CTRL | Qt::Key_O), 1021},
    {QKeySequence(Qt::Key_R), 1023},
    {QKeySequence(Qt::KeypadModifier | Qt::Key_Period), 1024},
    {QKeySequence(Qt::Key_N), 1703},
    {QKeySequence(Qt::SHIFT | Qt::Key_N), 1705},
    {QKeySequence(Qt::Key_P), 1704},
    {QKeySequence(Qt::SHIFT | Qt::Key_P), 1706},
};

// The view mode each of the commands 822-826 shows.
int ViewModeOf(int id) {
    // The ids do not run in the order of the modes, so no subtraction would do: 822 to 826 give 0,
    // 1, 4, 3, 2. The On...View handlers pass the same mode numbers themselves, so a change here
    // must be made there too, or the check mark will sit on the wrong command.
    switch (id) {
    case 822:
        return 0;
    case 823:
        return 1;
    case 824:
        return 4;
    case 825:
        return 3;
    // Of the ids passed in, only 826, the magnified 2D view, gets here.
    default:
        return 2;
    }
}

// Upper bound for the stored start mode that OnCreate accepts.
constexpr int LastViewMode = 4;
} // namespace

DisplayMenu::DisplayMenu(WindowServices services) : AssaultMenu(std::move(services)) {
    TRACE_OP(1, "DisplayMenu::DisplayMenu");
    AddDisplayCommands();
    AddDisplayUpdates();
    AddDisplayKeys();
    // Through this callback the jump map, the organization tree and the order dialog follow a
    // change of the selection.
    SetSelectionNotifier(std::make_unique<ClassCallbackk<DisplayMenu>>(this, &DisplayMenu::SelectionChanged));
    // Qt delivers wheel events over the map to the view's viewport and not to this window, so they
    // have to be caught there before the view scrolls on them.
    View()->viewport()->installEventFilter(this);
}

DisplayMenu::~DisplayMenu() {
    TRACE_OP(1, "DisplayMenu::~DisplayMenu");
    // Both callbacks hold a pointer to this object, and the view is still there at this point.
    // They are taken off first, so that a late scroll or change of hex can't call into a
    // half-destroyed window.
    View()->SetScrollListener(nullptr);
    View()->SetCurrentHexCallback(nullptr);
    // Released by hand while the view it was made with still exists.
    jumpDialog_.reset();
}

void DisplayMenu::AddDisplayCommands() {
    TRACE_OP(1, "DisplayMenu::AddDisplayCommands");
    qx::CommandRouter& router = Commands();
    router.Add(801, [this]() { OnUnitsOff(); });
    router.Add(802, [this]() { OnUnitBasesOff(); });
    router.Add(803, [this]() { OnObjectives(); });
    router.Add(804, [this]() { OnSupplySources(); });
    router.Add(805, [this]() { OnLocations(); });
    router.Add(806, [this]() { OnMapLabels(); });
    router.Add(807, [this]() { OnFullScreenMap(); });
    router.Add(808, [this]() { OnMapSlopes(); });
    router.Add(809, [this]() { OnMapContours(); });
    router.Add(810, [this]() { OnMapElevations(); });
    router.Add(811, [this]() { OnMapCoordinates(); });
    router.Add(812, [this]() { OnMapCombatModifiers(); });
    router.Add(813, [this]() { OnShowOrganization(); });
    router.Add(814, [this]() { OnFindUnit(); });
    router.Add(815, [this]() { OnDisplayJump(); });
    router.Add(816, [this]() { OnDivisionalMarkings(); });
    router.Add(817, [this]() { OnSpecialMarkersOnTop(); });
    router.Add(818, [this]() { OnAIOrders(); });
    router.Add(819, [this]() { OnLocalSupplyValues(); });
    router.Add(820, [this]() { OnAreaBoundaries(); });
    router.Add(821, [this]() { OnDisplayHex(); });
    router.Add(822, [this]() { On2DZoomOutView(); });
    router.Add(823, [this]() { On2DNormalView(); });
    router.Add(824, [this]() { On3DNormalView(); });
    router.Add(825, [this]() { On3DZoomOutView(); });
    router.Add(826, [this]() { On2DMagnifiedView(); });
    // What the danger values would show is not settled; the command does nothing.
    router.Add(827, []() {});
    // One handler serves a whole range and works out the overlay or highlight from the id, so the
    // ids within a range must stay in step with the numbers the view uses.
    router.AddRange(901, 908, [this](int id) { OnShade(id); });
    router.AddRange(1001, 1024, [this](int id) { OnHighlight(id); });
    router.Add(1701, [this]() { OnZoomIn(); });
    router.Add(1702, [this]() { OnZoomOut(); });
    router.Add(1703, [this]() { OnNextStack(); });
    router.Add(1704, [this]() { OnPreviousStack(); });
    router.Add(1705, [this]() { OnNextUnit(); });
    router.Add(1706, [this]() { OnPreviousUnit(); });
    router.SetPrompts(Prompts);
}

void DisplayMenu::AddDisplayKeys() {
    TRACE_OP(1, "DisplayMenu::AddDisplayKeys");
    Commands().AddAccelerators(Keys);
}

// Check marks only: no View command is ever disabled.
void DisplayMenu::AddDisplayUpdates() {
    TRACE_OP(1, "DisplayMenu::AddDisplayUpdates");
    qx::CommandRouter& router = Commands();
    Draw* view = View();
    GameSettings* s = &GameSettings::Instance();
    // Stores a test that is run again at each update, so a mark follows the state however it was
    // changed. The stored lambda owns the test by value and does not keep the reference to router,
    // since it outlives this function.
    const auto check = [&router](int id, std::function<bool()> on) {
        router.AddUpdate(id, [on = std::move(on)](qx::CommandUi& ui) { ui.SetCheck(on() ? 1 : 0); });
    };
    // Commands 801 and 802 are worded as "off", so their marks are the reverse of the view's
    // state.
    check(801, [view]() { return !view->UnitsShown(); });
    check(802, [view]() { return !view->UnitBasesShown(); });
    check(803, [view]() { return view->ShowsObjectives(); });
    check(804, [view]() { return view->ShowsSupplySources(); });
    // Both label modes, 1 for all and 2 for the large ones, count as checked.
    check(806, [s]() { return s->labels.Get() != 0; });
    check(807, [this]() { return FullScreen(); });
    check(808, [s]() { return s->slopes.Get(); });
    check(809, [s]() { return s->contours.Get(); });
    check(810, [view]() { return view->ShowsElevations(); });
    check(811, [view]() { return view->ShowsCoordinates(); });
    check(812, [view]() { return view->ShowsCombatModifiers(); });
    check(816, [s]() { return s->divisional.Get(); });
    check(817, [view]() { return view->MarkersOnTopOn(); });
    check(818, [view]() { return view->ShowsAIOrders(); });
    check(819, [view]() { return view->LocalSupplyValuesOn(); });
    check(820, [s]() { return s->areas.Get(); });
    // The mode is worked out once for each id and captured by value. As the five modes differ, at
    // most one of these commands is checked at a time.
    for (int id = 822; id <= 826; ++id)
        check(id, [view, mode = ViewModeOf(id)]() { return view->ViewMode() == mode; });
    check(827, []() { return false; });
    // Overlays are numbered from 1, so the base is 900: 901 is overlay 1 and 908 is overlay 8.
    // OnShade uses the same base.
    router.AddUpdateRange(
        901, 908, [view](qx::CommandUi& ui) { ui.SetCheck(view->Overlay() == ui.Id() - 900 ? 1 : 0); });
    // Highlights are numbered from 0, so here the base is the first id itself: 1001 is kind 0 and
    // 1024 is kind 23. OnHighlight does the same sum.
    router.AddUpdateRange(
        1001, 1024, [view](qx::CommandUi& ui) { ui.SetCheck(view->Highlight() == ui.Id() - 1001 ? 1 : 0); });
}

void DisplayMenu::DeleteDialogs() {
    TRACE_OP(1, "DisplayMenu::DeleteDialogs");
    // Only the location dialog goes here. The jump dialog is kept until MakeDialogs replaces it or
    // the destructor releases it.
    locationDialog_.reset();
    AssaultMenu::DeleteDialogs();
}

bool DisplayMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched == View()->viewport()) {
        OnMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        // The event is swallowed even when wheel zooming is switched off, so the wheel doesn't
        // scroll the map through the viewport.
        return true;
    }
    return AssaultMenu::eventFilter(watched, event);
}

// Finds the hex of a unit and returns its place in the stack there, counted from 1, or 0 when it
// is nowhere on the map. The caller must test the result before using x and y.
int DisplayMenu::FindUnitHex(const Item& unit, int& x, int& y) {
    TRACE_OP(1, "DisplayMenu::FindUnitHex");
    const Control& engine = Engine();
    // Three engine lookups with different flags are tried in turn, and the first that gives a
    // position wins. The slow walk over the whole map is left for when they all fail.
    int position = engine.FindUnit(&unit, x, y, false, false);
    if (position == 0)
        position = engine.FindUnit(&unit, x, y, true, true);
    if (position == 0)
        position = engine.FindUnit(&unit, x, y, true, false);
    if (position != 0)
        return position;
    // A counter may stand for the unit under another record of the same name.
    for (int hx = 0; hx < engine.width; ++hx)
        for (int hy = 0; hy < engine.height; ++hy) {
            // Counts every entry of the stack, also those without a unit: if the second entry has
            // none and the third matches, the result is 3. The walk goes down one column after
            // another, and the first counter with the name is taken, even if others share it.
            int at = 1;
            for (const ListNode<Counter>* node = engine.stacks(hx, hy).head; node; node = node->next, ++at)
                if (node->value.unit && std::strcmp(node->value.unit->name.c_str(), unit.name.c_str()) == 0) {
                    x = hx;
                    y = hy;
                    return at;
                }
        }
    return 0;
}

// Called by the location dialog when the player asks to jump, while that dialog is still held by
// this window.
void DisplayMenu::JumpToLocation() {
    TRACE_OP(1, "DisplayMenu::JumpToLocation");
    if (!locationDialog_)
        return;
    const HexPair chosen = locationDialog_->Chosen();
    // A -1 in either coordinate means that no location is chosen, and the map stays where it is.
    if (chosen.x != -1 && chosen.y != -1)
        MoveToHex(chosen.x, chosen.y, false);
}

void DisplayMenu::MakeDialogs() {
    TRACE_OP(1, "DisplayMenu::MakeDialogs");
    // The base class makes its dialogs first; DeleteDialogs goes the opposite way and ends with
    // the base class.
    AssaultMenu::MakeDialogs();
    locationDialog_ = std::make_unique<LocationDialog>(Engine(), this);
    locationDialog_->SetJumpCallback(
        std::make_unique<ClassCallbackk<DisplayMenu>>(this, &DisplayMenu::JumpToLocation));
    jumpDialog_ = std::make_unique<JumpDialog>(this, View());
    jumpDialog_->SetAfterJump(new ClassCallbackk<DisplayMenu>(this, &DisplayMenu::RepaintJumpMarks));
    // A jump, a scroll and a change of the current hex all end in RepaintJumpMarks, which keeps
    // the marks on the jump map in step with the main view. The destructor has to take the two
    // callbacks held by the view off again.
    View()->SetScrollListener(new ClassCallbackk<DisplayMenu>(this, &DisplayMenu::RepaintJumpMarks));
    View()->SetCurrentHexCallback(new ClassCallbackk<DisplayMenu>(this, &DisplayMenu::RepaintJumpMarks));
}

void DisplayMenu::On2DMagnifiedView() {
    TRACE_OP(1, "DisplayMenu::On2DMagnifiedView");
    // False says that the change does not come from the mouse wheel; the other view commands pass
    // it too.
    SetViewMode(2, false);
}

void DisplayMenu::On2DNormalView() {
    TRACE_OP(1, "DisplayMenu::On2DNormalView");
    SetViewMode(1, false);
}

void DisplayMenu::On2DZoomOutView() {
    TRACE_OP(1, "DisplayMenu::On2DZoomOutView");
    SetViewMode(0, false);
}

void DisplayMenu::On3DNormalView() {
    TRACE_OP(1, "DisplayMenu::On3DNormalView");
    SetViewMode(4, false);
}

void DisplayMenu::On3DZoomOutView() {
    TRACE_OP(1, "DisplayMenu::On3DZoomOutView");
    SetViewMode(3, false);
}

void DisplayMenu::OnAIOrders() {
    TRACE_OP(1, "DisplayMenu::OnAIOrders");
    View()->SetShowAIOrders(!View()->ShowsAIOrders());
}

void DisplayMenu::OnAreaBoundaries() {
    TRACE_OP(1, "DisplayMenu::OnAreaBoundaries");
    GameSettings& s = GameSettings::Instance();
    s.areas.Set(!s.areas.Get());
    // The jump map's picture has to be made again after this change; the same holds for the
    // objectives and for hiding units.
    StaleJumpMap(JumpPicture);
}

int DisplayMenu::OnCreate() {
    TRACE_OP(1, "DisplayMenu::OnCreate");
    // A failed creation is passed straight on, before the view is touched.
    if (AssaultMenu::OnCreate() == -1)
        return -1;
    const int mode = GameSettings::Instance().initial.Get();
    // A stored mode outside 0 to 4, such as -1 or 5, leaves the view in the mode it already has.
    if (mode >= 0 && mode <= LastViewMode) {
        Draw* view = View();
        // Goes to the view directly and not through SetViewMode, so there is no repaint of the
        // window and no call to the jump map during creation. The current hex is kept.
        view->SetViewModeAt(mode, view->CurrentX(), view->CurrentY());
    }
    return 0;
}

void DisplayMenu::OnDisplayHex() {
    TRACE_OP(1, "DisplayMenu::OnDisplayHex");
    // The dialog opens with the current hex and hands the entered one back in its own x and y.
    HexCoorDialog dialog(View()->CurrentX(), View()->CurrentY(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // The coordinates are free input, so they are tested against the map before anything moves.
    if (Engine().OnMap(dialog.x, dialog.y))
        MoveToHex(dialog.x, dialog.y, true);
    else
        ErrorMessage("Invalid hex coordinate");
}

void DisplayMenu::OnDisplayJump() {
    TRACE_OP(1, "DisplayMenu::OnDisplayJump");
    if (jumpDialog_)
        jumpDialog_->Show();
}

void DisplayMenu::OnDivisionalMarkings() {
    TRACE_OP(1, "DisplayMenu::OnDivisionalMarkings");
    GameSettings& s = GameSettings::Instance();
    s.divisional.Set(!s.divisional.Get());
}

void DisplayMenu::OnFindUnit() {
    TRACE_OP(1, "DisplayMenu::OnFindUnit");
    // Cleared before the dialog opens, so an earlier highlight doesn't mix with the units shown as
    // previews.
    View()->SetHighlight(ForcesDraw::HighlightNone);
    FindDialog dialog(Engine(), this);
    // Lets the map show a unit while the dialog is still open, through PreviewFoundUnit.
    dialog.SetPreviewCallback(
        std::make_unique<ClassCallbackk1<DisplayMenu, Item*>>(this, &DisplayMenu::PreviewFoundUnit));
    if (dialog.DoModal() != IDOK)
        return;
    Item* unit = dialog.ChosenUnit();
    // No unit matched the text. This must be tested before the fog check, which reads the unit's
    // nation.
    if (!unit) {
        DisplayUnit(nullptr);
        MessageBoxX("Unable to find string in order-of-battle", "Find Error", MB_OK | MB_ICONWARNING);
        return;
    }
    if (SideUnderFog(SideOfNation(unit->nation))) {
        // Drops the unit from display, as a preview may already have shown it.
        DisplayUnit(nullptr);
        MessageBoxX("Cannot attempt to find units under FOW", "Find FOW", MB_OK);
        return;
    }
    ShowFoundUnit(unit, false);
}

void DisplayMenu::OnFullScreenMap() {
    TRACE_OP(1, "DisplayMenu::OnFullScreenMap");
    ToggleFullScreen();
}

void DisplayMenu::OnHighlight(int id) {
    TRACE_OP(1, "DisplayMenu::OnHighlight");
    Draw* view = View();
    // The highlight kind is the distance from the first id of the range: 1009 gives 8.
    const int kind = id - 1001;
    // DisplayUnit takes a unit that isn't const, while the view hands out a const one.
    Item* current = const_cast<Item*>(view->HighlightOrg());
    // True only if this kind is already on and a unit is current. With the kind on but no unit,
    // the command runs as if chosen for the first time.
    const bool again = current && view->Highlight() == kind;
    switch (kind) {
    case ForcesDraw::HighlightOrganization:
    case ForcesDraw::HighlightSpotters:
        // A repeat switches these two off by letting the unit go. Otherwise the kind is set first
        // and the current hex is selected again, so that the selection is made with the new kind
        // in force.
        if (again) {
            DisplayUnit(nullptr);
            StaleJumpMap(JumpUnits);
        } else {
            view->SetHighlight(kind);
            SelectHex(view->CurrentX(), view->CurrentY(), false);
        }
        break;
    case ForcesDraw::HighlightHigherOrganization:
        // A repeat does not switch this one off but moves on to the parent, so choosing it again
        // and again climbs the organization a level at a time.
        if (again) {
            DisplayUnit(current->parent);
        } else {
            view->SetHighlight(kind);
            SelectHex(view->CurrentX(), view->CurrentY(), false);
        }
        break;
    case ForcesDraw::HighlightCommanded:
        // Needs no current unit, so the kind alone decides whether the command switches on or off.
        if (view->Highlight() == kind)
            view->SetHighlight(ForcesDraw::HighlightNone);
        else
            HighlightAssigned();
        break;
    default:
        // These kinds don't belong to a unit, so a current one is let go. That comes before
        // SetHighlight, which leaves the new kind as the last thing set.
        if (current)
            DisplayUnit(nullptr);
        view->SetHighlight(kind);
        break;
    }
    Panel()->DrawAll();
}

void DisplayMenu::OnLocalSupplyValues() {
    TRACE_OP(1, "DisplayMenu::OnLocalSupplyValues");
    View()->SetLocalSupplyValues(!View()->LocalSupplyValuesOn());
}

// The labels are on while the list is shown; afterwards the map shows them as it did before.
void DisplayMenu::OnLocations() {
    TRACE_OP(1, "DisplayMenu::OnLocations");
    if (!locationDialog_)
        return;
    Draw* view = View();
    const int before = view->LabelMode();
    // Mode 1 already shows all labels, so there is nothing to change or to put back. From mode 0
    // the map goes to 1 and returns to 0. Only the view is changed; the stored label setting that
    // OnMapLabels writes is left alone.
    if (before != 1)
        view->SetLabelMode(1, true);
    // Blocks until the list is closed; jumps made meanwhile arrive through JumpToLocation.
    locationDialog_->DoModal();
    if (before != 1)
        view->SetLabelMode(before, true);
}

void DisplayMenu::OnMapCombatModifiers() {
    TRACE_OP(1, "DisplayMenu::OnMapCombatModifiers");
    View()->SetCombatModifiers(!View()->ShowsCombatModifiers());
}

void DisplayMenu::OnMapContours() {
    TRACE_OP(1, "DisplayMenu::OnMapContours");
    GameSettings& s = GameSettings::Instance();
    s.contours.Set(!s.contours.Get());
}

void DisplayMenu::OnMapCoordinates() {
    TRACE_OP(1, "DisplayMenu::OnMapCoordinates");
    View()->ToggleCoordinates();
}

void DisplayMenu::OnMapElevations() {
    TRACE_OP(1, "DisplayMenu::OnMapElevations");
    View()->SetElevations(!View()->ShowsElevations());
}

// 0 no labels, 1 all, 2 the large ones only; a stored value outside them starts the cycle again.
void DisplayMenu::OnMapLabels() {
    TRACE_OP(1, "DisplayMenu::OnMapLabels");
    GameSettings& s = GameSettings::Instance();
    const int current = s.labels.Get();
    // Steps 0, 1, 2 and back to 0; a stored 7 or -3 gives 0 as well.
    const int next = current >= 0 && current < 2 ? current + 1 : 0;
    s.labels.Set(next);
    // The view keeps its own label mode, so it is set along with the stored one.
    View()->SetLabelMode(next, true);
}

void DisplayMenu::OnMapSlopes() {
    TRACE_OP(1, "DisplayMenu::OnMapSlopes");
    GameSettings& s = GameSettings::Instance();
    s.slopes.Set(!s.slopes.Get());
}

// Shared by eventFilter and wheelEvent. Only the sign of delta counts, so 120 and 240 both zoom by
// one step, and a purely sideways turn, with a delta of 0, does nothing.
int DisplayMenu::OnMouseWheel(int delta) {
    TRACE_OP(1, "DisplayMenu::OnMouseWheel");
    if (!GameSettings::Instance().wheel.Get())
        return 0;
    if (delta > 0)
        ZoomIn(true);
    else if (delta < 0)
        ZoomOut(true);
    return 0;
}

void DisplayMenu::OnNextStack() {
    TRACE_OP(1, "DisplayMenu::OnNextStack");
    StepHotSpot(true, StepStack);
}

void DisplayMenu::OnNextUnit() {
    TRACE_OP(1, "DisplayMenu::OnNextUnit");
    StepHotSpot(true, StepUnit);
}

void DisplayMenu::OnObjectives() {
    TRACE_OP(1, "DisplayMenu::OnObjectives");
    View()->SetShowObjectives(!View()->ShowsObjectives());
    StaleJumpMap(JumpPicture);
}

void DisplayMenu::OnPreviousStack() {
    TRACE_OP(1, "DisplayMenu::OnPreviousStack");
    StepHotSpot(false, StepStack);
}

void DisplayMenu::OnPreviousUnit() {
    TRACE_OP(1, "DisplayMenu::OnPreviousUnit");
    StepHotSpot(false, StepUnit);
}

void DisplayMenu::OnShade(int id) {
    TRACE_OP(1, "DisplayMenu::OnShade");
    // Turns 901 to 908 into overlays 1 to 8; the mode must be set before ShowOverlay draws by it.
    View()->SetOverlayMode(id - 900);
    ShowOverlay();
}

void DisplayMenu::OnShowOrganization() {
    TRACE_OP(1, "DisplayMenu::OnShowOrganization");
    OrgDialog* tree = Organizations();
    if (!tree)
        return;
    tree->ShowDialog(&Engine());
    // Opens the tree at the unit the map holds as current.
    tree->SelectOrg(View()->HighlightOrg());
}

void DisplayMenu::OnSpecialMarkersOnTop() {
    TRACE_OP(1, "DisplayMenu::OnSpecialMarkersOnTop");
    View()->SetMarkersOnTop(!View()->MarkersOnTopOn());
}

void DisplayMenu::OnSupplySources() {
    TRACE_OP(1, "DisplayMenu::OnSupplySources");
    View()->SetShowSupplySources(!View()->ShowsSupplySources());
}

void DisplayMenu::OnUnitBasesOff() {
    TRACE_OP(1, "DisplayMenu::OnUnitBasesOff");
    View()->SetUnitBasesOff(!View()->UnitBasesShown());
}

void DisplayMenu::OnUnitsOff() {
    TRACE_OP(1, "DisplayMenu::OnUnitsOff");
    View()->SetUnitsOff(!View()->UnitsShown());
    StaleJumpMap(JumpPicture);
}

void DisplayMenu::OnZoomIn() {
    TRACE_OP(1, "DisplayMenu::OnZoomIn");
    ZoomIn(false);
}

void DisplayMenu::OnZoomOut() {
    TRACE_OP(1, "DisplayMenu::OnZoomOut");
    ZoomOut(false);
}

void DisplayMenu::PreviewFoundUnit(Item* unit) {
    TRACE_OP(1, "DisplayMenu::PreviewFoundUnit");
    ShowFoundUnit(unit, true);
}

// The target of the after-jump, scroll and current hex callbacks. It may run at any time, since
// StaleJumpMap copes with a missing dialog.
void DisplayMenu::RepaintJumpMarks() {
    StaleJumpMap(JumpMarks);
}

// The dialogs follow only a unit that is current: none would clear the choice they hold.
void DisplayMenu::SelectionChanged() {
    TRACE_OP(1, "DisplayMenu::SelectionChanged");
    // Comes before the test for a current unit, because losing the selection changes the jump map
    // too.
    StaleJumpMap(JumpUnits);
    const Item* current = View()->HighlightOrg();
    if (!current)
        return;
    if (OrgDialog* tree = Organizations())
        tree->SelectOrg(current);
    if (OrderDialog* orders = Orders())
        orders->SelectOrg(current);
}

void DisplayMenu::SetViewMode(int mode, bool fromWheel) {
    TRACE_OP(1, "DisplayMenu::SetViewMode");
    // Paints the window at once instead of waiting for the event loop, so it is up to date before
    // the view starts to change.
    repaint();
    ChangeView(mode, fromWheel);
    // Another mode shows another stretch of the map, so the marks on the jump map have to be drawn
    // again.
    StaleJumpMap(JumpMarks);
}

// Brings the map, the panel and the dialogs to a unit, both for previews and for the final choice.
// A null unit clears the selection.
void DisplayMenu::ShowFoundUnit(Item* unit, bool preview) {
    TRACE_OP(1, "DisplayMenu::ShowFoundUnit");
    if (!unit) {
        Panel()->ClearSelection();
        DisplayUnit(nullptr);
        return;
    }
    // The unit is already current, so neither the map nor the panel needs to move.
    if (unit == View()->HighlightOrg())
        return;
    int x = -1;
    int y = -1;
    const int position = FindUnitHex(*unit, x, y);
    if (position == 0) {
        Panel()->ClearSelection();
        // During a preview a unit that is not on the map only clears the panel; the message is
        // kept for the final choice.
        if (!preview)
            MessageBoxX("Unable to find selected unit on map", "Find Error", MB_OK | MB_ICONWARNING);
        return;
    }
    // The unit has a place on the map, but the engine reports no forces to show in that hex, so
    // its position is not given away by scrolling there.
    if (!Engine().ForcesInHex(x, y)) {
        MessageBoxX("Unit is not visible at this time", "Find FOW", MB_OK);
        return;
    }
    View()->SetCurrentHex(x, y);
    View()->ScrollToHex(x, y, true);
    // The panel must have the hex before a unit is picked, as the index counts within that hex's
    // stack. It starts at 0 while FindUnitHex counts from 1: position 3 becomes index 2.
    Panel()->SetHex(x, y);
    Panel()->SelectUnit(position - 1);
    DisplayUnit(unit);
    // Called directly, so that the jump map, the tree and the order dialog follow the unit found.
    SelectionChanged();
}

bool DisplayMenu::SideUnderFog(int side) {
    // Only sides 0 and 1 are put to the engine; a value such as -1 or 2 counts as not under fog.
    return side >= 0 && side <= 1 && Engine().IsAIFogOfWar(side);
}

void DisplayMenu::StaleJumpMap(JumpLayer layer) {
    TRACE_OP(2, "DisplayMenu::StaleJumpMap");
    // Lets commands work before the dialogs are made; there is then nothing to refresh.
    if (!jumpDialog_)
        return;
    // The picture goes stale when map items are switched on or off, the units when the selection
    // changes, and the marks when the main view scrolls, jumps, changes mode or gets another
    // current hex.
    switch (layer) {
    case JumpPicture:
        jumpDialog_->PictureStale();
        break;
    case JumpUnits:
        jumpDialog_->UnitsStale();
        break;
    case JumpMarks:
        jumpDialog_->RepaintRequest();
        break;
    }
}

// The engine's stack cursor goes on from where it stopped; stacks and units this player may not
// command are passed over until one is found or the cursor has run through the map.
void DisplayMenu::StepHotSpot(bool forward, StepKind kind) {
    TRACE_OP(1, "DisplayMenu::StepHotSpot");
    if (!IsLocalControl()) {
        ErrorMessage("Cannot advance to next stack under Remote Control");
        return;
    }
    Control& engine = Engine();
    if (SideUnderFog(engine.side)) {
        ErrorMessage("Next Stack may not be used when FOW is in effect");
        return;
    }
    ClearMessage();
    ClearOld();
    // Remembered because the old assault hex has to be drawn again if the engine's one is
    // different after the stepping.
    const HexPair assault{engine.defendX, engine.defendY};
    WaitCursor wait;
    const int mode = IsMoveMode() ? 1 : 0;
    HexPair hex;
    // Filled by the engine when stepping by unit, counted from 0; stepping by stack leaves it at
    // -1.
    int position = -1;
    for (;;) {
        bool found = false;
        if (kind == StepUnit)
            hex = forward ? engine.NextStack(mode, &position, &found)
                          : engine.PrevStack(mode, &position, &found);
        else
            hex =
                forward ? engine.NextStack(mode, nullptr, nullptr) : engine.PrevStack(mode, nullptr, nullptr);
        // A -1 says that the cursor has run through the map. Without this test the loop would not
        // end when nothing can be commanded.
        if (hex.x == -1 || hex.y == -1)
            break;
        // CanCommandUnits counts stack positions from 1, so the first unit, position 0, is passed
        // as 1.
        const int stackPosition = position + 1;
        // Stepping by stack asks about the hex as a whole, stepping by unit about that single
        // unit.
        if (kind == StepStack ? CanCommandHex(hex.x, hex.y)
                              : CanCommandUnits(&stackPosition, 1, hex.x, hex.y))
            break;
    }
    // Put back here and not at the end of the function, so the message box below doesn't open
    // under the wait cursor.
    wait.Restore();
    // Done before the early return, so the old hex is redrawn even when no stack was found.
    if (engine.defendX != assault.x || engine.defendY != assault.y)
        RedrawArea(assault.x, assault.y);
    if (hex.x == -1 || hex.y == -1) {
        MessageBoxX("All units have been considered", forward ? "Next Stack Dialog" : "Prev Stack Dialog",
                    MB_OK);
        return;
    }
    // A stack step only moves to the hex, while a unit step also selects the unit, at the position
    // counted from 0 as the engine gave it.
    if (kind == StepStack)
        MoveToHex(hex.x, hex.y, false);
    else
        SelectUnitsAndScroll(hex.x, hex.y, &position, 1, false);
}

// Handles wheel events that reach the window itself. Those over the map are consumed in
// eventFilter, so one turn does not zoom twice.
void DisplayMenu::wheelEvent(QWheelEvent* event) {
    OnMouseWheel(event->angleDelta().y());
    event->accept();
}

void DisplayMenu::ZoomIn(bool fromWheel) {
    TRACE_OP(1, "DisplayMenu::ZoomIn");
    const int mode = View()->ViewMode();
    const int next = Geometry::ZoomStep(Geometry::AllModes, mode, +1);
    // At the end of the zoom range the step gives the same mode back, and the repaint and view
    // change are skipped.
    if (next != mode)
        SetViewMode(next, fromWheel);
}

void DisplayMenu::ZoomOut(bool fromWheel) {
    TRACE_OP(1, "DisplayMenu::ZoomOut");
    const int mode = View()->ViewMode();
    // The same step as in ZoomIn with the opposite sign; the mode again stays put at the end of
    // the range.
    const int next = Geometry::ZoomStep(Geometry::AllModes, mode, -1);
    if (next != mode)
        SetViewMode(next, fromWheel);
}
