#include "ReinfMenu.h"

ReinfMenu::ReinfMenu(WindowServices services) : AIMenu(std::move(services)) {}

ReinfMenu::~ReinfMenu() = default;

void ReinfMenu::DeleteDialogs() {
    AIMenu::DeleteDialogs();
}

void ReinfMenu::MakeDialogs() {
    AIMenu::MakeDialogs();
}
