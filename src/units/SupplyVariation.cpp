#include "SupplyVariation.h"

#include "Logging.h"

#include <istream>
#include <ostream>

SupplyVariation::SupplyVariation() {
    TRACE_OP(2, "SupplyVariation::SupplyVariation");
}

bool SupplyVariation::Read(std::istream& in, int fileVersion) {
    TRACE_OP(4, "SupplyVariation::Read");
    if (fileVersion >= 3)
        date.Read(in);
    in >> probability >> flags >> side >> change;
    return !in.fail();
}

bool SupplyVariation::Write(std::ostream& out) const {
    TRACE_OP(1, "SupplyVariation::Write");
    date.Write(out) << ' ' << probability << ' ' << flags << ' ' << side << ' ' << change;
    return out.good();
}
