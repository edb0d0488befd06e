/*
 * Turns the player's assault commands into calls on the engine's plan and keeps the view in step.
 * The plan is a defending hex, running totals and marks on the units around it; -1 in defendX and
 * defendY means there is none. InitAssault sets the hex, OnAddAssault commits a selection and
 * OnResolve fights the plan out, while Assault does the planning in one drop through
 * SemiAutoAssault. SetDefend and GoodAssault answer with a text that is empty when they accept;
 * AddAttacking and AddAttack report a refusal through a flag.
 */
#include "AssaultMenu.h"

#include "Auxiliary.h"
#include "Control.h"
#include "Draw.h"
#include "HexInfo.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ReportText.h"

#include <QKeySequence>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Only these two bits of workFlags are saved and put back with a plan.
constexpr int PlanMarks = WorkAssaultCommitted | WorkAsIfTravel;

// A plan put aside while a drop tries another defending hex: the engine's totals and the marks of
// the units around the defending hex.
struct KeptPlan {
    // Must be built before SetDefend names a new hex, because it walks the neighbours of the hex
    // that defendX and defendY still name. Units farther away are not searched: a plan's attackers
    // stand next to its defending hex.
    explicit KeptPlan(Control& engine) : totals(engine) {
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int x = 0;
            int y = 0;
            if (!engine.Adjacent(d, engine.defendX, engine.defendY, x, y))
                continue;
            for (ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next)
                if (node->value.workFlags & PlanMarks)
                    marks.emplace_back(&node->value, node->value.workFlags & PlanMarks);
        }
    }

    // The counters are the same: nothing was added to or taken from a stack meanwhile.
    void Restore(Control& engine) const {
        // The reset comes first, so that it clears what the failed drop set up and cannot wipe
        // what the next two steps write.
        engine.AssaultReset();
        totals.AssignTo(engine);
        // The marks are OR-ed in, so a unit's other work flags survive. The pointers lead into the
        // stacks' list nodes, which is why no unit may be added or removed between saving and
        // restoring.
        for (const auto& [counter, flags] : marks)
            counter->workFlags |= flags;
    }

    // A plain copy of the plan's values. A value added to the engine's plan needs a place in the
    // constructor, in AssignTo and among the members, or a restored plan would mix old and new
    // values.
    struct Totals {
        explicit Totals(const Assault& a)
            : defendX(a.defendX), defendY(a.defendY), defenderCount(a.defenderCount),
              defenderAssault(a.defenderAssault), defenderDefence(a.defenderDefence),
              defenderStrength(a.defenderStrength), defendModifier(a.defendModifier),
              attackerCount(a.attackerCount), attackerStacking(a.attackerStacking),
              attackTotal(a.attackTotal), attackerDefence(a.attackerDefence),
              hardAttackerWeight(a.hardAttackerWeight), attackerStrength(a.attackerStrength),
              terrainModifier(a.terrainModifier), hexsideModifier(a.hexsideModifier),
              unitModifier(a.unitModifier), allAttackersTravel(a.allAttackersTravel),
              combinedArmsPenalty(a.combinedArmsPenalty), combinedOrgPenalty(a.combinedOrgPenalty),
              hasDemolitionUnits(a.hasDemolitionUnits), firstCommand(a.firstCommand) {}
        void AssignTo(Assault& a) const {
            a.defendX = defendX;
            a.defendY = defendY;
            a.defenderCount = defenderCount;
            a.defenderAssault = defenderAssault;
            a.defenderDefence = defenderDefence;
            a.defenderStrength = defenderStrength;
            a.defendModifier = defendModifier;
            a.attackerCount = attackerCount;
            a.attackerStacking = attackerStacking;
            a.attackTotal = attackTotal;
            a.attackerDefence = attackerDefence;
            a.hardAttackerWeight = hardAttackerWeight;
            a.attackerStrength = attackerStrength;
            a.terrainModifier = terrainModifier;
            a.hexsideModifier = hexsideModifier;
            a.unitModifier = unitModifier;
            a.allAttackersTravel = allAttackersTravel;
            a.combinedArmsPenalty = combinedArmsPenalty;
            a.combinedOrgPenalty = combinedOrgPenalty;
            a.hasDemolitionUnits = hasDemolitionUnits;
            a.firstCommand = firstCommand;
        }
        int defendX;
        int defendY;
        int defenderCount;
        int64_t defenderAssault;
        int64_t defenderDefence;
        int defenderStrength;
        int defendModifier;
        int attackerCount;
        int attackerStacking;
        int64_t attackTotal;
        int64_t attackerDefence;
        int64_t hardAttackerWeight;
        int attackerStrength;
        int terrainModifier;
        int hexsideModifier;
        int unitModifier;
        bool allAttackersTravel;
        int combinedArmsPenalty;
        bool combinedOrgPenalty;
        bool hasDemolitionUnits;
        // Only the address is saved and restored; the item itself is not owned here.
        const Item* firstCommand;
    };

    Totals totals;
    std::vector<std::pair<Counter*, int>> marks;
};

} // namespace

