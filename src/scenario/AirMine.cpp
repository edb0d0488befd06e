/*
 * Resolves what mines, contamination and nearby deception or partisan units do to the counters
 * listed for a hex. The attacks turn the listed stack positions into counter pointers, resolve
 * them one by one, and rewrite the caller's list to match who is left. Movement disruption takes
 * two calls: DisruptionRoll draws and stores the outcome in two member flags, and
 * DisruptMoveReport applies and clears it. SetsOffMines decides who is exposed, for the movement
 * cost, the hazard test and the attack alike.
 */
#include "AirMine.h"

#include "Logging.h"
#include "Random.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <string>

namespace {

// The mine level of a hex: 2, 4 or 6 for mines x1, x2, x3; 0 without mines.
int MineLevel(const Units& engine, int x, int y) {
    // The flags are tested from the lowest level up, so the lowest wins if several are set.
    if (engine.HexFlag(x, y, HexMines1))
        return 2;
    if (engine.HexFlag(x, y, HexMines2))
        return 4;
    return engine.HexFlag(x, y, HexMines3) ? 6 : 0;
}

} // namespace

AirMine::AirMine() {
    TRACE_OP(1, "AirMine::AirMine");
}

AirMine::~AirMine() {
    TRACE_OP(1, "AirMine::~AirMine");
}

CharString AirMine::ChemicalAttack(int* positions, int& count, int x, int y) {
    TRACE_OP(1, "AirMine::ChemicalAttack");
    // Persistent chemical takes precedence over radiation; kind 2 covers whatever is left.
    const int kind = HexFlag(x, y, HexPersistentChemical) ? 1 : HexFlag(x, y, HexRadiation) ? 3 : 2;
    const std::vector<Counter*> taken = TakeListed(positions, count, x, y);
    FireTally into;
    std::string text = "Chemical attack against units\n";
    for (Counter* counter : taken)
        text += ChemicalI(*counter, x, y, into, kind, 0).c_str();
    KeepPresent(taken, positions, count, x, y);
    return testMode ? ResultText(into) : CharString(text.c_str());
}

CharString AirMine::DisruptMoveReport(const int* positions, int count, int x, int y) {
    TRACE_OP(1, "AirMine::DisruptMoveReport");
    CharString text;
    if (deceptionDisruption_)
        text = "*** Movement disrupted by Deception Unit ***";
    else if (partisanDisruption_)
        text = "*** Movement disrupted by Partisan Unit ***";
    const bool disrupted = deceptionDisruption_ || partisanDisruption_;
    // Clearing the flags before the counters are touched makes the result count once: a second
    // call without a new roll returns empty text and changes nothing.
    deceptionDisruption_ = false;
    partisanDisruption_ = false;
    if (!disrupted)
        return text;
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter || !(counter->flags & CounterTravel) || IsFlyingHelicopter(*counter))
            continue;
        // A broken counter is not marked disrupted as well, but it still has its whole allowance
        // marked as used below.
        if (!(counter->flags & CounterBroken))
            counter->flags |= CounterDisrupted;
        counter->SetMoved(MovementAllowance(*counter));
    }
    return text;
}

bool AirMine::DisruptionRoll(const int* positions, int count, int x, int y) {
    TRACE_OP(4, "AirMine::DisruptionRoll");
    deceptionDisruption_ = false;
    partisanDisruption_ = false;
    if (!AnyListedGroundTravel(x, y, positions, count))
        return false;
    const int enemy = OtherSide(OccupyingSide(x, y));
    // The percentage becomes a fraction: 30 gives 0.3, and a draw below 0.3 disrupts. Partisans
    // use the same figure but take a draw of their own, and no draw is made for a kind that is not
    // in range.
    const double effect = pdata.deceptionEffect[enemy == 1 ? 1 : 0] / 100.0;
    if (DeceptionWithin(x, y, enemy))
        deceptionDisruption_ = effect > RandomNumber();
    if (PartisanWithin(x, y, enemy))
        partisanDisruption_ = effect > RandomNumber();
    return deceptionDisruption_ || partisanDisruption_;
}

bool AirMine::HazardHex(const int* positions, int count, int x, int y) const {
    TRACE_OP(4, "AirMine::HazardHex");
    // Contamination makes the hex a hazard even for an empty list; mines need at least one listed
    // counter that sets them off.
    if (HexFlag(x, y, HexAnyContamination))
        return true;
    if (!HexFlag(x, y, HexAnyMines))
        return false;
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (counter && SetsOffMines(*counter, x, y))
            return true;
    }
    return false;
}

// Positions count from 1 and shift when a counter leaves: if 1, 2 and 3 were taken and the second
// is gone, the list becomes 1, 2 and count 2. Counters are matched by address and not read, so a
// pointer to one that has left does no harm here. The array is long enough because no more entries
// are written than were taken from it.
void AirMine::KeepPresent(const std::vector<Counter*>& taken, int* positions, int& count, int x,
                          int y) const {
    TRACE_OP(1, "AirMine::KeepPresent");
    int kept = 0;
    for (const Counter* counter : taken) {
        int position = 0;
        for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
            ++position;
            if (&node->value == counter) {
                positions[kept++] = position;
                break;
            }
        }
    }
    count = kept;
}

