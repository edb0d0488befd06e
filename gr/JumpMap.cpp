#include "JumpMap.h"

#include "Logging.h"

#include <QPainter>

JumpMap::JumpMap(Control* engine_, QWidget* parent) : MapDraw(engine_, parent) {
    TRACE_OP(1, "JumpMap::JumpMap");
}

JumpMap::~JumpMap() = default;

void JumpMap::DrawJumpMap(QPainter& dc, int w, int h) {
    TRACE_OP(1, "JumpMap::DrawJumpMap");
    if (!jumpBitmap.isNull())
        dc.drawImage(0, 0, jumpBitmap);
}

void JumpMap::DrawJumpMapOverlay(QPainter& dc, int w, int h) {}

void JumpMap::FreeJumpBitmap() {
    TRACE_OP(1, "JumpMap::FreeJumpBitmap");
    jumpBitmap = QImage();
}
