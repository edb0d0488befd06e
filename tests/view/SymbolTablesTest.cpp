// The symbol, icon and 3D picture cells of units: the documented cases and every kind inside its sheet.
#include "SymbolTables.h"

#include "CompoundItem.h"
#include "Counter.h"
#include "MediaLayout.h"
#include "Misc.h"
#include "UnitItem.h"

#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Fixture for the cell lookups. The tests build counters through Make, change the flags or the
// unit they point at, and read the index again; the lookups work from the present state, so one
// counter can serve several checks.
class SymbolTables : public ::testing::Test {
protected:
    // The era is global state outside the fixture, and EveryKindStaysInsideItsSheet ends with it
    // at 2. Without this reset later tests in the same process would expect era 0 cells and get
    // others, for instance for MobilityNAV.
    void TearDown() override { SetTitleEra(0); }

    // A counter of a fresh unit of the nation, below the formation when one is given.
    Counter Make(int type, int mobility, const char* nation = "American", CompoundItem* parent = nullptr) {
        // The unit goes into the fixture's list before the counter is made, because the counter
        // keeps just a raw pointer to it. The default nation is on side 0, which is the side the
        // offsets 144 and 42 in the expectations belong to.
        units.push_back(std::make_unique<UnitItem>(NationFromKeyword(nation), EchelonB, parent));
        UnitItem* unit = units.back().get();
        unit->type = type;
        unit->mobility = mobility;
        // Travel and rail mode are flags of the returned counter, while type, mobility and the
        // indirect fire flag sit on the unit and are reached through counter.unit.
        return Counter(unit);
    }

    // Held by pointer so that a growing vector does not move the units: counters made earlier in a
    // test keep pointing at them. They are released with the fixture, so a sweep gathers one unit
    // for each Make call.
    std::vector<std::unique_ptr<UnitItem>> units;
};

// Fixes the base offsets with the plainest case, whose table values are 11 for symbol and icon and
// 0 in 3D: 11 + 36 = 47 large, 11 + 24 = 35 small, 11 + 144 = 155 as icon, 0 * 12 + 42 = 42 in 3D.
TEST_F(SymbolTables, FootInfantryOfBothSides) {
    Counter own = Make(TypeINF, MobilityFT, "American");
    Counter enemy = Make(TypeINF, MobilityFT, "German");
    // The expected cells depend on the side, so the test stops here if the two nations are not on
    // opposite sides, rather than report misleading index errors.
    ASSERT_EQ(SideOfNation(own.unit->nation), 0);
    ASSERT_EQ(SideOfNation(enemy.unit->nation), 1);
    EXPECT_EQ(SymbolIndex(own, false), 47);
    EXPECT_EQ(SymbolIndex(own, true), 35);
    EXPECT_EQ(IconIndex(own), 155);
    EXPECT_EQ(Counter3DIndex(own), 42);
    // Side 1 uses the block before side 0's: 155 - 48 = 107 for the icon, and 42 - 6 = 36 in 3D,
    // where each table value covers twelve cells, six for a side.
    EXPECT_EQ(IconIndex(enemy), 107);
    EXPECT_EQ(Counter3DIndex(enemy), 36);
}

// With the rail flag the symbol value becomes 57 in place of 18 and the icon value 41 in place of
// 21, the values TypeARM has in the tables below.
TEST_F(SymbolTables, RailModeOverridesTheTypeExceptIn3D) {
    Counter gun = Make(TypeARM, MobilityTRK);
    // Taken before the flag is set, so the last check compares the same counter with itself and
    // needs no cell number.
    const int picture = Counter3DIndex(gun);
    gun.flags |= CounterRail;
    EXPECT_EQ(SymbolIndex(gun, false), 57 + 36);
    EXPECT_EQ(SymbolIndex(gun, true), 57 + 24);
    EXPECT_EQ(IconIndex(gun), 41 + 144);
    EXPECT_EQ(Counter3DIndex(gun), picture);
}

