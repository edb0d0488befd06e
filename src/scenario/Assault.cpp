#include "Assault.h"

#include "Logging.h"

Assault::Assault() {
    TRACE_OP(1, "Assault::Assault");
}

Assault::~Assault() {
    TRACE_OP(1, "Assault::~Assault");
}
