/*
 * Checks a rotor cipher over the printable bytes 32 to 126 and how a map seeds it. Setup draws the
 * tables and rotor positions from a generator; each Decode then sends a character through the
 * rotors, the reflector and back, and moves the rotors, so a result depends on how many characters
 * went before. One and the same starting state both enciphers and deciphers, so tests that compare
 * two machines give each its own generator of equal seed. DecodeQuick, once PrepareQuick accepts
 * the machine, must match Decode in characters and positions. The last tests cover the seed and
 * the checksum of a map, where key bytes count too.
 */
#include "MapCipher.h"

#include "BaseTestSupport.h"
#include "Map.h"
#include "Misc.h"
#include "Random.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class MapCipherTest : public base_test::QuietFixture {
protected:
    // The map key is set through a free function and outlives the fixture, so it is put back here
    // lest one test's key enter the next test's checksum.
    void TearDown() override {
        SetMapKeyString("");
        QuietFixture::TearDown();
    }
};

// Moves the caller's cipher on by one step per character: a second call goes on from there, not
// from the start. The cast keeps bytes above 127 from turning negative.
std::string DecodeAll(MapCipher& cipher, const std::string& text) {
    std::string result;
    for (char c : text)
        result += static_cast<char>(cipher.Decode(static_cast<unsigned char>(c)));
    return result;
}

// The figures come from a separate implementation of the generator and the draw order.
TEST_F(MapCipherTest, TablesFollowTheDrawOrderOfTheSeed) {
    MapCipher cipher(2);
    RandomSC generator(12345);
    cipher.Setup(generator);
    EXPECT_EQ(cipher.rotors[0].position, 94);
    EXPECT_EQ(cipher.rotors[0].turnover, 60);
    EXPECT_EQ(cipher.rotors[1].position, 78);
    EXPECT_EQ(cipher.rotors[1].turnover, 97);
    const unsigned char rotor0[] = {83, 105, 123, 97, 90};
    const unsigned char rotor1[] = {83, 124, 49, 47, 103};
    const unsigned char reflector[] = {76, 124, 50, 73, 57};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cipher.rotors[0].forward[i], rotor0[i]) << i;
        EXPECT_EQ(cipher.rotors[1].forward[i], rotor1[i]) << i;
        EXPECT_EQ(cipher.reflector.forward[i], reflector[i]) << i;
    }
    // Comes after the checks of the positions because it moves them. Its 11 characters take rotor
    // 0 from 94 to 105, which does not meet the turnover at 60, so rotor 1 stays at 78.
    EXPECT_EQ(DecodeAll(cipher, "Hello, map!"), "Y2Qyw2~w;fn");
}

TEST_F(MapCipherTest, DecipheringTwiceFromTheSameStateGivesTheTextBack) {
    const std::string text = "  abcz qrm  !\"#_0123456789~{}|";
    MapCipher first(2);
    RandomSC seed1(777);
    first.Setup(seed1);
    const std::string enciphered = DecodeAll(first, text);
    EXPECT_NE(enciphered, text);
    // A fresh machine is needed: the first has stepped 30 times by now and no longer stands where
    // the text began.
    MapCipher second(2);
    RandomSC seed2(777);
    second.Setup(seed2);
    EXPECT_EQ(DecodeAll(second, enciphered), text);
}

TEST_F(MapCipherTest, AnUnseededMachineLeavesPrintablesAlone) {
    MapCipher cipher(2);
    for (int c = 32; c <= 126; ++c)
        EXPECT_EQ(cipher.Decode(static_cast<unsigned char>(c)), c);
    EXPECT_EQ(cipher.rotors[0].position, 32) << "rotor 0 stepped once per character, round to the start";
    EXPECT_EQ(cipher.rotors[1].position, 33) << "its turnover at 32 moved rotor 1 once";
    EXPECT_EQ(cipher.Decode('\n'), '\n') << "other bytes pass unchanged";
    EXPECT_EQ(cipher.rotors[0].position, 33) << "but still step the rotors";
}

