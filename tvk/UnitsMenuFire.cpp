// Direct fire of the selected units of the hot spot, the choice of the kind of fire and of the target
// unit, single and repeated shots with their effects, report and messages, and the special weapons.
#include "AltFireDialog.h"
#include "Control.h"
#include "Draw.h"
#include "EventPump.h"
#include "HexTargetDialog.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "Random.h"
#include "ReportText.h"
#include "TargetDialog.h"
#include "UnitItem.h"
#include "UnitsMenu.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int UseChemicalNuclearWeapon = 317;
constexpr int UseAlternateFire = 319;

// One engine report serves both sides. FireOnce sends the version with own false to the peer and
// shows the one with own true here.
CharString Filtered(const CharString& report, bool own) {
    TRACE_OP(2, "Filtered");
    CharString out;
    FilterReportText(out, report.c_str(), own);
    return out;
}

// The unit at each listed position; none where the position holds no counter.
std::vector<const UnitItem*> ListedUnits(const Control& engine, int x, int y, const int* positions,
                                         int count) {
    // Keeps a null entry for a position without a counter, so two lists taken at different times
    // can be compared place by place.
    TRACE_OP(4, "ListedUnits");
    std::vector<const UnitItem*> units;
    for (int i = 0; i < count; ++i) {
        const Counter* counter = engine.CounterAt(x, y, positions[i]);
        units.push_back(counter ? counter->unit : nullptr);
    }
    return units;
}

// What a shot spends of each listed unit: its fired mark and its movement.
std::vector<std::pair<bool, int>> Spent(const Control& engine, int x, int y, const int* positions,
                                        int count) {
    TRACE_OP(4, "Spent");
    std::vector<std::pair<bool, int>> spent;
    for (int i = 0; i < count; ++i) {
        const Counter* counter = engine.CounterAt(x, y, positions[i]);
        // An empty position counts as not fired and with no movement spent, which keeps the pairs
        // in step with the positions.
        spent.emplace_back(counter && (counter->flags & CounterFired) != 0, counter ? counter->moved : 0);
    }
    return spent;
}

// The first listed unit that is not a headquarters, else the first listed one.
int ShowingFirer(const Control& engine, int x, int y, const int* positions, int count) {
    TRACE_OP(2, "ShowingFirer");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = engine.CounterAt(x, y, positions[i]);
        if (counter && counter->unit && !counter->unit->IsHQ())
            return positions[i];
    }
    // Positions start at 1, so 0 stands for no firer when the list is empty.
    return count > 0 ? positions[0] : 0;
}

// The First World War's own refusals of direct fire; empty when none applies.
const char* EraRefusal(Control& engine, int x, int y, const int* positions, int count, int tx, int ty) {
    // One offending unit refuses the fire of the whole group, and the first one found in list
    // order decides the text.
    TRACE_OP(2, "EraRefusal");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = engine.CounterAt(x, y, positions[i]);
        if (!counter || !counter->unit)
            continue;
        if (counter->unit->type == TypeSG)
            return "Siege Gun units cannot fire direct";
        if (counter->flags & CounterPlotted)
            return "Units with plotted fire cannot fire direct";
        // Sight is tested just for units with indirect fire; for the others the question is left
        // to FireCmd.
        if ((counter->unit->flags & UnitIndirectFire) && !engine.HasLOS(x, y, tx, ty)) {
            // The sight test may leave a blocking hex behind. It is dropped because this refusal
            // tells the player to plot the fire, not what stood in the way.
            Sight::ResetBlockingHex();
            return "Indirect fire must be plotted using Artillery Dialog";
        }
    }
    // An empty string and not null, because DirectFire looks at the first character.
    return "";
}

} // namespace

void UnitsMenu::AddFireCommands() {
    TRACE_OP(1, "UnitsMenu::AddFireCommands");
    qx::CommandRouter& router = Commands();
    router.Add(UseChemicalNuclearWeapon, [this]() { OnUseChemicalNuclearWeapon(); });
    router.SetPrompt(UseChemicalNuclearWeapon, "Use chemical or nuclear weapon\nUse Chemical\\Nuke");
    router.Add(UseAlternateFire, [this]() { OnUseAlternateFire(); });
    router.AddUpdate(UseAlternateFire, [this](qx::CommandUi& ui) { OnUpdateUseAlternateFire(ui); });
    router.SetPrompt(UseAlternateFire, "Prompt for alternative fire\nUse Alt Fire");
    // The two ids are not neighbours, so each is marked as a range of its own.
    router.MarkGameChanging(UseChemicalNuclearWeapon, UseChemicalNuclearWeapon);
    router.MarkGameChanging(UseAlternateFire, UseAlternateFire);
}

