#include "UnitsMenu.h"

void UnitsMenu::AddStateCommands() {}
