#pragma once
// The editor's start: the title of the home folder, the command line, the logs, and the main
// window shown maximised.
#include "xmfc/EditorCommandLine.h"

#include <memory>
#include <optional>
#include <string>

class MainWindow;

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // "Mon D YYYY", the day without a leading blank.
    static std::string BuildDate();

    // The line the version switch prints.
    std::string VersionLine() const;
    // Runs after the platform's services are installed. Ends with the exit code when the program should stop
    // at once (no title found, "V"); nothing when the main window is up and the event loop should run.
    std::optional<int> InitInstance(int argc, char** argv);
    // Writes the exit line of the log.
    void ExitInstance();
    // The editors' command line; this editor takes "L" and a digit, "P", "R" and "V", and no file.
    void ParseCommandLine(const std::string& line);

    bool WaitForPassFile() const { return start_.waitForPassFile; }
    bool LogsInTempFolder() const { return start_.logsInTempFolder; }
    bool PrintVersion() const { return start_.printVersion; }
    MainWindow* Window() const { return window_.get(); }

private:
    void OpenLogs(const std::string& commandLine);

    EditorCommandLine start_;
    std::unique_ptr<MainWindow> window_;
};
