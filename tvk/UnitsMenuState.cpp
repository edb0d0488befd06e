/*
 * Carries out the commands that change the selected units or their hex, such as turning, travel
 * modes, digging in, laying mines, demolition and removal. A table ties each menu id to its
 * handler. Most handlers give RunUnitCommand an engine call and get back the selection it worked
 * on; commands with a dialog in between use ReadyUnits and Accepted instead. After success a
 * handler usually calls one of the After methods, which bring selection, panel, map and peer up to
 * date. Which one fits depends on whether the old stack positions still name the same units.
 */
#include "Auxiliary.h"
#include "BridgeBuildDialog.h"
#include "BridgeDamageDialog.h"
#include "Control.h"
#include "Draw.h"
#include "HexInfo.h"
#include "Logging.h"
#include "MessageBox.h"
#include "UnitsMenu.h"

#include <QKeySequence>

namespace {
using UnitsCommand = CharString (Move::*)(int x, int y, const int* positions, int count);

constexpr const char* ChangeRemote = "Cannot change units while under Remote Control";
constexpr const char* MoveRemote = "Cannot move units while under Remote Control";
constexpr const char* ModeRemote = "Cannot change Travel or Rail Mode while under Remote Control";
constexpr const char* RailRemote = "Cannot damage rail while under Remote Control";
constexpr const char* FerryRemote = "Cannot damage ferry while under Remote Control";
constexpr const char* MinesRemote =
    "Cannot perform minefield or rubble operations while under Remote Control";
constexpr const char* DamageRemote = "Cannot damage bridge or AT ditch while under Remote Control";

// The engine's side of a row: the command on the hot spot's selected units.
auto EngineCall(Control& engine, UnitsCommand command) {
    // The engine is held by reference and the command by value. The callback passes on the
    // engine's refusal text, which is empty when the command was carried out.
    return [&engine, command](const auto& selection) {
        return (engine.*command)(selection.x, selection.y, selection.units.data(), selection.Count());
    };
}

// Something next to the hex that engineers may damage: a ferry of its own, a trail bridge or trail
// crossing beside it, or a trail running straight through it.
bool NearCrossing(const Control& engine, int x, int y) {
    TRACE_OP(2, "NearCrossing");
    if (!engine.ferries(x, y).IsEmpty())
        return true;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        // A direction that leads off the map is skipped altogether, so a trail running that way is
        // not tested either.
        if (!engine.Adjacent(d, x, y, nx, ny))
            continue;
        // The first two tests look at the neighbour and the edge towards it; the third looks at
        // this hex along direction d.
        if (engine.IsTrailBridge(nx, ny) || engine.IsTrailCrossing(x, y, nx, ny) ||
            engine.TrailThrough(x, y, d))
            return true;
    }
    return false;
}

bool HasDamageTarget(const Control& engine, int x, int y) {
    TRACE_OP(2, "HasDamageTarget");
    // The map test comes first, so the lookups behind it run only for coordinates on the map.
    return engine.OnMap(x, y) && (engine.HexHasBridge(x, y) || !engine.tankDitches(x, y).IsEmpty() ||
                                  engine.NextToWiredBridge(x, y) || NearCrossing(engine, x, y));
}
} // namespace

// Turns the engine's answer into yes or no: a text is shown and means refused, an empty one means
// done. Since it marks the game as modified, it has to be called after the engine has run the
// command.
bool UnitsMenu::Accepted(const CharString& refusal) {
    TRACE_OP(2, "UnitsMenu::Accepted");
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return false;
    }
    SetModified(true);
    return true;
}

