/*
 * Checks the order-of-battle text format and the item tree that is built from it. Most cases read
 * a literal text, look items up by id and compare what the writer gives back, since reading and
 * writing must agree on one form. Damaged text is also read through a line-counting buffer to see
 * where the failure is reported, and a refused read must leave the tree as it was. The later cases
 * change a loaded tree by reassigning, adding and deleting, and compare the id index with a walk
 * of the tree after each change. The tree owns its items, while search results merely point at
 * them.
 */
#include "CompoundItem.h"
#include "ItemTables.h"
#include "ObFixture.h"
#include "OrgReassign.h"
#include "UnitItem.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using units_test::FailingLine;
using units_test::ReadOB;
using units_test::SampleOB;
using units_test::WriteOB;

class ObTest : public units_test::UnitsFixture {};

// Turns a result list into ids in list order, so that one comparison covers both the content and
// the order.
std::vector<int> Ids(const List<Item*>& items) {
    std::vector<int> ids;
    for (const ListNode<Item*>* node = items.head; node; node = node->next)
        ids.push_back(node->value->id);
    return ids;
}

// The part of a unit line after its id, with a leading blank but no line end, so callers can add a
// second name or cut the text there. It has no comma, so the second name reads as <Blank>.
const char* const UnitValues = " INF FT 10 3 0 1 0 2 1 0 0 1 0 3 0 4 0 Unit";

TEST_F(ObTest, SampleReadsAndWritesBackByteForByte) {
    OB ob;
    ASSERT_TRUE(ReadOB(ob, SampleOB));
    EXPECT_EQ(WriteOB(ob), SampleOB);
    EXPECT_EQ(ob.version, 2);
    // One more than the highest id, here 11. It bounds the ids and does not count items: further
    // down it becomes 16 while ids 12 and 13 are unused.
    EXPECT_EQ(ob.idCount, 12);
    EXPECT_EQ(ListCount(ob.items), 2);
}

TEST_F(ObTest, ReadBuildsTheTree) {
    OB ob;
    ASSERT_TRUE(ReadOB(ob, SampleOB));
    // The cast is right because id 5 is a formation in the sample; FindItem itself returns the
    // common base.
    const auto* regiment = static_cast<const CompoundItem*>(ob.FindItem(5));
    ASSERT_NE(regiment, nullptr);
    EXPECT_FALSE(regiment->IsUnit());
    EXPECT_FALSE(regiment->IsUpperCase());
    EXPECT_EQ(regiment->FormationValue(), 7);
    // The lower-case r has the same echelon as R; the case is kept apart from it.
    EXPECT_EQ(regiment->echelon, EchelonR);
    EXPECT_EQ(ListCount(regiment->children), 2);
    const UnitItem* tanks = ob.FindUnit(6);
    ASSERT_NE(tanks, nullptr);
    EXPECT_EQ(tanks->parent, regiment);
    EXPECT_EQ(tanks->name, "I/6");
    EXPECT_EQ(tanks->second, "PzIII");
    EXPECT_EQ(tanks->type, TypeARM);
    EXPECT_EQ(tanks->mobility, MobilityTRK);
    EXPECT_EQ(tanks->strength, 20);
    EXPECT_EQ(tanks->speed, 10);
    // The last number on the unit's line, directly before the name.
    EXPECT_EQ(ob.FindUnit(9)->flags, 1u);
    EXPECT_EQ(ob.FindItem(8)->nation, NationFromKeyword("Italian"));
    // Unit 9 has no nation keyword of its own and takes the nation of the group around it, which
    // differs from the division's.
    EXPECT_EQ(ob.FindItem(9)->nation, NationFromKeyword("Italian"));
    EXPECT_EQ(ob.FindItem(11)->nation, NationFromKeyword("Russian"));
    EXPECT_EQ(ob.FindItem(99), nullptr);
    // Id 5 exists but is a formation, so FindUnit gives null just as FindItem does for an unknown
    // id.
    EXPECT_EQ(ob.FindUnit(5), nullptr);
}

