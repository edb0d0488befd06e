// The A/I's order determination per side on the demo and the large battle: from empty order sets and
// again with the orders of the last determination in place, at log level 0 and at the default level 1
// with the logs on disk. Each run counts the path searches a determination asks for and their share of
// its time. The reference is the force assessment alone, which every determination starts with.
#include "Auxiliary.h"
#include "BenchBattle.h"
#include "BenchLog.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Misc.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace bench_log;

using namespace bench_battle;

double AILogSize() {
    std::error_code missing;
    const auto size = std::filesystem::file_size(LogFolder() / "ai.log", missing);
    return missing ? 0.0 : static_cast<double>(size);
}

// The grids built for the side, as the phase hook builds them before it determines.
Control& SideToMove(const Title& title, int side) {
    Control& engine = Battle(title);
    const int level = qx::_loglevel;
    qx::_loglevel = 0;
    engine.side = side;
    engine.MakeGradient();
    engine.RedoAIBoxes();
    qx::_loglevel = level;
    return engine;
}

// Args: the side to move, 0 from empty order sets or 1 with orders in place, the log level.
void DetermineOrders(benchmark::State& state, const Title& title) {
    const int side = static_cast<int>(state.range(0));
    const bool inPlace = state.range(1) != 0;
    Control& engine = SideToMove(title, side);
    ListFreeAll(engine.orders[side]);
    if (inPlace) {
        qx::_loglevel = 0;
        engine.DetermineOrders();
    }
    StartLog(static_cast<int>(state.range(2)), true);
    engine.orderPathSearches = 0;
    engine.orderPathSeconds = 0;
    double seconds = 0;
    double bytes = 0;
    for (auto _ : state) {
        if (!inPlace) {
            state.PauseTiming();
            ListFreeAll(engine.orders[side]);
            state.ResumeTiming();
        }
        const double before = AILogSize() + LogSize();
        const auto started = std::chrono::steady_clock::now();
        engine.DetermineOrders();
        qx::FlushLogFiles();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.PauseTiming();
        bytes += AILogSize() + LogSize() - before;
        state.ResumeTiming();
    }
    EndLog();
    const double calls = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["orders"] = static_cast<double>(ListCount(engine.orders[side]));
    state.counters["paths/call"] = static_cast<double>(engine.orderPathSearches) / calls;
    state.counters["path share %"] = seconds > 0 ? 100.0 * engine.orderPathSeconds / seconds : 0.0;
    state.counters["log B/call"] = bytes / calls;
    ListFreeAll(engine.orders[side]);
}

void BM_DetermineOrdersDemo(benchmark::State& state) {
    DetermineOrders(state, Demo);
}
BENCHMARK(BM_DetermineOrdersDemo)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_DetermineOrdersLarge(benchmark::State& state) {
    DetermineOrders(state, Large);
}
BENCHMARK(BM_DetermineOrdersLarge)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The reference: the force assessment of the side to move alone. Arg: the side.
void Assessment(benchmark::State& state, const Title& title) {
    const Control& engine = SideToMove(title, static_cast<int>(state.range(0)));
    qx::_loglevel = 0;
    int records = 0;
    for (auto _ : state) {
        List<Assess> list;
        engine.AssessForces(list);
        records = ListCount(list);
        ListFreeAll(list);
    }
    state.counters["formations"] = static_cast<double>(records);
}

void BM_ReferenceAssessDemo(benchmark::State& state) {
    Assessment(state, Demo);
}
BENCHMARK(BM_ReferenceAssessDemo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReferenceAssessLarge(benchmark::State& state) {
    Assessment(state, Large);
}
BENCHMARK(BM_ReferenceAssessLarge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
