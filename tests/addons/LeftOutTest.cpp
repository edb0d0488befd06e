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

} // namespace
