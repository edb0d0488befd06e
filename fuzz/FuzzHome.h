#pragma once
// What the editors' harnesses share: the application on the offscreen platform and a home folder of the
// demo title under the system's temporary folder (its Data and Scenarios, the game's program file, Logs),
// entered once per process, with the profile kept there. Boxes get their default button and dialogs are
// cancelled, as in an unattended run.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzhome {

// The home folder, made and entered on the first call.
const std::string& Home();
// Lets queued events and zero-delay timers run.
void Pump();
std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);

} // namespace fuzzhome
