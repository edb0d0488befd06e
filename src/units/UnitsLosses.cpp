/*
 * Adds up strength and victory points per side and per item of the order of battle, and books
 * losses as they happen. The summing methods walk lists of counters and hand each one, with its
 * full or present strength, to AddCounterValues, which adds to what the caller's tables already
 * hold. Losses take a separate path: ApplyLoss lowers a counter's strength and adds to the running
 * tallies in losses and lossValues, which LossTallies later scales and copies out. FatigueLoss
 * works out a figure and leaves the counter unchanged.
 */
#include "CompoundItem.h"
#include "Logging.h"
#include "Random.h"
#include "UnitItem.h"
#include "Units.h"
#include "WideInt.h"

#include <algorithm>
#include <cmath>

// AddCounterValues indexes byClass by strength class, so a class added without widening the row
// must stop the build here instead of writing past the array.
static_assert(sizeof(Units::StrengthRow::byClass) / sizeof(int) == StrengthClassCount);

namespace {

// The sum is formed as long long and cut to int afterwards, so a large amount ends at the int
// limit instead of wrapping.
void AddClamped(int& total, long long amount) {
    total = ClampedToInt(total + amount);
}

// A loss tally stops at the bound the battle files carry, so that the battle saved still reads.
void AddTally(int& tally, long long amount) {
    tally = ClampedToInt(std::clamp<long long>(tally + amount, -Units::MaxTally, Units::MaxTally));
}

// Side lookups can give values other than 0 and 1; this test comes before such a value indexes a
// two-element array or a loss slot.
bool IsSide(int side) {
    return side == 0 || side == 1;
}

} // namespace

// A unit's value counts in victory points per strength point; guns, vehicles and planes weigh more.
// Units of none of the strength classes add to their side's total only.
void Units::AddCounterValues(StrengthTallies& tallies, int sideTotals[2], const Counter& counter,
                             int strength) const {
    TRACE_OP(4, "Units::AddCounterValues");
    const UnitItem* unit = counter.unit;
    if (!unit)
        return;
    const int strengthClass = unit->StrengthClass();
    // The product is cut to int before the weight goes on, which leaves ample room in long long
    // for the factor of 50. A plane counter of strength 4 and point value 3 gives 12, then 600; as
    // guns it would give 120.
    long long value = ClampedToInt(static_cast<long long>(strength) * unit->PointValue());
    if (strengthClass == ClassGuns || strengthClass == ClassVehicles)
        value *= 10;
    else if (strengthClass == ClassPlanes)
        value *= 50;
    const int unitSide = SideOfNation(unit->nation);
    if (IsSide(unitSide))
        AddClamped(sideTotals[unitSide], value);
    if (strengthClass < 0)
        return;
    // A turret counter adds one to its row whatever its strength, in line with the way ApplyLoss
    // counts turrets.
    const int amount = strengthClass == ClassTurrets ? 1 : strength;
    // Climbing the parents makes a formation's row the sum of the units below it. A unit of
    // strength 300 with two formations above it adds 300 to three rows.
    for (const Item* item = unit; item; item = item->parent) {
        // An item with an unusable id is passed over, but the climb goes on, so the formations
        // above it still get their share.
        if (item->id < 0 || item->id >= OB::IdLimit)
            continue;
        const auto row = static_cast<size_t>(item->id);
        // The table grows on demand, so callers may pass an empty one; the id test above bounds
        // how far it can grow.
        if (row >= tallies.size())
            tallies.resize(row + 1);
        AddClamped(tallies[row].byClass[strengthClass], amount);
    }
}

void Units::AddFullValues(StrengthTallies& tallies, int sideTotals[2], const List<Counter>& counters) const {
    TRACE_OP(4, "Units::AddFullValues");
    for (const ListNode<Counter>* node = counters.head; node; node = node->next)
        AddCounterValues(tallies, sideTotals, node->value, node->value.TotalStrength());
}

void Units::AddStrengthValues(StrengthTallies& tallies, int sideTotals[2],
                              const List<Counter>& counters) const {
    TRACE_OP(4, "Units::AddStrengthValues");
    for (const ListNode<Counter>* node = counters.head; node; node = node->next)
        AddCounterValues(tallies, sideTotals, node->value, node->value.strength);
}

// Turrets count whole units: a turret is lost only with the counter's last strength point. A unit of
// none of the strength classes has no tally to book to; its strength is taken all the same.
// A loss below 0 (a counter whose file strength is below 0 lost whole) takes nothing and books nothing.
bool Units::ApplyLoss(Counter& counter, int loss) {
    TRACE_OP(2, "Units::ApplyLoss");
    const int amount = std::max(loss, 0);
    const int counterSide = counter.Side();
    const int strengthClass = counter.unit ? counter.unit->StrengthClass() : -1;
    if (IsSide(counterSide) && strengthClass >= 0 && strengthClass < StrengthClassCount) {
        // The two sides of a class lie next to each other: side 1 of class 3 is slot 1 + 2 * 3 =
        // 7. LossTallies reads the same layout, so both must change together.
        const int slot = counterSide + 2 * strengthClass;
        if (strengthClass != ClassTurrets)
            AddTally(losses[slot], amount);
        else if (amount >= counter.strength)
            AddTally(losses[slot], 1);
        // Points are booked raw, without class weights; LossTallies divides when it reads them
        // out. This and the turret test above need the strength as it was before the loss.
        AddTally(lossValues[slot], static_cast<long long>(amount) * counter.unit->PointValue());
    }
    // A loss larger than the strength leaves a value below 0. True tells the caller that the
    // counter is spent; taking it out of its list is left to the caller.
    counter.strength = ClampedToInt(static_cast<long long>(counter.strength) - amount);
    return counter.strength <= 0;
}