// A headquarters takes its value from the echelon of its parent: corps 2 + 36 = 38, army group 0 +
// 36 = 36, and kampfgruppe 8 + 144 = 152 as icon. With no parent the value is 10, giving 46.
TEST_F(SymbolTables, HeadquartersFollowTheEchelonAbove) {
    CompoundItem corps(NationFromKeyword("American"), EchelonK, nullptr, true, 0);
    CompoundItem group(NationFromKeyword("American"), EchelonAG, nullptr, true, 0);
    CompoundItem kampfgruppe(NationFromKeyword("American"), EchelonKG, nullptr, true, 0);
    EXPECT_EQ(SymbolIndex(Make(TypeHQ, MobilityMOT, "American", &corps), false), 38);
    EXPECT_EQ(SymbolIndex(Make(TypeHQ, MobilityMOT), false), 46);
    EXPECT_EQ(SymbolIndex(Make(TypeHQ, MobilityMOT, "American", &group), false), 36);
    EXPECT_EQ(IconIndex(Make(TypeHQ, MobilityMOT, "American", &kampfgruppe)), 8 + 144);
}

// Without UnitIndirectFire the value is 58 whatever the mobility, so the TypeART row of SymbolRows
// does not apply. SymbolTableRowByRow has to set the flag for that reason.
TEST_F(SymbolTables, ArtilleryWithoutIndirectFireKeepsOneSymbol) {
    for (int mobility = 0; mobility < MobilityCount; ++mobility) {
        Counter gun = Make(TypeART, mobility);
        EXPECT_EQ(SymbolIndex(gun, false), 58 + 36) << mobility;
    }
    // With the flag the mobility counts again: 22 for tracks, 162 for helicopters. The small sheet
    // has its own helicopter value, 66, as in HelicopterSmall162.
    Counter indirect = Make(TypeART, MobilityTRK);
    indirect.unit->flags |= UnitIndirectFire;
    EXPECT_EQ(SymbolIndex(indirect, false), 22 + 36);
    indirect.unit->mobility = MobilityHEL;
    EXPECT_EQ(SymbolIndex(indirect, false), 162 + 36);
    EXPECT_EQ(SymbolIndex(indirect, true), 66 + 24);
}

// Travel mode looks in a second list first and falls back on the row's normal result when the
// mobility is not named there. The three counters show an entry found for icons, an entry missing,
// and an entry found in 3D.
TEST_F(SymbolTables, TravelModeTakesTheTravelColumnWhereItNamesTheMobility) {
    // The normal infantry row has no helicopter entry, so the row's default 11 holds until the
    // travel flag brings in 45.
    Counter helicopter = Make(TypeINF, MobilityHEL);
    EXPECT_EQ(IconIndex(helicopter), 11 + 144);
    helicopter.flags |= CounterTravel;
    EXPECT_EQ(IconIndex(helicopter), 45 + 144);
    // Armoured cars have no travel entry: the row's own entry holds.
    Counter car = Make(TypeINF, MobilityPM);
    car.flags |= CounterTravel;
    EXPECT_EQ(IconIndex(car), 18 + 144);
    // In 3D the value moves from 18 to 7, that is from cell 18 * 12 + 42 = 258 to cell 7 * 12 + 42
    // = 126.
    Counter truck = Make(TypeROC, MobilityMOT);
    EXPECT_EQ(Counter3DIndex(truck), 18 * 12 + 42);
    truck.flags |= CounterTravel;
    EXPECT_EQ(Counter3DIndex(truck), 7 * 12 + 42);
}

