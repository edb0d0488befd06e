/*
 * Carries the player's movement commands to the engine, then shows the result and sends it to the
 * other players. MoveToward turns a direction into a neighbouring hex, and StepOrOrder steps there
 * or, with Alt held, issues an order; WalkOrOrder does the same for a farther hex by repeating
 * Step along a path. An order with nothing selected becomes a column move, in which MoveColumnTo
 * leads and FollowColumn brings up the stacks behind. The moves start from HotSpotSelection, which
 * reads the view and the panel anew. A refusal or a hazard found by CheckStoppage ends the rest of
 * a path.
 */
#include "UnitsMenu.h"

#include "CompoundItem.h"
#include "Control.h"
#include "Draw.h"
#include "EventPump.h"
#include "HexInfo.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "OrderDialog.h"
#include "PlatformTypes.h"
#include "SelectionDialog.h"
#include "UnitItem.h"

#include <QCursor>
#include <QKeySequence>
#include <algorithm>

namespace {

constexpr const char* NotYours = "Units are not under your command";
constexpr const char* RemoteMove = "Cannot move units while under Remote Control";
constexpr const char* NoPath = "There is no direct path to specified hex";
// ShowDemolition searches the pending engine text for these two phrases, so their wording must
// match what is stored in qx::_demodesc.
constexpr const char* Triggered = "Demolition Triggered";
constexpr const char* NotTriggered = "Demolition not Triggered";

bool SameHex(const HexPair& hex, int x, int y) {
    return hex.x == x && hex.y == y;
}

} // namespace

UnitsMenu::UnitsMenu(WindowServices services) : PhaseMenu(std::move(services)) {
    AddMoveCommands();
    AddStateCommands();
    AddFireCommands();
    AddArtilleryCommands();
    AddAirCommands();
}

UnitsMenu::~UnitsMenu() = default;

// Registers the movement commands with the router: the six directions from one table, then the
// moves inside a stack, the selection dialog and undo. All of them are marked as game-changing.
void UnitsMenu::AddMoveCommands() {
    TRACE_OP(1, "UnitsMenu::AddMoveCommands");
    qx::CommandRouter& router = Commands();
    // The digits follow the numeric keypad: 7, 8 and 9 lead up, 1, 2 and 3 lead down. There is no
    // sideways step, so 4 and 6 have no row.
    const struct {
        int id;
        Qt::Key key;
        void (UnitsMenu::*handler)();
        const char* name;
    } steps[] = {{1801, Qt::Key_1, &UnitsMenu::OnMoveDownLeft, "Move Down Left"},
                 {1802, Qt::Key_2, &UnitsMenu::OnMoveDown, "Move Down"},
                 {1803, Qt::Key_3, &UnitsMenu::OnMoveDownRight, "Move Down Right"},
                 {1804, Qt::Key_7, &UnitsMenu::OnMoveUpLeft, "Move Up Left"},
                 {1805, Qt::Key_8, &UnitsMenu::OnMoveUp, "Move Up"},
                 {1806, Qt::Key_9, &UnitsMenu::OnMoveUpRight, "Move Up Right"}};
    // The keys without a menu entry are named by what they do and the key, as a refusal names them.
    for (const auto& step : steps) {
        // KeypadModifier ties the shortcut to the keypad digit, not to the one in the top row of
        // the keyboard.
        const QKeySequence key(Qt::KeypadModifier | step.key);
        // The handler is copied into the lambda, because the table is a local that is gone when
        // the command runs.
        router.Add(step.id, [this, handler = step.handler]() { (this->*handler)(); });
        router.AddAccelerator(step.id, key);
        NameCommand(step.id, QString("%1 (%2)").arg(step.name, key.toString(QKeySequence::NativeText)));
    }
    // Moves inside a stack stay without a key: To Top and To Bottom of the Command menu serve the player.
    router.Add(1807, [this]() { OnMoveForward(); });
    router.Add(1808, [this]() { OnMoveBackward(); });
    router.Add(1826, [this]() { OnSelectionDialog(); });
    router.AddAccelerator(1826, QKeySequence(Qt::Key_Space));
    NameCommand(1826, "Selection Dialog (Space)");
    router.Add(320, [this]() { OnUndoLastMovement(); });
    router.SetPrompt(320, "Undo last movement (Ctrl+U)\nUndo Move (Ctrl+U)");
    router.AddAccelerator(320, QKeySequence(Qt::CTRL | Qt::Key_U));
    // One range takes in the six directions and both stack moves; a command on its own is given as
    // both ends of its range.
    router.MarkGameChanging(1801, 1808);
    router.MarkGameChanging(1826, 1826);
    router.MarkGameChanging(320, 320);
}

