// The picture of the whole 300 x 200 benchmark map in the 2D normal mode written as JPEG, beside
// filling a fresh image of that size and writing it the same way.
#include "Auxiliary.h"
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
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path& OutFolder() {
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("bench_snapshot_" + std::to_string(getpid()));
        fs::create_directories(made);
        return made;
    }();
    return folder;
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

// The benchmark battle with a view over it that draws from the demo title's pictures.
struct Scene {
    std::unique_ptr<Control> engine;
    std::unique_ptr<Draw> view;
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
    if (!scene.engine->New(in, 0, 0)) {
        std::fprintf(stderr, "the benchmark scenario does not load\n");
        std::exit(1);
    }
    qx::SetGameHomeDirectory(QX_MEDIA);
    scene.view = std::make_unique<Draw>(scene.engine.get());
    scene.view->LoadSymbolSheets();
    scene.view->LoadBitmaps();
    return scene;
}

void BM_SaveMapImageLargeJpeg(benchmark::State& state) {
    Draw& view = *LargeScene().view;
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
    Draw& view = *LargeScene().view;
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
    Draw& view = *LargeScene().view;
    QImage image(view.MapPixelWidth(), view.MapPixelHeight(), QImage::Format_RGB32);
    image.fill(Qt::black);
    for (auto _ : state) {
        QPainter dc(&image);
        view.DrawLayers(dc, QRect(0, 0, image.width(), image.height()));
    }
}
BENCHMARK(BM_DrawWholeMapReused)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
