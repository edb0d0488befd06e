/*
 * A tool bar that places its buttons itself, in rows that break where an item is marked to wrap.
 * SetButtons cuts the pictures from the strip, makes the buttons and binds them to commands, and
 * Layout then gives the items their places. An item with id 0 is a separator: it has a width but
 * no button and no picture. ItemRect and sizeHint read the places Layout stored, so a change of
 * width or wrap runs Layout again.
 */
#include "xmfc/FlowToolBar.h"

#include "CommandRouter.h"
#include "Logging.h"

#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

FlowToolBar::FlowToolBar(const QImage& strip, int imageSize, QSize buttonSize, int barHeight, QWidget* parent)
    : QWidget(parent), strip_(strip), imageSize_(imageSize), buttonSize_(buttonSize), barHeight_(barHeight) {
    setObjectName("ToolBar");
}

FlowToolBar::~FlowToolBar() = default;

// The button shows its command's action as the router's update handlers leave it.
void FlowToolBar::Bind(Item& item) {
    TRACE_OP(2, "FlowToolBar::Bind");
    qx::CommandRouter* router = qx::CommandRouter::Of(this);
    if (!item.button || !router)
        return;
    QToolButton* button = item.button;
    const int id = item.id;
    // Without this, a button given a new command by SetCommand would still run the old one at a
    // click as well.
    button->disconnect();
    // The lambda holds the id and not the Item, as SetButtons passes a local that is copied into
    // items_ afterwards. The router is looked up again at the click.
    QObject::connect(button, &QToolButton::clicked, this, [this, id]() {
        if (qx::CommandRouter* r = qx::CommandRouter::Of(this))
            r->Execute(id);
    });
    QAction* action = router->Action(id);
    const auto follow = [button, action]() {
        button->setEnabled(action->isEnabled());
        button->setCheckable(action->isCheckable());
        button->setChecked(action->isChecked());
        button->setToolTip(action->toolTip());
    };
    // With the button as context, the connection ends when SetButtons deletes the button.
    QObject::connect(action, &QAction::changed, button, follow);
    follow();
    router->WatchIdle(id);
}

int FlowToolBar::CommandAt(int index) const {
    return index >= 0 && index < ButtonCount() ? items_[static_cast<size_t>(index)].id : 0;
}

QRect FlowToolBar::ItemRect(int index) const {
    return index >= 0 && index < ButtonCount() ? items_[static_cast<size_t>(index)].rect : QRect();
}

void FlowToolBar::Layout() {
    TRACE_OP(3, "FlowToolBar::Layout");
    // With a bar of 28 and buttons of 22 the rows are 26 apart; buttons taller than the bar allows
    // still do not overlap.
    const int rowHeight = std::max(barHeight_ - 2, buttonSize_.height());
    int x = 0;
    int y = 0;
    for (Item& item : items_) {
        const int width = item.id == 0 ? separatorWidth_ : buttonSize_.width();
        item.rect = QRect(x, y, width, buttonSize_.height());
        if (item.button)
            item.button->setGeometry(item.rect);
        x += width;
        if (item.wrap) {
            x = 0;
            y += rowHeight;
        }
    }
    updateGeometry();
}

// Makes a strip in the order of ids, the form SetButtons cuts up. With stripIds 10, 11, 12 and ids
// 12, 0, 10, the first cell comes from cell 2 and the second from cell 0.
QImage FlowToolBar::PickedStrip(const QImage& strip, std::span<const int> stripIds,
                                const std::vector<int>& ids, int imageSize) {
    TRACE_OP(1, "FlowToolBar::PickedStrip");
    const int buttons =
        static_cast<int>(std::count_if(ids.begin(), ids.end(), [](int id) { return id != 0; }));
    // At least one cell, since an image of no width is null and cannot be painted on.
    QImage picked(std::max(1, buttons) * imageSize, imageSize, QImage::Format_ARGB32);
    picked.fill(Qt::transparent);
    QPainter painter(&picked);
    int at = 0;
    for (const int id : ids) {
        if (id == 0)
            continue;
        const auto found = std::find(stripIds.begin(), stripIds.end(), id);
        if (found != stripIds.end()) {
            const int from = static_cast<int>(found - stripIds.begin());
            painter.drawImage(QPoint(at * imageSize, 0), strip,
                              QRect(from * imageSize, 0, imageSize, imageSize));
        }
        // Counts an id the strip lacks too: its cell stays transparent and the later pictures stay
        // with their buttons.
        ++at;
    }
    return picked;
}

int FlowToolBar::Rows() const {
    int rows = 1;
    // A wrap on the last item is not counted, as no row follows it.
    for (size_t i = 0; i + 1 < items_.size(); ++i)
        rows += items_[i].wrap ? 1 : 0;
    return rows;
}

void FlowToolBar::SetButtons(const int* ids, int count) {
    TRACE_OP(2, "FlowToolBar::SetButtons");
    for (Item& item : items_)
        delete item.button;
    items_.clear();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        Item item{ids[i], nullptr, false, QRect()};
        if (ids[i] != 0) {
            item.button = new QToolButton(this);
            item.button->setAutoRaise(true);
            item.button->setIconSize(QSize(imageSize_, imageSize_));
            const QImage picture = strip_.copy(image * imageSize_, 0, imageSize_, imageSize_);
            if (!picture.isNull())
                item.button->setIcon(QPixmap::fromImage(picture));
            // Separators do not advance the picture, so the strip holds no cells for them.
            ++image;
            Bind(item);
        }
        items_.push_back(item);
    }
    Layout();
}

void FlowToolBar::SetCommand(int index, int id) {
    TRACE_OP(2, "FlowToolBar::SetCommand");
    // A separator cannot become a button here, nor a button a separator. The picture stays as it
    // was.
    if (index < 0 || index >= ButtonCount() || id == 0 || items_[static_cast<size_t>(index)].id == 0)
        return;
    items_[static_cast<size_t>(index)].id = id;
    Bind(items_[static_cast<size_t>(index)]);
}

void FlowToolBar::SetSeparatorWidth(int pixels) {
    separatorWidth_ = std::max(pixels, 0);
    Layout();
}

void FlowToolBar::SetWrap(int index, bool on) {
    if (index < 0 || index >= ButtonCount())
        return;
    items_[static_cast<size_t>(index)].wrap = on;
    Layout();
}

// Asked by every layout of the frame, so it writes no trace.
QSize FlowToolBar::sizeHint() const {
    int right = 0;
    int bottom = 0;
    for (const Item& item : items_) {
        right = std::max(right, item.rect.right() + 1);
        bottom = std::max(bottom, item.rect.bottom() + 1);
    }
    // Keeps below the last row the space a single row has: with a bar of 28 and buttons of 22, two
    // rows end at 48 and the height is 54.
    return QSize(right, std::max(barHeight_, bottom + (barHeight_ - buttonSize_.height())));
}

bool FlowToolBar::Wraps(int index) const {
    return index >= 0 && index < ButtonCount() && items_[static_cast<size_t>(index)].wrap;
}
