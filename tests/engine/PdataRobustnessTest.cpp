// Damaged parameter-data files: every read ends, a refused read keeps the previous values and raises the
// data-error flag, and values that are read write back as they read.
#include "DataMutations.h"
#include "ObFixture.h"
#include "Pdata.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

namespace {

const std::string DemoHome = QX_DEMO_DATA;

class PdataRobustnessTest : public units_test::UnitsFixture {
protected:
    static std::string Text(const Pdata& data) {
        std::ostringstream out;
        data.Write(out);
        return out.str();
    }
};

TEST_F(PdataRobustnessTest, DamagedFilesAreRefusedOrReadValueForValue) {
    const std::string seeds[] = {base_test::ReadText(DemoHome + "/Data/morvane.pdt"), Text(Pdata())};
    const std::string path = folder / "damaged.pdt";
    std::mt19937 random(2124);
    for (const std::string& valid : seeds) {
        Pdata data;
        std::istringstream validIn(valid);
        ASSERT_TRUE(data.Read(validIn));
        const std::string validText = Text(data);
        for (int i = data_mutations::Iterations(1500); i > 0; --i) {
            const std::string text = data_mutations::Mutated(valid, random);
            qx::_data_error = false;
            bool read = false;
            if (i % 8 == 0) { // through the file, with its counted line in the report
                base_test::WriteText(path, text);
                read = data.ReadFile(path.c_str());
            } else {
                std::istringstream in(text);
                read = data.Read(in);
            }
            if (!read) {
                ASSERT_TRUE(qx::_data_error) << "refused without the flag:\n" << text;
                ASSERT_EQ(Text(data), validText) << "changed by a refused read:\n" << text;
                continue;
            }
            const std::string written = Text(data);
            Pdata again;
            std::istringstream writtenIn(written);
            ASSERT_TRUE(again.Read(writtenIn)) << "read:\n" << text << "\nwritten:\n" << written;
            ASSERT_EQ(Text(again), written);
            std::istringstream restore(valid);
            ASSERT_TRUE(data.Read(restore));
        }
    }
}

} // namespace
