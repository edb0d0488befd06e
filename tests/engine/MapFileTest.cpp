/*
 * Feeds map text, whole, altered or cut short, to the map reader and compares the outcome with
 * values set down here, with a sample map or with a second reading. Written maps are read back and
 * compared too. The fixture points the shared home folder and map key at the test data before a
 * test starts, and a test that reads a map enciphered with another key has to set that key before
 * reading. A refusal shows in the return value, in the global data-error flag and as text in the
 * error log, and the tests check these against one another.
 */
#include "Auxiliary.h"
#include "BaseTestSupport.h"
#include "CountingStreamBuffer.h"
#include "FileRefusal.h"
#include "FileText.h"
#include "Map.h"
#include "MapCipher.h"
#include "MapSample.h"
#include "Misc.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using D = DirectionSet;

// Ends with a slash, so file names are appended to it directly.
const std::string Scenarios = std::string(QX_TEST_DATA) + "/map/Scenarios/";

// A small map with link records and the demo title's map, whose layers are enciphered, with their keys.
struct KeyedMap {
    std::string path;
    // Must be handed to SetMapKeyString before the file at path is read; the fixture's own key
    // fits only maps enciphered with SampleKey.
    std::string key;
};
// The list is built at each call, so the title table is consulted while a test runs and not during
// static initialisation.
std::vector<KeyedMap> KeyedMaps() {
    return {{Scenarios + "written.map", base_test::SampleKey},
            {std::string(QX_DEMO_DATA) + "/Scenarios/Valcresse.map", TitleTableRow(0).displayTitle}};
}

// The home folder is tests/data/map, so that sub-maps find their base maps in "Scenarios".
class MapFileTest : public base_test::QuietFixture {
protected:
    void SetUp() override {
        QuietFixture::SetUp();
        // The old folder has to be saved before the next line replaces it, or TearDown would have
        // nothing to go back to.
        oldHome = qx::_GameHomeDirectory();
        qx::SetGameHomeDirectory(std::string(QX_TEST_DATA) + "/map");
        SetMapKeyString(base_test::SampleKey);
    }
    // Undoes SetUp in reverse order. Some tests point the home folder at a temporary folder or
    // change the key, and both settings outlive the test object, so they are reset here whatever
    // the test did.
    void TearDown() override {
        qx::SetGameHomeDirectory(oldHome);
        SetMapKeyString("");
        QuietFixture::TearDown();
    }

    // Reads text as a map file; the data-error flag is checked with the result.
    bool ReadText(Map& map, const std::string& text) {
        // Cleared first because a refused read leaves the flag set, and several tests read one
        // faulty text after another. Without this a good read after a bad one would fail the check
        // below.
        qx::_data_error = false;
        std::istringstream in(text);
        const bool read = map.Read(in);
        EXPECT_EQ(qx::_data_error, !read) << "the data-error flag follows the result";
        return read;
    }

    std::string oldHome;
};

// The name is qualified on purpose: base_test::ReadText loads a file into a string, while the
// fixture's ReadText parses a string into a map.
std::string PlainText() {
    return base_test::ReadText(Scenarios + "plain.map");
}

// Changes only the first occurrence and works on its own copy of the text. If the wanted piece is
// not there, the expectation fails and the text comes back unchanged, so a case that no longer
// fits its fixture file is reported by name.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Walks the list from its head, so the result also pins the order of the labels and not just their
// presence.
std::vector<std::string> LabelTexts(const Map& map) {
    std::vector<std::string> texts;
    for (const ListNode<MapLabel>* node = map.labels.head; node; node = node->next)
        texts.push_back(node->value.text.c_str());
    return texts;
}

// The sizes are asserted first because the loops index both maps by the size of the one read. A
// failed ASSERT leaves only this helper; the calling test carries on.
void ExpectSameHexes(const Map& read, const Map& expected) {
    ASSERT_EQ(read.width, expected.width);
    ASSERT_EQ(read.height, expected.height);
    for (int x = 0; x < read.width; ++x) {
        for (int y = 0; y < read.height; ++y) {
            const Hex& a = read.HexAt(x, y);
            const Hex& b = expected.HexAt(x, y);
            EXPECT_EQ(a.terrain, b.terrain) << x << "," << y;
            EXPECT_EQ(a.level, b.level) << x << "," << y;
            for (int feature = 0; feature < FeatureCount; ++feature)
                EXPECT_EQ(a.features[feature], b.features[feature])
                    << x << "," << y << " " << FeatureName(feature);
            EXPECT_EQ(read.letters(x, y), expected.letters(x, y)) << x << "," << y;
            EXPECT_EQ(read.linkMarks(x, y), expected.linkMarks(x, y)) << x << "," << y;
            // The counts must agree before the targets are compared by index. The order of the
            // links therefore matters: the same targets in another order count as a difference.
            ASSERT_EQ(read.links(x, y).size(), expected.links(x, y).size()) << x << "," << y;
            for (size_t i = 0; i < read.links(x, y).size(); ++i) {
                EXPECT_EQ(read.links(x, y)[i].x, expected.links(x, y)[i].x);
                EXPECT_EQ(read.links(x, y)[i].y, expected.links(x, y)[i].y);
            }
        }
    }
}

