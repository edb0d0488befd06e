#include "AnimateDraw.h"

#include "Logging.h"

AnimateDraw::AnimateDraw(Control* engine_, QWidget* parent) : ZoomDraw(engine_, parent) {
    TRACE_OP(1, "AnimateDraw::AnimateDraw");
}

AnimateDraw::~AnimateDraw() = default;
