// Paths and the supply flood on the demo and the large benchmark scenario, each against a reference in
// the same run. The A* solver and the slow search against a plain binary-heap A* over the same step
// prices, on a 100 x 100 corner of the large map and on the whole 300 x 200 map: with the engine's
// prices, and with every price of the map read from a table, which leaves the solvers' own work. The
// reachable-hex flood, the greedy flood and the isolation flood against the scans of their whole node
// lists. Every reference is first checked to give the same results (the plain A* the same costs; its
// routes may differ in ties, which are counted).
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
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <time.h>
#include <tuple>
#include <type_traits>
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

// ---- The solver and the slow search against a plain binary-heap A* ----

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

const int FirstCounter[1] = {1};

// The large battle with its map cut down to the top-left 100 x 100 hexes (the other per-hex grids keep
// their size and index the corner's cells as before), and the whole large battle (300 x 200).
Control& PathMap(int which) {
    if (which != 0)
        return Large();
    static const std::unique_ptr<Control> corner = [] {
        auto engine = Load(QX_BENCH_DATA, "Bench.scn");
        engine->Map::Resize(100, 100);
        return engine;
    }();
    return *corner;
}

const char* PathMapName(int which) {
    return which == 0 ? "100x100" : "300x200";
}

const std::vector<Query>& PathQueries(int which) {
    static std::vector<Query> queries[2];
    if (queries[which].empty())
        queries[which] = RandomQueries(PathMap(which), 20);
    return queries[which];
}

astar::State StateOf(const Control& e, int x, int y) {
    return static_cast<astar::State>(y * e.width + x);
}

// The steps priced as the slow search of the first counter of the query's source prices them, with the
// stack's allowance held while they are priced.
class Prepared {
public:
    Prepared(Control& e, const Query& q) : e_(e) {
        e.PrepareSearch(CostSlow, q.x1, q.y1, q.x2, q.y2, FirstCounter, 1, true, true);
        e.HoldAllowance(&e.prototype);
    }
    ~Prepared() { e_.HoldAllowance(nullptr); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

private:
    Control& e_;
};

// Every step of the map priced once, as the slow search of one stack prices it toward no destination:
// the solvers' own work, without the pricing.
class TableGraph : public astar::Graph {
public:
    explicit TableGraph(Control& e) : width_(e.width), height_(e.height) {
        const size_t states = static_cast<size_t>(e.width) * static_cast<size_t>(e.height);
        next_.assign(6 * states, -1);
        cost_.assign(6 * states, astar::NoStep);
        HexPair stack{-1, -1};
        for (int x = 0; x < e.width && stack.x < 0; ++x) {
            for (int y = 0; y < e.height && stack.x < 0; ++y) {
                if (e.OccupyingSide(x, y) == e.side)
                    stack = HexPair{x, y};
            }
        }
        const Prepared prepared(e, Query{stack.x, stack.y, -1, -1});
        for (int x = 0; x < e.width; ++x) {
            for (int y = 0; y < e.height; ++y) {
                int direction = DirectionSet::Up;
                for (size_t d = 0; d < 6; ++d, direction <<= 1) {
                    int nx = 0;
                    int ny = 0;
                    if (!e.Adjacent(direction, x, y, nx, ny))
                        continue;
                    const size_t at = 6 * static_cast<size_t>(StateOf(e, x, y)) + d;
                    next_[at] = static_cast<int>(StateOf(e, nx, ny));
                    const int cost = e.StepCost(x, y, nx, ny);
                    cost_[at] = cost == 0 ? astar::NoStep : static_cast<float>(cost);
                }
            }
        }
    }

