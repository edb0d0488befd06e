#pragma once
// Quiet logging for data-model tests, with the error log kept in a temporary folder so that a test can
// see which failure was reported.
#include "Auxiliary.h"
#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Misc.h"
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace base_test {

using test_support::ReadText;
using test_support::TempFolder;

using test_support::WriteText;

// The log file's lines that hold the text, each from the text on; the logs are flushed first.
inline std::vector<std::string> LinesHolding(const std::filesystem::path& file, const std::string& text) {
    qx::FlushLogFiles();
    std::istringstream log(ReadText(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
        const size_t at = line.find(text);
        if (at != std::string::npos)
            lines.push_back(line.substr(at));
    }
    return lines;
}

// Level 0 (no traces), no boxes, the error log in a temporary folder, the data-error flag down.
class QuietFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qx::_loglevel = 0;
        qx::_test_mode = true;
        qx::_data_error = false;
        qx::SetLogPaths(folder / "error.log", "", "");
    }
    void TearDown() override {
        qx::SetLogPaths("", "", "");
        qx::_loglevel = 1;
        qx::_test_mode = false;
        qx::_data_error = false;
        // An engine that gave a side to the A/I marks it process-wide; the next test starts with persons.
        qx::_isai[0] = qx::_isai[1] = false;
    }

    std::string ErrorLog() const { return ReadText(folder / "error.log"); }

    TempFolder folder;
};

} // namespace base_test
