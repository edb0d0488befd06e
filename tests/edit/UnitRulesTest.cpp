// The Command and Engineer menus' rules without a window, on the engine kit: the value edits with Alt
// and Ctrl, the toggles and their capability tests, the placement and move refusals, and the deception
// list of a hex.
#include "UnitRules.h"

#include "Control.h"
#include "EngineKit.h"
#include "ItemTables.h"
#include "UnitItem.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
using namespace edit::unitrules;
using engine_test::KitUnitItem;

// Every test gets a new engine filled with the kit, so flags set on a kit unit do not reach the
// next test.
class UnitRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Control>();
        engine_test::BuildKit(*engine);
    }
    // The counter stands on no hex; editing it leaves the engine's stacks alone. It points to the
    // kit's unit, so flags set on that unit count for the counter too.
    Counter Make(int unitId) const { return Counter(KitUnitItem(*engine, unitId)); }

    std::unique_ptr<Control> engine;
};

// A plain step is 1 and an Alt step 10. Ctrl makes a strength step 100 but does nothing for
// fatigue, where 0 goes to 1. With both keys held Alt wins: 100 goes to 110, not 200.
TEST_F(UnitRulesTest, StrengthAndFatigueStepWithAltAndCtrl) {
    // Each row: the command, Alt, Ctrl, the value before, the value after. The infantry's full strength
    // is 600.
    const struct {
        int id;
        bool alt;
        bool ctrl;
        int before;
        // Results stop at the limits instead of being refused. Strength stays from 1 to the full
        // strength: 550 + 100 gives 600 and 50 - 100 gives 1. Fatigue stays from 0 to 300: 295 +
        // 10 gives 300 and 5 - 10 gives 0.
        int after;
    } rows[] = {
        {307, false, false, 100, 101}, {307, true, false, 100, 110}, {307, false, true, 100, 200},
        {307, true, true, 100, 110},   {307, false, true, 550, 600}, {307, false, false, 600, 600},
        {308, false, false, 100, 99},  {308, true, false, 100, 90},  {308, false, true, 150, 50},
        {308, false, true, 50, 1},     {308, false, false, 1, 1},    {309, false, false, 0, 1},
        {309, true, false, 0, 10},     {309, false, true, 0, 1},     {309, true, false, 295, 300},
        {309, false, false, 300, 300}, {310, false, false, 5, 4},    {310, true, false, 5, 0},
        {310, false, false, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.id << " alt " << row.alt << " ctrl " << row.ctrl << " from " << row.before);
        Counter counter = Make(engine_test::KitInfantry0);
        // This must be a reference, so that the start value goes into the counter and the check
        // below reads what EditCounter wrote there. Commands 307 and 308 change strength, 309 and
        // 310 fatigue.
        int& value = row.id <= 308 ? counter.strength : counter.fatigue;
        value = row.before;
        EditCounter(row.id, counter, Keys{row.alt, row.ctrl});
        EXPECT_EQ(value, row.after);
    }
}

TEST_F(UnitRulesTest, FullStrengthCountsTheAttachedUnits) {
    Counter counter = Make(engine_test::KitInfantry0);
    ListAppend(counter.attached, KitUnitItem(*engine, engine_test::KitArmour0));
    // 600 is the limit of the infantry alone, so any rise shows that the attached armour counts.
    // The Ctrl step would reach 700 and is cut to 630, the armour adding 30.
    counter.strength = 600;
    EditCounter(307, counter, {false, true});
    EXPECT_EQ(counter.strength, 630);
}

