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
using StateCost = std::pair<State, float>;

class Graph {
public:
    virtual ~Graph() = default;
    // Never more than the cost of the cheapest route from a to b.
    virtual float CostEstimate(State a, State b) = 0;
    // Appends every neighbour of the state with the cost of the step (NoStep when it cannot be made).
    virtual void NeighbourCosts(State state, std::vector<StateCost>& out) = 0;
    virtual void PrintState(State) {}
};

} // namespace astar
