// The editor's field checks against the scenario reader: a value at a field's bounds either writes and
// reads back as it was, or the check refuses it before it reaches the engine.
#include "ScenarioFields.h"

#include "EngineKit.h"
#include "Item.h"
#include "ScenarioHeader.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace engine_test;

// Puts values into a battle through the editor's checks, then compares what a written and reread
// scenario holds with what was entered. A row pairs a step that checks a value and stores it when
// the refusal comes back empty with a test of the reread engine. The functions that follow build
// such rows, and the first test takes them through a fresh battle, the check, the write and a read
// into a second engine. The second test needs no battle: it holds the field ranges against limits
// stated beside them and reads numbers at and just past those limits.
struct Row {
    const char* what;
    // The verdict expected of the check: true asks for an empty refusal. A row refused as expected
    // ends there, so its kept is not called.
    bool accepted;
    // Checks the value as a dialog would and, when it passes, puts it into the engine; the refusal.
    std::function<CharString(Control&)> enter;
    // The value read back from the written file is the one entered.
    std::function<bool(const Control&)> kept;
};

// The value goes into a loaded header, not into the engine, so Check judges it together with the
// header fields the battle already has.
Row HeaderRow(const char* what, bool accepted, std::function<void(ScenarioHeader&)> set,
              std::function<bool(const Control&)> kept) {
    return {what, accepted,
            [set](Control& e) {
                ScenarioHeader header;
                // Loading first gives the fields the row leaves alone the battle's own values;
                // from a bare header, a refusal could be due to one of those instead.
                header.Load(e);
                set(header);
                CharString refusal = header.Check();
                // An empty refusal is the sign of a pass. A refused header is not applied, so the
                // engine keeps what it had.
                if (refusal.Length() == 0)
                    header.Apply(e);
                return refusal;
            },
            kept};
}

// The three visibilities move together, so no order between minimum, current and maximum can
// decide the verdict: 99 passes and 100 fails on the range alone.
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

// Supply sources are no part of the header, so the range is asked directly and the value put on
// hex (4,4), where kept looks for it again.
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
                // The constructor takes the hex before the turns, the reverse of this function's
                // own parameters. All four are ints, so a swap would still compile.
                PreOrder order(KitItem(e, KitDivision0), x, y, turn, endTurn);
                // Must be set before the check, whose answer depends on it: turn 2 to (-1,-1)
                // passes as a direct order and is refused otherwise.
                order.direct = direct;
                CharString refusal = CheckPreOrder(e, order);
                if (refusal.Length() == 0)
                    e.AddPreOrder(order);
                return refusal;
            },
            [=](const Control& e) {
                const ListNode<PreOrder>* node = e.preOrders.head;
                // The list must hold this one order and no other, so an order written twice fails
                // the row just as a lost one does.
                return node && !node->next && node->value.startTurn == turn &&
                       node->value.endTurn == endTurn && node->value.x == x && node->value.y == y &&
                       node->value.direct == direct;
            }};
}

