// Loading a scenario and one spotting recompute at the default log level 1 against level 0, with the
// engine log's size per load; the load beside a plain read of the same files into memory.
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Misc.h"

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

namespace fs = std::filesystem;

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

const fs::path& LogFolder() {
    static const fs::path folder = fs::temp_directory_path() / ("bench_load_" + std::to_string(getpid()));
    return folder;
}

// Every run logs into a fresh engine log; the size it reaches is what the run wrote.
void StartLog(int level) {
    qx::CloseLogFiles();
    std::error_code ignored;
    fs::remove_all(LogFolder(), ignored);
    fs::create_directories(LogFolder(), ignored);
    qx::SetLogPaths((LogFolder() / "error.log").string(), (LogFolder() / "engine.log").string(), "");
    qx::_loglevel = level;
}

double LogBytes() {
    qx::CloseLogFiles();
    std::error_code missing;
    const auto size = fs::file_size(LogFolder() / "engine.log", missing);
    std::error_code ignored;
    fs::remove(LogFolder() / "engine.log", ignored);
    return missing ? 0.0 : static_cast<double>(size);
}

void UseTitle(const Title& title) {
    qx::_test_mode = true;
    ApplyTitle(0); // the title the data were made for: its era, sides and map key
    qx::SetGameHomeDirectory(title.home);
}

bool LoadOnce(const Title& title, const std::string& text) {
    auto engine = std::make_unique<Control>();
    std::istringstream file(text);
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    const bool loaded = engine->New(in, 0, 0);
    benchmark::DoNotOptimize(engine.get());
    return loaded;
}

// The scenario text comes from memory; the map, order of battle and parameter data from their files,
// as a program reads them.
void Load(benchmark::State& state, const Title& title) {
    UseTitle(title);
    const std::string text = ReadWhole(std::string(title.home) + "/" + title.scenario);
    const int level = static_cast<int>(state.range(0));
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartLog(level);
        state.ResumeTiming();
        if (!LoadOnce(title, text)) {
            state.SkipWithError("the scenario does not load");
            break;
        }
        state.PauseTiming();
        bytes += LogBytes();
        state.ResumeTiming();
    }
    qx::_loglevel = 0;
    state.counters["log KB/load"] = bytes / 1024.0 / static_cast<double>(state.iterations());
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

Control& LargeBattle() {
    static const std::unique_ptr<Control> engine = [] {
        qx::_loglevel = 0;
        UseTitle(Large);
        auto loaded = std::make_unique<Control>();
        std::ifstream file(std::string(Large.home) + "/" + Large.scenario, std::ios::binary);
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        if (!loaded->New(in, 0, 0)) {
            std::fprintf(stderr, "%s does not load\n", Large.scenario);
            std::exit(1);
        }
        loaded->Recompute(); // spends the fire and dust marks: later recomputes draw nothing
        return loaded;
    }();
    return *engine;
}

void BM_RecomputeLarge(benchmark::State& state) {
    Control& e = LargeBattle();
    const int level = static_cast<int>(state.range(0));
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartLog(level);
        state.ResumeTiming();
        e.Recompute();
        state.PauseTiming();
        bytes += LogBytes();
        state.ResumeTiming();
    }
    qx::_loglevel = 0;
    state.counters["log KB/call"] = bytes / 1024.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RecomputeLarge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
