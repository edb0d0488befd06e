/*
 * Draws the 3D map views on top of ForcesDraw, and the overlay of the jump map. RegionDraw walks
 * the hexes row by row and DrawHex3D stacks the layers of one hex; its units go through
 * ZoomUnitDraw, which draws either a pile of counters or up to six pictures placed by direction.
 * Mouse presses change stackOffset, by which DrawCounterPile lifts counters off the current hex,
 * and the selection marks show in the bases DrawPicture draws. The counter sheets are loaded in
 * OnCreate, and one that is missing is passed over in drawing.
 */
#include "ZoomDraw.h"

#include "Auxiliary.h"
#include "Bounding.h"
#include "Control.h"
#include "Logging.h"
#include "SymbolTables.h"
#include "UnitItem.h"
#include "xmfc/DibFile.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace {

// The 3D base cells of the fortifications in 3DFeatures: row and first column.
struct Base3D {
    int flag;
    int row;
    // The first of two variants side by side; DrawFortifications3D adds the parity of the hex.
    int column;
};
constexpr std::array<Base3D, 5> Fortifications = {
    {{HexBunker, 7, 2}, {HexFort, 7, 4}, {HexPillbox, 8, 0}, {HexImproved, 8, 4}, {HexObstacles, 13, 0}}};

// The order the places are drawn in, the back ones first; the clip starts after the first.
constexpr std::array<int, 6> PlaceOrder = {0, 1, 5, 2, 4, 3};

bool IsBuiltUp(int terrain) {
    return terrain == TerrainTown || terrain == TerrainCity || terrain == TerrainIndustrial;
}

} // namespace

ZoomDraw::ZoomDraw(Control* engine_, QWidget* parent)
    : ForcesDraw(engine_, parent), objectiveFont4("MS Shell Dlg 2"), objectiveFont3("Small Font"),
      valueFont("Arial") {
    TRACE_OP(1, "ZoomDraw::ZoomDraw");
    objectiveFont4.setPixelSize(14);
    objectiveFont3.setPixelSize(8);
    valueFont.setPixelSize(12);
    valueFont.setBold(true);
}

ZoomDraw::~ZoomDraw() = default;

// Makes the same choice by view mode as CounterSheet, so that blank slabs and counters in a pile
// come from sheets of the same kind.
const XCBitmap* ZoomDraw::BlankSlabSheet() const {
    return viewMode == 3 ? counters50.get() : counters100.get();
}

// Centres the cell on the point. A null sheet draws nothing, so callers can pass the result of a
// sheet lookup unchecked.
void ZoomDraw::Blit3D(QPainter& dc, const XCBitmap* sheet, int cell, const QPoint& centre) {
    TRACE_OP(4, "ZoomDraw::Blit3D");
    if (!sheet)
        return;
    const int edge = MapDraw::SymbolCellSize();
    sheet->BlitTransparent(dc, QRect(centre.x() - edge / 2, centre.y() - edge / 2, edge, edge),
                           MapDraw::SymbolCellOrigin(cell));
}

void ZoomDraw::ClearSelection() {
    TRACE_OP(2, "ZoomDraw::ClearSelection");
    selection.fill(false);
}

// Null for a nation out of range, such as the -1 DrawCounterPile passes for a counter without a
// unit, and for a nation whose sheet was not loaded.
const XCBitmap* ZoomDraw::CounterSheet(int nation) const {
    if (nation < 0 || nation >= media::NationCount)
        return nullptr;
    return nationCounters[viewMode == 3 ? 1 : 0][static_cast<size_t>(nation)].get();
}

void ZoomDraw::DrawCell3D(QPainter& dc, int cell, int x, int y) {
    Blit3D(dc, SymbolSheet(), cell, QPoint(HexCentreX(x, y), HexCentreY(x, y)));
}

// With units hidden the marker gives way to a plain base if bases are shown; with both off nothing
// is drawn.
void ZoomDraw::DrawCell3DOrBase(QPainter& dc, int cell, int x, int y) {
    if (unitsShown)
        DrawCell3D(dc, cell, x, y);
    else if (unitBasesShown)
        DrawCell3D(dc, media::Cell3DPlainBase, x, y);
}

