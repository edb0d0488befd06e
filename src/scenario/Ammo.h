#pragma once
// Ammunition, command and supply: HQ command ranges, the command test, supply rolls and supply
// trucks, and the ammunition check of the side to move with its report.
#include "Isolation.h"

#include <vector>

class Ammo : public Isolation {
public:
    Ammo();
    ~Ammo() override;

    bool ReadModuleData() override;

    // The ammunition check of the side to move; changed hexes and the hexes of trucks that gave
    // supplies join hexList.
    CharString AmmoReport(HexPositions& hexList);
    bool ArtilleryResupply(const Counter& counter, int x, int y);
    // The side's HQs: on the map with their hex, else at (-1, -1).
    void BuildHQList();
    bool CheckCommand(const Counter& counter, int x, int y, bool deterministic);
    static int CommandRange(const Counter& hq);
    static int CommandRating(const Counter& hq);
    static int CommandValue(const Counter& counter);
    // The truck gives the unit its supplies; an emptied truck is left at strength 0 until the check
    // that used it has walked every stack.
    void ConsumeSupply(Counter& truck, int tx, int ty, const Counter& counter);
    bool FindSupplyTruck(const Counter& counter, int x, int y);
    bool SupplyCheck(const Counter& counter, int x, int y, bool deterministic);
    int SupplyChance(const Counter& counter, int x, int y) const;
    bool SupplyRoll(const Counter& counter, int x, int y) const;
    bool TruckReaches(int reach, int tx, int ty, int x, int y);

    struct HQEntry {
        const Counter* hq;
        int x;
        int y;
    };
    std::vector<HQEntry> hqList;
    HexPositions truckHexes;

private:
    // The deepest HQ whose formation contains the formation; null when none.
    const HQEntry* FindHQ(const Item* formation) const;
    bool HQLost(const Item* formation, const Item* hqFormation) const;
    void RemoveEmptiedTrucks();

    HexGrid<unsigned char> trace_;
    bool emptied_ = false;
};
