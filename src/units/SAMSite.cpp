/*
 * Reads and writes a site as one HexPair, with the side carried in x and the range in y, so both
 * directions use the pair's text form.
 */
#include "SAMSite.h"

#include "Counter.h"
#include "Logging.h"

#include <istream>
#include <ostream>

SAMSite::SAMSite() {
    TRACE_OP(3, "SAMSite::SAMSite");
}

bool SAMSite::Read(std::istream& in) {
    TRACE_OP(4, "SAMSite::Read");
    const HexPair pair = ReadHexPair(in);
    if (in.fail())
        return false;
    side = pair.x;
    value = pair.y;
    return true;
}

bool SAMSite::Write(std::ostream& out) const {
    TRACE_OP(1, "SAMSite::Write");
    HexPair{side, value}.Write(out);
    return out.good();
}
