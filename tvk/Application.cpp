/*
 * Carries one run of the program from command line to exit code. Run joins the arguments;
 * InitInstance parses them into start_ and the global switches, installs the platform, finds the
 * title, opens the logs and shows the window; ExitInstance takes everything down whether or not
 * the start succeeded. The order matters: switches come before what reads them, the home folder
 * before the logs, and the platform before the services of an unattended run. A refused start or a
 * timed-out wait leaves its reason in exitCode_, which ExitInstance returns.
 */
#include "Application.h"

#include "Auxiliary.h"
#include "CommandLine.h"
#include "ExitCodes.h"
#include "GameFolders.h"
#include "Logging.h"
#include "MainWindow.h"
#include "MapDraw.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PeerFarewell.h"
#include "Platform.h"
#include "Profile.h"
#include "SessionProfile.h"
#include "Terminal.h"
#include "UnattendedUiServices.h"
#include "WaitClock.h"

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

int StartView = -1;
int _ai_loglevel = 1;
bool TestFlag = false;
bool TestMode = false;
bool AIPause = false;
bool WaitForPassFile = false;
bool LogsInTempFolder = false;
bool PrintVersion = false;
bool OpenGettingStarted = false;
bool BraskMode = false;
int _Game = -1;

namespace {
// The project's version, from the build: the About box, -V and the log say the same.
const char* const Version = QX_VERSION;

// "Dec  5 2026" as the compiler writes it, with one blank between its parts.
std::string BuildDate() {
    std::string date;
    // __DATE__ pads a one-digit day with a blank, so a blank is kept only after a character that
    // is not one: "Dec  5 2026" becomes "Dec 5 2026", while "Dec 15 2026" passes unchanged.
    for (const char c : std::string(__DATE__))
        if (c != ' ' || (!date.empty() && date.back() != ' '))
            date += c;
    return date;
}

} // namespace

const char* VersionText() {
    return Version;
}

std::string VersionLine() {
    TRACE_OP(1, "VersionLine");
    SetModuleName();
    // The index is negative when no title is found; row 0 then supplies the name, so the version
    // can be printed outside a game folder too.
    const int row = GameTitleIndex();
    return std::string(TitleTableRow(row < 0 ? 0 : row).displayTitle) + " " + VersionText() + " " +
           BuildDate() + "  RELEASE";
}

Application::Application() = default;

Application::~Application() {
    // ExitInstance clears both conditions, so after Run nothing happens here. This is for a
    // successful InitInstance that no ExitInstance followed.
    if (window_ || platformInstalled_)
        ExitInstance();
}

int Application::ExitInstance() {
    TRACE_OP(1, "Application::ExitInstance");
    if (PrintVersion) {
        qx::PrintToTerminal(stdout, VersionLine() + "\n");
    } else if (platformInstalled_) {
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Application::ExitInstance", "%s exit", qx::ModuleName());
    }
    window_.reset();
    // The last words of a network session that ended here reach its members before the program ends.
    qx::PeerFarewell::Finish();
    if (platformInstalled_) {
        qx::UninstallPlatform();
        platformInstalled_ = false;
    }
    // Released after the platform, because SetProfileStore and SetUiServices were handed bare
    // pointers to these two objects.
    sessionProfile_.reset();
    unattendedUi_.reset();
    qx::_test_mode = false;
    return exitCode_;
}

bool Application::InitInstance(const std::string& commandLine) {
    TRACE_OP(1, "Application::InitInstance");
    ParseCommandLine(commandLine);
    if (WaitForPassFile && !WaitForPass())
        return false;
    if (PrintVersion)
        return false;
    SetModuleName();
    qx::InstallPlatform(ProgramName());
    platformInstalled_ = true;
    if (TestMode)
        InstallUnattendedServices();
    // The bad switch is noted while parsing but refused only here, after the platform is
    // installed, because an attended run reports it in a message box.
    if (start_.sideRefused)
        return Refuse("The switch x needs the side 0 or 1", "Command Line");
    std::error_code error;
    const std::string folder = fs::current_path(error).string();
    _Game = GameTitleIndex();
    if (_Game < 0)
        return Refuse("Cannot determine main program in this directory", "Configuration Error", folder);
    ApplyTitle(_Game);
    MapDraw::AltSheetLayout = TitleTableRow(_Game).altTerrainSprites != 0 || start_.altSheetLayout;
    // OpenLogs reads the home folder back through _GameHomeDirectory, so it must be set first; the
    // log lines below in turn need the paths that OpenLogs sets.
    qx::SetGameHomeDirectory(folder);
    OpenLogs();
    const char* const function = "Application::InitInstance";
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "%s %s startup", qx::ModuleName(), VersionText());
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "_Game is %d", _Game);
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "_GameHomeDirectory is %s",
           qx::_GameHomeDirectory().c_str());
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "command line parameters: %s", commandLine_.c_str());
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "_loglevel is %d, _ai_loglevel is %d", qx::_loglevel,
           _ai_loglevel);
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "_scenario is %s", start_.scenario.c_str());
    if (AIPause)
        MessageBoxX("Pausing the AI after order generation and before next turn is ON", "AI Pause", MB_OK);
    WindowServices services;
    services.start = start_;
    window_ = MakeWindow(std::move(services));
    window_->setWindowTitle(TitleTableRow(_Game).displayTitle);
    window_->showMaximized();
    return true;
}