Row BridgeCommandRow(int x, int y, bool accepted) {
    return {"A/I bridge command", accepted,
            [=](Control& e) {
                // The hex is the one thing checked here; the command's other fields keep their
                // defaults. (9,7) passes, while a column of 10 or a row of -1 is refused.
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

// The date, item and flags are fixed, so the probability decides the verdict. Kept also wants the
// flags back as 0, which shows that a probability of 1 or 100 does not spill into them.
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

// The check looks at more than the form of the name: main.ai passes, missing.ai does not, and
// neither does main.ai with a path before it.
Row AIFileRow(const char* name, bool accepted) {
    return HeaderRow(
        "A/I file", accepted, [name](ScenarioHeader& h) { h.aiFile = name; },
        [name](const Control& e) { return e.aiFile == name; });
}

class ScenarioFieldsTest : public EngineFixture {};

// Rows stand on both sides of a bound where there is one, such as 1000000 and 1000001. An end turn
// of 0 passes with a start of 1, so 0 is not compared as a turn before the start, while 4 to 3 is
// refused and 4 to 4 passes.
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
        HeaderRow(
            "maximum visibility past the range", false, [](ScenarioHeader& h) { h.visibilityMax = 100; },
            [](const Control&) { return false; }),
        {"header taken from the engine and put back unchanged", true,
         [](Control& e) {
             // Current, minimum and maximum, in that order. Three different values make an
             // exchange of two of them show in kept.
             e.SetVisibility(5, 2, 7);
             e.aiFile = "main.ai";
             ScenarioHeader header;
             // No field is set between Load and Check: a refusal here would mean a header cannot
             // be confirmed without a change.
             header.Load(e);
             CharString refusal = header.Check();
             if (refusal.Length() == 0)
                 header.Apply(e);
             return refusal;
         },
         [](const Control& e) { return e.visibilityMin == 2 && e.visibility == 5 && e.visibilityMax == 7; }},
        AIFileRow("main.ai", true),
        AIFileRow("missing.ai", false),
        AIFileRow("..\\main.ai", false),
        AIFileRow("", false),
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new battle for each row, so that an order or release entered by one row is not in the
        // list the next row looks at.
        Control edited;
        BuildKit(edited);
        const CharString refusal = row.enter(edited);
        EXPECT_EQ(refusal.Length() == 0, row.accepted) << refusal.c_str();
        // A refused value was not put into the engine, so there is nothing to read back.
        if (refusal.Length() > 0)
            continue;
        // A second engine, so kept sees what came through the file and not what enter left behind.
        Control reread;
        int failedLine = 0;
        // Ends the whole test, unlike the expectations around it, because kept has no meaning on
        // an engine that was read halfway.
        ASSERT_TRUE(ReadScenario(reread, WriteScenario(edited), &failedLine)) << "line " << failedLine;
        EXPECT_TRUE(row.kept(reread));
    }
}

// Each range of the table against the rule that defines its field: a narrower range refuses what a
// scenario may hold (and then a Modify with nothing changed), a wider one lets through what the reader
// refuses.
TEST(ScenarioFieldRanges, EachFieldTakesWhatItsRuleAllows) {
    // The limits are written out again beside the table's range, so a change to the range alone
    // fails. INT_MIN and INT_MAX stand for no limit on that side.
    struct Rule {
        const char* rule;
        FieldRange range;
        int min;
        int max;
    };
    const Rule rules[] = {
        {"a protection radius has a sign and is never refused", field::Protection, INT_MIN, INT_MAX},
        {"a negative special-weapon limit is withheld, not refused", field::Limit, INT_MIN, INT_MAX},
        {"victory levels and objective points are any whole number", field::Points, INT_MIN, INT_MAX},
        {"a side is 0 or 1", field::FirstSide, 0, 1},
        {"a hex's owner is -1 for none, 0 or 1", field::HexOwner, -1, 1},
        {"the visibility trend is -1, 0 or +1", field::VisibilityTrend, -1, 1},
        {"ground conditions run from Normal to Frozen", field::GroundCondition, ConditionNormal,
         ConditionFrozen},
        {"a month is 1 to 12", field::Month, 1, 12},
        {"the day list offers 31 days for every month", field::Day, 1, 31},
        {"an hour is 0 to 23", field::Hour, 0, 23},
        {"a reinforcement's probability outside 0..100 is refused", field::Probability, 0, 100},
        {"a bridge order is Build, Unbuild or Damage", field::BridgeCommand, 0, 2},
        {"the reader refuses a larger scatter", field::Scatter, 0, Reinforce::MaxScatter},
        {"the reader refuses a visibility beyond its range", field::Visibility, 0, Units::MaxVisibility},
    };
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.rule);
        EXPECT_EQ(r.range.min, r.min);
        EXPECT_EQ(r.range.max, r.max);
        int value = 0;
        // The bounds are also read as text, as a dialog's input would be, so the parsing has to
        // manage INT_MIN and INT_MAX themselves. The number read is not looked at, just the
        // refusal.
        EXPECT_EQ(r.range.Read(std::to_string(r.min), value).Length(), 0);
        EXPECT_EQ(r.range.Read(std::to_string(r.max), value).Length(), 0);
        // One below the minimum must be refused, for example 0 for a month. A range that starts at
        // INT_MIN has no smaller int to try.
        if (r.min > INT_MIN) {
            EXPECT_GT(r.range.Read(std::to_string(r.min - 1LL), value).Length(), 0);
        }
        if (r.max < INT_MAX) {
            EXPECT_GT(r.range.Read(std::to_string(r.max + 1LL), value).Length(), 0);
        }
    }
}

} // namespace
