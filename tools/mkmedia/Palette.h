#pragma once
// The colours of the ground, the covers and the water, shared by the 2D and 3D painters.
#include <QColor>

// The ground of a condition (0 Normal, 1 Soft, 2 Mud, 3 Snow) at an elevation level 0-13: lighter and
// browner uphill.
QColor GroundColour(int condition, int level);
QColor WaterColour(int condition);
QColor SandColour(int condition);
// Foliage darkens and pales under snow.
QColor Foliage(int condition, const QColor& summer);

// Shade masks drawn as a pixel checkerboard (the sheets have one transparent colour, no alpha).
void PaintChecker(class QPainter& p, const class QPolygonF& area, const QColor& colour, int parity);
