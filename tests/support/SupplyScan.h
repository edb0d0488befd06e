/*
 * ScanSupply grows one side's supply outward from a frontier of starting hexes, asking ScanValueAt
 * in each round what every frontier hex would get from the values already fixed. It then fixes the
 * hexes with the highest value and lets their neighbours join. Two passes over the finished grid
 * follow: engineers hand supply to adjacent hexes, then hexes the side does not occupy are
 * cleared. The side is the engine's current one, e.side, throughout.
 */
#pragma once
// The supply grid as the rules state it, hex by hex through the public per-hex rules: every round
// rescans the whole frontier, the best values are kept together and their neighbours join. The isolation
// report must leave the same grid; the benchmarks set its speed beside this scan.
#include "Control.h"
#include "HexGrid.h"
#include "Misc.h"

#include <algorithm>
#include <vector>

namespace test_support {

inline int ScanValueAt(Control& e, const HexGrid<int>& supply, const HexGrid<char>& passable, int x, int y,
                       bool decay, bool edges) {
    int value = 0;
    if (e.supplySources(x, y).side == e.side)
        value = e.supplySources(x, y).value * 100;
    else if (edges && e.IsMapEdgeHex(x, y) && passable(x, y))
        value = e.supplyLevel[e.side] * 100;
    // Neighbours not yet fixed still hold 0 in the grid, so they add nothing to the maximum.
    for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
        int nx = 0;
        int ny = 0;
        if (!e.Adjacent(d, x, y, nx, ny) || !e.SupplyLinkOK(x, y, nx, ny) || !passable(nx, ny))
            continue;
        int reached = supply(nx, ny);
        // Decay never cuts a link off entirely: 250 less a step cost of 300 gives 1, not -50,
        // since 0 means no supply.
        if (reached > 0 && decay)
            reached = std::max(1, reached - e.SupplyStepCost(x, y, nx, ny));
        value = std::max(value, reached);
    }
    return value;
}

inline HexGrid<int> ScanSupply(Control& e) {
    const int s = e.side;
    HexGrid<char> passable(e.width, e.height);
    HexGrid<int> supply(e.width, e.height);
    supply.Fill(0);
    std::vector<HexPair> frontier;
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            passable(x, y) = e.SupplyPassable(x, y, s) ? 1 : 0;
            if (e.supplySources(x, y).side == s)
                frontier.push_back(HexPair{x, y});
        }
    }
    // Map edges feed supply only when the side has no source at all, and then without decay.
    const bool edges = frontier.empty();
    const bool decay = !edges && (e.optionFlags & OptionVirtualSupplyTrucks);
    if (edges) {
        for (int x = 0; x < e.width; ++x) {
            for (int y = 0; y < e.height; ++y) {
                if (e.IsMapEdgeHex(x, y) && passable(x, y))
                    frontier.push_back(HexPair{x, y});
            }
        }
    }
    // Marks hexes that ever joined the frontier, so none is listed twice.
    HexGrid<char> listed(e.width, e.height);
    listed.Fill(0);
    for (const HexPair& h : frontier)
        listed(h.x, h.y) = 1;
    while (!frontier.empty()) {
        std::vector<int> values;
        int best = 0;
        for (const HexPair& h : frontier) {
            values.push_back(ScanValueAt(e, supply, passable, h.x, h.y, decay, edges));
            best = std::max(best, values.back());
        }
        if (best == 0)
            break;
        std::vector<HexPair> kept;
        std::vector<HexPair> rest;
        for (size_t i = 0; i < frontier.size(); ++i)
            (values[i] == best ? kept : rest).push_back(frontier[i]);
        // Written only after the whole frontier is valued, so a round's values rest on earlier
        // rounds alone.
        for (const HexPair& h : kept)
            supply(h.x, h.y) = best;
        for (const HexPair& h : kept) {
            for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
                int nx = 0;
                int ny = 0;
                if (e.Adjacent(d, h.x, h.y, nx, ny) && !listed(nx, ny) && e.SupplyLinkOK(h.x, h.y, nx, ny) &&
                    passable(nx, ny) && supply(nx, ny) == 0) {
                    listed(nx, ny) = 1;
                    rest.push_back(HexPair{nx, ny});
                }
            }
        }
        frontier.swap(rest);
    }
    // Filled in place: a hex supplied here can hand its value on if the scan reaches it later and
    // it has a free engineer.
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            if (supply(x, y) == 0 || !e.HasFreeEngineer(x, y, s))
                continue;
            for (int d = DirectionSet::Up; d != DirectionSet::None; d <<= 1) {
                int nx = 0;
                int ny = 0;
                if (e.Adjacent(d, x, y, nx, ny) && e.OccupyingSide(nx, ny) == s && supply(nx, ny) == 0)
                    supply(nx, ny) = supply(x, y);
            }
        }
    }
    // Cleared last, because supply has to flow across unoccupied hexes to reach the units beyond.
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y) {
            if (e.OccupyingSide(x, y) != s)
                supply(x, y) = 0;
        }
    }
    return supply;
}

} // namespace test_support
