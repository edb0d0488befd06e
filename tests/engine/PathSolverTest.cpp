// The A* solver on small graphs built in the test, and its open list against a list walked as the
// rules describe it.
#include "PathSolver.h"

#include "OpenList.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

using astar::NoStep;
using astar::State;
using astar::StateCost;

// Steps listed per state in the order given; the estimate is 0 unless set. Records every state
// whose neighbours were asked for.
class TableGraph : public astar::Graph {
public:
    void Step(State from, State to, float cost) { steps[from].emplace_back(to, cost); }
    float CostEstimate(State a, State b) override {
        const auto it = estimates.find(a);
        return it == estimates.end() || b != goal ? 0.0f : it->second;
    }
    void NeighbourCosts(State state, std::vector<StateCost>& out) override {
        asked.push_back(state);
        const auto it = steps.find(state);
        if (it != steps.end())
            out.insert(out.end(), it->second.begin(), it->second.end());
    }

    std::map<State, std::vector<StateCost>> steps;
    std::map<State, float> estimates;
    State goal = 0;
    std::vector<State> asked;
};

// A table graph that leaves the steps into the states the search skips unpriced, and records them.
class SkippingGraph : public TableGraph {
public:
    void NeighbourCostsSkipping(State state, std::vector<StateCost>& out, const astar::Skip& skip) override {
        const size_t first = out.size();
        NeighbourCosts(state, out);
        for (size_t i = first; i < out.size(); ++i) {
            if (skip(out[i].first)) {
                skipped.push_back(out[i].first);
                out[i].second = astar::Unpriced;
            }
        }
    }

    std::vector<State> skipped;
};

// A chain 0 -> 1 -> ... -> n - 1 of steps costing each.
void Chain(TableGraph& graph, int n, float each) {
    for (int i = 0; i + 1 < n; ++i)
        graph.Step(static_cast<State>(i), static_cast<State>(i + 1), each);
}

TEST(PathSolverTest, EqualTotalsArePoppedInPushOrderAndAnEqualRouteDoesNotReplaceTheFirst) {
    for (const bool oneFirst : {true, false}) {
        TableGraph graph;
        graph.Step(0, oneFirst ? 1 : 2, 1);
        graph.Step(0, oneFirst ? 2 : 1, 1);
        graph.Step(1, 3, 5);
        graph.Step(2, 3, 5);
        PathSolver solver(graph, 5000, 6);
        std::vector<State> route;
        float cost = 0;
        ASSERT_EQ(PathSolver::Solved, solver.Solve(0, 3, route, cost));
        const State first = oneFirst ? 1 : 2;
        const State second = oneFirst ? 2 : 1;
        EXPECT_EQ((std::vector<State>{0, first, second}), graph.asked);
        EXPECT_EQ((std::vector<State>{0, first, 3}), route);
        EXPECT_EQ(6.0f, cost);
    }
}

TEST(PathSolverTest, ACheaperWayLowersAnOpenNodeAndTheRouteCarriesItsChecksum) {
    TableGraph graph;
    graph.Step(0, 1, 10);
    graph.Step(0, 2, 1);
    graph.Step(2, 1, 1);
    graph.Step(1, 3, 1);
    PathSolver solver(graph, 5000, 6);
    std::vector<State> route;
    float cost = 0;
    ASSERT_EQ(PathSolver::Solved, solver.Solve(0, 3, route, cost));
    EXPECT_EQ((std::vector<State>{0, 2, 1, 3}), route);
    EXPECT_EQ(3.0f, cost);
    EXPECT_EQ(0u + (2u << 1) + (1u << 2) + (3u << 3), solver.Checksum());
}

