#pragma once
// The A/I's state per side: who the A/I runs, who plays under its fog of war, each side's orders,
// the attack posture and the A/I parameters; the scenario, phase and saved-battle links of the
// A/I layers.
#include "AIData.h"
#include "Column.h"
#include "Order.h"

#include <iosfwd>

class AI : public Column {
public:
    AI();
    ~AI() override;

    // Fog of war over a side hides its stacks from the other side in hexes that side has not seen.
    bool ForcesInHex(int x, int y) const override;
    bool IsAIControlled(int forSide) const override;
    bool IsAIFogOfWar(int forSide) const override;
    bool ReadModuleData() override;

    // Whether the side to move may watch an action in the hex.
    bool SeesHex(int x, int y) const;

    // ---- Orders ----
    // Copies the order into its organisation's side, before the order of any formation that holds
    // its organisation; replace overwrites that organisation's order in place. An order without a box
    // is dropped.
    void AddNewOrder(const Order& order, bool replace);
    bool DeleteOrder(const Item* organisation);
    // The side of the organisation's nation.
    static int OrderSide(const Item* organisation);

    // ---- Links of the engine chain ----
    void Clear();
    bool New(std::istream& in, CharString& report, int optionalRules);
    CharString NewPhase(HexPositions& reportHexes, List<int>& reinforced, List<int>& released,
                        List<int>& supplied, List<int>& withdrawn, List<int>& restoredHQs,
                        List<int>& recoveredAir);
    bool Read(std::istream& in);

    int aiOn[2] = {0, 0};
    bool fogOfWar[2] = {false, false};
    OrderSet orders[2];
    // Cleared when orders are determined, set by them when the side attacks.
    bool attackPosture = false;
    // Chemical or nuclear contamination lies somewhere on the map.
    bool contaminationPresent = false;
    AIData aiData;

private:
    // Where the map scan of the fire and assault steps starts again.
    void StartScan();
    // Where the analysis grids follow the size of the map that is held.
    void SizeAIGrids();
};
