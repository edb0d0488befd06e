#pragma once
// Quiet logging for data-model tests, with the error log kept in a temporary folder so that a test can
// see which failure was reported.
#include "Auxiliary.h"
#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Misc.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>

namespace base_test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "base_test_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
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
    }

    std::string ErrorLog() const { return ReadText(folder / "error.log"); }

    TempFolder folder;
};

} // namespace base_test