void ZoomDraw::DrawCounterPile(QPainter& dc, int x, int y, bool headquartersOnly) {
    TRACE_OP(4, "ZoomDraw::DrawCounterPile");
    if (!unitsShown)
        return;
    const List<Counter>& stack = engine->stacks(x, y);
    int n = ListCount(stack);
    // The number of counters lifted off the top; a hex other than the current one shows its pile
    // whole.
    const int k = x == currentX && y == currentY ? stackOffset : 0;
    int f = 0;
    // At most four slabs are shown. Six counters with offset 1 keep f at 0 and set n to 4:
    // counters 4, 3 and 2, then one blank. Offset 5 gives f 2 and n 6: counter 6 and three blanks.
    // With all six lifted n is 4, the loop draws no counter and four blanks remain.
    if (n > 4) {
        if (k < 4 || k == n) {
            n = 4;
        } else {
            f = k - 3;
            n = k + 1;
        }
    }
    const bool clip = LowerNeighbourHigher(x, y);
    if (clip)
        ClipHexArea(dc, x, y);
    const int edge = Scaled(64);
    // Starts one step low because the loop raises the slab before it draws, which leaves the
    // bottom slab centred on the hex.
    QRect slab(HexCentreX(x, y) - edge / 2, HexCentreY(x, y) - edge / 2 + Scaled(6), edge, edge);
    const Counter* last = nullptr;
    QRect lastSlab;
    int i = n;
    // Goes from the bottom up, so the counter nearest the head of the list ends on top. The blanks
    // below need the value i stops at, so it is declared outside the loop.
    for (; i > k; --i) {
        const ListNode<Counter>* node = ListNodeAt(stack, i);
        if (!node)
            continue;
        const Counter& counter = node->value;
        if (headquartersOnly && !(counter.unit && counter.unit->IsHQ()))
            continue;
        slab.translate(0, -Scaled(6));
        const bool lit = IsHighlighted(counter, x, y);
        // The sheet has three slabs side by side: plain, highlighted, and highlighted in the
        // alternative way.
        const int cell = lit && altHighlight ? 2 : lit ? 1 : 0;
        if (const XCBitmap* sheet = CounterSheet(counter.unit ? counter.unit->nation : -1))
            sheet->BlitTransparent(dc, slab, QPoint(cell * edge, 0));
        last = &counter;
        lastSlab = slab;
        if (headquartersOnly)
            break;
    }
    if (!headquartersOnly) {
        // Blanks stand in for the lifted counters, so the pile keeps its height while the player
        // goes through it.
        for (int blank = f; blank < i; ++blank) {
            slab.translate(0, -Scaled(6));
            if (const XCBitmap* sheet = BlankSlabSheet())
                sheet->BlitTransparent(dc, slab, QPoint(0, 0));
        }
    }
    // The last counter drawn is the uppermost one not lifted. It alone gets its symbol, after the
    // blanks so that they do not cover it.
    if (last) {
        const QPoint middle = lastSlab.center();
        const QRect face(middle.x() - 16, middle.y() - Scaled(2) - 16, 32, 32);
        DrawTopCounter(dc, *last, x, y, face, symbolsLarge.get());
        if (viewMode == 4 && !engine->IsAIFogOfWar(engine->OccupyingSide(x, y)))
            DrawTopValues(dc, *last, x, y, lastSlab);
    }
    if (clip)
        PopClip(dc);
}