CharString AirMine::MineAttack(int* positions, int& count, int x, int y, int level) {
    TRACE_OP(1, "AirMine::MineAttack");
    const std::vector<Counter*> taken = TakeListed(positions, count, x, y);
    FireTally into;
    std::string text = "Attack against units in minefield\n";
    for (Counter* counter : taken) {
        // A retreat may have taken an earlier unit away; the later ones are still in the stack.
        bool present = false;
        for (const ListNode<Counter>* node = stacks(x, y).head; node && !present; node = node->next)
            present = &node->value == counter;
        if (present)
            text += ResolveMine(*counter, x, y, level, into).c_str();
    }
    KeepPresent(taken, positions, count, x, y);
    return testMode ? ResultText(into) : CharString(text.c_str());
}

CharString AirMine::MineAttackReport(int* positions, int& count, int x, int y) {
    TRACE_OP(1, "AirMine::MineAttackReport");
    std::string text;
    const int level = MineLevel(*this, x, y);
    if (level > 0)
        text += MineAttack(positions, count, x, y, level).c_str();
    // MineAttack has already updated positions and count, so the chemical attack works on the
    // units still here and is skipped when none remain.
    if (HexFlag(x, y, HexAnyContamination) && count > 0)
        text += ChemicalAttack(positions, count, x, y).c_str();
    return text.c_str();
}

// Worked out wide: level x allowance passes 32 bits for an allowance near the int limit.
int AirMine::MineMoveCost(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "AirMine::MineMoveCost");
    const int level = MineLevel(*this, x, y);
    if (level == 0 || !SetsOffMines(counter, x, y))
        return 0;
    const int allowance = MovementAllowance(counter);
    // At level 4 an allowance of 10 costs 40 / 6 = 6; level 6, like rail movement, costs the whole
    // allowance. ResolveMine charges by the same formula, so the two must change together.
    return (counter.flags & CounterRail) ? allowance : ClampedToInt(1LL * level * allowance / 6);
}

CharString AirMine::ResolveMine(Counter& counter, int x, int y, int level, FireTally& into) {
    TRACE_OP(1, "AirMine::ResolveMine");
    std::string text = std::string(ReportUnitText(counter, x, y).c_str()) + "\n";
    if (!SetsOffMines(counter, x, y))
        return (text + "      No effect\n").c_str();
    const int allowance = MovementAllowance(counter);
    counter.AddMoveUsed((counter.flags & CounterRail) ? allowance
                                                      : ClampedToInt(1LL * allowance * level / 6));
    const UnitItem& unit = *counter.unit;
    // Strength 50 at level 4 gives 400, or 4000 for MobilityNAV; men then drop to a tenth, 40.
    int value = ClampedToInt(1LL * counter.strength * level * (unit.mobility == MobilityNAV ? 20 : 2));
    const bool equipment = unit.StrengthClass() != ClassMen;
    if (!equipment)
        value /= 10;
    // Few men can divide down to nothing, as strength 1 at level 2 gives 4 / 10 = 0, so the draw
    // is made on at least 1.
    const int draw = FireLossDraw(std::max(value, 1), 0, counter.Side());
    // For equipment the draw is in tenths of a strength point, hence the rounding by 10; for men
    // it is the loss itself. Fatigue and morale below take the full draw, not this capped loss.
    int loss = std::min(equipment ? RandomRound(draw, 10) : draw, counter.strength);
    LOG_AT(LOG_ENGINE, false, INFO, 1, "AirMine::ResolveMine",
           "ResolveMine: Calling FatigueLoss & MoraleCheck for Unit [%s]", unit.name.c_str());
    const int fatigueGain = FatigueLoss(counter, draw);
    // Morale fails when the first check returns true and the second returns false; the second is
    // not run at all if the first returns false.
    const bool moraleFailed = Target::MoraleCheck(counter, draw) && !Fatigue::MoraleCheck(counter, x, y);
    ClassifyFireResult(counter, loss, moraleFailed, fatigueGain, into);
    return (text + FireResult(counter, x, y, loss, moraleFailed, fatigueGain).c_str()).c_str();
}

bool AirMine::SetsOffMines(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "AirMine::SetsOffMines");
    if (counter.unit->flags & (UnitMineClear | UnitDemolition))
        return false;
    const bool travel = (counter.flags & CounterTravel) != 0;
    // A clearer in the hex helps travelling counters; others there still set off the mines.
    if (travel && HexHasClearer(x, y))
        return false;
    // A helicopter escapes the mines while travelling, but not otherwise.
    return counter.unit->mobility != MobilityHEL || !travel;
}

std::vector<Counter*> AirMine::TakeListed(const int* positions, int count, int x, int y) const {
    TRACE_OP(1, "AirMine::TakeListed");
    std::vector<Counter*> taken;
    // Positions that yield no counter are dropped, so the result can be shorter than count; list
    // order is kept.
    for (int i = 0; i < count; ++i)
        if (Counter* counter = ListedCounter(x, y, positions[i]))
            taken.push_back(counter);
    return taken;
}
