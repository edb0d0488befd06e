/*
 * Turns BmpLayout descriptions into bitmap bytes, reads them with DibFile and checks what comes
 * out. The bytes reach DibFile through a string stream and Read, or through a temporary file and
 * the constructor. CreateDdbFromDib then makes a QImage, whose pixels show whether row order,
 * padding and colour table were understood. Input that must be refused shows as false from Read or
 * as an empty picture from the constructor.
 */
#include "XmfcTestSupport.h"
#include "xmfc/DibFile.h"
#include "xmfc/Gdi.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using xmfctest::BmpBytes;
using xmfctest::BmpLayout;

namespace {

DibFile ReadDib(const BmpLayout& layout, bool* ok = nullptr) {
    const std::vector<uint8_t> bytes = BmpBytes(layout);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    DibFile dib;
    const bool read = dib.Read(in);
    if (ok)
        *ok = read;
    return dib;
}

// A 3 x 2 picture of 8 bits: stored bottom row first, rows padded to 4 bytes.
BmpLayout SmallPicture() {
    BmpLayout layout;
    layout.width = 3;
    layout.height = 2;
    layout.table = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // The bytes are indices into the table: the bottom row is red, green, blue and the top row
    // blue, green, red. As the rows differ, a picture left upside down is noticed.
    layout.rows = {1, 2, 3, 0, /* top row: */ 3, 2, 1, 0};
    return layout;
}

} // namespace

TEST(XmfcDibFile, ReadsAnEightBitFileAndTurnsItRightSideUp) {
    xmfctest::EnsureApplication();
    bool ok = false;
    const DibFile dib = ReadDib(SmallPicture(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(dib.ColourCount(), 256);
    EXPECT_EQ(dib.RowSize(), 4);

    const QImage image = CreateDdbFromDib(dib);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0));
}