TEST_F(MapCipherTest, RotorStepsAndPairs) {
    CipherRotor rotor;
    rotor.position = 126;
    rotor.Step();
    EXPECT_EQ(rotor.position, 32);
    // A pair with either end outside 32 to 126 is ignored, so 'A' still stands for itself in both
    // directions.
    rotor.SetPair('A', 31);
    rotor.SetPair(127, 'A');
    EXPECT_EQ(rotor.ForwardLookup('A'), 'A');
    EXPECT_EQ(rotor.ReverseLookup('A'), 'A');
    rotor.SetPair('A', 'B');
    EXPECT_EQ(rotor.ForwardLookup('A'), 'B');
    EXPECT_EQ(rotor.ReverseLookup('B'), 'A');
    EXPECT_EQ(rotor.ForwardLookup(200), 200);
    rotor.Reset();
    EXPECT_EQ(rotor.ForwardLookup('A'), 'A');

    MapCipher cipher(3);
    cipher.rotors[0].position = 126;
    cipher.rotors[0].turnover = 32;
    cipher.rotors[1].position = 50;
    cipher.rotors[1].turnover = 51;
    // A rotor carries when it arrives at its turnover: rotor 0 goes from 126 round to 32 and meets
    // it, rotor 1 goes from 50 to 51 and meets its own, so rotor 2 leaves its start at 32.
    cipher.StepRotors();
    EXPECT_EQ(cipher.rotors[0].position, 32);
    EXPECT_EQ(cipher.rotors[1].position, 51);
    EXPECT_EQ(cipher.rotors[2].position, 33) << "the carry runs on";
}

TEST_F(MapCipherTest, SeededTablesArePermutationsAndTheReflectorPairs) {
    for (uint32_t seed : {0u, 1u, 99u, 123456789u}) {
        MapCipher cipher(2);
        RandomSC generator(seed);
        cipher.Setup(generator);
        for (int c = 32; c <= 126; ++c) {
            const auto u = static_cast<unsigned char>(c);
            const unsigned char partner = cipher.reflector.ForwardLookup(u);
            // Only the pairing is asked for, not that the partner differs: 95 characters is an odd
            // number, so at least one must be its own partner.
            EXPECT_EQ(cipher.reflector.ForwardLookup(partner), u) << seed << " " << c;
            for (const CipherRotor& rotor : cipher.rotors) {
                EXPECT_EQ(rotor.ReverseLookup(rotor.ForwardLookup(u)), u);
                EXPECT_EQ(rotor.BackwardPass(rotor.ForwardPass(u)), u);
            }
            // Pass leaves the rotors where they are, unlike Decode, so both calls meet the same
            // positions and the second undoes the first.
            EXPECT_EQ(cipher.Pass(cipher.Pass(u)), u);
        }
    }
}

// The machine's pass against each rotor's own passes in turn, at every position of both rotors and
// for every printable character.
TEST_F(MapCipherTest, PassComposesTheRotorPassesAtEveryPosition) {
    for (uint32_t seed : {3u, 2024u}) {
        MapCipher cipher(2);
        RandomSC generator(seed);
        cipher.Setup(generator);
        for (int p0 = 32; p0 <= 126; ++p0) {
            for (int p1 = 32; p1 <= 126; ++p1) {
                cipher.rotors[0].position = static_cast<unsigned char>(p0);
                cipher.rotors[1].position = static_cast<unsigned char>(p1);
                for (int c = 32; c <= 126; ++c) {
                    unsigned char plain = static_cast<unsigned char>(c);
                    plain = cipher.rotors[0].ForwardPass(plain);
                    plain = cipher.rotors[1].ForwardPass(plain);
                    // The way back takes the rotors in reverse order, each undoing its own forward
                    // pass; with a reflector that swaps pairs, this makes the whole pass its own
                    // inverse.
                    plain = cipher.reflector.ForwardPass(plain);
                    plain = cipher.rotors[1].BackwardPass(plain);
                    plain = cipher.rotors[0].BackwardPass(plain);
                    ASSERT_EQ(cipher.Pass(static_cast<unsigned char>(c)), plain)
                        << seed << " at " << p0 << "/" << p1 << " char " << c;
                }
            }
        }
    }
}

// Flattens the machine into one string to compare: each rotor's forward table followed by its
// position, then the reflector's table. Turnovers are not part of it.
std::string TablesOf(const MapCipher& cipher) {
    std::string tables;
    for (const CipherRotor& rotor : cipher.rotors)
        tables.append(reinterpret_cast<const char*>(rotor.forward), CipherRotor::Size) +=
            static_cast<char>(rotor.position);
    return tables.append(reinterpret_cast<const char*>(cipher.reflector.forward), CipherRotor::Size);
}

// Every call seeds the one shared cipher again, so the tables are returned as a copy that outlasts
// the next call.
std::string SeededTables(int width, int height, const char* key) {
    const Map map(width, height);
    map.SeedCipher(key);
    return TablesOf(TheMapCipher());
}

