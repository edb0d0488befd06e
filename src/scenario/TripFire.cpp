#include "TripFire.h"

#include "Logging.h"

TripFire::TripFire() {
    TRACE_OP(1, "TripFire::TripFire");
}

TripFire::~TripFire() {
    TRACE_OP(1, "TripFire::~TripFire");
}
