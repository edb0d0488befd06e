#pragma once
// The ground of the map: back buffer, sprite sheets, terrain and feature drawing, grid, contours, labels,
// per-hex texts, the hex message and the hot spot. The engine-state questions let it pick damaged, wired
// and rubbled pictures without knowing the units layer: they answer "nothing" here and the units layer
// above answers from the engine.
#include "Direction.h"
#include "Geometry.h"
#include "MediaLayout.h"
#include "xmfc/XCBitmap.h"

#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <array>
#include <memory>
#include <string>
#include <vector>

class QPainter;

// One picture per scale (50, 100 and 200 %); a 3D set has no 200 % picture. Null where the file is
// missing: drawing from it is skipped.
struct SheetSet {
    std::array<std::unique_ptr<XCBitmap>, 3> scales;
    const XCBitmap* At(media::Scale scale) const { return scales[static_cast<size_t>(scale)].get(); }
};

class MapDraw : public Geometry {
public:
    explicit MapDraw(Control* engine, QWidget* parent = nullptr);
    ~MapDraw() override;

    // ---- The layers' virtual operations, in the chain's slot order ----
    // The terrain layers of a map-pixel rectangle.
    virtual void DrawLayers(QPainter& dc, const QRect& rect);
    virtual bool HexsideWiredBridge(int x, int y, DirectionSet direction) const;
    virtual bool HexBridgeWired(int x, int y) const;
    virtual void DrawLabels(QPainter& dc, bool wholeMap);
    virtual bool HexTrench(int x, int y) const;
    virtual bool HexRailOut(int x, int y) const;
    virtual bool BridgeDamaged(int x, int y, DirectionSet direction) const;
    virtual DirectionSet HexsideTankDitches(int x, int y) const;
    virtual DirectionSet HexsideFerries(int x, int y) const;
    virtual bool HexDamaged(int x, int y) const;
    virtual bool HexRubble(int x, int y) const;
    // An engine value per hex shown by the overlays; -1 none.
    virtual int HexValue(int x, int y) const;
    // Resets the view for a newly loaded scenario.
    virtual void Startup();
    // Moves the hot spot.
    virtual void SetCurrentHex(int x, int y);
    // Discards the cached overview picture.
    virtual void FreeJumpBitmap();

    // ---- Redraw through the back buffer ----
    static constexpr int BlinkTimer = 0;
    static constexpr int BlinkPeriod = 512; // milliseconds

    // Shifts the back buffer by the scrolled pixels; the window moves its own picture.
    void BeforeScrollX(int dx) override;
    void BeforeScrollY(int dy) override;
    // Redraws the strip a scroll uncovered.
    void AfterScrollX(int dx) override;
    void AfterScrollY(int dy) override;
    // Everything visible, unless redraw is disabled.
    void RedrawAll() override;
    // Makes the back buffer and starts the blink.
    int OnCreate() override;
    void OnTimer(int id) override;

    // Intersects the clip with a region of the buffer's own pixels and pushes it.
    void PushClip(QPainter& dc, QRegion region);
    void PopClip(QPainter& dc);
    // The hex's outline, less the raised bodies of lower neighbours that stand higher.
    void ClipHex(QPainter& dc, int x, int y);
    // The hex and the row above it, less the same bodies.
    void ClipHexArea(QPainter& dc, int x, int y);
    // Margins, then the hexes of a map-pixel rectangle.
    void DrawHexByHex(QPainter& dc, const QRect& rect);
    void DrawHotSpot(QPainter& dc);
    // The passes of the ground over a range of hexes.
    void DrawHexRange(QPainter& dc, int x0, int y0, int columns, int rows) const;
    // Black where no sprite reaches: above, below, left and right of the map.
    void FillMargins(QPainter& dc, const QRect& rect) const;
    // The one way the picture changes: redraws a map-pixel rectangle into the back buffer and shows it
    // at once.
    void RedrawRegion(const QRect& rect);
    void RedrawHex(int x, int y);
    // The hex with two pitches around it.
    void RedrawHexArea(int x, int y);
    // Moves the hot spot without drawing.
    void SetCurrentHexQuiet(int x, int y);
    QRect VisibleMapRect() const;

    const QImage* BackBuffer() const { return backBuffer.get(); }
    bool HotSpotShown() const { return hotSpotShown; }
    bool IsRedrawEnabled() const { return redrawEnabled; }
    void SetRedrawEnabled(bool on) { redrawEnabled = on; }

    // ---- Sprite sheets ----
    // The sheets in their loading order; the ground-condition sets come last.
    enum Sheet : int {
        Symbols3D,
        Features2D,
        Trails2D,
        Primary2D,
        Secondary2D,
        Rails2D,
        Damage2D,
        HexSides2D,
        Water3D,
        SmBridges3D,
        Rails3D,
        Damage3D,
        Drops3D,
        Features3D,
        Primary3D,
        Trails3D,
        LgBridges3D,
        Secondary3D,
        Streams3D,
        Rivers3D,
        Canals3D,
        Gullies3D,
        SandDunes3D,
        Walls3D,
        Terrain2D,
        Terrain3D,
        Trees3D,
        SheetCount
    };
    // The title's choice between the two arrangements of the 2D sheets; a view takes it when made.
    static inline bool AltSheetLayout = false;
    // The title's choice of drawing Broken ground as a cover instead of an overlay of the terrain tile.
    static inline bool BrokenCoverLayer = false;
    // The large symbol sheet of the view, which the panels and unit lists draw from; null while no view
    // holds one.
    static inline const XCBitmap* SharedSymbolSheet = nullptr;

