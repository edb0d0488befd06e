/*
 * Draws the forces layer of the map: stacked counters, hex markers, objectives, supply sources,
 * SAM sites, pontoons and plotted fire, with optional supply and combat numbers on top. DrawLayers
 * lets the map below paint first, then RegionDraw visits each hex in the range and passes those
 * with something to show to DrawHexContents. Cells come from the shared symbol sheet or from
 * per-nation sheets loaded in OnCreate, and nearly all of them end in BlitCell. The view mode
 * picks sheets, offsets and font sizes throughout. Fog of war and spotting are asked of the engine
 * at draw time, so the setters only store a setting and, where needed, request a redraw.
 */
#include "ForcesDraw.h"

#include "ArrowDraw.h"
#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "Logging.h"
#include "SymbolTables.h"
#include "UnitItem.h"
#include "xmfc/DibFile.h"

#include <QPainter>
#include <cstdint>
#include <vector>

namespace {

// The engine sizes its grids when a battle is loaded; until then a hex may lie outside them.
template <class Grid> bool Holds(const Grid& grid, int x, int y) {
    // Both lower and upper bounds are tested, so the -1 used for "no hex" is rejected as well. A
    // grid not yet sized is expected to fail here for every hex.
    return x >= 0 && y >= 0 && x < grid.Width() && y < grid.Height();
}

// Outside the grid the result is an empty set, so callers can test for a direction without
// checking the hex first.
template <class Grid> DirectionSet SetAt(const Grid& grid, int x, int y) {
    return Holds(grid, x, y) ? grid(x, y) : DirectionSet(0);
}

// The position in this array is the kind index under which LoadNationSheets stores a sheet and
// NationSheetOf finds it, so the order must match the Sheet constants.
constexpr std::array<const char*, ForcesDraw::NationSheetKinds> NationSheetFiles = {
    "2DSymbolsSm.bmp", "2DSymbolsLg.bmp", "3DSymbols100.bmp", "3DSymbols50.bmp", "2DSymbolsMag.bmp"};

// Hex states that show a marker only to a viewer who knows the hex's units.
constexpr int KnownMarkerFlags = 0x32200ff;
constexpr uint32_t UnitFlagMark = 0x10000;

// The order of the hex states a marker shows, with their cells.
struct MarkerState {
    int flag;
    int cell;
};
// Order is priority: DrawHexMarker stops at the first state that is set. A hex with both mines and
// a trench shows the mines, because their entries come earlier.
constexpr std::array<MarkerState, 12> KnownStates = {{{HexPersistentChemical, media::CellChemical},
                                                      {HexNonPersistentChemical, media::CellNPChemical},
                                                      {HexRadiation, media::CellRadiation},
                                                      {HexObstacles, media::CellObstacles},
                                                      {HexMines1, media::CellMinesLight},
                                                      {HexMines2, media::CellMinesMedium},
                                                      {HexMines3, media::CellMinesHeavy},
                                                      {HexImproved, media::CellImproved},
                                                      {HexTrench, media::CellTrench},
                                                      {HexBunker, media::CellBunker},
                                                      {HexPillbox, media::CellPillbox},
                                                      {HexFort, media::CellFort}}};

} // namespace

// Climbs the parent chain, starting above the unit itself, to the nearest item that is a command.
// A unit with no such ancestor stands for itself, so the result is not null for a valid unit.
const Item* ForcesDraw::CommandedItem(const UnitItem* unit) {
    for (const Item* item = unit->parent; item; item = item->parent) {
        if (item->IsCommand())
            return item;
    }
    return unit;
}

// Sizes are in pixels rather than points, so the objective labels keep their fit to the cells
// whatever the screen resolution.
ForcesDraw::ForcesDraw(Control* engine_, QWidget* parent)
    : MapCopy(engine_, parent), smallLabelFont("Small Font"), largeLabelFont("Arial") {
    TRACE_OP(1, "ForcesDraw::ForcesDraw");
    smallLabelFont.setPixelSize(10);
    largeLabelFont.setPixelSize(20);
}

// Releases the two lists that SetCommandedHighlight fills.
ForcesDraw::~ForcesDraw() {
    ListFreeAll(commandedA);
    ListFreeAll(commandedB);
}

void ForcesDraw::BlitCell(QPainter& dc, const XCBitmap* sheet, const QRect& dest,
                          const QPoint& origin) const {
    TRACE_OP(4, "ForcesDraw::BlitCell");
    // A nation without a sheet arrives here as null, and its cell is simply left out.
    if (!sheet)
        return;
    // Without magnified symbols, view 2 stretches the cell to twice its size about the same
    // centre. A 40 pixel wide cell at left 100 is drawn from 80 with a width of 80.
    if (viewMode == 2 && !HasMagnifiedSymbols()) {
        const QRect doubled(dest.left() - dest.width() / 2, dest.top() - dest.height() / 2, 2 * dest.width(),
                            2 * dest.height());
        sheet->StretchTransparent(dc, doubled, QRect(origin, dest.size()));
        return;
    }
    // CopySprite gets the first try; only when it returns false does the sheet draw the cell
    // itself with transparency.
    if (!CopySprite(dc, dest.left(), dest.top(), sheet->Image(), QRect(origin, dest.size())))
        sheet->BlitTransparent(dc, dest, origin);
}

