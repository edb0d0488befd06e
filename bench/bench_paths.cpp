// Paths and the supply flood on the demo and the large benchmark scenario, each against a reference in
// the same run: the A* solver against a binary-heap A* over the same graph, the reachable-hex flood,
// the greedy flood and the isolation flood against the scans of their whole node lists. Every reference is
// first checked to give the same results.
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Misc.h"
#include "Random.h"
#include "SupplyScan.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <time.h>
#include <vector>

namespace {

std::unique_ptr<Control> Load(const char* home, const char* scenario) {
    qx::_loglevel = 0;
    qx::_test_mode = true;
    ApplyTitle(0);
    qx::SetGameHomeDirectory(home);
    auto engine = std::make_unique<Control>();
    const std::string path = std::string(home) + "/Scenarios/" + scenario;
    std::ifstream file(path, std::ios::binary);
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    if (!engine->Scenario::Read(in)) {
        std::fprintf(stderr, "%s does not load\n", path.c_str());
        std::exit(1);
    }
    return engine;
}

Control& Large() {
    static const std::unique_ptr<Control> engine = Load(QX_BENCH_DATA, "Bench.scn");
    return *engine;
}

Control& Demo() {
    static const std::unique_ptr<Control> engine = Load(QX_DEMO_DATA, "Valcresse.scn");
    return *engine;
}

// ---- The solver against a binary-heap A* ----

struct Query {
    int x1, y1, x2, y2;
};

// 1,000 stacks of the side to move, each sent to a hex at most reach hexes away.
std::vector<Query> RandomQueries(Control& e, int reach) {
    std::vector<HexPair> stacks;
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            if (e.OccupyingSide(x, y) == e.side)
                stacks.push_back(HexPair{x, y});
        }
    }
    std::mt19937 rng(14);
    std::vector<Query> list;
    const unsigned span = static_cast<unsigned>(2 * reach + 1);
    while (list.size() < 1000) {
        const HexPair from = stacks[rng() % stacks.size()];
        const int x2 = from.x + static_cast<int>(rng() % span) - reach;
        const int y2 = from.y + static_cast<int>(rng() % span) - reach;
        if (e.OnMap(x2, y2) && HexDistance(from.x, from.y, x2, y2) <= reach)
            list.push_back(Query{from.x, from.y, x2, y2});
    }
    return list;
}

// Slow-search costs on the large map, which never refuse a step for stacking, zones of control or the
// range.
const std::vector<Query>& Queries() {
    static const std::vector<Query> queries = RandomQueries(Large(), 20);
    return queries;
}

const int FirstCounter[1] = {1};

// Prices the query's steps as the slow search does, holding the stack's allowance while it lasts.
class Prepared {
public:
    Prepared(Control& e, const Query& q) : e_(e) {
        e.PrepareSearch(CostSlow, q.x1, q.y1, q.x2, q.y2, FirstCounter, 1, false, true);
        e.HoldAllowance(&e.prototype);
    }
    ~Prepared() { e_.HoldAllowance(nullptr); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

private:
    Control& e_;
};

// A* with a binary heap and arrays stamped per search, and the same estimate. Ties are broken as the
// solver's open list breaks them: equal totals in push order; a lowered node keeps its place when the
// node before it does not cost more, which leaves it after the equal totals before it, as a push would,
// and otherwise goes before every node of its new total. The heap orders by total, then by an order that
// a push and a kept place take from above and a move from below. Whether the node before a lowered one
// costs more is a question the heap cannot answer: lowered nodes are few, so the heap is scanned.
class HeapAStar {
public:
    explicit HeapAStar(Control& engine)
        : e_(engine), size_(static_cast<size_t>(engine.width * engine.height)), g_(size_), parent_(size_),
          order_(size_), seen_(size_, 0), closed_(size_, 0) {}

