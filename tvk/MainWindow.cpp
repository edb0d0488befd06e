#include "MainWindow.h"

#include "Auxiliary.h"
#include "GameFolders.h"
#include "Logging.h"

namespace {
struct Manual {
    int id;
    const char* file;
    const char* prompt;
};
const Manual Manuals[] = {
    {1601, manuals::General, "Display general help file (F1)\nGeneral Help (F1)"},
    {1602, manuals::User, "Display user manual (F2)\nUser Manual (F2)"},
    {1604, manuals::Notes, "Display scenario notes help file (F4)\nScenario Notes (F4)"},
    {1605, manuals::Started, "Display getting started file\nGetting Started"},
    {1606, manuals::Guide, "Display player guide\nPlayer Guide"},
    {1607, manuals::Changes, "Display changes file\nChanges File"},
};
} // namespace

MainWindow::MainWindow(WindowServices services) : FileMenu(std::move(services)) {
    TRACE_OP(1, "MainWindow::MainWindow");
    AddHelpCommands();
    OnCreate();
}

MainWindow::~MainWindow() {
    TRACE_OP(1, "MainWindow::~MainWindow");
    OnDestroy();
}

void MainWindow::AddHelpCommands() {
    TRACE_OP(1, "MainWindow::AddHelpCommands");
    qx::CommandRouter& router = Commands();
    for (const Manual& manual : Manuals) {
        const char* file = manual.file;
        router.Add(manual.id, [file]() { OpenManual(file); });
        router.SetPrompt(manual.id, manual.prompt);
    }
    router.AddAccelerator(1601, QKeySequence(Qt::Key_F1));
    router.AddAccelerator(1602, QKeySequence(Qt::Key_F2));
    router.AddAccelerator(1604, QKeySequence(Qt::Key_F4));
}