bool ForcesDraw::BridgeDamaged(int x, int y, DirectionSet direction) const {
    return SetAt(engine->bridgeDamage, x, y).Contains(direction);
}

// The square cell is centred on the hex. Callers shift or reuse this rectangle, and BlitCell does
// any doubling afterwards.
QRect ForcesDraw::CellRect(int x, int y) const {
    const int edge = MapCopy::SymbolCellSize();
    return QRect(HexCentreX(x, y) - edge / 2, HexCentreY(x, y) - edge / 2, edge, edge);
}

// Returns the first side, 0 before 1, that is not under fog and has a counter in the hex's
// hexLists entry, or -1 if there is none. DrawHexMarker adds the result to a cell number, so -1
// must be ruled out first.
int ForcesDraw::DeceptionSide(int x, int y) const {
    TRACE_OP(4, "ForcesDraw::DeceptionSide");
    if (!Holds(engine->hexLists, x, y))
        return -1;
    for (int side : {0, 1}) {
        if (engine->IsAIFogOfWar(side))
            continue;
        for (const ListNode<Counter>* node = engine->hexLists(x, y).head; node; node = node->next) {
            if (node->value.Side() == side)
                return side;
        }
    }
    return -1;
}

void ForcesDraw::DrawArrow(QPainter& dc, const QPen& pen, const Item* organisation, int x1, int y1, int x2,
                           int y2) {
    TRACE_OP(4, "ForcesDraw::DrawArrow");
    // A coordinate of -1 means there is no hex to start from or point at, so no arrow is drawn.
    if (!organisation || x1 == -1 || y1 == -1 || x2 == -1 || y2 == -1)
        return;
    // Echelon values below EchelonD get the widest arrow. With a row pitch of 20 the widths are
    // 60, 40 and 20, and the 3D views double them to 120, 80 and 40.
    int w = organisation->echelon < EchelonD    ? 3 * RowPitch()
            : organisation->echelon == EchelonD ? 2 * RowPitch()
                                                : RowPitch();
    if (Is3D())
        w *= 2;
    ArrowDraw arrow(dc, pen, Is3D());
    arrow.Draw(HexCentreX(x1, y1), HexCentreY(x1, y1), HexCentreX(x2, y2), HexCentreY(x2, y2), w);
}

// Here x is the middle of the text and y its baseline. The pen stays changed afterwards, which is
// why the callers wrap their loops in save and restore.
void ForcesDraw::DrawCentredText(QPainter& dc, int x, int y, const QString& text, const QColor& colour) {
    dc.setPen(colour);
    dc.drawText(x - dc.fontMetrics().horizontalAdvance(text) / 2, y, text);
}

void ForcesDraw::DrawCombatModifiers(QPainter& dc, int x0, int y0, int columns, int rows) {
    TRACE_OP(2, "ForcesDraw::DrawCombatModifiers");
    dc.save();
    QFont font("Arial");
    font.setPixelSize(viewMode == 0 ? 8 : viewMode == 1 || viewMode == 3 ? 11 : 14);
    dc.setFont(font);
    dc.setBackgroundMode(Qt::TransparentMode);
    for (int x = x0; x < x0 + columns; ++x) {
        for (int y = y0; y < y0 + rows; ++y) {
            const int terrain = engine->HexTerrain(x, y);
            // The terrain code indexes the modifier table, so a hex without a valid code must be
            // skipped before the lookup.
            if (terrain < 0 || terrain >= Pdata::Terrains)
                continue;
            const QString text = QString::asprintf("%d%%", engine->pdata.terrainCombatModifiers[terrain]);
            const int cx = HexCentreX(x, y);
            const int cy = HexCentreY(x, y);
            // The black copy, one pixel right and down, goes first so that the white text lies
            // over it and stays readable on light terrain.
            DrawCentredText(dc, cx + 1, cy + 4, text, Qt::black);
            DrawCentredText(dc, cx, cy + 3, text, Qt::white);
        }
    }
    dc.restore();
}

void ForcesDraw::DrawFireVacatedMark(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ForcesDraw::DrawFireVacatedMark");
    if (viewMode != 0 && (Flags(x, y) & HexEmptiedByFire) && engine->HexUnitsKnown(x, y))
        DrawMapCell(dc, media::CellFireVacated, x, y);
}

// Units off leaves the markers and a plain mark where units are known.
void ForcesDraw::DrawHexContents(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ForcesDraw::DrawHexContents");
    if (unitsShown) {
        DrawHexForces(dc, x, y);
        DrawFireVacatedMark(dc, x, y);
        DrawObjective(dc, x, y);
        return;
    }
    // With units off, stacks, objectives, SAM sites and supply sources are all left out; only the
    // marker and the presence cell remain.
    if (HasHexMarker(x, y))
        DrawHexMarker(dc, x, y);
    if (engine->HexEnemyKnown(x, y))
        DrawMapCell(dc, media::CellUnitsPresent, x, y);
}

