#include "ReinfMenu.h"

#include "Logging.h"

namespace edit {
ReinfMenu::ReinfMenu(WindowHooks hooks) : OptionsMenu(std::move(hooks)) {
    TRACE_OP(1, "ReinfMenu::ReinfMenu");
}

ReinfMenu::~ReinfMenu() {
    TRACE_OP(1, "ReinfMenu::~ReinfMenu");
}
} // namespace edit
