/*
 * Checks the drawn tool bar by the grey levels it paints and the commands it runs. The strip gives
 * each button its own level in two rows, so one pixel from the middle of an item tells both which
 * picture was used and from which row. The fixture fills the bar from a list of command ids in
 * which 0 is a separator, and a router records the commands that run. Mouse events are sent
 * straight to the bar. A last test covers the picking of a strip for another kind of bar.
 */
#include "CommandRouter.h"
#include "XmfcTestSupport.h"
#include "xmfc/FlowToolBar.h"
#include "xmfc/XCDrawnToolBar.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// A strip of 8 buttons of 40 x 30 pixels: button i is grey level 10 + i on top and 100 + i below.
QImage Strip(int buttons = 8, int width = 40, int height = 30) {
    QImage strip(buttons * width, 2 * height, QImage::Format_RGB32);
    for (int i = 0; i < buttons; ++i) {
        for (int row = 0; row < 2; ++row) {
            // Button 3 is level 13 in the top row, the normal look, and 103 in the bottom row,
            // used while it is checked or pressed.
            const int level = (row == 0 ? 10 : 100) + i;
            for (int y = row * height; y < (row + 1) * height; ++y)
                for (int x = i * width; x < (i + 1) * width; ++x)
                    strip.setPixel(x, y, qRgb(level, level, level));
        }
    }
    return strip;
}

class XmfcToolBar : public ::testing::Test, xmfctest::WithApplication {
protected:
    void SetUp() override {
        window.resize(800, 200);
        for (int id : ids) {
            // A separator has no command to run. The handler takes id by value because the loop
            // variable is gone when a click calls it.
            if (id != 0)
                router.Add(id, [this, id] { ran.push_back(id); });
        }
        // A fatal failure in SetUp() keeps the test body from running on a bar without buttons.
        ASSERT_TRUE(bar.SetButtons(ids, 10));
        window.show();
    }

    // The grey level the bar shows in the middle of an item.
    int Shown(int index) { return qRed(bar.grab().toImage().pixel(bar.ItemRect(index).center())); }

    // Without a release point the button is let go where it was pressed. A null QPoint is (0, 0),
    // so a release at exactly that pixel cannot be asked for.
    void Click(int index, QPoint release = {}) {
        const QPointF at = bar.ItemRect(index).center();
        const QPointF up = release.isNull() ? at : QPointF(release);
        QMouseEvent press(QEvent::MouseButtonPress, at, bar.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent let(QEvent::MouseButtonRelease, up, bar.mapToGlobal(up), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &press);
        QCoreApplication::sendEvent(&bar, &let);
    }

    // Item indices count the separators but pictures do not: item 3 uses picture 2, and item 9
    // uses picture 7. The eight ids other than 0 match the eight pictures of the strip.
    const int ids[10] = {301, 302, 0, 303, 304, 305, 0, 306, 307, 308};
    // The window is declared before the bar, its child, so the bar is destroyed first and takes
    // itself off the window. In the other order the window would delete a member it does not own.
    QWidget window;
    qx::CommandRouter router{&window};
    XCDrawnToolBar bar{Strip(), nullptr, &window};
    std::vector<int> ran;
};

} // namespace

TEST_F(XmfcToolBar, TheButtonSizeComesFromTheStrip) {
    EXPECT_EQ(bar.ButtonWidth(), 40); // 320 pixels shared by the 8 buttons among 10 entries
    EXPECT_EQ(bar.ButtonHeight(), 30);
    EXPECT_EQ(bar.ButtonCount(), 10);
    EXPECT_TRUE(bar.IsSeparator(2));
    // Two buttons of 40 and a separator of 8, its width until it is set, put this item at x = 88.
    EXPECT_EQ(bar.ItemRect(3), QRect(2 * 40 + 8, 0, 40, 30));
    EXPECT_EQ(Shown(0), 10);
    EXPECT_EQ(Shown(3), 12); // after a separator, the third image
    EXPECT_EQ(Shown(9), 17);
}

TEST_F(XmfcToolBar, ACheckedButtonShowsItsImageFromTheBottomRow) {
    router.AddUpdate(304, [](qx::CommandUi& ui) { ui.SetCheck(1); });
    // The check reaches the bar through the router: Update() runs the handler for 304, which is
    // item 4 with picture 3. Its neighbour stays on the top row at level 14.
    router.Update(304);
    EXPECT_EQ(Shown(4), 103);
    EXPECT_EQ(Shown(5), 14);
}

TEST_F(XmfcToolBar, APressedButtonShowsItsImageFromTheBottomRowWhileTheMouseIsOverIt) {
    const QPointF at = bar.ItemRect(1).center();
    const QPointF away = bar.ItemRect(5).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &press);
    EXPECT_EQ(Shown(1), 101);
    // The left button is still held during the move, so the press goes on while the picture
    // returns to the top row.
    QMouseEvent move(QEvent::MouseMove, away, bar.mapToGlobal(away), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &move);
    EXPECT_EQ(Shown(1), 11);
}

