#include "AirMine.h"

#include "Logging.h"

AirMine::AirMine() {
    TRACE_OP(1, "AirMine::AirMine");
}

AirMine::~AirMine() {
    TRACE_OP(1, "AirMine::~AirMine");
}