// Era and unit flag are read at each lookup, not when the counter is made: the same ship gives 11
// in era 0 and 59 in era 2. Its era 2 values 59, 42 and 31 are those of the TypeDES and TypeBAT
// rows.
TEST_F(SymbolTables, SpecialCasesOfTheEraAndTheUnitFlag) {
    Counter ship = Make(TypeINF, MobilityNAV);
    EXPECT_EQ(SymbolIndex(ship, false), 11 + 36);
    SetTitleEra(2);
    EXPECT_EQ(SymbolIndex(ship, false), 59 + 36);
    EXPECT_EQ(IconIndex(ship), 42 + 144);
    EXPECT_EQ(Counter3DIndex(ship), 31 * 12 + 42);
    SetTitleEra(0);
    Counter marked = Make(TypeARM, MobilityTRK);
    // This unit flag replaces the TypeARM value 18 by 165 on the large sheet and 69 on the small
    // one.
    marked.unit->flags |= 0x20000;
    EXPECT_EQ(SymbolIndex(marked, false), 165 + 36);
    EXPECT_EQ(SymbolIndex(marked, true), 69 + 24);
    EXPECT_EQ(SymbolIndex(Make(TypeSUP, MobilityTRK), true), 67 + 24);
    EXPECT_EQ(SymbolIndex(Make(TypeGM, MobilityPM), true), 62 + 24);
    EXPECT_EQ(SymbolIndex(Make(TypeGM, MobilityPM), false), 158 + 36);
}

// Every type and mobility, in and out of travel and rail mode, in both eras and for both sides.
TEST_F(SymbolTables, EveryKindStaysInsideItsSheet) {
    // Cell counts of the two sheets, columns times rows. Symbols of both sizes and icons are
    // checked against the same 2D count.
    const int symbolCells = media::SymbolColumns * media::Symbol2DRows;
    const int pictureCells = media::SymbolColumns * media::Symbol3DRows;
    for (int era : {0, 2}) {
        SetTitleEra(era);
        for (const char* nation : {"American", "German"}) {
            for (int type = 0; type < UnitTypeCount; ++type) {
                for (int mobility = 0; mobility < MobilityCount; ++mobility) {
                    // Assigned whole to the counter below, so travel and rail are tried one at a
                    // time and never together.
                    for (uint32_t flags : {0u, uint32_t(CounterTravel), uint32_t(CounterRail)}) {
                        Counter counter = Make(type, mobility, nation);
                        counter.flags = flags;
                        SCOPED_TRACE(testing::Message() << era << nation << type << "/" << mobility << flags);
                        EXPECT_GE(SymbolIndex(counter, true), media::CellSymbolSmallBase);
                        EXPECT_LT(SymbolIndex(counter, true), symbolCells);
                        EXPECT_GE(SymbolIndex(counter, false), media::CellSymbolBase);
                        EXPECT_LT(SymbolIndex(counter, false), symbolCells);
                        // The lower bound for icons and 3D pictures is the base of side 1, because
                        // that side's block comes first; side 0 lies above it.
                        EXPECT_GE(IconIndex(counter), media::CellIconSide1Base);
                        EXPECT_LT(IconIndex(counter), symbolCells);
                        EXPECT_GE(Counter3DIndex(counter), media::Cell3DPictureSide1);
                        // The index is the first of six consecutive cells, so the last one, index
                        // + 5, must still be on the sheet. Checking the index alone would let a
                        // picture run past the end.
                        EXPECT_LE(Counter3DIndex(counter) + 5, pictureCells - 1);
                    }
                }
            }
        }
    }
}

// ---- The three tables row by row: every type of a row, every mobility, in and out of travel mode ----

using Entries = std::vector<std::pair<int, int>>;

// One expected row, shared by all the types it lists. The numbers are table values, before the
// sheet's offset is added, and the mobilities not named in byMobility take other.
struct TableRow {
    std::vector<int> types;
    int other;
    Entries byMobility;
    Entries second; // the small variant (symbols) or the travel-mode entries (icons, 3D)
};

