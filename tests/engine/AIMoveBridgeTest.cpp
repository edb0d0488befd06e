// The A/I's movers that act on single units across the map: the scenario's scheduled bridge commands and
// the engineers that carry them out, partisans, free objectives, the move-off from contaminated hexes and
// deception units, on the kit's open ground.
#include "AIBridgeCommand.h"
#include "AIMoveSupport.h"
#include "Item.h"
#include "LeftOut.h"
#include "UnitItem.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ai_move_test;

constexpr int Down = DirectionSet::Down;
constexpr int Up = DirectionSet::Up;

// Each test starts from the state Ready() sets, and a test with a case table calls Fresh() for a
// case that needs a clean map. Ops() takes one step of the bridge commands and leaves its results
// in path, units and count.
class AIMoveBridgeFixture : public AIMoveFixture {
protected:
    // Ready() writes through engine and to the kit's unit items, so it runs after the base set-up.
    void SetUp() override {
        AIMoveFixture::SetUp();
        Ready();
    }

    // Open ground again, both sides under the A/I in side 0's Movement phase of turn 5.
    void Fresh() {
        // Ready() comes after OpenGround() and puts the shared settings back. That includes the
        // bridging flag of the engineer's unit item, which one test clears for a single case.
        OpenGround();
        Ready();
    }

    // The river between (4, 1) and (4, 2), where the commands below lay their bridge.
    void River() {
        // The river is set from one bank, and MirrorAllFeatures carries it to the facing side of
        // (4, 2). Commands and bridge layers that work from (4, 2) Up depend on that.
        engine->HexAt(4, 1).SetFeature(Down, FeatureRiver);
        engine->MirrorAllFeatures();
    }

    // The command goes to the end of the list, so the order of calls is the order of listing. The
    // new scan puts engine->bridgeCommand back to the first command. The turn is absolute: with
    // the fixture at turn 5, 5 is due now and 7 is two turns ahead. The returned reference points
    // into the list node and holds until that node is removed.
    AIBridgeCommand& Command(int x, int y, int direction, int kind, int turn, int side = 0) {
        AIBridgeCommand command;
        command.side = side;
        command.x = x;
        command.y = y;
        command.directions = direction;
        command.command = kind;
        command.turn = turn;
        ListNode<AIBridgeCommand>* node = ListAppend(engine->aiBridgeCommands, command);
        engine->FirstMoveScanAll();
        return node->value;
    }

    // Path and count are emptied first, so what a test reads afterwards comes from this one step.
    // The units array keeps its old contents, so its entries count for something only below count.
    bool Ops() {
        ListFreeAll(path);
        count = 0;
        return engine->AIBridgeOps(path, units, count);
    }

    // The reference is to the counter in the stack where it was placed. If a step marches the
    // engineer off, the test has to look the counter up again at its destination.
    Counter& Engineer(int x, int y) {
        Counter& engineer = Place(*engine, KitEngineer0, x, y);
        return engineer;
    }

    // Tests look for their text at position 0 of this string, so they fix how the message begins
    // and leave the rest open.
    std::string Message() const { return engine->stepMessage.c_str(); }

    // Stack positions of the counters a step acted on, counted from 1: a lone counter is 1, and
    // one placed on top of another is 2.
    int units[128] = {};
    int count = 0;

private:
    // Turn 5 is what the command turns in the tests are measured against, and turn 30 as the last
    // leaves room for commands that lie far ahead. The bridging flag is set on the unit item, not
    // on a counter, so it holds for every engineer counter made from that item.
    void Ready() {
        engine->aiOn[0] = engine->aiOn[1] = 1;
        engine->phase = MovementPhase;
        engine->turn = 5;
        engine->lastTurn = 30;
        KitUnitItem(*engine, KitEngineer0)->flags |= UnitBridgeEngineer;
    }
};

// ---- Scheduled bridge commands ----

TEST_F(AIMoveBridgeFixture, ABuildCommandIsTakenUpTenTurnsAheadAndBuiltFromItsTurn) {
    // The window opens at ten turns: from turn 5 a command for turn 15 sends the engineer off,
    // while one for turn 16 is left alone. An engineer waiting at the hex is reserved during the
    // window and starts the bridge once the command's turn has come, late commands included.
    struct Case {
        int ahead; // turns from now to the command's turn
        bool atHex;
        // The expected return of the step, true for a march or a started bridge. Reserving an
        // engineer who already stands at the hex does not count as an action.
        bool acts;
        // This field and the next are read for the rows at the hex. For the rows away from it the
        // expected assignment follows from acts.
        bool assigned;
        bool builds;
    };
    const Case cases[] = {
        {12, false, false, false, false}, {11, false, false, false, false}, {10, false, true, true, false},
        {10, true, false, true, false},   {1, true, false, true, false},    {0, true, true, true, true},
        {-3, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ahead << (c.atHex ? " at the hex" : " away"));
        Fresh();
        Enemy(9, 7);
        River();
        const HexPair start = c.atHex ? HexPair{4, 1} : HexPair{2, 1};
        Counter& engineer = Engineer(start.x, start.y);
        engine->danger(start.x, start.y) = 2; // near enough to the enemy to deploy rather than march
        Command(4, 1, Down, BridgeBuild, engine->turn + c.ahead);
        EXPECT_EQ(c.acts, Ops());
        // Here the engineer has not left its hex, so the reference from Engineer() can still be
        // read.
        if (c.atHex) {
            EXPECT_EQ(c.assigned, (engineer.workFlags & XAIAssigned) != 0);
            EXPECT_EQ(c.builds, (engineer.flags & CounterPlotted) != 0);
            if (c.builds) {
                EXPECT_EQ(Down, engineer.facing);
                EXPECT_EQ(0u, Message().find("Performing bridge operations")) << Message();
                EXPECT_EQ(1, count);
                EXPECT_EQ(1, units[0]);
            }
            continue;
        }
        if (!c.acts) {
            EXPECT_EQ(0u, engineer.workFlags & XAIAssigned);
            EXPECT_EQ(1, engine->StackCount(2, 1));
            continue;
        }
        EXPECT_EQ(0, engine->StackCount(2, 1)) << "the engineer sets out";
        ASSERT_EQ(1, engine->StackCount(4, 1));
        // The march took the counter out of the stack at (2, 1), so it is read from the stack at
        // (4, 1) and not through engineer.
        const Counter& arrived = engine->stacks(4, 1).head->value;
        EXPECT_NE(0u, arrived.workFlags & XAIAssigned);
        EXPECT_EQ(0u, arrived.flags & CounterPlotted) << "no bridge before its turn";
    }
}

