// What every reader and writer of a sub-map shares: labels that are one place within a small tolerance,
// positions written so that they read back the same, the nearest label to a point, and the sub-map's
// header checks (a bare base name in the one maps folder, a corner on the base).
#include "Auxiliary.h"
#include "BaseTestSupport.h"
#include "Map.h"
#include "MapCipher.h"
#include "MapSample.h"
#include "Misc.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string TestMaps = std::string(QX_TEST_DATA) + "/map";

std::vector<std::string> LabelTexts(const Map& map) {
    std::vector<std::string> texts;
    for (const ListNode<MapLabel>* node = map.labels.head; node; node = node->next)
        texts.push_back(node->value.text.c_str());
    return texts;
}

TEST(MapLabelPlace, AConstructorTakesEveryValue) {
    const MapLabel label(12.5, 3.25, 2, 1, 2, "Bois Carre");
    EXPECT_EQ(label.x, 12.5);
    EXPECT_EQ(label.y, 3.25);
    EXPECT_EQ(label.size, 2);
    EXPECT_EQ(label.alignment, 1);
    EXPECT_EQ(label.colour, 2);
    EXPECT_STREQ(label.text.c_str(), "Bois Carre");
}

// A position moved by a corner and back may differ in its last bit; such labels are one place.
TEST(MapLabelPlace, PositionsWithinTheToleranceAreOnePlace) {
    const double x = 0.1;
    const double moved = (x + 7) - 7;
    ASSERT_NE(moved, x) << "the sum does not come back exactly";
    const MapLabel a(x, 2.2, 1, 1, 0, "Lormois");
    const MapLabel b(moved, 2.2, 1, 1, 0, "Lormois");
    EXPECT_TRUE(a.SameAs(b));
    EXPECT_TRUE(a.SamePlace(MapLabel(moved, 2.2, 1, 1, 0, "")));
    EXPECT_FALSE(a.SameAs(MapLabel(x + 2e-3, 2.2, 1, 1, 0, "Lormois")));
    EXPECT_FALSE(a.SamePlace(MapLabel(x, 2.2, 2, 1, 0, "Lormois")));
    EXPECT_FALSE(a.SameAs(MapLabel(x, 2.2, 1, 1, 0, "lormois")));
}

TEST(MapLabelPlace, AddingRefusesALabelWithinTheToleranceAndRemovingFindsIt) {
    Map map(10, 10);
    map.AddLabel(MapLabel(0.1, 0.3, 0, 1, 0, "Carriere"));
    map.AddLabel(MapLabel((0.1 + 7) - 7, 0.3, 0, 1, 0, "Carriere"));
    EXPECT_EQ(LabelTexts(map), std::vector<std::string>{"Carriere"});
    map.ApplyLabel(MapLabel((0.1 + 5) - 5, (0.3 + 3) - 3, 0, 1, 0, ""));
    EXPECT_TRUE(LabelTexts(map).empty()) << "the removal mark found its label";
}

