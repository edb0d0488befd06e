/*
 * Builds, reads and writes the dated release of a formation. Write puts the flags after the
 * formation's id, as Read takes them from version 15 on, and -1 for a missing formation.
 */
#include "Release.h"

#include "Item.h"
#include "Logging.h"
#include "OB.h"

#include <climits>
#include <istream>
#include <ostream>

Release::Release() {
    TRACE_OP(2, "Release::Release");
}

Release::Release(const Date& when, int percent, Item* released, uint32_t releaseFlags)
    : date(when), probability(percent), formation(released), flags(releaseFlags) {
    TRACE_OP(2, "Release::Release");
}

// A probability below 1 marks a triggered release; from version 15 the file gives the flags itself.
bool Release::Read(std::istream& in, const OB& ob, int fileVersion) {
    TRACE_OP(4, "Release::Read");
    flags = 0;
    int id = -1;
    date.Read(in) >> probability >> id;
    if (probability < 1) {
        flags |= ReleaseTriggered;
        // Before version 15, a probability of -40 becomes a triggered release of 40 percent.
        // INT_MIN has no positive counterpart in an int, so it becomes INT_MAX.
        probability = probability == INT_MIN ? INT_MAX : -probability;
    }
    if (fileVersion >= 15)
        in >> flags;
    if (in.fail())
        return false;
    formation = ob.FindItem(id);
    return formation ? true : RejectData();
}

bool Release::Write(std::ostream& out) const {
    TRACE_OP(1, "Release::Write");
    date.Write(out) << ' ' << probability << ' ' << (formation ? formation->id : -1) << ' ' << flags << '\n';
    return out.good();
}
