#pragma once
// The menu bar of the editor window, "MainMenu": menus of command ids. The layers that own the commands
// add their handlers, prompts and keys to the window's router.
#include "CommandRouter.h"

#include <span>

namespace edit::mainmenu {
std::span<const qx::MenuEntry> Table();
} // namespace edit::mainmenu
