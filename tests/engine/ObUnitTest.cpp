/*
 * Checks the tables that turn type, mobility, nation and morale codes into text and back, and the
 * rules by which a UnitItem classifies, combines and prices itself. The table tests walk codes in
 * order, and also step just outside the range to pin the fallback text. The rule tests mostly go
 * through rows: set the era, build a bare unit, ask it one question and compare. The era is shared
 * state that is not passed to the unit, so SetTitleEra has to run before a query whose answer
 * depends on it. Hand-picked rows cover flags and edge cases, while a full sweep compares the
 * simpler rules with a second statement of them. One test reads its units from order-of-battle
 * text instead, because combining depends on how units sit together.
 */
#include "ItemTables.h"
#include "Misc.h"
#include "ObFixture.h"
#include "UnitItem.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class ObUnitTest : public units_test::UnitsFixture {};

// The part of a unit that the rule tables vary. It stays an aggregate so that a row can be written
// as {type, mobility} or {type, mobility, flags}; a row that leaves out the flags gets 0.
struct Unit {
    int type;
    int mobility;
    uint32_t flags = 0;
};

// Sets only type, mobility and flags; the other fields keep what the constructor gives them, so a
// test that depends on another value must set it itself. The caller owns the result. Calling a
// method straight on the returned pointer works because the temporary lives to the end of the full
// expression.
std::unique_ptr<UnitItem> MakeUnit(int nation, const Unit& u) {
    auto unit = std::make_unique<UnitItem>(nation, EchelonB, nullptr);
    unit->type = u.type;
    unit->mobility = u.mobility;
    unit->flags = u.flags;
    return unit;
}

TEST_F(ObUnitTest, KeywordTables) {
    EXPECT_STREQ(MobilityKeyword(MobilityAC), "AC");
    EXPECT_STREQ(MobilityName(MobilityAC), "Soft Halftrk");
    EXPECT_STREQ(MobilityKeyword(MobilityPM), "PM");
    EXPECT_STREQ(MobilityName(MobilityPM), "Armored Car");
    EXPECT_STREQ(MobilityName(MobilityHEL), "Helicopter");
    // The mobility codes run from 0 to 13, so 14 is the first one past the end. Names fall back to
    // "Unknown", keywords to "X".
    EXPECT_STREQ(MobilityName(14), "Unknown");
    EXPECT_STREQ(MobilityKeyword(-1), "X");
    EXPECT_EQ(MobilityFromKeyword("HEL"), MobilityHEL);
    // "X" is what the keyword lookup gives for a bad code, so it must not read back as a real one:
    // -1 gives "X", and "X" gives -1 again.
    EXPECT_EQ(MobilityFromKeyword("X"), -1);
    EXPECT_EQ(UnitTypeFromKeyword("PRT"), TypePRT);
    // Lookup is case-sensitive: "HQ" is a type, "hq" is not.
    EXPECT_EQ(UnitTypeFromKeyword("hq"), -1);
    EXPECT_STREQ(UnitTypeKeyword(-1), "X");
    // The round trip also proves that no two nations share a keyword, since a shared one could
    // lead back to only one of them.
    for (int nation = 0; nation < NationCount; ++nation)
        EXPECT_EQ(NationFromKeyword(NationKeyword(nation)), nation) << nation;
    EXPECT_STREQ(NationKeyword(13), "Greek");
    EXPECT_EQ(NationFromKeyword("Greecian"), -1);
    EXPECT_STREQ(NationKeyword(58), "Ottoman");
    EXPECT_STREQ(NationKeyword(-1), "X");
    EXPECT_EQ(NationFromKeyword("german"), -1);
    // Morale differs from the keyword tables: here "X" is the proper letter for 0, and a value out
    // of range gives "?".
    EXPECT_STREQ(MoraleLetter(0), "X");
    EXPECT_STREQ(MoraleLetter(1), "F");
    EXPECT_STREQ(MoraleLetter(6), "A");
    EXPECT_STREQ(MoraleLetter(7), "?");
    EXPECT_STREQ(MoraleLetter(-1), "?");
}

