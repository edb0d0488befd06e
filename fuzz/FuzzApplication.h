#pragma once
// The one application of a harness's process, on the offscreen platform unless another is asked for;
// never torn down: at exit Qt's own globals go first, and a window destroyed after them crashes.
#include <QApplication>
#include <cstdlib>

namespace fuzzapp {

inline void StartApplication() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    (void)application;
}

} // namespace fuzzapp