    float CostEstimate(astar::State a, astar::State b) override {
        const auto w = static_cast<astar::State>(width_);
        return static_cast<float>(HexDistance(static_cast<int>(a % w), static_cast<int>(a / w),
                                              static_cast<int>(b % w), static_cast<int>(b / w)));
    }
    void NeighbourCosts(astar::State state, std::vector<astar::StateCost>& out) override {
        NeighbourCostsSkipping(state, out, astar::Skip{});
    }
    void NeighbourCostsSkipping(astar::State state, std::vector<astar::StateCost>& out,
                                const astar::Skip& skip) override {
        ++expansions;
        for (size_t at = 6 * size_t{state}; at < 6 * size_t{state} + 6; ++at) {
            if (next_[at] < 0)
                continue;
            const auto next = static_cast<astar::State>(next_[at]);
            out.emplace_back(next, skip(next) ? astar::Unpriced : cost_[at]);
        }
    }
    int Width() const { return width_; }
    // The lists asked for: the states expanded.
    long long expansions = 0;
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    std::vector<int> next_;
    std::vector<float> cost_;
};

TableGraph& Table(int which) {
    static std::unique_ptr<TableGraph> tables[2];
    if (!tables[which])
        tables[which] = std::make_unique<TableGraph>(PathMap(which));
    return *tables[which];
}

// A plain A*: a binary heap of (total, state) whose entries a cheaper way leaves behind are skipped when
// popped, per-state arrays stamped per search, and no step priced into a closed state, as the solver
// asks its graph. Equal totals are taken by the lower state, or with Fifo in the order of their entries
// (a cheaper way to an open state makes a new entry).
template <bool Fifo> class PlainAStar {
public:
    PlainAStar(astar::Graph& graph, size_t states)
        : graph_(graph), g_(states), h_(states), parent_(states), seen_(states, 0), closed_(states, 0) {}

    int Solve(astar::State start, astar::State end, std::vector<astar::State>& route, float& cost) {
        cost = 0;
        if (start == end)
            return PathSolver::StartIsEnd;
        ++stamp_;
        heap_.clear();
        seen_[start] = stamp_;
        g_[start] = 0;
        h_[start] = graph_.CostEstimate(start, end);
        heap_.push_back(MakeEntry(h_[start], start));
        while (!heap_.empty()) {
            std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
            const astar::State s = std::get<astar::State>(heap_.back());
            heap_.pop_back();
            if (closed_[s] == stamp_)
                continue;
            if (s == end) {
                route.clear();
                for (astar::State at = end; at != start; at = parent_[at])
                    route.push_back(at);
                route.push_back(start);
                std::reverse(route.begin(), route.end());
                cost = g_[end];
                return PathSolver::Solved;
            }
            closed_[s] = stamp_;
            steps_.clear();
            graph_.NeighbourCostsSkipping(s, steps_, astar::Skip{&PlainAStar::IsClosed, this});
            for (const auto& [next, step] : steps_) {
                if (step == astar::NoStep || step == astar::Unpriced || closed_[next] == stamp_)
                    continue;
                const float g = g_[s] + step;
                if (seen_[next] != stamp_) {
                    seen_[next] = stamp_;
                    h_[next] = graph_.CostEstimate(next, end);
                } else if (g >= g_[next]) {
                    continue;
                }
                g_[next] = g;
                parent_[next] = s;
                heap_.push_back(MakeEntry(g + h_[next], next));
                std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
            }
        }
        return PathSolver::NoSolution;
    }

private:
    using Entry =
        std::conditional_t<Fifo, std::tuple<float, uint64_t, astar::State>, std::pair<float, astar::State>>;

    Entry MakeEntry(float total, astar::State state) {
        if constexpr (Fifo)
            return Entry{total, ++entries_, state};
        else
            return Entry{total, state};
    }
    static bool IsClosed(const void* self, astar::State state) {
        const auto& solver = *static_cast<const PlainAStar*>(self);
        return solver.closed_[state] == solver.stamp_;
    }

    astar::Graph& graph_;
    std::vector<float> g_;
    std::vector<float> h_;
    std::vector<astar::State> parent_;
    std::vector<unsigned> seen_;
    std::vector<unsigned> closed_;
    unsigned stamp_ = 0;
    uint64_t entries_ = 0;
    std::vector<Entry> heap_;
    std::vector<astar::StateCost> steps_;
};

// On a loaded machine a query's wall time is mostly waiting: its own processor time shows its cost.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One search of a query by one side of a comparison: its result, its route of states and its cost.
using Search = std::function<int(const Query&, std::vector<astar::State>&, float&)>;
// A price of each route, when a search gives none, is taken after the timing.
using Price = std::function<float(const Query&, const std::vector<astar::State>&)>;

// Solves every query by both sides, compares them, and times each in processor time with the two taking
// turns to go first: on a shared machine both then meet the same load and the same caches, so the ratio
// of the sums is steadier than that of two benchmarks. The counters, named with the suffix, go to the
// state.
void Compare(benchmark::State& state, const std::vector<Query>& queries, const Search& ours,
             const Search& theirs, const std::string& suffix, const Price& price = nullptr) {
    std::vector<astar::State> route;
    std::vector<astar::State> other;
    int solved = 0;
    int sameRoutes = 0;
    int sameCosts = 0;
    int sameResults = 0;
    int timeLimits = 0;
    double ourCpu = 0;
    double theirCpu = 0;
    for (size_t i = 0; i < queries.size(); ++i) {
        int result = 0;
        int otherResult = 0;
        float cost = 0;
        float otherCost = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool oursNow = (turn == 0) == (i % 2 == 0);
            const double began = ThreadCpuSeconds();
            if (oursNow)
                result = ours(queries[i], route, cost);
            else
                otherResult = theirs(queries[i], other, otherCost);
            (oursNow ? ourCpu : theirCpu) += ThreadCpuSeconds() - began;
        }
        // A query the time limit stopped, which a loaded machine may cause, has nothing to compare.
        if (result == PathSolver::TimeLimit) {
            ++timeLimits;
            continue;
        }
        sameResults += result == otherResult ? 1 : 0;
        if (result == PathSolver::Solved && otherResult == PathSolver::Solved) {
            ++solved;
            if (price) {
                cost = price(queries[i], route);
                otherCost = price(queries[i], other);
            }
            sameCosts += cost == otherCost ? 1 : 0;
            sameRoutes += route == other ? 1 : 0;
        }
    }
    if (sameResults + timeLimits != static_cast<int>(queries.size()) || sameCosts != solved)
        state.SkipWithError("the plain A* finds other results or costs");
    state.counters["queries"] = static_cast<double>(queries.size());
    state.counters["solved"] = solved;
    state.counters["time limits"] = timeLimits;
    state.counters["same costs" + suffix] = sameCosts;
    state.counters["same routes" + suffix] = sameRoutes;
    state.counters["CPU ms" + suffix] = theirCpu * 1000;
    state.counters["our CPU ms" + suffix] = ourCpu * 1000;
    state.counters["CPU ratio" + suffix] = ourCpu / theirCpu;
}

