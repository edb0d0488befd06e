// The parameter report of the kit's battle: the committed golden text and the lines that come and go
// with the parameters.
#include "ParameterReport.h"

#include "EngineKit.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using namespace engine_test;

class ParameterReportTest : public EngineFixture {
protected:
    std::string Report() { return ParameterReport::FillReport(*engine); }
};

// Read in binary, so the carriage returns of the report survive on every platform. A file that
// cannot be opened gives an empty string, which the test checks for before it compares.
std::string Golden() {
    std::ifstream in(std::string(QX_TEST_DATA) + "/info/parameter-report.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ParameterReportTest, TheKitsBattleGivesTheGoldenReport) {
    // These parameters decide which lines the report has, so they are fixed here and the golden
    // text does not hang on the kit's own values for them.
    engine->pdata.hasDawnDusk = false;
    engine->pdata.nukeFactor[0] = 0.0;
    engine->pdata.nukeFactor[1] = 0.0;
    engine->pdata.wiredBridgeSide = -1;
    const std::string golden = Golden();
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Report(), golden);
}

TEST_F(ParameterReportTest, LinesFollowDawnNukesAndTheWiredBridgeSide) {
    engine->pdata.hasDawnDusk = false;
    engine->pdata.nukeFactor[0] = 0.0;
    engine->pdata.nukeFactor[1] = 0.0;
    engine->pdata.wiredBridgeSide = -1;
    std::string report = Report();
    // A reverse search limited to position 0 asks whether the report starts with this text.
    EXPECT_EQ(report.rfind("Time Parameters:\r\n    Day: ", 0), 0u);
    EXPECT_NE(report.find("\t    Night: "), std::string::npos);
    EXPECT_NE(report.find("Has Dawn and Dusk Turns: No\r\n"), std::string::npos);
    EXPECT_EQ(report.find(" Nuke Factor: "), std::string::npos);
    EXPECT_EQ(report.find("Wired Bridge Side"), std::string::npos);
    // The bridge section still ends with its blank line.
    const std::string heavy = std::to_string(engine->pdata.heavyBridgeStrength);
    EXPECT_NE(report.find("Heavy Bridge Strength: " + heavy + "\r\n\r\nAir Limitation:"), std::string::npos);

    engine->pdata.hasDawnDusk = true;
    // One factor above zero is enough to bring in the line for both sides: the zero of side 0 is
    // followed by a tab, the 0.5 of side 1 ends the line.
    engine->pdata.nukeFactor[1] = 0.5;
    engine->pdata.wiredBridgeSide = 1;
    report = Report();
    EXPECT_EQ(report.rfind("Time Parameters:\r\n    Dawn: ", 0), 0u);
    EXPECT_NE(report.find(" Nuke Factor: 0\t"), std::string::npos);
    EXPECT_NE(report.find(" Nuke Factor: 0.5\r\n"), std::string::npos);
    EXPECT_NE(report.find("    Wired Bridge Side: "), std::string::npos);
}

TEST_F(ParameterReportTest, TwentyTerrainsMakeFiveLinesOfFour) {
    const std::string report = Report();
    const size_t start = report.find("Terrain Elevations:");
    ASSERT_NE(start, std::string::npos);
    // The section stops before the blank line, so the end of its last line is not counted. A
    // heading and five lines of terrains then have five line ends between them, and four terrains
    // to a line need three tabs, 15 in all.
    const size_t end = report.find("\r\n\r\n", start);
    const std::string section = report.substr(start, end - start);
    int lines = 0;
    int tabs = 0;
    // Going on at + 2 steps over the pair just found.
    for (size_t at = section.find("\r\n"); at != std::string::npos; at = section.find("\r\n", at + 2))
        ++lines;
    for (char c : section)
        tabs += c == '\t';
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(tabs, 15);
}

} // namespace
