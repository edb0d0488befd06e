// Loading a scenario and one spotting recompute at the default log level 1 against level 0, with the
// engine log's size per load; the load beside a plain read of the same files into memory.
#include "Auxiliary.h"
#include "BenchLog.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Misc.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace bench_log;

struct Title {
    const char* home;
    const char* scenario;
    const char* files[5];
};

constexpr Title Large = {
    QX_BENCH_DATA,
    "Scenarios/Bench.scn",
    {"Scenarios/Bench.map", "Data/Bench.oob", "Data/morvane.pdt", "Data/Weather.dat", "Data/main.ai"}};
constexpr Title Demo = {QX_DEMO_DATA,
                        "Scenarios/Valcresse.scn",
                        {"Scenarios/Valcresse.map", "Data/Valcresse.oob", "Data/morvane.pdt",
                         "Data/Weather.dat", "Data/main.ai"}};

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs the work once per iteration; the log's growth per run. The trace lines wait in the writer's
// buffer, which goes to the file when it fills, as in a program: a flush per run would time a write
// per run that no program makes (it costs more than a whole demo recompute's lines).
template <class Work> double LoggedRuns(benchmark::State& state, Work work) {
    StartLog(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        if (!work())
            break;
    }
    qx::FlushLogFiles();
    const double bytes = LogSize();
    EndLog();
    return bytes / 1024.0 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void UseTitle(const Title& title) {
    qx::_test_mode = true;
    ApplyTitle(0); // the title the data were made for: its era, sides and map key
    qx::SetGameHomeDirectory(title.home);
}

// The scenario with both sides played by hand.
bool Open(Control& engine, std::istream& in) {
    const int byHand[2] = {0, 0};
    const bool clear[2] = {false, false};
    CharString report;
    return engine.New(in, byHand, clear, report, 0);
}

bool LoadOnce(const Title& title, const std::string& text) {
    auto engine = std::make_unique<Control>();
    std::istringstream file(text);
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    const bool loaded = Open(*engine, in);
    benchmark::DoNotOptimize(engine.get());
    return loaded;
}

// The scenario text comes from memory; the map, order of battle and parameter data from their files,
// as a program reads them.
void Load(benchmark::State& state, const Title& title) {
    UseTitle(title);
    const std::string text = ReadWhole(std::string(title.home) + "/" + title.scenario);
    state.counters["log KB/load"] = LoggedRuns(state, [&] {
        if (LoadOnce(title, text))
            return true;
        state.SkipWithError("the scenario does not load");
        return false;
    });
}

void BM_LoadLarge(benchmark::State& state) {
    Load(state, Large);
}
BENCHMARK(BM_LoadLarge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadDemo(benchmark::State& state) {
    Load(state, Demo);
}
BENCHMARK(BM_LoadDemo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reference: the same files read whole into memory.
void PlainRead(benchmark::State& state, const Title& title) {
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = ReadWhole(std::string(title.home) + "/" + title.scenario).size();
        for (const char* name : title.files)
            bytes += ReadWhole(std::string(title.home) + "/" + name).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["KB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_ReferencePlainReadLarge(benchmark::State& state) {
    PlainRead(state, Large);
}
BENCHMARK(BM_ReferencePlainReadLarge)->Unit(benchmark::kMillisecond);

void BM_ReferencePlainReadDemo(benchmark::State& state) {
    PlainRead(state, Demo);
}
BENCHMARK(BM_ReferencePlainReadDemo)->Unit(benchmark::kMillisecond);

// A loaded battle per title, recomputed once: that spends the fire and dust marks, so later
// recomputes draw nothing.
Control& Battle(const Title& title) {
    static std::unique_ptr<Control> engines[2];
    std::unique_ptr<Control>& engine = engines[&title == &Large ? 0 : 1];
    if (!engine) {
        qx::_loglevel = 0;
        UseTitle(title);
        engine = std::make_unique<Control>();
        std::ifstream file(std::string(title.home) + "/" + title.scenario, std::ios::binary);
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        if (!Open(*engine, in)) {
            std::fprintf(stderr, "%s does not load\n", title.scenario);
            std::exit(1);
        }
        engine->Recompute();
    }
    UseTitle(title);
    return *engine;
}

void Recompute(benchmark::State& state, const Title& title) {
    Control& e = Battle(title);
    state.counters["log KB/call"] = LoggedRuns(state, [&e] {
        e.Recompute();
        return true;
    });
}

void BM_RecomputeLarge(benchmark::State& state) {
    Recompute(state, Large);
}
BENCHMARK(BM_RecomputeLarge)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RecomputeDemo(benchmark::State& state) {
    Recompute(state, Demo);
}
BENCHMARK(BM_RecomputeDemo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
