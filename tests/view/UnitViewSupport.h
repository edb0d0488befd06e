#pragma once
// What the tests of units on the map share: the probe pictures as the home folder, the engine kit's
// order of battle on its 10 x 8 map, a view that loads every sheet, and the probe code of a drawn pixel.
#include "EngineKit.h"
#include "HomeFolder.h"
#include "MediaLayout.h"
#include "ViewTestSupport.h"

#include <QImage>
#include <QPainter>
#include <string>

namespace viewtest {

inline const std::string ProbeHome = std::string(QX_MEDIA_PROBE) + "/default";

// Places of the map-wide sheets in the probe generator's list, and the nation sheets' kinds.
constexpr int SymbolsLgCode = 11;
constexpr int SymbolsSmCode = 12;
constexpr int SymbolsMagCode = 13;
constexpr int Symbols3DCode = 36;
constexpr int Counters3DCode = 37;
constexpr int ExplosionsCode = 38;
constexpr int FiringCode = 39;
constexpr int NationCode(int nation, int kind) {
    return media::NationProbeBase + nation * 16 + kind;
}

using test_support::HomeFolder;

// The A/I's answers a test sets: a side under fog of war, and whether units show at all.
class ViewEngine : public Control {
public:
    bool ForcesInHex(int x, int y) const override { return forcesShown && Control::ForcesInHex(x, y); }
    bool IsAIFogOfWar(int fogged) const override { return fogged == fogSide; }
    int fogSide = -1;
    bool forcesShown = true;
};

class UnitView : public TestView {
public:
    using ForcesDraw::DrawStack;
    using ForcesDraw::ObjectiveLabel;
    using TestView::TestView;
};

class UnitFixture : public ::testing::Test, private ApplicationFirst {
protected:
    void SetUp() override {
        qx::_loglevel = 0;
        engine_test::BuildKit(engine);
        view->LoadBitmaps();
        view->LoadSymbolSheets();
        view->LoadNationSheets();
        view->LoadCounterSheets();
    }
    void TearDown() override { SetTitleEra(0); }

    Counter& Place(int unitId, int x, int y) { return engine_test::Place(engine, unitId, x, y); }
    // The forces of the whole map on white.
    QImage Render() {
        QImage image(view->MapPixelWidth(), view->MapPixelHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter dc(&image);
        view->RegionDraw(dc, 0, 0, engine.width, engine.height);
        return image;
    }
    static media::ProbeCode At(const QImage& image, int px, int py) {
        const uint32_t rgb = image.pixel(px, py) & 0xffffffu;
        return media::IsProbeColour(rgb) ? media::DecodeProbe(rgb) : media::ProbeCode{-1, -1, -1};
    }
    static bool Is(const media::ProbeCode& code, int sheet, int cell) {
        return code.sheet == sheet && code.column == cell % media::SymbolColumns &&
               code.row == cell / media::SymbolColumns;
    }
    QRect Cell(int x, int y) const {
        const int edge = view->MapCopy::SymbolCellSize();
        return QRect(view->HexCentreX(x, y) - edge / 2, view->HexCentreY(x, y) - edge / 2, edge, edge);
    }

    HomeFolder home{ProbeHome};
    ViewEngine engine;
    std::unique_ptr<UnitView> view = std::make_unique<UnitView>(&engine);
};

} // namespace viewtest
