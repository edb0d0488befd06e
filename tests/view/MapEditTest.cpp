// The submap editor's map view, over the probe pictures: the hexes outside the sub-map's rectangle
// shaded and those inside not, the green frame on the overview, the clicks routed to the callbacks, the
// map position of a pixel and the zoom chains.
#include "MapEdit.h"

#include "Auxiliary.h"
#include "HomeFolder.h"
#include "MediaLayout.h"
#include "PictureProbe.h"
#include "ViewTestSupport.h"
#include "xmfc/Callback.h"

#include <QPainter>
#include <cmath>
#include <string>
#include <tuple>

namespace {

using namespace media;

const std::string ProbeHome = std::string(QX_MEDIA_PROBE) + "/default";
// Sheet numbers as DecodeProbe returns them. They must agree with the codes painted into the probe
// pictures.
constexpr int Features2DCode = 4;
constexpr int Terrain3DCode = 14;

using Cell = std::tuple<int, int, int>;

// Names the picture cell that a pixel came from, as sheet, column and row. A point off the image
// or in a colour that is no probe code gives -1 three times, which equals no shade cell. The mask
// removes the alpha byte before decoding.
Cell Decode(const QImage& image, QPoint at) {
    if (!image.rect().contains(at))
        return {-1, -1, -1};
    const uint32_t rgb = image.pixel(at) & 0xffffffu;
    if (!IsProbeColour(rgb))
        return {-1, -1, -1};
    const ProbeCode code = DecodeProbe(rgb);
    return {code.sheet, code.column, code.row};
}

class Counting {
public:
    void Left() { ++left; }
    void Right() { ++right; }
    void CtrlLeft() { ++ctrlLeft; }
    void ShiftLeft() { ++shiftLeft; }
    void ShiftRight() { ++shiftRight; }
    int left = 0, right = 0, ctrlLeft = 0, shiftLeft = 0, shiftRight = 0;
};

// ApplicationFirst is a base so that it is constructed before the members. Among these the order
// counts too: the home folder is set before the view exists, and the view is destroyed before the
// engine it points to.
class MapEditTest : public ::testing::Test, private viewtest::ApplicationFirst {
protected:
    void SetUp() override {
        engine.Resize(12, 10);
        engine.SizeGrids();
        view = std::make_unique<MapEdit>(&engine);
        view->resize(400, 320);
        picture::ShowAndWait(*view);
        // Blinking could change the picture between two looks at it, and grid lines would add
        // colours that are no probe codes.
        view->SetBlink(false);
        view->SetHexOutlines(false);
        view->Startup();
    }
    // What the window shows, once every paint asked for has run.
    QImage Screen() {
        view->RedrawAll();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return viewtest::ScreenOf(*view);
    }
    // HexCentreX and HexCentreY count from the map's corner, so the scroll offset is taken off to
    // get a window point.
    QPoint CentreOnScreen(int x, int y) const {
        return QPoint(view->HexCentreX(x, y) - view->ScrollPixelX(),
                      view->HexCentreY(x, y) - view->ScrollPixelY());
    }
    // The row comes from the current layout, so the expected cell follows the view mode.
    Cell Shade() const { return {Features2DCode, ShadeImpassableMark, view->Layout().features.shade}; }

    test_support::HomeFolder home{ProbeHome};
    Control engine;
    std::unique_ptr<MapEdit> view;
};

TEST_F(MapEditTest, TheHexesOutsideTheRectangleAreShadedOnTheScreen) {
    // Corner, then width and height: columns 2 to 5 and rows 2 to 4 lie inside.
    view->SetSubmapRect(2, 2, 4, 3);
    const QImage screen = Screen();
    const QSize shown = view->ClientHexCounts();
    // The loops below read 7 columns and 6 rows, whose centres must all lie in the window;
    // otherwise Decode would return -1 for them.
    ASSERT_GE(shown.width(), 7);
    ASSERT_GE(shown.height(), 6);
    int outside = 0;
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 6; ++y) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 5;
            const Cell cell = Decode(screen, CentreOnScreen(x, y));
            if (inside) {
                EXPECT_NE(cell, Shade()) << x << "," << y;
            } else {
                EXPECT_EQ(cell, Shade()) << x << "," << y;
                ++outside;
            }
        }
    }
    // Of the 7 * 6 = 42 hexes, 4 * 3 = 12 lie inside, which leaves 30.
    EXPECT_GT(outside, 20);
}

TEST_F(MapEditTest, ThreeDViewsShadeWithTheThreeDCell) {
    view->SetSubmapRect(2, 2, 4, 3);
    view->SetViewModeAt(4, 0, 0);
    const QImage screen = Screen();
    const auto at = [&](int x, int y) {
        // The sampling point in 3D is the hex centre rounded down to an even row of pixels, 37
        // becoming 36 for example, then moved by the tile offset.
        return QPoint(view->HexCentreX(x, y) - view->ScrollPixelX(),
                      (view->HexCentreY(x, y) & ~1) + view->TileOffsetY() - view->ScrollPixelY());
    };
    EXPECT_EQ(Decode(screen, at(1, 1)), (Cell{Terrain3DCode, ShadeImpassableMark, Tile3DImpassableRow}));
    EXPECT_NE(Decode(screen, at(3, 3)), (Cell{Terrain3DCode, ShadeImpassableMark, Tile3DImpassableRow}));
}

