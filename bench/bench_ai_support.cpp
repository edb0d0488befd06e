// The supply units' search for a hex to serve on the demo and the large battle, beside the reference
// that tests each short hex with its own window search (the nearest-supply test) in map order. Every
// third counter of side 0 is made short of ammunition and every 10th a supply unit so that the searches
// have work; each benchmark asks once from every hex that holds a supply unit of the side, and both
// must agree.
#include "BenchBattle.h"
#include "Control.h"
#include "ItemTables.h"
#include "Logging.h"
#include "UnitItem.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace bench_battle;

struct Setting {
    Control* engine;
    std::vector<HexPair> supplies;
};

Setting Prepare(const Title& title) {
    Control& e = Battle(title);
    qx::_loglevel = 0;
    e.side = 0;
    Setting setting{&e, {}};
    int each = 0;
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            for (ListNode<Counter>* node = e.stacks(x, y).head; node; node = node->next) {
                if (node->value.Side() != e.side)
                    continue;
                // The same counters each time, whatever ran before on the kept battle. The battles
                // open with their supply units off the map: every 10th counter stands in for one.
                if (++each % 10 == 0)
                    node->value.unit->type = TypeSUP;
                if (each % 3 == 0)
                    node->value.flags |= CounterLowAmmo;
                else
                    node->value.flags &= ~static_cast<uint32_t>(CounterLowAmmo | CounterLowFuel);
            }
            if (e.OccupyingSide(x, y) == e.side && e.HexHasSupplyUnit(x, y))
                setting.supplies.push_back(HexPair{x, y});
        }
    }
    return setting;
}

bool ByWindows(const Control& e, HexPair from, HexPair& out) {
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            if (e.OccupyingSide(x, y) == e.side && e.HexHasLowSupply(x, y) &&
                e.NearestSupply(from.x, from.y, x, y)) {
                out = HexPair{x, y};
                return true;
            }
        }
    }
    return false;
}

void FindSupplyTarget(benchmark::State& state, const Title& title, bool reference) {
    const Setting setting = Prepare(title);
    const Control& e = *setting.engine;
    for (const HexPair from : setting.supplies) {
        HexPair fast, slow;
        const bool found = e.FindSupplyTarget(from.x, from.y, fast);
        if (found != ByWindows(e, from, slow) || fast.x != slow.x || fast.y != slow.y) {
            state.SkipWithError("the searches disagree");
            return;
        }
    }
    for (auto _ : state) {
        for (const HexPair from : setting.supplies) {
            HexPair out;
            benchmark::DoNotOptimize(reference ? ByWindows(e, from, out)
                                               : e.FindSupplyTarget(from.x, from.y, out));
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["supply hexes"] = static_cast<double>(setting.supplies.size());
}

BENCHMARK_CAPTURE(FindSupplyTarget, demo, Demo, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindSupplyTarget, demo_reference, Demo, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindSupplyTarget, large, Large, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindSupplyTarget, large_reference, Large, true)->Unit(benchmark::kMillisecond);

} // namespace
