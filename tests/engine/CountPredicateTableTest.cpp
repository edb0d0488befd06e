// The Count layer's predicates, one table per family and one row per rule: each flag a rule names,
// each bound at its edge, each era test both ways.
#include "Control.h"
#include "EngineKit.h"
#include "Reinforce.h"
#include "UnitItem.h"

#include <functional>
#include <memory>

using namespace engine_test;

namespace {

// Nation numbers do not follow side numbers: 15 is side 0 and 0 is side 1. A nation left at zero
// would therefore mean side 1, so the explicit default in UnitSpec matters.
constexpr int American = 15; // side 0 in the kit
constexpr int German = 0;    // side 1

// A unit of its own for each row, so that no row's changes reach the next.
struct UnitSpec {
    // Rows fill these members by position, so their order is part of the table format:
    // UnitSpec{TypeART, MobilityMOT, UnitIndirectFire, German} sets all four, and members left out
    // keep their defaults.
    int type = TypeINF;
    int mobility = MobilityFT;
    uint32_t unitFlags = 0;
    int nation = American;
};

// Filled by position as well: {} is a fresh counter, {CounterTravel} sets a flag only, and {0, 1}
// leaves the flags clear but marks the counter as moved.
struct CounterSpec {
    uint32_t flags = 0;
    int moved = 0;
};

using UnitCheck = std::function<bool(const Counter&)>;

// One rule: the predicate on a fresh counter of the unit, in the era.
struct UnitRow {
    const char* rule;
    UnitCheck test;
    UnitSpec unit;
    CounterSpec counter;
    // Handed to SetTitleEra before the counter is built. The row names give the meaning: 0 is the
    // second war, 1 the modern era and 2 the first war.
    int era;
    bool expected;
};

// Pure counter rules go through ExpectRows, which sets the era, has Make build the counter and
// compares the answer. Rules that read engine state loop over a local Row type instead and write
// that state before each check.
class CountPredicateTableTest : public EngineFixture {
protected:
    // ExpectRows leaves the era of its last row in force, so it goes back to 0 here before the
    // base fixture tears down.
    void TearDown() override {
        SetTitleEra(0);
        EngineFixture::TearDown();
    }

    // The returned counter points to a unit owned by units_, so it must not outlive the fixture.
    // Its flags and moved mark are assigned after construction and replace whatever the
    // constructor left there.
    Counter Make(const UnitSpec& spec, const CounterSpec& counter = {}) {
        units_.push_back(std::make_unique<UnitItem>(spec.nation, EchelonB, nullptr));
        UnitItem& unit = *units_.back();
        unit.type = spec.type;
        unit.mobility = spec.mobility;
        unit.flags = spec.unitFlags;
        unit.strength = 10;
        Counter made(&unit);
        made.flags = counter.flags;
        made.moved = counter.moved;
        return made;
    }

