// The sub-map document: its file (three lines when new, read back as written), the corner moves, adding
// and deleting labels, and what the game reads from the file written.
#include "qxsub/Submap.h"

#include "CountingStreamBuffer.h"
#include "LeftOut.h"
#include "QxsubTestSupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using qxsub::Submap;
using qxsubtest::GameMap;
using qxsubtest::SameLabels;
using qxsubtest::ShownInside;
using qxsubtest::Sorted;

std::string Written(const Submap& submap) {
    std::ostringstream out;
    EXPECT_TRUE(submap.Write(out));
    return out.str();
}

Submap::ReadResult ReadText(Submap& submap, const std::string& text) {
    std::istringstream in(text);
    return submap.Read(in);
}

bool HasLabel(const List<MapLabel>& labels, const char* text) {
    for (const ListNode<MapLabel>* node = labels.head; node; node = node->next)
        if (node->value.text == text)
            return true;
    return false;
}

int RemovalMarks(const Submap& submap) {
    int marks = 0;
    for (const ListNode<MapLabel>* node = submap.labels.head; node; node = node->next)
        marks += node->value.text.Length() == 0;
    return marks;
}

const MapLabel* Named(const Map& map, const char* text) {
    for (const ListNode<MapLabel>* node = map.labels.head; node; node = node->next)
        if (node->value.text == text)
            return &node->value;
    return nullptr;
}

TEST(SubmapFile, ANewSubmapIsItsThreeLines) {
    Map map(40, 30);
    Submap submap;
    submap.SetBase("Valcresse.map", map);
    EXPECT_EQ(Written(submap), "0\nValcresse.map\n0 0 40 30\n");
    submap.Clear();
    EXPECT_EQ(Written(submap), "0\n\n0 0 1 1\n");
}

TEST(SubmapFile, WhatIsWrittenReadsBackTheSame) {
    Submap submap;
    submap.baseName = "Valcresse.map";
    submap.x = 10;
    submap.y = 4;
    submap.width = 40;
    submap.height = 30;
    ListAppend(submap.labels, MapLabel(11.5, 21.2, 0, 1, 0, ""));
    ListAppend(submap.labels, MapLabel((0.1 + 10) - 10, 12.3456789, 1, 2, 1, "Pont de Valcresse"));
    ListAppend(submap.labels, MapLabel(3, 4, 3, 0, 2, " leading blank"));
    const std::string text = Written(submap);
    EXPECT_EQ(text.substr(0, 30), "0\nValcresse.map\n10 4 40 30\n11.");
    Submap read;
    ASSERT_EQ(ReadText(read, text), Submap::ReadResult::Read);
    EXPECT_EQ(Written(read), text);
    EXPECT_STREQ(read.baseName.c_str(), "Valcresse.map");
    ASSERT_EQ(ListCount(read.labels), 3);
    EXPECT_TRUE(ListNodeAt(read.labels, 2)->value.SameAs(ListNodeAt(submap.labels, 2)->value));
    EXPECT_NE(text.find("\n0.1 12.3457 1 2 1 Pont de Valcresse\n"), std::string::npos)
        << "six significant digits at most:\n"
        << text;
    EXPECT_STREQ(ListNodeAt(read.labels, 3)->value.text.c_str(), " leading blank");
    // A file written with every digit of its positions, as older versions wrote it, reads as it stands
    // and is written again with six.
    Submap older;
    ASSERT_EQ(
        ReadText(older, "0\nValcresse.map\n10 4 40 30\n0.099999999999999645 12.345678900000001 1 2 1 Pont\n"),
        Submap::ReadResult::Read);
    ASSERT_EQ(ListCount(older.labels), 1);
    EXPECT_EQ(older.labels.head->value.x, 0.099999999999999645);
    EXPECT_EQ(older.labels.head->value.y, 12.345678900000001);
    EXPECT_EQ(Written(older), "0\nValcresse.map\n10 4 40 30\n0.1 12.3457 1 2 1 Pont\n");
    // CR LF lines read as well.
    Submap crlf;
    ASSERT_EQ(ReadText(crlf, "0\r\nValcresse.map\r\n2 0 4 4\r\n1 1 0 0 0 Mill\r\n"),
              Submap::ReadResult::Read);
    EXPECT_STREQ(crlf.baseName.c_str(), "Valcresse.map");
    EXPECT_STREQ(crlf.labels.head->value.text.c_str(), "Mill");
}