// The unit type codes in code order, as the order-of-battle file writes them.
TEST_F(ObUnitTest, UnitTypeKeywordsRowByRow) {
    // The position in the array is the expected type code, so the order matters: "HQ" is 0 and
    // "PRT" is 25. A new type needs its keyword at the matching place.
    const char* const keywords[] = {"HQ",  "INF", "ARM", "ART", "HART", "ROC", "AT",  "ENG", "REC",
                                    "AA",  "HAA", "HVY", "MOR", "MG",   "PAR", "COM", "FI",  "BO",
                                    "HBO", "RA",  "DES", "BAT", "SUP",  "GM",  "SG",  "PRT"};
    // This must stop the test rather than just record a failure, because the loop below indexes
    // the array up to UnitTypeCount and would read past the end of a shorter one.
    ASSERT_EQ(std::size(keywords), static_cast<size_t>(UnitTypeCount));
    for (int type = 0; type < UnitTypeCount; ++type) {
        EXPECT_STREQ(UnitTypeKeyword(type), keywords[type]) << type;
        EXPECT_EQ(UnitTypeFromKeyword(keywords[type]), type) << keywords[type];
    }
    EXPECT_STREQ(UnitTypeKeyword(UnitTypeCount), "X");
    EXPECT_EQ(UnitTypeFromKeyword("X"), -1);
}

// The mobility codes with their file keywords and the names the panels show.
TEST_F(ObUnitTest, MobilityKeywordsAndNamesRowByRow) {
    // One mobility code, which is the row's index; the code itself is not stored.
    struct Row {
        const char* keyword;
        const char* name;
    };
    const Row rows[] = {{"FT", "Foot"},         {"SKI", "Ski"},        {"BI", "Bicycle"},
                        {"MNT", "Horse"},       {"MC", "Motorcycle"},  {"MOT", "Motorized"},
                        {"AC", "Soft Halftrk"}, {"PM", "Armored Car"}, {"HT", "Hard Halftrk"},
                        {"TRK", "Tracked"},     {"RL", "Rail"},        {"AIR", "Aircraft"},
                        {"NAV", "Naval"},       {"HEL", "Helicopter"}};
    // Stops the test on a mismatch, since the loop uses the mobility code as an index into rows.
    ASSERT_EQ(std::size(rows), static_cast<size_t>(MobilityCount));
    for (int mobility = 0; mobility < MobilityCount; ++mobility) {
        EXPECT_STREQ(MobilityKeyword(mobility), rows[mobility].keyword) << mobility;
        EXPECT_STREQ(MobilityName(mobility), rows[mobility].name) << mobility;
        EXPECT_EQ(MobilityFromKeyword(rows[mobility].keyword), mobility) << rows[mobility].keyword;
    }
    EXPECT_STREQ(MobilityName(-1), "Unknown");
    EXPECT_STREQ(MobilityKeyword(MobilityCount), "X");
}

// Morale 0-6 as letters, best last; anything else is unknown.
TEST_F(ObUnitTest, MoraleLettersRowByRow) {
    const char* const letters[] = {"X", "F", "E", "D", "C", "B", "A"};
    for (int morale = 0; morale <= 6; ++morale)
        EXPECT_STREQ(MoraleLetter(morale), letters[morale]) << morale;
    // -1 and 7 sit directly outside the valid range, where an off-by-one in the bounds check would
    // show.
    for (const int morale : {-1, 7, 100})
        EXPECT_STREQ(MoraleLetter(morale), "?") << morale;
}

// The noun is singular only for a count of exactly 1, so 0 gives "guns". Passing true as the last
// argument forces the plural even for 1, as with "Men" and "Planes".
TEST_F(ObUnitTest, EquipmentNouns) {
    EXPECT_STREQ(EquipmentNoun(ClassMen, 1, false), "Man");
    EXPECT_STREQ(EquipmentNoun(ClassMen, 2, false), "Men");
    EXPECT_STREQ(EquipmentNoun(ClassMen, 1, true), "Men");
    EXPECT_STREQ(EquipmentNoun(ClassShips, 1, false), "Ship");
    // 6 and -1 are not strength classes; the count makes no difference to the fallback.
    EXPECT_STREQ(EquipmentNoun(6, 1, false), "Unknown");
    EXPECT_STREQ(EquipmentNoun(-1, 2, false), "Unknown");
    EXPECT_STREQ(EquipmentNounLower(ClassGuns, 1), "gun");
    EXPECT_STREQ(EquipmentNounLower(ClassGuns, 0), "guns");
    // The fallback keeps its capital letter even in the lower-case variant.
    EXPECT_STREQ(EquipmentNounLower(9, 1), "Unknown");
    // The unit's own method can replace the noun of its class: a TypeGM unit is a "Launcher" when
    // motorized, but a plain "Vehicle" when tracked.
    const auto launcher = MakeUnit(0, {TypeGM, MobilityMOT});
    EXPECT_STREQ(launcher->EquipmentNoun(1, false), "Launcher");
    EXPECT_STREQ(launcher->EquipmentNoun(3, false), "Launchers");
    EXPECT_STREQ(MakeUnit(0, {TypeGM, MobilityTRK})->EquipmentNoun(1, false), "Vehicle");
    EXPECT_STREQ(MakeUnit(0, {TypeFI, MobilityAIR})->EquipmentNoun(1, true), "Planes");
}

