// The picture of the whole 300 x 200 benchmark map in the 2D normal mode written as JPEG, beside
// filling a fresh image of that size and writing it the same way.
#include "Auxiliary.h"
#include "BenchScratch.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Draw.h"
#include "Logging.h"
#include "Misc.h"

#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& OutFolder() {
    static const bench_scratch::Folder folder("bench_snapshot");
    return folder.Path();
}

void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_snapshot";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The view mode is reached only through the view's own mode changes.
class BenchView : public Draw {
public:
    using Draw::Draw;
    void SetMode(int mode) { viewMode = mode; }
};

// The benchmark battle with a view over it that draws from the demo title's pictures.
struct Scene {
    std::unique_ptr<Control> engine;
    std::unique_ptr<BenchView> view;
};

Scene& LargeScene() {
    static Scene scene;
    if (scene.view)
        return scene;
    EnsureApplication();
    qx::_loglevel = 0;
    qx::_test_mode = true;
    ApplyTitle(0);
    qx::SetGameHomeDirectory(QX_BENCH_DATA);
    scene.engine = std::make_unique<Control>();
    std::ifstream file(std::string(QX_BENCH_DATA) + "/Scenarios/Bench.scn", std::ios::binary);
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    const int byHand[2] = {0, 0};
    const bool clear[2] = {false, false};
    CharString opening;
    if (!scene.engine->New(in, byHand, clear, opening, 0)) {
        std::fprintf(stderr, "the benchmark scenario does not load\n");
        std::exit(1);
    }
    qx::SetGameHomeDirectory(QX_MEDIA);
    scene.view = std::make_unique<BenchView>(scene.engine.get());
    scene.view->LoadSymbolSheets();
    scene.view->LoadBitmaps();
    return scene;
}

void BM_SaveMapImageLargeJpeg(benchmark::State& state) {
    BenchView& view = *LargeScene().view;
    view.SetMode(1);
    const std::string path = (OutFolder() / "snapshot.jpg").string();
    for (auto _ : state) {
        if (!view.SaveMapImage(path)) {
            state.SkipWithError("the snapshot was not written");
            break;
        }
    }
    state.counters["pixels"] = static_cast<double>(view.MapPixelWidth()) * view.MapPixelHeight();
    state.counters["file MB"] = static_cast<double>(fs::file_size(path)) / (1 << 20);
}
BENCHMARK(BM_SaveMapImageLargeJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: a fresh image of the same size, filled and written as JPEG.
void BM_ReferenceFillAndSaveJpeg(benchmark::State& state) {
    BenchView& view = *LargeScene().view;
    view.SetMode(1);
    const std::string path = (OutFolder() / "reference.jpg").string();
    for (auto _ : state) {
        QImage image(view.MapPixelWidth(), view.MapPixelHeight(), QImage::Format_RGB32);
        image.fill(QColor(90, 130, 60));
        QImageWriter writer(QString::fromStdString(path), "jpg");
        if (!writer.write(image)) {
            state.SkipWithError("the reference was not written");
            break;
        }
    }
}
BENCHMARK(BM_ReferenceFillAndSaveJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

// The drawing alone, into a reused picture: what the snapshot adds to the encoder's time.
void BM_DrawWholeMapReused(benchmark::State& state) {
    BenchView& view = *LargeScene().view;
    view.SetMode(1);
    QImage image(view.MapPixelWidth(), view.MapPixelHeight(), QImage::Format_RGB32);
    image.fill(Qt::black);
    for (auto _ : state) {
        QPainter dc(&image);
        view.DrawLayers(dc, QRect(0, 0, image.width(), image.height()));
    }
}
BENCHMARK(BM_DrawWholeMapReused)->Unit(benchmark::kMillisecond)->Iterations(3);

// The grid alone over a 1920 x 1080 window of the large map in each 2D mode, beside the same lines
// drawn as one polyline per hex.
void BM_DrawOutlinesWindow(benchmark::State& state) {
    BenchView& view = *LargeScene().view;
    view.SetMode(static_cast<int>(state.range(0)));
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (auto _ : state) {
        QPainter dc(&image);
        view.DrawOutlines(dc, QRect(0, 0, 1920, 1080));
    }
}
BENCHMARK(BM_DrawOutlinesWindow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ReferenceGridPolylines(benchmark::State& state) {
    BenchView& view = *LargeScene().view;
    view.SetMode(static_cast<int>(state.range(0)));
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::black);
    int x0 = 0;
    int y0 = 0;
    int columns = 0;
    int rows = 0;
    view.HexRangeOfRect(0, 0, 1920, 1080, x0, y0, columns, rows);
    for (auto _ : state) {
        QPainter dc(&image);
        dc.setPen(QPen(QColor(99, 99, 99), 1));
        for (int x = x0; x < x0 + columns; ++x)
            for (int y = y0; y < y0 + rows; ++y) {
                QPoint points[Geometry::MaxOutlinePoints];
                bool flags[Geometry::MaxOutlinePoints] = {};
                dc.drawPolyline(points, view.ContourOutline(points, flags, x, y));
                bool lower = false;
                if (view.BottomEdge(points, lower, x, y))
                    dc.drawLine(points[0], points[1]);
            }
    }
    state.counters["hexes"] = columns * rows;
}
BENCHMARK(BM_ReferenceGridPolylines)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
