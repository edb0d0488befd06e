#pragma once
// The graph a path search runs over: states, the least possible cost between two of them, and the
// steps out of a state with their costs.
#include <cfloat>
#include <cstdint>
#include <utility>
#include <vector>

namespace astar {

using State = uint32_t;
// The cost of a step that cannot be made.
constexpr float NoStep = FLT_MAX;
// A step the graph was allowed to leave unpriced.
constexpr float Unpriced = -FLT_MAX;
using StateCost = std::pair<State, float>;

// The states a search needs no step into; a test without a function holds for none.
struct Skip {
    bool (*test)(const void* context, State state) = nullptr;
    const void* context = nullptr;

    bool operator()(State state) const { return test && test(context, state); }
};

class Graph {
public:
    virtual ~Graph() = default;
    // Never more than the cost of the cheapest route from a to b.
    virtual float CostEstimate(State a, State b) = 0;
    // Appends every neighbour of the state with the cost of the step (NoStep when it cannot be made).
    virtual void NeighbourCosts(State state, std::vector<StateCost>& out) = 0;
    // As NeighbourCosts, but a step into a state that skip holds for may be listed as Unpriced. A search
    // skips the states it has closed, which only a consistent estimate (never more than a step's cost
    // plus the estimate from its end) guarantees no cheaper way into: a graph without one prices all.
    virtual void NeighbourCostsSkipping(State state, std::vector<StateCost>& out, const Skip& /*skip*/) {
        NeighbourCosts(state, out);
    }
    virtual void PrintState(State) {}
};

} // namespace astar
