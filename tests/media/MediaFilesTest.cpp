// The generated media: every file reads as the programs read it, with its layout's size and key.
#include "HexInfo.h"
#include "MediaLayout.h"
#include "xmfc/DibFile.h"
#include "xmfc/WaveReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace media;

namespace {

const std::string Home = QX_MEDIA_HOME;

// Gives 0xRRGGBB for a 24-bit picture, with y counted from the top although the rows are stored
// from the bottom up. Nothing is checked, so the picture must be loaded and the point must lie
// inside it.
uint32_t Pixel(const DibFile& dib, int x, int y) {
    const uint8_t* p = dib.Bits() + (dib.Height() - 1 - y) * dib.RowSize() + x * 3;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

struct SheetSize {
    const char* file;
    int width, height;
};

TEST(MediaFiles, SheetsHaveTheirLayoutsSizeAndKey) {
    const SheetLayout& L = DefaultLayout;
    // Half-size sheets are written as the start of the last cell plus one rounded-down cell,
    // because that is where the last cell ends. For 14 rows of 31 this gives 13 * 31 / 2 + 15 =
    // 216, while halving the whole height would give 217.
    const SheetSize sizes[] = {
        {"Map/2DNormal100.bmp", 6 * 38, 14 * 31},
        {"Map/2DNormal50.bmp", 5 * 38 / 2 + 19, 13 * 31 / 2 + 15},
        {"Map/2DSnow200.bmp", 2 * 6 * 38, 2 * 14 * 31},
        {"Map/2DFeatures100.bmp", 6 * L.featureWidth, L.featureRowCount * L.featureHeight},
        {"Map/2DHexSides200.bmp", 2 * 7 * L.hexSideWidth, 2 * L.hexSideRowCount * L.hexSideHeight},
        {"Map/2DPrimary100.bmp", 6 * 36, 11 * 30},
        {"Map/2DRails50.bmp", 5 * 18 + 18, 10 * 15 + 15},
        {"Map/3DPrimary50.bmp", 5 * 84 / 2 + 42, 10 * 43 / 2 + 21},
        {"Map/3DNormal100.bmp", 6 * 102, 18 * 62},
        {"Map/3DTreesSnow100.bmp", 6 * 100, 7 * 62},
        {"Map/3DFeatures100.bmp", 6 * 100, 14 * 62},
        {"Map/3DWater100.bmp", 6 * 102, 43},
        {"Map/3DStreams100.bmp", 3 * 40, 9 * 20},
        {"Map/3DWalls100.bmp", 3 * 54, 4 * 32},
        {"Map/3DSmBridges100.bmp", 3 * 32, 9 * 24},
        {"Map/3DLgBridges100.bmp", 3 * 100, 6 * 62},
        {"Map/3DDrops100.bmp", 200, 121},
        {"Map/2DSymbolsLg.bmp", 12 * 32, 18 * 32},
        {"Map/2DSymbolsSm.bmp", 12 * 32, 18 * 32},
        {"Map/2DSymbolsMag.bmp", 12 * 64, 18 * 64},
        {"Map/3DSymbols100.bmp", 12 * 32, 37 * 32},
        {"Map/3DSymbols50.bmp", 12 * 16, 37 * 16},
        {"Map/3DExplosions100.bmp", 12 * 32, 10 * 32},
        {"Map/3DFiring50.bmp", 12 * 16, 6 * 16},
        {"French/2DSymbolsLg.bmp", 4 * 32, 32},
        {"German/3DCounters100.bmp", 3 * 64, 64},
        {"British/3DSymbols50.bmp", 5 * 16, 16},
    };
    for (const SheetSize& s : sizes) {
        const DibFile dib((Home + "/" + s.file).c_str());
        // Fatal, unlike the checks after it, because Pixel must not read from a picture that
        // failed to load.
        ASSERT_FALSE(dib.IsEmpty()) << s.file;
        EXPECT_EQ(dib.BitCount(), 24) << s.file;
        EXPECT_EQ(dib.Width(), s.width) << s.file;
        EXPECT_EQ(dib.Height(), s.height) << s.file;
        EXPECT_EQ(Pixel(dib, 0, 0), KeyColour) << s.file;
    }
}

TEST(MediaFiles, EveryNationHasItsFilesAndEveryPictureReads) {
    const char* perNation[] = {"2DSymbolsSm.bmp", "2DSymbolsLg.bmp",   "2DSymbolsMag.bmp", "3DSymbols100.bmp",
                               "3DSymbols50.bmp", "3DCounters100.bmp", "3DCounters50.bmp", "Unitbox.bmp",
                               "UnitboxBack.bmp", "Flag.bmp"};
    int nations = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(Home)) {
        // The file that marks a nation's folder; shared folders are passed over.
        if (!fs::exists(e.path() / "Unitbox.bmp"))
            continue;
        ++nations;
        for (const char* f : perNation)
            EXPECT_TRUE(fs::exists(e.path() / f)) << e.path() << f;
        const DibFile flag((e.path() / "Flag.bmp").c_str());
        EXPECT_EQ(flag.Width(), FlagWidth);
        EXPECT_EQ(flag.Height(), FlagHeight);
        const DibFile box((e.path() / "Unitbox.bmp").c_str());
        // The sheet holds two boxes side by side, hence the double width.
        EXPECT_EQ(box.Width(), 2 * UnitboxWidth);
        EXPECT_EQ(box.Height(), UnitboxHeight);
    }
    // Catches a missing nation folder, which the loop alone would never notice.
    EXPECT_EQ(nations, NationCount);
    // Goes down into every folder, so pictures named in no table are loaded as well.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(Home)) {
        if (e.path().extension() == ".bmp") {
            EXPECT_FALSE(DibFile(e.path().c_str()).IsEmpty()) << e.path();
        }
    }
}