void UnitsMenu::AddStateCommands() {
    TRACE_OP(1, "UnitsMenu::AddStateCommands");
    qx::CommandRouter& router = Commands();
    struct Row {
        int id;
        void (UnitsMenu::*handler)();
        const char* prompt;
        QKeySequence key;
    };
    // Rail and ferry damage each stand here twice, as 309 and 405 and as 310 and 406, with the
    // same handler. The shortcut is given in the first row of each pair only, so no key is bound
    // twice. The keypad modifier in 309 ties the shortcut to the asterisk on the numeric pad.
    const Row rows[] = {
        {301, &UnitsMenu::OnToTopOfStack, "Move selected units to top of stack (Ctrl+Y)\nTo Top (Ctrl+Y)",
         QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {302, &UnitsMenu::OnToBottomOfStack,
         "Move selected units to bottom of stack (Ctrl+Z)\nTo Bottom (Ctrl+Z)",
         QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {303, &UnitsMenu::OnTurnClockwise, "Turn selected units clockwise\nClockwise", QKeySequence()},
        {304, &UnitsMenu::OnTurnCounterclockwise, "Turn selected units counterclockwise\nCounterclockwise",
         QKeySequence()},
        {305, &UnitsMenu::OnChangeTravelMode,
         "Change Travel Mode of selected units (Ctrl+T)\nChange Travel Mode (Ctrl+T)",
         QKeySequence(Qt::CTRL | Qt::Key_T)},
        {306, &UnitsMenu::OnChangeRailMode,
         "Change Rail Mode of selected units (Ctrl+W)\nChange Rail Mode (Ctrl+W)",
         QKeySequence(Qt::CTRL | Qt::Key_W)},
        {307, &UnitsMenu::OnSaveMovementCosts,
         "Preallocate movement cost for selected units (Ctrl+S)\nSave Movement Cost (Ctrl+S)",
         QKeySequence(Qt::CTRL | Qt::Key_S)},
        {308, &UnitsMenu::OnToggleDiggingIn,
         "Toggle Digging-In state of selected units (Ctrl+D)\nDigging-In (Ctrl+D)",
         QKeySequence(Qt::CTRL | Qt::Key_D)},
        {309, &UnitsMenu::OnDamageRail,
         "Damage rail line in current hex (Ctrl+Numpad *)\nDamage Rail (Ctrl+Numpad *)",
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Asterisk))},
        {310, &UnitsMenu::OnDamageFerry, "Damage ferry in current hex (Ctrl+V)\nDamage Ferry (Ctrl+V)",
         QKeySequence(Qt::CTRL | Qt::Key_V)},
        {311, &UnitsMenu::OnCombineBreakdown,
         "Combine or Breakdown selected units (Ctrl+C)\nCombine/Breakdown (Ctrl+C)",
         QKeySequence(Qt::CTRL | Qt::Key_C)},
        {312, &UnitsMenu::OnReconSpotting,
         "Perform Recon Spotting with selected units (Ctrl+R)\nRecon Spotting (Ctrl+R)",
         QKeySequence(Qt::CTRL | Qt::Key_R)},
        {313, &UnitsMenu::OnGoOnFoot, "Convert selected units to On-Foot (Ctrl+F)\nOn-Foot (Ctrl+F)",
         QKeySequence(Qt::CTRL | Qt::Key_F)},
        {314, &UnitsMenu::OnTogglePatrolling,
         "Toggle Patrolling state of selected units (Ctrl+L)\nPatrolling (Ctrl+L)",
         QKeySequence(Qt::CTRL | Qt::Key_L)},
        {315, &UnitsMenu::OnRemoveFromMap, "Remove selected units from map (Ctrl+X)\nRemove Units (Ctrl+X)",
         QKeySequence(Qt::CTRL | Qt::Key_X)},
        {401, &UnitsMenu::OnBridgeOperations,
         "Toggle bridge operations for selected units (Ctrl+H)\nBridge Operations (Ctrl+H)",
         QKeySequence(Qt::CTRL | Qt::Key_H)},
        {402, &UnitsMenu::OnClearMinesOrRubble,
         "Toggle clearing mines or rubble with selected units (Ctrl+G)\nClearing Mines/Rubble (Ctrl+G)",
         QKeySequence(Qt::CTRL | Qt::Key_G)},
        {403, &UnitsMenu::OnLayMines,
         "Toggle laying mines with selected units (Ctrl+M)\nLaying Mines (Ctrl+M)",
         QKeySequence(Qt::CTRL | Qt::Key_M)},
        {404, &UnitsMenu::OnDamageBridgeFerryOrATDitch,
         "Damage bridge, ferry or AT ditch next to current hex (Ctrl+E)\nDamage Bridge, Ferry or AT Ditch "
         "(Ctrl+E)",
         QKeySequence(Qt::CTRL | Qt::Key_E)},
        {405, &UnitsMenu::OnDamageRail, "Damage rail line in current hex\nDamage Rail", QKeySequence()},
        {406, &UnitsMenu::OnDamageFerry, "Damage ferry in current hex\nDamage Ferry", QKeySequence()},
        {407, &UnitsMenu::OnAbandonBridge, "Abandon bridge\nAbandon Bridge", QKeySequence()},
    };
    for (const Row& row : rows) {
        // The handler is copied into the callback, because the table is local and gone by the time
        // a command runs.
        router.Add(row.id, [this, handler = row.handler]() { (this->*handler)(); });
        router.SetPrompt(row.id, row.prompt);
        // An empty key sequence means the command has no shortcut.
        if (!row.key.isEmpty())
            router.AddAccelerator(row.id, row.key);
    }
    router.AddUpdate(307, [this](qx::CommandUi& ui) { OnUpdateSaveMovementCosts(ui); });
    // Both ends belong to the range. Id 316, the artillery dialog, follows directly but is marked
    // by AddArtilleryCommands.
    router.MarkGameChanging(301, 315);
    router.MarkGameChanging(401, 407);
}

