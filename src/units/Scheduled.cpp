/*
 * Builds, copies, reads and writes a tree: a strategy holds operations, an operation holds
 * scheduled groups, and a scheduled group is a Reinforce with a date and a probability. Each level
 * reads and writes its own fields, and a strategy or operation then gives a count and hands the
 * stream to each child. The reads of those two empty the list first, bound the count before
 * looping and append a child only once it has been read whole. A failure at any level ends the
 * reads above it with false.
 */
#include "Scheduled.h"

#include "FileText.h"
#include "LeftOut.h"
#include "Logging.h"
#include "OB.h"

#include <istream>
#include <ostream>
#include <string>

Operation::Operation() {
    TRACE_OP(2, "Operation::Operation");
}

Operation::Operation(const CharString& operationName) : name(operationName) {
    TRACE_OP(2, "Operation::Operation");
}

Operation::Operation(const Operation& other) : name(other.name) {
    TRACE_OP(2, "Operation::Operation");
    ListCopy(scheduled, other.scheduled);
}

Operation& Operation::operator=(const Operation& other) {
    ListAssign(scheduled, other.scheduled);
    name = other.name;
    return *this;
}

Operation::~Operation() {
    ListFreeAll(scheduled);
}

bool Operation::Read(std::istream& in, const OB& ob, int fileVersion) {
    TRACE_OP(4, "Operation::Read");
    ListFreeAll(scheduled);
    // Takes the rest of the current line, so the stream must already stand at the start of the
    // name's line; Strategy::Read sees to that.
    name.GetLine(in, '\n');
    int count = 0;
    if (!(in >> count))
        return false;
    if (count < 0 || count > MaxGroups)
        return RejectData();
    for (int i = 0; i < count; ++i) {
        // A new object for each record, so that nothing of the group before carries over.
        Scheduled group;
        if (!group.Read(in, ob, fileVersion))
            return false;
        ListAppend(scheduled, group);
    }
    return !in.fail();
}

bool Operation::Write(std::ostream& out) const {
    TRACE_OP(1, "Operation::Write");
    name.WriteLine(out, '\n') << "    " << ListCount(scheduled);
    for (const ListNode<Scheduled>* node = scheduled.head; node; node = node->next) {
        // The line break goes before each group, so none follows the last; Strategy::Write puts
        // its own before the next operation.
        out << '\n';
        node->value.Write(out);
    }
    return out.good();
}

Scheduled::Scheduled() {
    TRACE_OP(2, "Scheduled::Scheduled");
}

// The base is copied with its id, so the scheduled group counts as the same group as the one
// passed in.
Scheduled::Scheduled(const Reinforce& group, const Date& when, int percent)
    : Reinforce(group), date(when), probability(percent) {
    TRACE_OP(2, "Scheduled::Scheduled");
}

bool Scheduled::Read(std::istream& in, const OB& ob, int fileVersion) {
    TRACE_OP(4, "Scheduled::Read");
    if (!(date.Read(in) >> probability))
        return false;
    return Reinforce::Read(in, ob, fileVersion);
}

bool Scheduled::Write(std::ostream& out) const {
    TRACE_OP(4, "Scheduled::Write");
    date.Write(out) << ' ' << probability << ' ';
    // The class name is needed: a plain Write would call this method again without end.
    return Reinforce::Write(out);
}

Strategy::Strategy() {
    TRACE_OP(2, "Strategy::Strategy");
}

Strategy::Strategy(const CharString& strategyName, int strategySide, const Date& decision)
    : name(strategyName), side(strategySide), date(decision) {
    TRACE_OP(2, "Strategy::Strategy");
}

Strategy::Strategy(const Strategy& other) : name(other.name), side(other.side), date(other.date) {
    TRACE_OP(2, "Strategy::Strategy");
    ListCopy(operations, other.operations);
}

Strategy& Strategy::operator=(const Strategy& other) {
    name = other.name;
    side = other.side;
    date = other.date;
    ListAssign(operations, other.operations);
    return *this;
}

Strategy::~Strategy() {
    ListFreeAll(operations);
}

// The name fills the rest of the record's line; each operation starts on a line of its own.
bool Strategy::Read(std::istream& in, const OB& ob, int fileVersion) {
    TRACE_OP(4, "Strategy::Read");
    ListFreeAll(operations);
    // Drops the blanks between the value before and the name, but not a line end: skipping that
    // too would take the next line as the name of a strategy whose name is empty.
    while (in.peek() == ' ' || in.peek() == '\t')
        in.get();
    name.GetLine(in, '\n');
    if (!(in >> side) || !date.Read(in))
        return false;
    int count = 0;
    if (!(in >> count))
        return false;
    if (count < 0 || count > MaxOperations)
        return RejectData();
    // Each operation starts on a line of its own: what stands after the count, or after the operation
    // before, is no part of it.
    std::string before = "the operation count of strategy " + filetext::ToUtf8(name.c_str());
    for (int i = 0; i < count; ++i) {
        // Reading the count, or the last value of an operation, stops before the line end. Without
        // this step Operation::Read would take the remainder of that line as its name.
        qx::LeaveOutRestOfLine(in, before.c_str());
        Operation operation;
        if (!operation.Read(in, ob, fileVersion))
            return false;
        ListAppend(operations, operation);
        // Renewed after each operation, so that text left out in the next pass is put down to the
        // operation it follows.
        before = "operation " + filetext::ToUtf8(operation.name.c_str());
    }
    return !in.fail();
}

bool Strategy::Write(std::ostream& out) const {
    TRACE_OP(1, "Strategy::Write");
    // The name has a line to itself, as Read takes the whole line for it; side and date follow on
    // the next line, and the count on the one after.
    name.WriteLine(out, '\n') << side << ' ';
    date.Write(out) << "\n    " << ListCount(operations);
    for (const ListNode<Operation>* node = operations.head; node; node = node->next) {
        out << '\n';
        node->value.Write(out);
    }
    return out.good();
}
