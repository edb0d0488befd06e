#include "UnitsMenu.h"

void UnitsMenu::AddArtilleryCommands() {}

void UnitsMenu::ArtilleryFire(int, HexPair, HexPair) {}

void UnitsMenu::CreateArtDialog() {}

void UnitsMenu::DestroyArtDialog() {}

void UnitsMenu::HideArtDialog() {}

void UnitsMenu::ResolvePlannedFire() {
    PhaseMenu::ResolvePlannedFire();
}

void UnitsMenu::SetArtDialogIcons() {}