// Type alone does not settle the class. Artillery counts guns when motorized but vehicles when
// tracked or carried by helicopter, while motorized TypeAA already counts vehicles.
TEST_F(ObUnitTest, StrengthClass) {
    struct Case {
        Unit unit;
        int era;
        int expected;
    };
    // Each row reads {type, mobility, optional flags}, era, expected class. Several rows come in
    // pairs that differ in one value, to show that this value decides: TypeAT changes from guns to
    // vehicles between MobilityAC and MobilityPM, a tracked engineer needs UnitBridgeEngineer to
    // count as a vehicle, and naval infantry goes from ships to turrets in era 2. An unknown type
    // gives -1, not a default class.
    const Case cases[] = {
        {{TypeINF, MobilityFT}, 0, ClassMen},
        {{TypeMG, MobilityTRK}, 0, ClassMen},
        {{TypeARM, MobilityFT}, 0, ClassVehicles},
        {{TypeSUP, MobilityMOT}, 0, ClassVehicles},
        {{TypeART, MobilityMOT}, 0, ClassGuns},
        {{TypeART, MobilityTRK}, 0, ClassVehicles},
        {{TypeART, MobilityHEL}, 0, ClassVehicles},
        {{TypeMOR, MobilityHT}, 0, ClassVehicles},
        {{TypeAT, MobilityAC}, 0, ClassGuns},
        {{TypeAT, MobilityPM}, 0, ClassVehicles},
        {{TypeENG, MobilityTRK, UnitBridgeEngineer}, 0, ClassVehicles},
        {{TypeENG, MobilityTRK}, 0, ClassMen},
        {{TypeREC, MobilityMOT}, 0, ClassMen},
        {{TypeREC, MobilityPM}, 0, ClassVehicles},
        {{TypeAA, MobilityMOT}, 0, ClassVehicles},
        {{TypeAA, MobilityFT}, 0, ClassGuns},
        {{TypeRA, MobilityAIR}, 0, ClassPlanes},
        {{TypeDES, MobilityNAV}, 0, ClassTurrets},
        {{TypeINF, MobilityNAV}, 0, ClassShips},
        {{TypeINF, MobilityNAV}, 2, ClassTurrets},
        {{TypeSG, MobilityTRK}, 0, ClassGuns},
        {{-1, MobilityFT}, 0, -1},
    };
    for (const Case& c : cases) {
        // The era is set again for each row, so no row inherits it from the one before.
        SetTitleEra(c.era);
        EXPECT_EQ(MakeUnit(0, c.unit)->StrengthClass(), c.expected)
            << UnitTypeKeyword(c.unit.type) << " " << MobilityKeyword(c.unit.mobility) << " era " << c.era;
    }
}

