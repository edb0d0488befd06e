#include "UnitsMenu.h"

void UnitsMenu::AddArtilleryCommands() {}
