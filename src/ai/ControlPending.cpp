// Stand-ins for the order determination's steps that the reactions call, until those steps are built:
// no supply source is defended, no advance is ordered and every target is reachable as it is.
#include "Control.h"
#include "Logging.h"

void Control::AdjustTarget(const Assess& /*assessment*/, HexPair& /*target*/, bool /*slowFirst*/) {
    TRACE_OP(2, "Control::AdjustTarget");
}

void Control::AdvanceLogic(const Assess& /*assessment*/, int /*x*/, int /*y*/) {
    TRACE_OP(2, "Control::AdvanceLogic");
}

void Control::SupplyDefence(List<Assess>& /*assessments*/) {
    TRACE_OP(2, "Control::SupplyDefence");
}