TEST_F(ObTest, EchelonNesting) {
    struct Case {
        const char* parent;
        const char* child;
        bool accepted;
    };
    // By the echelon numbers in the factory case below, a child may not have a lower number than
    // its parent: R (5) refuses D (3), while D takes another D. KG, CC and TF parents are the
    // exception and hold higher formations too, as with TF (11) holding AG (0). Upper or lower
    // case makes no difference.
    const Case cases[] = {
        {"R", "D", false},  {"R", "D.", false}, {"P", "C.", false}, {"D", "D", true},
        {"D", "B.", true},  {"KG", "D", true},  {"CC", "A", true},  {"TF", "AG", true},
        {"tf", "A.", true}, {"AG", "TF", true}, {"c", "KG", true},  {"b", "G", false},
    };
    for (const Case& c : cases) {
        std::string child = c.child;
        // A trailing period marks a unit, which needs its values on the same line; a formation
        // needs a Begin and End block instead.
        child += child.back() == '.' ? std::string(" 2") + UnitValues + "\n"
                                     : std::string(" 2 0 F\n  Begin\n  End\n");
        const std::string text =
            std::string("2\nGerman ") + c.parent + " 1 0 P\n Begin\n " + child + " End\n";
        OB ob;
        EXPECT_EQ(ReadOB(ob, text), c.accepted) << c.parent << " holding " << c.child;
    }
}

TEST_F(ObTest, ItemFactoryKnowsEveryTokenExactly) {
    struct Case {
        const char* token;
        int echelon;
        bool unit;
        bool upperCase;
    };
    const Case cases[] = {
        {"AG.", 0, true, true},  {"AG", 0, false, true},  {"A.", 1, true, true},    {"A", 1, false, true},
        {"a", 1, false, false},  {"K.", 2, true, true},   {"K", 2, false, true},    {"k", 2, false, false},
        {"D.", 3, true, true},   {"D", 3, false, true},   {"d", 3, false, false},   {"G.", 4, true, true},
        {"G", 4, false, true},   {"g", 4, false, false},  {"R.", 5, true, true},    {"R", 5, false, true},
        {"r", 5, false, false},  {"B.", 6, true, true},   {"B", 6, false, true},    {"b", 6, false, false},
        {"C.", 7, true, true},   {"C", 7, false, true},   {"c", 7, false, false},   {"P.", 8, true, true},
        {"P", 8, false, true},   {"p", 8, false, false},  {"KG.", 9, true, true},   {"KG", 9, false, true},
        {"kg", 9, false, false}, {"CC.", 10, true, true}, {"CC", 10, false, true},  {"cc", 10, false, false},
        {"TF.", 11, true, true}, {"TF", 11, false, true}, {"tf", 11, false, false},
    };
    for (const Case& c : cases) {
        // The item has no parent and belongs to no tree, so the case deletes it itself.
        Item* item = ItemFactory(3, c.token, nullptr);
        ASSERT_NE(item, nullptr) << c.token;
        EXPECT_EQ(item->echelon, c.echelon) << c.token;
        EXPECT_EQ(item->IsUnit(), c.unit) << c.token;
        EXPECT_EQ(item->IsUpperCase(), c.upperCase) << c.token;
        EXPECT_EQ(item->nation, 3);
        // The way back: from echelon and case the writer's tokens must give exactly the token that
        // was read.
        EXPECT_STREQ(c.unit ? EchelonCode(c.echelon) : FormationToken(c.echelon, c.upperCase), c.token);
        delete item;
    }
    // Tokens are matched exactly. AG has no lower-case form, mixed case is unknown, and a unit
    // token with its period exists in upper case only.
    for (const char* unknown : {"ag", "X", "X.", "a.", "d.", "Kg", "Begin", ""})
        EXPECT_EQ(ItemFactory(0, unknown, nullptr), nullptr) << unknown;
    // An echelon outside the table becomes X. or X, which the factory above refuses to read.
    EXPECT_STREQ(EchelonCode(12), "X.");
    EXPECT_STREQ(FormationToken(-1, true), "X");
}

