/*
 * Applies edits to counters and decides whether placements and moves are refused, without touching
 * a window. State toggles are driven by the FlagToggles table, which both IsCounterEdit and
 * EditCounter search, so a new row is recognised and applied without further code. Refusals come
 * back as text, with an empty string meaning no objection.
 */
#include "UnitRules.h"

#include "Count.h"
#include "ItemTables.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

#include <algorithm>
#include <vector>

namespace edit::unitrules {
namespace {
// Like the tests below, it checks for a unit first, so a counter without one fails the test and
// cannot gain the flag.
bool VehicleMobile(const Counter& counter) {
    return counter.unit && counter.unit->IsVehicleMobile();
}

bool Artillery(const Counter& counter) {
    return counter.unit && Count::IsArtillery(counter);
}

bool MobileInfantry(const Counter& counter) {
    return counter.unit && counter.unit->IsMobileInfantry();
}

bool Patrols(const Counter& counter) {
    return counter.unit && Count::CanPatrol(counter);
}

bool Clears(const Counter& counter) {
    return counter.unit && Count::CanClear(counter);
}

bool Engineer(const Counter& counter) {
    return counter.unit && counter.unit->type == TypeENG;
}

constexpr uint32_t SpecialWeapons = CounterChemical | CounterNPChemical | CounterNuclear;

// Any word other than 2 means the first one.
uint32_t& Word(Counter& counter, int word) {
    return word == 2 ? counter.flags2 : counter.flags;
}
} // namespace

// The clears mask applies to the same word as the flag, so flags that exclude each other must
// share a word. Setting 321 clears the other two special weapons, so these toggles leave at most
// one of the three set.
const FlagToggle FlagToggles[] = {
    {311, 1, CounterDisrupted, 0, nullptr},
    {312, 1, CounterLowAmmo, CounterStockpiled, nullptr},
    {313, 1, CounterLowFuel, 0, &VehicleMobile},
    {314, 1, CounterStockpiled, CounterLowAmmo, &Artillery},
    {315, 1, CounterFixed, 0, nullptr},
    {316, 1, CounterFacing, 0, nullptr},
    {317, 1, CounterOnFoot, 0, &MobileInfantry},
    {318, 2, CounterPatrolling, 0, &Patrols},
    {321, 2, CounterChemical, SpecialWeapons & ~CounterChemical, nullptr},
    {322, 2, CounterNPChemical, SpecialWeapons & ~CounterNPChemical, nullptr},
    {323, 2, CounterNuclear, SpecialWeapons & ~CounterNuclear, nullptr},
    {324, 2, CounterUAV, 0, nullptr},
    {401, 1, CounterClearing, 0, &Clears},
    {403, 1, CounterSetUp, 0, &Engineer},
};
const int FlagToggleCount = static_cast<int>(std::size(FlagToggles));

// Recalls what is stored, then stores the chosen deception units. A counter recalled here cannot
// go straight back, because the choice was made before it joined the stack.
void DeployRecallDeception(Units& engine, int x, int y, const int* positions, int count) {
    TRACE_OP(1, "unitrules::DeployRecallDeception");
    if (!engine.OnMap(x, y))
        return;
    // The selected counters are found before the stack changes.
    std::vector<ListNode<Counter>*> chosen;
    for (int i = 0; i < count; ++i) {
        // Positions below 1, past the end or repeated are skipped. Keeping nodes instead of
        // positions matters because the recall below changes the stack.
        ListNode<Counter>* node = positions[i] >= 1 ? ListNodeAt(engine.stacks(x, y), positions[i]) : nullptr;
        if (node && std::find(chosen.begin(), chosen.end(), node) == chosen.end())
            chosen.push_back(node);
    }
    List<Counter>& stored = engine.hexLists(x, y);
    for (const ListNode<Counter>* node = stored.head; node; node = node->next)
        engine.PlaceCounter(node->value, x, y);
    // Emptied before the chosen counters are appended; otherwise the recalled ones would be on the
    // stack and in the list at once.
    ListFreeAll(stored);
    for (ListNode<Counter>* node : chosen) {
        if (!node->value.unit || !(node->value.unit->flags & UnitDeception))
            continue;
        // The value goes into the list before its node leaves the stack.
        ListAppend(stored, node->value);
        engine.RemoveStackCounter(x, y, node);
    }
}

void EditCounter(int id, Counter& counter, Keys keys) {
    TRACE_OP(4, "unitrules::EditCounter");
    switch (id) {
    case 307:
        // With Alt, a strength of 95 out of 100 becomes 105 and is cut to 100.
        counter.strength = std::min(counter.strength + StrengthStep(keys), counter.TotalStrength());
        return;
    case 308:
        // The floor is 1, so lowering never brings a counter to zero: 5 with Alt gives -5, then 1.
        counter.strength = std::max(counter.strength - StrengthStep(keys), 1);
        return;
    case 309:
        counter.fatigue = std::min(counter.fatigue + FatigueStep(keys), Counter::MaxFatigue);
        return;
    case 310:
        counter.fatigue = std::max(counter.fatigue - FatigueStep(keys), 0);
        return;
    default:
        break;
    }
    for (const FlagToggle& toggle : FlagToggles) {
        if (toggle.id != id)
            continue;
        uint32_t& word = Word(counter, toggle.word);
        // Clearing skips the test, so a flag can be removed from a counter that could no longer
        // gain it. If the test fails on setting, the counter stays as it is. Setting 314 on
        // artillery that is low on ammunition adds the stockpiled flag and removes the low one.
        if (word & toggle.flag)
            word &= ~toggle.flag;
        else if (!toggle.may || toggle.may(counter))
            word = (word | toggle.flag) & ~toggle.clears;
        return;
    }
}

int FatigueStep(Keys keys) {
    return keys.alt ? 10 : 1;
}

bool IsCounterEdit(int id) {
    // The value edits have no row in the table, so their range is tested apart.
    if (id >= 307 && id <= 310)
        return true;
    return std::any_of(std::begin(FlagToggles), std::end(FlagToggles),
                       [id](const FlagToggle& toggle) { return toggle.id == id; });
}

CharString MoveRefusal(const Units& engine, int x1, int y1, const int* positions, int count, int x2, int y2) {
    TRACE_OP(1, "unitrules::MoveRefusal");
    // An empty result here does not prove the move possible: a hex off the map or a move onto
    // itself also gives no refusal.
    if (!engine.OnMap(x1, y1) || !engine.OnMap(x2, y2) || (x1 == x2 && y1 == y2))
        return "";
    const int holder = engine.OccupyingSide(x2, y2);
    // -1 means no side holds the target, so there is nothing to mix with.
    if (holder == -1)
        return "";
    for (int i = 0; i < count; ++i) {
        const ListNode<Counter>* node =
            positions[i] >= 1 ? ListNodeAt(engine.stacks(x1, y1), positions[i]) : nullptr;
        // One counter of the opposing side refuses the whole move; positions without a node are
        // ignored.
        if (node && node->value.Side() == OtherSide(holder))
            return "Cannot mix units from different sides in same hex";
    }
    return "";
}

CharString PlaceRefusal(const Item* item) {
    TRACE_OP(1, "unitrules::PlaceRefusal");
    if (!item || !item->IsUnit())
        return "Selection may not be placed on map";
    return "";
}

int StrengthStep(Keys keys) {
    // Alt wins when both keys are down, giving 10 and not 100.
    return keys.alt ? 10 : keys.ctrl ? 100 : 1;
}

} // namespace edit::unitrules
