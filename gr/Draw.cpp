/*
 * Draws the game's marks over the map of AnimateDraw: night shading, overlays, fire marks, the
 * undo trail and the arrows of orders. RegionDraw lays the night shades under the base's region
 * and the arrows over it, while DrawLayers adds marks after the base's layers. Both paths rely on
 * InOverlay to tell whether a hex belongs to the current overlay. The setters store the state that
 * these read at the next redraw. An overlay for one unit needs SetOverlayMode first and then
 * SetOverlayUnit.
 */
#include "Draw.h"

#include "Bounding.h"
#include "Control.h"
#include "Logging.h"
#include "UnitItem.h"
#include "xmfc/Callback.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

namespace {

QRect Square(const QPoint& centre, int edge) {
    return QRect(centre.x() - edge / 2, centre.y() - edge / 2, edge, edge);
}

} // namespace

Draw::Draw(Control* engine_, QWidget* parent) : AnimateDraw(engine_, parent), numberFont("MS Sans Serif") {
    TRACE_OP(1, "Draw::Draw");
    numberFont.setPixelSize(18);
    numberFont.setBold(true);
}

Draw::~Draw() {
    ListFreeAll(reachable);
}

// Copies out the sites of the side to move, without those whose hex the other side occupies. The
// list is a snapshot: later changes to the sites show only once it is built again.
void Draw::BuildSAMCoverage() {
    TRACE_OP(1, "Draw::BuildSAMCoverage");
    samCoverage.clear();
    const int side = engine->side;
    for (int x = 0; x < engine->samSites.Width(); ++x) {
        for (int y = 0; y < engine->samSites.Height(); ++y) {
            const SAMSite& site = engine->samSites(x, y);
            if (site.side == side && engine->OccupyingSide(x, y) != OtherSide(side))
                samCoverage.push_back({x, y, side, site.value});
        }
    }
}

// A side under the A/I's fog of war keeps its plans to itself.
void Draw::DrawAIOrders(QPainter& dc) {
    TRACE_OP(2, "Draw::DrawAIOrders");
    const int side = engine->side;
    // The side also indexes engine->orders, so anything but 0 or 1 must stop here.
    if (side < 0 || side > 1 || engine->IsAIFogOfWar(side))
        return;
    for (const ListNode<Order>* node = engine->orders[side].head; node; node = node->next) {
        const Order& order = node->value;
        if (highlightOrg && !highlightOrg->Contains(order.organisation))
            continue;
        HexPair start = order.hqAt;
        // An x of -1 means no headquarters hex. The centre of the order's box stands in, and an
        // order with neither is skipped.
        if (start.x == -1) {
            if (order.box.IsEmpty())
                continue;
            start = order.CentreOfBox();
        }
        const HexPair end = order.destination.x == -1 ? start : order.destination;
        const int orgSide = order.organisation ? SideOfNation(order.organisation->nation) : 0;
        const QPen& pen = order.organisation && order.organisation == highlightOrg
                              ? highlightPen
                              : sidePens[orgSide == 1 ? 1 : 0];
        DrawArrow(dc, pen, order.organisation, start.x, start.y, end.x, end.y);
    }
}

void Draw::DrawFireMarks(QPainter& dc) {
    TRACE_OP(2, "Draw::DrawFireMarks");
    if (assaultMode && engine->defendX != -1)
        DrawMarkCell(dc, media::CellDefendingHex, media::Cell3DDefendingHex, engine->defendX,
                     engine->defendY);
    const HexPair block = Sight::BlockingHex();
    if (block.x != -1 && OnMap(block.x, block.y))
        DrawMarkCell(dc, viewMode == 0 ? media::CellSightBlockSmall : media::CellSightBlock,
                     media::Cell3DSightBlock, block.x, block.y);
    if (Is3D())
        return;
    const Target::Flash& flash = engine->flash;
    if (flash.to.x != -1 && OnMap(flash.to.x, flash.to.y))
        DrawMarkCell(dc, media::CellDefendingHex, media::CellDefendingHex, flash.to.x, flash.to.y);
    if (flash.from.x != -1 && flash.to.x != -1 &&
        (flash.from.x != flash.to.x || flash.from.y != flash.to.y) && OnMap(flash.from.x, flash.from.y)) {
        dc.save();
        dc.setPen(fireLinePen);
        dc.drawLine(FirerPoint(flash.from.x, flash.from.y), TargetPoint(flash.to.x, flash.to.y));
        dc.restore();
    }
}

