#include "SupplySource.h"

#include "Counter.h"
#include "Logging.h"

#include <istream>
#include <ostream>

SupplySource::SupplySource() {
    TRACE_OP(3, "SupplySource::SupplySource");
}

bool SupplySource::Read(std::istream& in) {
    TRACE_OP(4, "SupplySource::Read");
    const HexPair pair = ReadHexPair(in);
    if (in.fail())
        return false;
    side = pair.x;
    value = pair.y;
    return true;
}

bool SupplySource::Write(std::ostream& out) const {
    TRACE_OP(1, "SupplySource::Write");
    HexPair{side, value}.Write(out);
    return out.good();
}
