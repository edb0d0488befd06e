/*
 * Grows an inclusive rectangle point by point: the first point given to Extend replaces the -1
 * bounds, and later ones only push the bounds outward.
 */
#include "Bounding.h"

#include "Logging.h"

BoundingBox::BoundingBox() : xmin(-1), xmax(-1), ymin(-1), ymax(-1) {
    TRACE_OP(4, "BoundingBox::BoundingBox");
}

BoundingBox::BoundingBox(int xmin_, int ymin_, int xmax_, int ymax_)
    : xmin(xmin_), xmax(xmax_), ymin(ymin_), ymax(ymax_) {
    TRACE_OP(4, "BoundingBox::BoundingBox");
}

bool BoundingBox::Contains(int x, int y) const {
    return xmin <= x && x <= xmax && ymin <= y && y <= ymax;
}

void BoundingBox::Extend(int x, int y) {
    // A first point (5, 7) gives 5..5 and 7..7; without this case the minimums would stay at -1.
    if (IsEmpty()) {
        xmin = xmax = x;
        ymin = ymax = y;
        return;
    }
    xmin = x < xmin ? x : xmin;
    xmax = x > xmax ? x : xmax;
    ymin = y < ymin ? y : ymin;
    ymax = y > ymax ? y : ymax;
}

bool BoundingBox::IsEmpty() const {
    return xmin == -1 && xmax == -1 && ymin == -1 && ymax == -1;
}