void Draw::DrawHexColours(QPainter& dc, int x0, int y0, int columns, int rows) {
    TRACE_OP(2, "Draw::DrawHexColours");
    const HexGrid<int>& colours = engine->record31Values;
    for (int x = x0; x < std::min(x0 + columns, colours.Width()); ++x) {
        for (int y = y0; y < std::min(y0 + rows, colours.Height()); ++y) {
            const int rgb = colours(x, y);
            // 0 means no colour, so pure black cannot be shown. 0xFF8000 gives red 255, green 128
            // and blue 0.
            if (rgb == 0)
                continue;
            const int w = ColumnPitch();
            const int h = RowPitch();
            dc.fillRect(QRect(HexCentreX(x, y) - w / 2, HexCentreY(x, y) - h / 2, w, h),
                        QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
        }
    }
}

void Draw::DrawLayers(QPainter& dc, const QRect& rect) {
    TRACE_OP(2, "Draw::DrawLayers");
    // Later calls paint over earlier ones. The hex colours come last and are opaque, so they hide
    // the marks beneath them.
    AnimateDraw::DrawLayers(dc, rect);
    const auto [x0, y0, columns, rows] = HexRangeOfRect(rect);
    DrawFireMarks(dc);
    DrawUndoTrail(dc);
    if (showAIOrders)
        DrawAIOrders(dc);
    DrawOverlay(dc, x0, y0, columns, rows);
    DrawHexColours(dc, x0, y0, columns, rows);
}

void Draw::DrawMarkCell(QPainter& dc, int cell2D, int cell3D, int x, int y) {
    TRACE_OP(4, "Draw::DrawMarkCell");
    if (Is3D()) {
        BlitCell(dc, SymbolSheet(),
                 Square(QPoint(HexCentreX(x, y), HexCentreY(x, y)), MapDraw::SymbolCellSize()),
                 MapDraw::SymbolCellOrigin(cell3D));
        return;
    }
    BlitCell(dc, SymbolSheet(), CellRect(x, y), MapCopy::SymbolCellOrigin(cell2D));
}

void Draw::DrawOverlay(QPainter& dc, int x0, int y0, int columns, int rows) {
    TRACE_OP(2, "Draw::DrawOverlay");
    const bool night = NightShadingApplies();
    QPen outline(altHighlight ? QColor(244, 239, 239) : QColor(255, 215, 0), viewMode == 0 ? 1 : 2);
    // The outline style marks the hexes inside the overlay, the shading style those outside. At
    // night the shading is left to RegionDraw, which already darkens the hexes outside.
    for (int x = x0; x < x0 + columns; ++x) {
        for (int y = y0; y < y0 + rows; ++y) {
            if (InOverlay(x, y)) {
                if (hexHighlightStyle != StyleOutline)
                    continue;
                QPoint points[7];
                HexagonPoints(points, x, y);
                dc.save();
                dc.setPen(outline);
                dc.drawPolyline(points, 7);
                dc.restore();
            } else if (hexHighlightStyle == StyleShading && !night) {
                DrawImpassableMark(dc, x, y);
            }
        }
    }
}

void Draw::DrawPreOrder(QPainter& dc, const PreOrder& order, const PreOrder* previous) {
    TRACE_OP(4, "Draw::DrawPreOrder");
    int sx = -1;
    int sy = -1;
    if (!PreOrderStart(order, previous, sx, sy) || order.x == -1)
        return;
    const int side = order.formation ? SideOfNation(order.formation->nation) : 0;
    // The selected order is known by its address, so selectedPreOrder must point into
    // engine->preOrders, not to a copy.
    const QPen& pen = &order == selectedPreOrder ? highlightPen : sidePens[side == 1 ? 1 : 0];
    DrawArrow(dc, pen, order.formation, sx, sy, order.x, order.y);
    if (!preOrderHighlightOnly)
        return;
    const QRect square = Square(QPoint(HexCentreX(order.x, order.y), HexCentreY(order.x, order.y)), 32);
    const QString text = QString::asprintf("%d", order.startTurn);
    dc.save();
    dc.setFont(numberFont);
    dc.setBackgroundMode(Qt::TransparentMode);
    // Black first, then white one pixel up and to the left, leaves a shadow at the lower right of
    // the number.
    dc.setPen(Qt::black);
    dc.drawText(square, Qt::AlignCenter, text);
    dc.setPen(Qt::white);
    dc.drawText(square.translated(-1, -1), Qt::AlignCenter, text);
    dc.restore();
}

void Draw::DrawPreOrders(QPainter& dc) {
    TRACE_OP(2, "Draw::DrawPreOrders");
    const PreOrder* previous = nullptr;
    for (const ListNode<PreOrder>* node = engine->preOrders.head; node; node = node->next) {
        const PreOrder& order = node->value;
        if (!preOrderHighlightOnly || order.formation == highlightOrg)
            DrawPreOrder(dc, order, previous);
        // Moves on even when an order is not drawn, so PreOrderStart sees the order just before
        // this one in the list. For formations A, A, B, A the second arrow starts where the first
        // ends, but the fourth starts from the middle of A's hexes.
        previous = &order;
    }
}

void Draw::DrawUndoTrail(QPainter& dc) {
    TRACE_OP(2, "Draw::DrawUndoTrail");
    HexPositions hexes;
    engine->UndoHexes(hexes);
    const int edge = viewMode == 3 ? MapCopy::SymbolCellSize() / 2 : MapCopy::SymbolCellSize();
    for (const ListNode<HexPair>* node = hexes.head; node; node = node->next) {
        const int v = engine->TrailMark(node->value.x, node->value.y);
        if (v == 0)
            continue;
        const QRect square = Square(
            QPoint(HexCentreX(node->value.x, node->value.y), HexCentreY(node->value.x, node->value.y)), edge);
        if (Is3D())
            BlitCell(dc, SymbolSheet(), square, MapDraw::SymbolCellOrigin(media::Cell3DTrailBase + v));
        else
            BlitCell(dc, SymbolSheet(), square, MapCopy::SymbolCellOrigin(media::CellTrailBase + v));
    }
    // The list filled by UndoHexes is local to this call, and its nodes have to be freed here.
    ListFreeAll(hexes);
}

QPoint Draw::FirerPoint(int x, int y) const {
    return MarkerPoint(x, y, engine->flash.firerDisplay);
}

int Draw::HexValue(int x, int y) const {
    const HexGrid<int>& nearest = engine->nearestSide;
    if (x < 0 || y < 0 || x >= nearest.Width() || y >= nearest.Height())
        return -1;
    return nearest(x, y);
}

// Shading falls on the hexes for which this is false. A mode still without its unit or data
// therefore has to choose: false shades the whole map, true leaves it plain.
bool Draw::InOverlay(int x, int y) {
    TRACE_OP(4, "Draw::InOverlay");
    switch (overlayMode) {
    case OverlayNone:
        // With no overlay the answer is chosen so that DrawOverlay draws nothing: the outline
        // style needs false, the shading style true.
        return hexHighlightStyle == StyleShading;
    case OverlayVisible:
        return engine->HasLOS(currentX, currentY, x, y);
    case OverlayCommandRange:
        if (overlayX == -1 || !overlayUnit.unit)
            return false;
        return (x == overlayX && y == overlayY) ||
               HexDistance(overlayX, overlayY, x, y) <= Ammo::CommandRange(overlayUnit);
    case OverlayTargets:
        return overlayX != -1 && overlayUnit.unit &&
               engine->CanFireHex(overlayUnit, overlayX, overlayY, x, y, 0, false);
    case OverlayMaximumRange:
        return overlayX != -1 && overlayUnit.unit && InRangeOfOverlayUnit(x, y);
    case OverlayReachable:
        // An empty list counts every hex as reachable, so nothing is shaded before
        // SetReachableHexes has run.
        return !reachable.head || HexList::Find(reachable, x, y) != nullptr;
    case OverlaySAMCoverage: {
        const int side = engine->side;
        // Without a site, or under the A/I's fog of war, the whole map counts as covered; in the
        // second case no site is given away.
        if (samCoverage.empty() || engine->IsAIFogOfWar(side))
            return true;
        return std::any_of(samCoverage.begin(), samCoverage.end(), [&](const SAMCoverage& entry) {
            // The side is checked again because the list may have been built while the other side
            // was to move.
            return entry.side == side && HexDistance(entry.x, entry.y, x, y) <= entry.range;
        });
    }
    case OverlayAirStrikeLimits: {
        const int limit = engine->pdata.airStrikeLimit[engine->side == 1 ? 1 : 0];
        // A limit of 0 means no limit. With a limit of 2, hexes with 0 or 1 strikes are still
        // inside.
        return limit == 0 || engine->airStrikes(x, y) < limit;
    }
    case OverlayProtected:
        return !InProtectedHex(x, y);
    default:
        return false;
    }
}

// A protection radius of a group of the side not to move reaches the hex.
bool Draw::InProtectedHex(int x, int y) const {
    TRACE_OP(4, "Draw::InProtectedHex");
    const int other = OtherSide(engine->side);
    const auto protects = [&](const Reinforce& group) {
        // The radius is exclusive: a protection of 3 covers distances 0 to 2, and 0 covers
        // nothing. An arrival x of -1 means no arrival hex.
        return group.Side() == other && group.arrival.x != -1 &&
               HexDistance(group.arrival.x, group.arrival.y, x, y) < group.protection;
    };
    for (const ListNode<Scheduled>* node = engine->scheduled.head; node; node = node->next) {
        if (protects(node->value))
            return true;
    }
    // The scheduled groups are in one list, but reinforcements is indexed by side, so the side has
    // to be checked before the second search.
    if (other != 0 && other != 1)
        return false;
    for (const ListNode<Reinforce>* node = engine->reinforcements[other].head; node; node = node->next) {
        if (protects(node->value))
            return true;
    }
    return false;
}

// Headquarters by their command rating, supply by its value, the rest between their least minimum
// range and their greatest attack range.
bool Draw::InRangeOfOverlayUnit(int x, int y) {
    const int d = HexDistance(overlayX, overlayY, x, y);
    // InOverlay has made sure that overlayUnit.unit is not null; a new caller must do the same.
    const UnitItem& unit = *overlayUnit.unit;
    if (unit.IsHQ())
        return d <= Ammo::CommandRating(overlayUnit);
    if (unit.type == TypeSUP)
        return d <= Ammo::CommandValue(overlayUnit);
    // With hard range 2 to 5 and soft range 1 to 3, distances 1 to 5 pass: 6 is beyond both
    // ranges, and 0 is under both minimums.
    if (unit.hardRange < d && unit.softRange < d)
        return false;
    return !(d < unit.hardMinRange && d < unit.softMinRange);
}

QPoint Draw::MarkerPoint(int x, int y, DirectionSet display) const {
    const int index = DirectionIndex(display);
    if (Is3D() && index < 6) {
        QPoint points[6];
        MarkerPoints(points, x, y);
        return points[index];
    }
    return QPoint(HexCentreX(x, y), HexCentreY(x, y));
}

bool Draw::NightShadingApplies() const {
    // Dawn and dusk are asked for separately, so they are shaded even if the engine counts them as
    // day turns.
    return nightShading && (!engine->IsDayTurn() || engine->IsDawnTurn() || engine->IsDuskTurn());
}

// Finds the hex an arrow starts from, or returns false when there is none. A formation on the map
// starts at the destination of the previous order if that was its own, else at the middle of its
// bounding box: xmin 4 and xmax 9 give 6. One without hexes starts where its headquarters is due
// to arrive.
bool Draw::PreOrderStart(const PreOrder& order, const PreOrder* previous, int& x, int& y) const {
    TRACE_OP(4, "Draw::PreOrderStart");
    if (!order.formation)
        return false;
    BoundingBox box;
    engine->MarkOrgHexes(box, order.formation);
    if (box.IsEmpty()) {
        for (const ListNode<Scheduled>* node = engine->scheduled.head; node; node = node->next) {
            for (const ListNode<Counter>* c = node->value.counters.head; c; c = c->next) {
                if (c->value.unit && c->value.unit->id == order.formation->id && c->value.unit->IsHQ()) {
                    x = node->value.arrival.x;
                    y = node->value.arrival.y;
                    return x != -1;
                }
            }
        }
        return false;
    }
    if (previous && previous->formation == order.formation) {
        x = previous->x;
        y = previous->y;
    } else {
        x = (box.xmin + box.xmax) / 2;
        y = (box.ymin + box.ymax) / 2;
    }
    return x != -1;
}

void Draw::RedrawBetween(int x1, int y1, int x2, int y2) {
    TRACE_OP(2, "Draw::RedrawBetween");
    if (x1 == -1 || y1 == -1 || x2 == -1 || y2 == -1 || (x1 == x2 && y1 == y2) || !OnMap(x1, y1))
        return;
    const QPoint a = FirerPoint(x1, y1);
    const QPoint b = TargetPoint(x2, y2);
    const QRect span = QRect(a, b).normalized();
    // Half a hex is added on each side so that the area reaches round both ends, not just along
    // the line.
    RedrawRegion(span.adjusted(-HalfColumnPitch(), -HalfRowPitch(), HalfColumnPitch(), HalfRowPitch()));
}

void Draw::RedrawFlash() {
    TRACE_OP(2, "Draw::RedrawFlash");
    // Works from the record as it is now: once the record has changed, the area of the old shot
    // can no longer be found here.
    const Target::Flash& flash = engine->flash;
    RedrawBetween(flash.from.x, flash.from.y, flash.to.x, flash.to.y);
}

void Draw::Refresh2D() {
    TRACE_OP(2, "Draw::Refresh2D");
    if (!Is3D())
        RedrawAll();
}

void Draw::RegionDraw(QPainter& dc, int x0, int y0, int columns, int rows) {
    TRACE_OP(2, "Draw::RegionDraw");
    if (NightShadingApplies()) {
        // Each column's runs of shaded hexes go at once. A shade reaches over its neighbours' sides: the
        // grid goes over all the shades.
        const auto shaded = [&](int x, int y) { return overlayMode == OverlayNone || !InOverlay(x, y); };
        std::vector<std::array<int, 3>> runs;
        for (int x = x0; x < x0 + columns; ++x) {
            // With only row 3 of rows 0 to 5 unshaded, the runs are (0, 3) and (4, 2) as start and
            // count; y jumps past row 3, already known to be unshaded. An unshaded hex at y gives
            // a run with count 0, which the drawing calls below receive too.
            for (int y = y0; y < y0 + rows;) {
                int end = y;
                while (end < y0 + rows && shaded(x, end))
                    ++end;
                runs.push_back({x, y, end - y});
                y = end + 1;
            }
        }
        for (const auto& [x, y, count] : runs)
            DrawNightShades(dc, x, y, count);
        for (const auto& [x, y, count] : runs)
            DrawNightOutlines(dc, x, y, count);
    }
    // What the base draws here comes after the shades and is not darkened by them; the arrows go
    // on top.
    AnimateDraw::RegionDraw(dc, x0, y0, columns, rows);
    if (showAIOrders)
        DrawAIOrders(dc);
    if (preOrdersShown)
        DrawPreOrders(dc);
}

void Draw::SelectUnitsAt(int x, int y, const int* positions, int count) {
    TRACE_OP(4, "Draw::SelectUnitsAt");
    // The visible overlay is seen from the current hex, so moving that hex can change marks all
    // over the map and needs a full redraw. The other modes leave the work to the base.
    if (overlayMode != OverlayVisible) {
        AnimateDraw::SelectUnitsAt(x, y, positions, count);
        return;
    }
    MarkSelection(positions, count);
    SetCurrentHexQuiet(x, y);
    RedrawAll();
}

void Draw::SetArtilleryMode(bool on) {
    TRACE_OP(4, "Draw::SetArtilleryMode");
    artilleryMode = on;
    RedrawAll();
}

// Does not redraw: the mark on the defending hex follows at the next redraw.
void Draw::SetAssaultMode(bool on) {
    assaultMode = on;
}

void Draw::SetCurrentHex(int x, int y) {
    TRACE_OP(2, "Draw::SetCurrentHex");
    // Redraws everything for the same reason as SelectUnitsAt, but drops the selection as well.
    // The callback runs after either branch.
    if (overlayMode == OverlayVisible) {
        SetCurrentHexQuiet(x, y);
        ClearSelection();
        RedrawAll();
    } else {
        AnimateDraw::SetCurrentHex(x, y);
    }
    if (currentHexCallback)
        currentHexCallback->Call();
}

// Takes ownership of the callback and releases the one before; null leaves none to call.
void Draw::SetCurrentHexCallback(Callbackk* callback) {
    currentHexCallback.reset(callback);
}

void Draw::SetHexHighlightStyle(int style) {
    TRACE_OP(1, "Draw::SetHexHighlightStyle");
    hexHighlightStyle = style;
    RedrawAll();
}

void Draw::SetOverlayMode(int mode) {
    TRACE_OP(1, "Draw::SetOverlayMode");
    // Asking for the current mode again turns it off.
    overlayMode = mode == overlayMode ? OverlayNone : mode;
    switch (overlayMode) {
    // The unit's place is forgotten, so InOverlay takes in no hex until SetOverlayUnit gives a new
    // one and redraws.
    case OverlayCommandRange:
        overlayX = -1;
        overlayY = -1;
        return;
    case OverlayTargets:
    case OverlayMaximumRange:
        // No redraw yet, as SetOverlayUnit does it. Until then the previous unit and place stay in
        // force.
        return;
    case OverlayReachable:
        ListFreeAll(reachable);
        return;
    case OverlaySAMCoverage:
        BuildSAMCoverage();
        break;
    default:
        break;
    }
    RedrawAll();
}

void Draw::SetOverlayUnit(const Counter& counter, int x, int y) {
    TRACE_OP(1, "Draw::SetOverlayUnit");
    overlayUnit = counter;
    overlayX = x;
    overlayY = y;
    RedrawAll();
}

void Draw::SetPreOrderDisplay(bool shown, bool highlightOnly, const PreOrder* selected) {
    TRACE_OP(1, "Draw::SetPreOrderDisplay");
    preOrdersShown = shown;
    preOrderHighlightOnly = highlightOnly;
    selectedPreOrder = selected;
    RedrawAll();
}

void Draw::SetReachableHexes(const HexPositions& hexes) {
    TRACE_OP(1, "Draw::SetReachableHexes");
    ListAssign(reachable, hexes);
    // The mode has to be set before the hexes: SetOverlayMode empties the list when it turns this
    // overlay on, so hexes given earlier would be lost.
    if (overlayMode == OverlayReachable)
        RedrawAll();
}

void Draw::SetShowAIOrders(bool on) {
    TRACE_OP(1, "Draw::SetShowAIOrders");
    showAIOrders = on;
    RedrawAll();
}

void Draw::Startup() {
    TRACE_OP(1, "Draw::Startup");
    // Set directly, as SetOverlayMode would also redraw. The base's Startup comes last so that it
    // finds no overlay left from before.
    overlayMode = OverlayNone;
    overlayX = -1;
    overlayY = -1;
    ListFreeAll(reachable);
    AnimateDraw::Startup();
}

QPoint Draw::TargetPoint(int x, int y) const {
    return MarkerPoint(x, y, engine->flash.targetDisplay);
}
