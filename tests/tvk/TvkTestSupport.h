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
#include <QEventLoop>
#include <QKeySequence>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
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

// One line for a message text: a name for its letter, then the numbers a test looks at (hexes,
// positions, flags), the report's text. Letters a test never looks at give their letter alone.
inline std::string MessageSummary(const std::string& text) {
    if (text.empty())
        return "";
    const char letter = text[0];
    std::istringstream in(text.substr(1));
    auto ints = [&in](int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            int value = 0;
            in >> value;
            out += " " + std::to_string(value);
        }
        return out;
    };
    switch (letter) {
    case 'x': {
        const std::string from = ints(2);
        const size_t line = text.find('\n');
        std::istringstream to(line == std::string::npos ? "" : text.substr(line + 1));
        int tx = 0;
        int ty = 0;
        to >> tx >> ty;
        return "x" + from + " " + std::to_string(tx) + " " + std::to_string(ty);
    }
    case 'E':
        return "bomb" + ints(2);
    case 'B':
        return "air" + ints(3);
    case 'f': {
        std::string record;
        std::getline(in, record);
        std::istringstream rest(record);
        // The counter line, then the firer hex, the direction set, the target hex and the flag.
        std::vector<int> values;
        int value = 0;
        while (rest >> value)
            values.push_back(value);
        const size_t n = values.size();
        if (n < 6)
            return "fire";
        return "fire " + std::to_string(values[n - 6]) + " " + std::to_string(values[n - 5]) + " " +
               std::to_string(values[n - 3]) + " " + std::to_string(values[n - 2]);
    }
    case 'O': {
        const std::string hex = ints(2);
        in.get();
        std::string report;
        std::getline(in, report, '\0');
        return "report" + hex + " " + report;
    }
    case 'g':
        return "state" + ints(2);
    case 'h':
        return "marked" + ints(2);
    case 'o':
        return "o" + ints(2);
    case 'H': {
        ints(1);
        return "H" + ints(3);
    }
    case 'C':
        return "C" + ints(2);
    case 'P':
        return "P" + ints(3);
    case 'a':
        return "assault" + ints(3);
    case 'l':
        return "mine" + ints(2);
    case 'b':
        return "record" + ints(2);
    case 'r':
        return "reinforce" + ints(1);
    case 'K':
        return "attachments" + ints(1);
    case 'I':
        return "delete";
    case 'i':
        return "i" + ints(1);
    default:
        return std::string(1, letter);
    }
}

// Records the messages the window sends as summary lines, the letters of the unit commands only.
class RecordingSender : public ActionSender {
public:
    explicit RecordingSender(std::vector<std::string>& log) : log_(log) {}
    void Write(const std::string& text) override {
        if (!text.empty() && std::string_view("xEBfOgoHCP").find(text[0]) != std::string_view::npos)
            log_.push_back(MessageSummary(text));
    }

private:
    std::vector<std::string>& log_;
};

// Keeps every message the window sends as written.
class TextSender : public ActionSender {
public:
    explicit TextSender(std::vector<std::string>& log) : log_(log) {}
    void Write(const std::string& text) override { log_.push_back(text); }

private:
    std::vector<std::string>& log_;
};

