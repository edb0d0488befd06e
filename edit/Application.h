#pragma once
// The scenario editor's start and end: it shares the game's profile, opens "Logs/edit.log" and
// "Logs/error.log" and names its main window with the editor's title.
#include "EditorApplication.h"

#include <memory>
#include <string>

namespace edit {
class MainWindow;

class Application : public EditorApplication {
public:
    static constexpr const char* WindowTitle = "Vellmar Scenario Editor";

    Application();
    ~Application() override;

    // The profile the editor keeps its settings in: the game's of the title in the working folder, so
    // that both share them.
    static std::string ProfileName();
    // "Mon D YYYY".
    static std::string BuildDate();
    // The title, "Version", the build date and "RELEASE", as "V" prints it.
    static std::string VersionLine();

    MainWindow* Window() const;

protected:
    std::unique_ptr<QWidget> MakeWindow(const std::string& file) override;
};
} // namespace edit
