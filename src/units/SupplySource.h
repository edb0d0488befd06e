#pragma once
// A hex that supplies a side: its side (-1 none) and supply value.
#include <iosfwd>

class SupplySource {
public:
    SupplySource();

    // Side, then value; the side is taken only when both read.
    bool Read(std::istream& in);
    bool Write(std::ostream& out) const;

    int side = -1;
    int value = 0; // the supply value
};
