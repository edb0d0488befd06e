// The view's switches, its reset for a new scenario, the scroll ranges that follow the mode and the
// window, and the view-mode changes around a hex.
#include "Auxiliary.h"
#include "HomeFolder.h"
#include "MediaLayout.h"
#include "PictureProbe.h"
#include "ViewTestSupport.h"

#include <QPainter>
#include <functional>
#include <string>

namespace {

using test_support::HomeFolder;

// Counts the redraws and puts the mouse cursor where a test wants it.
class SettingsView : public viewtest::TestView {
public:
    using TestView::TestView;
    // The arguments go on to TestView unchanged, so counting a pass does not replace the drawing.
    void DrawLayers(QPainter& dc, const QRect& rect) override {
        ++redraws;
        TestView::DrawLayers(dc, rect);
    }
    // The index is not checked, so a caller must stay between 0 and CursorCount - 1. An entry
    // without a value is a cursor that was not loaded.
    bool HasCursor(int index) const { return cursors[static_cast<size_t>(index)].has_value(); }
    bool TimerArmed(int id) { return Timers().IsActive(id); }
    // A running total that also takes in the drawing done by SetUp, so a test sets it to zero just
    // before the step it measures.
    int redraws = 0;
    QPoint cursorInWindow;

protected:
    // The view asks for a screen position while tests think in window pixels, hence the mapping.
    // The real mouse has no influence on the result.
    QPoint CursorPosition() const override { return viewport()->mapToGlobal(cursorInWindow); }
};

// ApplicationFirst is a base because bases are constructed before members: Qt needs its
// application object before the first widget, and the view is one.
class SettingsFixture : public ::testing::Test, private viewtest::ApplicationFirst {
protected:
    // The order matters. The map gets its size and grids before the window is shown, and the
    // scroll ranges come last because they depend on both the map's size and the viewport's.
    void SetUp() override {
        engine.Resize(60, 50);
        engine.SizeGrids();
        view->resize(400, 300);
        picture::ShowAndWait(*view);
        view->ResetScrollRanges();
    }
    // PixelToHex works in pixels of the whole map, so the scroll offset is added to the window
    // point first. The same window point therefore names another hex once the view has scrolled.
    QPoint HexUnder(QPoint inWindow) const {
        int x = 0;
        int y = 0;
        view->PixelToHex(inWindow.x() + view->ScrollPixelX(), inWindow.y() + view->ScrollPixelY(), x, y);
        return QPoint(x, y);
    }

