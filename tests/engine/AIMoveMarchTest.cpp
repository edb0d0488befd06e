// The A/I's march of an organisation and its movement step on the kit's open ground: the stages in
// their order, interdicted marches, river-crossing destinations, the small moves of a lone HQ, the
// placement of reinforcement groups and what the driver does after a movement step.
#include "AIDriver.h"
#include "AIMoveSupport.h"
#include "Item.h"
#include "UnitItem.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ai_move_test;

using Hex = std::pair<int, int>;

Hex H(HexPair hex) {
    return {hex.x, hex.y};
}

bool StartsWith(const std::string& text, const char* start) {
    return text.rfind(start, 0) == 0;
}

class AIMoveMarchTest : public AIMoveFixture {
protected:
    // Open ground with an enemy in the far corner; ranges that make every unit far from the front.
    void Ground(int side = 0, HexPair enemy = HexPair{9, 7}) {
        OpenGround();
        engine->side = side;
        engine->aiOn[side] = 1;
        engine->hour = 12;
        engine->visibility = 5;
        engine->FirstScan();
        Enemy(enemy.x, enemy.y, side == 0 ? KitInfantry1 : KitInfantry0);
        for (const int slot : {0, 1}) {
            engine->aiData.ContactRange[slot] = 0;
            engine->aiData.FrontRange[slot] = 1;
        }
    }

    // One march action of the current organisation; the hex its unit started from, (-1, -1) when none.
    Hex MarchOnce() {
        ListFreeAll(path);
        int units[AIMove::MaxStepUnits] = {};
        int count = 0;
        if (!engine->MarchOrg(path, units, count))
            return Hex{-1, -1};
        EXPECT_EQ(1, count);
        return path.head ? H(path.head->value) : Hex{-1, -1};
    }

    // The hexes the counters of the unit stand in.
    std::vector<Hex> Where(int unitId) const {
        std::vector<Hex> hexes;
        for (int x = 0; x < KitWidth; ++x)
            for (int y = 0; y < KitHeight; ++y)
                for (const ListNode<Counter>* node = engine->stacks(x, y).head; node; node = node->next)
                    if (node->value.unit->id == unitId)
                        hexes.push_back(Hex{x, y});
        return hexes;
    }

    const Counter& CounterOf(int unitId) const {
        const std::vector<Hex> at = Where(unitId);
        EXPECT_EQ(1u, at.size()) << unitId;
        for (const ListNode<Counter>* node = engine->stacks(at[0].first, at[0].second).head;;
             node = node->next)
            if (node->value.unit->id == unitId)
                return node->value;
    }
};

TEST_F(AIMoveMarchTest, UnitsMarchOneAStepByTheirKindsStagesAndTheMarchEndsInStageDone) {
    Ground();
    // Placed against the order of the stages; the tank is nearer the destination than the rifles.
    const std::pair<int, Hex> placed[] = {{KitDivHQ0, {0, 1}},    {KitArtillery0, {0, 2}},
                                          {KitSupply0, {0, 3}},   {KitEngineer0, {0, 4}},
                                          {KitInfantry0, {0, 5}}, {KitArmour0, {1, 5}}};
    for (const auto& [unit, at] : placed)
        Place(*engine, unit, at.first, at.second);
    GiveOrder(KitDivision0, 6, 3);
    const std::vector<Hex> expected = {{1, 5}, {0, 5}, {0, 4}, {0, 3}, {0, 2}, {0, 1}};
    const std::vector<int> stages = {AIMove::MarchMain,    AIMove::MarchMain,      AIMove::MarchEngineer,
                                     AIMove::MarchSupport, AIMove::MarchArtillery, AIMove::MarchHQ};
    for (size_t step = 0; step < expected.size(); ++step) {
        EXPECT_EQ(expected[step], MarchOnce()) << "step " << step;
        EXPECT_EQ(stages[step], engine->marchStage) << "step " << step;
        EXPECT_TRUE(StartsWith(engine->stepMessage.c_str(), "Moving units")) << engine->stepMessage.c_str();
    }
    for (const auto& [unit, at] : placed) {
        EXPECT_NE(at, Where(unit)[0]) << unit << " marched";
        EXPECT_TRUE(CounterOf(unit).workFlags & XAIMoved) << unit;
    }
    EXPECT_EQ(Hex(-1, -1), MarchOnce());
    EXPECT_EQ(AIMove::MarchDone, engine->marchStage);
}

