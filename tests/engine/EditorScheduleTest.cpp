// The editor's operations on the schedule: where a reinforcement and a release stand in their lists,
// the checks a reinforcement passes, the bound on scatter in the reader, a deleted reinforcement's units
// back on the map through the placement check, corps attachments, and an A/I order stepped through the
// strategies' operations.
#include "CompoundItem.h"
#include "EngineKit.h"
#include "Item.h"
#include "ScenarioFields.h"
#include "UnitItem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace engine_test;

// The helpers build records straight from the kit's units and boil a list down to a short string,
// so a test can state an expected order as text. The engine under test comes from the base
// fixture, and each test adds its own records to it.
class EditorScheduleTest : public EngineFixture {
protected:
    // A group of one counter of the unit, told apart by its probability.
    Scheduled Group(int unitId, const Date& date, int probability) const {
        // The record keeps its own copies of the counters, so this list is a scratch one and is
        // freed before the return. Tests still read and extend the counters of the returned group
        // afterwards.
        List<Counter> counters;
        Counter counter;
        counter.unit = KitUnitItem(*engine, unitId);
        counter.strength = counter.unit->strength;
        ListAppend(counters, counter);
        const Scheduled made(Reinforce(counters, 0, 0, 0, {4, 4}, {}), date, probability);
        ListFreeAll(counters);
        return made;
    }
    // Walks the list from the head and joins the probabilities with single spaces, with none in
    // front of the first. A list holding 2, 3 and 1 gives "2 3 1", and an empty list gives an
    // empty string.
    std::string Probabilities(const List<Scheduled>& list) const {
        std::string text;
        for (const ListNode<Scheduled>* node = list.head; node; node = node->next)
            text += (text.empty() ? "" : " ") + std::to_string(node->value.probability);
        return text;
    }
    // The operations are named "1", "2" and so on, in list order, matching the numbers an order
    // uses to point at them. A count of 0 leaves the strategy without operations, a case the
    // stepping test needs.
    Strategy WithOperations(const char* name, int operations) const {
        Strategy strategy(name, 0, Date(1944, 6, 7, 8));
        for (int i = 1; i <= operations; ++i)
            ListAppend(strategy.operations, Operation(std::to_string(i).c_str()));
        return strategy;
    }
};

// The tables below hold pointers to these dates, so they must outlive the tests; at namespace
// scope they do.
const Date Day7(1944, 6, 7, 8);
const Date Day8(1944, 6, 8, 8);
const Date Day6(1944, 6, 6, 20);

