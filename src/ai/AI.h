#pragma once
// The A/I's state per side: who the A/I runs, who plays under its fog of war, each side's orders,
// the attack posture and the A/I parameters; the scenario, phase and saved-battle links of the
// A/I layers.
#include "AIData.h"
#include "Assess.h"
#include "Column.h"
#include "Order.h"
#include "Random.h"

#include <climits>
#include <cstddef>
#include <iosfwd>
#include <vector>

class AI : public Column {
public:
    AI();
    ~AI() override;

    // Fog of war over a side hides its stacks from the other side in hexes that side has not seen.
    bool ForcesInHex(int x, int y) const override;
    bool IsAIControlled(int forSide) const override;
    bool IsAIFogOfWar(int forSide) const override;
    bool ReadModuleData() override;

    // Whether the side to move may watch an action in the hex.
    bool SeesHex(int x, int y) const;

    // ---- Orders ----
    // Copies the order into its organisation's side, before the order of any formation that holds
    // its organisation; replace overwrites that organisation's order in place. An order without a box
    // is dropped.
    void AddNewOrder(const Order& order, bool replace);
    bool DeleteOrder(const Item* organisation);
    // The side of the organisation's nation.
    static int OrderSide(const Item* organisation);

    // ---- Force assessment of the side to move ----
    // Every formation with a unit on the map or due, in the order first met: map hexes, then scheduled
    // groups, then the reinforcement list. Groups due off the map are left out.
    void AssessForces(List<Assess>& list) const;
    void AssessForces(List<Assess>& list, const List<Counter>& counters, int x, int y, bool reinforcement,
                      bool entrenched) const;
    // Counts the counter for every formation above its unit; a captured unit counts for none.
    void AssessForces(List<Assess>& list, const Counter& counter, int x, int y, bool reinforcement,
                      bool entrenched) const;
    void MapAssessForces(List<Assess>& list) const;
    void ReinfAssessForces(List<Assess>& list) const;
    void SlatedAssessForces(List<Assess>& list) const;

    // ---- Links of the engine chain ----
    void Clear();
    bool New(std::istream& in, CharString& report, int optionalRules);
    CharString NewPhase(HexPositions& reportHexes, List<int>& reinforced, List<int>& released,
                        List<int>& supplied, List<int>& withdrawn, List<int>& restoredHQs,
                        List<int>& recoveredAir);
    bool Read(std::istream& in);

    int aiOn[2] = {0, 0};
    bool fogOfWar[2] = {false, false};
    OrderSet orders[2];
    // Cleared when orders are determined, set by them when the side attacks.
    bool attackPosture = false;
    // Chemical or nuclear contamination lies somewhere on the map.
    bool contaminationPresent = false;
    AIData aiData;

    // ---- analysis grids, map scan and A/I boxes (begin)
    // The cleared value of the danger and gradient grids: not reached.
    static constexpr int Unreached = INT_MAX;
    static constexpr int ScanOrders = 8;

    // Grids: sized to the map and cleared; freed.
    void AllocateAll();
    void FreeAll();
    void ClearGradient();
    // Every grid rebuilt for the side to move, which they then belong to (gridSide).
    void MakeGradient();
    void MakeDanger();
    void MakeFrontline();
    void MakeSideMarks();
    void AssessWMD();
    void PrimeDangerQueue();
    void WorkDangerQueue();
    void PrimeFrontlineQueue();
    void WorkFrontlineQueue();
    void PrimeGradientQueue();
    void WorkGradientQueue();

    // The scan cursor walks the whole map, or a box, in one of eight orders; (-1, -1) once past the
    // end. An order outside 0..7 leaves the cursor alone.
    void FirstScan();
    static void FirstScan(HexPair& cursor, int order, const BoundingBox& box);
    void NextScan();
    static void NextScan(HexPair& cursor, int order, const BoundingBox& box);
    BoundingBox WholeMap() const { return BoundingBox(0, 0, width - 1, height - 1); }

    // Ground and neighbourhood tests of on-map hexes.
    bool CanPassDanger(int x1, int y1, int x2, int y2) const;
    int ClosestSide(int x, int y) const;
    bool HasPlottedUnit(int x, int y) const;
    static bool InOctant(int a, int b, int c, int d, int octant);
    bool IsFrontEdge(int x, int y) const;
    bool IsPoorGround(int x, int y) const;
    bool IsPressedFront(int x, int y) const;
    bool IsReached(int x, int y) const;
    static bool IsSecondBoxUnit(const Counter& counter);
    bool NotPassable(int x, int y) const;
    bool Surrounded(int x, int y) const;
    bool UsableLineUnits(int x, int y, bool ownOnly) const;
    bool WantsBridge(int x, int y) const;

