#pragma once
// The A/I's movement state between steps: the organisation being moved, how far its march and
// deployment have come, the once-per-scan movers still to run, and the texts of move actions.
#include "AIFire.h"

#include <cstdint>
#include <functional>
#include <string>

class AIBridgeCommand;
class Reinforce;

// The name of a march stage; "Unknown" for a value outside the stages.
const char* MarchStageName(int stage);
// A step message on one line for the A/I log: line ends dropped, each run of blanks made one blank.
std::string FlatMessage(const char* text);
// Frees the path's nodes after the given one; all of them when it is null.
void TrimPathAfter(HexPositions& path, ListNode<HexPair>* last);

class AIMove : public AIFire {
public:
    // The march stages of an organisation.
    enum MarchStage {
        MarchAdvance,
        MarchMain,
        MarchEngineer,
        MarchSupport,
        MarchArtillery,
        MarchHeavyArt,
        MarchHQ,
        MarchDone
    };
    enum PendingMover {
        PendingReinforcements,
        PendingWMD,
        PendingPartisans,
        PendingObjectives,
        PendingBridgeAtDestination,
        PendingBridgeHolding,
        PendingCount
    };

    AIMove();
    ~AIMove() override;

    // The movement stages' step: carries one action out and describes it; an empty text ends the
    // stage. path: the hexes from the start of the acting units; units: their 1-based positions
    // (up to 128) in the start's stack; hexList: hexes whose state changed; reinforcement: the
    // 1-based place of a placed group; direction: the hexside of a bridge operation.
    CharString MoveAI(HexPositions& path, int* units, int& count, HexPositions& hexList, int& reinforcement,
                      DirectionSet& direction);

    // ---- Orders and the scan over them ----
    // Adds the order; an order of the side to move sends the scan back to that side's first order.
    void AddNewOrder(const Order& order, bool replace);
    // Deletes the organisation's order and sends the scan back to the first order of the side to move.
    bool DeleteOrder(const Item* organisation);
    // The order being moved: an order of the side to move, or null.
    Order* CurrentOrder() const;
    // Whether one of the two hexes bordering both the hex and its neighbour the target lies beyond the
    // own front (not reached by it); false for a target that is no neighbour.
    bool FlankOpen(int x, int y, int tx, int ty) const;
    void FirstMove();
    void FirstMoveScan();
    void FirstMoveScanAll();
    void InitMove();
    void NextScan();
    void ResetAIMarks();
    void TurnOffAI(int forSide);

    // ---- Links of the engine chain ----
    void Clear();
    bool New(std::istream& in, CharString& report, int optionalRules);
    CharString NewPhase(HexPositions& reportHexes, List<int>& reinforced, List<int>& released,
                        List<int>& supplied, List<int>& withdrawn, List<int>& restoredHQs,
                        List<int>& recoveredAir);
    bool Read(std::istream& in);
    // Back to the state of construction, the scan over all organisations started.
    void ResetMoveState();

    // ---- Texts of move actions, written into the step message ----
    void ActionMessage(const char* text, const int* units, int count, int x, int y);
    void BridgeMessage(const int* units, int count, int x, int y);
    void CombineMessage(const int* units, int count, int x, int y);
    void DamageMessage(const int* units, int count, int x, int y);
    void DeployDeceptionMessage(int x, int y);
    void DigInMessage(const int* units, int count, int x, int y);
    void DigInUnitMessage(int unitId, int x, int y);
    void UnitActionMessage(const char* text, int unitId, int x, int y);

    // A set of mobility classes, one bit per class.
    using MobilitySet = uint32_t;
    static MobilitySet MobilityBit(int mobility) { return MobilitySet{1} << mobility; }

