#pragma once
// The cached small picture of the whole map, which the overview dialog shows: terrain samples, water,
// roads and railways, and optionally area boundaries and link lines; with the marks of the visible area
// and the current hex drawn over it.
#include "MapDraw.h"

#include <QImage>

class JumpMap : public MapDraw {
public:
    explicit JumpMap(Control* engine, QWidget* parent = nullptr);
    ~JumpMap() override;

    void FreeJumpBitmap() override;

    // ---- Virtual operations added by this layer, in slot order ----
    // Copies the overview picture of w by h pixels to the painter's origin, building it first when
    // there is none of that size.
    virtual void DrawJumpMap(QPainter& dc, int w, int h);
    // What the layers above draw over the overview picture.
    virtual void DrawJumpMapOverlay(QPainter& dc, int w, int h);

    // Nothing for a picture or a map without pixels.
    void BuildPicture(int w, int h);
    // The frame of the visible area and the square of the current hex.
    void DrawJumpMarks(QPainter& dc, int w, int h);
    // The picture point of a hex.
    int PointX(int x, int w) const;
    int PointY(int x, int y, int h) const;
    // The overview's own choice of area boundaries and link lines; a change rebuilds the picture.

    bool HasJumpBitmap() const { return !jumpBitmap.isNull(); }
    const QImage& JumpBitmap() const { return jumpBitmap; }

protected:
    // A line across the hexside Up Right or Down Right toward the neighbour's point.
    void HexsideLine(QPainter& dc, int x, int y, int direction, int w, int h);
    // A view point scaled into the picture.
    QPoint Scaled(int px, int py, int w, int h) const;

    QImage jumpBitmap;
};
