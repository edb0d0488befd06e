/*
 * Commands 501 to 525 edit the map, mainly at the view's current hex, in two ways. Toggles and
 * dialog commands change the engine at once. A placement command only stores a mode in
 * placementMode_, which ApplyPlacement and ClearPlacement later use to paint or clear hexes. The
 * rules in hexrules decide what a paint, clear or toggle changes, and the handlers here then
 * redraw and mark the scenario modified. A cancelled dialog, or an edit that changes nothing,
 * leaves the modified mark alone.
 */
#include "HexMenu.h"

#include "Control.h"
#include "Draw.h"
#include "HexDialogs.h"
#include "Logging.h"
#include "MessageBox.h"

namespace edit {
namespace {
// Each prompt holds two texts parted by the newline, a full sentence and then a short name.
const qx::CommandPrompt Prompts[] = {
    {501, "Add or remove Objectives in current hot spot hex\nAdd/Remove Objective"},
    {502, "Add or remove Supply Source in current hot spot hex\nAdd/Remove Supply Source"},
    {503, "Add or remove SAM Site in current hot spot hex\nAdd/Remove SAM Site"},
    {504, "Set/Clear Improved placement mode\nSet/Clear Improved"},
    {505, "Set/Clear Trench placement mode\nSet/Clear Trench"},
    {506, "Set/Clear Mine placement mode\nSet/Clear Mines"},
    {507, "Set/Clear persistent chemical placement mode\nSet/Clear Persistent"},
    {508, "Set/Clear non-persistent chemical placement mode\nSet/Clear Non-Persistent"},
    {509, "Set/Clear radiation placement mode\nSet/Clear Radiation"},
    {510, "Set/Clear Bunker placement mode\nSet/Clear Bunker"},
    {511, "Set/Clear Pillbox placement mode\nSet/Clear Pillbox"},
    {512, "Set/Clear Fort placement mode\nSet/Clear Fort"},
    {513, "Set/Clear Impassable placement mode\nSet/Clear Impassable"},
    {514, "Set/Clear Rubble hex\nSet/Clear Rubble"},
    {515, "Set/Clear Vacated hex\nSet/Clear Vacated"},
    {516, "Set/Clear Penetrated hex\nSet/Clear Penetrated"},
    {517, "Set/Clear Rail Damage hex\nSet/Clear Rail Damage"},
    {518, "Establish Bridge or other damage in current hex\nEstablish Bridge/Other Damage"},
    {519, "Set/Clear Full-Hex Bridge or Ferry Damage in current hex\nSet/Clear Full-Hex Bridge/Ferry Damage"},
    {520, "Establish Wired Bridges in current hex\nEstablish Wired Bridges"},
    {521, "Set/Clear Wired Full-Hex Bridge in current hex\nSet/Clear Wired Full-Hex Bridge"},
    {522, "Establish hex sides in current hex\nEstablish Sides"},
    {523, "Establish Ferries in current hex\nEstablish Ferries"},
    {524, "Set/Clear Congestion in current hex\nSet/Clear Congestion"},
    {525, "Shift unit position on map\nShift Units"},
};

// The default stands for 523, the one remaining id that AddCommands sends to OnHexside. A further
// hexside command needs its own case here, or it would open the dialog for ferries.
HexsideDialog::Kind KindOf(int id) {
    switch (id) {
    case 518:
        return HexsideDialog::Kind::BridgeDamage;
    case 520:
        return HexsideDialog::Kind::WiredBridge;
    case 522:
        return HexsideDialog::Kind::TankDitch;
    default:
        return HexsideDialog::Kind::Ferry;
    }
}
} // namespace

HexMenu::HexMenu(WindowHooks hooks) : PhaseMenu(std::move(hooks)) {
    TRACE_OP(1, "HexMenu::HexMenu");
    AddCommands();
}

HexMenu::~HexMenu() {
    TRACE_OP(1, "HexMenu::~HexMenu");
}

void HexMenu::AddCommands() {
    TRACE_OP(1, "HexMenu::AddCommands");
    qx::CommandRouter& router = Commands();
    router.Add(501, [this]() { OnObjective(); });
    router.Add(502, [this]() { OnSupplySource(); });
    router.Add(503, [this]() { OnSAMSite(); });
    for (const hexrules::PlacementCommand& command : hexrules::PlacementCommands) {
        // The handler keeps its own copy of the mode because it runs long after this loop has
        // ended.
        const int mode = command.mode;
        router.Add(command.id, [this, mode]() { OnPlacementMode(mode); });
    }
    // The tick follows placementMode_, so choosing another mode moves it without extra work. The
    // handlers come from the table but this range is fixed: a placement command numbered outside
    // 504 to 513 would work but never show a tick.
    router.AddUpdateRange(504, 513, [this](qx::CommandUi& ui) {
        for (const hexrules::PlacementCommand& command : hexrules::PlacementCommands)
            if (command.id == ui.Id())
                ui.SetCheck(placementMode_ == command.mode ? 1 : 0);
    });
    for (const hexrules::ToggleCommand& command : hexrules::ToggleCommands) {
        const int id = command.id;
        router.Add(id, [this, id]() { OnToggle(id); });
    }
    for (const int id : {518, 520, 522, 523})
        router.Add(id, [this, id]() { OnHexside(id); });
    router.Add(525, [this]() { OnShift(); });
    router.SetPrompts(Prompts);
}

// Paints the current hex in the active mode; mode 0 means that none is active. An empty change
// means that nothing was altered, so nothing is redrawn or marked.
void HexMenu::ApplyPlacement() {
    TRACE_OP(1, "HexMenu::ApplyPlacement");
    if (placementMode_ == 0)
        return;
    const hexrules::Change change =
        hexrules::Paint(Engine(), placementMode_, View()->CurrentX(), View()->CurrentY(), Keys());
    if (change.hexes.empty())
        return;
    ShowChange(change);
    SetModified(true);
}

// The result tells whether a placement mode is active, not whether something was cleared: with a
// mode on it is true even when the change is empty. Unlike ApplyPlacement it works on the view's
// target hex, and it makes that hex the hot spot only when something changed there.
bool HexMenu::ClearPlacement() {
    TRACE_OP(1, "HexMenu::ClearPlacement");
    if (placementMode_ == 0)
        return false;
    const int x = View()->TargetX();
    const int y = View()->TargetY();
    const hexrules::Change change = hexrules::Clear(Engine(), placementMode_, x, y, Keys());
    if (!change.hexes.empty()) {
        ShowChange(change);
        SetModified(true);
        MakeHotSpot(x, y);
    }
    return true;
}

hexrules::Keys HexMenu::Keys() const {
    return hexrules::Keys{ShiftDown(), CtrlDown()};
}

// The set is stored only on OK; the setter mirrors it onto the neighbours' opposite sides.
void HexMenu::OnHexside(int id) {
    TRACE_OP(1, "HexMenu::OnHexside");
    Control& engine = Engine();
    const int x = View()->CurrentX();
    const int y = View()->CurrentY();
    // The position must be on the map before it is used to look up the engine's hex data below.
    if (!engine.OnMap(x, y))
        return;
    const HexsideDialog::Kind kind = KindOf(id);
    DirectionSet current;
    // Bridge damage and tank ditches may be set on all sides; wired bridges and ferries are
    // narrowed below to the sides hexrules allows for this hex.
    DirectionSet enabled = DirectionSet::All;
    switch (kind) {
    case HexsideDialog::Kind::BridgeDamage:
        current = engine.bridgeDamage(x, y);
        break;
    case HexsideDialog::Kind::TankDitch:
        current = engine.tankDitches(x, y);
        break;
    case HexsideDialog::Kind::WiredBridge:
        current = engine.wiredBridges(x, y);
        enabled = hexrules::WiredBridgeSides(engine, x, y);
        break;
    case HexsideDialog::Kind::Ferry:
        current = engine.ferries(x, y);
        enabled = hexrules::FerrySides(engine, x, y);
        break;
    }
    HexsideDialog dialog(kind, current, enabled, this);
    if (dialog.DoModal() != IDOK)
        return;
    const DirectionSet chosen = dialog.Chosen();
    // A new kind needs a case in both switches, the one that reads the current sides and this one
    // that stores the chosen ones.
    switch (kind) {
    case HexsideDialog::Kind::BridgeDamage:
        engine.SetBridgeDamage(x, y, chosen);
        break;
    case HexsideDialog::Kind::TankDitch:
        engine.SetTankDitch(x, y, chosen);
        break;
    case HexsideDialog::Kind::WiredBridge:
        engine.SetWiredBridge(x, y, chosen);
        break;
    case HexsideDialog::Kind::Ferry:
        engine.SetFerry(x, y, chosen);
        break;
    }
    // The neighbours' sides may have changed too, so redrawing this hex alone would leave them out
    // of date.
    View()->RedrawAll();
    RedrawHotSpot();
    SetModified(true);
}

void HexMenu::OnObjective() {
    TRACE_OP(1, "HexMenu::OnObjective");
    // Switched on before the checks, so objectives stay shown even when the dialog is cancelled or
    // the hex is off the map.
    View()->SetShowObjectives(true);
    Control& engine = Engine();
    const int x = View()->CurrentX();
    const int y = View()->CurrentY();
    if (!engine.OnMap(x, y))
        return;
    SetObjectiveDialog dialog(engine.objectives(x, y), this);
    if (dialog.DoModal() != IDOK)
        return;
    // Stored through the reference the engine returns, whereas SAM sites and supply sources go
    // through a setter.
    engine.objectives(x, y) = dialog.Result();
    RedrawMapHex(x, y);
    SetModified(true);
}

// One mode is active at a time, and choosing it again switches it off: with mode 3 active, 3 gives
// 0 and 5 gives 5.
void HexMenu::OnPlacementMode(int mode) {
    TRACE_OP(1, "HexMenu::OnPlacementMode");
    placementMode_ = placementMode_ == mode ? 0 : mode;
}

void HexMenu::OnSAMSite() {
    TRACE_OP(1, "HexMenu::OnSAMSite");
    Control& engine = Engine();
    const int x = View()->CurrentX();
    const int y = View()->CurrentY();
    if (!engine.OnMap(x, y))
        return;
    SideValueDialog dialog(SideValueDialog::Kind::SAMSite, engine.samSites(x, y).side,
                           engine.samSites(x, y).value, this);
    if (dialog.DoModal() != IDOK)
        return;
    engine.SetSAMSite(x, y, dialog.Side(), dialog.Value());
    RedrawMapHex(x, y);
    SetModified(true);
}

void HexMenu::OnShift() {
    TRACE_OP(1, "HexMenu::OnShift");
    ShiftDialog dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog gives only the offsets; -1 is passed where the conversion to a sub-scenario gives
    // the new width and height.
    Engine().ShiftMap(dialog.DX(), dialog.DY(), -1, -1);
    View()->RedrawAll();
    RedrawHotSpot();
    SetModified(true);
}

void HexMenu::OnSupplySource() {
    TRACE_OP(1, "HexMenu::OnSupplySource");
    View()->SetShowSupplySources(true);
    Control& engine = Engine();
    const int x = View()->CurrentX();
    const int y = View()->CurrentY();
    if (!engine.OnMap(x, y))
        return;
    SideValueDialog dialog(SideValueDialog::Kind::SupplySource, engine.supplySources(x, y).side,
                           engine.supplySources(x, y).value, this);
    if (dialog.DoModal() != IDOK)
        return;
    engine.SetSupplySource(x, y, dialog.Side(), dialog.Value());
    RedrawMapHex(x, y);
    SetModified(true);
}

// A refused toggle is silent: nothing changes, nothing is drawn, the scenario is not marked.
void HexMenu::OnToggle(int id) {
    TRACE_OP(1, "HexMenu::OnToggle");
    const int x = View()->CurrentX();
    const int y = View()->CurrentY();
    if (!hexrules::Toggle(Engine(), id, x, y))
        return;
    SetModified(true);
    // The table entry with this id tells how much to redraw. HotSpot skips the whole map and makes
    // the hex the hot spot; WholeMapAndHotSpot redraws the map first and the hot spot after it;
    // other values redraw the map alone. Command 514 makes its hex the hot spot whatever its entry
    // says.
    for (const hexrules::ToggleCommand& command : hexrules::ToggleCommands) {
        if (command.id != id)
            continue;
        if (command.redraw != hexrules::Redraw::HotSpot)
            View()->RedrawAll();
        if (id == 514 || command.redraw == hexrules::Redraw::HotSpot)
            MakeHotSpot(x, y);
        else if (command.redraw == hexrules::Redraw::WholeMapAndHotSpot)
            RedrawHotSpot();
    }
}

// Both callers return early when the list of hexes is empty, so a change that sets wholeMap must
// also name at least one hex to be drawn. The flag wholeMapIn3D counts only while the view is in
// 3D; otherwise the listed hexes are enough.
void HexMenu::ShowChange(const hexrules::Change& change) {
    TRACE_OP(2, "HexMenu::ShowChange");
    for (const HexPair& hex : change.hexes)
        RedrawMapHex(hex.x, hex.y);
    if (change.wholeMap || (change.wholeMapIn3D && View()->Is3D()))
        View()->RedrawAll();
}
} // namespace edit
