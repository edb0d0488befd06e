// The determination of the orders of the side to move's formations.
#include "CompoundItem.h"
#include "Control.h"
#include "Logging.h"

bool Control::OrgAssessed(const Item* organisation, const List<Assess>& list) {
    TRACE_OP(2, "Control::OrgAssessed");
    if (!organisation || !organisation->HasHQ())
        return false;
    const Assess* record = Assess::Find(organisation, list);
    return record && record->count > 0;
}