// Each query over the cases that tell its terms apart; the two odd mobility pairs (AC is a soft
// half-track, PM an armoured car) and the era variants among them.
TEST_F(ObUnitTest, Queries) {
    using Query = std::function<bool(const UnitItem&)>;
    struct Case {
        const char* query;
        // Holds either a lambda or a pointer to a const method, so that all queries fit in one
        // table.
        Query test;
        Unit unit;
        int era;
        bool expected;
    };
    // IsHard takes an argument, so it needs a lambda where the queries without one can be stored
    // as method pointers. True leaves half-tracks out: infantry on MobilityHT is hard here and not
    // hard in the next query.
    const Query hard = [](const UnitItem& u) { return u.IsHard(false); };
    const Query hardNoHalftracks = [](const UnitItem& u) { return u.IsHard(true); };
    const Query soft = &UnitItem::IsSoftSkinned;
    const Query motorised = &UnitItem::IsMotorised;
    const Query heavyAir = &UnitItem::IsHeavyAir;
    // In era 2 this holds even for foot infantry; in the other eras the type decides.
    const Query heavyArtillery = &UnitItem::IsHeavyArtillery;
    const Query towed = &UnitItem::IsTowedGun;
    const Query towedAT = &UnitItem::IsTowedAT;
    const Query towedHAA = &UnitItem::IsTowedHAA;
    const Query mobileInfantry = &UnitItem::IsMobileInfantry;
    // Infantry counts on foot, skis or horse, but TypeARM counts on foot and not on skis, so the
    // type matters as well as the mobility.
    const Query footMobile = &UnitItem::IsFootMobile;
    const Query lightFoot = &UnitItem::IsLightFoot;
    const Query infantryLike = &UnitItem::IsInfantryLike;
    const Query mounted = &UnitItem::IsMountedInfantry;
    // For tracked artillery the flag decides: it holds ground, but not once UnitIndirectFire is
    // set. A tracked engineer does not hold ground, so being tracked is not enough.
    const Query holds = &UnitItem::CanHoldGround;
    const Query vehicle = &UnitItem::IsVehicleMobile;
    const Query bridge = &UnitItem::IsBridgeVehicle;
    const Query aircraft = &UnitItem::IsAircraft;
    const Query antiArmour = &UnitItem::IsAntiArmourType;
    const Query mortar = &UnitItem::IsMortar;
    const Case cases[] = {
        {"IsHard", hard, {TypeINF, MobilityPM}, 0, true},
        {"IsHard", hard, {TypeINF, MobilityAC}, 0, false},
        {"IsHard", hard, {TypeINF, MobilityHT}, 0, true},
        {"IsHard", hardNoHalftracks, {TypeINF, MobilityHT}, 0, false},
        {"IsHard", hard, {TypeINF, MobilityNAV}, 0, true},
        {"IsHard", hard, {TypeARM, MobilityRL}, 0, true},
        {"IsHard", hard, {TypeART, MobilityRL}, 0, false},
        {"IsHard", hard, {TypeARM, MobilityMOT}, 0, false},
        {"IsSoftSkinned", soft, {TypeINF, MobilityAC}, 0, true},
        {"IsSoftSkinned", soft, {TypeINF, MobilityPM}, 0, false},
        {"IsSoftSkinned", soft, {TypeINF, MobilityHT}, 0, false},
        {"IsSoftSkinned", soft, {TypeINF, MobilityNAV}, 0, true},
        {"IsMotorised", motorised, {TypeINF, MobilityAC}, 0, true},
        {"IsMotorised", motorised, {TypeINF, MobilityHEL}, 0, true},
        {"IsMotorised", motorised, {TypeINF, MobilityMC}, 0, false},
        {"IsHeavyAir", heavyAir, {TypeHBO, MobilityAIR}, 2, true},
        {"IsHeavyAir", heavyAir, {TypeRA, MobilityAIR}, 0, true},
        {"IsHeavyAir", heavyAir, {TypeRA, MobilityAIR}, 2, false},
        {"IsHeavyArtillery", heavyArtillery, {TypeINF, MobilityFT}, 2, true},
        {"IsHeavyArtillery", heavyArtillery, {TypeART, MobilityMOT}, 0, false},
        {"IsHeavyArtillery", heavyArtillery, {TypeSG, MobilityRL}, 0, true},
        {"IsTowedGun", towed, {TypeART, MobilityMOT}, 0, true},
        {"IsTowedGun", towed, {TypeART, MobilityHT}, 0, false},
        {"IsTowedGun", towed, {TypeHART, MobilityAC}, 0, true},
        {"IsTowedGun", towed, {TypeMG, MobilityFT}, 2, true},
        {"IsTowedGun", towed, {TypeMG, MobilityNAV}, 2, false},
        {"IsTowedGun", towed, {TypeMG, MobilityFT}, 0, false},
        {"IsTowedGun", towed, {TypeSG, MobilityTRK}, 0, true},
        {"IsTowedAT", towedAT, {TypeAT, MobilityMOT}, 0, true},
        {"IsTowedAT", towedAT, {TypeAT, MobilityPM}, 0, false},
        {"IsTowedHAA", towedHAA, {TypeHAA, MobilityFT}, 0, true},
        {"IsTowedHAA", towedHAA, {TypeAT, MobilityFT}, 0, false},
        {"IsMobileInfantry", mobileInfantry, {TypeINF, MobilityMOT}, 0, true},
        {"IsMobileInfantry", mobileInfantry, {TypeINF, MobilityMOT}, 2, false},
        {"IsMobileInfantry", mobileInfantry, {TypeINF, MobilityFT}, 0, false},
        {"IsMobileInfantry", mobileInfantry, {TypeHQ, MobilityMOT}, 0, false},
        {"IsFootMobile", footMobile, {TypeARM, MobilityFT}, 0, true},
        {"IsFootMobile", footMobile, {TypeINF, MobilitySKI}, 0, true},
        {"IsFootMobile", footMobile, {TypeARM, MobilitySKI}, 0, false},
        {"IsFootMobile", footMobile, {TypeINF, MobilityMNT}, 0, true},
        {"IsFootMobile", footMobile, {TypeINF, MobilityMC}, 0, false},
        {"IsLightFoot", lightFoot, {TypeINF, MobilityBI}, 0, true},
        {"IsLightFoot", lightFoot, {TypeINF, MobilityMNT}, 0, false},
        {"IsInfantryLike", infantryLike, {TypeCOM, MobilityFT}, 0, true},
        {"IsInfantryLike", infantryLike, {TypeENG, MobilityFT}, 0, true},
        {"IsInfantryLike", infantryLike, {TypeENG, MobilityTRK, UnitBridgeEngineer}, 0, false},
        {"IsInfantryLike", infantryLike, {TypeREC, MobilityMOT}, 0, true},
        {"IsInfantryLike", infantryLike, {TypeREC, MobilityTRK}, 0, false},
        {"IsMountedInfantry", mounted, {TypeINF, MobilityMNT}, 0, true},
        {"IsMountedInfantry", mounted, {TypeART, MobilityMNT}, 0, false},
        {"CanHoldGround", holds, {TypePRT, MobilityFT}, 0, true},
        {"CanHoldGround", holds, {TypeART, MobilityTRK}, 0, true},
        {"CanHoldGround", holds, {TypeHVY, MobilityHT}, 0, true},
        {"CanHoldGround", holds, {TypeART, MobilityTRK, UnitIndirectFire}, 0, false},
        {"CanHoldGround", holds, {TypeART, MobilityMOT}, 0, false},
        {"CanHoldGround", holds, {TypeENG, MobilityTRK}, 0, false},
        {"IsVehicleMobile", vehicle, {TypeINF, MobilityMOT}, 0, true},
        {"IsVehicleMobile", vehicle, {TypeHQ, MobilityMOT}, 0, false},
        {"IsVehicleMobile", vehicle, {TypeSUP, MobilityMOT}, 0, false},
        {"IsVehicleMobile", vehicle, {TypeARM, MobilityRL}, 0, false},
        {"IsVehicleMobile", vehicle, {TypeARM, MobilityHEL}, 0, true},
        {"IsBridgeVehicle", bridge, {TypeENG, MobilityTRK, UnitBridgeEngineer}, 0, true},
        {"IsBridgeVehicle", bridge, {TypeENG, MobilityHT, UnitBridgeEngineer}, 0, false},
        {"IsAircraft", aircraft, {TypeRA, MobilityAIR}, 0, true},
        {"IsAircraft", aircraft, {TypeAA, MobilityAIR}, 0, false},
        {"IsAntiArmourType", antiArmour, {TypeGM, MobilityMOT}, 0, true},
        {"IsAntiArmourType", antiArmour, {TypeAA, MobilityMOT}, 0, false},
        {"IsMortar", mortar, {TypeMOR, MobilityFT}, 0, true},
    };
    for (const Case& c : cases) {
        SetTitleEra(c.era);
        // The unit is a temporary that lives until the whole EXPECT_EQ comparison is done, so the
        // query may take it by reference.
        EXPECT_EQ(c.test(*MakeUnit(0, c.unit)), c.expected)
            << c.query << " " << UnitTypeKeyword(c.unit.type) << " " << MobilityKeyword(c.unit.mobility)
            << " era " << c.era;
    }
}

