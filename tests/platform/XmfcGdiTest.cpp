/*
 * Checks the drawing helpers by the numbers and fonts they return and by single pixels read back
 * from small images. The drawing tests open a QPainter on an image, draw, end the painter and then
 * compare pixels, some of them outside the target rectangle. The others compare a function's
 * answer directly, also for zero, unknown or very large input.
 */
#include "XmfcTestSupport.h"
#include "xmfc/DibFile.h"
#include "xmfc/Gdi.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>
#include <sstream>

TEST(XmfcGdi, DibColourCountKnowsOnlyTheDepthsThatAreRead) {
    const std::pair<int, int> cases[] = {{1, 2},   {4, 16},  {8, 256}, {24, 0},
                                         {16, -1}, {32, -1}, {0, -1},  {2, -1}};
    for (const auto& [bits, count] : cases)
        EXPECT_EQ(DibColourCount(bits), count) << bits;
}

TEST(XmfcGdi, ScaleCallbacksNeverDivideByZero) {
    EXPECT_EQ(FullScale(0, 0, 0), 100);
    // The first number is a percentage of the third: 1 * 100 / 4 = 25. When the third is 0 the
    // second replaces it, 3 * 100 / 4 = 75, and when both are 0 the answer is 100.
    EXPECT_EQ(RatioScale(1, 2, 4), 25);
    EXPECT_EQ(RatioScale(3, 4, 0), 75);
    EXPECT_EQ(RatioScale(7, 0, 0), 100);
    // The product 200,000,000,000 is formed in 64 bits and only then cut to int, giving
    // -1863462912; multiplying in int would overflow.
    EXPECT_EQ(RatioScale(2000000000, 1, 0), static_cast<int>(int64_t{2000000000} * 100));
}

TEST(XmfcGdi, FacesNamedByTheDataMapToInstalledFaces) {
    xmfctest::EnsureApplication();
    for (const char* face : {"Arial", "MS Sans Serif", "Times New Roman", "Small Font"}) {
        const QString installed = FontFace(face);
        EXPECT_TRUE(QFontDatabase::hasFamily(installed)) << face << " became " << installed.toStdString();
    }
    // A single fallback face for every name would pass the loop above, so two names must also give
    // different faces.
    EXPECT_NE(FontFace("Times New Roman"), FontFace("Arial"));

    const auto bold = NewFont("Arial", 20, 0, 0, 0, 700, 0, true, false, false, 0, 0, 0, 0);
    EXPECT_EQ(bold->family(), FontFace("Arial"));
    EXPECT_EQ(bold->weight(), QFont::Bold);
    EXPECT_TRUE(bold->italic());
    EXPECT_EQ(bold->pixelSize(), 18); // a cell height of 20 holds characters of 18
    EXPECT_EQ(NewFont("Arial", -14, 0, 0, 0, 0, 0, false, false, false, 0, 0, 0, 0)->pixelSize(), 14);
}

TEST(XmfcGdi, BlitRectCombinesPixelsByRasterOperation) {
    QImage target(2, 1, OpaqueFormat);
    QImage source(2, 1, OpaqueFormat);
    source.setPixel(0, 0, qRgb(0xF0, 0x0F, 0xFF));
    source.setPixel(1, 0, qRgb(0x00, 0x00, 0x00));
    // In the red channel, F0 with 3C gives 30 by AND, FC by OR and CC by XOR.
    const struct {
        RasterOp op;
        QRgb expected;
    } cases[] = {{SRCCOPY, qRgb(0xF0, 0x0F, 0xFF)},
                 {SRCAND, qRgb(0x30, 0x0C, 0x55)},
                 {SRCPAINT, qRgb(0xFC, 0x3F, 0xFF)},
                 {SRCINVERT, qRgb(0xCC, 0x33, 0xAA)}};
    for (const auto& c : cases) {
        target.fill(qRgb(0x3C, 0x3C, 0x55));
        QPainter dc(&target);
        BlitRect(dc, QRect(0, 0, 1, 1), source, QPoint(0, 0), c.op);
        dc.end();
        EXPECT_EQ(target.pixel(0, 0), c.expected) << c.op;
        EXPECT_EQ(target.pixel(1, 0), qRgb(0x3C, 0x3C, 0x55)) << c.op;
    }
}

TEST(XmfcGdi, BlitRectWithinOneSurfaceMovesItsPicture) {
    QImage buffer(4, 1, OpaqueFormat);
    for (int x = 0; x < 4; ++x)
        buffer.setPixel(x, 0, qRgb(x, x, x));
    QPainter dc(&buffer);
    // Source and target overlap: copying in place from left to right would spread pixel 0 over the
    // whole row. The expected 0, 1, 2 need the source as it was before the blit.
    BlitRect(dc, QRect(1, 0, 3, 1), buffer, QPoint(0, 0), SRCCOPY); // the picture moves one pixel right
    dc.end();
    EXPECT_EQ(buffer.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(buffer.pixel(2, 0), qRgb(1, 1, 1));
    EXPECT_EQ(buffer.pixel(3, 0), qRgb(2, 2, 2));
}

TEST(XmfcGdi, DibsAreDrawnFromTheirTopLeftOrigin) {
    xmfctest::BmpLayout layout;
    layout.width = 2;
    layout.height = 2;
    layout.table = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    layout.rows = {2, 3, 0, 0, /* top: */ 1, 0, 0, 0};
    const std::vector<uint8_t> bytes = xmfctest::BmpBytes(layout);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    DibFile dib;
    ASSERT_TRUE(dib.Read(in));

    QImage target(4, 4, OpaqueFormat);
    target.fill(Qt::white);
    QPainter dc(&target);
    DrawDib(dc, QRect(1, 1, 1, 2), QPoint(0, 0), dib);
    // Source (1, 1) counts from the top left, so it is the blue bottom right pixel, spread here
    // over 2 x 2; counted from the bottom it would be black.
    StretchDib(dc, QRect(2, 0, 2, 2), QRect(1, 1, 1, 1), dib, SRCCOPY);
    dc.end();
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(1, 2), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(3, 0), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(XmfcGdi, IsReadOnlyHoldsForPathsThatCannotBeWritten) {
    QTemporaryDir dir;
    EXPECT_FALSE(IsReadOnly(dir.path().toLocal8Bit().constData()));
    // A path where nothing exists also counts as read-only, so true does not prove that there is a
    // file.
    EXPECT_TRUE(IsReadOnly(QDir(dir.path()).filePath("missing").toLocal8Bit().constData()));
}
