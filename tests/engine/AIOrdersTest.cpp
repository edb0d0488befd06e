// The A/I's order determination: the choice among exit, block, single and multiple orders, the attack
// decision's rules in their order, the front line and its middle, the order reset by turn, the
// defenders and attackers of objectives, the log it writes, and the demo battle under the A/I.
#include "AIOrdersSupport.h"
#include "DemoTitleSupport.h"
#include "HeadlessAI.h"
#include "Random.h"
#include "Scheduled.h"
#include "UnitItem.h"

#include <climits>
#include <filesystem>

namespace {

using namespace ai_orders_test;

class AIOrdersTest : public OrdersFixture {
protected:
    // Side 0's first division with its HQ at (2, 5) and units at (3, 4) and (3, 6); the enemy's first
    // division at (15, 5).
    void PlaceFronts() {
        Put(DivAHQ0, 2, 5);
        Put(DivAInf0, 3, 4);
        Put(DivAArm0, 3, 6);
        Put(DivAHQ1, 15, 5);
        Put(DivAInf1, 15, 5);
        engine->MakeGradient();
    }

    void PlaceSecondDivision() {
        Put(DivBHQ0, 2, 9);
        Put(DivBInf0, 3, 9);
        engine->MakeGradient();
    }

    List<Assess> Assessed() const {
        List<Assess> list;
        engine->AssessForces(list);
        return list;
    }
};

TEST_F(AIOrdersTest, TheCaseFollowsTheObjectivesAndTheLocatedDivisions) {
    struct Case {
        const char* name;
        int objectives; // 0 none, 1 own exits, 2 enemy exits, 3 two own ordinary objectives
        bool secondDivision;
        const char* expected; // a line the case writes, or the destination of the first division
        HexPair destination;
    };
    const Case cases[] = {
        {"no objectives, one division: the centre", 0, false, nullptr, {10, 6}},
        {"own exits only", 1, true, nullptr, {19, 0}},
        {"enemy exits only, no enemy seen near: the exit", 2, true, nullptr, {0, 11}},
        {"two located divisions", 0, true, "Evaluate Assessments", {}},
        {"two own objectives", 3, false, "Evaluate Assessments", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(20, 12);
        PlaceFronts();
        if (c.secondDivision)
            PlaceSecondDivision();
        if (c.objectives == 1)
            SetObjective(19, 0, ObjectiveExit, 0);
        if (c.objectives == 2) {
            SetObjective(0, 11, ObjectiveExitNation, 1);
            ListFreeAll(engine->stacks(15, 5)); // nothing of the enemy's left to block
            engine->MakeGradient();
        }
        if (c.objectives == 3) {
            SetObjective(4, 4, ObjectiveNormal, 0);
            SetObjective(4, 6, ObjectiveNormal, 0);
        }
        const size_t evaluations = AILines("Evaluate Assessments").size();
        engine->DetermineOrders();
        if (c.expected) {
            EXPECT_EQ(AILines(c.expected).size(), evaluations + 1);
        } else {
            EXPECT_EQ(AILines("Evaluate Assessments").size(), evaluations);
            EXPECT_EQ(DestinationOf(DivA0), c.destination);
        }
    }
}

// Each case is decided by the first rule that applies: own exits, own holdings, the enemy's holdings,
// amphibious groups due (own, then the enemy's), and last the strength on the map.
TEST_F(AIOrdersTest, TheAttackDecisionTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> objectives; // type, owner
        int amphibious;                              // -1 none, else the side of the group due
        bool ownStronger;
        bool attack;
    };
    const Case cases[] = {
        {"own exit before own holdings", {{ObjectiveExit, 0}, {ObjectiveNormal, 0}}, -1, false, true},
        {"own holdings before own landing", {{ObjectiveNormal, 0}, {ObjectiveSurrender, 0}}, 0, true, false},
        {"enemy exits are not counted", {{ObjectiveExit, 1}, {ObjectiveNormal, 0}}, 0, true, false},
        {"enemy holdings before the enemy's landing", {{ObjectiveNormal, 1}}, 1, false, true},
        {"own landing before the enemy's", {{ObjectiveNormal, 0}, {ObjectiveNormal, 1}}, 0, false, true},
        {"the enemy's landing before strength", {{ObjectiveNormal, 0}, {ObjectiveNormal, 1}}, 1, true, false},
        {"strength decides: ahead", {{ObjectiveNormal, 0}, {ObjectiveNormal, 1}}, -1, true, true},
        {"strength decides: behind", {{ObjectiveNormal, 0}, {ObjectiveNormal, 1}}, -1, false, false},
        {"no objectives: strength", {}, -1, true, true},
        {"only the enemy's exits: strength", {{ObjectiveExitNation, 1}}, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(20, 12);
        Put(DivAInf0, 3, 4).strength = c.ownStronger ? 600 : 1;
        Put(DivAInf1, 15, 5).strength = c.ownStronger ? 1 : 600;
        int y = 0;
        for (const auto& [type, owner] : c.objectives)
            SetObjective(8, y++, type, owner);
        if (c.amphibious >= 0) {
            Scheduled group;
            ListAppend(group.counters,
                       Counter(KitUnitItem(*engine, c.amphibious == 0 ? DivBInf0 : DivBInf1)));
            group.arrival = HexPair{0, 0};
            group.flags = ReinforceAmphibious;
            ListAppend(engine->scheduled, group);
        }
        List<HexPair> objectives;
        engine->ListObjectives(objectives);
        EXPECT_EQ(engine->ShouldAttack(objectives), c.attack);
        ListFreeAll(objectives);
    }
}

// Two counters whose values each fit 32 bits but whose sum does not.
TEST_F(AIOrdersTest, TheStrengthLeadIsSummedWithoutOverflow) {
    const int value = KitUnitItem(*engine, DivAInf0)->PointValue();
    ASSERT_GT(value, 0);
    const int each = INT_MAX / value / 2 + 1;
    Put(DivAInf0, 3, 4).strength = each;
    Put(DivBInf0, 3, 5).strength = each;
    Put(DivAInf1, 15, 5).strength = 1;
    EXPECT_TRUE(engine->LeadsInStrength());
}

// A side whose only unit has factors below 0 in the file still has its strength counted for it.
TEST_F(AIOrdersTest, AUnitWithFactorsBelowZeroCountsForItsSideInTheStrengthLead) {
    KitUnitItem(*engine, DivAInf0)->morale = INT_MIN;
    KitUnitItem(*engine, DivAInf0)->defence = INT_MIN;
    Put(DivAInf0, 3, 4).strength = 600;
    Put(DivAInf1, 15, 5).strength = 1;
    EXPECT_TRUE(engine->LeadsInStrength());
}

// A line of rifles in column 3 with one more hex in column 4, the enemy to the east: the ends are the
// line's ends, and the middle moves to the hex one step less balanced when it lies nearer the enemy.
TEST_F(AIOrdersTest, TheFrontRunsBetweenItsFarthestUnitsAndItsMiddleLeansTowardTheEnemy) {
    Put(DivAHQ0, 2, 3);
    for (int y = 1; y <= 5; ++y)
        Put(DivAInf0, 3, y);
    Put(DivAArm0, 4, 3);
    Put(DivAHQ1, 15, 5);
    for (int x = 0; x < engine->width; ++x) {
        for (int y = 0; y < engine->height; ++y)
            engine->danger(x, y) = 20 - x;
    }
    List<Assess> assessments = Assessed();
    const Assess* division = Assess::Find(ItemOf(DivA0), assessments);
    ASSERT_NE(division, nullptr);
    HexPair ends[2];
    HexPair middle;
    engine->DrawFrontLine(ItemOf(DivA0), division->box, ends, middle);
    EXPECT_EQ(ends[0], (HexPair{3, 5}));
    EXPECT_EQ(ends[1], (HexPair{3, 1}));
    EXPECT_EQ(middle, (HexPair{4, 3}));

    engine->danger(4, 3) = engine->danger(3, 3);
    engine->DrawFrontLine(ItemOf(DivA0), division->box, ends, middle);
    EXPECT_EQ(middle, (HexPair{3, 3})) << "no nearer hex: the balanced middle stays";

    engine->danger(4, 3) = 16;
    engine->EstablishOrder(ItemOf(DivA0), assessments, division->box);
    ASSERT_NE(OrderOf(DivA0), nullptr);
    EXPECT_EQ(OrderOf(DivA0)->destination, (HexPair{4, 3}));
    EXPECT_EQ(OrderOf(DivA0)->front0, (HexPair{3, 5}));
    EXPECT_EQ(OrderOf(DivA0)->front1, (HexPair{3, 1}));
    EXPECT_EQ(OrderOf(DivA0)->octant, 0) << "a steep line";

    engine->DeleteOrder(ItemOf(DivA0));
    engine->HexAt(4, 3).terrain = TerrainWater;
    engine->EstablishOrder(ItemOf(DivA0), assessments, division->box);
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{2, 3})) << "a middle in water sends the order to the HQ's hex";
    ListFreeAll(assessments);
}

