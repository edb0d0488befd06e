/*
 * Holds the combat data of one unit, reads and writes its line, and answers the questions the
 * rules ask about it. Read turns keywords into type and mobility codes; most predicates are worked
 * out afresh from these two, some also from the flags or the WWI setting, so a changed field shows
 * at once. StrengthClass is the hub: it decides what a strength point counts, and tallies,
 * equipment nouns and several predicates follow from it. It leans in turn on IsHard, IsMotorised
 * and IsBridgeVehicle, so those must not call it back.
 */
#include "UnitItem.h"

#include "Logging.h"
#include "Misc.h"
#include "OB.h"
#include "WideInt.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

namespace {

// The unit predicates price every step of a path search: inlined, the short list is a few comparisons.
[[gnu::always_inline]] inline bool IsOneOf(int value, std::initializer_list<int> choices) {
    return std::find(choices.begin(), choices.end(), value) != choices.end();
}

} // namespace

UnitItem::UnitItem(int itemNation, int itemEchelon, CompoundItem* itemParent)
    : Item(itemNation, itemEchelon, itemParent) {
    TRACE_OP(3, "UnitItem::UnitItem");
}

// A turret unit counts once, whatever its strength, and is left out of the unit count.
void UnitItem::AddStrength(int tallies[StrengthClassCount], int& units) const {
    TRACE_OP(4, "UnitItem::AddStrength");
    const int strengthClass = StrengthClass();
    if (strengthClass == ClassTurrets) {
        ++tallies[ClassTurrets];
        return;
    }
    // A type without a strength class gives -1, which would index before the array.
    if (strengthClass < 0)
        return;
    // The factor 1LL makes the sum 64 bits wide, so that a huge strength from a file cannot
    // overflow before it is clamped.
    tallies[strengthClass] = ClampedToInt(1LL * tallies[strengthClass] + strength);
    ++units;
}

bool UnitItem::CanCombineWith(const UnitItem& other) const {
    TRACE_OP(4, "UnitItem::CanCombineWith");
    // Type and strength are not compared here, only the place in the tree, the second text and the
    // morale.
    return IsCompanyOrPlatoon() && parent == other.parent && second == other.second && morale == other.morale;
}

bool UnitItem::CanHoldGround() const {
    TRACE_OP(4, "UnitItem::CanHoldGround");
    if (IsOneOf(type, {TypeINF, TypeARM, TypePAR, TypeCOM, TypePRT}))
        return true;
    // Guns hold ground only when hard and firing directly: TypeART with MobilityTRK passes, but
    // not with UnitIndirectFire set or with MobilityMOT.
    return IsOneOf(type, {TypeART, TypeHVY}) && IsHard(false) && !(flags & UnitIndirectFire);
}

const char* UnitItem::EquipmentNoun(int count, bool plural) const {
    TRACE_OP(4, "UnitItem::EquipmentNoun");
    const int strengthClass = StrengthClass();
    // TypeGM counts guns only when it is neither hard nor MobilityHEL; otherwise it takes the
    // common noun. A count of 0 gives the plural.
    if (type == TypeGM && strengthClass == ClassGuns)
        return count != 1 || plural ? "Launchers" : "Launcher";
    // The global qualifier is needed, as the plain name finds this member instead.
    return ::EquipmentNoun(strengthClass, count, plural);
}

bool UnitItem::HasAttack() const {
    TRACE_OP(4, "UnitItem::HasAttack");
    return hardAttack != 0 || softAttack != 0 || aaAttack != 0;
}

bool UnitItem::IsAircraft() const {
    TRACE_OP(4, "UnitItem::IsAircraft");
    return IsOneOf(type, {TypeFI, TypeBO, TypeHBO, TypeRA});
}

bool UnitItem::IsAntiArmourType() const {
    TRACE_OP(4, "UnitItem::IsAntiArmourType");
    return IsOneOf(type, {TypeARM, TypeAT, TypeHAA, TypeGM});
}

