/*
 * Keeps, for each side, a grid of what it knows of every hex: 0 is nothing, 1 is spotted and 2 is
 * detected only. A full recompute clears both grids, condenses the stacks into mark bits, then
 * visits the hexes with units or flags, where sight lines, counterbattery, dust, patrols and
 * visible works raise the values. Between recomputes a single hex can be spotted and marked, so
 * that the next change pass reports it. The observer queries for fire read the live stacks rather
 * than the condensed marks.
 */
#include "Spotted.h"

#include "CompoundItem.h"
#include "Logging.h"
#include "Misc.h"
#include "Random.h"
#include "UnitItem.h"

#include <algorithm>

namespace {

// 2 (detected) never lowers a spot.
void Detect(int& value) {
    // Testing for 0 rather than taking a maximum keeps a spot: the larger of 1 and 2 would turn it
    // into a mere detection.
    if (value == 0)
        value = 2;
}

// What a recompute reads of one stack; no step of it changes these.
enum StackMark : uint8_t { StackSide0 = 0x1, StackSide1 = 0x2, StackUnbroken = 0x4, StackPatrolling = 0x8 };

// Marks without a side bit, such as the 0 left for an empty hex, give -1.
int MarkedSide(uint8_t marks) {
    return (marks & StackSide0) ? 0 : (marks & StackSide1) ? 1 : -1;
}

uint8_t SideMark(int side) {
    return side == 0 ? StackSide0 : side == 1 ? StackSide1 : 0;
}

// The stack from its top counter down.
uint8_t StackMarks(const ListNode<Counter>* node) {
    // The top counter alone decides the side. A stack of side 1 with one unbroken, patrolling unit
    // gives 0x2 | 0x4 | 0x8 = 0xE.
    uint8_t marks = node ? SideMark(node->value.Side()) : 0;
    for (; node; node = node->next) {
        if ((node->value.flags & CounterBroken) == 0)
            marks |= StackUnbroken;
        if (node->value.flags2 & CounterPatrolling)
            marks |= StackPatrolling;
    }
    return marks;
}

} // namespace

Spotted::Spotted() {
    TRACE_OP(1, "Spotted::Spotted");
    FitChangeMarks();
}

Spotted::~Spotted() {
    TRACE_OP(1, "Spotted::~Spotted");
}

bool Spotted::CanBeSeen(int x, int y, int viewer) const {
    TRACE_OP(4, "Spotted::CanBeSeen");
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    // The window only bounds the search; CanSee decides. The cheap side and unbroken tests come
    // before it, and the first hex that sees ends the walk.
    ClampWindow(x, y, MaxVisibility(), xmin, xmax, ymin, ymax);
    for (int gx = xmin; gx <= xmax; ++gx) {
        for (int gy = ymin; gy <= ymax; ++gy) {
            if (OccupyingSide(gx, gy) != viewer || !HasUnbrokenUnit(gx, gy))
                continue;
            if (CanSee(x, y, gx, gy, false))
                return true;
            ResetBlockingHex();
        }
    }
    return false;
}

bool Spotted::CanSpot(const Counter& counter, const Item* formation) const {
    TRACE_OP(4, "Spotted::CanSpot");
    if ((counter.flags & CounterBroken) != 0 || counter.unit->type == TypePRT)
        return false;
    // Without a formation any unbroken unit that is not of TypePRT qualifies.
    return !formation || InOrgOfSide(formation, counter);
}

void Spotted::Counterbattery(int x, int y, int mover) {
    TRACE_OP(4, "Spotted::Counterbattery");
    for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        Counter& counter = node->value;
        if ((counter.flags & CounterCounterbattery) == 0)
            continue;
        // The mark goes before the draw, so one firing gives one chance of detection, whether it
        // succeeds or not.
        counter.flags &= ~CounterCounterbattery;
        const int percent = pdata.counterbattery[OtherSide(counter.Side())];
        // Once one counter has revealed the hex, the flag test skips the draw for the rest and no
        // more random numbers are used, though their marks are still cleared.
        if (!HexFlag(x, y, HexSpotted) && DetectionDraw(x, y, 10, percent, 10.0 * counter.strength))
            Reveal(x, y, mover);
    }
}

