#pragma once
// Unit values and rule tables come from the data files as any 32-bit number: sums and products of them
// are worked out wide and stop at the int limits instead of wrapping round.
#include <climits>
#include <concepts>
#include <utility>

template <std::integral Integer> int ClampedToInt(Integer value) {
    if (std::cmp_less(value, INT_MIN))
        return INT_MIN;
    return std::cmp_greater(value, INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// A real worked out from such values, rounded toward zero as a plain conversion would, within the limits.
inline int ClampedToInt(double value) {
    if (!(value >= static_cast<double>(INT_MIN)))
        return value != value ? 0 : INT_MIN;
    return value >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}