TEST_F(EditorScheduleTest, ReinforcementsStandByDateThenTheFirstSide) {
    // The probability serves as the label by which the group is recognised in the resulting list,
    // so it has to differ within a case.
    struct Added {
        int unit;
        const Date* date;
        int probability;
    };
    struct Case {
        const char* what;
        int firstSide;
        std::vector<Added> added;
        const char* order;
    };
    // In the first case side 0 moves first. Group 1 belongs to side 1 and is added before groups 2
    // and 3 of side 0, yet both go in front of it and keep their own order, which gives "2 3 1".
    const Case cases[] = {
        {"first side, first side, other side, whatever the order",
         0,
         {{KitInfantry1, &Day7, 1}, {KitInfantry0, &Day7, 2}, {KitArmour0, &Day7, 3}},
         "2 3 1"},
        {"the same with side 1 moving first",
         1,
         {{KitInfantry0, &Day7, 1}, {KitInfantry1, &Day7, 2}, {KitArmour1, &Day7, 3}},
         "2 3 1"},
        {"one side keeps the order it was added in",
         0,
         {{KitInfantry0, &Day7, 1}, {KitArmour0, &Day7, 2}, {KitEngineer0, &Day7, 3}},
         "1 2 3"},
        {"the other side after the first on its date",
         0,
         {{KitInfantry0, &Day7, 1}, {KitInfantry1, &Day7, 2}, {KitArmour1, &Day7, 3}},
         "1 2 3"},
        {"by date first",
         0,
         {{KitInfantry0, &Day8, 1}, {KitInfantry1, &Day7, 2}, {KitInfantry0, &Day6, 3}},
         "3 2 1"},
        {"earlier than all goes first", 1, {{KitInfantry0, &Day7, 1}, {KitInfantry1, &Day6, 2}}, "2 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The side has to be set before the inserts, because InsertScheduled chooses the place
        // when a group goes in; nothing here sorts the list afterwards.
        engine->firstSide = c.firstSide;
        // Groups left from the case before would show up in the string compared below.
        ListFreeAll(engine->scheduled);
        for (const Added& added : c.added)
            engine->InsertScheduled(engine->scheduled, Group(added.unit, *added.date, added.probability));
        EXPECT_EQ(Probabilities(engine->scheduled), c.order);
    }
}

// The A/I tells a group it goes on placing from a new one by the group's id: each group the editor
// makes is a group of its own, as each one read from a file is, and a copy of a group is that group.
TEST_F(EditorScheduleTest, EachGroupTheEditorMakesIsAGroupOfItsOwn) {
    // Five ids are gathered: a default group at each end and three from the helper. Those three
    // share unit and date, so their ids cannot come from what they hold in those fields.
    std::vector<uint64_t> ids{Reinforce().id};
    for (int i = 0; i < 3; ++i)
        ids.push_back(Group(KitInfantry0, Day7, i).id);
    ids.push_back(Reinforce().id);
    // Starting j at i + 1 compares each pair once, ten pairs for five ids. Zero is ruled out
    // separately, since a single zero id would still differ from the other four.
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], 0u) << "group " << i;
        for (size_t j = i + 1; j < ids.size(); ++j)
            EXPECT_NE(ids[i], ids[j]) << "groups " << i << " and " << j;
    }
    // From here on the id must survive copying: by construction, by assignment over a group that
    // already had an id of its own, by rescheduling to another date and probability, and by
    // insertion into the engine's list.
    const Scheduled made = Group(KitInfantry0, Day7, 50);
    Reinforce assigned;
    assigned = made;
    const Scheduled rescheduled(made, Day8, 60);
    const uint64_t copies[] = {Reinforce(made).id, assigned.id, rescheduled.id, Scheduled(made).id,
                               engine->InsertScheduled(engine->scheduled, made)->value.id};
    for (const uint64_t id : copies)
        EXPECT_EQ(id, made.id);
}

TEST_F(EditorScheduleTest, ResortPutsAModifiedDateBackInPlace) {
    engine->firstSide = 0;
    // The groups fall on 7, 8 and 9 June with probabilities 1, 2 and 3, so the list starts as "1 2
    // 3".
    for (int i = 1; i <= 3; ++i)
        engine->InsertScheduled(engine->scheduled, Group(KitInfantry0, Date(1944, 6, 6 + i, 8), i));
    // Writing the date directly leaves the list out of order until ResortScheduled runs. Group 1
    // now belongs after 9 June, hence "2 3 1".
    engine->scheduled.head->value.date = Date(1944, 6, 20, 8); // Modify leaves it where it stood
    engine->ResortScheduled();
    EXPECT_EQ(Probabilities(engine->scheduled), "2 3 1");
    // The groups must come through the resort with their counters, not just with their dates and
    // probabilities.
    EXPECT_EQ(ListCount(engine->scheduled.head->value.counters), 1);
}

// Unlike a reinforcement, which goes after those of its side and date, a release goes in front of
// its equals. The list grows as 1, then 1 2, then 3 1 2, then 4 3 1 2.
TEST_F(EditorScheduleTest, AReleaseGoesBeforeThoseOfItsDate) {
    Item* army = KitItem(*engine, KitArmy0);
    engine->InsertRelease(Release(Day7, 1, army, 0));
    engine->InsertRelease(Release(Day8, 2, army, 0));
    engine->InsertRelease(Release(Day7, 3, army, 0));
    engine->InsertRelease(Release(Day6, 4, army, 0));
    // A release without an organisation is refused with a null node and leaves the list alone, so
    // 5 is absent from the order below.
    EXPECT_EQ(engine->InsertRelease(Release(Day6, 5, nullptr, 0)), nullptr) << "no organisation";
    std::string order;
    // The digits are joined without a separator, which stays readable because each probability
    // here is a single digit.
    for (const ListNode<Release>* node = engine->releases.head; node; node = node->next)
        order += std::to_string(node->value.probability);
    EXPECT_EQ(order, "4312");
}