// The version is not compared, so a map read from a file can be matched against one built in
// memory whatever version each carries.
void ExpectSameMaps(const Map& read, const Map& expected) {
    ASSERT_EQ(read.width, expected.width);
    ASSERT_EQ(read.height, expected.height);
    EXPECT_EQ(read.region, expected.region);
    for (int level = 0; level < Map::ElevationLevels; ++level)
        EXPECT_EQ(read.elevations[level], expected.elevations[level]) << level;
    ExpectSameHexes(read, expected);
    // The loop below stops on the first list's end alone, so lists of unequal length have to be
    // caught here, before the second pointer could run out and be followed.
    ASSERT_EQ(ListCount(read.labels), ListCount(expected.labels));
    for (const ListNode<MapLabel>*a = read.labels.head, *b = expected.labels.head; a;
         a = a->next, b = b->next)
        // Positions are written with six significant digits: the same place within the labels' tolerance.
        EXPECT_TRUE(a->value.SameAs(b->value)) << a->value.text << " / " << b->value.text;
}

// Calls each layer's reader directly on one row of a map four hexes wide, to pin what single
// characters mean.
TEST_F(MapFileTest, LayerCharacters) {
    Map map(4, 1);
    // Version 3 layers are plain text, so the characters below are taken as they stand; with
    // version 4 the readers would decipher them first.
    map.version = 3;
    // The row holds five characters for four hexes: the space is a hex of its own, clear terrain,
    // and the surplus q is ignored.
    std::istringstream terrain("ab zq\n");
    ASSERT_TRUE(map.GroundRead(terrain));
    EXPECT_EQ(map.Terrain(0, 0), TerrainWater);
    EXPECT_EQ(map.Terrain(1, 0), TerrainField);
    EXPECT_EQ(map.Terrain(2, 0), TerrainClear);
    EXPECT_EQ(map.Terrain(3, 0), TerrainImpassable);
    // Digits stand for 0 to 9, and the other characters here for their code less 87: a is 97 and
    // gives 10, z is 122 and gives 35, and the slash, 47, gives -40.
    std::istringstream levels("a/9z\n");
    ASSERT_TRUE(map.ElevationRead(levels));
    EXPECT_EQ(map.ElevationLevel(0, 0), 10);
    EXPECT_EQ(map.ElevationLevel(1, 0), -40);
    EXPECT_EQ(map.ElevationLevel(2, 0), 9);
    EXPECT_EQ(map.ElevationLevel(3, 0), 35);
    // Level 35 lies past the last index of the elevation table, 13, and a negative level such as
    // -40 gives height 0; neither may index the table directly.
    EXPECT_EQ(map.Elevation(3, 0), 650) << "a level beyond the table takes its last entry";
    EXPECT_EQ(map.Elevation(1, 0), 0);
    std::istringstream features("( _!\n");
    ASSERT_TRUE(map.FeatureRead(features, FeatureStream));
    EXPECT_EQ(map.Feature(0, 0, FeatureStream), D::Down);
    EXPECT_EQ(map.Feature(1, 0, FeatureStream), 0);
    EXPECT_EQ(map.Feature(2, 0, FeatureStream), D::All);
    // Letters count from A as 0, so the character before it, @, gives -1, the value that stands
    // for no letter, and Z gives 25.
    std::istringstream letters("@AZ[\n");
    ASSERT_TRUE(map.LetterRead(letters));
    EXPECT_EQ(map.letters(0, 0), -1);
    EXPECT_EQ(map.letters(2, 0), 25);
    std::istringstream cut("ab");
    EXPECT_FALSE(map.GroundRead(cut)) << "a row cut short by the end of the file";
}

// The accepted characters run from the space, the empty set, to the underscore, all directions.
// The rows probe both edges: 0x1f is one below the space and the backquote one above the
// underscore. 0x80 is negative where char is signed, so it also catches a range check made on the
// signed value.
TEST_F(MapFileTest, FeatureCharactersOutsideTheSetAlphabetAreBadData) {
    for (const char* row : {"a   \n", "\x1f   \n", "`   \n", "\x80   \n"}) {
        Map map(4, 1);
        map.version = 3;
        // This test calls the layer reader itself and not the fixture's ReadText, so it has to
        // clear the flag for each row.
        qx::_data_error = false;
        std::istringstream in(row);
        EXPECT_FALSE(map.FeatureRead(in, FeatureRiver))
            << static_cast<int>(static_cast<unsigned char>(row[0]));
        EXPECT_TRUE(qx::_data_error);
    }
}

TEST_F(MapFileTest, LinkRecords) {
    Map map(10, 10);
    map.version = 3;
    std::string text;
    for (int y = 0; y < 10; ++y)
        text += y == 4 ? "0001000000\n" : "0000000000\n";
    // A record is a source hex followed by its targets, all on one line. The first gives (3,4) the
    // targets (5,6), itself, (5,6) again and (7,8), of which two remain. In the third, (50,50) is
    // outside the map of 10 by 10 and is dropped, while (4,4) after it is still read.
    std::istringstream in(text + "3 4 5 6 3 4 5 6 7 8\n2 2 2 2\n2 3 50 50 4 4\n-1 0\n9 9 1 1\n");
    ASSERT_TRUE(map.LinkRead(in));
    EXPECT_EQ(map.linkMarks(3, 4), 1);
    EXPECT_EQ(map.linkMarks(2, 4), 0);
    ASSERT_EQ(map.links(3, 4).size(), 2u) << "each target once";
    EXPECT_EQ(map.links(3, 4)[0].x, 5);
    EXPECT_EQ(map.links(3, 4)[1].x, 7);
    EXPECT_TRUE(map.links(2, 2).empty()) << "no link to itself";
    ASSERT_EQ(map.links(2, 3).size(), 1u) << "a target off the map is dropped";
    EXPECT_EQ(map.links(2, 3)[0].x, 4);
    EXPECT_TRUE(map.links(9, 9).empty()) << "read after the end record";
    // One coordinate of -1 is enough to end the list, in either place: the text above ended with
    // -1 0, this one with 0 -1.
    std::istringstream ended(text + "0 -1\n");
    EXPECT_TRUE(map.LinkRead(ended));
}

