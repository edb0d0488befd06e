#include "UnitsMenu.h"

void UnitsMenu::AddFireCommands() {}
