#include "CheckFire.h"

#include "Logging.h"

CheckFire::CheckFire() {
    TRACE_OP(1, "CheckFire::CheckFire");
}

CheckFire::~CheckFire() {
    TRACE_OP(1, "CheckFire::~CheckFire");
}
