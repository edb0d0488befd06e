/*
 * Holds one dated, chance-driven change of a side's supply and turns it to and from text, reading
 * the fields in the order in which they are written.
 */
#include "SupplyVariation.h"

#include "Logging.h"
#include "OB.h"
#include "SupplyRange.h"

#include <istream>
#include <ostream>

SupplyVariation::SupplyVariation() {
    TRACE_OP(2, "SupplyVariation::SupplyVariation");
}

SupplyVariation::SupplyVariation(const Date& when, int percent, uint32_t variationFlags, int forSide,
                                 int amount)
    : date(when), probability(percent), flags(variationFlags), side(forSide), change(amount) {
    TRACE_OP(2, "SupplyVariation::SupplyVariation");
}

// A change beyond the supply range either way fails.
bool SupplyVariation::Read(std::istream& in, int fileVersion) {
    TRACE_OP(4, "SupplyVariation::Read");
    // Without a date in the file, the member keeps what it held before the call.
    if (fileVersion >= 3)
        date.Read(in);
    in >> probability >> flags >> side >> change;
    if (in.fail())
        return false;
    // The members are already overwritten here, so a refused change does not leave the object as
    // it was.
    return (change >= -MaxSupplyValue && change <= MaxSupplyValue) || RejectData();
}

bool SupplyVariation::Write(std::ostream& out) const {
    TRACE_OP(1, "SupplyVariation::Write");
    date.Write(out) << ' ' << probability << ' ' << flags << ' ' << side << ' ' << change;
    return out.good();
}
