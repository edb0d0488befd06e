// The numbers the movement, fire, assault and turn layers compute with. The hex values (works,
// weather, crowding) and the day tests are asked for every hex and sight line; like every engine
// operation they trace their entry and exit at the tier their guard names.
#include "CompoundItem.h"
#include "Count.h"
#include "Logging.h"
#include "Random.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>

namespace {

bool Flagged(const Counter& counter, uint32_t bits) {
    return (counter.flags & bits) != 0;
}

// Percent of the movement allowance by morale (1 F ... 6 A); motorised units suffer more from poor
// morale and gain less from the best.
int MoralePercent(int morale, bool motorised) {
    switch (morale) {
    case 1:
        return motorised ? 70 : 80;
    case 2:
        return motorised ? 80 : 90;
    case 3:
        return 90;
    case 5:
        return 110;
    case 6:
        return motorised ? 120 : 110;
    default:
        return 100;
    }
}

double MoraleRecoveryFactor(int morale) {
    switch (morale) {
    case 1:
        return 0.25;
    case 2:
        return 0.5;
    case 3:
        return 0.75;
    case 5:
        return 1.5;
    case 6:
        return 2.0;
    default:
        return 1.0;
    }
}

} // namespace

int Count::ActionCost(const Counter& counter) const {
    TRACE_OP(4, "Count::ActionCost");
    const bool phased = (optionFlags & OptionManualDefensiveFire) != 0;
    return std::max(1, MovementAllowance(counter) / (phased ? 2 : 3));
}

int Count::AssaultCost(const Counter& counter) const {
    TRACE_OP(4, "Count::AssaultCost");
    const int allowance = MovementAllowance(counter);
    if (IsWWI() && counter.unit->IsMountedInfantry() && Flagged(counter, CounterTravel))
        return allowance / 3;
    return ClampedToInt(2LL * allowance / 3);
}

int Count::BaseMovement(const Counter& counter) const {
    TRACE_OP(4, "Count::BaseMovement");
    return MovesOnFoot(counter) ? pdata.footSpeed : counter.unit->speed;
}

int Count::BunkerBonus(int x, int y) const {
    TRACE_OP(4, "Count::BunkerBonus");
    int bonus = pdata.bunkerDefense;
    if (HexFlag(x, y, HexVacated))
        bonus /= 2;
    if (HexFlag(x, y, HexDefendMark))
        bonus /= 2;
    return bonus;
}

int Count::BunkerPercent(int x, int y) const {
    TRACE_OP(4, "Count::BunkerPercent");
    return HexFlag(x, y, HexVacated) ? pdata.bunkerModifier / 2 : pdata.bunkerModifier;
}

bool Count::CanAffordTravelChange(const Counter& counter) const {
    TRACE_OP(4, "Count::CanAffordTravelChange");
    return static_cast<long long>(counter.moved) + TravelModeCost(counter) <= MovementAllowance(counter);
}

// Only towed anti-tank guns leave travel mode as a reaction, and only early in their move.
bool Count::CanExitTravel(const Counter& counter) const {
    TRACE_OP(4, "Count::CanExitTravel");
    if (IsWWI() || !counter.unit->IsTowedAT() || !Flagged(counter, CounterTravel))
        return false;
    const int cost = TravelModeCost(counter);
    return counter.moved <= cost ||
           (IsModern() && counter.moved <= static_cast<long long>(cost) + FireCost(counter));
}

bool Count::CanStillFire(const Counter& counter) const {
    TRACE_OP(4, "Count::CanStillFire");
    if (optionFlags & OptionManualDefensiveFire)
        return true;
    return static_cast<long long>(counter.moved) + FireCost(counter) <= FullMovement(counter);
}

int Count::CombatStrength(const Counter& counter) const {
    TRACE_OP(2, "Count::CombatStrength");
    if (counter.unit->IsInfantryLike())
        return EffStrength(counter);
    return StackingPoints(counter);
}

// A limit of 0 would divide by zero: then crowding has no effect.
double Count::CrowdingFactor(int x, int y) const {
    TRACE_OP(4, "Count::CrowdingFactor");
    const int limit = pdata.maxStacking;
    if (limit == 0) {
        WarnZeroDivisor("Count::CrowdingFactor", "Max Stacking", limit, warnedMaxStacking_);
        return 1.0;
    }
    const long long excess = 1LL * GroundPoints(x, y) - limit / 2;
    return excess <= 0 ? 1.0 : 1.0 + 2.0 * static_cast<double>(excess) / limit;
}