    // Declared before the view, which holds a pointer to it. Members are destroyed in reverse
    // order, so the view goes first.
    Control engine;
    std::unique_ptr<SettingsView> view = std::make_unique<SettingsView>(&engine);
};

TEST_F(SettingsFixture, TheConstructorsDefaults) {
    EXPECT_TRUE(view->ShowsHexOutlines());
    EXPECT_FALSE(view->ShowsContours());
    EXPECT_TRUE(view->ShowsSlopes());
    EXPECT_FALSE(view->ShowsAreas());
    EXPECT_TRUE(view->ShowsBlink());
    EXPECT_FALSE(view->ShowsElevations());
    EXPECT_FALSE(view->ShowsCoordinates());
    EXPECT_FALSE(view->ShowsCombatModifiers());
    EXPECT_TRUE(view->ShowsAltLabelStyle());
    EXPECT_FALSE(view->ShowsLinkGraph());
    EXPECT_TRUE(view->ShowsNightShading());
    EXPECT_FALSE(view->ShowsWireMarks());
    EXPECT_TRUE(view->IsRedrawEnabled());
    EXPECT_EQ(view->LabelMode(), 0);
    EXPECT_EQ(view->LabelAnchor(), QPoint(1, 1));
    // A message hex of -1, -1 lies off the map and stands for no message.
    EXPECT_EQ(view->MessageHex(), QPoint(-1, -1));
    EXPECT_EQ(view->Message().Length(), 0);
    EXPECT_EQ(view->LoadedRegion(), 0);
    EXPECT_EQ(view->GroundCondition(), 0);
}

// Every cursor the mouse layer picks, 0 to 8, is in the table.
TEST_F(SettingsFixture, AllNineCursorsAreLoaded) {
    for (int index = 0; index < XCScroller::CursorCount; ++index)
        EXPECT_TRUE(view->HasCursor(index)) << index;
}

// The anchor's column is the first visible column plus one. From the even column 4, row 7 gives 8;
// from the odd column 5, row 7 stays 7, but row 0 still gives 1, so the anchor never lands in row
// 0 here.
TEST_F(SettingsFixture, TheCompassMovesToTheWindowsCornerWhenLabelsTurnOn) {
    const struct {
        int column, row;
        QPoint anchor;
    } cases[] = {{4, 7, {5, 8}}, {5, 7, {6, 7}}, {5, 0, {6, 1}}, {0, 0, {1, 1}}};
    for (const auto& c : cases) {
        // Packs both coordinates into one number for the failure text: column 4, row 7 reads 407.
        SCOPED_TRACE(c.column * 100 + c.row);
        view->ScrollTo(c.column, c.row);
        // Asserted because the expected anchor means nothing if the view did not scroll to the
        // place asked for.
        ASSERT_EQ(view->ColumnPos(), c.column);
        ASSERT_EQ(view->RowPos(), c.row);
        view->SetLabelMode(1, false);
        EXPECT_EQ(view->LabelAnchor(), c.anchor);
    }
    // Turning labels off leaves the anchor; a new scenario puts it back.
    view->ScrollTo(20, 20);
    // The window now begins at 20, 20, yet the anchor keeps the 1, 1 of the last case, since
    // switching labels off does not work it out again.
    view->SetLabelMode(0, false);
    EXPECT_EQ(view->LabelAnchor(), QPoint(1, 1));
    view->Startup();
    EXPECT_EQ(view->LabelAnchor(), QPoint(1, 1));
}

TEST_F(SettingsFixture, ClientHexCountsAndScrollRangesFollowTheWindowAndTheMode) {
    const QSize client = view->viewport()->size();
    // Whole hexes by integer division, less one. A viewport of 400 by 300 would give 400 / 26 - 1
    // = 14 columns and 300 / 30 - 1 = 9 rows, and so a last column of 46 and a last row of 41.
    EXPECT_EQ(view->ClientHexCounts(), QSize(client.width() / 26 - 1, client.height() / 30 - 1));
    EXPECT_EQ(view->LastColumn(), 60 - view->ClientHexCounts().width());
    EXPECT_EQ(view->LastRow(), 50 - view->ClientHexCounts().height());
    view->SetViewModeAt(4, 10, 10);
    // This mode takes two rows off instead of one: a height of 300 gives 300 / 43 = 6, less 2, so
    // 4 rows.
    EXPECT_EQ(view->ClientHexCounts(), QSize(client.width() / 76 - 1, client.height() / 43 - 2));
    EXPECT_EQ(view->PixelsPerColumn(), 76);
    EXPECT_EQ(view->PixelsPerRow(), 43);
    // A window narrower than two columns shows none: the whole map is the range.
    view->SetViewModeAt(1, 0, 0);
    // The ranges follow a change of the window's size.
    view->resize(40, 300);
    // Lets Qt deliver pending resize and layout events, so that the viewport's width read next is
    // the new one.
    QCoreApplication::processEvents();
    // Below 52 pixels the division by 26 yields at most 1, and taking one off leaves 0. Below 26
    // the bare formula would give -1, and the count must still be 0.
    ASSERT_LT(view->viewport()->width(), 52);
    EXPECT_EQ(view->ClientHexCounts().width(), 0);
    EXPECT_EQ(view->LastColumn(), 60);
}

TEST_F(SettingsFixture, ViewModeChangesKeepTheChosenHexInPlace) {
    view->SetViewModeAt(2, 30, 25);
    const QSize counts = view->ClientHexCounts();
    // Half the visible columns go to the left of the hex, rounded down: with 7 visible, the window
    // starts at 30 - 3 = 27.
    EXPECT_EQ(view->ColumnPos(), 30 - counts.width() / 2);
    EXPECT_EQ(view->RowPos(), 25 - counts.height() / 2);
    EXPECT_TRUE(view->IsRedrawEnabled());
    // Centring is held inside the scroll range. A hex in the first corner would need a negative
    // origin and gets 0, 0; one in the far corner gets the last column and row.
    EXPECT_EQ(view->CentreOrigin(0, 0), QPoint(0, 0));
    EXPECT_EQ(view->CentreOrigin(59, 49), QPoint(view->LastColumn(), view->LastRow()));
    // The hex under the mouse cursor stays under it through every change of mode.
    view->cursorInWindow = QPoint(150, 120);
    // Starting from mode 2, each pass compares with the hex read just before its own change, so a
    // failure points to one single step, such as 0 to 4.
    for (int mode : {1, 0, 4, 3, 1, 2}) {
        SCOPED_TRACE(mode);
        const QPoint before = HexUnder(view->cursorInWindow);
        view->SetViewModeKeepCursor(mode);
        EXPECT_EQ(view->ViewMode(), mode);
        EXPECT_EQ(HexUnder(view->cursorInWindow), before);
    }
}

// At the cursor wins over the window centre; without either the current hex comes to the middle.
TEST_F(SettingsFixture, ChangeViewPicksTheHexThatStays) {
    view->SetViewModeAt(1, 30, 25);
    view->cursorInWindow = QPoint(150, 120);
    const QPoint underCursor = HexUnder(view->cursorInWindow);
    view->ChangeView(2, true, true);
    EXPECT_EQ(HexUnder(view->cursorInWindow), underCursor);
    // The current hex is set apart from the one under the cursor, so the next change shows which
    // of them was followed. CentreOrigin is asked only after it, because the visible counts depend
    // on the new mode.
    view->SetCurrentHexQuiet(12, 9);
    view->ChangeView(1, false, false);
    EXPECT_EQ(QPoint(view->ColumnPos(), view->RowPos()), view->CentreOrigin(12, 9));
}

TEST_F(SettingsFixture, JumpToPixelCentresAndMovesTheHotSpot) {
    // These are pixels of the whole map, with no scroll offset taken off, and JumpToPixel expects
    // them that way.
    const int px = view->HexCentreX(40, 30);
    const int py = view->HexCentreY(40, 30);
    view->JumpToPixel(px, py);
    EXPECT_EQ(QPoint(view->CurrentX(), view->CurrentY()), QPoint(40, 30));
    EXPECT_EQ(QPoint(view->ColumnPos(), view->RowPos()), view->CentreOrigin(40, 30));
}

// Without the blink the outline is drawn into the buffer at once and the timer stops.
TEST_F(SettingsFixture, BlinkOffLeavesTheHotSpotDrawn) {
    view->SetCurrentHexQuiet(4, 4);
    // Calling the tick by hand avoids waiting for the clock. It brings the outline to its hidden
    // half, the state in which switching the blink off has something to draw.
    view->OnTimer(MapDraw::BlinkTimer);
    ASSERT_FALSE(view->HotSpotShown());
    // Map pixels less the scroll offset give the place in the back buffer, which covers only the
    // window.
    const QPoint centre(view->HexCentreX(4, 4) - view->ScrollPixelX(),
                        view->HexCentreY(4, 4) - view->ScrollPixelY());
    // A square of 52 pixels round the centre: for a centre at 100 it runs from 74 to 125 each way.
    const QRect box(centre - QPoint(26, 26), QSize(52, 52));
    // The colour must be absent beforehand, or the count after SetBlink(false) would prove nothing
    // about the outline.
    EXPECT_EQ(picture::Count(*view->BackBuffer(), 0xff0000, box), 0);
    ASSERT_TRUE(view->TimerArmed(MapDraw::BlinkTimer));
    view->SetBlink(false);
    EXPECT_FALSE(view->TimerArmed(MapDraw::BlinkTimer));
    EXPECT_TRUE(view->HotSpotShown());
    EXPECT_GT(picture::Count(*view->BackBuffer(), 0xff0000, box), 0);
    view->SetBlink(true);
    EXPECT_TRUE(view->TimerArmed(MapDraw::BlinkTimer));
}

// The cases run in order on one view, and each call really changes a value: contours go on and
// then off, labels likewise, and the others leave their defaults. Moving a case may turn its call
// into a repeat of the present state.
TEST_F(SettingsFixture, SwitchesRedrawAsTheirCallersAsk) {
    const struct {
        const char* name;
        std::function<void()> set;
        int redraws;
    } cases[] = {
        {"contours quiet", [&] { view->SetContours(true, false); }, 0},
        {"contours", [&] { view->SetContours(false, true); }, 1},
        {"slopes quiet", [&] { view->SetSlopes(false, false); }, 0},
        {"labels quiet", [&] { view->SetLabelMode(1, false); }, 0},
        {"labels", [&] { view->SetLabelMode(0, true); }, 1},
        {"outlines", [&] { view->SetHexOutlines(false); }, 1},
        {"areas", [&] { view->SetAreas(true); }, 1},
        {"night", [&] { view->SetNightShading(false); }, 1},
        {"message", [&] { view->SetMessage("Demolition Triggered", 3, 3); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->redraws = 0;
        c.set();
        // An exact count, so a switch that draws twice fails as well as one that does not draw.
        EXPECT_EQ(view->redraws, c.redraws);
    }
}

// The same condition again changes nothing; another reloads the terrain sheets.
TEST_F(SettingsFixture, GroundConditionReloadsItsSheetsOnlyWhenItChanges) {
    // Set before loading and kept to the end of the test, because the later changes of condition
    // read sheets too.
    HomeFolder home(std::string(QX_MEDIA_PROBE) + "/default");
    view->LoadBitmaps();
    const XCBitmap* normal = view->SheetOf(MapDraw::Terrain2D).At(media::Scale100);
    ASSERT_NE(normal, nullptr);
    view->redraws = 0;
    // The redraw flag is true here, yet an unchanged condition must neither replace the picture
    // nor draw.
    view->SetGroundCondition(0, true);
    EXPECT_EQ(view->SheetOf(MapDraw::Terrain2D).At(media::Scale100), normal);
    EXPECT_EQ(view->redraws, 0);
    view->SetGroundCondition(3, false);
    EXPECT_EQ(view->redraws, 0);
    EXPECT_EQ(view->GroundCondition(), 3);
    const XCBitmap* snow = view->SheetOf(MapDraw::Terrain2D).At(media::Scale100);
    ASSERT_NE(snow, nullptr);
    // The mask drops the alpha byte that QImage puts above the colour, leaving the value that
    // carries sheet, column and row.
    const media::ProbeCode code = media::DecodeProbe(snow->Image().pixel(19, 15) & 0xffffffu);
    EXPECT_EQ(code.sheet, 3); // the snow terrain sheet
    // Conditions 3 and 4 use the same terrain sheet, but this is still a change of condition and
    // so draws once.
    view->SetGroundCondition(4, true);
    EXPECT_EQ(view->redraws, 1);
}

// A new scenario: everything back to the corner; the sheets are reloaded only for another region.
TEST_F(SettingsFixture, StartupResetsTheViewAndReloadsSheetsForAnotherRegion) {
    HomeFolder home(std::string(QX_MEDIA_PROBE) + "/default");
    view->LoadBitmaps();
    const XCBitmap* features = view->SheetOf(MapDraw::Features2D).At(media::Scale100);
    view->SetCurrentHex(20, 20);
    view->SetMessage("Demolition Triggered", 5, 5);
    view->SetLinkGraph(true);
    view->SetRedrawEnabled(true);
    view->Startup();
    EXPECT_EQ(QPoint(view->CurrentX(), view->CurrentY()), QPoint(0, 0));
    EXPECT_EQ(QPoint(view->TargetX(), view->TargetY()), QPoint(0, 0));
    EXPECT_EQ(view->MessageHex(), QPoint(-1, -1));
    EXPECT_EQ(view->Message().Length(), 0);
    EXPECT_FALSE(view->ShowsLinkGraph());
    EXPECT_TRUE(view->IsRedrawEnabled());
    EXPECT_EQ(QPoint(view->ColumnPos(), view->RowPos()), QPoint(0, 0));
    // The same picture object is expected, not merely an equal one: the region did not change, so
    // nothing is loaded again.
    EXPECT_EQ(view->SheetOf(MapDraw::Features2D).At(media::Scale100), features);
    // The view does not notice this by itself; the next Startup compares the engine's region with
    // the loaded one.
    engine.region = RegionDesert;
    view->Startup();
    EXPECT_EQ(view->LoadedRegion(), RegionDesert);
    const XCBitmap* desert = view->SheetOf(MapDraw::Features2D).At(media::Scale100);
    ASSERT_NE(desert, nullptr);
    EXPECT_EQ(media::DecodeProbe(desert->Image().pixel(19, 15) & 0xffffffu).sheet,
              4 + media::DesertProbeOffset);
    // The loaded region is now the desert, so a further start keeps the sheets it has.
    view->Startup();
    EXPECT_EQ(view->SheetOf(MapDraw::Features2D).At(media::Scale100), desert);
}

} // namespace
