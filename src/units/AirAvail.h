#pragma once
// On a date air units become available or unavailable.
#include "Date.h"
#include "List.h"

#include <iosfwd>

class OB;
class UnitItem;

class AirAvail {
public:
    static constexpr int MaxUnits = 10000;

    AirAvail();
    AirAvail(const List<UnitItem*>& changed, const Date& when, bool becomeAvailable);
    AirAvail(const AirAvail& other);
    AirAvail& operator=(const AirAvail& other);
    ~AirAvail();

    bool Read(std::istream& in, const OB& ob);
    // The side of the first unit; -1 for none.
    int Side() const;
    bool Write(std::ostream& out) const;

    List<UnitItem*> units;
    Date date;
    bool available = true;
};
