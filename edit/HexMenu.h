#pragma once
// The Hexes menu: what a click on a hex adds to or clears from it.
#include "PhaseMenu.h"

namespace edit {
class HexMenu : public PhaseMenu {
    Q_OBJECT
public:
    explicit HexMenu(WindowHooks hooks = {});
    ~HexMenu() override;

    // The placement mode of the menu acts on the hot spot.
    void ApplyPlacement();
    // True when a placement mode was on and has been cleared.
    bool ClearPlacement();
};
} // namespace edit