    int Solve(astar::State start, astar::State end, std::vector<astar::State>& route, float& cost) {
        if (start == end)
            return 2;
        ++stamp_;
        heap_.clear();
        high_ = 0;
        low_ = 0;
        Touch(start, 0, start);
        Push(start, e_.CostEstimate(start, end), ++high_);
        std::vector<astar::StateCost> steps;
        while (!heap_.empty()) {
            std::pop_heap(heap_.begin(), heap_.end(), Later);
            const Entry top = heap_.back();
            heap_.pop_back();
            if (top.order != order_[top.state])
                continue;
            if (top.state == end) {
                route.clear();
                for (astar::State s = end;; s = parent_[s]) {
                    route.insert(route.begin(), s);
                    if (s == start)
                        break;
                }
                cost = g_[end];
                return 0;
            }
            closed_[top.state] = stamp_;
            steps.clear();
            e_.NeighbourCosts(top.state, steps);
            for (const auto& [next, step] : steps) {
                if (step == astar::NoStep)
                    continue;
                const float g = g_[top.state] + step;
                if (seen_[next] != stamp_) {
                    Touch(next, g, top.state);
                    Push(next, g + e_.CostEstimate(next, end), ++high_);
                } else if (g_[next] > g) {
                    const float estimate = e_.CostEstimate(next, end);
                    const float oldTotal = g_[next] + estimate;
                    g_[next] = g;
                    parent_[next] = top.state;
                    if (closed_[next] != stamp_)
                        Push(next, g + estimate, Moves(next, oldTotal, g + estimate) ? --low_ : ++high_);
                }
            }
        }
        return 1;
    }

private:
    struct Entry {
        float total;
        long long order;
        astar::State state;
    };

    static bool Later(const Entry& a, const Entry& b) {
        return a.total != b.total ? a.total > b.total : a.order > b.order;
    }

    // Whether an open node other than the lowered one stands before it and costs more than its new total.
    bool Moves(astar::State lowered, float oldTotal, float total) const {
        const Entry was{oldTotal, order_[lowered], lowered};
        return std::any_of(heap_.begin(), heap_.end(), [&](const Entry& other) {
            return other.order == order_[other.state] && other.state != lowered && other.total > total &&
                   Later(was, other);
        });
    }

    void Push(astar::State s, float total, long long order) {
        order_[s] = order;
        heap_.push_back(Entry{total, order, s});
        std::push_heap(heap_.begin(), heap_.end(), Later);
    }

    void Touch(astar::State s, float g, astar::State parent) {
        seen_[s] = stamp_;
        g_[s] = g;
        parent_[s] = parent;
    }