TEST(MapLabelPlace, InsertingKeepsTextOrderAndRefusesDuplicates) {
    List<MapLabel> labels;
    EXPECT_TRUE(InsertLabelSorted(labels, MapLabel(1, 1, 0, 0, 0, "Zed")));
    EXPECT_TRUE(InsertLabelSorted(labels, MapLabel(2, 1, 0, 0, 0, "Alpha")));
    EXPECT_TRUE(InsertLabelSorted(labels, MapLabel(3, 1, 0, 0, 0, "Alpha")));
    EXPECT_TRUE(InsertLabelSorted(labels, MapLabel(3, 1, 0, 0, 0, "\xe9tang")))
        << "bytes above 127 sort last";
    EXPECT_FALSE(InsertLabelSorted(labels, MapLabel(2, 1, 0, 0, 0, "Alpha")));
    std::vector<std::string> texts;
    std::vector<double> xs;
    for (const ListNode<MapLabel>* node = labels.head; node; node = node->next) {
        texts.push_back(node->value.text.c_str());
        xs.push_back(node->value.x);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Alpha", "Alpha", "Zed", "\xe9tang"}));
    EXPECT_EQ(xs, (std::vector<double>{2, 3, 1, 3})) << "equal texts stay in the order they came";
    ListFreeAll(labels);
}

TEST(MapLabelPlace, TheNearestLabelIsTheFirstOfTheEquallyNear) {
    List<MapLabel> labels;
    EXPECT_EQ(FindNearestMapLabel(labels, 1, 1), nullptr);
    ListAppend(labels, MapLabel(5, 5, 0, 0, 0, "Far"));
    ListAppend(labels, MapLabel(2, 1, 0, 0, 0, "East"));
    ListAppend(labels, MapLabel(0, 1, 0, 0, 0, "West"));
    const MapLabel* nearest = FindNearestMapLabel(labels, 1, 1);
    ASSERT_NE(nearest, nullptr);
    EXPECT_STREQ(nearest->text.c_str(), "East");
    EXPECT_STREQ(FindNearestMapLabel(labels, 4, 4.5)->text.c_str(), "Far");
    ListFreeAll(labels);
}

// A position is written with at most six significant digits and reads back at its place; what older
// files hold with more digits reads back as it stands.
TEST(MapLabelPlace, PositionsAreWrittenWithSixDigitsAndReadBackAtTheirPlace) {
    const struct {
        double x;
        double y;
        const char* line;
    } cases[] = {
        {12.3456789, 4.5, "12.3457 4.5 1 2 1 Text\n"},
        {0.1, 1.0 / 3, "0.1 0.333333 1 2 1 Text\n"},
        {(0.1 + 7) - 7, 39.99999999999999, "0.1 40 1 2 1 Text\n"},
        {511.99949, -2.5e-7, "511.999 -2.5e-07 1 2 1 Text\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        const MapLabel written(c.x, c.y, 1, 2, 1, "Text");
        written.Write(out);
        EXPECT_EQ(out.str(), c.line);
        std::istringstream in(out.str());
        MapLabel read;
        ASSERT_TRUE(read.Read(in)) << out.str();
        EXPECT_TRUE(read.SameAs(written)) << out.str();
    }
    std::ostringstream out;
    MapLabel(12.3456789, 4.5, 1, 1, 0, "").Write(out);
    EXPECT_EQ(out.str(), "12.3457 4.5 1 1 0 \n") << "a removal mark ends in the blank";
    std::istringstream older("2.1999999999999993 12.345678901234567 1 2 1 Text\n");
    MapLabel read;
    ASSERT_TRUE(read.Read(older));
    EXPECT_EQ(read.x, 2.1999999999999993);
    EXPECT_EQ(read.y, 12.345678901234567);
}

// A label placed finer than six digits is still found by the removal mark written for it, moved by the
// sub-map's corner on the way.
TEST(MapLabelPlace, ARemovalMarkWrittenWithSixDigitsFindsAFinelyPlacedLabel) {
    for (const double x : {112.3456789, 12.3456789, 511.9995}) {
        SCOPED_TRACE(x);
        Map map(512, 40);
        map.AddLabel(MapLabel(x, 7.123456789, 0, 1, 0, "Moulin"));
        std::ostringstream out;
        MapLabel(x - 10, 7.123456789 - 3, 0, 1, 0, "").Write(out);
        std::istringstream in(out.str());
        MapLabel mark;
        ASSERT_TRUE(mark.Read(in)) << out.str();
        mark.x += 10;
        mark.y += 3;
        map.ApplyLabel(mark);
        EXPECT_TRUE(LabelTexts(map).empty()) << out.str();
    }
}

class SubMapHeaderTest : public base_test::QuietFixture {
protected:
    void SetUp() override {
        QuietFixture::SetUp();
        oldHome = qx::_GameHomeDirectory();
        qx::SetGameHomeDirectory(TestMaps);
        SetMapKeyString(base_test::SampleKey);
    }
    void TearDown() override {
        qx::SetGameHomeDirectory(oldHome);
        SetMapKeyString("");
        QuietFixture::TearDown();
    }
    std::string oldHome;
};

TEST_F(SubMapHeaderTest, TheMapsFolderIsTheOneTheScenariosUse) {
    EXPECT_STREQ(Map::Folder, "Scenarios");
}

TEST_F(SubMapHeaderTest, OnlyABareBaseNameIsTaken) {
    EXPECT_TRUE(Map::IsBareMapName("plain.map"));
    for (const char* name : {"Scenarios\\plain.map", "Scenarios/plain.map", "..\\plain.map", "C:plain.map",
                             "/etc/passwd", "", ".", ".."})
        EXPECT_FALSE(Map::IsBareMapName(name)) << name;
    // The folder is the reader's: a base named with one is refused even where the file exists.
    Map map;
    std::istringstream in("0\nScenarios\\plain.map\n0 0 2 2\n");
    EXPECT_FALSE(map.Read(in));
    EXPECT_NE(ErrorLog().find("Scenarios\\plain.map is not a map name"), std::string::npos) << ErrorLog();
    std::istringstream bare("0\nplain.map\n0 0 2 2\n");
    EXPECT_TRUE(map.Read(bare)) << ErrorLog();
}

TEST_F(SubMapHeaderTest, TheHeaderAndTheCornerAreCheckedAlike) {
    Map::SubHeader header;
    std::istringstream good("\nplain.map\r\n2 0 2 3\n");
    ASSERT_TRUE(Map::ReadSubHeader(good, header));
    EXPECT_STREQ(header.name.c_str(), "plain.map");
    EXPECT_EQ(header.x + header.y * 10 + header.width * 100 + header.height * 1000, 2 + 0 + 200 + 3000);
    for (const char* rectangle : {"-1 0 2 2", "0 -1 2 2", "512 0 2 2", "0 0 0 2", "0 0 2 513", "0 0"}) {
        std::istringstream in(std::string("\nplain.map\n") + rectangle + "\n");
        qx::_data_error = false;
        EXPECT_FALSE(Map::ReadSubHeader(in, header)) << rectangle;
        EXPECT_TRUE(qx::_data_error) << rectangle;
    }
    Map base;
    ASSERT_TRUE(base.ReadSubBase("plain.map")) << ErrorLog();
    EXPECT_TRUE(base.HoldsSubCorner(base.width - 1, base.height - 1, "plain.map"));
    EXPECT_FALSE(base.HoldsSubCorner(base.width, 0, "plain.map"));
    EXPECT_FALSE(base.HoldsSubCorner(0, base.height, "plain.map"));
    EXPECT_FALSE(base.ReadSubBase("sub.map")) << "a sub-map is no base";
    EXPECT_FALSE(base.ReadSubBase("Scenarios\\plain.map"));
}

// The base-map line reads without the blanks, tabs and carriage returns after the name, in any mix and
// number, as the scenario's name lines do; they are handed beside the name to a writer that gives them
// back. Blanks inside a name are its own.
TEST_F(SubMapHeaderTest, TheBaseMapLineReadsWithoutTheBlanksAfterTheName) {
    base_test::TempFolder home;
    const std::string plain = base_test::ReadText(TestMaps + "/Scenarios/plain.map");
    base_test::WriteText(home / "Scenarios/plain.map", plain);
    base_test::WriteText(home / "Scenarios/my plain.map", plain);
    qx::SetGameHomeDirectory(home.Path().string());
    struct Row {
        const char* line;
        const char* name;
        const char* end;
    };
    const Row rows[] = {
        {"plain.map  ", "plain.map", "  "},           {"plain.map\t", "plain.map", "\t"},
        {"plain.map \t\r", "plain.map", " \t"},       {"plain.map\r\r", "plain.map", "\r"},
        {"plain.map\r\r\r\r", "plain.map", "\r\r\r"}, {"plain.map\r ", "plain.map", "\r "},
        {"plain.map \r\r", "plain.map", " \r"},       {"plain.map\t\r\r", "plain.map", "\t\r"},
        {"my plain.map", "my plain.map", ""},         {"my plain.map \r", "my plain.map", " "},
        {"my plain.map\r\r", "my plain.map", "\r"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::string(row.line)));
        Map::SubHeader header;
        std::istringstream text(std::string("\n") + row.line + "\n0 0 2 2\n");
        ASSERT_TRUE(Map::ReadSubHeader(text, header)) << ErrorLog();
        EXPECT_STREQ(header.name.c_str(), row.name);
        EXPECT_STREQ(header.nameEnd.c_str(), row.end);
        Map map;
        std::istringstream file(std::string("0\n") + row.line + "\n0 0 2 2\n");
        EXPECT_TRUE(map.Read(file)) << ErrorLog();
        EXPECT_EQ(map.width, 2);
    }
    // A whole sub-map whose lines end in CR CR LF, a CR LF file converted once more.
    Map map;
    std::istringstream file("0\r\r\nmy plain.map\r\r\n0 0 2 2\r\r\n");
    EXPECT_TRUE(map.Read(file)) << ErrorLog();
    EXPECT_EQ(map.width, 2);
}

} // namespace
