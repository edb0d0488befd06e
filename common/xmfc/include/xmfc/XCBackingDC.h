#pragma once
// A memory surface with its own picture, which saves an area of another surface so that it can be
// put back later (the background under an animation).
#include "xmfc/XCMemoryDC.h"

class XCBackingDC : public XCMemoryDC {
public:
    XCBackingDC(int width, int height);
    ~XCBackingDC();

    const QImage& Picture() const { return picture_; }
    // Copies the saved area back to where it was taken from; nothing when the last save copied nothing.
    void Restore(QPainter& dc) const;
    // Copies rect of the surface dc paints on (in dc's coordinates) into itself at (0, 0). Nothing is
    // saved when dc paints on a window rather than an image.
    void Save(const QPainter& dc, const QRect& rect);
    const QRect& Saved() const { return saved_; }

private:
    QImage picture_;
    QRect saved_;
    bool copied_ = false;
};
