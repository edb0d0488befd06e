#include "AI.h"

#include "Logging.h"

AI::AI() {
    TRACE_OP(1, "AI::AI");
}

AI::~AI() {
    TRACE_OP(1, "AI::~AI");
}
