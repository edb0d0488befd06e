#include "xmfc/XCDrawnToolBar.h"

#include "CommandRouter.h"
#include "Logging.h"
#include "xmfc/Gdi.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

QImage MappedStrip(const QImage& strip, const QRgb* colourMap, const QPalette& palette) {
    QImage mapped = strip.convertToFormat(OpaqueFormat);
    if (!colourMap)
        return mapped;
    const QRgb to[3] = {palette.color(QPalette::Button).rgb(), palette.color(QPalette::Light).rgb(),
                        palette.color(QPalette::Dark).rgb()};
    for (int y = 0; y < mapped.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(mapped.scanLine(y));
        for (int x = 0; x < mapped.width(); ++x) {
            for (int i = 0; i < 3; ++i) {
                if ((row[x] | 0xFF000000u) == (colourMap[i] | 0xFF000000u)) {
                    row[x] = to[i];
                    break;
                }
            }
        }
    }
    return mapped;
}

} // namespace

XCDrawnToolBar::XCDrawnToolBar(const QImage& strip, const QRgb* colourMap, QWidget* parent)
    : QWidget(parent), strip_(MappedStrip(strip, colourMap, palette())) {
    TRACE_OP(1, "XCDrawnToolBar::XCDrawnToolBar");
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

XCDrawnToolBar::~XCDrawnToolBar() {
    TRACE_OP(1, "XCDrawnToolBar::~XCDrawnToolBar");
}

// The actions belong to the window's command router, which the bar finds once it lies in the window.
void XCDrawnToolBar::BindActions() {
    TRACE_OP(1, "XCDrawnToolBar::BindActions");
    qx::CommandRouter* router = qx::CommandRouter::Of(this);
    if (bound_ || !router)
        return;
    bound_ = true;
    for (const Item& item : items_) {
        if (item.id == 0)
            continue;
        router->WatchIdle(item.id);
        connect(router->Action(item.id), &QAction::changed, this, qOverload<>(&QWidget::update));
    }
}

// Asked for every button of every repaint, so it writes no trace.
int XCDrawnToolBar::CommandAt(int index) const {
    return index >= 0 && index < ButtonCount() ? items_[static_cast<size_t>(index)].id : 0;
}

bool XCDrawnToolBar::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    TRACE_OP(4, "XCDrawnToolBar::event");
    const auto* help = static_cast<QHelpEvent*>(event);
    const int index = ItemAt(help->pos());
    qx::CommandRouter* router = qx::CommandRouter::Of(this);
    if (index >= 0 && router && CommandAt(index) != 0)
        QToolTip::showText(help->globalPos(), router->Tip(CommandAt(index)), this);
    else
        QToolTip::hideText();
    return true;
}

// Asked for every button of every repaint, so it writes no trace.
bool XCDrawnToolBar::IsChecked(int id) const {
    qx::CommandRouter* router = qx::CommandRouter::Of(const_cast<XCDrawnToolBar*>(this));
    return router && router->Has(id) && router->Action(id)->isChecked();
}

// Asked for every button of every repaint and click, so it writes no trace.
bool XCDrawnToolBar::IsEnabled(int id) const {
    qx::CommandRouter* router = qx::CommandRouter::Of(const_cast<XCDrawnToolBar*>(this));
    return router && router->Has(id) && router->Action(id)->isEnabled();
}

// Asked at every mouse event over the bar, so it writes no trace.
int XCDrawnToolBar::ItemAt(const QPoint& at) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].rect.contains(at))
            return static_cast<int>(i);
    }
    return -1;
}

QRect XCDrawnToolBar::ItemRect(int index) const {
    return index >= 0 && index < ButtonCount() ? items_[static_cast<size_t>(index)].rect : QRect();
}

// Items run left to right inside the margins; a row ends after an item that wraps.
void XCDrawnToolBar::Layout() {
    TRACE_OP(4, "XCDrawnToolBar::Layout");
    const QMargins margins = contentsMargins();
    int x = margins.left();
    int y = margins.top();
    for (Item& item : items_) {
        const int width = item.id == 0 ? separatorWidth_ : buttonWidth_;
        item.rect = QRect(x, y, width, buttonHeight_);
        x += width;
        if (item.wrap) {
            x = margins.left();
            y += buttonHeight_;
        }
    }
    updateGeometry();
    update();
}