bool UnitsMenu::CheckStoppage(const int* units, int count, int x, int y) {
    TRACE_OP(4, "UnitsMenu::CheckStoppage");
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "UnitsMenu::CheckStoppage", "in %s(), _demolition hex %d,%d",
               "UnitsMenu::CheckStoppage", qx::_demolition.x, qx::_demolition.y);
    // Every check runs, also after one has fired: each leaves its own consequences.
    bool stopped = CheckMines(units, count, x, y);
    // The call stands to the left of ||, here and below, so that a true value of stopped cannot
    // short-circuit it away.
    stopped = CheckTripFire(x, y, true) || stopped;
    stopped = CheckInterdiction(x, y) || stopped;
    stopped = CheckDisruption(units, count, x, y) || stopped;
    stopped = CheckWired(x, y) || stopped;
    return stopped;
}

void UnitsMenu::ClearDisplay() {
    TRACE_OP(4, "UnitsMenu::ClearDisplay");
    PhaseMenu::ClearDisplay();
    HideArtDialog();
    View()->SetArtilleryMode(false);
    Panel()->DrawAll();
    View()->SetHighlight(ForcesDraw::HighlightNone);
}

// Takes down in the reverse order of MakeDialogs: the artillery dialog, made last, goes first.
void UnitsMenu::DeleteDialogs() {
    DestroyArtDialog();
    PhaseMenu::DeleteDialogs();
}

// The stacks behind the leading one follow it hex by hex; each hex a stack enters is sent whole. However
// the column ends, the hex its last stack left is sent too, and so is the hex a refused stack was to
// enter, which the stack before it left: without them the other players keep those units twice.
bool UnitsMenu::FollowColumn(std::vector<int>& units) {
    TRACE_OP(4, "UnitsMenu::FollowColumn");
    Control& engine = Engine();
    bool stopped = false;
    for (;;) {
        HexPair next;
        HexPair entered;
        // A text is a refusal, and next.x of -1 ends the column without one. In the other cases
        // entered is the hex just reached, and units names the stack to be checked there.
        const CharString step = engine.NextColumnStep(next, entered, units);
        if (step.Length() > 0)
            ShowMessage(step.c_str());
        if (step.Length() > 0 || next.x == -1) {
            // The source hex is sent after the loop in each case, so it is left out here to avoid
            // sending it twice. With entered at (5, 7) and the source at (5, 6) both go out; with
            // both at (5, 6) one message does.
            if (!SameHex(entered, engine.columnSource.x, engine.columnSource.y))
                SendColumnHex(entered);
            break;
        }
        RedrawArea(entered.x, entered.y);
        ModemHexState(entered.x, entered.y);
        // A hazard that stops one following stack also holds back those behind it, since no
        // further step is asked for.
        if (CheckStoppage(units.data(), static_cast<int>(units.size()), entered.x, entered.y)) {
            stopped = true;
            break;
        }
    }
    // Each way out of the loop is a break, so this line is reached after a refusal, a normal end
    // and a hazard alike. A return inside the loop would skip it.
    SendColumnHex(engine.columnSource);
    return !stopped;
}

// The panel keeps the ids of the units it selected: after a unit of the stack was eliminated or the
// stack reordered, its positions would name other units.
UnitsMenu::Selection UnitsMenu::HotSpotSelection() const {
    // With nothing selected, units stays empty but x and y still name the hot spot; MoveColumn
    // relies on that.
    TRACE_OP(4, "UnitsMenu::HotSpotSelection");
    Selection selection;
    selection.x = View()->CurrentX();
    selection.y = View()->CurrentY();
    const std::vector<int> ids = Panel()->SelectedIds();
    // Positions count from 1, and the walk ends at the first one without a counter. The result
    // follows the stack, not the panel: selected ids 12 and 30 in a stack of 30, 7, 12 give
    // positions 1 and 3.
    for (int position = 1; const Counter* counter = StackCounter(selection.x, selection.y, position);
         ++position)
        if (counter->unit && std::find(ids.begin(), ids.end(), counter->unit->id) != ids.end())
            selection.units.push_back(position);
    // The surplus is cut from the end, so the units with the lowest positions are kept.
    if (selection.units.size() > static_cast<size_t>(HexInfo::MaxSelected))
        selection.units.resize(HexInfo::MaxSelected);
    return selection;
}

