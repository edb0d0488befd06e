#pragma once
// On a date a side's supply (or rail capacity) changes.
#include "Date.h"

#include <cstdint>
#include <iosfwd>

enum SupplyVariationFlag : uint32_t { SupplyOneTime = 0x1, SupplyRailCapacity = 0x2, SupplyGlobal = 0x4 };

class SupplyVariation {
public:
    SupplyVariation();
    SupplyVariation(const Date& when, int percent, uint32_t variationFlags, int forSide, int amount);

    // Files before version 3 carry no date.
    bool Read(std::istream& in, int fileVersion);
    bool Write(std::ostream& out) const;

    Date date;
    int probability = 0;
    uint32_t flags = 0;
    int side = -1;
    int change = 0;
};