TEST_F(XmfcToolBar, AClickRunsTheCommandAndAMovedOffReleaseDoesNot) {
    Click(4);
    EXPECT_EQ(ran, std::vector<int>{304});
    // Pressed on 305 and released on 306: neither command runs.
    Click(5, bar.ItemRect(7).center());
    EXPECT_EQ(ran, std::vector<int>{304});
    Click(2); // a separator
    EXPECT_EQ(ran, std::vector<int>{304});
}

TEST_F(XmfcToolBar, RowsBreakAfterTheItemsThatWrap) {
    const int oneRow = bar.sizeHint().height();
    // The wrap is set on the separator, item 2, and the item after it starts the next row at x =
    // 0.
    bar.SetWrap(2, true);
    EXPECT_EQ(bar.ItemRect(3), QRect(0, 30, 40, 30));
    EXPECT_EQ(bar.sizeHint().height(), oneRow + 30);
    bar.SetSeparatorWidth(2);
    // The second row holds items 3 to 5, 120 pixels, before this separator; at its new width of 2
    // the next button starts at 122.
    EXPECT_EQ(bar.ItemRect(6), QRect(3 * 40, 30, 2, 30));
    EXPECT_EQ(bar.ItemRect(7), QRect(3 * 40 + 2, 30, 40, 30));
    bar.SetWrap(2, false);
    EXPECT_EQ(bar.sizeHint().height(), oneRow);
}

TEST_F(XmfcToolBar, ButtonsAreRefusedWhenThereIsNoButton) {
    // The strip's width is shared among the buttons, so a set with none, an empty set or a null
    // list gives no button size to work with.
    const int separators[] = {0, 0, 0};
    EXPECT_FALSE(bar.SetButtons(separators, 3));
    EXPECT_FALSE(bar.SetButtons(separators, 0));
    EXPECT_FALSE(bar.SetButtons(nullptr, 4));
    EXPECT_EQ(bar.ButtonCount(), 10); // the refused sets left the bar as it was
    EXPECT_EQ(bar.ButtonWidth(), 40);
}

TEST_F(XmfcToolBar, AMissingOrTooSmallStripGivesButtonsWithoutImages) {
    XCDrawnToolBar narrow(Strip(1, 1, 1), nullptr, &window);
    EXPECT_TRUE(narrow.SetButtons(ids, 10)); // 8 buttons in a strip one pixel wide
    EXPECT_EQ(narrow.ButtonCount(), 10);
    // One pixel shared by 8 buttons is 0 in whole numbers, yet the buttons are still accepted and
    // counted.
    EXPECT_EQ(narrow.ButtonWidth(), 0);
    XCDrawnToolBar none(QImage(), nullptr, &window);
    EXPECT_TRUE(none.SetButtons(ids, 10));
    EXPECT_EQ(none.ButtonCount(), 10);
    none.show();
    narrow.show();
    none.grab(); // paints without an image to copy from
    narrow.grab();
}

TEST_F(XmfcToolBar, AColourMapRecoloursTheStrip) {
    QImage strip = Strip();
    // This is the one pixel of the strip that matches a map entry; the other levels are 10 to 17
    // and 100 to 107. The first entry stands for the palette's button colour.
    strip.setPixel(0, 0, qRgb(192, 192, 192));
    const QRgb map[3] = {qRgb(192, 192, 192), qRgb(255, 255, 255), qRgb(128, 128, 128)};
    XCDrawnToolBar mapped(strip, map, &window);
    ASSERT_TRUE(mapped.SetButtons(ids, 10));
    mapped.show();
    EXPECT_EQ(mapped.grab().toImage().pixel(0, 0), mapped.palette().color(QPalette::Button).rgb());
}

namespace {

// A bar's strip picked by command from a program's strip: the pictures in the bar's order, none for a
// separator, an empty place for a command the program's strip has no picture of.
TEST(FlowToolBarStrip, PicksEachCommandsPictureInTheBarsOrder) {
    xmfctest::WithApplication application;
    const QImage strip = Strip(4, 20, 20).copy(0, 0, 80, 20); // four pictures of 20 x 20, grey 10 to 13
    const int stripIds[] = {101, 102, 103, 104};
    // The 0 takes no place, so five ids give four places of 20 pixels. The unknown 999 keeps its
    // place, left transparent, so that 104 still lands on place 3.
    const QImage picked = FlowToolBar::PickedStrip(strip, stripIds, {103, 0, 101, 999, 104}, 20);
    ASSERT_EQ(picked.size(), QSize(80, 20));
    // Reads a pixel inside the given place: place 3 is read at x = 70.
    const auto level = [&](int place) { return qRed(picked.pixel(place * 20 + 10, 5)); };
    EXPECT_EQ(level(0), 12);
    EXPECT_EQ(level(1), 10);
    EXPECT_EQ(qAlpha(picked.pixel(2 * 20 + 10, 5)), 0);
    EXPECT_EQ(level(3), 13);
}

} // namespace
