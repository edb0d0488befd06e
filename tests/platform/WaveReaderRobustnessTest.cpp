// Wave files spoilt in every way a damaged or hostile file may be: opening either fails with an error
// code or gives a format and a data size that reading then walks to its end without running past it; the
// reader opens a good file afterwards.
#include "MediaMutations.h"
#include "XmfcTestSupport.h"
#include "xmfc/WaveReader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using xmfctest::WaveBytes;
using xmfctest::WaveLayout;

namespace {

// Offsets of the numbers of a file with the format chunk first: RIFF size, fmt size, tag, channels, rate,
// bytes a second, block, bits, data size; with a junk chunk first they move on by 12, which the random
// flips reach.
const std::vector<int> HeaderFields = {4, 16, 20, 22, 24, 28, 32, 34, 40};

std::vector<std::vector<uint8_t>> ValidFiles() {
    WaveLayout plain;
    WaveLayout stereo;
    stereo.channels = 2;
    stereo.bits = 16;
    stereo.junkFirst = true;
    WaveLayout extra;
    extra.formatTag = 2;
    extra.fmtSize = 22;
    extra.fmtTail = {4, 0, 9, 8, 7, 6};
    return {WaveBytes(plain), WaveBytes(stereo), WaveBytes(extra)};
}

// Reads the data in pieces until it ends or fails; each piece stays within what was asked and what the
// data chunk had left.
void ReadToTheEnd(WaveReader& reader, const std::string& what) {
    uint8_t buffer[40];
    for (int guard = 0; guard < 100000; ++guard) {
        const uint32_t before = reader.DataLeft();
        uint32_t read = 0;
        const int error = reader.Read(sizeof buffer, buffer, &read);
        ASSERT_LE(read, sizeof buffer) << what;
        ASSERT_LE(read, before) << what;
        if (error != 0 || read == 0)
            return;
    }
    FAIL() << what << ": reading never ends";
}

} // namespace

TEST(WaveReaderRobustness, SpoiltFilesFailToOpenOrReadToTheirEndAndTheReaderStaysUsable) {
    xmfctest::EnsureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<std::vector<uint8_t>> valid = ValidFiles();
    const std::string good = xmfctest::WriteFile(dir, "good.wav", valid.front());
    test_support::ByteMutator mutator(1215);
    const int iterations = test_support::RobustnessIterations(500);
    WaveReader reader;
    for (int i = 0; i < iterations; ++i) {
        const std::vector<uint8_t>& source =
            valid[static_cast<size_t>(mutator.Below(static_cast<int>(valid.size())))];
        const std::string path = xmfctest::WriteFile(dir, "spoilt.wav", mutator.Spoil(source, HeaderFields));
        const std::string what = "spoilt file " + std::to_string(i);
        if (reader.Open(path.c_str()) == 0)
            ReadToTheEnd(reader, what);
        else
            EXPECT_EQ(reader.DataLeft(), 0u) << what;
        ASSERT_EQ(reader.Open(good.c_str()), 0) << what;
        EXPECT_EQ(reader.Format().channels, 1) << what;
        ReadToTheEnd(reader, what);
        if (::testing::Test::HasFailure())
            return;
    }
}
