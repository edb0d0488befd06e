#pragma once
// The cached small picture of the whole map, which the overview dialog shows.
#include "MapDraw.h"

#include <QImage>

class JumpMap : public MapDraw {
public:
    explicit JumpMap(Control* engine, QWidget* parent = nullptr);
    ~JumpMap() override;

    void FreeJumpBitmap() override;

    // ---- Virtual operations added by this layer, in slot order ----
    // Copies the overview picture of w by h pixels to the painter's origin.
    virtual void DrawJumpMap(QPainter& dc, int w, int h);
    // What the layers above draw over the overview picture.
    virtual void DrawJumpMapOverlay(QPainter& dc, int w, int h);

    bool HasJumpBitmap() const { return !jumpBitmap.isNull(); }

protected:
    QImage jumpBitmap;
};
