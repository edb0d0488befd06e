#pragma once
// The supply grid and isolated units: once a turn, supply floods the map from the side's sources (or
// its map edges), and the side's units that it does not reach are marked isolated.
#include "TripFire.h"

#include <cstdint>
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
    bool SupplyPassable(int x, int y, int forSide) const { return SupplyPassableNear(x, y, forSide, true); }
    // Twice the supply counter's cost of the step; 100 when it cannot make it.
    int SupplyStepCost(int x1, int y1, int x2, int y2);

    // 0 where supply did not reach; a source gives its value x 100.
    HexGrid<int> supply;

private:
    size_t Cell(int x, int y) const { return static_cast<size_t>(y + x * height); }
    void FitGrids();
    // Best first: the frontier hexes of the highest value take it together, then their neighbours join.
    void Flood(const std::vector<HexPair>& start, bool decay, bool edges);
    // Per report: a hex beside an enemy-held one (only there can an enemy zone of control lie), a hex
    // beside one flagged impassable, a passable map-edge hex (a source when the side has none).
    enum ReportMark : unsigned char { NearEnemy = 1, NearFlaggedImpassable = 2, EdgeSource = 4 };
    // What the links and the map edges read of one hex, prepared on a change of the map or the ground
    // condition; bridges, ferries, pontoons and hex flags are read as the report runs.
    struct PreparedHex {
        // The directions in which supply crosses onto land without a watercourse between: there the
        // neighbour's impassable flag alone decides the link.
        uint8_t plainLinks;
        // On the map's border or beside impassable terrain: a map-edge hex unless a flag makes one.
        bool edgeTerrain;
    };

    // SupplyLinkOK from hex 1 to its neighbour hex 2 in the direction, through the prepared links.
    bool LinkOK(int x1, int y1, int direction, int x2, int y2) const {
        return (prepared_[Cell(x1, y1)].plainLinks & direction) != 0 ? !HexFlag(x2, y2, HexImpassable)
                                                                     : SupplyLinkOK(x1, y1, x2, y2);
    }
    // Marks the report's hexes, fills the passable grid and lists the sources: the side's supply
    // sources, else its passable map-edge hexes (then true).
    bool MarkReport(std::vector<HexPair>& sources);
    // Under the current ground condition; the report calls it on a change of the map (see
    // Map::revision) or of the condition.
    void PrepareHexes();
    // SupplyPassable, asking for the enemy's zone of control only when an enemy may be near.
    bool SupplyPassableNear(int x, int y, int forSide, bool enemyNear) const;
    // SupplyStepCost from hex 1 into its neighbour in the direction, priced once per flood: nothing the
    // price reads changes while supply spreads, and a step is asked for again as each side fills.
    int StepCostOnce(int x1, int y1, int direction, int x2, int y2);
    int SupplyValueAt(int x, int y, bool decay, bool edges);

    std::vector<PreparedHex> prepared_;
    // By cell and direction index; -1 not priced yet in this flood.
    std::vector<int> stepCosts_;
    unsigned preparedRevision_ = 0;
    int preparedCondition_ = -1; // nothing prepared yet
    HexGrid<unsigned char> marks_;
    HexGrid<unsigned char> passable_;
    bool changed_ = false;
    std::unique_ptr<UnitItem> supplyUnit_;
    Counter supplyCounter_;
};
