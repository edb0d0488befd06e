/*
 * Carries an editor from command line to exit code. Run joins the arguments, lets InitInstance
 * choose the title, open the logs and show the window, enters the Qt event loop only if that
 * succeeded, and calls ExitInstance either way. The parsed start_ steers both ends, and the
 * derived class supplies the window through MakeWindow.
 */
#include "EditorApplication.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "Terminal.h"

#include <QApplication>
#include <QWidget>
#include <filesystem>

namespace fs = std::filesystem;

// Only the pointers are kept, so both texts must outlive this object.
EditorApplication::EditorApplication(const char* title, const char* logName)
    : title_(title), logName_(logName) {}

// Defined here, where QWidget is a complete type, as the unique_ptr needs it to delete the window.
EditorApplication::~EditorApplication() = default;

int EditorApplication::ExitInstance() {
    TRACE_OP(1, "EditorApplication::ExitInstance");
    if (start_.printVersion)
        qx::PrintToTerminal(stdout, VersionLineOf(title_) + "\n");
    else if (logsOpen_)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Application::ExitInstance", "%s exit", qx::ModuleName());
    window_.reset();
    return exitCode_;
}

bool EditorApplication::InitInstance(const std::string& commandLine) {
    TRACE_OP(1, "EditorApplication::InitInstance");
    // The version line needs neither a title nor a display.
    ParseCommandLine(commandLine);
    // Leaves exitCode_ at 0, unlike the missing title below, which sets 1.
    if (start_.printVersion)
        return false;
    const int row = GameTitleIndex();
    if (row < 0) {
        MessageBoxX("Cannot determine main program in this directory", "Configuration Error",
                    MB_OK | MB_ICONERROR);
        exitCode_ = 1;
        return false;
    }
    // The profile and the process-wide values become the title's game's own.
    ApplyTitle(row);
    if (start_.waitForPassFile)
        WaitForFile("pass");
    std::error_code error;
    // Must come before OpenLogs, which derives the log folder from this directory. The error code
    // keeps a failed lookup from throwing.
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
    // The result is used unchecked, so MakeWindow must not return null.
    window_ = MakeWindow(start_.file);
    window_->showMaximized();
    return true;
}

void EditorApplication::OpenLogs() {
    TRACE_OP(1, "EditorApplication::OpenLogs");
    const std::string folder = start_.LogFolder(qx::_GameHomeDirectory());
    std::error_code error;
    // Each start begins a fresh editor log, while error.log is not removed here. A missing file is
    // no error, and a failed removal is ignored.
    fs::remove(fs::path(folder) / logName_, error);
    qx::SetLogPaths(folder + "/error.log", folder + "/" + logName_, "");
    logsOpen_ = true;
}

void EditorApplication::ParseCommandLine(const std::string& commandLine) {
    TRACE_OP(1, "EditorApplication::ParseCommandLine");
    commandLine_ = commandLine;
    start_ = EditorCommandLine::Parse(commandLine);
    // A negative level leaves the current log level as it was.
    if (start_.logLevel >= 0)
        qx::_loglevel = start_.logLevel;
}

int EditorApplication::Run(int argc, char** argv) {
    TRACE_OP(1, "EditorApplication::Run");
    // When InitInstance returns false, the exit code it left stands and the event loop is not
    // entered.
    if (InitInstance(EditorCommandLine::JoinArguments(argc, argv)))
        exitCode_ = QApplication::exec();
    return ExitInstance();
}

std::string EditorApplication::VersionLineOf(const char* title) {
    TRACE_OP(1, "EditorApplication::VersionLineOf");
    return std::string(title) + " Version " + EditorCommandLine::BuildDate() + "  RELEASE";
}
