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
#include "UnitItem.h"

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
    void HexCommand(int x, int y) override {
        log_.push_back("o " + std::to_string(x) + " " + std::to_string(y));
    }
    void Order(const Item*, int x, int y, int flag) override {
        log_.push_back("H " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(flag));
    }
    void RailDamage(int x, int y) override {
        log_.push_back("C " + std::to_string(x) + " " + std::to_string(y));
    }
    void Step(int x, int y, int position) override {
        log_.push_back("P " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(position));
    }

private:
    std::vector<std::string>& log_;
};

// Records every message the window sends, one line each, the hexes as "x y".
class FullSender : public ActionSender {
public:
    explicit FullSender(std::vector<std::string>& log) : log_(log) {}
    void AirMission(int x, int y, int airPosition, int) override { Add("air", {x, y, airPosition}); }
    void Assault(int x, int y, bool charge) override { Add("assault", {x, y, charge ? 1 : 0}); }
    void Attachments(int side) override { Add("attachments", {side}); }
    void Bomb(int x, int y) override { Add("bomb", {x, y}); }
    void DeleteOrder(const Item*) override { Add("delete", {}); }
    void Fire(int position, int firerX, int firerY, int, int targetX, int targetY, int) override {
        Add("fire", {firerX, firerY, targetX, targetY, position});
    }
    void FireResult(int firerX, int firerY, int targetX, int targetY) override {
        Add("result", {firerX, firerY, targetX, targetY});
    }
    void HexArea(int x, int y) override { Add("area", {x, y}); }
    void HexCommand(int x, int y) override { Add("o", {x, y}); }
    void HexList(const std::vector<HexXY>& hexes) override { Add("list", {static_cast<int>(hexes.size())}); }
    void HexRecord(int x, int y) override { Add("record", {x, y}); }
    void HexReport(const CharString& text, int x, int y) override {
        log_.push_back("report " + std::to_string(x) + " " + std::to_string(y) + " " + text.c_str());
    }
    void HexReportAll(const CharString&, int x, int y) override { Add("reportall", {x, y}); }
    void HexState(int x, int y) override { Add("state", {x, y}); }
    void HexStateMarked(int x, int y) override { Add("marked", {x, y}); }
    void Mine(int x, int y) override { Add("mine", {x, y}); }
    void Move(int fromX, int fromY, int toX, int toY) override { Add("x", {fromX, fromY, toX, toY}); }
    void Order(const Item*, int x, int y, int flag) override { Add("H", {x, y, flag}); }
    void RailDamage(int x, int y) override { Add("C", {x, y}); }
    void Reinforce(int position) override { Add("reinforce", {position}); }
    void Step(int x, int y, int position) override { Add("P", {x, y, position}); }

private:
    void Add(const char* kind, std::initializer_list<int> values) {
        std::string line = kind;
        for (const int value : values)
            line += " " + std::to_string(value);
        log_.push_back(line);
    }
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
        savedIsAI[0] = qx::_isai[0];
        savedIsAI[1] = qx::_isai[1];
        qx::Profile().SetInt("Options", "intro", 0);
    }
    void TearDown() override {
        windows.clear();
        qx::_delay = savedDelays[0];
        qx::_delay_isai = savedDelays[1];
        qx::_delay_in_replay = savedDelays[2];
        qx::_isai[0] = savedIsAI[0];
        qx::_isai[1] = savedIsAI[1];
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
    bool savedIsAI[2] = {};
    int profiles = 0;
    std::vector<std::unique_ptr<MainWindow>> windows;
};

// "Flank" for the side at noon of the demo's first day: operation "North" holds the first scheduled
// group, "South" none.
inline Strategy FlankStrategy(const Control& engine, int side) {
    Strategy strategy;
    strategy.name = "Flank";
    strategy.side = side;
    strategy.date = Date(1914, 9, 22, 12);
    Operation north;
    north.name = "North";
    ListAppend(north.scheduled, engine.scheduled.head->value);
    Operation south;
    south.name = "South";
    ListAppend(strategy.operations, north);
    ListAppend(strategy.operations, south);
    return strategy;
}

// The 1-based position of the unit in the hex's stack; 0 when it is not there.
inline int PositionOf(const Control& engine, HexPair hex, int id) {
    int position = 1;
    for (const ListNode<Counter>* node = engine.stacks(hex.x, hex.y).head; node;
         node = node->next, ++position)
        if (node->value.unit && node->value.unit->id == id)
            return position;
    return 0;
}

// A rail-capacity variation for side 0 on the demo's first day (75%, +3) and a one-time global cut
// for side 1 the next day (-15).
inline SupplyVariation RailCapacityVariation() {
    SupplyVariation rail;
    rail.date = Date(1914, 9, 22, 0);
    rail.probability = 75;
    rail.flags = SupplyRailCapacity;
    rail.side = 0;
    rail.change = 3;
    return rail;
}

inline SupplyVariation GlobalCutVariation() {
    SupplyVariation global;
    global.date = Date(1914, 9, 23, 0);
    global.probability = 100;
    global.flags = SupplyOneTime | SupplyGlobal;
    global.side = 1;
    global.change = -15;
    return global;
}

} // namespace tvktest
