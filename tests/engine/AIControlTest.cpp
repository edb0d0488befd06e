// The A/I layers' switch per side: fog of war over what a side sees, the status text, opening a
// scenario with the A/I on, the phase hook's grids, handing a side to and from the A/I, the
// movement layer's scan over the orders and the texts of move actions.
#include "CountingStreamBuffer.h"
#include "EngineKit.h"
#include "HeadlessAI.h"
#include "Item.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using namespace engine_test;

// The tests set the engine's switches and orders directly or open the kit scenario from text, then
// check what the A/I layers keep per side: control, fog, orders, grids and the current order of
// the scan. Much of that state depends on which side is to move and on the phase, so many tests
// set both first. Stale values are planted before a reset, because a field that already had its
// start value would prove nothing.
class AIControlTest : public EngineFixture {
protected:
    std::string KitScenario() const { return base_test::ReadText(ScenarioDataHome() + "/Scenarios/kit.scn"); }

    // The scenario comes from text in memory, so a test can damage it before it is read. The
    // report is dropped; only success or failure comes back.
    bool Open(const std::string& text, const int aiOn[2], const bool fog[2], int rules = 0) {
        std::istringstream file(text);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        CharString report;
        return engine->New(in, aiOn, fog, report, rules);
    }

    // Advancing the phase and running its opening hook are two steps, and a test that reads the
    // grids needs both.
    CharString NextPhase() {
        EXPECT_TRUE(engine->NextPhase());
        return test_support::BeginPhase(*engine);
    }

    // The first pair after the organisation is the destination, (5, 5), which the march point is
    // later compared with.
    Order OrderFor(int id) const {
        return Order(KitItem(*engine, id), 5, 5, 2, 3, 2, 3, Counter(), -1, -1, 0);
    }
};

TEST_F(AIControlTest, FogOfWarHidesASidesStacksInHexesTheOtherSideHasNotSeen) {
    PlaceKitForces(*engine);
    engine->side = 0;
    for (int x = 0; x < KitWidth; ++x) {
        for (int y = 0; y < KitHeight; ++y) {
            // Without fog the answer is simply whether the hex has a stack, whichever side owns
            // it.
            EXPECT_EQ(engine->ForcesInHex(x, y), engine->stacks(x, y).head != nullptr);
            EXPECT_TRUE(engine->SeesHex(x, y));
        }
    }
    EXPECT_TRUE(engine->SeesHex(-1, 40)) << "no fog: every hex, also off the map";

    // The fog is set on the side being hidden, while the spotting grid belongs to the side that
    // looks: side 1's stacks show where spotted[0] holds 1.
    engine->SetFogOfWar(1, true);
    engine->spotted[0](6, 4) = 1;
    engine->spotted[0](6, 3) = 2; // detected is not seen
    engine->spotted[0](5, 5) = 1;
    EXPECT_FALSE(engine->ForcesInHex(6, 3));
    EXPECT_TRUE(engine->ForcesInHex(6, 4));
    EXPECT_FALSE(engine->ForcesInHex(5, 5)) << "an empty hex has no forces whatever was seen";
    EXPECT_TRUE(engine->ForcesInHex(2, 2)) << "side 0 is not under fog";
    EXPECT_TRUE(engine->IsAIFogOfWar(1));
    EXPECT_FALSE(engine->IsAIFogOfWar(0));

    // With side 1 to move, SeesHex asks whether the opponent may watch, so it still reads
    // spotted[0]. Hex (6, 3) holds 2, detected only, and stays hidden.
    engine->side = 1;
    engine->spotted[0](1, 1) = 1;
    EXPECT_TRUE(engine->SeesHex(1, 1));
    EXPECT_FALSE(engine->SeesHex(6, 3));
    // Under fog a hex outside the map is answered with false; without fog it was true above.
    EXPECT_FALSE(engine->SeesHex(-1, 0)) << "off the map under fog";
    EXPECT_FALSE(engine->SeesHex(KitWidth, 0));
}