    template <size_t N> void ExpectRows(const UnitRow (&rows)[N]) {
        for (const UnitRow& row : rows) {
            // The era must be in force before the predicate runs, since some rules read it:
            // commandos do engineer work in eras 0 and 1 but not in era 2.
            SetTitleEra(row.era);
            // EXPECT lets the remaining rows run after a failure. The temporary counter lives to
            // the end of the full expression, long enough for the reference the test takes.
            EXPECT_EQ(row.test(Make(row.unit, row.counter)), row.expected) << row.rule;
        }
    }

private:
    // Counters hold plain pointers to these units. Going through unique_ptr keeps a unit's address
    // the same while the vector grows.
    std::vector<std::unique_ptr<UnitItem>> units_;
};

const UnitSpec Infantry{};
// Carries neither the mine-clearing nor the demolition flag, so it can do engineer work and still
// fails CanClear.
const UnitSpec Engineer{TypeENG, MobilityFT};
// The indirect-fire flag matters: the same gun without it counts as a direct-fire weapon in the
// movement table.
const UnitSpec TowedGuns{TypeART, MobilityMOT, UnitIndirectFire};
// Tracked instead of motorised, the one difference from TowedGuns. It decides two rules: these
// guns stay ready in travel mode, and they need setting up below 90 instead of below 100.
const UnitSpec SelfPropelledGuns{TypeART, MobilityTRK, UnitIndirectFire};

// Two marks separate the general work rule from the engineer one. A plotted counter fails CanWork
// but may do engineer work; a clearing counter passes CanWork but may not do engineer work. Moved,
// disrupted, travel, digging in, rail and broken stop both.
TEST_F(CountPredicateTableTest, WorkAndEngineerPredicates) {
    const UnitSpec clearer{TypeENG, MobilityFT, UnitMineClear};
    const UnitSpec demolisher{TypeENG, MobilityFT, UnitDemolition};
    const UnitSpec bridgeLayer{TypeENG, MobilityTRK, UnitBridgeEngineer};
    const UnitSpec engineerTank{TypeARM, MobilityTRK, UnitMineClear | UnitBridgeEngineer};
    const UnitSpec commandos{TypeCOM, MobilityFT};
    const UnitCheck canWork = [](const Counter& c) { return Count::CanWork(c); };
    const UnitCheck canClear = [](const Counter& c) { return Count::CanClear(c); };
    // The engineer type alone does not settle it: the bridge layer has that type and fails, while
    // commandos pass in eras 0 and 1.
    const UnitCheck engineerWork = [](const Counter& c) { return Count::CanDoEngineerWork(c, false); };
    // The second argument admits engineer tanks. The same tank is refused with false and accepted
    // with true, provided it has the bridge flag.
    const UnitCheck withTanks = [](const Counter& c) { return Count::CanDoEngineerWork(c, true); };
    // Most rows change one thing from a passing case, so a failure points at the mark it names.
    // The ammunition row sets two flags together to show that neither low ammunition nor isolation
    // stops work.
    const UnitRow rows[] = {
        {"CanWork: fresh", canWork, Infantry, {}, 0, true},
        {"CanWork: moved", canWork, Infantry, {0, 1}, 0, false},
        {"CanWork: disrupted", canWork, Infantry, {CounterDisrupted}, 0, false},
        {"CanWork: travel", canWork, Infantry, {CounterTravel}, 0, false},
        {"CanWork: digging in", canWork, Infantry, {CounterDiggingIn}, 0, false},
        {"CanWork: plotted", canWork, Infantry, {CounterPlotted}, 0, false},
        {"CanWork: rail", canWork, Infantry, {CounterRail}, 0, false},
        {"CanWork: broken", canWork, Infantry, {CounterBroken}, 0, false},
        {"CanWork: clearing does not stop work", canWork, Infantry, {CounterClearing}, 0, true},
        {"CanWork: low on ammunition", canWork, Infantry, {CounterLowAmmo | CounterIsolated}, 0, true},
        {"CanClear: mine clearing", canClear, clearer, {}, 0, true},
        {"CanClear: demolition", canClear, demolisher, {}, 0, true},
        {"CanClear: neither", canClear, Engineer, {}, 0, false},
        {"CanClear: cannot work", canClear, demolisher, {CounterPlotted}, 0, false},
        {"Engineer work: engineers", engineerWork, Engineer, {}, 0, true},
        {"Engineer work: moved", engineerWork, Engineer, {0, 1}, 0, false},
        {"Engineer work: disrupted", engineerWork, Engineer, {CounterDisrupted}, 0, false},
        {"Engineer work: travel", engineerWork, Engineer, {CounterTravel}, 0, false},
        {"Engineer work: digging in", engineerWork, Engineer, {CounterDiggingIn}, 0, false},
        {"Engineer work: rail", engineerWork, Engineer, {CounterRail}, 0, false},
        {"Engineer work: broken", engineerWork, Engineer, {CounterBroken}, 0, false},
        {"Engineer work: clearing", engineerWork, Engineer, {CounterClearing}, 0, false},
        {"Engineer work: a plotted hex does not stop it", engineerWork, Engineer, {CounterPlotted}, 0, true},
        {"Engineer work: bridge vehicle", engineerWork, bridgeLayer, {}, 0, false},
        {"Engineer work: infantry", engineerWork, Infantry, {}, 0, false},
        {"Engineer work: commandos of the modern era", engineerWork, commandos, {}, 1, true},
        {"Engineer work: commandos of the second war", engineerWork, commandos, {}, 0, true},
        {"Engineer work: commandos of the first war", engineerWork, commandos, {}, 2, false},
        {"Engineer work: engineer tank without tanks", engineerWork, engineerTank, {}, 0, false},
        {"Engineer work: engineer tank with tanks", withTanks, engineerTank, {}, 0, true},
        {"Engineer work: tank with tanks but no bridge flag",
         withTanks,
         UnitSpec{TypeARM, MobilityTRK, UnitMineClear},
         {},
         0,
         false},
    };
    ExpectRows(rows);
}

// How a unit moves and takes cover: on foot, as a vehicle, in the air, in travel mode; hard targets,
// cover, direct-fire weapons, warships and the work marks.
TEST_F(CountPredicateTableTest, MovementAndCoverPredicates) {
    // Its class follows the travel flag: without it the men are dismounted and move on foot, with
    // it they move as a vehicle.
    const UnitSpec truckedInfantry{TypeINF, MobilityMOT};
    const UnitSpec halftrackInfantry{TypeINF, MobilityHT};
    // InTravelMode is narrower than a test of CounterTravel: it holds for mounted infantry with
    // that flag but not for trucked infantry with it, and the rail flag cancels it.
    const UnitSpec cavalry{TypeINF, MobilityMNT};
    const UnitSpec tanks{TypeARM, MobilityTRK};
    const UnitSpec guns{TypeART, MobilityMOT};
    const UnitSpec helicopter{TypeREC, MobilityHEL};
    const UnitSpec bridgeLayer{TypeENG, MobilityTRK, UnitBridgeEngineer};
    const UnitCheck dismounted = [](const Counter& c) { return Count::IsDismounted(c); };
    // Plain foot infantry is false here and false for MovesAsVehicle too, so neither predicate can
    // stand in for the negation of the other.
    const UnitCheck onFoot = [](const Counter& c) { return Count::MovesOnFoot(c); };
    const UnitCheck vehicle = [](const Counter& c) { return Count::MovesAsVehicle(c); };
    // For a helicopter the travel flag means flight; without it the counter is landed.
    const UnitCheck flying = [](const Counter& c) { return Count::IsFlyingHelicopter(c); };
    const UnitCheck travel = [](const Counter& c) { return Count::InTravelMode(c); };
    const UnitCheck hard = [](const Counter& c) { return Count::IsHardTarget(c); };
    // Cover depends on the counter's mode as well as its unit: towed guns lose it in travel mode,
    // and foot infantry loses it on the rails.
    const UnitCheck cover = [](const Counter& c) { return Count::CanUseCover(c); };
    const UnitCheck direct = [](const Counter& c) { return Count::IsDirectFireWeapon(c); };
    // Needs both a ship type and naval mobility: a destroyer with foot mobility fails, and so does
    // infantry with naval mobility.
    const UnitCheck warship = [](const Counter& c) { return Count::IsWarship(c); };
    // Foot infantry fails in spite of the name; the units that pass here are motorised, the
    // trucked infantry and the towed guns.
    const UnitCheck footOrTowed = [](const Counter& c) { return Count::IsFootOrTowed(c); };
    const UnitCheck worker = [](const Counter& c) { return Count::IsEngineerWorker(c); };
    const UnitCheck layingMines = [](const Counter& c) { return Count::IsLayingMines(c); };
    // Takes the unit and not the counter, so flags such as travel or disrupted have no say in it.
    const UnitCheck engineerTank = [](const Counter& c) { return Count::IsEngineerTank(*c.unit); };
    // In the last rows 0x12 holds the bits 0x10 and 0x02. Tracked armour with both passes, 0x10
    // alone fails, and half-track mobility fails in spite of both bits.
    const UnitRow rows[] = {
        {"IsDismounted: foot infantry", dismounted, Infantry, {}, 0, false},
        {"IsDismounted: trucked infantry", dismounted, truckedInfantry, {}, 0, true},
        {"IsDismounted: trucked infantry in travel mode",
         dismounted,
         truckedInfantry,
         {CounterTravel},
         0,
         false},
        {"IsDismounted: trucked infantry in rail mode", dismounted, truckedInfantry, {CounterRail}, 0, false},
        {"IsDismounted: tanks", dismounted, tanks, {}, 0, false},
        {"IsDismounted: tanks on foot", dismounted, tanks, {CounterOnFoot}, 0, true},
        {"MovesOnFoot: foot infantry", onFoot, Infantry, {}, 0, false},
        {"MovesOnFoot: trucked infantry", onFoot, truckedInfantry, {}, 0, true},
        {"MovesOnFoot: machine guns", onFoot, UnitSpec{TypeMG, MobilityFT}, {}, 0, true},
        {"MovesOnFoot: trucked mortars", onFoot, UnitSpec{TypeMOR, MobilityMOT}, {}, 0, true},
        {"MovesOnFoot: trucked mortars in travel mode",
         onFoot,
         UnitSpec{TypeMOR, MobilityMOT},
         {CounterTravel},
         0,
         false},
        {"MovesOnFoot: tracked mortars count vehicles", onFoot, UnitSpec{TypeMOR, MobilityTRK}, {}, 0, false},
        {"MovesOnFoot: naval machine guns", onFoot, UnitSpec{TypeMG, MobilityNAV}, {}, 0, false},
        {"MovesAsVehicle: tanks", vehicle, tanks, {}, 0, true},
        {"MovesAsVehicle: towed guns", vehicle, guns, {}, 0, true},
        {"MovesAsVehicle: trucked infantry", vehicle, truckedInfantry, {}, 0, false},
        {"MovesAsVehicle: trucked infantry in travel mode",
         vehicle,
         truckedInfantry,
         {CounterTravel},
         0,
         true},
        {"MovesAsVehicle: foot infantry", vehicle, Infantry, {}, 0, false},
        {"IsFlyingHelicopter: in travel mode", flying, helicopter, {CounterTravel}, 0, true},
        {"IsFlyingHelicopter: landed", flying, helicopter, {}, 0, false},
        {"IsFlyingHelicopter: tanks in travel mode", flying, tanks, {CounterTravel}, 0, false},
        {"InTravelMode: mounted infantry", travel, cavalry, {CounterTravel}, 0, true},
        {"InTravelMode: mounted infantry by rail", travel, cavalry, {CounterTravel | CounterRail}, 0, false},
        {"InTravelMode: mounted infantry deployed", travel, cavalry, {}, 0, false},
        {"InTravelMode: trucked infantry", travel, truckedInfantry, {CounterTravel}, 0, false},
        {"IsHardTarget: tanks", hard, tanks, {}, 0, true},
        {"IsHardTarget: tanks on foot", hard, tanks, {CounterOnFoot}, 0, false},
        {"IsHardTarget: half-track infantry deployed", hard, halftrackInfantry, {}, 0, false},
        {"IsHardTarget: half-track infantry in travel mode",
         hard,
         halftrackInfantry,
         {CounterTravel},
         0,
         true},
        {"IsHardTarget: foot infantry", hard, Infantry, {}, 0, false},
        {"CanUseCover: foot infantry", cover, Infantry, {}, 0, true},
        {"CanUseCover: foot infantry by rail", cover, Infantry, {CounterRail}, 0, false},
        {"CanUseCover: tanks", cover, tanks, {}, 0, false},
        {"CanUseCover: towed guns", cover, guns, {}, 0, true},
        {"CanUseCover: towed guns in travel mode", cover, guns, {CounterTravel}, 0, false},
        {"IsDirectFireWeapon: guns", direct, guns, {}, 0, true},
        {"IsDirectFireWeapon: indirect-fire guns", direct, TowedGuns, {}, 0, false},
        {"IsDirectFireWeapon: heavy weapons", direct, UnitSpec{TypeHVY, MobilityFT}, {}, 0, true},
        {"IsDirectFireWeapon: mortars", direct, UnitSpec{TypeMOR, MobilityFT}, {}, 0, true},
        {"IsDirectFireWeapon: machine guns", direct, UnitSpec{TypeMG, MobilityFT}, {}, 0, true},
        {"IsDirectFireWeapon: infantry", direct, Infantry, {}, 0, false},
        {"IsWarship: destroyer", warship, UnitSpec{TypeDES, MobilityNAV}, {}, 0, true},
        {"IsWarship: battleship", warship, UnitSpec{TypeBAT, MobilityNAV}, {}, 0, true},
        {"IsWarship: naval infantry", warship, UnitSpec{TypeINF, MobilityNAV}, {}, 0, false},
        {"IsWarship: destroyer ashore", warship, UnitSpec{TypeDES, MobilityFT}, {}, 0, false},
        {"IsFootOrTowed: trucked infantry", footOrTowed, truckedInfantry, {}, 0, true},
        {"IsFootOrTowed: towed guns", footOrTowed, guns, {}, 0, true},
        {"IsFootOrTowed: tanks", footOrTowed, tanks, {}, 0, false},
        {"IsFootOrTowed: foot infantry", footOrTowed, Infantry, {}, 0, false},
        {"IsEngineerWorker: engineers", worker, Engineer, {}, 0, true},
        {"IsEngineerWorker: moved", worker, Engineer, {0, 1}, 0, false},
        {"IsEngineerWorker: bridge layer", worker, bridgeLayer, {}, 0, false},
        {"IsEngineerWorker: infantry", worker, Infantry, {}, 0, false},
        {"IsLayingMines: laying", layingMines, Engineer, {CounterLayingMines}, 0, true},
        {"IsLayingMines: laying while disrupted",
         layingMines,
         Engineer,
         {CounterLayingMines | CounterDisrupted},
         0,
         false},
        {"IsLayingMines: not laying", layingMines, Engineer, {}, 0, false},
        {"IsEngineerTank: both flags", engineerTank, UnitSpec{TypeARM, MobilityTRK, 0x12}, {}, 0, true},
        {"IsEngineerTank: half-track", engineerTank, UnitSpec{TypeARM, MobilityHT, 0x12}, {}, 0, false},
        {"IsEngineerTank: bridge flag only",
         engineerTank,
         UnitSpec{TypeARM, MobilityTRK, 0x10},
         {},
         0,
         false},
    };
    ExpectRows(rows);
}

TEST_F(CountPredicateTableTest, PatrolZoneAndArtilleryPredicates) {
    const UnitSpec helicopter{TypeREC, MobilityHEL};
    // Armour is refused on tracks but accepted with rail mobility, unless broken. For machine guns
    // the era decides: they may patrol in era 0 and not in era 2.
    const UnitCheck canPatrol = [](const Counter& c) { return Count::CanPatrol(c); };
    // One ground is enough: flight, the partisan or commando type, or the unit flag 0x20000. A
    // destroyer with naval mobility passes with no flag at all.
    const UnitCheck ignoresZOC = [](const Counter& c) { return Count::IgnoresZOC(c); };
    // The set-up flag is necessary but not sufficient: disruption, a move mark, low ammunition or
    // a broken state cancels it, and infantry with the flag still fails. Travel mode cancels it
    // for towed guns but not for tracked ones.
    const UnitCheck ready = [](const Counter& c) { return Count::IsReadyArtillery(c); };
    const UnitRow rows[] = {
        {"CanPatrol: infantry", canPatrol, Infantry, {}, 0, true},
        {"CanPatrol: broken", canPatrol, Infantry, {CounterBroken}, 0, false},
        {"CanPatrol: armoured train", canPatrol, UnitSpec{TypeARM, MobilityRL}, {}, 0, true},
        {"CanPatrol: broken armoured train",
         canPatrol,
         UnitSpec{TypeARM, MobilityRL},
         {CounterBroken},
         0,
         false},
        {"CanPatrol: tanks count vehicles", canPatrol, UnitSpec{TypeARM, MobilityTRK}, {}, 0, false},
        {"CanPatrol: headquarters", canPatrol, UnitSpec{TypeHQ, MobilityFT}, {}, 0, false},
        {"CanPatrol: machine guns of the second war", canPatrol, UnitSpec{TypeMG, MobilityFT}, {}, 0, true},
        {"CanPatrol: machine guns of the first war", canPatrol, UnitSpec{TypeMG, MobilityFT}, {}, 2, false},
        {"IgnoresZOC: infantry", ignoresZOC, Infantry, {}, 0, false},
        {"IgnoresZOC: helicopter in flight", ignoresZOC, helicopter, {CounterTravel}, 0, true},
        {"IgnoresZOC: helicopter landed", ignoresZOC, helicopter, {}, 0, false},
        {"IgnoresZOC: partisans", ignoresZOC, UnitSpec{TypePRT, MobilityFT}, {}, 0, true},
        {"IgnoresZOC: commandos", ignoresZOC, UnitSpec{TypeCOM, MobilityFT}, {}, 0, true},
        {"IgnoresZOC: unit flag 0x20000", ignoresZOC, UnitSpec{TypeINF, MobilityFT, 0x20000}, {}, 0, true},
        {"IgnoresZOC: naval", ignoresZOC, UnitSpec{TypeDES, MobilityNAV}, {}, 0, true},
        {"Ready artillery: set up", ready, TowedGuns, {CounterSetUp}, 0, true},
        {"Ready artillery: not set up", ready, TowedGuns, {}, 0, false},
        {"Ready artillery: disrupted", ready, TowedGuns, {CounterSetUp | CounterDisrupted}, 0, false},
        {"Ready artillery: moving", ready, TowedGuns, {CounterSetUp | CounterMoveMark}, 0, false},
        {"Ready artillery: low on ammunition", ready, TowedGuns, {CounterSetUp | CounterLowAmmo}, 0, false},
        {"Ready artillery: broken", ready, TowedGuns, {CounterSetUp | CounterBroken}, 0, false},
        {"Ready artillery: towed guns in travel", ready, TowedGuns, {CounterSetUp | CounterTravel}, 0, false},
        {"Ready artillery: self-propelled in travel",
         ready,
         SelfPropelledGuns,
         {CounterSetUp | CounterTravel},
         0,
         true},
        {"Ready artillery: not artillery", ready, Infantry, {CounterSetUp}, 0, false},
    };
    ExpectRows(rows);
}

// NeedsSetUp reads the engine's options and the side's setting-up value, which a UnitRow cannot
// carry. Both thresholds are tested at their edges: towed guns need setting up at 99 and not at
// 100, self-propelled guns at 89 and not at 90.
TEST_F(CountPredicateTableTest, NeedsSetUpByRuleMobilityAndSettingUpTime) {
    struct Row {
        const char* rule;
        UnitSpec unit;
        bool optionOn;
        int settingUp; // of the counter's side; the other side keeps 100
        bool expected;
    };
    const Row rows[] = {
        {"towed guns", TowedGuns, true, 95, true},
        {"the rule off", TowedGuns, false, 50, false},
        {"setting up takes no time", TowedGuns, true, 100, false},
        {"towed guns just below 100", TowedGuns, true, 99, true},
        {"naval guns", UnitSpec{TypeART, MobilityNAV, UnitIndirectFire}, true, 50, false},
        {"not artillery", Infantry, true, 50, false},
        {"self-propelled at 90", SelfPropelledGuns, true, 90, false},
        {"self-propelled below 90", SelfPropelledGuns, true, 89, true},
        {"towed guns of the other side", UnitSpec{TypeART, MobilityMOT, UnitIndirectFire, German}, true, 95,
         true},
    };
    for (const Row& row : rows) {
        const Counter counter = Make(row.unit);
        // Must agree with the kit's pairing of nations and sides, or the row's value would be
        // stored for the wrong side.
        const int side = row.unit.nation == German ? 1 : 0;
        // Assigns instead of or-ing, so the tested option is the only one that can be on. The
        // braces give both branches the type uint32_t.
        engine->optionFlags = row.optionOn ? uint32_t{OptionArtillerySetUp} : 0u;
        engine->pdata.settingUp[side] = row.settingUp;
        // A value of 100 means no setting up, so a lookup under the wrong side shows. In the
        // German row side 1 has 95 and side 0 has 100: reading side 0 would give false where true
        // is expected.
        engine->pdata.settingUp[1 - side] = 100;
        EXPECT_EQ(engine->NeedsSetUp(counter), row.expected) << row.rule;
    }
}

TEST_F(CountPredicateTableTest, HexStatePredicates) {
    using Check = std::function<bool(const Count&)>;
    const Check congested = [](const Count& e) { return e.IsCongested(3, 3); };
    // The vacated flag works in opposite ways: it turns a trench's true into false and a bunker's
    // false into true.
    const Check trench = [](const Count& e) { return e.TrenchOrVacatedBunker(3, 3); };
    const Check contaminated = [](const Count& e) { return e.KnownContamination(3, 3); };
    struct Row {
        const char* rule;
        Check test;
        int hexFlags;
        // -1 stands for both sides; otherwise congestion counts when this equals the side to move,
        // which is 0 here.
        int congestionSide;
        // When true, the hex's state counts as known even with a spotted value of 0, as the
        // persistent-chemicals row shows.
        bool allKnown;
        // 1 is spotted, 2 detected only and 0 unseen. With allKnown false, 1 alone reveals the
        // contamination.
        int spottedBySideToMove;
        bool expected;
    };
    const Row rows[] = {
        {"congestion of the side to move", congested, HexCongestion, 0, true, 0, true},
        {"congestion of both sides", congested, HexCongestion, -1, true, 0, true},
        {"congestion of the other side", congested, HexCongestion, 1, true, 0, false},
        {"no congestion flag", congested, 0, -1, true, 0, false},
        {"trench", trench, HexTrench, 0, true, 0, true},
        {"vacated trench", trench, HexTrench | HexVacated, 0, true, 0, false},
        {"bunker", trench, HexBunker, 0, true, 0, false},
        {"vacated bunker", trench, HexBunker | HexVacated, 0, true, 0, true},
        {"pillbox", trench, HexPillbox, 0, true, 0, false},
        {"persistent chemicals", contaminated, HexPersistentChemical, 0, true, 0, true},
        {"non-persistent chemicals", contaminated, HexNonPersistentChemical, 0, true, 0, true},
        {"radiation is no chemical", contaminated, HexRadiation, 0, true, 0, false},
        {"chemicals spotted", contaminated, HexPersistentChemical, 0, false, 1, true},
        {"chemicals detected only", contaminated, HexPersistentChemical, 0, false, 2, false},
        {"chemicals unseen", contaminated, HexNonPersistentChemical, 0, false, 0, false},
    };
    engine->side = 0;
    for (const Row& row : rows) {
        // Plain assignment drops the previous row's flags, so the same hex can serve the whole
        // table.
        engine->hexFlags(3, 3) = row.hexFlags;
        engine->pdata.congestionSide = row.congestionSide;
        engine->AllHexStatesKnown = row.allKnown;
        engine->spotted[0](3, 3) = row.spottedBySideToMove;
        // The other side has the hex spotted in each row. Code that read its map instead would
        // return true in the detected-only and unseen rows, where false is expected.
        engine->spotted[1](3, 3) = 1;
        EXPECT_EQ(row.test(*engine), row.expected) << row.rule;
    }
}

TEST_F(CountPredicateTableTest, ExitHexesByKindAndSide) {
    struct Row {
        const char* rule;
        int type;
        int nation;
        int forSide;
        // In the first two rows this is 1 while forSide is 0, so a side named by the caller must
        // win. It counts when forSide is -1.
        int sideToMove;
        bool expected;
    };
    // Both exit kinds pass when the objective's nation belongs to the side asked about. Normal,
    // surrender and none are refused even with the right nation.
    const Row rows[] = {
        {"exit for the side", ObjectiveExit, American, 0, 1, true},
        {"exit for the nation", ObjectiveExitNation, American, 0, 1, true},
        {"exit of the other side", ObjectiveExitNation, German, 0, 0, false},
        {"a plain objective", ObjectiveNormal, American, 0, 0, false},
        {"a surrender objective", ObjectiveSurrender, American, 0, 0, false},
        {"no objective", ObjectiveNone, American, 0, 0, false},
        {"the side to move", ObjectiveExitNation, German, -1, 1, true},
        {"the side to move is not the nation's", ObjectiveExit, German, -1, 0, false},
    };
    for (const Row& row : rows) {
        Objective& objective = engine->objectives(4, 4);
        objective.type = row.type;
        objective.nation = row.nation;
        engine->side = row.sideToMove;
        EXPECT_EQ(engine->IsExitHexOf(4, 4, row.forSide), row.expected) << row.rule;
    }
}

TEST_F(CountPredicateTableTest, DeceptionWithinTheRangeUnlessAPatrolWatches) {
    struct Row {
        const char* rule;
        int deceptionX; // the side's deception counter at (x, 4); -1 none
        int patrolX;    // an enemy patrol at (x, 5); -1 none
        bool extendedPatrolling;
        bool expected;
    };
    // From (2, 4) a counter in column 5 is three hexes away, exactly the range, and one in column
    // 6 is four away. The patrol at (5, 5) stands right beside the deception counter, the one at
    // (9, 5) four columns from it.
    const Row rows[] = {
        {"at the edge of the range", 5, -1, false, true},
        {"beyond the range", 6, -1, false, false},
        {"none", -1, -1, false, false},
        {"a patrol without the rule", 5, 5, false, true},
        {"a patrol under the rule", 5, 5, true, false},
        {"a distant patrol under the rule", 5, 9, true, true},
    };
    // The question is asked for side 0. If side 1's range of 9 were read instead, the counter in
    // column 6 would be found and that row would fail.
    engine->pdata.deceptionRange[0] = 3;
    engine->pdata.deceptionRange[1] = 9;
    for (const Row& row : rows) {
        // A counter left from an earlier row would change the next answer. Deception counters lie
        // in hexLists and patrols in stacks, so both kinds of list are emptied over the full
        // width.
        for (int x = 0; x < KitWidth; ++x) {
            ListFreeAll(engine->hexLists(x, 4));
            ListFreeAll(engine->stacks(x, 5));
        }
        engine->optionFlags = row.extendedPatrolling ? uint32_t{OptionExtendedPatrolling} : 0u;
        if (row.deceptionX >= 0)
            ListAppend(engine->hexLists(row.deceptionX, 4), Counter(KitUnitItem(*engine, KitInfantry0)));
        // Place returns the counter on the map, so the mark lands on the real one. It belongs to
        // flags2, not to flags.
        if (row.patrolX >= 0)
            Place(*engine, KitInfantry1, row.patrolX, 5).flags2 |= CounterPatrolling;
        EXPECT_EQ(engine->DeceptionWithin(2, 4, 0), row.expected) << row.rule;
    }
}

TEST_F(CountPredicateTableTest, StackingPointsOfTowedGunsAndAmphibiousGroups) {
    struct Row {
        const char* rule;
        uint32_t gunFlags;
        int expectedPoints;
    };
    // Twelve deployed guns count 120, ten points a gun. Travel and rail bring the total to 0,
    // while digging in leaves it unchanged.
    const Row rows[] = {
        {"towed guns deployed", 0, 120},
        {"towed guns in travel", CounterTravel, 0},
        {"towed guns on the rails", CounterRail, 0},
        {"towed guns digging in", CounterDiggingIn, 120},
    };
    for (const Row& row : rows) {
        ListFreeAll(engine->stacks(3, 3));
        Place(*engine, KitArtillery0, 3, 3).flags = row.gunFlags; // 12 guns
        Place(*engine, KitArmour0, 3, 3);                         // not a towed gun
        EXPECT_EQ(engine->HexTowedGunPoints(3, 3), row.expectedPoints) << row.rule;
    }

    engine->pdata.maxStacking = 400;
    // Removes the guns and armour of the last row, whose points would add to the 200 set up next.
    ListFreeAll(engine->stacks(3, 3));
    Place(*engine, KitArmour0, 3, 3).strength = 20; // 200 points in the hex
    Reinforce group;
    group.arrival = {3, 3};
    group.flags = ReinforceAmphibious;
    ListAppend(group.counters, Counter(KitUnitItem(*engine, KitInfantry0)));
    group.counters.head->value.strength = 600; // 800 points in all: exactly twice the limit
    EXPECT_FALSE(engine->OverStacked(group)) << "exactly twice Max Stacking";
    // 200 + 601 = 801, the first total above 800, which shows that the comparison is strict.
    group.counters.head->value.strength = 601;
    EXPECT_TRUE(engine->OverStacked(group)) << "above twice Max Stacking";
    // The total is still 801, so the group's kind is what makes the answer false.
    group.flags = ReinforceParatroop;
    EXPECT_FALSE(engine->OverStacked(group)) << "only landings from the sea";
    group.flags = ReinforceAmphibious;
    // Without the 200 points of this armour the group's 601 would stay under 800, so a true answer
    // shows that the rail mark did not take them out.
    engine->stacks(3, 3).head->value.flags |= CounterRail;
    EXPECT_TRUE(engine->OverStacked(group)) << "rail units count";
}

TEST_F(CountPredicateTableTest, ListedCountersCrossingByBridge) {
    // A heavy bridge on the Down side of (3, 3).
    int bx = -1;
    int by = -1;
    ASSERT_TRUE(engine->Adjacent(DirectionSet::Down, 3, 3, bx, by));
    // Two hexes share the hexside, and each keeps its own direction mask. Setting Down here and Up
    // in the neighbour keeps the two records in step.
    engine->HexAt(3, 3).features[FeatureHvyBridge] |= DirectionSet::Down;
    engine->HexAt(bx, by).features[FeatureHvyBridge] |= DirectionSet::Up;
    struct Row {
        const char* rule;
        uint32_t flags;
        bool expected;
    };
    // Travel is required, and a rail flag is no substitute for it. Disruption or a broken state
    // refuses the crossing; low fuel does not.
    const Row rows[] = {
        {"in travel", CounterTravel, true},
        {"not in travel", 0, false},
        {"disrupted", CounterTravel | CounterDisrupted, false},
        {"on the rails", CounterRail, false},
        {"broken", CounterTravel | CounterBroken, false},
        {"low on fuel", CounterTravel | CounterLowFuel, true},
    };
    // Stack positions count from 1, so these are the infantry and the armour. The 2 passed along
    // with the array is its number of entries.
    const int both[] = {1, 2};
    for (const Row& row : rows) {
        ListFreeAll(engine->stacks(3, 3));
        // In travel mode in each row, so the result depends on the armour alone.
        Place(*engine, KitInfantry0, 3, 3).flags = CounterTravel;
        Place(*engine, KitArmour0, 3, 3).flags = row.flags;
        EXPECT_EQ(engine->ListedCanCrossByBridge(3, 3, both, 2, bx, by), row.expected) << row.rule;
    }
    // The stack of the last row is still there and was just found able to cross, so the hexside
    // toward (4, 3) is what refuses it.
    EXPECT_FALSE(engine->ListedCanCrossByBridge(3, 3, both, 2, 4, 3)) << "no crossing there";
}

TEST_F(CountPredicateTableTest, FrozenDefenceByTerrain) {
    struct Row {
        const char* rule;
        int terrain;
        int condition;
        // In percent. Clear terrain takes it in full, 1 - 50/100 = 0.5; village, town, city and
        // industrial terrain take half, 1 - 25/100 = 0.75.
        int penalty;
        double expected;
    };
    // The odd penalty shows the rounding: 45 / 2 is cut to 22, which gives 0.78 and not 0.775.
    const Row rows[] = {
        {"clear", TerrainClear, ConditionFrozen, 50, 0.5},
        {"village", TerrainVillage, ConditionFrozen, 50, 0.75},
        {"town", TerrainTown, ConditionFrozen, 50, 0.75},
        {"city", TerrainCity, ConditionFrozen, 50, 0.75},
        {"industrial", TerrainIndustrial, ConditionFrozen, 50, 0.75},
        {"odd penalty halved downward", TerrainTown, ConditionFrozen, 45, 0.78},
        {"not frozen", TerrainClear, ConditionSnow, 50, 1.0},
        {"no penalty", TerrainClear, ConditionFrozen, 0, 1.0},
    };
    // With no penalty of its own, side 1 must keep the factor 1.0 whatever terrain and condition a
    // row sets.
    engine->pdata.frozenPenalty[1] = 0;
    for (const Row& row : rows) {
        engine->HexAt(3, 3).terrain = row.terrain;
        engine->condition = row.condition;
        engine->pdata.frozenPenalty[0] = row.penalty;
        EXPECT_DOUBLE_EQ(engine->FrozenDefenceFactor(0, 3, 3), row.expected) << row.rule;
        EXPECT_DOUBLE_EQ(engine->FrozenDefenceFactor(1, 3, 3), 1.0) << row.rule << ": the other side";
    }
}

} // namespace
