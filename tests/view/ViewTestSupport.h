#pragma once
// What the map view tests share: the application object, a quiet log and a small engine whose map size
// and elevation levels a test sets, with a view over it whose mode a test sets.
#include "Control.h"
#include "Draw.h"
#include "Logging.h"
#include "Misc.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace viewtest {

inline void EnsureApplication() {
    qx::_loglevel = 0;
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "view_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class TestView : public Draw {
public:
    using Draw::Draw;
    void SetGround(int condition) { groundCondition = condition; }
    void SetMode(int mode) { viewMode = mode; }
};

// What the window shows of a view's viewport: the platform's copy of the window's pixels.
inline QImage ScreenOf(const QAbstractScrollArea& view) {
    const QPoint at = view.viewport()->mapTo(view.window(), QPoint(0, 0));
    const QSize size = view.viewport()->size();
    return view.screen()
        ->grabWindow(view.window()->winId(), at.x(), at.y(), size.width(), size.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Made before the fixture's members, which are widgets.
struct ApplicationFirst {
    ApplicationFirst() { EnsureApplication(); }
};

class ViewFixture : public ::testing::Test, private ApplicationFirst {
protected:
    // A flat map of the size in mode 1; the engine's grids follow the map.
    void MakeMap(int width, int height) {
        engine.Resize(width, height);
        engine.SizeGrids();
    }
    void SetLevel(int x, int y, int level) { engine.HexAt(x, y).level = level; }
    // Sets the level of the neighbour of (x, y) in a direction, which must exist.
    void SetNeighbourLevel(int x, int y, int direction, int level) {
        int nx = 0;
        int ny = 0;
        ASSERT_TRUE(NeighbourHex(direction, x, y, nx, ny, engine.width, engine.height));
        SetLevel(nx, ny, level);
    }

    Control engine;
    std::unique_ptr<TestView> view = std::make_unique<TestView>(&engine);
};

} // namespace viewtest