// A target off the map is merely dropped, but a source off the map makes the layer fail. On this
// map of 4 by 2 that is column 4, row 2 or column -3, which is negative yet not the end mark. The
// last three texts lack the end record: after a whole record, inside one, and with no record at
// all.
TEST_F(MapFileTest, LinkRecordsOffTheMapOrWithoutTheirEndFail) {
    const std::string marks = "0000\n0000\n";
    for (const char* records :
         {"4 1 0 0\n-1 -1\n", "0 2 1 1\n-1 -1\n", "-3 0 1 1\n-1 -1\n", "1 1 0 0\n", "1 1 0 0\n2 1", ""}) {
        Map map(4, 2);
        map.version = 3;
        qx::_data_error = false;
        std::istringstream in(marks + records);
        EXPECT_FALSE(map.LinkRead(in)) << records;
        EXPECT_TRUE(qx::_data_error) << records;
    }
}

TEST_F(MapFileTest, HandWrittenPlainMapReadsBack) {
    Map map;
    ASSERT_TRUE(map.ReadFile((Scenarios + "plain.map").c_str())) << ErrorLog();
    EXPECT_EQ(map.version, 3);
    ASSERT_EQ(map.width, 4);
    ASSERT_EQ(map.height, 3);
    EXPECT_EQ(map.region, RegionTropical);
    EXPECT_EQ(map.elevations[13], 130);
    // Both tables are laid out like the file, row first, and so are indexed [y][x], while the
    // map's own methods take x first.
    const int terrain[3][4] = {{TerrainWater, TerrainField, TerrainClear, TerrainImpassable},
                               {TerrainForest, TerrainClear, TerrainClear, TerrainCity},
                               {TerrainClear, TerrainWater, TerrainWater, TerrainWater}};
    const int levels[3][4] = {{0, 1, 2, 3}, {9, 10, 11, 35}, {-40, 0, 0, 0}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(map.Terrain(x, y), terrain[y][x]) << x << "," << y;
            EXPECT_EQ(map.ElevationLevel(x, y), levels[y][x]) << x << "," << y;
        }
    }
    // Level 10 is looked up in the file's own table and gives 100; level 35 at (3,1) is past its
    // end and takes the last entry, 130.
    EXPECT_EQ(map.Elevation(1, 1), 100);
    EXPECT_EQ(map.Elevation(3, 1), 130);
    EXPECT_EQ(map.letters(1, 0), 0);
    EXPECT_EQ(map.letters(3, 1), 2);
    EXPECT_EQ(map.letters(0, 0), -1);
    EXPECT_EQ(map.linkMarks(1, 0), 1);
    EXPECT_EQ(map.linkMarks(3, 1), 1);
    ASSERT_EQ(map.links(1, 0).size(), 2u);
    EXPECT_EQ(map.links(1, 0)[0].x, 2) << "in the order of the last mention";
    EXPECT_EQ(map.links(1, 0)[1].x, 3);
    // The river joins (0,0) and (0,1), and each end carries its own side of it: Up in the first,
    // Down in the second.
    EXPECT_EQ(map.Feature(0, 0, FeatureRiver), D::Up);
    EXPECT_EQ(map.Feature(0, 1, FeatureRiver), D::Down);
    EXPECT_EQ(map.Feature(2, 0, FeaturePrimary), D::DownRight);
    EXPECT_EQ(map.Feature(2, 1, FeaturePrimary), D::Down);
    EXPECT_EQ(LabelTexts(map), (std::vector<std::string>{"Twin Fords", "Hill 112", "Lake"}))
        << "file order; a repeated line is one label";
    EXPECT_EQ(map.labels.head->value.size, 2);
    EXPECT_EQ(map.labels.head->value.alignment, 1);
    EXPECT_DOUBLE_EQ(map.labels.head->value.x, 1.5);
}

TEST_F(MapFileTest, WindowsLineEndsReadTheSame) {
    Map expected;
    ASSERT_TRUE(ReadText(expected, PlainText()));
    // Every line gets the carriage return, in the header, the layers and the labels alike. Layer
    // rows are the delicate part, since a row's characters are data and the extra one must not be
    // taken for a hex.
    std::string crlf;
    for (char c : PlainText())
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Map map;
    ASSERT_TRUE(ReadText(map, crlf)) << ErrorLog();
    ExpectSameMaps(map, expected);
}

TEST_F(MapFileTest, WrittenMapFixtureReadsBackToTheSampleAndIsStable) {
    Map expected;
    base_test::BuildSampleMap(expected);
    Map map;
    ASSERT_TRUE(map.ReadFile((Scenarios + "written.map").c_str())) << ErrorLog();
    EXPECT_EQ(map.version, 4);
    ExpectSameMaps(map, expected);
    // The sample is enciphered with the key set in SetUp, so the bytes match only under that key.
    // A deliberate change to the written format needs a new written.map as well.
    std::ostringstream written;
    ASSERT_TRUE(expected.Write(written));
    EXPECT_EQ(written.str(), base_test::ReadText(Scenarios + "written.map"))
        << "the writer's output is stable";
}

