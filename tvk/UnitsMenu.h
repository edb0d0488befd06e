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

    // The commands the map's mouse reaches (a right click or a drop on the target hex).
    virtual void ArtilleryFire(int unitId, HexPair unitHex, HexPair target);
    virtual void DirectFire(int x, int y);
    virtual void StepOrOrder(int x, int y);
    virtual void WalkOrOrder(int x, int y);
};
