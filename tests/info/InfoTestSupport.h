#pragma once
// The panels' tests need a widget application; the first test to run makes the one of the process.
#include <QApplication>

namespace info_test {

inline void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "info_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace info_test
