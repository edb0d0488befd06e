// The A/I menu as the step driver's view: what a proposal, a carried-out action, a move and their
// consequences show, play, send and wait for.
#include "AIAction.h"
#include "AIMenu.h"
#include "Auxiliary.h"
#include "Control.h"
#include "Draw.h"
#include "GameSettings.h"
#include "HexInfo.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ReportText.h"
#include "UiServices.h"
#include "UnitItem.h"
#include "WaitCursor.h"

#include <algorithm>
#include <vector>

namespace {

// Compared with the result of Delay: at 1024 or more ShowFire plays its effects and Demolition
// plays the mine sound and waits, while at 1023 neither does.
constexpr int SlowestQuiet = 1024;
// Values of a unit's type as MissionFlies compares them: 19 brings on no bomb effects, and 18
// passes true to BombEffects.
constexpr int AirRecon = 19;
constexpr int HeavyBomber = 18;

// In this code the form filtered with false goes into map messages and to the peer, and the one
// filtered with true into the report boxes. ShowInDialog gets the report unfiltered.
CharString ShortForm(const CharString& report) {
    CharString out;
    FilterReportText(out, report.c_str(), false);
    return out;
}

CharString LongForm(const CharString& report) {
    CharString out;
    FilterReportText(out, report.c_str(), true);
    return out;
}

} // namespace

// Shows and sends a shot before its result is known. The firing hex is the driver's current one
// and unit picks a counter in its stack; with the hex off the map, or no such counter, nothing is
// shown or sent.
void AIMenu::AIFire(int targetX, int targetY, int unit, bool flag) {
    TRACE_OP(4, "AIMenu::AIFire");
    Control& engine = Engine();
    const HexPair firing = driver_->hex;
    const Counter* firer =
        engine.OnMap(firing.x, firing.y) ? engine.CounterAt(firing.x, firing.y, unit) : nullptr;
    if (!firer)
        return;
    // In this case the fire is just plotted: the target gets the mark of the firer's side, the
    // peer hears of the marked hex instead of a shot, and neither an effect nor a change of delay
    // follows.
    if (IsWWI() && (firer->unit->flags & UnitIndirectFire)) {
        MarkHexFlag(targetX, targetY, firer->Side() == 1);
        ModemHexCommand(firing.x, firing.y);
        ModemHexStateMarked(targetX, targetY);
        return;
    }
    View()->RedrawFlash();
    // The delay of the firer's side holds while the shot is shown and sent. RestoreDelay must be
    // reached from here on, so the early returns stand above this line.
    SetDelay(Delay(firer->Side()));
    ShowFire(firing, unit, HexPair{targetX, targetY}, flag);
    ModemFire(unit, firing.x, firing.y, FireNormal, targetX, targetY, flag ? 1 : 0);
    RestoreDelay();
}

// Shows and sends how a mission ended: given up, intercepted on the way, or flown to the driver's
// hex. The last two also show the report, on the map or in the dialog.
void AIMenu::AirCarried(const CharString& report) {
    TRACE_OP(1, "AIMenu::AirCarried");
    const AICarried& carried = driver_->carried;
    const HexPair at = driver_->hex;
    Control& engine = Engine();
    // Given up at a stop, the mission shows nothing more: the peer hears only that the aircraft is back.
    if (carried.stopped) {
        if (const Counter* air = engine.AirCounter(driver_->unit))
            ModemAirMission(-1, -1, driver_->unit, *air);
        return;
    }
    // An intercepted mission sends the same -1, -1 position as one given up, then its report. No
    // hex is redrawn, and byAir is handed on to the sound.
    if (carried.intercepted) {
        if (const Counter* air = engine.AirCounter(driver_->unit))
            ModemAirMission(-1, -1, driver_->unit, *air);
        ModemHexReport(ShortForm(report), at.x, at.y);
        InterceptSound(carried.byAir);
    } else if (engine.OnMap(at.x, at.y)) {
        // Rubble in the target hex gets the whole view drawn before the smaller areas. Those
        // follow in either case, for the target and for each hex in carried.seen.
        if (engine.HexFlag(at.x, at.y, HexRubble))
            View()->RedrawAll();
        RedrawArea(at.x, at.y);
        for (const HexPair hex : carried.seen)
            RedrawArea(hex.x, hex.y);
        SetCurrentHex(at.x, at.y);
        ModemHexArea(at.x, at.y);
        ModemHexReport(ShortForm(report), at.x, at.y);
    }
    // With results on the map, ArmStep carries the chain on after the side's delay. Otherwise the
    // dialog shows the report and no step is armed here.
    if (OnMapResults()) {
        View()->SetMessage(ShortForm(report), at.x, at.y);
        ArmStep(Delay(carried.side));
    } else {
        ShowInDialog(carried.side, report, true);
    }
}

