#pragma once
// The Command and Engineer menus: the player's unit commands.
#include "PhaseMenu.h"

class UnitsMenu : public PhaseMenu {
    Q_OBJECT
public:
    explicit UnitsMenu(WindowServices services);
    ~UnitsMenu() override;
    void ClearDisplay() override;
    void MakeDialogs() override;
    void DeleteDialogs() override;
    void ToggleIcons() override;
    void ResolvePlannedFire() override;
};
