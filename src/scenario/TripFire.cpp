// Trip fire. A search looks at every hex of a window of 41 x 41 hexes around the mover, so the hex and
// unit tests trace at tier 4.
#include "TripFire.h"

#include "Logging.h"
#include "Random.h"
#include "UnitItem.h"

#include <string>
#include <vector>

namespace {

// Either bit is enough for PickAAFirer to leave the firer's facing alone.
constexpr uint32_t EngineerBridgeWork = CounterPlotted | CounterHasBridge;

bool Indirect(const Counter& counter) {
    return (counter.unit->flags & UnitIndirectFire) != 0;
}

// One of the stack's counters that may fire, each with an equal chance; its 1-based place goes to
// position.
template <class MayFire> Counter* ChooseFirer(List<Counter>& stack, int& position, MayFire mayFire) {
    // The chooser keeps its state over one walk of the stack, so each call needs a fresh one.
    RandomHolder chooser(&GlobalRandom());
    Counter* firer = nullptr;
    int at = 1;
    for (ListNode<Counter>* node = stack.head; node; node = node->next, ++at) {
        // The eligibility test stands first so that only counters that may fire take part in the
        // draw. A later yes replaces the earlier pick, and with no eligible counter position keeps
        // its old value, so callers must test the returned pointer.
        if (mayFire(node->value) && chooser.Choose()) {
            firer = &node->value;
            position = at;
        }
    }
    return firer;
}

} // namespace

TripFire::TripFire() {
    TRACE_OP(1, "TripFire::TripFire");
}

TripFire::~TripFire() {
    TRACE_OP(1, "TripFire::~TripFire");
}

// Tests the unit and its range, not who holds the hex; HexCanAAFire checks the side before it
// calls this.
bool TripFire::AAUnitOK(const Counter& counter, int ax, int ay, int mx, int my, bool heavyOnly) const {
    TRACE_OP(4, "TripFire::AAUnitOK");
    const UnitItem& unit = *counter.unit;
    if (unit.aaAttack == 0 || (counter.flags & CounterBroken) || (counter.workFlags & WorkAAFired))
        return false;
    const int distance = HexDistance(ax, ay, mx, my);
    // The upper limit is the smaller of aaRange and the visibility: with aaMinRange 2, aaRange 8
    // and visibility 5, distances 2 to 5 pass.
    if (distance > unit.aaRange || distance < unit.aaMinRange || distance > MaxVisibility())
        return false;
    return !heavyOnly || unit.type == TypeHAA || unit.type == TypeBAT;
}

// Makes counters of both sides eligible for AAUnitOK again. It uses the same window as FindAAFire,
// so a search around the same hex meets no old marks; counters outside that window keep theirs.
void TripFire::ClearAAMarks(int x, int y) {
    TRACE_OP(1, "TripFire::ClearAAMarks");
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    ClampWindow(x, y, Window, xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            for (ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next)
                node->value.workFlags &= ~WorkAAFired;
        }
    }
}

// Draws the hex first and the unit in it second, so units do not all have the same chance: with
// one eligible unit in hex A and three in hex B, the unit in A has 1/2 and each in B 1/6. Unlike
// FindTripFire, it neither asks whether the mover is spotted nor uses tripFactor and tripCount.
bool TripFire::FindAAFire(int x, int y, bool heavyOnly) {
    TRACE_OP(1, "TripFire::FindAAFire");
    // The hex tests below read moverHex, so it must be set before the search. Clearing firingHex
    // drops any earlier pending fire, even if this search fails.
    moverHex = {x, y};
    firingHex = HexPair();
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    ClampWindow(x, y, Window, xmin, xmax, ymin, ymax);
    RandomHolder chooser(&GlobalRandom());
    HexPair chosen;
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            if (HexCanAAFire(hx, hy, heavyOnly) && chooser.Choose())
                chosen = {hx, hy};
        }
    }
    // A default HexPair has negative coordinates, so this means that no hex was chosen.
    if (chosen.x < 0)
        return false;
    firingHex = chosen;
    return PickAAFirer(heavyOnly);
}

// Rolls separately for each enemy hex that could fire, then draws one of those that passed; more
// enemy hexes in reach therefore make trip fire likelier. On success firingHex, firingUnit and
// targetUnit describe the pending fire until ResolveTripFire takes it.
bool TripFire::FindTripFire(int x, int y, bool closeOnly) {
    TRACE_OP(4, "TripFire::FindTripFire");
    moverHex = {x, y};
    firingHex = HexPair();
    // This return comes before any roll and leaves tripCount as it was.
    if (!IsSpotted(x, y, -1))
        return false;
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    ClampWindow(x, y, Window, xmin, xmax, ymin, ymax);
    RandomHolder chooser(&GlobalRandom());
    HexPair chosen;
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            if (!HexCanTripFire(hx, hy, closeOnly))
                continue;
            // The chance falls with distance and with the fires already found. With tripFactor 1.0
            // a firer at distance 1 has 1 / 2 / 1 = 0.5, and 0.25 once tripCount is 2; at distance
            // 4 the values are 0.2 and 0.1. The double tripFactor comes first, which keeps the
            // integer divisors from truncating.
            const double chance = tripFactor / (HexDistance(x, y, hx, hy) + 1) / tripCount;
            if (chance > RandomNumber() && chooser.Choose())
                chosen = {hx, hy};
        }
    }
    if (chosen.x < 0) {
        tripCount = 1;
        return false;
    }
    // Raised before the firer is picked; if the pick then fails, the reset to 1 below overrides
    // it.
    ++tripCount;
    firingHex = chosen;
    if (PickTripFirer(closeOnly))
        return true;
    tripCount = 1;
    return false;
}