void ZoomDraw::DrawDivisionalDisc(QPainter& dc, const Counter& counter, int x, int y, const QRect& cell) {
    TRACE_OP(4, "ZoomDraw::DrawDivisionalDisc");
    const int side = counter.Side();
    // When IsAIFogOfWar holds for the counter's side, the colour of its formation is withheld
    // unless the hex passes InEnemyZOC.
    if (!divisionalMarkings || !counter.unit ||
        (engine->IsAIFogOfWar(side) && !engine->InEnemyZOC(x, y, side)))
        return;
    const int w = cell.width();
    const int h = cell.height();
    dc.save();
    dc.setPen(Qt::NoPen);
    dc.setBrush(FormationColour(CommandedItem(counter.unit)));
    // Four fifths of the cell wide and half as high, centred two thirds down: in a cell of 60 by
    // 60 it spans 6 to 54 across and 25 to 55 down.
    dc.drawEllipse(QRect(cell.left() + w / 2 - 4 * w / 10, cell.top() + 2 * h / 3 - h / 4, 4 * w / 5, h / 2));
    dc.restore();
}

void ZoomDraw::DrawFortifications3D(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ZoomDraw::DrawFortifications3D");
    const int flags = Flags(x, y);
    const int cx = HexCentreX(x, y);
    const int cy = HexCentreY(x, y) - TileOffsetY();
    for (const Base3D& base : Fortifications) {
        if (!(flags & base.flag))
            continue;
        // Neighbouring hexes in a row alternate between two variants. A pillbox at (3, 4) takes
        // column 1, or 3 in a town, which still stays clear of column 4 in the same sheet row,
        // where HexImproved begins.
        int column = (x + y) % 2 + base.column;
        if (base.flag == HexPillbox && IsBuiltUp(engine->HexTerrain(x, y)))
            column += 2;
        DrawSprite(dc, SheetOf(Features3D), cx, cy, media::Cover3DWidth, media::Cover3DHeight,
                   column * media::Cover3DWidth, base.row * media::Cover3DHeight);
    }
}

// The order of the calls is the layering: fortifications, congestion and mines lie under the
// units; chemicals, radiation, objectives and site markers lie over them. Whatever depends on
// known has to stay inside its blocks, or it would show on hexes whose units are not known.
void ZoomDraw::DrawHex3D(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ZoomDraw::DrawHex3D");
    const int flags = Flags(x, y);
    const bool known = engine->HexUnitsKnown(x, y);
    if (known)
        DrawFortifications3D(dc, x, y);
    if ((flags & HexCongestion) && unitsShown)
        DrawCell3D(dc, media::Cell3DCongestion, x, y);
    if (known) {
        // At most one mine marker is drawn; with several flags set the lowest number wins.
        if (flags & HexMines1)
            DrawCell3DOrBase(dc, media::Cell3DMinesLight, x, y);
        else if (flags & HexMines2)
            DrawCell3DOrBase(dc, media::Cell3DMinesMedium, x, y);
        else if (flags & HexMines3)
            DrawCell3DOrBase(dc, media::Cell3DMinesHeavy, x, y);
    }
    DrawPontoons(dc, x, y);
    // Three degrees of knowledge, the fullest first: the whole stack, a marker that tells just the
    // side, or a headquarters alone.
    if (engine->ForcesInHex(x, y)) {
        ZoomUnitDraw(dc, x, y, false);
    } else if (engine->HexSpottedTwo(x, y)) {
        if (unitsShown) {
            if (IsTargetHex(x, y))
                DrawCell3D(dc, media::Cell3DHighlightRing, x, y);
            DrawCell3D(dc, media::Cell3DDeception + (engine->OccupyingSide(x, y) != 0 ? 1 : 0), x, y);
        }
    } else if (engine->HexSpottedThree(x, y)) {
        ZoomUnitDraw(dc, x, y, true);
    }
    if (known) {
        if (flags & HexPersistentChemical)
            DrawCell3DOrBase(dc, media::Cell3DChemical, x, y);
        if (flags & HexNonPersistentChemical)
            DrawCell3DOrBase(dc, media::Cell3DNPChemical, x, y);
        if (flags & HexRadiation)
            DrawCell3DOrBase(dc, media::Cell3DRadiation, x, y);
        if (flags & HexEmptiedByFire)
            DrawCell3D(dc, media::Cell3DFireVacated, x, y);
    }
    DrawObjective3D(dc, x, y);
    if (SupplySourceShown(x, y))
        DrawCell3D(dc, media::Cell3DSupplySource + engine->supplySources(x, y).side, x, y);
    if (HasSAMSite(x, y))
        DrawCell3D(dc, media::Cell3DSAMSite + engine->samSites(x, y).side, x, y);
    const int deception = DeceptionSide(x, y);
    if (deception != -1)
        DrawCell3D(dc, media::Cell3DDeception + deception, x, y);
}

