// The trace tiers of the engine's often-run operations: what the engine calls once per hex, per item or
// per path node is written from level 7 on, so the default level 1 stays quiet; a one-field accessor
// writes nothing at any level.
#include "CompoundItem.h"
#include "Date.h"
#include "EngineKit.h"
#include "Hex.h"
#include "MoveSupport.h"
#include "UnitItem.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using namespace engine_test;

class TraceTierTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        qx::SetLogPaths(folder / "error.log", folder / "engine.log", "");
        PlaceKitForces(*engine);
    }
    void TearDown() override {
        qx::_loglevel = 0;
        EngineFixture::TearDown();
    }

    // What one call writes to the engine log at the level.
    std::string LogOf(int level, const std::function<void()>& call) {
        qx::CloseLogFiles();
        std::filesystem::remove(folder / "engine.log");
        qx::_loglevel = level;
        call();
        qx::_loglevel = 0;
        qx::FlushLogFiles();
        return base_test::ReadText(folder / "engine.log");
    }
};

TEST_F(TraceTierTest, PerHexAndPerItemOperationsTraceFromLevelSeven) {
    struct Case {
        const char* op;
        std::function<void(Control&)> call;
    };
    const Case cases[] = {
        {"CompoundItem::Find", [](Control& e) { e.ob.items.head->value->Find(KitInfantry0); }},
        {"Item::Find", [](Control& e) { KitUnitItem(e, KitInfantry0)->Find(KitInfantry0); }},
        {"Counter::Side", [](Control& e) { e.stacks(2, 2).head->value.Side(); }},
        {"TerrainFromLetter", [](Control&) { TerrainFromLetter('a'); }},
        {"Date::Read",
         [](Control&) {
             std::istringstream in("1944 6 6 8");
             Date date;
             date.Read(in);
         }},
        {"Sight::CanSee", [](Control& e) { e.CanSee(2, 2, 6, 3, false); }},
        {"Spotted::HasHexState", [](Control& e) { e.HasHexState(6, 3); }},
        {"Spotted::IsSpotted", [](Control& e) { e.IsSpotted(6, 3, 0); }},
        {"Scenario::DigInSucceeds", [](Control& e) { e.DigInSucceeds(e.stacks(2, 2).head->value, 2, 2); }},
        {"Scenario::HexBridgeWork",
         [](Control& e) {
             HexPositions reportHexes;
             e.HexBridgeWork(2, 2, reportHexes);
         }},
        {"Units::ClearCounterFlags", [](Control& e) { e.ClearCounterFlags(2, 2, CounterFired); }},
        {"Units::AddCounterValues",
         [](Control& e) {
             Units::StrengthTallies tallies;
             int totals[2] = {};
             e.AddCounterValues(tallies, totals, e.stacks(2, 2).head->value, 1);
         }},
        {"Units::AddFullValues",
         [](Control& e) {
             Units::StrengthTallies tallies;
             int totals[2] = {};
             e.AddFullValues(tallies, totals, e.stacks(2, 2));
         }},
        {"Units::AddStrengthValues",
         [](Control& e) {
             Units::StrengthTallies tallies;
             int totals[2] = {};
             e.AddStrengthValues(tallies, totals, e.stacks(2, 2));
         }},
    };
    for (const Case& c : cases) {
        const std::string entering = std::string("entering ") + c.op + "()";
        auto call = [this, &c] { c.call(*engine); };
        EXPECT_EQ(LogOf(1, call).find(entering), std::string::npos) << c.op << " at level 1";
        EXPECT_EQ(LogOf(6, call).find(entering), std::string::npos) << c.op << " at level 6";
        const std::string traced = LogOf(7, call);
        EXPECT_NE(traced.find("[TRACE ID 2041]"), std::string::npos) << c.op << ": " << traced;
        EXPECT_NE(traced.find(entering), std::string::npos) << c.op << " at level 7";
        EXPECT_NE(traced.find(std::string("exiting ") + c.op + "()"), std::string::npos) << c.op;
    }
}

