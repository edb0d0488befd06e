/*
 * Drives the parameter form through its window and checks the result against the text it writes,
 * so that each field is tied to one line and position of the file. A test queues its file answer
 * before Start, because showing the window is what asks for a file. Typed text stays in the fields
 * until FieldsToData or a save with command 103 moves it into the record; DataToFields goes the
 * other way. Rows and words split from the written text are then compared with the places the
 * fields claim.
 */
#include "QxparamTestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qxparamtest::RecordText;

// The file as rows of value texts: row 0 is the file's first line.
std::vector<std::vector<std::string>> Values(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        // The row is added before its words are read, so a blank line still takes a row and the
        // index stays the line number less one.
        lines.emplace_back();
        for (std::string word; words >> word;)
            lines.back().push_back(word);
    }
    return lines;
}

// Counts the group itself and, by recursion, each group below it; plain fields add nothing. A root
// holding 39 groups with none deeper gives 40.
int Groups(const CompoundField& group) {
    int count = 1;
    for (const auto& child : group.Children())
        if (const auto* inner = dynamic_cast<const CompoundField*>(child.get()))
            count += Groups(*inner);
    return count;
}

class FormTest : public qxparamtest::WindowFixture {
protected:
    const FormLeaf& LeafAt(FilePlace place) const {
        for (const FormLeaf& leaf : window->Leaves())
            if (leaf.place == place)
                return leaf;
        // Throwing makes a wrong place fail the test with a reason.
        throw std::runtime_error("no field at that place");
    }
};

TEST_F(FormTest, FormHasItsGroupsAndFields) {
    Start();
    EXPECT_EQ(Groups(window->Root()), 40);
    EXPECT_EQ(window->Root().Children().size(), 39u);
    int reals = 0;
    for (const FormLeaf& leaf : window->Leaves())
        reals += leaf.realField ? 1 : 0;
    EXPECT_EQ(window->Leaves().size(), 712u);
    EXPECT_EQ(reals, 8);
    EXPECT_EQ(window->Root().Children()[9]->Label(), CharString("Move Cost: Foot"));
    EXPECT_EQ(window->Root().Children()[22]->Label(), CharString("Move Mod: Foot"));
    EXPECT_EQ(window->Root().Children()[38]->Label(), CharString("Combat Modifiers"));
}

// Each field gets a value of its own; the written file must hold it at the field's place, and the
// places, with the version and the four values without a field, must be every value of the file.
TEST_F(FormTest, EveryFieldIsBoundToItsOwnPlaceInTheFile) {
    Start();
    std::set<FilePlace> places;
    int n = 0;
    for (const FormLeaf& leaf : window->Leaves()) {
        ++n;
        // For n = 12 a real field gets "12.5" and a whole-number field "1012"; flags get "1". The
        // half is exact in binary, so it prints back unchanged.
        const std::string text = leaf.realField ? std::to_string(n) + ".5"
                                 : leaf.flag    ? "1"
                                                : std::to_string(1000 + n);
        Type(leaf, text.c_str());
        places.insert(leaf.place);
    }
    // The set drops duplicates, so a size equal to the number of fields means no two fields share
    // a place.
    EXPECT_EQ(places.size(), 712u);
    window->FieldsToData();
    const auto lines = Values(RecordText(window->Record()));
    ASSERT_EQ(lines.size(), 96u);
    // The count restarts so that the second pass, in the same order, works out the same text for
    // each field.
    n = 0;
    for (const FormLeaf& leaf : window->Leaves()) {
        ++n;
        const std::string expected = leaf.realField ? std::to_string(n) + ".5"
                                     : leaf.flag    ? "1"
                                                    : std::to_string(1000 + n);
        // Places count from 1 and the vectors from 0: place {51, 13} is lines[50][12].
        const auto& line = lines[leaf.place.line - 1];
        ASSERT_LE(leaf.place.position, static_cast<int>(line.size())) << leaf.Field().Label().c_str();
        EXPECT_EQ(line[leaf.place.position - 1], expected) << leaf.Field().Label().c_str();
    }
    // If a field claimed one of these five places, the insert would not grow the set and the total
    // would fall short of 712 + 5 = 717.
    for (const FilePlace unbound :
         {FilePlace{1, 1}, FilePlace{75, 1}, FilePlace{75, 2}, FilePlace{89, 1}, FilePlace{89, 2}})
        places.insert(unbound);
    size_t values = 0;
    for (const auto& line : lines)
        values += line.size();
    EXPECT_EQ(values, 717u);
    EXPECT_EQ(places.size(), 717u);
}

