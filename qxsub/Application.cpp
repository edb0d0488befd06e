#include "Application.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "Misc.h"

#include <QApplication>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace qxsub {
Application::Application() = default;

Application::~Application() = default;

int Application::ExitInstance() {
    TRACE_OP(1, "Application::ExitInstance");
    if (start_.printVersion)
        std::cout << VersionLine() << '\n' << std::flush;
    else if (logsOpen_)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Application::ExitInstance", "%s exit", qx::ModuleName());
    window_.reset();
    return exitCode_;
}

bool Application::InitInstance(const std::string& commandLine) {
    TRACE_OP(1, "Application::InitInstance");
    // The version line needs neither a title nor a display.
    ParseCommandLine(commandLine);
    if (start_.printVersion)
        return false;
    const int row = GameTitleIndex();
    if (row < 0) {
        MessageBoxX("Cannot determine main program in this directory", "Configuration Error",
                    MB_OK | MB_ICONERROR);
        exitCode_ = 1;
        return false;
    }
    ApplyTitle(row);
    if (start_.waitForPassFile)
        WaitForFile("pass");
    std::error_code error;
    qx::SetGameHomeDirectory(fs::current_path(error).string());
    OpenLogs();
    const char* const function = "Application::InitInstance";
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "%s %s startup", qx::ModuleName(),
           ("Version " + EditorCommandLine::BuildDate()).c_str());
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "_GameHomeDirectory is %s",
           qx::_GameHomeDirectory().c_str());
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "command line parameters: %s", commandLine_.c_str());
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "_loglevel is %d", qx::_loglevel);
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "idx is %d, Game is %s", row,
           TitleTableRow(row).displayTitle);
    window_ = std::make_unique<MainWindow>(start_.file);
    window_->showMaximized();
    return true;
}

void Application::OpenLogs() {
    TRACE_OP(1, "Application::OpenLogs");
    const std::string folder = start_.LogFolder(qx::_GameHomeDirectory());
    std::error_code error;
    fs::remove(fs::path(folder) / LogName, error);
    qx::SetLogPaths(folder + "/error.log", folder + "/" + LogName, "");
    logsOpen_ = true;
}

void Application::ParseCommandLine(const std::string& commandLine) {
    TRACE_OP(1, "Application::ParseCommandLine");
    commandLine_ = commandLine;
    start_ = EditorCommandLine::Parse(commandLine);
    if (start_.logLevel >= 0)
        qx::_loglevel = start_.logLevel;
}

int Application::Run(int argc, char** argv) {
    TRACE_OP(1, "Application::Run");
    if (InitInstance(EditorCommandLine::JoinArguments(argc, argv)))
        exitCode_ = QApplication::exec();
    return ExitInstance();
}

std::string Application::VersionLine() {
    TRACE_OP(1, "Application::VersionLine");
    return std::string(MainWindow::WindowTitle) + " Version " + EditorCommandLine::BuildDate() + "  RELEASE";
}
} // namespace qxsub
