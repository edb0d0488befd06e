#pragma once
// Least-cost paths: routes for a stack or a kind of unit through the path solver, the older greedy
// flood, and the hexes a stack can reach this turn.
#include "PathHex.h"
#include "Scenario.h"
#include "StepPrices.h"

#include <memory>
#include <vector>

// How StepCost prices a step (Move::costMode).
enum CostMode { CostFast = 2, CostSlow = 3, CostFlood = 4 };

class MinPath : public Scenario {
public:
    MinPath();
    ~MinPath() override;

    // The steps of the Move layer, while a search also floods backward from its destination: once
    // that flood proves the destination out of reach, states have no steps and the search ends.
    void NeighbourCostsSkipping(astar::State state, std::vector<astar::StateCost>& out,
                                const astar::Skip& skip) override;
    bool ReadModuleData() override;
    bool ResetPathOptions() override;
    int StepCost(int x1, int y1, int x2, int y2) override;

    // Routes from the source to the destination, source first, for the listed units of the source
    // (travel: as if in travel mode) or for a kind of unit. The solver's result, 2 turned into 0;
    // out is empty unless the result is 0.
    int FastPath(int x1, int y1, int x2, int y2, const int* positions, int count, HexPositions& out,
                 bool travel, bool refuseHazards);
    int FastPath(int x1, int y1, int x2, int y2, const UnitItem& kind, HexPositions& out);
    int SlowPath(int x1, int y1, int x2, int y2, const int* positions, int count, HexPositions& out,
                 bool travel, bool refuseHazards);
    int SlowPath(int x1, int y1, int x2, int y2, const UnitItem& kind, HexPositions& out);
    // The greedy flood toward the destination; the least hex distance to it the flood reached.
    int LegacyFastPath(int x1, int y1, int x2, int y2, const int* positions, int count, HexPositions& out,
                       bool travel, bool refuseHazards);
    // The hexes the listed units can reach this turn, each with its cost and the node it came from.
    void ReachableHexes(int x, int y, const int* positions, int count, std::vector<PathHex>& out);
    // The route from start to end through the flood's links; empty when the links do not lead back.
    static void PathFrom(HexPositions& out, const std::vector<PathHex>& flood, int x1, int y1, int x2,
                         int y2);

    bool HazardKnown(int x, int y, const Counter& counter) const;
    static int HazardFactor(int flags, const Counter& counter);
    // The options and the prototype from the listed units of the source.
    void PathSetup(int x, int y, const int* positions, int count, bool travel);
    // Everything a search by stack prices its steps with, without searching.
    void PrepareSearch(int mode, int x1, int y1, int x2, int y2, const int* positions, int count, bool travel,
                       bool refuse);
    // The prototype of a unit kind; whether the source's top counter is in rail mode.
    bool PrototypeFor(int mobility, int type);

    // The stack the searches price steps for, and its options.
    Counter prototype;
    int pathCount = 0;
    int pathPoints = 0;
    int pathRailPoints = 0;
    int pathRange = 0;
    // A step into a hex with a known hazard is refused instead of made dearer.
    bool refuseHazards = true;
    // Searches the solver's time limit stopped: with an injected clock a run repeats only while none did.
    int timeLimitStops = 0;
    // The step prices kept from search to search.
    StepPrices stepPrices;
    // A hex's state as a step price reads it.
    StepPrices::Digest HexDigest(int x, int y) const;

private:
    // What the backward flood of a search knows of the destination.
    enum class Reach { Unasked, Open, Reachable, Unreachable };

    // Expands the backward flood by one state; a flood with nothing left to expand proves no route.
    void BackwardStep();
    // The step priced with the knowledge switch off.
    int BlindMoveCost(int x1, int y1, int x2, int y2, int count, int points, int railPoints);
    int BlindEmptyCost(int x1, int y1, int x2, int y2, int count, int points, int railPoints);
    // BlindMoveCost of the step in direction index d with the options, kept between searches.
    int KeptMoveCost(int x1, int y1, int d, int x2, int y2);
    // StepCost of the step in direction index d.
    int PriceStep(int x1, int y1, int d, int x2, int y2);
    // The stack and the game as the kept prices of the search's steps are keyed; false when the
    // search prices its steps live.
    bool PriceKey(StepPrices::Key& key) const;
    // The hazard rule over a step cost c that a hex without hazards takes as it is.
    int HazardCost(int x, int y, int c) const;
    // A step of the greedy flood: the destination rule and the hazard rule, no range.
    int LegacyStepPrice(int x1, int y1, int x2, int y2);
    int Search(int mode, const char* name, int x1, int y1, int x2, int y2, HexPositions& out);
    // StepCost of the step from (x1, y1) in the direction of index d, priced once per search: a
    // search changes nothing a price depends on, and its backward flood prices the steps it meets
    // again.
    int SearchStepCost(int x1, int y1, int d, int x2, int y2);
    int State(int x, int y) const { return y * width + x; }

    HexGrid<int> flood_; // 0 unvisited, 1 listed, 2 expanded
    int sourceX_ = -1;
    int sourceY_ = -1;
    int destinationX_ = -1;
    int destinationY_ = -1;
    std::unique_ptr<UnitItem> kind_;
    // The backward flood: per state, the search whose flood listed it; the states it lists, in order,
    // and the next it expands (the destination, listed first, is expanded at the search's first
    // expansion, the others only once the search has made backwardAfter_ expansions).
    Reach reach_ = Reach::Unasked;
    uint32_t searchStamp_ = 0;
    int destination_ = -1;
    std::vector<uint32_t> backward_;
    std::vector<int> backwardQueue_;
    // The step prices of the search stamped in priceStamp_, per state and direction index.
    std::vector<uint32_t> priceStamp_;
    std::vector<int> price_;
    size_t backwardHead_ = 0;
    // The states the search has expanded, and how many it expands before the backward flood goes on.
    int forwardExpansions_ = 0;
    int backwardAfter_ = 0;
};