// Chooses one of several pictures for the hex, and the order of the tests decides which wins.
// Pontoons go underneath and laid bridges on top in every case.
void ForcesDraw::DrawHexForces(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ForcesDraw::DrawHexForces");
    DrawPontoons(dc, x, y);
    const bool marker = HasHexMarker(x, y);
    // With markers on top, a hex that has a marker, supply source or SAM site shows those instead
    // of its stack. The tests below are then not reached.
    if (markersOnTop && (marker || SupplySourceShown(x, y) || HasSAMSite(x, y))) {
        if (marker)
            DrawHexMarker(dc, x, y);
        DrawSAMSite(dc, x, y);
        DrawSupplySource(dc, x, y);
    } else if (engine->ForcesInHex(x, y)) {
        // The marker goes first so that the counters cover it; the SAM site and supply source are
        // not drawn in this case.
        if (marker)
            DrawHexMarker(dc, x, y);
        DrawStack(dc, x, y, false);
    } else if (engine->HexSpottedTwo(x, y)) {
        // At this spotting level only a nation box with a fixed symbol is drawn, so neither the
        // unit type nor the stack size is given away.
        DrawUnidentified(dc, x, y);
    } else if (engine->HexSpottedThree(x, y)) {
        // Here only the headquarters among the counters are shown, and DrawStack draws nothing if
        // there are none.
        DrawStack(dc, x, y, true);
    } else {
        // No forces to show, so the hex's own features can all appear together.
        if (marker)
            DrawHexMarker(dc, x, y);
        DrawSAMSite(dc, x, y);
        DrawSupplySource(dc, x, y);
    }
    DrawLaidBridges(dc, x, y);
}

void ForcesDraw::DrawHexMarker(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ForcesDraw::DrawHexMarker");
    const int deception = DeceptionSide(x, y);
    // A deception marker replaces every other marker of the hex, so the flags are not looked at.
    if (deception != -1) {
        DrawMapCell(dc, media::CellDeception + deception, x, y);
        return;
    }
    const int flags = Flags(x, y);
    int cell = -1;
    // Congestion comes before all other states and needs no knowledge of the hex's units, unlike
    // the states in the table.
    if (flags & HexCongestion) {
        cell = media::CellCongestion;
    } else if (engine->HexUnitsKnown(x, y)) {
        for (const MarkerState& state : KnownStates) {
            if (flags & state.flag) {
                cell = state.cell;
                break;
            }
        }
    }
    if (cell == -1)
        return;
    DrawMapCell(dc, cell, x, y);
    // The breach cell is an addition to a marker already drawn: a hex without a marker has
    // returned above. It is kept to the 2D views and to hexes without contamination.
    if ((flags & HexBreach) && !Is3D() && !(flags & HexAnyContamination))
        DrawMapCell(dc, media::CellTravelMode, x, y);
}

void ForcesDraw::DrawLaidBridges(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ForcesDraw::DrawLaidBridges");
    if ((viewMode != 1 && viewMode != 2) || !engine->ForcesInHex(x, y))
        return;
    for (int index = 0; index < 6; ++index) {
        // The six cells for laid bridges follow one another in the sheet in direction order, so
        // the direction index is also the cell offset.
        if (engine->BridgeLaidFrom(x, y, DirectionSet::FromIndex(index), -1))
            DrawMapCell(dc, media::CellLaidBridge + index, x, y);
    }
}

void ForcesDraw::DrawLayers(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "ForcesDraw::DrawLayers");
    // The lower layers must be painted first, since the forces and numbers are drawn over them.
    MapDraw::DrawLayers(dc, rect);
    const auto [x0, y0, columns, rows] = HexRangeOfRect(rect);
    RegionDraw(dc, x0, y0, columns, rows);
    if (localSupplyValues)
        DrawLocalSupplyValues(dc, x0, y0, columns, rows);
    if (combatModifiers)
        DrawCombatModifiers(dc, x0, y0, columns, rows);
}

void ForcesDraw::DrawLocalSupplyValues(QPainter& dc, int x0, int y0, int columns, int rows) {
    TRACE_OP(2, "ForcesDraw::DrawLocalSupplyValues");
    // In phase 1 the fog test applies to the side opposite engine->side, otherwise to
    // engine->side. If that side is under fog, no values are drawn at all.
    const int side = engine->phase == 1 ? OtherSide(engine->side) : engine->side;
    if (engine->IsAIFogOfWar(side))
        return;
    dc.save();
    QFont font("Arial");
    font.setPixelSize(viewMode == 0 ? 16 : viewMode == 1 || viewMode == 3 ? 20 : 24);
    font.setBold(viewMode != 0);
    dc.setFont(font);
    dc.setBackgroundMode(Qt::TransparentMode);
    for (int x = x0; x < x0 + columns; ++x) {
        for (int y = y0; y < y0 + rows; ++y) {
            const int level = engine->IsolationLevel(x, y);
            // Level 0 leaves the hex blank, so only isolated hexes carry a number.
            if (level == 0)
                continue;
            const QString text = QString::asprintf("%d", level);
            const int px = HexCentreX(x, y);
            const int py = HexCentreY(x, y) + HalfRowPitch() / 2;
            // Three black copies around the position form an outline, and the white copy must come
            // last to lie on top of them.
            DrawCentredText(dc, px + 1, py + 1, text, Qt::black);
            DrawCentredText(dc, px - 1, py + 1, text, Qt::black);
            DrawCentredText(dc, px, py - 1, text, Qt::black);
            DrawCentredText(dc, px, py, text, Qt::white);
        }
    }
    dc.restore();
}