// The list holds three commands, at indexes 0 to 2. The first step passes over index 0, which
// belongs to side 1, and acts on index 1. The second step finds index 2 twenty-five turns ahead,
// past the ten-turn limit, and runs off the end.
TEST_F(AIMoveBridgeFixture, EachCommandIsOfferedOncePerScanAndOnlyToItsSide) {
    River();
    Counter& engineer = Engineer(4, 1);
    Command(4, 1, Down, BridgeBuild, 1, 1); // the other side's
    Command(4, 1, Down, BridgeBuild, 5);    // acts
    Command(4, 1, Down, BridgeUnbuild, 30); // too far ahead
    EXPECT_TRUE(Ops());
    EXPECT_NE(0u, engineer.flags & CounterPlotted);
    // The cursor already points to the command after the one acted on, so the same command is not
    // offered twice in a scan.
    EXPECT_EQ(2, engine->bridgeCommand);
    EXPECT_FALSE(Ops());
    // Minus one marks the scan as finished. It takes FirstMoveScanAll to offer the commands again.
    EXPECT_EQ(-1, engine->bridgeCommand);
    // Outside the Movement phase, or with the A/I off, no command is looked at.
    engine->FirstMoveScanAll();
    engine->phase = 1;
    EXPECT_FALSE(Ops());
    engine->phase = MovementPhase;
    engine->aiOn[0] = 0;
    EXPECT_FALSE(Ops());
    // The cursor still stands where the new scan put it, so neither refused call used up a
    // command.
    EXPECT_EQ(0, engine->bridgeCommand);
}

// To supersede, the other command must be listed after the earlier one, name the same hexside from
// the opposite hex, have a later turn and be due by now. Against turn 3 at turn 5, turns 4 and 5
// qualify, 3 is not later and 6 is not yet due. The same side named from the same bank does not
// qualify, nor does (4, 2) UpRight, which is another hexside.
TEST_F(AIMoveBridgeFixture, ALaterDueCommandOnTheSameHexsideFromTheOtherBankSupersedesAnEarlierOne) {
    struct Case {
        int x, y, direction, turn;
        bool before; // listed before the earlier command
        bool supersedes;
    };
    // The earlier command: (4, 1) Down from turn 3; now turn 5.
    const Case cases[] = {
        {4, 2, Up, 4, false, true},    {4, 2, Up, 5, false, true},
        {4, 2, Up, 6, false, false},   {4, 2, Up, 3, false, false},
        {4, 1, Down, 4, false, false}, {4, 2, DirectionSet::UpRight, 4, false, false},
        {4, 2, Up, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.direction << " turn " << c.turn);
        // Emptying the list is enough between these cases, since no counters are placed and the
        // turn stays at 5.
        ListFreeAll(engine->aiBridgeCommands);
        if (c.before)
            Command(c.x, c.y, c.direction, BridgeDamage, c.turn);
        // The reference stays good when the second command is appended below, because each command
        // sits in its own list node.
        const AIBridgeCommand& earlier = Command(4, 1, Down, BridgeBuild, 3);
        if (!c.before)
            Command(c.x, c.y, c.direction, BridgeDamage, c.turn);
        // Superseded is asked directly, so the answer does not depend on any engineer or on where
        // the scan stands.
        EXPECT_EQ(c.supersedes, engine->Superseded(earlier));
    }
}

// Both commands are due at turn 5: the build from turn 3 and the one of kind 3 from turn 4 on the
// opposite bank. The first is superseded and the second has no action to carry out, so the step
// leaves the engineer, the path and the count untouched.
TEST_F(AIMoveBridgeFixture, ASupersededCommandAndAThirdKindOfCommandDoNothing) {
    River();
    Counter& engineer = Engineer(4, 1);
    Command(4, 1, Down, BridgeBuild, 3);
    Command(4, 2, Up, 3, 4); // no such kind: it does nothing, yet silences the build from the other bank
    EXPECT_FALSE(Ops());
    EXPECT_EQ(0u, engineer.workFlags & XAIAssigned);
    EXPECT_EQ(0u, engineer.flags & CounterPlotted);
    EXPECT_EQ(nullptr, path.head);
    EXPECT_EQ(0, count);
    // The second command is given to AIBridgeOrder on its own, which shows that its kind is
    // refused there and not merely passed over by the scan.
    EXPECT_FALSE(engine->AIBridgeOrder(engine->aiBridgeCommands.head->next->value, path, units, count));
    // Without the later command the build goes ahead.
    ListRemove(engine->aiBridgeCommands, engine->aiBridgeCommands.head->next);
    // The earlier step ran through the whole list, so without a new scan the build would not be
    // offered again.
    engine->FirstMoveScanAll();
    EXPECT_TRUE(Ops());
    EXPECT_NE(0u, engineer.flags & CounterPlotted);
}

