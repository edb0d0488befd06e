// Air missions on the hot spot: the dialog of ready air units, then a reconnaissance or a strike flown
// at once, unless enemy aircraft or missile sites intercept it.
#include "AirList.h"
#include "AirMissionDialog.h"
#include "Auxiliary.h"
#include "Control.h"
#include "Draw.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "Random.h"
#include "ReportText.h"
#include "TargetDialog.h"
#include "UnitItem.h"
#include "UnitsMenu.h"

#include <QKeySequence>
#include <cmath>
#include <vector>

namespace {

constexpr int AirMissionCommand = 318;
// Tested against the flags of the unit, not those of its counter, which are a separate set.
constexpr uint32_t UnitHalvedInterception = 0x40;
constexpr const char* ReportCaption = "Air Mission Report";

// Filters a report for one reader. AirStrikeMission passes false for the text it sends and true
// for the text it shows.
CharString Alternatives(const CharString& report, bool own) {
    CharString out;
    FilterReportText(out, report.c_str(), own);
    return out;
}

} // namespace

void UnitsMenu::AddAirCommands() {
    TRACE_OP(1, "UnitsMenu::AddAirCommands");
    qx::CommandRouter& router = Commands();
    router.Add(AirMissionCommand, [this]() { OnAirMission(); });
    router.SetPrompt(AirMissionCommand,
                     "Call for air mission on current hex (Ctrl+A)\nCall Air Mission (Ctrl+A)");
    router.AddAccelerator(AirMissionCommand, QKeySequence(Qt::CTRL | Qt::Key_A));
    router.MarkGameChanging(AirMissionCommand, AirMissionCommand);
}

void UnitsMenu::AirIntercepted(int airPosition, bool byAir, int x, int y) {
    TRACE_OP(1, "UnitsMenu::AirIntercepted");
    Control& engine = Engine();
    Counter* air = engine.AirCounter(airPosition);
    if (!air)
        return;
    // An intercepted unit is spent just like one that flew, although it never reached the hex.
    MarkAirUsed(*air);
    const char* text = nullptr;
    if (byAir) {
        // The coordinates tell the kind of interception instead of a mission hex: -1, -1 for air
        // units, the map's width and height for missile sites.
        ModemAirMission(-1, -1, airPosition, *air);
        text = "Air mission intercepted by enemy air units";
    } else {
        ModemAirMission(engine.width, engine.height, airPosition, *air);
        text = "Air mission intercepted by enemy SAM units";
    }
    InterceptSound(byAir);
    // Test runs skip the box, which would wait for an answer; the report is still sent.
    if (!testMode && !services_.start.testFlag)
        MessageBoxX(text, ReportCaption, MB_OK);
    ModemHexReport(text, x, y);
    SetModified(true);
}

void UnitsMenu::AirReconMission(int x, int y, int airPosition) {
    TRACE_OP(1, "UnitsMenu::AirReconMission");
    Control& engine = Engine();
    Counter* air = engine.AirCounter(airPosition);
    if (!air)
        return;
    if (InterceptedOnTheWay(*air, airPosition, x, y))
        return;
    // A unit shot down here sees nothing, but Launch has already marked it used and sent the
    // mission.
    if (!Launch(*air, airPosition, x, y))
        return;
    HexPositions seen;
    // The list serves both the redraw and the message, so it is freed after the two.
    engine.AirRecon(airPosition, x, y, seen);
    SetCurrentHex(x, y);
    View()->RedrawHexList(seen);
    ModemHexList(seen);
    ListFreeAll(seen);
}

// The strike may drift off the chosen hex (heavy bombers, and every strike of the First World War): the
// rest of the mission is flown at the hex it drifted to.
void UnitsMenu::AirStrikeMission(int x, int y, int airPosition) {
    TRACE_OP(1, "UnitsMenu::AirStrikeMission");
    Control& engine = Engine();
    Counter* air = engine.AirCounter(airPosition);
    if (!air)
        return;
    // The drifted hex comes back in x and y, so this must precede every use of them below. A
    // refusal here costs the unit nothing.
    const CharString refusal = engine.StrikeCmd(airPosition, x, y);
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return;
    }
    if (InterceptedOnTheWay(*air, airPosition, x, y))
        return;
    const bool carpet = air->unit->type == TypeHBO;
    // These strikes show their hex before the target is chosen; the others make it current after
    // the strike.
    if (carpet)
        SetCurrentHex(x, y);
    const int target = ChooseStrikeTarget(*air, x, y);
    // The choice comes before Launch, so cancelling it leaves the unit unused.
    if (target == 0)
        return;
    if (!Launch(*air, airPosition, x, y))
        return;
    BombEffects(x, y, carpet);
    // Both states are read before the strike, which may change them. The first decides what the
    // player is told, the second whether the rubble is new.
    const bool known = engine.SpottedState(x, y) == 1 || engine.OccupyingSide(x, y) == engine.side;
    const bool wasRubble = engine.HexFlag(x, y, HexRubble);
    const CharString report = engine.AirStrike(airPosition, x, y, target);
    // New rubble calls for a redraw of the whole view; otherwise the area around the hex is
    // enough.
    if (!wasRubble && engine.HexFlag(x, y, HexRubble))
        View()->RedrawAll();
    RedrawArea(x, y);
    SetCurrentHex(x, y);
    ModemHexArea(x, y);
    ModemHexReport(Alternatives(report, false), x, y);
    // The other side's report goes out in full, but the player learns the result only if the hex
    // was known beforehand.
    CharString shown =
        known ? Alternatives(report, true) : CharString("Air strike on empty or unspotted hex");
    if (OnMapResults() && !known)
        shown = "Air Strike";
    ReportMessage(shown.c_str(), ReportCaption, x, y);
}

