/*
 * Draws list rows whose text holds tabs. paint lets the style draw the row without its text and
 * then puts the pieces between the tabs at the offsets from PieceStarts; sizeHint uses the same
 * offsets, so the width asked for a row matches what is drawn.
 */
#include "TabStopDelegate.h"

#include "Logging.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <algorithm>

TabStopDelegate::TabStopDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TabStopDelegate::Install(QListWidget& list) {
    TRACE_OP(2, "TabStopDelegate::Install");
    list.setItemDelegate(new TabStopDelegate(&list));
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    TRACE_OP(4, "TabStopDelegate::paint");
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    const QString text = plain.text;
    // The style must not see the text: it would draw it as one run beneath the pieces. It still
    // draws the background, the selection and any icon.
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &plain, widget);
    const QStringList pieces = text.split('\t');
    const std::vector<int> starts = PieceStarts(text, plain.fontMetrics);
    painter->save();
    painter->setFont(plain.font);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QRect piece(area.left() + starts[static_cast<size_t>(i)], area.top(),
                          area.width() - starts[static_cast<size_t>(i)], area.height());
        // A piece that starts at or beyond the right edge of the text area has no room and is
        // skipped.
        if (piece.width() > 0)
            painter->drawText(piece, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pieces[i]);
    }
    painter->restore();
}

// With stops every 48 pixels and pieces 30, 50 and 10 wide, the starts are 0, 48 and 144: the
// second piece ends at 98, past the stop at 96. A piece ending exactly on a stop moves the next
// one a full stop on. Splitting gives at least one piece even for an empty text, so the result is
// never empty, which sizeHint relies on.
std::vector<int> TabStopDelegate::PieceStarts(const QString& text, const QFontMetrics& metrics) {
    TRACE_OP(4, "TabStopDelegate::PieceStarts");
    const int stop = StopWidth(metrics);
    std::vector<int> starts;
    int x = 0;
    for (const QString& piece : text.split('\t')) {
        if (!starts.empty())
            x = (x / stop + 1) * stop;
        starts.push_back(x);
        x += metrics.horizontalAdvance(piece);
    }
    return starts;
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    TRACE_OP(4, "TabStopDelegate::sizeHint");
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const std::vector<int> starts = PieceStarts(text, option.fontMetrics);
    const int width = starts.back() + option.fontMetrics.horizontalAdvance(text.section('\t', -1));
    // Two average characters are added as a margin, and the base width stands when it is larger.
    size.setWidth(std::max(size.width(), width + 2 * option.fontMetrics.averageCharWidth()));
    return size;
}

// The average character is that of the dialog units: the mean width of the 52 letters, rounded.
int TabStopDelegate::StopWidth(const QFontMetrics& metrics) {
    // Adding 26, half of 52, rounds the mean: 340 pixels give 366 / 52 = 7, so a stop of 56. The
    // minimum of 1 keeps PieceStarts from dividing by zero.
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return std::max(1, StopCharacters * ((letters + 26) / 52));
}