// Settles specialWeapon for the coming fire, so it has to run before FireCmd and FireAt, which
// depend on it. It returns true without asking when the prompt is switched off or no listed unit
// has indirect fire. A cancelled dialog returns false and leaves FireNormal set.
bool UnitsMenu::ChooseAltFire(const int* positions, int count, int x, int y) {
    TRACE_OP(1, "UnitsMenu::ChooseAltFire");
    // Drops the kind chosen for an earlier shot, which would otherwise carry over when no dialog
    // is shown.
    specialWeapon = FireNormal;
    if (!alternateFire_ || !Engine().AnyIndirect(x, y, positions, count))
        return true;
    AltFireDialog dialog(this, Engine(), x, y, std::vector<int>(positions, positions + count));
    if (dialog.DoModal() != IDOK)
        return false;
    specialWeapon = dialog.Kind();
    return true;
}

// Returns a 1-based position in the target stack, or 0 when the player cancels. Artillery firing
// direct at a spotted hex may choose its target; other fire draws one at random. With 3 counters
// and a draw of 0.5, the floor of 1.5 is 1, which gives position 2.
int UnitsMenu::ChooseTargetUnit(const int* positions, int count, int x, int y, int tx, int ty) {
    TRACE_OP(4, "UnitsMenu::ChooseTargetUnit");
    Control& engine = Engine();
    if (engine.SpottedState(tx, ty) == 1 && engine.AllDirectArtillery(x, y, positions, count)) {
        // When no choice is allowed the first counter is the target, without a draw.
        if (!engine.CanChooseTarget(x, y, positions, count, tx, ty, specialWeapon))
            return 1;
        TargetDialog dialog(this, engine, HexPair{x, y}, std::vector<int>(positions, positions + count),
                            HexPair{tx, ty});
        dialog.SetIconStyle(View()->UnitIconsOn());
        return dialog.DoModal() == IDOK ? dialog.Result() : 0;
    }
    // An empty hex draws position 1, which holds no counter: the fire goes at the hex.
    return static_cast<int>(std::floor(RandomNumber() * engine.StackCount(tx, ty))) + 1;
}

// A refusal ends the fire; the units turn only when a shot is carried out.
void UnitsMenu::DirectFire(int tx, int ty) {
    TRACE_OP(1, "UnitsMenu::DirectFire");
    if (qx::PumpBusy())
        return;
    ClearMessage();
    ClearOld();
    // Held by value for the whole call: positions points into its vector, so it has to outlive
    // FireAt.
    const Selection fire = HotSpotSelection();
    const int* positions = fire.units.data();
    const int count = fire.Count();
    if (!CanCommandUnits(positions, count, fire.x, fire.y)) {
        ErrorMessage("Units are not under your command");
        return;
    }
    Control& engine = Engine();
    // These refusals come before the choice of fire, so the player is not asked about a shot that
    // cannot be made.
    if (IsWWI()) {
        const char* refusal = EraRefusal(engine, fire.x, fire.y, positions, count, tx, ty);
        if (*refusal) {
            ErrorMessage(refusal);
            return;
        }
    }
    if (!ChooseAltFire(positions, count, fire.x, fire.y))
        return;
    // The check needs the kind just chosen. An empty answer lets the fire go ahead.
    const CharString refusal = engine.FireCmd(fire.x, fire.y, positions, count, tx, ty, specialWeapon);
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        // A refusal over sight may name the hex that blocks the line, and that hex is redrawn. An
        // x of -1 means there is none.
        const HexPair blocked = Sight::BlockingHex();
        if (blocked.x != -1 && engine.OnMap(blocked.x, blocked.y))
            View()->RedrawHex(blocked.x, blocked.y);
        return;
    }
    FireAt(positions, count, fire.x, fire.y, tx, ty);
}

