#pragma once
// The editor's start: the title of the home folder, the command line, the logs, and the main
// window shown maximised.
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
    // The folder of the logs with "R": "Logs" in a folder of this user's own under the system's
    // temporary folder; empty when no such folder can be had safely.
    static std::string TemporaryLogFolder();

    // The line the version switch prints.
    std::string VersionLine() const;
    // Runs after the platform's services are installed. Ends with the exit code when the program should stop
    // at once (no title found, "V"); nothing when the main window is up and the event loop should run.
    std::optional<int> InitInstance(int argc, char** argv);
    // Writes the exit line of the log.
    void ExitInstance();
    // Groups of switch letters after "-": "L" and a digit, "P", "R", "V"; the rest is ignored.
    void ParseCommandLine(const std::string& line);

    bool WaitForPassFile() const { return waitForPassFile_; }
    bool LogsInTempFolder() const { return logsInTempFolder_; }
    bool PrintVersion() const { return printVersion_; }
    MainWindow* Window() const { return window_.get(); }

private:
    void OpenLogs(const std::string& commandLine);

    bool waitForPassFile_ = false;
    bool logsInTempFolder_ = false;
    bool printVersion_ = false;
    std::unique_ptr<MainWindow> window_;
};
