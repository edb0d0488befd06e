#pragma once
// The Command and Engineer menus: the units of the hot spot are edited, placed and moved. None of the
// commands asks the rules whether a change is allowed, apart from the capability tests of the toggles,
// the placement check of a new counter and the side check of a move; the rules live in UnitRules.
#include "Direction.h"
#include "HexMenu.h"
#include "UnitRules.h"

#include <optional>
#include <vector>

namespace edit {
class UnitsMenu : public HexMenu {
    Q_OBJECT
public:
    explicit UnitsMenu(WindowHooks hooks = {});
    ~UnitsMenu() override;

    void MakeDialogs() override;
    void SetUnitIcons(bool on) override;

    // The selected units of the hot spot onto the hex, which becomes the hot spot with them selected;
    // with no unit selected only the hot spot moves. A hex held by the other side refuses.
    void MoveSelectedUnits(int x, int y);
    // A counter of the unit chosen in the unit dialog onto the hex (or into the air list, for an air
    // unit); a formation or no choice refuses, as does the placement check. A unit that another operation
    // of the current strategy uses goes from the hex straight into a reinforcement of the current one.
    void PlaceSelection(int x, int y);

    // ---- Commands ----
    void OnArrange(bool turned);
    void OnCombineBreakdown();
    void OnCounterEdit(int id);
    void OnDeployRecallDeception();
    void OnDisplayUnitDialog();
    void OnKeypadMove(int direction);
    void OnRailMode();
    void OnRemoveFromMap();
    void OnSelectUnits();
    void OnStackOrder(bool toTop);
    void OnToggleBridge();
    void OnTravelMode();
    void OnTurn(bool clockwise);

    DirectionSet PlacementFacing() const { return placementFacing_; }
    bool PlacementCombined() const { return placementCombined_; }
    bool PlacementTravel() const { return placementTravel_; }

private:
    // The hot spot and its chosen units, which most of the commands act on.
    struct HotSpotUnits {
        int x = 0;
        int y = 0;
        std::vector<int> positions; // from 1

        int Count() const { return static_cast<int>(positions.size()); }
    };

    void AddCommands();
    // The counter just placed on top of the hex's stack becomes a reinforcement of the current operation;
    // when the author does not make one it leaves the map again.
    void JoinCurrentOperation(int x, int y);
    unitrules::Keys Keys() const;
    // The panel's selection on the hot spot as stack positions from 1, at most the panel's limit.
    std::vector<int> SelectedPositions() const;
    // The positions from 1 back to the panel's lines from 0, and the hot spot shown with them.
    void ShowSelection(int x, int y, std::vector<int> positions);
    // The hot spot with the units chosen in it; none when the hot spot is off the map.
    std::optional<HotSpotUnits> UnitsAtHotSpot() const;

    DirectionSet placementFacing_ = DirectionSet::Up;
    bool placementCombined_ = false;
    bool placementTravel_ = false;
};
} // namespace edit
