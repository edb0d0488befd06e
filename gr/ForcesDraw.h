#pragma once
// Unit counters, stacks, highlights and markers in the 2D views; and the engine's answers to the ground
// layer's questions about damaged, wired, rubbled and dug-in hexes.
#include "Counter.h"
#include "MapCopy.h"

#include <QColor>
#include <QFont>
#include <array>
#include <memory>

class Item;
class UnitItem;

class ForcesDraw : public MapCopy {
public:
    // The nation sheets of each view mode, in their loading order.
    enum NationSheetKind {
        SheetSmall,
        SheetLarge,
        Sheet3DNormal,
        Sheet3DZoomOut,
        SheetMagnified,
        NationSheetKinds
    };
    // The kinds of highlight; -1 marks the units committed to the planned assault.
    enum HighlightKind : int {
        HighlightNone = -1,
        HighlightOrganization = 8,
        HighlightHigherOrganization = 9,
        HighlightUnitTargets = 13,
        HighlightCommanded = 14,
        HighlightSpotters = 17,
        HighlightOrganizationItem = 18,
        HighlightKinds = 24
    };

    explicit ForcesDraw(Control* engine, QWidget* parent = nullptr);
    ~ForcesDraw() override;

    // Terrain, then the forces, the isolation numbers and the combat modifiers.
    void DrawLayers(QPainter& dc, const QRect& rect) override;
    bool HexsideWiredBridge(int x, int y, DirectionSet direction) const override;
    bool HexBridgeWired(int x, int y) const override;
    bool HexTrench(int x, int y) const override;
    bool HexRailOut(int x, int y) const override;
    bool BridgeDamaged(int x, int y, DirectionSet direction) const override;
    DirectionSet HexsideTankDitches(int x, int y) const override;
    DirectionSet HexsideFerries(int x, int y) const override;
    bool HexDamaged(int x, int y) const override;
    bool HexRubble(int x, int y) const override;
    // Drops an organisation highlight.
    void Startup() override;
    int OnCreate() override;

    // ---- Virtual operation added by this layer ----
    // The forces of a hex range: from the last column and row back in most eras, forward in WWI.
    virtual void RegionDraw(QPainter& dc, int x0, int y0, int columns, int rows);

    // ---- Settings ----
    void SetAltHighlight(bool on);
    void SetCommandedHighlight(const List<Item*>& listA, const List<Item*>& listB);
    void SetDivisionalMarkings(bool on);
    // The same kind again switches the highlight off.
    void SetHighlight(int kind);
    void SetHighlightOrg(Item* organisation);
    void SetHighlightUnit(const Counter& counter, int x, int y);
    void SetLocalSupplyValues(bool on);
    void SetMarkersOnTop(bool on);
    void SetShowObjectives(bool on);
    void SetShowSupplySources(bool on);
    void SetUnitIcons(bool on);
    void SetUnitsOff(bool shown);

    // ---- Questions the 3D layer and the panels share ----
    // Each nation's sheets: "<nation keyword>/<file>" in the working folder; null where missing.
    void LoadNationSheets();
    const XCBitmap* NationSheet(int nation) const;
    const XCBitmap* NationSheetOf(int kind, int nation) const;
    static QColor FormationColour(const Item* item);
    // 0 the plain box, 1 highlighted, 2 highlighted the alternative way.
    int HighlightCell(const Counter& counter, int x, int y);
    bool IsHighlighted(const Counter& counter, int x, int y);
    bool IsTargetHex(int x, int y);
    bool HasHexMarker(int x, int y) const;
    bool HasSAMSite(int x, int y) const;
    bool HexNeedsForces(int x, int y) const;
    bool ObjectiveShown(int x, int y) const;
    bool SupplySourceShown(int x, int y) const;
    int UnitSymbolIndex(const Counter& counter) const;
    // An organisation's arrow between two hexes: wider for larger echelons, flat in 3D.
    void DrawArrow(QPainter& dc, const QPen& pen, const Item* organisation, int x1, int y1, int x2, int y2);
    // The face of the top counter: divisional bar, travel mark, symbol and the unit-flag mark.
    void DrawTopCounter(QPainter& dc, const Counter& counter, int x, int y, const QRect& rect,
                        const XCBitmap* sheet);

