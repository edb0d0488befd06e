/*
 * Holds the working parts of an order: its direction code, its text form in a stream and its
 * lookup by organisation. The constructor and SetDestination derive octant from the centre of the
 * box and the destination, while SetFront replaces it with a value taken from the front, so
 * whichever runs last decides. Write and Read handle the same fields in the same order, except
 * that Write puts the organisation's id first and Read starts after it.
 */
#include "Order.h"

#include "Item.h"
#include "Logging.h"
#include "OB.h"

#include <cstdlib>
#include <istream>
#include <ostream>

namespace {

// An empty headquarters counter keeps its line's values only to stay in step with the stream: the
// order has no headquarters.
bool ReadEmptyHQ(std::istream& in, int fileVersion) {
    // The sixth value holds the flags; a combined or plotted counter is refused here. The extra
    // flags word is taken only from version 19 on, or the fields after it would be read one place
    // off.
    int values[6] = {};
    for (int& value : values)
        in >> value;
    unsigned flags2 = 0;
    if (fileVersion >= 19)
        in >> flags2;
    const uint32_t flags = static_cast<uint32_t>(values[5]);
    return !in.fail() && !(flags & (CounterCombined | CounterPlotted));
}

} // namespace

Order::Order() {
    TRACE_OP(4, "Order::Order");
}

Order::Order(Item* organisation_, int x, int y, int xmin, int xmax, int ymin, int ymax, const Counter& hq_,
             int hqX, int hqY, uint32_t flags_)
    : organisation(organisation_), destination{x, y}, hq(hq_), hqAt{hqX, hqY}, flags(flags_) {
    TRACE_OP(4, "Order::Order");
    // The box must be filled before the octant is worked out, because the octant is measured from
    // its centre.
    box.xmin = xmin;
    box.xmax = xmax;
    box.ymin = ymin;
    box.ymax = ymax;
    OctantToDestination();
}

// Integer division drops the half: a box from 3 to 8 has its centre at 5.
HexPair Order::CentreOfBox() const {
    return {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
}

HexPair Order::CentreOfSecondBox() const {
    return {(secondBox.xmin + secondBox.xmax) / 2, (secondBox.ymin + secondBox.ymax) / 2};
}

// One fixed place per flag, with a dash where it is off: an active, direct order reads "-AD-".
CharString Order::FlagText() const {
    char text[5] = {(flags & XHoldOrder) ? 'H' : '-', (flags & OrderActive) ? 'A' : '-',
                    (flags & OrderDirect) ? 'D' : '-', (flags & XParentOrder) ? 'P' : '-', '\0'};
    return text;
}

// Ties go to the horizontal classes.
void Order::OctantToDestination() {
    TRACE_OP(4, "Order::OctantToDestination");
    const HexPair centre = CentreOfBox();
    const int dx = destination.x - centre.x;
    const int dy = destination.y - centre.y;
    // Adds 1 for a destination at greater x, 2 for greater y and 4 when the y distance is the
    // larger. With dx 3 and dy -5 that is 1 + 0 + 4 = 5.
    octant = (dx > 0 ? 1 : 0) + (dy > 0 ? 2 : 0) + (std::abs(dx) < std::abs(dy) ? 4 : 0);
}

// The organisation's id must already have been taken from the stream and organisation set by the
// caller. On false the order may be partly overwritten.
bool Order::Read(std::istream& in, const OB& ob, int fileVersion) {
    TRACE_OP(4, "Order::Read");
    in >> destination.x >> destination.y >> box.xmin >> box.xmax >> box.ymin >> box.ymax;
    int hqId = -1;
    // Stream failures stick, so this test also catches a bad value among the six before it.
    if (!(in >> hqId))
        return false;
    if (hqId == -1) {
        hq = Counter();
        if (!ReadEmptyHQ(in, fileVersion))
            return false;
    } else if (!hq.ReadAfterId(in, ob.FindUnit(hqId), ob, fileVersion)) {
        return false;
    }
    in >> octant >> hqAt.x >> hqAt.y >> flags >> front0.x >> front0.y >> front1.x >> front1.y;
    return !in.fail();
}

void Order::SetDestination(int x, int y) {
    TRACE_OP(4, "Order::SetDestination");
    destination = {x, y};
    OctantToDestination();
}

void Order::SetFront(HexPair end0, HexPair end1) {
    TRACE_OP(4, "Order::SetFront");
    front0 = end0;
    front1 = end1;
    // Only two codes are used for a front: 0 when its ends lie further apart in y than in x,
    // otherwise 5, ties included.
    octant = std::abs(end0.x - end1.x) < std::abs(end0.y - end1.y) ? 0 : 5;
}

void Order::SetHQ(const Counter& counter, int x, int y) {
    TRACE_OP(4, "Order::SetHQ");
    hq = counter;
    hqAt = {x, y};
}

bool Order::Write(std::ostream& out) const {
    TRACE_OP(4, "Order::Write");
    out << (organisation ? organisation->id : -1) << ' ' << destination.x << ' ' << destination.y << ' '
        << box.xmin << ' ' << box.xmax << ' ' << box.ymin << ' ' << box.ymax << ' ';
    hq.Write(out);
    out << ' ' << octant << ' ' << hqAt.x << ' ' << hqAt.y << ' ' << flags << ' ' << front0.x << ' '
        << front0.y << ' ' << front1.x << ' ' << front1.y;
    return out.good();
}

// Removes the first match only and returns at once, since the loop could not step on from a
// removed node.
bool OrderSet::Delete(const Item* organisation, OrderSet& set) {
    TRACE_OP(2, "OrderSet::Delete");
    for (ListNode<Order>* node = set.head; node; node = node->next) {
        if (node->value.organisation == organisation) {
            ListRemove(set, node);
            return true;
        }
    }
    return false;
}

// The pointer leads into the list's own node, so it must not be used once that order is deleted.
Order* OrderSet::Find(const Item* organisation, const OrderSet& set) {
    TRACE_OP(4, "OrderSet::Find");
    for (ListNode<Order>* node = set.head; node; node = node->next) {
        if (node->value.organisation == organisation)
            return &node->value;
    }
    return nullptr;
}