bool Spotted::DetectionDraw(int x, int y, int range, int percent, double points) {
    TRACE_OP(4, "Spotted::DetectionDraw");
    const int d = NearestEnemyWithin(x, y, range);
    if (d > range)
        return false;
    // Tested after the range, so the warning comes only when an enemy was near enough for a draw.
    if (pdata.maxRoad == 0) {
        WarnZeroDivisor("Spotted::DetectionDraw", "Max Road", pdata.maxRoad, warnedMaxRoad_);
        return false;
    }
    // With percent 50, points 60, a "Max Road" of 100 and the nearest enemy 3 hexes away, the
    // chance is 0.5 x 0.6 / 3 = 0.1. The early returns above use no random number.
    return percent / 100.0 * (points / pdata.maxRoad) * (1.0 / d) > RandomNumber();
}

void Spotted::Dust(int x, int y, int mover) {
    TRACE_OP(4, "Spotted::Dust");
    for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        Counter& counter = node->value;
        if ((counter.flags & CounterMovedThisTurn) == 0)
            continue;
        // Cleared even when the hex is already revealed, it is night or the condition is not
        // normal: movement that raised no dust now must not raise it in a later recompute.
        counter.flags &= ~CounterMovedThisTurn;
        if (HexFlag(x, y, HexSpotted) || !IsDayTurn() || condition != ConditionNormal)
            continue;
        const int percent = pdata.dustSpotting[OtherSide(counter.Side())];
        if (DetectionDraw(x, y, 2 * MaxVisibility(), percent, StackingPoints(counter)))
            Reveal(x, y, mover);
    }
}

void Spotted::FitChangeMarks() {
    TRACE_OP(4, "Spotted::FitChangeMarks");
    // A grid that already fits keeps its marks, so UpdateHex can call this before each mark
    // without losing the earlier ones.
    if (changed.Width() == width && changed.Height() == height)
        return;
    changed.Allocate(width, height);
    changed.Fill(0);
}

// The flags first: most hexes carry none, and the terrain test costs more.
bool Spotted::HasHexState(int x, int y) const {
    TRACE_OP(4, "Spotted::HasHexState");
    const int flags = HexFlags(x, y);
    if (flags & (HexAnyFortification | HexAnyContamination))
        return true;
    // Mines and obstacles do not count in a water hex.
    return (flags & HexMinesOrObstacles) != 0 && !IsWater(x, y);
}

bool Spotted::HasObserver(const Counter& counter, int x, int y, bool& weak) const {
    TRACE_OP(4, "Spotted::HasObserver");
    weak = true;
    if (HexFlag(x, y, HexSpotted)) {
        weak = false;
        return true;
    }
    const int viewer = counter.Side();
    const Item* formation = CommandingFormation(counter, false);
    bool seen = false;
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    ClampWindow(x, y, MaxVisibility(), xmin, xmax, ymin, ymax);
    for (int gx = xmin; gx <= xmax; ++gx) {
        for (int gy = ymin; gy <= ymax; ++gy) {
            // Set afresh for each hex, because HexHasSpotter only ever writes false to it; a value
            // kept from an earlier hex would make a weaker spotter pass for a regular one.
            bool weakSpotter = true;
            if (OccupyingSide(gx, gy) != viewer || !HexHasSpotter(gx, gy, formation, weakSpotter))
                continue;
            if (!CanSee(gx, gy, x, y, false)) {
                ResetBlockingHex();
                continue;
            }
            if (!weakSpotter) {
                weak = false;
                return true;
            }
            // A weaker spotter does not end the search, since a later hex may hold a regular one
            // that clears weak.
            seen = true;
        }
    }
    return seen;
}

bool Spotted::HasObserverAny(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "Spotted::HasObserverAny");
    bool weak = true;
    return HasObserver(counter, x, y, weak);
}

bool Spotted::HasUnbrokenUnit(int x, int y) const {
    TRACE_OP(4, "Spotted::HasUnbrokenUnit");
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        if ((node->value.flags & CounterBroken) == 0)
            return true;
    }
    return false;
}

bool Spotted::HexHasSpotter(int x, int y, const Item* formation, bool& weak) const {
    TRACE_OP(4, "Spotted::HexHasSpotter");
    bool found = false;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        if (!CanSpot(node->value, formation))
            continue;
        if ((node->value.flags & CounterOutOfCommand) == 0) {
            weak = false;
            return true;
        }
        found = true;
    }
    return found;
}

