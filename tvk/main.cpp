// The game.
#include "Logging.h"
#include "MainWindow.h"
#include "MapDraw.h"
#include "Misc.h"
#include "Platform.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    SetModuleName();
    qx::InstallPlatform(ProgramName());
    ApplyTitle(RunningTitleIndex());
    WindowServices services;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    if (!services.start.Parse(StartValues::JoinArguments(arguments)))
        LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "main", "%s", "no side 0 or 1 after the switch x");
    if (services.start.logLevel >= 0)
        SetLogLevel(services.start.logLevel);
    if (services.start.altSheetLayout)
        MapDraw::AltSheetLayout = true;
    int code = 0;
    {
        MainWindow window(std::move(services));
        window.showMaximized();
        code = QApplication::exec();
    }
    qx::UninstallPlatform();
    return code;
}
