/*
 * Draws a list whose items show a unit's symbol, an optional broken or disrupted mark and a text.
 * Qt asks the delegate to paint and measure, and the delegate passes both requests to the list's
 * DrawItem and MeasureItem. DrawItem has ItemLayout work out the places, symbol cell and text
 * colour, then paints from the shared symbol sheet. ItemLayout gets the counter from ItemUnit,
 * which returns null here, and an item without a counter is not painted.
 */
#include "IconList.h"

#include "Control.h"
#include "Counter.h"
#include "Logging.h"
#include "MapDraw.h"
#include "SymbolTables.h"
#include "xmfc/Gdi.h"
#include "xmfc/XCBitmap.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

constexpr int SheetColumns = 12;
// Upper left corners of the marks in the symbol sheet, in pixels: with cells of 32, this is column
// 10 of row 1.
const QPoint BrokenMark(320, 32);
const QPoint DisruptedMark(288, 32);

// The owner drawing of the list's items.
class IconListDelegate : public QStyledItemDelegate {
public:
    // The list is also the delegate's parent, so Qt deletes the delegate with it and list_ does
    // not outlive the list.
    explicit IconListDelegate(IconList* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        list_->DrawItem(*painter, index.row(), option.rect, (option.state & QStyle::State_Selected) != 0,
                        (option.state & QStyle::State_HasFocus) != 0);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return list_->MeasureItem(index.row());
    }

private:
    IconList* list_;
};

} // namespace

IconList::IconList(const Control* theEngine, QWidget* parent)
    : QListWidget(parent), engine(theEngine), symbols(MapDraw::SharedSymbolSheet) {
    TRACE_OP(2, "IconList::IconList");
    font = *NewFont("MS Shell Dlg 2", 14, 0, 0, 0, 700, 0, false, false, false, 0, 0, 0, 0);
    grey = palette().color(QPalette::Disabled, QPalette::Text);
    setItemDelegate(new IconListDelegate(this));
}

IconList::~IconList() = default;

void IconList::DrawItem(QPainter& dc, int index, const QRect& rect, bool selected, bool focused) const {
    TRACE_OP(4, "IconList::DrawItem");
    const IconItemLayout layout = ItemLayout(index, rect);
    if (layout.cell < 0)
        return;
    dc.save();
    DrawUnitIcon(dc, layout);
    DrawStatusMark(dc, layout);
    // The text background is filled after the symbols, so a mark that reaches into the text's
    // place is covered there.
    dc.fillRect(layout.text, palette().color(QPalette::Base));
    dc.setFont(font);
    dc.setPen(layout.textColour);
    const QListWidgetItem* entry = item(index);
    dc.drawText(layout.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                entry ? entry->text() : QString());
    if (focused) {
        dc.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(layout.text.adjusted(0, 0, -1, -1));
    }
    if (selected) {
        // Difference with white inverts the pixels, so the selection must come after the text and
        // the focus frame. The restore below brings back the normal mode.
        dc.setCompositionMode(QPainter::CompositionMode_Difference);
        dc.fillRect(layout.text, Qt::white);
    }
    dc.restore();
}

void IconList::DrawStatusMark(QPainter& dc, const IconItemLayout& layout) const {
    TRACE_OP(4, "IconList::DrawStatusMark");
    if (symbols && !layout.mark.isNull())
        symbols->BlitTransparent(dc, layout.mark, layout.markFrom);
}

void IconList::DrawUnitIcon(QPainter& dc, const IconItemLayout& layout) const {
    TRACE_OP(4, "IconList::DrawUnitIcon");
    if (symbols)
        symbols->BlitTransparent(
            dc, layout.symbol,
            QPoint(layout.cell % SheetColumns * SymbolSize, layout.cell / SheetColumns * SymbolSize));
}

bool IconList::IsItemGreyed(int) const {
    return false;
}

IconItemLayout IconList::ItemLayout(int index, const QRect& rect) const {
    TRACE_OP(4, "IconList::ItemLayout");
    IconItemLayout layout;
    const Counter* counter = ItemUnit(index);
    if (!counter)
        return layout;
    QRect r = rect;
    const int top = r.top() + (r.height() - SymbolSize) / 2;
    layout.cell = iconStyle ? IconIndex(*counter) : SymbolIndex(*counter, false);
    layout.symbol = QRect(r.left() - 5, top, SymbolSize, SymbolSize);
    r.setLeft(r.left() + 27);
    const bool broken = (counter->flags & CounterBroken) != 0;
    // A counter has room for one mark, and broken takes precedence over disrupted. The symbol ends
    // at 27 pixels, where the text would begin; a mark covers 20 to 52 and moves the text to 45.
    if (broken || (engine && engine->IsDisrupted(*counter))) {
        layout.markFrom = broken ? BrokenMark : DisruptedMark;
        layout.mark = QRect(r.left() - 7, top, SymbolSize, SymbolSize);
        r.setLeft(r.left() + 18);
    }
    layout.text = r;
    layout.textColour = IsItemGreyed(index) ? grey : palette().color(QPalette::Text);
    return layout;
}

const Counter* IconList::ItemUnit(int) const {
    return nullptr;
}

// A symbol is 32 pixels high: a lower item would let it spill over its neighbours.
QSize IconList::MeasureItem(int index) const {
    TRACE_OP(4, "IconList::MeasureItem");
    const QFontMetrics metrics(font);
    const QListWidgetItem* entry = item(index);
    const QString text = entry ? entry->text() : QString();
    return QSize(SymbolSize + metrics.horizontalAdvance(text), std::max(metrics.height(), SymbolSize));
}

void IconList::SetIconStyle(bool icons) {
    TRACE_OP(2, "IconList::SetIconStyle");
    iconStyle = icons;
    // The items are painted on the viewport, so that is the widget to refresh.
    viewport()->update();
}