// A lowered open node keeps its place behind the equal totals before it unless the node before it costs
// more, when it goes before every node of its new total; the pops decide between two routes of equal
// cost.
TEST(PathSolverTest, ALoweredNodeKeepsItsPlaceUnlessTheNodeBeforeItCostsMore) {
    struct Case {
        bool dearerBefore; // a node of total 2.5 stands before the lowered node
        std::vector<State> asked;
        std::vector<State> route;
    };
    const Case cases[] = {
        {false, {0, 2, 3, 1}, {0, 3, 9}},
        {true, {0, 2, 1, 3, 4}, {0, 2, 1, 9}},
    };
    for (const Case& c : cases) {
        TableGraph graph;
        graph.Step(0, 1, 3);
        graph.Step(0, 2, 1);
        graph.Step(0, 3, 2);
        if (c.dearerBefore)
            graph.Step(0, 4, 2.5f);
        graph.Step(2, 1, 1); // lowers 1 from 3 to 2, the total of 3
        graph.Step(3, 9, 5);
        graph.Step(1, 9, 5);
        PathSolver solver(graph, 5000, 6);
        std::vector<State> route;
        float cost = 0;
        ASSERT_EQ(PathSolver::Solved, solver.Solve(0, 9, route, cost));
        EXPECT_EQ(c.asked, graph.asked) << c.dearerBefore;
        EXPECT_EQ(c.route, route) << c.dearerBefore;
        EXPECT_EQ(7.0f, cost);
    }
}

// Steps that cannot be made take no node, and a cached list that holds them serves a later search.
TEST(PathSolverTest, ImpossibleStepsTakeNoNodeAndTheirCachedListsServeAgain) {
    TableGraph graph;
    graph.Step(0, 5, NoStep);
    graph.Step(0, 1, 1);
    graph.Step(1, 6, NoStep);
    graph.Step(1, 0, 1);
    graph.Step(1, 2, 1);
    PathSolver solver(graph, 5000, 6);
    std::vector<State> route;
    float cost = 0;
    for (int search = 0; search < 2; ++search) {
        ASSERT_EQ(PathSolver::Solved, solver.Solve(0, 2, route, cost));
        EXPECT_EQ((std::vector<State>{0, 1, 2}), route);
        EXPECT_EQ(2.0f, cost);
        EXPECT_EQ(3, solver.NodesInUse());
        // The count runs on across searches: the end is taken off the list too.
        EXPECT_EQ(3u * static_cast<uint64_t>(search + 1), solver.Expansions());
    }
    EXPECT_EQ((std::vector<State>{0, 1}), graph.asked);
}

// Only closed states of the running search are skipped: an open one is still lowered, and a list with
// an unpriced step is asked for again by a later search, to which that step may matter.
TEST(PathSolverTest, OnlyClosedStatesAreSkippedAndListsWithUnpricedStepsAreNotCached) {
    SkippingGraph graph;
    graph.Step(0, 1, 1);
    graph.Step(0, 3, 5);
    graph.Step(1, 0, 1);
    graph.Step(1, 3, 1); // lowers the open 3 from 5 to 2
    graph.Step(1, 2, 5);
    graph.Step(3, 2, 1);
    PathSolver solver(graph, 5000, 6);
    std::vector<State> route;
    float cost = 0;
    ASSERT_EQ(PathSolver::Solved, solver.Solve(0, 2, route, cost));
    EXPECT_EQ((std::vector<State>{0, 1, 3, 2}), route);
    EXPECT_EQ(3.0f, cost);
    EXPECT_EQ((std::vector<State>{0}), graph.skipped);
    // 0 was closed by the search before, not by this one.
    ASSERT_EQ(PathSolver::Solved, solver.Solve(1, 0, route, cost));
    EXPECT_EQ((std::vector<State>{1, 0}), route);
    EXPECT_EQ(1.0f, cost);
    EXPECT_EQ((std::vector<State>{0, 1, 3, 1}), graph.asked);
}

TEST(PathSolverTest, StartEqualToEndLeavesTheRouteAndZeroesTheCost) {
    TableGraph graph;
    Chain(graph, 3, 1);
    PathSolver solver(graph, 5000, 6);
    std::vector<State> route{7, 8};
    float cost = 25;
    EXPECT_EQ(PathSolver::StartIsEnd, solver.Solve(1, 1, route, cost));
    EXPECT_EQ((std::vector<State>{7, 8}), route);
    EXPECT_EQ(0.0f, cost);
    EXPECT_TRUE(graph.asked.empty());
    EXPECT_EQ(0u, solver.Expansions());
}

