// Redrawing the whole map window of the 300 x 200 benchmark scenario with its units, in each view mode,
// against the same redraw with the units switched off (the ground alone) in the same run.
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Draw.h"
#include "Logging.h"
#include "Misc.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The view mode is set straight, as the settings do before the first paint.
class BenchView : public Draw {
public:
    using Draw::Draw;
    void SetMode(int mode) { viewMode = mode; }
};

struct Fixture {
    Control engine;
    std::unique_ptr<BenchView> view;
};

QApplication& Application() {
    static int argc = 1;
    static char name[] = "bench_view_units";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the fixture's view outlives main, and tearing the application down under it at
    // exit crashed in the graphics context's clean-up.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// The busiest stretch of the map: the column and row of the hex with the most counters.
void BusiestHex(const Control& engine, int& bx, int& by) {
    int most = -1;
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            const int count = ListCount(engine.stacks(x, y));
            if (count > most) {
                most = count;
                bx = x;
                by = y;
            }
        }
    }
}

Fixture& Loaded() {
    static Fixture* fixture = [] {
        Application();
        qx::_loglevel = 0;
        qx::_test_mode = true;
        ApplyTitle(0);
        auto* made = new Fixture;
        qx::SetGameHomeDirectory(QX_BENCH_DATA);
        std::ifstream file(std::string(QX_BENCH_DATA) + "/Scenarios/Bench.scn", std::ios::binary);
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        const int byHand[2] = {0, 0};
        const bool clear[2] = {false, false};
        CharString opening;
        if (!made->engine.New(in, byHand, clear, opening, 0))
            std::fprintf(stderr, "bench_view_units: the benchmark scenario does not load\n");
        qx::SetGameHomeDirectory(QX_MEDIA);
        made->view = std::make_unique<BenchView>(&made->engine);
        made->view->resize(1920, 1080);
        made->view->show();
        made->view->LoadBitmaps();
        made->view->LoadSymbolSheets();
        made->view->LoadNationSheets();
        made->view->LoadCounterSheets();
        int x = 0;
        int y = 0;
        BusiestHex(made->engine, x, y);
        made->view->SetCurrentHexQuiet(x, y);
        return made;
    }();
    return *fixture;
}

// The hexes of the window that hold counters.
double StacksShown(const BenchView& view, const Control& engine) {
    const QRect shown = view.VisibleMapRect();
    int x0 = 0;
    int y0 = 0;
    int columns = 0;
    int rows = 0;
    view.HexRangeOfRect(shown.left(), shown.top(), shown.width(), shown.height(), x0, y0, columns, rows);
    int stacks = 0;
    for (int x = x0; x < x0 + columns; ++x)
        for (int y = y0; y < y0 + rows; ++y)
            stacks += engine.stacks(x, y).head != nullptr;
    return stacks;
}

void Place(BenchView& view, const Control& engine, int mode) {
    view.SetMode(mode);
    view.SetHorizontalRange(view.ColumnPitch(), engine.width - 1);
    view.SetVerticalRange(view.RowPitch(), engine.height - 1);
    view.ScrollTo(std::max(view.CurrentX() - 8, 0), std::max(view.CurrentY() - 8, 0));
}

// Arguments: view mode, units shown.
void Redraw(benchmark::State& state) {
    Fixture& fixture = Loaded();
    BenchView& view = *fixture.view;
    Place(view, fixture.engine, static_cast<int>(state.range(0)));
    view.SetUnitsOff(state.range(1) != 0);
    for (auto _ : state)
        view.RedrawAll();
    state.SetLabel(state.range(1) ? "units" : "ground only");
    state.counters["stacks"] = StacksShown(view, fixture.engine);
}

BENCHMARK(Redraw)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"mode", "units"})
    ->Unit(benchmark::kMillisecond);

} // namespace