void ForcesDraw::DrawMapCell(QPainter& dc, int cell, int x, int y) {
    TRACE_OP(4, "ForcesDraw::DrawMapCell");
    // On the small sheet the cells from CellChemical upward sit SmallMarkOffset places earlier, so
    // callers can pass the ordinary cell number in every view. Code that calls BlitCell directly
    // must make this shift itself.
    const int shown = viewMode == 0 && cell >= media::CellChemical ? cell - media::SmallMarkOffset : cell;
    BlitCell(dc, SymbolSheet(), CellRect(x, y), MapCopy::SymbolCellOrigin(shown));
}

void ForcesDraw::DrawNationCell(QPainter& dc, int nation, int cell, const QRect& rect) {
    TRACE_OP(4, "ForcesDraw::DrawNationCell");
    BlitCell(dc, NationSheet(nation), rect, MapCopy::SymbolCellOrigin(cell));
}

void ForcesDraw::DrawObjective(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ForcesDraw::DrawObjective");
    if (!ObjectiveShown(x, y))
        return;
    const QRect rect = CellRect(x, y);
    DrawNationCell(dc, engine->objectives(x, y).nation, media::NationObjective, rect);
    // The smallest view shows the nation's objective cell without its points.
    if (viewMode == 0)
        return;
    dc.save();
    dc.setFont(viewMode == 2 ? largeLabelFont : smallLabelFont);
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, ObjectiveLabel(x, y));
    dc.restore();
}

void ForcesDraw::DrawPlottedFire(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ForcesDraw::DrawPlottedFire");
    if (artilleryMode && PlottedFireShown(x, y))
        DrawMapCell(dc, viewMode == 0 ? 101 : media::CellPlottedFire, x, y);
}

void ForcesDraw::DrawPontoons(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ForcesDraw::DrawPontoons");
    // Three directions are enough: the other three are their opposites, so each hexside is handled
    // once, from one of the two hexes that share it.
    for (int direction : {DirectionSet::Up, DirectionSet::UpRight, DirectionSet::DownRight}) {
        int nx = 0;
        int ny = 0;
        if (Neighbour(direction, x, y, nx, ny) && engine->PontoonCrossing(nx, ny, x, y))
            DrawPontoon(dc, x, y, direction);
    }
}

void ForcesDraw::DrawSAMSite(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ForcesDraw::DrawSAMSite");
    if (HasSAMSite(x, y))
        DrawMapCell(dc, media::CellSAMSite + engine->samSites(x, y).side, x, y);
}

// Draws the counters from the bottom up, each a little higher and further right than the one
// before, then the symbol on the top one. The head of the list is the top counter.
void ForcesDraw::DrawStack(QPainter& dc, int x, int y, bool headquartersOnly) {
    TRACE_OP(4, "ForcesDraw::DrawStack");
    const List<Counter>& stack = engine->stacks(x, y);
    int n = ListCount(stack);
    int k = n - 1;
    if (headquartersOnly) {
        int headquarters = 0;
        for (const ListNode<Counter>* node = stack.head; node; node = node->next)
            headquarters += node->value.unit && node->value.unit->IsHQ();
        // From here k is the number of shifts between the counters drawn, one less than their
        // count. It sets how far the stack starts from the centre.
        k = headquarters - 1;
        // Spotted headquarters only, but none there: nothing to show.
        if (k < 0)
            return;
    } else if (n > 4) {
        // At most four counters are drawn, and since the list is read from its head these are the
        // top four.
        n = 4;
        k = 3;
    }
    if (n == 0)
        return;
    const int step = viewMode == 0 ? 1 : viewMode == 2 ? 4 : 2;
    // The start offset is half of the total shift, which keeps the stack centred. With four
    // counters in view 1, k is 3 and the step 2: the first box lies at -3, +3 and the last at +3,
    // -3. View 2 doubles this to 6. View 0 rounds down, so its stack runs from -1 to +2.
    const int offset = viewMode == 0 ? k / 2 : viewMode == 2 ? 2 * k : k;
    QRect rect = CellRect(x, y).translated(-offset, offset);
    std::vector<const Counter*> drawn;
    for (const ListNode<Counter>* node = stack.head; node && static_cast<int>(drawn.size()) < n;
         node = node->next) {
        if (!headquartersOnly || (node->value.unit && node->value.unit->IsHQ()))
            drawn.push_back(&node->value);
    }
    // Reverse order puts the head of the list on top. The rectangle is not moved after the last
    // box, so it still matches the top counter when the symbol is drawn.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        const Counter& counter = **it;
        DrawNationCell(dc, counter.unit ? counter.unit->nation : -1, HighlightCell(counter, x, y), rect);
        if (std::next(it) != drawn.rend())
            rect.translate(step, -step);
    }
    // The list of drawn counters cannot be empty here: an empty stack and a stack without
    // headquarters have both returned above.
    DrawTopCounter(dc, *drawn.front(), x, y, rect, SymbolSheet());
}

void ForcesDraw::DrawSupplySource(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ForcesDraw::DrawSupplySource");
    if (SupplySourceShown(x, y))
        DrawMapCell(dc, media::CellSupplySource + engine->supplySources(x, y).side, x, y);
}