// Records every message the window sends, one summary line each.
class FullSender : public ActionSender {
public:
    explicit FullSender(std::vector<std::string>& log) : log_(log) {}
    void Write(const std::string& text) override { log_.push_back(MessageSummary(text)); }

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
        // The settings are made once a process, as the program makes them, under the title it starts
        // with: their era's defaults must not follow a test that plays another era first.
        GameSettings::Instance();
        savedDelays[0] = qx::_delay;
        savedDelays[1] = qx::_delay_isai;
        savedDelays[2] = qx::_delay_in_replay;
        savedIsAI[0] = qx::_isai[0];
        savedIsAI[1] = qx::_isai[1];
        // The delay a window waits reads these: a replay or a pause that an earlier test of the process
        // left running (a replay cut short by its deadline on a loaded machine) would choose another
        // delay or wait for a key.
        qx::_isai[0] = qx::_isai[1] = false;
        qx::_in_replay = false;
        qx::_in_pause = false;
        qx::Profile().SetInt("Options", "intro", 0);
        // A shown window's first paint would otherwise open the file selection.
        qx::Profile().SetInt("Options", "prompt", 0);
    }
    void TearDown() override {
        windows.clear();
        qx::_delay = savedDelays[0];
        qx::_delay_isai = savedDelays[1];
        qx::_delay_in_replay = savedDelays[2];
        qx::_isai[0] = savedIsAI[0];
        qx::_isai[1] = savedIsAI[1];
        qx::_in_replay = false;
        qx::_in_pause = false;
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

    // A window of the test, kept until its end. One that ends its program records the exit code here: asking
    // the application to quit would end at once every local event loop that a later test of the process
    // runs (a network handshake's wait among them).
    MainWindow& Keep(std::unique_ptr<MainWindow> window) {
        window->SetProgramEnd([this](int code) { programEnds.push_back(code); });
        windows.push_back(std::move(window));
        return *windows.back();
    }

    // The window with the recording player and the given sender (the recording one when none).
    MainWindow& MakeWindow(std::unique_ptr<ActionSender> sender = nullptr) {
        WindowServices services;
        services.player = std::make_unique<RecordingPlayer>(sounds);
        services.sender = sender ? std::move(sender) : std::make_unique<RecordingSender>(sent);
        services.screenWidth = [this]() { return screenWidth; };
        services.screenHeight = [this]() { return screenHeight; };
        services.activeMaximised = [this]() { return maximised; };
        Keep(std::make_unique<MainWindow>(std::move(services)));
        // Recording without a log file: every message reaches the sender, and the window plays on
        // this machine alone as in no mode.
        windows.back()->SetPlayMode(ModemMenu::RecordBattle);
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

    // A fresh window on the demo scenario that has replayed the recording to its end, or for five minutes
    // (a loaded machine replays slowly).
    MainWindow& ReplayedWindow(const std::string& path) {
        MainWindow& viewer = MakeWindow();
        viewer.SetPlayMode(ModemMenu::NoMode);
        LoadDemo(viewer);
        viewer.resize(900, 700);
        viewer.show();
        // The settings read at the start bring their delays.
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        viewer.ModemReplay(path);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        while (viewer.IsReplaying() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return viewer;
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
    int screenHeight = 1080;
    bool maximised = true;
    int savedDelays[3] = {};
    bool savedIsAI[2] = {};
    int profiles = 0;
    std::vector<std::unique_ptr<MainWindow>> windows;
    std::vector<int> programEnds; // the exit codes with which the test's windows ended their program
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

// The decision point of FlankStrategy added to a battle that is written and read back: its first scheduled
// group moves into the North operation, as a unit the schedule holds cannot also be an operation's.
inline void AddFlankDecision(Control& engine, int side) {
    ListAppend(engine.strategies, FlankStrategy(engine, side));
    ListRemove(engine.scheduled, engine.scheduled.head);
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

// A command's string-table entry, its status-line prompt and, after a line feed, its tool tip, with the
// key that runs it (none when empty): the window's tip names the key in the window's own form.
struct CommandStrings {
    int id;
    const char* strings;
    QKeySequence key;
};

inline void ExpectPromptsAndTips(MainWindow& window, std::initializer_list<CommandStrings> rows) {
    for (const CommandStrings& row : rows) {
        const QString strings(row.strings);
        QString tip = strings.section('\n', 1);
        if (!row.key.isEmpty())
            tip = tip.left(tip.lastIndexOf(" (")) + " (" + row.key.toString(QKeySequence::NativeText) + ")";
        EXPECT_EQ(window.Commands().Prompt(row.id).toStdString(), strings.section('\n', 0, 0).toStdString())
            << row.id;
        EXPECT_EQ(window.Commands().Tip(row.id).toStdString(), tip.toStdString()) << row.id;
    }
}

} // namespace tvktest