// With an order in place the draw is (turn - 1) / 3 against the global source; a reset order takes the
// middle of its front line, a kept one keeps its destination.
TEST_F(AIOrdersTest, OrderResetModeTwoResetsMoreOftenAsTheTurnsGoBy) {
    struct Case {
        int turn;
        double draw;
        bool reset;
    };
    const Case cases[] = {{1, 0.0, false}, {2, 0.33, true},  {2, 0.34, false},
                          {3, 0.66, true}, {3, 0.67, false}, {4, 0.999, true}};
    PlaceFronts();
    engine->aiData.OrderResetMode = 2;
    List<Assess> assessments = Assessed();
    const Assess* division = Assess::Find(ItemOf(DivA0), assessments);
    ASSERT_NE(division, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "turn " << c.turn << " draw " << c.draw);
        engine->AddOrder(ItemOf(DivA0), 8, 8, true);
        OrderSet::Find(ItemOf(DivA0), engine->orders[0])->flags |= XHoldOrder;
        engine->turn = c.turn;
        ScriptedRandom script({c.draw});
        engine->EstablishOrder(ItemOf(DivA0), assessments, division->box);
        EXPECT_EQ(script.Remaining(), 0u);
        ASSERT_NE(OrderOf(DivA0), nullptr);
        EXPECT_EQ(OrderOf(DivA0)->destination == (HexPair{8, 8}), !c.reset);
        EXPECT_FALSE(OrderOf(DivA0)->flags & XHoldOrder);
    }
    engine->aiData.OrderResetMode = 1;
    engine->AddOrder(ItemOf(DivA0), 8, 8, true);
    engine->EstablishOrder(ItemOf(DivA0), assessments, division->box);
    EXPECT_NE(DestinationOf(DivA0), (HexPair{8, 8})) << "mode 1 always resets, without a draw";
    ListFreeAll(assessments);
}