TEST_F(MapFileTest, WriteThenReadGivesTheSameMap) {
    Map expected;
    base_test::BuildSampleMap(expected);
    expected.HexAt(0, 0).level = -40; // the lowest level a layer character carries
    // Counted from A as 0, -33 is the space, character 32, so the value still has a character of
    // its own and must survive the round trip.
    expected.letters(2, 3) = -33;
    // A third cannot be written exactly in six digits. The position read back differs slightly,
    // which ExpectSameMaps tolerates, but writing it again must give the same digits.
    expected.AddLabel(base_test::SampleLabel(0.1, 1.0 / 3.0, 2, 2, 2, "Awkward 0.1"));
    // The spaces around the text belong to the label; a reader that trimmed them would lose them
    // here.
    expected.AddLabel(base_test::SampleLabel(1, 1, 0, 0, 0, "  padded text  "));
    std::ostringstream written;
    ASSERT_TRUE(expected.Write(written));
    Map map;
    ASSERT_TRUE(ReadText(map, written.str())) << ErrorLog();
    ExpectSameMaps(map, expected);
    const std::string once = written.str();
    // Writing the map that was read must repeat the first output byte for byte, which shows that
    // nothing drifts from one save to the next.
    std::ostringstream again;
    ASSERT_TRUE(map.Write(again));
    EXPECT_EQ(again.str(), once);
}

// Each layer of an enciphered file through its own reader, the cipher seeded once before the terrain:
// the hexes as a reading without the key check's shortcut gives them.
void ReadLayerByLayer(const std::string& text, Map& map) {
    // Has to be set before any reader runs, since it makes them decipher. The header is skipped
    // below, so the caller must pass a map that already has the right size.
    map.version = 4;
    std::istringstream in(text.substr(text.find("Terrain\n")));
    // Seeded once only: the cipher's position carries on from one layer to the next, so the layers
    // must be read in file order with none left out.
    map.SeedCipher(MapKeyString());
    // The section titles are plain text even in an enciphered file, so they can be read as words
    // between the layers.
    for (std::string marker; in >> marker && marker != "Labels";) {
        std::string letter;
        if (marker == "Feature")
            in >> letter;
        // Drops the rest of the title line, so the reader starts on the first character of the
        // first row. Skipping white space instead could swallow characters that are hexes.
        SkipLine(in);
        // A title that matches none of the names goes to the feature reader. Only a Feature title
        // fills letter, so for an unknown word at(0) throws and the test fails.
        const bool read = marker == "Terrain"     ? map.GroundRead(in)
                          : marker == "Elevation" ? map.ElevationRead(in)
                          : marker == "Letters"   ? map.LetterRead(in)
                          : marker == "Links"     ? map.LinkRead(in)
                                                  : map.FeatureRead(in, FeatureIndex(letter.at(0)));
        ASSERT_TRUE(read) << marker << " " << letter;
    }
}

// The key check deciphers the terrain layer once and keeps it: every hex of a small and of the demo
// title's map is what the layers hold, and the map writes back to the very bytes it was read from.
TEST_F(MapFileTest, ReadingOnceGivesTheHexesOfEachLayer) {
    for (const KeyedMap& c : KeyedMaps()) {
        SCOPED_TRACE(c.path);
        SetMapKeyString(c.key.c_str());
        const std::string text = base_test::ReadText(c.path);
        Map map;
        ASSERT_TRUE(ReadText(map, text)) << ErrorLog();
        // Takes its size from the first reading, because ReadLayerByLayer passes over the header
        // that holds it.
        Map layers(map.width, map.height);
        ReadLayerByLayer(text, layers);
        ExpectSameHexes(map, layers);
        std::ostringstream written;
        ASSERT_TRUE(map.Write(written));
        // The comparison covers the whole file, so header, check sum, layers and labels must all
        // come out as they went in.
        EXPECT_EQ(written.str(), text);
    }
}

// Write has to fail rather than store a character that reads back as another value. Level -35 has
// the code 87 - 35 = 52, which is the digit 4.
TEST_F(MapFileTest, WriteRefusesValuesNoLayerCharacterCarries) {
    Map map(2, 2);
    map.HexAt(1, 1).level = -35; // its character would read back as level 4
    std::ostringstream out;
    EXPECT_FALSE(map.Write(out));
    // A level that can be written takes the first fault away, so the second refusal can only come
    // from the letter: 200 counted from A is 265, more than one byte holds.
    map.HexAt(1, 1).level = 13;
    map.letters(0, 1) = 200;
    EXPECT_FALSE(map.Write(out));
}

TEST_F(MapFileTest, AnotherKeyIsRefusedAsGibberish) {
    SetMapKeyString("Another title");
    Map map;
    EXPECT_FALSE(ReadText(map, base_test::ReadText(Scenarios + "written.map")));
    EXPECT_NE(ErrorLog().find("does not decipher"), std::string::npos) << ErrorLog();
    // A map made without a size is 1 wide, so this width shows that the refused file's size was
    // not taken over.
    EXPECT_EQ(map.width, 1) << "the map is untouched";
}

// The key test deciphers the terrain once and so moves the rotors: without seeding again the layers
// would be read from the wrong rotor positions.
TEST_F(MapFileTest, TheKeyTestMovesTheCipherSoTheReaderSeedsAgain) {
    // The offset of 8 used below is the length of the title Terrain with its line end, so the
    // stream starts on the first row.
    const std::string text = base_test::ReadText(Scenarios + "written.map");
    Map probe(12, 10);
    probe.version = 4;
    std::istringstream in(text.substr(text.find("Terrain\n") + 8));
    probe.SeedCipher(MapKeyString());
    EXPECT_FALSE(probe.MapGibberish(in));
    // The same rows again from their start, so the cipher's position is the only thing that
    // differs between the two passes.
    std::istringstream again(text.substr(text.find("Terrain\n") + 8));
    ASSERT_TRUE(probe.GroundRead(again));
    Map expected;
    base_test::BuildSampleMap(expected);
    // The read above succeeds even though the cipher is out of step, so the error shows only in
    // the terrain. More than 50 of the 120 hexes must differ, as some can agree by chance.
    int differing = 0;
    for (int x = 0; x < 12; ++x) {
        for (int y = 0; y < 10; ++y)
            differing += probe.Terrain(x, y) != expected.Terrain(x, y);
    }
    EXPECT_GT(differing, 50);
    Map map;
    EXPECT_TRUE(ReadText(map, text)) << ErrorLog();
}

