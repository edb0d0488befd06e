// The isolation report on the demo battle, on a 100 x 100 corner of the large battle and on the whole
// large battle, each beside a plain breadth-first flood of the same grid from the same sources in the
// same run: the flood's own price, without link tests or values.
#include "BenchBattle.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The large battle's map cut down to its top-left 100 x 100 hexes. Only the map shrinks: the other
// per-hex grids keep their own size and index the corner's cells as before.
Control& Corner() {
    static std::unique_ptr<Control> engine;
    if (!engine) {
        qx::_loglevel = 0;
        engine = bench_battle::Open(bench_battle::Large);
        engine->Map::Resize(100, 100);
    }
    bench_battle::UseTitle(bench_battle::Large);
    return *engine;
}

Control& BattleOf(int which) {
    switch (which) {
    case 0:
        return bench_battle::Battle(bench_battle::Demo);
    case 1:
        return Corner();
    default:
        return bench_battle::Battle(bench_battle::Large);
    }
}

Control& Prepare(const benchmark::State& state) {
    Control& e = BattleOf(static_cast<int>(state.range(0)));
    e.side = static_cast<int>(state.range(1));
    e.optionFlags = state.range(2) != 0 ? e.optionFlags | OptionVirtualSupplyTrucks
                                        : e.optionFlags & ~OptionVirtualSupplyTrucks;
    return e;
}

void BM_IsolationReport(benchmark::State& state) {
    Control& e = Prepare(state);
    HexPositions changed;
    for (auto _ : state) {
        ListFreeAll(changed);
        benchmark::DoNotOptimize(e.IsolationReport(changed));
    }
    ListFreeAll(changed);
    int supplied = 0;
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y)
            supplied += e.supply(x, y) != 0 ? 1 : 0;
    }
    state.counters["hexes"] = e.width * e.height;
    state.counters["supplied held hexes"] = supplied;
}

// The grid a plain flood walks: the hexes supply may pass, and the sources the report starts from.
struct PlainGrid {
    int width;
    int height;
    std::vector<unsigned char> open;
    std::vector<int> sources;
};

PlainGrid GridOf(Control& e) {
    PlainGrid grid{
        e.width, e.height, std::vector<unsigned char>(static_cast<size_t>(e.width * e.height)), {}};
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            grid.open[static_cast<size_t>(x * e.height + y)] = e.SupplyPassable(x, y, e.side) ? 1 : 0;
            if (e.supplySources(x, y).side == e.side)
                grid.sources.push_back(x * e.height + y);
        }
    }
    if (grid.sources.empty()) {
        for (int x = 0; x < e.width; ++x) {
            for (int y = 0; y < e.height; ++y) {
                if (e.IsMapEdgeHex(x, y) && grid.open[static_cast<size_t>(x * e.height + y)])
                    grid.sources.push_back(x * e.height + y);
            }
        }
    }
    return grid;
}

// Breadth first over the open hexes; the number of hexes reached.
int PlainFlood(const PlainGrid& grid, std::vector<int>& reached, std::vector<int>& queue) {
    reached.assign(grid.open.size(), 0);
    queue.clear();
    for (const int cell : grid.sources) {
        if (!reached[static_cast<size_t>(cell)]) {
            reached[static_cast<size_t>(cell)] = 1;
            queue.push_back(cell);
        }
    }
    for (size_t next = 0; next < queue.size(); ++next) {
        const int x = queue[next] / grid.height;
        const int y = queue[next] % grid.height;
        for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
            int nx = 0;
            int ny = 0;
            if (!NeighbourHex(d, x, y, nx, ny, grid.width, grid.height))
                continue;
            const size_t cell = static_cast<size_t>(nx * grid.height + ny);
            if (grid.open[cell] && !reached[cell]) {
                reached[cell] = 1;
                queue.push_back(static_cast<int>(cell));
            }
        }
    }
    return static_cast<int>(queue.size());
}

void BM_ReferencePlainFlood(benchmark::State& state) {
    const PlainGrid grid = GridOf(Prepare(state));
    std::vector<int> reached;
    std::vector<int> queue;
    int hexes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hexes = PlainFlood(grid, reached, queue));
    state.counters["reached hexes"] = hexes;
}

// Battle 0 the demo (60 x 40), 1 the large battle's corner (100 x 100), 2 the large battle (300 x 200).
#define ISOLATION_ARGS                                                                                       \
    ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})                                                                 \
        ->ArgNames({"battle", "side", "trucks"})                                                             \
        ->Unit(benchmark::kMillisecond)

BENCHMARK(BM_IsolationReport)->ISOLATION_ARGS;
BENCHMARK(BM_ReferencePlainFlood)->ISOLATION_ARGS;

} // namespace
