#pragma once
// Counters in the 3D views: stacks of thick counters that the mouse leafs through, or unit pictures
// standing at six places in the hex, each turned to its facing; with the 3D forms of the hex markers,
// objectives, supply sources, SAM sites and laid bridges, and the marks of the selected stack places.
#include "ForcesDraw.h"

#include <QFont>
#include <array>

class ZoomDraw : public ForcesDraw {
public:
    static constexpr int SelectionMarks = 8;

    explicit ZoomDraw(Control* engine, QWidget* parent = nullptr);
    ~ZoomDraw() override;

    int OnCreate() override;
    // 2D: the layer below. 3D: row by row, the raised odd columns of a row before its even ones.
    void RegionDraw(QPainter& dc, int x0, int y0, int columns, int rows) override;
    // Clears the selection marks first.
    void SetCurrentHex(int x, int y) override;
    // On the current hex a press leafs one counter further through the pile.
    void OnLButtonDown(const QPoint& at) override;
    void OnLButtonDblClk(const QPoint& at) override;
    // Mines, units, impassable hexes, objectives and the highlighted organisation on the overview.
    void DrawJumpMapOverlay(QPainter& dc, int w, int h) override;

    // ---- Stack selection; positions from 0, those beyond the marks ignored ----
    void ClearSelection();
    bool IsSelected(int position) const;
    // Makes the hex current through the most derived layer, then marks the positions.
    virtual void SelectUnitsAt(int x, int y, const int* positions, int count);
    void SetSelection(const int* positions, int count);

    // ---- Settings ----
    void SetCounters3D(bool on);
    void SetUnitBasesOff(bool shown);
    void LoadCounterSheets();
    int StackOffset() const { return stackOffset; }
    bool Counters3DOn() const { return counters3D; }
    bool UnitBasesShown() const { return unitBasesShown; }

    // The contents of one hex in 3D.
    void DrawHex3D(QPainter& dc, int x, int y);
    // The thick counters of a hex, leafed through by the stack offset on the current hex.
    void DrawCounterPile(QPainter& dc, int x, int y, bool headquartersOnly);
    // The unit pictures at the places their display directions name.
    void DrawUnitPictures(QPainter& dc, int x, int y, bool headquartersOnly);
    // Which counter of the list stands at each of the six places; -1 none.
    std::array<int, 6> PicturePlaces(int x, int y, bool headquartersOnly) const;

protected:
    // A cell of the map-wide 3D symbol sheet, or of a nation's, in a square centred on the point.
    void Blit3D(QPainter& dc, const XCBitmap* sheet, int cell, const QPoint& centre);
    void DrawCell3D(QPainter& dc, int cell, int x, int y);
    // Step 3 of a hex: the mark while units show, else the plain base when bases show.
    void DrawCell3DOrBase(QPainter& dc, int cell, int x, int y);
    void DrawDivisionalDisc(QPainter& dc, const Counter& counter, int x, int y, const QRect& cell);
    void DrawFortifications3D(QPainter& dc, int x, int y);
    void DrawLaidBridges3D(QPainter& dc, int x, int y);
    void DrawObjective3D(QPainter& dc, int x, int y);
    void DrawPicture(QPainter& dc, const Counter& counter, int index, int x, int y, int place);
    void DrawTopValues(QPainter& dc, const Counter& counter, int x, int y, const QRect& slab);
    void MarkSelection(const int* positions, int count);
    // A lower neighbour of the hex stands higher and may cover part of it.
    bool LowerNeighbourHigher(int x, int y) const;
    const XCBitmap* CounterSheet(int nation) const;
    const XCBitmap* BlankSlabSheet() const;
    // n in the 3D normal view, n / 2 in the zoom-out.
    int Scaled(int n) const { return viewMode == 3 ? n / 2 : n; }
    void ZoomUnitDraw(QPainter& dc, int x, int y, bool headquartersOnly);

    std::array<std::array<std::unique_ptr<XCBitmap>, media::NationCount>, 2> nationCounters;
    std::unique_ptr<XCBitmap> counters100;
    std::unique_ptr<XCBitmap> counters50;
    std::array<bool, SelectionMarks> selection{};
    bool unitBasesShown = true;
    QFont objectiveFont4;
    QFont objectiveFont3;
    bool counters3D = true;
    QFont valueFont;
    int stackOffset = 0;
};
