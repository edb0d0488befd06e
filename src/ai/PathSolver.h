#pragma once
// A* over the states of an abstract graph. Nodes come from blocks, handed out in order and all taken
// back at Reset (the blocks stay for the next search), and are found again by state in a table as
// large as the greatest state met (the states of a map are its hexes); each state's neighbour list is cached
// until Reset, so a series of searches prices every step once. A search stops at a wall-time limit and at an
// optional cost limit.
#include "AStarGraph.h"
#include "OpenList.h"
#include "PathNode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class PathSolver {
public:
    enum Result { Solved = 0, NoSolution = 1, StartIsEnd = 2, TimeLimit = 3, CostLimit = 4 };
    // Monotonic time in 100-nanosecond ticks.
    using Clock = std::function<int64_t()>;
    static constexpr int64_t TimeLimitMs = 250;
    // A reading of the steady clock costs as much as a cheap expansion, so without an injected clock
    // the time limit is checked every this many expansions, far below a millisecond of searching;
    // an injected clock is read at every expansion.
    static constexpr unsigned SteadyStride = 64;

    PathSolver(astar::Graph& graph, int allocate, int typicalNeighbours);
    ~PathSolver();
    PathSolver(const PathSolver&) = delete;
    PathSolver& operator=(const PathSolver&) = delete;

    // Forgets every node and cached neighbour list.
    void Reset();
    // No clock (nullptr) is the steady clock.
    void SetClock(Clock clock);
    // cost: the cost limit in (0 for none), the route's cost out (0 unless solved). Solved: the route
    // from start to end, both included. Any other result leaves the route as it was.
    int Solve(astar::State start, astar::State end, std::vector<astar::State>& route, float& cost);

    // Of the last route: the sum of each state shifted left by its index mod 8.
    uint32_t Checksum() const { return checksum_; }
    // Whether the running search, or the last one, has reached the state by steps that can be made (its
    // start included).
    bool Reached(astar::State state) const {
        return state < nodeOf_.size() && nodeOf_[state] && nodeOf_[state]->frame == frame_;
    }
    int NodesInUse() const { return inUse_; }
    // The states every search of this solver has taken off its open list: the work of the searches,
    // counted alike on any machine.
    uint64_t Expansions() const { return expansions_; }

private:
    using NodeCost = std::pair<astar::PathNode*, float>;

    void AddBlock();
    void BuildRoute(const astar::PathNode* end, astar::State start, std::vector<astar::State>& route);
    // Empties the table entries of the nodes in use.
    void ForgetNodes();
    // The injected clock, else the steady clock.
    int64_t Now() const;
    astar::PathNode* GetNode(astar::State state, float fromStart, float toGoal, astar::PathNode* parent);
    // Whether the search of the solver has closed the state.
    static bool IsClosed(const void* solver, astar::State state);
    void MarkClosed(astar::PathNode* node);
    // The node's neighbours and step costs: its list in the cache, else expanding_.
    std::span<const NodeCost> Neighbours(astar::PathNode* node);
    void StartFrame(astar::PathNode* node, float fromStart, float toGoal, astar::PathNode* parent) const;

    astar::Graph& graph_;
    // Per state, its node while the node is in use.
    std::vector<astar::PathNode*> nodeOf_;
    std::vector<std::unique_ptr<astar::PathNode[]>> blocks_;
    std::vector<NodeCost> cache_;
    size_t cacheUsed_ = 0;
    size_t block_ = 0;    // the block the next node comes from
    int nextInBlock_ = 0; // its first unused node
    int allocate_;
    int inUse_ = 0;
    std::vector<astar::StateCost> graphOut_;
    std::vector<NodeCost> expanding_;
    unsigned frame_ = 0;
    uint32_t checksum_ = 0;
    astar::OpenList open_;
    Clock clock_;
    // Per state, the search that closed it: asked for every step out of every expansion, in a
    // table of its own that a node in use need not be kept for. Searches are counted apart from the
    // frames, which Reset starts again.
    std::vector<uint32_t> closedIn_;
    uint32_t search_ = 0;
    uint64_t expansions_ = 0;
};