    // ---- One movement step and the organisation's movers (AIMoveStep.cpp) ----
    bool MoveOrg(HexPositions& path, int* units, int& count);
    // The movers of one step in their order; true when one acted.
    bool MoveStepActs(HexPositions& path, int* units, int& count, HexPositions& hexList, int& reinforcement,
                      DirectionSet& direction);
    bool OrderBridge(HexPositions& path, int* units, int& count);
    // The scan passes from the order to the next one of the set, its march and deployment not begun.
    void PassToNextOrder(const Order& order);
    bool PlaceReinforcement(Reinforce& group, HexPositions& path, int* units, int& count,
                            HexPositions& hexList, int& reinforcement);
    bool ReinfMove(HexPositions& path, int* units, int& count, HexPositions& hexList, int& reinforcement);
    bool RunSmallMoves(HexPositions& path, int* units, int& count);
    bool SmallMove(HexPositions& path, int* units, int& count);
    // The small moves of one hex of the box; endScan: a lone HQ ends the scan of the box.
    bool SmallMovesAt(int x, int y, HexPositions& path, int* units, int& count, bool& endScan);
    void MoveMessage(const int* units, int count, int x, int y);
    void RailDamageMessage(const int* units, int count, int x, int y);
    void RailMessage(const int* units, int count, int x, int y);
    void ReinfMessage(const int* units, int count, int x, int y);
    void ToHexMessage(int x, int y);
    void TravelMessage(const int* units, int count, int x, int y);
    // The most units a step names.
    static constexpr int MaxStepUnits = 128;
    // The id of the reinforcement group placed last; 0 none.
    uint64_t lastPlacedGroup = 0;

    // ---- Bridge commands, partisans, objectives, move-off and deception (AIMoveBridge.cpp) ----
    bool AIBridgeBuild(const AIBridgeCommand& command, HexPositions& path, int* units, int& count);
    bool AIBridgeDamage(const AIBridgeCommand& command, HexPositions& path, int* units, int& count);
    bool AIBridgeOps(HexPositions& path, int* units, int& count);
    bool AIBridgeOrder(const AIBridgeCommand& command, HexPositions& path, int* units, int& count);
    bool AIBridgeRemove(const AIBridgeCommand& command, HexPositions& path, int* units, int& count);
    bool AIClosestUnit(int x, int y, int leastDanger, HexPair& hex, int& position) const;
    bool AIDeception(HexPositions& path, HexPositions& hexList);
    bool AIMoveOffWMD(HexPositions& path, int* units, int& count);
    bool AIMovePartisans(HexPositions& path, int* units, int& count);
    bool AIOccupyObjective(HexPositions& path, int* units, int& count);
    bool BridgeUnderWay(int x, int y, DirectionSet direction);
    void CheckBridges();
    bool DeployDeceptionTo(const Counter& counter, int x, int y, HexPositions& hexList, bool redeploy);
    bool DeployDeceptionUnits(int x, int y, HexPositions& hexList);
    bool EngineerBridge(int position, int x, int y, HexPositions& path);
    HexPair FindAmbushHex(int x, int y, const UnitItem& unit);
    bool FindEngineer(const Item* organisation, int x, int y, int& position, HexPair& hex,
                      bool bridgeOnly) const;
    bool FindOrgEngineer(int x, int y, int& position, HexPair& hex) const;
    bool HasActiveOrder(const Counter& counter) const;
    bool HexBridgeWork(int x, int y) const;
    using Scenario::HexBridgeWork;
    bool IsFreeEngineer(const Item* organisation, const Counter& counter, int x, int y, bool bridgeOnly,
                        bool away) const;
    bool NearFriendlyBridge(int x, int y, int nx, int ny) const;
    bool OrgBridgeTest() const;
    bool SameHexside(int qx, int qy, DirectionSet qDirection, int px, int py, DirectionSet pDirection) const;
    bool Superseded(const AIBridgeCommand& command) const;