TEST_F(AIOrdersTest, ADivisionDefendsAnObjectiveUpTo39HexesAwayButNot40) {
    for (int distance : {39, 40}) {
        SCOPED_TRACE(distance);
        Open(60, 10);
        Put(DivAHQ0, 0, 4);
        Put(DivAInf0, 0, 5);
        Put(DivAInf1, 59, 0);
        engine->MakeGradient();
        List<Assess> assessments = Assessed();
        engine->GetDefender(assessments, distance, 4);
        if (distance == 39)
            EXPECT_EQ(DestinationOf(DivA0), (HexPair{39, 4}));
        else
            EXPECT_EQ(OrderOf(DivA0), nullptr);
        EXPECT_EQ(OrderOf(Army0), nullptr) << "only divisions defend";
        ListFreeAll(assessments);
    }
}

// The nearest located formation attacks unless its own order is active or heads for a nearer objective.
TEST_F(AIOrdersTest, AnAttackerKeepsAnActiveOrderAndANearerObjective) {
    struct Case {
        const char* name;
        HexPair current; // (-1, -1): no order
        bool active;
        bool currentIsObjective;
        bool keeps;
    };
    const Case cases[] = {
        {"no order", {-1, -1}, false, false, false},
        {"an active order", {12, 5}, true, false, true},
        {"a nearer objective", {5, 5}, false, true, true},
        {"a farther objective", {14, 5}, false, true, false},
        {"a nearer hex that is no objective", {4, 5}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(20, 12);
        PlaceFronts();
        SetObjective(8, 5, ObjectiveNormal, 1);
        if (c.currentIsObjective)
            SetObjective(c.current.x, c.current.y, ObjectiveNormal, 0);
        if (c.current.x >= 0) {
            engine->AddOrder(ItemOf(DivA0), c.current.x, c.current.y, true);
            if (c.active)
                OrderSet::Find(ItemOf(DivA0), engine->orders[0])->flags |= OrderActive;
        }
        List<Assess> assessments = Assessed();
        engine->GetAttacker(assessments, 8, 5);
        EXPECT_EQ(DestinationOf(DivA0), c.keeps ? c.current : (HexPair{8, 5}));
        ListFreeAll(assessments);
    }
}

// Only the enemy's exits: a formation without an HQ on the map has nowhere to measure from.
TEST_F(AIOrdersTest, NoBlockOrderWithoutAnHQLocation) {
    SetObjective(0, 11, ObjectiveExit, 1);
    Put(DivAInf0, 3, 4);
    Put(DivAArm0, 3, 6);
    engine->MakeGradient();
    engine->DetermineOrders();
    EXPECT_EQ(engine->orders[0].head, nullptr);

    Put(DivAHQ0, 2, 5);
    engine->DetermineOrders();
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{0, 11})) << "no enemy in sight: the exit itself";
    EXPECT_EQ(DestinationOf(Army0), (HexPair{0, 11})) << "the division's HQ stands in for the army's";
}