TEST(MediaFiles, PanelPicturesFitThePanel) {
    for (const char* name : InfoPictures) {
        const DibFile dib((Home + "/Info/" + name).c_str());
        ASSERT_FALSE(dib.IsEmpty()) << name;
        EXPECT_LE(dib.Width(), PanelWidth) << name;
    }
    const DibFile h((Home + "/Info/TerrainH.bmp").c_str());
    EXPECT_LE(h.Height(), PanelHeight - 4);
    EXPECT_GE(h.Width(), 120); // the text column
    const DibFile bar((Home + "/Info/Unitname.bmp").c_str());
    // With its top at 60 the bar may be at most 20 pixels high.
    EXPECT_LE(60 + bar.Height(), 80); // the name bar ends before the factor lines
    const DibFile phase((Home + "/Screens/phasebox.bmp").c_str());
    // The last column starts at (PhaseColumns - 1) * PhaseCellWidth + 1, so the picture needs one
    // pixel more than the bare sum of its columns.
    EXPECT_GE(phase.Width(), (PhaseColumns - 1) * PhaseCellWidth + 1 + PhaseCellWidth);
    EXPECT_EQ(phase.Height(), 2 * PhaseCellHeight);
    for (const char* screen : {"cover.bmp", "avictory.bmp", "xvictory.bmp", "nvictory.bmp"})
        EXPECT_FALSE(DibFile((Home + "/Screens/" + screen).c_str()).IsEmpty()) << screen;
    for (int i = 1; i <= FileSelBackgrounds; ++i)
        EXPECT_TRUE(fs::exists(Home + "/Screens/FileSelDialogBackground" + std::to_string(i) + ".bmp")) << i;
}

// Reads every sample of a wave file; false when it is not PCM 16-bit mono 22050 Hz.
bool ReadWave(const std::string& path, std::vector<int16_t>& samples) {
    WaveReader reader;
    // Open returns 0 on success.
    if (reader.Open(path.c_str()) != 0)
        return false;
    const WaveFormat& f = reader.Format();
    // Format tag 1 is PCM.
    if (f.formatTag != 1 || f.channels != 1 || f.samplesPerSec != 22050 || f.bitsPerSample != 16)
        return false;
    // DataLeft counts bytes and a sample has two, so an odd last byte would be dropped.
    samples.resize(reader.DataLeft() / 2);
    uint32_t read = 0;
    reader.Read(static_cast<uint32_t>(samples.size() * 2), reinterpret_cast<uint8_t*>(samples.data()), &read);
    // A file that ends before its stated length gives fewer bytes than asked for and is refused.
    return read == samples.size() * 2;
}