TEST_F(ObTest, LowerCaseFormationsReadAndWriteTheirCase) {
    OB ob;
    // The two armies differ in case alone. The inner one names no nation, and as it shares its
    // parent's the writer leaves it out again.
    ASSERT_TRUE(ReadOB(ob, "2\nGerman a 1 0 Army\n  Begin\n  A 2 0 Other Army\n    Begin\n    End\n  End\n"));
    EXPECT_FALSE(ob.FindItem(1)->IsUpperCase());
    EXPECT_TRUE(ob.FindItem(2)->IsUpperCase());
    EXPECT_EQ(ob.FindItem(1)->echelon, ob.FindItem(2)->echelon);
    EXPECT_EQ(WriteOB(ob), "2\nGerman a 1 0 Army\n  Begin\n  A 2 0 Other Army\n    Begin\n    End\n  End\n");
    EXPECT_FALSE(ReadOB(ob, "2\nGerman ag 1 0 Group\n  Begin\n  End\n"));
}

TEST_F(ObTest, UnitNameSplitsAtTheFirstComma) {
    struct Case {
        const char* line;
        const char* name;
        const char* second;
    };
    // The blanks on both sides of the first comma are dropped and later commas belong to the
    // second name. An empty second name becomes <Blank>, but an empty first name stays empty.
    const Case cases[] = {
        {"Name, Second", "Name", "Second"},
        {"Name   ,\t  Second", "Name", "Second"},
        {"A, B, C", "A", "B, C"},
        {"No comma", "No comma", "<Blank>"},
        {"Trailing,", "Trailing", "<Blank>"},
        {", Only second", "", "Only second"},
        {"Carriage, Return\r", "Carriage", "Return"},
        {"Trailing blanks \t ", "Trailing blanks", "<Blank>"},
    };
    for (const Case& c : cases) {
        OB ob;
        ASSERT_TRUE(
            ReadOB(ob, std::string("2\nGerman B. 1 INF FT 1 3 0 1 0 0 1 0 0 1 0 0 0 0 0 ") + c.line + "\n"))
            << c.line;
        EXPECT_EQ(ob.FindUnit(1)->name, c.name) << c.line;
        EXPECT_EQ(ob.FindUnit(1)->second, c.second) << c.line;
    }
    OB ob;
    ASSERT_TRUE(ReadOB(ob, "2\nGerman B. 1 INF FT 1 3 0 1 0 0 1 0 0 1 0 0 0 0 0 No comma\n"));
    // The writer puts in the comma and <Blank> that the input lacked, so the first save may differ
    // from the text that was read.
    EXPECT_EQ(WriteOB(ob), "2\nGerman B. 1 INF FT 1 3 0 1 0 0 1 0 0 1 0 0 0 0 0 No comma, <Blank>\n");
    // A second save of what the first one wrote is the same file.
    ASSERT_TRUE(ReadOB(ob, "2\nGerman B. 1 INF FT 1 3 0 1 0 0 1 0 0 1 0 0 0 0 0 Blanks\t \n"));
    const std::string first = WriteOB(ob);
    EXPECT_EQ(first, "2\nGerman B. 1 INF FT 1 3 0 1 0 0 1 0 0 1 0 0 0 0 0 Blanks, <Blank>\n");
    ASSERT_TRUE(ReadOB(ob, first));
    EXPECT_EQ(WriteOB(ob), first);
}

