/*
 * Reads and writes a bridge command as six values parted by blanks; both methods must keep the
 * same field order, or stored commands load into the wrong fields.
 */
#include "AIBridgeCommand.h"

#include "Logging.h"

#include <istream>
#include <ostream>

AIBridgeCommand::AIBridgeCommand() {
    TRACE_OP(2, "AIBridgeCommand::AIBridgeCommand");
}

bool AIBridgeCommand::Read(std::istream& in) {
    TRACE_OP(4, "AIBridgeCommand::Read");
    in >> side >> x >> y >> directions >> command >> turn;
    return !in.fail();
}

bool AIBridgeCommand::Write(std::ostream& out) const {
    TRACE_OP(1, "AIBridgeCommand::Write");
    out << side << ' ' << x << ' ' << y << ' ' << directions.Value() << ' ' << command << ' ' << turn;
    return out.good();
}