// A shot's resolution: nothing at the default level; the command and its inner steps from the level of
// their tier (once per shot 5, per firer 6, per firer's predicate 7).
TEST_F(TraceTierTest, AShotsInnerStepsTraceBelowTheDefaultLevel) {
    Place(*engine, KitInfantry1, 3, 3);
    auto shot = [this] {
        SetRandomSeed(11);
        const int firer = 1;
        engine->Fire(2, 2, 3, 3, &firer, 1, 1, FireNormal);
    };
    // A battle holds thousands of shots: the command itself traces from level 5, like its steps.
    const std::string quiet = LogOf(1, shot);
    EXPECT_EQ(quiet.find("entering Target::Fire()"), std::string::npos) << quiet;
    EXPECT_NE(LogOf(5, shot).find("entering Target::Fire()"), std::string::npos);
    struct Case {
        const char* op;
        int level;
    };
    const Case cases[] = {{"Target::FireI", 5},         {"Target::CalcFire", 5},  {"Target::FireResult", 5},
                          {"CheckFire::FaceTarget", 5}, {"Target::AfterFire", 5}, {"Target::FireLossDraw", 6},
                          {"Target::MoraleCheck", 6},   {"Target::TakesPart", 7}};
    for (const Case& c : cases) {
        const std::string entering = std::string("entering ") + c.op + "()";
        EXPECT_EQ(quiet.find(entering), std::string::npos) << c.op << " at level 1";
        EXPECT_EQ(LogOf(c.level - 1, shot).find(entering), std::string::npos) << c.op;
        EXPECT_NE(LogOf(c.level, shot).find(entering), std::string::npos) << c.op << " at level " << c.level;
    }
}

// A step: nothing at the default level; the command and its inner steps from the level of their tier (once
// per move 5, per counter or per hex looked at 6).
TEST_F(TraceTierTest, AMovesInnerStepsTraceBelowTheDefaultLevel) {
    move_test::UseKitMoveCosts(engine->pdata);
    auto step = [this] {
        Place(*engine, KitInfantry0, 2, 5);
        int positions[1] = {1};
        SetRandomSeed(11);
        EXPECT_STREQ(engine->MoveUnits(2, 5, 2, 6, positions, 1).c_str(), "");
        ListFreeAll(engine->stacks(2, 6));
    };
    // A battle holds thousands of steps: the command itself traces from level 5, like its steps.
    const std::string quiet = LogOf(1, step);
    EXPECT_EQ(quiet.find("entering Move::MoveUnitsI()"), std::string::npos) << quiet;
    EXPECT_NE(LogOf(5, step).find("entering Move::MoveUnitsI()"), std::string::npos);
    struct Case {
        const char* op;
        int level;
    };
    const Case cases[] = {
        {"Move::StackMoveCheck", 5},  {"Move::ChargeStack", 5},     {"Units::MoveStack", 5},
        {"Units::AssignDisplays", 5}, {"Units::ObjectiveOwner", 5}, {"Undo::FitTrail", 5},
        {"Move::ApplyMoveCost", 6},   {"Move::BreakdownCheck", 6},  {"Units::UsedDisplays", 6}};
    for (const Case& c : cases) {
        const std::string entering = std::string("entering ") + c.op + "()";
        EXPECT_EQ(quiet.find(entering), std::string::npos) << c.op << " at level 1";
        EXPECT_EQ(LogOf(c.level - 1, step).find(entering), std::string::npos) << c.op;
        EXPECT_NE(LogOf(c.level, step).find(entering), std::string::npos) << c.op << " at level " << c.level;
    }
}

TEST_F(TraceTierTest, OneFieldAccessorsWriteNothingAtAnyLevel) {
    const std::string written = LogOf(9, [this] {
        engine->OnMap(3, 3);
        engine->Terrain(3, 3);
        engine->ElevationLevel(3, 3);
        engine->Elevation(3, 3);
        engine->Feature(3, 3, FeatureDike);
        engine->OccupyingSide(4, 4); // an empty hex
        engine->HexFlag(4, 4, 1);
    });
    EXPECT_EQ(written, "");
}

} // namespace
