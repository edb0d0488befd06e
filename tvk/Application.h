#pragma once
// The game program's start and end: it reads the command line, finds the title whose program lies in the
// home folder, opens the logs and shows the main window; an unattended run ("-T") gets the services that
// answer for the absent player and leaves the stored profile alone.
#include "StartValues.h"

#include <memory>
#include <string>
#include <vector>

class MainWindow;
struct WindowServices;
namespace qx {
class ProfileStore;
class UiServices;
} // namespace qx

// The start-up switches, set once by Application::ParseCommandLine and read by several layers.
extern int StartView;
extern int _ai_loglevel;
extern bool TestFlag;
extern bool TestMode;
extern bool AIPause;
extern bool WaitForPassFile;
extern bool LogsInTempFolder;
extern bool PrintVersion;
extern bool OpenGettingStarted;
extern bool BraskMode;
// The running title's row of the title table; -1 when no title's program is found.
extern int _Game;

// The one version text of the program: the "V" line, the log's start-up line and the About box.
const char* VersionText();
// Title, version, build date ("Dec 15 2026") and "RELEASE", as "V" prints it.
std::string VersionLine();

class Application {
public:
    // How long an unattended run waits for the file "pass" before it gives up.
    static constexpr int PassWaitSeconds = 120;

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Nonzero when the main window is shown; otherwise ExitCode says why the program stops.
    bool InitInstance(const std::string& commandLine);
    // Writes the exit or version line, closes the window and the platform; returns the exit code.
    int ExitInstance();
    void ParseCommandLine(const std::string& commandLine);
    // The whole life of the program on the arguments after its name.
    int Run(const std::vector<std::string>& arguments);

    // The log folder of a run: "Logs" in the home folder, or with "R" in a folder of this user under the
    // system's temporary folder; made when missing.
    static std::string MakeLogFolder(bool inTempFolder, const std::string& home);
    // Starts a run's logs in a folder: the engine log anew, the last A/I log kept as the backup.
    static void RotateLogs(const std::string& folder);

    int ExitCode() const { return exitCode_; }
    void SetExitCode(int code) { exitCode_ = code; }
    const StartValues& Start() const { return start_; }
    MainWindow* Window() const { return window_.get(); }

protected:
    // The main window of the run; a program that plays the game's own run and watches it (the demo
    // benchmark) makes a window that records what it plays.
    virtual std::unique_ptr<MainWindow> MakeWindow(WindowServices services);

private:
    void InstallUnattendedServices();
    void OpenLogs();
    // Shows why the program cannot start and sets exit code 2. An unattended run says it on standard error,
    // with the folder it concerns when there is one: nobody sees where the run was started from.
    bool Refuse(const char* text, const char* caption, const std::string& folder = "");
    bool WaitForPass();

    StartValues start_;
    std::string commandLine_;
    int exitCode_ = 0;
    bool platformInstalled_ = false;
    std::unique_ptr<qx::ProfileStore> sessionProfile_;
    std::unique_ptr<qx::UiServices> unattendedUi_;
    std::unique_ptr<MainWindow> window_;
};
