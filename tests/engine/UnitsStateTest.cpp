// The hex and side state texts that peers exchange: round trips, the version gates of the reader,
// and messages that must leave the engine as it was.
#include "EngineKit.h"
#include "UnitItem.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using namespace engine_test;

// The tests share one pattern: FillHex gives hex (3, 3) known values, HexState turns them into
// text, and ReadHexState loads that text, changed or not, usually into (6, 4). A failed read is
// judged by comparing Everything() from before and after, so a stray change elsewhere in the saved
// state shows up as well as one in the target hex.
class UnitsStateTest : public EngineFixture {
protected:
    Units& units() { return *engine; }

    // Every field of (3, 3) set to a value of its own: two counters, one off-stack counter.
    void FillHex() {
        // This counter carries the plotted flag together with an on-map target.
        // APlottedHexOffTheMapIsRefused later finds it by that flag and swaps the target.
        Counter& top = Place(units(), KitInfantry0, 3, 3);
        top.fatigue = 40;
        top.flags = CounterPlotted;
        top.plotted = HexPair{5, 5};
        Place(units(), KitArmour0, 3, 3).strength = 17;
        // Appended straight to the off-stack list, so it is counted there and not in the stack:
        // the text starts with 2, and the off-stack count is 1.
        ListAppend(units().hexLists(3, 3), Counter(KitUnitItem(units(), KitEngineer0)));
        units().spotted[0](3, 3) = 2;
        units().spotted[1](3, 3) = 3;
        units().objectives(3, 3).nation = KitUnitItem(units(), KitInfantry1)->nation;
        units().phaseValues(3, 3) = -4;
        units().SetBridgeDamage(3, 3, DirectionSet::Up);
        units().hexFlags(3, 3) = HexTrench | HexRubble | HexRadiation;
        units().SetTankDitch(3, 3, DirectionSet::DownLeft);
        units().fireLoads(3, 3) = 7;
        units().sideValues[0](3, 3) = 2;
        units().sideValues[1](3, 3) = 5;
        units().airStrikes(3, 3) = 1;
        units().SetWiredBridge(3, 3, DirectionSet::Down);
        units().SetFerry(3, 3, DirectionSet::UpRight);
        // The used ferry lies on the same hexside as the ferry itself, which is why the text ends
        // in 2 2 before the congestion age.
        units().SetFerryUsed(3, 3, DirectionSet::UpRight);
        units().congestionAge(3, 3) = 6;
    }

    std::string HexState(int x, int y) {
        std::ostringstream out;
        units().WriteHexState(out, x, y);
        return out.str();
    }

    // The engine's whole state as a scenario text: what a failed read must leave unchanged.
    std::string Everything() { return WriteScenario(*engine); }

    // Reads text into hex (x, y) and returns the reader's verdict. If rest is given, it receives
    // whatever the reader left unconsumed, which is how the version tests see where reading
    // stopped.
    bool ReadHexState(const std::string& text, int x, int y, bool takeSpotted, std::string* rest = nullptr) {
        std::istringstream in(text);
        const bool read = units().ReadHexState(in, x, y, takeSpotted);
        if (rest) {
            // Extracting a last number that ends the text sets the end-of-file state, and getline
            // does nothing on such a stream. Clearing it lets getline run and empty rest when the
            // whole text was consumed.
            in.clear();
            std::getline(in, *rest);
        }
        return read;
    }
};