// The queries that depend on type, mobility and era alone, each row as the rules state it, checked
// over every type, every mobility and the three kinds of era.
TEST_F(ObUnitTest, TypeAndMobilityQueriesOverEveryCombination) {
    using Rule = std::function<bool(int type, int mobility, bool wwi)>;
    using Query = std::function<bool(const UnitItem&)>;
    // Membership test that lets the rules below read as lists of codes.
    const auto in = [](int value, std::initializer_list<int> set) {
        return std::find(set.begin(), set.end(), value) != set.end();
    };
    // States the hardness rule a second time, independently of UnitItem, because both the IsHard
    // rows and the IsTowedGun row need it. Rail counts as hard for TypeARM alone.
    const auto hard = [in](int type, int mobility, bool leaveOutHalftracks) {
        return in(mobility, {MobilityPM, MobilityTRK, MobilityNAV}) ||
               (mobility == MobilityHT && !leaveOutHalftracks) || (mobility == MobilityRL && type == TypeARM);
    };
    // Pairs a UnitItem query with a rule that sees only type, mobility and whether the era is 2. A
    // query that reads other fields does not fit here unless those fields are held constant.
    struct Row {
        const char* query;
        Query test;
        Rule rule;
    };
    const Row rows[] = {
        {"IsHQ", &UnitItem::IsHQ, [](int t, int, bool) { return t == TypeHQ; }},
        {"IsMortar", &UnitItem::IsMortar, [](int t, int, bool) { return t == TypeMOR; }},
        {"IsAircraft", &UnitItem::IsAircraft,
         [in](int t, int, bool) {
             // Mobility plays no part: TypeAA with MobilityAIR is not an aircraft.
             return in(t, {TypeFI, TypeBO, TypeHBO, TypeRA});
         }},
        {"IsAntiArmourType", &UnitItem::IsAntiArmourType,
         [in](int t, int, bool) {
             return in(t, {TypeARM, TypeAT, TypeHAA, TypeGM});
         }},
        {"IsHeavyAir", &UnitItem::IsHeavyAir,
         [](int t, int, bool wwi) { return t == TypeHBO || (t == TypeRA && !wwi); }},
        {"IsHeavyArtillery", &UnitItem::IsHeavyArtillery,
         [in](int t, int, bool wwi) {
             // Era 2 makes every type heavy artillery, so the type list matters only in eras 0 and
             // 1.
             return wwi || in(t, {TypeHART, TypeHAA, TypeSG});
         }},
        {"IsLightFoot", &UnitItem::IsLightFoot,
         [in](int, int m, bool) {
             return in(m, {MobilityFT, MobilitySKI, MobilityBI});
         }},
        {"IsSoftSkinned", &UnitItem::IsSoftSkinned,
         [in](int, int m, bool) {
             // Soft is not the opposite of hard. Naval units are both, and so is TypeARM on rail,
             // so one query must not be replaced by negating the other.
             return !in(m, {MobilityPM, MobilityHT, MobilityTRK});
         }},
        {"IsHard", [](const UnitItem& u) { return u.IsHard(false); },
         [hard](int t, int m, bool) { return hard(t, m, false); }},
        {"IsHard without half-tracks", [](const UnitItem& u) { return u.IsHard(true); },
         [hard](int t, int m, bool) { return hard(t, m, true); }},
        {"IsMotorised", &UnitItem::IsMotorised,
         [in](int, int m, bool) {
             // Motorcycles are missing on purpose from this list, yet IsVehicleMobile below
             // accepts them, as it excludes codes rather than listing them.
             return in(m, {MobilityMOT, MobilityAC, MobilityPM, MobilityHT, MobilityTRK, MobilityHEL});
         }},
        {"IsVehicleMobile", &UnitItem::IsVehicleMobile,
         [in](int t, int m, bool) {
             return t != TypeHQ && t != TypeSUP &&
                    !in(m, {MobilityFT, MobilitySKI, MobilityBI, MobilityMNT, MobilityRL, MobilityNAV});
         }},
        {"IsBridgeVehicle", &UnitItem::IsBridgeVehicle,
         [](int t, int m, bool) { return t == TypeENG && m == MobilityTRK; }},
        {"IsTowedGun", &UnitItem::IsTowedGun,
         [in, hard](int t, int m, bool wwi) {
             // Three separate ways to be a towed gun. The first four types count unless hard, with
             // half-tracks taken as hard, so TypeART passes on MobilityAC and fails on MobilityHT.
             // TypeMG counts only in era 2 and not when naval. TypeSG counts whatever its
             // mobility, even tracked.
             return (in(t, {TypeART, TypeHART, TypeAT, TypeHAA}) && !hard(t, m, false)) ||
                    (t == TypeMG && wwi && m != MobilityNAV) || t == TypeSG;
         }},
    };
    // Only era 2 changes any of these rules; 1 is included to prove that it gives the same answers
    // as 0.
    for (const int era : {0, 1, 2}) {
        SetTitleEra(era);
        for (int type = 0; type < UnitTypeCount; ++type) {
            for (int mobility = 0; mobility < MobilityCount; ++mobility) {
                // The bridge flag is set on every unit so that IsBridgeVehicle comes down to type
                // and mobility and can be swept like the others. The sweep covers 3 eras x 26
                // types x 14 mobilities, or 1092 units, each put to all rows.
                const auto unit = MakeUnit(0, {type, mobility, UnitBridgeEngineer});
                for (const Row& row : rows) {
                    EXPECT_EQ(row.test(*unit), row.rule(type, mobility, era == 2))
                        << row.query << " " << UnitTypeKeyword(type) << " " << MobilityKeyword(mobility)
                        << " era " << era;
                }
            }
        }
    }
}

