#include "ZoomDraw.h"

#include "Logging.h"

ZoomDraw::ZoomDraw(Control* engine_, QWidget* parent) : ForcesDraw(engine_, parent) {
    TRACE_OP(1, "ZoomDraw::ZoomDraw");
}

ZoomDraw::~ZoomDraw() = default;
