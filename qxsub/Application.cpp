/*
 * Fits the submap editor into EditorApplication: the constructor hands over title and log name,
 * and Window can cast MainWidget without a check because MakeWindow makes nothing but a
 * MainWindow.
 */
#include "Application.h"

#include "Logging.h"
#include "MainWindow.h"

namespace qxsub {
Application::Application() : EditorApplication(MainWindow::WindowTitle, LogName) {}

Application::~Application() = default;

std::unique_ptr<QWidget> Application::MakeWindow(const std::string& file) {
    TRACE_OP(1, "Application::MakeWindow");
    return std::make_unique<MainWindow>(file);
}

std::string Application::VersionLine() {
    TRACE_OP(1, "Application::VersionLine");
    return VersionLineOf(MainWindow::WindowTitle);
}

MainWindow* Application::Window() const {
    return static_cast<MainWindow*>(MainWidget());
}
} // namespace qxsub