// Changes one unit step by step, so each check builds on the values set before it.
TEST_F(ObUnitTest, ValueQueries) {
    const auto owned = MakeUnit(5, {TypeINF, MobilityFT});
    UnitItem& unit = *owned;
    EXPECT_FALSE(unit.HasAttack());
    // An anti-air attack alone is enough to count as having an attack.
    unit.aaAttack = 2;
    EXPECT_TRUE(unit.HasAttack());
    unit.hardRange = 3;
    unit.softRange = 7;
    // The larger of the two ranges wins: 3 against hard and 7 against soft targets give 7.
    EXPECT_EQ(unit.MaxRange(), 7);
    const int morale[] = {5, 46};
    // The list is shared state rather than part of a unit. The unit belongs to nation 5, which is
    // on it, so its morale decides: 4 is low and 5 is not. Nation 0, checked last, is not on the
    // list.
    SetNationListB(morale, 2);
    unit.morale = 4;
    EXPECT_TRUE(unit.IsLowMoraleNation());
    unit.morale = 5;
    EXPECT_FALSE(unit.IsLowMoraleNation());
    EXPECT_FALSE(MakeUnit(0, {TypeINF, MobilityFT})->IsLowMoraleNation());
}

TEST_F(ObUnitTest, CombiningNeedsSiblingsOfEqualKindAndMorale) {
    OB ob;
    // Units 2 to 6 stand in the same block, and each of 3 to 6 is compared with unit 2. Unit 3
    // matches it but for the label before the comma, 4 has another morale, 5 has another text
    // after the comma, and 6 starts with "B." instead of "C.". A failed read must end the test,
    // since the lookups below are dereferenced unchecked.
    ASSERT_TRUE(units_test::ReadOB(ob, "2\nGerman R 1 0 Regiment\n  Begin\n"
                                       "  C. 2 INF FT 10 3 0 1 0 2 1 0 0 1 0 3 0 4 0 A, Rifles\n"
                                       "  C. 3 INF FT 10 3 0 1 0 2 1 0 0 1 0 3 0 4 0 B, Rifles\n"
                                       "  C. 4 INF FT 10 4 0 1 0 2 1 0 0 1 0 3 0 4 0 C, Rifles\n"
                                       "  C. 5 INF FT 10 3 0 1 0 2 1 0 0 1 0 3 0 4 0 D, Guards\n"
                                       "  B. 6 INF FT 10 3 0 1 0 2 1 0 0 1 0 3 0 4 0 E, Rifles\n"
                                       "  End\n"));
    const UnitItem& a = *ob.FindUnit(2);
    EXPECT_TRUE(a.CanCombineWith(*ob.FindUnit(3)));
    EXPECT_FALSE(a.CanCombineWith(*ob.FindUnit(4)));
    EXPECT_FALSE(a.CanCombineWith(*ob.FindUnit(5)));
    // The relation is not symmetric: unit 6 refuses unit 2, while unit 2 accepts unit 6. Callers
    // have to ask the right unit.
    EXPECT_FALSE(ob.FindUnit(6)->CanCombineWith(a));
    EXPECT_TRUE(a.CanCombineWith(*ob.FindUnit(6)));
}

