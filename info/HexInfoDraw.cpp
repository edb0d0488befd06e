// The panel's picture: background tiles, the unit boxes of the shown stack, the shift buttons and the
// terrain section, drawn into the panel's image; and the hit tests on what was drawn last.
#include "Control.h"
#include "Counter.h"
#include "Draw.h"
#include "FileTextUi.h"
#include "HexInfo.h"
#include "ItemTables.h"
#include "Logging.h"
#include "MapDraw.h"
#include "SymbolTables.h"
#include "UnitItem.h"
#include "xmfc/MemoryBitmap.h"
#include "xmfc/XCBitmap.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int SymbolSize = 32;
// A symbol's number gives its cell on the sheet: the remainder by this is the column, the quotient
// the row.
constexpr int SheetColumns = 12;
constexpr int TravelMarkCell = 14; // (64, 32) on the large symbol sheet
// A turn of the computer's shows a few dozen hexes in the panel, most of them more than once.
constexpr size_t KeptTerrainDrawings = 32;

// A picture that is not there counts as having no size, so the layout and the hit tests can add up
// sizes without checking each picture.
int Width(const MemoryBitmap* picture) {
    return picture ? picture->Width() : 0;
}

int Height(const MemoryBitmap* picture) {
    return picture ? picture->Height() : 0;
}

void BlitWhole(QPainter& dc, const MemoryBitmap* picture, int x, int y) {
    if (picture)
        picture->Blit(dc, QRect(x, y, picture->Width(), picture->Height()), QPoint(0, 0));
}

} // namespace

// During a hold the drawing is only noted down, so any number of changes cost a single DrawNow.
// The repaint is requested in both cases, and paintEvent catches up on a held drawing before it
// shows the image.
void HexInfo::DrawAll() {
    TRACE_OP(2, "HexInfo::DrawAll");
    if (holding)
        drawHeld = true;
    else
        DrawNow();
    update();
}

// Has to run before the other drawing steps, as it covers the whole image and puts the cursor back
// to the start.
void HexInfo::DrawBackground(QPainter& dc) {
    TRACE_OP(2, "HexInfo::DrawBackground");
    dc.fillRect(image.rect(), Qt::black);
    const MemoryBitmap* tile = Vertical() ? blankboxV.get() : blankboxH.get();
    // The size check is more than caution: a tile of zero height would keep the loop below from
    // ever advancing.
    if (tile && Vertical() && tile->Height() > 0) {
        for (int y = 0; y < height(); y += tile->Height())
            BlitWhole(dc, tile, 0, y);
    } else if (tile && !Vertical() && tile->Width() > 0) {
        for (int x = 0; x < width(); x += tile->Width())
            BlitWhole(dc, tile, x, 0);
    }
    // From here on each section draws at the cursor and moves it past itself, down a vertical
    // panel or along a horizontal one.
    cursorX = 0;
    cursorY = 0;
}

// A paint or a click before the hold ends reads the drawing the held changes would have made; the
// paint they asked for is on its way.
void HexInfo::DrawHeld() {
    TRACE_OP(2, "HexInfo::DrawHeld");
    if (drawHeld)
        DrawNow();
}

// The hexagon reaches 35 pixels to either side of the centre and 30 up and down. The first corner
// is repeated at the end because a polyline does not close itself. TerrainArea must cover this
// reach.
void HexInfo::DrawHexOutline(QPainter& dc, const QRect& textRect) const {
    TRACE_OP(2, "HexInfo::DrawHexOutline");
    const int cx = textRect.left() + textRect.width() / 2;
    const int cy = textRect.top() + textRect.height() / 2;
    const QPoint corners[7] = {QPoint(cx - 17, cy - 30), QPoint(cx + 17, cy - 30), QPoint(cx + 35, cy),
                               QPoint(cx + 17, cy + 30), QPoint(cx - 17, cy + 30), QPoint(cx - 35, cy),
                               QPoint(cx - 17, cy - 30)};
    dc.save();
    dc.setPen(QPen(Qt::black, 2, Qt::SolidLine));
    dc.drawPolyline(corners, 7);
    dc.restore();
}

