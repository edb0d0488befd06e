#pragma once
// One unit in its current state on the map or in a list: the order-of-battle unit with its strength,
// fatigue, movement, state flags, facing, combined units and planned hex.
#include "Direction.h"
#include "List.h"

#include <cstdint>
#include <iosfwd>

class OB;
class UnitItem;

// A hex position, or any pair of integers written the same way.
struct HexPair {
    int x = -1;
    int y = -1;

    // x, a blank and y.
    std::ostream& Write(std::ostream& out) const;
};

HexPair ReadHexPair(std::istream& in);

enum CounterFlag : uint32_t {
    CounterMoved = 0x1,
    CounterDisrupted = 0x2,
    CounterAssaulted = 0x4,
    CounterFired = 0x8,
    CounterFireMark = 0x10,
    CounterMoveMark = 0x20,
    CounterFixed = 0x40,
    CounterLowAmmo = 0x80, // on an HQ: out of command; on artillery: unavailable
    CounterTravel = 0x100,
    CounterIsolated = 0x200,
    CounterOutOfCommand = 0x400,
    CounterNotReady = 0x800, // air units
    CounterSaveCosts = 0x1000,
    CounterDiggingIn = 0x2000,
    CounterFiredSinceCheck = 0x4000,
    CounterLowFuel = 0x8000,
    CounterPlotted = 0x10000, // the plotted hex is carried; for engineers: bridge operation
    CounterHasBridge = 0x20000,
    CounterDeploying = 0x40000,
    CounterRail = 0x80000,
    CounterCounterbattery = 0x100000,
    CounterBroken = 0x200000,
    CounterSentEliminated = 0x400000, // the multi-player layer's mark
    CounterLayingMines = 0x800000,
    CounterCombined = 0x1000000, // the attached list is carried
    CounterClearing = 0x2000000,
    CounterStockpiled = 0x4000000,
    CounterFacing = 0x8000000,
    CounterSetUp = 0x10000000, // on engineers: has boats
    CounterMovedThisTurn = 0x20000000,
    CounterCaptured = 0x40000000,
    CounterOnFoot = 0x80000000
};

enum CounterFlag2 : uint32_t {
    CounterPatrolling = 0x1,
    CounterNoBridge = 0x2,
    CounterChemical = 0x4,
    CounterNPChemical = 0x8,
    CounterNuclear = 0x10,
    CounterUAV = 0x20,
    CounterDelayedDisruption = 0x40,
    CounterFormerlyFixed = 0x80
};

// Marks set and cleared within a phase; never written.
enum CounterWorkFlag : uint32_t {
    WorkAssaultCommitted = 0x1,
    XAIMoved = 0x2,    // the A/I has dealt with the unit this Movement phase
    XAIAssigned = 0x4, // the A/I gave the unit a task
    WorkAAFired = 0x8,
    WorkMoveMark = 0x10,
    WorkRetreatTravel = 0x20,
    WorkAsIfTravel = 0x40,
    XHasAIHoldOrder = 0x80,
    XHasAIOrder = 0x100,
    WorkAIMarks = 0x186
};

class Counter {
public:
    static constexpr int MaxFatigue = 300;
    // Movement used stays far from the int limits, so that the sums over it cannot overflow and the
    // battle files carry it, however large the allowances the data give.
    static constexpr int MaxMoved = 1 << 24;

    Counter();
    explicit Counter(UnitItem* counterUnit);
    Counter(const Counter& other);
    Counter& operator=(const Counter& other);
    ~Counter();

    // Adds while below the maximum, capped at it; the new fatigue.
    int AddFatigue(int amount);
    // Both keep the movement used within MaxMoved either way.
    int AddMoveUsed(int amount);
    void SetMoved(long long value);
    // One counter line. Fails on a short line, an id that names no unit, or an attached id that names
    // no unit (or repeats); bad content raises the data-error flag on its line.
    bool Read(std::istream& in, const OB& ob, int fileVersion);
    // The rest of a counter line whose id the caller has looked up already (null: it names no unit).
    bool ReadAfterId(std::istream& in, UnitItem* namedUnit, const OB& ob, int fileVersion);
    // The side it fights for; -1 without a unit.
    int Side() const;
    int TotalStrength() const;
    void TurnClockwise();
    void TurnCounterClockwise();
    // One line of integers, without a line end.
    bool Write(std::ostream& out) const;

    UnitItem* unit = nullptr;
    List<UnitItem*> attached;
    DirectionSet facing = DirectionSet::Up;
    DirectionSet display = DirectionSet::Up;
    int strength = 0;
    int fatigue = 0;
    int moved = 0;
    uint32_t flags = 0;
    uint32_t flags2 = 0;
    uint32_t workFlags = 0;
    HexPair plotted;
};