void TimeQueries(benchmark::State& state, const std::vector<Query>& queries, const Search& search) {
    std::vector<astar::State> route;
    for (auto _ : state) {
        for (const Query& q : queries) {
            float cost = 0;
            benchmark::DoNotOptimize(search(q, route, cost));
        }
    }
}

size_t States(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

// The engine's solver on the engine's step prices, as the searches run it; a plain A* on the same.
Search EngineSolver(Control& e) {
    return [&e](const Query& q, std::vector<astar::State>& route, float& cost) {
        const Prepared prepared(e, q);
        e.solver.Reset();
        cost = 0;
        return e.solver.Solve(StateOf(e, q.x1, q.y1), StateOf(e, q.x2, q.y2), route, cost);
    };
}

template <bool Fifo> Search EnginePlain(Control& e, std::shared_ptr<PlainAStar<Fifo>> plain) {
    return [&e, plain](const Query& q, std::vector<astar::State>& route, float& cost) {
        const Prepared prepared(e, q);
        return plain->Solve(StateOf(e, q.x1, q.y1), StateOf(e, q.x2, q.y2), route, cost);
    };
}

template <bool Fifo> Search EnginePlain(Control& e) {
    return EnginePlain(e, std::make_shared<PlainAStar<Fifo>>(e, States(e.width, e.height)));
}

// A solver of its own over the table of one map's prices; a plain A* on the same.
template <class Solver> Search OnTable(TableGraph& table, std::shared_ptr<Solver> solver) {
    return [&table, solver](const Query& q, std::vector<astar::State>& route, float& cost) {
        const auto w = static_cast<astar::State>(table.Width());
        if constexpr (std::is_same_v<Solver, PathSolver>)
            solver->Reset();
        cost = 0;
        return solver->Solve(static_cast<astar::State>(q.y1) * w + static_cast<astar::State>(q.x1),
                             static_cast<astar::State>(q.y2) * w + static_cast<astar::State>(q.x2), route,
                             cost);
    };
}

Search TableSolver(TableGraph& table) {
    return OnTable(table, std::make_shared<PathSolver>(table, 5000, 6));
}

template <bool Fifo> Search TablePlain(TableGraph& table) {
    return OnTable(table, std::make_shared<PlainAStar<Fifo>>(table, States(table.Width(), table.Height())));
}

// Each benchmark of the solver compares it with both plain A*s first; its timed loop is the solver's.
void BM_SolverEnginePrices(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    Control& e = PathMap(which);
    Compare(state, PathQueries(which), EngineSolver(e), EnginePlain<false>(e), " plain");
    Compare(state, PathQueries(which), EngineSolver(e), EnginePlain<true>(e), " FIFO");
    TimeQueries(state, PathQueries(which), EngineSolver(e));
    state.SetLabel(PathMapName(which));
}
BENCHMARK(BM_SolverEnginePrices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReferencePlainAStarEnginePrices(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    Control& e = PathMap(which);
    TimeQueries(state, PathQueries(which), state.range(1) ? EnginePlain<true>(e) : EnginePlain<false>(e));
    state.SetLabel(PathMapName(which));
}
BENCHMARK(BM_ReferencePlainAStarEnginePrices)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"large", "FIFO"})
    ->Unit(benchmark::kMillisecond);