// Centred across the box, 60 pixels below its top. The name is written over it, so the bar has to
// be drawn first.
void HexInfo::DrawNameBar(QPainter& dc, int x, int y) {
    TRACE_OP(4, "HexInfo::DrawNameBar");
    if (nameBar)
        BlitWhole(dc, nameBar.get(), x + (boxWidth - nameBar->Width()) / 2, y + 60);
}

// Redraws the whole image from the current state; nothing reaches the screen until paintEvent
// copies it there.
void HexInfo::DrawNow() {
    TRACE_OP(2, "HexInfo::DrawNow");
    // Lowered here rather than in DrawHeld, so a direct drawing also settles a held one and it is
    // not repeated.
    drawHeld = false;
    if (ClientInvalid())
        return;
    QPainter dc(&image);
    dc.setBackgroundMode(Qt::OpaqueMode);
    dc.setBackground(Qt::white);
    dc.setPen(Qt::black);
    DrawBackground(dc);
    // Before the window gives it a hex (a battle loaded, the hot spot set) the panel has nothing to say.
    if (!hexShown)
        return;
    // The units come first because the terrain section begins wherever they leave the cursor. With
    // no units to show it begins at the start of the panel.
    DrawUnits(dc);
    DrawTerrain(dc);
}

void HexInfo::DrawShiftButtons(QPainter& dc) {
    TRACE_OP(2, "HexInfo::DrawShiftButtons");
    // Being disabled outranks being pressed: a button with nothing to shift to looks disabled even
    // while its pressed flag is set.
    const int backState = firstShown == 0 ? StateDisabled : backPressed ? StatePressed : StateUp;
    const int forwardState = !more ? StateDisabled : forwardPressed ? StatePressed : StateUp;
    const int x = cursorX;
    const int y = cursorY;
    if (Vertical()) {
        // The pictures of one direction lie together in shiftPictures, and the state is added to
        // the direction's first index to find the right one.
        const MemoryBitmap* up = shiftPictures[static_cast<size_t>(ShiftUp + backState)].get();
        const MemoryBitmap* down = shiftPictures[static_cast<size_t>(ShiftDown + forwardState)].get();
        BlitWhole(dc, up, x, y);
        BlitWhole(dc, down, x + Width(up), y);
        // The two buttons stand side by side here, so the cursor moves by one button's height, not
        // two. In the horizontal panel they are stacked and it moves by one width.
        cursorY += Height(down);
    } else {
        const MemoryBitmap* left = shiftPictures[static_cast<size_t>(ShiftLeft + backState)].get();
        const MemoryBitmap* right = shiftPictures[static_cast<size_t>(ShiftRight + forwardState)].get();
        BlitWhole(dc, left, x, y);
        BlitWhole(dc, right, x, y + Height(left));
        cursorX += Width(right);
    }
    DrawTexts(dc, ShiftButtonTexts(x, y));
}

// Draws at most capacity boxes, starting from index firstShown, and records the index of each
// drawn counter in shownIndices.
void HexInfo::DrawStack(QPainter& dc, bool hqOnly) {
    TRACE_OP(2, "HexInfo::DrawStack");
    const std::vector<int> selected = SelectedIndices();
    int i = 0;
    int drawn = 0;
    for (const ListNode<Counter>* node = engine->stacks(hexX, hexY).head; node; node = node->next) {
        const Counter& counter = node->value;
        // Counters before the window or after it is full are not drawn but still counted, since
        // the total decides below whether more remain.
        if (i < firstShown || drawn >= capacity) {
            ++i;
            continue;
        }
        if (hqOnly && !(counter.unit && counter.unit->IsHQ()))
            continue;
        shownIndices.push_back(i);
        DrawUnit(dc, counter, std::find(selected.begin(), selected.end(), i) != selected.end());
        ++drawn;
        ++i;
    }
    // With the whole stack shown, eight counters and room for six give 8 > 6 at the start, so more
    // remain; shifted by two, 8 > 8 fails and the end is reached.
    more = i > firstShown + capacity;
    // The buttons take up room only when something lies out of view on either side. InUnitArea
    // uses the same condition to leave that room out.
    if (firstShown > 0 || more)
        DrawShiftButtons(dc);
}

