#include "Scenario.h"

#include "Logging.h"

Scenario::Scenario() {
    TRACE_OP(1, "Scenario::Scenario");
}

Scenario::~Scenario() {
    TRACE_OP(1, "Scenario::~Scenario");
}