TEST_F(AIControlTest, TheStatusTextNamesTheAIOnlyForTheSideItRuns) {
    const std::string byHand = engine->StatusText().c_str();
    EXPECT_EQ(byHand.find("A/I"), std::string::npos);
    // The A/I on the other side must leave the text as it is, since the status speaks for the side
    // to move.
    engine->aiOn[OtherSide(engine->side)] = 1;
    EXPECT_EQ(std::string(engine->StatusText().c_str()), byHand);
    engine->aiOn[engine->side] = 1;
    EXPECT_EQ(std::string(engine->StatusText().c_str()), byHand + " A/I Control");
    EXPECT_TRUE(engine->IsAIControlled(engine->side));
}

TEST_F(AIControlTest, AFailedOpeningLeavesTheAIAsAfterClear) {
    // These settings stand for a battle in progress, so the checks below show that a failed
    // opening clears them too.
    engine->AddNewOrder(OrderFor(KitDivision0), false);
    engine->attackPosture = true;
    engine->assaultMode = 1;
    engine->minesToFire = 2;
    const int aiOn[2] = {1, 1};
    const bool fog[2] = {true, true};
    std::string broken = KitScenario();
    // The scenario now names an order of battle file that does not exist, so the opening fails
    // while reading. If the name were not in the text, replace would throw instead of leaving a
    // valid scenario.
    broken.replace(broken.find("kit.oob"), 7, "gone.oob");
    EXPECT_FALSE(Open(broken, aiOn, fog));
    // Both sides were asked for with the A/I and fog on, but a failed opening takes over neither.
    EXPECT_EQ(engine->aiOn[0], 0);
    EXPECT_EQ(engine->aiOn[1], 0);
    EXPECT_FALSE(engine->fogOfWar[0]);
    EXPECT_EQ(engine->orders[0].head, nullptr);
    EXPECT_FALSE(engine->attackPosture);
    EXPECT_EQ(engine->assaultMode, 0);
    EXPECT_EQ(engine->minesToFire, -1);
    EXPECT_EQ(engine->gridSide, -1) << "no grids for a battle that did not open";
    EXPECT_NE(ErrorLog().find("not found"), std::string::npos);
}

TEST_F(AIControlTest, OpeningAScenarioTakesTheSidesAndForgetsTheLastBattle) {
    // Each of these is a leftover the opening must overwrite: an order, an air unit, a defended
    // hex, a march stage and a changed parameter.
    engine->AddNewOrder(OrderFor(KitDivision1), false);
    engine->airUnit = 3;
    engine->aiDefendHex = {4, 4};
    engine->marchStage = AIMove::MarchHQ;
    engine->aiData.ContactRange[0] = 99;
    // This one lives outside the engine, so clearing the engine's own members would not reach it.
    qx::_demolition = {2, 2};
    const int aiOn[2] = {0, 1};
    const bool fog[2] = {false, true};
    ASSERT_TRUE(Open(KitScenario(), aiOn, fog));
    EXPECT_EQ(engine->aiOn[1], 1);
    EXPECT_TRUE(engine->fogOfWar[1]);
    EXPECT_FALSE(engine->fogOfWar[0]);
    EXPECT_EQ(engine->orders[1].head, nullptr);
    EXPECT_EQ(engine->airUnit, 0);
    EXPECT_EQ(engine->aiDefendHex.x, -1);
    EXPECT_EQ(engine->marchStage, AIMove::MarchAdvance);
    EXPECT_EQ(engine->aiData.ContactRange[0], 3) << "the scenario's parameter file is read";
    EXPECT_EQ(qx::_demolition.x, -1) << "no demolition message from the last battle";
    EXPECT_EQ(engine->gridSide, engine->side);
    // The scenario brings no orders, so the scan has nothing to point at.
    EXPECT_EQ(engine->currentOrderId, -1);
}