// Between the contact and the front range artillery without a line unit to follow stays, and so does a
// headquarters within the contact range: no action, the unit marked, and an organisation with nothing
// else to march is done in the same call.
// The reasons of the march target written to the A/I log, row by row: the stage, the danger of the unit's
// hex against the contact range 3 and the front range 8, and the text that follows the unit's place.
TEST_F(AIMoveMarchTest, TheMarchTargetLogsItsReason) {
    const struct {
        int itemId;
        int stage;
        int danger;
        const char* text;
    } rows[] = {
        {KitDivision0, AIMove::MarchHQ, 2, "HQ Unit At [2,3] Danger [2] Not Moving"},
        {KitDivision0, AIMove::MarchHQ, 8, "HQ Unit At [2,3] Danger [8] Moving To Order Dest"},
        {KitDivision0, AIMove::MarchArtillery, 3, "Artillery Unit At [2,3] Danger [3] Not Moving"},
        {KitDivision0, AIMove::MarchHeavyArt, 9, "Artillery Unit At [2,3] Danger [9] Moving To Order Dest"},
        {KitDivision0, AIMove::MarchSupport, 3, "Support Unit At [2,3] Danger [3] Not Moving"},
        {KitDivision0, AIMove::MarchSupport, 8, "Support Unit At [2,3] Danger [8] Moving To Order Dest"},
        {KitArmy0, AIMove::MarchMain, 5, "HQ Unit At [2,3] Danger [5] Moving To ["},
    };
    for (const auto& row : rows) {
        Ground();
        for (const int slot : {0, 1}) {
            engine->aiData.ContactRange[slot] = 3;
            engine->aiData.FrontRange[slot] = 8;
        }
        GiveOrder(row.itemId, 6, 4);
        engine->marchStage = row.stage;
        engine->danger(2, 3) = row.danger;
        qx::SetLogPaths(folder / "error.log", "", folder / "ai.log");
        qx::_loglevel = 4;
        engine->MarchTarget(2, 3);
        qx::_loglevel = 0;
        qx::FlushLogFiles();
        qx::SetLogPaths(folder / "error.log", "", "");
        const std::string log = base_test::ReadText(folder / "ai.log");
        std::filesystem::remove(folder / "ai.log");
        EXPECT_NE(log.find(std::string("Order Dest [6,4] ") + row.text), std::string::npos)
            << row.text << "\n"
            << log;
    }
}

TEST_F(AIMoveMarchTest, AUnitThatStaysIsMarkedWithoutAnAction) {
    for (const auto& [unit, contact] : {std::pair{KitArtillery0, 1}, std::pair{KitDivHQ0, 4}}) {
        Ground(0, HexPair{5, 3});
        engine->aiData.ContactRange[0] = contact;
        engine->aiData.FrontRange[0] = 8;
        Place(*engine, unit, 1, 3);
        GiveOrder(KitDivision0, 9, 3, OrderDirect); // marching, not engaged, so near the enemy
        ASSERT_EQ(4, engine->danger(1, 3));
        EXPECT_EQ(Hex(-1, -1), MarchOnce()) << unit;
        EXPECT_EQ(AIMove::MarchDone, engine->marchStage);
        EXPECT_TRUE(CounterOf(unit).workFlags & XAIMoved) << unit;
        EXPECT_EQ(Hex(1, 3), Where(unit)[0]);
    }
}