void ZoomDraw::DrawJumpMapOverlay(QPainter& dc, int w, int h) {
    TRACE_OP(2, "ZoomDraw::DrawJumpMapOverlay");
    const int c = engine->width;
    const int r = engine->height;
    if (w <= 0 || h <= 0 || c <= 0 || r <= 0)
        return;
    // Scales map pixels to the overlay. The multiplication has to come before the integer
    // division, which would otherwise round positions inside the map down to 0.
    const auto centre = [&](int x, int y) {
        return QPoint(w * HexCentreX(x, y) / MapPixelWidth(), h * HexCentreY(x, y) / MapPixelHeight());
    };
    dc.save();
    dc.setPen(Qt::NoPen);
    int cw = w / c;
    int ch = h / r;
    // Mine markers keep a size of 5 pixels where the hexes are narrower, so that they can still be
    // seen.
    if (cw < 5) {
        cw = 5;
        ch = 5;
    }
    const QColor mines(92, 92, 92);
    for (int x = 0; x < c; ++x) {
        for (int y = 0; y < r; ++y) {
            if (!(Flags(x, y) & HexMinesOrObstacles) || !engine->HexUnitsKnown(x, y))
                continue;
            const QRect box(centre(x, y) - QPoint(cw / 2, ch / 2), QSize(cw, ch));
            if (cw > 4) {
                dc.setBrush(mines);
                dc.setPen(Qt::black);
                dc.drawRect(box);
                dc.setPen(Qt::NoPen);
            } else {
                dc.fillRect(box, mines);
            }
        }
    }
    // An overlay 400 pixels wide with 100 columns has 4 pixels a hex, so its cells are 6 by 6
    // without an outline and overlap. From 5 pixels up a cell is one pixel larger than its hex and
    // is outlined.
    const bool small = w / c < 5;
    const QSize cell = small ? QSize(6, 6) : QSize(w / c + 1, h / r + 1);
    const QColor sides[2] = {QColor(0, 0, 255), QColor(255, 0, 0)};
    const bool organisation = highlightOrg && (highlightKind == HighlightOrganization ||
                                               highlightKind == HighlightHigherOrganization);
    BoundingBox box;
    for (int x = 0; x < c; ++x) {
        for (int y = 0; y < r; ++y) {
            const QPoint corner = centre(x, y) - QPoint(cell.width() / 2, cell.height() / 2);
            if (Flags(x, y) & HexImpassable) {
                dc.fillRect(QRect(corner, cell / 2), QColor(96, 96, 96));
                continue;
            }
            const int side = engine->OccupyingSide(x, y);
            // The side is checked before it is used as an index, since sides holds two colours.
            if (!unitsShown || (side != 0 && side != 1) ||
                !(engine->ForcesInHex(x, y) || engine->SpottedState(x, y) == 2))
                continue;
            if (small) {
                dc.fillRect(QRect(corner, cell), sides[side]);
            } else {
                dc.setPen(Qt::black);
                dc.setBrush(sides[side]);
                dc.drawRect(QRect(corner, cell));
                dc.setPen(Qt::NoPen);
            }
            // Reached just for hexes that were coloured above, so members that are not shown do
            // not stretch the ellipse.
            if (organisation && engine->HexHasOrgMember(x, y, highlightOrg))
                box.Extend(x, y);
        }
    }
    dc.setBrush(Qt::NoBrush);
    // A pass of its own after the units, so that no neighbour's cell covers an objective.
    if (showObjectives && unitsShown) {
        const QSize mark = small ? QSize(6, 6) : cell;
        for (int x = 0; x < c; ++x) {
            for (int y = 0; y < r; ++y) {
                if (!ObjectiveShown(x, y))
                    continue;
                const QRect place(centre(x, y) - QPoint(mark.width() / 2, mark.height() / 2), mark);
                if (mark.width() > 5) {
                    dc.setPen(Qt::black);
                    dc.setBrush(QColor(255, 255, 0));
                    dc.drawRect(place);
                    dc.setBrush(Qt::NoBrush);
                } else {
                    dc.fillRect(place, QColor(255, 255, 0));
                }
            }
        }
    }
    if (!box.IsEmpty()) {
        const int spanX = box.xmax - box.xmin + 1;
        const int spanY = box.ymax - box.ymin + 1;
        // The margin in pixels comes from the span in hexes: a span of 6 gives 2 + 5 = 7, a span
        // of 12 gives 4. The extra 5 keeps the ellipse visible when all members stand in one hex
        // and its corners coincide.
        const int dx = spanX / 3 + (spanX < 10 ? 5 : 0);
        const int dy = spanY / 3 + (spanY < 10 ? 5 : 0);
        dc.setPen(QPen(Qt::black, 2));
        dc.setBrush(Qt::NoBrush);
        dc.drawEllipse(QRect(centre(box.xmin, box.ymin), centre(box.xmax, box.ymax))
                           .normalized()
                           .adjusted(-dx, -dy, dx, dy));
    }
    dc.restore();
}