void ForcesDraw::DrawTopCounter(QPainter& dc, const Counter& counter, int x, int y, const QRect& rect,
                                const XCBitmap* sheet) {
    TRACE_OP(4, "ForcesDraw::DrawTopCounter");
    if (!counter.unit)
        return;
    const int side = counter.Side();
    // The formation colour of a fogged side is shown only where the engine reports the hex in an
    // enemy zone of control for that side.
    if (divisionalMarkings && (!engine->IsAIFogOfWar(side) || engine->InEnemyZOC(x, y, side))) {
        const QRect bar =
            viewMode == 2 ? QRect(rect.center().x() - 44, rect.center().y() - 39, 88, 80) : rect;
        const int w = bar.width();
        const int h = bar.height();
        // The bar is filled before the symbol so that the symbol lies over it. In view 2 the 88 by
        // 80 area gives a bar 30 wide and 20 high, 30 from the left and 27 from the top.
        dc.fillRect(QRect(bar.left() + w / 3 + 1, bar.top() + h / 3 + 1, w / 3 + 1, h / 4),
                    FormationColour(CommandedItem(counter.unit)));
        dc.setBackground(Qt::white);
    }
    if ((counter.flags & CounterTravel) && !Is3D())
        BlitCell(dc, sheet, rect, MapCopy::SymbolCellOrigin(media::CellTravelMode));
    // A broken unit shows the broken cell in place of its own symbol, so its type cannot be read
    // from the counter.
    const int symbol = (counter.flags & CounterBroken) ? media::CellBroken : UnitSymbolIndex(counter);
    BlitCell(dc, sheet, rect, MapCopy::SymbolCellOrigin(symbol));
    if (!(counter.unit->flags & UnitFlagMark) || Is3D())
        return;
    // This goes straight to BlitCell, so the small-sheet shift that DrawMapCell would make is done
    // here by hand. In the larger 2D views the mark is left out when unit icons are on.
    if (viewMode == 0)
        BlitCell(dc, sheet, rect,
                 MapCopy::SymbolCellOrigin(media::CellUnitFlagMark - media::SmallMarkOffset));
    else if (!unitIcons)
        BlitCell(dc, sheet, rect, MapCopy::SymbolCellOrigin(media::CellUnitFlagMark));
}

void ForcesDraw::DrawUnidentified(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ForcesDraw::DrawUnidentified");
    const Counter* top = engine->TopCounter(x, y);
    // The box is lit by testing the hex as a whole, not the counter, because the counter is not
    // identified to the viewer.
    const int box = IsTargetHex(x, y)
                        ? (altHighlight ? media::NationBoxAltHighlighted : media::NationBoxHighlighted)
                        : media::NationBox;
    DrawNationCell(dc, top && top->unit ? top->unit->nation : -1, box, CellRect(x, y));
    DrawMapCell(dc, media::CellCompass, x, y);
}

// Outside the grid no flag is set, so the tests built on this need no bounds check of their own.
int ForcesDraw::Flags(int x, int y) const {
    return Holds(engine->hexFlags, x, y) ? engine->hexFlags(x, y) : 0;
}

// Each character with the one after it, the terminating zero included, as signed bytes.
QColor ForcesDraw::FormationColour(const Item* item) {
    TRACE_OP(4, "ForcesDraw::FormationColour");
    // The name is hashed with exclusive or and the result split into three base-6 digits for red,
    // green and blue. Equal names therefore always get equal colours, while different names may
    // share one.
    const char* name = item ? item->name.c_str() : "";
    int h = 0;
    for (const char* c = name; *c; ++c)
        h ^= static_cast<int8_t>(c[0]) + 36 * static_cast<int8_t>(c[1]);
    // For the name "A" the hash is 65, giving the digits 1, 4 and 5 and so the colour 51, 204,
    // 255.
    int r = (h / 36) % 6;
    int g = (h / 6) % 6;
    int b = h % 6;
    // Very dark results are lifted by one step in each part. The digits share the sign of the
    // hash, so none can go above 5, which is 255 after scaling.
    if (r + g + b <= 4) {
        ++r;
        ++g;
        ++b;
    }
    // Signed bytes can make the hash negative, and then the digits too. The cast wraps such a part
    // into 0 to 255, for example -1 becomes 205, so QColor gets a valid value.
    const auto low = [](int part) { return static_cast<int>(static_cast<uint8_t>(part * 51)); };
    return QColor(low(r), low(g), low(b));
}

bool ForcesDraw::HasHexMarker(int x, int y) const {
    TRACE_OP(4, "ForcesDraw::HasHexMarker");
    const int flags = Flags(x, y);
    if ((flags & KnownMarkerFlags) && engine->HexUnitsKnown(x, y))
        return true;
    // Congestion, fire and deception count without knowledge of the units. DrawHexMarker has no
    // cell for a hex emptied by fire; it counts here so that HexNeedsForces lets the hex through
    // to DrawFireVacatedMark.
    return (flags & (HexCongestion | HexEmptiedByFire)) || DeceptionSide(x, y) != -1;
}

bool ForcesDraw::HasSAMSite(int x, int y) const {
    return Holds(engine->samSites, x, y) && engine->samSites(x, y).side != -1;
}

bool ForcesDraw::HexBridgeWired(int x, int y) const {
    // The leading :: selects the flag constant; without it the name would mean this method.
    // HexRubble and HexTrench below need it for the same reason.
    return (Flags(x, y) & ::HexBridgeWired) != 0;
}

bool ForcesDraw::HexDamaged(int x, int y) const {
    return (Flags(x, y) & HexBridgeDamaged) != 0;
}

