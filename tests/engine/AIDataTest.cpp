// The A/I parameter file: its versions, the defaults each read starts from, and the values that end
// a read.
#include "AIData.h"

#include "BaseTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The tests write small parameter files into a temporary home directory and read them back by
// name. The values are mostly consecutive numbers, so a value found in a field tells which
// position in the file it came from. Several tests read more than once with one object, to show
// that nothing is carried over between reads.
class AIDataTest : public base_test::QuietFixture {
protected:
    // The home directory is shared by the whole program, so the old one is kept and restored in
    // TearDown.
    void SetUp() override {
        QuietFixture::SetUp();
        savedHome_ = qx::_GameHomeDirectory();
        qx::SetGameHomeDirectory(folder.Path().string());
    }
    void TearDown() override {
        qx::SetGameHomeDirectory(savedHome_);
        QuietFixture::TearDown();
    }

    // Values one per line, each with a comment after it.
    void WriteFile(const std::string& name, const std::string& first, int from, int count) {
        // The leading text is the version line, or empty for a file of version 1. Starting at 200,
        // the first line is "200 value 200": a number, then a comment the reader must skip.
        std::string text = first;
        for (int value = from; value < from + count; ++value)
            text += std::to_string(value) + " value " + std::to_string(value) + "\n";
        base_test::WriteText(folder / ("Data/" + name), text);
    }

private:
    std::string savedHome_;
};

// The fourteen parameters in file order with their defaults.
struct ParameterRow {
    const char* name;
    // A pointer to the member array lets one loop reach each parameter of any AIData object, with
    // the side as the index.
    int (AIData::*value)[2];
    int byDefault;
};

// The order is part of the test: a row's index is used to work out which values of the file belong
// to it.
const ParameterRow ParameterRows[AIData::ParameterCount] = {
    {"ContactRange", &AIData::ContactRange, 3},
    {"FrontRange", &AIData::FrontRange, 8},
    {"NearestSideRadius", &AIData::NearestSideRadius, 10},
    {"FallbackDistance", &AIData::FallbackDistance, 5},
    {"StopDigInRange", &AIData::StopDigInRange, 5},
    {"DigInLow", &AIData::DigInLow, 10},
    {"DigInHigh", &AIData::DigInHigh, 20},
    {"LeaveRailRange", &AIData::LeaveRailRange, 10},
    {"DisruptedFallbackChance", &AIData::DisruptedFallbackChance, 25},
    {"FireChanceMorale1", &AIData::FireChanceMorale1, 50},
    {"FireChanceMorale2", &AIData::FireChanceMorale2, 25},
    {"PreOrderDuration", &AIData::PreOrderDuration, 10},
    {"HoldLossThreshold", &AIData::HoldLossThreshold, 50},
    {"LossFallbackPercent", &AIData::LossFallbackPercent, 70},
};

TEST_F(AIDataTest, EachParameterHasItsDefaultAndItsPlaceInTheFile) {
    const AIData defaults;
    // Fourteen parameters for two sides take 28 values. FrontRange has index 1, so side 1 expects
    // 200 + 2 * 1 + 1 = 203.
    WriteFile("two.ai", "Version 2\n", 200, 28);
    AIData read;
    read.Read("two.ai");
    for (int index = 0; index < AIData::ParameterCount; ++index) {
        const ParameterRow& row = ParameterRows[index];
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ((defaults.*row.value)[side], row.byDefault) << row.name << " side " << side;
            EXPECT_EQ((read.*row.value)[side], 200 + 2 * index + side) << row.name << " side " << side;
        }
    }
    EXPECT_EQ(defaults.OrderResetMode, 0);
    EXPECT_FALSE(defaults.ReactToObjectives);
    EXPECT_FALSE(defaults.ReplaceTakenObjectives);
    EXPECT_EQ(defaults.version, 1);
}

TEST_F(AIDataTest, VersionOneSetsBothSidesButSplitsTheLastThreeParameters) {
    // Sixteen values cover version 1: the first eleven, 100 to 110, each set both sides, 111 goes
    // to side 0 of PreOrderDuration, and 112 to 115 fill the last two pairs side by side.
    WriteFile("one.ai", "", 100, 16);
    AIData data;
    data.Read("one.ai");
    EXPECT_EQ(data.version, 1);
    EXPECT_EQ(data.ContactRange[0], 100);
    EXPECT_EQ(data.ContactRange[1], 100);
    EXPECT_EQ(data.FireChanceMorale2[1], 110);
    EXPECT_EQ(data.PreOrderDuration[0], 111);
    EXPECT_EQ(data.PreOrderDuration[1], 10) << "side 1 keeps its default";
    EXPECT_EQ(data.HoldLossThreshold[0], 112);
    EXPECT_EQ(data.HoldLossThreshold[1], 113);
    EXPECT_EQ(data.LossFallbackPercent[0], 114);
    EXPECT_EQ(data.LossFallbackPercent[1], 115);
}

