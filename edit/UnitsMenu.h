#pragma once
// The Command and Engineer menus: the units of the hot spot are edited, placed and moved.
#include "HexMenu.h"

namespace edit {
class UnitsMenu : public HexMenu {
    Q_OBJECT
public:
    explicit UnitsMenu(WindowHooks hooks = {});
    ~UnitsMenu() override;

    void MoveSelectedUnits(int x, int y);
    void PlaceSelection(int x, int y);
};
} // namespace edit
