#pragma once
// The engine object the programs and tests create: the most derived layer of the chain. It holds the
// hooks the game window calls when a scenario opens, a phase begins or a side is handed to or taken
// from the A/I, the building of orders, and the A/I section of saved battles.
#include "AIMove.h"
#include "Random.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

class PreOrder;

class Control : public AIMove {
public:
    Control();
    ~Control() override;

    CharString StatusText() const override;

    // ---- Orders ----
    // Builds the organisation's order (box, headquarters, the line through the destination) and adds
    // it. An organisation of another order of battle or a destination off the map only warns.
    void AddOrder(Item* organisation, int x, int y, bool replace);
    // The organisation has an HQ among its own units and something of it was counted.
    static bool OrgAssessed(const Item* organisation, const List<Assess>& list);

    // ---- Order determination and pre-orders (begin)
    // Every formation of the side to move gets its order: exits, blocks, the centre objective, or a
    // front line from which it attacks or defends.
    void DetermineOrders();
    // Every hex whose objective belongs to a side, x then y.
    void ListObjectives(List<HexPair>& objectives) const;
    bool ExitOnlySelf(const List<HexPair>& objectives) const;
    bool EnemyExitOnly(const List<HexPair>& objectives) const;
    bool SingleCase(const List<Assess>& assessments, const List<HexPair>& objectives) const;

    // The three simple cases: a walk over the side's formations, and the order of one of them.
    void BlockOrder(const List<Assess>& assessments);
    void BlockOrder(Item* organisation, const List<Assess>& assessments);
    void ExitOrder(const List<Assess>& assessments);
    void ExitOrder(Item* organisation, const List<Assess>& assessments);
    void SingleOrder(const List<Assess>& assessments);
    void SingleOrder(Item* organisation, const List<Assess>& assessments, HexPair target);
    // The objective nearest the map's centre; the centre itself without objectives.
    HexPair CentreObjective() const;
    // An exit hex of the side to move at random; (-1, -1) when none.
    HexPair ExitHex() const;
    HexPair NearestEnemyHex(HexPair from) const;
    HexPair NearestExitOfEnemy(HexPair from) const;
    // The target becomes the end of a path of the organisation's HQ to it; unchanged when none is found.
    // Either way it stands, so no path is searched.
    void AdjustTarget(const Assess& assessment, HexPair& target, bool slowFirst);
    void AdjustTargetOf(const Item* organisation, HexPair& target, const List<Assess>& assessments,
                        bool slowFirst);

    // The general case: a front line for each formation, then attack or defence.
    void MultipleOrder(const List<Assess>& assessments, const List<HexPair>& objectives);
    bool ShouldAttack(const List<HexPair>& objectives) const;
    bool IsExitSide(const List<HexPair>& objectives) const;
    // The side holds every ordinary and surrender objective of the list; false when there is none.
    bool HoldsAllObjectives(const List<HexPair>& objectives, int owner) const;
    bool IncomingAmphibious(int forSide) const;
    bool LeadsInStrength() const;
    void EvalAssessment(const List<Assess>& assessments);
    void EstablishOrder(Item* organisation, const List<Assess>& assessments, const BoundingBox& box);

    // The organisation's line in a box: its ends and its middle, among the hexes of its units that
    // hold ground (FrontHexes, x then y).
    void DrawFrontLine(const Item* organisation, const BoundingBox& box, HexPair ends[2],
                       HexPair& middle) const;
    HexPair FarFrontLine(const std::vector<HexPair>& lineHexes, HexPair from) const;
    HexPair FindFrontLine(const std::vector<HexPair>& lineHexes, const BoundingBox& box) const;
    HexPair FixMidFrontLine(const std::vector<HexPair>& lineHexes, HexPair a, HexPair b,
                            HexPair middle) const;
    std::vector<HexPair> FrontHexes(const Item* organisation, const BoundingBox& box) const;
    HexPair MidFrontLine(const std::vector<HexPair>& lineHexes, HexPair a, HexPair b) const;

