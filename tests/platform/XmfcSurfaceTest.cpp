/*
 * Checks the drawing classes by painting on small images and reading single pixels back. Sheets of
 * key colour with one dot in each cell are copied over a plain paper colour, so a pixel tells
 * whether the key, the dot or the background ended up there. Bitmaps are built from images or from
 * files, background saving and image selection are tried on their own, and the frame strip then
 * combines a sheet with a saved background. Painting is mostly ended before the pixels are read.
 */
#include "XmfcTestSupport.h"
#include "xmfc/DibFile.h"
#include "xmfc/FrameStrip.h"
#include "xmfc/Gdi.h"
#include "xmfc/MemoryBitmap.h"
#include "xmfc/XCBackingDC.h"
#include "xmfc/XCBitmap.h"
#include "xmfc/XCMemoryDC.h"

#include <gtest/gtest.h>

namespace {

constexpr QRgb Magenta = qRgb(255, 0, 255);
// Paper differs from the keys and from the dots, so finding it after a copy means that nothing was
// painted there.
constexpr QRgb Paper = qRgb(10, 20, 30);

// A sheet whose pixel (0, 0) is the key: a border of key colour around distinct coloured cells.
QImage Sheet(QRgb key, int frames, int size) {
    // The dot of frame f is at (f * size + size / 2, size / 2). With cells of 3 pixels, frame 2
    // has its dot at (7, 1) with red 102.
    QImage sheet(frames * size, size, OpaqueFormat);
    sheet.fill(key);
    for (int f = 0; f < frames; ++f)
        sheet.setPixel(f * size + size / 2, size / 2, qRgb(100 + f, 0, 0));
    return sheet;
}

QImage PaperSurface(int width, int height) {
    QImage surface(width, height, OpaqueFormat);
    surface.fill(Paper);
    return surface;
}

} // namespace

TEST(XmfcSurface, TheColourOfTheTopLeftPixelIsTransparent) {
    // Black is tried beside magenta to show that the key is read from the picture and is not a
    // fixed colour.
    for (const QRgb key : {Magenta, qRgb(0, 0, 0)}) {
        QImage picture = Sheet(key, 1, 3);
        picture.setPixel(2, 2, qRgb(254, 0, 255)); // near the key, but not the key
        const XCBitmap bitmap(picture);
        EXPECT_EQ(bitmap.TransparentColour(), key);

        QImage surface = PaperSurface(3, 3);
        QPainter dc(&surface);
        bitmap.BlitTransparent(dc, QRect(0, 0, 3, 3), QPoint(0, 0));
        dc.end();
        EXPECT_EQ(surface.pixel(0, 0), Paper);
        EXPECT_EQ(surface.pixel(2, 1), Paper);
        EXPECT_EQ(surface.pixel(1, 1), qRgb(100, 0, 0));
        // The match is exact: one level less of red is enough to make this pixel opaque.
        EXPECT_EQ(surface.pixel(2, 2), qRgb(254, 0, 255));
    }
}

