#pragma once
// Movement costs and checks, moving, placing and removing units, engineer commands, unit modes and
// stack commands.
#include "PathSolver.h"
#include "Spotted.h"

#include <vector>

// Hexes are (x, y), the source first; listed counters are 1-based positions of the source's stack
// with their number. count is the number of units moving together, points their stacking points
// outside rail mode and railPoints those in rail mode. A step cost of 0 means the step is impossible.
// Checkers write their verdict into refusalText and leave it alone when they allow; entries (the
// operations named ...Cmd, MoveUnits, Place) empty it first and return a copy of it.
class Move : public Spotted, public astar::Graph {
public:
    Move();
    ~Move() override;

    // ---- The graph of the path searches: a state is y x width + x ----
    float CostEstimate(astar::State a, astar::State b) override;
    void NeighbourCosts(astar::State state, std::vector<astar::StateCost>& out) override;
    void NeighbourCostsSkipping(astar::State state, std::vector<astar::StateCost>& out,
                                const astar::Skip& skip) override;
    // How the path searches price a step (the layers above give the modes their meaning).
    int costMode = 0;
    // The solver's last route.
    std::vector<astar::State> route;
    PathSolver solver{*this, 5000, 6};

    // Path searches price their steps through these; this layer prices every step at 0.
    virtual int StepCost(int x1, int y1, int x2, int y2);
    virtual bool ResetPathOptions();

    // The verdict of the last checker: empty when allowed.
    CharString refusalText;

    // ---- Step costs and checks ----
    bool CanAssaultCross(const Counter& counter, int x1, int y1, int x2, int y2) const;
    bool CanBoatCross(const Counter& counter, int x1, int y1, int x2, int y2) const;
    bool CanFightIn(const Counter& counter, int x, int y) const;
    // Pure: no draws and no change; the wired bridges go off when the move is carried out.
    bool CanMove(const Counter& counter, int x1, int y1, int x2, int y2, int count, int points,
                 int railPoints);
    bool CanRoadMove(const Counter& counter, int x1, int y1, int x2, int y2, int count, int points) const;
    bool CheckMobile(const Counter& counter);
    bool CheckMoveMode(const Counter& counter);
    int EmptyCost(const Counter& counter, int x1, int y1, int x2, int y2, int count, int points,
                  int railPoints);
    bool HasFerry(const Counter& counter, int x1, int y1, int x2, int y2) const;
    // -1 when the feature blocks the unit.
    int HexsideCost(const Counter& counter, int feature) const;
    int MoveCost(const Counter& counter, int x1, int y1, int x2, int y2, int count, int points,
                 int railPoints);
    int MoveCostX(const Counter& counter, int x, int y) const;
    int MoveModPercent(const Counter& counter) const;
    bool PontoonUsable(int x1, int y1, int x2, int y2) const;
    bool RailMove(int x1, int y1, int x2, int y2, int count, int railPoints) const;
    int RoadCost(const Counter& counter, int x1, int y1, int x2, int y2) const;
    bool StackMoveCheck(int x1, int y1, int x2, int y2, const int* positions, int count);
    int TerrainCost(const Counter& counter, int x1, int y1, int x2, int y2);
    bool TrailBridge(int x, int y) const;
    bool TrailCrossing(int x1, int y1, int x2, int y2) const;
    // The adjusted cost; 0 refuses without a text.
    int ZOCCost(const Counter& counter, int x1, int y1, int x2, int y2, int cost, int points) const;
    bool ZOCToZOCBlocked(int x1, int y1, const int* positions, int count, int x2, int y2) const;

    // ---- Moving, placing and removing ----
    void ApplyMoveCost(Counter& counter, int x1, int y1, int x2, int y2, int count, int points,
                       int railPoints);
    void BreakdownCheck(Counter& counter, int cost, int x, int y) const;
    void ChargeArrival(const Reinforce& group, const int* positions, int count, int x, int y);
    void ChargeStack(int x1, int y1, int x2, int y2, const int* positions, int count);
    // The editor's placement: "" when a copy of the counter was placed on the hex, else the refusal.
    CharString CheckPlacement(const Counter& counter, int x, int y);
    // Protection radius r > 0 clears the arrival hex of enemies and breaks them within r; r < 0
    // refuses near friendly units.
    bool ClearZone(int x, int y, int radius, HexPositions& affected);
    void CutBridgesAround(int x, int y, int forSide);
    bool GoodDropHex(Counter& counter, int& x, int& y, int scatter, bool glider, bool helicopter);
    bool IsOverflight(int x1, int y1, int& mx, int& my, int x2, int y2, const int* positions,
                      int count) const;
    bool MoveAdj(Counter& counter, int& x, int& y, bool lightLoss);
    // Moved: "", with positions naming the moved counters in the destination.
    CharString MoveUnits(int x1, int y1, int x2, int y2, int* positions, int count);
    bool MoveUnitsI(int x1, int y1, int x2, int y2, int* positions, int count);
    void NightMoveDisruption(Counter& counter, int x1, int y1, int x2, int y2, int count, int points) const;
    bool OverflightMove(int x1, int y1, int mx, int my, int x2, int y2, int* positions, int count);
    // positions must hold room for every counter of the group.
    CharString Place(Reinforce& group, int* positions, int& count, HexPair& hex, HexPositions& affected);
    bool PlaceI(Reinforce& group, int* positions, int& count, HexPair& hex, HexPositions& affected);
    bool PlaceReinforce(Reinforce& group, int* positions, int& count, HexPair& hex);
    CharString RemoveCmd(int x, int y, const int* positions, int count);
    bool RemoveUnits(int x, int y, const int* positions, int count);
    // The editor's return of a deleted reinforcement: a copy of every counter of the group onto its
    // arrival hex through CheckPlacement, all or none; "" when they stand there, else the refusal
    // ("Reinforcement arrival hex is invalid" off the map) and the hex as it was.
    CharString ReturnGroup(const Reinforce& group);
    bool RiskyDropTerrain(int x, int y, bool glider) const;
    int ScatterHex(int& x, int& y, int scatter, bool infiltration) const;
    void StopInZOC(int x, int y, const int* positions, int count);
    bool UsesFerry(int x1, int y1, int x2, int y2, const int* positions, int count) const;
    // The wired-bridge charges that a move or placement by the wired-bridge side sets off at the hex,
    // drawn once when it is carried out; the outcome goes to the demolition hex and text. False, with
    // the refusal "Demolition Triggered", when a full-hex bridge went off under the units; blown counts
    // the charges that went off.
    bool WiredBridgeDemolition(int x, int y, int movingSide, int& blown);

