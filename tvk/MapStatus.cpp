/*
 * Draws and updates the three panes of the status bar. The setters store values and ask the pane
 * concerned to repaint; the painting itself happens later, when a pane calls back DrawState or
 * DrawTimeBar. The geometry of the day strip comes from PlanTimeBar, which depends on its
 * arguments alone and can be checked without a window. Coordinates can be held back, and layout
 * requests are filtered, to spare the bar needless repaints.
 */
#include "MapStatus.h"

#include "Logging.h"
#include "MapDraw.h"
#include "MediaLayout.h"
#include "PaintedPane.h"
#include "TextPane.h"
#include "xmfc/XCBitmap.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace {
// A picture that cannot be loaded gives a null image, which DrawTimeBar allows for.
QImage ResourcePicture(int id) {
    return QImage(QString(media::ResourcePrefix) + QString::number(id) + ".bmp");
}

int ClampHours(int hours) {
    return std::clamp(hours, 0, 24);
}
} // namespace

MapStatus::MapStatus(QWidget* parent)
    : QStatusBar(parent), day_(ResourcePicture(media::StatusDay)),
      night_(ResourcePicture(media::StatusNight)), twilightPicture_(ResourcePicture(media::StatusTwilight)) {
    TRACE_OP(1, "MapStatus::MapStatus");
    setObjectName("MapStatus");
    setSizeGripEnabled(false);
    text_ = new TextPane([this](QPainter& dc, const QRect& client) { DrawState(dc, client); }, this);
    strip_ = new PaintedPane(
        PaneWidth, [this](QPainter& dc, const QRect& client) { DrawTimeBar(dc, client); }, this);
    coordinates_ = new QLabel(this);
    coordinates_->setFixedWidth(PaneWidth);
    coordinates_->setTextFormat(Qt::PlainText);
    // The stretch of 1 gives the text pane the width left over by the two fixed panes at the
    // right.
    addWidget(text_, 1);
    addPermanentWidget(strip_);
    addPermanentWidget(coordinates_);
}

MapStatus::~MapStatus() = default;

void MapStatus::DrawState(QPainter& dc, const QRect& client) {
    TRACE_OP(3, "MapStatus::DrawState");
    const XCBitmap* sheet = MapDraw::SharedSymbolSheet;
    if (state_ == 0 || !sheet)
        return;
    const int symbol = StateSymbol(state_);
    // QRect::right() is the last pixel inside, hence the + 1: in a client 400 wide from 0 the icon
    // starts at 399 + 1 - 32 = 368.
    const QRect square(client.right() + 1 - IconSize, client.top() + (client.height() - IconSize) / 2,
                       IconSize, IconSize);
    // The sheet has twelve symbols to a row: symbol 25 is column 1 of row 2, at (32, 64).
    sheet->BlitTransparent(dc, square, QPoint(symbol % 12 * IconSize, symbol / 12 * IconSize));
}

void MapStatus::DrawTimeBar(QPainter& dc, const QRect& client) {
    TRACE_OP(3, "MapStatus::DrawTimeBar");
    const int width = day_.isNull() ? client.width() : std::min(day_.width(), client.width());
    const int height = day_.isNull() ? client.height() : std::min(day_.height(), client.height());
    const TimeBarPlan plan = PlanTimeBar(hour_, turnLength_, dawn_, dusk_, twilight_, width);
    const auto copy = [&](const QImage& picture, int from, int to) {
        if (to > from)
            dc.drawImage(QRect(from, 0, to - from, height), picture, QRect(from, 0, to - from, height));
    };
    // Day is laid over the whole strip and night and twilight are painted over it, so this order
    // matters. Each piece is copied from the same offset it is drawn at, without scaling.
    copy(day_, 0, width);
    copy(night_, 0, plan.dawnEnd);
    if (plan.twilight > 0) {
        copy(twilightPicture_, plan.dawnEnd, plan.dawnEnd + plan.twilight);
        copy(twilightPicture_, plan.duskAt, plan.duskAt + plan.twilight);
    }
    copy(night_, plan.nightFrom, width);
    dc.setPen(QPen(QColor(255, 64, 0), 2));
    dc.setBrush(Qt::NoBrush);
    for (const TimeBarPlan::Box& box : plan.boxes)
        dc.drawRect(QRect(QPoint(box.left, 1), QPoint(box.right, height - 1)));
}

void MapStatus::HoldCoordinates() {
    coordinatesHeld_ = true;
}

