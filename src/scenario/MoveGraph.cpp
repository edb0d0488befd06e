// The movement layer as the graph of the path solver: hexes are states, steps priced by StepCost.
#include "Logging.h"
#include "Misc.h"
#include "Move.h"

float Move::CostEstimate(astar::State a, astar::State b) {
    TRACE_OP(4, "Move::CostEstimate");
    const auto w = static_cast<astar::State>(width);
    return static_cast<float>(HexDistance(static_cast<int>(a % w), static_cast<int>(a / w),
                                          static_cast<int>(b % w), static_cast<int>(b / w)));
}

void Move::NeighbourCosts(astar::State state, std::vector<astar::StateCost>& out) {
    TRACE_OP(4, "Move::NeighbourCosts");
    NeighbourCostsSkipping(state, out, astar::Skip{});
}

// A step costs a whole number of points, at least 1, and takes one hex nearer at most: the hex
// distance is a consistent estimate, so the steps into skipped states need no price.
void Move::NeighbourCostsSkipping(astar::State state, std::vector<astar::StateCost>& out,
                                  const astar::Skip& skip) {
    TRACE_OP(4, "Move::NeighbourCostsSkipping");
    const auto w = static_cast<astar::State>(width);
    const int x = static_cast<int>(state % w);
    const int y = static_cast<int>(state / w);
    for (int direction = DirectionSet::Up; direction != DirectionSet::None; direction <<= 1) {
        int nx = 0;
        int ny = 0;
        if (!Adjacent(direction, x, y, nx, ny))
            continue;
        const auto next = static_cast<astar::State>(ny * width + nx);
        if (skip(next)) {
            out.emplace_back(next, astar::Unpriced);
            continue;
        }
        const int cost = StepCost(x, y, nx, ny);
        out.emplace_back(next, cost == 0 ? astar::NoStep : static_cast<float>(cost));
    }
}
