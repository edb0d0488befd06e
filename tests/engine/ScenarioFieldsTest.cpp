// The editor's field checks against the scenario reader: a value at a field's bounds either writes and
// reads back as it was, or the check refuses it before it reaches the engine.
#include "ScenarioFields.h"

#include "EngineKit.h"
#include "Item.h"
#include "ScenarioHeader.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace engine_test;

struct Row {
    const char* what;
    bool accepted;
    // Checks the value as a dialog would and, when it passes, puts it into the engine; the refusal.
    std::function<CharString(Control&)> enter;
    // The value read back from the written file is the one entered.
    std::function<bool(const Control&)> kept;
};

Row HeaderRow(const char* what, bool accepted, std::function<void(ScenarioHeader&)> set,
              std::function<bool(const Control&)> kept) {
    return {what, accepted,
            [set](Control& e) {
                ScenarioHeader header;
                header.Load(e);
                set(header);
                CharString refusal = header.Check();
                if (refusal.Length() == 0)
                    header.Apply(e);
                return refusal;
            },
            kept};
}

Row VisibilityRow(int value, bool accepted) {
    return HeaderRow(
        "visibility", accepted,
        [value](ScenarioHeader& h) { h.visibility = h.visibilityMin = h.visibilityMax = value; },
        [value](const Control& e) { return e.visibility == value && e.visibilityMax == value; });
}

Row SupplyLevelRow(int value, bool accepted) {
    return HeaderRow(
        "supply level", accepted, [value](ScenarioHeader& h) { h.supplyLevel[1] = value; },
        [value](const Control& e) { return e.supplyLevel[1] == value; });
}

Row SupplySourceRow(int value, bool accepted) {
    return {"supply source", accepted,
            [value](Control& e) {
                CharString refusal = field::Supply.Check(value);
                if (refusal.Length() == 0)
                    e.SetSupplySource(4, 4, 0, value);
                return refusal;
            },
            [value](const Control& e) { return e.supplySources(4, 4).value == value; }};
}

Row OrderRow(const char* what, bool accepted, int turn, int endTurn, int x, int y, bool direct) {
    return {what, accepted,
            [=](Control& e) {
                PreOrder order(KitItem(e, KitDivision0), x, y, turn, endTurn);
                order.direct = direct;
                CharString refusal = CheckPreOrder(e, order);
                if (refusal.Length() == 0)
                    e.AddPreOrder(order);
                return refusal;
            },
            [=](const Control& e) {
                const ListNode<PreOrder>* node = e.preOrders.head;
                return node && !node->next && node->value.startTurn == turn &&
                       node->value.endTurn == endTurn && node->value.x == x && node->value.y == y &&
                       node->value.direct == direct;
            }};
}

Row BridgeCommandRow(int x, int y, bool accepted) {
    return {"A/I bridge command", accepted,
            [=](Control& e) {
                CharString refusal = CheckHex(e, x, y, false);
                if (refusal.Length() == 0) {
                    AIBridgeCommand command;
                    command.x = x;
                    command.y = y;
                    ListAppend(e.aiBridgeCommands, command);
                }
                return refusal;
            },
            [=](const Control& e) {
                return e.aiBridgeCommands.head && e.aiBridgeCommands.head->value.x == x &&
                       e.aiBridgeCommands.head->value.y == y;
            }};
}

Row ReleaseRow(int probability, bool accepted) {
    return {"release probability", accepted,
            [=](Control& e) {
                CharString refusal = field::ReleaseProbability.Check(probability);
                if (refusal.Length() == 0)
                    ListAppend(e.releases,
                               Release(Date(1944, 6, 7, 8), probability, KitItem(e, KitArmy1), 0));
                return refusal;
            },
            [=](const Control& e) {
                return e.releases.head && e.releases.head->value.probability == probability &&
                       e.releases.head->value.flags == 0;
            }};
}

Row AIFileRow(const char* name, bool accepted) {
    return HeaderRow(
        "A/I file", accepted, [name](ScenarioHeader& h) { h.aiFile = name; },
        [name](const Control& e) { return e.aiFile == name; });
}

class ScenarioFieldsTest : public EngineFixture {};

TEST_F(ScenarioFieldsTest, WhatTheChecksAcceptReadsBackAsEntered) {
    const Row rows[] = {
        VisibilityRow(0, true),
        VisibilityRow(99, true),
        VisibilityRow(100, false),
        VisibilityRow(150, false),
        SupplyLevelRow(1000000, true),
        SupplyLevelRow(-1000000, true),
        SupplyLevelRow(1000001, false),
        SupplyLevelRow(2000000, false),
        SupplySourceRow(1000000, true),
        SupplySourceRow(-1000000, true),
        SupplySourceRow(-1000001, false),
        OrderRow("order turn 1", true, 1, 0, 4, 3, false),
        OrderRow("direct order turn 1", true, 1, 0, 4, 3, true),
        OrderRow("direct order turn 0", false, 0, 0, 4, 3, true),
        OrderRow("order turn 0", false, 0, 0, 4, 3, false),
        OrderRow("order turn -3", false, -3, 0, 4, 3, false),
        OrderRow("end before the turn", false, 4, 3, 4, 3, false),
        OrderRow("end at the turn", true, 4, 4, 4, 3, false),
        OrderRow("turn a million", true, 1000000, 0, 4, 3, false),
        OrderRow("turn past a million", false, 1000001, 0, 4, 3, false),
        OrderRow("hold order", true, 2, 0, -1, -1, true),
        OrderRow("hold order not direct", false, 2, 0, -1, -1, false),
        OrderRow("destination off the map", false, 2, 0, 10, 3, false),
        OrderRow("destination half none", false, 2, 0, -1, 3, false),
        OrderRow("direct, only x none", false, 2, 0, -1, 5, true),
        OrderRow("direct, only y none", false, 2, 0, 5, -1, true),
        BridgeCommandRow(9, 7, true),
        BridgeCommandRow(10, 3, false),
        BridgeCommandRow(3, -1, false),
        ReleaseRow(1, true),
        ReleaseRow(100, true),
        ReleaseRow(0, false),
        ReleaseRow(-5, false),
        ReleaseRow(101, false),
        AIFileRow("main.ai", true),
        AIFileRow("missing.ai", false),
        AIFileRow("..\\main.ai", false),
        AIFileRow("", false),
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Control edited;
        BuildKit(edited);
        const CharString refusal = row.enter(edited);
        EXPECT_EQ(refusal.Length() == 0, row.accepted) << refusal.c_str();
        if (refusal.Length() > 0)
            continue;
        Control reread;
        int failedLine = 0;
        ASSERT_TRUE(ReadScenario(reread, WriteScenario(edited), &failedLine)) << "line " << failedLine;
        EXPECT_TRUE(row.kept(reread));
    }
}

} // namespace