AssaultMenu::AssaultMenu(WindowServices services) : UnitsMenu(std::move(services)) {
    AddAssaultCommands();
}

AssaultMenu::~AssaultMenu() = default;

// Ties the command numbers 501 to 505 to their handlers. A shortcut is written both in the prompt
// and in AddAccelerator, and the two must be changed together.
void AssaultMenu::AddAssaultCommands() {
    TRACE_OP(1, "AssaultMenu::AddAssaultCommands");
    qx::CommandRouter& router = Commands();
    router.Add(501, [this]() { OnBeginAssault(); });
    router.SetPrompt(501, "Initiate assault against current Hot Spot\nBegin Assault");
    router.Add(502, [this]() { OnCancelAssault(); });
    router.SetPrompt(502, "Cancel current assault (Ctrl+K)\nCancel Assault (Ctrl+K)");
    router.AddAccelerator(502, QKeySequence(Qt::CTRL | Qt::Key_K));
    router.Add(503, [this]() { OnAddAssault(); });
    router.SetPrompt(503, "Add selected units to current assault (Ctrl+J)\nAdd to Assault (Ctrl+J)");
    router.AddAccelerator(503, QKeySequence(Qt::CTRL | Qt::Key_J));
    router.Add(504, [this]() { OnResolve(); });
    router.SetPrompt(504, "Resolve current assault (Ctrl+P)\nResolve Assault (Ctrl+P)");
    router.AddAccelerator(504, QKeySequence(Qt::CTRL | Qt::Key_P));
    router.Add(505, [this]() { OnShowOdds(); });
    router.SetPrompt(505, "Display assault odds\nAssault Odds");
}

// Runs a drop from the current hex onto the target hex. SemiAutoAssault sets changed when at least
// one unit was committed; without it the player sees just the status text, and the game is not
// marked as modified.
void AssaultMenu::Assault() {
    TRACE_OP(1, "AssaultMenu::Assault");
    ClearMessage();
    const int fromX = View()->CurrentX();
    const int fromY = View()->CurrentY();
    const std::vector<int> units = HotSpotSelection().units;
    const int count = static_cast<int>(units.size());
    // SemiAutoAssault makes this check again. Made here first, it shows the refusal as an error
    // message instead of in the status box, and before a plan is touched.
    if (!CanCommandUnits(units.data(), count, fromX, fromY)) {
        ErrorMessage("Units are not under your command");
        return;
    }
    CharString text;
    bool changed = false;
    SemiAutoAssault(text, fromX, fromY, units.data(), count, View()->TargetX(), View()->TargetY(), changed);
    if (changed) {
        View()->SetAssaultMode(true);
        UpdateSelected();
        RedrawArea(fromX, fromY);
        SetModified(true);
    }
    MessageBoxX(text.c_str(), "Assault Status", MB_OK);
    if (changed)
        CheckTripFire(fromX, fromY, 0);
}