bool UnitItem::IsBridgeVehicle() const {
    TRACE_OP(4, "UnitItem::IsBridgeVehicle");
    return type == TypeENG && mobility == MobilityTRK && (flags & UnitBridgeEngineer);
}

bool UnitItem::IsFootMobile() const {
    TRACE_OP(4, "UnitItem::IsFootMobile");
    if (mobility == MobilityFT)
        return true;
    // The class test keeps guns and vehicles out: TypeMOR with MobilityMNT counts guns and fails,
    // while with MobilityFT it has already passed above.
    return IsOneOf(mobility, {MobilitySKI, MobilityBI, MobilityMNT}) && StrengthClass() == ClassMen;
}

bool UnitItem::IsHard(bool leaveOutHalftracks) const {
    TRACE_OP(4, "UnitItem::IsHard");
    if (IsOneOf(mobility, {MobilityPM, MobilityTRK, MobilityNAV}))
        return true;
    if (mobility == MobilityHT)
        return !leaveOutHalftracks;
    // MobilityRL is hard for TypeARM alone, so TypeART with it still counts as a towed gun in
    // IsTowedGun.
    return mobility == MobilityRL && type == TypeARM;
}

bool UnitItem::IsHeavyAir() const {
    TRACE_OP(4, "UnitItem::IsHeavyAir");
    return type == TypeHBO || (type == TypeRA && !IsWWI());
}

bool UnitItem::IsHeavyArtillery() const {
    TRACE_OP(4, "UnitItem::IsHeavyArtillery");
    // In WWI titles this is true whatever the type, so it says something only about a unit already
    // known to be artillery.
    return IsWWI() || IsOneOf(type, {TypeHART, TypeHAA, TypeSG});
}

bool UnitItem::IsHQ() const {
    return type == TypeHQ;
}

bool UnitItem::IsInfantryLike() const {
    TRACE_OP(4, "UnitItem::IsInfantryLike");
    if (IsOneOf(type, {TypeINF, TypePAR, TypeCOM}))
        return true;
    // The class test drops bridge vehicles and hard reconnaissance units, which count vehicles
    // instead of men.
    return IsOneOf(type, {TypeENG, TypeREC}) && StrengthClass() == ClassMen;
}

bool UnitItem::IsLightFoot() const {
    TRACE_OP(4, "UnitItem::IsLightFoot");
    return IsOneOf(mobility, {MobilityFT, MobilitySKI, MobilityBI});
}

bool UnitItem::IsLowMoraleNation() const {
    TRACE_OP(4, "UnitItem::IsLowMoraleNation");
    return InNationListB(nation) && morale < 5;
}

bool UnitItem::IsMobileInfantry() const {
    TRACE_OP(4, "UnitItem::IsMobileInfantry");
    return StrengthClass() == ClassMen && mobility != MobilityFT && !IsHQ() && !IsWWI();
}

bool UnitItem::IsMortar() const {
    return type == TypeMOR;
}

bool UnitItem::IsMotorised() const {
    TRACE_OP(4, "UnitItem::IsMotorised");
    return IsOneOf(mobility, {MobilityMOT, MobilityAC, MobilityPM, MobilityHT, MobilityTRK, MobilityHEL});
}

bool UnitItem::IsMountedInfantry() const {
    TRACE_OP(4, "UnitItem::IsMountedInfantry");
    return IsInfantryLike() && mobility == MobilityMNT;
}

bool UnitItem::IsSoftSkinned() const {
    TRACE_OP(4, "UnitItem::IsSoftSkinned");
    // This is not the opposite of IsHard: MobilityNAV is hard there and soft here, and so is
    // TypeARM with MobilityRL.
    return !IsOneOf(mobility, {MobilityPM, MobilityHT, MobilityTRK});
}

bool UnitItem::IsTowedAT() const {
    TRACE_OP(4, "UnitItem::IsTowedAT");
    return type == TypeAT && IsTowedGun();
}

