#pragma once
// What the editor's tests share: a home folder of the demo title in a temporary folder (the game's
// program and the demo's data), entered for the test; scripted questions; the profile in a temporary
// folder; an editor window whose first-paint question has been answered.
#include "Auxiliary.h"
#include "MainWindow.h"
#include "Misc.h"
#include "PlatformTestSupport.h"

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace edittest {

class HomeFixture : public platformtest::ScriptedFixture {
protected:
    void SetUp() override {
        platformtest::ScriptedFixture::SetUp();
        home = folder.path().toStdString() + "/home";
        for (const char* sub : {"Scenarios", "Data"}) {
            std::filesystem::create_directories(home + "/" + sub);
            std::filesystem::copy(std::string(QX_DEMO_DATA) + "/" + sub, home + "/" + sub,
                                  std::filesystem::copy_options::recursive);
        }
        std::filesystem::create_directories(home + "/Logs");
        std::ofstream(home + "/morvane") << "";
        savedWorking = std::filesystem::current_path();
        std::filesystem::current_path(home);
        homeFolder = std::make_unique<platformtest::HomeFolder>(home);
        ApplyTitle(0);
    }
    void TearDown() override {
        homeFolder.reset();
        std::filesystem::current_path(savedWorking);
        qx::SetLogPaths("", "", "");
        platformtest::ScriptedFixture::TearDown();
    }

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

    // A window of a size, shown; its first paint has run the start-up check.
    void Start(std::string startupFile = {}, edit::WindowHooks hooks = {}) {
        window = std::make_unique<edit::MainWindow>(std::move(startupFile), std::move(hooks));
        window->resize(1100, 800);
        window->show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<edit::MainWindow> window;
};

} // namespace edittest