void ZoomDraw::DrawLaidBridges3D(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ZoomDraw::DrawLaidBridges3D");
    if (!engine->ForcesInHex(x, y))
        return;
    QPoint points[6];
    MarkerPoints(points, x, y);
    // Pushes the marker points outward, index 0 up and index 3 down, with the other four to the
    // sides. The bridge cells stand in the same order as the indices.
    const QPoint moves[6] = {{0, -Scaled(12)}, {Scaled(20), 0},          {Scaled(16), Scaled(8)},
                             {0, Scaled(12)},  {-Scaled(16), Scaled(8)}, {-Scaled(20), 0}};
    for (int index = 0; index < 6; ++index) {
        if (engine->BridgeLaidFrom(x, y, DirectionSet::FromIndex(index), -1))
            Blit3D(dc, SymbolSheet(), media::Cell3DLaidBridge + index, points[index] + moves[index]);
    }
}

void ZoomDraw::DrawObjective3D(QPainter& dc, int x, int y) {
    TRACE_OP(4, "ZoomDraw::DrawObjective3D");
    if (!ObjectiveShown(x, y))
        return;
    const QPoint centre(HexCentreX(x, y), HexCentreY(x, y));
    Blit3D(dc, NationSheet(engine->objectives(x, y).nation), media::Nation3DObjective, centre);
    const int edge = MapDraw::SymbolCellSize();
    dc.save();
    dc.setFont(viewMode == 4 ? objectiveFont4 : objectiveFont3);
    dc.setBackgroundMode(Qt::TransparentMode);
    // TextDontClip lets a label wider than the cell run over its edges.
    dc.drawText(QRect(centre.x() - edge / 2, centre.y() - edge / 2, edge, edge),
                Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, ObjectiveLabel(x, y));
    dc.restore();
}

// The index is the counter's position in the stack, from 0, and serves the selection test; the
// place picks the point in the hex. Base, disc and picture are drawn in that order, each over the
// one before.
void ZoomDraw::DrawPicture(QPainter& dc, const Counter& counter, int index, int x, int y, int place) {
    TRACE_OP(4, "ZoomDraw::DrawPicture");
    QPoint points[6];
    MarkerPoints(points, x, y);
    const QPoint centre = points[place];
    if (!unitsShown) {
        if (unitBasesShown)
            Blit3D(dc, SymbolSheet(), media::Cell3DPlainBase, centre);
        return;
    }
    const bool lit = IsHighlighted(counter, x, y);
    if (unitBasesShown) {
        const bool selected = x == currentX && y == currentY && IsSelected(index);
        // Relies on the highlighted form of a base standing in the cell after the plain one, for
        // selected and unselected bases alike.
        const int base = (selected ? media::Nation3DSelected : media::Nation3DBase) + (lit ? 1 : 0);
        Blit3D(dc, NationSheet(counter.unit ? counter.unit->nation : -1), base, centre);
    } else if (lit) {
        // Without a base to light up, the highlight is a ring under the picture.
        Blit3D(dc, SymbolSheet(), media::Cell3DHighlightRing, centre);
    }
    const int edge = MapDraw::SymbolCellSize();
    DrawDivisionalDisc(dc, counter, x, y, QRect(centre.x() - edge / 2, centre.y() - edge / 2, edge, edge));
    const int facing = DirectionIndex(counter.facing);
    // An index of 6 or more would reach into the other side's cells or the next picture row, so
    // the first direction is drawn instead.
    Blit3D(dc, SymbolSheet(), Counter3DIndex(counter) + (facing < 6 ? facing : 0), centre);
}