    int Highlight() const { return highlightKind; }
    const Item* HighlightOrg() const { return highlightOrg; }
    bool UnitsShown() const { return unitsShown; }
    bool UnitIconsOn() const { return unitIcons; }
    bool AltHighlightOn() const { return altHighlight; }
    bool DivisionalMarkingsOn() const { return divisionalMarkings; }
    bool ArtilleryModeOn() const { return artilleryMode; }
    bool ShowsAIOrders() const { return showAIOrders; }
    bool ShowsObjectives() const { return showObjectives; }
    bool ShowsSupplySources() const { return showSupplySources; }
    bool MarkersOnTopOn() const { return markersOnTop; }
    bool LocalSupplyValuesOn() const { return localSupplyValues; }

protected:
    // The item whose colour marks a unit: its nearest commanding ancestor, or the unit itself.
    static const Item* CommandedItem(const UnitItem* unit);
    // A cell of a sheet into a rectangle; in the magnified view without its own sheet, stretched twice
    // as large about the same centre.
    void BlitCell(QPainter& dc, const XCBitmap* sheet, const QRect& dest, const QPoint& origin) const;
    // The square of one symbol cell on the hex centre.
    QRect CellRect(int x, int y) const;
    // Centred on x with its baseline at y.
    static void DrawCentredText(QPainter& dc, int x, int y, const QString& text, const QColor& colour);
    void DrawCombatModifiers(QPainter& dc, int x0, int y0, int columns, int rows);
    void DrawFireVacatedMark(QPainter& dc, int x, int y);
    void DrawHexContents(QPainter& dc, int x, int y);
    void DrawHexForces(QPainter& dc, int x, int y);
    void DrawHexMarker(QPainter& dc, int x, int y);
    void DrawLaidBridges(QPainter& dc, int x, int y);
    void DrawLocalSupplyValues(QPainter& dc, int x0, int y0, int columns, int rows);
    // A map-wide symbol cell in the hex's cell rectangle; the small sheet's own number for the marks.
    void DrawMapCell(QPainter& dc, int cell, int x, int y);
    void DrawNationCell(QPainter& dc, int nation, int cell, const QRect& rect);
    void DrawObjective(QPainter& dc, int x, int y);
    void DrawPlottedFire(QPainter& dc, int x, int y);
    // Across the hexsides Up, Up Right and Down Right.
    void DrawPontoons(QPainter& dc, int x, int y);
    void DrawSAMSite(QPainter& dc, int x, int y);
    // Four counters at most, or only the headquarters; the top one with its face.
    void DrawStack(QPainter& dc, int x, int y, bool headquartersOnly);
    void DrawSupplySource(QPainter& dc, int x, int y);
    void DrawUnidentified(QPainter& dc, int x, int y);
    // The hex's deception unit of a side not hidden, side 0 first; -1 none.
    int DeceptionSide(int x, int y) const;
    // The hex's state word; 0 for a hex the engine's grids do not hold.
    int Flags(int x, int y) const;
    QString ObjectiveLabel(int x, int y) const;
    // A plotted-fire mark of a side not hidden.
    bool PlottedFireShown(int x, int y) const;
    bool Unhidden(const Counter& counter) const;

    bool showObjectives = true;
    bool showSupplySources = true;
    bool unitIcons = true;
    int highlightKind = HighlightNone;
    List<Item*> commandedA;
    List<Item*> commandedB;
    Counter highlightUnit;
    int highlightUnitX = -1;
    int highlightUnitY = -1;
    QFont smallLabelFont;
    QFont largeLabelFont;
    bool markersOnTop = false;
    bool unitsShown = true;
    bool altHighlight = false;
    Item* highlightOrg = nullptr;
    bool showAIOrders = false;
    bool localSupplyValues = false;
    bool divisionalMarkings = false;
    bool artilleryMode = false;
    std::array<std::array<std::unique_ptr<XCBitmap>, media::NationCount>, NationSheetKinds> nationSheets;
};
