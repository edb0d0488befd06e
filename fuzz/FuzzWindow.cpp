/*
 * Builds one game window for the process, with a demo home around it, and resets its battle on
 * demand. The first call that reaches TheState starts the application and runs State's
 * constructor, which prepares folders, settings and title before the window. The scenario text and
 * its option flags stay in State, and Reload feeds both to the engine again, so inputs sharing the
 * window can begin from the same battle.
 */
#include "FuzzWindow.h"

#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "FuzzApplication.h"
#include "Logging.h"
#include "Misc.h"
#include "Platform.h"
#include "Profile.h"
#include "SettingsProfile.h"
#include "SoundPlayer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fuzzwindow {
namespace {

// Play returns 0 and drops the callback uncalled, so nothing may wait here for a sound to end.
class SilentPlayer : public SoundPlayer {
public:
    int Play(const std::string&, std::function<void()>) override { return 0; }
    bool Stop(int) override { return false; }
    XCSoundDS* Device() override { return nullptr; }
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct State {
    QTemporaryDir folder;
    std::string home;
    std::unique_ptr<qx::SettingsProfile> profile;
    std::unique_ptr<MainWindow> window;
    std::string scenario;
    int rules = 0;

    State() {
        qx::_loglevel = 0;
        home = folder.path().toStdString() + "/home";
        for (const char* sub : {"Media", "Manuals", "Saves", "Logs"})
            std::filesystem::create_directories(home + "/" + sub);
        for (const char* sub : {"Data", "Scenarios"})
            std::filesystem::copy(std::string(QX_DEMO_DATA) + "/" + sub, home + "/" + sub,
                                  std::filesystem::copy_options::recursive);
        std::filesystem::current_path(home);
        qx::SetGameHomeDirectory(home);
        qx::SettingsProfile::RedirectTo(folder.path().toStdString() + "/settings");
        profile = std::make_unique<qx::SettingsProfile>("FuzzProfile");
        qx::SetProfileStore(profile.get());
        qx::InstallPlatformHooks();
        ApplyTitle(0);
        qx::Profile().SetInt("Options", "intro", 0);
        qx::Profile().SetInt("Options", "prompt", 0);

        scenario = ReadAll(home + "/Scenarios/Valcresse.scn");
        Control header;
        std::istringstream file(scenario);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        // The qualified name runs the base class's reader alone on the text; this header serves
        // only for its option flags and is then dropped.
        if (!header.Scenario::Read(in))
            std::abort();
        rules = header.optionFlags;

        WindowServices services;
        services.player = std::make_unique<SilentPlayer>();
        services.sender = std::make_unique<SilentSender>();
        services.screenWidth = [] { return 1280; };
        services.screenHeight = [] { return 1024; };
        services.activeMaximised = [] { return true; };
        window = std::make_unique<MainWindow>(std::move(services));
        // A small map view: every reload draws it whole.
        window->resize(400, 300);
        window->show();
        QApplication::processEvents();
    }
};

// State's constructor must not come back here through Window, Home or Reload: entering a static's
// initialisation again from inside it is undefined.
State& TheState() {
    fuzzapp::StartApplication();
    // Never torn down, as the application is not.
    static State* state = new State;
    return *state;
}

} // namespace

MainWindow& Window() {
    return *TheState().window;
}

const std::string& Home() {
    return TheState().home;
}

int Initialize(void (*makeSeeds)(const std::string& folder)) {
    Window();
    if (const char* folder = std::getenv("QX_FUZZ_MAKE_SEEDS"))
        makeSeeds(folder);
    // Comes after the seeds because making them may change the battle; the first input then meets
    // a fresh one.
    Reload();
    return 0;
}

void Pump() {
    QApplication::processEvents();
}

void Reload() {
    State& state = TheState();
    MainWindow& window = *state.window;
    // A replay timer left running by an earlier input could otherwise fire into the new battle at
    // a later Pump.
    window.KillTimer(ModemMenu::ReplayTimer);
    window.SetPlayMode(ModemMenu::NoMode);
    // The delays are globals that outlive a battle, so they are zeroed on each reload and not once
    // in State.
    qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
    // A new stream for each call starts at the first byte of the kept text, with no end-of-file
    // state left from the last read.
    std::istringstream in(state.scenario);
    const int byHand[2] = {0, 0};
    const bool clear[2] = {false, false};
    CharString opening;
    if (!window.Engine().New(in, byHand, clear, opening, state.rules))
        std::abort();
    window.Startup();
}

} // namespace fuzzwindow