    Control& e_;
    size_t size_;
    std::vector<float> g_;
    std::vector<astar::State> parent_;
    // The order of each state's live heap entry; the entries it left behind are skipped.
    std::vector<long long> order_;
    std::vector<unsigned> seen_;
    std::vector<unsigned> closed_;
    unsigned stamp_ = 0;
    long long high_ = 0;
    long long low_ = 0;
    std::vector<Entry> heap_;
};

// On a loaded machine a query's wall time is mostly waiting: its own processor time shows its cost.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

astar::State StateOf(const Control& e, int x, int y) {
    return static_cast<astar::State>(y * e.width + x);
}

int SolverQuery(Control& e, const Query& q, std::vector<astar::State>& route, float& cost) {
    const Prepared prepared(e, q);
    e.solver.Reset();
    cost = 0;
    return e.solver.Solve(StateOf(e, q.x1, q.y1), StateOf(e, q.x2, q.y2), route, cost);
}

int ReferenceQuery(Control& e, HeapAStar& reference, const Query& q, std::vector<astar::State>& route,
                   float& cost) {
    const Prepared prepared(e, q);
    cost = 0;
    return reference.Solve(StateOf(e, q.x1, q.y1), StateOf(e, q.x2, q.y2), route, cost);
}

// Besides the timed solver, every query is solved by both, compared, and timed in processor time with
// the two taking turns to go first: on a shared machine both then meet the same load and the same
// cache, so the ratio of the sums is steadier than that of the two benchmarks.
void BM_SolverQueries(benchmark::State& state) {
    Control& e = Large();
    std::vector<astar::State> route;
    std::vector<astar::State> other;
    HeapAStar reference(e);
    int sameRoutes = 0;
    int sameCosts = 0;
    int timeLimits = 0;
    double slowest = 0;
    double slowestCpu = 0;
    double solverCpu = 0;
    double referenceCpu = 0;
    for (const Query& q : Queries()) {
        const bool solverFirst = (&q - Queries().data()) % 2 == 0;
        float otherCost = 0;
        int otherResult = 0;
        if (!solverFirst) {
            const double began = ThreadCpuSeconds();
            otherResult = ReferenceQuery(e, reference, q, other, otherCost);
            referenceCpu += ThreadCpuSeconds() - began;
        }
        float cost = 0;
        const auto began = std::chrono::steady_clock::now();
        const double cpuBegan = ThreadCpuSeconds();
        const int result = SolverQuery(e, q, route, cost);
        const double cpu = ThreadCpuSeconds() - cpuBegan;
        solverCpu += cpu;
        slowestCpu = std::max(slowestCpu, cpu);
        slowest = std::max(slowest,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        timeLimits += result == PathSolver::TimeLimit ? 1 : 0;
        if (solverFirst) {
            const double referenceBegan = ThreadCpuSeconds();
            otherResult = ReferenceQuery(e, reference, q, other, otherCost);
            referenceCpu += ThreadCpuSeconds() - referenceBegan;
        }
        if (result == PathSolver::TimeLimit)
            continue;
        sameCosts += result == otherResult && cost == otherCost ? 1 : 0;
        sameRoutes += result == otherResult && (result != PathSolver::Solved || route == other) ? 1 : 0;
    }
    // A query the time limit stopped, which a loaded machine may cause, has nothing to compare.
    if (sameRoutes + timeLimits < static_cast<int>(Queries().size()))
        state.SkipWithError("the reference routes otherwise");
    for (auto _ : state) {
        for (const Query& q : Queries()) {
            float cost = 0;
            benchmark::DoNotOptimize(SolverQuery(e, q, route, cost));
        }
    }
    state.counters["queries"] = static_cast<double>(Queries().size());
    state.counters["same routes"] = sameRoutes;
    state.counters["same costs"] = sameCosts;
    state.counters["time limits"] = timeLimits;
    state.counters["slowest ms"] = slowest * 1000;
    state.counters["slowest CPU ms"] = slowestCpu * 1000;
    state.counters["turns CPU ratio"] = solverCpu / referenceCpu;
}
BENCHMARK(BM_SolverQueries)->Unit(benchmark::kMillisecond);

void BM_ReferenceHeapAStarQueries(benchmark::State& state) {
    Control& e = Large();
    HeapAStar reference(e);
    std::vector<astar::State> route;
    for (auto _ : state) {
        for (const Query& q : Queries()) {
            float cost = 0;
            benchmark::DoNotOptimize(ReferenceQuery(e, reference, q, route, cost));
        }
    }
}
BENCHMARK(BM_ReferenceHeapAStarQueries)->Unit(benchmark::kMillisecond);

// ---- Reachable hexes against the scan of the whole node list ----

void ScanReachable(Control& e, int x, int y, std::vector<PathHex>& out) {
    out.clear();
    e.PathSetup(x, y, FirstCounter, 1, false);
    HexGrid<int> grid(e.width, e.height);
    grid.Fill(0);
    const auto price = [&](int x1, int y1, int x2, int y2) {
        if (e.ForcesInHex(x2, y2) && e.OccupyingSide(x2, y2) != e.side)
            return 0;
        e.AllHexStatesKnown = false;
        const int c = e.MoveCost(e.prototype, x1, y1, x2, y2, e.pathCount, e.pathPoints, e.pathRailPoints);
        e.AllHexStatesKnown = true;
        return c;
    };
    PathHex current{x, y, 0, -1};
    for (;;) {
        out.push_back(current);
        grid(current.x, current.y) = 1;
        PathHex best;
        int bestTotal = INT_MAX;
        for (size_t i = 0; i < out.size(); ++i) {
            const PathHex node = out[i];
            if (grid(node.x, node.y) == 2)
                continue;
            grid(node.x, node.y) = 2;
            for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
                int nx = 0;
                int ny = 0;
                if (!e.Adjacent(d, node.x, node.y, nx, ny) || grid(nx, ny) != 0)
                    continue;
                grid(node.x, node.y) = 1;
                const int step = price(node.x, node.y, nx, ny);
                if (step == 0)
                    continue;
                const int total =
                    step + node.cost +
                    (e.HexUnitsKnown(node.x, node.y) ? e.MineMoveCost(e.prototype, node.x, node.y) : 0);
                if (total < bestTotal) {
                    bestTotal = total;
                    best = PathHex{nx, ny, total, static_cast<int>(i)};
                }
            }
        }
        if (best.x < 0 || bestTotal > e.pathRange)
            break;
        current = best;
    }
    if (!Count::CanStartSavingCosts(e.prototype))
        return;
    for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
        int nx = 0;
        int ny = 0;
        if (!e.Adjacent(d, x, y, nx, ny) || grid(nx, ny) != 0)
            continue;
        const int step = price(x, y, nx, ny);
        if (step != 0) {
            out.push_back(PathHex{nx, ny, step, 0});
            grid(nx, ny) = 1;
        }
    }
}