TEST_F(AIControlTest, EveryPhaseReadsGridsBuiltForItsSideToMove) {
    const int aiOn[2] = {0, 0};
    const bool fog[2] = {false, false};
    // The option for manual defensive fire is on, since the loop needs a phase that passes to the
    // other side without being a movement phase.
    ASSERT_TRUE(Open(KitScenario(), aiOn, fog, OptionManualDefensiveFire));
    bool sideChangedOutsideMovement = false;
    for (int phase = 0; phase < 8; ++phase) {
        // The side is noted before the phase advances, as only the comparison shows a change of
        // side.
        const int before = engine->side;
        NextPhase();
        EXPECT_EQ(engine->gridSide, engine->side) << "phase " << engine->phase << " turn " << engine->turn;
        if (engine->phase != MovementPhase && engine->side != before) {
            sideChangedOutsideMovement = true;
            EXPECT_EQ(engine->boxesBuiltFor, engine->side) << "boxes follow a change of side";
        }
    }
    // Without this the loop could pass without once reaching the check on the boxes.
    EXPECT_TRUE(sideChangedOutsideMovement) << "defensive fire belongs to the other side";
}

TEST_F(AIControlTest, HandingASideToTheAIBuildsItsGridsOnlyWhenItMoves) {
    PlaceKitForces(*engine);
    engine->side = 0;
    engine->phase = MovementPhase;
    // Side 0 is to move, so switching on side 1 builds nothing and the grid side stays -1. The
    // same switch for side 0 builds its grids at once.
    engine->SetAI(1, false);
    EXPECT_EQ(engine->aiOn[1], 1);
    EXPECT_FALSE(engine->fogOfWar[1]);
    EXPECT_EQ(engine->gridSide, -1);
    engine->SetAIWithFog(0);
    EXPECT_TRUE(engine->fogOfWar[0]);
    EXPECT_EQ(engine->gridSide, 0);

    // One order per side: taking the A/I off a side drops that side's orders, but the current
    // order changes only when the side is the one to move.
    engine->AddNewOrder(OrderFor(KitDivision0), false);
    engine->AddNewOrder(OrderFor(KitDivision1), false);
    ASSERT_EQ(engine->currentOrderId, KitDivision0);
    engine->UnsetAI(1);
    EXPECT_EQ(engine->aiOn[1], 0);
    EXPECT_EQ(engine->orders[1].head, nullptr);
    EXPECT_EQ(engine->currentOrderId, KitDivision0) << "the side not to move leaves the scan alone";
    engine->UnsetAI(0);
    EXPECT_FALSE(engine->fogOfWar[0]);
    EXPECT_EQ(engine->orders[0].head, nullptr);
    EXPECT_EQ(engine->currentOrderId, -1);

    // Clear has to undo the A/I, the fog and the orders in one call, so all three are set again
    // first.
    engine->SetAI(0, true);
    engine->AddNewOrder(OrderFor(KitDivision0), false);
    engine->Clear();
    EXPECT_EQ(engine->aiOn[0], 0);
    EXPECT_FALSE(engine->fogOfWar[0]);
    EXPECT_EQ(engine->orders[0].head, nullptr);
}