    // The attack.
    void OffensiveLogic(const List<Assess>& assessments, const List<HexPair>& objectives);
    void OffensiveObjectives(const List<Assess>& assessments, const List<HexPair>& objectives);
    bool AttackCandidate(int x, int y) const;
    bool CoveredByNeighbour(int x, int y) const;
    bool DefendCandidate(int x, int y) const;
    // Some order of the side to move other than the one excepted heads for the hex.
    bool OrderTargets(int x, int y, const Order* except = nullptr) const;
    void GetAttacker(const List<Assess>& assessments, int x, int y);
    void GetDefender(const List<Assess>& assessments, int x, int y);
    template <class Test>
    const Assess* NearestWithPath(const List<Assess>& assessments, int x, int y, Test test);
    const Assess* SelectAttacker(const List<Assess>& assessments, int x, int y);
    bool PrefersOwnOrder(const Order* order, HexPair hqAt, int x, int y) const;
    void SupplyDefence(const List<Assess>& assessments);
    void AdvanceLogic(const Assess& assessment, int x, int y);
    void AdvanceOrders(const List<Assess>& assessments);
    bool ReinfLandsAt(int x, int y) const;
    bool WorthAdvancing(int x, int y) const;

    // The scenario's pre-orders of a side become orders; hold orders of formations that lost too much
    // are revoked, taken objectives moved on, and spent pre-orders removed.
    void SetPreOrders(int forSide);
    void SetPreOrder(Item* organisation, int x, int y, bool direct, bool parent, bool expired);
    // Per formation id: what its units on the map have now, what they had at full strength, and what
    // its eliminated units had.
    struct StrengthTables {
        StrengthTallies current;
        StrengthTallies full;
        StrengthTallies eliminated;
    };
    void CheckOrderLossThreshold(int forSide, int threshold, const StrengthTables& tables,
                                 PreOrder& preOrder);
    void CheckOrderReplacement(int forSide, PreOrder& preOrder);
    bool ObjectiveTaken(const PreOrder& preOrder) const;
    void ShowAssessment(const Assess& assessment) const;
    void ShowOrders(int forSide) const;

    // A fast path of the unit kind (null: no units) between two hexes, counted and timed; solved or not.
    bool OrderPath(HexPair from, HexPair to, const UnitItem* kind, HexPositions& path);
    // The formations of a side, each before its sub-formations, in the order of battle's order.
    std::vector<Item*> SideFormations(int forSide) const;
    static bool SameHex(HexPair a, HexPair b) { return a.x == b.x && a.y == b.y; }

    // Each side's posture from its last determination; the side to move's is attackPosture.
    bool attackPostureOf[2] = {false, false};
    // The path searches the determination asked for, and the time they took.
    int64_t orderPathSearches = 0;
    double orderPathSeconds = 0;
    // ---- Order determination and pre-orders (end)

    // ---- order reactions (begin)
    // After the orders of a defending side are established: the weak stretches of its front (or its
    // objectives in danger), then the defence of its supply sources, its arriving reinforcements and
    // its reserves.
    void ReactLogic(const List<Assess>& assessments, const HexPositions& objectiveHexes);

    // Problems: the middles of the regions of pressed front, each pulled back, merged or slid by the
    // nearest order ends.
    void ReactToProblems(const List<Assess>& assessments);
    void LookForProblems(HexPositions& problems) const;
    void SpreadProblem(int x, int y, HexGrid<int>& marks, int mark) const;
    HexPair CentreOfProblem(int x, int y, const HexGrid<int>& marks, int mark) const;
    // The next hex of the region's chain from at, not back to from; (-1, -1) when none.
    HexPair NextInProblem(HexPair at, HexPair from, const HexGrid<int>& marks, int mark) const;
    void ReactToProblem(int x, int y, const List<Assess>& assessments);
    // The order of the side to move with the set front end nearest to the hex, and which end.
    Order* FindProblemFlank(int x, int y, int& end) const;
    bool SuitsReaction(const Order* order, const List<Assess>& assessments) const;
    // The order whose front end lies nearest to the problem beyond it, as seen from the flank.
    Order* FindOppositeFlank(HexPair problem, HexPair flank, int& end) const;
    void ReactFallback(Order& order, int x, int y);
    void ReactMerge(Order& order, int end, Order& other, int otherEnd, int x, int y);
    void ReactSlide(Order& order, int end, int x, int y);
    // One step away from the front within 20 hexes (toward: no farther from the reference); false,
    // and the hex unchanged, when there is none.
    bool PullBack(HexPair& hex) const;
    bool PullBackToward(HexPair reference, HexPair& hex) const;