TEST_F(EditorScheduleTest, TheChecksOfAReinforcementAndWhatTheyLetThroughReadsBack) {
    // An empty refusal means the record passes. The two hexes follow different rules: an arrival
    // must lie on the map, so (-1, -1) is refused, while a conditional hex left at its default is
    // accepted. A conditional hex with just one coordinate at -1 is still refused.
    struct Case {
        const char* what;
        int probability;
        HexPair arrival;
        HexPair conditional;
        int scatter;
        const char* refusal;
    };
    // The kit map has columns 0 to 9 and rows 0 to 7, so KitWidth and KitHeight themselves are the
    // first values past the edge, and KitHeight - 1 is the last good row.
    const Case cases[] = {
        {"probability 100", 100, {4, 4}, {}, 0, ""},
        {"probability 0", 0, {4, 4}, {}, 0, ""},
        {"probability 101", 101, {4, 4}, {}, 0, "Reinforcement probability is invalid"},
        {"probability -1", -1, {4, 4}, {}, 0, "Reinforcement probability is invalid"},
        {"arrival off the map",
         100,
         {KitWidth, 4},
         {},
         0,
         "Reinforcement arrival hex is invalid: (10, 4) is not on the map of 10 columns and 8 rows"},
        {"arrival at -1",
         100,
         {-1, -1},
         {},
         0,
         "Reinforcement arrival hex is invalid: (-1, -1) is not on the map of 10 columns and 8 rows"},
        {"arrival past the bottom edge",
         100,
         {4, KitHeight},
         {},
         0,
         "Reinforcement arrival hex is invalid: (4, 8) is not on the map of 10 columns and 8 rows"},
        {"arrival above the top edge",
         100,
         {4, -1},
         {},
         0,
         "Reinforcement arrival hex is invalid: (4, -1) is not on the map of 10 columns and 8 rows"},
        {"arrival at the bottom edge", 100, {4, KitHeight - 1}, {}, 0, ""},
        {"conditional on the map", 100, {4, 4}, {2, 2}, 0, ""},
        {"conditional off the map",
         100,
         {4, 4},
         {2, KitHeight},
         0,
         "Hex (2, 8) is not on the map of 10 columns and 8 rows"},
        {"conditional with only x at -1",
         100,
         {4, 4},
         {-1, 5},
         0,
         "Hex (-1, 5) is not on the map of 10 columns and 8 rows"},
        {"conditional with only y at -1",
         100,
         {4, 4},
         {5, -1},
         0,
         "Hex (5, -1) is not on the map of 10 columns and 8 rows"},
        {"scatter at the bound", 100, {4, 4}, {}, Reinforce::MaxScatter, ""},
        {"scatter past the bound",
         100,
         {4, 4},
         {},
         Reinforce::MaxScatter + 1,
         "Scatter must lie between 0 and 10"},
        {"negative scatter", 100, {4, 4}, {}, -1, "Scatter must lie between 0 and 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The helper fills in an arrival of (4, 4) and its own scatter and conditional hex, so the
        // values of the case are written over them before the check.
        Scheduled record = Group(KitInfantry0, Day7, c.probability);
        record.arrival = c.arrival;
        record.conditional = c.conditional;
        record.scatter = c.scatter;
        EXPECT_STREQ(CheckScheduled(*engine, record).c_str(), c.refusal);
        // A refused record goes no further; the rest of the loop shows that whatever the check
        // lets through can be written and read again.
        if (c.refusal[0] != '\0')
            continue;
        // With the list emptied first, the record under test is the head both in the engine and in
        // the scenario read back.
        ListFreeAll(engine->scheduled);
        ListAppend(engine->scheduled, record);
        Control reread;
        ASSERT_TRUE(ReadScenario(reread, WriteScenario(*engine)));
        // An ASSERT, because the lines below go through the head and a null one would crash the
        // run instead of failing the test.
        ASSERT_TRUE(reread.scheduled.head);
        EXPECT_EQ(reread.scheduled.head->value.probability, c.probability);
        EXPECT_EQ(reread.scheduled.head->value.scatter, c.scatter);
        EXPECT_EQ(reread.scheduled.head->value.arrival.y, c.arrival.y);
        EXPECT_EQ(reread.scheduled.head->value.conditional.x, c.conditional.x);
        EXPECT_EQ(reread.scheduled.head->value.conditional.y, c.conditional.y);
    }
}

// The scatter is changed in the written text itself, so the reader's own bound is tested apart
// from the editor's check.
TEST_F(EditorScheduleTest, TheReaderRefusesAScatterPastTheBound) {
    Scheduled record = Group(KitInfantry0, Day7, 100);
    record.scatter = Reinforce::MaxScatter;
    ListAppend(engine->scheduled, record);
    std::string text = WriteScenario(*engine);
    Control reread;
    // The untouched text must read first; otherwise the refusals below could have some other cause
    // than the scatter.
    ASSERT_TRUE(ReadScenario(reread, text));
    // The third number is the scatter at its bound of 10, the first is the probability and the
    // last two are the arrival hex.
    const std::string written = "100 0 10 0 4 4";
    const size_t at = text.find(written);
    ASSERT_NE(at, std::string::npos) << text;
    // The replacement is exactly as long as the text it replaces, so the position and length still
    // fit when the same stretch is replaced again with -1 below.
    text.replace(at, written.size(), "100 0 11 0 4 4");
    // It starts at 0 so that a value above 0 after the refusal can only have been set by the
    // reader.
    int failedLine = 0;
    Control refused;
    EXPECT_FALSE(ReadScenario(refused, text, &failedLine));
    EXPECT_GT(failedLine, 0);
    text.replace(at, written.size(), "100 0 -1 0 4 4");
    EXPECT_FALSE(ReadScenario(refused, text));
}

TEST_F(EditorScheduleTest, ADeletedReinforcementsUnitsReturnThroughThePlacementCheck) {
    // The kit's units have to stand on the map first: the cases count on (3, 2) being held by the
    // group's own side and (6, 4) by the other.
    PlaceKitForces(*engine);
    Scheduled group = Group(KitInfantry0, Day7, 100);
    Counter armour;
    armour.unit = KitUnitItem(*engine, KitArmour0);
    armour.strength = armour.unit->strength;
    // The group now has two counters, which is the 2 the stack count must grow by when it is let
    // through.
    ListAppend(group.counters, armour);
    struct Case {
        const char* what;
        HexPair arrival;
        const char* refusal;
    };
    const Case cases[] = {
        {"an empty hex", {4, 4}, ""},
        {"a hex of its side", {3, 2}, ""},
        {"a hex of the other side", {6, 4}, "Cannot mix units from different sides in same hex"},
        {"off the map",
         {KitWidth, 2},
         "Reinforcement arrival hex is invalid: (10, 2) is not on the map of 10 columns and 8 rows"},
        {"far off the map",
         {-5, 100},
         "Reinforcement arrival hex is invalid: (-5, 100) is not on the map of 10 columns and 8 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group.arrival = c.arrival;
        // The stacks are looked up for hexes on the map alone; for the others the refusal text is
        // all there is to compare.
        const bool onMap = engine->OnMap(c.arrival.x, c.arrival.y);
        const int before = onMap ? ListCount(engine->stacks(c.arrival.x, c.arrival.y)) : 0;
        EXPECT_STREQ(engine->ReturnGroup(group).c_str(), c.refusal);
        if (onMap) {
            // Either both counters arrive or neither does. The group itself keeps its counters
            // after a return, which is why the same one can be used for each case.
            EXPECT_EQ(ListCount(engine->stacks(c.arrival.x, c.arrival.y)),
                      before + (c.refusal[0] == '\0' ? 2 : 0));
        }
    }
    // All or none: a group that over-stacks an inner hex leaves it as it was.
    Scheduled crowd = Group(KitInfantry0, Day7, 100);
    // The division gives how many counters fit, and 2 more go past the limit whatever the
    // rounding. With a limit of 10 and 3 points each, 3 fit, so 5 counters make 15 points.
    const int room = engine->pdata.maxStacking / Count::StackingPoints(crowd.counters.head->value) + 2;
    // Counting starts at 1 because the helper has already put one counter in the group.
    for (int i = 1; i < room; ++i)
        ListAppend(crowd.counters, crowd.counters.head->value);
    crowd.arrival = {5, 3};
    EXPECT_STREQ(engine->ReturnGroup(crowd).c_str(), "Placement exceeds maximum stack limitation");
    EXPECT_EQ(engine->stacks(5, 3).head, nullptr);
    crowd.arrival = {0, 3}; // a map-edge hex takes them all
    EXPECT_STREQ(engine->ReturnGroup(crowd).c_str(), "");
    // The refused attempt before took nothing out of the group, so the full number arrives here.
    EXPECT_EQ(ListCount(engine->stacks(0, 3)), room);
}

TEST_F(EditorScheduleTest, AnAttachmentReplacesTheOldOneTheDefaultRecordsNothingALoopIsRefused) {
    Item* division0 = KitItem(*engine, KitDivision0);
    Item* division1 = KitItem(*engine, KitDivision1);
    auto* army0 = static_cast<CompoundItem*>(KitItem(*engine, KitArmy0));
    auto* army1 = static_cast<CompoundItem*>(KitItem(*engine, KitArmy1));
    // The cast is unchecked, so it may be given formations only; both divisions used here are
    // such.
    auto asFormation = [](Item* item) { return static_cast<CompoundItem*>(item); };
    // Both are filled in by AttachOrganisation: replaced tells whether an earlier record was
    // removed, and reason is read after a refusal.
    bool replaced = false;
    CharString reason;

    // The first attachment has no record to replace, and the parent changes at once, not at some
    // later step.
    EXPECT_EQ(engine->AttachOrganisation(division0, army1, replaced, reason), Units::Attachment::Attached);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(division0->parent, army1);

    // Attached elsewhere: the old record goes, one record per organisation remains.
    EXPECT_EQ(engine->AttachOrganisation(division0, asFormation(division1), replaced, reason),
              Units::Attachment::Attached);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(ListCount(engine->reassignments), 1);
    EXPECT_EQ(division0->parent, division1);
    // The surviving record names army 0, the formation the division started under, and not army 1
    // from the attachment just replaced. Going back to army 0 below then counts as the default.
    EXPECT_EQ(engine->reassignments.head->value.oldParent, army0);

    // Again to the same formation: the default, nothing changes.
    EXPECT_EQ(engine->AttachOrganisation(division0, asFormation(division1), replaced, reason),
              Units::Attachment::Default);
    // The call before left this true, so a call that changes nothing must still write it.
    EXPECT_FALSE(replaced);
    EXPECT_EQ(ListCount(engine->reassignments), 1);

    // Back to its own first formation: the record goes, and that is the default.
    EXPECT_EQ(engine->AttachOrganisation(division0, army0, replaced, reason), Units::Attachment::Default);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(engine->reassignments.head, nullptr);
    EXPECT_EQ(division0->parent, army0);

    // Division 1 into division 0, then division 0 into division 1, which now lies inside it: refused,
    // nothing recorded, the tree as it was.
    ASSERT_EQ(engine->AttachOrganisation(division1, asFormation(division0), replaced, reason),
              Units::Attachment::Attached);
    EXPECT_EQ(engine->AttachOrganisation(division0, asFormation(division1), replaced, reason),
              Units::Attachment::Refused);
    EXPECT_STREQ(reason.c_str(),
                 "Cannot attach 1st Infantry Division to 352nd Infantry Division: 352nd Infantry Division "
                 "lies inside it");
    // This one record is division 1's. Division 0 has none left since its return to army 0, and
    // the refused call added none.
    EXPECT_EQ(ListCount(engine->reassignments), 1);
    EXPECT_EQ(division0->parent, army0);
    EXPECT_EQ(division1->parent, division0);
}

// An order names its strategy and operation by numbers counted from 1, with -1 in both for none.
// Strategy 2 has no operations and is stepped over, so the walk goes from (1, 2) to (3, 1), then
// to none, and then starts again.
TEST_F(EditorScheduleTest, StrategySteppingRunsThroughTheOperationsThenToNone) {
    ListAppend(engine->strategies, WithOperations("One", 2));
    ListAppend(engine->strategies, WithOperations("Two", 0));
    ListAppend(engine->strategies, WithOperations("Three", 1));
    // The order starts out bound to no strategy, so its first step lands on the first operation of
    // the first strategy.
    PreOrder order(KitItem(*engine, KitDivision0), 4, 4, 1, 0);
    std::vector<std::pair<int, int>> steps;
    for (int i = 0; i < 5; ++i) {
        engine->StepStrategy(order);
        steps.emplace_back(order.strategy, order.operation);
    }
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {3, 1}, {-1, -1}, {1, 1}}));

    struct Case {
        int strategy, operation, afterStrategy, afterOperation;
    };
    const Case cases[] = {
        {1, 5, 1, 1},   // an operation its strategy does not have starts again
        {2, 1, 1, 1},   // an operation of a strategy that has none is no binding either
        {9, 1, -1, -1}, // a strategy past the last
        {-1, 4, 1, 1},  // no strategy
        {3, 0, 1, 1},   // operation 0 names nothing
    };
    for (const Case& c : cases) {
        // The numbers are set by hand because stepping does not lead to such bindings; they stand
        // for orders whose strategies or operations do not match the list.
        order.strategy = c.strategy;
        order.operation = c.operation;
        engine->StepStrategy(order);
        EXPECT_EQ(std::make_pair(order.strategy, order.operation),
                  std::make_pair(c.afterStrategy, c.afterOperation))
            << c.strategy << "." << c.operation;
    }
    // The order holds numbers, not pointers, so it can outlive the strategies. Its old binding of
    // (1, 1) then names nothing, and the step has to end at none instead of looking for a first
    // operation.
    ListFreeAll(engine->strategies);
    order.strategy = 1;
    order.operation = 1;
    engine->StepStrategy(order);
    EXPECT_EQ(std::make_pair(order.strategy, order.operation), std::make_pair(-1, -1)) << "no strategies";
}

