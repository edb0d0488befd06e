// The game.
#include "Application.h"
#include "CommandLine.h"
#include "QtMessagesOnTerminal.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before the QApplication, whose set-up may already warn.
    const qx::QtMessagesOnTerminal messages;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The version line needs no display: a machine without one (a build server) still answers -V.
    StartValues start;
    start.Parse(commandline::JoinArguments(arguments));
    if (start.printVersion)
        return Application().Run(arguments);
    QApplication qt(argc, argv);
    return Application().Run(arguments);
}
