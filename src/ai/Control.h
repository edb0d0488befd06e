#pragma once
// The engine object the programs and tests create: the most derived layer of the chain. It holds the
// hooks the game window calls when a scenario opens, a phase begins or a side is handed to or taken
// from the A/I, the building of orders, and the A/I section of saved battles.
#include "AIMove.h"
#include "Random.h"

#include <iosfwd>

class Control : public AIMove {
public:
    Control();
    ~Control() override;

    CharString StatusText() const override;

    // ---- Orders ----
    // Builds the organisation's order (box, headquarters, the line through the destination) and adds
    // it. An organisation of another order of battle or a destination off the map only warns.
    void AddOrder(Item* organisation, int x, int y, bool replace);
    void DetermineOrders();
    // The organisation has an HQ among its own units and something of it was counted.
    static bool OrgAssessed(const Item* organisation, const List<Assess>& list);
    void SetPreOrders(int forSide);

    // ---- Hooks of the game window ----
    void Clear();
    // Opens a scenario with the A/I and its fog of war set per side; on failure the A/I is as after
    // Clear and false is returned.
    bool New(std::istream& in, const int aiOnIn[2], const bool fogIn[2], CharString& report,
             int optionalRules);
    CharString NewPhase(HexPositions& reportHexes, List<int>& reinforced, List<int>& released,
                        List<int>& supplied, List<int>& withdrawn, List<int>& restoredHQs,
                        List<int>& recoveredAir);
    void SetAI(int forSide, bool fog);
    void SetAIWithFog(int forSide);
    void SetFogOfWar(int forSide, bool value);
    void UnsetAI(int forSide);

    // ---- Saved battles: the scenario body, then the A/I section ----
    // A bad A/I section fails the read as a bad body does: the engine holds an empty battle and the
    // data-error flag marks the line.
    bool Read(std::istream& in);
    bool ReadOrders(std::istream& in, int forSide);
    bool Write(std::ostream& out) const;
    bool WriteOrders(std::ostream& out, int forSide) const;

    // The side the boxes were last built for; -1 before the first build (the grids keep their own).
    int boxesBuiltFor = -1;

private:
    // The contour direction at the hex, away from the excluded one (None: no exclusion).
    DirectionSet ContourDirection(int x, int y, DirectionSet exclude, RandomHolder& random) const;
    bool ContourStep(int x, int y, DirectionSet direction, bool farther) const;
    void ForgetPendingState();
    int FormationCount() const;
    // The end of a walk of at most steps hexes along the contour, starting in the direction.
    HexPair FrontEnd(HexPair from, DirectionSet direction, int steps, RandomHolder& random) const;
    // The analysis grids built for a side, and the boxes of the side to move's orders rebuilt.
    void RebuildGridsFor(int forSide);
    void RedoBoxes();
    void SetFrontLine(Order& order, RandomHolder& random) const;
};