// Shaping the section's texts is most of the panel's cost, and the computer's turn shows the same few
// hexes again and again: a section drawn from the same picture and texts over the same pixels as one of
// the last drawings leaves that drawing's pixels, which are copied instead.
void HexInfo::DrawTerrain(QPainter& dc) {
    TRACE_OP(2, "HexInfo::DrawTerrain");
    const int x = cursorX;
    const int y = cursorY;
    const MemoryBitmap* picture = Vertical() ? terrainV.get() : terrainH.get();
    // Moved before the kept drawings are searched, so the cursor ends past the section on both
    // ways out. The hit tests subtract the section's size from it again.
    if (Vertical())
        cursorY += Height(picture);
    else
        cursorX += Width(picture);
    const QRect textRect = TerrainTextRect(x, y);
    std::vector<PanelText> texts = TerrainTexts(textRect);
    const bool highDensity = logicalDpiY() > 96;
    const QRect area = TerrainArea(picture, x, y, texts) & image.rect();
    // Must be taken before anything of the section is drawn: it is part of what a kept drawing is
    // recognised by. Texts and the hexagon may blend with or leave free what lies beneath, so the
    // same section over other pixels is another drawing.
    QImage before = image.copy(area);
    const auto same =
        std::find_if(terrainDrawings.begin(), terrainDrawings.end(), [&](const TerrainDrawing& d) {
            // The cheap comparisons stand first; the pixels are compared only when everything else
            // agrees.
            return d.picture == picture && d.at == QPoint(x, y) && d.outline == alternateView &&
                   d.highDensity == highDensity && d.area == area && d.texts == texts && d.before == before;
        });
    if (same != terrainDrawings.end()) {
        dc.drawImage(area.topLeft(), same->after);
        // Keeps the list in order of use, the latest at the end. A hit on A in A, B, C leaves B,
        // C, A, so the next drawing to be dropped is B.
        std::rotate(same, same + 1, terrainDrawings.end());
        return;
    }
    BlitWhole(dc, picture, x, y);
    if (alternateView)
        DrawHexOutline(dc, textRect);
    DrawTexts(dc, texts);
    // The pixels under the section are mostly the same background: the drawings share them.
    for (const TerrainDrawing& drawing : terrainDrawings)
        if (drawing.before == before) {
            // QImage shares its pixels between copies, so this assignment lets go of the new copy
            // and holds on to the one already kept.
            before = drawing.before;
            break;
        }
    // The front is the drawing unused for longest. Dropping it before the new one is added keeps
    // the list within its limit.
    if (terrainDrawings.size() >= KeptTerrainDrawings)
        terrainDrawings.erase(terrainDrawings.begin());
    // The second copy is taken after the drawing, so it holds the finished pixels that a later hit
    // puts back.
    terrainDrawings.push_back(TerrainDrawing{picture, QPoint(x, y), alternateView, highDensity,
                                             std::move(texts), area, std::move(before), image.copy(area)});
}

void HexInfo::DrawTexts(QPainter& dc, const std::vector<PanelText>& texts) const {
    TRACE_OP(4, "HexInfo::DrawTexts");
    dc.save();
    // DrawNow sets an opaque white background, which would put a white block behind each text. The
    // restore at the end brings that mode back for the caller.
    dc.setBackgroundMode(Qt::TransparentMode);
    for (const PanelText& text : texts) {
        dc.setFont(TextFont(text));
        const QString words = qx::FromFileText(text.text);
        const int flags = text.align | Qt::TextSingleLine;
        // Set anew for each text, as the one before left its own colour in the pen. Shadow and
        // outline are drawn in black first and the text itself last, on top of them.
        dc.setPen(Qt::black);
        if (text.style == PanelText::Shadowed) {
            dc.drawText(text.place.translated(1, 1), flags, words);
        } else if (text.style == PanelText::Outlined) {
            for (const QPoint offset : {QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1), QPoint(1, 1)})
                dc.drawText(text.place.translated(offset), flags, words);
        }
        dc.setPen(text.colour);
        dc.drawText(text.place, flags, words);
    }
    dc.restore();
}