// The header and the label texts read are written back byte for byte, however many blanks and CRs end
// their lines, save after save (one CR before the line end is the line end of a CR LF file, which is
// written back as a plain one); the base map's name is the name alone.
TEST(SubmapFile, TheHeaderAndLabelTextsAreWrittenBackByteForByte) {
    struct Row {
        const char* file;
        const char* name;
    };
    const Row rows[] = {
        {"0\nV\r\r\r\r\r\r\n0 0 4 4\n", "V"},
        {"0\nV\r\r\n0 0 4 4\n", "V"},
        {"0\nV \t\r\r\n0 0 4 4\n1 1 0 0 0 \r\r\n", "V"},
        {"0\nValcresse.map\n0 0 4 4\n1 1 0 0 0 Mill\r\r\n3 1 0 0 0 \r\r\n1 2 0 0 0 \n", "Valcresse.map"},
        {"0\r\r\nValcresse.map\r\r\n0 0 4 4\r\r\n1 1 0 0 0 Mill\r\r\n3 1 0 0 0 \r\r\n", "Valcresse.map"},
        {"0 \t\r\r\nmy map.map\r \n2 0 4 4\t\r\r\r\n1 1 0 0 0 Mill\n", "my map.map"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::string(row.file)));
        std::string text = row.file;
        for (int save = 0; save < 3; ++save) {
            Submap read;
            ASSERT_EQ(ReadText(read, text), Submap::ReadResult::Read);
            EXPECT_STREQ(read.baseName.c_str(), row.name);
            text = Written(read);
            EXPECT_EQ(text, row.file) << "save " << save;
        }
    }
}

// Labels end at the first line that is no label: what follows is named to the person who opened the
// file, since a save would write the sub-map without it; so is a text after the marker 0.
TEST(SubmapFile, LabelsPastALineThatIsNoLabelAreToldAsLeftOut) {
    struct Case {
        const char* file;
        int labels;
        std::vector<std::string> leftOut;
    };
    const Case cases[] = {
        {"0\nV.map\n0 0 4 4\n1 1 0 0 0 Mill\n\n  \n", 1, {}},
        {"0\nV.map\n0 0 4 4\n1 1 0 0 0 Mill\nbridge\n2 2 0 0 0 Farm\n",
         1,
         {"The labels from line 5 on were left out: line 5 is not a label."}},
        {"0\nV.map\n0 0 4 4\n\n1e9 1 0 0 0 Far\n1 1 0 0 0 Mill\n",
         0,
         {"The labels from line 5 on were left out: line 5 is not a label."}},
        {"0 by hand\r\nV.map\n0 0 4 4\n1 1 0 0 0 Mill\n",
         1,
         {"The text \"by hand\" after the sub-map marker 0 on line 1 was left out."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::istringstream file(c.file);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        qx::LeftOutList leftOut;
        Submap submap;
        ASSERT_EQ(submap.Read(in), Submap::ReadResult::Read);
        EXPECT_EQ(ListCount(submap.labels), c.labels);
        EXPECT_EQ(leftOut.Items(), c.leftOut);
    }
}

class SubmapReading : public edittest::HomeFixture {};

TEST_F(SubmapReading, AFullMapIsNoSubmapAndABadHeaderIsRefused) {
    Submap submap;
    EXPECT_EQ(ReadText(submap, test_support::ReadText(HomePath("Scenarios/Valcresse.map"))),
              Submap::ReadResult::NotSubmap);
    EXPECT_EQ(ReadText(submap, ""), Submap::ReadResult::NotMap);
    // The checks of every reader: a bare base name, a rectangle a map can hold.
    EXPECT_EQ(ReadText(submap, "0\nScenarios\\Valcresse.map\n0 0 2 2\n"), Submap::ReadResult::Refused);
    EXPECT_EQ(ReadText(submap, "0\n..\\Valcresse.map\n0 0 2 2\n"), Submap::ReadResult::Refused);
    EXPECT_EQ(ReadText(submap, "0\n \r\r\n0 0 2 2\n"), Submap::ReadResult::Refused) << "CRs name no base map";
    EXPECT_EQ(ReadText(submap, "0\nValcresse.map\n-2 0 2 2\n"), Submap::ReadResult::Refused);
    EXPECT_EQ(ReadText(submap, "0\nValcresse.map\n0 0 0 2\n"), Submap::ReadResult::Refused);
    EXPECT_EQ(ReadText(submap, "0\nValcresse.map\n0 0\n"), Submap::ReadResult::Refused);
    Map base;
    ASSERT_TRUE(base.ReadSubBase("Valcresse.map")) << ErrorLog();
    EXPECT_FALSE(base.HoldsSubCorner(60, 0, "Valcresse.map")) << "the corner lies off the base";
}

// The corner moves: an even column for the upper-left one, the lower-right one staying, clicks beyond the
// other corner ignored.
TEST(SubmapCorners, TheUpperLeftCornerMovesToAnEvenColumnAndTheLowerRightStays) {
    Submap submap;
    submap.x = 2;
    submap.y = 1;
    submap.width = 10;
    submap.height = 8;
    ListAppend(submap.labels, MapLabel(3.5, 4.25, 1, 1, 0, "Stays"));
    EXPECT_TRUE(submap.MoveUpperLeftCorner(7, 3));
    EXPECT_EQ(submap.x, 6);
    EXPECT_EQ(submap.y, 3);
    EXPECT_EQ(submap.width, 6);
    EXPECT_EQ(submap.height, 6);
    EXPECT_EQ(submap.x + submap.width - 1, 11);
    EXPECT_EQ(submap.y + submap.height - 1, 8);
    EXPECT_DOUBLE_EQ(submap.labels.head->value.x, 3.5 - 4) << "the label keeps its place on the map";
    EXPECT_DOUBLE_EQ(submap.labels.head->value.y, 4.25 - 2);
    // Right of or below the lower-right corner: nothing.
    EXPECT_FALSE(submap.MoveUpperLeftCorner(12, 4));
    EXPECT_FALSE(submap.MoveUpperLeftCorner(6, 9));
    // Left of or above the upper-left corner: nothing.
    EXPECT_FALSE(submap.MoveLowerRightCorner(5, 8));
    EXPECT_FALSE(submap.MoveLowerRightCorner(11, 2));
    EXPECT_EQ(submap.width, 6);
    EXPECT_EQ(submap.height, 6);
    EXPECT_TRUE(submap.MoveLowerRightCorner(15, 20));
    EXPECT_EQ(submap.width, 10);
    EXPECT_EQ(submap.height, 18);
    EXPECT_TRUE(submap.MoveLowerRightCorner(8, 3));
    EXPECT_EQ(submap.width, 4) << "an odd width is rounded up to the even one the game shows";
    // On the upper-left corner itself: one hex.
    EXPECT_TRUE(submap.MoveLowerRightCorner(6, 3));
    EXPECT_EQ(submap.width, 1);
    EXPECT_EQ(submap.height, 1);
}

class SubmapLabels : public edittest::HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        ASSERT_TRUE(map.ReadSubBase("Valcresse.map")) << ErrorLog();
        submap.SetBase("Valcresse.map", map);
        ASSERT_TRUE(submap.MoveUpperLeftCorner(10, 4));
        ASSERT_TRUE(submap.MoveLowerRightCorner(49, 33));
    }
    // The file written now, read by a new editor session on a fresh base map.
    void Reopen(Map& reopened, Submap& again) {
        ASSERT_TRUE(reopened.ReadSubBase("Valcresse.map"));
        ASSERT_EQ(ReadText(again, Written(submap)), Submap::ReadResult::Read);
        again.ApplyTo(reopened);
    }
    // What the game reads from the file written now equals what the editor shows inside the rectangle.
    void ExpectTheGameSeesTheSame() {
        const std::unique_ptr<Map> game = GameMap(Written(submap));
        ASSERT_TRUE(game) << ErrorLog();
        EXPECT_EQ(game->width, submap.width);
        const std::vector<MapLabel> shown = ShownInside(map, submap.x, submap.y, submap.width, submap.height);
        EXPECT_TRUE(SameLabels(Sorted(game->labels), shown))
            << "game:\n"
            << qxsubtest::Describe(Sorted(game->labels)) << "editor:\n"
            << qxsubtest::Describe(shown);
    }

    Map map;
    Submap submap;
};