TEST_F(AIMoveBridgeFixture, ABridgeAlreadyUnderWayFromEitherBankNeedsNoEngineer) {
    for (const HexPair layer : {HexPair{4, 1}, HexPair{4, 2}}) {
        Fresh();
        River();
        // A layer on (4, 1) faces Down and one on (4, 2) faces Up, so both passes put the bridge
        // on the hexside the command names.
        Counter& existing = LayBridge(layer.x, layer.y, layer.y == 1 ? Down : Up);
        Counter& engineer = Engineer(3, 1);
        Command(4, 1, Down, BridgeBuild, 5);
        EXPECT_FALSE(Ops());
        // The command reserves the counter already laying the bridge, which leaves the free
        // engineer next door available for other work.
        EXPECT_NE(0u, existing.workFlags & XAIAssigned);
        EXPECT_EQ(0u, engineer.workFlags & XAIAssigned);
    }
}

TEST_F(AIMoveBridgeFixture, ATakeUpCommandTakesTheBridgeUpFromItsTurnAndBeforeBringsTheLayerOver) {
    River();
    Place(*engine, KitInfantry0, 4, 2);
    LayBridge(4, 2, DirectionSet::DownLeft);
    LayBridge(4, 2, Up);
    Command(4, 1, Down, BridgeUnbuild, 7);
    Ops();
    // Before its turn the bridge layer on the far bank is the one sent over to the command's hex.
    EXPECT_EQ(1, count);
    // Position 3 is the layer facing Up. The infantry is 1 and the layer facing DownLeft is 2, so
    // the bridge's hexside decides the choice and not the first bridge layer in the stack.
    EXPECT_EQ(3, units[0]);

    Fresh();
    River();
    Place(*engine, KitInfantry0, 4, 1);
    Counter& own = LayBridge(4, 1, Down);
    Command(4, 1, Down, BridgeUnbuild, 5);
    EXPECT_TRUE(Ops());
    // With the command due and the layer on the command's own hex, nothing has to march and the
    // work is plotted at once. The layer is at position 2, above the infantry.
    EXPECT_NE(0u, own.flags & CounterPlotted) << "taking the bridge up";
    EXPECT_EQ(2, units[0]);
    EXPECT_EQ(0u, Message().find("Performing bridge operations"));
}

// A road crosses the water hex (4, 2) straight from (4, 1) to (4, 3).
TEST_F(AIMoveBridgeFixture, ADamageCommandWorksFromInsideAnUnwiredRoadBridgeAndFromTheBankWhenWired) {
    for (const bool wired : {false, true}) {
        SCOPED_TRACE(wired ? "wired" : "unwired");
        Fresh();
        engine->pdata.wiredBridgeSide = -1;
        engine->HexAt(4, 2).terrain = TerrainWater;
        Road(4, 2, Up | Down);
        if (wired)
            engine->hexFlags(4, 2) |= HexBridgeWired;
        // Guards the premise: the water hex with a straight road has to count as a road bridge, or
        // the two passes would not test what they claim.
        ASSERT_TRUE(engine->IsRoadBridge(4, 2));
        Engineer(4, 2);
        Command(4, 1, Down, BridgeDamage, 5);
        const bool acted = Ops();
        EXPECT_EQ(1, count);
        EXPECT_EQ(1, units[0]);
        // Inside the bridge hex the engineer works on it at once; for the wired bridge it must first go
        // to the command's hex.
        const Counter* stayed = engine->TopCounter(4, 2);
        // When the bridge is wired the engineer may have left and the hex be empty. The null test
        // makes an empty hex count as not working here, the same as a counter that has not been
        // plotted.
        EXPECT_EQ(!wired, stayed && (stayed->flags & CounterPlotted));
        if (!wired) {
            EXPECT_TRUE(acted);
            EXPECT_NE(0u, stayed->workFlags & XAIAssigned);
        }
    }
}

// The defeated attempt damages nothing, yet the step returns true and fills the path with the
// command's hex, so the failure is reported as an action and not passed over in silence.
TEST_F(AIMoveBridgeFixture, ADamageAttemptDefeatedByDeceptionIsStillTheStepsAction) {
    River();
    engine->pdata.wiredBridgeSide = -1;
    engine->pdata.deceptionRange[1] = 2;
    engine->pdata.deceptionDamage[1] = 50;
    KitUnitItem(*engine, KitInfantry1)->flags |= UnitDeception;
    // A deployed deception unit is kept in hexLists and not in the stacks. From (4, 3) it is two
    // hexes from (4, 1), just inside the range of 2 set above.
    ListAppend(engine->hexLists(4, 3), Counter(KitUnitItem(*engine, KitInfantry1)));
    Engineer(4, 1);
    Command(4, 1, Down, BridgeDamage, 5);
    // The single scripted draw decides the attempt, so the outcome does not vary from run to run.
    ScriptedRandom draws{0.1};
    EXPECT_TRUE(Ops());
    EXPECT_EQ(0u, Message().find("Damage attempt failed due to Deception")) << Message();
    ASSERT_NE(nullptr, path.head);
    EXPECT_EQ(4, path.head->value.x);
    EXPECT_EQ(DirectionSet::None, engine->bridgeDirection);
    EXPECT_EQ(0, engine->bridgeDamage(4, 1).Value());
}

// ---- Engineers ----

