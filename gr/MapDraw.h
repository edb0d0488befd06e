#pragma once
// The ground of the map: back buffer, sprite sheets, terrain and feature drawing, grid, contours, labels,
// per-hex texts, the hex message and the hot spot. The engine-state questions let it pick damaged, wired
// and rubbled pictures without knowing the units layer: they answer "nothing" here and the units layer
// above answers from the engine.
#include "CharString.h"
#include "Direction.h"
#include "Geometry.h"
#include "MediaLayout.h"
#include "RectGroups.h"
#include "xmfc/XCBitmap.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTextLayout>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MapLabel;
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
    // The one way the picture changes: redraws a map-pixel rectangle into the back buffer, at once unless
    // redraws are held; the window shows it at the event loop's next paint.
    void RedrawRegion(const QRect& rect);
    // A change of many redraws (a step of the computer's turn) draws each pixel once: while held (holds
    // nest), a redraw only notes its rectangle and asks for the paint. The noted area is drawn before
    // anything reads or shows the buffer, and at the last release.
    void HoldRedraws();
    void ReleaseRedraws();
    // Draws the area noted while held; the holds stay.
    void FlushRedraws();
    void RedrawHex(int x, int y);
    // The hex with two pitches around it.
    void RedrawHexArea(int x, int y);
    // The map-pixel rectangles RedrawHex and RedrawHexArea draw.
    QRect HexRect(int x, int y) const;
    QRect HexAreaRect(int x, int y) const;
    // Moves the hot spot without drawing.
    void SetCurrentHexQuiet(int x, int y);
    QRect VisibleMapRect() const;

    // With what held redraws noted drawn.
    const QImage* BackBuffer();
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

    // ---- Lines and texts over the ground ----
    // Where a text stands against its point on the baseline.
    enum TextAlign { AlignLeft, AlignCentre, AlignRight };
    // The sides where the map's area letter changes.
    void DrawAreaLines(QPainter& dc, const QRect& rect) const;
    // The compass rose at the label anchor with the six direction names around it; view mode 1 only.
    void DrawCompass(QPainter& dc);
    // The sides where the elevation changes (in 3D: falls).
    void DrawContours(QPainter& dc, const QRect& rect) const;
    void DrawCoordinates(QPainter& dc, const QRect& rect);
    void DrawElevations(QPainter& dc, const QRect& rect);
    void DrawHexFrame(QPainter& dc, int x, int y, bool light) const;
    void DrawHexMessage(QPainter& dc);
    // The texts at the hex centres that reach into a map-pixel rectangle, each of at most so many
    // characters.
    void DrawHexNumbers(QPainter& dc, const QRect& rect, qsizetype characters,
                        const std::function<QString(int x, int y)>& text);
    // The compass and the labels that reach into a map-pixel rectangle.
    void DrawLabelsOver(QPainter& dc, const QRect& rect);
    // The map's hex links and their marked hexes, over the whole map whatever was redrawn.
    void DrawLinkGraph(QPainter& dc) const;
    // The grid.
    void DrawOutlines(QPainter& dc, const QRect& rect) const;
    // A hex's upper sides, and its bottom side in the map's lowest row, with the painter's pen.
    void DrawHexOutline(QPainter& dc, int x, int y) const;
    void DrawWireMarks(QPainter& dc, const QRect& rect);
    // The free text shown at a hex; empty text or -1 shows nothing.
    void SetMessage(const CharString& text, int x, int y);
    // The view mode's overlay text: small or normal face, transparent, white, centred on the baseline.
    void SetOverlayFont(QPainter& dc, bool small);
    // Draws text on the baseline at (x, y), placed by the alignment last chosen.
    void TextOut(QPainter& dc, int x, int y, const QString& text) const;
    void SetTextAlign(TextAlign align) { textAlign = align; }

    // ---- Settings and start-up ----
    // The scroll position that puts the hex in the middle of the window.
    QPoint CentreOrigin(int x, int y) const;
    // Whole hexes the window shows: columns and rows, within the map.
    QSize ClientHexCounts() const;
    // Centres the view on the hex under a map pixel and makes it current.
    void JumpToPixel(int px, int py);
    void ResetScrollRanges();
    // Draws the whole map as the view shows it, without the hot spot, and writes it in the format its
    // extension names; false when the picture cannot be made or written, the old file then intact.
    bool SaveMapImage(const std::string& path);
    void SetAltLabelStyle(bool on);
    void SetAreas(bool on);
    void SetBlink(bool on);
    void SetCombatModifiers(bool on);
    void SetContours(bool on, bool redraw);
    void SetElevations(bool on);
    void SetGroundCondition(int condition, bool redraw);
    void SetHexOutlines(bool on);
    // 0 no labels, 1 all, 2 sizes 2 and 3 only; above 0 the compass moves to the window's corner.
    void SetLabelMode(int mode, bool redraw);
    void SetLinkGraph(bool on);
    void SetNightShading(bool on);
    void SetSlopes(bool on, bool redraw);
    // Changes the view mode with the hex in the middle of the window.
    void SetViewModeAt(int mode, int x, int y);
    // Changes the view mode keeping the hex under the mouse cursor under it.
    void SetViewModeKeepCursor(int mode);
    void SetWireMarks(bool on) { wireMarks = on; }
    void ToggleCoordinates();

    bool ShowsAltLabelStyle() const { return altLabelStyle; }
    bool ShowsAreas() const { return areas; }
    bool ShowsBlink() const { return blink; }
    bool ShowsCombatModifiers() const { return combatModifiers; }
    bool ShowsContours() const { return contours; }
    bool ShowsCoordinates() const { return coordinates; }
    bool ShowsElevations() const { return elevations; }
    bool ShowsHexOutlines() const { return hexOutlines; }
    bool ShowsLinkGraph() const { return linkGraph; }
    bool ShowsNightShading() const { return nightShading; }
    bool ShowsSlopes() const { return slopes; }
    bool ShowsWireMarks() const { return wireMarks; }
    int LabelMode() const { return labelMode; }
    QPoint LabelAnchor() const { return QPoint(labelAnchorX, labelAnchorY); }
    const CharString& Message() const { return message; }
    QPoint MessageHex() const { return QPoint(messageX, messageY); }
    int LoadedRegion() const { return loadedRegion; }
    int TargetX() const { return targetX; }
    int TargetY() const { return targetY; }

    int CurrentX() const { return currentX; }
    int CurrentY() const { return currentY; }
    int GroundCondition() const { return groundCondition; }
    const media::SheetLayout& Layout() const { return *layout; }

    // ---- The ground's later passes, its 3D form and the sprites the layers above draw with ----
    // The 2D passes after the cover, one hex each, in their order.
    void DrawSlopes2D(QPainter& dc, int x, int y) const;
    void DrawWaterSides2D(QPainter& dc, int x, int y) const;
    // Trails, roads, rails, anti-tank ditches, full-hex bridges and the bridge-damage marks.
    void DrawRoads2D(QPainter& dc, int x, int y) const;
    // Embankments, escarpments, cliffs and dikes.
    void DrawSideLines2D(QPainter& dc, int x, int y) const;
    // Fords, bridges and ferries on the hex's own sides.
    void DrawCrossings2D(QPainter& dc, int x, int y) const;
    // One whole 3D hex: ground, trench, features and cover.
    void DrawHex3D(QPainter& dc, int x, int y) const;
    // A 3D tile, then its walls and drops.
    void DrawTile3D(QPainter& dc, int x, int y, int terrain) const;
    void DrawCover3D(QPainter& dc, int x, int y, int terrain) const;
    // Road and rail pieces, water courses, ditches, fords and bridges of a 3D hex.
    void DrawFeatures3D(QPainter& dc, int x, int y) const;
    // The faces of an escarpment (base 0) or cliff (base 100) where a lower neighbour's side faces the hex.
    void DrawDrop3D(QPainter& dc, int x, int y, int feature, int base) const;
    // The walls of a feature from a 3DWalls row; a wall the map keeps on both hexes is drawn once.
    void DrawWalls3D(QPainter& dc, int x, int y, int feature, int row) const;
    // One water course (a feature and its partner) of a 3D hex from its sheet's small pieces.
    void DrawWaterCourse3D(QPainter& dc, int x, int y, Sheet sheet, int feature, int partner) const;
    // The piece slots that course draws in the hex, in drawing order; their count (at most 8).
    int WaterCourseSlots(int x, int y, int feature, int partner, int* chosen) const;
    // A 3DFeatures base cell under a 3D counter, the pair's column alternating between hexes.
    void DrawBaseCell3D(QPainter& dc, int x, int y, media::BaseCell cell) const;
    // The pillbox base: built-up hexes have their own.
    media::BaseCell PillboxBaseCell(int x, int y) const;
    void DrawImpassableMark(QPainter& dc, int x, int y) const;
    void DrawNightShade(QPainter& dc, int x, int y) const;
    // The night shades of count hexes down a column from (x, y), as DrawNightShade draws them one by one.
    void DrawNightShades(QPainter& dc, int x, int y, int count) const;
    // The grid of those hexes again, over their shades, when the grid is shown.
    void DrawNightOutlines(QPainter& dc, int x, int y, int count) const;
    // A pontoon across a Water hex on the axis of Up, Up Right or Down Right.
    void DrawPontoon(QPainter& dc, int x, int y, int direction) const;
    // The overview picture's cells of a hex: pieces of its half-size sprites copied into a small
    // rectangle.
    void OverviewCoverCell(QPainter& dc, int x, int y, const QRect& dest) const;
    void OverviewTerrainCell(QPainter& dc, int x, int y, const QRect& dest) const;
    void OverviewWaterCell(QPainter& dc, int x, int y, const QRect& dest) const;

