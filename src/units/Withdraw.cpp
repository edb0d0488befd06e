/*
 * Keeps a dated withdrawal as text. The formation is written as its id, or -1 for none, and found
 * again through the OB on reading.
 */
#include "Withdraw.h"

#include "Item.h"
#include "Logging.h"
#include "OB.h"

#include <istream>
#include <ostream>

Withdraw::Withdraw() {
    TRACE_OP(2, "Withdraw::Withdraw");
}

Withdraw::Withdraw(const Date& when, int percent, Item* withdrawn)
    : date(when), probability(percent), formation(withdrawn) {
    TRACE_OP(2, "Withdraw::Withdraw");
}

bool Withdraw::Read(std::istream& in, const OB& ob) {
    TRACE_OP(4, "Withdraw::Read");
    int id = -1;
    if (!(date.Read(in) >> probability >> id))
        return false;
    // An id the OB does not know leaves formation null and ends in RejectData.
    formation = ob.FindItem(id);
    return formation ? true : RejectData();
}

bool Withdraw::Write(std::ostream& out) const {
    TRACE_OP(4, "Withdraw::Write");
    date.Write(out) << ' ' << probability << ' ' << (formation ? formation->id : -1);
    return out.good();
}