// Side 1 marches under side 0's fighter, whose interdiction never fails.
class InterdictedMarchTest : public AIMoveMarchTest {
protected:
    void SetUp() override {
        AIMoveMarchTest::SetUp();
        Ground(1, HexPair{0, 7});
        ListAppend(engine->airUnits, Counter(KitUnitItem(*engine, KitFighter0)));
        engine->pdata.airInterdiction[0] = 1000000;
    }
};

TEST_F(InterdictedMarchTest, AnInterdictedMarchLeavesItsUnitUnmarkedForTheNextStep) {
    Place(*engine, KitArmour1, 8, 1);
    GiveOrder(KitDivision1, 2, 3);
    EXPECT_EQ(Hex(8, 1), MarchOnce());
    EXPECT_TRUE(engine->interdictionMark);
    EXPECT_FALSE(CounterOf(KitArmour1).workFlags & XAIMoved);
    engine->interdictionMark = false;
    engine->pdata.airInterdiction[0] = 0;
    const Hex at = Where(KitArmour1)[0];
    EXPECT_EQ(at, MarchOnce()) << "the same unit marches again";
    EXPECT_TRUE(CounterOf(KitArmour1).workFlags & XAIMoved);
}

// The destination (5, 3) has a river on its upper hexside.
TEST_F(AIMoveMarchTest, ARiverCrossingDestinationHeldByTheSideSendsTheMarchToANeighbour) {
    struct Case {
        bool held;
        bool waterAround;
        bool shifted;
    };
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        Ground();
        engine->HexAt(5, 3).SetFeature(DirectionSet::Up, FeatureRiver);
        engine->MirrorAllFeatures();
        ASSERT_TRUE(engine->HexHasRiverCrossing(5, 3));
        if (c.held)
            Place(*engine, KitArmyHQ0, 5, 3);
        if (c.waterAround) {
            for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
                int nx, ny;
                if (engine->Adjacent(d, 5, 3, nx, ny))
                    engine->HexAt(nx, ny).terrain = TerrainWater;
            }
        }
        Place(*engine, KitArmour0, 2, 4);
        GiveOrder(KitDivision0, 5, 3);
        MarchOnce();
        const Hex point = H(engine->marchPoint);
        if (c.shifted) {
            EXPECT_EQ(1, HexDistance(5, 3, point.first, point.second)) << point.first << "," << point.second;
            EXPECT_NE(Hex(5, 2), point) << "not across the river";
            EXPECT_EQ(point, Where(KitArmour0)[0]);
        } else {
            EXPECT_EQ(Hex(5, 3), point) << c.held << c.waterAround;
        }
    }
}

TEST_F(AIMoveMarchTest, AHoldOrderOrAnOrderWithoutDestinationGoesStraightToTheSmallMoves) {
    for (const auto& [flags, destination] :
         {std::pair{uint32_t{XHoldOrder}, HexPair{6, 3}}, std::pair{uint32_t{0}, HexPair{-1, 3}}}) {
        Ground();
        Place(*engine, KitInfantry0, 1, 3);
        Order& order = GiveOrder(KitDivision0, 6, 3, flags);
        order.destination = destination;
        int units[AIMove::MaxStepUnits] = {};
        int count = 0;
        EXPECT_FALSE(engine->MoveOrg(path, units, count));
        EXPECT_EQ(2, engine->deployMode);
        EXPECT_EQ(AIMove::MarchAdvance, engine->marchStage) << "no march";
        EXPECT_EQ(Hex(1, 3), Where(KitInfantry0)[0]);
    }
}