// Orders the formation of the selected units to (x, y) and passes the order down to its
// subordinates. With no units selected it becomes a column move.
void UnitsMenu::IssueOrder(int x, int y) {
    TRACE_OP(1, "UnitsMenu::IssueOrder");
    ClearMessage();
    ClearOld();
    const Selection selection = HotSpotSelection();
    if (selection.units.empty()) {
        MoveColumn();
        return;
    }
    Control& engine = Engine();
    if (engine.OccupyingSide(selection.x, selection.y) != engine.side) {
        ErrorMessage("Cannot issue A/I orders for units from other side");
        return;
    }
    // The first selected unit alone decides which formation gets the order.
    const Counter* first = StackCounter(selection.x, selection.y, selection.units.front());
    if (!first || !first->unit)
        return;
    Item* formation = first->unit;
    // Climbs to the nearest level that has an HQ, starting with the unit itself. If neither the
    // unit nor its parent has one but the grandparent does, the grandparent is ordered. If no
    // level has one, the climb ends at the topmost item.
    while (formation->parent && !formation->HasHQ())
        formation = formation->parent;
    if (!CanCommandUnit(formation)) {
        ErrorMessage(NotYours);
        return;
    }
    // Read once, so that all subordinates get the same flag even if the key is released meanwhile.
    // The formation's own order is given with true whatever this says.
    const bool shift = ShiftDown();
    engine.AddOrder(formation, x, y, true);
    ModemOrder(formation, x, y, 1);
    // Just an item that is no unit may be cast to CompoundItem and has children to walk.
    if (!formation->IsUnit()) {
        for (ListNode<Item*>* node = static_cast<CompoundItem*>(formation)->children.head; node;
             node = node->next)
            if (node->value->HasHQ() && CanCommandUnit(node->value))
                IssueSubordinateOrders(*node->value, x, y, shift);
    }
    // The orders window may not exist, in which case there is nothing to refresh.
    if (Orders())
        Orders()->Refresh(&engine);
    DisplayUnit(formation);
    View()->SetShowAIOrders(true);
    SetModified(true);
}

// Gives the order to this formation, then calls itself for the children. A child without an HQ, or
// one the player may not command, is skipped together with everything below it.
void UnitsMenu::IssueSubordinateOrders(const Item& formation, int x, int y, bool flag) {
    TRACE_OP(2, "UnitsMenu::IssueSubordinateOrders");
    Item& ordered = const_cast<Item&>(formation);
    Engine().AddOrder(&ordered, x, y, flag);
    ModemOrder(&ordered, x, y, flag ? 1 : 0);
    if (formation.IsUnit())
        return;
    for (ListNode<Item*>* node = static_cast<CompoundItem&>(ordered).children.head; node; node = node->next)
        if (node->value->HasHQ() && CanCommandUnit(node->value))
            IssueSubordinateOrders(*node->value, x, y, flag);
}

void UnitsMenu::MakeDialogs() {
    PhaseMenu::MakeDialogs();
    CreateArtDialog();
}

// Finds a path from the hot spot to the view's target hex and takes the column along it, one
// MoveColumnTo for each hex. A hop that returns false ends the move where it stands.
void UnitsMenu::MoveColumn() {
    TRACE_OP(1, "UnitsMenu::MoveColumn");
    ClearMessage();
    ClearOld();
    const Selection from = HotSpotSelection();
    if (!CanCommandUnits(from.units.data(), from.Count(), from.x, from.y)) {
        ErrorMessage(NotYours);
        return;
    }
    // An empty selection is accepted from the local commander; other players must have selected
    // units.
    if (from.units.empty() && !IsLocalCommander()) {
        ErrorMessage("No units have been selected to move");
        return;
    }
    const int toX = View()->TargetX();
    const int toY = View()->TargetY();
    HexPositions path;
    const std::vector<PathHex>& reachable = ReachableTable();
    // The reachable table is used if it is on display and its first entry is the column's own
    // start. A table built from another hex would lead the path from the wrong place.
    if (View()->Overlay() == Draw::OverlayReachable && !reachable.empty() && reachable.front().x == from.x &&
        reachable.front().y == from.y)
        PathTo(path, from.x, from.y, toX, toY);
    else
        Engine().LegacyFastPath(from.x, from.y, toX, toY, from.units.data(), from.units.empty() ? 0 : 1, path,
                                false, true);
    if (!path.head) {
        ErrorMessage(NoPath);
        return;
    }
    for (const ListNode<HexPair>* node = path.head; node; node = node->next) {
        // The path may contain the starting hex, which is no move.
        if (SameHex(node->value, from.x, from.y))
            continue;
        if (!MoveColumnTo(node->value.x, node->value.y))
            break;
    }
    // Also reached after a break, since the list's nodes must be freed by hand. The return for a
    // missing path has an empty list and nothing to free.
    ListFreeAll(path);
}