    // ---- Deployment of an organisation (AIMoveDeploy.cpp) ----
    bool AttackDeploy(HexPositions& path, int* units, int& count);
    bool AttackDeploy(int position, int x, int y, HexPositions& path);
    bool AttackHexOK(int x, int y, int tx, int ty) const;
    bool AttackLine(int position, int x, int y, HexPositions& path);
    bool AttackRanged(int position, int x, int y, HexPositions& path);
    bool BehindRiver(int x, int y) const;
    // Of the first, middle and third candidate hexes from (x, y); false when none will do.
    bool BestLineHex(HexPair& out, int x, int y, const DirectionSet directions[3], MobilitySet mobilities);
    void ChooseDeployMode();
    bool DefendDeploy(HexPositions& path, int* units, int& count);
    bool DefendDeploy(int position, int x, int y, HexPositions& path);
    bool DefendLine(int position, int x, int y, HexPositions& path);
    int DefensiveValue(int x, int y) const;
    bool DeployOrg(HexPositions& path, int* units, int& count);
    void FindAttackHex(int x, int y, HexPair& target);
    bool HoldObjectiveHex(int x, int y) const;
    void LayoutDefense();
    int NearestSide(int x, int y) const;
    bool NextLineHex(HexPair& out, int x, int y, int tx, int ty, MobilitySet mobilities);
    bool OnDefenceLine(int x, int y) const;
    bool OverlooksEnemy(int x, int y) const;
    // Splits the combined counter's attached units off one by one; whether any was split off.
    bool BreakDown(int position, int x, int y);
    // Adds up to limit hexes from the hex toward the end to the front or back of the defence line; how many.
    int ExtendLine(HexPair from, HexPair end, int limit, MobilitySet mobilities, bool atFront);
    // The walk over the box with the mode's deployment of one unit; the acting unit in the outputs.
    bool WalkBox(HexPositions& path, int* units, int& count,
                 bool (AIMove::*deploy)(int, int, int, HexPositions&));

    // ---- Supporting units, artillery and headquarters (AIMoveSupport.cpp) ----
    bool ArtMovement(int position, int x, int y, int tx, int ty, HexPositions& path, int limit);
    int ArtSafety(const UnitItem& unit) const;
    bool ATMovement(int position, int x, int y, HexPositions& path);
    bool AttackSupporting(int position, int x, int y, HexPositions& path);
    bool BridgeEngineerMove(int position, int x, int y, HexPositions& path);
    bool DamageDitch(int position, int x, int y, HexPositions& path);
    bool DefendBridgeMove(int position, int x, int y, HexPositions& path);
    bool DefendSupporting(int position, int x, int y, HexPositions& path);
    bool DitchOps(int position, int x, int y, HexPositions& path);
    HexPair FindATPosition(int x, int y) const;
    bool FindClosestUnit(int x, int y, HexPair& out) const;
    HexPair FindSoftTarget(int x, int y) const;
    bool FindStandoffHex(int limit, int x, int y, HexPair& out) const;
    bool FindSupplyTarget(int x, int y, HexPair& out) const;
    bool FindUnloadHex(int limit, const int* units, int count, int tx, int ty, int x, int y, HexPair& out);
    bool HasATUnit(int x, int y) const;
    bool HasTruckUnit(int x, int y) const;
    bool HelicopterMove(int position, int x, int y, HexPositions& path);
    bool HQMovement(int position, int x, int y, int tx, int ty, HexPositions& path, int safety);
    int HQSafety(const UnitItem& unit) const;
    bool LeaveBeach(int position, int x, int y, HexPositions& path);
    bool MineClearMove(int position, int x, int y, HexPositions& path);
    bool NearestSupply(int x, int y, int tx, int ty) const;

    // ---- Fallback, combining and helicopter escapes (AIMoveFallback.cpp) ----
    bool AutoCombine(int x, int y, HexPositions& path, int* units, int& count);
    bool CombineInHex(int& position, int x, int y);
    bool Fallback(int x, int y, int* units, int count, int distance, HexPositions& path);
    bool HelicopterEscape(HexPositions& path, int* units, int& count, int x, int y);
    bool HelicopterTakeOff(int x, int y, HexPositions& path, int* units, int& count);
    bool HexSurrounded(int x, int y) const;

