#pragma once
// Draws the rows of a list with their tabs expanded to fixed stops, as the game's list boxes show
// columns: each piece after a tab starts at the next stop beyond the end of the piece before it. The
// stops lie every eight average letters of the list's font.
#include <QStyledItemDelegate>
#include <vector>

class QFontMetrics;
class QListWidget;

class TabStopDelegate : public QStyledItemDelegate {
public:
    static constexpr int StopCharacters = 8;

    explicit TabStopDelegate(QObject* parent);

    // Sets the delegate on the list; the list owns it.
    static void Install(QListWidget& list);
    // Where each piece between tabs starts, in pixels from the text's left edge.
    static std::vector<int> PieceStarts(const QString& text, const QFontMetrics& metrics);
    // The distance between two stops for the font.
    static int StopWidth(const QFontMetrics& metrics);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