TEST_F(AIDataTest, LaterVersionsReadEachSideAndVersionThreeTheModeAndFlags) {
    // Three values more than the 28 parameters are written on purpose. If version 2 read on, the
    // reset mode would become 228 instead of 0.
    WriteFile("two.ai", "Version 2\n", 200, 31);
    AIData data;
    data.Read("two.ai");
    EXPECT_EQ(data.version, 2);
    EXPECT_EQ(data.ContactRange[0], 200);
    EXPECT_EQ(data.ContactRange[1], 201);
    EXPECT_EQ(data.LossFallbackPercent[1], 227);
    EXPECT_EQ(data.OrderResetMode, 0) << "version 2 carries no reset mode";
    EXPECT_FALSE(data.ReactToObjectives);

    WriteFile("three.ai", "Version 3\n", 1, 28);
    base_test::WriteText(folder / "Data/three.ai",
                         base_test::ReadText(folder / "Data/three.ai") + "2 reset\n1 react\n0 replace\n");
    data.Read("three.ai");
    EXPECT_EQ(data.version, 3);
    EXPECT_EQ(data.FrontRange[1], 4);
    EXPECT_EQ(data.OrderResetMode, 2);
    EXPECT_TRUE(data.ReactToObjectives);
    EXPECT_FALSE(data.ReplaceTakenObjectives);
}

TEST_F(AIDataTest, EachReadStartsFromTheDefaults) {
    // DigInHigh is the seventh parameter, so its side 0 takes the thirteenth value, 13, which
    // differs from the default 20.
    WriteFile("three.ai", "Version 3\n", 1, 31);
    // This file ends after 7 and 8, which reach only the first two parameters; the others must
    // show their defaults.
    WriteFile("short.ai", "", 7, 2);
    AIData data;
    data.Read("three.ai");
    EXPECT_EQ(data.DigInHigh[0], 13);
    data.Read("short.ai");
    EXPECT_EQ(data.version, 1) << "a file without a leading word is of version 1";
    EXPECT_EQ(data.ContactRange[1], 7);
    EXPECT_EQ(data.FrontRange[0], 8);
    EXPECT_EQ(data.DigInHigh[0], 20) << "not what the previous file set";
    EXPECT_EQ(data.OrderResetMode, 0);
    // The full file is read again first, so that the missing file has values to undo.
    data.Read("three.ai");
    data.Read("missing.ai");
    EXPECT_EQ(data.DigInHigh[0], 20) << "no file: the defaults";
    EXPECT_EQ(data.version, 1);
    // A name that steps out of the folder ends with the defaults as well.
    data.Read("..\\outside.ai");
    EXPECT_EQ(data.ContactRange[0], 3);
}

TEST_F(AIDataTest, ABadOrOutOfRangeValueEndsTheReadWithAWarningAtItsLine) {
    struct Case {
        const char* name;
        std::string text;
        int line;
    } cases[] = {
        {"a word", "Version 2\n5\n6\nseven\n8\n", 4},
        {"beyond a million", "Version 2\n5\n6\n1000001\n8\n", 4},
        {"below minus a million", "Version 2\n5\n6\n-1000001\n8\n", 4},
    };
    for (const Case& c : cases) {
        base_test::WriteText(folder / "Data/bad.ai", c.text);
        AIData data;
        data.Read("bad.ai");
        // Values read before the bad one are kept, and the 8 after it is not read into the next
        // field.
        EXPECT_EQ(data.ContactRange[0], 5) << c.name;
        EXPECT_EQ(data.ContactRange[1], 6) << c.name;
        EXPECT_EQ(data.FrontRange[0], 8) << c.name << ": the default, the read ended";
        const std::string log = ErrorLog();
        EXPECT_NE(log.find("[WARNING"), std::string::npos) << c.name;
        EXPECT_NE(log.find("bad.ai file data error, at or before line " + std::to_string(c.line)),
                  std::string::npos)
            << c.name << log;
    }
    // The limit itself is allowed in both directions; the cases above fail by exactly one beyond
    // it. The file then ends early, which leaves the two values in place.
    base_test::WriteText(folder / "Data/edge.ai", "Version 2\n1000000\n-1000000\n");
    AIData data;
    data.Read("edge.ai");
    EXPECT_EQ(data.ContactRange[0], 1000000);
    EXPECT_EQ(data.ContactRange[1], -1000000);
}

} // namespace
