// Damaged parameter-data files opened in the editor: a refused file leaves the record and the form as
// they were, and whatever the editor shows after a read it saves as a file that reads again.
#include "../engine/DataMutations.h"
#include "QxparamTestSupport.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

namespace {

using qxparamtest::RecordText;
using qxparamtest::WholeFile;

class ParamDataRobustnessTest : public qxparamtest::WindowFixture {
protected:
    bool ReadInto(const std::string& text) {
        std::istringstream in(text);
        return window->ReadData(in, "damaged.pdt");
    }
    std::string Saved() {
        std::ostringstream out;
        EXPECT_TRUE(window->WriteData(out));
        return out.str();
    }
};

TEST_F(ParamDataRobustnessTest, DamagedFilesAreRefusedOrSavedAsTheyRead) {
    Start();
    const std::string valid = WholeFile(qxparamtest::DemoParameters);
    ASSERT_TRUE(ReadInto(valid));
    const std::string validText = RecordText(window->Record());
    std::mt19937 random(1956);
    for (int i = data_mutations::Iterations(400); i > 0; --i) {
        const std::string text = data_mutations::Mutated(valid, random);
        if (!ReadInto(text)) {
            ASSERT_EQ(RecordText(window->Record()), validText) << "changed by a refused read:\n" << text;
            ASSERT_EQ(Saved(), validText) << "the form no longer shows the record:\n" << text;
            continue;
        }
        const std::string read = RecordText(window->Record());
        const std::string saved = Saved();
        ASSERT_EQ(saved, read) << "the form changed what was read:\n" << text;
        Pdata again;
        std::istringstream savedIn(saved);
        ASSERT_TRUE(again.Read(savedIn)) << "read:\n" << text << "\nsaved:\n" << saved;
        ASSERT_TRUE(ReadInto(valid));
    }
}

// What was typed in the form and not yet saved stays there, still a change, when a damaged file is
// refused: the open that failed lets nothing go.
TEST_F(ParamDataRobustnessTest, ARefusedFileLeavesWhatWasTypedInTheForm) {
    Start();
    ASSERT_TRUE(ReadInto(WholeFile(qxparamtest::DemoParameters)));
    Type(Leaf("Dawn"), "7");
    for (const char* damaged : {"", "26\n0 1 2\n", "not parameter data\n"}) {
        ASSERT_FALSE(ReadInto(damaged));
        EXPECT_EQ(Leaf("Dawn").intField->EditControl()->text(), "7") << damaged;
        EXPECT_TRUE(window->Root().IsModified()) << damaged;
    }
    window->FieldsToData();
    EXPECT_EQ(window->Record().dawn, 7);
}

} // namespace
