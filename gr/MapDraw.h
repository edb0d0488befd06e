#pragma once
// The ground of the map: back buffer, sprite sheets, terrain and feature drawing, grid, contours, labels,
// per-hex texts, the hex message and the hot spot. The engine-state questions let it pick damaged, wired
// and rubbled pictures without knowing the units layer: they answer "nothing" here and the units layer
// above answers from the engine.
#include "Direction.h"
#include "Geometry.h"
#include "MediaLayout.h"
#include "xmfc/XCBitmap.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <memory>
#include <string>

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
    // A 2DFeatures cell centred on the hex.
    void DrawFeature2D(QPainter& dc, int x, int y, int column, int row) const;
    void LoadSet(Sheet sheet, const char* name, bool withDoubled);

    int currentX = 0;
    int currentY = 0;
    int groundCondition = 0;
    const media::SheetLayout* layout;
    std::array<SheetSet, SheetCount> sheets;
    std::unique_ptr<XCBitmap> symbolsLarge;
    std::unique_ptr<XCBitmap> symbolsSmall;
    std::unique_ptr<XCBitmap> symbolsMagnified;
};