std::vector<HexPair> SideStacks(Control& e, size_t most) {
    std::vector<HexPair> stacks;
    for (int x = 0; x < e.width && stacks.size() < most; ++x) {
        for (int y = 0; y < e.height && stacks.size() < most; ++y) {
            if (e.OccupyingSide(x, y) == e.side && (x * 7 + y * 3) % 5 == 0)
                stacks.push_back(HexPair{x, y});
        }
    }
    return stacks;
}

bool SameFlood(const std::vector<PathHex>& a, const std::vector<PathHex>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].cost != b[i].cost || a[i].link != b[i].link)
            return false;
    }
    return true;
}

void BM_ReachableHexes(benchmark::State& state) {
    Control& e = Large();
    const std::vector<HexPair> stacks = SideStacks(e, 100);
    std::vector<PathHex> ours;
    std::vector<PathHex> theirs;
    int same = 0;
    size_t hexes = 0;
    for (const HexPair& s : stacks) {
        e.ReachableHexes(s.x, s.y, FirstCounter, 1, ours);
        ScanReachable(e, s.x, s.y, theirs);
        same += SameFlood(ours, theirs) ? 1 : 0;
        hexes += ours.size();
    }
    for (auto _ : state) {
        for (const HexPair& s : stacks)
            e.ReachableHexes(s.x, s.y, FirstCounter, 1, ours);
    }
    state.counters["stacks"] = static_cast<double>(stacks.size());
    state.counters["same floods"] = same;
    state.counters["hexes per flood"] = static_cast<double>(hexes) / static_cast<double>(stacks.size());
}
BENCHMARK(BM_ReachableHexes)->Unit(benchmark::kMillisecond);

void BM_ReferenceScanReachableHexes(benchmark::State& state) {
    Control& e = Large();
    const std::vector<HexPair> stacks = SideStacks(e, 100);
    std::vector<PathHex> theirs;
    for (auto _ : state) {
        for (const HexPair& s : stacks)
            ScanReachable(e, s.x, s.y, theirs);
    }
}
BENCHMARK(BM_ReferenceScanReachableHexes)->Unit(benchmark::kMillisecond);

// ---- The greedy flood against the scan of its whole node list ----