// Calls are chained to give the order of precedence: the result of searching byMobility is the
// fallback when searching second. The first match wins, so a mobility named twice in a list would
// use its earlier entry.
int Find(const Entries& entries, int mobility, int otherwise) {
    for (const auto& [named, value] : entries)
        if (named == mobility)
            return value;
    return otherwise;
}

// Values for the small sheet where it departs from the large one: 65 goes with the large 161, and
// 66 with 162. Both are 96 lower.
const Entries HelicopterSmall161 = {{MobilityHEL, 65}};
const Entries HelicopterSmall162 = {{MobilityHEL, 66}};

// Expected symbol values; the large sheet adds 36 and the small one 24. TypeHQ is missing because
// its value comes from the echelon above, and TypeSUP, TypeGM and TypePRT because their small
// values differ throughout and stand in OwnSmallRows.
const TableRow SymbolRows[] = {
    {{TypeINF},
     11,
     {{MobilitySKI, 12},
      {MobilityBI, 13},
      {MobilityMNT, 14},
      {MobilityMC, 15},
      {MobilityMOT, 16},
      {MobilityAC, 17},
      {MobilityPM, 17},
      {MobilityHT, 17},
      {MobilityTRK, 17},
      {MobilityHEL, 161}},
     HelicopterSmall161},
    {{TypeARM}, 18, {}, {}},
    {{TypeART},
     19,
     {{MobilityMOT, 20},
      {MobilityAC, 20},
      {MobilityPM, 21},
      {MobilityHT, 21},
      {MobilityTRK, 22},
      {MobilityHEL, 162}},
     HelicopterSmall162},
    {{TypeHART, TypeSG},
     53,
     {{MobilityMOT, 54},
      {MobilityAC, 54},
      {MobilityPM, 55},
      {MobilityHT, 55},
      {MobilityTRK, 56},
      {MobilityHEL, 162}},
     HelicopterSmall162},
    {{TypeROC},
     23,
     {{MobilityMOT, 24},
      {MobilityAC, 25},
      {MobilityPM, 24},
      {MobilityHT, 25},
      {MobilityTRK, 25},
      {MobilityHEL, 162}},
     HelicopterSmall162},
    {{TypeAT},
     26,
     {{MobilityMOT, 27},
      {MobilityAC, 28},
      {MobilityPM, 27},
      {MobilityHT, 28},
      {MobilityTRK, 29},
      {MobilityHEL, 162}},
     HelicopterSmall162},
    {{TypeENG}, 30, {{MobilityTRK, 31}, {MobilityHEL, 162}}, HelicopterSmall162},
    {{TypeREC},
     32,
     {{MobilityMOT, 33},
      {MobilityAC, 35},
      {MobilityPM, 34},
      {MobilityHT, 35},
      {MobilityTRK, 36},
      {MobilityHEL, 161}},
     HelicopterSmall161},
    {{TypeAA},
     37,
     {{MobilityMOT, 38},
      {MobilityAC, 40},
      {MobilityPM, 39},
      {MobilityHT, 40},
      {MobilityTRK, 41},
      {MobilityHEL, 162}},
     HelicopterSmall162},
    {{TypeHAA},
     48,
     {{MobilityMOT, 49},
      {MobilityAC, 51},
      {MobilityPM, 50},
      {MobilityHT, 51},
      {MobilityTRK, 52},
      {MobilityHEL, 162}},
     HelicopterSmall162},
    {{TypeHVY, TypeMG}, 42, {}, {}},
    {{TypeMOR},
     43,
     {{MobilityMOT, 20},
      {MobilityAC, 44},
      {MobilityPM, 45},
      {MobilityHT, 44},
      {MobilityTRK, 45},
      {MobilityHEL, 162}},
     HelicopterSmall162},
    {{TypePAR}, 46, {}, {}},
    {{TypeCOM}, 47, {{MobilityHEL, 161}}, HelicopterSmall161},
    {{TypeFI, TypeBO, TypeHBO}, 103, {}, {}},
    {{TypeRA}, 104, {}, {}},
    {{TypeDES, TypeBAT}, 59, {}, {}},
};

