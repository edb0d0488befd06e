#pragma once
// Moves the game's home folder for a test and puts it back afterwards.
#include "Auxiliary.h"

#include <string>

namespace test_support {

class HomeFolder {
public:
    explicit HomeFolder(const std::string& folder) : saved_(qx::_GameHomeDirectory()) {
        qx::SetGameHomeDirectory(folder);
    }
    ~HomeFolder() { qx::SetGameHomeDirectory(saved_); }
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

private:
    std::string saved_;
};

} // namespace test_support
