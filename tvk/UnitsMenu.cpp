#include "UnitsMenu.h"

UnitsMenu::UnitsMenu(WindowServices services) : PhaseMenu(std::move(services)) {}

UnitsMenu::~UnitsMenu() = default;

void UnitsMenu::ClearDisplay() {
    PhaseMenu::ClearDisplay();
}

void UnitsMenu::DeleteDialogs() {
    PhaseMenu::DeleteDialogs();
}

void UnitsMenu::MakeDialogs() {
    PhaseMenu::MakeDialogs();
}

void UnitsMenu::ResolvePlannedFire() {
    PhaseMenu::ResolvePlannedFire();
}

void UnitsMenu::ToggleIcons() {
    PhaseMenu::ToggleIcons();
}
