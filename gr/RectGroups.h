#pragma once
// The map rectangles one change draws again, gathered so that each pixel is drawn once where the
// rectangles overlap: a move's path or its undo redraws hexes next to each other, whose rectangles
// cover each other's, and each redraw carries the texts and labels over it again.
#include <QRect>
#include <vector>

class RectGroups {
public:
    // Joins the rectangle to a gathered one when their bounding rectangle is no larger than the two.
    void Add(const QRect& rect);
    const std::vector<QRect>& Rects() const { return rects_; }

private:
    std::vector<QRect> rects_;
};
