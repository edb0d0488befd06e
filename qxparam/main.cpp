// The parameter-data editor.
#include "Application.h"
#include "Logging.h"
#include "Platform.h"
#include "QtMessagesOnTerminal.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before the QApplication, whose set-up may already warn.
    const qx::QtMessagesOnTerminal messages;
    QApplication qt(argc, argv);
    SetModuleName();
    qx::InstallPlatform(ProgramName());
    int code = 0;
    {
        Application application;
        if (const std::optional<int> early = application.InitInstance(argc, argv))
            code = *early;
        else
            code = QApplication::exec();
        // Reached after an early exit code as well as after the event loop. The inner block then
        // destroys the application while the QApplication still lives and before the platform is
        // taken down.
        application.ExitInstance();
    }
    qx::UninstallPlatform();
    return code;
}
