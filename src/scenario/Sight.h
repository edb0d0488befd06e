#pragma once
// Line of sight: the visibility range of the turn, and a straight line between hex centres that
// neither terrain, nor units, nor dikes block.
#include "Fatigue.h"

class Sight : public Fatigue {
public:
    Sight();
    ~Sight() override;

    // The hex that blocked the last failed test; (-1, -1) after a success or a reset.
    static HexPair BlockingHex();
    // Range 0: the turn's visibility. A hex always sees itself and its neighbours.
    bool CanSee(int x1, int y1, int x2, int y2, bool wantReason, int range = 0) const;
    // CanSee without a reason, leaving no blocking hex behind.
    bool HasLOS(int x1, int y1, int x2, int y2, int range = 0) const;
    // The reason of the last failure composed with a reason wanted.
    static CharString LOSText();
    // In hexes: 1 in a storm or at night, half the visibility (at least 1) at dawn and dusk.
    int MaxVisibility() const;
    static void ResetBlockingHex();

    // While set every stack blocks as it really is; otherwise only the units the viewer knows of.
    bool TrueStacksBlock = false;

private:
    // The viewer, the target's distance and its height over the viewer's ground: fixed for one test.
    struct SightLine {
        int x1;
        int y1;
        int x2;
        int y2;
        int distance;
        int rise;
    };

    bool Block(int x, int y, const char* reason) const;
    // Either of two hexsides that meet the line at one vertex from its two sides is clear; a side of
    // a hex off the map is clear.
    bool EitherSideClear(const SightLine& line, int xa, int ya, int a, int xb, int yb, int b) const;
    int ElevationRise(int xa, int ya, int xb, int yb) const;
    bool HexClear(const SightLine& line, int x, int y) const;
    bool HexsideClear(const SightLine& line, int x, int y, int direction) const;
    // Up or down the viewer's column.
    bool LineColumn(const SightLine& line) const;
    bool LineGeneral(const SightLine& line, int first) const;
    // The walk along a vertex line of the viewer, between its sectors a and b (b clockwise of a).
    bool LineVertex(const SightLine& line, int a, int b) const;
    // One of two hexes beside the same stretch of the line is clear; a hex off the map is clear.
    bool PairClear(const SightLine& line, int xa, int ya, int xb, int yb) const;
    bool Passes() const;
    bool UnitsInHex(int x, int y) const;
};
