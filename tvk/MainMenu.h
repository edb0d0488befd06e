#pragma once
// The menu bar of the game window, "MainMenu": twelve menus of command ids. The layers that own the
// commands add their handlers, prompts and keys to the window's router.
#include "CommandRouter.h"

#include <span>

namespace mainmenu {
// Positions of the menus on the bar.
enum Menu {
    File,
    Turn,
    Command,
    Engineer,
    AssaultMenu,
    Units,
    Info,
    View,
    AI,
    Mode,
    Settings,
    Help,
    MenuCount
};

std::span<const qx::MenuEntry> Table();
} // namespace mainmenu
