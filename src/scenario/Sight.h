#pragma once
// Line of sight: the visibility range of the turn, and a straight line between hex centres that
// neither terrain, nor units, nor dikes block.
#include "Fatigue.h"

#include <cstdint>
#include <vector>

class Sight : public Fatigue {
public:
    Sight();
    ~Sight() override;

    // The hex that blocked the last failed test; (-1, -1) after a success or a reset.
    static HexPair BlockingHex() { return blockingHex_; }
    // Range 0: the turn's visibility. A hex always sees itself and its neighbours. Walks over the
    // prepared heights, preparing them first when the map or the ground condition has changed (or
    // reads the map where a terrain height of the parameter data is beyond the grid's 16 bits).
    bool CanSee(int x1, int y1, int x2, int y2, bool wantReason, int range = 0) const;
    // CanSee reading each hex's heights from the map: for a single question about a map that changes
    // between questions, where preparing the whole map would cost more than the walk.
    bool CanSeeUnprepared(int x1, int y1, int x2, int y2, bool wantReason, int range = 0) const;
    // CanSee without a reason, leaving no blocking hex behind.
    bool HasLOS(int x1, int y1, int x2, int y2, int range = 0) const;
    // The reason of the last failure composed with a reason wanted.
    static CharString LOSText();
    // In hexes: 1 in a storm or at night, half the visibility (at least 1) at dawn and dusk.
    int MaxVisibility() const;
    // Per hex, under the current ground condition: the ground, the ground plus the terrain height,
    // and the dike sides. CanSee calls it on a change of the map (see Map::revision) or the ground
    // condition; after a change of the terrain heights, call Map::Changed.
    void PrepareHeights() const;
    bool ReadModuleData() override;
    static void ResetBlockingHex() { blockingHex_ = HexPair{-1, -1}; }

    // While set every stack blocks as it really is; otherwise only the units the viewer knows of.
    bool TrueStacksBlock = false;

private:
    // The viewer, the target's distance and its height over the viewer's ground, and off the viewer's
    // column the line through the centres: fixed for one test.
    struct SightLine {
        int x1;
        int y1;
        int x2;
        int y2;
        int distance;
        int rise;
        int64_t viewerGround;
        bool prepared; // heights from the prepared grids, else from the map
        double slope;
        double intercept;
    };

    bool Block(int x, int y, const char* reason) const;
    size_t Cell(int x, int y) const { return static_cast<size_t>(y + x * height); }
    bool CanSeeWith(int x1, int y1, int x2, int y2, bool wantReason, int range, bool prepared) const;
    // Either of two hexsides that meet the line at one vertex from its two sides is clear; a side of
    // a hex off the map is clear.
    bool EitherSideClear(const SightLine& line, int xa, int ya, int a, int xb, int yb, int b) const;
    int ElevationRise(int xa, int ya, int xb, int yb) const;
    bool HexClear(const SightLine& line, int x, int y) const;
    // HexClear where the hex may block: walkers ask it once or twice per hex. With prepared heights, a
    // hex whose terrain stays at or below the line passes when its ground lies below the line or it
    // holds no units that block: the walk goes on without the full test. On level ground the line
    // runs along the ground, so most hexes pass by their units.
    bool HexPasses(const SightLine& line, int x, int y) const {
        if (line.prepared) {
            const HexHeights& hex = heights_[Cell(x, y)];
            const int64_t lineHeight = int64_t{HexDistance(line.x1, line.y1, x, y)} * line.rise;
            const int64_t ground = hex.ground - line.viewerGround;
            if ((ground + hex.terrain) * line.distance <= lineHeight &&
                (ground * line.distance < lineHeight || !UnitsInHex(x, y)))
                return true;
        }
        return HexClear(line, x, y);
    }
    bool HexsideClear(const SightLine& line, int x, int y, int direction) const;
    // Up or down the viewer's column.
    bool LineColumn(const SightLine& line) const;
    bool LineGeneral(const SightLine& line, int first) const;
    // The walk along a vertex line of the viewer, between its sectors a and b (b clockwise of a).
    bool LineVertex(const SightLine& line, int a, int b) const;
    // One of two hexes beside the same stretch of the line is clear; a hex off the map is clear.
    bool PairClear(const SightLine& line, int xa, int ya, int xb, int yb) const;
    static bool Seen(bool clear);
    // HexsideClear where the side may block: with prepared heights, a side without a dike passes
    // without the test. Walkers ask it several times per hex.
    bool SideClear(const SightLine& line, int x, int y, int direction) const {
        return (line.prepared && (heights_[Cell(x, y)].dikes & direction) == 0) ||
               HexsideClear(line, x, y, direction);
    }
    // The terrain height of the hex under the current ground condition; 0 for a terrain the parameter
    // table does not hold.
    int TerrainHeight(int x, int y) const;
    bool UnitsInHex(int x, int y) const {
        return TrueStacksBlock ? stacks(x, y).head != nullptr : ForcesInHex(x, y);
    }

    // What a sight line reads of one hex, side by side in eight bytes: a walk costs one memory access
    // per hex, and the large maps' grid stays small.
    struct HexHeights {
        int32_t ground;
        int16_t terrain; // the terrain's height over the ground
        uint8_t dikes;
    };

    static HexPair blockingHex_;
    mutable std::vector<HexHeights> heights_;
    mutable unsigned heightsRevision_ = 0;
    mutable int heightsCondition_ = -1; // no heights prepared yet
    // Every terrain height of the parameter data fits the prepared grid; else CanSee reads the map.
    mutable bool heightsFit_ = false;
};