// The small sheet's own rows, whatever the large one holds.
struct SmallRow {
    int type;
    // Here other and byMobility are the small sheet's values, the reverse of TableRow, where they
    // describe the large one.
    int other;
    Entries byMobility;
    // The large sheet's default. The two sheets are searched separately, with no fallback from one
    // to the other.
    int large;
    Entries largeByMobility;
};

// Each small value is 96 below its large one. TypeGM on half-tracks gives 63 + 24 = 87 small and
// 159 + 36 = 195 large.
const SmallRow OwnSmallRows[] = {
    {TypeSUP, 67, {}, 163, {}},
    {TypeGM,
     60,
     {{MobilityMOT, 61},
      {MobilityAC, 63},
      {MobilityPM, 62},
      {MobilityHT, 63},
      {MobilityTRK, 64},
      {MobilityHEL, 66}},
     156,
     {{MobilityMOT, 157},
      {MobilityAC, 159},
      {MobilityPM, 158},
      {MobilityHT, 159},
      {MobilityTRK, 160},
      {MobilityHEL, 162}}},
    {TypePRT, 68, {}, 164, {}},
};

// MobilityPM is left out on purpose of the check: a travelling unit of that mobility must keep the
// 18 of its own row.
const Entries FootTravel = {{MobilitySKI, 12}, {MobilityBI, 13},  {MobilityMNT, 14},
                            {MobilityMC, 15},  {MobilityMOT, 16}, {MobilityAC, 17},
                            {MobilityHT, 19},  {MobilityTRK, 20}, {MobilityHEL, 45}};
// Names neither tracks nor helicopters, so those keep the row's own entries in travel mode, such
// as 23 and 45 for TypeART. MobilityMNT is 35 here, against 14 in FootTravel.
const Entries GunTravel = {{MobilitySKI, 12}, {MobilityBI, 13}, {MobilityMNT, 35}, {MobilityMC, 15},
                           {MobilityMOT, 16}, {MobilityAC, 17}, {MobilityHT, 19}};
// GunTravel plus tracks, needed because the TypeHVY, TypeMG and TypeMOR rows that use it have no
// tracked entry of their own and would fall back to their default.
const Entries HeavyTravel = {{MobilitySKI, 12}, {MobilityBI, 13}, {MobilityMNT, 35}, {MobilityMC, 15},
                             {MobilityMOT, 16}, {MobilityAC, 17}, {MobilityHT, 19},  {MobilityTRK, 20}};