// A pressed button shows pressed only while the mouse is over it. Runs at every move: no trace.
void XCDrawnToolBar::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const bool over = pressed_ >= 0 && ItemAt(event->position().toPoint()) == pressed_;
    if (over != pressedOver_) {
        pressedOver_ = over;
        update();
    }
}

void XCDrawnToolBar::mousePressEvent(QMouseEvent* event) {
    TRACE_OP(1, "XCDrawnToolBar::mousePressEvent");
    const int index = ItemAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0 || !IsEnabled(CommandAt(index))) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = index;
    pressedOver_ = true;
    update();
}

// A button runs its command when the mouse is let go over it.
void XCDrawnToolBar::mouseReleaseEvent(QMouseEvent* event) {
    TRACE_OP(1, "XCDrawnToolBar::mouseReleaseEvent");
    const int pressed = pressed_;
    pressed_ = -1;
    update();
    if (event->button() != Qt::LeftButton || pressed < 0 || ItemAt(event->position().toPoint()) != pressed)
        return;
    if (qx::CommandRouter* router = qx::CommandRouter::Of(this))
        router->Execute(CommandAt(pressed));
}

void XCDrawnToolBar::OnPaint() {
    TRACE_OP(4, "XCDrawnToolBar::OnPaint");
    QPainter dc(this);
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.id == 0)
            continue;
        const bool down = IsChecked(item.id) || (static_cast<int>(i) == pressed_ && pressedOver_);
        const QPoint from(item.image * buttonWidth_, down ? buttonHeight_ : 0);
        BlitRect(dc, item.rect, strip_, from, SRCCOPY);
    }
}

void XCDrawnToolBar::paintEvent(QPaintEvent*) {
    OnPaint();
}

bool XCDrawnToolBar::SetButtons(const int* ids, int count) {
    TRACE_OP(1, "XCDrawnToolBar::SetButtons");
    if (!ids || count <= 0)
        return false;
    std::vector<Item> items;
    int images = 0;
    for (int i = 0; i < count; ++i) {
        items.push_back({ids[i], ids[i] == 0 ? -1 : images, false, QRect()});
        images += ids[i] == 0 ? 0 : 1;
    }
    // A strip too small for the buttons (or none) leaves them without images, at the size it gives.
    if (images == 0)
        return false;
    items_ = std::move(items);
    buttonWidth_ = strip_.width() / images;
    buttonHeight_ = strip_.height() / 2;
    pressed_ = -1;
    bound_ = false;
    BindActions();
    Layout();
    return true;
}

void XCDrawnToolBar::SetSeparatorWidth(int pixels) {
    TRACE_OP(1, "XCDrawnToolBar::SetSeparatorWidth");
    separatorWidth_ = std::max(pixels, 0);
    Layout();
}

void XCDrawnToolBar::SetWrap(int index, bool on) {
    TRACE_OP(4, "XCDrawnToolBar::SetWrap");
    if (index < 0 || index >= ButtonCount())
        return;
    items_[static_cast<size_t>(index)].wrap = on;
    Layout();
}

void XCDrawnToolBar::showEvent(QShowEvent* event) {
    TRACE_OP(1, "XCDrawnToolBar::showEvent");
    QWidget::showEvent(event);
    BindActions();
}

// Asked by every layout of the frame, so it writes no trace.
QSize XCDrawnToolBar::sizeHint() const {
    QRect bounds;
    for (const Item& item : items_)
        bounds |= item.rect;
    const QMargins margins = contentsMargins();
    return QSize(bounds.right() + 1 + margins.right(), bounds.bottom() + 1 + margins.bottom());
}

bool XCDrawnToolBar::Wraps(int index) const {
    TRACE_OP(4, "XCDrawnToolBar::Wraps");
    return index >= 0 && index < ButtonCount() && items_[static_cast<size_t>(index)].wrap;
}
