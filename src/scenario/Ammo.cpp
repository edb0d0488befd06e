#include "Ammo.h"

#include "Logging.h"

Ammo::Ammo() {
    TRACE_OP(1, "Ammo::Ammo");
}

Ammo::~Ammo() {
    TRACE_OP(1, "Ammo::~Ammo");
}
