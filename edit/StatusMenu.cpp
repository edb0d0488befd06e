#include "StatusMenu.h"

#include "Logging.h"

namespace edit {
StatusMenu::StatusMenu(WindowHooks hooks) : ReinfMenu(std::move(hooks)) {
    TRACE_OP(1, "StatusMenu::StatusMenu");
}

StatusMenu::~StatusMenu() {
    TRACE_OP(1, "StatusMenu::~StatusMenu");
}
} // namespace edit