TEST(PathSolverTest, ANeighbourRouteIsExactlyStartAndEnd) {
    TableGraph graph;
    graph.Step(4, 9, 3);
    PathSolver solver(graph, 5000, 6);
    std::vector<State> route{1, 2, 3, 4, 5};
    float cost = 0;
    ASSERT_EQ(PathSolver::Solved, solver.Solve(4, 9, route, cost));
    EXPECT_EQ((std::vector<State>{4, 9}), route);
    EXPECT_EQ(3.0f, cost);
}

TEST(PathSolverTest, StepsThatCannotBeMadeLeaveNoSolution) {
    TableGraph graph;
    graph.Step(0, 1, NoStep);
    graph.Step(0, 2, NoStep);
    PathSolver solver(graph, 5000, 6);
    std::vector<State> route{5};
    float cost = 0;
    EXPECT_EQ(PathSolver::NoSolution, solver.Solve(0, 2, route, cost));
    EXPECT_EQ((std::vector<State>{5}), route);
}

TEST(PathSolverTest, TheCostLimitStopsOnceTheCheapestNodeCostsMore) {
    TableGraph graph;
    Chain(graph, 10, 4);
    PathSolver solver(graph, 5000, 6);
    std::vector<State> route{5};
    float cost = 10;
    EXPECT_EQ(PathSolver::CostLimit, solver.Solve(0, 9, route, cost));
    EXPECT_EQ((std::vector<State>{5}), route);
    // 0, 4 and 8 are within the limit; the node at 12 is expanded, then the search stops.
    EXPECT_EQ((std::vector<State>{0, 1, 2, 3}), graph.asked);
    cost = 100;
    EXPECT_EQ(PathSolver::Solved, solver.Solve(0, 9, route, cost));
    EXPECT_EQ(36.0f, cost);
}

TEST(PathSolverTest, TheTimeLimitStopsAfterTwoHundredFiftyMilliseconds) {
    TableGraph graph;
    Chain(graph, 1000, 1);
    PathSolver solver(graph, 5000, 6);
    int64_t now = 0;
    solver.SetClock([&now] { return now += 10000; }); // each reading one millisecond later
    std::vector<State> route;
    float cost = 0;
    EXPECT_EQ(PathSolver::TimeLimit, solver.Solve(0, 999, route, cost));
    // The first reading starts the search; after the 251st expansion 251 ms have passed.
    EXPECT_EQ(251u, graph.asked.size());
    solver.SetClock(nullptr);
    EXPECT_EQ(PathSolver::Solved, solver.Solve(0, 999, route, cost));
    EXPECT_EQ(1000u, route.size());
}

TEST(PathSolverTest, NeighbourListsAreCachedUntilReset) {
    TableGraph graph;
    Chain(graph, 5, 1);
    PathSolver solver(graph, 5000, 6);
    std::vector<State> route;
    float cost = 0;
    ASSERT_EQ(PathSolver::Solved, solver.Solve(0, 4, route, cost));
    ASSERT_EQ(PathSolver::Solved, solver.Solve(0, 4, route, cost));
    EXPECT_EQ(4u, graph.asked.size());
    solver.Reset();
    EXPECT_EQ(0, solver.NodesInUse());
    EXPECT_EQ(0u, solver.Checksum());
    ASSERT_EQ(PathSolver::Solved, solver.Solve(0, 4, route, cost));
    EXPECT_EQ(8u, graph.asked.size());
}

TEST(PathSolverTest, SmallBlocksGrowAndAFullCacheStillSolves) {
    TableGraph graph;
    const int side = 12; // a grid of side x side states, right and down steps of cost 1
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const auto s = static_cast<State>(y * side + x);
            if (x + 1 < side)
                graph.Step(s, s + 1, 1);
            if (y + 1 < side)
                graph.Step(s, s + static_cast<State>(side), 1);
        }
    }
    PathSolver solver(graph, 4, 1); // a cache of 4 entries holds two lists at most
    std::vector<State> route;
    float cost = 0;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(PathSolver::Solved, solver.Solve(0, side * side - 1, route, cost));
        EXPECT_EQ(2.0f * (side - 1), cost);
        EXPECT_EQ(static_cast<size_t>(2 * side - 1), route.size());
        EXPECT_EQ(side * side, solver.NodesInUse());
        solver.Reset();
    }
}

