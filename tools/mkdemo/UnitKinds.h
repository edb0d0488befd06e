#pragma once
// The kinds of unit of 1914 that the title's scenarios are made of, and the shapes of their
// infantry regiments.
#include "Forces.h"
#include "ItemTables.h"

namespace mkdemo {

inline constexpr uint32_t Indirect = UnitIndirectFire;
inline constexpr uint32_t Sappers = UnitMineClear | UnitDemolition;
// The German reserve pioneers carry bridging trains: they bridge the crossings and leave the wire to the
// line.
inline constexpr uint32_t BridgingPioneers = UnitBridgeEngineer | UnitDemolition;

// Kinds of unit, 1914: strength and morale; hard attack and range; soft attack, range and minimum
// range; defence, assault, speed and unit flags. Anti-aircraft values are those of a unit without any.
// clang-format off
//                                            equipment                  type      mobility       str mor hA  hR  sA  sR sm def ass spd    flags
inline constexpr UnitKind GermanReserves   = {"Res-Btl, Gew 98",         TypeINF,  MobilityFT,   950, 3, 0,  1,  3,  2, 0, 6, 5,  4,        0};
inline constexpr UnitKind GermanMG         = {"MG-Kp, MG 08",            TypeMG,   MobilityFT,   110, 4, 0,  1, 12,  3, 0, 4, 2,  4,        0};
inline constexpr UnitKind GermanGuns       = {"FAR-Abt, 7.7cm FK 96",    TypeART,  MobilityMNT,   18, 4, 3, 16, 10, 16, 1, 3, 0,  5, Indirect};
inline constexpr UnitKind GermanHeavies    = {"Fussa-Btl, 15cm sFH 13",  TypeHART, MobilityMNT,    8, 4, 6, 21, 24, 21, 2, 2, 0,  3, Indirect};
inline constexpr UnitKind GermanCavalry    = {"Esk, Kar 98",             TypeREC,  MobilityMNT,  150, 4, 0,  1,  2,  1, 0, 3, 4, 10,        0};
inline constexpr UnitKind GermanPioneers   = {"Pi-Kp",                   TypeENG,  MobilityFT,   250, 4, 0,  1,  3,  1, 0, 5, 8,  4,  BridgingPioneers};
inline constexpr UnitKind GermanDivHQ      = {"Div-Stab",                TypeHQ,   MobilityMNT,   60, 4, 0,  1,  0,  8, 0, 2, 0,  8,        0};
inline constexpr UnitKind GermanCorpsHQ    = {"Gen-Kdo",                 TypeHQ,   MobilityMOT,   80, 4, 0,  1,  0, 12, 0, 2, 0,  8,        0};
inline constexpr UnitKind GermanTrain      = {"Kolonne, Pferdewagen",    TypeSUP,  MobilityMNT,   40, 3, 0,  1,  0,  6, 0, 1, 0,  5,        0};
inline constexpr UnitKind GermanLorries    = {"Kolonne, Lastkraftwagen", TypeSUP,  MobilityMOT,   30, 3, 0,  1,  0, 10, 0, 1, 0,  8,        0};

inline constexpr UnitKind FrenchReserves   = {"Bataillon, Lebel",        TypeINF,  MobilityFT,  1000, 3, 0,  1,  3,  2, 0, 5, 7,  4,        0};
inline constexpr UnitKind FrenchMG         = {"CM, Hotchkiss",           TypeMG,   MobilityFT,   100, 3, 0,  1, 11,  3, 0, 4, 2,  4,        0};
inline constexpr UnitKind FrenchGuns       = {"Groupe, 75 mle 1897",     TypeART,  MobilityMNT,   12, 4, 3, 17, 14, 17, 1, 3, 0,  5, Indirect};
inline constexpr UnitKind FrenchHeavies    = {"Groupe lourd, 155 CTR",   TypeHART, MobilityMNT,    8, 4, 6, 18, 22, 18, 2, 2, 0,  3, Indirect};
inline constexpr UnitKind FrenchCavalry    = {"Escadron, Mousqueton",    TypeREC,  MobilityMNT,  140, 4, 0,  1,  2,  1, 0, 3, 4, 10,        0};
inline constexpr UnitKind FrenchSappers    = {"Cie du Genie",            TypeENG,  MobilityFT,   250, 4, 0,  1,  2,  1, 0, 5, 7,  4,  Sappers};
inline constexpr UnitKind FrenchDivHQ      = {"QG de division",          TypeHQ,   MobilityMNT,   60, 4, 0,  1,  0,  8, 0, 2, 0,  8,        0};
inline constexpr UnitKind FrenchCorpsHQ    = {"QG du groupement",        TypeHQ,   MobilityMOT,   80, 4, 0,  1,  0, 12, 0, 2, 0,  8,        0};
inline constexpr UnitKind FrenchTrain      = {"Convoi, voitures",        TypeSUP,  MobilityMNT,   40, 3, 0,  1,  0,  6, 0, 1, 0,  5,        0};
inline constexpr UnitKind FrenchLorries    = {"Convoi, camions",         TypeSUP,  MobilityMOT,   30, 3, 0,  1,  0, 10, 0, 1, 0,  8,        0};

inline constexpr UnitKind BritishInfantry  = {"Bn, SMLE",                TypeINF,  MobilityFT,   950, 5, 0,  1,  4,  2, 0, 6, 6,  4,        0};
inline constexpr UnitKind BritishMG        = {"Bde MG, Vickers",         TypeMG,   MobilityFT,    90, 5, 0,  1, 10,  3, 0, 4, 2,  4,        0};
inline constexpr UnitKind BritishGuns      = {"Bde RFA, 18-pdr",         TypeART,  MobilityMNT,   18, 5, 3, 15, 11, 15, 1, 3, 0,  5, Indirect};
inline constexpr UnitKind BritishHowitzers = {"How Bde RFA, 4.5-in",     TypeHART, MobilityMNT,   12, 5, 4, 16, 14, 16, 1, 3, 0,  5, Indirect};
inline constexpr UnitKind BritishCavalry   = {"Sqn, SMLE",               TypeREC,  MobilityMNT,  150, 5, 0,  1,  3,  1, 0, 3, 4, 10,        0};
inline constexpr UnitKind BritishSappers   = {"Field Coy RE",            TypeENG,  MobilityFT,   220, 5, 0,  1,  2,  1, 0, 5, 7,  4,  Sappers};
inline constexpr UnitKind BritishDivHQ     = {"Div HQ",                  TypeHQ,   MobilityMNT,   60, 5, 0,  1,  0,  8, 0, 2, 0,  8,        0};
inline constexpr UnitKind BritishTrain     = {"Div Train, wagons",       TypeSUP,  MobilityMNT,   40, 4, 0,  1,  0,  6, 0, 1, 0,  5,        0};
// clang-format on

// The infantry regiments: three battalions and a machine-gun company.
inline const RegimentShape GermanRegiment{GermanReserves, GermanMG, {"I./", "II./", "III./"}, "MGK/"};
inline const RegimentShape FrenchRegiment{FrenchReserves, FrenchMG, {"1/", "2/", "3/"}, "CM/"};

} // namespace mkdemo
