/*
 * Writes small WAV images to a temporary folder and checks what WaveReader reports for them. A
 * test adjusts a WaveLayout, WaveBytes turns it into bytes, and the fixture's Open saves them and
 * opens the result. Sound images are then checked for format, remaining byte count and sample
 * data. Spoiled ones are checked for the exact error code, so a change in the order of the
 * reader's checks can show up here.
 */
#include "XmfcTestSupport.h"
#include "xmfc/WaveReader.h"

#include <gtest/gtest.h>

using xmfctest::WaveBytes;
using xmfctest::WaveLayout;

namespace {

class XmfcWaveReader : public ::testing::Test {
protected:
    void SetUp() override { xmfctest::EnsureApplication(); }

    // Returns the reader's own code, where 0 is success, so tests can compare it directly with the
    // Wave error constants.
    int Open(const WaveLayout& layout) { return reader.Open(Write(WaveBytes(layout)).c_str()); }
    std::string Write(const std::vector<uint8_t>& bytes) {
        return xmfctest::WriteFile(dir, "sound.wav", bytes);
    }

    // Declared before the reader, so the reader is destroyed first and the folder is removed after
    // it.
    QTemporaryDir dir;
    WaveReader reader;
};

} // namespace

TEST_F(XmfcWaveReader, ReadsTheFormatAndTheSamplesInPieces) {
    WaveLayout layout;
    layout.channels = 2;
    layout.bits = 16;
    layout.rate = 22050;
    layout.junkFirst = true;
    ASSERT_EQ(Open(layout), 0);
    EXPECT_EQ(reader.Format().channels, 2);
    EXPECT_EQ(reader.Format().samplesPerSec, 22050u);
    // Two channels of 16 bits make 2 * 16 / 8 = 4 bytes per sample frame.
    EXPECT_EQ(reader.Format().blockAlign, 4);
    EXPECT_EQ(reader.Format().bitsPerSample, 16);
    EXPECT_EQ(reader.DataLeft(), 100u);

    uint8_t buffer[64];
    uint32_t read = 0;
    EXPECT_EQ(reader.Read(64, buffer, &read), 0);
    EXPECT_EQ(read, 64u);
    // The sample bytes count up from 0, so byte 63 holds 63 and the next read must begin with 64.
    EXPECT_EQ(buffer[63], 63);
    EXPECT_EQ(reader.Read(64, buffer, &read), 0);
    // Only 100 - 64 = 36 bytes remain. A short read at the end still returns 0, and so does the
    // empty read after it; callers must look at the count.
    EXPECT_EQ(read, 36u);
    EXPECT_EQ(buffer[0], 64);
    EXPECT_EQ(reader.Read(64, buffer, &read), 0);
    EXPECT_EQ(read, 0u);
}

TEST_F(XmfcWaveReader, ReadsTheExtraBytesOfOtherFormats) {
    WaveLayout layout;
    layout.formatTag = 2;
    layout.fmtSize = 22;
    // The first two bytes are a little-endian count of 4, and only the four bytes after it belong
    // in extra. The size 22 is 16 fixed bytes + 2 for the count + 4.
    layout.fmtTail = {4, 0, 9, 8, 7, 6};
    ASSERT_EQ(Open(layout), 0);
    EXPECT_EQ(reader.Format().extra, (std::vector<uint8_t>{9, 8, 7, 6}));
}

TEST_F(XmfcWaveReader, EachFaultHasItsErrorCode) {
    struct Case {
        const char* what;
        WaveLayout layout;
        int code;
    };
    std::vector<Case> cases;
    // Every case starts from a fresh default layout, so the code returned can only come from the
    // one change spoil makes.
    auto add = [&cases](const char* what, int code, auto spoil) {
        WaveLayout layout;
        spoil(layout);
        cases.push_back({what, layout, code});
    };
    add("another RIFF form", WaveNotUsable, [](WaveLayout& s) { s.form = "AVI "; });
    add("not RIFF", WaveNotUsable, [](WaveLayout& s) { s.riff = "RIFX"; });
    add("short format chunk", WaveNotUsable, [](WaveLayout& s) { s.fmtSize = 14; });
    add("no format chunk", WaveChunkMissing, [](WaveLayout& s) { s.withFmt = false; });
    add("no data chunk", WaveChunkMissing, [](WaveLayout& s) { s.withData = false; });
    // The count says 200, but a chunk of 20 bytes has only 20 - 16 - 2 = 2 left after it.
    add("extra count past the chunk", WaveNotUsable, [](WaveLayout& s) {
        s.formatTag = 2, s.fmtSize = 20, s.fmtTail = {200, 0};
    });
    add("no extra count", WaveCannotRead, [](WaveLayout& s) { s.formatTag = 2; });
    // One reader opens all the cases in turn, so a failed Open must leave it fit for the next.
    for (const Case& c : cases)
        EXPECT_EQ(Open(c.layout), c.code) << c.what;

    EXPECT_EQ(reader.Open(QDir(dir.path()).filePath("missing.wav").toStdString().c_str()), WaveCannotOpen);
    EXPECT_EQ(reader.Open(nullptr), WaveCannotOpen);
    const std::vector<uint8_t> text = {'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '\n'};
    EXPECT_EQ(reader.Open(Write(text).c_str()), WaveNotUsable);
    EXPECT_EQ(reader.Open(Write({'R', 'I', 'F', 'F'}).c_str()), WaveNotUsable);

    // The format chunk claims more bytes than the file holds.
    std::vector<uint8_t> cut = WaveBytes(WaveLayout());
    // Keeps the 12-byte RIFF header, the 8-byte chunk header and 10 bytes of the format, so the
    // file ends inside the format chunk.
    cut.resize(12 + 8 + 10);
    EXPECT_EQ(reader.Open(Write(cut).c_str()), WaveCannotRead);
}

TEST_F(XmfcWaveReader, ADataChunkLongerThanTheFileEndsInAnError) {
    WaveLayout layout;
    layout.dataSizeClaim = 1000;
    ASSERT_EQ(Open(layout), 0);
    EXPECT_EQ(reader.DataLeft(), 1000u);
    std::vector<uint8_t> buffer(1000);
    // Starts at a value no read here yields, so a count left unwritten would be noticed.
    uint32_t read = 99;
    EXPECT_EQ(reader.Read(50, buffer.data(), &read), 0);
    EXPECT_EQ(read, 50u);
    // The claim still allows 950 bytes, but the file runs out first. The count must then be 0, not
    // the number of bytes found.
    EXPECT_EQ(reader.Read(1000, buffer.data(), &read), WaveTruncated);
    EXPECT_EQ(read, 0u);
}

TEST_F(XmfcWaveReader, HugeChunkSizesDoNotLeadPastTheFile) {
    WaveLayout layout;
    layout.junkFirst = true;
    std::vector<uint8_t> bytes = WaveBytes(layout);
    bytes[4] = bytes[5] = bytes[6] = bytes[7] = 0xFF;     // the RIFF chunk claims 4 GB
    // The junk chunk begins after the 12-byte RIFF header, so its size field is at 12 + 4 = 16.
    // Skipping that far leaves no "fmt " to find.
    bytes[16] = bytes[17] = bytes[18] = bytes[19] = 0xFF; // so does the junk chunk before "fmt "
    EXPECT_EQ(reader.Open(Write(bytes).c_str()), WaveChunkMissing);
}