void AssaultMenu::InitAssault(int x, int y) {
    TRACE_OP(1, "AssaultMenu::InitAssault");
    if (!IsLocalControl()) {
        ErrorMessage("Cannot begin assault when under Remote Control");
        return;
    }
    Control& engine = Engine();
    // SetDefend overwrites the defending hex, so the former one is kept in order to redraw its
    // area once the new hex is accepted.
    const int formerX = engine.defendX;
    const int formerY = engine.defendY;
    const CharString refusal = engine.SetDefend(x, y);
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return;
    }
    if (formerX != -1 && formerY != -1)
        RedrawArea(formerX, formerY);
    View()->SetAssaultMode(true);
    SetCurrentHex(x, y);
}

void AssaultMenu::OnAddAssault() {
    TRACE_OP(1, "AssaultMenu::OnAddAssault");
    if (!IsLocalControl()) {
        ErrorMessage("Cannot add to assault when under Remote Control");
        return;
    }
    const int x = View()->CurrentX();
    const int y = View()->CurrentY();
    const std::vector<int> units = HotSpotSelection().units;
    const int count = static_cast<int>(units.size());
    if (!CanCommandUnits(units.data(), count, x, y)) {
        ErrorMessage("Units are not under your command");
        return;
    }
    Control& engine = Engine();
    bool groupRefused = false;
    bool refused = false;
    // The selection goes to the engine as one group, unlike in SemiAutoAssault. Text and refusal
    // are separate answers: a text is shown either way, and the flags alone decide whether the
    // command stops before the game is marked as modified.
    CharString text = engine.AddAttacking(x, y, units.data(), count, groupRefused);
    if (text.Length() > 0)
        ErrorMessage(text.c_str());
    text = engine.AddAttack(x, y, units.data(), count, refused);
    if (text.Length() > 0)
        ErrorMessage(text.c_str());
    if (groupRefused || refused)
        return;
    UpdateSelected();
    SetModified(true);
    CheckTripFire(x, y, 0);
}

// The current hex becomes the defending one here; the attackers are chosen afterwards through
// OnAddAssault.
void AssaultMenu::OnBeginAssault() {
    TRACE_OP(1, "AssaultMenu::OnBeginAssault");
    InitAssault(View()->CurrentX(), View()->CurrentY());
}

void AssaultMenu::OnCancelAssault() {
    TRACE_OP(1, "AssaultMenu::OnCancelAssault");
    if (!IsLocalControl()) {
        ErrorMessage("Cannot clear assault when under Remote Control");
        return;
    }
    ResetAssault();
}

void AssaultMenu::OnResolve() {
    TRACE_OP(1, "AssaultMenu::OnResolve");
    if (!IsLocalControl()) {
        ErrorMessage("Cannot resolve assault when under Remote Control");
        return;
    }
    Draw& view = *View();
    Control& engine = Engine();
    // Remembered so that the end of the method can bring the same overlay back, after a refusal as
    // well as after a resolved assault.
    const int overlay = view.Overlay();
    if (overlay != Draw::OverlayNone)
        view.SetOverlayMode(overlay);
    ClearMessage();
    const CharString refusal = engine.GoodAssault();
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
    } else {
        // The hex and the charge are read before AssaultResolve, so the effects, the messages to
        // the peer and the report use the values the assault started with, whatever the engine
        // then does with its plan.
        const int x = engine.defendX;
        const int y = engine.defendY;
        view.SetAssaultMode(false);
        view.RedrawHex(x, y);
        const bool charge = IsWWI() && IsCharge(x, y);
        CharString report = engine.AssaultResolve();
        if (qx::_loglevel >= 2)
            LOG_AT(LOG_ENGINE, false, DEBUG, 0, "AssaultMenu::OnResolve",
                   "in %s(), _demolition hex %d,%d, message %s", "AssaultMenu::OnResolve", qx::_demolition.x,
                   qx::_demolition.y, report.c_str());
        std::string text = report.c_str();
        // ShowDemolition can change text, and a true answer means it replaces the report. This has
        // to happen before the two filtered forms below are made from it.
        if (Driver().ShowDemolition(text, HexPair{x, y}, true))
            report = text.c_str();
        AssaultEffects(x, y, charge);
        HexChanged(x, y);
        ModemAssault(x, y, charge);
        CharString shortForm;
        // The form filtered with false goes to the peer; the one filtered with true is shown to
        // this player.
        FilterReportText(shortForm, report.c_str(), false);
        ModemHexReport(shortForm, x, y);
        CharString longForm;
        FilterReportText(longForm, report.c_str(), true);
        ReportMessage(longForm.c_str(), "Assault Results", x, y);
        ClearHexMessage(false);
    }
    if (view.Overlay() != overlay)
        view.SetOverlayMode(overlay);
    Panel()->SelectAll(true);
}

