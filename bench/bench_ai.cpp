// Building the A/I's orders: Control::AddOrder for every formation of the side to move, on the large
// and the demo battle, at log level 0 and at the default level 1 with the engine and A/I logs on disk
// (the trace share). The reference is one walk over every stack of the map per formation, the least
// any order's box and headquarters pass can cost.
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Title {
    const char* home;
    const char* scenario;
};

constexpr Title Large = {QX_BENCH_DATA, "Scenarios/Bench.scn"};
constexpr Title Demo = {QX_DEMO_DATA, "Scenarios/Valcresse.scn"};

const fs::path& LogFolder() {
    static const fs::path folder = fs::temp_directory_path() / ("bench_ai_" + std::to_string(getpid()));
    return folder;
}

void StartLog(int level) {
    qx::CloseLogFiles();
    std::error_code ignored;
    fs::remove_all(LogFolder(), ignored);
    fs::create_directories(LogFolder(), ignored);
    qx::SetLogPaths((LogFolder() / "error.log").string(), (LogFolder() / "engine.log").string(),
                    (LogFolder() / "ai.log").string());
    qx::_loglevel = level;
}

void EndLog() {
    qx::_loglevel = 0;
    qx::CloseLogFiles();
    std::error_code ignored;
    fs::remove_all(LogFolder(), ignored);
}

// The battle of a title, opened once with both sides played by hand.
Control& Battle(const Title& title) {
    static std::unique_ptr<Control> engines[2];
    std::unique_ptr<Control>& engine = engines[&title == &Large ? 0 : 1];
    qx::_test_mode = true;
    ApplyTitle(0);
    qx::SetGameHomeDirectory(title.home);
    if (!engine) {
        qx::_loglevel = 0;
        engine = std::make_unique<Control>();
        std::ifstream file(std::string(title.home) + "/" + title.scenario, std::ios::binary);
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        const int byHand[2] = {0, 0};
        const bool clear[2] = {false, false};
        CharString report;
        if (!engine->New(in, byHand, clear, report, 0)) {
            std::fprintf(stderr, "%s does not load\n", title.scenario);
            std::exit(1);
        }
    }
    return *engine;
}

std::vector<Item*> SideFormations(const Control& engine) {
    std::vector<Item*> formations;
    for (int id = 0; id < engine.ob.idCount; ++id) {
        Item* item = engine.ob.FindItem(id);
        if (item && !item->IsUnit() && SideOfNation(item->nation) == engine.side)
            formations.push_back(item);
    }
    return formations;
}

void AddOrders(benchmark::State& state, const Title& title) {
    Control& engine = Battle(title);
    const std::vector<Item*> formations = SideFormations(engine);
    // Each order heads for the centre of the map.
    const int x = engine.width / 2;
    const int y = engine.height / 2;
    StartLog(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Item* formation : formations)
            engine.AddOrder(formation, x, y, true);
        qx::FlushLogFiles();
    }
    EndLog();
    ListFreeAll(engine.orders[engine.side]);
    state.counters["formations"] = static_cast<double>(formations.size());
}

void BM_AddOrdersLarge(benchmark::State& state) {
    AddOrders(state, Large);
}
BENCHMARK(BM_AddOrdersLarge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AddOrdersDemo(benchmark::State& state) {
    AddOrders(state, Demo);
}
BENCHMARK(BM_AddOrdersDemo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reference: per formation, one pass over every counter of the map asking whether it belongs.
void StackWalk(benchmark::State& state, const Title& title) {
    Control& engine = Battle(title);
    const std::vector<Item*> formations = SideFormations(engine);
    for (auto _ : state) {
        int members = 0;
        for (const Item* formation : formations) {
            for (int x = 0; x < engine.width; ++x) {
                for (int y = 0; y < engine.height; ++y) {
                    for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next)
                        members += formation->Contains(node->value.unit) ? 1 : 0;
                }
            }
        }
        benchmark::DoNotOptimize(members);
    }
}

void BM_ReferenceStackWalkLarge(benchmark::State& state) {
    StackWalk(state, Large);
}
BENCHMARK(BM_ReferenceStackWalkLarge)->Unit(benchmark::kMillisecond);

void BM_ReferenceStackWalkDemo(benchmark::State& state) {
    StackWalk(state, Demo);
}
BENCHMARK(BM_ReferenceStackWalkDemo)->Unit(benchmark::kMillisecond);

} // namespace
