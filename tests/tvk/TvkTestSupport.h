#pragma once
// What the game window's tests share: a home folder in a temporary folder, entered for the test; the
// profile in a temporary INI file; a sound player and an action sender that record what they are asked.
#include "ActionSender.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "GameSettings.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTestSupport.h"
#include "SoundPlayer.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tvktest {

struct SoundLog {
    std::vector<std::string> played;
    std::vector<int> stopped;
    std::vector<std::function<void()>> endings; // by play id - 1
};

class RecordingPlayer : public SoundPlayer {
public:
    explicit RecordingPlayer(SoundLog& log) : log_(log) {}
    XCSoundDS* Device() override { return nullptr; }
    int Play(const std::string& path, std::function<void()> ended) override {
        log_.played.push_back(path);
        log_.endings.push_back(std::move(ended));
        return static_cast<int>(log_.played.size());
    }
    bool Stop(int playId) override {
        log_.stopped.push_back(playId);
        return true;
    }

private:
    SoundLog& log_;
};

class RecordingSender : public SilentSender {
public:
    explicit RecordingSender(std::vector<std::string>& log) : log_(log) {}
    void Move(int fromX, int fromY, int toX, int toY) override {
        log_.push_back("x " + std::to_string(fromX) + " " + std::to_string(fromY) + " " +
                       std::to_string(toX) + " " + std::to_string(toY));
    }
    void Bomb(int x, int y) override { log_.push_back("E " + std::to_string(x) + " " + std::to_string(y)); }
    void AirMission(int x, int y, int airPosition, int) override {
        log_.push_back("air " + std::to_string(x) + " " + std::to_string(y) + " " +
                       std::to_string(airPosition));
    }
    void Fire(int position, int firerX, int firerY, int, int targetX, int targetY, int) override {
        log_.push_back("fire " + std::to_string(position) + " " + std::to_string(firerX) + " " +
                       std::to_string(firerY) + " " + std::to_string(targetX) + " " +
                       std::to_string(targetY));
    }
    void HexReport(const CharString& text, int x, int y) override {
        log_.push_back("report " + std::to_string(x) + " " + std::to_string(y) + " " + text.c_str());
    }
    void HexState(int x, int y) override {
        log_.push_back("state " + std::to_string(x) + " " + std::to_string(y));
    }

private:
    std::vector<std::string>& log_;
};

class WindowFixture : public platformtest::ScriptedFixture {
protected:
    void SetUp() override {
        platformtest::ScriptedFixture::SetUp();
        home = folder.path().toStdString() + "/home";
        std::filesystem::create_directories(home + "/Media");
        std::filesystem::create_directories(home + "/Manuals");
        savedWorking = std::filesystem::current_path();
        std::filesystem::current_path(home);
        homeFolder = std::make_unique<platformtest::HomeFolder>(home);
        ApplyTitle(0);
        savedDelays[0] = qx::_delay;
        savedDelays[1] = qx::_delay_isai;
        savedDelays[2] = qx::_delay_in_replay;
        qx::Profile().SetInt("Options", "intro", 0);
    }
    void TearDown() override {
        windows.clear();
        qx::_delay = savedDelays[0];
        qx::_delay_isai = savedDelays[1];
        qx::_delay_in_replay = savedDelays[2];
        homeFolder.reset();
        std::filesystem::current_path(savedWorking);
        platformtest::ScriptedFixture::TearDown();
    }

    // Starts a profile from a text, in a file of its own: a settings file rewritten in place within the
    // same second and at the same size could be taken for the one read before.
    void WriteProfile(const std::string& text) {
        profile.reset();
        qx::SettingsProfile::RedirectTo(folder.path().toStdString() + "/settings" +
                                        std::to_string(++profiles));
        std::string path;
        {
            qx::SettingsProfile probe("PlatformTests");
            path = probe.FilePath();
        }
        test_support::WriteText(path, text);
        profile = std::make_unique<qx::SettingsProfile>("PlatformTests");
        qx::SetProfileStore(profile.get());
    }
    std::string ProfileText() {
        profile->Sync();
        return test_support::ReadText(profile->FilePath());
    }

    // The window with the recording player and the given sender (the recording one when none).
    MainWindow& MakeWindow(std::unique_ptr<ActionSender> sender = nullptr) {
        WindowServices services;
        services.player = std::make_unique<RecordingPlayer>(sounds);
        services.sender = sender ? std::move(sender) : std::make_unique<RecordingSender>(sent);
        services.screenWidth = [this]() { return screenWidth; };
        services.activeMaximised = [this]() { return maximised; };
        windows.push_back(std::make_unique<MainWindow>(std::move(services)));
        return *windows.back();
    }

    // The demo title's data in the home folder, and its scenario read into a window's engine.
    void LoadDemo(MainWindow& window) {
        for (const char* sub : {"Data", "Scenarios"})
            std::filesystem::copy(std::string(QX_DEMO_DATA) + "/" + sub, home + "/" + sub,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        const std::string text = test_support::ReadText(home + "/Scenarios/Valcresse.scn");
        int rules = 0;
        {
            Control header;
            std::istringstream file(text);
            CountingStreamBuffer counting(file.rdbuf());
            std::istream in(&counting);
            ASSERT_TRUE(header.Scenario::Read(in));
            rules = header.optionFlags;
        }
        std::istringstream in(text);
        const int byHand[2] = {0, 0};
        const bool clear[2] = {false, false};
        CharString opening;
        ASSERT_TRUE(window.Engine().New(in, byHand, clear, opening, rules));
    }

    // The window with the demo scenario, shown at a size that leaves room to scroll, started.
    MainWindow& ShowDemo(MainWindow& window) {
        LoadDemo(window);
        window.resize(900, 700);
        window.show();
        QApplication::processEvents();
        window.Startup();
        return window;
    }

    void Touch(const std::string& relative) { test_support::WriteText(home + "/" + relative, "x"); }

    std::string home;
    std::filesystem::path savedWorking;
    std::unique_ptr<platformtest::HomeFolder> homeFolder;
    SoundLog sounds;
    std::vector<std::string> sent;
    int screenWidth = 1920;
    bool maximised = true;
    int savedDelays[3] = {};
    int profiles = 0;
    std::vector<std::unique_ptr<MainWindow>> windows;
};

} // namespace tvktest