// For commands that leave the stack order alone, such as turning and mode changes. It redraws one
// hex and does not touch the selection.
void UnitsMenu::AfterHexCommand(const Selection& done) {
    TRACE_OP(2, "UnitsMenu::AfterHexCommand");
    Panel()->Output();
    View()->RedrawHex(done.x, done.y);
    ModemHexCommand(done.x, done.y);
}

// For demolition. It redraws the whole map instead of one hex, and the rail flag decides which
// message the peer gets.
void UnitsMenu::AfterHexDamage(const Selection& done, bool rail) {
    TRACE_OP(2, "UnitsMenu::AfterHexDamage");
    Panel()->Output();
    View()->RedrawAll();
    if (rail)
        ModemRailDamage(done.x, done.y);
    else
        ModemHexCommand(done.x, done.y);
    // The checks come after the peer has been told of the damage, so their results follow it in
    // order.
    CheckMines(done.units.data(), done.Count(), done.x, done.y);
    CheckTripFire(done.x, done.y, false);
}

// Uses just the hex of the finished command, not its positions. After a move to the top of the
// stack, for instance, position 3 may name a different unit, so the selection is refreshed instead
// of being set from the old list.
void UnitsMenu::AfterStackChange(const Selection& done) {
    TRACE_OP(2, "UnitsMenu::AfterStackChange");
    UpdateSelected();
    ModemHexState(done.x, done.y);
}

// For commands that leave the units in their places, so the same ones can be selected again by
// position.
void UnitsMenu::AfterUnitsKept(const Selection& done) {
    TRACE_OP(2, "UnitsMenu::AfterUnitsKept");
    // A copy, because the conversion works in place and the caller's selection is const. Positions
    // 1 and 3 become indexes 0 and 2.
    std::vector<int> indexes = done.units;
    ToZeroBasedIds(indexes.data(), done.Count());
    SelectUnits(done.x, done.y, indexes.data(), done.Count());
    ModemHexState(done.x, done.y);
}

void UnitsMenu::OnAbandonBridge() {
    TRACE_OP(1, "UnitsMenu::OnAbandonBridge");
    Selection done;
    if (!RunUnitCommand("Cannot abandon bridge while under Remote Control",
                        EngineCall(Engine(), &Move::AbandonBridgeCmd), done))
        return;
    AfterHexDamage(done, false);
}