// The back of the box is shown only for a counter that is not hidden; a hidden one keeps its
// normal face in the alternate view too.
void HexInfo::DrawUnit(QPainter& dc, const Counter& counter, bool selected) {
    TRACE_OP(4, "HexInfo::DrawUnit");
    if (counter.unit && alternateView && !IsHidden(counter))
        DrawUnitAlt(dc, counter, selected);
    else if (counter.unit)
        DrawUnitNorm(dc, counter, selected);
    // The cursor moves on even when the counter has no unit and nothing was drawn, which leaves
    // its place in the row empty.
    if (Vertical())
        cursorY += boxHeight;
    else
        cursorX += boxWidth;
}

// The left half of the picture is the plain box, the right half the selected one. A nation out of
// range or without a picture gets no box, and the rest of the unit is drawn regardless.
void HexInfo::DrawUnitBox(QPainter& dc, const Counter& counter, int x, int y, bool selected) const {
    TRACE_OP(4, "HexInfo::DrawUnitBox");
    const int nation = counter.unit->nation;
    if (nation < 0 || nation >= static_cast<int>(unitBoxes.size()) || !unitBoxes[static_cast<size_t>(nation)])
        return;
    unitBoxes[static_cast<size_t>(nation)]->Blit(dc, QRect(x, y, boxWidth, boxHeight),
                                                 QPoint(selected ? boxWidth : 0, 0));
}

// The order is the layering: the box lies at the bottom, symbol and picture on it, then the name
// bar, and the texts on top of all.
void HexInfo::DrawUnitNorm(QPainter& dc, const Counter& counter, bool selected) {
    TRACE_OP(4, "HexInfo::DrawUnitNorm");
    const int x = cursorX;
    const int y = cursorY;
    DrawUnitBox(dc, counter, x, y, selected);
    DrawUnitSymbol(dc, counter, x, y);
    DrawUnitPicture(dc, counter, x, y);
    DrawNameBar(dc, x, y);
    DrawTexts(dc, FactorLines(counter, x, y, boxWidth));
    DrawTexts(dc, {NameLine(counter, x, y, boxWidth)});
    DrawTexts(dc, StatusLines(counter, x, y, boxWidth));
}

void HexInfo::DrawUnitPicture(QPainter& dc, const Counter& counter, int x, int y) const {
    TRACE_OP(4, "HexInfo::DrawUnitPicture");
    // The key is the nation's keyword, a slash and the whole of second, colons included. A unit
    // whose key is not found is drawn without a picture.
    const auto found =
        pictures.find(std::string(NationKeyword(counter.unit->nation)) + "/" + counter.unit->second.c_str());
    if (found == pictures.end())
        return;
    const XCBitmap& picture = *found->second;
    picture.BlitTransparent(
        dc, QRect(x + (boxWidth - picture.Width()) / 2, y, picture.Width(), picture.Height()), QPoint(0, 0));
}

