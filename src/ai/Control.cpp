#include "Control.h"

#include "Logging.h"

Control::Control() {
    TRACE_OP(1, "Control::Control");
}

Control::~Control() {
    TRACE_OP(1, "Control::~Control");
}

// The A/I flags take effect once the A/I layers exist.
bool Control::New(std::istream& in, int /*aiFlags*/, int rules, CharString* report) {
    TRACE_OP(2, "Control::New");
    CharString opening;
    const bool read = Scenario::New(in, opening, rules);
    if (report)
        *report = opening;
    return read;
}

bool Control::Read(std::istream& in) {
    TRACE_OP(2, "Control::Read");
    return Scenario::Read(in);
}

bool Control::Write(std::ostream& out) const {
    TRACE_OP(2, "Control::Write");
    return Scenario::Write(out);
}