void AIMenu::AirFlies(const Counter& air) {
    AirSound(air);
}

void AIMenu::AssaultBegins(HexPair defending) {
    TRACE_OP(1, "AIMenu::AssaultBegins");
    // Settled before the fight, because AssaultCarried needs the answer afterwards, when the
    // counters in the hex may have changed. The order of the tests keeps IsCharge from being asked
    // about a hex off the map.
    charge_ = IsWWI() && Engine().OnMap(defending.x, defending.y) && IsCharge(defending.x, defending.y);
}

void AIMenu::AssaultCarried(const CharString& report, HexPair resolved) {
    TRACE_OP(1, "AIMenu::AssaultCarried");
    const HexPair at = driver_->hex;
    // A resolved hex on the map gets the effects and the assault message. With one such as -1, -1,
    // just the driver's own hex is redrawn and the report is sent for that hex.
    if (Engine().OnMap(resolved.x, resolved.y)) {
        AssaultEffects(resolved.x, resolved.y, charge_);
        HexChanged(resolved.x, resolved.y);
        ModemAssault(resolved.x, resolved.y, charge_);
        ModemHexReport(ShortForm(report), resolved.x, resolved.y);
    } else if (Engine().OnMap(at.x, at.y)) {
        RedrawArea(at.x, at.y);
        ModemHexReport(ShortForm(report), at.x, at.y);
    }
    // The delay and the dialog go by the engine's side here, where air missions and fires go by
    // carried.side.
    const int side = Engine().side;
    if (OnMapResults()) {
        View()->SetMessage(ShortForm(report), resolved.x, resolved.y);
        ArmStep(Delay(side));
    } else {
        ShowInDialog(side, report, true);
    }
}

void AIMenu::Busy(bool busy) {
    qx::Ui().SetWaitCursor(busy);
}

// Every fire, air mission and assault the chain carries out passes here, however it was carried out (the
// step timer, the action dialog's Step or Run): each changes the battle.
void AIMenu::Carried(int stage, const CharString& report, HexPair hex) {
    TRACE_OP(4, "AIMenu::Carried");
    SetModified(true);
    // AirCarried takes its place from the driver and not from hex; the other two get hex as their
    // target. A stage not named in these tests is treated as a fire.
    if (stage == StageAir)
        AirCarried(report);
    else if (stage == StageAssaultFirstPass || stage == StageAssaultSecondPass || stage == StagePlayerAssault)
        AssaultCarried(report, hex);
    else
        FireCarried(report, hex);
}

// A bool as third argument picks this overload, which leaves the work to the driver. An int picks
// the overload that resolves and shows the shots itself.
bool AIMenu::CheckTripFire(int x, int y, bool closeOnly) {
    TRACE_OP(4, "AIMenu::CheckTripFire");
    return driver_->CheckTripFire(HexPair{x, y}, closeOnly);
}

bool AIMenu::CheckWired(int x, int y) {
    TRACE_OP(1, "AIMenu::CheckWired");
    return driver_->CheckWired(HexPair{x, y});
}