void Units::EliminatedValues(StrengthTallies& tallies, int sideTotals[2]) const {
    TRACE_OP(1, "Units::EliminatedValues");
    AddFullValues(tallies, sideTotals, eliminated);
}

// A counter without strength to lose from takes no fatigue: the share of the loss is undefined.
int Units::FatigueLoss(const Counter& counter, int loss) const {
    TRACE_OP(3, "Units::FatigueLoss");
    const UnitItem* unit = counter.unit;
    if (!unit)
        return 0;
    const double maxFactor = pdata.maxFatigueFactor * Counter::MaxFatigue;
    long long full = counter.TotalStrength();
    // Other classes weigh ten men per strength point, while the loss is used as passed: a loss of
    // 10 against 20 guns is 10 / 200, or 5 percent.
    if (unit->StrengthClass() != ClassMen)
        full *= 10;
    if (full <= 0)
        return 0;
    // With a maxFactor of 300, losing 50 of 500 gives a base of 30; morale 2 under the quality
    // option raises it to 45 before the random factor. The cast keeps the division from being done
    // in integers.
    const double base = static_cast<double>(loss) / full * maxFactor;
    const double scale = (optionFlags & OptionQualityFatigue) ? MoraleFatigueFactor(unit->morale) : 1.0;
    const double fatigue = base * scale * RandomNumber();
    if (qx::_loglevel > 0)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Units::FatigueLoss",
               "FatigueLoss: Unit [%s] Full Strength (in men equivalent) [%d] Loss [%d] Max Fatigue Factor "
               "[%.2lf] Base Fatigue Loss [%.2lf] Scale [%.2lf] Random Scaled Fatigue Loss [%.2lf]",
               unit->name.c_str(), ClampedToInt(full), loss, maxFactor, base, scale, fatigue);
    return ClampedToInt(std::round(fatigue));
}

void Units::LossTallies(int counts[LossSlots], int points[LossSlots]) const {
    TRACE_OP(1, "Units::LossTallies");
    // Indexed by strength class, so the order must follow the class numbers. Dividing here and not
    // when a loss is booked lets small losses add up: two losses worth 60 in class 0 make 120 and
    // show as 1 point, not as 0 twice.
    static const int divisors[StrengthClassCount] = {100, 10, 10, 2, 1, 1};
    for (int strengthClass = 0; strengthClass < StrengthClassCount; ++strengthClass) {
        for (int s = 0; s < 2; ++s) {
            const int slot = s + 2 * strengthClass;
            counts[slot] = losses[slot];
            points[slot] = lossValues[slot] / divisors[strengthClass];
        }
    }
}

void Units::MapFullValues(StrengthTallies& tallies, int sideTotals[2]) const {
    TRACE_OP(1, "Units::MapFullValues");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            AddFullValues(tallies, sideTotals, stacks(x, y));
    }
}

void Units::MapStrengthValues(StrengthTallies& tallies, int sideTotals[2]) const {
    TRACE_OP(1, "Units::MapStrengthValues");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            AddStrengthValues(tallies, sideTotals, stacks(x, y));
    }
}

// Low morale numbers tire faster: a base of 30 becomes 60 at morale 1 and 15 at morale 6. Morale 4
// and values outside 1 to 6 leave it unchanged.
double Units::MoraleFatigueFactor(int morale) {
    TRACE_OP(4, "Units::MoraleFatigueFactor");
    switch (morale) {
    case 1:
        return 2.0;
    case 2:
        return 1.5;
    case 3:
        return 1.25;
    case 5:
        return 0.667;
    case 6:
        return 0.5;
    default:
        return 1.0;
    }
}

void Units::StrengthTotals(StrengthTallies& tallies, int sideTotals[2]) const {
    TRACE_OP(1, "Units::StrengthTotals");
    // Unlike the other summing methods, this one starts from cleared tables. Holding the count at
    // 0 or more keeps a negative one from turning into a huge size in the cast.
    tallies.assign(static_cast<size_t>(std::max(ob.idCount, 0)), StrengthRow());
    sideTotals[0] = sideTotals[1] = 0;
    MapStrengthValues(tallies, sideTotals);
    for (const List<Reinforce>& groups : reinforcements) {
        for (const ListNode<Reinforce>* group = groups.head; group; group = group->next)
            AddStrengthValues(tallies, sideTotals, group->value.counters);
    }
    for (const ListNode<Scheduled>* group = scheduled.head; group; group = group->next)
        AddStrengthValues(tallies, sideTotals, group->value.counters);
    AddStrengthValues(tallies, sideTotals, airUnits);
    // Scaled once, after the map, reinforcements, scheduled groups and air units are all in, so
    // that fractions are dropped only once: 12345 becomes 123. MapStrengthValues called by itself
    // leaves the totals unscaled.
    sideTotals[0] /= 100;
    sideTotals[1] /= 100;
}
