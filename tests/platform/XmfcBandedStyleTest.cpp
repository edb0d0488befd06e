#include "XmfcTestSupport.h"
#include "xmfc/XCBandedStyle.h"
#include "xmfc/XCScroller.h"

#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A scroll bar's state; the picture depends on nothing else.
struct BarCase {
    const char* name;
    Qt::Orientation orientation;
    int length;
    int maximum;
    int page;
    int value;
    bool sliderDown;
    bool enabled;
};

void Shape(QScrollBar& bar, const BarCase& c) {
    bar.setOrientation(c.orientation);
    bar.resize(c.orientation == Qt::Vertical ? QSize(14, c.length) : QSize(c.length, 14));
    bar.setRange(0, c.maximum);
    bar.setPageStep(c.page);
    bar.setValue(c.value);
    bar.setSliderDown(c.sliderDown);
    bar.setEnabled(c.enabled);
}

QImage Picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the screen shows of a window.
QImage OnScreen(QWidget& window) {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

class XmfcBandedStyle : public ::testing::Test, xmfctest::WithApplication {};

} // namespace

// Strip edges across the slider, the arrows and the groove: the banded bar must be the
// plain one pixel for pixel, including bars of one band and lengths no band divides.
TEST_F(XmfcBandedStyle, BarsDrawnInStripsAreThePlainStylesPixels) {
    const BarCase cases[] = {
        {"tall, slider at the top", Qt::Vertical, 942, 60, 20, 0, false, true},
        {"tall, slider across band edges", Qt::Vertical, 942, 60, 20, 23, false, true},
        {"tall, slider at the bottom, pressed", Qt::Vertical, 942, 60, 20, 60, true, true},
        {"length no band divides", Qt::Vertical, 301, 7, 3, 4, false, true},
        {"shorter than a band", Qt::Vertical, XCBandedStyle::StripRows - 3, 5, 2, 1, false, true},
        {"disabled", Qt::Vertical, 500, 10, 5, 5, false, false},
        {"horizontal", Qt::Horizontal, 1700, 40, 30, 17, false, true},
    };
    XCBandedStyle style;
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollBar plain;
        QScrollBar banded;
        banded.setStyle(&style);
        Shape(plain, c);
        Shape(banded, c);
        const QImage expected = Picture(plain);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(Picture(banded), expected);
    }
}

// The view's own bars, as the window shows them.
TEST_F(XmfcBandedStyle, TheScrollersBarsLookLikePlainBars) {
    XCScroller view;
    view.viewport()->setFixedSize(300, 700);
    view.show();
    view.SetVerticalRange(10, 90);
    view.SetVerticalPos(37);
    xmfctest::Settle();
    QScrollBar* shown = view.verticalScrollBar();
    ASSERT_TRUE(shown->isVisible());
    ASSERT_GT(shown->height(), 2 * XCBandedStyle::StripRows);
    QScrollBar plain(Qt::Vertical);
    plain.resize(shown->size());
    plain.setRange(shown->minimum(), shown->maximum());
    plain.setPageStep(shown->pageStep());
    plain.setValue(shown->value());
    EXPECT_EQ(Picture(*shown), Picture(plain));
}

// Painted through the window's backing store, where the strips are copies of the window's pixels, and
// once more where only the moved slider is painted again.
TEST_F(XmfcBandedStyle, ShownBarsAreThePlainStylesPixelsOnScreen) {
    XCBandedStyle style;
    QWidget plainWindow;
    QWidget bandedWindow;
    QScrollBar* plain = new QScrollBar(Qt::Vertical, &plainWindow);
    QScrollBar* banded = new QScrollBar(Qt::Vertical, &bandedWindow);
    banded->setStyle(&style);
    for (QWidget* window : {&plainWindow, &bandedWindow})
        window->resize(100, 600);
    for (QScrollBar* bar : {plain, banded}) {
        bar->setGeometry(30, 20, 14, 560);
        bar->setRange(0, 60);
        bar->setPageStep(20);
        bar->setValue(17);
    }
    plainWindow.show();
    bandedWindow.show();
    xmfctest::Settle();
    EXPECT_EQ(OnScreen(bandedWindow), OnScreen(plainWindow));
    plain->setValue(41);
    banded->setValue(41);
    xmfctest::Settle();
    EXPECT_EQ(OnScreen(bandedWindow), OnScreen(plainWindow));
}
