#pragma once
// A group of counters that enters the map together.
#include "Counter.h"
#include "List.h"

#include <cstdint>
#include <iosfwd>

class OB;

enum ReinforceFlag : uint32_t {
    ReinforceParatroop = 0x1,
    ReinforceGlider = 0x2,
    ReinforceAmphibious = 0x4,
    ReinforceHelicopter = 0x8,
    ReinforceCheckDaily = 0x10,
    ReinforceInfiltration = 0x20
};

class Reinforce {
public:
    // More counters than any group holds: a count above it is not a group.
    static constexpr int MaxCounters = 10000;
    // The scatter of a group: each arriving group takes one random step per point, and a drop's loss
    // factor grows by a tenth per point, reaching the whole strength at 10. The demo and the benchmark
    // battle scatter none; the reader refuses a scatter outside 0 to this.
    static constexpr int MaxScatter = 10;

    Reinforce();
    Reinforce(const List<Counter>& group, int protectionRadius, int scatterHexes, uint32_t entryFlags,
              HexPair arrivalHex, HexPair conditionalHex);
    Reinforce(const Reinforce& other);
    Reinforce& operator=(const Reinforce& other);
    ~Reinforce();

    bool Read(std::istream& in, const OB& ob, int fileVersion);
    // The side of the first counter's unit; -1 for an empty group.
    int Side() const;
    bool Write(std::ostream& out) const;

    // Tells the group from every other made in the program's life; a copy is the same group. Not saved.
    uint64_t id;
    List<Counter> counters;
    int protection = 0;
    int scatter = 0;
    uint32_t flags = 0;
    HexPair arrival;
    HexPair conditional; // a second arrival hex; -1, -1 none
};