TEST_F(UnitsStateTest, AHexStateReadsBackAsWritten) {
    FillHex();
    const std::string text = HexState(3, 3);
    std::istringstream fields(text);
    int count = 0;
    fields >> count;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // The tail is seven fields of one space and one digit, hence 14 characters: side values 2 and
    // 5, air strikes 1, wired bridge 8 (Down), ferry 2 and ferry used 2 (UpRight), congestion age
    // 6.
    EXPECT_EQ(text.substr(text.size() - 14), " 2 5 1 8 2 2 6") << text;

    // Into another hex, whose neighbours take the mirrored hexsides.
    ASSERT_TRUE(ReadHexState(text, 6, 4, true));
    // Equal text also shows that the plotted target stays (5, 5): it is a map position, not an
    // offset from the hex that holds the counter.
    EXPECT_EQ(HexState(6, 4), text);
    EXPECT_EQ(units().spotted[1](6, 4), 3);
    int nx = 0;
    int ny = 0;
    ASSERT_TRUE(units().Adjacent(DirectionSet::Up, 6, 4, nx, ny));
    // A hexside belongs to two hexes. Damage on the Up side of (6, 4) must therefore appear as
    // Down in the hex above, and the wired bridge on its Down side as Up in the hex below.
    EXPECT_EQ(units().bridgeDamage(nx, ny), DirectionSet::Down);
    ASSERT_TRUE(units().Adjacent(DirectionSet::Down, 6, 4, nx, ny));
    EXPECT_EQ(units().wiredBridges(nx, ny), DirectionSet::Up);
    EXPECT_EQ(ListCount(units().hexLists(6, 4)), 1);
}

// The fields of a hex without counters in the order of the text, each with a value of its own: the
// writer puts each in its place and the reader takes each from it.
TEST_F(UnitsStateTest, HexStateFieldsInTheirOrder) {
    // One field of the text: a label for failure messages, the number expected in the text, and a
    // getter that fetches the same field from the engine after reading.
    struct Row {
        const char* field;
        int value;
        std::function<int(Units&, int, int)> get;
    };
    using D = DirectionSet;
    // The row order is the text order, because the expected string is joined from these rows. Both
    // counter counts are 0, so no counter fields come between and each row stands for exactly one
    // number. A new field needs a row here and a matching assignment below.
    const Row rows[] = {
        {"stack count", 0, [](Units& u, int x, int y) { return ListCount(u.stacks(x, y)); }},
        {"spotted by side 0", 1, [](Units& u, int x, int y) { return u.spotted[0](x, y); }},
        {"spotted by side 1", 2, [](Units& u, int x, int y) { return u.spotted[1](x, y); }},
        {"objective nation", 3, [](Units& u, int x, int y) { return u.objectives(x, y).nation; }},
        {"phase value", 5, [](Units& u, int x, int y) { return u.phaseValues(x, y); }},
        {"bridge damage", D::Down, [](Units& u, int x, int y) { return u.bridgeDamage(x, y).Value(); }},
        {"hex flags", HexTrench | HexRubble, [](Units& u, int x, int y) { return u.hexFlags(x, y); }},
        {"anti-tank ditch", D::DownLeft, [](Units& u, int x, int y) { return u.tankDitches(x, y).Value(); }},
        {"fire load", 9, [](Units& u, int x, int y) { return u.fireLoads(x, y); }},
        {"off-stack count", 0, [](Units& u, int x, int y) { return ListCount(u.hexLists(x, y)); }},
        {"side value 0", 10, [](Units& u, int x, int y) { return u.sideValues[0](x, y); }},
        {"side value 1", 11, [](Units& u, int x, int y) { return u.sideValues[1](x, y); }},
        {"air strikes", 12, [](Units& u, int x, int y) { return u.airStrikes(x, y); }},
        {"wired bridge", D::UpLeft, [](Units& u, int x, int y) { return u.wiredBridges(x, y).Value(); }},
        {"ferry", D::UpRight | D::DownRight, [](Units& u, int x, int y) { return u.ferries(x, y).Value(); }},
        {"ferry used", D::DownRight, [](Units& u, int x, int y) { return u.ferriesUsed(x, y).Value(); }},
        {"congestion age", 13, [](Units& u, int x, int y) { return u.congestionAge(x, y); }},
    };
    units().spotted[0](3, 3) = 1;
    units().spotted[1](3, 3) = 2;
    units().objectives(3, 3).nation = 3;
    units().phaseValues(3, 3) = 5;
    units().SetBridgeDamage(3, 3, D::Down);
    units().hexFlags(3, 3) = HexTrench | HexRubble;
    units().SetTankDitch(3, 3, D::DownLeft);
    units().fireLoads(3, 3) = 9;
    units().sideValues[0](3, 3) = 10;
    units().sideValues[1](3, 3) = 11;
    units().airStrikes(3, 3) = 12;
    units().SetWiredBridge(3, 3, D::UpLeft);
    units().SetFerry(3, 3, D::UpRight | D::DownRight);
    units().SetFerryUsed(3, 3, D::DownRight);
    units().congestionAge(3, 3) = 13;

    std::string expected;
    for (const Row& row : rows)
        expected += (expected.empty() ? "" : " ") + std::to_string(row.value);
    EXPECT_EQ(HexState(3, 3), expected);
    // The hand-built string is read, not the writer's output, so writer and reader are each
    // checked against the table and a matching mistake in both cannot hide.
    ASSERT_TRUE(ReadHexState(expected, 6, 4, true));
    for (const Row& row : rows)
        EXPECT_EQ(row.get(units(), 6, 4), row.value) << row.field;
}

