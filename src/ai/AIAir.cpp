#include "AIAir.h"

#include "Logging.h"

AIAir::AIAir() {
    TRACE_OP(1, "AIAir::AIAir");
}

AIAir::~AIAir() {
    TRACE_OP(1, "AIAir::~AIAir");
}