// The display is cleared as each step begins: the map is drawn again once, and only when the clearing
// changed what it shows (the artillery marks or a highlight).
void AIMenu::ClearStepDisplay() {
    TRACE_OP(4, "AIMenu::ClearStepDisplay");
    Draw& view = *View();
    // Read before ClearDisplay runs, since afterwards the marks and highlights that decide on the
    // redraw may be gone.
    const bool shown =
        view.ArtilleryModeOn() || view.Highlight() != ForcesDraw::HighlightNone || view.HighlightOrg();
    // The former state is put back instead of plain true, so a caller that had already switched
    // redraws off finds them still off.
    const bool redraws = view.IsRedrawEnabled();
    view.SetRedrawEnabled(false);
    ClearDisplay();
    view.SetRedrawEnabled(redraws);
    if (shown)
        view.RedrawAll();
}

// The window is shown at once before the next step's search, which may take a while, when the player
// watches the steps; at top speed the map's own redraws have shown each change already.
void AIMenu::Continues() {
    TRACE_OP(4, "AIMenu::Continues");
    if (Delay(StageSide()) > 0)
        repaint();
}

// The phrase is shown and reported at messageHex, while the animation plays at explosion; the two
// may differ. With sent false, neither the selection is refreshed nor the peer told.
void AIMenu::Demolition(const char* phrase, HexPair messageHex, HexPair explosion, bool sent) {
    TRACE_OP(1, "AIMenu::Demolition");
    Control& engine = Engine();
    View()->SetMessage(phrase, messageHex.x, messageHex.y);
    const int delay = Delay(engine.side);
    // Made a string so that the text is compared and not the pointers. Other phrases skip the
    // sound and the explosion but still get the message and the wait.
    if (std::string(phrase) == "Demolition Triggered") {
        if (delay >= SlowestQuiet)
            MineSound();
        if (View()->Is3D() && engine.OnMap(explosion.x, explosion.y) &&
            engine.HexUnitsKnown(explosion.x, explosion.y))
            View()->AnimateExplosion(engine.side, explosion.x, explosion.y, -1);
    }
    // A delay of 500, for example, leaves the message standing and goes straight on; one of 1024
    // waits that long first.
    if (delay >= SlowestQuiet)
        PauseWait(delay);
    if (!sent)
        return;
    UpdateSelected();
    ModemHexState(messageHex.x, messageHex.y);
    ModemHexReport(phrase, messageHex.x, messageHex.y);
}

// A report the firing side may not read (an unseen hex of a side under the A/I's fog of war) is sent but
// not shown. The fire's line and hexes are drawn once, as the fire display is cleared.
void AIMenu::FireCarried(const CharString& report, HexPair target) {
    TRACE_OP(4, "AIMenu::FireCarried");
    const AICarried& carried = driver_->carried;
    // For a plotted fire nothing is drawn, sent or reported here; the chain just goes on after the
    // delay.
    if (carried.plotted) {
        ArmStep(Delay(carried.side));
        return;
    }
    const HexPair firing = carried.firing;
    Control& engine = Engine();
    // Both ends must be on the map before the line between them is cleared and the result sent. A
    // fire without a valid target still goes on to the message or dialog below.
    if (engine.OnMap(firing.x, firing.y) && engine.OnMap(target.x, target.y)) {
        if (carried.newlyRubble)
            View()->RedrawAll();
        ClearFireDisplay(firing.x, firing.y, target.x, target.y);
        ModemFireResult(firing.x, firing.y, target.x, target.y);
        UpdateSelected();
        ModemHexReport(ShortForm(report), target.x, target.y);
    }
    // The withheld report must not show through: on the map no text appears, and the dialog gets a
    // neutral sentence in its place. The chain goes on in both cases.
    if (!carried.reportShown) {
        if (OnMapResults())
            ArmStep(Delay(carried.side));
        else
            ShowInDialog(carried.side, "Fire on empty or unspotted hex", false);
        return;
    }
    if (OnMapResults()) {
        View()->SetMessage(ShortForm(report), target.x, target.y);
        ArmStep(Delay(carried.side));
    } else {
        ShowInDialog(carried.side, report, false);
    }
}

