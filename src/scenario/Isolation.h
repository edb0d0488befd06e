#pragma once
// The supply grid and isolated units: once a turn, supply floods the map from the side's sources (or
// its map edges), and the side's units that it does not reach are marked isolated.
#include "TripFire.h"

#include <memory>
#include <vector>

class Isolation : public TripFire {
public:
    Isolation();
    ~Isolation() override;

    bool ReadModuleData() override;

    static bool CanBeIsolated(const Counter& counter);
    // The report of the side to move, empty when no unit is isolated; the hexes whose units changed
    // state join hexList.
    CharString IsolationReport(HexPositions& hexList);
    // The supply percentage of the hex: 0 unreached, 1 for a value below 100, else value / 100.
    int IsolationLevel(int x, int y) const;
    // Supply of the side to move may cross from hex 1 into the adjacent hex 2.
    bool SupplyLinkOK(int x1, int y1, int x2, int y2) const;
    bool SupplyPassable(int x, int y, int forSide) const;
    // Twice the supply counter's cost of the step; 100 when it cannot make it.
    int SupplyStepCost(int x1, int y1, int x2, int y2);

    // 0 where supply did not reach; a source gives its value x 100.
    HexGrid<int> supply;

private:
    void FitGrids();
    // Best first: the frontier hexes of the highest value take it together, then their neighbours join.
    void Flood(const std::vector<HexPair>& start, bool decay, bool edges);
    int SupplyValueAt(int x, int y, bool decay, bool edges);

    HexGrid<unsigned char> passable_;
    bool changed_ = false;
    std::unique_ptr<UnitItem> supplyUnit_;
    Counter supplyCounter_;
};
