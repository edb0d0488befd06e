#pragma once
// The game window the window harnesses drive: made once per process on the offscreen platform, in a
// home folder of its own under the system's temporary folder, with the demo title's data and battle.
// Boxes get their default button and dialogs are cancelled, as in an unattended run.
#include "MainWindow.h"

#include <string>

namespace fuzzwindow {

MainWindow& Window();
// The demo scenario read afresh into the window's engine, the window in no mode and started, so that
// every input meets the same battle.
void Reload();
// The home folder, for files an input is written to.
const std::string& Home();
// The window made and the demo battle read; with QX_FUZZ_MAKE_SEEDS set, the harness's seeds written to
// that folder first.
int Initialize(void (*makeSeeds)(const std::string& folder));
// Lets queued events and zero-delay timers run.
void Pump();

} // namespace fuzzwindow
