#include "ArtDialog.h"
#include "Control.h"
#include "Draw.h"
#include "EventPump.h"
#include "HexInfo.h"
#include "Logging.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "UnitItem.h"
#include "UnitsMenu.h"
#include "WaitCursor.h"

#include <QKeySequence>

namespace {

constexpr int ArtilleryDialogId = 316;

// The counter of the unit in the hex's stack, with its 1-based position; none when it is not there.
Counter* FindInStack(Control& engine, HexPair hex, int unitId, int& position) {
    TRACE_OP(4, "FindInStack");
    position = 0;
    if (!engine.OnMap(hex.x, hex.y))
        return nullptr;
    for (ListNode<Counter>* node = engine.stacks(hex.x, hex.y).head; node; node = node->next) {
        // Nodes without a unit are counted too: in a stack of unit A, an empty node and unit B, B
        // gets position 3.
        ++position;
        if (node->value.unit && node->value.unit->id == unitId)
            return &node->value;
    }
    // A miss on the map leaves position at the stack's length, not at 0, so callers must test the
    // pointer and not the position.
    return nullptr;
}

// With manual defensive fire on, opening the dialog and resolving the plans are both tied to
// certain phases; with it off, neither is.
bool Phased(const Control& engine) {
    return (engine.optionFlags & OptionManualDefensiveFire) != 0;
}

// Goes by the stored hex and not by the CounterPlotted flag, so code that ends a plan has to reset
// both.
bool PlansTarget(const Counter& counter) {
    return counter.plotted.x != -1 && counter.plotted.y != -1;
}

bool SameHex(HexPair a, HexPair b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

void UnitsMenu::AddArtilleryCommands() {
    TRACE_OP(1, "UnitsMenu::AddArtilleryCommands");
    qx::CommandRouter& router = Commands();
    router.Add(ArtilleryDialogId, [this]() { OnArtilleryDialog(); });
    router.SetPrompt(ArtilleryDialogId, "Display Artillery Dialog (Ctrl+B)\nArtillery Dialog (Ctrl+B)");
    router.AddAccelerator(ArtilleryDialogId, QKeySequence(Qt::CTRL | Qt::Key_B));
    // The two arguments are the first and last id of a range, so a single command passes its id
    // twice.
    router.MarkGameChanging(ArtilleryDialogId, ArtilleryDialogId);
}

// Carries out the dialog's order for one unit. The engine calls take a list of 1-based positions
// and its length, so the address of position with a count of 1 stands for just this unit.
void UnitsMenu::ArtilleryFire(int unitId, HexPair unitHex, HexPair target) {
    TRACE_OP(1, "UnitsMenu::ArtilleryFire");
    if (qx::PumpBusy() || !artDialog_)
        return;
    ClearMessage();
    ClearOld();
    Control& engine = Engine();
    int position = 0;
    Counter* counter = FindInStack(engine, unitHex, unitId, position);
    if (!counter) {
        // The dialog's line is older than the stack: the unit has moved or is gone.
        artDialog_->Update();
        return;
    }
    if (!CanCommandUnits(&position, 1, unitHex.x, unitHex.y)) {
        ErrorMessage("Units are not under your command");
        return;
    }
    // Aiming again at the hex already plotted takes the plan back. A unit plotted at 12,7 and
    // ordered to fire at 12,7 skips the choice and the check below and goes straight to PlotFire,
    // which clears the plan.
    const bool withdrawal = IsWWI() && (counter->flags & CounterPlotted) && SameHex(target, counter->plotted);
    if (!withdrawal) {
        // Has to come before FireCmd, because it sets the specialWeapon that FireCmd is given.
        // False means the player cancelled the choice.
        if (!ChooseAltFire(&position, 1, unitHex.x, unitHex.y))
            return;
        const CharString refusal =
            engine.FireCmd(unitHex.x, unitHex.y, &position, 1, target.x, target.y, specialWeapon);
        if (refusal.Length() > 0) {
            ErrorMessage(refusal.c_str());
            return;
        }
    }
    // Here the order is only stored; the shot itself comes later from ResolvePlannedFire.
    if (IsWWI()) {
        PlotFire(*counter, position, unitHex, target);
        return;
    }
    // Pushed settings must be popped again, so no early return may be put between this call and
    // PopReportSettings.
    PushReportSettings(artDialog_, ContinuousMode(), ReportDelay());
    // SelectUnits takes zero-based indexes while FireAt takes 1-based positions: the third counter
    // is index 2 but position 3.
    int index = position - 1;
    SelectUnits(unitHex.x, unitHex.y, &index, 1);
    FireAt(&position, 1, unitHex.x, unitHex.y, target.x, target.y);
    PopReportSettings();
    artDialog_->Update();
}

// A second call does nothing while the dialog exists. The callbacks lead back into this window:
// choosing a line runs OnArtSelect, the find command runs OnArtFind.
void UnitsMenu::CreateArtDialog() {
    TRACE_OP(1, "UnitsMenu::CreateArtDialog");
    if (artDialog_)
        return;
    artDialog_ = new ArtDialog(this, Engine());
    artDialog_->SetSelectCallback(std::make_unique<ClassCallbackk<UnitsMenu>>(this, &UnitsMenu::OnArtSelect));
    artDialog_->SetFindCallback(std::make_unique<ClassCallbackk<UnitsMenu>>(this, &UnitsMenu::OnArtFind));
    artDialog_->SetIconStyle(View()->UnitIconsOn());
}

void UnitsMenu::DestroyArtDialog() {
    TRACE_OP(1, "UnitsMenu::DestroyArtDialog");
    if (!artDialog_)
        return;
    artDialog_->Close();
    delete artDialog_;
    // The reset lets the null tests in the other methods work and allows CreateArtDialog to build
    // a new dialog.
    artDialog_ = nullptr;
}

// A unit fires at its plotted hex while it may; in the Defensive Fire phase once. The plan goes whether
// or not it could fire: the enemy may have left the hex meanwhile, or Esc stopped the computer's fire.
void UnitsMenu::FirePlannedTargets(int x, int y) {
    TRACE_OP(4, "UnitsMenu::FirePlannedTargets");
    Control& engine = Engine();
    const HexPair hex{x, y};
    // Shots remove counters and reorder the stack: each planner is found again by its id.
    std::vector<int> planners;
    for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next) {
        if (node->value.unit && PlansTarget(node->value))
            planners.push_back(node->value.unit->id);
    }
    for (const int unitId : planners) {
        int position = 0;
        Counter* counter = FindInStack(engine, hex, unitId, position);
        if (!counter)
            continue;
        // The plans left when the computer's opening fire was stopped go unfired.
        const HexPair target = counter->plotted;
        if (!OpeningFireStopped())
            MoveToHex(target.x, target.y, true);
        // Each pass is one shot. The delay stands between shots, so a unit that fires twice waits
        // once inside this loop.
        for (int shot = 0; counter && engine.CanStillFire(*counter) && !(counter->flags & CounterDisrupted);
             ++shot) {
            if (shot > 0)
                WaitActionDelay();
            // Asked again because the stop may have come during the delay just above.
            if (OpeningFireStopped())
                break;
            // The firer's mark and movement before the shot, kept to see afterwards whether the
            // shot spent anything.
            const uint32_t fired = counter->flags & CounterFired;
            const int moved = counter->moved;
            FireAt(&position, 1, x, y, target.x, target.y);
            if (OpeningFireStopped() || engine.phase == DefensiveFirePhase)
                break;
            // Refreshes position as well as the pointer, so the next FireAt is given the unit's
            // present place in the stack.
            counter = FindInStack(engine, hex, unitId, position);
            // A shot that spends nothing could leave CanStillFire true for ever. With the same
            // fired mark, movement of 4 before and 4 after ends the plan, while 4 before and 8
            // after lets the loop go on.
            if (counter && (counter->flags & CounterFired) == fired && counter->moved == moved) {
                LOG_AT(LOG_ENGINE, false, WARNING, 0, "UnitsMenu::FirePlannedTargets",
                       "in %s(), unit %d at %d,%d changed nothing by its shot at %d,%d; its plan ends",
                       "UnitsMenu::FirePlannedTargets", unitId, x, y, target.x, target.y);
                break;
            }
        }
        // The loop can end right after a shot, when the old pointer may belong to a removed
        // counter, so the unit is looked up once more. Along with the plan, moved goes back to 0,
        // whatever the shots added to it.
        if ((counter = FindInStack(engine, hex, unitId, position))) {
            counter->flags &= ~CounterPlotted;
            counter->plotted = HexPair{};
            counter->moved = 0;
        }
        ModemHexCommand(x, y);
        Panel()->Output();
        if (!OpeningFireStopped())
            WaitActionDelay();
    }
}

void UnitsMenu::HideArtDialog() {
    TRACE_OP(4, "UnitsMenu::HideArtDialog");
    // Read before the dialog is hidden, since isVisible would answer false afterwards and the
    // repaint below would be lost.
    const bool shown = artDialog_ && artDialog_->isVisible();
    if (shown)
        artDialog_->ShowWindow(SW_HIDE);
    View()->SetArtilleryMode(false);
    // The panel's picture is unchanged: only a dialog that went away asks for it at once.
    if (shown)
        Panel()->repaint();
    View()->SetHighlight(ForcesDraw::HighlightNone);
}

// A line whose unit has left the hex does nothing here, whereas OnArtSelect then resets the view.
void UnitsMenu::OnArtFind() {
    TRACE_OP(1, "UnitsMenu::OnArtFind");
    const ArtEntry* entry = artDialog_ ? artDialog_->SelectedEntry() : nullptr;
    int position = 0;
    if (!entry || !FindInStack(Engine(), HexPair{entry->x, entry->y}, entry->unitId, position))
        return;
    MoveToHex(entry->x, entry->y, true);
    int index = position - 1;
    SelectUnits(entry->x, entry->y, &index, 1);
}

void UnitsMenu::OnArtilleryDialog() {
    TRACE_OP(1, "UnitsMenu::OnArtilleryDialog");
    ClearMessage();
    const Control& engine = Engine();
    const bool phased = Phased(engine);
    if (!IsLocalControl()) {
        ErrorMessage("Artillery dialog unavailable while under Remote Control");
        return;
    }
    // Must stand before the general phase test, which would let the Defensive Fire phase through.
    // In this game that phase is when ResolvePlannedFire shoots the plans, so plotting belongs to
    // the Offensive Fire phase.
    if (IsWWI() && phased && engine.phase != OffensiveFirePhase) {
        ErrorMessage("Artillery dialog only available in Offensive Fire phase");
        return;
    }
    if (phased && engine.phase != DefensiveFirePhase && engine.phase != OffensiveFirePhase) {
        ErrorMessage("Artillery dialog only available in fire phase");
        return;
    }
    // Refill comes after the other checks because it rebuilds the dialog's lines as well as
    // answering whether there are any.
    if (!artDialog_ || !artDialog_->Refill()) {
        ErrorMessage("No artillery units available");
        return;
    }
    Draw& view = *View();
    if (IsWWI()) {
        view.SetOverlayMode(Draw::OverlayMaximumRange);
        if (view.Highlight() != ForcesDraw::HighlightSpotters)
            view.SetHighlight(ForcesDraw::HighlightSpotters);
        ShowUnitRange();
    }
    Panel()->repaint();
    // Opening the dialog again keeps the mode it found the first time.
    if (!view.ArtilleryModeOn())
        SetMode(false);
    // Set after the test above, which needs the old value. OnArtSelect later uses it to know that
    // the mode must be restored.
    view.SetArtilleryMode(true);
}

// With a line whose unit is still in place, selects that unit. With no line or an outdated one,
// takes down the overlay, highlight and mode that OnArtilleryDialog set up.
void UnitsMenu::OnArtSelect() {
    TRACE_OP(1, "UnitsMenu::OnArtSelect");
    Control& engine = Engine();
    Draw& view = *View();
    const ArtEntry* entry = artDialog_ ? artDialog_->SelectedEntry() : nullptr;
    int position = 0;
    const Counter* counter =
        entry ? FindInStack(engine, HexPair{entry->x, entry->y}, entry->unitId, position) : nullptr;
    if (counter) {
        if (ShiftDown())
            MoveToHex(entry->x, entry->y, true);
        int index = position - 1;
        SelectUnits(entry->x, entry->y, &index, 1);
        if (!IsWWI())
            view.SetHighlightUnit(*counter, entry->x, entry->y);
        return;
    }
    UpdateSelected();
    if (IsWWI())
        view.SetOverlayMode(Draw::OverlayNone);
    view.SetHighlight(ForcesDraw::HighlightNone);
    // The guard pairs RestoreMode with the SetMode made on opening, so the mode is not restored a
    // second time.
    if (view.ArtilleryModeOn()) {
        view.SetArtilleryMode(false);
        RestoreMode();
    }
}

// Sets, moves or withdraws the plan of one unit. It uses the dialog without a test and relies on
// ArtilleryFire having made it.
void UnitsMenu::PlotFire(Counter& counter, int position, HexPair unitHex, HexPair target) {
    TRACE_OP(1, "UnitsMenu::PlotFire");
    Control& engine = Engine();
    const int side = counter.Side();
    // Taken before the counter changes, because the old target hex still has to be updated at the
    // end.
    const HexPair previous = (counter.flags & CounterPlotted) ? counter.plotted : HexPair{};
    if (SameHex(target, previous)) {
        counter.flags &= ~CounterPlotted;
        counter.plotted = HexPair{};
    } else {
        // The check turned nobody: the unit faces its target once the plan stands.
        engine.FaceTarget(unitHex.x, unitHex.y, &position, 1, target.x, target.y);
        // Moving a plan from 5,5 to 8,3 overwrites the stored hex, marks 8,3 here and leaves 5,5
        // to the block for the previous hex below.
        counter.flags |= CounterPlotted;
        counter.plotted = target;
        MarkHexFlag(target.x, target.y, side == 1);
        ModemHexState(target.x, target.y);
    }
    SetModified(true);
    ModemHexStateMarked(unitHex.x, unitHex.y);
    // Runs once the counter holds its new state. The map test keeps out the case in which there
    // was no earlier plan.
    if (engine.OnMap(previous.x, previous.y)) {
        MarkHex(previous.x, previous.y, side);
        ModemHexState(previous.x, previous.y);
    }
    artDialog_->Refill();
    artDialog_->List()->viewport()->update();
}

// Shoots the plans of the side whose turn it is, hex by hex, and then clears that side's plot
// marks. With manual defensive fire on, it does so only in the Defensive Fire phase.
void UnitsMenu::ResolvePlannedFire() {
    TRACE_OP(1, "UnitsMenu::ResolvePlannedFire");
    if (!IsWWI())
        return;
    Control& engine = Engine();
    // Elsewhere the commander's machine resolves the plans; the peer's would fire them a second time.
    if (!(IsLocalCommander() && IsLocalControl()) && !IsPbemComputerPhase())
        return;
    if (Phased(engine) && engine.phase != DefensiveFirePhase)
        return;
    const int side = engine.side;
    const bool byAI = engine.IsAIControlled(side);
    // The computer's fire gets its side's delay and can be stopped while it runs. Both settings
    // are undone after the loop in reverse order.
    if (byAI) {
        SetDelay(Delay(side));
        BeginOpeningFire();
    }
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            // Asked as each hex is reached, so the answer takes in what earlier shots did to the
            // map.
            if (engine.OccupyingSide(x, y) == side)
                FirePlannedTargets(x, y);
        }
    }
    if (byAI) {
        EndOpeningFire();
        RestoreDelay();
    }
    engine.ClearPlotMarks(side);
    View()->RedrawAll();
}

// A hidden dialog counts as having no selection, even if a line in it is still chosen.
const ArtEntry* UnitsMenu::SelectedArtEntry() const {
    return artDialog_ && artDialog_->isVisible() ? artDialog_->SelectedEntry() : nullptr;
}

void UnitsMenu::SetArtDialogIcons() {
    TRACE_OP(1, "UnitsMenu::SetArtDialogIcons");
    if (artDialog_)
        artDialog_->SetIconStyle(View()->UnitIconsOn());
}

void UnitsMenu::WaitActionDelay() {
    TRACE_OP(2, "UnitsMenu::WaitActionDelay");
    // The wait cursor lasts as long as this object, which is until the pause is over.
    WaitCursor wait;
    PauseWait(Delay(Engine().side));
}
