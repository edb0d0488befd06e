#pragma once
// The Hexes menu: objectives, supply sources and SAM sites on the hot spot; the placement modes that a
// left click paints onto a hex and a right click in place mode clears from it; the toggles of the hot
// spot's marks; the hexside sets; and the shift of everything on the map. The rules live in HexRules.
#include "HexRules.h"
#include "PhaseMenu.h"

namespace edit {
class HexMenu : public PhaseMenu {
    Q_OBJECT
public:
    explicit HexMenu(WindowHooks hooks = {});
    ~HexMenu() override;

    // The placement mode of the menu acts on the hot spot.
    void ApplyPlacement();
    // True when a placement mode was on (the target hex had its marking of the mode cleared and became
    // the hot spot); false, with nothing changed, when none was.
    bool ClearPlacement();

    // ---- Commands ----
    void OnHexside(int id);
    void OnObjective();
    void OnPlacementMode(int mode);
    void OnSAMSite();
    void OnShift();
    void OnSupplySource();
    void OnToggle(int id);

    int PlacementMode() const { return placementMode_; }

private:
    void AddCommands();
    hexrules::Keys Keys() const;
    // Draws what a placement changed.
    void ShowChange(const hexrules::Change& change);

    int placementMode_ = 0;
};
} // namespace edit
