#pragma once
// The View menu: what the map shows (units, markers, labels, contours, per-hex numbers, shading
// overlays and unit highlights), the five view modes and zooming with the mouse wheel, the jump map,
// the organisation display, stepping the hot spot through the stacks that can still act, and the
// search for a unit by name, the list of map locations and the jump to a hex by its coordinates.
#include "AssaultMenu.h"

#include <memory>

class Item;
class JumpDialog;
class LocationDialog;
class QWheelEvent;

class DisplayMenu : public AssaultMenu {
    Q_OBJECT
public:
    // The jump map's cached layers: the whole picture, the units over the map, the frame of the
    // view's area and the hot spot over both. Spoiling one spoils those drawn over it.
    enum JumpLayer { JumpPicture, JumpUnits, JumpMarks };
    // What the next and previous commands step through.
    enum StepKind { StepStack, StepUnit };

    explicit DisplayMenu(WindowServices services);
    ~DisplayMenu() override;
    void MakeDialogs() override;
    void DeleteDialogs() override;
    // The lower layers' creation, then the view mode of the setting "initial".
    int OnCreate();

    // The location dialog's jump callback: the hot spot to the chosen place.
    void JumpToLocation();
    // Zooms one step per notch while "wheel" is on; 0 always.
    int OnMouseWheel(int delta);
    // The find dialog's preview: the map follows the chosen row while the dialog is open.
    void PreviewFoundUnit(Item* unit);
    // The window's selection-changed callback: the jump map and the open order and organisation
    // dialogs follow the current unit.
    void SelectionChanged();
    // Repaints the jump map with a layer drawn again; nothing while it does not exist.
    void StaleJumpMap(JumpLayer layer);

    // ---- Commands ----
    void On2DMagnifiedView();
    void On2DNormalView();
    void On2DZoomOutView();
    void On3DNormalView();
    void On3DZoomOutView();
    void OnAIOrders();
    void OnAreaBoundaries();
    void OnDisplayHex();
    void OnDisplayJump();
    void OnDivisionalMarkings();
    void OnFindUnit();
    void OnFullScreenMap();
    void OnHighlight(int id);
    void OnLocalSupplyValues();
    void OnLocations();
    void OnMapCombatModifiers();
    void OnMapContours();
    void OnMapCoordinates();
    void OnMapElevations();
    void OnMapLabels();
    void OnMapSlopes();
    void OnNextStack();
    void OnNextUnit();
    void OnObjectives();
    void OnPreviousStack();
    void OnPreviousUnit();
    void OnShade(int id);
    void OnShowOrganization();
    void OnSpecialMarkersOnTop();
    void OnSupplySources();
    void OnUnitBasesOff();
    void OnUnitsOff();
    void OnZoomIn();
    void OnZoomOut();

    JumpDialog* Jump() const { return jumpDialog_.get(); }
    LocationDialog* Locations() const { return locationDialog_.get(); }

protected:
    // The wheel over the map view zooms instead of scrolling.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void AddDisplayCommands();
    void AddDisplayKeys();
    void AddDisplayUpdates();
    // The hex and stack position (from 1) of the unit, of a formation's headquarters or units, or of
    // a counter of the same name; 0 when it is not on the map.
    int FindUnitHex(const Item& unit, int& x, int& y);
    // Step 6 of a search: the found unit made current on the map and in the panel. A preview clears
    // the panel's selection without a word when the unit is not on the map.
    void ShowFoundUnit(Item* unit, bool preview);
    // A side whose details the A/I's fog of war hides from the player.
    bool SideUnderFog(int side);
    // The view's scroll and current-hex callbacks and the jump map's own: the frame moved.
    void RepaintJumpMarks();
    void SetViewMode(int mode, bool fromWheel);
    void StepHotSpot(bool forward, StepKind kind);
    void ZoomIn(bool fromWheel);
    void ZoomOut(bool fromWheel);

    std::unique_ptr<JumpDialog> jumpDialog_;
    std::unique_ptr<LocationDialog> locationDialog_;
};
