#pragma once
// A surface-to-air site in a hex: its side (-1 none) and range.
#include <iosfwd>

class SAMSite {
public:
    SAMSite();

    // Side, then value; the side is taken only when both read.
    bool Read(std::istream& in);
    bool Write(std::ostream& out) const;

    int side = -1;
    int value = 0; // the range
};
