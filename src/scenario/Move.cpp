#include "Move.h"

#include "Logging.h"

Move::Move() {
    TRACE_OP(1, "Move::Move");
}

Move::~Move() {
    TRACE_OP(1, "Move::~Move");
}
