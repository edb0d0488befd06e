#pragma once
// The one call a program makes at start-up, after its QApplication exists: the profile of that
// name, the Qt UI service and the document opener, and the hooks of the support library (message
// boxes, the nested event pump, the profile, opening documents) pointed at them. The window system's
// messages are the program's own from before the QApplication (QtMessagesOnTerminal).
#include <string>

namespace qx {

void InstallPlatform(const std::string& profileName);
// Points the support library's message-box and pump hooks at this layer's current UI service and
// event pump; InstallPlatform does it too. Tests call it with their own UI service and profile set.
void InstallPlatformHooks();
// Returns the hooks and services to their silent defaults (before the objects go away).
void UninstallPlatform();

} // namespace qx
