// The submap editor.
#include "Application.h"
#include "Logging.h"
#include "Platform.h"
#include "QtMessagesOnTerminal.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before the QApplication, whose set-up may already warn.
    const qx::QtMessagesOnTerminal messages;
    // The version line needs no display: a machine without one (a build server) still answers -V.
    if (EditorCommandLine::Parse(EditorCommandLine::JoinArguments(argc, argv)).printVersion)
        return qxsub::Application().Run(argc, argv);
    QApplication qt(argc, argv);
    SetModuleName();
    qx::InstallPlatform(qxsub::Application::ProfileName);
    int code = 0;
    {
        qxsub::Application application;
        code = application.Run(argc, argv);
    }
    qx::UninstallPlatform();
    return code;
}
