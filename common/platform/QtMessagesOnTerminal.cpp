#include "QtMessagesOnTerminal.h"

#include "Terminal.h"

#include <QString>
#include <cstdio>

namespace {
// In the form the message pattern gives them. Untraced: the threads of sound and video give messages too,
// and the log is written from the window's thread alone.
void PrintQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    qx::PrintToTerminal(stderr, qFormatLogMessage(type, context, message).toStdString() + "\n");
}
} // namespace

namespace qx {

// Untraced, both: the handler is set before the log has its files, and taken back after the program's
// last line, where a trace could fail on a log that has gone.
QtMessagesOnTerminal::QtMessagesOnTerminal() : previous_(qInstallMessageHandler(PrintQtMessage)) {}

QtMessagesOnTerminal::~QtMessagesOnTerminal() {
    qInstallMessageHandler(previous_);
}

} // namespace qx