TEST_F(MapFileTest, AStoredCheckSumThatDoesNotMatchIsRefused) {
    const std::string text = base_test::ReadText(Scenarios + "written.map");
    Map map;
    // Only the stored number is altered. The layers still add up to 2395, so the message names
    // both sums.
    EXPECT_FALSE(ReadText(map, Replaced(text, "CheckSum 2395", "CheckSum 2396")));
    EXPECT_NE(ErrorLog().find("check sum 2395 does not match the stored 2396"), std::string::npos)
        << ErrorLog();
    // Leaving the line out does not skip the check: an enciphered map without its check sum is
    // refused as well.
    EXPECT_FALSE(ReadText(map, Replaced(text, "CheckSum 2395\n", "")));
}

TEST_F(MapFileTest, BadHeadersAndLayerMarkersAreRefused) {
    const std::string plain = PlainText();
    // Each pair is a piece of plain.map and what takes its place, one fault to a reading. The last
    // keeps one of the three rows of letters, so whatever follows stands where rows should be.
    const std::vector<std::pair<std::string, std::string>> faults = {
        {"3\nSize", "5\nSize"},                             // a version this program does not know
        {"3\nSize", "-2\nSize"},                            //
        {"Size 4 3", "Size 3 3"},                           // odd width
        {"Size 4 3", "Size 4 0"},                           //
        {"Size 4 3", "Size 1024 3"},                        // beyond the largest map
        {"Size 4 3", "Size 4 100000"},                      //
        {"Region 1", "Region 3"},                           //
        {"Elevations 0 10", "Elevations 0 x10"},            //
        {"Terrain\n", "Ground\n"},                          // unknown marker
        {"Feature p", "Feature x"},                         // no such feature
        {"Feature p", "Feature v"},                         // a layer twice
        {"Labels\n", "Links\n"},                            //
        {"Labels\n", ""},                                   // no labels section: cut short
        {"Terrain\nab z", "Elevation\nab z"},               // the terrain must come first
        {"f  q\n", "f \n"},                                 // a row cut short by a line end
        {"Letters\n@AB@\n@@@C\n@@@@\n", "Letters\n@AB@\n"}, //
    };
    for (const auto& [from, to] : faults) {
        Map map;
        EXPECT_FALSE(ReadText(map, Replaced(plain, from, to))) << from << " -> " << to;
        EXPECT_EQ(map.width, 1) << from << " -> " << to;
    }
    Map map;
    EXPECT_FALSE(ReadText(map, ""));
    EXPECT_FALSE(ReadText(map, plain.substr(0, plain.size() / 2)));
}

// What the report of a map file holding the text says after its first line; empty when the text reads.
std::string RefusalOf(const std::string& text) {
    // The counting buffer passes the text on from source and keeps the line number for the report.
    // The stream owns neither buffer, so both are declared before it and outlive it.
    std::stringbuf source(text);
    CountingStreamBuffer counting(&source);
    std::istream in(&counting);
    qx::_data_error = false;
    Map map;
    if (map.Read(in))
        return "";
    const std::string shown = DataErrorText("cut.map", counting.ReportLine());
    // Cleared once the text is built, so the reason cannot turn up in the report of the next file.
    SetDataErrorReason("");
    // Without a line end find gives npos, and adding 1 wraps it to 0, so a report of one line is
    // returned whole and not lost.
    return shown.substr(shown.find('\n') + 1);
}

// Compared with the whole report, so the wording must match the reader's message to the letter, as
// must that of BadDataAt.
std::string CutShortAt(int line) {
    return "At or before line " + std::to_string(line) +
           ": the file ends before the map is complete: it was cut short.";
}

std::string BadDataAt(int line) {
    return "The data at or before line " + std::to_string(line) + " is not what the file should hold.";
}

// The file's lines, each with its line end.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        // A last line without a line end makes find give npos, and min then takes the last index
        // instead. For "ab\nc" the pieces are "ab\n" and "c". The loop is not entered for an empty
        // text, so size() - 1 cannot wrap.
        const size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// The lines are compared with their line ends, as LinesOf leaves them. Feature titles are known by
// their start alone, because a letter follows.
bool IsTitle(const std::string& line) {
    for (const char* title : {"Terrain\n", "Elevation\n", "Letters\n", "Links\n", "Labels\n"}) {
        if (line == title)
            return true;
    }
    return line.starts_with("Feature ");
}

