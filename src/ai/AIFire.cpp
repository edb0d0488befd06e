#include "AIFire.h"

#include "Logging.h"

AIFire::AIFire() {
    TRACE_OP(1, "AIFire::AIFire");
}

AIFire::~AIFire() {
    TRACE_OP(1, "AIFire::~AIFire");
}