bool Spotted::IsSpotted(int x, int y, int viewer) const {
    TRACE_OP(4, "Spotted::IsSpotted");
    if (viewer < 0) {
        const int occupant = OccupyingSide(x, y);
        // An empty hex has no opposing side, so the side to move is taken as the viewer.
        viewer = occupant < 0 ? side : OtherSide(occupant);
    }
    // A detection (2) is not a spot: it falls through to the live sight test.
    return spotted[viewer](x, y) == 1 || CanBeSeen(x, y, viewer);
}

void Spotted::PatrolSpot(int x, int y, int mover) {
    TRACE_OP(4, "Spotted::PatrolSpot");
    const int held = OtherSide(mover);
    int& value = spotted[mover](x, y);
    // The patrols are the mover's, while the distance is read under the side that holds the hex. A
    // detection is raised to a spot; a hex already at 1 skips the search.
    if (value != 1 && PatrolWithinSummary(x, y, mover, pdata.patrolSpotDist[held]))
        value = 1;
}

bool Spotted::PatrolWithinSummary(int x, int y, int patrolSide, int range) const {
    TRACE_OP(4, "Spotted::PatrolWithinSummary");
    const uint8_t patrol = SideMark(patrolSide) | StackPatrolling;
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    ClampWindow(x, y, range, xmin, xmax, ymin, ymax);
    for (int gx = xmin; gx <= xmax; ++gx) {
        for (int gy = ymin; gy <= ymax; ++gy) {
            // Both bits must be set, so an enemy patrol or an idle friendly stack does not match.
            // The window can hold hexes beyond the range, hence the distance test.
            if ((stackMarks_(gx, gy) & patrol) == patrol && HexDistance(x, y, gx, gy) <= range)
                return true;
        }
    }
    return false;
}

bool Spotted::ReadModuleData() {
    TRACE_OP(1, "Spotted::ReadModuleData");
    // The base class reads first, because the grids below take their size from the width and
    // height. They are allocated whatever it returns, and its result is passed on.
    const bool result = Sight::ReadModuleData();
    for (HexGrid<int>& grid : previous) {
        grid.Allocate(width, height);
        grid.Fill(0);
    }
    changed.Allocate(width, height);
    changed.Fill(0);
    return result;
}

void Spotted::Recompute() {
    TRACE_OP(1, "Spotted::Recompute");
    spotted[0].Fill(0);
    spotted[1].Fill(0);
    // Must come before the loop: it fills the visit list and the stack marks, and removes the old
    // revealed flags that would otherwise suppress the draws.
    SummariseStacks();
    const int mover = side;
    const int other = OtherSide(mover);
    const int range = MaxVisibility();
    // Holds only while the loop runs; a return added inside the loop would have to reset it.
    TrueStacksBlock = true;
    for (const HexPair& hex : visits_) {
        const int x = hex.x;
        const int y = hex.y;
        const int occupant = MarkedSide(stackMarks_(x, y));
        if (occupant == mover) {
            SpotFromHex(x, y, mover, range);
        } else if (occupant == other) {
            spotted[other](x, y) = 1;
            // The order matters: a reveal by counterbattery spares the dust draws, and a patrol
            // can then raise the detection to a spot. The draws look at the revealed flag, not at
            // the grid, so a hex already in sight is still drawn for.
            Counterbattery(x, y, mover);
            Dust(x, y, mover);
            PatrolSpot(x, y, mover);
        } else if (HexFlags(x, y) != 0 && HasHexState(x, y)) {
            WorksSeen(x, y, range);
        }
    }
    TrueStacksBlock = false;
}

void Spotted::RecomputeChanges(HexPositions& positions) {
    TRACE_OP(1, "Spotted::RecomputeChanges");
    FitChangeMarks();
    // Both copies must be taken before Recompute clears the grids.
    previous[0] = spotted[0];
    previous[1] = spotted[1];
    Recompute();
    HexList unique(positions);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // The mark is needed where UpdateHex raised a hex from 0 to 1 and the recompute finds
            // 1 again: the two grids then agree, and only the mark shows that the hex changed.
            if (spotted[0](x, y) != previous[0](x, y) || spotted[1](x, y) != previous[1](x, y) ||
                changed(x, y) != 0 || HexFlag(x, y, HexSpotted))
                unique.AddUnique(x, y);
        }
    }
    changed.Fill(0);
}