TEST_F(EditorScheduleTest, APairHoldsOnlyWhileBothRecordsStand) {
    ListAppend(engine->strategies, WithOperations("One", 2));
    Strategy* strategy = &engine->strategies.head->value;
    // ListNodeAt counts from 1, so this is the later of the two operations. The pointer leads into
    // the list node and is good only as long as that node stands.
    Operation* second = &ListNodeAt(strategy->operations, 2)->value;
    // Neither strategy nor operation is a valid pair, while a strategy without an operation,
    // below, is not.
    EXPECT_TRUE(engine->HoldsStrategyPair(nullptr, nullptr));
    EXPECT_TRUE(engine->HoldsStrategyPair(strategy, second));
    EXPECT_FALSE(engine->HoldsStrategyPair(strategy, nullptr));
    // Its operation is a real one but belongs to another strategy, so it is not enough that each
    // half of the pair exists.
    Strategy other = WithOperations("Other", 1);
    EXPECT_FALSE(engine->HoldsStrategyPair(strategy, &other.operations.head->value));
    // From here on the pointer to the second operation leads to a removed node. HoldsStrategyPair
    // may compare the address with those still in the list, but must not look through it.
    ListRemove(strategy->operations, ListNodeAt(strategy->operations, 2));
    EXPECT_FALSE(engine->HoldsStrategyPair(strategy, second)) << "compared, never read";
}