// The leading stack's hop; the stacks behind it follow (FollowColumn).
bool UnitsMenu::MoveColumnTo(int x, int y) {
    TRACE_OP(4, "UnitsMenu::MoveColumnTo");
    ClearMessage();
    // Read again for each hop, because the hop before it made its target the current hex.
    const Selection from = HotSpotSelection();
    if (!CanCommandUnits(from.units.data(), from.Count(), from.x, from.y)) {
        ErrorMessage(NotYours);
        return false;
    }
    Control& engine = Engine();
    // Cleared before the engine acts, so that a demolition found pending afterwards belongs to
    // this hop.
    ClearHexMessage(true);
    // The engine works on a copy, which leaves the selection in from as it was. The count below is
    // taken from this copy after the call.
    std::vector<int> units = from.units;
    const CharString text = engine.BeginColumn(from.x, from.y, x, y, units);
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "UnitsMenu::MoveColumnTo",
               "in %s(), _demolition hex %d,%d, message %s", "UnitsMenu::MoveColumnTo", qx::_demolition.x,
               qx::_demolition.y, text.c_str());
    if (text.Length() > 0) {
        RedrawArea(from.x, from.y);
        RefusedWithDemolition(x, y);
        ErrorMessage(text.c_str());
        return false;
    }
    ShowDemolition(x, y);
    const int count = static_cast<int>(units.size());
    if (!CanCommandUnits(units.data(), count, x, y)) {
        ErrorMessage(NotYours);
        return false;
    }
    MovementSoundAt(x, y, units.data(), count);
    ModemStep(x, y, units.data(), count);
    SetModified(true);
    SetCurrentHex(x, y);
    RedrawArea(from.x, from.y);
    RedrawArea(x, y);
    ModemMove(from.x, from.y, x, y);
    // A hazard that meets the leading stack also keeps the stacks behind it from following.
    if (CheckStoppage(units.data(), count, x, y))
        return false;
    return FollowColumn(units);
}

// Leaves the checks and refusals to RunUnitCommand and supplies just the engine call, which
// differs by direction. The hex is redrawn and sent only when the command was carried out.
void UnitsMenu::MoveInStack(bool forward) {
    TRACE_OP(1, "UnitsMenu::MoveInStack");
    Control& engine = Engine();
    Selection done;
    const bool carried = RunUnitCommand(
        RemoteMove,
        [&engine, forward](const Selection& on) {
            return forward ? engine.MoveForwardCmd(on.x, on.y, on.units.data(), on.Count())
                           : engine.MoveBackwardCmd(on.x, on.y, on.units.data(), on.Count());
        },
        done);
    if (!carried)
        return;
    View()->RedrawHex(done.x, done.y);
    ModemHexCommand(done.x, done.y);
}

void UnitsMenu::MoveToward(int direction) {
    TRACE_OP(1, "UnitsMenu::MoveToward");
    // Adjacent fills these in; when it returns false they are not used.
    int x = 0;
    int y = 0;
    if (Engine().Adjacent(direction, View()->CurrentX(), View()->CurrentY(), x, y))
        StepOrOrder(x, y);
}

void UnitsMenu::OnMoveBackward() {
    MoveInStack(false);
}

void UnitsMenu::OnMoveDown() {
    MoveToward(DirectionSet::Down);
}

void UnitsMenu::OnMoveDownLeft() {
    MoveToward(DirectionSet::DownLeft);
}

void UnitsMenu::OnMoveDownRight() {
    MoveToward(DirectionSet::DownRight);
}

void UnitsMenu::OnMoveForward() {
    MoveInStack(true);
}

void UnitsMenu::OnMoveUp() {
    MoveToward(DirectionSet::Up);
}

void UnitsMenu::OnMoveUpLeft() {
    MoveToward(DirectionSet::UpLeft);
}

void UnitsMenu::OnMoveUpRight() {
    MoveToward(DirectionSet::UpRight);
}

