#pragma once
// The submap editor's start and end: it keeps its settings in the profile "qxsub" and opens
// "Logs/qxsub.log" and "Logs/error.log".
#include "EditorApplication.h"

#include <memory>
#include <string>

namespace qxsub {
class MainWindow;

class Application : public EditorApplication {
public:
    static constexpr const char* ProfileName = "qxsub";
    static constexpr const char* LogName = "qxsub.log";

    Application();
    ~Application() override;

    // The title, "Version", the build date and "RELEASE", as "V" prints it.
    static std::string VersionLine();

    MainWindow* Window() const;

protected:
    std::unique_ptr<QWidget> MakeWindow(const std::string& file) override;
};
} // namespace qxsub