// Some flags exclude each other. Setting low ammo clears stockpiled and the other way round, and
// of chemical, NP chemical and nuclear just the newly set one remains. A refused toggle must leave
// the rival flag alone: infantry told to stockpile keeps its low ammo.
TEST_F(UnitRulesTest, TheTogglesSetOnlyWhereTheCounterMayAndAlwaysClear) {
    // Each row: the command, the unit, the words before, the words after.
    const struct {
        const char* what;
        int id;
        int unit;
        uint32_t flags;
        // Patrolling, UAV and the chemical and nuclear marks are in this second word, the other
        // toggles in the first, so a row has to name its flag in the right column.
        uint32_t flags2;
        uint32_t afterFlags;
        uint32_t afterFlags2;
    } rows[] = {
        {"disrupted", 311, engine_test::KitInfantry0, 0, 0, CounterDisrupted, 0},
        {"disrupted cleared", 311, engine_test::KitInfantry0, CounterDisrupted, 0, 0, 0},
        {"low ammo on a stockpiled counter", 312, engine_test::KitArtillery0, CounterStockpiled, 0,
         CounterLowAmmo, 0},
        {"low fuel of a vehicle", 313, engine_test::KitArmour0, 0, 0, CounterLowFuel, 0},
        {"low fuel of foot infantry", 313, engine_test::KitInfantry0, 0, 0, 0, 0},
        {"low fuel cleared from foot infantry", 313, engine_test::KitInfantry0, CounterLowFuel, 0, 0, 0},
        {"stockpiled on low-ammo artillery", 314, engine_test::KitArtillery0, CounterLowAmmo, 0,
         CounterStockpiled, 0},
        {"stockpiled on infantry", 314, engine_test::KitInfantry0, CounterLowAmmo, 0, CounterLowAmmo, 0},
        {"fixed", 315, engine_test::KitSupply0, 0, 0, CounterFixed, 0},
        {"facing restriction", 316, engine_test::KitInfantry0, 0, 0, CounterFacing, 0},
        {"on foot of foot infantry", 317, engine_test::KitInfantry0, 0, 0, 0, 0},
        {"patrolling infantry", 318, engine_test::KitInfantry0, 0, 0, 0, CounterPatrolling},
        {"patrolling an HQ", 318, engine_test::KitDivHQ0, 0, 0, 0, 0},
        {"chemical replaces nuclear", 321, engine_test::KitArtillery0, 0, CounterNuclear, 0, CounterChemical},
        {"NP chemical replaces chemical", 322, engine_test::KitArtillery0, 0, CounterChemical, 0,
         CounterNPChemical},
        {"nuclear replaces both", 323, engine_test::KitArtillery0, 0, CounterChemical | CounterNPChemical, 0,
         CounterNuclear},
        {"nuclear cleared", 323, engine_test::KitArtillery0, 0, CounterNuclear, 0, 0},
        {"UAV", 324, engine_test::KitHelicopter0, 0, 0, 0, CounterUAV},
        {"clearing mines without the capability", 401, engine_test::KitEngineer0, 0, 0, 0, 0},
        {"clearing mines cleared", 401, engine_test::KitInfantry0, CounterClearing, 0, 0, 0},
        {"boats for engineers", 403, engine_test::KitEngineer0, 0, 0, CounterSetUp, 0},
        {"boats for infantry", 403, engine_test::KitInfantry0, 0, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Counter counter = Make(row.unit);
        counter.flags = row.flags;
        counter.flags2 = row.flags2;
        EditCounter(row.id, counter, {});
        // Both words are compared whole, so a toggle that also disturbs an unrelated flag fails.
        EXPECT_EQ(counter.flags, row.afterFlags);
        EXPECT_EQ(counter.flags2, row.afterFlags2);
    }
}

TEST_F(UnitRulesTest, ClearingMinesNeedsTheCapabilityAndAFreeCounter) {
    // The kit's engineer comes without this flag, which is why the table above expects 401 to do
    // nothing for it.
    KitUnitItem(*engine, engine_test::KitEngineer0)->flags |= UnitMineClear;
    Counter counter = Make(engine_test::KitEngineer0);
    EditCounter(401, counter, {});
    EXPECT_EQ(counter.flags, CounterClearing);
    // The assignment replaces the whole word and so drops CounterClearing as well. Were it still
    // set, 401 would clear it and the refusal would not be tested.
    counter.flags = CounterTravel;
    EditCounter(401, counter, {});
    EXPECT_EQ(counter.flags, CounterTravel) << "a travelling engineer cannot work";
}

TEST_F(UnitRulesTest, TheCounterEditsAreTheCommandsThatActOnEachCounter) {
    // Each of these commands has at least one row in the two tables above; one added here needs
    // its rows there.
    for (int id : {307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318, 321, 322, 323, 324, 401, 403})
        EXPECT_TRUE(IsCounterEdit(id)) << id;
    // These are not edits of single counters. For example, 320 moves counters between the stack
    // and the hex's deception list, and 325 takes them off the map.
    for (int id : {301, 302, 303, 304, 305, 306, 319, 320, 325, 326, 402})
        EXPECT_FALSE(IsCounterEdit(id)) << id;
}

TEST_F(UnitRulesTest, OnlyAUnitMayBePlaced) {
    // A refusal is the text to show, and an empty text means yes. Null, as when nothing is
    // selected, gets the same refusal as a formation.
    EXPECT_STREQ(PlaceRefusal(nullptr).c_str(), "Selection may not be placed on map");
    EXPECT_STREQ(PlaceRefusal(engine_test::KitItem(*engine, engine_test::KitDivision0)).c_str(),
                 "Selection may not be placed on map");
    EXPECT_STREQ(PlaceRefusal(KitUnitItem(*engine, engine_test::KitInfantry0)).c_str(), "");
}

TEST_F(UnitRulesTest, TheEnginesPlacementRefusesAHexOfTheOtherSide) {
    engine_test::PlaceKitForces(*engine);
    const int before = ListCount(engine->stacks(6, 3));
    EXPECT_STREQ(engine->CheckPlacement(Make(engine_test::KitEngineer0), 6, 3).c_str(),
                 "Cannot mix units from different sides in same hex");
    // CheckPlacement only answers; the count shows that the refused counter was not added to the
    // stack.
    EXPECT_EQ(ListCount(engine->stacks(6, 3)), before);
    EXPECT_STREQ(engine->CheckPlacement(Make(engine_test::KitEngineer0), 3, 2).c_str(), "");
}

TEST_F(UnitRulesTest, AMoveOntoTheOtherSidesHexIsRefused) {
    engine_test::PlaceKitForces(*engine);
    const int both[] = {1, 2};
    // C++ has no empty arrays, so this holds one unused element; the count of 0 in the row is what
    // makes the selection empty.
    const int none[] = {0};
    // Each row: from, to, the refusal.
    const struct {
        int x1;
        int y1;
        int x2;
        int y2;
        const int* positions;
        // Only this many positions apply: the row from (6,4) passes the same array but uses just
        // its first element.
        int count;
        // The first and last rows go between the same hexes. Two moving counters are refused and
        // none are allowed, so an empty selection is not held to the side rule.
        const char* refusal;
    } rows[] = {
        {2, 2, 6, 3, both, 2, "Cannot mix units from different sides in same hex"},
        {6, 4, 2, 2, both, 1, "Cannot mix units from different sides in same hex"},
        {2, 2, 3, 2, both, 2, ""}, // a friendly hex
        {2, 2, 4, 4, both, 2, ""}, // an empty hex
        {6, 3, 6, 4, both, 2, ""}, // the same side
        {2, 2, 2, 2, both, 2, ""}, // onto itself
        {2, 2, 6, 3, none, 0, ""}, // nothing moves
    };
    // All rows run on the one engine, so they rely on MoveRefusal asking without moving anything.
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "(" << row.x1 << "," << row.y1 << ") to (" << row.x2 << "," << row.y2 << ")");
        EXPECT_STREQ(MoveRefusal(*engine, row.x1, row.y1, row.positions, row.count, row.x2, row.y2).c_str(),
                     row.refusal);
    }
}

