#pragma once
// The window system's messages reach the terminal as the program's own lines do (qx::PrintToTerminal),
// from its first to its last. A program makes one before its QApplication: setting that up already warns
// of what the environment names (a runtime folder with the wrong rights, a display or a platform that is
// not there), and such a name may hold letters that act on a terminal. Going, it gives back the handler
// it found.
#include <QtGlobal>

namespace qx {

class QtMessagesOnTerminal {
public:
    QtMessagesOnTerminal();
    ~QtMessagesOnTerminal();
    QtMessagesOnTerminal(const QtMessagesOnTerminal&) = delete;
    QtMessagesOnTerminal& operator=(const QtMessagesOnTerminal&) = delete;

private:
    QtMessageHandler previous_;
};

} // namespace qx
