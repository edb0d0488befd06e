#pragma once
// The list of sprite sheets: file name, cell size and grid, scales, and the painter of their cells.
#include "Media.h"

#include <functional>
#include <string>
#include <vector>

using CellPainter = std::function<void(QPainter&, const Cell&)>;

struct SheetSpec {
    std::string name; // the file name without the scale suffix and ".bmp"
    int cellW, cellH, cols, rows;
    unsigned scales; // bit per media::Scale
    int condition = 0;
    CellPainter paint;
    // Only these cells are drawn (empty: all); the others stay transparent.
    std::function<bool(int col, int row)> used;
};

inline constexpr unsigned Scales2D = 7;
inline constexpr unsigned Scales3D = 3;

// The cell's rectangle in the sheet file of a scale: the 50 % file holds the cells where the view's
// halved source points address them, the 200 % file where the doubled ones do.
QRect CellRect(const SheetSpec& spec, int scale, int col, int row);
QSize SheetSize(const SheetSpec& spec, int scale);
std::string SheetFileName(const SheetSpec& spec, int scale);

// The map-wide sheets under "Map/" for a layout, in a fixed order (the probe codes count in it).
std::vector<SheetSpec> MapSheets(const media::SheetLayout& layout);
// The per-nation sheets (2D and 3D symbol sheets, 3D counters) of one nation.
std::vector<SheetSpec> NationSheets(int nation);

// Paints every cell of a sheet at a scale and returns the keyed 24-bit picture.
QImage RenderSheet(const SheetSpec& spec, int scale, const media::SheetLayout& layout);
// The probe form: each used cell one flat colour with a transparent frame.
QImage ProbeSheet(const SheetSpec& spec, int scale, int code);

// Painters, by family (Ground.cpp, Covers.cpp, Lines.cpp, Symbols.cpp, Nations.cpp).
void PaintTerrain2D(QPainter& p, const Cell& c);
void PaintTerrain3D(QPainter& p, const Cell& c);
void PaintWater3D(QPainter& p, const Cell& c);
void PaintFeature2D(QPainter& p, const Cell& c);
void PaintTrees3D(QPainter& p, const Cell& c);
void PaintFeatures3D(QPainter& p, const Cell& c);
void PaintPiece(QPainter& p, const Cell& c, int kind, bool in3D);
void PaintHexSide2D(QPainter& p, const Cell& c);
void PaintWaterPiece3D(QPainter& p, const Cell& c, int course);
void PaintWall3D(QPainter& p, const Cell& c);
void PaintSmBridge3D(QPainter& p, const Cell& c);
void PaintLgBridge3D(QPainter& p, const Cell& c);
void PaintDrops3D(QPainter& p, const Cell& c);
void PaintSymbol2D(QPainter& p, const Cell& c, bool small);
void PaintSymbol3D(QPainter& p, const Cell& c);
void PaintExplosion(QPainter& p, const Cell& c);
void PaintFiring(QPainter& p, const Cell& c);
// A marker of the symbol sheets (index of its cell) and a unit symbol in black (base symbol), centred on
// the painter's origin; k = 1 is their size on the large sheet.
void PaintMapMarker(QPainter& p, int index, double k);
void PaintUnitGlyph(QPainter& p, int base, double k);
void PaintCounterSlab(QPainter& p, const Cell& c, int nation);
void PaintNationCell2D(QPainter& p, const Cell& c, int nation);
void PaintNationCell3D(QPainter& p, const Cell& c, int nation);

enum PieceKind { PieceTrail, PieceSecondary, PiecePrimary, PieceRail, PieceRailDamaged };
enum WaterCourse { CourseStream, CourseRiver, CourseCanal, CourseGully, CourseDune };

// Which cells of the 2D symbol sheets carry a picture.
bool SymbolCellUsed(int index, bool small);
bool Symbol3DCellUsed(int index);