// Expected icon values, with 144 added for side 0. TypePAR by helicopter shows both lists at work:
// 27 + 144 = 171 normally, 45 + 144 = 189 in travel mode.
const TableRow IconRows[] = {
    {{TypeINF, TypePRT}, 11, {{MobilityPM, 18}}, FootTravel},
    {{TypeARM}, 21, {}, {}},
    {{TypeART}, 22, {{MobilityPM, 18}, {MobilityTRK, 23}, {MobilityHEL, 45}}, GunTravel},
    {{TypeHART, TypeSG}, 40, {{MobilityPM, 18}, {MobilityTRK, 23}, {MobilityHEL, 45}}, GunTravel},
    {{TypeROC, TypeGM}, 24, {{MobilityPM, 18}, {MobilityTRK, 26}, {MobilityHEL, 45}}, GunTravel},
    {{TypeAT}, 27, {{MobilityPM, 18}, {MobilityTRK, 28}, {MobilityHEL, 45}}, GunTravel},
    {{TypeENG}, 29, {{MobilityPM, 18}}, FootTravel},
    {{TypeREC},
     11,
     {{MobilityPM, 18}, {MobilityTRK, 20}, {MobilityHEL, 45}},
     {{MobilityBI, 13},
      {MobilityMNT, 14},
      {MobilityMC, 15},
      {MobilityMOT, 16},
      {MobilityAC, 17},
      {MobilityHT, 19}}},
    {{TypeAA},
     30,
     {{MobilityMOT, 31},
      {MobilityAC, 17},
      {MobilityPM, 18},
      {MobilityHT, 32},
      {MobilityTRK, 33},
      {MobilityHEL, 45}},
     {{MobilitySKI, 12}, {MobilityBI, 13}, {MobilityMNT, 35}, {MobilityMC, 15}}},
    {{TypeHAA},
     39,
     {{MobilityPM, 18}, {MobilityHT, 19}, {MobilityTRK, 20}, {MobilityHEL, 45}},
     {{MobilitySKI, 12},
      {MobilityBI, 13},
      {MobilityMNT, 35},
      {MobilityMC, 15},
      {MobilityMOT, 16},
      {MobilityAC, 17}}},
    {{TypeHVY, TypeMG}, 34, {{MobilityPM, 18}, {MobilityHEL, 45}}, HeavyTravel},
    {{TypeMOR}, 36, {{MobilityPM, 18}, {MobilityHEL, 45}}, HeavyTravel},
    {{TypePAR}, 37, {{MobilityPM, 18}, {MobilityHEL, 27}}, FootTravel},
    {{TypeCOM}, 38, {{MobilityPM, 18}}, FootTravel},
    {{TypeFI, TypeBO, TypeHBO}, 43, {}, {}},
    {{TypeRA}, 44, {}, {}},
    {{TypeDES, TypeBAT}, 42, {}, {}},
    {{TypeSUP}, 46, {}, {}},
};

// Has no MobilitySKI entry, so units on ski keep their row's own picture: 14 for infantry, the
// default 16 for TypeENG.
const Entries FootTravel3D = {{MobilityBI, 30}, {MobilityMNT, 29}, {MobilityMC, 27},  {MobilityMOT, 12},
                              {MobilityAC, 19}, {MobilityHT, 2},   {MobilityTRK, 28}, {MobilityHEL, 32}};
const Entries GunTravel3D = {{MobilityBI, 30},  {MobilityMNT, 15}, {MobilityMC, 27},
                             {MobilityMOT, 13}, {MobilityAC, 19},  {MobilityHT, 2}};