// The open list as a plain ring walked node by node.
class WalkedList {
public:
    void Push(astar::PathNode* node) {
        auto at = nodes_.begin();
        while (at != nodes_.end() && (*at)->total <= node->total)
            ++at;
        nodes_.insert(at, node);
    }
    astar::PathNode* Pop() {
        astar::PathNode* node = nodes_.front();
        nodes_.erase(nodes_.begin());
        return node;
    }
    void Update(astar::PathNode* node) {
        auto at = std::find(nodes_.begin(), nodes_.end(), node);
        if (at == nodes_.begin() || (*std::prev(at))->total <= node->total)
            return;
        nodes_.erase(at);
        at = nodes_.begin();
        while (at != nodes_.end() && (*at)->total < node->total)
            ++at;
        nodes_.insert(at, node);
    }
    bool Empty() const { return nodes_.empty(); }
    size_t Size() const { return nodes_.size(); }
    astar::PathNode* At(size_t i) const { return nodes_[i]; }

private:
    std::vector<astar::PathNode*> nodes_;
};

// Random pushes, lowerings and pops on both lists, with the totals that total(rng, at most) draws: a
// pushed node's total, or a lowered total below the one given. One list serves every round, cleared
// between rounds.
template <class Total> void PopAsTheWalkedList(Total total) {
    std::mt19937 rng(14);
    astar::OpenList open;
    for (int round = 0; round < 200; ++round) {
        std::vector<astar::PathNode> nodes(60);
        WalkedList walked;
        size_t pushed = 0;
        open.Clear();
        for (int op = 0; op < 300; ++op) {
            const unsigned choice = rng() % 10;
            if (choice < 4 && pushed < nodes.size()) {
                astar::PathNode& node = nodes[pushed++];
                node.state = static_cast<State>(pushed);
                node.SetCosts(total(rng, NoStep), 0);
                open.Push(&node);
                walked.Push(&node);
            } else if (choice < 7 && !walked.Empty()) {
                astar::PathNode* node = walked.At(rng() % walked.Size());
                const float old = node->total;
                const float lowered = total(rng, old);
                if (!(lowered < old))
                    continue;
                node->SetCosts(lowered, 0);
                open.Update(node, old);
                walked.Update(node);
            } else if (!walked.Empty()) {
                ASSERT_EQ(walked.Pop()->state, open.Pop()->state) << "round " << round << " op " << op;
            }
        }
        while (!walked.Empty())
            ASSERT_EQ(walked.Pop()->state, open.Pop()->state) << "round " << round;
        EXPECT_TRUE(open.Empty());
        EXPECT_EQ(nullptr, open.Pop());
    }
}

TEST(PathSolverTest, TheIndexedOpenListPopsAsTheWalkedList) {
    PopAsTheWalkedList([](std::mt19937& rng, float below) {
        const unsigned top = below == NoStep ? 8 : static_cast<unsigned>(below);
        return top == 0 ? below : static_cast<float>(rng() % top);
    });
}

// Whole totals over a span wider than the list's window of slots, some negative, so that the window
// moves and now and then gives way to the ordered runs.
TEST(PathSolverTest, TheOpenListPopsAsTheWalkedListOverAWideSpanOfTotals) {
    PopAsTheWalkedList([](std::mt19937& rng, float below) {
        const int low = -20;
        const int high = below == NoStep ? 150 : static_cast<int>(below);
        return high <= low
                   ? below
                   : static_cast<float>(low + static_cast<int>(rng() % static_cast<unsigned>(high - low)));
    });
}

// Now and then a total that is not a whole number, or one that cannot be reached, among whole ones.
TEST(PathSolverTest, TheOpenListPopsAsTheWalkedListWithTotalsThatAreNotWholeNumbers) {
    PopAsTheWalkedList([](std::mt19937& rng, float below) {
        const unsigned kind = rng() % 20;
        if (below == NoStep && kind == 0)
            return NoStep;
        const float top = below == NoStep ? 12.0f : below;
        const float drawn = static_cast<float>(rng() % 12) + (kind == 1 ? 0.5f : 0.0f);
        return drawn < top ? drawn : top / 2;
    });
}

} // namespace
