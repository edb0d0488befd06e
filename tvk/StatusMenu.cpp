#include "StatusMenu.h"

StatusMenu::StatusMenu(WindowServices services) : ReinfMenu(std::move(services)) {
    Commands().Add(705, [this]() { OnVictory(); });
    Commands().SetPrompt(705, "Display victory status (Alt+Y)\nVictory (Alt+Y)");
    Commands().AddAccelerator(705, QKeySequence(Qt::ALT | Qt::Key_Y));
}

StatusMenu::~StatusMenu() = default;

void StatusMenu::DeleteDialogs() {
    ReinfMenu::DeleteDialogs();
}

void StatusMenu::MakeDialogs() {
    ReinfMenu::MakeDialogs();
}
