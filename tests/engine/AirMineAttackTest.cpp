// Attacks on units that entered a minefield or a contaminated hex: who sets the mines off, the loss
// drawn from the strength and the mine level, the movement it costs, and the list of the units left.
#include "MoveSupport.h"

#include <string>

namespace {

using namespace move_test;

class AirMineAttackTest : public MoveFixture {
protected:
    void SetUp() override {
        MoveFixture::SetUp();
        engine->pdata.fireLowValue = 100; // a tenth of the value, whatever the draw
        engine->pdata.fireHighValue = 100;
        engine->advantage = 0;
        engine->side = 0;
        SetRandomSeed(5);
    }
};

TEST_F(AirMineAttackTest, MinesHitByStrengthAndLevel) {
    Counter& infantry = Place(*engine, KitInfantry0, 3, 3); // 600 men, allowance 24
    Counter& engineer = Place(*engine, KitEngineer0, 3, 3);
    engineer.unit->flags |= UnitMineClear;
    engine->SetHexFlag(3, 3, HexMines2); // level 4
    int positions[] = {1, 2};
    int count = 2;
    const std::string text(engine->MineAttackReport(positions, count, 3, 3));
    EXPECT_EQ(text.rfind("Attack against units in minefield\n", 0), 0u) << text;
    EXPECT_NE(text.find("      No effect\n"), std::string::npos) << text; // the clearer
    // 600 x 4 x 2 / 10 = 480, a tenth of it lost
    EXPECT_EQ(infantry.strength, 600 - 48);
    EXPECT_EQ(infantry.moved, 24 * 4 / 6);
    EXPECT_EQ(engineer.moved, 0);
    EXPECT_EQ(count, 2);
}

TEST_F(AirMineAttackTest, UnitsGoneFromTheHexLeaveTheList) {
    Counter& remnant = Place(*engine, KitInfantry0, 3, 3);
    remnant.strength = 1;
    Place(*engine, KitInfantry0, 3, 3);
    engine->SetHexFlag(3, 3, HexMines1);
    engine->pdata.fireLowValue = 1000; // the whole value
    engine->pdata.fireHighValue = 1000;
    int positions[] = {1, 2};
    int count = 2;
    engine->MineAttack(positions, count, 3, 3, 2);
    ASSERT_EQ(engine->StackCount(3, 3), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(positions[0], 1);
}

TEST_F(AirMineAttackTest, ContaminationFollowsTheMines) {
    Place(*engine, KitInfantry0, 3, 3);
    engine->SetHexFlag(3, 3, HexMines1 | HexPersistentChemical);
    int positions[] = {1};
    int count = 1;
    const std::string text(engine->MineAttackReport(positions, count, 3, 3));
    EXPECT_NE(text.find("Attack against units in minefield\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Chemical attack against units\n"), std::string::npos) << text;
    engine->testMode = true;
    engine->ClearHexFlag(3, 3, HexAnyMines);
    const std::string shortText(engine->MineAttackReport(positions, count, 3, 3));
    EXPECT_EQ(shortText.find("Chemical attack"), std::string::npos) << shortText;
}

} // namespace
