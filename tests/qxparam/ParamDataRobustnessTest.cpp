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

} // namespace
