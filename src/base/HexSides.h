#pragma once
// The sides of a column's hexes as the line-crossing test takes them, for walkers that test many
// sides of one column: they fetch the column's sides once and test each side inline.
#include "Misc.h"

#include <algorithm>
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
// The columns the table holds, from 0: beyond the widest map.
constexpr int TabledColumns = 1024;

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

// The corners' offsets from the centre across the columns, in rows.
constexpr double HexHalfSide = 0.28867513459481287;
constexpr double HexRadius = 0.5773502691896257;

// CrossingLine::FirstCrossedSide testing the three sides of hex (x, row centre) one by one with
// CrossesSide.
int FirstCrossedSideBySides(int x, double centre, int at, double slope, double intercept);

// A line y = slope x + intercept that a walker follows from hex to hex, leaving each hex by one of the
// three sides around side at (0..5, Up first).
struct CrossingLine {
    CrossingLine(int side, double lineSlope, double lineIntercept)
        : at(side), slope(lineSlope), intercept(lineIntercept), margin(2e-4 * (2 + std::abs(lineSlope))) {
        // The first corner of each side, Up first: its offset from the centre across and down.
        static constexpr double across[6] = {-HexHalfSide, HexHalfSide,  HexRadius,
                                             HexHalfSide,  -HexHalfSide, -HexRadius};
        static constexpr double down[6] = {-0.5, -0.5, 0.0, 0.5, 0.5, 0.0};
        for (int k = 0; k < 4; ++k) {
            const size_t corner = static_cast<size_t>((at + 5 + k) % 6);
            corners[k] = down[corner] - slope * across[corner];
        }
    }

    // Of the three sides of hex (x, row centre) around side at, the first that CrossesSide finds the
    // line crossing, in the order at, the next clockwise, the next counter-clockwise: 0, 1 or 2, or 3
    // for none. Where the four corners of the three sides all lie clearly off the line, their signs
    // give the answer: a meeting point then stands further from each corner (distance over the
    // difference of the slopes) than the single-precision comparison can blur.
    int FirstCrossedSide(int x, double centre) const {
        const double base = centre - intercept - slope * (x * HexColumnWidth);
        const double r0 = base + corners[0];
        const double r1 = base + corners[1];
        const double r2 = base + corners[2];
        const double r3 = base + corners[3];
        if (std::min(std::min(std::abs(r0), std::abs(r1)), std::min(std::abs(r2), std::abs(r3))) > margin) {
            const bool s0 = r0 > 0;
            const bool s1 = r1 > 0;
            const bool s2 = r2 > 0;
            const bool s3 = r3 > 0;
            return s1 != s2 ? 0 : s2 != s3 ? 1 : s0 != s1 ? 2 : 3;
        }
        return FirstCrossedSideBySides(x, centre, at, slope, intercept);
    }

    int at;
    double slope;
    double intercept;
    double margin;
    // The height of the line under each corner subtracted from the corner's, less the centre's terms:
    // the corner before side at, side at's two corners and the one after.
    double corners[4] = {};
};
