#include "StatusMenu.h"

StatusMenu::StatusMenu(WindowServices services) : ReinfMenu(std::move(services)) {}

StatusMenu::~StatusMenu() = default;

void StatusMenu::DeleteDialogs() {
    ReinfMenu::DeleteDialogs();
}

void StatusMenu::MakeDialogs() {
    ReinfMenu::MakeDialogs();
}