// Common path of direct, artillery, planned and special weapon fire. It does not check whether the
// fire is allowed, so callers must do that first: most ask FireCmd, while FirePlannedTargets asks
// CanStillFire.
void UnitsMenu::FireAt(const int* positions, int count, int x, int y, int tx, int ty) {
    TRACE_OP(4, "UnitsMenu::FireAt");
    SetModified(true);
    View()->RedrawHex(x, y);
    // Read before the target dialog can open, since the player may let go of the key while it is
    // up.
    const bool repeat = AltDown();
    const int target = ChooseTargetUnit(positions, count, x, y, tx, ty);
    if (target == 0)
        return;
    if (repeat)
        FireRepeatedly(positions, count, x, y, target, tx, ty);
    else
        FireOnce(positions, count, x, y, target, tx, ty);
}

// Carries one shot through in a fixed order: note the state before it, show it, tell the peer, let
// the engine resolve it, then report. What is needed of the target is read first, because the shot
// may remove it.
void UnitsMenu::FireOnce(const int* positions, int count, int x, int y, int target, int tx, int ty) {
    TRACE_OP(4, "UnitsMenu::FireOnce");
    Control& engine = Engine();
    // Null when the target hex is empty; the shot then goes out with no display direction and as
    // not flying.
    const Counter* aimed = engine.CounterAt(tx, ty, target);
    const int display = aimed ? static_cast<int>(aimed->display) : DirectionSet::None;
    const bool flying = aimed && Count::IsFlyingHelicopter(*aimed);
    const int showing = ShowingFirer(engine, x, y, positions, count);
    // Judged before the shot, so a hex that becomes spotted through this fire is still reported as
    // unspotted.
    const bool known = engine.SpottedState(tx, ty) == 1 || engine.OccupyingSide(tx, ty) == engine.side;
    // The peer reads the firer's facing from the fire message.
    engine.FaceTarget(x, y, positions, count, tx, ty);
    engine.SetFlash(positions, count, x, y, tx, ty, target);
    // The animation is for normal fire at a flying helicopter; a special weapon at the same target
    // gets the ordinary effects.
    if (flying && specialWeapon == FireNormal)
        AnimateFireAt(x, y, showing, tx, ty);
    else
        FireEffectsAt(x, y, showing, tx, ty);
    // Esc while the computer's opening shot was drawn flying stopped that fire: the shot is dropped, as a
    // stop drops the fire a computer's step shows.
    if (OpeningFireHalted()) {
        // Nothing has been sent to the peer or resolved by the engine yet, so clearing the display
        // is enough to drop the shot.
        ClearFireDisplay(x, y, tx, ty);
        return;
    }
    ModemFire(showing, x, y, display, tx, ty, flying ? 1 : 0);
    // Compared after the shot: only rubble that is new calls for redrawing the whole map.
    const bool hadRubble = engine.HexFlag(tx, ty, HexRubble);
    const CharString report = engine.Fire(x, y, tx, ty, positions, count, target, specialWeapon);
    // If the firing hex has been emptied, there is no unit left for the overlay of reachable hexes
    // to describe.
    if (View()->Overlay() == Draw::OverlayReachable && !engine.ForcesInHex(x, y))
        View()->SetOverlayMode(Draw::OverlayNone);
    if (!hadRubble && engine.HexFlag(tx, ty, HexRubble))
        View()->RedrawAll();
    ClearFireDisplay(x, y, tx, ty);
    ModemFireResult(x, y, tx, ty);
    ModemHexReport(Filtered(report, false), tx, ty);
    const CharString shown = known ? Filtered(report, true) : CharString("Fire on empty or unspotted hex");
    ReportMessage(shown.c_str(), "Fire Report", tx, ty);
    CheckTripFire(x, y, false);
}

