#pragma once
// The game window, the top of its chain of menu layers: the map's mouse reaches the unit, fire and
// assault commands from here; the Help menu opens the manuals, the parameter report and the About box;
// Ctrl+Alt and a digit set the log level; the edge auto-scroll pauses while the program is inactive or
// a menu is open.
#include "FileMenu.h"

#include <memory>

class ParameterDialog;

class MainWindow : public FileMenu {
    Q_OBJECT
public:
    explicit MainWindow(WindowServices services = {});
    ~MainWindow() override;

    // ---- The map view's callbacks; each acts only outside a nested event pump ----
    // A drag from the hot spot ending on the target hex.
    void Drop();
    void OnMapDoubleClick();
    // A left press on a hex, or a drag onto a new hex.
    void Peek();
    // A right click on the target hex.
    void Poke();

    // ---- Help ----
    void OnAbout();
    void OnChanges();
    void OnGeneral();
    void OnGuide();
    void OnManual();
    void OnNotes();
    void OnParameter();
    void OnStarted();

    void OnActivateApp(bool active);
    int OnCreate();
    void OnEnterMenuLoop();
    void OnExitMenuLoop();
    void OnLogLevel(int level);

    ParameterDialog* Parameters() const { return parameterDialog_.get(); }

private:
    // The hexes a right click or a drop acts on, and whether they are neighbours.
    struct MapTarget {
        int hotX, hotY, targetX, targetY;
        int hotSide, targetSide;
        bool adjacent;
    };

    void AddHelpCommands();
    void AddLogLevelCommands();
    // The hot spot's units may assault the target: enemies known there, held by the other side, next to it.
    bool EnemyNextTo(const MapTarget& target);
    void FireSelectedGun(const ArtEntry& gun, const MapTarget& target);
    static bool InNestedPump();
    // Under local control; else the refusal is shown.
    bool LocalOrRefused();
    // An order given on the map while the computer plays; refused, with the refusal shown.
    bool RefusedInTheComputersTurn();
    MapTarget TakeTarget();
    void WatchMenus();

    std::unique_ptr<ParameterDialog> parameterDialog_;
};