TEST_F(FormTest, FieldsShowTheRecordAndNoneCountsAsModified) {
    Start();
    Pdata& record = window->Record();
    record.dawn = 5;
    record.bunkerProb = 2.5;
    record.moveCost[Pdata::Terrains + 16][12] = 1000;
    // This edit marks the form as changed, so the last check shows that DataToFields clears the
    // mark.
    Type(Leaf("Dusk"), "3");
    window->DataToFields();
    EXPECT_EQ(Leaf("Dawn").intField->EditControl()->text(), "5");
    EXPECT_EQ(Leaf("Bunker Prob").realField->EditControl()->text(), "2.500000");
    EXPECT_EQ(LeafAt({51, 13}).intField->EditControl()->text(), "1000");
    EXPECT_EQ(LeafAt({51, 13}).Field().Label(), CharString("Cliff"));
    EXPECT_FALSE(window->Root().IsModified());
}

// A file read, shown and saved without an edit comes back byte for byte.
TEST_F(FormTest, SavingAnUneditedFileWritesItAgain) {
    const std::string path = CopyDemo();
    ui.AnswerFile(path);
    Start();
    ASSERT_EQ(window->Filename(), CharString(path.c_str()));
    const std::string before = qxparamtest::WholeFile(path);
    // With the file gone, the text read afterwards can only come from the save.
    std::filesystem::remove(path);
    window->Commands().Execute(103);
    EXPECT_EQ(qxparamtest::WholeFile(path), before);
    EXPECT_EQ(before, qxparamtest::WholeFile(qxparamtest::DemoParameters));
}

TEST_F(FormTest, HasDawnDuskSavesAsZeroOrOne) {
    const std::string path = CopyDemo();
    ui.AnswerFile(path);
    Start();
    Type(Leaf("Has Dawn Dusk"), "5");
    window->Commands().Execute(103);
    EXPECT_EQ(Values(qxparamtest::WholeFile(path))[2][2], "1");
    EXPECT_EQ(Leaf("Has Dawn Dusk").intField->EditControl()->text(), "1");
    EXPECT_FALSE(window->IsModified());
    Type(Leaf("Has Dawn Dusk"), "0");
    window->Commands().Execute(103);
    EXPECT_EQ(Values(qxparamtest::WholeFile(path))[2][2], "0");
}

TEST_F(FormTest, ValuesWithoutAFieldSurviveAnEditAndASave) {
    Pdata record;
    record.samIntercept[0] = 17;
    record.samIntercept[1] = -3;
    record.nukeFactor[0] = 0.125;
    record.nukeFactor[1] = 12345.678;
    const std::string path = DataFile("kept.pdt");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Start opens it.
    std::ofstream(path) << RecordText(record);
    ui.AnswerFile(path);
    Start();
    Type(Leaf("Dawn"), "7");
    window->Commands().Execute(103);
    Pdata saved;
    ASSERT_TRUE(saved.ReadFile(path.c_str()));
    EXPECT_EQ(saved.dawn, 7);
    EXPECT_EQ(saved.samIntercept[0], 17);
    EXPECT_EQ(saved.samIntercept[1], -3);
    EXPECT_EQ(saved.nukeFactor[0], 0.125);
    // Compared exactly: 12345.678 has no exact binary form, so the saved text must carry enough
    // digits to read back as the same number.
    EXPECT_EQ(saved.nukeFactor[1], 12345.678);
}

} // namespace
