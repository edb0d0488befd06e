#pragma once
// The panels' tests need a widget application; the first test to run makes the one of the process.
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Draw.h"
#include "EngineKit.h"
#include "Logging.h"
#include "Misc.h"

#include <QApplication>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace info_test {

inline void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "info_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The demo scenario opened as the game opens it, under the demo title; the title's era, sides and side
// names are put back afterwards, as they would reach the texts of the tests that follow.
class DemoBattleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        qx::_loglevel = 0;
        qx::_test_mode = true;
        savedHome = qx::_GameHomeDirectory();
        savedSides[0] = SideName(0);
        savedSides[1] = SideName(1);
        ApplyTitle(0);
        qx::SetGameHomeDirectory(QX_DEMO_DATA);
        std::ifstream file(std::string(QX_DEMO_DATA) + "/Scenarios/Valcresse.scn", std::ios::binary);
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        ASSERT_TRUE(engine_test::OpenScenario(engine, in, 0));
    }
    void TearDown() override {
        qx::SetGameHomeDirectory(savedHome);
        SetMapKeyString("");
        SetNationSide(0);
        SetTitleEra(0);
        SetSideNames(savedSides[0].c_str(), savedSides[1].c_str());
        qx::_test_mode = false;
    }

    // The view over the battle, with the symbol and nation sheets under the home.
    void MakeView(const std::string& home) {
        qx::SetGameHomeDirectory(home);
        view = std::make_unique<Draw>(&engine);
        view->LoadSymbolSheets();
        view->LoadNationSheets();
    }

    std::string savedHome;
    std::string savedSides[2];
    Control engine;
    std::unique_ptr<Draw> view;
};

} // namespace info_test