// A map that ends before it is whole says so wherever it ends, and names its last line: after any line up
// to its labels, inside the header's words and numbers, inside every section's title, inside each link
// record and the list's end, and inside the rows of every layer. The cuts run over a small map with link
// records and the demo title's map, whose layers are enciphered.
TEST_F(MapFileTest, AMapCutAnywhereBeforeItsLabelsIsCutShort) {
    for (const KeyedMap& c : KeyedMaps()) {
        SCOPED_TRACE(c.path);
        SetMapKeyString(c.key.c_str());
        const std::string text = base_test::ReadText(c.path);
        // The uncut text has to read first, so that each refusal below is due to the cut.
        ASSERT_EQ(RefusalOf(text), "") << ErrorLog();
        const std::vector<std::string> lines = LinesOf(text);
        const auto labels = std::find(lines.begin(), lines.end(), "Labels\n");
        ASSERT_NE(labels, lines.end());
        const auto links = std::find(lines.begin(), lines.end(), "Links\n");
        ASSERT_NE(links, lines.end());
        Map whole;
        ASSERT_TRUE(ReadText(whole, text));
        // The records and their end after the link marks' rows, up to the next title.
        const auto records = links + 1 + whole.height;
        // Feature layers or the labels follow the records, so the first title after them marks
        // their end.
        const auto recordsEnd = std::find_if(records, lines.end(), IsTitle);
        ASSERT_LT(records, recordsEnd);
        // The offset of the current line in text. It moves on only after the cuts inside the line,
        // so start + kept counts from the beginning of the file.
        size_t start = 0;
        int checked = 0;
        for (auto line = lines.begin(); line != labels + 1; ++line) {
            const int number = static_cast<int>(line - lines.begin()) + 1;
            const size_t length = line->size() - 1; // without its line end
            // Titles and link records are cut after each of their characters, every other line halfway.
            const bool everyCharacter = IsTitle(*line) || (line >= records && line < recordsEnd);
            std::vector<size_t> cuts;
            if (everyCharacter) {
                for (size_t kept = 1; kept < length; ++kept)
                    cuts.push_back(kept);
            } else if (length > 1) {
                // A line of one character has no inside to cut, so it is tested only by the cut
                // after it.
                cuts.push_back(length / 2);
            }
            for (size_t kept : cuts) {
                EXPECT_EQ(RefusalOf(text.substr(0, start + kept)), CutShortAt(number))
                    << "line " << number << " cut to \"" << line->substr(0, kept) << "\"";
                ++checked;
            }
            start += line->size();
            // The cut after the Labels title is left out because the map is complete from there
            // on, which the check after the loop confirms.
            if (line != labels) {
                EXPECT_EQ(RefusalOf(text.substr(0, start)), CutShortAt(number))
                    << "cut after line " << number;
                ++checked;
            }
        }
        EXPECT_EQ(RefusalOf(text.substr(0, start)), "") << "whole without its labels";
        // Guards against loops that test next to nothing. A title such as Links gives four cuts
        // inside and one after it, which makes up for lines of one character.
        EXPECT_GT(checked, 2 * (labels - lines.begin())) << "every line is cut, and inside";
    }
}

// A file that holds more after a fault is not cut short: a short row or a wrong word in its middle is
// named at its own line as data the file should not hold.
TEST_F(MapFileTest, AWholeMapWithAFaultInItsMiddleIsNotCutShort) {
    SetMapKeyString(TitleTableRow(0).displayTitle);
    const std::vector<std::string> lines =
        LinesOf(base_test::ReadText(std::string(QX_DEMO_DATA) + "/Scenarios/Valcresse.map"));
    ASSERT_EQ(lines.at(46), "Elevation\n");
    ASSERT_EQ(lines.at(169), "-1 -1\n");
    ASSERT_EQ(lines.at(826), "Labels\n");
    // Takes off the line end and the last character and puts the line end back, so a row is one
    // hex short while the lines after it keep their numbers.
    const auto shortened = [](const std::string& line) { return line.substr(0, line.size() - 2) + "\n"; };
    struct Case {
        const char* what;
        int line; // from 1
        // Takes the place of the whole line, line end included, so the number of lines stays the
        // same.
        std::string replaced;
        // Leaves out everything after the faulty line. The file then ends at the fault, yet Bogus
        // begins no title, so it must still be called bad data and not a cut.
        bool dropRest;
    };
    const Case cases[] = {
        {"a short terrain row", 20, shortened(lines.at(19)), false},
        {"a short row of letters", 95, shortened(lines.at(94)), false},
        {"a short row of a feature", 300, shortened(lines.at(299)), false},
        {"a short last row before the labels", 826, shortened(lines.at(825)), false},
        {"a cut title", 47, "Elev\n", false},
        {"a cut feature title", 171, "Fe\n", false},
        {"a wrong number ending the link list", 170, "-1 x\n", false},
        {"a cut labels title", 827, "Lab\n", false},
        {"a wrong word where the labels should begin", 827, "Bogus\n", true},
    };
    for (const Case& c : cases) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (static_cast<int>(i) + 1 == c.line)
                text += c.replaced;
            else if (!(c.dropRest && static_cast<int>(i) + 1 > c.line))
                text += lines[i];
        }
        EXPECT_EQ(RefusalOf(text), BadDataAt(c.line)) << c.what;
    }
}

TEST_F(MapFileTest, MissingLayersKeepTheirDefaults) {
    Map map;
    // The terrain and the Labels title are enough for a whole map; the other layers may be absent.
    ASSERT_TRUE(ReadText(map, "3\nSize 2 2\nRegion 0\nElevations 0 1 2 3 4 5 6 7 8 9 10 11 12 13\n"
                              "Terrain\naa\nff\nLabels\n"));
    EXPECT_EQ(map.Terrain(1, 1), TerrainForest);
    EXPECT_EQ(map.ElevationLevel(1, 1), 0);
    EXPECT_EQ(map.letters(1, 1), -1);
    EXPECT_TRUE(map.links(1, 1).empty());
    EXPECT_EQ(map.labels.head, nullptr);
}

