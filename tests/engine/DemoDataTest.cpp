// The demo title's shipped data (data/morvane): every scenario loads through the engine without an
// error or a warning in the logs, every counter stands where the rules let it stand, every record names
// hexes and units that exist, and the scenario writes back as it was read.
#include "BaseTestSupport.h"
#include "CompoundItem.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "EngineKit.h"
#include "ScenarioChecks.h"
#include "UnitItem.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path DemoHome = QX_DEMO_DATA;

std::vector<std::string> ShippedScenarios() {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(DemoHome / "Scenarios", ignored)) {
        if (entry.path().extension() == ".scn")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string At(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

class DemoDataTest : public base_test::QuietFixture {
protected:
    void SetUp() override {
        base_test::QuietFixture::SetUp();
        qx::SetLogPaths(folder / "error.log", folder / "engine.log", folder / "ai.log");
        savedHome_ = qx::_GameHomeDirectory();
        qx::SetGameHomeDirectory(DemoHome.string());
        const TitleRow& title = TitleTableRow(0);
        SetTitleEra(title.era);
        SetNationSide(title.switchableSide);
        SetMapKeyString(title.displayTitle);
    }
    void TearDown() override {
        SetMapKeyString("");
        SetNationSide(0);
        SetTitleEra(0);
        qx::SetGameHomeDirectory(savedHome_);
        base_test::QuietFixture::TearDown();
    }

    // The error log's lines are copied into the engine log.
    void ExpectCleanLog() const {
        const std::string log = base_test::ReadText(folder / "engine.log");
        EXPECT_EQ(log.find("[ERROR"), std::string::npos) << log;
        EXPECT_EQ(log.find("[WARNING"), std::string::npos) << log;
    }

    std::unique_ptr<Control> Load(const std::string& name) {
        auto engine = std::make_unique<Control>();
        std::istringstream file(ScenarioText(name));
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        qx::_data_error = false;
        EXPECT_TRUE(engine->Scenario::Read(in))
            << name << " fails at or before line " << counting.ReportLine();
        return engine;
    }

    // The scenario data, without the author and description lines kept after its terminating line.
    static std::string ScenarioText(const std::string& name) {
        const std::string text = base_test::ReadText((DemoHome / "Scenarios" / name).string());
        return text.substr(0, text.rfind("\n0\n") + 3);
    }

private:
    std::string savedHome_;
};

TEST_F(DemoDataTest, ShipsTheScenarioWithTheFilesItNames) {
    ASSERT_FALSE(ShippedScenarios().empty()) << "no scenario in " << DemoHome;
    for (const char* file : {"Data/Weather.dat", "Data/main.ai"})
        EXPECT_TRUE(fs::exists(DemoHome / file)) << file;
}

// Every stack as the undo layer must give it back: unit, strength, movement, flags and facing.
std::string Stacks(const Control& engine) {
    std::ostringstream text;
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next) {
                const Counter& c = node->value;
                text << At(x, y) << c.unit->id << ' ' << c.strength << ' ' << c.moved << ' ' << c.flags << ' '
                     << c.facing.Value() << '\n';
            }
        }
    }
    return text.str();
}