// The seed is width + height + the key's byte sum: only a change of that sum gives other tables.
// The table-driven decoding gives Decode's characters and steps over the rotors' full cycle, from odd
// positions and turnovers, including bytes outside the printable range; and it declines the machines
// its tables do not serve, and tables changed since they were made.
TEST_F(MapCipherTest, QuickDecodingMatchesDecode) {
    struct Start {
        uint32_t seed;
        int p0, t0, p1;
    };
    // The first start carries at once, 126 to 32; the second does too, 40 to 41, and takes rotor 1
    // round from 126 to 32; the third has a turnover of 200, which no position reaches, so rotor 1
    // never moves.
    for (const Start start : {Start{7, 126, 32, 50}, Start{2024, 40, 41, 126}, Start{0, 32, 200, 90}}) {
        MapCipher slow(2);
        RandomSC generator(start.seed);
        slow.Setup(generator);
        slow.rotors[0].position = static_cast<unsigned char>(start.p0);
        slow.rotors[0].turnover = static_cast<unsigned char>(start.t0);
        slow.rotors[1].position = static_cast<unsigned char>(start.p1);
        MapCipher quick = slow;
        ASSERT_TRUE(quick.PrepareQuick());
        for (int n = 0; n < 95 * 95 + 300; ++n) {
            // Every seventh character is a raw byte; as 7 and 256 share no factor, all 256 values
            // come up within 1792 characters.
            const auto c = static_cast<unsigned char>(n % 7 == 0 ? n % 256 : 32 + n % 95);
            ASSERT_EQ(quick.DecodeQuick(c), slow.Decode(c)) << start.seed << " character " << n;
            ASSERT_EQ(quick.rotors[0].position, slow.rotors[0].position);
            ASSERT_EQ(quick.rotors[1].position, slow.rotors[1].position);
        }
        RandomSC again(start.seed + 1);
        RandomSC same(start.seed + 1);
        slow.Setup(again);
        quick.Setup(same);
        ASSERT_TRUE(quick.PrepareQuick()) << "tables made again for the new permutations";
        // DecodeAll uses Decode on both machines, so this also shows that Decode and DecodeQuick
        // can be mixed on one machine: the loop below goes on from the positions left here.
        EXPECT_EQ(DecodeAll(quick, "Terrain layer"), DecodeAll(slow, "Terrain layer"));
        for (int c = 32; c < 127; ++c)
            ASSERT_EQ(quick.DecodeQuick(static_cast<unsigned char>(c)),
                      slow.Decode(static_cast<unsigned char>(c)));
    }
    MapCipher three(3);
    EXPECT_FALSE(three.PrepareQuick());
    MapCipher unprintable(2);
    // 10 lies outside 32 to 126, so this table no longer keeps printable characters printable.
    unprintable.rotors[1].forward[5] = 10;
    EXPECT_FALSE(unprintable.PrepareQuick());
}

TEST_F(MapCipherTest, MapSeedComesFromSizeAndKey) {
    const std::string tables = SeededTables(10, 8, "Morvane");
    EXPECT_EQ(SeededTables(10, 8, "Morvane"), tables);
    EXPECT_NE(SeededTables(12, 8, "Morvane"), tables);
    EXPECT_NE(SeededTables(10, 9, "Morvane"), tables);
    EXPECT_NE(SeededTables(10, 8, "Morvanf"), tables);
    EXPECT_EQ(SeededTables(8, 10, "Morvane"), tables) << "swapped sizes share tables";
    EXPECT_EQ(SeededTables(10, 8, "Mrovane"), tables) << "keys of equal byte sum share tables";
    // The byte 0xFF counts as -1, so the seed is 10 + 8 - 1 = 17.
    EXPECT_EQ(SeededTables(10, 8, "\xFF"), SeededTables(10, 7, "")) << "bytes count as signed";
}

TEST_F(MapCipherTest, CheckSumOfAOneHexMap) {
    SetMapKeyString("");
    Map map;
    EXPECT_EQ(map.CheckSum(), 2);
    map.HexAt(0, 0).terrain = TerrainCity;
    map.HexAt(0, 0).SetFeature(DirectionSet::Up | DirectionSet::Down, FeatureRiver);
    EXPECT_EQ(map.CheckSum(), 2 + 17 + 9);
    SetMapKeyString("\x01\xFF");
    // The two key bytes, 1 and -1, cancel and leave 28; counted as unsigned they would give 284.
    EXPECT_EQ(map.CheckSum(), 2 + 17 + 9 + 1 - 1) << "key bytes as signed characters";
}

} // namespace
