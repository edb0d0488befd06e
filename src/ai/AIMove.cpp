#include "AIMove.h"

#include "Logging.h"

AIMove::AIMove() {
    TRACE_OP(1, "AIMove::AIMove");
}

AIMove::~AIMove() {
    TRACE_OP(1, "AIMove::~AIMove");
}