    // Key points: the own objectives in danger share out the divisions, which go to the objective
    // or to a supply source near it.
    void ReactObjectives(const List<Assess>& assessments, const HexPositions& objectiveHexes);
    void FindDangerObjectives(const HexPositions& objectiveHexes,
                              std::vector<HexPair>& dangerObjectives) const;
    void AssignDivisions(const List<Assess>& assessments, const std::vector<HexPair>& dangerObjectives,
                         std::vector<std::vector<Assess>>& divisionLists) const;
    void BalanceDivisions(const std::vector<HexPair>& dangerObjectives,
                          std::vector<std::vector<Assess>>& divisionLists) const;
    bool TransferDivision(int x, int y, std::vector<std::vector<Assess>>& divisionLists, size_t index) const;
    void AssignEachObjective(const std::vector<HexPair>& dangerObjectives,
                             std::vector<std::vector<Assess>>& divisionLists);
    void FindKeyPoints(int x, int y, std::vector<HexPair>& keyPoints) const;
    void AssignKeyPoints(int x, int y, std::vector<Assess>& divisions, std::vector<HexPair>& keyPoints);
    HexPair PopKeyPoint(int x, int y, std::vector<HexPair>& keyPoints) const;

    // Reinforcements and reserves that reached their destination move on toward the enemy.
    void ReactReinf(const List<Assess>& assessments);
    void ReactReinforce(const Assess& assessment);
    void AdvanceReserves(const List<Assess>& assessments);
    void AdvanceReserve(const Assess& assessment);
    void AdvanceReserve(const Assess& assessment, const Order& order, int x, int y);
    bool SuitsAdvance(const Assess& assessment) const;
    bool NearDest(const Item* organisation, const Order& order, int x, int y) const;
    HexPair AdvanceHex(int x, int y, int limit) const;
    HexPair AdvanceStep(int x, int y, int limit) const;
    HexPair AdvanceToNearer(int x, int y) const;
    // ---- order reactions (end)

    // ---- Hooks of the game window ----
    void Clear();
    // Opens a scenario with the A/I and its fog of war set per side; on failure the A/I is as after
    // Clear and false is returned.
    bool New(std::istream& in, const int aiOnIn[2], const bool fogIn[2], CharString& report,
             int optionalRules);
    CharString NewPhase(HexPositions& reportHexes, List<int>& reinforced, List<int>& released,
                        List<int>& supplied, List<int>& withdrawn, List<int>& restoredHQs,
                        List<int>& recoveredAir);
    void SetAI(int forSide, bool fog);
    void SetAIWithFog(int forSide);
    void SetFogOfWar(int forSide, bool value);
    void UnsetAI(int forSide);

    // ---- Saved battles: the scenario body, then the A/I section ----
    // A bad A/I section fails the read as a bad body does: the engine holds an empty battle and the
    // data-error flag marks the line.
    bool Read(std::istream& in);
    bool ReadOrders(std::istream& in, int forSide);
    bool Write(std::ostream& out) const;
    bool WriteOrders(std::ostream& out, int forSide) const;

    // The side the boxes were last built for; -1 before the first build (the grids keep their own).
    int boxesBuiltFor = -1;

private:
    // The contour direction at the hex, away from the excluded one (None: no exclusion).
    DirectionSet ContourDirection(int x, int y, DirectionSet exclude, RandomHolder& random) const;
    bool ContourStep(int x, int y, DirectionSet direction, bool farther) const;
    void ForgetPendingState();
    int FormationCount() const;
    // The end of a walk of at most steps hexes along the contour, starting in the direction.
    HexPair FrontEnd(HexPair from, DirectionSet direction, int steps, RandomHolder& random) const;
    // The analysis grids built for a side, and the boxes of the side to move's orders rebuilt.
    void RebuildGridsFor(int forSide);
    void RedoBoxes();
    void SetFrontLine(Order& order, RandomHolder& random) const;
};