// The states a search expands over all queries, counted by the table.
double Expansions(TableGraph& table, const std::vector<Query>& queries, const Search& search) {
    const long long before = table.expansions;
    std::vector<astar::State> route;
    for (const Query& q : queries) {
        float cost = 0;
        search(q, route, cost);
    }
    return static_cast<double>(table.expansions - before);
}

void BM_SolverTablePrices(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    TableGraph& table = Table(which);
    Compare(state, PathQueries(which), TableSolver(table), TablePlain<false>(table), " plain");
    Compare(state, PathQueries(which), TableSolver(table), TablePlain<true>(table), " FIFO");
    state.counters["expansions"] = Expansions(table, PathQueries(which), TableSolver(table));
    state.counters["expansions plain"] = Expansions(table, PathQueries(which), TablePlain<false>(table));
    state.counters["expansions FIFO"] = Expansions(table, PathQueries(which), TablePlain<true>(table));
    TimeQueries(state, PathQueries(which), TableSolver(table));
    state.SetLabel(PathMapName(which));
}
BENCHMARK(BM_SolverTablePrices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReferencePlainAStarTablePrices(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    TableGraph& table = Table(which);
    TimeQueries(state, PathQueries(which),
                state.range(1) ? TablePlain<true>(table) : TablePlain<false>(table));
    state.SetLabel(PathMapName(which));
}
BENCHMARK(BM_ReferencePlainAStarTablePrices)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"large", "FIFO"})
    ->Unit(benchmark::kMillisecond);

// The slow search whole, as the A/I calls it for a stack, against the plain A* on its prices, over the
// queries whose destination the stack can reach (reachable 1) or cannot (reachable 0, on the corner
// only: every query on the whole map can): where no route exists a plain A* searches every state the
// stack can reach, which the slow search need not.
const std::vector<Query>& SlowQueries(int which, bool reachable) {
    static std::vector<Query> lists[2][2];
    std::vector<Query>& list = lists[which][reachable ? 1 : 0];
    if (list.empty()) {
        const Search search = EnginePlain<false>(PathMap(which));
        std::vector<astar::State> route;
        for (const Query& q : PathQueries(which)) {
            float cost = 0;
            const int result = search(q, route, cost);
            if ((result != PathSolver::NoSolution) == reachable)
                list.push_back(q);
        }
    }
    return list;
}

// The slow search gives no cost: a route's steps are priced again, as the search priced them.
float RouteCost(Control& e, const Query& q, const std::vector<astar::State>& route) {
    const Prepared prepared(e, q);
    const auto w = static_cast<astar::State>(e.width);
    float cost = 0;
    for (size_t i = 1; i < route.size(); ++i)
        cost += static_cast<float>(
            e.StepCost(static_cast<int>(route[i - 1] % w), static_cast<int>(route[i - 1] / w),
                       static_cast<int>(route[i] % w), static_cast<int>(route[i] / w)));
    return cost;
}

Search SlowPath(Control& e) {
    return [&e](const Query& q, std::vector<astar::State>& route, float& cost) {
        HexPositions out;
        const int result = e.SlowPath(q.x1, q.y1, q.x2, q.y2, FirstCounter, 1, out, true, true);
        route.clear();
        for (const ListNode<HexPair>* node = out.head; node; node = node->next)
            route.push_back(StateOf(e, node->value.x, node->value.y));
        ListFreeAll(out);
        cost = 0;
        return result == PathSolver::Solved && q.x1 == q.x2 && q.y1 == q.y2 ? PathSolver::StartIsEnd : result;
    };
}

void BM_SlowPath(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const bool reachable = state.range(1) != 0;
    Control& e = PathMap(which);
    const std::vector<Query>& queries = SlowQueries(which, reachable);
    const Price price = [&e](const Query& q, const std::vector<astar::State>& route) {
        return RouteCost(e, q, route);
    };
    Compare(state, queries, SlowPath(e), EnginePlain<false>(e), " plain", price);
    Compare(state, queries, SlowPath(e), EnginePlain<true>(e), " FIFO", price);
    TimeQueries(state, queries, SlowPath(e));
    state.SetLabel(PathMapName(which));
}
#define SLOW_PATH_ARGS                                                                                       \
    Args({0, 1})->Args({1, 1})->Args({0, 0})->ArgNames({"large", "reachable"})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_SlowPath)->SLOW_PATH_ARGS;

void BM_ReferencePlainAStarSlowPrices(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    Control& e = PathMap(which);
    TimeQueries(state, SlowQueries(which, state.range(1) != 0), EnginePlain<false>(e));
    state.SetLabel(PathMapName(which));
}
BENCHMARK(BM_ReferencePlainAStarSlowPrices)->SLOW_PATH_ARGS;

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