// A name line ending in two carriage returns reads as the name it writes back: one save and read gives
// the same file again.
TEST_F(ObTest, NamesEndingInCarriageReturnsSurviveARoundTrip) {
    const std::string unit = "    B. 3" + std::string(UnitValues);
    // The returns follow, in turn, a formation name, a unit name without a comma, a second name,
    // and a comma with nothing after it.
    for (const std::string& text : {"2\nGerman D 1 0 Division\r\r\n  Begin\n" + unit + ", Second\n  End\n",
                                    "2\nGerman D 1 0 Division\n  Begin\n" + unit + "\r\r\n  End\n",
                                    "2\nGerman D 1 0 Division\n  Begin\n" + unit + ", Second\r\r\n  End\n",
                                    "2\nGerman D 1 0 Division\r\r\r\n  Begin\n" + unit + ",\r\r\n  End\n"}) {
        SCOPED_TRACE(text);
        OB ob;
        ASSERT_TRUE(ReadOB(ob, text));
        const std::string first = WriteOB(ob);
        EXPECT_EQ(first.find('\r'), std::string::npos);
        ASSERT_TRUE(ReadOB(ob, first));
        EXPECT_EQ(WriteOB(ob), first);
    }
}

// The name is the rest of the formation's own line: an empty rest must not take "Begin" from the next.
TEST_F(ObTest, FormationWithoutNameIsBlank) {
    for (const char* line : {"German D 1 0\n", "German D 1 0   \n", "German D 1 0\r\n"}) {
        OB ob;
        ASSERT_TRUE(ReadOB(ob, std::string("2\n") + line + "  Begin\n  End\n")) << line;
        EXPECT_EQ(ob.FindItem(1)->name, "<Blank>");
    }
}

TEST_F(ObTest, VersionOneFormationsHaveNoValue) {
    OB ob;
    // In version 1 the name follows the id directly. If the reader expected a value there, it
    // would take "Old" for a number.
    ASSERT_TRUE(
        ReadOB(ob, "1\nGerman D 1 Old Division\n  Begin\n  B. 2" + std::string(UnitValues) + "\n  End\n"));
    EXPECT_EQ(ob.version, 1);
    EXPECT_EQ(ob.FindItem(1)->FormationValue(), 0);
    EXPECT_EQ(ob.FindItem(1)->name, "Old Division");
    // The tree is saved as version 2, with the value 0 put in front of the name. The first 30
    // characters reach just past the formation line, which is where the two versions differ.
    EXPECT_EQ(WriteOB(ob).substr(0, 30), "2\nGerman D 1 0 Old Division\n  ");
}

// A file that is cut short or holds bad ids must fail, with the line that shows the fault.
TEST_F(ObTest, BadFilesFailAtTheirLine) {
    const std::string head = "2\nGerman D 1 0 Division\n  Begin\n";
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"", 1},
        {"3\nGerman D 1 0 Division\n  Begin\n  End\n", 1},
        {"2 German D 1 0 Division\n  Begin\n  End\n", 1},
        {"2\nD 1 0 Division\n  Begin\n  End\n", 2},
        {head + "  B. -2" + UnitValues + "\n  End\n", 4},
        {head + "  B. 2" + UnitValues + "\n  B. 2" + UnitValues + "\n  End\n", 5},
        {head + "  B. 1" + UnitValues + "\n  End\n", 4},
        {head + "  B. 100000" + UnitValues + "\n  End\n", 4},
        {head + "  B. 99999" + UnitValues + "\n  X. 3\n  End\n", 5},
        {head + "  B. 2 INF WHEELS 10 3\n  End\n", 4},
        {head + "  B. 2 INF FT 10 3 0 1\n  End\n", 5},
        {head + "  B. 2 INF FT 10 3 0 1", 0},
        {head + "  B. 2" + UnitValues + "\n  German", 0},
        {"2\nGerman D 1 0 Division\n  Start\n  End\n", 3},
        {head + "  End\nGerman R 1 0 Same id\n  Begin\n  End\n", 5},
        {head + "  German\n", 5},
    };
    for (const Case& c : cases) {
        OB ob;
        const int line = FailingLine(c.text, [&ob](std::istream& in) { return ob.Read(in); });
        // A 0 in the table means that the text must fail but the line is left open. FailingLine
        // returns 0 for a successful read, so any other value will do.
        if (c.line == 0)
            EXPECT_NE(line, 0) << c.text;
        else
            EXPECT_EQ(line, c.line) << c.text;
        // Nothing of a refused file stays behind, not even the items read before the fault.
        EXPECT_EQ(ob.items.head, nullptr) << c.text;
    }
}

