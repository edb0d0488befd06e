/*
 * Turns, reverses, numbers and names the six hex sides, each one bit from Up (1) clockwise to Up
 * Left (32). A clockwise step doubles the value and a counter-clockwise step halves it, with the
 * wrap between 32 and 1 handled apart. None (64) is the next bit after Up Left, so an iteration by
 * Next runs into it and More ends there. Rotate and NearerDirection are built from these single
 * steps.
 */
#include "Direction.h"

#include "Logging.h"

#include <istream>
#include <ostream>

namespace {

bool IsSingleDirection(int value) {
    // Clearing the lowest set bit leaves 0 only for a single bit: 4 & 3 is 0, but 6 & 5 is 4.
    return value > 0 && value < DirectionSet::None && (value & (value - 1)) == 0;
}

} // namespace

DirectionSet DirectionSet::Clockwise() const {
    if (value_ == None)
        return None;
    if (value_ == UpLeft)
        return Up;
    return static_cast<int>(static_cast<unsigned>(value_) << 1);
}

DirectionSet DirectionSet::CounterClockwise() const {
    if (value_ == None)
        return None;
    if (value_ == Up)
        return UpLeft;
    return value_ / 2;
}

DirectionSet DirectionSet::FromIndex(int n) {
    DirectionSet set(Up);
    for (int i = 0; i < n && set.More(); ++i)
        set.Next();
    return set;
}

DirectionSet DirectionSet::Opposite() const {
    switch (value_) {
    case Up:
        return Down;
    case UpRight:
        return DownLeft;
    case DownRight:
        return UpLeft;
    case Down:
        return Up;
    case DownLeft:
        return UpRight;
    case UpLeft:
        return DownRight;
    // The empty set, None and sets of several sides have no opposite.
    default:
        return None;
    }
}

// Stepping a set of several bits one side at a time ends, within a few dozen steps, at a single direction
// or at a value that no longer changes; from there the six-step cycle does the rest.
DirectionSet DirectionSet::Rotate(int n) const {
    const bool clockwise = n > 0;
    // Widened before the sign changes, since the lowest int has no positive counterpart.
    long long steps = clockwise ? n : -static_cast<long long>(n);
    DirectionSet set(value_);
    while (steps > 0 && !IsSingleDirection(set.value_) && set.value_ != 0 && set.value_ != None) {
        set = clockwise ? set.Clockwise() : set.CounterClockwise();
        --steps;
    }
    if (!IsSingleDirection(set.value_))
        return set;
    // Six steps lead back to the start, so only the remainder counts: Rotate(-7) from Up makes one
    // counter-clockwise step, to Up Left.
    for (steps %= 6; steps > 0; --steps)
        set = clockwise ? set.Clockwise() : set.CounterClockwise();
    return set;
}

int DirectionIndex(int direction) {
    switch (direction) {
    case DirectionSet::Up:
        return 0;
    case DirectionSet::UpRight:
        return 1;
    case DirectionSet::DownRight:
        return 2;
    case DirectionSet::Down:
        return 3;
    case DirectionSet::DownLeft:
        return 4;
    case DirectionSet::UpLeft:
        return 5;
    default:
        return 6;
    }
}

const char* DirectionName(int direction) {
    static const char* const names[] = {"Up", "Up Right", "Down Right", "Down", "Down Left", "Up Left", "No"};
    // DirectionIndex gives 6 for whatever is not a single side, which picks the last name, so the
    // index stays in range.
    return names[DirectionIndex(direction)];
}

// Arguments that are not single directions (or None) give c: the search needs two sides it can reach.
int NearerDirection(int a, int b, int c) {
    if (!IsSingleDirection(a) || !IsSingleDirection(b) || !IsSingleDirection(c))
        return c;
    DirectionSet towardsA(c);
    DirectionSet towardsB(c);
    // Both walks start at c and would go full circle within these steps, so a single side is met
    // for certain. With c Up, a Down Right and b Up Left, the second walk arrives after one step
    // and b is the answer.
    for (int step = 0; step <= 6; ++step) {
        if (towardsA == a)
            return a;
        if (towardsB == b)
            return b;
        towardsA = towardsA.Clockwise();
        towardsB = towardsB.CounterClockwise();
    }
    return c;
}

std::istream& operator>>(std::istream& in, DirectionSet& set) {
    int value = 0;
    if (in >> value)
        set = value;
    return in;
}

std::ostream& operator<<(std::ostream& out, const DirectionSet& set) {
    return out << set.Value();
}
