// A damaged A/I parameter file: every read ends with values inside the limit, and the next read of the
// valid file gives its values again.
#include "AIData.h"
#include "BaseTestSupport.h"
#include "DataMutations.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The demo's parameter file is the starting point: the test damages copies of it at random and
// reads them with one AIData object, in turn with the undamaged file. Values flattens an object
// into a list, so both the limit and the return to the valid values are checked over all of it at
// once.
const std::string DemoHome = QX_DEMO_DATA;

// Both sides' entries of each pair go in, then the single values. A parameter missing here would
// escape both checks.
std::vector<int> Values(const AIData& data) {
    std::vector<int> values;
    for (const int* pair : {data.ContactRange, data.FrontRange, data.NearestSideRadius, data.FallbackDistance,
                            data.StopDigInRange, data.DigInLow, data.DigInHigh, data.LeaveRailRange,
                            data.DisruptedFallbackChance, data.FireChanceMorale1, data.FireChanceMorale2,
                            data.PreOrderDuration, data.HoldLossThreshold, data.LossFallbackPercent})
        values.insert(values.end(), {pair[0], pair[1]});
    values.insert(values.end(),
                  {data.OrderResetMode, data.ReactToObjectives, data.ReplaceTakenObjectives, data.version});
    return values;
}

class AIDataRobustnessTest : public base_test::QuietFixture {
protected:
    // Read takes its files from the game's home directory, so that is moved to the test's own
    // folder and put back afterwards for the tests that follow.
    void SetUp() override {
        QuietFixture::SetUp();
        savedHome_ = qx::_GameHomeDirectory();
        qx::SetGameHomeDirectory(folder.Path().string());
    }
    void TearDown() override {
        qx::SetGameHomeDirectory(savedHome_);
        QuietFixture::TearDown();
    }

private:
    std::string savedHome_;
};

TEST_F(AIDataRobustnessTest, DamagedFilesGiveValuesWithinTheLimit) {
    const std::string valid = base_test::ReadText(DemoHome + "/Data/main.ai");
    base_test::WriteText(folder / "Data/valid.ai", valid);
    AIData data;
    data.Read("valid.ai");
    const std::vector<int> validValues = Values(data);
    // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
    std::mt19937 random(2114);
    for (int i = data_mutations::Iterations(500); i > 0; --i) {
        const std::string text = data_mutations::Mutated(valid, random);
        base_test::WriteText(folder / "Data/damaged.ai", text);
        data.Read("damaged.ai");
        // The value is widened before its absolute value is taken, because the lowest int has no
        // positive counterpart in int.
        for (const int value : Values(data))
            ASSERT_LE(std::abs(static_cast<long long>(value)), AIData::ValueLimit) << text;
        // The same object reads on, so anything left over from the damaged file would show here.
        data.Read("valid.ai");
        ASSERT_EQ(Values(data), validValues) << text;
    }
}

} // namespace
