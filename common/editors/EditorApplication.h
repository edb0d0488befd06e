#pragma once
// The start and end of a map editor: it finds the title whose game lies in the home folder, reads the
// editors' command line, opens its own log and "Logs/error.log" and shows its main window maximised,
// which opens the file the command line names. "V" prints the version line and starts nothing.
#include "xmfc/EditorCommandLine.h"

#include <memory>
#include <string>

class QWidget;

class EditorApplication {
public:
    // The window title names the program in the version line; the log is a file name in "Logs".
    EditorApplication(const char* title, const char* logName);
    virtual ~EditorApplication();
    EditorApplication(const EditorApplication&) = delete;
    EditorApplication& operator=(const EditorApplication&) = delete;

    // The title, "Version", the build date and "RELEASE", as "V" prints it.
    static std::string VersionLineOf(const char* title);

    // True when the main window is shown; false when the program ends at once (no title, "V").
    bool InitInstance(const std::string& commandLine);
    // Prints the version line or writes the exit line of the log and closes the window; the exit code.
    int ExitInstance();
    void ParseCommandLine(const std::string& commandLine);
    // The whole life of the program on its command line.
    int Run(int argc, char** argv);

    const EditorCommandLine& Start() const { return start_; }
    int ExitCode() const { return exitCode_; }

protected:
    // The program's main window on the file the command line names (empty for none).
    virtual std::unique_ptr<QWidget> MakeWindow(const std::string& file) = 0;
    QWidget* MainWidget() const { return window_.get(); }

private:
    void OpenLogs();

    const char* title_;
    const char* logName_;
    EditorCommandLine start_;
    std::string commandLine_;
    int exitCode_ = 0;
    bool logsOpen_ = false;
    std::unique_ptr<QWidget> window_;
};
