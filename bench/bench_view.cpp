// The map view's full redraw of a 1920 x 1080 window in the five view modes, on the demo map and on the
// large benchmark map, beside a bare loop that blits the very sprites the redraw blitted (recorded
// once) and the repaint that shows the buffer; and one-column and one-row scrolls beside the full
// redraw. Needs the offscreen platform, which
// the program picks itself when none is named.
#include "BenchBattle.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Draw.h"
#include "Logging.h"
#include "Misc.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;

using namespace bench_battle;

void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_view";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class BenchView : public Draw {
public:
    using Draw::Draw;
    void SetMode(int mode) { viewMode = mode; }
};

// A shown 1920 x 1080 view of a battle's ground in a mode (its units switched off: bench_view_units
// measures them), with the demo title's pictures, scrolled to the map's middle.
std::unique_ptr<BenchView> MakeView(const Title& title, int mode) {
    EnsureApplication();
    Control& engine = Battle(title);
    qx::SetGameHomeDirectory(QX_MEDIA);
    auto view = std::make_unique<BenchView>(&engine);
    view->SetMode(mode);
    view->SetUnitsOff(false); // its argument says whether the units are shown
    view->resize(ViewWidth, ViewHeight);
    view->show();
    QCoreApplication::processEvents();
    view->LoadBitmaps();
    view->LoadSymbolSheets();
    const int columns = view->viewport()->width() / view->ColumnPitch();
    const int rows = view->viewport()->height() / view->RowPitch();
    view->SetHorizontalRange(view->ColumnPitch(), std::max(engine.width + 1 - columns, 0));
    view->SetVerticalRange(view->RowPitch(), std::max(engine.height + 1 - rows, 0));
    view->ScrollTo(std::max(engine.width / 2 - columns / 2, 0), std::max(engine.height / 2 - rows / 2, 0));
    return view;
}

// Records every image blit a painter makes, in device pixels, to blit the same cells again later.
struct Blit {
    QRectF to;
    QImage image;
    QRectF from;
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& changed) override {
        if (changed.state() & QPaintEngine::DirtyTransform)
            transform = changed.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags) override {
        blits.push_back({transform.mapRect(r), image, sr});
    }
    Type type() const override { return QPaintEngine::User; }

    QTransform transform;
    std::vector<Blit> blits;
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return ViewWidth;
        case PdmHeight:
            return ViewHeight;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

const Title& TitleOf(int64_t map) {
    return map == 0 ? Demo : Large;
}

void SetLabel(benchmark::State& state) {
    state.SetLabel(
        (state.range(0) == 0 ? std::string("demo map, mode ") : std::string("300x200 map, mode ")) +
        std::to_string(state.range(1)));
}

void BM_RedrawAll(benchmark::State& state) {
    auto view = MakeView(TitleOf(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        view->RedrawAll();
    SetLabel(state);
}

// The same cells blitted in a bare loop into the view's back buffer, through the same kind of painter.
void BM_ReferenceBlits(benchmark::State& state) {
    auto view = MakeView(TitleOf(state.range(0)), static_cast<int>(state.range(1)));
    RecordingDevice device;
    {
        QPainter dc(&device);
        dc.translate(-view->ScrollPixelX(), -view->ScrollPixelY());
        view->DrawLayers(dc, view->VisibleMapRect());
    }
    const std::vector<Blit>& blits = device.engine.blits;
    QImage& buffer = const_cast<QImage&>(*view->BackBuffer());
    for (auto _ : state) {
        QPainter dc(&buffer);
        dc.setClipRect(view->viewport()->rect());
        for (const Blit& blit : blits)
            dc.drawImage(blit.to, blit.image, blit.from);
    }
    state.counters["blits"] = static_cast<double>(blits.size());
    SetLabel(state);
}

// The part of a full redraw that shows the back buffer in the window.
void BM_ReferenceRepaint(benchmark::State& state) {
    auto view = MakeView(TitleOf(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        view->viewport()->repaint();
    SetLabel(state);
}

// One column (or row) forth and back: each iteration is one scroll.
void Scroll(benchmark::State& state, bool columns) {
    auto view = MakeView(TitleOf(state.range(0)), static_cast<int>(state.range(1)));
    if ((columns ? view->LastColumn() : view->LastRow()) == 0) {
        state.SkipWithError("the map fits the window this way: nothing to scroll");
        return;
    }
    const int column = view->ColumnPos();
    const int row = view->RowPos();
    bool away = false;
    for (auto _ : state) {
        away = !away;
        if (columns)
            view->ScrollTo(column + (away ? 1 : 0), row);
        else
            view->ScrollTo(column, row + (away ? 1 : 0));
    }
    SetLabel(state);
}

void BM_ScrollColumn(benchmark::State& state) {
    Scroll(state, true);
}

void BM_ScrollRow(benchmark::State& state) {
    Scroll(state, false);
}

void Modes(benchmark::internal::Benchmark* b) {
    for (int map : {0, 1})
        for (int mode : {0, 1, 2, 3, 4})
            b->Args({map, mode});
}

BENCHMARK(BM_RedrawAll)->Apply(Modes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceBlits)->Apply(Modes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceRepaint)->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollColumn)->Apply(Modes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollRow)->Apply(Modes)->Unit(benchmark::kMillisecond);

} // namespace