// A new scenario's order of battle may hold nothing yet: what the writer writes reads back.
TEST_F(ObTest, AnEmptyOrderOfBattleRoundTrips) {
    OB empty;
    std::ostringstream out;
    // Calls Write directly, because WriteOB drops the result that is checked here.
    ASSERT_TRUE(empty.Write(out));
    OB ob;
    ASSERT_TRUE(ReadOB(ob, out.str())) << out.str();
    EXPECT_EQ(ob.items.head, nullptr);
}

// A file that stops inside child lists closes every open formation there; only an item cut short fails.
TEST_F(ObTest, TheEndOfTheFileEndsOpenFormations) {
    const std::string closed = "2\nGerman D 1 0 Division\n  Begin\n  R 2 0 Regiment\n    Begin\n    B. 3" +
                               std::string(UnitValues) + ", <Blank>\n    End\n  End\n";
    const std::string cut =
        "2\nGerman D 1 0 Division\n  Begin\n  R 2 0 Regiment\n    Begin\n    B. 3" + std::string(UnitValues);
    // The text stops right after the last unit, after its line end, or after the inner End. All
    // three give the same tree as the fully closed file.
    for (const std::string& text : {cut, cut + "\n", cut + "\n    End\n"}) {
        OB ob;
        ASSERT_TRUE(ReadOB(ob, text)) << text;
        EXPECT_EQ(WriteOB(ob), closed) << text;
        EXPECT_EQ(ob.idCount, 4);
    }
    OB empty;
    EXPECT_TRUE(ReadOB(empty, "2\nGerman D 1 0 Division\n  Begin\n"));
    EXPECT_EQ(WriteOB(empty), "2\nGerman D 1 0 Division\n  Begin\n  End\n");
}

TEST_F(ObTest, FailedReadKeepsThePreviousTree) {
    OB ob;
    ASSERT_TRUE(ReadOB(ob, SampleOB));
    // Formation 1 is complete before the text breaks off inside unit 2, so a reader that filled
    // the tree as it went along would be caught here.
    EXPECT_FALSE(ReadOB(ob, "2\nGerman D 1 0 Division\n  Begin\n  B. 2 INF"));
    EXPECT_EQ(WriteOB(ob), SampleOB);
    EXPECT_EQ(ob.idCount, 12);
}

TEST_F(ObTest, NestingIsBounded) {
    // Builds a chain in which each formation is the sole child of the one before, so depth is the
    // number of levels. MaxDepth levels are still read and one more is refused.
    auto nested = [](int depth) {
        std::string text = "2\n";
        for (int i = 0; i < depth; ++i)
            text += "German D " + std::to_string(i + 1) + " 0 Level\n Begin\n";
        for (int i = 0; i < depth; ++i)
            text += " End\n";
        return text;
    };
    OB ob;
    EXPECT_TRUE(ReadOB(ob, nested(OB::MaxDepth)));
    EXPECT_FALSE(ReadOB(ob, nested(OB::MaxDepth + 1)));
}