TEST_F(MapFileTest, ReadFileReportsTheLineOfBadContent) {
    // Written to the temporary folder and not to the test data, since the faulty file is needed
    // only here.
    const std::string path = folder / "bad.map";
    base_test::WriteText(path, Replaced(PlainText(), "  ( \n", "  (a\n")); // line 30
    Map map;
    EXPECT_FALSE(map.ReadFile(path.c_str()));
    EXPECT_TRUE(qx::_data_error);
    EXPECT_NE(ErrorLog().find("bad.map file data error, at or before line 30"), std::string::npos)
        << ErrorLog();
    // A file that is not there fails as well, but is logged as not found and not as a data error.
    EXPECT_FALSE(map.ReadFile((folder / "none.map").c_str()));
    EXPECT_NE(ErrorLog().find("none.map not found"), std::string::npos) << ErrorLog();
}

TEST_F(MapFileTest, LabelsSectionDropsOnlyImmediateRepeats) {
    // The second A repeats the label just before it and is dropped; the A after B is kept, as only
    // the previous label is compared. The last line does not start with numbers and ends the list
    // without an error.
    std::istringstream in(
        "1 1 0 0 0 A\n1 1 0 0 0 A\n2 2 0 0 0 B\n1 1 0 0 0 A\n3 3 1 2 1\n4 4 0 0 0 C\nnot a label\n");
    List<MapLabel> labels;
    ReadMapLabels(in, labels);
    std::vector<std::string> texts;
    for (const ListNode<MapLabel>* node = labels.head; node; node = node->next)
        texts.push_back(node->value.text.c_str());
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "A", "", "C"}))
        << "a record whose line ends after the colour has an empty text";
    // The list belongs to no map here, so the test frees its nodes itself.
    ListFreeAll(labels);
    std::ostringstream out;
    base_test::SampleLabel(0.5, 1.25, 1, 2, 0, "Hill").Write(out);
    EXPECT_EQ(out.str(), "0.5 1.25 1 2 0 Hill\n");
}

// The view turns label positions into pixel integers: a position no map reaches must not be read.
TEST_F(MapFileTest, LabelsPlacedBeyondAnyMapEndTheLabels) {
    struct Case {
        const char* record;
        bool kept;
    };
    // The limit is 1000000 in either direction: a y of exactly that is kept, an x of 1000001 is
    // not. 3e9 is too large for a 32-bit integer and 1e400 for a double, while 1e-300 is merely
    // tiny and is kept.
    const Case cases[] = {
        {"1e300 1 0 0 0 Far", false},     {"1 -1e300 0 0 0 Far", false}, {"3e9 0 0 0 0 Far", false},
        {"1000001 0 0 0 0 Far", false},   {"0 1e400 0 0 0 Far", false},  {"-600.5 1000000 1 0 0 Near", true},
        {"1e-300 0.25 0 0 0 Near", true},
    };
    for (const Case& c : cases) {
        Map map;
        ASSERT_TRUE(ReadText(map, "3\nSize 2 1\nRegion 0\nElevations 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
                                  "Terrain\naa\nLabels\n" +
                                      std::string(c.record) + "\n0.5 0 0 0 0 After\n"))
            << c.record;
        // The first bad position ends the labels, so After is lost along with it, yet the map
        // itself still reads. A kept position may lie far outside this map of 2 by 1.
        EXPECT_EQ(LabelTexts(map),
                  c.kept ? (std::vector<std::string>{"Near", "After"}) : std::vector<std::string>{})
            << c.record;
    }
}

// The cut begins at column 2 of plain.map, so (2,0) there becomes (0,0) here and the city at (3,1)
// becomes (1,1). The expected values are those of HandWrittenPlainMapReadsBack, moved by two
// columns.
TEST_F(MapFileTest, SubMapCutsItsBaseAndAppliesItsLabels) {
    Map map;
    ASSERT_TRUE(map.ReadFile((Scenarios + "sub.map").c_str())) << ErrorLog();
    ASSERT_EQ(map.width, 2);
    ASSERT_EQ(map.height, 3);
    EXPECT_EQ(map.Terrain(0, 0), TerrainClear);
    EXPECT_EQ(map.Terrain(1, 0), TerrainImpassable);
    EXPECT_EQ(map.Terrain(1, 1), TerrainCity);
    EXPECT_EQ(map.Terrain(0, 2), TerrainWater);
    EXPECT_EQ(map.ElevationLevel(1, 1), 35);
    EXPECT_EQ(map.letters(1, 1), 2);
    EXPECT_EQ(map.linkMarks(1, 1), 1);
    EXPECT_TRUE(map.links(1, 1).empty()) << "its target lay left of the cut";
    EXPECT_EQ(map.Feature(0, 0, FeaturePrimary), D::DownRight);
    EXPECT_EQ(map.Feature(1, 1, FeaturePrimary), D::UpLeft) << "mirrored by the resize";
    EXPECT_EQ(LabelTexts(map), std::vector<std::string>{"Forest Edge"})
        << "Hill 112 removed by its record, the others cut off";
}

TEST_F(MapFileTest, SubMapOfTheWrittenMap) {
    const std::string path = folder / "Scenarios/corner.map";
    // Version 0 marks a sub-map: the base map's name follows, then left, top, width and height,
    // then label records. The record without a text removes the base map's label at its place; the
    // one with a text adds Pond.
    base_test::WriteText(path, "0\r\nwritten.map\r\n4 2 6 5\r\n0.5 0.25 1 1 0 \r\n1 1 0 0 1 Pond\r\n");
    // Base maps are looked up in the home folder's Scenarios, so the home has to move to the
    // temporary folder and written.map has to be copied there. The key from SetUp still fits it.
    qx::SetGameHomeDirectory(folder.Path().string());
    std::filesystem::copy_file(Scenarios + "written.map", folder / "Scenarios/written.map");
    Map expected;
    base_test::BuildSampleMap(expected);
    Map map;
    ASSERT_TRUE(map.ReadFile(path.c_str())) << ErrorLog();
    ASSERT_EQ(map.width, 6);
    ASSERT_EQ(map.height, 5);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 5; ++y) {
            // The cut starts at (4,2), so the last hex, (5,4), is (9,6) of the base map.
            EXPECT_EQ(map.Terrain(x, y), expected.Terrain(x + 4, y + 2)) << x << "," << y;
            EXPECT_EQ(map.letters(x, y), expected.letters(x + 4, y + 2)) << x << "," << y;
        }
    }
    EXPECT_EQ(LabelTexts(map), std::vector<std::string>{"Pond"}) << "Hill 112 removed, the others cut off";
}

