#pragma once
// The Command and Engineer menus: the player's unit commands.
#include "PhaseMenu.h"

#include <functional>
#include <vector>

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

    // Selection and movement.
    void OnMoveBackward();
    void OnMoveDown();
    void OnMoveDownLeft();
    void OnMoveDownRight();
    void OnMoveForward();
    void OnMoveUp();
    void OnMoveUpLeft();
    void OnMoveUpRight();
    void OnSelectionDialog();
    void OnUndoLastMovement();

    // Unit state and engineers.

    // Direct fire and special weapons.

    // The artillery dialog and planned fire.

    // Air missions.

protected:
    // The hot spot and the units of it that the panel selects, as 1-based stack positions.
    struct Selection {
        int x = -1;
        int y = -1;
        std::vector<int> units;
        int Count() const { return static_cast<int>(units.size()); }
    };
    // The engine's side of a command: an empty text when carried out, else the refusal.
    using EngineCommand = std::function<CharString(const Selection&)>;

    // At most HexInfo::MaxSelected units.
    Selection HotSpotSelection() const;
    // What every command on the selected units does before its own after-steps: the remote-control
    // refusal, the command check, the engine's call and its refusal, the battle marked changed. True when
    // the engine carried the command out; `done` then holds the hot spot and units it acted on.
    bool RunUnitCommand(const char* remoteText, const EngineCommand& command, Selection& done);

private:
    void AddArtilleryCommands();
    void AddAirCommands();
    void AddFireCommands();
    void AddMoveCommands();
    void AddStateCommands();

    // Selection and movement (UnitsMenu.cpp).
    // The hazards a move may meet at (x, y), all of them in turn; true when one interrupted it.
    bool CheckStoppage(const int* units, int count, int x, int y);
    void IssueOrder(int x, int y);
    void IssueSubordinateOrders(const Item& formation, int x, int y, bool flag);
    void MoveColumn();
    bool MoveColumnTo(int x, int y);
    // The selected units one place up (forward) or down their stack.
    void MoveInStack(bool forward);
    // A step from the hot spot toward a neighbour; nothing at the map's edge.
    void MoveToward(int direction);
    // A move the engine refused after a wired bridge went off: the blast is shown and sent as the hex's
    // state, since no move message carries it.
    void RefusedWithDemolition(int x, int y);
    // The pending map message of a wired-bridge check at the demolition hex, shown and forgotten; false
    // when there is none.
    bool ShowDemolition(int x, int y);
    bool Step(int x, int y);
    void Walk(int x, int y);

    // Unit state and engineers (UnitsMenuState.cpp).

    // Direct fire and special weapons (UnitsMenuFire.cpp).

    // The artillery dialog and planned fire (UnitsMenuArtillery.cpp).
    // The dialog's part of MakeDialogs, DeleteDialogs, ClearDisplay and ToggleIcons.
    void CreateArtDialog();
    void DestroyArtDialog();
    void HideArtDialog();
    void SetArtDialogIcons();

    // Air missions (UnitsMenuAir.cpp).
};