// The enemy stands six hexes below its exit: the block goes to the middle of the enemy's way there.
TEST_F(AIOrdersTest, ABlockTakesTheMiddleOfTheEnemysWayToItsExit) {
    SetObjective(10, 0, ObjectiveExit, 1);
    Put(DivAHQ0, 2, 5);
    Put(DivAInf0, 3, 4);
    Put(DivAInf1, 10, 6);
    engine->MakeGradient();
    engine->DetermineOrders();
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{10, 4})) << "the third of the way's seven hexes";
}

// Plain orders get an exit at every determination; active, hold and direct orders stand.
TEST_F(AIOrdersTest, OwnExitsReplacePlainOrdersOnly) {
    SetObjective(19, 0, ObjectiveExit, 0);
    SetObjective(19, 11, ObjectiveExitNation, 0);
    PlaceFronts();
    PlaceSecondDivision();
    engine->DetermineOrders();
    for (int id : {Army0, DivA0, DivB0}) {
        const HexPair exit = DestinationOf(id);
        EXPECT_TRUE(exit == (HexPair{19, 0}) || exit == (HexPair{19, 11})) << id << ": " << exit;
    }
    const std::pair<int, uint32_t> kept[] = {{Army0, OrderActive}, {DivA0, OrderDirect}, {DivB0, 0}};
    for (const auto& [id, flag] : kept) {
        engine->AddOrder(ItemOf(id), 6, 6, true);
        OrderSet::Find(ItemOf(id), engine->orders[0])->flags |= flag;
    }
    engine->DetermineOrders();
    EXPECT_EQ(DestinationOf(Army0), (HexPair{6, 6}));
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{6, 6}));
    EXPECT_NE(DestinationOf(DivB0), (HexPair{6, 6})) << "a plain order takes an exit again";
    engine->AddOrder(ItemOf(DivB0), 6, 6, true);
    OrderSet::Find(ItemOf(DivB0), engine->orders[0])->flags |= XHoldOrder;
    engine->DetermineOrders();
    EXPECT_EQ(DestinationOf(DivB0), (HexPair{6, 6}));
}