TEST_F(AIMoveBridgeFixture, TheNearestFreeEngineerIsChosenTheLowerInTheStackThenTheHexFoundFirst) {
    struct Case {
        std::vector<HexPair> engineers; // placed in this order
        HexPair hex;
        int position;
    };
    // The target is (4, 4).
    const Case cases[] = {
        {{{4, 2}, {4, 2}}, {4, 2}, 2}, {{{6, 4}, {2, 4}}, {2, 4}, 1}, {{{4, 6}, {4, 2}}, {4, 2}, 1},
        {{{2, 4}, {5, 4}}, {5, 4}, 1}, {{{4, 4}, {4, 3}}, {4, 4}, 1},
    };
    for (const Case& c : cases) {
        Fresh();
        for (const HexPair at : c.engineers)
            Engineer(at.x, at.y);
        int position = 0;
        HexPair hex;
        // A null organisation sets no limit on whose engineer may be taken. The last argument asks
        // for engineers that can bridge; with false, other engineers will do as well.
        ASSERT_TRUE(engine->FindEngineer(nullptr, 4, 4, position, hex, true));
        EXPECT_EQ(c.hex.x, hex.x) << c.engineers.size();
        EXPECT_EQ(c.hex.y, hex.y);
        EXPECT_EQ(c.position, position);
    }
}

// Being fixed rules an engineer out when it would have to march, but not when it already stands on
// the target hex. The last two rows limit the search to an organisation: the engineer is found for
// its division but not for the army above it.
TEST_F(AIMoveBridgeFixture, BusyBrokenFixedAndForeignEngineersAreNotFree) {
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t workFlags;
        bool atTarget;
        int organisation; // 0 none
        bool bridgeUnit;
        bool free;
    };
    const Case cases[] = {
        {"free", 0, 0, false, 0, true, true},
        {"assigned", 0, XAIAssigned, false, 0, true, false},
        {"broken", CounterBroken, 0, false, 0, true, false},
        {"holding a bridge", CounterHasBridge, 0, false, 0, true, false},
        {"building a bridge", CounterPlotted, 0, false, 0, true, false},
        {"fixed away", CounterFixed, 0, false, 0, true, false},
        {"fixed at the hex", CounterFixed, 0, true, 0, true, true},
        {"no bridging", 0, 0, false, 0, false, false},
        {"its division", 0, 0, false, KitDivision0, true, true},
        {"above its division's HQ", 0, 0, false, KitArmy0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // This clears the flag on the shared unit item, so it outlasts the case. The Ready()
        // inside the next Fresh() sets it again.
        if (!c.bridgeUnit)
            KitUnitItem(*engine, KitEngineer0)->flags &= ~static_cast<uint32_t>(UnitBridgeEngineer);
        Counter& engineer = Engineer(c.atTarget ? 4 : 2, 4);
        engineer.flags |= c.flags;
        engineer.workFlags |= c.workFlags;
        int position = 0;
        HexPair hex;
        const Item* organisation = c.organisation ? KitItem(*engine, c.organisation) : nullptr;
        EXPECT_EQ(c.free, engine->FindEngineer(organisation, 4, 4, position, hex, true));
        // The same counter is accepted once bridging is not asked for, so the refusal above came
        // from the missing flag and nothing else.
        if (!c.bridgeUnit) {
            EXPECT_TRUE(engine->FindEngineer(organisation, 4, 4, position, hex, false)) << "any engineer";
        }
    }
}

// The enemy's anti-tank unit is turned into a bridging engineer so that its side is the one thing
// against it. It stands one hex from (4, 4) and the own engineer three, so a search that ignored
// sides would return y 3 instead of 7.
TEST_F(AIMoveBridgeFixture, AnEnemyEngineerNearerTheWorkIsNeverTaken) {
    UnitItem* enemyEngineer = KitUnitItem(*engine, KitAntiTank1);
    enemyEngineer->type = TypeENG;
    enemyEngineer->flags |= UnitBridgeEngineer;
    Place(*engine, KitAntiTank1, 4, 3);
    Engineer(4, 7);
    int position = 0;
    HexPair hex;
    ASSERT_TRUE(engine->FindEngineer(nullptr, 4, 4, position, hex, false));
    EXPECT_EQ(7, hex.y);
}

