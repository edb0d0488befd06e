/*
 * Turns fire and assault into fatigue and moves counters along a ladder from good order to
 * disrupted to broken and back. Disrupt takes one step down and Recover one step up, both by
 * rewriting the counter's flags. Morale condenses fatigue, supply and those same flags into one
 * number, which both morale checks compare with a random draw.
 */
#include "Fatigue.h"

#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>

Fatigue::Fatigue() {
    TRACE_OP(1, "Fatigue::Fatigue");
}

Fatigue::~Fatigue() {
    TRACE_OP(1, "Fatigue::~Fatigue");
}

void Fatigue::AssaultFatigue(Counter& counter, int amount, bool doubled) {
    TRACE_OP(1, "Fatigue::AssaultFatigue");
    // Doubling is done in 64 bits and clamped, so a large amount cannot overflow.
    counter.AddFatigue(doubled ? ClampedToInt(2LL * amount) : amount);
    counter.flags |= CounterMoved | CounterAssaulted | CounterMoveMark;
}

// A broken counter, or a disrupted one below maximum fatigue or of naval mobility, stays unchanged
// and gives false.
bool Fatigue::Disrupt(Counter& counter, int x, int y) {
    TRACE_OP(2, "Fatigue::Disrupt");
    const UnitItem& unit = *counter.unit;
    const bool disrupting = (counter.flags & (CounterDisrupted | CounterBroken)) == 0;
    if (disrupting) {
        counter.flags |= CounterDisrupted;
        // The disrupted flag is already set here, so at night an allowance not held drops first:
        // 12 becomes 8, and 4 is charged.
        if (IsWWI() && OnMap(x, y) && InEnemyZOC(x, y, SideOfNation(unit.nation)))
            counter.AddMoveUsed(MovementAllowance(counter) / 2);
    } else if ((counter.flags & CounterDisrupted) != 0 && counter.fatigue == Counter::MaxFatigue &&
               unit.mobility != MobilityNAV) {
        counter.flags2 &= ~CounterPatrolling;
        counter.flags &= ~CounterDisrupted;
        counter.flags |= CounterBroken;
        if (unit.type == TypeENG)
            counter.flags &= ~CounterPlotted;
        counter.flags &= ~CounterHasBridge;
    } else {
        return false;
    }
    counter.workFlags &= ~WorkAssaultCommitted;
    counter.flags &= ~CounterDiggingIn;
    // False here does not mean nothing happened: the counter is disrupted, but IsDisrupted hides
    // it under the same fog test.
    if (disrupting && (optionFlags & OptionDelayedDisruption) != 0) {
        counter.flags2 |= CounterDelayedDisruption;
        return !IsAIFogOfWar(SideOfNation(unit.nation));
    }
    return true;
}

void Fatigue::FireFatigue(Counter& counter, int amount) {
    TRACE_OP(2, "Fatigue::FireFatigue");
    counter.AddFatigue(amount);
    counter.flags |= CounterFireMark | CounterMoveMark;
}

bool Fatigue::IsDisrupted(const Counter& counter) const {
    TRACE_OP(4, "Fatigue::IsDisrupted");
    if ((counter.flags & CounterDisrupted) == 0)
        return false;
    return (counter.flags2 & CounterDelayedDisruption) == 0 ||
           !IsAIFogOfWar(SideOfNation(counter.unit->nation));
}

// Morale 4 with fatigue 150, low ammunition and disruption gives 4 - 1 - 1 - 1 = 1.
int Fatigue::Morale(const Counter& counter, int x, int y, bool recovery) const {
    TRACE_OP(4, "Fatigue::Morale");
    const UnitItem& unit = *counter.unit;
    long long m = unit.morale;
    // Maximum fatigue costs 4, not the 2 its level would give.
    m -= counter.fatigue == Counter::MaxFatigue ? 4 : FatigueLevel(counter);
    if ((counter.flags & (CounterLowAmmo | CounterLowFuel)) != 0)
        --m;
    if ((counter.flags & (CounterDisrupted | CounterBroken)) != 0 && !(recovery && unit.morale <= 1))
        --m;
    if ((counter.flags & CounterIsolated) != 0)
        --m;
    if (IsWWI() && (counter.flags & CounterOutOfCommand) != 0)
        m -= recovery && unit.IsLowMoraleNation() ? 2 : 1;
    if (OnMap(x, y) && HexFlag(x, y, HexAnyContamination))
        --m;
    return ClampedToInt(std::max(m, 0LL));
}

bool Fatigue::MoraleCheck(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "Fatigue::MoraleCheck");
    return RandomInt(6) <= Morale(counter, x, y, false);
}

// The counter must be disrupted or broken, since one with neither flag would come out disrupted.
void Fatigue::Recover(Counter& counter) {
    TRACE_OP(1, "Fatigue::Recover");
    if ((counter.flags & CounterDisrupted) != 0) {
        counter.flags &= ~CounterDisrupted;
    } else {
        counter.flags &= ~CounterBroken;
        counter.flags |= CounterDisrupted;
    }
}

bool Fatigue::RecoveryMoraleCheck(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "Fatigue::RecoveryMoraleCheck");
    return RandomInt(6) <= Morale(counter, x, y, true);
}