    // ---- Engineer commands ----
    CharString AbandonBridgeCmd(int x, int y, const int* positions, int count);
    bool AbandonBridge(int x, int y, const int* positions, int count);
    CharString BridgeBuildCmd(int x, int y, const int* positions, int count, int direction);
    bool BridgeBuild(int x, int y, const int* positions, int count, int direction);
    DirectionSet BridgeDirections(int x, int y, const int* positions, int count);
    DirectionSet BridgeDirectionsCmd(int x, int y, const int* positions, int count);
    bool CanAbandonBridge(int x, int y, const int* positions, int count);
    bool CanBridgeBuild(int x, int y, const int* positions, int count);
    bool CanDamageFerry(int x, int y, const int* positions, int count);
    bool CanDamageRail(int x, int y, const int* positions, int count);
    bool CanDemolish(const Counter& counter) const;
    bool CanDigIn(int x, int y, const int* positions, int count);
    bool CanLayMines(int x, int y, const int* positions, int count);
    CharString ClearObstaclesCmd(int x, int y, const int* positions, int count);
    CharString DamageFerryCmd(int x, int y, const int* positions, int count);
    bool DamageFerry(int x, int y, const int* positions, int count);
    CharString DamageRailCmd(int x, int y, const int* positions, int count);
    bool DamageRail(int x, int y, const int* positions, int count);
    CharString DigInCmd(int x, int y, const int* positions, int count);
    bool DigIn(int x, int y, const int* positions, int count);
    Counter* FirstDigging(int x, int y, const int* positions, int count) const;
    CharString LayMinesCmd(int x, int y, const int* positions, int count);
    bool LayMines(int x, int y, const int* positions, int count);

    // ---- Unit modes and stack commands ----
    bool CanChangePatrol(int x, int y, const int* positions, int count);
    bool CanChangeRail(int x, int y, const int* positions, int count);
    bool CanChangeTravel(int x, int y, const int* positions, int count);
    bool CanReconSpot(const Counter& counter);
    bool CanTurn(int x, int y, const int* positions, int count);
    void ClearMoveMarks(int x, int y);
    bool Combine(int x, int y, const int* positions, int count);
    void CombineAll(int x, int y);
    CharString CombineCmd(int x, int y, const int* positions, int count, bool all);
    bool CombineOrBreakdown(int x, int y, const int* positions, int count, bool all);
    CharString MoveBackwardCmd(int x, int y, const int* positions, int count);
    CharString MoveForwardCmd(int x, int y, const int* positions, int count);
    CharString OnFootCmd(int x, int y, const int* positions, int count);
    CharString PatrolCmd(int x, int y, const int* positions, int count);
    bool GoOnFoot(int x, int y, const int* positions, int count);
    CharString RailModeCmd(int x, int y, const int* positions, int count);
    bool RailMode(int x, int y, const int* positions, int count);
    int ReconChance(const Counter& counter, int x, int y, int tx, int ty) const;
    bool ReconSpot(int x, int y, const int* positions, int count, HexPositions& found);
    CharString ReconSpotCmd(int x, int y, const int* positions, int count, HexPositions& found);
    CharString SaveCostsCmd(int x, int y, const int* positions, int count);
    bool SaveCosts(int x, int y, const int* positions, int count);
    CharString ToBottomCmd(int x, int y, const int* positions, int count);
    bool TogglePatrol(int x, int y, const int* positions, int count);
    void ToggleRailMode(int x, int y, const int* positions, int count);
    void ToggleSaveCosts(Counter& counter) const;
    void ToggleTravelMode(int x, int y, const int* positions, int count);
    CharString ToTopCmd(int x, int y, const int* positions, int count);
    Counter* TopMobilityUnit(int x, int y, const int* positions, int count) const;
    // The change of travel mode costs movement points.
    bool TravelChangeCosts(const Counter& counter) const;
    CharString TravelModeCmd(int x, int y, const int* positions, int count);
    bool TravelMode(int x, int y, const int* positions, int count);
    CharString TurnClockwiseCmd(int x, int y, const int* positions, int count);
    bool TurnClockwise(int x, int y, const int* positions, int count);
    CharString TurnCounterclockwiseCmd(int x, int y, const int* positions, int count);
    bool TurnCounterclockwise(int x, int y, const int* positions, int count);

protected:
    // Sets the verdict; false, for the checkers' return.
    bool Refuse(const char* text);
    // refusalText, as the entries return it.
    CharString Verdict() const { return refusalText; }
    bool Phased() const { return (optionFlags & OptionManualDefensiveFire) != 0; }
    // The listed counter at a 1-based position, null when there is none.
    Counter* ListedCounter(int x, int y, int position) const;
    void ChargeFirstDemolisher(int x, int y, const int* positions, int count);
};