// A friendly bridge on the same hexside or the one beside it stops the work, while one facing away
// does not. Mines across a hexside put it last in preference without ruling it out: as the sole
// river it is still bridged, but a second river without mines is taken first.
TEST_F(AIMoveBridgeFixture, AnEngineerBridgesARiverAwayFromFriendlyBridgesAndPrefersFirmGround) {
    struct Case {
        const char* name;
        int layerDirection; // a bridge laid from (4, 1); 0 none
        bool mines;         // across the Down side
        bool secondRiver;   // on the Up Left side too
        bool acts;
        int facing;
    };
    const Case cases[] = {
        {"open river", 0, false, false, true, Down},
        {"a bridge on the same hexside", Down, false, false, false, 0},
        {"a bridge on a neighbouring hexside", DirectionSet::DownRight, false, false, false, 0},
        {"a bridge facing away", Up, false, false, true, Down},
        {"mines across: the last pass still bridges", 0, true, false, true, Down},
        {"mines across one of two rivers: the other is bridged", 0, true, true, true, DirectionSet::UpLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        River();
        if (c.layerDirection)
            LayBridge(4, 1, c.layerDirection);
        if (c.mines)
            engine->hexFlags(4, 2) |= 0x10;
        if (c.secondRiver) {
            // River() has already mirrored its own hexside, so the added one needs another
            // mirroring.
            engine->HexAt(4, 1).SetFeature(DirectionSet::UpLeft, FeatureRiver);
            engine->MirrorAllFeatures();
        }
        Counter& engineer = Engineer(4, 1);
        // The engineer was placed last and is on top, so the stack count is its position: 2 when a
        // bridge layer is already there, otherwise 1.
        const int position = engine->StackCount(4, 1);
        ListFreeAll(path);
        EXPECT_EQ(c.acts, engine->EngineerBridge(position, 4, 1, path));
        EXPECT_EQ(c.acts, (engineer.flags & CounterPlotted) != 0);
        if (c.acts) {
            EXPECT_EQ(c.facing, engineer.facing);
            ASSERT_NE(nullptr, path.head);
            // The path names the engineer's own hex although nothing marches.
            EXPECT_EQ(1, path.head->value.y);
        }
    }
}

// A bridge layer left holding its bridge is marked as moved, so that no other mover takes it. The
// one with a danger of 1, close to the enemy, is left unmarked.
TEST_F(AIMoveBridgeFixture, BridgeLayersWithoutAnActiveOrderHoldTheirBridgeAwayFromTheEnemy) {
    Enemy(9, 7);
    Counter& quiet = LayBridge(2, 2, Down);
    Counter& front = LayBridge(8, 6, Down);
    engine->danger(8, 6) = 1;
    engine->CheckBridges();
    EXPECT_NE(0u, quiet.workFlags & XAIMoved);
    EXPECT_EQ(0u, front.workFlags & XAIMoved);
    // Once per scan.
    quiet.workFlags = 0;
    engine->CheckBridges();
    EXPECT_EQ(0u, quiet.workFlags & XAIMoved);
    // An active order of its division lets the organisation's own movers take it.
    GiveOrder(KitDivision0, 5, 5, OrderActive);
    // The new scan lets the check run again. Without it the unset mark below would prove only the
    // once-per-scan rule and not the effect of the order.
    engine->FirstMoveScanAll();
    EXPECT_TRUE(engine->HasActiveOrder(quiet));
    engine->CheckBridges();
    EXPECT_EQ(0u, quiet.workFlags & XAIMoved);
}

// The steps build on one another: no order, an order without bridge units, a free bridging
// engineer, then the same one busy with a bridge. At the end both engineers are busy, and the one
// working on the destination hex is what makes the answer true.
TEST_F(AIMoveBridgeFixture, TheOrganisationHasBridgeWorkAtItsDestinationOrAFreeBridgeUnitInItsBox) {
    EXPECT_FALSE(engine->OrgBridgeTest()) << "no order";
    GiveOrder(KitDivision0, 6, 6);
    EXPECT_FALSE(engine->OrgBridgeTest());
    Counter& engineer = Engineer(2, 2);
    EXPECT_TRUE(engine->OrgBridgeTest());
    engineer.flags |= CounterHasBridge;
    EXPECT_FALSE(engine->OrgBridgeTest());
    Counter& atDestination = Engineer(6, 6);
    atDestination.flags |= CounterPlotted;
    EXPECT_TRUE(engine->OrgBridgeTest());
}

// ---- Bridge commands in the scenario file ----

TEST_F(AIMoveBridgeFixture, MalformedBridgeCommandsAreSkippedWithAWarningNamingTheirLine) {
    std::string text = WriteScenario(*engine);
    // The text must end in the closing "0" record, because the next line cuts off exactly those
    // two characters. The new records go in there and the "0" is put back after them.
    ASSERT_EQ(text.size() - 2, text.rfind("0\n"));
    text.erase(text.size() - 2);
    // The first and last records are good. The four between them have side 2, side -1, directions
    // 12 (8 and 4 together, so two hexsides) and directions 0, which is no hexside.
    const std::vector<std::string> records = {"23 0 4 1 8 0 3",  "23 2 4 1 8 0 3", "23 -1 4 1 8 0 3",
                                              "23 1 4 1 12 2 3", "23 1 4 1 0 1 3", "23 1 4 2 1 1 4"};
    // Lines are counted from 1, so the first added record is on the line after all the remaining
    // line breaks, and record i is on firstLine + i.
    const int firstLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const std::string& record : records)
        text += record + "\n";
    text += "0\n";
    int failedLine = -1;
    // The list is not handed to ReadScenario. It has to exist before the read to gather the
    // notices raised during it.
    qx::LeftOutList leftOut;
    ASSERT_TRUE(ReadScenario(*engine, text, &failedLine)) << failedLine;
    // The two good records survive in file order: first the one of side 0, then the one facing Up.
    ASSERT_EQ(2, ListCount(engine->aiBridgeCommands));
    // The editor that opened the file tells each in plain words.
    ASSERT_EQ(4u, leftOut.Items().size());
    EXPECT_EQ("The A/I bridge command at line " + std::to_string(firstLine + 1) +
                  " was left out: there is no side 2.",
              leftOut.Items()[0]);
    EXPECT_EQ("The A/I bridge command at line " + std::to_string(firstLine + 3) +
                  " was left out: its directions 12 are not one hexside.",
              leftOut.Items()[2]);
    EXPECT_EQ(0, engine->aiBridgeCommands.head->value.side);
    EXPECT_EQ(Up, engine->aiBridgeCommands.head->next->value.directions);
    const std::string log = ErrorLog();
    for (int skipped = 1; skipped <= 4; ++skipped) {
        const std::string line = "line " + std::to_string(firstLine + skipped) + " skipped";
        EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
    }
    // Counting the warnings rules out extra ones, which the search for each expected line would
    // not notice.
    EXPECT_EQ(4, [&] {
        int warnings = 0;
        for (size_t at = log.find("[WARNING"); at != std::string::npos; at = log.find("[WARNING", at + 1))
            ++warnings;
        return warnings;
    }());
    EXPECT_EQ(std::string::npos, log.find("[ERROR")) << log;
}

// ---- Partisans ----

class AIMovePartisanFixture : public AIMoveBridgeFixture {
protected:
    // Side 1's partisans against side 0 in the far corner.
    void Ground() {
        // Fresh() puts both sides under the A/I, so changing the moving side is enough here. The
        // gradient depends on where the enemy stands and is made after placing; a test that places
        // more units makes it again.
        Fresh();
        engine->side = 1;
        Place(*engine, KitInfantry0, 9, 0);
        engine->MakeGradient();
    }

    // Count is not reset here as it is in Ops(), so the tests on partisans read the path and
    // units[0].
    bool MovePartisans() {
        ListFreeAll(path);
        return engine->AIMovePartisans(path, units, count);
    }

