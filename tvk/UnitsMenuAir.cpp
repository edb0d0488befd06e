#include "UnitsMenu.h"

void UnitsMenu::AddAirCommands() {}
