#pragma once
// A bitmap file loaded as an opaque picture, drawn by copying parts of it.
#include <QImage>
#include <QPainter>

class MemoryBitmap {
public:
    explicit MemoryBitmap(const char* path);

    void Blit(QPainter& dc, const QRect& dest, const QPoint& from) const;
    // 0 when nothing was loaded.
    int Height() const;
    const QImage& Image() const { return image_; }
    int Width() const;

private:
    QImage image_;
};