    // One blit of a sprite whose size and source are given at 100 %: halved from the 50 % picture in
    // modes 0 and 3, doubled from the 200 % one in mode 2 (the 100 % cell stretched where the set has
    // none), centred on (cx, cy).
    void DrawSprite(QPainter& dc, const SheetSet& set, int cx, int cy, int w, int h, int sx, int sy) const;
    // The second 2D pass of a hex: woods, orchards, brush, built-up areas and their rubble; with roads
    // through the hex a picture that leaves their directions open.
    void DrawCover2D(QPainter& dc, int x, int y) const;
    // The first 2D pass of a hex: its terrain tile by variant and elevation, or water, and the overlay of
    // the terrains drawn over their tile.
    void DrawTerrain2D(QPainter& dc, int x, int y) const;
    // Deletes and reloads every sheet but the symbol sheets, then the ground condition's.
    void LoadBitmaps();
    // The terrain and trees sets of the view's ground condition.
    void LoadConditions();
    // Under "Map/" in the map region's folder, else "Map/" itself; null when there is none.
    std::unique_ptr<XCBitmap> LoadSheet(const std::string& fileName) const;
    // The piece of a set of directions in a piece sheet: its cell (column, row); -1 index for none.
    static QPoint PieceCell(int index);
    static int PieceIndex(int directionSet);
    static int SheetHash(int x, int y, int n);
    const SheetSet& SheetOf(Sheet sheet) const { return sheets[static_cast<size_t>(sheet)]; }
    // The map-wide 2D symbol sheets, loaded once when the window is made; shares the large one.
    void LoadSymbolSheets();
    bool HasMagnifiedSymbols() const { return symbolsMagnified != nullptr; }
    // The view mode's symbol sheet, 12 cells to a row.
    const XCBitmap* SymbolSheet() const;
    QPoint SymbolCellOrigin(int index) const;
    int SymbolCellSize() const;
    // How far 3D tiles and covers sit below the hex centre.
    int TileOffsetY() const;
    int ZoomScaled(int value) const;

    int CurrentX() const { return currentX; }
    int CurrentY() const { return currentY; }
    int GroundCondition() const { return groundCondition; }
    const media::SheetLayout& Layout() const { return *layout; }

protected:
    // The window keeps the buffer at least the screen and never shrinks it.
    void GrowBackBuffer();
    bool OnMap(int x, int y) const;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Takes from a clip the raised bodies of the hex's lower neighbours that stand higher; 3D only.
    QRegion LessHigherNeighbours(QRegion region, int x, int y) const;

    // A 2DFeatures cell centred on the hex.
    void DrawFeature2D(QPainter& dc, int x, int y, int column, int row) const;
    void LoadSet(Sheet sheet, const char* name, bool withDoubled);

    QPen hotSpotPen{QColor(255, 0, 0), 2};
    std::unique_ptr<QImage> backBuffer;
    // The head is the clip in force; each in the buffer's own pixels.
    std::vector<QRegion> clips;
    bool redrawEnabled = true;
    int currentX = 0;
    int currentY = 0;
    bool hotSpotShown = true;
    int groundCondition = 0;
    const media::SheetLayout* layout;
    std::array<SheetSet, SheetCount> sheets;
    std::unique_ptr<XCBitmap> symbolsLarge;
    std::unique_ptr<XCBitmap> symbolsSmall;
    std::unique_ptr<XCBitmap> symbolsMagnified;

    // ---- The hex a release or a right press names ----
public:
    int TargetX() const { return targetX; }
    int TargetY() const { return targetY; }

protected:
    int targetX = 0;
    int targetY = 0;

    // ---- Marks the unit and overlay layers place on a hex ----
public:
    void DrawImpassableMark(QPainter& dc, int x, int y) const;
    void DrawNightShade(QPainter& dc, int x, int y) const;
    // A pontoon across the hexside Up, Up Right or Down Right of a water hex.
    void DrawPontoon(QPainter& dc, int x, int y, int direction) const;
    // Centres the view on the hex under a map pixel and makes that hex current.
    void JumpToPixel(int px, int py);
    // Small rectangles of a hex for the overview picture, from the centres of its half-size sprites.
    void OverviewCoverCell(QPainter& dc, int x, int y, const QRect& dest) const;
    void OverviewTerrainCell(QPainter& dc, int x, int y, const QRect& dest) const;
    void OverviewWaterCell(QPainter& dc, int x, int y, const QRect& dest) const;

protected:
    // The shade row's cell of a column, 2D or 3D, where the shades lie.
    void DrawShadeCell(QPainter& dc, int x, int y, int column) const;
};