void UnitsMenu::OnSelectionDialog() {
    TRACE_OP(1, "UnitsMenu::OnSelectionDialog");
    if (!IsLocalControl()) {
        ErrorMessage("Selection Dialog is not available under Remote Control");
        return;
    }
    const Selection selection = HotSpotSelection();
    Control& engine = Engine();
    if (!engine.OnMap(selection.x, selection.y) || !engine.ForcesInHex(selection.x, selection.y)) {
        ErrorMessage("Hex is empty or contains unknown units");
        return;
    }
    std::vector<int> lines = selection.units;
    ToZeroBasedIds(lines.data(), static_cast<int>(lines.size()));
    SelectionDialog dialog(this, engine, selection.x, selection.y, lines, QCursor::pos());
    dialog.SetIconStyle(View()->UnitIconsOn());
    // Leaving the dialog without OK keeps the present selection and highlight.
    if (dialog.DoModal() != IDOK)
        return;
    const std::vector<int>& chosen = dialog.Chosen();
    SelectUnits(selection.x, selection.y, chosen.data(), static_cast<int>(chosen.size()));
    HighlightSelectedOrganization();
}

// Takes back the recorded moves. The refusals all come before the engine is touched, so a refused
// undo leaves the record as it was.
void UnitsMenu::OnUndoLastMovement() {
    TRACE_OP(1, "UnitsMenu::OnUndoLastMovement");
    if (!IsLocalControl()) {
        ErrorMessage(RemoteMove);
        return;
    }
    Control& engine = Engine();
    if (engine.IsAIFogOfWar(OtherSide(engine.side))) {
        ErrorMessage("No movement undo when FOW is in effect");
        return;
    }
    if (PlayMode() != NoMode) {
        ErrorMessage("No movement undo when using modems");
        return;
    }
    HexPositions hexes;
    // The affected hexes must be fetched before ClearUndo drops the record, because the redraw
    // below still needs them.
    engine.UndoHexes(hexes);
    engine.UndoMoves();
    engine.ClearUndo();
    View()->RedrawHexList(hexes);
    ListFreeAll(hexes);
    // The hot spot stays in place but is set again, as the undo may have changed the units in it.
    SetCurrentHex(View()->CurrentX(), View()->CurrentY());
}

bool UnitsMenu::RunUnitCommand(const char* remoteText, const EngineCommand& command, Selection& done) {
    TRACE_OP(1, "UnitsMenu::RunUnitCommand");
    if (!IsLocalControl()) {
        ErrorMessage(remoteText);
        return false;
    }
    ClearMessage();
    // Filled in before the checks below, so after a false return it may name units on which
    // nothing was done. Callers should read it only after true.
    done = HotSpotSelection();
    if (!CanCommandUnits(done.units.data(), done.Count(), done.x, done.y)) {
        ErrorMessage(NotYours);
        return false;
    }
    const CharString refusal = command(done);
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return false;
    }
    SetModified(true);
    return true;
}

void UnitsMenu::RefusedWithDemolition(int x, int y) {
    TRACE_OP(4, "UnitsMenu::RefusedWithDemolition");
    // Copied first because ShowDemolition clears the pending demolition, and its hex is needed for
    // the message. It need not be (x, y), the hex the units were refused.
    const HexPoint at = qx::_demolition;
    if (!ShowDemolition(x, y))
        return;
    SetModified(true);
    ModemHexState(at.x, at.y);
}

void UnitsMenu::SendColumnHex(HexPair hex) {
    View()->RedrawHex(hex.x, hex.y);
    ModemHexState(hex.x, hex.y);
}

bool UnitsMenu::ShowDemolition(int x, int y) {
    TRACE_OP(4, "UnitsMenu::ShowDemolition");
    Control& engine = Engine();
    // Hex and text are both copied out before ClearHexMessage, so the message is forgotten even
    // when nothing is shown.
    const HexPoint at = qx::_demolition;
    const std::string pending = qx::_demodesc;
    ClearHexMessage(true);
    // A hex off the map means that no demolition is pending.
    if (!engine.OnMap(at.x, at.y))
        return false;
    // The phrase may stand anywhere in the text. "Demolition not Triggered" does not contain
    // "Demolition Triggered", so the first test cannot mistake one for the other.
    const char* phrase = pending.find(Triggered) != std::string::npos      ? Triggered
                         : pending.find(NotTriggered) != std::string::npos ? NotTriggered
                                                                           : nullptr;
    if (!phrase)
        return false;
    View()->SetMessage(phrase, at.x, at.y);
    // The sound goes with each triggered demolition, while the explosion needs the 3D view and a
    // hex whose units are known.
    if (std::string(phrase) == Triggered) {
        MineSound();
        if (View()->Is3D() && engine.OnMap(x, y) && engine.HexUnitsKnown(x, y))
            View()->AnimateExplosion(engine.side, x, y, DirectionSet::None);
    }
    // True for either phrase, so callers also treat a demolition that did not go off as one to
    // report.
    return true;
}