TEST_F(UnitsStateTest, SpottedValuesAreTakenOnlyWhenAsked) {
    FillHex();
    const std::string text = HexState(3, 3);
    // These differ from the 2 and 3 in the text, so an overwrite would be noticed. With
    // takeSpotted false the reader must still step over both numbers to reach the fields after
    // them.
    units().spotted[0](6, 4) = 1;
    units().spotted[1](6, 4) = 0;
    ASSERT_TRUE(ReadHexState(text, 6, 4, false));
    EXPECT_EQ(units().spotted[0](6, 4), 1);
    EXPECT_EQ(units().spotted[1](6, 4), 0);
}

TEST_F(UnitsStateTest, ThePhaseValueKeepsItsLowByteSigned) {
    FillHex();
    std::string text = HexState(3, 3);
    const std::string field = " -4 ";
    // 383 is 256 + 127, so its low byte is 127, which is what the reader must keep. The spaces in
    // the search pattern make it match a whole field.
    text.replace(text.find(field), field.size(), " 383 ");
    ASSERT_TRUE(ReadHexState(text, 3, 3, true));
    EXPECT_EQ(units().phaseValues(3, 3), 127);
}

TEST_F(UnitsStateTest, OlderBattlesReadOnlyTheFieldsTheirVersionKnows) {
    FillHex();
    const std::string text = HexState(3, 3);
    struct Case {
        int version;
        const char* unread; // what the reader leaves of the line
    };
    // Read from the end of the text: version 17 stops before the congestion age, 16 also before
    // the ferry pair, 15 also before the wired bridge, and 8 already before the side values and
    // air strikes.
    const Case cases[] = {{29, ""}, {17, " 6"}, {16, " 2 2 6"}, {15, " 8 2 2 6"}, {8, " 2 5 1 8 2 2 6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        units().formatVersion = c.version;
        std::string rest;
        ASSERT_TRUE(ReadHexState(text, 6, 4, true, &rest));
        EXPECT_EQ(rest, c.unread);
    }
    // Version 15 neither reads nor clears the wired bridge, ferry and congestion fields.
    units().formatVersion = 29;
    // The loop's version 29 pass left a wired bridge and a congestion age in (6, 4). Reading the
    // state of an untouched hex at version 29 blanks them, so the zeros below show that the
    // version 15 read did not set them.
    ASSERT_TRUE(ReadHexState(HexState(0, 0), 6, 4, true));
    units().formatVersion = 15;
    ASSERT_TRUE(ReadHexState(text, 6, 4, true));
    EXPECT_EQ(units().wiredBridges(6, 4), 0);
    EXPECT_EQ(units().congestionAge(6, 4), 0);
    EXPECT_EQ(units().airStrikes(6, 4), 1);
    EXPECT_EQ(units().tankDitches(6, 4), DirectionSet::DownLeft);

    // Version 3 knows no ditches, fire loads or off-stack lists either.
    units().formatVersion = 3;
    std::string rest;
    ASSERT_TRUE(ReadHexState(text, 3, 3, true, &rest));
    // The remainder starts with the ditch (DownLeft, 16) and the fire load (7), so reading stopped
    // right after the hex flags.
    EXPECT_EQ(rest.substr(0, 6), " 16 7 ");
}

TEST_F(UnitsStateTest, AMalformedMessageLeavesTheHexAsItWas) {
    FillHex();
    // The target hex gets a counter of its own, so a reader that emptied the stack before checking
    // the whole message would change the snapshot.
    Place(units(), KitInfantry1, 6, 4);
    const std::string text = HexState(3, 3);
    const std::string before = Everything();
    std::string unknownUnit = text;
    // The first space ends the stack count, so this overwrites the start of the first counter's
    // leading field and leaves the count of 2 intact.
    unknownUnit.replace(unknownUnit.find(' '), 2, " 99");
    std::string badSet = text;
    badSet.replace(badSet.find(" -4 1 "), 6, " -4 99 "); // the phase value, then the bridge damage set
    const std::string cases[] = {
        text.substr(0, text.size() - 2), // congestion missing
        text.substr(0, text.size() / 2), // cut inside a counter
        unknownUnit,                     // first counter names no unit
        "100001",                        // more counters than any hex holds
        "-1",
        "1 5 0 0 4", // a counter too short for its fields
        badSet,
    };
    for (const std::string& message : cases) {
        SCOPED_TRACE(message);
        std::istringstream in(message);
        EXPECT_FALSE(units().ReadHexState(in, 6, 4, true));
        // Some of these messages are well-formed numbers with a bad meaning, such as unit 99. The
        // stream must end up failed for them too, so a caller testing the stream sees the refusal.
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(Everything(), before);
    }
    std::istringstream offMap(text);
    // The text itself is valid here. KitWidth is one past the last column, so the position alone
    // causes the refusal.
    EXPECT_FALSE(units().ReadHexState(offMap, KitWidth, 0, true));
    EXPECT_EQ(Everything(), before);
}

TEST_F(UnitsStateTest, APlottedHexOffTheMapIsRefused) {
    FillHex();
    Counter* plotted = nullptr;
    for (ListNode<Counter>* node = units().stacks(3, 3).head; node; node = node->next) {
        if (node->value.flags & CounterPlotted)
            plotted = &node->value;
    }
    ASSERT_NE(plotted, nullptr);
    // The writer puts out the off-map target unchecked, which yields a message that is complete
    // and wrong in this one value.
    plotted->plotted = HexPair{KitWidth, 0};
    const std::string text = HexState(3, 3);
    // The good target goes back before the snapshot is taken, so the comparison is against a valid
    // state.
    plotted->plotted = HexPair{5, 5};
    const std::string before = Everything();
    std::istringstream in(text);
    EXPECT_FALSE(units().ReadHexState(in, 3, 3, true));
    EXPECT_EQ(Everything(), before);
}

TEST_F(UnitsStateTest, ASpottingValueOutsideItsRangeIsRefused) {
    FillHex();
    const std::string before = Everything();
    // The two values just outside the range 0 to 3. As above, the bad value is in the engine only
    // while the text is written, then 3 is restored to match the snapshot.
    for (int bad : {-1, 4}) {
        units().spotted[1](3, 3) = bad;
        const std::string text = HexState(3, 3);
        units().spotted[1](3, 3) = 3;
        std::istringstream in(text);
        EXPECT_FALSE(units().ReadHexState(in, 3, 3, true)) << bad;
        EXPECT_EQ(Everything(), before);
    }
}

TEST_F(UnitsStateTest, TheSideStateRoundTripsAndKeepsItsVersionGates) {
    for (int slot = 0; slot < Units::LossSlots; ++slot) {
        // Slots interleave the sides: side + 2 * class. Side 0 thus holds the even slots and
        // writes 10 12 14 16 18 20, and side 1 the odd ones. The lines run losses then loss values
        // for side 0, then the same for side 1.
        units().losses[slot] = 10 + slot;
        units().lossValues[slot] = 100 + slot;
    }
    units().missileExperience[1] = 3;
    units().persistentChemicalLimit[0] = 4;
    units().artilleryMineLimit[1] = 5;
    units().nonPersistentChemicalLimit[0] = 6;
    units().nuclearLimit[1] = 7;
    std::ostringstream out;
    units().WriteSideState(out);
    const std::string text = out.str();
    // The last line holds five pairs, side 0 before side 1: missile experience 0 3, persistent
    // chemical 4 0, artillery mines 0 5, non-persistent chemical 6 0, nuclear 0 7.
    EXPECT_EQ(text, "10 12 14 16 18 20\n"
                    "100 102 104 106 108 110\n"
                    "11 13 15 17 19 21\n"
                    "101 103 105 107 109 111\n"
                    " 0 3 4 0 0 5 6 0 0 7");

    const std::string saved = Everything();
    // Cleared first, so the values checked next can only have come from the text.
    units().Clear();
    std::istringstream in(text);
    ASSERT_TRUE(units().ReadSideState(in));
    EXPECT_EQ(units().nuclearLimit[1], 7);
    EXPECT_EQ(units().losses[11], 21);
    EXPECT_EQ(units().lossValues[10], 110);

    // Version 20 reads no non-persistent chemical or nuclear limits, version 11 no limits at all.
    units().Clear();
    units().formatVersion = 20;
    std::istringstream v20(text);
    ASSERT_TRUE(units().ReadSideState(v20));
    EXPECT_EQ(units().artilleryMineLimit[1], 5);
    // The text has 6 here. The 0 left by Clear shows that reading ended after the third pair.
    EXPECT_EQ(units().nonPersistentChemicalLimit[0], 0);
    units().Clear();
    units().formatVersion = 11;
    std::istringstream v11(text);
    ASSERT_TRUE(units().ReadSideState(v11));
    EXPECT_EQ(units().missileExperience[1], 0);

    // Version 1 tallies five classes per line.
    units().Clear();
    units().formatVersion = 1;
    std::istringstream v1("1 2 3 4 5\n6 7 8 9 10\n11 12 13 14 15\n16 17 18 19 20\n");
    ASSERT_TRUE(units().ReadSideState(v1));
    // The fifth number of the first line goes to side 0, class 4, slot 8. The fourth line starts
    // with 16, the loss value of side 1, class 0, slot 1. Class 5 has no number in this format and
    // stays 0.
    EXPECT_EQ(units().losses[0 + 2 * 4], 5);
    EXPECT_EQ(units().lossValues[1 + 2 * 0], 16);
    EXPECT_EQ(units().losses[0 + 2 * 5], 0);
}

TEST_F(UnitsStateTest, AShortSideStateChangesNothing) {
    units().losses[0] = 9;
    units().nuclearLimit[0] = 2;
    const std::string before = Everything();
    // The first text breaks off in the second line. The second has all 24 tallies but 7 of the 10
    // limits, so the reader may not store the complete tallies before the limits have been read:
    // losses[0] must stay 9, not become 1.
    for (const char* text :
         {"1 2 3 4 5 6\n1 2 3", "1 2 3 4 5 6\n1 2 3 4 5 6\n1 2 3 4 5 6\n1 2 3 4 5 6\n 1 2 3 4 5 6 7"}) {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        EXPECT_FALSE(units().ReadSideState(in));
        EXPECT_EQ(Everything(), before);
    }
}

} // namespace
