#include "HexMenu.h"

#include "Logging.h"

namespace edit {
HexMenu::HexMenu(WindowHooks hooks) : PhaseMenu(std::move(hooks)) {
    TRACE_OP(1, "HexMenu::HexMenu");
}

HexMenu::~HexMenu() {
    TRACE_OP(1, "HexMenu::~HexMenu");
}

void HexMenu::ApplyPlacement() {
    TRACE_OP(1, "HexMenu::ApplyPlacement");
}

bool HexMenu::ClearPlacement() {
    TRACE_OP(1, "HexMenu::ClearPlacement");
    return false;
}
} // namespace edit