TEST_F(SubmapLabels, AnAddedLabelGoesIntoBothListsOnceAndItsDeletionLeavesNoMark) {
    const MapLabel bridge(20.5, 10.25, 1, 1, 0, "Pont Neuf");
    EXPECT_TRUE(submap.AddLabel(map, bridge));
    EXPECT_FALSE(submap.AddLabel(map, bridge)) << "refused in both lists";
    EXPECT_FALSE(submap.AddLabel(map, MapLabel(20.5 + 1e-9, 10.25, 1, 1, 0, "Pont Neuf")));
    EXPECT_FALSE(submap.AddLabel(map, MapLabel(21, 38, 0, 1, 0, "Carriere"))) << "the base map has it";
    EXPECT_FALSE(submap.AddLabel(map, MapLabel(22, 10, 0, 1, 0, ""))) << "no text: it would read as a mark";
    ASSERT_EQ(ListCount(submap.labels), 1);
    EXPECT_EQ(submap.labels.head->value, MapLabel(10.5, 6.25, 1, 1, 0, "Pont Neuf"));
    ExpectTheGameSeesTheSame();
    submap.DeleteLabel(map, Named(map, "Pont Neuf"));
    EXPECT_EQ(ListCount(submap.labels), 0) << "no removal mark for a label of the sub-map";
    EXPECT_FALSE(HasLabel(map.labels, "Pont Neuf"));
    ExpectTheGameSeesTheSame();
}

