#pragma once
// The Command and Engineer menus: the player's unit commands.
#include "PhaseMenu.h"

#include <functional>
#include <vector>

class ArtDialog;
struct ArtEntry;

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

    // Unit state and engineers.

    // Direct fire and special weapons.

    // The artillery dialog and planned fire.
    ArtDialog* ArtilleryDialog() const { return artDialog_; }
    void OnArtilleryDialog();
    // The unit the artillery dialog has selected while it is shown; the map's right click fires it.
    const ArtEntry* SelectedArtEntry() const;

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

    // Unit state and engineers (UnitsMenuState.cpp).

    // Direct fire and special weapons (UnitsMenuFire.cpp).
    // Units are 1-based stack positions of the firer hex (x, y); the target hex is (tx, ty).
    // False when the fire was given up; the window's kind of fire is set otherwise.
    bool ChooseAltFire(const int* positions, int count, int x, int y);
    // The shot or shots of units the checks allowed to fire, once the target unit is chosen.
    void FireAt(const int* positions, int count, int x, int y, int tx, int ty);

    // The artillery dialog and planned fire (UnitsMenuArtillery.cpp).
    // The dialog's part of MakeDialogs, DeleteDialogs, ClearDisplay and ToggleIcons.
    void CreateArtDialog();
    void DestroyArtDialog();
    void HideArtDialog();
    void SetArtDialogIcons();
    void FirePlannedTargets(int x, int y);
    void OnArtFind();
    void OnArtSelect();
    // Sets or withdraws the unit's plan and puts the target marks right.
    void PlotFire(Counter& counter, int position, HexPair unitHex, HexPair target);
    // The side's action delay, with the wait cursor, while the window goes on.
    void WaitActionDelay();

    // A child of the window, deleted with the window's dialogs.
    ArtDialog* artDialog_ = nullptr;

    // Air missions (UnitsMenuAir.cpp).
};