void AIMenu::Finished(int stage) {
    TRACE_OP(1, "AIMenu::Finished");
    const bool ownSide = Engine().IsAIControlled(Engine().side);
    // In these stages the computer works for the player's side, so the end is announced and the
    // turn is not advanced, whoever controls the side.
    const bool alone =
        stage == StagePlayerMovement || stage == StagePlayerIndirectFire || stage == StagePlayerFinalFire;
    if (!ownSide || alone) {
        MessageBoxX("A/I processing completed", "A/I Message", MB_OK);
        return;
    }
    // The turn stays where it is: the driver is marked as stopped and AdvanceNext is not called,
    // so the next move is the player's.
    if (aiPauseAfterOrders) {
        driver_->running = false;
        MessageBoxX("AI is paused before turn end.\nUse Next Turn to continue (Ctrl+N)", "AI Pause", MB_OK);
        return;
    }
    AdvanceNext(true);
}

void AIMenu::MissionFlies(HexPair at, int unit, const Counter& air) {
    TRACE_OP(1, "AIMenu::MissionFlies");
    ModemAirMission(at.x, at.y, unit, air);
    // The unit pointer is tested before its type is read. A type 18 aircraft of strength 3 gets
    // effects with true, type 19 gets none, and neither does an aircraft of strength 0.
    const bool strikes = air.unit && air.unit->type != AirRecon && air.strength > 0;
    if (strikes)
        BombEffects(at.x, at.y, air.unit->type == HeavyBomber);
}

// The map and the peer are brought up to date first, for each move. Mines, selection and
// reinforcements follow just for a move with a text and a path.
void AIMenu::Moved(const CharString& text, const AIMoveStep& step) {
    TRACE_OP(4, "AIMenu::Moved");
    Control& engine = Engine();
    View()->RedrawHexList(step.hexList);
    ModemHexList(step.hexList);
    SendMovePath(step.path);
    ModemPlacedGroups();
    HexPositions shown;
    // Only the part of the path that the driver lets be seen is shown, while the peer got the
    // whole path above. The list filled here belongs to this method and is freed after use.
    driver_->VisiblePath(step.path, shown);
    ShowMovedUnits(shown, step.units, step.count);
    ListFreeAll(shown);
    if (text.Length() == 0 || !step.path.head)
        return;
    // The head's prev link leads to the last node, so the destination is found without a walk. In
    // a path of one hex the head is its own prev, which the next test uses to tell a unit that
    // stayed in place.
    const HexPair destination = step.path.head->prev->value;
    if (step.path.head == step.path.head->prev && engine.HexFlag(destination.x, destination.y, HexRailCut))
        View()->RedrawAll();
    // Reports raised by the mine attack or the reinforcement check take the action dialog as
    // parent until PopReports below. A return between the two would leave these settings in force.
    PushReports();
    if (step.direction != DirectionSet::None) {
        MineAttack(destination.x, destination.y, static_cast<int>(step.direction));
        View()->RedrawAll();
    }
    if (engine.SeesHex(destination.x, destination.y)) {
        // Copied because the ids are changed in place: positions 1 and 3 become the panel's 0 and
        // 2. The clamp keeps a wrong count from reading outside the step's array.
        std::vector<int> units(step.units, step.units + std::clamp(step.count, 0, AIMoveStep::MaxUnits));
        ToZeroBasedIds(units.data(), static_cast<int>(units.size()));
        SelectUnitsAndScroll(destination.x, destination.y, units.data(), static_cast<int>(units.size()),
                             false);
        driver_->CheckReinf(step.reinforcement);
    }
    PopReports();
    SetModified(true);
}

void AIMenu::PopReports() {
    PopReportSettings();
}

void AIMenu::Propose(int, const CharString& text, HexPair, HexPair second, int unit, bool flag) {
    TRACE_OP(4, "AIMenu::Propose");
    AIMessage(text, second.x, second.y, unit, flag);
}

void AIMenu::PushReports() {
    // Without an action dialog the parent is null and the second test is skipped, so continuous
    // comes out false.
    PushReportSettings(action_.get(), action_ && action_->Run(), Delay(StageSide()));
}

// The peer hears of the group once it has left the list (Moved).
void AIMenu::Reinforced(int position) {
    TRACE_OP(1, "AIMenu::Reinforced");
    if (const ListNode<Reinforce>* node = ListNodeAt(Engine().ReinforcementList(-1), position))
        ReinforcementSound(node->value);
}

