/*
 * Holds the state of a unit on the map, with the units attached to it, and turns it to and from
 * text. Read finds the unit by its id and passes on to ReadAfterId, which a caller that already
 * has the unit can use directly. Write puts the fields out in the order the reader takes them, so
 * the two must change together. Copies of a counter have their own attached list but point to the
 * same units.
 */
#include "Counter.h"

#include "Logging.h"
#include "Misc.h"
#include "OB.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {

// Facing and display hold one direction; anything else from a file faces Up.
DirectionSet SingleDirection(int value) {
    return DirectionIndex(value) < 6 ? DirectionSet(value) : DirectionSet(DirectionSet::Up);
}

bool IsListed(const List<UnitItem*>& list, const UnitItem* unit) {
    for (const ListNode<UnitItem*>* node = list.head; node; node = node->next) {
        if (node->value == unit)
            return true;
    }
    return false;
}

} // namespace

Counter::Counter() {
    TRACE_OP(4, "Counter::Counter");
}

// The counter starts at its unit's full strength, or 0 without a unit.
Counter::Counter(UnitItem* counterUnit)
    : unit(counterUnit), strength(counterUnit ? counterUnit->strength : 0) {
    TRACE_OP(4, "Counter::Counter");
}

Counter::Counter(const Counter& other)
    : unit(other.unit), facing(other.facing), display(other.display), strength(other.strength),
      fatigue(other.fatigue), moved(other.moved), flags(other.flags), flags2(other.flags2),
      workFlags(other.workFlags), plotted(other.plotted) {
    TRACE_OP(4, "Counter::Counter");
    // Each counter needs list nodes of its own, because the destructor frees them.
    ListCopy(attached, other.attached);
}

Counter& Counter::operator=(const Counter& other) {
    if (this == &other)
        return *this;
    unit = other.unit;
    ListAssign(attached, other.attached);
    facing = other.facing;
    display = other.display;
    strength = other.strength;
    fatigue = other.fatigue;
    moved = other.moved;
    flags = other.flags;
    flags2 = other.flags2;
    workFlags = other.workFlags;
    plotted = other.plotted;
    return *this;
}

Counter::~Counter() {
    ListFreeAll(attached);
}

// A counter at the maximum stays there, even for a negative amount; one below it (a factor below 0 in the
// data) goes down to 0 at most, as the reader holds fatigue.
int Counter::AddFatigue(int amount) {
    TRACE_OP(4, "Counter::AddFatigue");
    // Added in 64 bits, so a large amount cannot overflow before the clamp. Below the maximum,
    // fatigue 10 with amount -25 gives -15, held at 0.
    if (fatigue < MaxFatigue)
        fatigue =
            ClampedToInt(std::clamp<long long>(static_cast<long long>(fatigue) + amount, 0, MaxFatigue));
    return fatigue;
}

int Counter::AddMoveUsed(int amount) {
    TRACE_OP(4, "Counter::AddMoveUsed");
    SetMoved(static_cast<long long>(moved) + amount);
    // This is the amount asked for, even where SetMoved cut the total at its limit.
    return amount;
}

bool Counter::Read(std::istream& in, const OB& ob, int fileVersion) {
    TRACE_OP(2, "Counter::Read");
    int id = -1;
    in >> id;
    // After a failed read no unit is looked up; ReadAfterId then sees the stream's state and
    // returns false before it uses the null.
    return ReadAfterId(in, in ? ob.FindUnit(id) : nullptr, ob, fileVersion);
}