TEST(MediaFiles, SoundsKeepTheirLimits) {
    int files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(Home + "/Media")) {
        if (e.path().extension() != ".wav")
            continue;
        ++files;
        std::vector<int16_t> s;
        ASSERT_TRUE(ReadWave(e.path().string(), s)) << e.path();
        double sum = 0;
        int peak = 0;
        for (int16_t v : s) {
            sum += v;
            // Taking the absolute value as an int lets -32768 become 32768, which does not fit in
            // 16 bits.
            peak = std::max(peak, std::abs(int{v}));
        }
        const double seconds = s.size() / 22050.0;
        const std::string name = e.path().filename().string();
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with the prefix. These kinds are played round and round and get other limits than the
        // single sounds.
        const bool loop = name.rfind("Backg", 0) == 0 || name.rfind("Rain", 0) == 0 ||
                          name.rfind("Sand", 0) == 0 || name.rfind("Snow", 0) == 0 ||
                          name.rfind("Night", 0) == 0;
        EXPECT_LE(peak, 29205) << name; // -1 dBFS
        EXPECT_GT(peak, 3000) << name;
        // The mean of all samples is the constant offset of the wave, which should be near zero.
        EXPECT_LT(std::abs(sum / s.size()), 33) << name; // 0.1 % of full scale
        if (loop) {
            EXPECT_GE(seconds, 8) << name;
            EXPECT_LE(seconds, 20) << name;
            // The seam: the last sample runs on into the first.
            EXPECT_LT(std::abs(s.back() - s.front()), 16000) << name;
        } else {
            EXPECT_GE(seconds, 0.3) << name;
            EXPECT_LE(seconds, 3.0) << name;
            // 5 ms fades: both ends start and stop at silence.
            EXPECT_LT(std::abs(int{s.front()}), 200) << name;
            EXPECT_LT(std::abs(int{s.back()}), 200) << name;
            // The first 20 samples, about 0.9 ms, must still be quiet if the sound fades in. With
            // a peak of 9000 the limit is 3000 + 200 = 3200.
            int early = 0;
            for (size_t i = 0; i < 20; ++i)
                early = std::max(early, std::abs(int{s[i]}));
            EXPECT_LT(early, peak / 3 + 200) << name;
        }
    }
    EXPECT_GT(files, 150);
}

TEST(MediaFiles, CountedSoundKindsStartAtZeroWithoutGaps) {
    // Tries the numbers from 0 upwards and stops at the first missing file, so a gap hides what
    // follows: with 0, 1 and 3 present the count is 2.
    auto count = [](const std::string& prefix, const std::string& kind) {
        int n = 0;
        while (fs::exists(Home + "/Media/" + prefix + kind + std::to_string(n) + ".wav"))
            ++n;
        return n;
    };
    for (int c = 0; c < 28; ++c) {
        EXPECT_GE(count(std::to_string(c), "Weapon"), 1) << c;
        // Every weapon sound needs its explosion, so both kinds must have the same count for a
        // class.
        EXPECT_EQ(count(std::to_string(c), "Explosion"), count(std::to_string(c), "Weapon")) << c;
    }
    for (int c = 0; c < 14; ++c)
        EXPECT_GE(count(std::to_string(c), "Movement"), 1) << c;
    // These kinds have no class number in front, as in "Assault0.wav".
    for (const char* kind : {"Assault", "Charge", "Mine", "Dig", "Backg", "Rain", "Sand", "Snow", "Night"})
        EXPECT_GE(count("", kind), 1) << kind;
    // Single files without a number. Mine and Dig are needed here as well as in their numbered
    // form above.
    for (const char* fixed :
         {"Carpet",   "Bomb",      "Mine",        "Dig",        "Bomber",       "AirRecon",
          "Fighter",  "JetBomber", "JetAirRecon", "JetFighter", "Interception", "SAM",
          "Airborne", "Glider",    "Amphibious",  "Helicopter", "Chemical",     "Nuclear",
          "cover",    "avictory",  "xvictory",    "nvictory"})
        EXPECT_TRUE(fs::exists(Home + "/Media/" + fixed + ".wav")) << fixed;
}