void ZoomDraw::DrawTopValues(QPainter& dc, const Counter& counter, int x, int y, const QRect& slab) {
    TRACE_OP(4, "ZoomDraw::DrawTopValues");
    const QRect area = slab.adjusted(7, 15, -7, -19);
    // Stays at 0 when the counter has moved further than its present allowance. With 10 allowed, 4
    // moved and travel mode on, the text reads 6T.
    const int left = std::max(engine->MovementAllowance(counter) - counter.moved, 0);
    const char* suffix = (counter.flags & CounterRail) ? "R" : (counter.flags & CounterTravel) ? "T" : "";
    dc.save();
    dc.setFont(valueFont);
    dc.setPen(Qt::black);
    dc.setBackgroundMode(Qt::TransparentMode);
    const int line = Qt::TextSingleLine | Qt::TextDontClip;
    dc.drawText(area, Qt::AlignLeft | Qt::AlignTop | line, QString::asprintf("%d", counter.strength));
    dc.drawText(area, Qt::AlignRight | Qt::AlignTop | line,
                QString::asprintf("%s", MoraleLetter(engine->Morale(counter, x, y, false))));
    dc.drawText(area, Qt::AlignLeft | Qt::AlignBottom | line, QString::asprintf("%d%s", left, suffix));
    dc.drawText(area, Qt::AlignRight | Qt::AlignBottom | line, QString::asprintf("%d", counter.fatigue));
    dc.restore();
}

void ZoomDraw::DrawUnitPictures(QPainter& dc, int x, int y, bool headquartersOnly) {
    TRACE_OP(4, "ZoomDraw::DrawUnitPictures");
    const std::array<int, 6> places = PicturePlaces(x, y, headquartersOnly);
    const bool clip = LowerNeighbourHigher(x, y);
    for (size_t order = 0; order < PlaceOrder.size(); ++order) {
        // The first place is drawn before the clip and may rise out of the hex. The bridges
        // follow, over that picture and under the other five.
        if (order == 1) {
            if (clip)
                ClipHex(dc, x, y);
            DrawLaidBridges3D(dc, x, y);
        }
        const int place = PlaceOrder[order];
        const int index = places[static_cast<size_t>(place)];
        // The places count from 0 and ListNodeAt from 1. A position other than -1 was found in
        // this same stack, so the node exists.
        if (index != -1)
            DrawPicture(dc, ListNodeAt(engine->stacks(x, y), index + 1)->value, index, x, y, place);
    }
    if (clip)
        PopClip(dc);
}

bool ZoomDraw::IsSelected(int position) const {
    return position >= 0 && position < SelectionMarks && selection[static_cast<size_t>(position)];
}