TEST_F(SubmapLabels, ADeletedBaseLabelStaysGoneAfterReopening) {
    submap.DeleteLabel(map, Named(map, "Sucrerie"));
    ASSERT_EQ(RemovalMarks(submap), 1);
    EXPECT_EQ(submap.labels.head->value, MapLabel(21.5 - 10, 25.2 - 4, 0, 1, 0, ""));
    EXPECT_FALSE(HasLabel(map.labels, "Sucrerie"));
    Map reopened;
    Submap again;
    Reopen(reopened, again);
    EXPECT_FALSE(HasLabel(reopened.labels, "Sucrerie"));
    EXPECT_TRUE(HasLabel(reopened.labels, "Lormois")) << "labels outside the rectangle stay on the base";
    ExpectTheGameSeesTheSame();
    const std::unique_ptr<Map> game = GameMap(Written(submap));
    ASSERT_TRUE(game);
    EXPECT_FALSE(HasLabel(game->labels, "Sucrerie"));
    EXPECT_TRUE(HasLabel(game->labels, "VALCRESSE"));
}

// (0.1 + 10) - 10 is not 0.1: an exact comparison took the file's label for a base map's and marked it.
TEST_F(SubmapLabels, DeletingALabelReadFromAFileLeavesNoRemovalMark) {
    ListAppend(submap.labels, MapLabel(0.1, 0.7, 1, 0, 2, "Bois Neuf"));
    Map reopened;
    Submap again;
    Reopen(reopened, again);
    const MapLabel* shown = Named(reopened, "Bois Neuf");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(again.RemoveSubmapLabel(MapLabel(shown->x + 2e-3, shown->y, 1, 0, 2, "Bois Neuf")))
        << "too far: a mark";
    ListFreeAll(again.labels);
    ASSERT_EQ(ReadText(again, Written(submap)), Submap::ReadResult::Read);
    again.DeleteLabel(reopened, shown);
    EXPECT_EQ(ListCount(again.labels), 0);
    EXPECT_FALSE(HasLabel(reopened.labels, "Bois Neuf"));
}

// A removal mark comes before the labels with text: the game removes the base map's label, never a label
// the sub-map adds at the same place.
TEST_F(SubmapLabels, AMarkRemovesTheBaseLabelAndNotOneAddedAtItsPlace) {
    const MapLabel* valcresse = Named(map, "VALCRESSE");
    ASSERT_NE(valcresse, nullptr);
    const MapLabel same(valcresse->x, valcresse->y, valcresse->size, valcresse->alignment, valcresse->colour,
                        "AAA Valcresse-le-Neuf");
    EXPECT_TRUE(submap.AddLabel(map, same));
    EXPECT_TRUE(submap.AddLabel(map, MapLabel(30, 20, 1, 1, 0, "Zz last")));
    submap.DeleteLabel(map, Named(map, "VALCRESSE"));
    ASSERT_EQ(ListCount(submap.labels), 3);
    EXPECT_EQ(submap.labels.head->value.text.Length(), 0) << "the mark first";
    EXPECT_FALSE(HasLabel(map.labels, "VALCRESSE"));
    EXPECT_TRUE(HasLabel(map.labels, "AAA Valcresse-le-Neuf"));
    ExpectTheGameSeesTheSame();
    const std::unique_ptr<Map> game = GameMap(Written(submap));
    ASSERT_TRUE(game);
    EXPECT_TRUE(HasLabel(game->labels, "AAA Valcresse-le-Neuf"));
    EXPECT_FALSE(HasLabel(game->labels, "VALCRESSE"));
}

TEST_F(SubmapLabels, AfterEveryKindOfEditTheGameSeesWhatTheEditorShows) {
    EXPECT_TRUE(submap.AddLabel(map, MapLabel(25.25, 12.5, 2, 1, 1, "La Petite Morvane")));
    EXPECT_TRUE(submap.AddLabel(map, MapLabel(40.75, 30.125, 0, 0, 0, "Moulin")));
    submap.DeleteLabel(map, Named(map, "Aubrevil"));
    submap.DeleteLabel(map, Named(map, "Moulin"));
    ASSERT_TRUE(submap.MoveUpperLeftCorner(13, 6)) << "labels keep their places on the map";
    EXPECT_EQ(submap.x, 12);
    ExpectTheGameSeesTheSame();
    ASSERT_TRUE(submap.MoveLowerRightCorner(45, 31));
    ExpectTheGameSeesTheSame();
    Map reopened;
    Submap again;
    Reopen(reopened, again);
    EXPECT_TRUE(SameLabels(Sorted(reopened.labels), Sorted(map.labels)));
}

} // namespace
