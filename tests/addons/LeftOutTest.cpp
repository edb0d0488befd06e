// What readers leave out reaches the innermost list alive, and its box names the file and each thing.
#include "LeftOut.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Items = std::vector<std::string>;

TEST(LeftOut, NotesGoToTheInnermostListAndNowhereWithoutOne) {
    qx::NoteLeftOut("before any list");
    qx::LeftOutList outer;
    qx::NoteLeftOut("a");
    {
        qx::LeftOutList trial;
        qx::NoteLeftOut("b");
        EXPECT_EQ(trial.Items(), Items{"b"});
    }
    qx::NoteLeftOut("c");
    EXPECT_EQ(outer.Items(), (Items{"a", "c"}));
}

TEST(LeftOut, TheTextNamesTheFileEachNoteAndHowManyMore) {
    qx::LeftOutList list;
    qx::NoteLeftOut("Unit 7 was left out.");
    EXPECT_EQ(list.Text("battle.scn"),
              "Some of battle.scn was left out when it was read:\n\n- Unit 7 was left "
              "out.\n\nSaving writes the file without them.");
    for (int each = 1; each < qx::LeftOutList::Shown + 3; ++each)
        qx::NoteLeftOut("Unit " + std::to_string(each));
    const std::string text = list.Text("battle.scn");
    EXPECT_NE(text.find("- Unit 19\n- and 3 more (the logs list them all)"), std::string::npos) << text;
    EXPECT_EQ(text.find("Unit 20"), std::string::npos) << text;
}

// The box lists LeftOutList::Shown notes at most: a list of exactly that many ends with its last note
// and counts nothing more; one more note is counted, not listed.
TEST(LeftOut, TheTextCountsOnlyTheNotesPastTheShownNumber) {
    const std::string end = "\n\nSaving writes the file without them.";
    struct Case {
        int notes;
        std::string tail;
    };
    const Case cases[] = {
        {qx::LeftOutList::Shown - 1, "- Unit 19" + end},
        {qx::LeftOutList::Shown, "- Unit 19\n- Unit 20" + end},
        {qx::LeftOutList::Shown + 1, "- Unit 20\n- and 1 more (the logs list them all)" + end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        qx::LeftOutList list;
        for (int each = 1; each <= c.notes; ++each)
            qx::NoteLeftOut("Unit " + std::to_string(each));
        const std::string text = list.Text("battle.scn");
        ASSERT_GE(text.size(), c.tail.size());
        EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail);
        EXPECT_EQ(text.find(" more ") != std::string::npos, c.notes > qx::LeftOutList::Shown) << text;
    }
}

} // namespace
