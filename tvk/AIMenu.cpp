#include "AIMenu.h"

AIMenu::AIMenu(WindowServices services) : ModemMenu(std::move(services)) {}

AIMenu::~AIMenu() = default;

void AIMenu::ClearDisplay() {
    ModemMenu::ClearDisplay();
}

void AIMenu::DeleteDialogs() {
    ModemMenu::DeleteDialogs();
}

void AIMenu::MakeDialogs() {
    ModemMenu::MakeDialogs();
}