void AssaultMenu::OnShowOdds() {
    TRACE_OP(1, "AssaultMenu::OnShowOdds");
    MessageBoxX(Engine().AssaultOdds().c_str(), "Assault Odds", MB_OK);
}

// Works in three stages: set the defending hex if it differs, commit the units, then settle what
// becomes of the plan. units points to count stack positions. text and changed are overwritten on
// entry, so a caller need not clear them.
void AssaultMenu::SemiAutoAssault(CharString& text, int fromX, int fromY, const int* units, int count,
                                  int targetX, int targetY, bool& changed) {
    TRACE_OP(1, "AssaultMenu::SemiAutoAssault");
    Control& engine = Engine();
    text = "";
    changed = false;
    const bool planned = engine.defendX != -1 || engine.defendY != -1;
    // A drop on the hex already planned adds to that plan. With a plan on 10,4, a drop on 10,4
    // gives false and one on 12,4 gives true.
    const bool newHex = !planned || engine.defendX != targetX || engine.defendY != targetY;
    // A plan on another hex is replaced only when the drop commits a unit.
    std::unique_ptr<KeptPlan> former;
    if (newHex) {
        if (planned)
            former = std::make_unique<KeptPlan>(engine);
        const CharString refusal = engine.SetDefend(targetX, targetY);
        // Nothing is put back on this path, so it relies on SetDefend leaving an existing plan
        // alone when it refuses, as InitAssault does too.
        if (refusal.Length() > 0) {
            text = refusal;
            return;
        }
        if (former)
            RedrawArea(former->totals.defendX, former->totals.defendY);
    }
    if (!CanCommandUnits(units, count, fromX, fromY)) {
        text = "Units are not under your command";
    } else if (count == 0) {
        text = "No attacking units have been selected";
    } else {
        // The engine's group check stops at the first refusal: unit by unit, every refusal gets its
        // line and every accepted unit is committed.
        for (int i = 0; i < count; ++i) {
            bool refused = false;
            // Each unit is passed as a group of one. With three units of which the second is
            // refused, the first and third are committed, text holds the second's line and changed
            // is true.
            CharString line = engine.AddAttacking(fromX, fromY, units + i, 1, refused);
            if (!refused)
                line = engine.AddAttack(fromX, fromY, units + i, 1, refused);
            if (line.Length() > 0) {
                text += line;
                text += "\n";
            }
            if (!refused)
                changed = true;
        }
    }
    // There are four outcomes. A committed unit keeps the plan and puts the odds below any refusal
    // lines. With none committed, a replaced plan returns to its hex, say 10,4 after a failed drop
    // on 12,4, and both areas are redrawn; a plan begun by this drop is reset; a plan already on
    // the target hex simply stays.
    if (changed) {
        text += engine.AssaultOdds();
    } else if (former) {
        former->Restore(engine);
        RedrawArea(targetX, targetY);
        RedrawArea(former->totals.defendX, former->totals.defendY);
    } else if (!planned) {
        engine.AssaultReset();
    }
}
