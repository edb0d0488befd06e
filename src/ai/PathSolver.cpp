/*
 * Runs an A* search over the states of a graph and returns the route, its cost and a result code.
 * Solve pops the cheapest open node, closes it and improves the nodes its neighbours lead to,
 * until the goal is popped, a limit is hit or nothing is open. Nodes and complete neighbour lists
 * outlive a search: the frame number shows which nodes still carry an earlier search's costs, and
 * StartFrame renews those when they are met. Because step costs are kept with the lists, Reset
 * must be called before searching a graph whose costs have changed.
 */
#include "PathSolver.h"

#include "Logging.h"

#include <algorithm>
#include <chrono>

using astar::NoStep;
using astar::PathNode;
using astar::State;

namespace {

// Counts in units of 100 nanoseconds, so 10000 ticks make a millisecond.
int64_t SteadyTicks() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

PathSolver::PathSolver(astar::Graph& graph, int allocate, int typicalNeighbours)
    : graph_(graph), allocate_(allocate > 0 ? allocate : 1) {
    TRACE_OP(1, "PathSolver::PathSolver");
    // Cached lists are handed out as spans into this array and found by index, so it gets its size
    // here once; lists that no longer fit are simply not kept.
    cache_.resize(static_cast<size_t>(allocate_) *
                  static_cast<size_t>(typicalNeighbours > 0 ? typicalNeighbours : 1));
    AddBlock();
}

PathSolver::~PathSolver() {
    TRACE_OP(1, "PathSolver::~PathSolver");
}

// Each block is a separate array, so nodes stay where they are when blocks_ grows. The state
// table, parent links and cached lists all hold plain pointers to them.
void PathSolver::AddBlock() {
    TRACE_OP(2, "PathSolver::AddBlock");
    blocks_.push_back(std::make_unique<PathNode[]>(static_cast<size_t>(allocate_)));
}

void PathSolver::BuildRoute(const PathNode* end, State start, std::vector<State>& route) {
    size_t count = 0;
    for (const PathNode* node = end; node; node = node->parent)
        ++count;
    if (count < 3) {
        route.assign({start, end->state});
    } else {
        // The parent links run from the end back to the start, so the route is filled from its
        // last place down.
        route.resize(count);
        for (const PathNode* node = end; node; node = node->parent)
            route[--count] = node->state;
    }
    checksum_ = 0;
    // The shift makes the sum depend on order as well as on the states: a route 5, 9 gives 5 + 18
    // = 23, the reverse 9 + 10 = 19.
    for (size_t i = 0; i < route.size(); ++i)
        checksum_ += route[i] << (i % 8);
}

void PathSolver::ForgetNodes() {
    TRACE_OP(3, "PathSolver::ForgetNodes");
    int left = inUse_;
    // Blocks fill one after another, so the count in use tells how far each is filled: 250 nodes
    // in blocks of 100 are 100, 100 and 50.
    for (size_t b = 0; b <= block_ && left > 0; ++b) {
        const int used = std::min(left, allocate_);
        for (int i = 0; i < used; ++i)
            nodeOf_[blocks_[b][static_cast<size_t>(i)].state] = nullptr;
        left -= used;
    }
}

// The costs and parent apply only to a node that is new or left from an earlier search; one
// already met in this search comes back unchanged.
PathNode* PathSolver::GetNode(State state, float fromStart, float toGoal, PathNode* parent) {
    TRACE_OP(4, "PathSolver::GetNode");
    if (state >= nodeOf_.size())
        nodeOf_.resize(std::max<size_t>(size_t{state} + 1, 2 * nodeOf_.size()), nullptr);
    // This reference is taken after the resize above, which may move the table.
    PathNode*& link = nodeOf_[state];
    if (PathNode* node = link) {
        if (node->frame != frame_)
            StartFrame(node, fromStart, toGoal, parent);
        return node;
    }
    // After a Reset the blocks already allocated are filled again, and a new one is added only
    // beyond the last. That is also why the neighbour fields below are cleared by hand.
    if (nextInBlock_ == allocate_) {
        ++block_;
        nextInBlock_ = 0;
        if (block_ == blocks_.size())
            AddBlock();
    }
    PathNode* node = &blocks_[block_][static_cast<size_t>(nextInBlock_++)];
    node->state = state;
    node->neighbourCount = -1;
    node->cacheIndex = -1;
    node->next = nullptr;
    node->prev = nullptr;
    StartFrame(node, fromStart, toGoal, parent);
    link = node;
    ++inUse_;
    return node;
}

// Static and taking an untyped pointer so that the graph can call it through astar::Skip during an
// expansion. A state past the end of the table has not been closed.
bool PathSolver::IsClosed(const void* solver, State state) {
    const auto& self = *static_cast<const PathSolver*>(solver);
    return state < self.closedIn_.size() && self.closedIn_[state] == self.search_;
}

void PathSolver::MarkClosed(PathNode* node) {
    TRACE_OP(4, "PathSolver::MarkClosed");
    node->inClosed = true;
    if (node->state >= closedIn_.size())
        closedIn_.resize(std::max<size_t>(size_t{node->state} + 1, 2 * closedIn_.size()), 0);
    closedIn_[node->state] = search_;
}

// The span holds until the next call, since a list that was not kept is overwritten by the next
// one.
std::span<const PathSolver::NodeCost> PathSolver::Neighbours(PathNode* node) {
    TRACE_OP(4, "PathSolver::Neighbours");
    if (node->neighbourCount == 0)
        return {};
    if (node->cacheIndex >= 0) {
        const std::span<const NodeCost> cached(cache_.data() + node->cacheIndex,
                                               static_cast<size_t>(node->neighbourCount));
        // Nodes left from an earlier search are renewed here, or their old open and closed marks
        // would make Solve pass over them.
        for (const NodeCost& entry : cached) {
            if (entry.first && entry.first->frame != frame_)
                StartFrame(entry.first, NoStep, NoStep, nullptr);
        }
        return cached;
    }
    graphOut_.clear();
    graph_.NeighbourCostsSkipping(node->state, graphOut_, astar::Skip{&PathSolver::IsClosed, this});
    // The list is written where the cache would keep it when there is room, else into the expansion's
    // own list, and kept only when complete: a list with unpriced steps would mislead a later search,
    // which may need those steps.
    const size_t count = graphOut_.size();
    const bool room = cache_.size() >= cacheUsed_ + count;
    if (!room)
        expanding_.resize(count);
    NodeCost* const out = room ? cache_.data() + cacheUsed_ : expanding_.data();
    bool complete = true;
    PathNode* const parent = node->parent;
    for (size_t i = 0; i < count; ++i) {
        const auto [state, step] = graphOut_[i];
        // Neither a step that cannot be made nor an unpriced one needs a node, and the way back needs
        // no lookup.
        PathNode* next = nullptr;
        if (step == astar::Unpriced)
            complete = false;
        else if (step != NoStep)
            next = parent && state == parent->state ? parent : GetNode(state, NoStep, NoStep, nullptr);
        out[i] = NodeCost{next, next ? step : NoStep};
    }
    node->neighbourCount = static_cast<int>(count);
    // When the list is not kept, cacheUsed_ stays put and the next list reuses the space.
    if (room && complete) {
        node->cacheIndex = static_cast<int>(cacheUsed_);
        cacheUsed_ += count;
    }
    return {out, count};
}

int64_t PathSolver::Now() const {
    return clock_ ? clock_() : SteadyTicks();
}

void PathSolver::Reset() {
    TRACE_OP(2, "PathSolver::Reset");
    // A search touches a few hundred states where the map has thousands: emptying only the entries
    // of the nodes in use is cheaper than zeroing them all.
    if (static_cast<size_t>(inUse_) * 8 < nodeOf_.size())
        ForgetNodes();
    else if (inUse_ > 0)
        std::fill(nodeOf_.begin(), nodeOf_.end(), nullptr);
    block_ = 0;
    nextInBlock_ = 0;
    inUse_ = 0;
    cacheUsed_ = 0;
    // The frame can restart because no node is linked any more. search_ runs on, so the old stamps
    // in closedIn_ do not match a later search.
    frame_ = 0;
    checksum_ = 0;
}

// A clock must count in 100-nanosecond ticks like SteadyTicks; an empty one brings the steady
// clock back.
void PathSolver::SetClock(Clock clock) {
    TRACE_OP(1, "PathSolver::SetClock");
    clock_ = std::move(clock);
}

// On entry cost is the limit, with 0 for none; on return it is the route's cost, or 0 for any
// result but Solved. The route is written only when Solved.
int PathSolver::Solve(State start, State end, std::vector<State>& route, float& cost) {
    TRACE_OP(2, "PathSolver::Solve");
    const int64_t began = Now();
    const float limit = cost;
    cost = 0;
    if (start == end)
        return StartIsEnd;
    ++frame_;
    // When the counter wraps to 0 the old stamps could match again, so they are wiped; 0 stays
    // reserved for states not yet closed.
    if (++search_ == 0) {
        std::fill(closedIn_.begin(), closedIn_.end(), 0);
        search_ = 1;
    }
    open_.Clear();
    open_.Push(GetNode(start, 0, graph_.CostEstimate(start, end), nullptr));
    graphOut_.clear();
    expanding_.clear();
    PathNode* node = nullptr;
    unsigned sinceReading = 0;
    for (;;) {
        node = open_.Pop();
        ++expansions_;
        // The goal counts as found when popped, not when first reached, since a cheaper way to it
        // may turn up while it is still open.
        if (node->state == end)
            break;
        MarkClosed(node);
        for (const auto& [next, step] : Neighbours(node)) {
            if (step == NoStep)
                continue;
            const float fromStart = node->fromStart + step;
            if (!next->inOpen && !next->inClosed) {
                next->parent = node;
                next->SetCosts(fromStart, graph_.CostEstimate(next->state, end));
                open_.Push(next);
            } else if (next->fromStart > fromStart) {
                // A node reached again was estimated when first reached in this search.
                const float oldTotal = next->total;
                next->parent = node;
                next->SetCosts(fromStart, next->toGoal);
                // A closed node takes the cheaper cost and parent but is not opened again.
                if (next->inOpen)
                    open_.Update(next, oldTotal);
            }
        }
        // The goal leaves the loop before this test: with a limit of 10, a goal popped at cost 12
        // is still Solved.
        if (limit != 0 && limit < node->fromStart)
            return CostLimit;
        // An injected clock is read at every expansion, the steady clock only once in SteadyStride
        // expansions.
        if ((clock_ || ++sinceReading % SteadyStride == 0) && (Now() - began) / 10000 > TimeLimitMs)
            return TimeLimit;
        // Testing here guarantees that the Pop at the top of the loop returns a node.
        if (open_.Empty())
            return NoSolution;
    }
    BuildRoute(node, start, route);
    cost = node->fromStart;
    return Solved;
}

// The neighbour count and cache index are left alone so that the cached list carries over. The
// open list links may be stale, but Push sets both.
void PathSolver::StartFrame(PathNode* node, float fromStart, float toGoal, PathNode* parent) const {
    node->SetCosts(fromStart, toGoal);
    node->parent = parent;
    node->frame = frame_;
    node->inOpen = false;
    node->inClosed = false;
}