bool UnitItem::IsTowedGun() const {
    TRACE_OP(4, "UnitItem::IsTowedGun");
    // Any mobility that is not hard counts as towed for these types, even MobilityFT.
    if (IsOneOf(type, {TypeART, TypeHART, TypeAT, TypeHAA}))
        return !IsHard(false);
    if (type == TypeMG)
        return IsWWI() && mobility != MobilityNAV;
    return type == TypeSG;
}

bool UnitItem::IsTowedHAA() const {
    TRACE_OP(4, "UnitItem::IsTowedHAA");
    return type == TypeHAA && IsTowedGun();
}

bool UnitItem::IsUnit() const {
    return true;
}

bool UnitItem::IsVehicleMobile() const {
    TRACE_OP(4, "UnitItem::IsVehicleMobile");
    // The mobilities are listed by exclusion, so one added later counts as a vehicle until it is
    // named here, whereas IsMotorised names those it accepts.
    return !IsHQ() && type != TypeSUP &&
           !IsOneOf(mobility, {MobilityFT, MobilitySKI, MobilityBI, MobilityMNT, MobilityRL, MobilityNAV});
}

int UnitItem::MaxRange() const {
    TRACE_OP(4, "UnitItem::MaxRange");
    return std::max(hardRange, softRange);
}

// Computed wide so that absurd values from a file cannot overflow. Factors below 0 in the file may bring
// the sum below 1: a strength point still counts 1, so that a loss always counts against the side that
// took it.
int UnitItem::PointValue() const {
    TRACE_OP(4, "UnitItem::PointValue");
    // The leftmost cast makes the whole chain of additions 64 bits wide. Each quotient is cut on
    // its own: speed 12, soft range 3 and hard range 1 add 2 + 1 + 0.
    const long long sum = static_cast<long long>(speed) / 5 + softRange / 2 + hardRange / 2 +
                          static_cast<long long>(assault) + defence + aaRange + aaAttack + softAttack +
                          hardAttack;
    long long value = morale + sum / 6;
    for (const uint32_t bit : {UnitIndirectFire, UnitMineClear, UnitAmphibious}) {
        if (flags & bit)
            value += 2;
    }
    if (flags & 0x8)
        value += 4;
    if (flags & UnitBridgeEngineer)
        value += 6;
    if (mobility == MobilityHEL)
        value += 10;
    if (flags & UnitThermalSights)
        value += 10;
    if (IsHQ())
        value += 10;
    // The division follows the bonuses, so a value below 10 becomes 0 here and is raised to 1 only
    // at the end.
    if (mobility == MobilityNAV && (flags & UnitSingleUse))
        value /= 10;
    if (IsWWI() && IsMountedInfantry())
        value *= 2;
    // Each factor cuts its fraction, so the order counts: for TypeCOM with this flag, 5 becomes 6
    // and then 9, while the other order would give 7 and then 8.
    if (flags & 0x10000)
        value = value * 5 / 4;
    if (type == TypeCOM)
        value = value * 3 / 2;
    return ClampedToInt(std::max(value, 1LL));
}

// The unit line after its token: id, type, mobility, the 14 values, the flag word and the name. Every
// value must be there: a truncated line fails.
bool UnitItem::Read(std::istream& in) {
    TRACE_OP(4, "UnitItem::Read");
    CharString word;
    if (!(in >> id) || !OB::ClaimId(id))
        return RejectData();
    // An unknown keyword comes back as a negative code, which is stored in the member before it is
    // tested.
    if (!(in >> word) || (type = UnitTypeFromKeyword(word)) < 0)
        return RejectData();
    if (!(in >> word) || (mobility = MobilityFromKeyword(word)) < 0)
        return RejectData();
    // Values fixes one order for reading, summing and writing, so moving an entry there changes
    // the file format.
    for (int* value : Values(*this)) {
        if (!(in >> *value))
            return RejectData();
    }
    if (!(in >> flags) || !ReadLineText(in, name))
        return RejectData();
    SplitName();
    // The placeholder is written out like any other second text, so a line without a comma gains
    // one when saved.
    if (second.Length() == 0)
        second = "<Blank>";
    // The id, the values and the flags enter the sum but the keywords and names do not, so
    // renaming a unit does not change what it adds.
    OB::AddToSum(id);
    for (const int* value : Values(*this))
        OB::AddToSum(*value);
    OB::AddToSum(static_cast<int32_t>(flags));
    return true;
}

