// The events that interrupt a move, a mode change, an air mission or an arrival: anti-aircraft fire,
// mine and contamination attacks, air interdiction and disruption. The step driver decides and
// resolves them for the A/I's moves and the player's alike; here they are shown, played and sent.
// The checks run for every hex a walk enters, so they trace at tier 4.
#include "AIMenu.h"
#include "Auxiliary.h"
#include "Control.h"
#include "HexInfo.h"
#include "Logging.h"
#include "MessageBox.h"
#include "ReportText.h"

#include <vector>

namespace {

constexpr int NoDirection = 64;

CharString ReportForm(const CharString& report, bool longForm) {
    CharString out;
    FilterReportText(out, report.c_str(), longForm);
    return out;
}

} // namespace

bool AIMenu::CheckAAFire(Counter& air, int x, int y) {
    TRACE_OP(1, "AIMenu::CheckAAFire");
    return driver_->CheckAAFire(air, HexPair{x, y});
}

bool AIMenu::CheckDisruption(const int* units, int count, int x, int y) {
    TRACE_OP(4, "AIMenu::CheckDisruption");
    return driver_->CheckDisruption(units, count, HexPair{x, y});
}

bool AIMenu::CheckInterdiction(int x, int y) {
    TRACE_OP(4, "AIMenu::CheckInterdiction");
    return driver_->CheckInterdiction(HexPair{x, y});
}

bool AIMenu::CheckMines(const int* units, int count, int x, int y) {
    TRACE_OP(4, "AIMenu::CheckMines");
    return driver_->CheckMines(units, count, HexPair{x, y});
}

// A player reads the disruption in a message box; the A/I's own moves report it as their other events,
// so that a chain running on its own is not held up by a box.
void AIMenu::Disrupted(HexPair at, const CharString& report) {
    TRACE_OP(1, "AIMenu::Disrupted");
    UpdateSelected();
    ModemHexList({HexXY{at.x, at.y}});
    Control& engine = Engine();
    if (engine.IsAIControlled(engine.side))
        ReportMessage(report.c_str(), "Deception Message", at.x, at.y);
    else
        MessageBoxX(report.c_str(), "Deception Message", MB_OK);
}

void AIMenu::InterdictionBegins(HexPair at) {
    TRACE_OP(1, "AIMenu::InterdictionBegins");
    interdictedSelection_ = Panel()->SelectedIndices();
    BombEffects(at.x, at.y, false);
}

void AIMenu::Interdicted(HexPair at, const CharString& report) {
    TRACE_OP(1, "AIMenu::Interdicted");
    ModemBomb(at.x, at.y);
    SelectUnits(at.x, at.y, interdictedSelection_.data(), static_cast<int>(interdictedSelection_.size()));
    ModemHexReportAll(ReportForm(report, false), at.x, at.y);
    ReportMessage(ReportForm(report, true).c_str(), "Interdiction Report", at.x, at.y);
    ClearOld();
    SetModified(true);
}

void AIMenu::MineAttackBegins(HexPair at) {
    TRACE_OP(1, "AIMenu::MineAttackBegins");
    MineAttack(at.x, at.y, NoDirection);
}

// The side to move reads the report of its own units; the peer and the selection learn of it only
// when that side may watch them.
void AIMenu::MineAttacked(HexPair at, const CharString& report, const std::vector<int>& units, bool seen) {
    TRACE_OP(1, "AIMenu::MineAttacked");
    ModemMine(at.x, at.y);
    if (seen) {
        std::vector<int> selected = units;
        ToZeroBasedIds(selected.data(), static_cast<int>(selected.size()));
        SelectUnits(at.x, at.y, selected.data(), static_cast<int>(selected.size()));
        ModemHexReport(ReportForm(report, false), at.x, at.y);
    }
    ReportMessage(ReportForm(report, true).c_str(), "Mine Attack Report", at.x, at.y);
    ClearOld();
    SetModified(true);
}

void AIMenu::MinesQuiet(HexPair) {
    TRACE_OP(1, "AIMenu::MinesQuiet");
    ClearOld();
}