int Count::Defense(const Counter& counter) const {
    TRACE_OP(2, "Count::Defense");
    return IsDismounted(counter) ? pdata.infantryDefenseFactor : counter.unit->defence;
}

int Count::Defense(const Counter& counter, int x, int y, bool withoutWorks) const {
    TRACE_OP(2, "Count::Defense");
    long long defence = Defense(counter);
    if (!withoutWorks && CanUseCover(counter)) {
        if (HexFlag(x, y, HexBunker))
            defence += BunkerBonus(x, y);
        if (HexFlag(x, y, HexPillbox))
            defence += RedoubtBonus(x, y);
        if (HexFlag(x, y, HexFort))
            defence += FortBonus(x, y);
    }
    const double factor = FrozenDefenceFactor(SideOfNation(counter.unit->nation), x, y);
    return std::max(1, ClampedToInt(factor * static_cast<double>(defence)));
}

// The curve runs through (0, 0), ("Infantry Strength", "Infantry Effectiveness") and (100, 100): a
// worn-down unit keeps more fighting power than its share of men. At 0 or 100 the curve would divide
// by zero; then the strength counts as it is.
int Count::EffStrength(const Counter& counter) const {
    TRACE_OP(2, "Count::EffStrength");
    const int full = counter.TotalStrength();
    if (full == 0)
        return 0;
    const int knee = pdata.infantryStrength;
    if (knee == 0 || knee == 100) {
        WarnZeroDivisor("Count::EffStrength", "Infantry Strength", knee, warnedInfantryStrength_);
        return counter.strength;
    }
    const double effect = pdata.infantryEffectiveness;
    const double share = 100.0 * counter.strength / full;
    const double percent =
        share >= knee ? (100.0 - effect) / (100.0 - knee) * (share - 100.0) + 100.0 : effect / knee * share;
    return ClampedToInt(full * percent / 100.0);
}

int Count::FatigueLevel(const Counter& counter) {
    TRACE_OP(4, "Count::FatigueLevel");
    if (counter.fatigue < 100)
        return 0;
    return counter.fatigue < 200 ? 1 : 2;
}

int FatigueModifier(const Counter& counter) {
    TRACE_OP(4, "FatigueModifier");
    if (counter.fatigue == Counter::MaxFatigue)
        return -40;
    return -10 * Count::FatigueLevel(counter);
}

// A rate below 0 in the data recovers nothing; it never adds fatigue.
int Count::FatigueRecoveryDraw(const Counter& counter) const {
    TRACE_OP(4, "Count::FatigueRecoveryDraw");
    long long recovery = IsDayTurn() ? pdata.fatigueRecovery : 2LL * pdata.fatigueRecovery;
    if (optionFlags & OptionHigherFatigueRecovery) {
        const int level = FatigueLevel(counter);
        if (level == 0)
            recovery *= 3;
        else if (level == 1)
            recovery *= 2;
    }
    return std::max(0, ClampedToInt(RandomNumber() * 2 * static_cast<double>(recovery + 1)));
}

// Firing takes a third of the allowance; in phased play, for indirect fire, warships and
// alternative artillery more. A unit of allowance 8 early in its move pays 3.
int Count::FireCost(const Counter& counter) const {
    TRACE_OP(4, "Count::FireCost");
    const int full = FullMovement(counter);
    if (counter.unit->type == TypeSG)
        return full;
    int cost = full / 3;
    if (full == 8 && counter.moved <= 3)
        cost = 3;
    if ((optionFlags & OptionManualDefensiveFire) || (counter.unit->flags & UnitIndirectFire))
        cost = full / 2;
    if (IsWarship(counter) || ((optionFlags & OptionAltIndirectFire) && IsArtillery(counter)))
        cost = full;
    return std::max(1, cost);
}

int Count::FireModifier(const Counter& counter) const {
    TRACE_OP(4, "Count::FireModifier");
    return ClampedToInt(1LL * FatigueModifier(counter) + QualityModifier(counter));
}

int Count::FireOrTravelCost(const Counter& counter) const {
    TRACE_OP(4, "Count::FireOrTravelCost");
    if (Flagged(counter, CounterTravel) && counter.unit->IsTowedGun())
        return TravelModeCost(counter);
    return FireCost(counter);
}

int Count::FortBonus(int x, int y) const {
    TRACE_OP(4, "Count::FortBonus");
    if (HexFlag(x, y, HexVacated | HexDefendMark))
        return ClampedToInt(pdata.pillboxDefense * 3LL / 4);
    return ClampedToInt(pdata.pillboxDefense * 3LL / 2);
}

