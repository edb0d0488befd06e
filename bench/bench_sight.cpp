// Line of sight per call on the large benchmark scenario against a plain interpolating walk over
// heights prepared here, for pairs of hexes 3, 10 and 20 hexes apart.
#include "Auxiliary.h"
#include "BenchBattle.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Misc.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// The large battle opened as the game opens it, units blocking sight as true stacks.
Control& Battle() {
    Control& engine = bench_battle::Battle(bench_battle::Large);
    engine.TrueStacksBlock = true;
    return engine;
}

// Cube coordinates of the offset layout: even columns stand half a hex lower.
struct Cube {
    double q;
    double r;
};

Cube ToCube(int x, int y) {
    return Cube{static_cast<double>(x), static_cast<double>(y - (x + (x & 1)) / 2)};
}

int CubeDistance(int x1, int y1, int x2, int y2) {
    const Cube a = ToCube(x1, y1);
    const Cube b = ToCube(x2, y2);
    const double dq = a.q - b.q;
    const double dr = a.r - b.r;
    return static_cast<int>((std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2);
}

// Ground, and ground plus terrain height, per hex; the units' presence per hex.
struct Heights {
    int width;
    int height;
    std::vector<int> ground;
    std::vector<int> top;
    std::vector<char> units;
};

Heights Prepare(const Control& e) {
    Heights h{e.width, e.height, {}, {}, {}};
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            const int ground = e.Elevation(x, y);
            h.ground.push_back(ground);
            h.top.push_back(ground + e.pdata.terrainElevations[e.HexTerrain(x, y)]);
            h.units.push_back(e.stacks(x, y).head ? 1 : 0);
        }
    }
    return h;
}

// The reference walk: the line between the centres sampled once per hex of distance, each sample
// rounded to its hex; terrain above the line or units at or above it block.
bool PlainWalk(const Heights& h, int x1, int y1, int x2, int y2) {
    const int n = CubeDistance(x1, y1, x2, y2);
    const Cube a = ToCube(x1, y1);
    const Cube b = ToCube(x2, y2);
    const int g1 = h.ground[static_cast<size_t>(y1 + x1 * h.height)];
    const int64_t rise = h.ground[static_cast<size_t>(y2 + x2 * h.height)] - g1;
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double q = a.q + (b.q - a.q) * t + 1e-6;
        const double r = a.r + (b.r - a.r) * t + 1e-6;
        const double s = -q - r;
        double rq = std::round(q);
        double rr = std::round(r);
        const double rs = std::round(s);
        const double dq = std::abs(rq - q);
        const double dr = std::abs(rr - r);
        if (dq > dr && dq > std::abs(rs - s))
            rq = -rr - rs;
        else if (dr > std::abs(rs - s))
            rr = -rq - rs;
        const int x = static_cast<int>(rq);
        const int y = static_cast<int>(rr) + (x + (x & 1)) / 2;
        const size_t at = static_cast<size_t>(y + x * h.height);
        const int64_t line = rise * i;
        if (int64_t{h.top[at] - g1} * n > line)
            return false;
        if (h.units[at] && int64_t{h.ground[at] - g1} * n >= line)
            return false;
    }
    return true;
}

// Pairs exactly that far apart spread over the map, the viewer on a hex with units.
std::vector<HexPair> PairsAt(const Control& e, int distance) {
    std::vector<HexPair> pairs;
    uint32_t seed = 12345;
    auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
    };
    while (pairs.size() < 2 * 4096) {
        const int x1 = next(e.width);
        const int y1 = next(e.height);
        const int x2 = x1 + next(2 * distance + 1) - distance;
        const int y2 = y1 + next(2 * distance + 1) - distance;
        if (!e.stacks(x1, y1).head || !e.OnMap(x2, y2) || HexDistance(x1, y1, x2, y2) != distance)
            continue;
        pairs.push_back(HexPair{x1, y1});
        pairs.push_back(HexPair{x2, y2});
    }
    return pairs;
}

void BM_CanSee(benchmark::State& state) {
    Control& e = Battle();
    const std::vector<HexPair> pairs = PairsAt(e, static_cast<int>(state.range(0)));
    const int range = static_cast<int>(state.range(0));
    size_t i = 0;
    int seen = 0;
    for (auto _ : state) {
        seen += e.CanSee(pairs[i].x, pairs[i].y, pairs[i + 1].x, pairs[i + 1].y, false, range) ? 1 : 0;
        i = i + 2 < pairs.size() ? i + 2 : 0;
    }
    benchmark::DoNotOptimize(seen);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CanSee)->Arg(3)->Arg(10)->Arg(20);

void BM_ReferencePlainWalk(benchmark::State& state) {
    Control& e = Battle();
    const Heights heights = Prepare(e);
    const std::vector<HexPair> pairs = PairsAt(e, static_cast<int>(state.range(0)));
    for (size_t k = 0; k < pairs.size(); k += 2) {
        if (CubeDistance(pairs[k].x, pairs[k].y, pairs[k + 1].x, pairs[k + 1].y) != state.range(0)) {
            state.SkipWithError("the walk's hex distance is not the engine's");
            return;
        }
    }
    size_t i = 0;
    int seen = 0;
    for (auto _ : state) {
        seen += PlainWalk(heights, pairs[i].x, pairs[i].y, pairs[i + 1].x, pairs[i + 1].y) ? 1 : 0;
        i = i + 2 < pairs.size() ? i + 2 : 0;
    }
    benchmark::DoNotOptimize(seen);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferencePlainWalk)->Arg(3)->Arg(10)->Arg(20);

} // namespace
