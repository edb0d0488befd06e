#pragma once
// The media generator's shared pieces: the seeded random numbers, the hex geometry of each view mode,
// the cell context handed to the painters, and the file writers.
#include "MediaLayout.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <cstdint>
#include <string>

// A small deterministic generator (splitmix64): the same seed gives the same pictures on every run.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull) {}
    double Next();
    int Int(int n) { return static_cast<int>(Next() * n); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    uint64_t state_;
};

uint64_t Seed(const std::string& text, int a = 0, int b = 0, int c = 0);

// Pixel geometry of a hex in one view mode (the pitch table of the view).
struct HexGeo {
    double W, H, h2, w2, Q;
    // Vertex k of the hexagon around the centre: 0 top left, then clockwise.
    QPointF Vertex(int k) const;
    // The middle of the side in direction index d (0 Up ... 5 Up Left).
    QPointF SideMid(int d) const;
    QPolygonF Hexagon(double grow = 0) const;
};
HexGeo Geo2D(int scale);
HexGeo Geo3D(int scale); // Scale50 gives the 3D zoom-out mode

// What a painter is given for one cell: the painter's origin is the cell's centre point, the pixel
// that the view's sprite blit puts on the point it is asked to draw at.
struct Cell {
    int col = 0, row = 0;
    int scale = media::Scale100;
    double k = 1;     // lengths of the 100 % drawing are multiplied by k
    int w = 0, h = 0; // the cell's size at this scale
    int condition = 0;
    const media::SheetLayout* layout = &media::DefaultLayout;
    uint64_t seed = 0;
};

// Draws with antialiasing on a transparent picture; Flatten turns it into the keyed 24-bit form.
QImage NewCanvas(int w, int h);
QImage Flatten(const QImage& argb, bool keyed);
bool WriteBmp(const std::string& path, const QImage& image);
void MakeFolder(const std::string& path);

// Colour helpers.
QColor Mix(const QColor& a, const QColor& b, double t);
QColor Shade(const QColor& c, double f); // f > 1 lighter, < 1 darker