TEST_F(EditorScheduleTest, EveryScheduledFieldGoesThroughTheTable) {
    Item* army = KitItem(*engine, KitArmy0);
    // The lower bound of a release depends on its flags: a triggered one may have probability 0,
    // any other needs at least 1. The two refusal texts below differ in the same way.
    EXPECT_STREQ(CheckRelease(Release(Day7, 100, army, 0)).c_str(), "");
    EXPECT_STREQ(CheckRelease(Release(Day7, 0, army, ReleaseTriggered)).c_str(), "");
    EXPECT_STREQ(CheckRelease(Release(Day7, -5, army, ReleaseTriggered)).c_str(),
                 "Probability must lie between 0 and 100");
    EXPECT_STREQ(CheckRelease(Release(Day7, 101, army, 0)).c_str(), "Probability must lie between 1 and 100");
    EXPECT_STREQ(CheckRelease(Release(Day7, 50, nullptr, 0)).c_str(), "No organization has been selected");
    EXPECT_STREQ(CheckWithdrawal(Withdraw(Day7, 101, army)).c_str(),
                 "Probability must lie between 0 and 100");
    // A withdrawal may have probability 0 without any flag.
    EXPECT_STREQ(CheckWithdrawal(Withdraw(Day7, 0, army)).c_str(), "");
    // The bounds on the change are inclusive: -1000000 passes here, and 1000001 is refused below
    // as the first value past the top.
    EXPECT_STREQ(CheckSupplyVariation(SupplyVariation(Day7, 50, 0, 1, -1000000)).c_str(), "");
    EXPECT_STREQ(CheckSupplyVariation(SupplyVariation(Day7, 50, 0, 2, 5)).c_str(),
                 "Side must lie between 0 and 1");
    EXPECT_STREQ(CheckSupplyVariation(SupplyVariation(Day7, 50, 0, 0, 1000001)).c_str(),
                 "Supply must lie between -1000000 and 1000000");
    // Setting the hex is enough to pass, so the turn, direction and command a new record starts
    // with are all acceptable.
    AIBridgeCommand bridge;
    bridge.x = 3;
    bridge.y = 3;
    EXPECT_STREQ(CheckBridgeCommand(*engine, bridge).c_str(), "");
    bridge.turn = 0;
    EXPECT_STREQ(CheckBridgeCommand(*engine, bridge).c_str(), "Turn must lie between 1 and 1000000");
    // Each fault is put right before the next one is made, so every refusal has a single cause.
    bridge.turn = 2;
    bridge.x = KitWidth;
    EXPECT_STREQ(CheckBridgeCommand(*engine, bridge).c_str(),
                 "Hex (10, 3) is not on the map of 10 columns and 8 rows");
    bridge.x = 3;
    // Two hexsides in one set are refused, since a command names the one side of the hex where the
    // bridge lies.
    bridge.directions = DirectionSet::Up | DirectionSet::Down;
    EXPECT_STREQ(CheckBridgeCommand(*engine, bridge).c_str(), "The direction must be one hexside");
    bridge.directions = DirectionSet::Down;
    bridge.command = 3;
    EXPECT_STREQ(CheckBridgeCommand(*engine, bridge).c_str(), "Command must lie between 0 and 2");

    // What passes reads back as it was.
    bridge.command = BridgeDamage;
    ListAppend(engine->aiBridgeCommands, bridge);
    // Probability 0 is written together with the triggered flag that permits it, and a second flag
    // is added so that the whole set of flags is seen to survive.
    ListAppend(engine->releases, Release(Day7, 0, army, ReleaseTriggered | ReleaseFixes));
    ListAppend(engine->withdrawals, Withdraw(Day8, 0, army));
    // The negative change checks that the sign comes through the file as well.
    ListAppend(engine->supplyVariations,
               SupplyVariation(Date(1944, 6, 8, 0), 100, SupplyRailCapacity, 1, -7));
    Control reread;
    ASSERT_TRUE(ReadScenario(reread, WriteScenario(*engine)));
    // All four heads are checked before use, as each of them is read through below.
    ASSERT_TRUE(reread.aiBridgeCommands.head && reread.releases.head && reread.withdrawals.head &&
                reread.supplyVariations.head);
    EXPECT_EQ(reread.aiBridgeCommands.head->value.command, BridgeDamage);
    EXPECT_EQ(reread.aiBridgeCommands.head->value.directions.Value(), DirectionSet::Down);
    EXPECT_EQ(reread.releases.head->value.probability, 0);
    EXPECT_EQ(reread.releases.head->value.flags, ReleaseTriggered | ReleaseFixes);
    EXPECT_EQ(reread.withdrawals.head->value.probability, 0);
    EXPECT_EQ(reread.supplyVariations.head->value.change, -7);
}

} // namespace
