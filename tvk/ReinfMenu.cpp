#include "ReinfMenu.h"

ReinfMenu::ReinfMenu(WindowServices services) : AIMenu(std::move(services)) {}

ReinfMenu::~ReinfMenu() = default;

bool ReinfMenu::CheckArrived() {
    return false;
}

int ReinfMenu::ChooseOperation(Strategy&) {
    return 0;
}

void ReinfMenu::DeleteDialogs() {
    AIMenu::DeleteDialogs();
}

void ReinfMenu::MakeDialogs() {
    AIMenu::MakeDialogs();
}