bool ForcesDraw::HexNeedsForces(int x, int y) const {
    TRACE_OP(4, "ForcesDraw::HexNeedsForces");
    // RegionDraw calls DrawHexContents only when this is true, so anything new drawn there also
    // needs a test here, or it will not appear on an otherwise empty hex.
    return engine->HexEnemyKnown(x, y) || ObjectiveShown(x, y) || HasHexMarker(x, y) ||
           SupplySourceShown(x, y) || HasSAMSite(x, y) || engine->HasPontoon(x, y);
}

bool ForcesDraw::HexRailOut(int x, int y) const {
    return (Flags(x, y) & HexRailCut) != 0;
}

bool ForcesDraw::HexRubble(int x, int y) const {
    return (Flags(x, y) & ::HexRubble) != 0;
}

DirectionSet ForcesDraw::HexsideFerries(int x, int y) const {
    return SetAt(engine->ferries, x, y);
}

DirectionSet ForcesDraw::HexsideTankDitches(int x, int y) const {
    return SetAt(engine->tankDitches, x, y);
}

bool ForcesDraw::HexsideWiredBridge(int x, int y, DirectionSet direction) const {
    return SetAt(engine->wiredBridges, x, y).Contains(direction);
}

bool ForcesDraw::HexTrench(int x, int y) const {
    TRACE_OP(4, "ForcesDraw::HexTrench");
    // Unlike the rubble and rail tests, a trench is reported only when the hex's units are known,
    // so the map does not reveal it.
    return (Flags(x, y) & ::HexTrench) != 0 && engine->HexUnitsKnown(x, y);
}

int ForcesDraw::HighlightCell(const Counter& counter, int x, int y) {
    TRACE_OP(4, "ForcesDraw::HighlightCell");
    if (!IsHighlighted(counter, x, y))
        return media::NationBox;
    return altHighlight ? media::NationBoxAltHighlighted : media::NationBoxHighlighted;
}

// Decides by the current highlight kind whether a counter gets the lit box. Kinds that also
// require Unhidden stay unlit for a side under fog, so that the highlight tells the viewer nothing
// about it.
bool ForcesDraw::IsHighlighted(const Counter& counter, int x, int y) {
    TRACE_OP(4, "ForcesDraw::IsHighlighted");
    const UnitItem* unit = counter.unit;
    if (!unit)
        return false;
    const uint32_t flags = counter.flags;
    switch (highlightKind) {
    case HighlightNone:
        // With no highlight chosen, the lit box still marks the counters committed to an assault.
        return (counter.workFlags & WorkAssaultCommitted) != 0;
    case 0:
        return engine->SpottedState(x, y) == 1;
    case 1:
        return counter.moved != 0 && Unhidden(counter);
    case 2:
        return (flags & CounterBroken) || engine->IsDisrupted(counter);
    case 3:
        return unit->IsHQ();
    case 4:
        return (unit->type == TypeENG || (unit->flags & (UnitMineClear | UnitBridgeEngineer))) &&
               Unhidden(counter);
    case 5:
        return counter.strength != counter.TotalStrength() && Unhidden(counter);
    case 6:
        return (flags & CounterFixed) && Unhidden(counter);
    case 7:
        return (flags & CounterIsolated) != 0;
    case HighlightOrganization:
    case HighlightHigherOrganization:
        return highlightOrg && highlightOrg->Contains(unit) && Unhidden(counter);
    case 10:
        return (flags & (CounterLowAmmo | CounterLowFuel)) && Unhidden(counter);
    case 11:
        return Count::FatigueLevel(counter) == 2 && Unhidden(counter);
    case 12:
        return (flags & CounterOutOfCommand) && Unhidden(counter);
    case HighlightUnitTargets:
        return highlightUnit.unit && counter.Side() != highlightUnit.Side() &&
               engine->CanFireAt(highlightUnit, highlightUnitX, highlightUnitY, counter, x, y, false);
    case HighlightCommanded: {
        // The unit must have an ancestor in list A. If it also has one in list B, that one must
        // contain the A entry; a B entry below the A entry takes the unit out of the highlight.
        const Item* a = NearestListedAncestor(commandedA, unit);
        if (!a)
            return false;
        const Item* b = NearestListedAncestor(commandedB, unit);
        return !b || b->Contains(a);
    }
    case 15:
        return !engine->WithinRoadStacking(x, y) && Unhidden(counter);
    case 16:
        return (unit->flags & UnitSingleUse) != 0;
    case HighlightSpotters:
        return engine->CanSpot(counter, highlightOrg) && Unhidden(counter);
    case HighlightOrganizationItem:
        return unit == highlightOrg && Unhidden(counter);
    case 19:
        return (flags & CounterTravel) != 0;
    case 20:
        return (counter.flags2 & CounterPatrolling) != 0;
    case 21:
        // Lights stacks above half the limit without dividing, so nothing is rounded. With a limit
        // of 1201, 601 points are lit and 600 are not.
        return Unhidden(counter) && 2 * engine->GroundPoints(x, y) > engine->pdata.maxStacking;
    case 22:
        return Unhidden(counter) && unit->type == TypeREC;
    case 23:
        return (flags & CounterDiggingIn) && Unhidden(counter);
    default:
        return false;
    }
}

bool ForcesDraw::IsTargetHex(int x, int y) {
    TRACE_OP(4, "ForcesDraw::IsTargetHex");
    // The hex-level counterpart of the unit-targets highlight, used when the counters are not
    // identified. The stored unit is checked first because its side is read next.
    return highlightKind == HighlightUnitTargets && highlightUnit.unit &&
           highlightUnit.Side() != engine->OccupyingSide(x, y) &&
           engine->CanFireHex(highlightUnit, highlightUnitX, highlightUnitY, x, y, 0, false);
}

