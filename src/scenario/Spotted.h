#pragma once
// Fog of war: what each side knows of every hex, from sight, counterbattery, dust, patrols and the
// works it can see; the observers of fire; and the hexes whose knowledge changed.
#include "Sight.h"

#include <cstdint>
#include <vector>

class Spotted : public Sight {
public:
    Spotted();
    ~Spotted() override;

    bool ReadModuleData() override;

    // ---- Queries ----
    // Some hex of the side within the visibility, holding a unit that is not broken, sees the hex.
    bool CanBeSeen(int x, int y, int viewer) const;
    // Not broken, not a partisan, and under the formation on its side when one is given.
    bool CanSpot(const Counter& counter, const Item* formation) const;
    bool HasHexState(int x, int y) const;
    // A unit of the counter's commanding formation sees the target; weak when only units with
    // the weaker-spotter mark do. A revealed hex counts as seen by a regular spotter.
    bool HasObserver(const Counter& counter, int x, int y, bool& weak) const;
    bool HasObserverAny(const Counter& counter, int x, int y) const;
    bool HasUnbrokenUnit(int x, int y) const;
    // A regular spotter ends the walk at once with weak false; weaker ones set the result only.
    bool HexHasSpotter(int x, int y, const Item* formation, bool& weak) const;
    // -1: the side opposing the occupant; for an empty hex, the side to move (as UpdateHex takes it).
    bool IsSpotted(int x, int y, int viewer = -1) const;

    // ---- Updates ----
    // Both sides' knowledge from scratch; the random draws follow the columns and rows.
    void Recompute();
    // Recompute, then adds every hex whose knowledge changed, that a single update spotted, or that
    // was revealed; the single-update marks are cleared.
    void RecomputeChanges(HexPositions& positions);
    // Spots the hex for its occupant's enemy (the side to move for an empty hex) when it can be seen.
    void UpdateHex(int x, int y);

private:
    void Counterbattery(int x, int y, int mover);
    // One detection draw against the global source: the chance is (percent / 100) x (points /
    // "Max Road") over the distance of the nearest enemy within range; none beyond it, and none
    // (with one warning per recompute) while "Max Road" is 0.
    bool DetectionDraw(int x, int y, int range, int percent, double points);
    void Dust(int x, int y, int mover);
    void PatrolSpot(int x, int y, int mover);
    // Count::PatrolWithin read from the summary: a patrolling unit of the side within range.
    bool PatrolWithinSummary(int x, int y, int patrolSide, int range) const;
    // A detected hex is also revealed: no further draw there in this recompute.
    void Reveal(int x, int y, int mover);
    // The change marks follow the map, also when it was resized without loading module data.
    void FitChangeMarks();
    void SpotFromHex(int x, int y, int mover, int range);
    void SummariseStacks();
    void WorksSeen(int x, int y, int range);

    HexGrid<int> previous[2];
    HexGrid<unsigned char> changed;
    // Per hex, what the last recompute read of its stack (the StackMark bits of Spotted.cpp): its
    // windows read every hex near a unit many times over, and a stack's side lies three pointers away.
    HexGrid<uint8_t> stackMarks_;
    std::vector<HexPair> visits_; // the hexes the last recompute visited, in its order
    int warnedMaxRoad_ = -1;
};
