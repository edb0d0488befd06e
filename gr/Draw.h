#pragma once
// The map view the programs create: shading overlays, A/I orders, arrows and marks over everything below.
#include "AnimateDraw.h"
#include "HexList.h"

#include <QFont>
#include <QPen>
#include <memory>
#include <vector>

class Callbackk;
class PreOrder;

class Draw : public AnimateDraw {
public:
    // The shade overlays of the View menu.
    enum OverlayMode {
        OverlayNone,
        OverlayVisible,
        OverlayCommandRange,
        OverlayTargets,
        OverlayMaximumRange,
        OverlayReachable,
        OverlaySAMCoverage,
        OverlayAirStrikeLimits,
        OverlayProtected
    };
    // The hex highlight styles of the settings.
    enum HexHighlightStyle { StyleShading = 0, StyleOutline = 1 };
    struct SAMCoverage {
        int x, y, side, range;
    };

    explicit Draw(Control* engine, QWidget* parent = nullptr);
    ~Draw() override;

    // The forces, then the fire and assault marks, the movement trail, the A/I orders, the shade
    // overlay and the hex colours.
    void DrawLayers(QPainter& dc, const QRect& rect) override;
    // The A/I layer's nearest-side values, which come with its analysis grids.
    int HexValue(int x, int y) const override;
    // Night shading where the overlay does not reach, then the forces and the plans.
    void RegionDraw(QPainter& dc, int x0, int y0, int columns, int rows) override;
    // The visible-hexes overlay follows the current hex; the current-hex callback hears every change.
    void SetCurrentHex(int x, int y) override;
    void SelectUnitsAt(int x, int y, const int* positions, int count) override;
    void Startup() override;

    // ---- Overlays ----
    bool InOverlay(int x, int y);
    // The same mode again switches the overlay off.
    void SetOverlayMode(int mode);
    void SetOverlayUnit(const Counter& counter, int x, int y);
    void SetReachableHexes(const HexPositions& hexes);
    void SetHexHighlightStyle(int style);
    int Overlay() const { return overlayMode; }
    bool AssaultModeOn() const { return assaultMode; }
    const std::vector<SAMCoverage>& SAMCoverageList() const { return samCoverage; }

    // ---- Settings and redraws ----
    void SetArtilleryMode(bool on);
    void SetAssaultMode(bool on);
    // Takes ownership.
    void SetCurrentHexCallback(Callbackk* callback);
    void SetShowAIOrders(bool on);
    // The scenario editor's plans of pre-orders, with the start turns of the highlighted organisation's.
    void SetPreOrderDisplay(bool shown, bool highlightOnly, const PreOrder* selected);
    bool PreOrdersShown() const { return preOrdersShown; }
    bool PreOrderHighlightOnly() const { return preOrderHighlightOnly; }
    const PreOrder* SelectedPreOrder() const { return selectedPreOrder; }
    void Refresh2D();
    void RedrawBetween(int x1, int y1, int x2, int y2);
    void RedrawFlash();

    // Where fire leaves a hex and where it strikes one: a marker point in 3D, else the hex centre.
    QPoint FirerPoint(int x, int y) const;
    QPoint TargetPoint(int x, int y) const;

protected:
    void BuildSAMCoverage();
    // A cell of the 2D symbol sheet or, in 3D, of the 3D one, centred on the hex.
    void DrawMarkCell(QPainter& dc, int cell2D, int cell3D, int x, int y);
    void DrawAIOrders(QPainter& dc);
    void DrawFireMarks(QPainter& dc);
    void DrawHexColours(QPainter& dc, int x0, int y0, int columns, int rows);
    void DrawOverlay(QPainter& dc, int x0, int y0, int columns, int rows);
    void DrawPreOrder(QPainter& dc, const PreOrder& order, const PreOrder* previous);
    void DrawPreOrders(QPainter& dc);
    void DrawUndoTrail(QPainter& dc);
    bool NightShadingApplies() const;
    bool InProtectedHex(int x, int y) const;
    bool InRangeOfOverlayUnit(int x, int y);
    QPoint MarkerPoint(int x, int y, DirectionSet display) const;
    // Where a pre-order starts: its organisation's units, else its headquarters' arrival hex.
    bool PreOrderStart(const PreOrder& order, const PreOrder* previous, int& x, int& y) const;

    int overlayMode = OverlayNone;
    Counter overlayUnit;
    int overlayX = -1;
    int overlayY = -1;
    QPen fireLinePen{QColor(255, 0, 0), 2};
    bool assaultMode = true;
    QPen sidePens[2] = {QPen(QColor(0, 0, 255), 2), QPen(QColor(255, 0, 0), 2)};
    QPen highlightPen{Qt::black, 3};
    HexPositions reachable;
    std::vector<SAMCoverage> samCoverage;
    bool preOrdersShown = false;
    bool preOrderHighlightOnly = false;
    const PreOrder* selectedPreOrder = nullptr;
    QFont numberFont;
    std::unique_ptr<Callbackk> currentHexCallback;
    int hexHighlightStyle = StyleShading;
};
