/*
 * Starts and ends the editor. InitInstance runs the steps in a fixed order: home directory, title,
 * command line, logs, window. The parsed options in start_ steer the later steps and are read
 * again by ExitInstance.
 */
#include "Application.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "Misc.h"
#include "Terminal.h"

#include <cstdio>
#include <filesystem>

// Constructor and destructor are defined here, where MainWindow is a complete type, because the
// unique_ptr member must be able to delete it.
Application::Application() = default;

Application::~Application() = default;

std::string Application::BuildDate() {
    TRACE_OP(1, "Application::BuildDate");
    return EditorCommandLine::BuildDate();
}

void Application::ExitInstance() {
    TRACE_OP(1, "Application::ExitInstance");
    // A run that only prints the version never opens the logs, so it writes no exit line either.
    if (start_.printVersion)
        return;
    LOG_AT(LOG_ENGINE, false, INFO, 1, "Application::ExitInstance", "%s exit", qx::ModuleName());
}

std::optional<int> Application::InitInstance(int argc, char** argv) {
    TRACE_OP(1, "Application::InitInstance");
    // Must come before OpenLogs, which derives the log folder from this directory.
    qx::SetGameHomeDirectory(std::filesystem::current_path().string());
    const int row = GameTitleIndex();
    if (row < 0) {
        MessageBoxX("Cannot determine main program in this directory", "Configuration Error",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    SetTitleEra(TitleTableRow(row).era);
    const std::string commandLine = EditorCommandLine::JoinArguments(argc, argv);
    // Parsed before the logs open, since the options choose both their folder and their level.
    ParseCommandLine(commandLine);
    if (start_.waitForPassFile)
        WaitForFile("pass");
    // Leaves before any log file is touched or a window is created.
    if (start_.printVersion) {
        qx::PrintToTerminal(stdout, VersionLine() + "\n");
        return 0;
    }
    OpenLogs(commandLine);
    window_ = std::make_unique<MainWindow>();
    window_->showMaximized();
    return std::nullopt;
}

void Application::OpenLogs(const std::string& commandLine) {
    TRACE_OP(1, "Application::OpenLogs");
    const std::string folder = start_.LogFolder(qx::_GameHomeDirectory());
    const std::string engineLog = folder + "/qxparam.log";
    // The error code overload keeps a missing old log from throwing. Only the engine log is
    // deleted here, before logging is pointed at it.
    std::error_code ignored;
    std::filesystem::remove(engineLog, ignored);
    qx::SetLogPaths(folder + "/error.log", engineLog, "");
    const char* const function = "Application::InitInstance";
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "%s %s startup", qx::ModuleName(),
           ("Version " + BuildDate()).c_str());
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "_GameHomeDirectory is %s",
           qx::_GameHomeDirectory().c_str());
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "command line parameters: %s", commandLine.c_str());
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "_loglevel is %d", qx::_loglevel);
}

void Application::ParseCommandLine(const std::string& line) {
    TRACE_OP(1, "Application::ParseCommandLine");
    start_ = EditorCommandLine::Parse(line);
    // A negative level means none was given and leaves the current one in place.
    if (start_.logLevel >= 0)
        qx::_loglevel = start_.logLevel;
}

std::string Application::VersionLine() const {
    TRACE_OP(1, "Application::VersionLine");
    return std::string(MainWindow::WindowTitle) + " Version " + BuildDate() + "  RELEASE";
}
