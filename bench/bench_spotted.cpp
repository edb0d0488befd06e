// The spotting recompute on the large benchmark scenario against the same recompute with the works
// scan over the whole map (the reference), and line of sight per call.
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Misc.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// The scenario holds works only where units stand; a battle leaves some behind. Every 50th empty land
// hex gets a vacated trench so that the works scan has work to do.
void LeaveWorksBehind(Control& engine) {
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            if (!engine.stacks(x, y).head && !engine.IsWater(x, y) && (7 * x + 13 * y) % 50 == 0)
                engine.SetHexFlag(x, y, HexTrench | HexVacated);
        }
    }
}

Control& Scenario() {
    static const std::unique_ptr<Control> engine = [] {
        qx::_loglevel = 0;
        qx::_test_mode = true;
        ApplyTitle(0); // the title the data were made for: its era, sides and map key
        qx::SetGameHomeDirectory(QX_BENCH_DATA);
        auto loaded = std::make_unique<Control>();
        std::ifstream file(QX_BENCH_DATA "/Scenarios/Bench.scn", std::ios::binary);
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        // A scenario, unlike a saved battle, holds no A/I section: read up to where it would begin.
        if (!loaded->AIMove::Read(in)) {
            std::fprintf(stderr, "%s does not load\n", QX_BENCH_DATA "/Scenarios/Bench.scn");
            std::exit(1);
        }
        LeaveWorksBehind(*loaded);
        // The first recompute spends the fire and dust marks: every later one draws nothing.
        loaded->Recompute();
        return loaded;
    }();
    return *engine;
}

// The recompute as it was: every empty hex with works looked at every hex of the map.
void RecomputeWholeMap(Control& e) {
    e.spotted[0].Fill(0);
    e.spotted[1].Fill(0);
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y)
            e.ClearHexFlag(x, y, HexSpotted);
    }
    const int mover = e.side;
    const int other = OtherSide(mover);
    const int range = e.MaxVisibility();
    e.TrueStacksBlock = true;
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            const int occupant = e.OccupyingSide(x, y);
            if (occupant == mover) {
                const bool canSpot = e.HasUnbrokenUnit(x, y);
                e.spotted[mover](x, y) = 1;
                int xmin = 0;
                int xmax = 0;
                int ymin = 0;
                int ymax = 0;
                e.ClampWindow(x, y, range, xmin, xmax, ymin, ymax);
                for (int gx = xmin; gx <= xmax; ++gx) {
                    for (int gy = ymin; gy <= ymax; ++gy) {
                        if (e.OccupyingSide(gx, gy) != other)
                            continue;
                        const bool enemyCanSpot = e.HasUnbrokenUnit(gx, gy);
                        if (!e.HasLOS(x, y, gx, gy))
                            continue;
                        int& theirs = e.spotted[other](x, y);
                        theirs = enemyCanSpot ? 1 : theirs == 0 ? 2 : theirs;
                        int& ours = e.spotted[mover](gx, gy);
                        ours = canSpot ? 1 : ours == 0 ? 2 : ours;
                    }
                }
            } else if (occupant == other) {
                e.spotted[other](x, y) = 1;
                if (e.spotted[mover](x, y) != 1 && e.PatrolWithin(x, y, other, e.pdata.patrolSpotDist[other]))
                    e.spotted[mover](x, y) = 1;
            } else if (e.HasHexState(x, y)) {
                for (int gx = 0; gx < e.width; ++gx) {
                    for (int gy = 0; gy < e.height; ++gy) {
                        const int holder = e.OccupyingSide(gx, gy);
                        if (holder >= 0 && e.spotted[holder](x, y) != 1 && e.HasLOS(x, y, gx, gy))
                            e.spotted[holder](x, y) = 1;
                    }
                }
            }
        }
    }
    e.TrueStacksBlock = false;
}

bool SameKnowledge(Control& e) {
    e.Recompute();
    const HexGrid<int> ours[2] = {e.spotted[0], e.spotted[1]};
    RecomputeWholeMap(e);
    for (int s = 0; s < 2; ++s) {
        for (int x = 0; x < e.width; ++x) {
            for (int y = 0; y < e.height; ++y) {
                if (ours[s](x, y) != e.spotted[s](x, y))
                    return false;
            }
        }
    }
    return true;
}

void BM_Recompute(benchmark::State& state) {
    Control& e = Scenario();
    for (auto _ : state)
        e.Recompute();
    int works = 0;
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y)
            works += !e.stacks(x, y).head && e.HasHexState(x, y) ? 1 : 0;
    }
    state.counters["hexes"] = e.width * e.height;
    state.counters["empty works"] = works;
    state.counters["visibility"] = e.MaxVisibility();
}
BENCHMARK(BM_Recompute)->Unit(benchmark::kMillisecond);

void BM_ReferenceRecomputeWholeMapWorks(benchmark::State& state) {
    Control& e = Scenario();
    if (!SameKnowledge(e)) {
        state.SkipWithError("the reference recompute knows otherwise");
        return;
    }
    for (auto _ : state)
        RecomputeWholeMap(e);
}
BENCHMARK(BM_ReferenceRecomputeWholeMapWorks)->Unit(benchmark::kMillisecond);

// Every pair of hexes with units within the turn's visibility of each other, as the recompute asks.
std::vector<HexPair> SightPairs(Control& e) {
    std::vector<HexPair> pairs;
    const int range = e.MaxVisibility();
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            if (!e.stacks(x, y).head)
                continue;
            int xmin = 0;
            int xmax = 0;
            int ymin = 0;
            int ymax = 0;
            e.ClampWindow(x, y, range, xmin, xmax, ymin, ymax);
            for (int gx = xmin; gx <= xmax; ++gx) {
                for (int gy = ymin; gy <= ymax; ++gy) {
                    if (e.stacks(gx, gy).head && HexDistance(x, y, gx, gy) <= range) {
                        pairs.push_back(HexPair{x, y});
                        pairs.push_back(HexPair{gx, gy});
                    }
                }
            }
        }
    }
    return pairs;
}

void BM_CanSee(benchmark::State& state) {
    Control& e = Scenario();
    const std::vector<HexPair> pairs = SightPairs(e);
    e.TrueStacksBlock = true;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.CanSee(pairs[i].x, pairs[i].y, pairs[i + 1].x, pairs[i + 1].y, false));
        i = i + 2 < pairs.size() ? i + 2 : 0;
    }
    e.TrueStacksBlock = false;
    state.SetItemsProcessed(state.iterations());
    state.counters["pairs"] = static_cast<double>(pairs.size() / 2);
}
BENCHMARK(BM_CanSee);

} // namespace