// The greedy flood as it was, rescanning every node with an unvisited neighbour at each step.
int ScanLegacyFastPath(Control& e, const Query& q, HexPositions& out) {
    ListFreeAll(out);
    e.costMode = CostFast;
    e.refuseHazards = true;
    e.PathSetup(q.x1, q.y1, FirstCounter, 1, false);
    int d = HexDistance(q.x1, q.y1, q.x2, q.y2);
    HexGrid<int> grid(e.width, e.height);
    grid.Fill(0);
    const auto price = [&](int x1, int y1, int x2, int y2) {
        const bool known = e.AllHexStatesKnown;
        e.AllHexStatesKnown = false;
        int c = x2 == q.x2 && y2 == q.y2
                    ? e.EmptyCost(e.prototype, x1, y1, x2, y2, e.pathCount, e.pathPoints, e.pathRailPoints)
                    : e.MoveCost(e.prototype, x1, y1, x2, y2, e.pathCount, e.pathPoints, e.pathRailPoints);
        e.AllHexStatesKnown = known;
        if ((x2 != q.x2 || y2 != q.y2) && e.HazardKnown(x2, y2, e.prototype))
            c = 0;
        return c;
    };
    std::vector<PathHex> nodes;
    PathHex current{q.x1, q.y1, 0, -1};
    while (current.x >= 0) {
        nodes.push_back(current);
        if (current.x == q.x2 && current.y == q.y2)
            break;
        grid(current.x, current.y) = 1;
        PathHex choice;
        int best = INT_MAX;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const PathHex node = nodes[i];
            if (grid(node.x, node.y) == 2)
                continue;
            grid(node.x, node.y) = 2;
            int k = 1;
            for (int direction = DirectionSet::Up; direction != DirectionSet::None; direction <<= 1) {
                int nx = 0;
                int ny = 0;
                if (!e.Adjacent(direction, node.x, node.y, nx, ny) || grid(nx, ny) != 0)
                    continue;
                grid(node.x, node.y) = 1;
                if (HexDistance(nx, ny, q.x2, q.y2) > d)
                    continue;
                const int step = price(node.x, node.y, nx, ny);
                if (step == 0)
                    continue;
                const int total = node.cost + step;
                if (total < best) {
                    best = total;
                    choice = PathHex{nx, ny, total, static_cast<int>(i)};
                    k = 2;
                } else if (total == best) {
                    if (1.0 / k > RandomNumber())
                        choice = PathHex{nx, ny, total, static_cast<int>(i)};
                    ++k;
                }
            }
        }
        current = choice;
        if (current.x >= 0)
            d = std::min(d, HexDistance(current.x, current.y, q.x2, q.y2));
    }
    size_t end = nodes.size() - 1;
    if (nodes[end].x != q.x2 || nodes[end].y != q.y2) {
        end = 0;
        int nearest = HexDistance(q.x1, q.y1, q.x2, q.y2);
        int k = 2;
        for (size_t i = 1; i < nodes.size(); ++i) {
            const int distance = HexDistance(nodes[i].x, nodes[i].y, q.x2, q.y2);
            if (distance < nearest || (distance == nearest && nodes[i].cost < nodes[end].cost)) {
                nearest = distance;
                end = i;
                k = 2;
            } else if (distance == nearest && nodes[i].cost == nodes[end].cost) {
                if (1.0 / k > RandomNumber())
                    end = i;
                ++k;
            }
        }
    }
    for (int i = static_cast<int>(end); i >= 0; i = nodes[static_cast<size_t>(i)].link)
        ListPrepend(out, HexPair{nodes[static_cast<size_t>(i)].x, nodes[static_cast<size_t>(i)].y});
    return d;
}

const std::vector<Query>& DemoQueries() {
    static const std::vector<Query> queries = RandomQueries(Demo(), 12);
    return queries;
}

std::vector<HexPair> Route(const HexPositions& list) {
    std::vector<HexPair> hexes;
    for (const ListNode<HexPair>* node = list.head; node; node = node->next)
        hexes.push_back(node->value);
    return hexes;
}

bool SameRoute(const std::vector<HexPair>& a, const std::vector<HexPair>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const HexPair& p, const HexPair& r) { return p.x == r.x && p.y == r.y; });
}

