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
    void OnAbandonBridge();
    void OnBridgeOperations();
    void OnChangeRailMode();
    void OnChangeTravelMode();
    void OnClearMinesOrRubble();
    void OnCombineBreakdown();
    void OnDamageBridgeFerryOrATDitch();
    void OnDamageFerry();
    void OnDamageRail();
    void OnGoOnFoot();
    void OnLayMines();
    void OnReconSpotting();
    void OnRemoveFromMap();
    void OnSaveMovementCosts();
    void OnToBottomOfStack();
    void OnToTopOfStack();
    void OnToggleDiggingIn();
    void OnTogglePatrolling();
    void OnTurnClockwise();
    void OnTurnCounterclockwise();
    void OnUpdateSaveMovementCosts(qx::CommandUi& ui);

    // Direct fire and special weapons.
    bool AlternateFireOn() const { return alternateFire_; }
    void OnUpdateUseAlternateFire(qx::CommandUi& ui);
    void OnUseAlternateFire();
    void OnUseChemicalNuclearWeapon();

    // The artillery dialog and planned fire.
    ArtDialog* ArtilleryDialog() const { return artDialog_; }
    void OnArtilleryDialog();
    // The unit the artillery dialog has selected while it is shown; the map's right click fires it.
    const ArtEntry* SelectedArtEntry() const;

    // Air missions.
    // Air units are named by their 1-based place in the engine's air-unit list.
    void AirIntercepted(int airPosition, bool byAir, int x, int y);
    void AirReconMission(int x, int y, int airPosition);
    void AirStrikeMission(int x, int y, int airPosition);
    // The 1-based stack position of the unit the strike hits; 0 when the choice was cancelled.
    int ChooseStrikeTarget(const Counter& air, int x, int y);
    void FlyAirMission(int x, int y, int airPosition);
    void OnAirMission();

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
    // The stacks that follow a column's leading stack; false when a hazard stopped one.
    bool FollowColumn(std::vector<int>& units);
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
    // A hex a column emptied or left as it was, drawn and sent whole.
    void SendColumnHex(HexPair hex);
    // The pending map message of a wired-bridge check at the demolition hex, shown and forgotten; false
    // when there is none.
    bool ShowDemolition(int x, int y);
    bool Step(int x, int y);
    void Walk(int x, int y);

    // Unit state and engineers (UnitsMenuState.cpp).
    // The engine's verdict on a command whose units were read before a dialog: shown when refused,
    // else the battle is marked changed.
    bool Accepted(const CharString& refusal);
    // The after-steps the rows share: the panel, the hex and 'o'; the engineers' damage in the hex,
    // sent as rail damage or as 'o', with its checks; the hex refreshed and 'g'; the units kept
    // selected and 'g'.
    void AfterHexCommand(const Selection& done);
    void AfterHexDamage(const Selection& done, bool rail);
    void AfterStackChange(const Selection& done);
    void AfterUnitsKept(const Selection& done);
    // The first steps of a command on the selected units, for commands that ask a question before
    // the engine's: false, with the refusal shown, when it may not go on.
    bool ReadyUnits(const char* remoteText, Selection& selection);

    // Direct fire and special weapons (UnitsMenuFire.cpp).
    // Units are 1-based stack positions of the firer hex (x, y); the target hex is (tx, ty).
    // False when the fire was given up; the window's kind of fire is set otherwise.
    bool ChooseAltFire(const int* positions, int count, int x, int y);
    // The target's stack position from 1; 0 for none.
    int ChooseTargetUnit(const int* positions, int count, int x, int y, int tx, int ty);
    // The shot or shots of units the checks allowed to fire, once the target unit is chosen.
    void FireAt(const int* positions, int count, int x, int y, int tx, int ty);
    // Virtual so that a test's shot may spend nothing.
    virtual void FireOnce(const int* positions, int count, int x, int y, int target, int tx, int ty);
    void FireRepeatedly(const int* positions, int count, int x, int y, int target, int tx, int ty);

    bool alternateFire_ = false;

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
    // Enemy aircraft or missile sites met on the way end the mission.
    bool InterceptedOnTheWay(const Counter& air, int airPosition, int x, int y);
    bool Launch(Counter& air, int airPosition, int x, int y);
    // A flown air unit waits for its next availability roll; a single-use one is gone for the battle.
    static void MarkAirUsed(Counter& air);
    // The target stack's units for a strike, helicopters in flight not to be chosen: the chosen 1-based
    // position, 0 when cancelled or none may be chosen.
    int StrikeTargetDialog(int x, int y);
};