// A supply source of the side within four hexes of the enemy draws the nearest free division.
TEST_F(AIOrdersTest, ASupplySourceNearTheEnemyIsDefended) {
    PlaceFronts();
    engine->supplySources(12, 5).side = 0;
    engine->supplySources(6, 8).side = 0;
    engine->supplySources(13, 5).side = 1;
    List<Assess> assessments = Assessed();
    engine->SupplyDefence(assessments);
    EXPECT_EQ(DestinationOf(DivA0), (HexPair{12, 5}));
    ListFreeAll(assessments);
}

// With no enemy known every hex is unreached: its distance outweighs any points, without overflow.
TEST_F(AIOrdersTest, AnObjectiveNoEnemyReachesIsNoDefenceCandidate) {
    Put(DivAHQ0, 2, 5);
    SetObjective(8, 8, ObjectiveNormal, 0, 1000);
    engine->MakeGradient();
    ASSERT_EQ(engine->danger(8, 8), AI::Unreached);
    EXPECT_FALSE(engine->DefendCandidate(8, 8));
    engine->danger(8, 8) = 100;
    EXPECT_TRUE(engine->DefendCandidate(8, 8));
}

// Each side's determination sets its own posture; the phase hook restores the side to move's.
TEST_F(AIOrdersTest, TheAttackPostureIsKeptPerSide) {
    PlaceFronts();
    engine->DetermineOrders();
    EXPECT_TRUE(engine->attackPosture) << "the single-order case attacks";
    EXPECT_TRUE(engine->attackPostureOf[0]);
    engine->side = 1;
    Put(DivBHQ1, 16, 8);
    Put(DivBInf1, 16, 9);
    SetObjective(14, 2, ObjectiveNormal, 1);
    engine->MakeGradient();
    engine->DetermineOrders();
    EXPECT_FALSE(engine->attackPostureOf[1]) << "holding every objective, side 1 defends";
    EXPECT_TRUE(engine->attackPostureOf[0]);
}

TEST_F(AIOrdersTest, TheDeterminationAndTheOrdersAreLoggedInTheirOwnWords) {
    PlaceFronts();
    Order order(ItemOf(DivA0), 9, 5, 2, 3, 4, 6, *engine->TopCounter(2, 5), 2, 5, OrderActive | OrderDirect);
    order.SetFront(HexPair{9, 2}, HexPair{9, 8});
    engine->AddNewOrder(order, true);
    Order plain(ItemOf(Army0), 7, 4, 2, 3, 4, 6, Counter(), -1, -1, XHoldOrder | XParentOrder);
    engine->AddNewOrder(plain, true);
    engine->ShowOrders(0);
    const std::string side = SideName(0);
    EXPECT_EQ(
        AILines("Control::ShowOrders:"),
        (std::vector<std::string>{
            "Control::ShowOrders: Turn [1] Side [" + side + "] Total Orders [2]",
            "Control::ShowOrders: Turn [1] Side [" + side +
                "] Org [1st Army] [1] Dest [7,4] F0 [-1, -1] F1 [-1,-1] Flags [H--P] C [2,5]",
            "Control::ShowOrders: Turn [1] Side [" + side +
                "] Org [1st Infantry Division] [3] Dest [9,5] F0 [9,2] F1 [9,8] Flags [-AD-] C [2,5] HQ "
                "[Division HQ] Loc [2,5]",
        }));

    engine->DetermineOrders();
    const std::vector<std::string> starts = AILines("Control::DetermineOrders ");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], "Control::DetermineOrders START " + std::string(76, '*'));
    EXPECT_EQ(starts[1], "Control::DetermineOrders END " + std::string(78, '*'));
    EXPECT_EQ(AILines("Control::DetermineOrders:"),
              std::vector<std::string>{"Control::DetermineOrders: Start Turn [1] Side [" + side + "]"});
}