TEST(XmfcSurface, AnOpaqueCopyShowsTheTransparentColourAsBlack) {
    const XCBitmap bitmap(Sheet(Magenta, 1, 3));
    QImage surface = PaperSurface(3, 3);
    QPainter dc(&surface);
    // The same key pixels that BlitTransparent skips are written here, as black and not as
    // magenta, so the paper under them is lost.
    bitmap.Blit(dc, QRect(0, 0, 3, 3), QPoint(0, 0));
    dc.end();
    EXPECT_EQ(surface.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(surface.pixel(1, 1), qRgb(100, 0, 0));
}

TEST(XmfcSurface, AStretchedTransparentCopyKeepsTheKeyTransparent) {
    const XCBitmap bitmap(Sheet(Magenta, 1, 3));
    QImage surface = PaperSurface(6, 6);
    QPainter dc(&surface);
    // Each source pixel becomes a 2 x 2 block, so the dot at (1, 1) fills (2, 2) to (3, 3). Exact
    // colours there and at the corners show that the key was not blended into its neighbours.
    bitmap.StretchTransparent(dc, QRect(0, 0, 6, 6), QRect(0, 0, 3, 3));
    dc.end();
    EXPECT_EQ(surface.pixel(0, 0), Paper);
    EXPECT_EQ(surface.pixel(2, 2), qRgb(100, 0, 0));
    EXPECT_EQ(surface.pixel(3, 3), qRgb(100, 0, 0));
    EXPECT_EQ(surface.pixel(5, 5), Paper);
}

TEST(XmfcSurface, ABitmapFileLoadsAsATransparentSheet) {
    xmfctest::EnsureApplication();
    xmfctest::BmpLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.table = {0xFF00FF, 0x00FF00};
    // Two 8-bit pixels take 2 bytes, padded to a row of 4: index 0 is magenta, index 1 is green,
    // and the last two bytes are padding.
    layout.rows = {0, 1, 0, 0};
    // A file object that has loaded nothing gives a null bitmap. The braces matter: with round
    // brackets the line would declare a function.
    const XCBitmap bitmap{DibFile()};
    EXPECT_TRUE(bitmap.IsNull());

    QTemporaryDir dir;
    const DibFile dib(xmfctest::WriteFile(dir, "sheet.bmp", xmfctest::BmpBytes(layout)).c_str());
    const XCBitmap sheet(dib);
    EXPECT_EQ(sheet.TransparentColour(), Magenta);
    EXPECT_EQ(qAlpha(sheet.Image().pixel(0, 0)), 0);
    EXPECT_EQ(sheet.Image().pixel(1, 0), qRgb(0, 255, 0));

    const MemoryBitmap loaded(xmfctest::WriteFile(dir, "panel.bmp", xmfctest::BmpBytes(layout)).c_str());
    EXPECT_EQ(loaded.Width(), 2);
    EXPECT_EQ(loaded.Height(), 1);
    QImage surface = PaperSurface(2, 1);
    QPainter dc(&surface);
    loaded.Blit(dc, QRect(0, 0, 2, 1), QPoint(0, 0));
    dc.end();
    // MemoryBitmap has no transparent colour: the magenta that XCBitmap turned transparent above
    // is copied as it is.
    EXPECT_EQ(surface.pixel(0, 0), Magenta);
    const MemoryBitmap missing(QDir(dir.path()).filePath("none.bmp").toStdString().c_str());
    EXPECT_EQ(missing.Width(), 0);
    EXPECT_EQ(missing.Height(), 0);
    EXPECT_EQ(MemoryBitmap(nullptr).Width(), 0);
}

TEST(XmfcBackingDC, PutsBackWhatItSavedAndNothingWhenItSavedNothing) {
    xmfctest::EnsureApplication();
    QImage surface = PaperSurface(4, 4);
    surface.setPixel(1, 1, Magenta);
    XCBackingDC backing(4, 4);
    QPainter dc(&surface);
    // Only the 2 x 2 area from (1, 1) to (2, 2) is saved, so the white painted at (0, 0) must
    // survive the Restore below.
    backing.Save(dc, QRect(1, 1, 2, 2));
    dc.fillRect(QRect(0, 0, 4, 4), Qt::white);
    backing.Restore(dc);
    EXPECT_EQ(surface.pixel(1, 1), Magenta);
    EXPECT_EQ(surface.pixel(2, 2), Paper);
    EXPECT_EQ(surface.pixel(0, 0), qRgb(255, 255, 255));

    QPixmap window(4, 4); // not an image: nothing can be copied from it
    QPainter onWindow(&window);
    // A Restore of this 4 x 4 area would overwrite the white at (0, 0), so white there afterwards
    // shows that the failed Save left nothing to put back.
    backing.Save(onWindow, QRect(0, 0, 4, 4));
    onWindow.end();
    backing.Restore(dc);
    dc.end();
    EXPECT_EQ(surface.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(surface.pixel(1, 1), Magenta);
}

TEST(XmfcMemoryDC, PaintsOnTheSelectedImageUntilItIsRestored) {
    QImage first = PaperSurface(2, 2);
    QImage second = PaperSurface(2, 2);
    XCMemoryDC dc(&first);
    dc.fillRect(QRect(0, 0, 1, 1), Qt::white);
    dc.Select(&second); // the first image is free again
    dc.fillRect(QRect(1, 1, 1, 1), Qt::white);
    // An image takes one painter at a time, so this one can become active only if Select() has
    // ended the painting on the first image.
    QPainter other(&first);
    EXPECT_TRUE(other.isActive());
    other.end();
    dc.RestoreBitmap();
    EXPECT_EQ(dc.Selected(), nullptr);
    EXPECT_FALSE(dc.isActive());
    EXPECT_EQ(first.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(second.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(second.pixel(0, 0), Paper);
}

// Frames are 3 x 3 cells with one red dot each (red 100 + frame); the strip plays them over paper.
class XmfcFrameStrip : public ::testing::Test {
protected:
    // The red level of the dot now at the destination, or -1 when the paper shows.
    int Shown() {
        // The centre of dest is (5, 5), where the dot at (1, 1) of a cell drawn at (4, 4) lands.
        // Red 102 gives frame 2.
        const QRgb pixel = surface.pixel(dest.center());
        return pixel == Paper ? -1 : qRed(pixel) - 100;
    }

    // Records, after each step, the frame on the surface and whether Step() says there is more to
    // come.
    std::vector<std::pair<int, bool>> Play(int lastFrame, int loopFrame, int steps) {
        QPainter dc(&surface);
        strip.Start(dc, dest, &sheet, QPoint(0, 0), lastFrame, loopFrame);
        std::vector<std::pair<int, bool>> seen;
        for (int i = 0; i < steps; ++i) {
            const bool more = strip.Step(dc);
            seen.emplace_back(Shown(), more);
        }
        return seen;
    }

    XCBitmap sheet{Sheet(Magenta, 4, 3)};
    QImage surface = PaperSurface(10, 10);
    QRect dest{4, 4, 3, 3};
    FrameStrip strip{3, 3};
};

// The last frame is an exclusive bound: with 3, frames 0 to 2 are drawn and the sheet's fourth is
// not. The step after them puts the background back and returns false, and further steps change
// nothing.
TEST_F(XmfcFrameStrip, WithoutALoopItDrawsEachFrameThenErasesTheLast) {
    const std::vector<std::pair<int, bool>> expected = {
        {0, true}, {1, true}, {2, true}, {-1, false}, {-1, false}};
    EXPECT_EQ(Play(3, -1, 5), expected);
}

// After frame 2 the strip goes back to the loop frame 1, not to 0, so the first frame is seen
// once.
TEST_F(XmfcFrameStrip, WithALoopFrameItNeverEnds) {
    const std::vector<std::pair<int, bool>> expected = {{0, true}, {1, true}, {2, true},
                                                        {1, true}, {2, true}, {1, true}};
    EXPECT_EQ(Play(3, 1, 6), expected);
}

TEST_F(XmfcFrameStrip, TheBackgroundComesBackWhereItWasTakenUnderAMovedOrigin) {
    surface.setPixel(5, 5, qRgb(1, 2, 3)); // under the animation, not the key: it is covered, then restored
    QPainter dc(&surface);
    dc.translate(-2, -2); // the view draws in map pixels with its origin moved
    // With the origin moved by -2, (6, 6) is surface pixel (4, 4) and the dot falls on (5, 5). A
    // last frame of 1 means one step that draws and one that erases.
    strip.Start(dc, QRect(6, 6, 3, 3), &sheet, QPoint(0, 0), 1, -1);
    EXPECT_TRUE(strip.Step(dc));
    dc.end();
    EXPECT_EQ(surface.pixel(5, 5), qRgb(100, 0, 0));
    // A painter that begins again has lost its translation, so it is set once more. The strip has
    // to keep the saved background from one painter to the next.
    dc.begin(&surface);
    dc.translate(-2, -2);
    EXPECT_FALSE(strip.Step(dc));
    dc.end();
    EXPECT_EQ(surface.pixel(5, 5), qRgb(1, 2, 3));
    // If the offset were applied twice, the saved centre pixel would be put back here.
    EXPECT_EQ(surface.pixel(3, 3), Paper);
}