TEST_F(MapEditTest, WithoutARectangleNothingIsShadedAndNoFrameIsDrawn) {
    // A rectangle of no size means that there is none, not that every hex lies outside it.
    view->SetSubmapRect(0, 0, 0, 0);
    const QImage screen = Screen();
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_NE(Decode(screen, CentreOnScreen(x, y)), Shade()) << x << "," << y;
    QImage overview = picture::Black(240, 200);
    QPainter dc(&overview);
    view->DrawJumpMap(dc, 240, 200);
    EXPECT_EQ(picture::Count(overview, MapEdit::FrameColour), 0);
    EXPECT_TRUE(view->JumpFrame(240, 200).isNull());
}

// Left = w x / W, right = w (x + width) / W, top and bottom alike: integer arithmetic, the division last.
TEST_F(MapEditTest, TheOverviewFramesTheRectangleInGreen) {
    view->SetSubmapRect(2, 2, 6, 5);
    // With 20 pixels per hex both ways, the frame runs from 40, 40 to 160, 140. QRect counts both
    // corner points as inside, so it is 121 wide and 101 high.
    EXPECT_EQ(view->JumpFrame(240, 200),
              QRect(QPoint(240 * 2 / 12, 200 * 2 / 10), QPoint(240 * 8 / 12, 200 * 7 / 10)));
    QImage overview = picture::Black(240, 200);
    {
        QPainter dc(&overview);
        view->DrawJumpMap(dc, 240, 200);
    }
    const QRect frame = view->JumpFrame(240, 200);
    const QRect green = picture::Extent(overview, MapEdit::FrameColour);
    ASSERT_FALSE(green.isNull());
    // A pen three pixels wide lies across the frame's lines.
    EXPECT_LE(std::abs(green.left() - frame.left()), 2);
    EXPECT_LE(std::abs(green.right() - frame.right()), 2);
    EXPECT_LE(std::abs(green.top() - frame.top()), 2);
    EXPECT_LE(std::abs(green.bottom() - frame.bottom()), 2);
    // The top line must be unbroken: a run of at least 119 green pixels in the frame's first row.
    EXPECT_GE(picture::LongestRun(overview, MapEdit::FrameColour, QRect(0, frame.top(), 240, 1)),
              frame.width() - 2);
    EXPECT_EQ(picture::Count(overview, MapEdit::FrameColour, frame.adjusted(3, 3, -3, -3)), 0) << "no fill";
}

TEST_F(MapEditTest, ClicksGoToTheirCallbacksAndAMissingOneFallsBackToThePlainOne) {
    Counting counts;
    view->SetLeftCallback(new ClassCallbackk<Counting>(&counts, &Counting::Left));
    view->SetRightCallback(new ClassCallbackk<Counting>(&counts, &Counting::Right));
    view->OnLButtonDown(Qt::ControlModifier, QPoint(30, 40));
    view->OnLButtonDown(Qt::ShiftModifier, QPoint(31, 41));
    view->OnRButtonDown(Qt::ShiftModifier, QPoint(32, 42));
    // With only the plain callbacks set, the Ctrl and Shift clicks on the left both count as left,
    // and the Shift click on the right as right.
    EXPECT_EQ(counts.left, 2);
    EXPECT_EQ(counts.right, 1);
    EXPECT_EQ(view->Click(), QPoint(32, 42) + QPoint(view->ScrollPixelX(), view->ScrollPixelY()));
    // Left and right clicks share one memory: the right click became the latest and pushed the
    // left one at 31, 41 back to previous.
    EXPECT_EQ(view->PreviousClick(), QPoint(31, 41) + QPoint(view->ScrollPixelX(), view->ScrollPixelY()));
    view->SetCtrlLeftCallback(new ClassCallbackk<Counting>(&counts, &Counting::CtrlLeft));
    view->SetShiftLeftCallback(new ClassCallbackk<Counting>(&counts, &Counting::ShiftLeft));
    view->SetShiftRightCallback(new ClassCallbackk<Counting>(&counts, &Counting::ShiftRight));
    view->OnLButtonDown(Qt::ControlModifier, QPoint(30, 40));
    view->OnLButtonDown(Qt::ShiftModifier, QPoint(30, 40));
    view->OnRButtonDown(Qt::ShiftModifier, QPoint(30, 40));
    view->OnLButtonDown(Qt::NoModifier, QPoint(30, 40));
    EXPECT_EQ(counts.ctrlLeft, 1);
    EXPECT_EQ(counts.shiftLeft, 1);
    EXPECT_EQ(counts.shiftRight, 1);
    // Only the click without a modifier was added to the earlier two, since the others now have
    // callbacks of their own.
    EXPECT_EQ(counts.left, 3);
    // The click is in map pixels: scrolled on, the same window point lies further on the map.
    view->SetHorizontalRange(view->ColumnPitch(), 11);
    view->ScrollTo(3, 0);
    view->OnLButtonDown(Qt::NoModifier, QPoint(30, 40));
    EXPECT_EQ(view->Click(), QPoint(30 + 3 * view->ColumnPitch(), 40));
}