TEST_F(ObTest, StripNameSuffix) {
    struct Case {
        const char* name;
        const char* stripped;
    };
    // The name is cut at its first colon, and at most one blank before the colon goes with it: two
    // blanks leave one.
    const Case cases[] = {
        {"Gruppe Nord : Mixed", "Gruppe Nord"},
        {"Gruppe:Mixed", "Gruppe"},
        {"Two  : x", "Two "},
        {":Lead", ""},
        {"No colon", "No colon"},
        {"A:b:c", "A"},
    };
    for (const Case& c : cases) {
        UnitItem unit(0, EchelonB, nullptr);
        unit.name = c.name;
        unit.StripNameSuffix();
        EXPECT_EQ(unit.name, c.stripped) << c.name;
    }
    OB ob;
    ASSERT_TRUE(ReadOB(ob, SampleOB));
    ob.StripNameSuffixes();
    // Group 8 lies two levels down, so the call on the whole tree has to reach nested formations.
    EXPECT_EQ(ob.FindItem(8)->name, "Gruppe Nord");
}

TEST_F(ObTest, FindByNameMatchesPartsAndWildcards) {
    OB ob;
    ASSERT_TRUE(ReadOB(ob, SampleOB));
    List<Item*> found;
    // The list starts with an item that does not match, to show that each search empties it first.
    ListAppend(found, ob.FindItem(11));
    ob.FindByName("PANZER", found);
    // Without wildcards the text may stand anywhere in the name and case is ignored. The matches
    // come in tree order.
    EXPECT_EQ(Ids(found), (std::vector<int>{1, 3, 5}));
    ob.FindByName("c?rps*", found);
    // With wildcards the pattern must fit from the start of the name: "Corps HQ" matches, "LVI
    // Panzer Corps" does not.
    EXPECT_EQ(Ids(found), (std::vector<int>{2}));
    ob.FindByName("nothing", found);
    EXPECT_TRUE(Ids(found).empty());
    ListFreeAll(found);
}

TEST_F(ObTest, CommandStructure) {
    OB ob;
    ASSERT_TRUE(ReadOB(ob, SampleOB));
    Item* corps = ob.FindItem(1);
    Item* division = ob.FindItem(3);
    Item* regiment = ob.FindItem(5);
    Item* group = ob.FindItem(8);
    EXPECT_TRUE(corps->IsCommand());
    EXPECT_TRUE(division->IsCommand());
    EXPECT_FALSE(regiment->IsCommand());
    EXPECT_TRUE(group->IsCommand());
    EXPECT_TRUE(corps->HasHQ());
    EXPECT_FALSE(regiment->HasHQ());
    // The search goes up past the regiment, which is no command, to the division.
    EXPECT_EQ(ob.FindItem(6)->CommandItem(), division);
    // Unit 9 sits in group 8, which counts as a command itself, yet the name given is the
    // division's.
    EXPECT_EQ(ob.FindItem(9)->CommandName(), "3rd Panzer Division");
    EXPECT_EQ(ob.FindItem(11)->CommandName(), "5th Army");
    EXPECT_EQ(corps->CommandName(), "Independent Unit");
    EXPECT_TRUE(division->IsUnderCommand(ob.FindItem(6)));
    // IsUnderCommand asks about the unit's own command and not about higher ones, whereas Contains
    // takes in the whole subtree and the item itself.
    EXPECT_FALSE(corps->IsUnderCommand(ob.FindItem(6)));
    EXPECT_TRUE(corps->Contains(ob.FindItem(9)));
    EXPECT_TRUE(regiment->Contains(regiment));
    EXPECT_FALSE(division->Contains(corps));
    EXPECT_TRUE(ob.FindItem(7)->IsCompanyOrPlatoon());
    EXPECT_FALSE(ob.FindItem(6)->IsCompanyOrPlatoon());
}

