/*
 * Holds a dated change in the availability of a group of units and stores it as a count, that many
 * unit ids, the date and a 0 or 1. Units are kept as pointers but stored by id, so Read needs an
 * OB that already contains them.
 */
#include "AirAvail.h"

#include "Logging.h"
#include "Misc.h"
#include "OB.h"
#include "UnitItem.h"

#include <istream>
#include <ostream>

AirAvail::AirAvail() {
    TRACE_OP(2, "AirAvail::AirAvail");
}

AirAvail::AirAvail(const List<UnitItem*>& changed, const Date& when, bool becomeAvailable)
    : date(when), available(becomeAvailable) {
    TRACE_OP(2, "AirAvail::AirAvail");
    ListAppendAll(units, changed);
}

AirAvail::AirAvail(const AirAvail& other) : date(other.date), available(other.available) {
    TRACE_OP(2, "AirAvail::AirAvail");
    ListCopy(units, other.units);
}

AirAvail& AirAvail::operator=(const AirAvail& other) {
    ListAssign(units, other.units);
    date = other.date;
    available = other.available;
    return *this;
}

AirAvail::~AirAvail() {
    // Frees the list only; the units themselves are not deleted here.
    ListFreeAll(units);
}

bool AirAvail::Read(std::istream& in, const OB& ob) {
    TRACE_OP(4, "AirAvail::Read");
    int count = 0;
    if (!(in >> count))
        return false;
    if (count < 0 || count > MaxUnits)
        return RejectData();
    // From here on a failed read leaves the list empty or partly filled, while available keeps its
    // old value.
    ListFreeAll(units);
    for (int i = 0; i < count; ++i) {
        int id = -1;
        if (!(in >> id))
            return false;
        UnitItem* unit = ob.FindUnit(id);
        if (!unit)
            return RejectData();
        ListAppend(units, unit);
    }
    int availableValue = 0;
    if (!(date.Read(in) >> availableValue))
        return false;
    available = availableValue != 0;
    return true;
}

int AirAvail::Side() const {
    TRACE_OP(1, "AirAvail::Side");
    // Only the first unit is looked at, so a list is expected to hold units of one side.
    return units.head ? SideOfNation(units.head->value->nation) : -1;
}

bool AirAvail::Write(std::ostream& out) const {
    TRACE_OP(1, "AirAvail::Write");
    out << ListCount(units);
    for (const ListNode<UnitItem*>* node = units.head; node; node = node->next)
        out << ' ' << node->value->id;
    out << ' ';
    date.Write(out) << ' ' << (available ? 1 : 0);
    return out.good();
}
