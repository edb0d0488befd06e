/*
 * Keeps a side's players as list lines and paints them through its own delegate. The constructor
 * cuts one picture strip into pixmaps; AddPlayer puts the name and the flags on a line, and the
 * delegate reads them back when it paints. Row order carries meaning: the first line is drawn as
 * the commander, and a line's row also chooses its picture, so players must be added in order of
 * position.
 */
#include "PlayerList.h"

#include "Logging.h"
#include "MediaLayout.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The role under which a line keeps its flags; AddPlayer, Flags and the delegate must all use the
// same one.
constexpr int FlagsRole = Qt::UserRole;

// Draws a line of the list: picture, then the name in the commander's or a player's font and colour.
class PlayerDelegate : public QStyledItemDelegate {
public:
    // The list is also the delegate's parent, so the pointer kept here stays valid as long as the
    // delegate lives.
    explicit PlayerDelegate(PlayerList* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        TRACE_OP(4, "PlayerList::DrawItem");
        if (!index.isValid())
            return;
        const QRect line = option.rect;
        // Row 0 is position 1, because picture 0 stands for nobody.
        const QPixmap picture = list_->Picture(index.row() + 1);
        if (!picture.isNull())
            painter->drawPixmap(line.left(), line.top() + (line.height() - picture.height()) / 2, picture);
        const QRect text = line.adjusted(PlayerList::TextIndent, 0, 0, 0);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        // Only the part right of the indent is filled, so a selection does not cover the picture.
        painter->fillRect(text, selected ? option.palette.highlight() : option.palette.base());
        QFont font = list_->font();
        font.setPixelSize(11);
        font.setBold(index.row() == 0);
        painter->setFont(font);
        const int flags = index.data(FlagsRole).toInt();
        painter->setPen((flags & 1) != 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (selected || (option.state & QStyle::State_HasFocus) != 0) {
            painter->setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
            // A one pixel outline reaches one pixel beyond the rectangle's width and height, so
            // both are reduced to stay within the line.
            painter->drawRect(text.adjusted(0, 0, -1, -1));
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), PlayerList::ItemHeight);
    }

private:
    PlayerList* list_;
};

} // namespace

PlayerList::PlayerList(int side, QWidget* parent) : QListWidget(parent), side_(side) {
    TRACE_OP(2, "PlayerList::PlayerList");
    setItemDelegate(new PlayerDelegate(this));
    setUniformItemSizes(true);
    // The 32 bit format lets the loop below treat each scan line as an array of QRgb and gives the
    // pixels an alpha channel.
    QImage strip =
        QImage(QString(media::ResourcePrefix) + "Players.bmp").convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < strip.height(); ++y) {
        // White is the strip's background: each white pixel, whatever its alpha, becomes fully
        // transparent.
        auto* pixel = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if ((pixel[x] & 0xFFFFFF) == 0xFFFFFF)
                pixel[x] = 0;
    }
    // Only whole pictures are cut; a narrower rest at the right end is dropped. If the strip fails
    // to load, its width is 0 and Picture returns null pixmaps.
    for (int x = 0; x + media::TreePictureWidth <= strip.width(); x += media::TreePictureWidth)
        pictures_.push_back(
            QPixmap::fromImage(strip.copy(x, 0, media::TreePictureWidth, media::TreePictureHeight)));
}

void PlayerList::AddPlayer(const CharString& name, int flags) {
    // Passing the list as parent appends the line and hands its ownership to the list.
    auto* line = new QListWidgetItem(QString::fromUtf8(name.c_str()), this);
    line->setData(FlagsRole, flags);
}

int PlayerList::Flags(int row) const {
    const QListWidgetItem* line = item(row);
    // A row that does not exist reads as 0, the same as a player without flags.
    return line ? line->data(FlagsRole).toInt() : 0;
}

QPixmap PlayerList::Picture(int position) const {
    return position >= 0 && static_cast<size_t>(position) < pictures_.size()
               ? pictures_[static_cast<size_t>(position)]
               : QPixmap();
}