TEST_F(UnitRulesTest, DeployRecallStoresTheSelectedDeceptionUnitsAndBringsThemBack) {
    for (int unit : {engine_test::KitInfantry0, engine_test::KitArmour0, engine_test::KitEngineer0})
        KitUnitItem(*engine, unit)->flags |= UnitDeception;
    for (int unit : {engine_test::KitInfantry0, engine_test::KitArmour0, engine_test::KitArtillery0,
                     engine_test::KitEngineer0})
        engine_test::Place(*engine, unit, 4, 4);
    // The lists are read at each call, so the same lambdas serve before and after the recall.
    auto stackIds = [this]() {
        std::vector<int> ids;
        for (const ListNode<Counter>* node = engine->stacks(4, 4).head; node; node = node->next)
            ids.push_back(node->value.unit->id);
        return ids;
    };
    auto storedIds = [this]() {
        std::vector<int> ids;
        for (const ListNode<Counter>* node = engine->hexLists(4, 4).head; node; node = node->next)
            ids.push_back(node->value.unit->id);
        return ids;
    };
    // Infantry, the artillery (no deception) and the engineer selected.
    const int selected[] = {1, 3, 4};
    // Positions count from 1 in the stack as it was before the call: 1 is the infantry, 3 the
    // artillery and 4 the engineer. Once the infantry is out the engineer stands third, so
    // removing must not shift what the later positions mean. The artillery is selected but stays,
    // lacking the flag.
    DeployRecallDeception(*engine, 4, 4, selected, 3);
    EXPECT_EQ(stackIds(), (std::vector<int>{engine_test::KitArmour0, engine_test::KitArtillery0}));
    EXPECT_EQ(storedIds(), (std::vector<int>{engine_test::KitInfantry0, engine_test::KitEngineer0}));
    // Again with nothing selected: they go back to the end of the stack.
    DeployRecallDeception(*engine, 4, 4, nullptr, 0);
    EXPECT_EQ(stackIds(), (std::vector<int>{engine_test::KitArmour0, engine_test::KitArtillery0,
                                            engine_test::KitInfantry0, engine_test::KitEngineer0}));
    // The recalled units must leave the list, or each would be in two places at once.
    EXPECT_TRUE(storedIds().empty());
}

} // namespace
