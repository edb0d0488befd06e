#pragma once
// On a date the fixed units of a formation are released, or the formation is fixed.
#include "Date.h"

#include <cstdint>
#include <iosfwd>

class Item;
class OB;

enum ReleaseFlag : uint32_t {
    ReleaseTriggered = 0x1, // released when its units are spotted
    ReleaseFixes = 0x2
};

class Release {
public:
    Release();
    Release(const Date& when, int percent, Item* released, uint32_t releaseFlags);

    bool Read(std::istream& in, const OB& ob, int fileVersion);
    // Ends with a line end.
    bool Write(std::ostream& out) const;

    Date date;
    int probability = 100;
    Item* formation = nullptr;
    uint32_t flags = 0;
};
