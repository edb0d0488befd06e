/*
 * Passes each paint event to the callback given at construction, with drawing clipped to the pane.
 */
#include "PaintedPane.h"

#include <QPainter>

PaintedPane::PaintedPane(int width, Painter painter, QWidget* parent)
    : QWidget(parent), painter_(std::move(painter)) {
    setFixedWidth(width);
}

void PaintedPane::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.setClipRect(rect());
    painter_(dc, rect());
}
