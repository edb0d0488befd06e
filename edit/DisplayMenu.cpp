#include "DisplayMenu.h"

#include "Logging.h"

namespace edit {
DisplayMenu::DisplayMenu(WindowHooks hooks) : UnitsMenu(std::move(hooks)) {
    TRACE_OP(1, "DisplayMenu::DisplayMenu");
}

DisplayMenu::~DisplayMenu() {
    TRACE_OP(1, "DisplayMenu::~DisplayMenu");
}

void DisplayMenu::AddCommands() {
    TRACE_OP(1, "DisplayMenu::AddCommands");
}

void DisplayMenu::DestroyDialogs() {}
} // namespace edit