void ForcesDraw::LoadNationSheets() {
    TRACE_OP(1, "ForcesDraw::LoadNationSheets");
    for (int nation = 0; nation < media::NationCount; ++nation) {
        for (int kind = 0; kind < NationSheetKinds; ++kind) {
            const std::string path = qx::ResolvePath(std::string(NationKeyword(nation)) + "\\" +
                                                     NationSheetFiles[static_cast<size_t>(kind)]);
            std::unique_ptr<XCBitmap>& sheet =
                nationSheets[static_cast<size_t>(kind)][static_cast<size_t>(nation)];
            // The old sheet is dropped before the file is looked for, so a repeated load leaves no
            // stale picture behind when a file is missing.
            sheet.reset();
            if (!FileExists(path.c_str()))
                continue;
            sheet = std::make_unique<XCBitmap>(DibFile(path.c_str()));
            // An image that failed to load is stored as null, the same as a missing file, so later
            // code has one case to test.
            if (sheet->IsNull())
                sheet.reset();
        }
    }
}

// An unknown nation code has no sheet.
const XCBitmap* ForcesDraw::NationSheet(int nation) const {
    switch (viewMode) {
    case 0:
        return NationSheetOf(SheetSmall, nation);
    case 2: {
        const XCBitmap* magnified = NationSheetOf(SheetMagnified, nation);
        // A nation without a magnified sheet falls back to its large one.
        return magnified ? magnified : NationSheetOf(SheetLarge, nation);
    }
    case 3:
        return NationSheetOf(Sheet3DZoomOut, nation);
    case 4:
        return NationSheetOf(Sheet3DNormal, nation);
    default:
        return NationSheetOf(SheetLarge, nation);
    }
}

const XCBitmap* ForcesDraw::NationSheetOf(int kind, int nation) const {
    // Nation codes can come from a counter without a unit, which DrawStack passes as -1, so the
    // range is checked before indexing.
    if (kind < 0 || kind >= NationSheetKinds || nation < 0 || nation >= media::NationCount)
        return nullptr;
    return nationSheets[static_cast<size_t>(kind)][static_cast<size_t>(nation)].get();
}

QString ForcesDraw::ObjectiveLabel(int x, int y) const {
    const Objective& objective = engine->objectives(x, y);
    const bool exit = objective.type == ObjectiveExit || objective.type == ObjectiveExitNation;
    // An exit hex of no nation (a file may name a nation the title does not have) belongs to no side,
    // whose fog hides nothing.
    const int side = SideOfNation(objective.nation);
    if (exit && (side == 0 || side == 1) && engine->IsAIFogOfWar(side))
        return "?";
    // Exit objectives show their points in hundreds: 500 points with a last turn of 12 read
    // "5:12", while another type would read "500:12".
    const int points = exit ? objective.points / 100 : objective.points;
    if (objective.lastTurn != 0)
        return QString::asprintf("%d:%d", points, objective.lastTurn);
    return QString::asprintf("%d", points);
}

bool ForcesDraw::ObjectiveShown(int x, int y) const {
    TRACE_OP(4, "ForcesDraw::ObjectiveShown");
    if (!showObjectives || !Holds(engine->objectives, x, y))
        return false;
    const Objective& objective = engine->objectives(x, y);
    // Both turn limits are inclusive, and a last turn of 0 means no end. An objective with turns 3
    // to 8 is shown on turns 3 and 8 but not on 9.
    return objective.type != ObjectiveNone && engine->turn >= objective.firstTurn &&
           (objective.lastTurn == 0 || objective.lastTurn >= engine->turn);
}

int ForcesDraw::OnCreate() {
    TRACE_OP(1, "ForcesDraw::OnCreate");
    // The base window must be created first; if that fails, the failure is passed on and no sheets
    // are loaded.
    if (MapCopy::OnCreate() == -1)
        return -1;
    LoadNationSheets();
    return 0;
}

// Each side's plot mark counts only while that side is not under fog, so one side's plans do not
// show through the other's view.
bool ForcesDraw::PlottedFireShown(int x, int y) const {
    const int flags = Flags(x, y);
    return ((flags & HexPlotMark0) && !engine->IsAIFogOfWar(0)) ||
           ((flags & HexPlotMark1) && !engine->IsAIFogOfWar(1));
}

void ForcesDraw::RegionDraw(QPainter& dc, int x0, int y0, int columns, int rows) {
    TRACE_OP(2, "ForcesDraw::RegionDraw");
    // The visiting order matters because pictures can reach beyond their hex and later ones cover
    // earlier ones. Forward goes left to right and top to bottom; otherwise both are reversed, so
    // three columns from 10 are drawn as 12, 11, 10.
    const bool forward = IsWWI();
    for (int i = 0; i < columns; ++i) {
        const int x = forward ? x0 + i : x0 + columns - 1 - i;
        for (int j = 0; j < rows; ++j) {
            const int y = forward ? y0 + j : y0 + rows - 1 - j;
            if (HexNeedsForces(x, y))
                DrawHexContents(dc, x, y);
            DrawPlottedFire(dc, x, y);
            if (Flags(x, y) & HexImpassable)
                DrawImpassableMark(dc, x, y);
        }
    }
}

