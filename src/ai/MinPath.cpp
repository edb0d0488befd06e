#include "MinPath.h"

#include "Logging.h"

MinPath::MinPath() {
    TRACE_OP(3, "MinPath::MinPath");
}

MinPath::~MinPath() {
    TRACE_OP(1, "MinPath::~MinPath");
}
