#pragma once
// A picture drawn with one transparent colour, that of its top-left pixel: at load every pixel of that
// colour becomes fully transparent, so a transparent copy leaves the destination showing through there.
#include <QImage>
#include <QPainter>

class DibFile;

class XCBitmap {
public:
    explicit XCBitmap(const DibFile& dib);
    explicit XCBitmap(const QImage& image);

    // Opaque copy: the transparent pixels come out black on an opaque surface.
    void Blit(QPainter& dc, const QRect& dest, const QPoint& from) const;
    void BlitTransparent(QPainter& dc, const QRect& dest, const QPoint& from) const;
    int Height() const { return image_.height(); }
    const QImage& Image() const { return image_; }
    bool IsNull() const { return image_.isNull(); }
    void StretchTransparent(QPainter& dc, const QRect& dest, const QRect& from) const;
    // The colour of the picture's pixel (0, 0) as loaded.
    QRgb TransparentColour() const { return transparent_; }
    int Width() const { return image_.width(); }

private:
    void BuildMask(const QImage& image);

    QImage image_;
    QRgb transparent_ = 0;
};
