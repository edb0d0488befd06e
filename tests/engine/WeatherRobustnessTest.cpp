// A damaged weather table: every read ends, a refused table leaves the day to the random walk, and an
// entry that is taken gives chances and visibilities the draws can use.
#include "DataMutations.h"
#include "EngineKit.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using engine_test::EngineFixture;

const std::string DemoHome = QX_DEMO_DATA;

class WeatherRobustnessTest : public EngineFixture {};

TEST_F(WeatherRobustnessTest, DamagedTablesAreRefusedOrGiveUsableEntries) {
    // Read once and kept whole: each turn damages the valid text afresh, so the damage does not
    // pile up.
    const std::string valid = base_test::ReadText(DemoHome + "/Data/Weather.dat");
    qx::SetGameHomeDirectory(folder.Path().string());
    engine->optionFlags = OptionProgrammedWeather;
    // The worst condition is the last index, so the walk may reach every condition.
    engine->worstCondition = Units::WeatherConditions - 1;
    // The fixed seed repeats the same damaged tables on each run, and the failing text is printed
    // with the assertion.
    std::mt19937 random(2143);
    for (int i = data_mutations::Iterations(500); i > 0; --i) {
        const std::string text = data_mutations::Mutated(valid, random);
        base_test::WriteText(folder / "Data/Weather.dat", text);
        int chances[Units::WeatherConditions] = {};
        int lowest = 0;
        int highest = 0;
        int storm = 0;
        const int result = engine->GetWeather(Date(1915, 3, 15, 8), chances, lowest, highest, storm);
        ASSERT_GE(result, -1) << text;
        ASSERT_LE(result, 1) << text;
        // Only a found entry promises values in range; after 0 or -1 the outputs are not looked
        // at.
        if (result == 1) {
            for (const int chance : chances)
                ASSERT_TRUE(chance >= 0 && chance <= Units::MaxChance) << text;
            ASSERT_TRUE(lowest >= 0 && highest <= Units::MaxVisibility && storm >= 0 &&
                        storm <= Units::MaxChance)
                << text;
        }
        // The engine carries its condition from one table to the next, so each check starts
        // wherever the last one ended and must still land on a valid index.
        static_cast<Date&>(*engine) = Date(1915, 3, 15, 8);
        engine->CheckCondition();
        ASSERT_TRUE(engine->condition >= 0 && engine->condition < Units::WeatherConditions) << text;
    }
}

} // namespace