// A sub-map whose base map is not there is refused naming both files as a person reads them, in the log
// and in the box: the home folder in the system's UTF-8, the base map's name, read from the file, in its
// code page. The box's text is the one a NestedRead keeps for the scenario that names the sub-map.
TEST_F(MapFileTest, AMissingBaseMapIsShownInTheLettersOfEachPartOfItsPath) {
    // Byte E9 in the code page becomes C3 A9 in UTF-8, and 80, the euro sign, becomes E2 82 AC.
    // The folder is UTF-8 already and must come through unchanged. The last two cases have such
    // letters in one part only, so neither part may decide how the other is read.
    const struct {
        const char* folder;
        const char* base;
        const char* shownFolder;
        const char* shownBase;
    } cases[] = {
        {"jos\xC3\xA9", "Carte\xE9.map", "jos\xC3\xA9", "Carte\xC3\xA9.map"},
        {"jos\xC3\xA9", "Carte\x80.map", "jos\xC3\xA9", "Carte\xE2\x82\xAC.map"},
        {"plain", "Carte\xE9.map", "plain", "Carte\xC3\xA9.map"},
        {"jos\xC3\xA9", "Carte.map", "jos\xC3\xA9", "Carte.map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownFolder + std::string(" ") + c.shownBase);
        const std::filesystem::path home = folder / c.folder;
        base_test::WriteText(home / "Scenarios/SubCarte.map", std::string("0\n") + c.base + "\n0 0 2 2\n");
        qx::SetGameHomeDirectory(home.string());
        // The log grows through the whole loop, so each case looks only at what was added after
        // this point.
        const size_t logged = ErrorLog().size();
        Map map;
        {
            // Lives only for the read. The text it keeps is still there after the block ends, and
            // ForgetInnerRefusal clears it before the next case.
            const NestedRead kept;
            EXPECT_FALSE(map.ReadFile((home / "Scenarios/SubCarte.map").c_str()));
        }
        const std::string shownHome = folder.Path().string() + "/" + c.shownFolder;
        EXPECT_EQ(InnerRefusal(), shownHome +
                                      "/Scenarios/SubCarte.map could not be read.\nAt or before line 2: its "
                                      "base map " +
                                      c.shownBase + " is not in the maps folder.");
        ForgetInnerRefusal();
        const std::string log = ErrorLog().substr(logged);
        EXPECT_NE(log.find(shownHome + "/Scenarios/" + c.shownBase + " not found"), std::string::npos) << log;
        EXPECT_NE(log.find(shownHome + "/Scenarios/SubCarte.map file data error"), std::string::npos) << log;
        // A single byte left over from the code page would make the log invalid as UTF-8.
        EXPECT_TRUE(filetext::WholeUtf8(log)) << log;
    }
}

TEST_F(MapFileTest, SubMapFaultsAreClearFailures) {
    struct Fault {
        const char* file;
        const char* logged;
    };
    // self.map names itself as its base and falls under the same rule as subofsub.map, so the
    // reader does not go round in circles.
    const Fault faults[] = {
        {"subofsub.map", "a sub-map cannot be the base of a sub-map"},
        {"self.map", "a sub-map cannot be the base of a sub-map"},
        {"hugesub.map", "sub-map 0 0 100000 2 is not allowed"},
        {"escape.map", "is not a map name in the data folders"},
        {"nobase.map", "missing.map not found"},
    };
    for (const Fault& fault : faults) {
        // Given a size and a town of its own, so the checks below can tell an untouched map from
        // one that was emptied or partly overwritten.
        Map map(4, 4);
        map.HexAt(1, 1).terrain = TerrainTown;
        EXPECT_FALSE(map.ReadFile((Scenarios + fault.file).c_str())) << fault.file;
        EXPECT_TRUE(qx::_data_error) << fault.file;
        EXPECT_NE(ErrorLog().find(fault.logged), std::string::npos) << fault.file << "\n" << ErrorLog();
        EXPECT_EQ(map.width, 4) << "the map is untouched";
        EXPECT_EQ(map.Terrain(1, 1), TerrainTown);
    }
    // plain.map is 4 by 3, so column 4 is already outside it. The other texts have a negative
    // corner, no width, a negative height, or lack the size altogether.
    for (const char* corner : {"-1 0 2 2", "0 -1 2 2", "4 0 2 2", "0 0 0 2", "0 0 2 -5", "0 0"}) {
        Map map;
        EXPECT_FALSE(ReadText(map, std::string("0\nplain.map\n") + corner + "\n")) << corner;
    }
    // Three of these end in plain.map, which does exist in the maps folder. A reader that kept
    // only the last part of the name would find it and fail this test.
    for (const char* name :
         {"/etc/passwd", "C:\\plain.map", "Scenarios\\..\\plain.map", "a\\b\\plain.map", ""}) {
        Map map;
        EXPECT_FALSE(ReadText(map, std::string("0\n") + name + "\n0 0 2 2\n")) << name;
    }
}

} // namespace
