#pragma once
// The A/I's movement state between steps: the organisation being moved, how far its march and
// deployment have come, the once-per-scan movers still to run, and the texts of move actions.
#include "AIFire.h"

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
    int currentOrderId = -1; // the organisation of the order being moved; -1 none

private:
    // The first hex of the walk over a box in an octant's order, and the next one; (-1, -1) past the end.
    // The scan over the organisations starts again without a current order.
    void RestartWithoutOrder();
};