// Counts the chunks of an AVI's movie list, reads the main header's frame count and follows the index:
// each entry's offset, counted from the "movi" tag, lands on a chunk of its tag and size (a player that
// lands four bytes late finds no JPEG).
void ReadAvi(const std::string& path, uint32_t& headerFrames, int& videoChunks, int& audioChunks, bool& jpeg,
             int& indexed) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads a little-endian 32-bit number, as RIFF files store them. It checks no bounds, so the
    // caller must know that four bytes are there.
    auto u32 = [&](size_t at) {
        return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
               uint32_t{b[at + 3]} << 24;
    };
    ASSERT_GT(b.size(), 200u);
    ASSERT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    ASSERT_EQ(std::memcmp(b.data() + 8, "AVI ", 4), 0);
    // The size in a RIFF header leaves out the eight bytes of the tag and of the size itself.
    ASSERT_EQ(u32(4) + 8, b.size());
    headerFrames = 0;
    videoChunks = audioChunks = indexed = 0;
    jpeg = true;
    // Where the "movi" tag stands, the base for the index offsets. It must be known before the
    // index is reached, so the index has to follow the movie list.
    size_t movi = 0;
    // Starts behind "RIFF", the size and "AVI ", and goes on while a whole chunk header is left.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (std::memcmp(b.data() + at, "LIST", 4) == 0) {
            if (std::memcmp(b.data() + at + 8, "movi", 4) == 0)
                movi = at + 8;
            // Skips only the list's tag, size and type, not its content. The chunks inside are
            // then met by the same loop, so nested lists need no recursion.
            at += 12; // into the list
            continue;
        }
        if (std::memcmp(b.data() + at, "idx1", 4) == 0) {
            // An index entry has 16 bytes: the chunk's tag, flags, offset and size. An entry
            // counts only if the tag and the size found at its target both agree.
            for (size_t entry = at + 8; entry + 16 <= at + 8 + size && entry + 16 <= b.size(); entry += 16) {
                const size_t chunk = movi + u32(entry + 8);
                if (chunk + 8 <= b.size() && std::memcmp(b.data() + chunk, b.data() + entry, 4) == 0 &&
                    u32(chunk + 4) == u32(entry + 12))
                    ++indexed;
            }
        }
        // The chunk's data begin at at + 8, and the total number of frames is their fifth 32-bit
        // field, 16 bytes in.
        if (std::memcmp(b.data() + at, "avih", 4) == 0)
            headerFrames = u32(at + 8 + 16);
        if (std::memcmp(b.data() + at, "00dc", 4) == 0) {
            ++videoChunks;
            // Each video chunk must begin with the JPEG start marker ff d8; one that doesn't turns
            // the flag off for good.
            jpeg = jpeg && b[at + 8] == 0xff && b[at + 9] == 0xd8;
        }
        if (std::memcmp(b.data() + at, "01wb", 4) == 0)
            ++audioChunks;
        // RIFF chunks are padded to an even length and the size leaves the padding out: a chunk of
        // 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size % 2);
    }
}

TEST(MediaFiles, VideosHoldTheirFrames) {
    const std::pair<const char*, int> videos[] = {{"intro.avi", 48}, {"nuclear.avi", 36}};
    for (const auto& [name, frames] : videos) {
        // A failed ASSERT inside ReadAvi returns only from that function, so the checks below
        // still run. Starting from zero and false makes them fail too if nothing was read.
        uint32_t header = 0;
        int video = 0, audio = 0;
        bool jpeg = false;
        int indexed = 0;
        ReadAvi(Home + "/Media/" + name, header, video, audio, jpeg, indexed);
        EXPECT_EQ(header, static_cast<uint32_t>(frames)) << name;
        EXPECT_EQ(video, frames) << name;
        EXPECT_EQ(audio, frames) << name;
        EXPECT_TRUE(jpeg) << name;
        // Every frame has one video and one audio chunk, each with its own index entry: 96 for the
        // intro and 72 for the other.
        EXPECT_EQ(indexed, 2 * frames) << name;
    }
}

TEST(MediaFiles, ResourcesAreListed) {
    const std::string res = QX_MEDIA_RES;
    std::ifstream qrc(res + "/media.qrc");
    const std::string text((std::istreambuf_iterator<char>(qrc)), std::istreambuf_iterator<char>());
    for (int i = 0; i < CursorCount; ++i)
        EXPECT_NE(text.find(std::to_string(CursorFirstId + i) + ".png"), std::string::npos) << i;
    // The ">" ties the match to the beginning of the listed name; without it "4.bmp" would also be
    // found in "24.bmp".
    for (int id : {4, 5, 6, 18, 21, 22, 23})
        EXPECT_NE(text.find(">" + std::to_string(id) + ".bmp"), std::string::npos) << id;
    for (int id = 24; id <= 44; ++id) {
        const DibFile strip((res + "/" + std::to_string(id) + ".bmp").c_str());
        ASSERT_FALSE(strip.IsEmpty()) << id;
        // Half the height is the side of one image, so a strip 32 high has images of 16 and its
        // width must be a multiple of 16.
        EXPECT_EQ(strip.Width() % (strip.Height() / 2), 0) << id; // square images, two rows
    }
    const DibFile players((res + "/Players.bmp").c_str());
    EXPECT_EQ(players.Height(), TreePictureHeight);
    // The pictures of the strip stand in one row, so its width fixes their number.
    EXPECT_EQ(players.Width(), PlayersPictures * TreePictureWidth);
    const DibFile orgs((res + "/Orgs.bmp").c_str());
    EXPECT_EQ(orgs.Width(), OrgsPictures * TreePictureWidth);
}

} // namespace