TEST(XmfcDibFile, ReadsOneFourAndTwentyFourBitFiles) {
    xmfctest::EnsureApplication();
    BmpLayout mono;
    mono.width = 10;
    mono.height = 1;
    mono.bitCount = 1;
    mono.colours = 2;
    mono.table = {0x000000, 0xFFFFFF};
    mono.rows = {0xA0, 0x40}; // 1 0 1 0 0 0 0 0 | 0 1
    const QImage monoImage = CreateDdbFromDib(ReadDib(mono));
    EXPECT_EQ(monoImage.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(monoImage.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(monoImage.pixel(2, 0), qRgb(255, 255, 255));
    // Pixel 9 is the second-highest bit of the second byte, 0x40, so reading has to go on past the
    // first eight pixels.
    EXPECT_EQ(monoImage.pixel(9, 0), qRgb(255, 255, 255));

    BmpLayout nibbles;
    nibbles.width = 3;
    nibbles.height = 1;
    nibbles.bitCount = 4;
    nibbles.colours = 16;
    nibbles.table = {0x000000, 0x112233, 0x445566};
    nibbles.rows = {0x12, 0xF0}; // 1 2 15; entry 15 was never written: grey 15
    const QImage nibbleImage = CreateDdbFromDib(ReadDib(nibbles));
    EXPECT_EQ(nibbleImage.pixel(0, 0), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(nibbleImage.pixel(1, 0), qRgb(0x44, 0x55, 0x66));
    EXPECT_EQ(nibbleImage.pixel(2, 0), qRgb(15, 15, 15));

    BmpLayout rgb;
    rgb.width = 2;
    rgb.height = 1;
    rgb.bitCount = 24;
    rgb.colours = 0;
    rgb.rows = {0x30, 0x20, 0x10, 0x03, 0x02, 0x01}; // blue, green, red per pixel
    const DibFile rgbDib = ReadDib(rgb);
    EXPECT_EQ(rgbDib.ColourCount(), 0);
    const QImage rgbImage = CreateDdbFromDib(rgbDib);
    EXPECT_EQ(rgbImage.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(rgbImage.pixel(1, 0), qRgb(0x01, 0x02, 0x03));
}

TEST(XmfcDibFile, ColourCountFollowsTheDepthAndTheColoursUsed) {
    struct Case {
        uint16_t bits;
        uint32_t clrUsed;
        uint32_t written;
        int expected;
    };
    // Zero colours used means the full table of the depth, 300 is cut to the 256 that 8 bits can
    // address, and 16 is taken as it is. With 24 bits the count stays 0 even where the header
    // names 5 colours.
    const Case cases[] = {{8, 0, 256, 256}, {8, 300, 256, 256}, {8, 16, 16, 16}, {4, 0, 16, 16},
                          {1, 0, 2, 2},     {24, 0, 0, 0},      {24, 5, 5, 0}};
    for (const Case& c : cases) {
        BmpLayout layout;
        layout.bitCount = c.bits;
        layout.clrUsed = c.clrUsed;
        layout.colours = c.written;
        layout.extraGap = c.bits == 24 ? 4 * c.written : 0; // a 24-bit file's table is skipped as a gap
        if (c.bits == 24)
            layout.colours = 0;
        bool ok = false;
        const DibFile dib = ReadDib(layout, &ok);
        EXPECT_TRUE(ok) << c.bits << " bits, " << c.clrUsed << " used";
        EXPECT_EQ(dib.ColourCount(), c.expected) << c.bits << " bits, " << c.clrUsed << " used";
    }
}

TEST(XmfcDibFile, SkipsExtraBytesBeforeThePixelRowsAndLongerHeaders) {
    xmfctest::EnsureApplication();
    BmpLayout gap = SmallPicture();
    // Ten bytes now lie between table and rows, so the rows must be found by the offset in the
    // file header, not by the table's end.
    gap.extraGap = 10;
    EXPECT_EQ(CreateDdbFromDib(ReadDib(gap)).pixel(1, 1), qRgb(0, 255, 0));

    BmpLayout longer = SmallPicture();
    // The table starts where the header's own stated length ends, not after a fixed 40 bytes.
    longer.headerSize = 124;
    EXPECT_EQ(CreateDdbFromDib(ReadDib(longer)).pixel(1, 1), qRgb(0, 255, 0));
}

TEST(XmfcDibFile, RefusesWhatItCannotReadAndKeepsItsPicture) {
    struct Case {
        const char* what;
        BmpLayout layout;
    };
    std::vector<Case> cases;
    // Every case starts from the readable SmallPicture, so a refusal comes from what spoil
    // changed.
    auto add = [&cases](const char* what, auto spoil) {
        BmpLayout layout = SmallPicture();
        spoil(layout);
        cases.push_back({what, layout});
    };
    add("not BM", [](BmpLayout& s) { s.magic = "MB"; });
    add("compressed", [](BmpLayout& s) { s.compression = 1; });
    add("two planes", [](BmpLayout& s) { s.planes = 2; });
    add("16 bits", [](BmpLayout& s) { s.bitCount = 16, s.colours = 0; });
    add("32 bits", [](BmpLayout& s) { s.bitCount = 32, s.colours = 0; });
    add("2 bits", [](BmpLayout& s) { s.bitCount = 2; });
    add("negative height", [](BmpLayout& s) { s.height = -2; });
    add("zero height", [](BmpLayout& s) { s.height = 0; });
    add("zero width", [](BmpLayout& s) { s.width = 0; });
    add("negative width", [](BmpLayout& s) { s.width = -3, s.rowBytesOverride = 8; });
    // Rows of 90000 bytes times 30000 make 2,700,000,000 bytes, more than a 32-bit int holds,
    // though only 16 are written.
    add("absurd size", [](BmpLayout& s) {
        s.width = 30000, s.height = 30000, s.bitCount = 24, s.colours = 0, s.rowBytesOverride = 16;
    });
    // Rounding this width up to a multiple of 4 already passes the largest 32-bit int.
    add("absurd width", [](BmpLayout& s) { s.width = 0x7FFFFFFF, s.height = 1, s.rowBytesOverride = 16; });
    add("short header", [](BmpLayout& s) { s.headerSize = 12; });
    // Two rows of 4 bytes are needed, so 5 bytes end inside the second row.
    add("truncated rows", [](BmpLayout& s) { s.rowBytesOverride = 5; });
    add("truncated table", [](BmpLayout& s) { s.colours = 10, s.rowBytesOverride = 0; });

    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = BmpBytes(c.layout);
        // A good picture is loaded first so that the failing Read has something to lose; the size
        // must still be 3 x 2 afterwards.
        DibFile dib = ReadDib(SmallPicture());
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        EXPECT_FALSE(dib.Read(in)) << c.what;
        EXPECT_EQ(dib.Width(), 3) << c.what;
        EXPECT_EQ(dib.Height(), 2) << c.what;
        EXPECT_FALSE(dib.IsEmpty()) << c.what;
    }
}

// One bit a pixel keeps the file small while the picture, at 4 bytes a pixel, would be huge.
TEST(XmfcDibFile, APictureOfTooManyPixelsIsRefusedHoweverSmallItsFile) {
    xmfctest::EnsureApplication();
    QTemporaryDir dir;
    // At 4 bytes a pixel, 8192 x 8192 makes 268,435,456 bytes and is still accepted; one more
    // pixel a side is refused.
    for (const int side : {8192, 8193}) {
        BmpLayout layout;
        layout.width = side;
        layout.height = side;
        layout.bitCount = 1;
        layout.colours = 2;
        layout.rowBytesOverride = 0; // the header only: the pixel rows are a hole in the file
        const std::string path = xmfctest::WriteFile(dir, "wide.bmp", BmpBytes(layout));
        // A row of 8193 bits takes 1025 bytes, padded to 1028, so the hole is long enough for both
        // sides. If it were shorter, the file could be refused as truncated and the pixel limit
        // would go untested.
        std::filesystem::resize_file(path, std::filesystem::file_size(path) + uint64_t{1028} * side);
        const DibFile dib(path.c_str());
        EXPECT_EQ(dib.IsEmpty(), side > 8192) << side;
    }
}

TEST(XmfcDibFile, AFileThatCannotBeReadGivesAnEmptyPicture) {
    xmfctest::EnsureApplication();
    QTemporaryDir dir;
    BmpLayout bad = SmallPicture();
    bad.bitCount = 32;
    const DibFile spoilt(xmfctest::WriteFile(dir, "bad.bmp", BmpBytes(bad)).c_str());
    EXPECT_TRUE(spoilt.IsEmpty());
    // The constructor returns no result, so callers have to ask IsEmpty; converting an empty
    // picture gives a null image.
    EXPECT_TRUE(CreateDdbFromDib(spoilt).isNull());
    const DibFile missing(QDir(dir.path()).filePath("missing.bmp").toStdString().c_str());
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_TRUE(DibFile(nullptr).IsEmpty());
    const DibFile good(xmfctest::WriteFile(dir, "good.bmp", BmpBytes(SmallPicture())).c_str());
    EXPECT_FALSE(good.IsEmpty());
}