void HexInfo::DrawUnitSymbol(QPainter& dc, const Counter& counter, int x, int y) {
    TRACE_OP(4, "HexInfo::DrawUnitSymbol");
    // A null view also ends in a null sheet, so the return below covers both and view can be used
    // freely after it.
    const XCBitmap* nationSheet =
        view ? view->NationSheetOf(ForcesDraw::SheetLarge, counter.unit->nation) : nullptr;
    if (!nationSheet)
        return;
    const int side = counter.Side();
    // Side 1 stands at the right when sideOneRight is set, otherwise side 0 does. At the right the
    // 32 pixel symbol begins 38 before the box's edge, which leaves 6 free; at the left 5 are
    // free.
    const bool atRight = (sideOneRight && side == 1) || (!sideOneRight && side == 0);
    const QRect dest(atRight ? x + boxWidth - 38 : x + 5, y + 5, SymbolSize, SymbolSize);
    nationSheet->BlitTransparent(dc, dest, QPoint(view->HighlightCell(counter, hexX, hexY) * SymbolSize, 0));
    const XCBitmap* symbols = MapDraw::SharedSymbolSheet;
    if (!symbols)
        return;
    const int n = SymbolIndex(counter, false);
    // Symbol 30 lies in column 6 and row 2 of the sheet, so it is taken from (192, 64). It goes
    // over the nation's cell drawn before it, and the travel mark over both.
    symbols->BlitTransparent(dc, dest, QPoint(n % SheetColumns * SymbolSize, n / SheetColumns * SymbolSize));
    if (counter.flags & CounterTravel)
        symbols->BlitTransparent(
            dc, dest,
            QPoint(TravelMarkCell % SheetColumns * SymbolSize, TravelMarkCell / SheetColumns * SymbolSize));
}

void HexInfo::DrawUnits(QPainter& dc) {
    TRACE_OP(2, "HexInfo::DrawUnits");
    // Reset before the early return, so that a hex off the map does not keep the shift buttons or
    // the indices of the last stack.
    more = false;
    shownIndices.clear();
    if (!engine || !engine->OnMap(hexX, hexY))
        return;
    // The cases go from most to least known: the whole stack, then a single box marked unknown,
    // then only the headquarters. If none applies no box is drawn and the terrain moves up to the
    // start.
    if (HexForcesShown())
        DrawStack(dc, false);
    else if (engine->HexSpottedTwo(hexX, hexY))
        DrawUnknown(dc);
    else if (engine->HexSpottedThree(hexX, hexY))
        DrawStack(dc, true);
}

// Stands in for the stack with one box, whatever its size, and records nothing in shownIndices.
void HexInfo::DrawUnknown(QPainter& dc) {
    TRACE_OP(2, "HexInfo::DrawUnknown");
    const int x = cursorX;
    const int y = cursorY;
    const int nation = engine->OccupyingNation(hexX, hexY);
    if (nation >= 0 && nation < static_cast<int>(unitBoxes.size()) && unitBoxes[static_cast<size_t>(nation)])
        unitBoxes[static_cast<size_t>(nation)]->Blit(dc, QRect(x, y, boxWidth, boxHeight), QPoint(0, 0));
    if (unknownPicture) {
        // The picture holds two versions side by side, the left for side 0 and the right for the
        // other; only half its width is drawn and centred.
        const int half = unknownPicture->Width() / 2;
        const int from = engine->OccupyingSide(hexX, hexY) == 0 ? 0 : half;
        unknownPicture->BlitTransparent(
            dc, QRect(x + (boxWidth - half) / 2, y, half, unknownPicture->Height()), QPoint(from, 0));
    }
    DrawNameBar(dc, x, y);
    const int barWidth = Width(nameBar.get());
    DrawTexts(dc, {PanelText{"Unknown", Qt::white,
                             QRect(x + (boxWidth - barWidth) / 2, y + 63, barWidth, Height(nameBar.get())),
                             Qt::AlignHCenter | Qt::AlignVCenter, PanelText::Plain, PanelText::Small}});
    if (Vertical())
        cursorY += boxHeight;
    else
        cursorX += boxWidth;
}

// Finds the button by going back from the cursor, which after a drawing stands at the end of the
// terrain. With one box of 100, buttons of 20 and terrain of 150 it stands at 270, and 270 - 150 -
// 20 gives the buttons' top at 100.
bool HexInfo::HitShiftBack(int px, int py) const {
    TRACE_OP(4, "HexInfo::HitShiftBack");
    if (firstShown <= 0)
        return false;
    if (Vertical()) {
        const MemoryBitmap* up = ShiftPictureAt(ShiftUp);
        const int b = cursorY - Height(terrainV.get()) - Height(ShiftPictureAt(ShiftDown));
        return px >= 0 && px < Width(up) && py >= b && py < b + Height(up);
    }
    const MemoryBitmap* left = ShiftPictureAt(ShiftLeft);
    const int a = cursorX - Width(terrainH.get()) - Width(ShiftPictureAt(ShiftRight));
    return py >= 0 && py < Height(left) && px >= a && px < a + Width(left);
}

