#pragma once
// The nested event pump behind PumpMessages: pauses, animations and delays let the window system
// run while they wait. While it runs, the busy flag is set and commands that change the game are
// refused, so that no such command starts inside another.
namespace qx {

// Dispatches the pending events once, with the busy flag set.
void PumpEvents();
// True while a nested pump runs.
bool PumpBusy();

} // namespace qx