class AIOrdersDemoTest : public demo_test::DemoTitleFixture {
protected:
    void SetUp() override {
        DemoTitleFixture::SetUp();
        qx::_loglevel = 1;
    }

    // The battle and its A/I log, the log's lines of orders kept from their operation's name on.
    test_support::HeadlessRecord Play(unsigned seed, int turns, std::vector<std::string>& orderLines) {
        const std::filesystem::path log = folder / ("ai" + std::to_string(++runs_) + ".log");
        qx::SetLogPaths(folder / "error.log", "", log);
        test_support::HeadlessRecord record = PlayHeadless(seed, turns);
        qx::FlushLogFiles();
        std::istringstream text(base_test::ReadText(log));
        for (std::string line; std::getline(text, line);) {
            for (const char* name : {"Control::ShowOrders:", "Control::SetPreOrders:",
                                     "Control::SetPreOrder:", "Control::MultipleOrder:"}) {
                const size_t at = line.find(name);
                if (at != std::string::npos)
                    orderLines.push_back(line.substr(at));
            }
        }
        return record;
    }

private:
    int runs_ = 0;
};

TEST_F(AIOrdersDemoTest, BothSidesGiveAndLogOrdersEveryMovementPhaseAndTheSameSeedsGiveTheSameOrders) {
    const int turns = 2;
    std::vector<std::string> first;
    const test_support::HeadlessRecord one = Play(1871, turns, first);
    ASSERT_TRUE(one.opened);
    EXPECT_EQ(one.capHits, 0);
    int determinations = 0;
    int nonEmpty = 0;
    for (const std::string& line : first) {
        if (line.find("Total Orders [") == std::string::npos)
            continue;
        ++determinations;
        nonEmpty += line.find("Total Orders [0]") == std::string::npos ? 1 : 0;
    }
    EXPECT_GE(determinations, 2 * turns) << "each side's orders at each of its Movement phases";
    EXPECT_GT(nonEmpty, 0);
    const std::string saved = one.saves.back();
    EXPECT_NE(saved.find("\n1 0\n1 0\n"), std::string::npos);

    std::vector<std::string> second;
    const test_support::HeadlessRecord two = Play(1871, turns, second);
    EXPECT_EQ(second, first);
    EXPECT_EQ(two.saves, one.saves);
    EXPECT_EQ(ErrorLog().find("ERROR"), std::string::npos) << ErrorLog().substr(0, 2000);
}

// The demo's pre-orders: the 47th Reserve Division's order from turn 1 runs ten turns; the 9th
// Division, due later, holds until its order starts on turn 2; the 61st Division's hold stays.
TEST_F(AIOrdersDemoTest, TheDemosPreOrdersHoldAndExpireByTheirTurns) {
    std::vector<std::string> lines;
    const test_support::HeadlessRecord record = Play(1871, 11, lines);
    ASSERT_TRUE(record.opened);
    auto turnOf = [&](const std::string& text) {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos)
                return std::stoi(line.substr(line.find("Turn [") + 6));
        }
        return -1;
    };
    EXPECT_EQ(turnOf("Missing Order For Org [9th Division] [35] PreOrder Dest [22,19] Turn [2] "), 1);
    EXPECT_EQ(turnOf("Org [9th Division] [35] Dest [22,19]"), 2);
    EXPECT_EQ(turnOf("Org [47. Reserve-Division] [60] Dest [29,18] F0"), 1);
    EXPECT_EQ(
        turnOf("Deleting PreOrder For Org [47. Reserve-Division] Dest [29,18] On Turn [1] Direct [N] Order "
               "Expired"),
        11);
    EXPECT_EQ(turnOf("Org [61e Division] [4] Dest [-1,-1] Flags [H-D-]"), 1) << "held from the start";
    EXPECT_EQ(turnOf("Deleting PreOrder For Org [61e Division]"), -1) << "a hold without an end";
    EXPECT_EQ(ErrorLog().find("ERROR"), std::string::npos) << ErrorLog().substr(0, 2000);
}

} // namespace
