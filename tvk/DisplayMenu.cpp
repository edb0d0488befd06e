#include "DisplayMenu.h"

DisplayMenu::DisplayMenu(WindowServices services) : AssaultMenu(std::move(services)) {}

DisplayMenu::~DisplayMenu() = default;

void DisplayMenu::DeleteDialogs() {
    AssaultMenu::DeleteDialogs();
}

void DisplayMenu::MakeDialogs() {
    AssaultMenu::MakeDialogs();
}
