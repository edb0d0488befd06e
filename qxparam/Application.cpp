#include "Application.h"

#include "Auxiliary.h"
#include "Logging.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "Misc.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

Application::Application() = default;

Application::~Application() = default;

std::string Application::BuildDate() {
    TRACE_OP(1, "Application::BuildDate");
    std::istringstream date(__DATE__);
    std::string month;
    std::string day;
    std::string year;
    date >> month >> day >> year;
    return month + " " + day + " " + year;
}

void Application::ExitInstance() {
    TRACE_OP(1, "Application::ExitInstance");
    if (printVersion_)
        return;
    LOG_AT(LOG_ENGINE, false, INFO, 1, "Application::ExitInstance", "%s exit", qx::ModuleName());
}

std::optional<int> Application::InitInstance(int argc, char** argv) {
    TRACE_OP(1, "Application::InitInstance");
    qx::SetGameHomeDirectory(std::filesystem::current_path().string());
    const int row = GameTitleIndex();
    if (row < 0) {
        MessageBoxX("Cannot determine main program in this directory", "Configuration Error",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    SetTitleEra(TitleTableRow(row).era);
    const std::string commandLine = JoinArguments(argc, argv);
    ParseCommandLine(commandLine);
    if (waitForPassFile_)
        WaitForFile("pass");
    if (printVersion_) {
        std::printf("%s\n", VersionLine().c_str());
        return 0;
    }
    OpenLogs(commandLine);
    window_ = std::make_unique<MainWindow>();
    window_->showMaximized();
    return std::nullopt;
}

void Application::OpenLogs(const std::string& commandLine) {
    TRACE_OP(1, "Application::OpenLogs");
    std::string folder = qx::_GameHomeDirectory() + "/Logs";
    if (logsInTempFolder_) {
        const std::string temporary = TemporaryLogFolder();
        if (!temporary.empty())
            folder = temporary;
    }
    const std::string engineLog = folder + "/qxparam.log";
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
    if (logsInTempFolder_ && folder == qx::_GameHomeDirectory() + "/Logs")
        LOG_AT(LOG_ERROR, false, WARNING, 0, function,
               "no safe temporary folder for the logs, writing them to %s", folder.c_str());
}

void Application::ParseCommandLine(const std::string& line) {
    TRACE_OP(1, "Application::ParseCommandLine");
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size() || line[at] != '-')
            return;
        for (++at; at < line.size() && !IsBlank(line[at]); ++at) {
            switch (line[at]) {
            case 'L':
                // The next character is taken whatever it is; only a digit sets the level.
                if (at + 1 < line.size() && !IsBlank(line[at + 1])) {
                    ++at;
                    if (std::isdigit(static_cast<unsigned char>(line[at])))
                        qx::_loglevel = line[at] - '0';
                }
                break;
            case 'P':
                waitForPassFile_ = true;
                break;
            case 'R':
                logsInTempFolder_ = true;
                break;
            case 'V':
                printVersion_ = true;
                break;
            default:
                break;
            }
        }
    }
}

std::string Application::TemporaryLogFolder() {
    TRACE_OP(1, "Application::TemporaryLogFolder");
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        return {};
    const std::string own = (base / ("qx-" + std::to_string(::getuid()))).string();
    ::mkdir(own.c_str(), 0700);
    // Another user's folder, or a link planted in its place, must not receive our logs.
    struct stat info {};
    if (::lstat(own.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 0077) != 0)
        return {};
    return own + "/Logs";
}

std::string Application::VersionLine() const {
    TRACE_OP(1, "Application::VersionLine");
    return std::string(MainWindow::WindowTitle) + " Version " + BuildDate() + "  RELEASE";
}
