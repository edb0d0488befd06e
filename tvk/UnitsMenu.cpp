#include "UnitsMenu.h"

UnitsMenu::UnitsMenu(WindowServices services) : PhaseMenu(std::move(services)) {}

UnitsMenu::~UnitsMenu() = default;

// The unit commands come with their own layer; until then a click on the map selects only.
void UnitsMenu::ArtilleryFire(int, HexPair, HexPair) {}

void UnitsMenu::ClearDisplay() {
    PhaseMenu::ClearDisplay();
}

void UnitsMenu::DeleteDialogs() {
    PhaseMenu::DeleteDialogs();
}

void UnitsMenu::DirectFire(int, int) {}

void UnitsMenu::MakeDialogs() {
    PhaseMenu::MakeDialogs();
}

void UnitsMenu::ResolvePlannedFire() {
    PhaseMenu::ResolvePlannedFire();
}

void UnitsMenu::StepOrOrder(int, int) {}

void UnitsMenu::ToggleIcons() {
    PhaseMenu::ToggleIcons();
}

void UnitsMenu::WalkOrOrder(int, int) {}
