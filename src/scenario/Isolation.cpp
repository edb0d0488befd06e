#include "Isolation.h"

#include "Logging.h"

Isolation::Isolation() {
    TRACE_OP(1, "Isolation::Isolation");
}

Isolation::~Isolation() {
    TRACE_OP(1, "Isolation::~Isolation");
}
