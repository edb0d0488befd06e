/*
 * Builds, copies, reads and writes a group of counters together with its entry flags and hexes.
 * Read and Write keep one field order: protection, scatter, flags, arrival hex, conditional hex,
 * the number of counters, then the counters. Write gives the layout of version 29 and later, since
 * it puts out the conditional hex in any case. The group has its own counter list, filled by the
 * copy constructor and freed by the destructor and at the start of each Read.
 */
#include "Reinforce.h"

#include "Logging.h"
#include "Misc.h"
#include "OB.h"
#include "UnitItem.h"

#include <istream>
#include <ostream>

namespace {

uint64_t NextGroupId() {
    static uint64_t last = 0;
    return ++last;
}

} // namespace

Reinforce::Reinforce() : id(NextGroupId()) {
    TRACE_OP(2, "Reinforce::Reinforce");
}

Reinforce::Reinforce(const List<Counter>& group, int protectionRadius, int scatterHexes, uint32_t entryFlags,
                     HexPair arrivalHex, HexPair conditionalHex)
    : protection(protectionRadius), scatter(scatterHexes), flags(entryFlags), arrival(arrivalHex),
      conditional(conditionalHex) {
    TRACE_OP(2, "Reinforce::Reinforce");
    ListAppendAll(counters, group);
}

Reinforce::Reinforce(const Reinforce& other)
    : id(other.id), protection(other.protection), scatter(other.scatter), flags(other.flags),
      arrival(other.arrival), conditional(other.conditional) {
    TRACE_OP(2, "Reinforce::Reinforce");
    ListCopy(counters, other.counters);
}

Reinforce& Reinforce::operator=(const Reinforce& other) {
    ListAssign(counters, other.counters);
    id = other.id;
    protection = other.protection;
    scatter = other.scatter;
    flags = other.flags;
    arrival = other.arrival;
    conditional = other.conditional;
    return *this;
}

Reinforce::~Reinforce() {
    ListFreeAll(counters);
}

// The conditional hex is carried from version 29 on; a scatter beyond MaxScatter is damage.
bool Reinforce::Read(std::istream& in, const OB& ob, int fileVersion) {
    TRACE_OP(4, "Reinforce::Read");
    ListFreeAll(counters);
    in >> protection >> scatter >> flags >> arrival.x >> arrival.y;
    // A stream that has already failed skips this test; the count read below then returns false
    // without RejectData.
    if (in && (scatter < 0 || scatter > MaxScatter))
        return RejectData();
    // Set back first, so that a file before version 29 does not leave the conditional hex of an
    // earlier read.
    conditional = HexPair();
    if (fileVersion >= 29)
        in >> conditional.x >> conditional.y;
    int count = 0;
    if (!(in >> count))
        return false;
    // Bounded before the loop, so that a damaged count cannot drive it: 10000 passes, 10001 is
    // refused.
    if (count < 0 || count > MaxCounters)
        return RejectData();
    for (int i = 0; i < count; ++i) {
        Counter counter;
        // On failure the counters read so far stay in the list until the next Read or the
        // destructor.
        if (!counter.Read(in, ob, fileVersion))
            return false;
        ListAppend(counters, counter);
    }
    return true;
}

int Reinforce::Side() const {
    TRACE_OP(4, "Reinforce::Side");
    // Only the first counter is asked; when it has no unit the answer is also -1.
    if (!counters.head || !counters.head->value.unit)
        return -1;
    return SideOfNation(counters.head->value.unit->nation);
}

bool Reinforce::Write(std::ostream& out) const {
    TRACE_OP(4, "Reinforce::Write");
    out << protection << ' ' << scatter << ' ' << flags << ' ';
    arrival.Write(out) << ' ';
    conditional.Write(out) << ' ' << ListCount(counters);
    for (const ListNode<Counter>* node = counters.head; node; node = node->next) {
        // The line break stands before each counter, so none follows the last one.
        out << "\n    ";
        node->value.Write(out);
    }
    return out.good();
}