void Application::InstallUnattendedServices() {
    TRACE_OP(1, "Application::InstallUnattendedServices");
    qx::_test_mode = true;
    // The session profile is built on the store in use at this moment, so it has to be created
    // before SetProfileStore puts it in that store's place.
    sessionProfile_ = std::make_unique<qx::SessionProfile>(qx::Profile());
    qx::SetProfileStore(sessionProfile_.get());
    unattendedUi_ = std::make_unique<qx::UnattendedUiServices>();
    qx::SetUiServices(unattendedUi_.get());
    // No introduction, no waits between steps and no edge scrolling after a mouse nobody moves; these
    // stay in this run's profile only.
    qx::ProfileStore& profile = qx::Profile();
    profile.SetInt("Options", "intro", 0);
    profile.SetInt("Options", "auto", 0);
    for (const char* delay : {"delay", "delayisai", "delayinreplay"})
        profile.SetInt("Options", delay, 0);
}

std::string Application::MakeLogFolder(bool inTempFolder, const std::string& home) {
    return qx::MakeLogFolder(home, inTempFolder);
}

std::unique_ptr<MainWindow> Application::MakeWindow(WindowServices services) {
    TRACE_OP(1, "Application::MakeWindow");
    return std::make_unique<MainWindow>(std::move(services));
}

void Application::OpenLogs() {
    TRACE_OP(1, "Application::OpenLogs");
    const std::string home = qx::_GameHomeDirectory();
    const std::string folder = MakeLogFolder(LogsInTempFolder, home);
    std::error_code error;
    fs::create_directories(fs::path(home) / folders::Saves, error);
    folders::SetLogFolder(folder);
    RotateLogs(folder);
    qx::SetLogPaths(folder + "/error.log", folder + "/engine.log", folder + "/ai.log");
}

void Application::ParseCommandLine(const std::string& commandLine) {
    TRACE_OP(1, "Application::ParseCommandLine");
    commandLine_ = commandLine;
    start_ = StartValues{};
    start_.Parse(commandLine);
    StartView = start_.startView;
    if (start_.logLevel >= 0)
        SetLogLevel(start_.logLevel);
    if (start_.aiLogLevel >= 0)
        _ai_loglevel = start_.aiLogLevel;
    TestFlag = start_.testFlag;
    TestMode = start_.testMode;
    AIPause = start_.aiPause;
    WaitForPassFile = start_.waitForPassFile;
    LogsInTempFolder = start_.logsInTempFolder;
    PrintVersion = start_.printVersion;
    OpenGettingStarted = start_.openGettingStarted;
    BraskMode = start_.specialMode;
}

// Returns false in both branches, so that InitInstance can refuse and return in one statement.
// Unattended, the parts are joined by colons, as in "Command Line: The switch x needs the side 0
// or 1", with the folder added when one is given; the message box leaves the folder out.
bool Application::Refuse(const char* text, const char* caption, const std::string& folder) {
    TRACE_OP(1, "Application::Refuse");
    exitCode_ = ExitCommandLineRefused;
    if (TestMode)
        qx::PrintToTerminal(stderr, std::string(caption) + ": " + text +
                                        (folder.empty() ? "" : ": " + folder) + "\n");
    else
        MessageBoxX(text, caption, MB_OK | MB_ICONERROR);
    return false;
}

void Application::RotateLogs(const std::string& folder) {
    TRACE_OP(1, "Application::RotateLogs");
    const fs::path logs(folder);
    std::error_code error;
    fs::remove(logs / "engine.log", error);
    // Without an ai.log the backup is left alone. Otherwise one generation is kept: when a third
    // run starts, the second run's log becomes ai.bak.log and the first run's is deleted.
    if (!fs::exists(logs / "ai.log", error))
        return;
    fs::remove(logs / "ai.bak.log", error);
    fs::rename(logs / "ai.log", logs / "ai.bak.log", error);
}

int Application::Run(const std::vector<std::string>& arguments) {
    TRACE_OP(1, "Application::Run");
    // The value exec returns replaces the one in exitCode_, so a code set during the start
    // survives only when the event loop is never entered.
    if (InitInstance(commandline::JoinArguments(arguments)))
        exitCode_ = QApplication::exec();
    return ExitInstance();
}

bool Application::WaitForPass() {
    TRACE_OP(1, "Application::WaitForPass");
    if (!TestMode) {
        WaitForFile("pass");
        return true;
    }
    qx::WaitClock& clock = qx::TheWaitClock();
    const auto deadline = clock.Now() + std::chrono::seconds(PassWaitSeconds);
    // The file is tried before the deadline is looked at, so one that appears during the last
    // sleep still counts. With sleeps of exactly one second, the try at second 120 is the last.
    while (!std::ifstream("pass").is_open()) {
        if (clock.Now() >= deadline) {
            // This goes to standard error because the wait comes before OpenLogs has set the log
            // paths.
            LOG_AT(LOG_STDERR, false, ERROR, ID_NOT_FOUND, "Application::WaitForPass",
                   "in %s(), no file \"pass\" after %d seconds", "Application::WaitForPass", PassWaitSeconds);
            exitCode_ = ExitNoProgress;
            return false;
        }
        clock.Sleep(std::chrono::seconds(1));
    }
    return true;
}