// A step the engine refused may still have set off a wired bridge: the blast stays, and the peer hears
// of the hex.
bool UnitsMenu::Step(int x, int y) {
    TRACE_OP(4, "UnitsMenu::Step");
    ClearMessage();
    Selection from = HotSpotSelection();
    if (!CanCommandUnits(from.units.data(), from.Count(), from.x, from.y)) {
        ErrorMessage(NotYours);
        return false;
    }
    ClearHexMessage(true);
    const CharString text = Engine().MoveUnits(from.x, from.y, x, y, from.units.data(), from.Count());
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "UnitsMenu::Step", "in %s(), _demolition hex %d,%d, message %s",
               "UnitsMenu::Step", qx::_demolition.x, qx::_demolition.y, text.c_str());
    if (text.Length() > 0) {
        RedrawArea(from.x, from.y);
        RefusedWithDemolition(x, y);
        ErrorMessage(text.c_str());
        return false;
    }
    ShowDemolition(x, y);
    SetModified(true);
    MovementSoundAt(x, y, from.units.data(), from.Count());
    // Converted in a copy, because the sound, the step message and the hazard check still need the
    // positions counted from 1.
    std::vector<int> lines = from.units;
    ToZeroBasedIds(lines.data(), from.Count());
    // Selecting the units in their new hex lets the next Step of a walk pick up the same units
    // from there.
    SelectUnits(x, y, lines.data(), from.Count());
    RedrawArea(from.x, from.y);
    RedrawArea(x, y);
    ModemMove(from.x, from.y, x, y);
    ModemStep(x, y, from.units.data(), from.Count());
    // True means that the units arrived and nothing interrupted them, so Walk may go on.
    return !CheckStoppage(from.units.data(), from.Count(), x, y);
}

void UnitsMenu::StepOrOrder(int x, int y) {
    TRACE_OP(1, "UnitsMenu::StepOrOrder");
    // Input that comes while the event pump is busy is dropped without a message.
    if (qx::PumpBusy())
        return;
    if (!IsLocalControl()) {
        ErrorMessage(RemoteMove);
        return;
    }
    if (AltDown())
        IssueOrder(x, y);
    else
        Step(x, y);
}

void UnitsMenu::ToggleIcons() {
    PhaseMenu::ToggleIcons();
    SetArtDialogIcons();
}

// Moves the selected units along a path by repeated Step calls, until the path ends or a step is
// refused or interrupted.
void UnitsMenu::Walk(int x, int y) {
    TRACE_OP(1, "UnitsMenu::Walk");
    ClearMessage();
    ClearOld();
    const Selection from = HotSpotSelection();
    if (!CanCommandUnits(from.units.data(), from.Count(), from.x, from.y)) {
        ErrorMessage(NotYours);
        return;
    }
    HexPositions path;
    if (View()->Overlay() == Draw::OverlayReachable)
        PathTo(path, from.x, from.y, x, y);
    else
        Engine().FastPath(from.x, from.y, x, y, from.units.data(), from.Count(), path, false, true);
    if (!path.head) {
        ErrorMessage(NoPath);
        return;
    }
    // Each step changes the selection, and the reactions to that are held off until the walk is
    // over. The loop is left by break, not return, so that they are switched on again however it
    // ends.
    selectionReactions = false;
    for (const ListNode<HexPair>* node = path.head; node; node = node->next) {
        if (SameHex(node->value, from.x, from.y))
            continue;
        if (!Step(node->value.x, node->value.y))
            break;
    }
    selectionReactions = true;
    ListFreeAll(path);
    // The units have moved, so an overlay on display is shown anew once the reactions are back on.
    if (View()->Overlay() != Draw::OverlayNone)
        ShowOverlay();
}

// Has the same guards as StepOrOrder, but without Alt the units walk a whole path instead of one
// hop.
void UnitsMenu::WalkOrOrder(int x, int y) {
    TRACE_OP(1, "UnitsMenu::WalkOrOrder");
    if (qx::PumpBusy())
        return;
    if (!IsLocalControl()) {
        ErrorMessage(RemoteMove);
        return;
    }
    if (AltDown())
        IssueOrder(x, y);
    else
        Walk(x, y);
}
