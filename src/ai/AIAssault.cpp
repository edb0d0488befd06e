#include "AIAssault.h"

#include "Logging.h"

AIAssault::AIAssault() {
    TRACE_OP(1, "AIAssault::AIAssault");
}

AIAssault::~AIAssault() {
    TRACE_OP(1, "AIAssault::~AIAssault");
}
