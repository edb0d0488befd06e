#pragma once
// The vocabulary of the order-of-battle text: echelon tokens, unit types, mobilities and nations,
// with their display names, and the factory that turns an echelon token into a new item.
#include <cstdint>

class CompoundItem;
class Item;

// A lower index is a larger echelon; Kampfgruppe, combat command and task force hold any echelon.
enum Echelon {
    EchelonAG = 0,
    EchelonA = 1,
    EchelonK = 2,
    EchelonD = 3,
    EchelonG = 4,
    EchelonR = 5,
    EchelonB = 6,
    EchelonC = 7,
    EchelonP = 8,
    EchelonKG = 9,
    EchelonCC = 10,
    EchelonTF = 11,
    EchelonCount = 12
};

enum UnitType {
    TypeHQ = 0,
    TypeINF = 1,
    TypeARM = 2,
    TypeART = 3,
    TypeHART = 4,
    TypeROC = 5,
    TypeAT = 6,
    TypeENG = 7,
    TypeREC = 8,
    TypeAA = 9,
    TypeHAA = 10,
    TypeHVY = 11,
    TypeMOR = 12,
    TypeMG = 13,
    TypePAR = 14,
    TypeCOM = 15,
    TypeFI = 16,
    TypeBO = 17,
    TypeHBO = 18,
    TypeRA = 19,
    TypeDES = 20,
    TypeBAT = 21,
    TypeSUP = 22,
    TypeGM = 23,
    TypeSG = 24,
    TypePRT = 25,
    UnitTypeCount = 26
};

enum MobilityCode {
    MobilityFT = 0,
    MobilitySKI = 1,
    MobilityBI = 2,
    MobilityMNT = 3,
    MobilityMC = 4,
    MobilityMOT = 5,
    MobilityAC = 6, // "Soft Halftrk"
    MobilityPM = 7, // "Armored Car"
    MobilityHT = 8,
    MobilityTRK = 9,
    MobilityRL = 10,
    MobilityAIR = 11,
    MobilityNAV = 12,
    MobilityHEL = 13,
    MobilityCount = 14
};

// What a unit's strength counts; -1 none of these.
enum StrengthClassCode {
    ClassMen = 0,
    ClassGuns = 1,
    ClassVehicles = 2,
    ClassPlanes = 3,
    ClassTurrets = 4,
    ClassShips = 5,
    StrengthClassCount = 6
};

// The unit flag bits that carry a name; the rules test further bits by value.
enum UnitFlag : uint32_t {
    UnitIndirectFire = 0x1,
    UnitMineClear = 0x2,
    UnitAmphibious = 0x4,
    UnitBridgeEngineer = 0x10,
    UnitSingleUse = 0x20,
    UnitWMD = 0x80,
    UnitDeception = 0x200,
    UnitThermalSights = 0x400,
    UnitDemolition = 0x800,
    UnitNavalOnly = 0x8000,
    UnitUAV = 0x40000
};

// The unit token of an echelon ("D."); "X." for any other value.
const char* EchelonCode(int echelon);
const char* EquipmentNoun(int strengthClass, int count, bool plural);
const char* EquipmentNounLower(int strengthClass, int count);
// The formation token of an echelon ("D" or "d"); "AG" has no lower-case form, "X" for any other value.
const char* FormationToken(int echelon, bool upperCase);
// A new unit or formation for a unit or formation token, null for any other word.
Item* ItemFactory(int nation, const char* token, CompoundItem* parent);
int MobilityFromKeyword(const char* keyword);
const char* MobilityKeyword(int mobility);
const char* MobilityName(int mobility);
const char* MoraleLetter(int morale);
int NationFromKeyword(const char* keyword);
const char* NationKeyword(int nation);
int UnitTypeFromKeyword(const char* keyword);
const char* UnitTypeKeyword(int type);
