#include "Draw.h"

#include "Logging.h"

Draw::Draw(Control* engine_, QWidget* parent) : AnimateDraw(engine_, parent) {
    TRACE_OP(1, "Draw::Draw");
}

Draw::~Draw() = default;
