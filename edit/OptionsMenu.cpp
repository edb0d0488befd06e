#include "OptionsMenu.h"

#include "Logging.h"

namespace edit {
OptionsMenu::OptionsMenu(WindowHooks hooks) : ApplWindow(std::move(hooks)) {
    TRACE_OP(1, "OptionsMenu::OptionsMenu");
}

OptionsMenu::~OptionsMenu() {
    TRACE_OP(1, "OptionsMenu::~OptionsMenu");
}

void OptionsMenu::AddCommands() {
    TRACE_OP(1, "OptionsMenu::AddCommands");
}

void OptionsMenu::OnUpdateSettings(qx::CommandUi& ui) {}
} // namespace edit