void ZoomDraw::LoadCounterSheets() {
    TRACE_OP(1, "ZoomDraw::LoadCounterSheets");
    // The order has to match CounterSheet, which takes index 0 for the 100 sheets and 1 for the 50
    // ones.
    const char* files[2] = {"3DCounters100.bmp", "3DCounters50.bmp"};
    for (int nation = 0; nation < media::NationCount; ++nation) {
        for (size_t kind = 0; kind < 2; ++kind) {
            std::unique_ptr<XCBitmap>& sheet = nationCounters[kind][static_cast<size_t>(nation)];
            // Emptied first, so that loading again does not keep an old sheet whose file is gone.
            sheet.reset();
            const std::string path = qx::ResolvePath(std::string(NationKeyword(nation)) + "\\" + files[kind]);
            if (!FileExists(path.c_str()))
                continue;
            sheet = std::make_unique<XCBitmap>(DibFile(path.c_str()));
            if (sheet->IsNull())
                sheet.reset();
        }
    }
    counters100 = LoadSheet(files[0]);
    counters50 = LoadSheet(files[1]);
}

// Tells whether a hex below this one on the map stands higher, in which case the units here are
// clipped so as not to be drawn over it. Neighbours off the map do not count.
bool ZoomDraw::LowerNeighbourHigher(int x, int y) const {
    const int level = LevelAt(x, y);
    for (int direction : {DirectionSet::DownLeft, DirectionSet::Down, DirectionSet::DownRight}) {
        int nx = 0;
        int ny = 0;
        if (Neighbour(direction, x, y, nx, ny) && LevelAt(nx, ny) > level)
            return true;
    }
    return false;
}

// Marks beyond the eight positions are ignored.
void ZoomDraw::MarkSelection(const int* positions, int count) {
    TRACE_OP(2, "ZoomDraw::MarkSelection");
    selection.fill(false);
    for (int i = 0; i < count; ++i) {
        if (positions[i] >= 0 && positions[i] < SelectionMarks)
            selection[static_cast<size_t>(positions[i])] = true;
    }
}

void ZoomDraw::OnLButtonDblClk(const QPoint& at) {
    TRACE_OP(1, "ZoomDraw::OnLButtonDblClk");
    if (Is3D() && counters3D) {
        // Puts the lifted counters back and shows the pile whole before the base class handles the
        // click.
        stackOffset = 0;
        RedrawHex(currentX, currentY);
    }
    ForcesDraw::OnLButtonDblClk(at);
}

void ZoomDraw::OnLButtonDown(const QPoint& at) {
    TRACE_OP(1, "ZoomDraw::OnLButtonDown");
    if (Is3D() && counters3D) {
        int x = 0;
        int y = 0;
        HexAt(at, x, y);
        if (x == currentX && y == currentY) {
            // Another press on the current hex lifts one more counter. A stack of three goes
            // through 1, 2 and 3, where all are lifted, and back to 0.
            if (++stackOffset > engine->StackCount(x, y))
                stackOffset = 0;
        } else {
            // The current hex is still the old one here, so the redraw below shows its pile whole
            // again before the base class takes the press.
            stackOffset = 0;
        }
        RedrawHex(currentX, currentY);
    }
    ForcesDraw::OnLButtonDown(at);
}

int ZoomDraw::OnCreate() {
    TRACE_OP(1, "ZoomDraw::OnCreate");
    if (ForcesDraw::OnCreate() == -1)
        return -1;
    LoadCounterSheets();
    return 0;
}

// A place named twice keeps its first counter; a later one, or one whose direction names no place,
// takes the first free place, and is left out when none is free.
std::array<int, 6> ZoomDraw::PicturePlaces(int x, int y, bool headquartersOnly) const {
    TRACE_OP(4, "ZoomDraw::PicturePlaces");
    std::array<int, 6> places;
    places.fill(-1);
    std::vector<std::pair<int, int>> displaced;
    int index = 0;
    // The index advances past skipped counters too, since it has to remain the position in the
    // stack.
    for (const ListNode<Counter>* node = engine->stacks(x, y).head; node; node = node->next, ++index) {
        const Counter& counter = node->value;
        if (headquartersOnly && !(counter.unit && counter.unit->IsHQ()))
            continue;
        // A counter with an empty display gets no place and so is not drawn.
        if (!counter.display.IsEmpty()) {
            const int place = DirectionIndex(counter.display);
            if (place < 6 && places[static_cast<size_t>(place)] == -1)
                places[static_cast<size_t>(place)] = index;
            else
                displaced.push_back({index, place});
        }
        if (headquartersOnly)
            break;
    }
    // Waits until the whole stack is walked, so that a displaced counter does not take a place a
    // later one names. If counters 0 and 1 name place 2 and counter 2 names place 0, counter 1
    // ends in place 1.
    for (const auto& [counter, place] : displaced) {
        const auto free = std::find(places.begin(), places.end(), -1);
        const UnitItem* unit = ListNodeAt(engine->stacks(x, y), counter + 1)->value.unit;
        if (qx::_loglevel >= 1)
            LOG_AT(LOG_ENGINE, false, INFO, 1, "ZoomUnitDraw",
                   "ZoomUnitDraw: Unit [%s] At [%d,%d] Invalid Position [%d]", unit ? unit->name.c_str() : "",
                   x, y, place);
        if (free != places.end())
            *free = counter;
    }
    return places;
}

