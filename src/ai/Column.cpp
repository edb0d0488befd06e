#include "Column.h"

#include "Logging.h"

Column::Column() {
    TRACE_OP(1, "Column::Column");
}

Column::~Column() {
    TRACE_OP(1, "Column::~Column");
}