int Count::FortPercent(int x, int y) const {
    TRACE_OP(4, "Count::FortPercent");
    if (HexFlag(x, y, HexVacated))
        return ClampedToInt(pdata.pillboxModifier * 3LL / 4);
    return ClampedToInt(pdata.pillboxModifier * 3LL / 2);
}

// Built-up hexes shelter from the cold: they lose half the penalty.
double Count::FrozenDefenceFactor(int forSide, int x, int y) const {
    TRACE_OP(4, "Count::FrozenDefenceFactor");
    const int penalty = pdata.frozenPenalty[SideSlot(forSide)];
    if (condition != ConditionFrozen || penalty == 0)
        return 1.0;
    const int terrain = HexTerrain(x, y);
    const bool builtUp = terrain == TerrainVillage || terrain == TerrainTown || terrain == TerrainCity ||
                         terrain == TerrainIndustrial;
    return static_cast<double>(100LL - (builtUp ? penalty / 2 : penalty)) / 100.0;
}

double Count::FrozenHalfFactor(int forSide) const {
    TRACE_OP(4, "Count::FrozenHalfFactor");
    const int penalty = pdata.frozenPenalty[SideSlot(forSide)];
    if (condition != ConditionFrozen || penalty == 0)
        return 1.0;
    return static_cast<double>(100LL - penalty / 2) / 100.0;
}

double Count::FrozenMoveFactor(int forSide, bool vehicle) const {
    TRACE_OP(4, "Count::FrozenMoveFactor");
    const int penalty = pdata.frozenPenalty[SideSlot(forSide)];
    if (!vehicle || condition != ConditionFrozen || penalty == 0)
        return 1.0;
    return static_cast<double>(100LL - std::min(2LL * penalty, 100LL)) / 100.0;
}

// Units that cannot move at all still fire and act as if they had a small allowance.
int Count::FullMovement(const Counter& counter) const {
    TRACE_OP(4, "Count::FullMovement");
    if (counter.unit->type == TypeSG)
        return 1;
    const int allowance = MovementAllowance(counter);
    if (allowance != 0)
        return allowance;
    return (counter.unit->flags & UnitIndirectFire) ? 2 : 3;
}

void Count::HoldAllowance(const Counter* counter) {
    TRACE_OP(2, "Count::HoldAllowance");
    heldCounter_ = nullptr;
    heldAllowance_ = counter ? MovementAllowance(*counter) : 0;
    heldCounter_ = counter;
}

int Count::ImprovedPercent(int x, int y) const {
    TRACE_OP(4, "Count::ImprovedPercent");
    return HexFlag(x, y, HexVacated) ? pdata.improvedModifier / 2 : pdata.improvedModifier;
}

bool Count::IsDawnTurn() const {
    TRACE_OP(4, "Count::IsDawnTurn");
    return pdata.hasDawnDusk && hour == pdata.dawn;
}

bool Count::IsDayTurn() const {
    TRACE_OP(4, "Count::IsDayTurn");
    return (pdata.dawn <= hour && hour < pdata.dusk) || IsDuskTurn();
}

bool Count::IsDuskTurn() const {
    TRACE_OP(4, "Count::IsDuskTurn");
    return pdata.hasDawnDusk && hour == pdata.dusk;
}

bool Count::IsNewDayTurn() const {
    TRACE_OP(4, "Count::IsNewDayTurn");
    return hour < pdata.nightDelta;
}

// Each step truncates; rail movement ignores every modifier.
int Count::MovementAllowance(const Counter& counter) const {
    TRACE_OP(4, "Count::MovementAllowance");
    if (&counter == heldCounter_)
        return heldAllowance_;
    if (Flagged(counter, CounterRail))
        return ClampedToInt(2LL * pdata.railAllowance);
    const UnitItem& unit = *counter.unit;
    const bool phased = (optionFlags & OptionManualDefensiveFire) != 0;
    // Worked out wide: the speed and the tables come from files as any 32-bit number.
    long long allowance = static_cast<long long>(BaseMovement(counter)) * 2 * (phased ? 2 : 3);
    allowance = allowance * MoralePercent(unit.morale, unit.IsMotorised()) / 100;
    if (Flagged(counter, CounterDisrupted) && !IsDayTurn())
        allowance = 2 * allowance / 3;
    if (Flagged(counter, CounterLowFuel) && !MovesOnFoot(counter))
        allowance /= 2;
    const double frozen = FrozenMoveFactor(SideOfNation(unit.nation), MovesAsVehicle(counter)) * allowance;
    return ClampedToInt(frozen);
}