// Base value 3 + (10/5 + 4/2 + 2/2 + 5 + 6 + 1 + 0 + 8 + 12) / 6 = 3 + 37/6 = 9.
TEST_F(ObUnitTest, PointValue) {
    struct Case {
        const char* what;
        Unit unit;
        int era;
        int expected;
    };
    // All rows share the field values set in the loop, so any difference from the base of 9 comes
    // from type, mobility, flags or era. A helicopter or an HQ adds 10, a commando 4 and flag
    // 0x10000 adds 2. The six flags together add 26, which checks their total but not the share of
    // each. The single-use flag takes a ship down to 1, and mounted infantry gains only in era 2.
    const Case cases[] = {
        {"base", {TypeINF, MobilityFT}, 0, 9},
        {"flag bonuses", {TypeINF, MobilityFT, 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x400}, 0, 35},
        {"helicopter", {TypeINF, MobilityHEL}, 0, 19},
        {"HQ", {TypeHQ, MobilityFT}, 0, 19},
        {"single-use ship", {TypeBAT, MobilityNAV, UnitSingleUse}, 0, 1},
        {"ship", {TypeBAT, MobilityNAV}, 0, 9},
        {"WWI mounted infantry", {TypeINF, MobilityMNT}, 2, 18},
        {"mounted infantry", {TypeINF, MobilityMNT}, 0, 9},
        {"flag 0x10000", {TypeINF, MobilityFT, 0x10000}, 0, 11},
        {"commando", {TypeCOM, MobilityFT}, 0, 13},
    };
    for (const Case& c : cases) {
        SetTitleEra(c.era);
        const auto owned = MakeUnit(0, c.unit);
        UnitItem& unit = *owned;
        unit.morale = 3;
        unit.speed = 10;
        unit.softRange = 4;
        unit.hardRange = 2;
        unit.assault = 5;
        unit.defence = 6;
        unit.aaRange = 1;
        unit.softAttack = 8;
        unit.hardAttack = 12;
        EXPECT_EQ(unit.PointValue(), c.expected) << c.what;
    }
    const auto owned = MakeUnit(0, {TypeINF, MobilityFT});
    UnitItem& nothing = *owned;
    nothing.morale = 0;
    // With morale and ranges at 0 the result is still 1, the lowest value a strength point can
    // have.
    nothing.hardRange = nothing.softRange = nothing.aaRange = 0;
    EXPECT_EQ(nothing.PointValue(), 1);
    // By the formula above, 2000000000/5 + 2000000000/2 + 2000000000/2 is 2400000000, more than a
    // 32-bit int holds, although the sum divided by 6 would fit again. The sum therefore needs a
    // wider type before the division.
    nothing.speed = nothing.softRange = nothing.hardRange = 2000000000;
    EXPECT_GT(nothing.PointValue(), 0) << "absurd values from a file must not overflow";
    // Morale is added outside the division, so INT_MAX plus about 400000000 goes over the top; the
    // result has to stop at INT_MAX instead of wrapping to a negative value.
    nothing.morale = INT_MAX;
    EXPECT_EQ(nothing.PointValue(), INT_MAX) << "a large value stays as the data gives it";
}