// A dialog may have to open between the checks and the engine command, so ReadyUnits and Accepted
// are called separately here.
void UnitsMenu::OnBridgeOperations() {
    TRACE_OP(1, "UnitsMenu::OnBridgeOperations");
    const char* remote = "Cannot change bridge operations under Remote Control";
    Selection done;
    if (!ReadyUnits(remote, done))
        return;
    Control& engine = Engine();
    const DirectionSet directions =
        engine.BridgeDirectionsCmd(done.x, done.y, done.units.data(), done.Count());
    int direction = DirectionSet::None;
    // With no direction to choose from, the dialog is skipped and None is passed on, which leaves
    // the decision to BridgeBuildCmd.
    if (!directions.IsEmpty() && directions != DirectionSet::None) {
        BridgeBuildDialog dialog(directions, this);
        // Cancelling leaves the game as it was, since nothing but the list of directions has been
        // asked of the engine so far.
        if (dialog.DoModal() != IDOK)
            return;
        direction = dialog.Direction();
    }
    if (Accepted(engine.BridgeBuildCmd(done.x, done.y, done.units.data(), done.Count(), direction)))
        AfterUnitsKept(done);
}

// The new mode is shown and sent first; then come the mines, the enemy's trip fire and
// interdiction. Unlike the change of travel mode, trip fire is checked here in every case.
void UnitsMenu::OnChangeRailMode() {
    TRACE_OP(1, "UnitsMenu::OnChangeRailMode");
    Selection done;
    if (!RunUnitCommand(ModeRemote, EngineCall(Engine(), &Move::RailModeCmd), done))
        return;
    AfterHexCommand(done);
    CheckMines(done.units.data(), done.Count(), done.x, done.y);
    CheckTripFire(done.x, done.y, true);
    CheckInterdiction(done.x, done.y);
}

void UnitsMenu::OnChangeTravelMode() {
    TRACE_OP(1, "UnitsMenu::OnChangeTravelMode");
    Selection done;
    if (!RunUnitCommand(ModeRemote, EngineCall(Engine(), &Move::TravelModeCmd), done))
        return;
    AfterHexCommand(done);
    CheckMines(done.units.data(), done.Count(), done.x, done.y);
    // Trip fire is left out when all the units are able to leave travel mode; one that cannot is
    // enough to have it checked.
    if (!Engine().AllCanExitTravel(done.x, done.y, done.units.data(), done.Count()))
        CheckTripFire(done.x, done.y, true);
    CheckInterdiction(done.x, done.y);
}

void UnitsMenu::OnClearMinesOrRubble() {
    TRACE_OP(1, "UnitsMenu::OnClearMinesOrRubble");
    Selection done;
    if (RunUnitCommand(MinesRemote, EngineCall(Engine(), &Move::ClearObstaclesCmd), done))
        AfterStackChange(done);
}

// The peer combines the same units from the hex state it is sent.
void UnitsMenu::OnCombineBreakdown() {
    TRACE_OP(1, "UnitsMenu::OnCombineBreakdown");
    // Read at the start, before any message can appear and the key be released.
    const bool all = AltDown();
    Control& engine = Engine();
    Selection done;
    if (!RunUnitCommand(
            "Cannot Combine/Breakdown while under Remote Control",
            [&engine, all](const Selection& s) {
                return engine.CombineCmd(s.x, s.y, s.units.data(), s.Count(), all);
            },
            done))
        return;
    // Combining or breaking down changes the stack, so only the first of the old positions is used
    // again: from positions 2 and 3, index 1 is selected. With an empty selection there is no
    // front element to read.
    if (done.Count() > 0) {
        const int first = done.units.front() - 1;
        SelectUnits(done.x, done.y, &first, 1);
    } else {
        UpdateSelected();
    }
    ModemHexState(done.x, done.y);
}

