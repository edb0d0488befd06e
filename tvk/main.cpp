// The game.
#include "Logging.h"
#include "MainWindow.h"
#include "Misc.h"
#include "Platform.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    SetModuleName();
    qx::InstallPlatform(ProgramName());
    ApplyTitle(RunningTitleIndex());
    int code = 0;
    {
        MainWindow window;
        window.showMaximized();
        code = QApplication::exec();
    }
    qx::UninstallPlatform();
    return code;
}
