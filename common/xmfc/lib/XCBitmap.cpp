#include "xmfc/XCBitmap.h"

#include "Logging.h"
#include "xmfc/Gdi.h"

XCBitmap::XCBitmap(const DibFile& dib) {
    TRACE_OP(4, "XCBitmap::XCBitmap");
    BuildMask(CreateDdbFromDib(dib));
}

XCBitmap::XCBitmap(const QImage& image) {
    TRACE_OP(4, "XCBitmap::XCBitmap");
    BuildMask(image);
}

// Called for every sprite of a redraw, so it writes no trace.
void XCBitmap::Blit(QPainter& dc, const QRect& dest, const QPoint& from) const {
    BlitRect(dc, dest, image_, from, SRCCOPY);
}

// Called for every sprite of a redraw, so it writes no trace.
void XCBitmap::BlitTransparent(QPainter& dc, const QRect& dest, const QPoint& from) const {
    dc.save();
    dc.setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc.drawImage(dest.topLeft(), image_, QRect(from, dest.size()));
    dc.restore();
}

// The colour key becomes alpha once here, so drawing needs no mask and no second pass.
void XCBitmap::BuildMask(const QImage& image) {
    TRACE_OP(4, "XCBitmap::BuildMask");
    if (image.isNull())
        return;
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    transparent_ = keyed.pixel(0, 0) | 0xFF000000u;
    for (int y = 0; y < keyed.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            row[x] = (row[x] | 0xFF000000u) == transparent_ ? 0u : row[x] | 0xFF000000u;
    }
    image_ = keyed.convertToFormat(SpriteFormat);
}

// Called for every stretched sprite of a redraw, so it writes no trace.
void XCBitmap::StretchTransparent(QPainter& dc, const QRect& dest, const QRect& from) const {
    dc.save();
    dc.setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc.drawImage(dest, image_, from);
    dc.restore();
}