// Asks for the direction first and for the units afterwards, so the selection handed to the engine
// is the one in force once the dialog has closed.
void UnitsMenu::OnDamageBridgeFerryOrATDitch() {
    TRACE_OP(1, "UnitsMenu::OnDamageBridgeFerryOrATDitch");
    // ReadyUnits tests this again further down, but without the test here the dialog would open
    // under remote control.
    if (!IsLocalControl()) {
        ErrorMessage(DamageRemote);
        return;
    }
    ClearMessage();
    Control& engine = Engine();
    const int x = View()->CurrentX();
    const int y = View()->CurrentY();
    // Spares the player a dialog when there is nothing at or beside the hex to damage.
    if (!HasDamageTarget(engine, x, y)) {
        ErrorMessage("No valid bridge or ferry or AT ditch exists adjacent to current Hot Spot hex");
        return;
    }
    BridgeDamageDialog dialog(engine, x, y, this);
    if (dialog.DoModal() != IDOK)
        return;
    const int direction = dialog.Direction();
    Selection done;
    if (!ReadyUnits(DamageRemote, done))
        return;
    bool attempted = false;
    // The text has two meanings, told apart by attempted. If that is true, it is the outcome of an
    // attempt; if false, it is a refusal, or empty when the command went through.
    const CharString text =
        engine.DamageX(done.x, done.y, done.units.data(), done.Count(), direction, attempted);
    if (attempted) {
        MessageBoxX(text.c_str(), "Damage Attempt", MB_OK);
        // This branch does not pass through Accepted, so the game has to be marked as modified
        // here.
        SetModified(true);
        AfterStackChange(done);
        return;
    }
    if (!Accepted(text))
        return;
    // Reached only when the command went through without an attempt to report. The map is redrawn
    // after the mine attack so that it shows the result.
    MineAttack(done.x, done.y, direction);
    View()->RedrawAll();
    AfterStackChange(done);
    CheckTripFire(done.x, done.y, false);
}

void UnitsMenu::OnDamageFerry() {
    TRACE_OP(1, "UnitsMenu::OnDamageFerry");
    Selection done;
    if (!RunUnitCommand(FerryRemote, EngineCall(Engine(), &Move::DamageFerryCmd), done))
        return;
    AfterHexDamage(done, false);
}

// Passes true for rail, so the peer gets ModemRailDamage in place of the general hex message.
void UnitsMenu::OnDamageRail() {
    TRACE_OP(1, "UnitsMenu::OnDamageRail");
    Selection done;
    if (!RunUnitCommand(RailRemote, EngineCall(Engine(), &Move::DamageRailCmd), done))
        return;
    AfterHexDamage(done, true);
}

void UnitsMenu::OnGoOnFoot() {
    TRACE_OP(1, "UnitsMenu::OnGoOnFoot");
    Selection done;
    if (RunUnitCommand("Cannot change to On-Foot while under Remote Control",
                       EngineCall(Engine(), &Move::OnFootCmd), done))
        AfterStackChange(done);
}

void UnitsMenu::OnLayMines() {
    TRACE_OP(1, "UnitsMenu::OnLayMines");
    Selection done;
    if (RunUnitCommand(MinesRemote, EngineCall(Engine(), &Move::LayMinesCmd), done))
        AfterStackChange(done);
}

void UnitsMenu::OnReconSpotting() {
    TRACE_OP(1, "UnitsMenu::OnReconSpotting");
    Control& engine = Engine();
    // Filled by the engine through the reference in the callback. The map and the peer both read
    // it before it is freed.
    HexPositions found;
    Selection done;
    const bool carried = RunUnitCommand(
        "Cannot perform Recon Spotting while under Remote Control",
        [&engine, &found](const Selection& s) {
            return engine.ReconSpotCmd(s.x, s.y, s.units.data(), s.Count(), found);
        },
        done);
    if (carried) {
        UpdateSelected();
        View()->RedrawHexList(found);
        ModemHexList(found);
    }
    // Stands outside the condition so that the list is released after a refusal as well.
    ListFreeAll(found);
}

void UnitsMenu::OnRemoveFromMap() {
    TRACE_OP(1, "UnitsMenu::OnRemoveFromMap");
    const char* remote = "May not remove units under Remote Control";
    // Tested before the question, so the player is not asked to confirm a removal that would then
    // be refused.
    if (!IsLocalControl()) {
        ErrorMessage(remote);
        return;
    }
    ClearMessage();
    ClearOld();
    if (MessageBoxX("OK to remove selected units from map?", "Remove Dialog", MB_ICONQUESTION | MB_YESNO) !=
        IDYES)
        return;
    // Filled after the answer, so the command works on the selection as it is once the question
    // has closed.
    Selection done;
    if (!RunUnitCommand(remote, EngineCall(Engine(), &Move::RemoveCmd), done))
        return;
    // The removed units no longer have positions, so the hex is made current anew instead of
    // selecting from the old list.
    SetCurrentHex(done.x, done.y);
    ModemHexState(done.x, done.y);
    ModemHexRecord(done.x, done.y);
}

