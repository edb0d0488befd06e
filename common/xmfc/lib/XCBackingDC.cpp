#include "xmfc/XCBackingDC.h"

#include "Logging.h"
#include "xmfc/Gdi.h"

#include <algorithm>

XCBackingDC::XCBackingDC(int width, int height)
    : picture_(std::max(width, 1), std::max(height, 1), SpriteFormat) {
    TRACE_OP(1, "XCBackingDC::XCBackingDC");
    picture_.fill(Qt::black);
    Select(&picture_);
}

XCBackingDC::~XCBackingDC() {
    TRACE_OP(1, "XCBackingDC::~XCBackingDC");
    RestoreBitmap();
}

// Runs at every animation step, so it writes no trace.
void XCBackingDC::Restore(QPainter& dc) const {
    if (!copied_)
        return;
    BlitRect(dc, saved_, picture_, QPoint(0, 0), SRCCOPY);
}

// Runs at every animation step, so it writes no trace.
void XCBackingDC::Save(const QPainter& dc, const QRect& rect) {
    saved_ = rect;
    copied_ = false;
    const QImage* surface = SurfaceOf(dc);
    if (!surface || !isActive())
        return;
    copied_ = true;
    const QRect area = dc.combinedTransform().mapRect(rect);
    BlitRect(*this, QRect(QPoint(0, 0), area.size()), *surface, area.topLeft(), SRCCOPY);
}
