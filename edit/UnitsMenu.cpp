#include "UnitsMenu.h"

#include "Logging.h"

namespace edit {
UnitsMenu::UnitsMenu(WindowHooks hooks) : HexMenu(std::move(hooks)) {
    TRACE_OP(1, "UnitsMenu::UnitsMenu");
}

UnitsMenu::~UnitsMenu() {
    TRACE_OP(1, "UnitsMenu::~UnitsMenu");
}

void UnitsMenu::MoveSelectedUnits(int x, int y) {
    TRACE_OP(1, "UnitsMenu::MoveSelectedUnits");
}

void UnitsMenu::PlaceSelection(int x, int y) {
    TRACE_OP(1, "UnitsMenu::PlaceSelection");
}
} // namespace edit
