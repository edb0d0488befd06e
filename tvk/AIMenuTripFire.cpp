// Trip fire after a move or an assault plan: every enemy unit that watches the hex fires in turn, each
// shot shown, reported and sent.
#include "AIMenu.h"
#include "Control.h"
#include "Draw.h"
#include "HexInfo.h"
#include "Logging.h"
#include "Misc.h"
#include "ReportText.h"
#include "WaitCursor.h"

#include <QCoreApplication>
#include <set>
#include <utility>

namespace {
// A hex's state bit that the fire changed the whole view's picture with.
constexpr int HexRedrawsView = 0x100;
} // namespace

// FindTripFire leaves the firer and the target in the engine, and ResolveTripFire starts from
// them. The move marks are cleared whether or not anything fired.
bool AIMenu::CheckTripFire(int x, int y, int flag) {
    TRACE_OP(1, "AIMenu::CheckTripFire");
    Control& engine = Engine();
    const bool fired = engine.FindTripFire(x, y, flag != 0);
    if (fired)
        ResolveTripFire(flag);
    engine.ClearMoveMarks(x, y);
    return fired;
}

void AIMenu::ResolveTripFire(int flag) {
    TRACE_OP(1, "AIMenu::ResolveTripFire");
    Control& engine = Engine();
    Draw& view = *View();
    // The caller must already have found a firer, because the loop handles one shot before it
    // first asks for another.
    tripFireInProgress = true;
    bool firstPass = true;
    HexPair target = engine.moverHex;
    // A firer is marked by its shot; one found again would fire for ever.
    std::set<std::pair<std::pair<int, int>, int>> fired;
    do {
        const QPoint message = view.MessageHex();
        // A standing message is given its time before each later shot. Before the first shot it
        // waits just when the side is not the computer's.
        if (message.x() != -1 && message.y() != -1 && (!firstPass || !engine.IsAIControlled(engine.side))) {
            const WaitCursor wait;
            PauseWait(Delay(engine.side));
        }
        view.SetMessage("", -1, -1);
        const std::vector<int> selected = Panel()->SelectedIndices();
        const HexPair from = engine.firingHex;
        const int unit = engine.firingUnit;
        target = engine.moverHex;
        // The key is the hex and the unit's position in it: unit 2 at 5,7 is taken once, and a
        // second find breaks off. The break still reaches the final wait and the lowering of the
        // flag.
        if (!fired.insert({{from.x, from.y}, unit}).second) {
            LOG_AT(LOG_ERROR, false, ERROR, 0, "AIMenu::ResolveTripFire",
                   "in %s(), unit %d at %d,%d found to fire again at %d,%d", "AIMenu::ResolveTripFire", unit,
                   from.x, from.y, target.x, target.y);
            break;
        }
        const bool flying = engine.MoverIsFlying();
        view.RedrawHex(from.x, from.y);
        if (flying)
            AnimateFireAt(from.x, from.y, unit, target.x, target.y);
        else
            FireEffectsAt(from.x, from.y, unit, target.x, target.y);
        ModemFire(unit, from.x, from.y, FireNormal, target.x, target.y, flying ? 1 : 0);
        // Read before the fire is resolved, so that the full redraw happens just when this shot
        // sets the bit.
        const bool redrawn = engine.HexFlag(target.x, target.y, HexRedrawsView);
        const CharString report = engine.ResolveTripFire();
        if (!redrawn && engine.HexFlag(target.x, target.y, HexRedrawsView))
            view.RedrawAll();
        if (view.Overlay() == Draw::OverlayReachable && !engine.ForcesInHex(target.x, target.y))
            view.SetOverlayMode(Draw::OverlayNone);
        // Selects in the target hex the units noted before the shot. SelectUnits also lists the
        // stack again, so losses show in the panel.
        SelectUnits(target.x, target.y, selected.data(), static_cast<int>(selected.size()));
        ClearFireDisplay(from.x, from.y, target.x, target.y);
        view.RedrawBetween(from.x, from.y, target.x, target.y);
        ModemFireResult(from.x, from.y, target.x, target.y);
        CharString longForm;
        CharString shortForm;
        // The long form is for the report shown here, the short one for the peer.
        FilterReportText(longForm, report.c_str(), true);
        FilterReportText(shortForm, report.c_str(), false);
        ReportMessage(longForm.c_str(), "Fire Report", target.x, target.y);
        ModemHexReport(shortForm, target.x, target.y);
        ClearOld();
        firstPass = false;
        // Lets waiting events, such as paints, be handled before the next firer is sought.
        QCoreApplication::processEvents();
    } while (engine.FindTripFire(target.x, target.y, flag != 0));
    if (engine.IsAIControlled(engine.side)) {
        const WaitCursor wait;
        PauseWait(Delay(engine.side));
    }
    tripFireInProgress = false;
}