// A pane whose text changes, as the coordinates do at every new hex, asks the bar to lay it out again,
// and the bar then paints every pane, the long status text among them. Its layout is brought up to date
// before the bar sees the request: the bar itself acts only when a pane's height can have changed.
bool MapStatus::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        std::vector<int> heights = PaneHeights();
        // The stored heights start empty, so the first request always reaches the bar. Later ones
        // do so only when a height differs.
        if (heights == paneHeights_)
            return QWidget::event(event);
        paneHeights_ = std::move(heights);
    }
    return QStatusBar::event(event);
}

// What the bar's strut is measured from: the font's line and each pane's hints and bounds of height.
std::vector<int> MapStatus::PaneHeights() const {
    TRACE_OP(3, "MapStatus::PaneHeights");
    std::vector<int> heights{fontMetrics().height()};
    for (const QWidget* pane : {static_cast<const QWidget*>(text_), static_cast<const QWidget*>(strip_),
                                static_cast<const QWidget*>(coordinates_)})
        heights.insert(heights.end(), {pane->sizeHint().height(), pane->minimumSizeHint().height(),
                                       pane->minimumHeight(), pane->maximumHeight()});
    return heights;
}

QString MapStatus::PaneText(int pane) const {
    return pane == 0 ? text_->text() : pane == 2 ? coordinates_->text() : QString();
}

MapStatus::TimeBarPlan MapStatus::PlanTimeBar(int hour, int turnLength, int dawn, int dusk, int twilight,
                                              int width) {
    TRACE_OP(3, "MapStatus::PlanTimeBar");
    // Multiplied before dividing to keep precision: hour 7 on a width of 80 is 560 / 24 = 23,
    // whereas 7 * (80 / 24) would give 21.
    const auto p = [width](int h) { return ClampHours(h) * width / 24; };
    TimeBarPlan plan;
    plan.dawnEnd = p(dawn);
    plan.duskAt = p(dusk);
    plan.twilight = p(twilight);
    plan.nightFrom = std::min(width, plan.duskAt + plan.twilight);
    // A turn too short to cover a pixel gets no box.
    if (p(turnLength) <= 0)
        return plan;
    // At hour 0 the box moves one pixel in, so that its two-pixel outline is not cut at the
    // strip's edge.
    const int shift = ClampHours(hour) == 0 ? 1 : 0;
    const int left = p(hour) + shift;
    const int end = p(hour) + p(turnLength) + shift;
    plan.boxes.push_back({left, std::min(width, end)});
    // A turn that passes midnight goes on at the left. With width 240, hour 22 and length 4, the
    // end is 260: the boxes are 220 to 240 and 1 to 21.
    if (end > width)
        plan.boxes.push_back({1, std::min(width, 1 + end - width)});
    return plan;
}

void MapStatus::ReleaseCoordinates() {
    TRACE_OP(2, "MapStatus::ReleaseCoordinates");
    coordinatesHeld_ = false;
    // The exchange leaves a null string behind, so a hold during which no coordinates came changes
    // nothing on release.
    if (!heldCoordinates_.isNull())
        coordinates_->setText(std::exchange(heldCoordinates_, QString()));
}

// Pane 1 has no text and is ignored. Text set here for pane 2 appears at once, even during a hold.
void MapStatus::SetPaneText(int pane, const QString& text) {
    TRACE_OP(2, "MapStatus::SetPaneText");
    if (pane == 0)
        text_->setText(text);
    else if (pane == 2)
        coordinates_->setText(text);
}

void MapStatus::SetState(int state) {
    TRACE_OP(2, "MapStatus::SetState");
    state_ = state;
    text_->update();
}

void MapStatus::SetTimeBar(int hour, int turnLength, int dawn, int dusk, int twilight) {
    TRACE_OP(2, "MapStatus::SetTimeBar");
    hour_ = ClampHours(hour);
    turnLength_ = ClampHours(turnLength);
    dawn_ = ClampHours(dawn);
    dusk_ = ClampHours(dusk);
    twilight_ = ClampHours(twilight);
    strip_->update();
}

void MapStatus::ShowCoordinates(int x, int y) {
    TRACE_OP(2, "MapStatus::ShowCoordinates");
    QString text = QString::asprintf("(%d, %d)", x, y);
    if (coordinatesHeld_)
        heldCoordinates_ = std::move(text);
    else
        coordinates_->setText(text);
}

// States 3 and 4 map to 28 and 27, not in rising order. DrawState skips state 0, but another
// unlisted state would draw symbol 0.
int MapStatus::StateSymbol(int state) {
    switch (state) {
    case 1:
        return 25;
    case 2:
        return 26;
    case 3:
        return 28;
    case 4:
        return 27;
    default:
        return 0;
    }
}

QWidget* MapStatus::TimeBarPane() const {
    return strip_;
}
