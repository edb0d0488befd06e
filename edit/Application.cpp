/*
 * Supplies what the shared editor start-up needs from this editor: its title and log name through
 * the base constructor, its main window on request, and a profile name from the title table or,
 * when no title row is found, from the program.
 */
#include "Application.h"

#include "Logging.h"
#include "MainWindow.h"
#include "Misc.h"

namespace edit {
Application::Application() : EditorApplication(WindowTitle, "edit.log") {}

Application::~Application() = default;

std::string Application::BuildDate() {
    TRACE_OP(1, "Application::BuildDate");
    return EditorCommandLine::BuildDate();
}

std::unique_ptr<QWidget> Application::MakeWindow(const std::string& file) {
    TRACE_OP(1, "Application::MakeWindow");
    auto window = std::make_unique<MainWindow>(file);
    window->setWindowTitle(WindowTitle);
    return window;
}

std::string Application::ProfileName() {
    TRACE_OP(1, "Application::ProfileName");
    const int row = GameTitleIndex();
    return row < 0 ? std::string(ProgramName()) : std::string(TitleTableRow(row).stem);
}

std::string Application::VersionLine() {
    TRACE_OP(1, "Application::VersionLine");
    return VersionLineOf(WindowTitle);
}

MainWindow* Application::Window() const {
    // The unchecked cast relies on the main widget being the MainWindow that MakeWindow built.
    return static_cast<MainWindow*>(MainWidget());
}
} // namespace edit