// A lone headquarters whose nearest own hex is next to the enemy, or that stands in its works, ends the
// scan of its organisation's box; one in works it left does not.
TEST_F(AIMoveMarchTest, ALoneHQNextToTheEnemyOrInItsWorksEndsTheBoxScan) {
    struct Case {
        HexPair enemy;
        int flags;
        bool ends;
    };
    for (const Case c : {Case{{6, 3}, 0, true}, Case{{9, 7}, HexTrench, true},
                         Case{{9, 7}, HexTrench | HexVacated, false}, Case{{9, 7}, 0, false}}) {
        Ground(0, c.enemy);
        Place(*engine, KitDivHQ0, 2, 3);
        Place(*engine, KitInfantry0, 5, 3);
        engine->SetHexFlag(2, 3, c.flags);
        GiveOrder(KitDivision0, 5, 3, XHoldOrder);
        HexPair closest;
        ASSERT_TRUE(engine->FindClosestUnit(2, 3, closest));
        bool endScan = false;
        int units[AIMove::MaxStepUnits] = {};
        int count = 0;
        engine->SmallMovesAt(2, 3, path, units, count, endScan);
        EXPECT_EQ(c.ends, endScan) << c.enemy.x << "," << c.enemy.y << " " << c.flags;
        if (c.ends) {
            EXPECT_FALSE(engine->RunSmallMoves(path, units, count));
        }
    }
}

// Reinforcements of side 0 enter at (1, 1); a scattering group enters one counter a step.
class ReinforcementTest : public AIMoveMarchTest {
protected:
    void Group(std::initializer_list<int> unitIds, int scatter) {
        Reinforce group;
        for (const int id : unitIds)
            ListAppend(group.counters, Counter(KitUnitItem(*engine, id)));
        group.arrival = HexPair{1, 1};
        group.scatter = scatter;
        ListAppend(engine->ReinforcementList(0), group);
    }

    // One step; its reinforcement position, which the caller set to -1 beforehand.
    int Step() {
        AIMoveStep step;
        step.reinforcement = -1;
        const CharString text = engine->MoveAI(step.path, step.units, step.count, step.hexList,
                                               step.reinforcement, step.direction);
        EXPECT_TRUE(StartsWith(text.c_str(), "Placing reinforcements")) << text.c_str();
        return step.reinforcement;
    }
};

TEST_F(ReinforcementTest, EachGroupReportsItsPlaceOnceAndAGroupInAFreedGroupsPlaceIsNew) {
    Ground();
    Group({KitInfantry0, KitArmour0}, 1);
    Group({KitEngineer0}, 0);
    EXPECT_EQ(1, Step());
    EXPECT_EQ(0, Step()) << "the same group again";
    EXPECT_EQ(1, Step()) << "the next group, first in the list now that the first has gone";
    EXPECT_EQ(0, ListCount(engine->ReinforcementList(0)));
    // A group that arrives later may take a freed group's memory: it is still a new group.
    Group({KitSupply0}, 0);
    EXPECT_EQ(1, Step());
    for (const int unit : {KitInfantry0, KitArmour0, KitEngineer0, KitSupply0})
        EXPECT_EQ(1u, Where(unit).size()) << unit;
}

TEST_F(ReinforcementTest, AGroupInThePlaceOfOneFreedElsewhereIsNew) {
    Ground();
    Group({KitInfantry0, KitArmour0}, 1);
    EXPECT_EQ(1, Step());
    // The group leaves the list half placed, not by the placement; the next group may take its memory.
    ListRemove(engine->ReinforcementList(0), engine->ReinforcementList(0).head);
    Group({KitEngineer0, KitSupply0}, 1);
    EXPECT_EQ(1, Step()) << "a new group reports its place";
    EXPECT_EQ(0, Step()) << "and not again";
}

TEST_F(ReinforcementTest, TheGroupPlacedLastIsForgottenAtTheMovementPhase) {
    Ground();
    Group({KitInfantry0, KitArmour0}, 1);
    EXPECT_EQ(1, Step());
    engine->phase = MovementPhase;
    HexPositions hexes;
    List<int> lists[6];
    engine->AIMove::NewPhase(hexes, lists[0], lists[1], lists[2], lists[3], lists[4], lists[5]);
    ListFreeAll(hexes);
    for (List<int>& list : lists)
        ListFreeAll(list);
    engine->side = 0;
    engine->aiOn[0] = 1;
    ASSERT_EQ(1, ListCount(engine->ReinforcementList(0)));
    EXPECT_EQ(1, Step()) << "the same group, placed in a new phase";
}

