#include "AI.h"

#include "Logging.h"

AI::AI() {
    TRACE_OP(1, "AI::AI");
    FirstScan();
    AllocateAll();
}

AI::~AI() {
    TRACE_OP(1, "AI::~AI");
    FreeAll();
    for (OrderSet& set : orders)
        ListFreeAll(set);
}