void ZoomDraw::RegionDraw(QPainter& dc, int x0, int y0, int columns, int rows) {
    TRACE_OP(2, "ZoomDraw::RegionDraw");
    if (!Is3D()) {
        ForcesDraw::RegionDraw(dc, x0, y0, columns, rows);
        return;
    }
    for (int y = y0; y < y0 + rows; ++y) {
        // Odd columns go first, so where pictures overlap the even ones of the row lie over them,
        // and the next row over both.
        for (int parity : {1, 0}) {
            for (int x = x0; x < x0 + columns; ++x) {
                if (x % 2 != parity)
                    continue;
                if (HexNeedsForces(x, y))
                    DrawHex3D(dc, x, y);
                if (PlottedFireShown(x, y))
                    DrawCell3D(dc, media::Cell3DPlottedFire, x, y);
                if (Flags(x, y) & HexImpassable)
                    DrawImpassableMark(dc, x, y);
            }
        }
    }
}

void ZoomDraw::SelectUnitsAt(int x, int y, const int* positions, int count) {
    TRACE_OP(4, "ZoomDraw::SelectUnitsAt");
    // Through the most derived layer, whose overlay may depend on the current hex. Making the hex
    // current clears the marks, so they are set afterwards and the hex shown again with them.
    SetCurrentHex(x, y);
    MarkSelection(positions, count);
    // The marks show in the bases alone, so without bases there is nothing to redraw.
    if (Is3D() && unitBasesShown)
        RedrawHex(currentX, currentY);
}

void ZoomDraw::SetCounters3D(bool on) {
    TRACE_OP(1, "ZoomDraw::SetCounters3D");
    counters3D = on;
    if (Is3D())
        RedrawAll();
}

// The marks are positions in the stack of the hex being left, so they are dropped before the
// current hex changes.
void ZoomDraw::SetCurrentHex(int x, int y) {
    TRACE_OP(2, "ZoomDraw::SetCurrentHex");
    ClearSelection();
    ForcesDraw::SetCurrentHex(x, y);
}

// Replaces the marks but keeps the current hex, unlike SelectUnitsAt.
void ZoomDraw::SetSelection(const int* positions, int count) {
    TRACE_OP(4, "ZoomDraw::SetSelection");
    MarkSelection(positions, count);
    if (Is3D() && unitBasesShown)
        RedrawHex(currentX, currentY);
}

// Passing true shows the bases and false hides them.
void ZoomDraw::SetUnitBasesOff(bool shown) {
    TRACE_OP(1, "ZoomDraw::SetUnitBasesOff");
    unitBasesShown = shown;
    if (Is3D())
        RedrawAll();
}

void ZoomDraw::ZoomUnitDraw(QPainter& dc, int x, int y, bool headquartersOnly) {
    TRACE_OP(4, "ZoomDraw::ZoomUnitDraw");
    // DrawUnitPictures draws the laid bridges itself, between its pictures. The pile does not, so
    // here they follow it and lie on top, outside its clip.
    if (counters3D) {
        DrawCounterPile(dc, x, y, headquartersOnly);
        DrawLaidBridges3D(dc, x, y);
    } else {
        DrawUnitPictures(dc, x, y, headquartersOnly);
    }
}
