#pragma once
// A small order of battle in the file's own text, and a quiet fixture that puts the title era back.
#include "BaseTestSupport.h"
#include "CountingStreamBuffer.h"
#include "Item.h"
#include "Misc.h"
#include "OB.h"
#include "UnitItem.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace units_test {

// As OB::Write writes it: ids 1-11, a lower-case regiment, an allied Kampfgruppe inside a German
// division, a formation value of 7 and a name with a suffix.
inline const char* const SampleOB = "2\n"
                                    "German K 1 0 LVI Panzer Corps\n"
                                    "  Begin\n"
                                    "  K. 2 HQ MOT 10 5 0 1 0 2 8 0 0 1 0 4 0 12 0 Corps HQ, Stab\n"
                                    "  D 3 0 3rd Panzer Division\n"
                                    "    Begin\n"
                                    "    D. 4 HQ MOT 8 5 0 1 0 1 6 0 0 1 0 3 0 12 0 Division HQ, Stab\n"
                                    "    r 5 7 6th Panzer Regiment\n"
                                    "      Begin\n"
                                    "      B. 6 ARM TRK 20 4 12 3 0 8 2 0 0 1 0 10 8 10 0 I/6, PzIII\n"
                                    "      C. 7 INF FT 120 3 0 1 0 6 1 0 0 1 0 5 6 4 0 1st Company, <Blank>\n"
                                    "      End\n"
                                    "    Italian KG 8 0 Gruppe Nord : Mixed\n"
                                    "      Begin\n"
                                    "      B. 9 ART MOT 12 3 4 8 2 10 8 2 0 1 0 2 0 8 1 Artillery, 105mm\n"
                                    "      End\n"
                                    "    End\n"
                                    "  End\n"
                                    "Russian A 10 0 5th Army\n"
                                    "  Begin\n"
                                    "  A. 11 HQ MOT 10 4 0 1 0 2 8 0 0 1 0 4 0 12 0 Army HQ, Shtab\n"
                                    "  End\n";

inline bool ReadOB(OB& ob, const std::string& text) {
    std::istringstream in(text);
    return ob.Read(in);
}

inline std::string WriteOB(const OB& ob) {
    std::ostringstream out;
    ob.Write(out);
    return out.str();
}

// Reads through a counting buffer as the loaders do: 0 when the read succeeds, else the reported line.
template <class ReadFunction> int FailingLine(const std::string& text, ReadFunction read) {
    std::istringstream file(text);
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    qx::_data_error = false;
    return read(in) ? 0 : buffer.ReportLine();
}

class UnitsFixture : public base_test::QuietFixture {
protected:
    void TearDown() override {
        SetTitleEra(0);
        SetNationSide(0);
        SetNationListB(nullptr, 0);
        base_test::QuietFixture::TearDown();
    }
};

} // namespace units_test