void UnitsMenu::OnSaveMovementCosts() {
    TRACE_OP(1, "UnitsMenu::OnSaveMovementCosts");
    Selection done;
    // The units keep their places, so AfterUnitsKept can select them again.
    if (RunUnitCommand("Cannot buy bullet under Remote Control", EngineCall(Engine(), &Move::SaveCostsCmd),
                       done))
        AfterUnitsKept(done);
}

void UnitsMenu::OnToBottomOfStack() {
    TRACE_OP(1, "UnitsMenu::OnToBottomOfStack");
    Selection done;
    if (RunUnitCommand(ChangeRemote, EngineCall(Engine(), &Move::ToBottomCmd), done))
        AfterStackChange(done);
}

void UnitsMenu::OnToTopOfStack() {
    TRACE_OP(1, "UnitsMenu::OnToTopOfStack");
    Selection done;
    // Reorders the stack, so the old positions must not be used for selecting again.
    if (RunUnitCommand(ChangeRemote, EngineCall(Engine(), &Move::ToTopCmd), done))
        AfterStackChange(done);
}

void UnitsMenu::OnToggleDiggingIn() {
    TRACE_OP(1, "UnitsMenu::OnToggleDiggingIn");
    Selection done;
    if (!RunUnitCommand("Cannot toggle digging-in while under Remote Control",
                        EngineCall(Engine(), &Move::DigInCmd), done))
        return;
    // Runs only after success, with the positions the command was given.
    DigSound(done.x, done.y, done.units.data(), done.Count());
    AfterUnitsKept(done);
}

void UnitsMenu::OnTogglePatrolling() {
    TRACE_OP(1, "UnitsMenu::OnTogglePatrolling");
    Selection done;
    if (RunUnitCommand("Cannot toggle Patrolling while under Remote Control",
                       EngineCall(Engine(), &Move::PatrolCmd), done))
        AfterStackChange(done);
}

void UnitsMenu::OnTurnClockwise() {
    TRACE_OP(1, "UnitsMenu::OnTurnClockwise");
    Selection done;
    // Turning keeps the stack order, so redrawing the one hex is enough and the selection stands.
    if (RunUnitCommand(MoveRemote, EngineCall(Engine(), &Move::TurnClockwiseCmd), done))
        AfterHexCommand(done);
}

void UnitsMenu::OnTurnCounterclockwise() {
    TRACE_OP(1, "UnitsMenu::OnTurnCounterclockwise");
    Selection done;
    if (RunUnitCommand(MoveRemote, EngineCall(Engine(), &Move::TurnCounterclockwiseCmd), done))
        AfterHexCommand(done);
}

void UnitsMenu::OnUpdateSaveMovementCosts(qx::CommandUi& ui) {
    // The command is greyed out while manual defensive fire is switched on.
    ui.Enable((Engine().optionFlags & OptionManualDefensiveFire) == 0);
}

// Checks control and command before a handler goes on, and fills the selection from the hot spot.
// Callers must go by the result: under remote control the selection is left untouched, but when
// the units are not the player's it has already been filled.
bool UnitsMenu::ReadyUnits(const char* remoteText, Selection& selection) {
    TRACE_OP(2, "UnitsMenu::ReadyUnits");
    if (!IsLocalControl()) {
        ErrorMessage(remoteText);
        return false;
    }
    // Clears the old message only once control is certain, so that a message shown after this
    // point belongs to the present command.
    ClearMessage();
    selection = HotSpotSelection();
    if (!CanCommandUnits(selection.units.data(), selection.Count(), selection.x, selection.y)) {
        ErrorMessage("Units are not under your command");
        return false;
    }
    return true;
}