int Count::QualityModifier(const Counter& counter) const {
    TRACE_OP(4, "Count::QualityModifier");
    switch (counter.unit->morale) {
    case 1:
        return -60;
    case 2:
        return -40;
    case 3:
        return -20;
    case 5:
        return ClampedToInt(10 * pdata.qualityFireMod);
    case 6:
        return ClampedToInt(20 * pdata.qualityFireMod);
    default:
        return 0;
    }
}

int RandomRound(int a, int b) {
    TRACE_OP(4, "RandomRound");
    const int whole = a / b;
    return a % b > RandomNumber() * b ? whole + 1 : whole;
}

int Count::RecoveryDraw(const Counter& counter) const {
    TRACE_OP(4, "Count::RecoveryDraw");
    const int recovery = pdata.unitRecovery[SideSlot(counter.Side())];
    const double factor = MoraleRecoveryFactor(counter.unit->morale);
    const long long missing = static_cast<long long>(counter.TotalStrength()) - counter.strength + 1;
    // A rate below 0 in the data recovers nothing; it never takes men away.
    return std::max(
        0, RandomRound(ClampedToInt(RandomNumber() * 2 * factor * recovery * static_cast<double>(missing)),
                       100));
}

int Count::RedoubtBonus(int x, int y) const {
    TRACE_OP(4, "Count::RedoubtBonus");
    return HexFlag(x, y, HexVacated | HexDefendMark) ? pdata.pillboxDefense / 2 : pdata.pillboxDefense;
}

int Count::RedoubtPercent(int x, int y) const {
    TRACE_OP(4, "Count::RedoubtPercent");
    return HexFlag(x, y, HexVacated) ? pdata.pillboxModifier / 2 : pdata.pillboxModifier;
}

// Replacements come through the nearest formation that carries a value; units out of command get a
// quarter (none in the First World War), and a poorly supplied side less or nothing.
int Count::ReplacementDraw(const Counter& counter, int supplyPercent) const {
    TRACE_OP(4, "Count::ReplacementDraw");
    const Item* formation = counter.unit->parent;
    while (formation && formation->FormationValue() == 0)
        formation = formation->parent;
    if (!formation)
        return 0;
    double replaced = RandomNumber() * 2 * formation->FormationValue() * counter.TotalStrength() *
                      pdata.replacement[SideSlot(SideOfNation(counter.unit->nation))];
    if (Flagged(counter, CounterOutOfCommand)) {
        if (IsWWI())
            return 0;
        replaced /= 4;
    }
    if (supplyPercent < 20)
        return 0;
    if (supplyPercent < 70)
        replaced = replaced * (supplyPercent - 20) / 50;
    // As with recovery, a rate or value below 0 in the data replaces nothing.
    return std::max(0, RandomRound(ClampedToInt(replaced), 100));
}

int Count::SpentAfterChange(int spent, int before, int after) {
    TRACE_OP(4, "Count::SpentAfterChange");
    if (before == 0)
        return after;
    return ClampedToInt(after - (static_cast<long long>(before) - spent) * after / before);
}

// In phased play an action takes half the allowance rather than a third; rail moves, heavy towed
// guns and siege guns spend it all, and First World War rules are harsher on horses and guns.
int Count::TravelModeCost(const Counter& counter) const {
    TRACE_OP(4, "Count::TravelModeCost");
    const UnitItem& unit = *counter.unit;
    const int allowance = MovementAllowance(counter);
    const bool travel = Flagged(counter, CounterTravel);
    int cost = allowance / ((optionFlags & OptionManualDefensiveFire) ? 2 : 3);
    if (Flagged(counter, CounterRail) || (unit.type == TypeHART && unit.IsTowedGun()) || unit.type == TypeSG)
        cost = allowance;
    if (IsWWI() && unit.IsMountedInfantry() && !travel)
        cost = ClampedToInt(2LL * allowance / 3);
    if (IsWWI() && IsDirectFireWeapon(counter) && travel)
        cost = allowance;
    return std::max(1, cost);
}

int Count::TrenchPercent(int x, int y) const {
    TRACE_OP(4, "Count::TrenchPercent");
    return HexFlag(x, y, HexVacated) ? pdata.trenchModifier / 2 : pdata.trenchModifier;
}

void Count::WarnZeroDivisor(const char* operation, const char* parameter, int value, int& warned) {
    TRACE_OP(1, "Count::WarnZeroDivisor");
    if (warned == value)
        return;
    warned = value;
    LOG_AT(LOG_ENGINE, false, WARNING, ID_DATA, operation,
           "in %s(), \"%s\" of %d would divide by zero: ignored", operation, parameter, value);
}