TEST_F(AIControlTest, OrdersOfTheSideToMoveRestartTheScanAndOthersLeaveIt) {
    engine->side = 0;
    engine->phase = MovementPhase;
    engine->AddNewOrder(OrderFor(KitDivision0), false);
    engine->AddNewOrder(OrderFor(KitArmy0), false);
    // The first order added becomes current and the army's, added second, waits behind it.
    EXPECT_EQ(engine->currentOrderId, KitDivision0);
    EXPECT_EQ(engine->marchPoint.x, 5) << "the march steers to the destination";
    // Both values differ from the start of a scan, so a restart is visible when they return to
    // MarchAdvance and 0.
    engine->marchStage = AIMove::MarchSupport;
    engine->deployMode = 2;
    engine->AddNewOrder(OrderFor(KitDivision1), false);
    EXPECT_EQ(engine->marchStage, AIMove::MarchSupport) << "another side's order changes nothing here";
    // Adding an order for side 1 left the scan alone, but deleting that same order restarts it.
    EXPECT_TRUE(engine->DeleteOrder(KitItem(*engine, KitDivision1)));
    EXPECT_EQ(engine->marchStage, AIMove::MarchAdvance) << "a deletion always restarts";
    EXPECT_EQ(engine->deployMode, 0);
    EXPECT_EQ(engine->currentOrderId, KitDivision0);
    // The current order itself goes, so the scan must move to the next one rather than keep a
    // pointer or id of the deleted order.
    EXPECT_TRUE(engine->DeleteOrder(KitItem(*engine, KitDivision0)));
    EXPECT_EQ(engine->currentOrderId, KitArmy0) << "the deleted order is never used again";
    EXPECT_EQ(engine->CurrentOrder(), OrderSet::Find(KitItem(*engine, KitArmy0), engine->orders[0]));

    engine->phase = OffensiveFirePhase;
    // The id is wiped by hand so that InitMove has to find the order again. Outside movement it
    // must not; in the movement phase it picks the army's, the only one left.
    engine->currentOrderId = -1;
    engine->InitMove();
    EXPECT_EQ(engine->currentOrderId, -1) << "a battle saved outside movement has no current order";
    engine->phase = MovementPhase;
    // InitMove also sets the pending steps again, which is why one is switched off first.
    engine->pending[AIMove::PendingPartisans] = false;
    engine->InitMove();
    EXPECT_EQ(engine->currentOrderId, KitArmy0);
    EXPECT_TRUE(engine->pending[AIMove::PendingPartisans]);
    // Turning off the side not to move keeps the scan; turning off the side to move ends it with
    // -1.
    engine->TurnOffAI(1);
    EXPECT_EQ(engine->currentOrderId, KitArmy0);
    engine->TurnOffAI(0);
    EXPECT_EQ(engine->currentOrderId, -1);
}

TEST_F(AIControlTest, MovementPhasesClearTheAIMarks) {
    PlaceKitForces(*engine);
    // Two A/I marks share the word with a mark of another kind. The reset may clear only its own
    // bits, so WorkAssaultCommitted must survive.
    engine->TopCounter(2, 2)->workFlags = XAIMoved | XHasAIOrder | WorkAssaultCommitted;
    engine->ResetAIMarks();
    EXPECT_EQ(engine->TopCounter(2, 2)->workFlags, static_cast<uint32_t>(WorkAssaultCommitted));
}

TEST_F(AIControlTest, AMoveTextShowsOnlyWhatTheWatchingSideMaySee) {
    PlaceKitForces(*engine);
    engine->side = 0;
    const int units[] = {1, 2};
    engine->ActionMessage("Moving", units, 2, 2, 2);
    const std::string full = engine->stepMessage.c_str();
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the prefix.
    EXPECT_EQ(full.rfind("Moving" + AtHexText(2, 2) + "\n     ", 0), 0u) << full;
    // One line break ends the heading and one follows each of the two units.
    EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 3);

    // Fog on the side to move hides its actions from side 1, which has not seen (2, 2). Once
    // spotted[1] holds 1 there, the place is named again.
    engine->SetFogOfWar(0, true);
    engine->DigInMessage(units, 2, 2, 2);
    EXPECT_STREQ(engine->stepMessage.c_str(), "Moving units at unknown location\nto hex at unknown location");
    engine->spotted[1](2, 2) = 1;
    engine->DigInMessage(units, 2, 2, 2);
    EXPECT_EQ(std::string(engine->stepMessage.c_str()), "Units toggle Digging-In" + AtHexText(2, 2) + "\n");
    engine->SetFogOfWar(0, false);
    // The armour gets a line of its own below the heading, hence two line breaks; the artillery
    // leaves the heading alone.
    engine->DigInUnitMessage(KitArmour0, 2, 2);
    const std::string unit = engine->stepMessage.c_str();
    EXPECT_EQ(std::count(unit.begin(), unit.end(), '\n'), 2) << unit;
    engine->DigInUnitMessage(KitArtillery0, 2, 2);
    EXPECT_EQ(std::string(engine->stepMessage.c_str()), "Units toggle Digging-In" + AtHexText(2, 2) + "\n");
}

} // namespace