    // ---- March of an organisation (AIMoveMarch.cpp) ----
    bool CanStepTo(int x, int y, int nx, int ny, MobilitySet mobilities) const;
    bool FindMarchUnit(HexPair& hex, int& position);
    bool IsMarchStage(const UnitItem& unit) const;
    // The step message of a march on one line in the A/I log.
    void LogMarch(const Order& order) const;
    // The target is in and out: the march point reached.
    bool March(int x, int y, HexPair& target, int* units, int count, HexPositions& path);
    bool MarchOrg(HexPositions& path, int* units, int& count);
    // The hex the unit at (x, y) of the current organisation marches toward in the current stage.
    HexPair MarchTarget(int x, int y);
    void MarkMoved(const int* units, int count, int x, int y);
    MobilitySet MobilityList(const int* units, int count, int x, int y) const;
    bool PartialPathCloser(int x, int y, int tx, int ty, const HexPositions& path, bool active) const;
    void ShiftOffCrossing(HexPair& target, int x, int y, const int* units, int count) const;
    bool TerrainAllows(int x, int y, MobilitySet mobilities) const;

    // ---- Deployment move of units (AIMoveUnit.cpp) ----
    bool CanLeave(int x, int y, const int* units, int count, const HexPositions& path) const;
    bool Deploy(int x, int y, int tx, int ty, int* units, int count, HexPositions& path, bool keepClose);
    bool DeployPath(int x, int y, int tx, int ty, const int* units, int count, HexPositions& path);
    bool DeTruck(int position, int x, int y, HexPositions& path, bool allowDigIn);
    bool ExitRemove(int x, int y, const int* units, int count);
    bool FirstStepWater(const HexPositions& path) const;
    void LeaveModesNearEnemy(int x, int y, const int* units, int count);
    bool ListHasSupply(const int* units, int count, int x, int y) const;
    bool ListHasVehicle(const int* units, int count, int x, int y) const;
    bool MoveInterrupted(const int* units, int count, int x, int y) const;
    bool MoveReaction(const int* units, int count, int x, int y);
    // A step from one hex to the next that would disrupt the units at night: logged for the mover.
    bool NightStepDisrupts(const char* mover, HexPair from, HexPair to, const int* units, int count) const;
    bool PrepareModes(const int* units, int count, int x, int y, bool& stuck);
    bool ReactionCheck(const int* units, int count, int x, int y);

    // ---- Small moves (AIMoveSmall.cpp) ----
    bool LandOnObjective(int x, int y, HexPositions& path, int* units, int& count);
    bool IsOrgUnit(const Counter& counter) const;
    bool LeaveWater(int x, int y, HexPositions& path, int* units, int& count);
    bool ModeChangeInHex(int x, int y, HexPositions& path, int* units, int& count,
                         const std::function<bool(const Counter&)>& picks);
    bool MoveOneUnit(int x, int y, int tx, int ty, HexPositions& path, int* units, int& count);
    bool MoveRail(int x, int y, HexPositions& path, int* units, int& count);
    bool NavalMove(int x, int y, HexPositions& path, int* units, int& count);
    HexPair NavalStep(int x, int y, bool allowEqual) const;
    bool NeighbourWorthTaking(int x, int y, int nx, int ny) const;
    // Where a walk over a stack goes on after an attempt on the counter at the position that did not
    // act: the counter's place now, or the place before when it has left (the next one slid up).
    int PositionAfterAttempt(int x, int y, const Counter* counter, int position) const;
    bool RailDamageMove(int position, int x, int y, HexPositions& path);
    bool ShouldDigIn(int x, int y) const;
    bool SmallDigIn(int x, int y, HexPositions& path, int* units, int& count);
    bool SmallFallback(int x, int y, HexPositions& path, int* units, int& count);
    bool SmallTravel(int x, int y, HexPositions& path, int* units, int& count);
    bool SupplyMoves(int x, int y, HexPositions& path, int* units, int& count);
    bool SupplyUnitMove(int position, HexPositions& path, int x, int y);