// Factors below 0 in the file bring the sum below 1: a strength point still counts one point, however
// low the factors go, and whatever else the unit brings.
TEST_F(ObUnitTest, APointValueBelowOneCountsOne) {
    const struct {
        const char* what;
        // A pointer to member lets one loop lower a different field for each row.
        int UnitItem::*factor;
        int value;
    } cases[] = {
        {"morale", &UnitItem::morale, INT_MIN},   {"morale", &UnitItem::morale, -100},
        {"assault", &UnitItem::assault, INT_MIN}, {"defence", &UnitItem::defence, INT_MIN},
        {"speed", &UnitItem::speed, INT_MIN},     {"hard attack", &UnitItem::hardAttack, -500},
    };
    for (const auto& c : cases) {
        // The second and third kinds carry bonuses for type, mobility or flags. They prove that
        // the floor comes last: if the sum were raised to 1 before the bonuses were added, the
        // result would be above 1.
        for (const Unit kind : {Unit{TypeINF, MobilityFT}, Unit{TypeHQ, MobilityHEL, 0x8 | 0x400},
                                Unit{TypeCOM, MobilityFT, 0x10000}}) {
            SCOPED_TRACE(testing::Message() << c.what << " " << c.value << ", type " << kind.type);
            const auto owned = MakeUnit(0, kind);
            UnitItem& unit = *owned;
            // Must come before the factor is written, because in the morale rows the next line
            // overwrites this same field.
            unit.morale = 3;
            unit.*c.factor = c.value;
            EXPECT_EQ(unit.PointValue(), 1);
        }
    }
}

} // namespace