void UnitItem::SetMorale(int newMorale) {
    morale = newMorale;
}

// The white space before the comma, or at the end of a name without one, is cut either way, so that
// the name written back reads as the same name.
void UnitItem::SplitName() {
    TRACE_OP(4, "UnitItem::SplitName");
    const char* const blanks = " \t\r\n\f\v";
    // The text is copied first because name is overwritten below while the second part is still to
    // be cut from it. "Alpha , Beta" gives "Alpha" and "Beta".
    const std::string line(name.c_str());
    const std::size_t comma = line.find(',');
    // Without a comma the position is npos, and substr then takes the whole line.
    const std::string head = line.substr(0, comma);
    const std::size_t nameEnd = head.find_last_not_of(blanks);
    name = nameEnd == std::string::npos ? "" : head.substr(0, nameEnd + 1).c_str();
    if (comma == std::string::npos) {
        second = "";
        return;
    }
    // Only leading white space is cut here; later commas and trailing white space stay in the
    // second text.
    const std::size_t secondStart = line.find_first_not_of(blanks, comma + 1);
    second = secondStart == std::string::npos ? "" : line.substr(secondStart).c_str();
}

int UnitItem::StrengthClass() const {
    TRACE_OP(4, "UnitItem::StrengthClass");
    // Naval mobility overrides the type, except for TypeDES and TypeBAT, which reach the switch
    // and count as turrets in every title.
    if (mobility == MobilityNAV && type != TypeDES && type != TypeBAT)
        return IsWWI() ? ClassTurrets : ClassShips;
    // MobilityHEL counts as a vehicle here although IsHard calls it soft.
    const bool hard = IsHard(false) || mobility == MobilityHEL;
    const int guns = hard ? ClassVehicles : ClassGuns;
    const int crews = hard ? ClassVehicles : ClassMen;
    switch (type) {
    case TypeHQ:
    case TypeINF:
    case TypeMG:
    case TypePAR:
    case TypeCOM:
    case TypePRT:
        return ClassMen;
    case TypeARM:
    case TypeSUP:
        return ClassVehicles;
    case TypeART:
    case TypeHART:
    case TypeROC:
    case TypeAT:
    case TypeHAA:
    case TypeMOR:
    case TypeGM:
        return guns;
    case TypeENG:
        return IsBridgeVehicle() ? ClassVehicles : ClassMen;
    case TypeREC:
    case TypeHVY:
        return crews;
    case TypeAA:
        // The test is wider than hardness: with MobilityMOT, TypeAA counts vehicles while TypeAT
        // counts guns.
        return IsMotorised() ? ClassVehicles : ClassGuns;
    case TypeFI:
    case TypeBO:
    case TypeHBO:
    case TypeRA:
        return ClassPlanes;
    case TypeDES:
    case TypeBAT:
        return ClassTurrets;
    case TypeSG:
        return ClassGuns;
    default:
        return -1;
    }
}

bool UnitItem::Write(std::ostream& out, int depth) const {
    TRACE_OP(4, "UnitItem::Write");
    Indent(out, depth);
    // Nation and echelon go out first but are not taken by Read, as they are already known to the
    // constructor.
    WriteNation(out);
    out << EchelonCode(echelon) << ' ' << id << ' ' << UnitTypeKeyword(type) << ' '
        << MobilityKeyword(mobility);
    for (const int* value : Values(*this))
        out << ' ' << *value;
    out << ' ' << flags;
    if (!out)
        return false;
    out << ' ' << name << ", " << second << '\n';
    return out.good();
}
