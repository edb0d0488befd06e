#include "QtMessagesOnTerminal.h"

#include "Logging.h"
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

QtMessagesOnTerminal::QtMessagesOnTerminal() : previous_(qInstallMessageHandler(PrintQtMessage)) {
    TRACE_OP(1, "QtMessagesOnTerminal::QtMessagesOnTerminal");
}

QtMessagesOnTerminal::~QtMessagesOnTerminal() {
    TRACE_OP(1, "QtMessagesOnTerminal::~QtMessagesOnTerminal");
    qInstallMessageHandler(previous_);
}

} // namespace qx