// The firing hex alone tells whether a fire is pending, for trip fire and anti-aircraft fire
// alike; firingUnit and targetUnit may still hold values of an earlier one.
bool TripFire::HasTripFire() const {
    return firingHex.x >= 0;
}

bool TripFire::HexCanAAFire(int x, int y, bool heavyOnly) const {
    TRACE_OP(4, "TripFire::HexCanAAFire");
    // The enemy is taken from the side to move, not from the occupant of the mover hex as in
    // HexCanTripFire, so that hex may be empty here.
    if (OccupyingSide(x, y) != OtherSide(side))
        return false;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        if (AAUnitOK(node->value, x, y, moverHex.x, moverHex.y, heavyOnly))
            return true;
    }
    return false;
}

bool TripFire::HexCanTripFire(int x, int y, bool closeOnly) {
    TRACE_OP(4, "TripFire::HexCanTripFire");
    const int mover = OccupyingSide(moverHex.x, moverHex.y);
    // An empty mover hex has side -1 and no enemy, so it is ruled out before OtherSide is asked.
    if (mover == -1 || OccupyingSide(x, y) != OtherSide(mover))
        return false;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        if (TripFireUnitOK(node->value, x, y, moverHex.x, moverHex.y, closeOnly))
            return true;
    }
    return false;
}

bool TripFire::IsWiredHex(int x, int y) const {
    TRACE_OP(3, "TripFire::IsWiredHex");
    const int wired = pdata.wiredBridgeSide;
    // A negative wiredBridgeSide means that no side has wired bridges. Otherwise that side must
    // hold the hex itself, and either the hex flag or an entry in the bridge list is enough.
    return wired >= 0 && OccupyingSide(x, y) == wired &&
           (HexFlag(x, y, HexBridgeWired) || !wiredBridges(x, y).IsEmpty());
}

// Relies on targetUnit as set by PickTripFirer, so it is meaningful only after FindTripFire has
// succeeded; without a counter at that position the answer is false.
bool TripFire::MoverIsFlying() const {
    TRACE_OP(4, "TripFire::MoverIsFlying");
    const Counter* target = CounterAt(moverHex.x, moverHex.y, targetUnit);
    return target && IsFlyingHelicopter(*target);
}

bool TripFire::PickAAFirer(bool heavyOnly) {
    TRACE_OP(2, "TripFire::PickAAFirer");
    // Repeats the test that qualified the hex, now to draw among its counters; the chosen position
    // lands in firingUnit.
    Counter* firer = ChooseFirer(stacks(firingHex.x, firingHex.y), firingUnit, [&](const Counter& c) {
        return AAUnitOK(c, firingHex.x, firingHex.y, moverHex.x, moverHex.y, heavyOnly);
    });
    if (!firer) {
        firingHex = HexPair();
        return false;
    }
    SetFlashAt(firer->display, firingHex.x, firingHex.y, DirectionSet::None, moverHex.x, moverHex.y);
    if (!(firer->flags & EngineerBridgeWork))
        TurnToward(*firer, firingHex.x, firingHex.y, moverHex.x, moverHex.y);
    return true;
}

// A firer without a target leaves nothing pending, so that no fire is resolved at an empty choice.
bool TripFire::PickTripFirer(bool closeOnly) {
    TRACE_OP(2, "TripFire::PickTripFirer");
    Counter* firer = ChooseFirer(stacks(firingHex.x, firingHex.y), firingUnit, [&](const Counter& c) {
        return TripFireUnitOK(c, firingHex.x, firingHex.y, moverHex.x, moverHex.y, closeOnly);
    });
    // The firer was accepted for the hex as a whole, while a target must pass CanFireAt by itself,
    // so a firer may end up with none. target then stays null, which the check below relies on.
    Counter* target = nullptr;
    if (firer)
        targetUnit = TripFireCheck(*firer, firingHex.x, firingHex.y, moverHex.x, moverHex.y, target);
    if (!firer || !target) {
        firingHex = HexPair();
        return false;
    }
    const int moverSide = target->Side();
    // Firing reveals the firer's hex to the mover's side, but only along a line of sight, so
    // indirect fire from out of view stays hidden. The side is checked because it indexes spotted;
    // the 1 also replaces a mere detection (2).
    if (HasLOS(firingHex.x, firingHex.y, moverHex.x, moverHex.y) && (moverSide == 0 || moverSide == 1))
        spotted[moverSide](firingHex.x, firingHex.y) = 1;
    SetFlashAt(firer->display, firingHex.x, firingHex.y, target->display, moverHex.x, moverHex.y);
    TurnToward(*firer, firingHex.x, firingHex.y, moverHex.x, moverHex.y);
    return true;
}

