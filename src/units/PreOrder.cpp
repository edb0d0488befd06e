#include "PreOrder.h"

#include "Item.h"
#include "Logging.h"
#include "OB.h"

#include <istream>
#include <ostream>

namespace {

bool IsTurn(int value) {
    return value >= -PreOrder::MaxTurn && value <= PreOrder::MaxTurn;
}

} // namespace

PreOrder::PreOrder() {
    TRACE_OP(2, "PreOrder::PreOrder");
}

PreOrder::PreOrder(Item* ordered, int targetX, int targetY, int fromTurn, int toTurn)
    : formation(ordered), x(targetX), y(targetY), startTurn(fromTurn), endTurn(toTurn) {
    TRACE_OP(2, "PreOrder::PreOrder");
}

// The start turn from version 13, strategy and operation from 20, the end turn from 26. A negative
// start turn marks a direct order; a hold (a hex of -1) is always direct. A turn beyond a million either
// way fails.
bool PreOrder::Read(std::istream& in, const OB& ob, int fileVersion) {
    TRACE_OP(4, "PreOrder::Read");
    int id = -1;
    in >> id >> x >> y;
    if (fileVersion >= 13)
        in >> startTurn;
    if (fileVersion >= 20)
        in >> strategy >> operation;
    if (fileVersion >= 26)
        in >> endTurn;
    if (in.fail())
        return false;
    if (!IsTurn(startTurn) || !IsTurn(endTurn))
        return RejectData();
    formation = ob.FindItem(id);
    direct = startTurn < 0 || x == -1 || y == -1;
    if (startTurn < 0)
        startTurn = -startTurn;
    return true;
}

bool PreOrder::Write(std::ostream& out) const {
    TRACE_OP(4, "PreOrder::Write");
    out << (formation ? formation->id : -1) << ' ' << x << ' ' << y << ' '
        << (direct ? -startTurn : startTurn) << ' ' << strategy << ' ' << operation << ' ' << endTurn;
    return out.good();
}
