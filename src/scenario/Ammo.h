#pragma once
// Ammunition, command and supply: HQ command ranges, the command test, supply rolls and supply
// trucks, and the ammunition check of the side to move with its report.
#include "Isolation.h"

#include <vector>

class Ammo : public Isolation {
public:
    struct HQEntry {
        // mutable through hqList: the command check changes the HQ's flags
        Counter* hq;
        int x;
        int y;
    };

    Ammo();
    ~Ammo() override;

    bool ReadModuleData() override;

    // The ammunition check of the side to move; changed hexes and the hexes of trucks that gave
    // supplies join hexList.
    CharString AmmoReport(HexPositions& hexList);
    bool ArtilleryResupply(const Counter& counter, int x, int y);
    // The HQ command check of the side to move and its report.
    CharString CommandPhase(HexPositions& hexList);
    CharString FuelReport(HexPositions& hexList);
    // The unit is within its commanding HQ's rating.
    bool InCommand(const Counter& counter, int x, int y) const;
    // Every condition check of the side to move, in order.
    CharString PhaseConditionReport(HexPositions& hexList);
    CharString RecoveryReport(HexPositions& hexList);
    bool RefuelCheck(const Counter& counter, int x, int y);
    CharString SetUpReport(HexPositions& hexList);
    CharString StockpileReport(HexPositions& hexList);
    bool TryRecover(Counter& counter, int x, int y);
    void UpdateHQCommand(const HQEntry& entry, HexPositions& hexList);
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

    std::vector<HQEntry> hqList;
    HexPositions truckHexes;

private:
    // The deepest HQ whose formation contains the formation; null when none.
    const HQEntry* FindHQ(const Item* formation) const;
    bool HQLost(const Item* formation, const Item* hqFormation) const;
    CharString HQReport() const;
    // The walk of set-up and stockpile: artillery of the side in land hexes, each examined counter
    // drawn against the percentage; "R unit(s) <what>\nout of C unit(s) checked" with the lines.
    template <class Examined, class Done>
    CharString ArtilleryChances(HexPositions& hexList, const char* one, const char* many, Examined examined,
                                Done done);
    void RemoveEmptiedTrucks();

    HexGrid<unsigned char> trace_;
    bool emptied_ = false;
};