// Trip fire and anti-aircraft fire come here once resolved: each changes the battle, also where it opens
// one of the computer's steps, after a save between two of them.
void AIMenu::Reported(const char* caption, const CharString& report, HexPair hex) {
    TRACE_OP(4, "AIMenu::Reported");
    SetModified(true);
    Control& engine = Engine();
    const std::string kind = caption;
    if (kind == "AA Report") {
        // With results on the map, ShotResolved is where the text is shown and sent, so there is
        // just the wait here. Otherwise this branch sends it, also in test mode, where the box is
        // left out.
        if (OnMapResults()) {
            WaitCursor wait;
            PauseWait(Delay(engine.side));
        } else {
            if (!testMode)
                ReportMessage(LongForm(report).c_str(), caption, hex.x, hex.y);
            ModemHexReport(ShortForm(report), hex.x, hex.y);
        }
        return;
    }
    if (kind != "Fire Report" || !engine.OnMap(hex.x, hex.y))
        return;
    // Shot noted the target's state before the fire. A hex that was rubble then needs no full
    // redraw now; one that has just become rubble does.
    if (!shotWasRubble_ && engine.HexFlag(hex.x, hex.y, HexRubble))
        View()->RedrawAll();
    // Reachable hexes are drawn for units, so the overlay is switched off once the fire has
    // emptied the hex.
    if (View()->Overlay() == Draw::OverlayReachable && !engine.ForcesInHex(hex.x, hex.y))
        View()->SetOverlayMode(Draw::OverlayNone);
    // Puts back the selection that Shot saved. Shot must therefore have run for this fire first,
    // as the firing hex used below comes from it too.
    SelectUnits(hex.x, hex.y, shotSelection_.data(), static_cast<int>(shotSelection_.size()));
    const HexPair firing = shotFiring_;
    ClearFireDisplay(firing.x, firing.y, hex.x, hex.y);
    ModemFireResult(firing.x, firing.y, hex.x, hex.y);
    ReportMessage(LongForm(report).c_str(), caption, hex.x, hex.y);
    ModemHexReport(ShortForm(report), hex.x, hex.y);
    ClearOld();
    PumpMessages();
}

void AIMenu::SendMovePath(const HexPositions& path) {
    TRACE_OP(4, "AIMenu::SendMovePath");
    if (!path.head)
        return;
    // Starting at the head makes the first message a move from a hex to itself. The path 4,5 then
    // 4,6 sends 4,5 to 4,5 and after it 4,5 to 4,6, each followed by the record of the hex
    // reached.
    HexPair previous = path.head->value;
    for (const ListNode<HexPair>* node = path.head; node; node = node->next) {
        ModemMove(previous.x, previous.y, node->value.x, node->value.y);
        ModemHexRecord(node->value.x, node->value.y);
        previous = node->value;
    }
}

// The second and later shots of a loop wait for the delay, so that the map's message can be read.
void AIMenu::Shot(const AIShot& shot) {
    TRACE_OP(4, "AIMenu::Shot");
    Control& engine = Engine();
    // TripFireEnds reads this to leave out its wait after anti-aircraft fire. It is set before the
    // map test, so a shot off the map counts too.
    lastShotAA_ = shot.aa;
    if (shot.aa && shot.pass == 0)
        ClearMessage();
    if (!engine.OnMap(shot.firing.x, shot.firing.y) || !engine.OnMap(shot.target.x, shot.target.y))
        return;
    if (!shot.aa) {
        const QPoint message = View()->MessageHex();
        const int stage = driver_->state;
        const bool playerStage = stage == StagePlayerIndirectFire || stage == StagePlayerFinalFire;
        // A first shot also waits when a person's side is in play outside the two player fire
        // stages. A message hex of -1 means that no text is standing, and then there is nothing to
        // wait for.
        const bool watch = shot.pass > 0 || (!engine.IsAIControlled(engine.side) && !playerStage);
        if (message.x() != -1 && message.y() != -1 && watch) {
            WaitCursor wait;
            PauseWait(Delay(engine.side));
        }
        View()->SetMessage("", -1, -1);
        // Taken before the shot is drawn or resolved, for Reported to compare with and restore.
        // Anti-aircraft shots leave the former values alone.
        shotSelection_ = Panel()->SelectedIndices();
        shotWasRubble_ = engine.HexFlag(shot.target.x, shot.target.y, HexRubble);
        shotFiring_ = shot.firing;
    }
    View()->RedrawHex(shot.firing.x, shot.firing.y);
    ShowFire(shot.firing, shot.unit, shot.target, shot.flying);
    ModemFire(shot.unit, shot.firing.x, shot.firing.y, FireNormal, shot.target.x, shot.target.y,
              shot.flying ? 1 : 0);
}