    // The scan as it reads: the greatest value, then the nearest, then the first met.
    HexPair ScanAmbushHex(int x, int y) {
        const UnitItem& unit = *KitUnitItem(*engine, KitPartisan1);
        HexPair best;
        int bestValue = -1;
        int bestDistance = 1000;
        // The scan covers a box of six hexes each way, cut off at the map edge: from x 1 it begins
        // at 0 and not at -5.
        for (int hx = std::max(0, x - 6); hx <= std::min(KitWidth - 1, x + 6); ++hx) {
            for (int hy = std::max(0, y - 6); hy <= std::min(KitHeight - 1, y + 6); ++hy) {
                const int value = engine->PartisanTargetValue(x, y, hx, hy, unit);
                const int distance = HexDistance(x, y, hx, hy);
                // Both comparisons are strict, so a full tie keeps the hex met first, which is the
                // one with the lower x and then the lower y. The search under test has to settle
                // ties the same way.
                if (value > bestValue || (value == bestValue && distance < bestDistance)) {
                    best = HexPair{hx, hy};
                    bestValue = value;
                    bestDistance = distance;
                }
            }
        }
        return best;
    }
};

// Staying counts as no action, so the step returns false, but the partisan is still marked as
// moved and will not be looked at again in this scan. The road at (6, 5) gives the one in the open
// somewhere to go.
TEST_F(AIMovePartisanFixture, APartisanInContactOrInAmbushStaysAndIsDealtWith) {
    struct Case {
        const char* name;
        HexPair at;
        bool forestWithRail;
        bool moves;
    };
    const Case cases[] = {
        {"next to the enemy", {8, 0}, false, false},
        {"in ambush", {3, 4}, true, false},
        {"in the open", {3, 4}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ground();
        Road(6, 5, Up | Down);
        if (c.forestWithRail) {
            engine->HexAt(c.at.x, c.at.y).terrain = TerrainForest;
            engine->HexAt(c.at.x, c.at.y).SetFeature(Up | Down, FeatureRail);
            engine->MirrorAllFeatures();
        }
        Counter& partisan = Place(*engine, KitPartisan1, c.at.x, c.at.y);
        engine->MakeGradient();
        EXPECT_EQ(c.moves, MovePartisans());
        if (c.moves) {
            // The counter left its hex: it is looked at where the path ends.
            EXPECT_EQ(0, engine->StackCount(c.at.x, c.at.y));
            EXPECT_EQ(1, units[0]);
            const HexPair to = LastOfPath();
            const Counter* moved = engine->TopCounter(to.x, to.y);
            ASSERT_NE(nullptr, moved);
            EXPECT_EQ(KitPartisan1, moved->unit->id);
            EXPECT_NE(0u, moved->workFlags & XAIMoved);
            continue;
        }
        EXPECT_NE(0u, partisan.workFlags & XAIMoved);
        EXPECT_EQ(1, engine->StackCount(c.at.x, c.at.y));
        // With the last partisan dealt with, the engine drops the pending mark and later steps can
        // pass over partisans altogether.
        EXPECT_FALSE(engine->pending[AIMove::PendingPartisans]);
    }
}

// Partisans with an active order move with their organisation; the A/I off leaves them too.
TEST_F(AIMovePartisanFixture, PartisansUnderAnActiveOrderOrWithoutTheAIAreLeftAlone) {
    // The ground matches the case in the open above, where the partisan does move, so the order or
    // the switched-off A/I is what holds it back here.
    for (const bool activeOrder : {true, false}) {
        Ground();
        Road(6, 5, Up | Down);
        Counter& partisan = Place(*engine, KitPartisan1, 3, 4);
        if (activeOrder)
            GiveOrder(KitDivision1, 1, 1, OrderActive);
        else
            engine->aiOn[1] = 0;
        engine->FirstMoveScanAll();
        EXPECT_FALSE(MovePartisans());
        EXPECT_EQ(0u, partisan.workFlags & XAIMoved);
    }
}

// Forests, roads, rail and both sides' units strewn over the map: the ambush hex is the one the plain scan
// of every hex finds, with far fewer ways sought.
TEST_F(AIMovePartisanFixture, TheAmbushHexIsTheOneTheFullScanFinds) {
    // The fixed seed strews the same layouts on every run, so a failure can be repeated from its
    // layout number.
    std::mt19937 strew(23);
    for (int layout = 0; layout < 12; ++layout) {
        Ground();
        for (int x = 0; x < KitWidth; ++x) {
            for (int y = 0; y < KitHeight; ++y) {
                const unsigned roll = strew() % 10;
                if (roll == 0)
                    engine->HexAt(x, y).terrain = TerrainForest;
                else if (roll == 1)
                    engine->HexAt(x, y).terrain = TerrainWater;
                if (strew() % 6 == 0)
                    engine->HexAt(x, y).SetFeature(Up | Down, strew() % 2 ? FeatureRail : FeaturePrimary);
            }
        }
        engine->MirrorAllFeatures();
        for (int enemy = 0; enemy < 2; ++enemy)
            Place(*engine, KitInfantry0, static_cast<int>(strew() % KitWidth),
                  static_cast<int>(strew() % KitHeight));
        const HexPair partisan{static_cast<int>(strew() % KitWidth), static_cast<int>(strew() % KitHeight)};
        // A partisan cannot be placed on a hex the enemy holds, so such a layout is passed over.
        if (engine->OccupyingSide(partisan.x, partisan.y) == 0)
            continue;
        engine->HexAt(partisan.x, partisan.y).terrain = TerrainClear;
        Place(*engine, KitPartisan1, partisan.x, partisan.y);
        engine->MakeGradient();
        // Both searches weigh hexes with the engine's own values, since the plain scan calls
        // PartisanTargetValue. The test therefore checks which hex is picked and not whether the
        // values are right.
        const HexPair expected = ScanAmbushHex(partisan.x, partisan.y);
        const HexPair found =
            engine->FindAmbushHex(partisan.x, partisan.y, *KitUnitItem(*engine, KitPartisan1));
        EXPECT_EQ(expected.x, found.x) << "layout " << layout;
        EXPECT_EQ(expected.y, found.y) << "layout " << layout;
    }
}

// ---- Objectives ----

class AIMoveObjectiveFixture : public AIMoveBridgeFixture {
protected:
    // The enemy at (9, 4), side 0's front at (4, 4) and a rear unit at (1, 4); between them an enemy
    // objective at (3, 4) that the own front has passed.
    void Ground(bool front = true) {
        // The front unit at (4, 4) is what makes (3, 4) count as passed, and one test leaves it
        // out for that reason. The objective gets the nation of side 1's army, so side 0 sees it
        // as the enemy's.
        Fresh();
        Place(*engine, KitInfantry0, 1, 4);
        if (front)
            Place(*engine, KitInfantry0, 4, 4);
        Place(*engine, KitInfantry1, 9, 4);
        engine->objectives(3, 4).type = ObjectiveNormal;
        engine->objectives(3, 4).nation = KitItem(*engine, KitArmy1)->nation;
        engine->MakeGradient();
    }

    bool Occupy() {
        ListFreeAll(path);
        return engine->AIOccupyObjective(path, units, count);
    }
};

TEST_F(AIMoveObjectiveFixture, AFreeEnemyObjectiveBehindTheFrontIsTakenByTheNearestUnitFartherBack) {
    Ground();
    // These two are the premises: the objective lies behind the own front and more than two from
    // the enemy. Danger values grow with distance from the enemy, so a low value means close.
    ASSERT_TRUE(engine->IsReached(3, 4));
    ASSERT_GT(engine->danger(3, 4), 2);
    EXPECT_TRUE(Occupy());
    EXPECT_EQ(0, engine->StackCount(1, 4)) << "the front unit is nearer the enemy than the objective";
    EXPECT_EQ(1, engine->StackCount(4, 4));
    ASSERT_NE(nullptr, path.head);
    EXPECT_EQ(1, path.head->value.x);
    EXPECT_EQ(1, units[0]);
}

// Each row breaks one condition of the test before, where the rear unit does set out. Enemies at
// (3, 3) and (3, 2) are one and two hexes from the objective, and both are too near.
TEST_F(AIMoveObjectiveFixture, NoUnitGoesForAnObjectiveNearTheEnemyHeldOwnOrNotToBeHeld) {
    struct Case {
        const char* name;
        HexPair enemy; // one more enemy; (-1, -1) none
        int type;
        bool own;
        bool occupied;
        bool front;
        int rearUnit;
    };
    const Case cases[] = {
        {"next to the enemy", {3, 3}, ObjectiveNormal, false, false, true, KitInfantry0},
        {"two from the enemy", {3, 2}, ObjectiveNormal, false, false, true, KitInfantry0},
        {"an exit hex", {-1, -1}, ObjectiveExit, false, false, true, KitInfantry0},
        {"already own", {-1, -1}, ObjectiveNormal, true, false, true, KitInfantry0},
        {"with a unit on it", {-1, -1}, ObjectiveNormal, false, true, true, KitInfantry0},
        {"before the own front", {-1, -1}, ObjectiveNormal, false, false, false, KitInfantry0},
        {"only artillery near", {-1, -1}, ObjectiveNormal, false, false, true, KitArtillery0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ground(c.front);
        if (c.rearUnit != KitInfantry0) {
            // The stack is emptied first so that the artillery is the sole unit in the rear.
            ListFreeAll(engine->stacks(1, 4));
            Place(*engine, c.rearUnit, 1, 4);
        }
        if (c.enemy.x != -1)
            Place(*engine, KitInfantry1, c.enemy.x, c.enemy.y);
        engine->objectives(3, 4).type = c.type;
        if (c.own)
            engine->objectives(3, 4).nation = KitItem(*engine, KitArmy0)->nation;
        if (c.occupied)
            Place(*engine, KitSupply0, 3, 4);
        // The extra units change the distances to the enemy and the front, so the gradient is made
        // again before the step.
        engine->MakeGradient();
        EXPECT_FALSE(Occupy());
        EXPECT_EQ(1, engine->StackCount(1, 4));
        EXPECT_FALSE(engine->pending[AIMove::PendingObjectives]);
    }
}

// At (2, 4) the infantry are at positions 1 and 2 and the artillery at 3. Position 2 is expected:
// the later infantry wins over the first, and the artillery does not count as a fighting unit. The
// hex at (6, 4) is just as near, but its unit has already moved.
TEST_F(AIMoveObjectiveFixture, TheClosestUnitIsTheLastFreeFightingCounterOfTheLastNearestHex) {
    Fresh();
    Place(*engine, KitInfantry0, 2, 4);
    Place(*engine, KitInfantry0, 2, 4);
    Place(*engine, KitArtillery0, 2, 4);
    Place(*engine, KitInfantry0, 6, 4); // as near, farther on in the scan, but already dealt with
    engine->stacks(6, 4).head->value.workFlags |= XAIMoved;
    Enemy(9, 0);
    HexPair hex;
    int position = 0;
    ASSERT_TRUE(engine->AIClosestUnit(4, 4, 0, hex, position));
    EXPECT_EQ(2, hex.x);
    EXPECT_EQ(2, position);
    // Hexes nearer the enemy than asked are left out.
    EXPECT_FALSE(engine->AIClosestUnit(4, 4, engine->danger(2, 4) + 1, hex, position));
}

// ---- Contaminated hexes ----

TEST_F(AIMoveBridgeFixture, UnitsLeaveAContaminatedHexUnlessItHoldsAnObjective) {
    // An exit hex is enough to hold the unit in place, although units are not sent to occupy one.
    for (const bool objective : {false, true}) {
        Fresh();
        Enemy(9, 7);
        Place(*engine, KitInfantry0, 3, 3);
        engine->hexFlags(3, 3) |= HexPersistentChemical;
        if (objective)
            engine->objectives(3, 3).type = ObjectiveExit;
        ListFreeAll(path);
        EXPECT_EQ(!objective, engine->AIMoveOffWMD(path, units, count));
        EXPECT_EQ(objective ? 1 : 0, engine->StackCount(3, 3));
    }
}

// ---- Deception ----

class AIMoveDeceptionFixture : public AIMoveBridgeFixture {
protected:
    // A deception unit of side 0 at (1, 4), the enemy at (7, 4), deploy hexes as given.
    void Ground(std::initializer_list<HexPair> deployHexes) {
        // Fresh() comes first, and the range and the deception flag are set on top of it. The
        // gradient is made last, once both units stand on the map.
        Fresh();
        engine->pdata.deceptionRange[0] = 2;
        KitUnitItem(*engine, KitInfantry0)->flags |= UnitDeception;
        Place(*engine, KitInfantry0, 1, 4);
        Place(*engine, KitInfantry1, 7, 4);
        for (const HexPair hex : deployHexes)
            ListAppend(engine->aiDeployHexes, hex);
        engine->MakeGradient();
    }

    bool Deceive() {
        ListFreeAll(path);
        ListFreeAll(hexList);
        return engine->AIDeception(path, hexList);
    }

    // The list belongs to this fixture, so it is emptied here before the base fixture takes down
    // its part.
    void TearDown() override {
        ListFreeAll(hexList);
        AIMoveBridgeFixture::TearDown();
    }

    // Receives the hex the unit deploys to, while path begins at the hex it came from.
    HexPositions hexList;
};

// Hex (5, 4) is two from the enemy at (7, 4), just within the range of 2. Hex (3, 0) is at least
// four away and is passed over although it is listed first. Deploying takes the counter out of the
// stacks and puts it into hexLists.
TEST_F(AIMoveDeceptionFixture, ADeceptionUnitDeploysToAHexNearTheEnemy) {
    Ground({{3, 0}, {5, 4}});
    EXPECT_TRUE(Deceive());
    ASSERT_NE(nullptr, path.head);
    EXPECT_EQ(1, path.head->value.x);
    ASSERT_NE(nullptr, hexList.head);
    EXPECT_EQ(5, hexList.head->value.x);
    EXPECT_EQ(4, hexList.head->value.y);
    EXPECT_EQ(0, engine->StackCount(1, 4));
    EXPECT_EQ(1, ListCount(engine->hexLists(5, 4)));
    EXPECT_EQ(0u, Message().find("Deploying/redeploying Deception Unit")) << Message();
    // Nothing more to deploy this scan.
    EXPECT_FALSE(Deceive());
    EXPECT_FALSE(engine->deceptionPending);
}

// Each row spoils one condition of the deployment above. Hex (4, 0) is at least three from the
// enemy at (7, 4), beyond the range of 2.
TEST_F(AIMoveDeceptionFixture, WithoutARangeATargetOrTheAINoDeceptionUnitDeploys) {
    struct Case {
        const char* name;
        int range;
        bool aiOn;
        HexPair deployHex;
        bool ownNext; // an own unit next to the deploy hex
    };
    const Case cases[] = {
        {"no deception range", 0, true, {5, 4}, false},
        {"the A/I off", 2, false, {5, 4}, false},
        {"no enemy near the deploy hex", 2, true, {4, 0}, false},
        {"an own unit next to the deploy hex", 2, true, {5, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ground({c.deployHex});
        if (c.ownNext)
            Place(*engine, KitSupply0, 5, 3);
        // Ground() sets the range to 2 and switches the A/I on, so the values of the case have to
        // be written after it.
        engine->pdata.deceptionRange[0] = c.range;
        engine->aiOn[0] = c.aiOn ? 1 : 0;
        EXPECT_FALSE(Deceive());
        EXPECT_EQ(1, engine->StackCount(1, 4));
    }
}

// With the enemy now at (7, 1), the unit at (5, 4) is out of the range of 2 while (5, 1) is
// exactly two away. Both stacks are emptied first, so the deployed counter is the one deception
// unit on the map.
TEST_F(AIMoveDeceptionFixture, OnTheFirstMoveOfADayADeployedUnitFarFromTheEnemyRedeploys) {
    Ground({{5, 4}, {5, 1}});
    ListFreeAll(engine->stacks(1, 4));
    ListFreeAll(engine->stacks(7, 4));
    Place(*engine, KitInfantry1, 7, 1);
    ListAppend(engine->hexLists(5, 4), Counter(KitUnitItem(*engine, KitInfantry0)));
    engine->MakeGradient();
    engine->hour = 0;
    // The kit's own value is kept if it is already positive. The assertion below confirms that the
    // clock now reads as the first move of a day, on which the redeployment depends.
    engine->pdata.nightDelta = std::max(1, engine->pdata.nightDelta);
    ASSERT_TRUE(engine->IsNewDayMovement());
    EXPECT_TRUE(Deceive());
    EXPECT_EQ(0, ListCount(engine->hexLists(5, 4)));
    EXPECT_EQ(1, ListCount(engine->hexLists(5, 1)));
    ASSERT_NE(nullptr, path.head);
    // The path begins at y 4, the hex the unit was deployed on before.
    EXPECT_EQ(4, path.head->value.y);
}

} // namespace