    // Walks over the danger grid: a step is a neighbour, (-1, -1) when none; the others end on the
    // hex reached, the start itself when they get nowhere.
    HexPair AdvanceTarget(int x, int y) const;
    HexPair AdvanceTargetStep(int x, int y) const;
    HexPair AdvanceToEnemyStep(int x, int y) const;
    HexPair AdvanceToNearestEnemy(int x, int y) const;
    HexPair AdvanceToward(int x, int y) const;
    HexPair AdvanceTowardDanger(int x, int y) const;
    HexPair CrossBridge(int x, int y) const;
    // One of the neighbours of (x, y) that pass the test (direction, nx, ny), each equally likely by
    // draws of a fresh generator; (-1, -1) when none passes.
    template <class Test> HexPair ChooseNeighbour(int x, int y, Test test) const;
    // One of the hexes of the window of the radius round (x, y) that pass the test (hx, hy), each equally
    // likely by draws of a fresh generator, in column order; (-1, -1) when none passes.
    template <class Test> HexPair ChooseInWindow(int x, int y, int radius, Test test) const;

    // The boxes of the side to move's orders.
    void ClearAIBoxes();
    void MapAIBoxes();
    void RedoAIBoxes();
    void ReinfAIBoxes();
    void UpdateAIBox(int x, int y, Order& order) const;
    void UpdateAIBox(int x, int y, const Item* organisation, BoundingBox& box, Counter& hq,
                     HexPair& hqAt) const;
    void UpdateAIBoxes(const Counter& counter, int x, int y);
    void UpdateAIBoxes(int x, int y);
    // The units of the organisation in the hex extend the box (and the second box when given) and give
    // its HQ.
    void UpdateBoxes(int x, int y, const Item* organisation, BoundingBox& box, Counter& hq, HexPair& hqAt,
                     BoundingBox* secondBox) const;

    HexGrid<int> danger;             // steps from the nearest known enemy
    HexGrid<double> frontline;       // the own front's spread value, 0 not reached
    HexGrid<double> frontlineSource; // the danger of the own hex the spread came from
    HexGrid<int> gradient;           // steps from the front edge: up behind it, down before it
    HexGrid<int> nearestSide;        // at link-marked hexes: the side holding the ground near, -1 none
    int gridSide = -1;               // the side the grids were built for
    HexPair scanCursor;
    int scanOrder = 0;

private:
    // What the danger spread and the front edge ask of a hex's ground, noted once per rebuild.
    enum GroundBits : unsigned char { GroundWater = 1, GroundBlocked = 2 };
    unsigned char GroundClass(int x, int y) const;
    bool DangerStepOpen(int x1, int y1, int x2, int y2, unsigned char ground1, unsigned char ground2) const;
    bool IsNotedFrontEdge(int x, int y) const;
    void NoteGround();

    void Enqueue(int x, int y) { queue_.push_back(HexPair{x, y}); }
    bool QueueEmpty() const { return queueHead_ == queue_.size(); }
    HexPair Dequeue() { return queue_[queueHead_++]; }
    void ResetQueue();
    // The slot of the side to move in the per-side arrays.
    int MoverSlot() const { return side == 1 ? 1 : 0; }

    // The spreads' first-in first-out queue; kept between builds so that a rebuild allocates nothing.
    std::vector<HexPair> queue_;
    size_t queueHead_ = 0;
    HexGrid<unsigned char> ground_;
    // ---- analysis grids, map scan and A/I boxes (end)
};

template <class Test> HexPair AI::ChooseInWindow(int x, int y, int radius, Test test) const {
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, radius, xmin, xmax, ymin, ymax);
    RandomHolder choice;
    HexPair chosen;
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            if (test(hx, hy) && choice.Choose())
                chosen = HexPair{hx, hy};
        }
    }
    return chosen;
}

template <class Test> HexPair AI::ChooseNeighbour(int x, int y, Test test) const {
    RandomHolder choice;
    HexPair chosen;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (Adjacent(d, x, y, nx, ny) && test(d, nx, ny) && choice.Choose())
            chosen = HexPair{nx, ny};
    }
    return chosen;
}