// Below the quiet speed the effects play nothing and only draw the whole map again at once; the fire's
// hexes are drawn already, so nothing more is.
void AIMenu::ShowFire(HexPair firing, int unit, HexPair target, bool flying) {
    TRACE_OP(4, "AIMenu::ShowFire");
    if (Delay(Engine().side) < SlowestQuiet)
        return;
    if (flying)
        AnimateFireAt(firing.x, firing.y, unit, target.x, target.y);
    else
        FireEffectsAt(firing.x, firing.y, unit, target.x, target.y);
}

void AIMenu::ShotResolved(const AIShot& shot, const CharString& report) {
    TRACE_OP(1, "AIMenu::ShotResolved");
    if (OnMapResults()) {
        View()->SetMessage(ShortForm(report), shot.target.x, shot.target.y);
        ModemHexReport(ShortForm(report), shot.target.x, shot.target.y);
    }
    ClearFireDisplay(shot.firing.x, shot.firing.y, shot.target.x, shot.target.y);
    ModemFireResult(shot.firing.x, shot.firing.y, shot.target.x, shot.target.y);
}

// The area drawn around each hex holds the hex itself.
void AIMenu::ShowMovedUnits(const HexPositions& shown, const int* units, int count) {
    TRACE_OP(4, "AIMenu::ShowMovedUnits");
    for (const ListNode<HexPair>* node = shown.head; node; node = node->next) {
        const HexPair hex = node->value;
        if (!Engine().OnMap(hex.x, hex.y))
            continue;
        // When a unit has come to the hex on display, the panel must list it again with the moved
        // units selected; redrawing the map alone would leave the old list.
        if (hex.x == View()->CurrentX() && hex.y == View()->CurrentY()) {
            std::vector<int> moved(units, units + std::clamp(count, 0, AIMoveStep::MaxUnits));
            ToZeroBasedIds(moved.data(), static_cast<int>(moved.size()));
            Panel()->SetHexUnits(hex.x, hex.y, moved);
        }
        RedrawArea(hex.x, hex.y);
    }
}

void AIMenu::StagesDone(int) {
    TRACE_OP(1, "AIMenu::StagesDone");
    const int side = Engine().side;
    if (OnMapResults())
        ArmStep(Delay(side));
    else
        ShowInDialog(side, "A/I processing completed", true);
}

void AIMenu::StepBegins() {
    TRACE_OP(4, "AIMenu::StepBegins");
    // Takes away what the last step left before the new one draws. The empty text at -1, -1 is the
    // state in which Shot finds no message to wait for.
    RestoreStatus();
    ClearOld();
    View()->SetMessage("", -1, -1);
    ResetAssault();
    ClearStepDisplay();
    NoteReinforcements();
}

void AIMenu::TripFireBegins() {
    tripFireInProgress = true;
}

void AIMenu::TripFireEnds() {
    TRACE_OP(4, "AIMenu::TripFireEnds");
    Control& engine = Engine();
    const int stage = driver_->state;
    // Gives the last shot's message its time to be read. The flag is lowered after this wait, so
    // trip fire counts as in progress until then.
    if (!lastShotAA_ && (engine.IsAIControlled(engine.side) || stage == StagePlayerIndirectFire ||
                         stage == StagePlayerFinalFire))
        PauseWait(Delay(engine.side));
    tripFireInProgress = false;
}
