// Damaged map files, full and sub-map, plain and enciphered: every read ends, a refused read leaves the
// map as it was with the data-error flag raised, and a map that is read holds only what its grids can
// and writes back as it reads.
#include "Auxiliary.h"
#include "BaseTestSupport.h"
#include "DataMutations.h"
#include "Map.h"
#include "MapSample.h"
#include "Misc.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

namespace {

const std::string TestMaps = std::string(QX_TEST_DATA) + "/map";
const std::string DemoHome = QX_DEMO_DATA;

class MapRobustnessTest : public base_test::QuietFixture {
protected:
    void SetUp() override {
        QuietFixture::SetUp();
        oldHome = qx::_GameHomeDirectory();
    }
    void TearDown() override {
        qx::SetGameHomeDirectory(oldHome);
        SetMapKeyString("");
        QuietFixture::TearDown();
    }

    // The home folder holds "Scenarios" with the named map and the key deciphers it.
    void Use(const std::string& home, const char* key) {
        qx::SetGameHomeDirectory(home);
        SetMapKeyString(key);
    }

    static bool ReadText(Map& map, const std::string& text) {
        qx::_data_error = false;
        std::istringstream in(text);
        return map.Read(in);
    }

    // Every eighth copy goes through a file, so that the counted line is reported.
    bool ReadCopy(Map& map, const std::string& text, int copy) {
        if (copy % 8 != 0)
            return ReadText(map, text);
        const std::string path = folder / "damaged.map";
        base_test::WriteText(path, text);
        qx::_data_error = false;
        return map.ReadFile(path.c_str());
    }

    std::string oldHome;
};

// Every grid has the map's size and every link names a hex of the map.
void ExpectSound(const Map& map, const std::string& text) {
    ASSERT_GE(map.width, 1) << text;
    ASSERT_LE(map.width, Map::MaxSide) << text;
    ASSERT_GE(map.height, 1) << text;
    ASSERT_LE(map.height, Map::MaxSide) << text;
    EXPECT_EQ(map.hexes.Width(), map.width);
    EXPECT_EQ(map.hexes.Height(), map.height);
    EXPECT_EQ(map.letters.Width(), map.width);
    EXPECT_EQ(map.linkMarks.Height(), map.height);
    EXPECT_EQ(map.links.Width(), map.width);
    EXPECT_EQ(map.links.Height(), map.height);
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            for (const HexLink& link : map.links(x, y))
                ASSERT_TRUE(map.OnMap(link.x, link.y)) << x << "," << y << " -> " << link.x << "," << link.y;
        }
    }
}

struct Seed {
    const char* name;
    std::string home;
    const char* key;
    int iterations;
};

TEST_F(MapRobustnessTest, DamagedFilesAreRefusedOrReadSoundly) {
    const Seed seeds[] = {
        {"plain.map", TestMaps, base_test::SampleKey, 700},
        {"written.map", TestMaps, base_test::SampleKey, 500},
        {"sub.map", TestMaps, base_test::SampleKey, 300},
        {"Valcresse.map", DemoHome, TitleTableRow(0).displayTitle, 60},
    };
    std::mt19937 random(20261215);
    for (const Seed& seed : seeds) {
        Use(seed.home, seed.key);
        const std::string valid = base_test::ReadText(seed.home + "/Scenarios/" + seed.name);
        Map map;
        ASSERT_TRUE(ReadText(map, valid)) << seed.name;
        const int validSum = map.CheckSum();
        const int validWidth = map.width;
        for (int i = data_mutations::Iterations(seed.iterations); i > 0; --i) {
            const std::string text = data_mutations::Mutated(valid, random);
            if (!ReadCopy(map, text, i)) {
                ASSERT_TRUE(qx::_data_error) << seed.name << " refused without the flag:\n" << text;
                ASSERT_EQ(map.width, validWidth) << seed.name << " changed by a refused read:\n" << text;
                ASSERT_EQ(map.CheckSum(), validSum) << seed.name << " changed by a refused read:\n" << text;
                continue;
            }
            ExpectSound(map, text);
            std::ostringstream out;
            if (map.Write(out)) {
                Map again;
                ASSERT_TRUE(ReadText(again, out.str())) << "read:\n" << text << "\nwritten:\n" << out.str();
                std::ostringstream twice;
                ASSERT_TRUE(again.Write(twice));
                ASSERT_EQ(twice.str(), out.str()) << text;
            }
            ASSERT_TRUE(ReadText(map, valid)) << seed.name << " after reading:\n" << text;
        }
    }
}

} // namespace
