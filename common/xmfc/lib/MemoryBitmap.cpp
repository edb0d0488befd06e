#include "xmfc/MemoryBitmap.h"

#include "Logging.h"
#include "xmfc/DibFile.h"
#include "xmfc/Gdi.h"

MemoryBitmap::MemoryBitmap(const char* path) : image_(CreateDdbFromDib(DibFile(path))) {
    TRACE_OP(4, "MemoryBitmap::MemoryBitmap");
}

// Called for every picture of a panel redraw, so it writes no trace.
void MemoryBitmap::Blit(QPainter& dc, const QRect& dest, const QPoint& from) const {
    BlitRect(dc, dest, image_, from, SRCCOPY);
}

int MemoryBitmap::Height() const {
    return BitmapHeight(image_);
}

int MemoryBitmap::Width() const {
    return BitmapWidth(image_);
}
