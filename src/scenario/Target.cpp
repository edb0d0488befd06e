#include "Target.h"

#include "Logging.h"

Target::Target() {
    TRACE_OP(1, "Target::Target");
}

Target::~Target() {
    TRACE_OP(1, "Target::~Target");
}