// Expected 3D values, each turned into a cell as value * 12 + 42 for side 0. TypeHQ does have a
// row here, since its 3D picture follows the mobility and not the echelon above.
const TableRow Picture3DRows[] = {
    {{TypeHQ, TypeINF, TypePRT}, 0, {{MobilitySKI, 14}, {MobilityPM, 8}, {MobilityHEL, 14}}, FootTravel3D},
    {{TypeARM}, 5, {{MobilityPM, 8}, {MobilityHEL, 32}}, {}},
    {{TypeART}, 3, {{MobilityPM, 8}, {MobilityTRK, 6}, {MobilityHEL, 32}}, GunTravel3D},
    {{TypeHART, TypeSG}, 11, {{MobilityPM, 8}, {MobilityTRK, 6}, {MobilityHEL, 32}}, GunTravel3D},
    {{TypeROC, TypeGM},
     18,
     {{MobilityPM, 8}, {MobilityTRK, 24}, {MobilityHEL, 32}},
     {{MobilityBI, 30},
      {MobilityMNT, 15},
      {MobilityMC, 27},
      {MobilityMOT, 7},
      {MobilityAC, 19},
      {MobilityHT, 20}}},
    {{TypeAT},
     17,
     {{MobilityPM, 8}, {MobilityTRK, 4}, {MobilityHEL, 32}},
     {{MobilityBI, 30},
      {MobilityMNT, 15},
      {MobilityMC, 27},
      {MobilityMOT, 13},
      {MobilityAC, 19},
      {MobilityHT, 20}}},
    {{TypeENG}, 16, {{MobilityPM, 8}}, FootTravel3D},
    {{TypeREC},
     0,
     {{MobilityPM, 8}, {MobilityTRK, 28}},
     {{MobilityBI, 30},
      {MobilityMNT, 29},
      {MobilityMC, 27},
      {MobilityMOT, 12},
      {MobilityAC, 19},
      {MobilityHT, 2},
      {MobilityHEL, 32}}},
    {{TypeAA},
     25,
     {{MobilityMOT, 22},
      {MobilityAC, 9},
      {MobilityPM, 8},
      {MobilityHT, 9},
      {MobilityTRK, 26},
      {MobilityHEL, 32}},
     {{MobilityBI, 30}, {MobilityMNT, 15}, {MobilityMC, 27}}},
    {{TypeHAA},
     10,
     {{MobilityPM, 8}, {MobilityTRK, 6}, {MobilityHEL, 32}},
     {{MobilityBI, 30},
      {MobilityMNT, 15},
      {MobilityMC, 27},
      {MobilityMOT, 13},
      {MobilityAC, 20},
      {MobilityHT, 20}}},
    {{TypeHVY},
     1,
     {{MobilityPM, 8}, {MobilityHT, 2}, {MobilityTRK, 28}, {MobilityHEL, 32}},
     {{MobilityBI, 30}, {MobilityMNT, 15}, {MobilityMC, 27}, {MobilityMOT, 12}, {MobilityAC, 19}}},
    {{TypeMOR},
     23,
     {{MobilityPM, 8}, {MobilityHEL, 32}},
     {{MobilitySKI, 14},
      {MobilityBI, 30},
      {MobilityMNT, 15},
      {MobilityMC, 27},
      {MobilityMOT, 12},
      {MobilityAC, 19},
      {MobilityHT, 2},
      {MobilityTRK, 28}}},
    {{TypeMG},
     1,
     {{MobilityPM, 8}, {MobilityHEL, 32}},
     {{MobilityBI, 30},
      {MobilityMNT, 15},
      {MobilityMC, 27},
      {MobilityMOT, 12},
      {MobilityAC, 19},
      {MobilityHT, 2},
      {MobilityTRK, 28}}},
    {{TypePAR, TypeCOM}, 0, {{MobilityPM, 8}}, FootTravel3D},
    {{TypeFI, TypeBO, TypeHBO, TypeRA}, 0, {}, {}},
    {{TypeDES, TypeBAT}, 31, {}, {}},
    {{TypeSUP}, 33, {}, {}},
};

// Compares both symbol sizes with the expected rows for every mobility, including those no row
// names, which proves the defaults as well.
TEST_F(SymbolTables, SymbolTableRowByRow) {
    for (const TableRow& row : SymbolRows) {
        for (int type : row.types) {
            for (int mobility = 0; mobility < MobilityCount; ++mobility) {
                Counter counter = Make(type, mobility);
                // Otherwise the value would be 58 for every mobility and the row could not be
                // compared.
                if (type == TypeART)
                    counter.unit->flags |= UnitIndirectFire;
                const int large = Find(row.byMobility, mobility, row.other);
                // The small value equals the large one unless second names the mobility. TypeART
                // on tracks gives 22 for both, by helicopter 162 large and 66 small.
                const int small = Find(row.second, mobility, large);
                SCOPED_TRACE(testing::Message() << "type " << type << " mobility " << mobility);
                EXPECT_EQ(SymbolIndex(counter, false), large + 36);
                EXPECT_EQ(SymbolIndex(counter, true), small + 24);
            }
        }
    }
    for (const SmallRow& row : OwnSmallRows) {
        for (int mobility = 0; mobility < MobilityCount; ++mobility) {
            Counter counter = Make(row.type, mobility);
            SCOPED_TRACE(testing::Message() << "type " << row.type << " mobility " << mobility);
            EXPECT_EQ(SymbolIndex(counter, false), Find(row.largeByMobility, mobility, row.large) + 36);
            EXPECT_EQ(SymbolIndex(counter, true), Find(row.byMobility, mobility, row.other) + 24);
        }
    }
}

