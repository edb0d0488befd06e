#include "UnitsMenu.h"

void UnitsMenu::AddFireCommands() {}

void UnitsMenu::DirectFire(int, int) {}
