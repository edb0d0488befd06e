/*
 * Works out the arrow's corners along the unit direction of its line and draws them as an unfilled
 * polyline.
 */
#include "ArrowDraw.h"

#include "Logging.h"

#include <QPainter>
#include <cmath>

ArrowDraw::ArrowDraw(QPainter& dc, const QPen& pen, bool flat) : dc_(dc), pen_(pen), flat_(flat) {}

void ArrowDraw::Draw(int x0, int y0, int x1, int y1, int w) {
    TRACE_OP(4, "ArrowDraw::Draw");
    dc_.save();
    dc_.setPen(pen_);
    dc_.setBrush(Qt::NoBrush);
    const std::vector<QPoint> outline = Outline(x0, y0, x1, y1, w, flat_);
    if (outline.empty()) {
        const int rx = 3 * w / 4;
        const int ry = flat_ ? rx / 2 : rx;
        dc_.drawEllipse(QPoint(x0, y0), rx, ry);
    } else {
        dc_.drawPolyline(outline.data(), static_cast<int>(outline.size()));
    }
    dc_.restore();
}

std::vector<QPoint> ArrowDraw::Outline(int x0, int y0, int x1, int y1, int w, bool flat) {
    const double dx = x1 - x0;
    // A flat arrow is worked out on the ground with its heights doubled, and at() halves them
    // again, so shaft and head keep their right angles on the ground.
    const double dy = flat ? 2.0 * (y1 - y0) : y1 - y0;
    const double g = std::sqrt(dx * dx + dy * dy);
    if (g == 0)
        return {};
    const double ux = dx / g;
    const double uy = dy / g;
    const auto at = [&](double a, double c) {
        const double across = a * uy + c * ux;
        return QPoint(static_cast<int>(x0 + a * ux - c * uy),
                      static_cast<int>(y0 + (flat ? across / 2 : across)));
    };
    const int half = w / 2;
    // From (0, 0) to (100, 0) with w = 20, the shaft runs to x = 80 with edges at 10 and -10;
    // there the head spreads to 20 and -20, and its tip is at 100.
    return {at(0, 0),      at(0, half),      at(g - w, half), at(g - w, w), at(g, 0),
            at(g - w, -w), at(g - w, -half), at(0, -half),    at(0, 0)};
}