// What the driver makes of a movement step's consequences; each report is kept with its title.
class AfterMoveView : public AIDriverView {
public:
    void StepBegins() override {}
    void Busy(bool) override {}
    void Moved(const CharString& text, const AIMoveStep&) override { moved.push_back(text.c_str()); }
    void Propose(int, const CharString&, HexPair, HexPair, int, bool) override {}
    void Carried(int, const CharString&, HexPair) override {}
    void StagesDone(int) override {}
    void Reported(const char* title, const CharString& report, HexPair hex) override {
        reports.push_back(std::string(title) + ": " + report.c_str());
        hexes.push_back(hex);
    }

    std::vector<std::string> moved;
    std::vector<std::string> reports;
    std::vector<HexPair> hexes;
};

class AfterMoveTest : public InterdictedMarchTest {
protected:
    // One movement step through the driver.
    void Step() {
        AIDriver driver(*engine, view);
        driver.state = StageMovement;
        driver.CheckAI();
        ASSERT_FALSE(view.moved.empty());
        ASSERT_GT(view.moved.back().size(), 0u);
    }

    AfterMoveView view;
};

TEST_F(AfterMoveTest, AnInterdictedMarchIsAttackedAfterTheStepAndTheMarkIsGone) {
    Place(*engine, KitArmour1, 8, 1);
    GiveOrder(KitDivision1, 2, 3);
    Step();
    ASSERT_EQ(1u, view.reports.size());
    EXPECT_TRUE(StartsWith(view.reports[0], "Interdiction Report: ")) << view.reports[0];
    EXPECT_FALSE(engine->interdictionMark);
}

// Side 0's tank goes into travel mode within reach of side 1's partisans, which always disrupt.
TEST_F(AfterMoveTest, ADisruptionRolledDuringTheMoveIsAppliedAfterTheStep) {
    Ground(0, HexPair{3, 2});
    engine->solver.SetClock([] { return int64_t{0}; });
    ListFreeAll(engine->airUnits);
    engine->pdata.deceptionEffect[1] = 100;
    engine->pdata.deceptionRange[1] = 3;
    Place(*engine, KitPartisan1, 3, 3);
    engine->MakeGradient();
    Place(*engine, KitArmour0, 1, 1);
    GiveOrder(KitDivision0, 6, 3);
    Step();
    EXPECT_FALSE(engine->disruptionRolled);
    const Counter& armour = CounterOf(KitArmour0);
    bool disrupted = false;
    for (const std::string& report : view.reports)
        disrupted = disrupted || report == "Deception Message: *** Movement disrupted by Partisan Unit ***";
    EXPECT_TRUE(disrupted);
    EXPECT_TRUE(armour.flags & CounterDisrupted);
    EXPECT_FALSE(engine->MoveInterrupted(nullptr, 0, 0, 0)) << "the next move is not held up";
}

TEST_F(AfterMoveTest, AReinforcementPlacedOnMinesIsAttackedByThem) {
    engine->pdata.airInterdiction[0] = 0;
    Reinforce group;
    ListAppend(group.counters, Counter(KitUnitItem(*engine, KitInfantry1)));
    group.arrival = HexPair{6, 2};
    ListAppend(engine->ReinforcementList(1), group);
    engine->SetHexFlag(6, 2, HexAnyMines);
    Step();
    ASSERT_FALSE(view.reports.empty());
    EXPECT_TRUE(StartsWith(view.reports[0], "Mine Attack Report: ")) << view.reports[0];
    EXPECT_EQ(Hex(6, 2), H(view.hexes[0]));
}

} // namespace