TEST_F(SymbolTables, IconAnd3DTablesRowByRowInAndOutOfTravelMode) {
    // Pairs each expected table with the function under test and the rule from value to cell, so
    // one loop serves icons and 3D. The lambdas capture nothing and therefore convert to plain
    // function pointers.
    const struct {
        const char* name;
        const TableRow* rows;
        size_t count;
        int (*index)(const Counter&);
        int (*cell)(int value);
    } tables[] = {
        {"icons", IconRows, std::size(IconRows), IconIndex, [](int value) { return value + 144; }},
        {"3D", Picture3DRows, std::size(Picture3DRows), Counter3DIndex,
         [](int value) { return value * 12 + 42; }},
    };
    for (const auto& table : tables) {
        for (size_t r = 0; r < table.count; ++r) {
            const TableRow& row = table.rows[r];
            for (int type : row.types) {
                if (type == TypeHQ)
                    continue; // the headquarters' icon follows the echelon above
                for (int mobility = 0; mobility < MobilityCount; ++mobility) {
                    for (bool travel : {false, true}) {
                        Counter counter = Make(type, mobility);
                        if (travel)
                            counter.flags |= CounterTravel;
                        const int own = Find(row.byMobility, mobility, row.other);
                        // The travel list comes first, then the row's own result. For a TypeREC
                        // icon, half-tracks go from 11 to 19, while tracks, absent from the travel
                        // list, stay at 20.
                        const int value = travel ? Find(row.second, mobility, own) : own;
                        SCOPED_TRACE(testing::Message() << table.name << " type " << type << " mobility "
                                                        << mobility << (travel ? " travel" : ""));
                        EXPECT_EQ(table.index(counter), table.cell(value));
                    }
                }
            }
        }
    }
    // Covers the type skipped in the loop. On ski, travel mode changes nothing because
    // FootTravel3D has no such entry; with MobilityMNT, and the travel flag still set, the value
    // is 29.
    Counter headquarters = Make(TypeHQ, MobilitySKI);
    EXPECT_EQ(Counter3DIndex(headquarters), 14 * 12 + 42);
    headquarters.flags |= CounterTravel;
    EXPECT_EQ(Counter3DIndex(headquarters), 14 * 12 + 42);
    headquarters.unit->mobility = MobilityMNT;
    EXPECT_EQ(Counter3DIndex(headquarters), 29 * 12 + 42);
}

// Symbols and icons share the same base here, unlike the other types. EchelonP gives 0 like
// EchelonAG, and a headquarters with no formation above gives 10 like EchelonTF.
TEST_F(SymbolTables, HeadquartersBaseByTheEchelonOfTheFormationAbove) {
    const struct {
        int echelon;
        int base;
    } rows[] = {
        {EchelonAG, 0}, {EchelonA, 1}, {EchelonK, 2},  {EchelonD, 3},  {EchelonG, 4},   {EchelonR, 5},
        {EchelonB, 6},  {EchelonC, 7}, {EchelonKG, 8}, {EchelonCC, 9}, {EchelonTF, 10}, {EchelonP, 0},
    };
    for (const auto& row : rows) {
        CompoundItem parent(NationFromKeyword("American"), row.echelon, nullptr, true, 0);
        Counter headquarters = Make(TypeHQ, MobilityMOT, "American", &parent);
        SCOPED_TRACE(row.echelon);
        EXPECT_EQ(SymbolIndex(headquarters, false), row.base + 36);
        EXPECT_EQ(SymbolIndex(headquarters, true), row.base + 24);
        EXPECT_EQ(IconIndex(headquarters), row.base + 144);
    }
    EXPECT_EQ(SymbolIndex(Make(TypeHQ, MobilityMOT), false), 10 + 36);
}

} // namespace
