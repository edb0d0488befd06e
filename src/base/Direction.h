#pragma once
// The six hex sides as bits, and sets of them: a hexside feature is the set of sides that carry it.
#include <iosfwd>

class DirectionSet {
public:
    static constexpr int Up = 1;
    static constexpr int UpRight = 2;
    static constexpr int DownRight = 4;
    static constexpr int Down = 8;
    static constexpr int DownLeft = 16;
    static constexpr int UpLeft = 32;
    static constexpr int All = 63;
    // Ends an iteration over the six directions; also "not adjacent".
    static constexpr int None = 64;

    // Empty. Inline and untraced: every hex holds seventeen sets, made with the map.
    DirectionSet() : value_(0) {}
    DirectionSet(int bits) : value_(bits) {}
    // The side of hex 1 that faces hex 2; None when they are not neighbours. Inline: every step a path
    // search prices asks it several times.
    DirectionSet(int x1, int y1, int x2, int y2);

    // Compares and switches as its integer.
    operator int() const { return value_; }
    DirectionSet& operator|=(int bits) {
        value_ |= bits;
        return *this;
    }

    DirectionSet Clockwise() const;
    bool Contains(int bits) const { return (value_ & bits) != 0; }
    DirectionSet CounterClockwise() const;
    // The n-th direction clockwise from Up: 0..5 give Up..Up Left, 6 and above None, below 0 Up.
    static DirectionSet FromIndex(int n);
    bool IsEmpty() const { return value_ == 0; }
    bool More() const { return value_ != None; }
    DirectionSet& Next() {
        value_ <<= 1;
        return *this;
    }
    DirectionSet Opposite() const;
    void Remove(int bits) { value_ &= ~bits; }
    DirectionSet Rotate(int n) const;
    int Value() const { return value_; }

private:
    int value_;
};

int DirectionIndex(int direction);
const char* DirectionName(int direction);
// Turns c the shorter way towards a (clockwise) or b (counter-clockwise); a wins a tie.
int NearerDirection(int a, int b, int c);

std::istream& operator>>(std::istream& in, DirectionSet& set);
std::ostream& operator<<(std::ostream& out, const DirectionSet& set);

inline DirectionSet::DirectionSet(int x1, int y1, int x2, int y2) : value_(None) {
    const bool odd = (x1 & 1) != 0;
    if (x2 == x1) {
        if (y2 == y1 + 1)
            value_ = Down;
        else if (y2 == y1 - 1)
            value_ = Up;
    } else if (x2 == x1 + 1) {
        if (y2 == y1 - (odd ? 1 : 0))
            value_ = UpRight;
        else if (y2 == y1 + (odd ? 0 : 1))
            value_ = DownRight;
    } else if (x2 == x1 - 1) {
        if (y2 == y1 - (odd ? 1 : 0))
            value_ = UpLeft;
        else if (y2 == y1 + (odd ? 0 : 1))
            value_ = DownLeft;
    }
}
