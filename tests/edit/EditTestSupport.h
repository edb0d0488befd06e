#pragma once
// What the editor's tests share: a home folder of the demo title in a temporary folder (the game's
// program and the demo's data), entered for the test; scripted questions; the profile in a temporary
// folder; an editor window shown, whose first paint has run the start-up check.
#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "Draw.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTestSupport.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace edittest {

// The first item of the order of battle by its name, or null.
inline Item* ItemNamed(Control& engine, const char* name) {
    List<Item*> found;
    engine.ob.FindByName(name, found);
    Item* item = found.head ? found.head->value : nullptr;
    ListFreeAll(found);
    return item;
}

inline const std::string DemoScenario = "Scenarios/Valcresse.scn";

// The modifier keys a test holds down; the window asks them through its hooks.
struct HeldKeys {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

inline edit::WindowHooks HooksOf(HeldKeys& keys) {
    edit::WindowHooks hooks;
    hooks.ctrlDown = [&keys] { return keys.ctrl; };
    hooks.altDown = [&keys] { return keys.alt; };
    hooks.shiftDown = [&keys] { return keys.shift; };
    return hooks;
}

// The point of the view where the hex's centre is drawn now.
inline QPoint PointOf(const edit::MainWindow& window, int x, int y) {
    const Draw& view = *window.View();
    return QPoint(view.HexCentreX(x, y) - view.ScrollPixelX(), view.HexCentreY(x, y) - view.ScrollPixelY());
}

// A left press on a hex, brought into view first: it becomes the hot spot and the placement mode acts.
inline void LeftClick(edit::MainWindow& window, int x, int y) {
    window.View()->ScrollToHex(x, y, true);
    window.View()->OnLButtonDown(PointOf(window, x, y));
    window.View()->OnLButtonUp(PointOf(window, x, y));
}

// A right press on a hex, brought into view first: the hot spot stays where it is.
inline void RightClick(edit::MainWindow& window, int x, int y) {
    window.View()->ScrollToHex(x, y, true);
    window.View()->OnRButtonDown(PointOf(window, x, y));
}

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

// The highest item id of an order-of-battle text: the first number of each line.
inline int HighestItemId(const std::string& text) {
    std::istringstream lines(text);
    int highest = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
                highest = std::max(highest, std::atoi(word.c_str()));
                break;
            }
        }
    }
    return highest;
}

// The demo has no air units: a French escadrille of each of the given names joins the order of battle
// in the home folder, under the groupement's staff; their ids, in order.
inline std::vector<int> AddAirUnits(const std::string& home, const std::vector<std::string>& names) {
    const std::string path = home + "/Data/Valcresse.oob";
    std::string text = test_support::ReadText(path);
    int id = HighestItemId(text);
    const std::string anchor = "  K. 2 HQ MOT";
    const size_t line = text.find(anchor);
    if (line == std::string::npos)
        return {};
    const size_t after = text.find('\n', line) + 1;
    std::string added;
    std::vector<int> ids;
    for (const std::string& name : names) {
        ids.push_back(++id);
        added +=
            "  C. " + std::to_string(id) + " RA AIR 6 3 2 1 0 2 1 0 4 1 0 2 0 60 0 " + name + ", Farman\n";
    }
    text.insert(after, added);
    test_support::WriteText(path, text);
    return ids;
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
    // A window on the demo whose modifier keys are the fixture's.
    void StartOnDemoWithKeys() { StartOnDemo(HooksOf(keys)); }
    void LeftClick(int x, int y) { edittest::LeftClick(*window, x, y); }
    void RightClick(int x, int y) { edittest::RightClick(*window, x, y); }
    int HotX() const { return window->View()->CurrentX(); }
    int HotY() const { return window->View()->CurrentY(); }

    HeldKeys keys;

    std::unique_ptr<edit::MainWindow> window;
};

} // namespace edittest
