#pragma once
// The sides of a column's hexes as the line-crossing test takes them, for walkers that test many
// sides of one column: they fetch the column's sides once and test each side inline.
#include "Misc.h"

#include <array>
#include <cmath>

// One side of a column's hexes: the first corner (its row offset from the centre), the second
// corner's x and the slope. The single-precision test of the meeting point against the ends passes
// exactly for the doubles strictly between low and high (the midpoints between each end's float and
// the next float outward), so the meeting point's quotient can be compared with them by multiplying
// instead of dividing.
struct HexSide {
    double x1 = 0;
    double dy = 0;
    double x2 = 0;
    double s = 0;
    double low = 0;
    double high = 0;
};

// The sides in the order of the direction bits, Up first.
using ColumnSides = std::array<HexSide, 6>;

// The sides of column x from a table made once; null for a column beyond the table.
const ColumnSides* TabledColumnSides(int x);

// The sign of n / d - m, or 0 when the products cannot tell it with a margin of several units in the
// last place (or are not finite). Away from 0 the quotient rounded to double lies on the same side.
inline int QuotientSide(double n, double d, double m) {
    const double p = m * d;
    const double e = n - p;
    if (!(std::abs(e) > 0x1p-48 * (std::abs(n) + std::abs(p))) || !(std::abs(d) > 0x1p-900))
        return 0;
    return (e > 0) == (d > 0) ? 1 : -1;
}

// Whether the line y = slope x + intercept crosses the side whose first corner stands at row y1: the
// answer of the segment test, with a division only where the meeting point lies within a few units in
// the last place of a bound.
inline bool CrossesSide(const HexSide& side, double y1, double slope, double intercept) {
    if (side.s == slope)
        return false;
    const double n = intercept - (y1 - side.s * side.x1);
    const double d = side.s - slope;
    const int low = QuotientSide(n, d, side.low);
    if (low < 0)
        return false;
    const int high = QuotientSide(n, d, side.high);
    if (high > 0)
        return false;
    if (low > 0 && high < 0)
        return true;
    return IsBetween(side.x1, n / d, side.x2);
}
