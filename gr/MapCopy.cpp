#include "MapCopy.h"

#include "Logging.h"

MapCopy::MapCopy(Control* engine_, QWidget* parent) : JumpMap(engine_, parent) {
    TRACE_OP(1, "MapCopy::MapCopy");
}

MapCopy::~MapCopy() = default;