    // ---- Unit tests, hex choices and values of the movers (AIMoveValues.cpp) ----
    // The cover the hex's terrain gives; 0 none.
    int CoverValue(int x, int y) const;
    // How near the enemy the unit may stand before it counts as engaged or at the front.
    int UnitSafety(const Counter& counter) const;
    // Rail units, broken or fixed ones and those the A/I has dealt with or holds take no orders now.
    bool RefusedForOrders(const Counter& counter, int x, int y, const char* operation) const;
    void LogNightTravel(int x, int y) const;
    bool CanMerge(const Counter& a, const Counter& b) const;
    bool Combinable(const Counter& counter) const;
    HexPair DeceptionTarget(const Counter& counter, int x, int y, bool redeploy, int divisor);
    HexPair HoldTowardHQ(int x, int y, MobilitySet mobilities) const;
    bool HQToOrgHex(int position, int x, int y, HexPositions& path, bool keepClose);
    HexPair LineStepChoice(int x, int y, int tx, int ty, int remaining, MobilitySet mobilities);
    // The organisation's counters that hold a line; their mobilities join the set when one is given.
    int LineUnitsAt(int x, int y, MobilitySet* mobilities, bool withAttached) const;
    int LineUnitsInBox(MobilitySet* mobilities, bool withAttached) const;
    bool LowFuelToHQ(int position, int x, int y, HexPositions& path);
    bool MoveOnFoot(int position, int x, int y, HexPositions& path);
    bool NearFrontline(const Counter& counter, int x, int y) const;
    HexPair NearPassableHex(int x, int y) const;
    bool NearSoftEnemy(int x, int y, int tx, int ty, const Item* organisation) const;
    bool NeedsClearing(int x, int y) const;
    bool NeedTravelMode(const int* units, int count, int x, int y, int nx, int ny);
    bool NotAllOnRoad(int x, int y, int tx, int ty, const int* units, int count) const;
    int PartisanHexValue(int x, int y) const;
    int PartisanTargetValue(int fromX, int fromY, int x, int y, const UnitItem& unit);
    HexPair PathToHQ(int x, int y, const int* units, int count, int minDanger);
    bool RedeployDeception(int x, int y, HexPositions& hexList);
    void ResetOrgMoved();
    HexPair RetreatStep(int x, int y, MobilitySet mobilities) const;
    HexPair RetreatTowardHQ(int x, int y, MobilitySet mobilities) const;
    HexPair StepTowardHQ(int x, int y, MobilitySet mobilities, bool (*safer)(int next, int here)) const;
    bool SafeToEnter(const int* units, int count, int x, int y, int nx, int ny, bool checkVisibility) const;
    bool SeekCover(int position, int x, int y, HexPositions& path);
    bool ShouldDeploy(const Counter& counter, int x, int y) const;
    bool ShouldLeave(int x, int y, bool allowFortified, int count) const;
    bool ShouldMarch(const Counter& counter, int x, int y) const;
    bool SupportToDest(int position, int x, int y, HexPositions& path);
    bool TakeNearObjective(int position, int x, int y, HexPositions& path);
    bool TogglesTravel(const Counter& counter, int x, int y) const;
    bool TooClose(const int* units, int count, int x, int y, int tx, int ty) const;
    bool ToTravel(const int* units, int count, int x, int y);
    bool TravelOnBeach(const Counter& counter, int x, int y) const;
    bool UnitIsEngaged(const Counter& counter, int x, int y) const;

    int marchStage = MarchAdvance;
    int deployMode = 0; // 0 not chosen, 1 attack, 2 defence
    HexPositions defenceLine;
    int lineCursor = -1; // index in the defence line of the hex being filled; -1 none
    HexPair scanPosition;
    HexPair marchPoint;
    CharString stepMessage;
    bool pending[PendingCount] = {};
    bool thinLine = false;
    int unitsPerLineHex = 1;
    int unitsSentToLineHex = 0;
    DirectionSet bridgeDirection = DirectionSet::None;
    int bridgeCommand = -1; // index of the next scheduled bridge command to try; -1 none left
    bool deceptionPending = false;
    bool tripFireSuppressed = false;
    // A move of this step rolled a disruption; the driver reports it after the step.
    bool disruptionRolled = false;
    // The acting units of this step left the map: the step names no units.
    bool unitsLeftMap = false;
    int currentOrderId = -1; // the organisation of the order being moved; -1 none

private:
    // The first hex of the walk over a box in an octant's order, and the next one; (-1, -1) past the end.
    // The scan over the organisations starts again without a current order.
    void RestartWithoutOrder();
};
