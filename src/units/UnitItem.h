#pragma once
// A unit: a leaf of the order-of-battle tree with the combat data that the rules read.
#include "Item.h"

#include <array>
#include <cstdint>

class UnitItem : public Item {
public:
    UnitItem(int nation, int echelon, CompoundItem* parent);

    bool Read(std::istream& in) override;
    bool Write(std::ostream& out, int depth) const override;
    bool IsUnit() const override;
    void AddStrength(int tallies[StrengthClassCount], int& units) const override;
    void SetMorale(int newMorale) override;

    bool CanCombineWith(const UnitItem& other) const;
    bool CanHoldGround() const;
    const char* EquipmentNoun(int count, bool plural) const;
    bool HasAttack() const;
    bool IsAircraft() const;
    bool IsAntiArmourType() const;
    bool IsBridgeVehicle() const;
    bool IsFootMobile() const;
    // Armoured, tracked or naval; leaveOutHalftracks counts hard half-tracks as soft.
    bool IsHard(bool leaveOutHalftracks) const;
    bool IsHeavyAir() const;
    bool IsHeavyArtillery() const;
    bool IsHQ() const;
    bool IsInfantryLike() const;
    bool IsLightFoot() const;
    bool IsLowMoraleNation() const;
    bool IsMobileInfantry() const;
    bool IsMortar() const;
    bool IsMotorised() const;
    bool IsMountedInfantry() const;
    bool IsSoftSkinned() const;
    bool IsTowedAT() const;
    bool IsTowedGun() const;
    bool IsTowedHAA() const;
    bool IsVehicleMobile() const;
    int MaxRange() const;
    // Victory points of one strength point.
    int PointValue() const;
    // Splits "name, second" at the first comma into the name and the second text.
    void SplitName();
    // What the strength counts (StrengthClassCode); -1 none of these.
    int StrengthClass() const;

    int type = -1;
    int mobility = -1;
    CharString second = "<Blank>";
    int strength = 0;
    int morale = 3;
    int hardAttack = 0;
    int hardRange = 1;
    int hardMinRange = 0;
    int softAttack = 0;
    int softRange = 1;
    int softMinRange = 0;
    int aaAttack = 0;
    int aaRange = 1;
    int aaMinRange = 0;
    int defence = 0;
    int assault = 0;
    int speed = 0;
    uint32_t flags = 0;

private:
    // The 14 values in file order.
    template <class Self> static auto Values(Self& unit) {
        return std::array{&unit.strength,     &unit.morale,     &unit.hardAttack, &unit.hardRange,
                          &unit.hardMinRange, &unit.softAttack, &unit.softRange,  &unit.softMinRange,
                          &unit.aaAttack,     &unit.aaRange,    &unit.aaMinRange, &unit.defence,
                          &unit.assault,      &unit.speed};
    }
};