// The forward button is the second of the pair, so its own width, or its height in the horizontal
// panel, is taken as the offset past the first. This needs both pictures to be of the same size.
bool HexInfo::HitShiftForward(int px, int py) const {
    TRACE_OP(4, "HexInfo::HitShiftForward");
    if (!more)
        return false;
    if (Vertical()) {
        const MemoryBitmap* down = ShiftPictureAt(ShiftDown);
        const int b = cursorY - Height(terrainV.get()) - Height(down);
        return px >= Width(down) && px < 2 * Width(down) && py >= b && py < b + Height(down);
    }
    const MemoryBitmap* right = ShiftPictureAt(ShiftRight);
    const int a = cursorX - Width(terrainH.get()) - Width(right);
    return py >= Height(right) && py < 2 * Height(right) && px >= a && px < a + Width(right);
}

// Tests only along the panel's length: everything before the buttons, or before the terrain when
// there are none, belongs to the units.
bool HexInfo::InUnitArea(int px, int py) const {
    TRACE_OP(4, "HexInfo::InUnitArea");
    const bool buttons = firstShown > 0 || more;
    if (Vertical())
        return py < cursorY - Height(terrainV.get()) - (buttons ? Height(ShiftPictureAt(ShiftUp)) : 0);
    return px < cursorX - Width(terrainH.get()) - (buttons ? Width(ShiftPictureAt(ShiftLeft)) : 0);
}

// A held drawing must be made up before the image is copied, or the window would show the state
// from before the hold.
void HexInfo::paintEvent(QPaintEvent*) {
    DrawHeld();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image, rect());
}

// The hit tests pass a direction's first index, so they measure that picture whatever state is on
// display; the states of a button therefore have to be equally large.
const MemoryBitmap* HexInfo::ShiftPictureAt(int index) const {
    return shiftPictures[static_cast<size_t>(index)].get();
}

// The picture, the hexagon of the alternate view, and every text's place with its shadow or outline,
// widened by a line's height for the ink of glyphs reaching past their place.
QRect HexInfo::TerrainArea(const MemoryBitmap* picture, int x, int y,
                           const std::vector<PanelText>& texts) const {
    TRACE_OP(2, "HexInfo::TerrainArea");
    constexpr int InkMargin = 16;
    // Covers the hexagon's 35 pixels and its pen, with some to spare for the centre, which is
    // rounded differently here than in DrawHexOutline.
    constexpr int OutlineReach = 40;
    QRect area(x, y, Width(picture), Height(picture));
    const QRect textRect = TerrainTextRect(x, y);
    // The rectangle starts as the single centre pixel and grows to 81 by 81. It is included in the
    // normal view as well.
    area |= QRect(textRect.center(), textRect.center())
                .adjusted(-OutlineReach, -OutlineReach, OutlineReach, OutlineReach);
    for (const PanelText& text : texts)
        area |= text.place.adjusted(-InkMargin, -InkMargin, InkMargin, InkMargin);
    return area;
}

// Boxes before firstShown take no room, so the sum starts to grow there. With firstShown 2 and a
// step of 100, coordinate 150 passes index 2 at a sum of 100 and gives 3 at 200.
int HexInfo::UnitIndexAt(int coordinate) const {
    TRACE_OP(2, "HexInfo::UnitIndexAt");
    const int count = StackCount();
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        if (i >= firstShown)
            sum += BoxStep();
        if (sum > coordinate)
            return i;
    }
    // One past the last valid index, meaning that the point lies behind the last box; a caller has
    // to check for it before using the result.
    return count;
}

int HexInfo::UnitIndexAtX(int px) const {
    return UnitIndexAt(px);
}

int HexInfo::UnitIndexAtY(int py) const {
    return UnitIndexAt(py);
}
