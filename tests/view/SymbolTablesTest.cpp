// The symbol, icon and 3D picture cells of units: the documented cases and every kind inside its sheet.
#include "SymbolTables.h"

#include "CompoundItem.h"
#include "Counter.h"
#include "MediaLayout.h"
#include "Misc.h"
#include "UnitItem.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class SymbolTables : public ::testing::Test {
protected:
    void TearDown() override { SetTitleEra(0); }

    // A counter of a fresh unit of the nation, below the formation when one is given.
    Counter Make(int type, int mobility, const char* nation = "American", CompoundItem* parent = nullptr) {
        units.push_back(std::make_unique<UnitItem>(NationFromKeyword(nation), EchelonB, parent));
        UnitItem* unit = units.back().get();
        unit->type = type;
        unit->mobility = mobility;
        return Counter(unit);
    }

    std::vector<std::unique_ptr<UnitItem>> units;
};

TEST_F(SymbolTables, FootInfantryOfBothSides) {
    Counter own = Make(TypeINF, MobilityFT, "American");
    Counter enemy = Make(TypeINF, MobilityFT, "German");
    ASSERT_EQ(SideOfNation(own.unit->nation), 0);
    ASSERT_EQ(SideOfNation(enemy.unit->nation), 1);
    EXPECT_EQ(SymbolIndex(own, false), 47);
    EXPECT_EQ(SymbolIndex(own, true), 35);
    EXPECT_EQ(IconIndex(own), 155);
    EXPECT_EQ(Counter3DIndex(own), 42);
    EXPECT_EQ(IconIndex(enemy), 107);
    EXPECT_EQ(Counter3DIndex(enemy), 36);
}

TEST_F(SymbolTables, RailModeOverridesTheTypeExceptIn3D) {
    Counter gun = Make(TypeARM, MobilityTRK);
    const int picture = Counter3DIndex(gun);
    gun.flags |= CounterRail;
    EXPECT_EQ(SymbolIndex(gun, false), 57 + 36);
    EXPECT_EQ(SymbolIndex(gun, true), 57 + 24);
    EXPECT_EQ(IconIndex(gun), 41 + 144);
    EXPECT_EQ(Counter3DIndex(gun), picture);
}

TEST_F(SymbolTables, HeadquartersFollowTheEchelonAbove) {
    CompoundItem corps(NationFromKeyword("American"), EchelonK, nullptr, true, 0);
    CompoundItem group(NationFromKeyword("American"), EchelonAG, nullptr, true, 0);
    CompoundItem kampfgruppe(NationFromKeyword("American"), EchelonKG, nullptr, true, 0);
    EXPECT_EQ(SymbolIndex(Make(TypeHQ, MobilityMOT, "American", &corps), false), 38);
    EXPECT_EQ(SymbolIndex(Make(TypeHQ, MobilityMOT), false), 46);
    EXPECT_EQ(SymbolIndex(Make(TypeHQ, MobilityMOT, "American", &group), false), 36);
    EXPECT_EQ(IconIndex(Make(TypeHQ, MobilityMOT, "American", &kampfgruppe)), 8 + 144);
}

TEST_F(SymbolTables, ArtilleryWithoutIndirectFireKeepsOneSymbol) {
    for (int mobility = 0; mobility < MobilityCount; ++mobility) {
        Counter gun = Make(TypeART, mobility);
        EXPECT_EQ(SymbolIndex(gun, false), 58 + 36) << mobility;
    }
    Counter indirect = Make(TypeART, MobilityTRK);
    indirect.unit->flags |= UnitIndirectFire;
    EXPECT_EQ(SymbolIndex(indirect, false), 22 + 36);
    indirect.unit->mobility = MobilityHEL;
    EXPECT_EQ(SymbolIndex(indirect, false), 162 + 36);
    EXPECT_EQ(SymbolIndex(indirect, true), 66 + 24);
}

TEST_F(SymbolTables, TravelModeTakesTheTravelColumnWhereItNamesTheMobility) {
    Counter helicopter = Make(TypeINF, MobilityHEL);
    EXPECT_EQ(IconIndex(helicopter), 11 + 144);
    helicopter.flags |= CounterTravel;
    EXPECT_EQ(IconIndex(helicopter), 45 + 144);
    // Armoured cars have no travel entry: the row's own entry holds.
    Counter car = Make(TypeINF, MobilityPM);
    car.flags |= CounterTravel;
    EXPECT_EQ(IconIndex(car), 18 + 144);
    Counter truck = Make(TypeROC, MobilityMOT);
    EXPECT_EQ(Counter3DIndex(truck), 18 * 12 + 42);
    truck.flags |= CounterTravel;
    EXPECT_EQ(Counter3DIndex(truck), 7 * 12 + 42);
}

TEST_F(SymbolTables, SpecialCasesOfTheEraAndTheUnitFlag) {
    Counter ship = Make(TypeINF, MobilityNAV);
    EXPECT_EQ(SymbolIndex(ship, false), 11 + 36);
    SetTitleEra(2);
    EXPECT_EQ(SymbolIndex(ship, false), 59 + 36);
    EXPECT_EQ(IconIndex(ship), 42 + 144);
    EXPECT_EQ(Counter3DIndex(ship), 31 * 12 + 42);
    SetTitleEra(0);
    Counter marked = Make(TypeARM, MobilityTRK);
    marked.unit->flags |= 0x20000;
    EXPECT_EQ(SymbolIndex(marked, false), 165 + 36);
    EXPECT_EQ(SymbolIndex(marked, true), 69 + 24);
    EXPECT_EQ(SymbolIndex(Make(TypeSUP, MobilityTRK), true), 67 + 24);
    EXPECT_EQ(SymbolIndex(Make(TypeGM, MobilityPM), true), 62 + 24);
    EXPECT_EQ(SymbolIndex(Make(TypeGM, MobilityPM), false), 158 + 36);
}

// Every type and mobility, in and out of travel and rail mode, in both eras and for both sides.
TEST_F(SymbolTables, EveryKindStaysInsideItsSheet) {
    const int symbolCells = media::SymbolColumns * media::Symbol2DRows;
    const int pictureCells = media::SymbolColumns * media::Symbol3DRows;
    for (int era : {0, 2}) {
        SetTitleEra(era);
        for (const char* nation : {"American", "German"}) {
            for (int type = 0; type < UnitTypeCount; ++type) {
                for (int mobility = 0; mobility < MobilityCount; ++mobility) {
                    for (uint32_t flags : {0u, uint32_t(CounterTravel), uint32_t(CounterRail)}) {
                        Counter counter = Make(type, mobility, nation);
                        counter.flags = flags;
                        SCOPED_TRACE(testing::Message() << era << nation << type << "/" << mobility << flags);
                        EXPECT_GE(SymbolIndex(counter, true), media::CellSymbolSmallBase);
                        EXPECT_LT(SymbolIndex(counter, true), symbolCells);
                        EXPECT_GE(SymbolIndex(counter, false), media::CellSymbolBase);
                        EXPECT_LT(SymbolIndex(counter, false), symbolCells);
                        EXPECT_GE(IconIndex(counter), media::CellIconSide1Base);
                        EXPECT_LT(IconIndex(counter), symbolCells);
                        EXPECT_GE(Counter3DIndex(counter), media::Cell3DPictureSide1);
                        EXPECT_LE(Counter3DIndex(counter) + 5, pictureCells - 1);
                    }
                }
            }
        }
    }
}

} // namespace