void Spotted::Reveal(int x, int y, int mover) {
    TRACE_OP(4, "Spotted::Reveal");
    Detect(spotted[mover](x, y));
    SetHexFlag(x, y, HexSpotted);
}

// One sight line serves both directions; units that are all broken only detect.
void Spotted::SpotFromHex(int x, int y, int mover, int range) {
    TRACE_OP(4, "Spotted::SpotFromHex");
    const int other = OtherSide(mover);
    const uint8_t enemy = SideMark(other);
    const bool canSpot = (stackMarks_(x, y) & StackUnbroken) != 0;
    spotted[mover](x, y) = 1;
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    ClampWindow(x, y, range, xmin, xmax, ymin, ymax);
    for (int gx = xmin; gx <= xmax; ++gx) {
        for (int gy = ymin; gy <= ymax; ++gy) {
            const uint8_t marks = stackMarks_(gx, gy);
            // Only the mover's hexes run this loop, so each pair of opposing stacks is tested once
            // and both sides' grids are filled from it.
            if ((marks & enemy) == 0)
                continue;
            const bool enemyCanSpot = (marks & StackUnbroken) != 0;
            if (!HasLOS(x, y, gx, gy, range))
                continue;
            // If the mover's stack has an unbroken unit and the enemy's is all broken, the mover
            // gets 1 for the enemy hex while the enemy gets only 2 for this one.
            if (enemyCanSpot)
                spotted[other](x, y) = 1;
            else
                Detect(spotted[other](x, y));
            if (canSpot)
                spotted[mover](gx, gy) = 1;
            else
                Detect(spotted[mover](gx, gy));
        }
    }
}

// One pass over the map: the revealed marks go, and the hexes a recompute visits (those with units or
// any flag: no step of it adds either to another hex) are listed in its order, columns then rows. A
// column of a grid lies in one piece: walked through pointers, no store reloads the grids' places;
// and an empty hex is only read.
void Spotted::SummariseStacks() {
    TRACE_OP(2, "Spotted::SummariseStacks");
    const int columns = width;
    const int rows = height;
    stackMarks_.Allocate(columns, rows);
    stackMarks_.Fill(0);
    visits_.clear();
    // Without rows there is no element (x, 0) whose address could be taken below.
    if (rows <= 0)
        return;
    for (int x = 0; x < columns; ++x) {
        int* flags = &hexFlags(x, 0);
        const List<Counter>* stack = &stacks(x, 0);
        uint8_t* marks = &stackMarks_(x, 0);
        for (int y = 0; y < rows; ++y) {
            // Done before the visit test, so an empty hex whose only flag was an old reveal is not
            // listed.
            if (flags[y] & HexSpotted)
                flags[y] &= ~HexSpotted;
            const ListNode<Counter>* node = stack[y].head;
            if (node)
                marks[y] = StackMarks(node);
            if (node || flags[y] != 0)
                visits_.push_back(HexPair{x, y});
        }
    }
}

void Spotted::UpdateHex(int x, int y) {
    TRACE_OP(4, "Spotted::UpdateHex");
    if (SpottedState(x, y) == 1)
        return;
    const int occupant = OccupyingSide(x, y);
    const int viewer = occupant < 0 ? side : OtherSide(occupant);
    if (!CanBeSeen(x, y, viewer))
        return;
    // The map may have been resized since the marks were allocated, so they are fitted before
    // being indexed.
    FitChangeMarks();
    spotted[viewer](x, y) = 1;
    changed(x, y) = 1;
}

// Sight reaches no farther than the visibility, and always to the neighbours: the window holds every
// unit that can see the works.
void Spotted::WorksSeen(int x, int y, int range) {
    TRACE_OP(4, "Spotted::WorksSeen");
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    ClampWindow(x, y, std::max(range, 1), xmin, xmax, ymin, ymax);
    for (int gx = xmin; gx <= xmax; ++gx) {
        for (int gy = ymin; gy <= ymax; ++gy) {
            const int holder = MarkedSide(stackMarks_(gx, gy));
            // The works can become known to either side, and a side that already has them spotted
            // needs no further sight line.
            if (holder < 0 || spotted[holder](x, y) == 1)
                continue;
            if (HasLOS(x, y, gx, gy, range))
                spotted[holder](x, y) = 1;
        }
    }
}
