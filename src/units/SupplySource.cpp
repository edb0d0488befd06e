/*
 * Carries one hex's supplying side and supply value to and from a stream as a single pair, leaving
 * both fields untouched when the pair does not read or its value is refused.
 */
#include "SupplySource.h"

#include "Counter.h"
#include "Logging.h"
#include "OB.h"
#include "SupplyRange.h"

#include <istream>
#include <ostream>

SupplySource::SupplySource() {
    TRACE_OP(3, "SupplySource::SupplySource");
}

// A value beyond the supply range either way fails.
bool SupplySource::Read(std::istream& in) {
    TRACE_OP(4, "SupplySource::Read");
    const HexPair pair = ReadHexPair(in);
    if (in.fail())
        return false;
    // The limits themselves are allowed: 1000000 passes, 1000001 fails.
    if (pair.y < -MaxSupplyValue || pair.y > MaxSupplyValue)
        return RejectData();
    side = pair.x;
    value = pair.y;
    return true;
}

bool SupplySource::Write(std::ostream& out) const {
    TRACE_OP(4, "SupplySource::Write");
    HexPair{side, value}.Write(out);
    return out.good();
}