protected:
    // Room on every side of the back buffer within its store: a scroll moves the buffer over the
    // store, and pixels move only when the buffer would leave it.
    static constexpr int BackMargin = 512;

    // The window keeps the buffer at least the screen and never shrinks it.
    void GrowBackBuffer();
    void PlaceBackBuffer(QPoint origin);
    // What stays in view moves by (dx, dy): the buffer slides over its store, or, out of room, the
    // pixels move so that it sits in the middle of the store again.
    void ShiftBackBuffer(int dx, int dy);
    // Before drawing: a copy of the buffer taken outside (a QImage copy shares pixels until written)
    // keeps the store it shows, and the view goes on in a store of its own.
    void UnshareBackBuffer();
    // Draws a map-pixel rectangle into the back buffer.
    void DrawRegion(const QRect& rect);
    bool OnMap(int x, int y) const;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Takes from a clip the raised bodies of the hex's lower neighbours that stand higher; 3D only.
    QRegion LessHigherNeighbours(QRegion region, int x, int y) const;

    // Copies a sprite's cell, whose pixels are either opaque or clear, straight into the back buffer when
    // the painter is the redraw's, clipped to one rectangle and only translated: the opaque pixels are
    // what blending would leave. False when it cannot, and the painter must draw the cell.
    bool CopySprite(QPainter& dc, int left, int top, const QImage& sprite, const QRect& from) const;
    // A 2DFeatures cell centred on the hex.
    void DrawFeature2D(QPainter& dc, int x, int y, int column, int row) const;
    void LoadSet(Sheet sheet, const char* name, bool withDoubled);

    QPen hotSpotPen{QColor(255, 0, 0), 2};
    // A picture over part of backStore's pixels, at backOrigin; each picture made over a store keeps
    // that store alive, so a copy of the buffer outlives a new store.
    std::unique_ptr<QImage> backBuffer;
    std::shared_ptr<QImage> backStore;
    QPoint backOrigin;
    // The head is the clip in force; each in the buffer's own pixels.
    std::vector<QRegion> clips;
    // The painter of the redraw under way and the back buffer's pixels; the clip in force when it is
    // one rectangle (else empty: nothing is copied straight).
    struct DirectTarget {
        const QPainter* dc = nullptr;
        uchar* bits = nullptr;
        qsizetype bytesPerLine = 0;
        QRect clip;
    };
    DirectTarget direct;
    bool redrawEnabled = true;
    // Nested holds of the redraws and the map-pixel rectangles they noted.
    int redrawHolds = 0;
    RectGroups heldRedraws;
    int currentX = 0;
    int currentY = 0;
    bool hotSpotShown = true;
    int groundCondition = 0;
    const media::SheetLayout* layout;
    std::array<SheetSet, SheetCount> sheets;
    std::unique_ptr<XCBitmap> symbolsLarge;
    std::unique_ptr<XCBitmap> symbolsSmall;
    std::unique_ptr<XCBitmap> symbolsMagnified;

    // ---- Pens, fonts and the switches of the lines and texts ----
    // The grid lines of a 2D hex with all its lower neighbours, or of a run of such hexes down a
    // column, made once per mode; the origin is the pixel under the first hex's centre.
    static constexpr int GridRun = 8;
    const QImage& GridStamp(QPoint& origin, bool run) const;

    // Where a shown label's texts go and the most they and the box cover, in map pixels.
    struct LabelPlace {
        size_t size = 0; // the face
        int px = 0;      // the label's point
        int py = 0;      // the texts' baseline
        int textX = 0;   // the text's left end
        QString text;
        QRect box;
        QRect reach;
    };
    // A label face's line height (-1 until measured), its texts' widths, and its texts shaped for the
    // font and resolution they were last drawn with, each line's baseline at 0.
    struct LabelFace {
        int height = -1;
        QHash<QString, int> widths;
        QHash<QString, std::shared_ptr<const QTextLayout>> layouts;
        QFont layoutFont;
        int layoutDpi = 0;
    };
    void DrawLabelsWhere(QPainter& dc, const std::function<bool(const LabelPlace&)>& wanted);
    const QTextLayout& LabelLayout(const QPainter& dc, size_t size, const QString& text) const;
    QSize LabelMetrics(size_t size, const QString& text) const;
    bool PlaceLabel(const MapLabel& label, LabelPlace& place) const;

    QPen gridPen;
    mutable std::array<QImage, 6> gridStamps; // by mode: one hex, a run

    // What one sprite per hex leaves on a run of hexes down a column, composed once: blending sprites
    // whose pixels are either opaque or clear is associative, so the run's picture drawn at once gives
    // the pixels of its sprites drawn one by one. The origin is the pixel under the first hex's centre;
    // a null picture covers nothing.
    struct RunStamp {
        QImage picture;
        QPoint origin;
        bool made = false;
    };
    static constexpr int ShadeRun = 8;
    // The column of the shade row that the turn's light takes.
    int NightShadeColumn() const;
    const RunStamp& NightShadeStamp(int x, int y) const;
    mutable std::array<RunStamp, 3 * 3 * 2 * 2> shadeStamps; // by 2D mode, light, column and row parity
    QPen outlinePen3D{QColor(0, 0, 0), 1};
    // Light enough to stand out from the night shade's dark cells as from the ground between them.
    QPen nightGridPen{QColor(176, 176, 176), 1};
    std::array<QPen, 4> framePens; // gold 2, light 2, gold 1, light 1 pixels
    QPen contourPen{QColor(115, 74, 0), 2};
    QPen areaPen{QColor(255, 255, 0), 2};
    QPen linkPen{QColor(0, 255, 255), 4};
    std::array<QPen, 2> sidePens{QPen(QColor(0, 0, 255), 4), QPen(QColor(255, 0, 0), 4)};
    QFont messageFont;
    std::array<QFont, 4> labelFonts;
    mutable std::array<LabelFace, 4> labelFaces;
    std::array<QFont, 3> smallFonts; // 8, 11 and 14
    TextAlign textAlign = AlignLeft;
    int labelMode = 0;
    bool wireMarks = false;
    bool hexOutlines = true;
    bool contours = false;
    // The slopes pass; only the default sheet layout has their pictures.
    bool slopes = true;
    bool areas = false;
    bool blink = true;
    bool elevations = false;
    bool coordinates = false;
    bool combatModifiers = false;
    bool altLabelStyle = true;
    bool linkGraph = false;
    bool nightShading = true;
    int labelAnchorX = 1;
    int labelAnchorY = 1;
    CharString message;
    int messageX = -1;
    int messageY = -1;
    int loadedRegion = 0;
    int targetX = 0;
    int targetY = 0;
};