// A shot that spends nothing would be followed by the same shot for ever: the loop ends there too.
void UnitsMenu::FireRepeatedly(const int* positions, int count, int x, int y, int target, int tx, int ty) {
    TRACE_OP(1, "UnitsMenu::FireRepeatedly");
    Control& engine = Engine();
    const Counter* aimed = engine.CounterAt(tx, ty, target);
    // With no counter at the target position the method ends before the first shot.
    if (!aimed)
        return;
    const UnitItem* targetUnit = aimed->unit;
    // The same positions are reused for each shot, so the units behind them must stay the same.
    // With firers at 2 and 3, losing the one at 2 moves the other up, the lists differ and the
    // loop ends.
    const std::vector<const UnitItem*> firers = ListedUnits(engine, x, y, positions, count);
    while (engine.CanGroupFire(x, y, positions, count, tx, ty, specialWeapon, false)) {
        const auto before = Spent(engine, x, y, positions, count);
        FireOnce(positions, count, x, y, target, tx, ty);
        if (OpeningFireHalted())
            return;
        const Counter* now = engine.CounterAt(tx, ty, target);
        // The target is compared by unit too. If it is destroyed, another counter may take its
        // position, and the fire stops instead of passing to that one.
        if (ListedUnits(engine, x, y, positions, count) != firers || !now || now->unit != targetUnit)
            return;
        // The pairs are compared as a whole, so a change in a single firer is enough to go on.
        if (Spent(engine, x, y, positions, count) == before) {
            LOG_AT(LOG_ENGINE, false, WARNING, 0, "UnitsMenu::FireRepeatedly",
                   "in %s(), a shot from %d,%d at %d,%d spent nothing: repeated fire stopped",
                   "UnitsMenu::FireRepeatedly", x, y, tx, ty);
            return;
        }
    }
}

void UnitsMenu::OnUpdateUseAlternateFire(qx::CommandUi& ui) {
    ui.SetCheck(alternateFire_ ? 1 : 0);
}

void UnitsMenu::OnUseAlternateFire() {
    TRACE_OP(1, "UnitsMenu::OnUseAlternateFire");
    // Takes effect at the next fire, when ChooseAltFire reads the flag.
    alternateFire_ = !alternateFire_;
}

// The weapon's fire is checked like any other once its target hex is known.
void UnitsMenu::OnUseChemicalNuclearWeapon() {
    TRACE_OP(1, "UnitsMenu::OnUseChemicalNuclearWeapon");
    // The weapon is meant for this one shot, so the kind in force before is kept and put back at
    // the end.
    const int savedKind = specialWeapon;
    int chosen = -1;
    int kind = specialWeapon;
    Selection fire;
    // RunUnitCommand is used here just to check and look up: the callback notes the chosen unit
    // and weapon kind and fires nothing. A negative choice becomes the refusal text.
    const bool found = RunUnitCommand(
        "Cannot use Chem/Nuke while under Remote Control",
        [this, &chosen, &kind](const Selection& selected) {
            chosen =
                Engine().WeaponChoice(selected.units.data(), selected.Count(), selected.x, selected.y, kind);
            return CharString(
                chosen < 0 ? "No valid units with chemical or nuclear weapons have been selected" : "");
        },
        fire);
    if (!found)
        return;
    Control& engine = Engine();
    HexTargetDialog dialog(this, engine, fire.x, fire.y);
    // Leaving here or at the next check needs no restoring, because specialWeapon has not been
    // changed yet.
    if (dialog.DoModal() != IDOK)
        return;
    // Starts as the firer's own hex, which stays the target when no direction is chosen. Otherwise
    // Adjacent fills in the neighbour, and its failure ends the command.
    HexPair target{fire.x, fire.y};
    if (dialog.Result() != DirectionSet::None &&
        !engine.Adjacent(dialog.Result(), fire.x, fire.y, target.x, target.y))
        return;
    // The choice is a zero-based index into the selection, while the entry is a 1-based stack
    // position: with units 2 and 5 selected, choice 1 gives position 5.
    const int firer = fire.units[static_cast<size_t>(chosen)];
    // FireAt takes no kind as an argument; the methods below it read this member, so it must be
    // set before the call.
    specialWeapon = kind;
    const CharString refusal = engine.FireCmd(fire.x, fire.y, &firer, 1, target.x, target.y, kind);
    if (refusal.Length() > 0)
        ErrorMessage(refusal.c_str());
    else
        FireAt(&firer, 1, fire.x, fire.y, target.x, target.y);
    specialWeapon = savedKind;
}