bool Counter::ReadAfterId(std::istream& in, UnitItem* namedUnit, const OB& ob, int fileVersion) {
    TRACE_OP(4, "Counter::ReadAfterId");
    // Cleared before the first test, so a counter that is read again keeps no old members or
    // flags, even when the read fails. In files before version 19, flags2 stays 0.
    ListFreeAll(attached);
    flags = flags2 = workFlags = 0;
    plotted = HexPair{};
    if (!in)
        return false;
    unit = namedUnit;
    if (!unit)
        return RejectData();
    int facingValue = 0;
    int displayValue = 0;
    in >> facingValue >> displayValue >> strength >> fatigue >> moved >> flags;
    if (fileVersion >= 19)
        in >> flags2;
    if (!in)
        return false;
    // A value out of range rejects the counter here, while fatigue and strength are brought into
    // range below.
    if (moved < -MaxMoved || moved > MaxMoved)
        return RejectData();
    facing = SingleDirection(facingValue);
    display = SingleDirection(displayValue);
    // Values from another player's file stay within what the rules compute with.
    fatigue = std::clamp(fatigue, 0, MaxFatigue);
    strength = std::max(strength, 0);
    long long total = unit->strength;
    if (flags & CounterCombined) {
        int attachedId = -1;
        // The members end with -1: "12 15 -1" attaches two. If the -1 is missing, the failed read
        // ends the loop and the test of the stream further down returns false.
        while (in >> attachedId && attachedId != -1) {
            UnitItem* member = ob.FindUnit(attachedId);
            // A unit named twice, or the counter's own unit among the members, would count its
            // strength twice in the total.
            if (!member || member == unit || IsListed(attached, member))
                return RejectData();
            ListAppend(attached, member);
            total += member->strength;
        }
    }
    // Must match the condition in Write: an engineer with this flag has no hex in the text, and
    // reading one would take the numbers that follow.
    if ((flags & CounterPlotted) && unit->type != TypeENG)
        plotted = ReadHexPair(in);
    // A unit of 4 with members of 3 and 2 allows 9, so a strength of 12 from the file becomes 9.
    if (strength > total)
        strength = ClampedToInt(total);
    // Tests fail() and not good(), since a last number that ends right at the end of the input
    // sets only the end-of-file state.
    if (in.fail())
        return false;
    // Left until the whole counter has been read, because this changes the unit itself, which a
    // rejected counter must not do.
    if (flags2 & CounterUAV)
        unit->flags |= UnitUAV;
    return true;
}

void Counter::SetMoved(long long value) {
    TRACE_OP(4, "Counter::SetMoved");
    // Clamped while still 64 bits wide, so a sum beyond the int range ends at the limit and does
    // not wrap.
    moved = ClampedToInt(std::clamp<long long>(value, -MaxMoved, MaxMoved));
}

int Counter::Side() const {
    TRACE_OP(4, "Counter::Side");
    if (!unit)
        return -1;
    const int side = SideOfNation(unit->nation);
    // A captured counter counts for the side opposite to its unit's nation.
    return (flags & CounterCaptured) ? OtherSide(side) : side;
}

int Counter::TotalStrength() const {
    TRACE_OP(4, "Counter::TotalStrength");
    // The order of battle may give any 32-bit strength: the sum stops at the int limits.
    int total = unit ? unit->strength : 0;
    for (const ListNode<UnitItem*>* node = attached.head; node; node = node->next)
        total = ClampedToInt(1LL * total + node->value->strength);
    return total;
}

void Counter::TurnClockwise() {
    TRACE_OP(4, "Counter::TurnClockwise");
    facing = facing.Clockwise();
}

void Counter::TurnCounterClockwise() {
    TRACE_OP(4, "Counter::TurnCounterClockwise");
    facing = facing.CounterClockwise();
}

// A counter without a unit writes its plotted hex like any non-engineer; it does not read back.
bool Counter::Write(std::ostream& out) const {
    TRACE_OP(4, "Counter::Write");
    // flags2 is written unconditionally, so the text must be read back with file version 19 or
    // later.
    out << (unit ? unit->id : -1) << ' ' << facing.Value() << ' ' << display.Value() << ' ' << strength << ' '
        << fatigue << ' ' << moved << ' ' << flags << ' ' << flags2;
    if (flags & CounterCombined) {
        for (const ListNode<UnitItem*>* node = attached.head; node; node = node->next)
            out << ' ' << node->value->id;
        // Written even when nothing is attached, because the reader looks for the end mark
        // whenever the combined flag is set.
        out << " -1";
    }
    if ((flags & CounterPlotted) && (!unit || unit->type != TypeENG)) {
        out << ' ';
        plotted.Write(out);
    }
    return out.good();
}

std::ostream& HexPair::Write(std::ostream& out) const {
    TRACE_OP(4, "HexPair::Write");
    return out << x << ' ' << y;
}

HexPair ReadHexPair(std::istream& in) {
    TRACE_OP(4, "ReadHexPair");
    HexPair pair;
    in >> pair.x >> pair.y;
    // A failed read shows only in the stream's state, which the caller has to test.
    return pair;
}