int UnitsMenu::ChooseStrikeTarget(const Counter& air, int x, int y) {
    TRACE_OP(1, "UnitsMenu::ChooseStrikeTarget");
    Control& engine = Engine();
    // The player cannot pick from a hex that is not spotted, so chance does. With 3 units and a
    // random number of 0.5, floor(1.5) + 1 gives position 2. An empty hex gives 1, which is not
    // mistaken for the 0 of a cancelled choice.
    if (engine.SpottedState(x, y) != 1)
        return static_cast<int>(std::floor(RandomNumber() * engine.StackCount(x, y))) + 1;
    if (engine.NeedsTargetChoice(air, x, y))
        return StrikeTargetDialog(x, y);
    return 1;
}

// A refusal ends the mission before anything is flown.
void UnitsMenu::FlyAirMission(int x, int y, int airPosition) {
    TRACE_OP(1, "UnitsMenu::FlyAirMission");
    const Counter* air = Engine().AirCounter(airPosition);
    if (!air)
        return;
    if (!CanCommandUnit(air->unit)) {
        ErrorMessage("Units are not under your command");
        return;
    }
    if (air->unit->type == TypeRA)
        AirReconMission(x, y, airPosition);
    else
        AirStrikeMission(x, y, airPosition);
}

// Intercepted sets byAir to tell who met the flight. When this returns true, AirIntercepted has
// already dealt with the unit and the messages, so the caller has only to return.
bool UnitsMenu::InterceptedOnTheWay(const Counter& air, int airPosition, int x, int y) {
    bool byAir = false;
    if (!Engine().Intercepted(byAir, x, y, (air.unit->flags & UnitHalvedInterception) != 0))
        return false;
    AirIntercepted(airPosition, byAir, x, y);
    return true;
}

// Marking the unit flown changes the battle, whether or not it comes through the anti-aircraft fire;
// true when it does.
bool UnitsMenu::Launch(Counter& air, int airPosition, int x, int y) {
    // Marked before the anti-aircraft fire, so a unit that is shot down counts as used too.
    MarkAirUsed(air);
    CheckAAFire(air, x, y);
    // Sent after the fire, so that the counter handed over already shows its losses.
    ModemAirMission(x, y, airPosition, air);
    SetModified(true);
    return air.strength > 0;
}

void UnitsMenu::MarkAirUsed(Counter& air) {
    air.flags |= CounterNotReady | CounterMoveMark;
    // Single use is read from the unit, while the lasting mark is set on its counter.
    if (air.unit->flags & UnitSingleUse)
        air.flags |= CounterFixed;
}

void UnitsMenu::OnAirMission() {
    TRACE_OP(1, "UnitsMenu::OnAirMission");
    Control& engine = Engine();
    ClearMessage();
    // Taken before the dialog opens, so the mission goes to the hex that was current when it was
    // called.
    const int x = View()->CurrentX();
    const int y = View()->CurrentY();
    if (!IsLocalControl()) {
        ErrorMessage("Cannot call air mission while under Remote Control");
        return;
    }
    if (engine.IsAIFogOfWar(engine.side)) {
        ErrorMessage("Cannot show air missions under FOW");
        return;
    }
    const CharString refusal = engine.AirMissionCmd();
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return;
    }
    AirMissionDialog dialog(this, engine, x, y);
    dialog.List()->SetIconStyle(View()->UnitIconsOn());
    // Air units are numbered from 1, so a result of 0 means that none was chosen.
    if (dialog.DoModal() == IDOK && dialog.Result() != 0)
        FlyAirMission(x, y, dialog.Result());
}

int UnitsMenu::StrikeTargetDialog(int x, int y) {
    TRACE_OP(1, "UnitsMenu::StrikeTargetDialog");
    // An air strike has no firing stack on the map, hence the hex of -1, -1 and the empty list
    // before the target hex.
    TargetDialog dialog(this, Engine(), HexPair{-1, -1}, {}, HexPair{x, y});
    dialog.SetIconStyle(View()->UnitIconsOn());
    // Stack positions start at 1, which leaves 0 free to tell AirStrikeMission to give up the
    // strike.
    return dialog.DoModal() == IDOK ? dialog.Result() : 0;
}