// Draws one counter among those that pass the filters of this pass. The result is the place in the
// whole stack, not among the candidates: if only the third of four counters qualifies, it is 3.
// With no candidate it returns 0 and leaves target untouched.
int TripFire::PickTripTarget(const Counter& firer, int fx, int fy, int mx, int my, int pass, bool hardOnly,
                             Counter*& target) {
    TRACE_OP(3, "TripFire::PickTripTarget");
    RandomHolder chooser(&GlobalRandom());
    int chosen = 0;
    int position = 1;
    for (ListNode<Counter>* node = stacks(mx, my).head; node; node = node->next, ++position) {
        Counter& counter = node->value;
        if (pass == CommittedOnly && !(counter.workFlags & WorkAssaultCommitted))
            continue;
        if (pass == SoundOnly && (counter.flags & (CounterDisrupted | CounterBroken)))
            continue;
        if (hardOnly && !IsHardTargetIn(counter, mx, my))
            continue;
        if (!CanFireAt(firer, fx, fy, counter, mx, my, false))
            continue;
        if (chooser.Choose()) {
            chosen = position;
            target = &counter;
        }
    }
    return chosen;
}

CharString TripFire::ResolveAAFire(Counter& helicopter) {
    TRACE_OP(1, "TripFire::ResolveAAFire");
    const Counter* firer = HasTripFire() ? CounterAt(firingHex.x, firingHex.y, firingUnit) : nullptr;
    if (!firer)
        return "";
    // Composed before AAFire runs, so the text shows the firer as it was before the fire.
    const CharString header = "Firing unit: " + ReportUnitText(*firer, firingHex.x, firingHex.y) + "\n";
    // firingHex stays set here, unlike in ResolveTripFire, so HasTripFire remains true until
    // another search or resolution clears it.
    const CharString fire = AAFire(firingHex.x, firingHex.y, firingUnit, moverHex.x, moverHex.y, helicopter);
    return testMode ? fire : header + fire;
}

CharString TripFire::ResolveTripFire() {
    TRACE_OP(2, "TripFire::ResolveTripFire");
    if (!HasTripFire())
        return "";
    const HexPair from = firingHex;
    // Cleared before the fire is resolved, so that the same fire cannot be resolved twice; the
    // copy in from serves the rest of the method.
    firingHex = HexPair();
    std::vector<int> group;
    // The chosen firer may bring others of its hex along; the whole group fires, and each counter
    // found gets its own report line.
    FireGroup(from.x, from.y, moverHex.x, moverHex.y, firingUnit, group);
    std::string text;
    for (int position : group) {
        const Counter* counter = CounterAt(from.x, from.y, position);
        if (counter)
            text += "Firing unit: " + std::string(ReportUnitText(*counter, from.x, from.y)) + "\n";
    }
    const CharString fire = Fire(from.x, from.y, moverHex.x, moverHex.y, group.data(),
                                 static_cast<int>(group.size()), targetUnit, FireNormal);
    return testMode ? fire : CharString(text.c_str()) + fire;
}

// The pass outranks the hard target preference. Suppose an anti-armour firer faces a disrupted
// tank at position 1 and a sound soft unit at 2, neither committed: the first pass finds nothing,
// the second finds no sound hard target and then returns 2. The tank would be taken only in the
// last pass.
int TripFire::TripFireCheck(const Counter& firer, int fx, int fy, int mx, int my, Counter*& target) {
    TRACE_OP(2, "TripFire::TripFireCheck");
    const bool antiArmour = firer.unit->IsAntiArmourType();
    for (int pass : {CommittedOnly, SoundOnly, AnyUnit}) {
        int position = antiArmour ? PickTripTarget(firer, fx, fy, mx, my, pass, true, target) : 0;
        if (position == 0)
            position = PickTripTarget(firer, fx, fy, mx, my, pass, false, target);
        if (position != 0)
            return position;
    }
    return 0;
}

bool TripFire::TripFireUnitOK(const Counter& counter, int fx, int fy, int mx, int my, bool closeOnly) {
    TRACE_OP(4, "TripFire::TripFireUnitOK");
    const UnitItem& unit = *counter.unit;
    const bool indirect = Indirect(counter);
    // MobilityNAV units fire only in a WWI game and only directly.
    if (unit.mobility == MobilityNAV && !(IsWWI() && !indirect))
        return false;
    // In a WWI game this bars indirect fire altogether, whatever the mobility.
    if (unit.type == TypeSG || (IsWWI() && indirect))
        return false;
    // closeOnly restricts indirect firers to neighbouring hexes; direct ones are still limited
    // only by CanFireHex.
    if (closeOnly && indirect && HexDistance(fx, fy, mx, my) != 1)
        return false;
    return CanFireHex(counter, fx, fy, mx, my, FireNormal, false);
}