TEST_F(ObTest, StrengthTalliesAndMorale) {
    OB ob;
    ASSERT_TRUE(ReadOB(ob, SampleOB));
    int tallies[StrengthClassCount] = {};
    int units = 0;
    ob.FindItem(1)->AddStrength(tallies, units);
    // The HQ units count as men: 10 + 8 + 120 = 138. The 12 guns are unit 9 and the 20 vehicles
    // unit 6, which makes five units in all.
    EXPECT_EQ(tallies[ClassMen], 138);
    EXPECT_EQ(tallies[ClassGuns], 12);
    EXPECT_EQ(tallies[ClassVehicles], 20);
    EXPECT_EQ(units, 5);
    // Reaches unit 9 through the nested group, while unit 2 sits directly under the corps and
    // keeps its 5. SetNation below spreads the same way.
    ob.FindItem(3)->SetMorale(6);
    EXPECT_EQ(ob.FindUnit(9)->morale, 6);
    EXPECT_EQ(ob.FindUnit(2)->morale, 5);
    ob.FindItem(3)->SetNation(8);
    EXPECT_EQ(ob.FindUnit(9)->nation, 8);
    EXPECT_EQ(ob.FindItem(1)->nation, 0);

    UnitItem destroyer(0, EchelonB, nullptr);
    destroyer.type = TypeDES;
    destroyer.mobility = MobilityNAV;
    destroyer.strength = 4;
    int turrets[StrengthClassCount] = {};
    units = 0;
    destroyer.AddStrength(turrets, units);
    // A ship is tallied differently: a strength of 4 adds 1 to the turrets, and the unit count is
    // not raised.
    EXPECT_EQ(turrets[ClassTurrets], 1);
    EXPECT_EQ(units, 0);
}

// Every id finds what a walk of the tree finds: after a read, a reassignment, an added formation with a
// unit and a deleted formation with its subtree.
TEST_F(ObTest, IdIndexKeepsStepWithTheTree) {
    OB ob;
    ASSERT_TRUE(ReadOB(ob, SampleOB));
    auto expectIndexAsTree = [&ob](const char* after) {
        // The range takes in a negative id, the unused ids and 16, one past the highest id used
        // here, so lookups outside the index are checked as well.
        for (int id = -1; id <= 16; ++id) {
            Item* walked = nullptr;
            for (ListNode<Item*>* node = ob.items.head; node && !walked; node = node->next)
                walked = node->value->Find(id);
            EXPECT_EQ(ob.FindItem(id), walked) << "id " << id << " after " << after;
        }
    };
    expectIndexAsTree("the read");

    OrgReassign reassign;
    // Item 6 leaves parent 5 for parent 8.
    std::istringstream record("6 5 8");
    ASSERT_TRUE(reassign.Read(record, ob));
    ASSERT_TRUE(reassign.Apply());
    expectIndexAsTree("a reassignment");
    EXPECT_EQ(ob.FindItem(6)->parent, ob.FindItem(8));

    auto* added = new CompoundItem(0, EchelonR, nullptr, true, 0);
    added->id = 14;
    auto* unit = new UnitItem(0, EchelonB, added);
    // Passing the parent to the constructor does not enter the unit in the parent's children; the
    // append does that. Both ids are set before Add, which has to index the whole subtree and not
    // just its top.
    unit->id = 15;
    ListAppend(added->children, static_cast<Item*>(unit));
    ASSERT_TRUE(ob.Add(static_cast<CompoundItem*>(ob.FindItem(3)), added));
    expectIndexAsTree("an add");
    EXPECT_EQ(ob.FindUnit(15), unit);
    EXPECT_EQ(ob.idCount, 16);

    auto* clash = new UnitItem(0, EchelonB, nullptr);
    clash->id = 7;
    EXPECT_FALSE(ob.Add(nullptr, clash)) << "id 7 is taken";
    // A refused Add does not take the item over, so the caller still has to delete it. The added
    // formation, in contrast, now belongs to the tree.
    delete clash;
    expectIndexAsTree("a refused add");

    ob.Delete(ob.FindItem(5)); // the regiment with unit 7 (unit 6 moved out)
    expectIndexAsTree("a delete");
    // Unit 7 went with its regiment, while unit 6 survives because the reassignment had moved it
    // out before.
    EXPECT_EQ(ob.FindItem(7), nullptr);
    EXPECT_NE(ob.FindItem(6), nullptr);
    ob.Clear();
    expectIndexAsTree("a clear");
}

} // namespace
