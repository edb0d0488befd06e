/*
 * Sets up the surroundings of an editor window and offers small file and event helpers. The first
 * call of Home starts the application, then builds the one State, which fills a temporary folder,
 * enters it and registers its profile and box answers with the program; later calls only return
 * the path. Pump, ReadAll and WriteAll do not build it, so Home comes first.
 */
#include "FuzzHome.h"

#include "Auxiliary.h"
#include "FuzzApplication.h"
#include "Logging.h"
#include "Misc.h"
#include "Platform.h"
#include "Profile.h"
#include "SettingsProfile.h"
#include "UiServices.h"
#include "UnattendedUiServices.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fuzzhome {
namespace {

struct State {
    QTemporaryDir folder;
    std::string home;
    std::unique_ptr<qx::SettingsProfile> profile;
    qx::UnattendedUiServices ui;

    State() {
        qx::_loglevel = 0;
        home = folder.path().toStdString() + "/home";
        std::filesystem::create_directories(home + "/Logs");
        for (const char* sub : {"Data", "Scenarios"})
            std::filesystem::copy(std::string(QX_DEMO_DATA) + "/" + sub, home + "/" + sub,
                                  std::filesystem::copy_options::recursive);
        std::ofstream(home + "/morvane") << "";
        std::filesystem::current_path(home);
        qx::SetGameHomeDirectory(home);
        // The redirect precedes the profile, which is then made with the settings already pointed
        // into the temporary folder.
        qx::SettingsProfile::RedirectTo(folder.path().toStdString() + "/settings");
        profile = std::make_unique<qx::SettingsProfile>("FuzzEditor");
        // Plain pointers to State's own members go out here and below, so the State must outlive
        // every use of them.
        qx::SetProfileStore(profile.get());
        qx::SetUiServices(&ui);
        qx::InstallPlatformHooks();
        qx::SetLogPaths(home + "/Logs/error.log", home + "/Logs/edit.log", "");
        ApplyTitle(0);
    }
};

State& TheState() {
    fuzzapp::StartApplication();
    // Never torn down, as the application is not.
    static State* state = new State;
    return *state;
}

} // namespace

const std::string& Home() {
    return TheState().home;
}

void Pump() {
    QApplication::processEvents();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes can be read back as
    // soon as the call returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace fuzzhome