TEST_F(MapEditTest, TheMapPositionOfAPixelStaysOnTheMap) {
    double x = -1;
    double y = -1;
    // The label point of (fx, fy) lies at LabelPixelX (fx), LabelPixelY (fx, fy).
    view->PixelToMapPosition(view->LabelPixelX(3.5), view->LabelPixelY(3.5, 2.25), x, y);
    // The tolerance is one pixel, expressed in hexes, because the label point was rounded to whole
    // pixels.
    EXPECT_NEAR(x, 3.5, 1.0 / view->ColumnPitch());
    EXPECT_NEAR(y, 2.25, 1.0 / view->RowPitch());
    // 4.5 falls in column 4, an even one, where 3.5 fell in column 3. The same y must come back
    // although the pixel lies lower.
    view->PixelToMapPosition(view->LabelPixelX(4.5), view->LabelPixelY(4.5, 2.25), x, y);
    EXPECT_NEAR(y, 2.25, 1.0 / view->RowPitch()) << "an even column sits half a hex lower";
    view->PixelToMapPosition(0, 0, x, y);
    EXPECT_EQ(x, 0.0) << "left of the first column's centre";
    EXPECT_EQ(y, 0.0);
    view->PixelToMapPosition(view->MapPixelWidth() + 200, view->MapPixelHeight() + 200, x, y);
    // The result is held strictly below 12 and 10, so that cutting off the fraction gives the last
    // hex, 11, 9. A value of exactly 12 would fail OnMap.
    EXPECT_LT(x, 12.0) << "below the width: a label at the width would lie off the map";
    EXPECT_LT(y, 10.0);
    EXPECT_EQ(static_cast<int>(x), 11);
    EXPECT_EQ(static_cast<int>(y), 9);
    EXPECT_TRUE(engine.OnMap(static_cast<int>(x), static_cast<int>(y)));
}

TEST_F(MapEditTest, AZoomKeepsTheHexOfTheLastClickInTheMiddle) {
    engine.Resize(60, 40);
    engine.SizeGrids();
    // The map has grown under the view, so the view is started again for the new size.
    view->Startup();
    // The remembered click is what the zoom centres on. Hex 30, 20 is the middle of the 60 by 40
    // map, far enough from the edges for the view to scroll it to the window's centre.
    view->RememberClick(QPoint(view->HexCentreX(30, 20), view->HexCentreY(30, 20)));
    view->SetZoomLevel(3);
    EXPECT_EQ(view->ViewMode(), 3);
    // Hex sizes differ between modes, so the click is converted to the new mode's pixels and still
    // names the same hex.
    EXPECT_EQ(view->Click(), QPoint(view->HexCentreX(30, 20), view->HexCentreY(30, 20)));
    // In the middle of the window.
    const int wx = view->HexCentreX(30, 20) - view->ScrollPixelX();
    const int wy = view->HexCentreY(30, 20) - view->ScrollPixelY();
    // The view scrolls by whole columns and rows, so the hex comes near the middle but seldom
    // exactly onto it. Two columns and three rows are allowed.
    EXPECT_NEAR(wx, view->viewport()->width() / 2, 2 * view->ColumnPitch());
    EXPECT_NEAR(wy, view->viewport()->height() / 2, 3 * view->RowPitch());
}

TEST(ZoomChains, StepsStayAtTheEndsAndPassOverModesTheChainLacks) {
    // A step moves by position in the chain, not by mode number: without mode 2 in the chain, one
    // step up from 1 gives 3, and one step down from 3 gives 1.
    const auto step = [](std::span<const int> chain, int mode, int by) {
        return Geometry::ZoomStep(chain, mode, by);
    };
    EXPECT_EQ(step(Geometry::ModesWithoutMagnified, 1, +1), 3) << "2D normal zooms in to 3D zoom-out";
    EXPECT_EQ(step(Geometry::ModesWithoutMagnified, 3, +1), 4);
    EXPECT_EQ(step(Geometry::ModesWithoutMagnified, 4, +1), 4);
    EXPECT_EQ(step(Geometry::ModesWithoutMagnified, 0, -1), 0) << "2D zoom-out zooms out no further";
    EXPECT_EQ(step(Geometry::ModesWithoutMagnified, 3, -1), 1);
    // Mode 2 has no position in this chain to step from, so it is returned unchanged.
    EXPECT_EQ(step(Geometry::ModesWithoutMagnified, 2, +1), 2) << "a mode outside the chain stays";
    EXPECT_EQ(step(Geometry::AllModes, 1, +1), 2);
    EXPECT_EQ(step(Geometry::AllModes, 2, +1), 3);
    EXPECT_EQ(step(Geometry::AllModes, 0, -1), 0);
}

} // namespace
