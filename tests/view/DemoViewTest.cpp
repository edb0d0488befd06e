// The demo scenario drawn whole from the generated media in the five view modes: the units change the
// picture around every hex the viewer sees them in. With QX_VIEW_SNAPSHOTS naming a folder, the pictures
// are written there as "demo-mode<N>.png".
#include "CountingStreamBuffer.h"
#include "PictureProbe.h"
#include "UnitViewSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using namespace viewtest;

class DemoViewTest : public ::testing::Test, private ApplicationFirst {
protected:
    void SetUp() override {
        qx::_loglevel = 0;
        qx::_test_mode = true;
        savedHome = qx::_GameHomeDirectory();
        ApplyTitle(0);
        qx::SetGameHomeDirectory(QX_DEMO_DATA);
        std::ifstream file(std::string(QX_DEMO_DATA) + "/Scenarios/Valcresse.scn", std::ios::binary);
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        ASSERT_TRUE(engine_test::OpenScenario(engine, in, 0));
        qx::SetGameHomeDirectory(QX_MEDIA_HOME);
        view->LoadBitmaps();
        view->LoadSymbolSheets();
        view->LoadNationSheets();
        view->LoadCounterSheets();
    }
    void TearDown() override {
        qx::SetGameHomeDirectory(savedHome);
        SetMapKeyString("");
        SetNationSide(0);
        SetTitleEra(0);
        qx::_test_mode = false;
    }
    QImage Picture() {
        QImage image(view->MapPixelWidth(), view->MapPixelHeight(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter dc(&image);
        view->DrawLayers(dc, image.rect());
        return image;
    }

    std::string savedHome;
    Control engine;
    std::unique_ptr<UnitView> view = std::make_unique<UnitView>(&engine);
};

TEST_F(DemoViewTest, UnitsShowInEveryMode) {
    const char* folder = std::getenv("QX_VIEW_SNAPSHOTS");
    // An objective's marker covers the probed row in one of the modes: such hexes are left out.
    const auto probed = [this](int x, int y) {
        return engine.ForcesInHex(x, y) && engine.objectives(x, y).type == ObjectiveNone;
    };
    int withUnits = 0;
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y)
            withUnits += probed(x, y);
    ASSERT_GT(withUnits, 0);
    for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(mode);
        view->SetMode(mode);
        view->SetUnitsOff(false);
        const QImage ground = Picture();
        view->SetUnitsOff(true);
        const QImage units = Picture();
        if (folder)
            units.save(QString("%1/demo-mode%2.png").arg(folder).arg(mode));
        int changed = 0;
        for (int x = 0; x < engine.width; ++x) {
            for (int y = 0; y < engine.height; ++y) {
                if (!probed(x, y))
                    continue;
                const QPoint c(view->HexCentreX(x, y), view->HexCentreY(x, y));
                bool differs = false;
                for (int d = -3; d <= 3 && !differs; ++d)
                    differs = ground.pixel(c.x() + d, c.y() - 4) != units.pixel(c.x() + d, c.y() - 4);
                changed += differs;
            }
        }
        EXPECT_GE(changed, withUnits * 9 / 10);
    }
}

// A full redraw is the picture of the game alone: whatever the buffer held before (here a loud
// colour), it leaves the pixels a redraw over a cleared buffer leaves, also at the dots the half-size
// tiles leave open along the hexes' edges and under the contour lines there.
TEST_F(DemoViewTest, AFullRedrawCoversWhatTheBufferHeld) {
    view->resize(420, 320);
    picture::ShowAndWait(*view);
    view->SetBlink(false);
    view->SetContours(true, false);
    const auto fill = [&](QRgb colour) {
        // The test writes the store's pixels as the redraw does, without detaching them.
        QImage& buffer = const_cast<QImage&>(*view->BackBuffer());
        for (int y = 0; y < buffer.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(const_cast<uchar*>(buffer.constScanLine(y)));
            std::fill(row, row + buffer.width(), colour);
        }
    };
    const auto redrawnOver = [&](QRgb colour) {
        fill(colour);
        view->RedrawAll();
        return view->BackBuffer()->copy(view->viewport()->rect());
    };
    for (const int mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        view->SetMode(mode);
        view->SetHorizontalRange(view->ColumnPitch(), engine.width - 1);
        view->SetVerticalRange(view->RowPitch(), engine.height - 1);
        view->ScrollTo(2, 2);
        const QImage cleared = redrawnOver(qRgb(0, 0, 0));
        EXPECT_TRUE(redrawnOver(qRgb(255, 0, 255)) == cleared);
        EXPECT_TRUE(redrawnOver(qRgb(0, 255, 0)) == cleared);
    }
}

} // namespace
