/*
 * Keeps a painter on at most one image: Select ends painting on the previous image first, and
 * leaves nothing selected if the new one is null or painting cannot begin.
 */
#include "xmfc/XCMemoryDC.h"

#include "Logging.h"

XCMemoryDC::XCMemoryDC() {
    TRACE_OP(1, "XCMemoryDC::XCMemoryDC");
}

XCMemoryDC::XCMemoryDC(QImage* image) {
    TRACE_OP(1, "XCMemoryDC::XCMemoryDC");
    Select(image);
}

XCMemoryDC::~XCMemoryDC() {
    TRACE_OP(1, "XCMemoryDC::~XCMemoryDC");
    RestoreBitmap();
}

void XCMemoryDC::RestoreBitmap() {
    TRACE_OP(1, "XCMemoryDC::RestoreBitmap");
    if (isActive())
        end();
    selected_ = nullptr;
}

void XCMemoryDC::Select(QImage* image) {
    TRACE_OP(1, "XCMemoryDC::Select");
    RestoreBitmap();
    if (image && !image->isNull() && begin(image))
        selected_ = image;
}