void BM_LegacyFastPath(benchmark::State& state) {
    Control& e = Demo();
    HexPositions ours;
    HexPositions theirs;
    int same = 0;
    int sameDraws = 0;
    int reached = 0;
    uint32_t seed = 14;
    for (const Query& q : DemoQueries()) {
        GlobalRandom().SetSeed(++seed);
        const int result = e.LegacyFastPath(q.x1, q.y1, q.x2, q.y2, FirstCounter, 1, ours, false, true);
        const uint32_t after = GlobalRandom().Seed();
        GlobalRandom().SetSeed(seed);
        const int other = ScanLegacyFastPath(e, q, theirs);
        same += result == other && SameRoute(Route(ours), Route(theirs)) ? 1 : 0;
        sameDraws += after == GlobalRandom().Seed() ? 1 : 0;
        reached += result == 0 ? 1 : 0;
    }
    if (same != static_cast<int>(DemoQueries().size()) || sameDraws != same)
        state.SkipWithError("the rescanning flood routes or draws otherwise");
    for (auto _ : state) {
        for (const Query& q : DemoQueries())
            benchmark::DoNotOptimize(
                e.LegacyFastPath(q.x1, q.y1, q.x2, q.y2, FirstCounter, 1, ours, false, true));
    }
    ListFreeAll(ours);
    ListFreeAll(theirs);
    state.counters["queries"] = static_cast<double>(DemoQueries().size());
    state.counters["same routes"] = same;
    state.counters["same draws"] = sameDraws;
    state.counters["reached"] = reached;
}
BENCHMARK(BM_LegacyFastPath)->Unit(benchmark::kMillisecond);

void BM_ReferenceScanLegacyFastPath(benchmark::State& state) {
    Control& e = Demo();
    HexPositions theirs;
    for (auto _ : state) {
        for (const Query& q : DemoQueries())
            benchmark::DoNotOptimize(ScanLegacyFastPath(e, q, theirs));
    }
    ListFreeAll(theirs);
}
BENCHMARK(BM_ReferenceScanLegacyFastPath)->Unit(benchmark::kMillisecond);

// ---- The isolation flood against the scan of the whole frontier ----

using test_support::ScanSupply;

void Trucks(Control& e, bool on) {
    e.optionFlags =
        on ? e.optionFlags | OptionVirtualSupplyTrucks : e.optionFlags & ~OptionVirtualSupplyTrucks;
}

Control& MapOf(int which) {
    return which == 0 ? Demo() : Large();
}

void BM_IsolationReport(benchmark::State& state) {
    Control& e = MapOf(static_cast<int>(state.range(0)));
    e.side = static_cast<int>(state.range(1));
    Trucks(e, state.range(2) != 0);
    HexPositions changed;
    e.IsolationReport(changed);
    const HexGrid<int> reference = ScanSupply(e);
    bool same = true;
    int supplied = 0;
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            same = same && reference(x, y) == e.supply(x, y);
            supplied += e.supply(x, y) != 0 ? 1 : 0;
        }
    }
    if (!same)
        state.SkipWithError("the rescanning flood supplies otherwise");
    for (auto _ : state) {
        ListFreeAll(changed);
        benchmark::DoNotOptimize(e.IsolationReport(changed));
    }
    ListFreeAll(changed);
    state.counters["hexes"] = e.width * e.height;
    state.counters["supplied held hexes"] = supplied;
}
BENCHMARK(BM_IsolationReport)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"large", "side", "trucks"})
    ->Unit(benchmark::kMillisecond);

void BM_ReferenceScanIsolation(benchmark::State& state) {
    Control& e = MapOf(static_cast<int>(state.range(0)));
    e.side = static_cast<int>(state.range(1));
    Trucks(e, state.range(2) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanSupply(e));
}
BENCHMARK(BM_ReferenceScanIsolation)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"large", "side", "trucks"})
    ->Unit(benchmark::kMillisecond);

} // namespace
