#pragma once
// The work areas of the monitors (the screen less task bars and panels), the primary one first.
// Tests inject their own, since the offscreen platform has one fixed screen.
#include <QRect>
#include <vector>

namespace qx {

std::vector<QRect> WorkAreas();
// Replaces the screens' work areas; an empty list returns to the real screens.
void SetWorkAreas(std::vector<QRect> areas);
// The work area of the monitor a window rectangle lies on most, the primary one when it lies on none.
QRect WorkAreaOf(const QRect& window);

} // namespace qx
