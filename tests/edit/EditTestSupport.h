#pragma once
// What the editor's tests share: a home folder of the demo title in a temporary folder (the game's
// program and the demo's data), entered for the test; scripted questions; the profile in a temporary
// folder; an editor window shown, whose first paint has run the start-up check.
#include "Auxiliary.h"
#include "Control.h"
#include "MainWindow.h"
#include "Misc.h"
#include "PlatformTestSupport.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace edittest {

inline const std::string DemoScenario = "Scenarios/Valcresse.scn";

inline void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The scenario data the engine would write now.
inline std::string EngineText(const Control& engine) {
    std::ostringstream out;
    engine.Write(out);
    return out.str();
}

class HomeFixture : public platformtest::ScriptedFixture {
protected:
    void SetUp() override {
        platformtest::ScriptedFixture::SetUp();
        home = folder.path().toStdString() + "/home";
        std::filesystem::create_directories(home);
        for (const char* sub : {"Scenarios", "Data"})
            std::filesystem::copy(std::string(QX_DEMO_DATA) + "/" + sub, home + "/" + sub,
                                  std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(home + "/Logs");
        std::ofstream(home + "/morvane") << "";
        savedWorking = std::filesystem::current_path();
        std::filesystem::current_path(home);
        homeFolder = std::make_unique<platformtest::HomeFolder>(home);
        ApplyTitle(0);
        qx::SetLogPaths(home + "/Logs/error.log", home + "/Logs/edit.log", "");
    }
    void TearDown() override {
        homeFolder.reset();
        std::filesystem::current_path(savedWorking);
        qx::SetLogPaths("", "", "");
        platformtest::ScriptedFixture::TearDown();
    }

    std::string HomePath(const std::string& name) const { return home + "/" + name; }
    std::string ErrorLog() const { return test_support::ReadText(home + "/Logs/error.log"); }

    std::string home;
    std::filesystem::path savedWorking;
    std::unique_ptr<platformtest::HomeFolder> homeFolder;
};

class WindowFixture : public HomeFixture {
protected:
    void TearDown() override {
        if (window)
            window->SetModified(false);
        window.reset();
        HomeFixture::TearDown();
    }

    // A shown window; answers for its first paint's questions are queued before.
    void Start(std::string startupFile = {}, edit::WindowHooks hooks = {}) {
        window = std::make_unique<edit::MainWindow>(std::move(startupFile), std::move(hooks));
        window->resize(1100, 800);
        window->show();
        Settle();
    }
    // A window started on the demo scenario.
    void StartOnDemo(edit::WindowHooks hooks = {}) {
        Start(DemoScenario, std::move(hooks));
        ASSERT_FALSE(window->Filename().IsBlank()) << ErrorLog();
    }

    std::unique_ptr<edit::MainWindow> window;
};

} // namespace edittest
