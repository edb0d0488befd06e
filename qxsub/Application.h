#pragma once
// The submap editor's start and end: it finds the title whose game lies in the home folder, reads the
// editors' command line, keeps its settings in the profile "qxsub", opens "Logs/qxsub.log" and
// "Logs/error.log" and shows the main window maximised, which opens the file the command line names.
#include "xmfc/EditorCommandLine.h"

#include <memory>
#include <string>

namespace qxsub {
class MainWindow;

class Application {
public:
    static constexpr const char* ProfileName = "qxsub";
    static constexpr const char* LogName = "qxsub.log";

    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The title, "Version", the build date and "RELEASE", as "V" prints it.
    static std::string VersionLine();

    // True when the main window is shown; false when the program ends at once (no title, "V").
    bool InitInstance(const std::string& commandLine);
    // Prints the version line or writes the exit line of the log and closes the window; the exit code.
    int ExitInstance();
    void ParseCommandLine(const std::string& commandLine);
    // The whole life of the program on its command line.
    int Run(int argc, char** argv);

    const EditorCommandLine& Start() const { return start_; }
    int ExitCode() const { return exitCode_; }
    MainWindow* Window() const { return window_.get(); }

private:
    void OpenLogs();

    EditorCommandLine start_;
    std::string commandLine_;
    int exitCode_ = 0;
    bool logsOpen_ = false;
    std::unique_ptr<MainWindow> window_;
};
} // namespace qxsub
