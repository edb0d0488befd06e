#pragma once
// A temporary folder per test and a fixture that points the logs there and puts the logging state back.
#include "Logging.h"
#include "MessageBox.h"
#include "TempFolder.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace addons_test {

using test_support::ReadText;
using test_support::TempFolder;

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline void Touch(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

struct Box {
    std::string text;
    std::string caption;
    unsigned type;
};

// Logs go to error.log, engine.log and ai.log in a temporary folder, stamped 2024-03-05 07:08:09 by module
// "testmod"; every box is recorded and answered by `answer`.
class LoggingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qx::SetLogPaths(ErrorLog(), EngineLog(), AILog());
        qx::SetLogClock([] {
            std::tm t{};
            t.tm_year = 124;
            t.tm_mon = 2;
            t.tm_mday = 5;
            t.tm_hour = 7;
            t.tm_min = 8;
            t.tm_sec = 9;
            return t;
        });
        qx::SetModuleNameFrom("/opt/bin/testmod");
        qx::SetMessageBoxHook([this](const char* text, const char* caption, unsigned type) {
            boxes.push_back({text, caption, type});
            return answer;
        });
        qx::_loglevel = 1;
        qx::_test_mode = false;
        qx::_scrolling_type = 0;
        qx::_pause_auto_scrollX = false;
    }
    void TearDown() override {
        qx::SetLogPaths("", "", "");
        qx::SetLogClock(nullptr);
        qx::SetModuleNameFrom("morvane");
        qx::SetMessageBoxHook(nullptr);
        qx::_loglevel = 1;
        qx::_test_mode = false;
        qx::_scrolling_type = 0;
        qx::_pause_auto_scrollX = false;
    }

    std::string ErrorLog() const { return folder / "error.log"; }
    std::string EngineLog() const { return folder / "engine.log"; }
    std::string AILog() const { return folder / "ai.log"; }

    TempFolder folder;
    std::vector<Box> boxes;
    int answer = IDOK;
};

} // namespace addons_test
