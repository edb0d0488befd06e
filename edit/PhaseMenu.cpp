/*
 * Hands the window's hooks on to StatusMenu and traces its own construction and destruction.
 */
#include "PhaseMenu.h"

#include "Logging.h"

namespace edit {
PhaseMenu::PhaseMenu(WindowHooks hooks) : StatusMenu(std::move(hooks)) {
    TRACE_OP(1, "PhaseMenu::PhaseMenu");
}

PhaseMenu::~PhaseMenu() {
    TRACE_OP(1, "PhaseMenu::~PhaseMenu");
}
} // namespace edit