void ForcesDraw::SetAltHighlight(bool on) {
    TRACE_OP(1, "ForcesDraw::SetAltHighlight");
    altHighlight = on;
    if (highlightKind != HighlightNone)
        RedrawAll();
}

void ForcesDraw::SetCommandedHighlight(const List<Item*>& listA, const List<Item*>& listB) {
    TRACE_OP(1, "ForcesDraw::SetCommandedHighlight");
    highlightKind = HighlightCommanded;
    highlightOrg = nullptr;
    ListAssign(commandedA, listA);
    ListAssign(commandedB, listB);
    RedrawAll();
}

void ForcesDraw::SetDivisionalMarkings(bool on) {
    TRACE_OP(1, "ForcesDraw::SetDivisionalMarkings");
    divisionalMarkings = on;
    RedrawAll();
}

void ForcesDraw::SetHighlight(int kind) {
    TRACE_OP(4, "ForcesDraw::SetHighlight");
    highlightOrg = nullptr;
    // Choosing the current kind again switches the highlight off.
    highlightKind = kind == highlightKind ? HighlightNone : kind;
    // These kinds depend on an organisation, which SetHighlightOrg supplies afterwards; that call
    // also does the redraw.
    if (kind == HighlightOrganization || kind == HighlightHigherOrganization || kind == HighlightSpotters)
        return;
    RedrawAll();
}

void ForcesDraw::SetHighlightOrg(Item* organisation) {
    TRACE_OP(1, "ForcesDraw::SetHighlightOrg");
    if (!organisation) {
        highlightKind = HighlightNone;
        highlightOrg = nullptr;
        RedrawAll();
        return;
    }
    // The same organisation again changes nothing. After SetHighlight the stored one is null, so
    // choosing it once more does take effect.
    if (organisation == highlightOrg)
        return;
    highlightOrg = organisation;
    // A kind that already works with an organisation is kept; any other is replaced by the plain
    // organisation highlight.
    if (highlightKind != HighlightOrganization && highlightKind != HighlightHigherOrganization &&
        highlightKind != HighlightSpotters)
        highlightKind = HighlightOrganization;
    RedrawAll();
}

// Keeps the firing unit together with the hex it fires from, since both IsHighlighted and
// IsTargetHex need the position for their fire tests. Unlike SetHighlight, a repeated call does
// not switch it off.
void ForcesDraw::SetHighlightUnit(const Counter& counter, int x, int y) {
    TRACE_OP(1, "ForcesDraw::SetHighlightUnit");
    highlightKind = HighlightUnitTargets;
    highlightOrg = nullptr;
    highlightUnit = counter;
    highlightUnitX = x;
    highlightUnitY = y;
    RedrawAll();
}

void ForcesDraw::SetLocalSupplyValues(bool on) {
    TRACE_OP(1, "ForcesDraw::SetLocalSupplyValues");
    localSupplyValues = on;
    RedrawAll();
}

void ForcesDraw::SetMarkersOnTop(bool on) {
    TRACE_OP(1, "ForcesDraw::SetMarkersOnTop");
    markersOnTop = on;
    if (!Is3D())
        RedrawAll();
}

void ForcesDraw::SetShowObjectives(bool on) {
    TRACE_OP(1, "ForcesDraw::SetShowObjectives");
    showObjectives = on;
    RedrawAll();
}

void ForcesDraw::SetShowSupplySources(bool on) {
    TRACE_OP(1, "ForcesDraw::SetShowSupplySources");
    showSupplySources = on;
    RedrawAll();
}

void ForcesDraw::SetUnitIcons(bool on) {
    TRACE_OP(1, "ForcesDraw::SetUnitIcons");
    unitIcons = on;
    if (!Is3D())
        RedrawAll();
}

void ForcesDraw::SetUnitsOff(bool shown) {
    TRACE_OP(1, "ForcesDraw::SetUnitsOff");
    // The argument is the new shown state: true draws the units and false leaves only the markers
    // and presence cells.
    unitsShown = shown;
    RedrawAll();
}

void ForcesDraw::Startup() {
    TRACE_OP(1, "ForcesDraw::Startup");
    // An organisation highlight is dropped before the base starts up, so no pointer to an earlier
    // organisation is carried over. Kinds without an organisation remain in force.
    if (highlightOrg) {
        highlightOrg = nullptr;
        highlightKind = HighlightNone;
    }
    MapCopy::Startup();
}

bool ForcesDraw::SupplySourceShown(int x, int y) const {
    if (!showSupplySources || !Holds(engine->supplySources, x, y))
        return false;
    const int side = engine->supplySources(x, y).side;
    // The side must be tested for -1 before the fog question, as -1 stands for a hex with no
    // source.
    return side != -1 && !engine->IsAIFogOfWar(side);
}

bool ForcesDraw::Unhidden(const Counter& counter) const {
    return !engine->IsAIFogOfWar(counter.Side());
}

int ForcesDraw::UnitSymbolIndex(const Counter& counter) const {
    TRACE_OP(4, "ForcesDraw::UnitSymbolIndex");
    // Icons are used only outside the smallest view, which always takes the standard symbols in
    // their small-sheet numbering.
    if (viewMode != 0 && unitIcons)
        return IconIndex(counter);
    return SymbolIndex(counter, viewMode == 0);
}