// A battalion of the side to move walks toward the far edge of the map step by step through the
// engine's move command, its allowance renewed before each step, and the whole walk is undone.
TEST_F(DemoDataTest, AUnitWalksAcrossTheMapAndIsUndone) {
    // The new battle draws its weather: a fixed seed gives the same ground every run.
    SetRandomSeed(7);
    auto engine = std::make_unique<Control>();
    std::istringstream file(ScenarioText(ShippedScenarios().front()));
    ASSERT_TRUE(engine_test::OpenScenario(*engine, file, Load(ShippedScenarios().front())->optionFlags));
    HexPair at;
    for (int x = 0; x < engine->width && at.x == -1; ++x) {
        for (int y = 0; y < engine->height && at.x == -1; ++y) {
            const Counter* top = engine->TopCounter(x, y);
            if (top && top->Side() == engine->side && top->unit->type == TypeINF &&
                !(top->flags & CounterFixed) && top->unit->speed > 0)
                at = {x, y};
        }
    }
    ASSERT_NE(at.x, -1) << "no infantry of the side to move";
    const HexPair start = at;
    const std::string before = Stacks(*engine);
    const int goalX = start.x < engine->width / 2 ? engine->width - 1 : 0;
    int steps = 0;
    for (; steps < engine->width && at.x != goalX; ++steps) {
        HexPair best;
        int bestDistance = std::abs(at.x - goalX);
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            HexPair next;
            int position[1] = {1};
            if (engine->Adjacent(d, at.x, at.y, next.x, next.y) && std::abs(next.x - goalX) < bestDistance &&
                engine->StackMoveCheck(at.x, at.y, next.x, next.y, position, 1)) {
                best = next;
                bestDistance = std::abs(next.x - goalX);
            }
        }
        if (best.x == -1)
            break;
        engine->TopCounter(at.x, at.y)->moved = 0;
        int position[1] = {1};
        ASSERT_STREQ(engine->MoveUnits(at.x, at.y, best.x, best.y, position, 1), "") << At(best.x, best.y);
        at = best;
    }
    EXPECT_GE(steps, 10) << "stopped at " << At(at.x, at.y);
    EXPECT_GT(engine->TopCounter(at.x, at.y)->moved, 0);
    engine->UndoMoves();
    engine->ClearUndo();
    EXPECT_EQ(Stacks(*engine), before);
    EXPECT_EQ(engine->TrailMark(start.x, start.y), 0);
}

// The A/I parameter file: a version-3 file with the default value of every parameter of a side; both
// sides react to their objectives in danger and move on from a taken objective.
TEST_F(DemoDataTest, AIParametersAreTheDefaultsBesideTheDemosSwitches) {
    std::istringstream file(base_test::ReadText((DemoHome / "Data" / "main.ai").string()));
    std::string label;
    int version = 0;
    file >> label >> version;
    EXPECT_EQ(version, 3);
    const std::vector<int> perSide = {3, 8, 10, 5, 5, 10, 20, 10, 25, 50, 25, 10, 50, 70};
    std::vector<int> expected;
    for (int value : perSide)
        expected.insert(expected.end(), {value, value});
    expected.insert(expected.end(), {0, 1, 1});
    std::vector<int> read;
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        if (int value = 0; fields >> value)
            read.push_back(value);
    }
    EXPECT_EQ(read, expected);
}

class DemoScenarioTest : public DemoDataTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DemoScenarioTest, LoadsWithoutErrorsAndWritesBackAsRead) {
    const std::unique_ptr<Control> engine = Load(GetParam());
    ExpectCleanLog();
    std::ostringstream written;
    ASSERT_TRUE(engine->Units::Write(written));
    EXPECT_EQ(written.str(), ScenarioText(GetParam())) << "the file is not in the engine's own form";

    auto again = std::make_unique<Control>();
    std::istringstream in(written.str());
    ASSERT_TRUE(again->Scenario::Read(in));
    std::ostringstream rewritten;
    again->Units::Write(rewritten);
    EXPECT_EQ(rewritten.str(), written.str());
}

TEST_P(DemoScenarioTest, StartsABattleUnderItsOwnRules) {
    auto engine = std::make_unique<Control>();
    std::istringstream file(ScenarioText(GetParam()));
    const std::unique_ptr<Control> header = Load(GetParam());
    ASSERT_TRUE(engine_test::OpenScenario(*engine, file, header->optionFlags));
    ExpectCleanLog();
    int chances[Units::WeatherConditions] = {};
    int lowest = 0;
    int highest = 0;
    int storm = 0;
    const Date start(header->year, header->month, header->day, header->hour);
    EXPECT_EQ(engine->GetWeather(start, chances, lowest, highest, storm), 1)
        << "no weather for the first day";
}

TEST_P(DemoScenarioTest, EveryCounterStandsWhereItMay) {
    test_support::ExpectCountersStandWhereTheyMay(*Load(GetParam()));
}

TEST_P(DemoScenarioTest, EveryRecordNamesHexesAndUnitsThatExist) {
    test_support::ExpectRecordsNameHexesAndUnits(*Load(GetParam()));
}

std::string ScenarioName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, DemoScenarioTest, ::testing::ValuesIn(ShippedScenarios()), ScenarioName);

} // namespace
