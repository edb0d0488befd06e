// The fire checks run for every unit against every hex the A/I weighs and for every trip-fire
// candidate, so the per-unit checks trace at tier 4.
#include "CheckFire.h"

#include "Logging.h"
#include "UnitItem.h"

#include <string>

namespace {

// Tested with a nonzero mask, so a unit holding either flag counts.
constexpr uint32_t UnitWeapons = UnitIndirectFire | UnitWMD;

// True when at least one of the given bits is set, so a combined mask such as CounterPlotted |
// CounterHasBridge means either state.
bool Flagged(const Counter& counter, uint32_t bits) {
    return (counter.flags & bits) != 0;
}

bool Indirect(const Counter& counter) {
    return (counter.unit->flags & UnitIndirectFire) != 0;
}

} // namespace

CheckFire::CheckFire() {
    TRACE_OP(1, "CheckFire::CheckFire");
}

CheckFire::~CheckFire() {
    TRACE_OP(1, "CheckFire::~CheckFire");
}

// Looks for a counterexample: one listed unit that is not TypeART, or that has the indirect flag,
// makes it false. Positions without a counter are skipped, so an empty list gives true.
bool CheckFire::AllDirectArtillery(int x, int y, const int* positions, int count) const {
    TRACE_OP(4, "CheckFire::AllDirectArtillery");
    if (!IsWWI())
        return true;
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (counter && (counter->unit->type != TypeART || Indirect(*counter)))
            return false;
    }
    return true;
}

// UnitWMD counts here as well as UnitIndirectFire, so a true result does not prove that a listed
// unit can fire indirectly.
bool CheckFire::AnyIndirect(int x, int y, const int* positions, int count) const {
    TRACE_OP(1, "CheckFire::AnyIndirect");
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (counter && (counter->unit->flags & UnitWeapons))
            return true;
    }
    return false;
}

// The target's state selects one attack value with its own pair of ranges. A zero attack value
// refuses before the distance is looked at.
bool CheckFire::CanAttackUnit(const Counter& firer, int x1, int y1, const Counter& target, int x2, int y2,
                              bool report) {
    TRACE_OP(4, "CheckFire::CanAttackUnit");
    const UnitItem& unit = *firer.unit;
    // In the First World War a unit with indirect fire or WMD may target its own side; other units
    // are refused.
    if (firer.Side() == target.Side() && !(IsWWI() && (unit.flags & UnitWeapons)))
        return Deny(report, "Cannot fire on units from same side");
    int maximum = 0;
    int minimum = 0;
    // Flight is tested before hardness, so a flying helicopter is judged by the AA values alone,
    // even if it would also count as a hard target.
    if (IsFlyingHelicopter(target)) {
        if (unit.aaAttack == 0)
            return Deny(report, "Firing unit has no AA value");
        maximum = unit.aaRange;
        minimum = unit.aaMinRange;
    } else if (IsHardTargetIn(target, x2, y2)) {
        if (unit.hardAttack == 0)
            return Deny(report, "Firing unit has no Hard attack value");
        maximum = unit.hardRange;
        minimum = unit.hardMinRange;
    } else {
        if (unit.softAttack == 0)
            return Deny(report, "Firing unit has no Soft attack value");
        maximum = unit.softRange;
        minimum = unit.softMinRange;
    }
    const int range = HexDistance(x1, y1, x2, y2);
    // Both limits are inclusive: with a minimum of 2 and a maximum of 5, ranges 2 to 5 pass. The
    // limit that was crossed goes to RangeText, which works out from it which wording applies.
    if (range > maximum || range < minimum) {
        if (report)
            refusalText = RangeText(range, range > maximum ? maximum : minimum);
        return false;
    }
    if ((unit.flags & UnitNavalOnly) && target.unit->mobility != MobilityNAV)
        return Deny(report, "Unit can only fire at naval targets");
    return true;
}

bool CheckFire::CanChooseTarget(int x1, int y1, const int* positions, int count, int x2, int y2,
                                int kind) const {
    TRACE_OP(1, "CheckFire::CanChooseTarget");
    // A choice needs normal fire, a list that passes AllDirectArtillery and at least two units in
    // the target hex.
    if (kind != FireNormal || !AllDirectArtillery(x1, y1, positions, count) || StackCount(x2, y2) < 2)
        return false;
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x1, y1, positions[i]);
        // One listed unit that is neither HQ nor artillery settles it; otherwise the choice
        // depends on OptionAltIndirectFire being off.
        if (counter && !counter->unit->IsHQ() && !IsArtillery(*counter))
            return true;
    }
    return (optionFlags & OptionAltIndirectFire) == 0;
}

// Looks only at the firing unit, not at target, sight or range. The first failing test returns, so
// the order of the tests decides which message the player sees.
bool CheckFire::CanFire(const Counter& counter, bool report) {
    TRACE_OP(4, "CheckFire::CanFire");
    const UnitItem& unit = *counter.unit;
    // Ownership, the fire phases and the already-fired flag bind only while this is true; the
    // other tests apply regardless.
    const bool phased = Phased();
    if (unit.IsHQ())
        return Deny(report, "HQ units are not capable of firing");
    // A unit of helicopter mobility gets past this if it is flagged CounterTravel, dismounted or a
    // towed gun. A towed gun in travel mode is then stopped by its own test further down.
    if (unit.mobility == MobilityHEL && !Flagged(counter, CounterTravel) && !IsDismounted(counter) &&
        !unit.IsTowedGun())
        return Deny(report, "Helicopters cannot fire while on ground");
    if (phased && counter.Side() != side)
        return Deny(report, "Cannot fire using units from other side");
    if (Flagged(counter, CounterRail))
        return Deny(report, "Units in Rail Mode cannot fire");
    if (!unit.HasAttack())
        return Deny(report, "Unit has no attack factors");
    if (phased && phase != DefensiveFirePhase && phase != OffensiveFirePhase)
        return Deny(report, "Can only fire during fire phases");
    if (unit.mobility == MobilityNAV && phase == DefensiveFirePhase)
        return Deny(report, "Naval units cannot fire during Defensive Fire Phase");
    if (unit.type == TypeSG && phase == DefensiveFirePhase)
        return Deny(report, "Siege Guns cannot fire during Defensive Fire Phase");
    if (phased && Flagged(counter, CounterFired))
        return Deny(report, "Unit has already fired this phase");
    if (!CanStillFire(counter))
        return Deny(report, "Unit does not have enough Movement Points to fire");
    if (unit.IsTowedGun() && Flagged(counter, CounterTravel))
        return Deny(report, "Unit cannot fire while in Travel Mode");
    if (unit.type == TypeENG && Flagged(counter, CounterPlotted | CounterHasBridge))
        return Deny(report, "Units building or maintaining bridge cannot fire");
    if (Flagged(counter, CounterDeploying))
        return Deny(report, "Units deploying from Travel Mode cannot fire");
    // Low ammunition always silences artillery, but other units only under
    // OptionLowAmmoPreventsFiring.
    if (Flagged(counter, CounterLowAmmo) &&
        ((optionFlags & OptionLowAmmoPreventsFiring) || IsArtillery(counter)))
        return Deny(report, "Unit with insufficient ammunition cannot fire");
    if (Flagged(counter, CounterBroken))
        return Deny(report, "Broken units cannot fire");
    if (Flagged(counter, CounterLayingMines | CounterClearing))
        return Deny(report, "Units clearing or laying minefields cannot fire");
    return true;
}

bool CheckFire::CanFireAt(const Counter& counter, int x1, int y1, const Counter& target, int x2, int y2,
                          bool report) {
    TRACE_OP(4, "CheckFire::CanFireAt");
    if (!CanFire(counter, report))
        return false;
    // Only this counter's points are added to what the hex has already fired; CanGroupFire tests
    // the sum of a selection instead.
    if (ExceedsHexFireLimit(StackingPoints(counter), x1, y1))
        return Deny(report, "Fire from current hex exceeds Hex Fire Limitation");
    // A blocked line of sight does not refuse here, because indirect fire may still be possible;
    // CanTargetHex decides that.
    const bool sight = CanSee(x1, y1, x2, y2, report);
    return CanFireAtUnit(counter, x1, y1, target, x2, y2, sight, report);
}

bool CheckFire::CanFireAtUnit(const Counter& counter, int x1, int y1, const Counter& target, int x2, int y2,
                              bool sight, bool report) {
    TRACE_OP(4, "CheckFire::CanFireAtUnit");
    // The hex test comes first and stops the chain, so a reported refusal about facing, sight or
    // spotting is not overwritten by one about the unit.
    return CanTargetHex(counter, x1, y1, x2, y2, sight, FireNormal, report) &&
           CanAttackUnit(counter, x1, y1, target, x2, y2, report);
}

bool CheckFire::CanFireHex(const Counter& counter, int x1, int y1, int x2, int y2, int kind, bool report) {
    TRACE_OP(4, "CheckFire::CanFireHex");
    if (!CanFire(counter, report))
        return false;
    if (ExceedsHexFireLimit(StackingPoints(counter), x1, y1))
        return Deny(report, "Fire from current hex exceeds Hex Fire Limitation");
    const bool sight = CanSee(x1, y1, x2, y2, report);
    return CanFireIntoHex(counter, x1, y1, x2, y2, sight, kind, report);
}

bool CheckFire::CanFireIntoHex(const Counter& counter, int x1, int y1, int x2, int y2, bool sight, int kind,
                               bool report) {
    TRACE_OP(4, "CheckFire::CanFireIntoHex");
    if (!CanTargetHex(counter, x1, y1, x2, y2, sight, kind, report))
        return false;
    if (kind == FireArtilleryMines && HexFlag(x2, y2, HexAnyFortification) && SpottedState(x2, y2) == 1)
        return Deny(report, "Artillery Mines have no effect against Fortifications");
    if (kind == FireNormal) {
        // One attackable unit in the stack is enough. With report set, each unit that fails
        // overwrites refusalText, so a refusal shows the last one tried, and a success can leave
        // text from an earlier unit. Go by the result, not the text.
        for (const ListNode<Counter>* node = stacks(x2, y2).head; node; node = node->next) {
            if (CanAttackUnit(counter, x1, y1, node->value, x2, y2, report))
                return true;
        }
        // Without forces in the hex the fire is still allowed. Only indirect units get this far in
        // that case, since CanTargetHex turns direct fire away from such a hex.
        return !ForcesInHex(x2, y2);
    }
    if (IsWater(x2, y2))
        return Deny(report, "Cannot use alternate fire at Water hexes");
    return true;
}

bool CheckFire::CanGroupFire(int x1, int y1, const int* positions, int count, int x2, int y2, int kind,
                             bool report) {
    TRACE_OP(1, "CheckFire::CanGroupFire");
    // The limit is tested on the group's total, as units that each fit alone can exceed it
    // together.
    if (ExceedsHexFireLimit(SelectedPointsAll(x1, y1, positions, count), x1, y1))
        return Deny(report, "Fire from current hex exceeds Hex Fire Limitation");
    // Traced once, because the listed units share the firing hex.
    const bool sight = CanSee(x1, y1, x2, y2, report);
    int counted = 0;
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x1, y1, positions[i]);
        // HQ units are skipped rather than refused, so selecting a whole stack does not fail
        // because of its HQ.
        if (!counter || counter->unit->IsHQ())
            continue;
        // All or nothing: the first unit that cannot fire refuses the whole group, and its message
        // stands.
        if (!CanFire(*counter, report) || !CanFireIntoHex(*counter, x1, y1, x2, y2, sight, kind, report))
            return false;
        ++counted;
    }
    // Reached with zero when the list held only HQ units or positions without a counter.
    if (counted == 0)
        return Deny(report, "No valid units have been selected to fire");
    return true;
}

bool CheckFire::CanTargetHex(const Counter& counter, int x1, int y1, int x2, int y2, bool sight, int kind,
                             bool report) {
    TRACE_OP(4, "CheckFire::CanTargetHex");
    const UnitItem& unit = *counter.unit;
    const bool indirect = Indirect(counter);
    // Only counters flagged CounterFacing are held to their arc. FaceTarget and TurnToward leave
    // those counters unturned, so the others can be turned when they fire.
    if (Flagged(counter, CounterFacing) && !InDirectionArc(x1, y1, counter.facing, x2, y2))
        return Deny(report, "Unit must be facing target to fire");
    if (!sight && !indirect) {
        // The text is fetched before ResetBlockingHex; swapped, LOSText would run after the
        // blocking hex had been reset.
        if (report)
            refusalText = LOSText();
        ResetBlockingHex();
        return false;
    }
    const bool settingUp = unit.type != TypeENG && Flagged(counter, CounterSetUp);
    if (IsWWI() && settingUp)
        return Deny(report, "Unit Setting Up cannot fire");
    // Without sight only indirect units get this far, so a unit setting up may still fire at what
    // it sees outside the First World War.
    if (!sight && settingUp)
        return Deny(report, "Artillery unit Setting Up cannot fire indirect");
    // An observer is required even when the firing hex itself has sight. Firing by map replaces
    // the observer only for the side to move.
    if (indirect && kind == FireNormal && !HasObserverAny(counter, x2, y2)) {
        const bool byMap = (optionFlags & OptionIndirectFireByMap) || IsWWI();
        if (!byMap || counter.Side() != side)
            return Deny(report, "Target cannot be spotted by subordinate unit");
    }
    // Range is left to CanAttackUnit here, since the limits depend on which unit is hit.
    if (kind == FireNormal && ForcesInHex(x2, y2))
        return true;
    if (indirect) {
        const int range = HexDistance(x1, y1, x2, y2);
        // No single target is known, so the larger maximum and the smaller minimum apply: hard 1
        // to 4 and soft 2 to 6 together admit 1 to 6.
        const bool inReach = range <= unit.hardRange || range <= unit.softRange;
        const bool farEnough = range >= unit.hardMinRange || range >= unit.softMinRange;
        if (inReach && farEnough)
            return true;
        return Deny(report, "Target hex is out of range");
    }
    // Direct-fire units end here for alternate fire as well as for a hex without forces.
    return Deny(report, "Unit has no valid targets in hex");
}

bool CheckFire::CanUseWeapon(int x, int y, const int* positions, int count, int kind) const {
    TRACE_OP(1, "CheckFire::CanUseWeapon");
    // Normal fire is not a special weapon and gives false, as does an unknown kind.
    if (kind < FirePersistentChemical || kind > FireArtilleryMines)
        return false;
    const int* limit = KindLimit(*this, kind);
    for (int i = 0; i < count; ++i) {
        const Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        const int own = counter->Side();
        // The side indexes the limit array below, so a value other than 0 or 1 must not reach it.
        if (own != 0 && own != 1)
            continue;
        const uint32_t needed = kind == FireArtilleryMines ? UnitIndirectFire : UnitWMD;
        if ((counter->unit->flags & needed) && limit[own] > 0)
            return true;
    }
    return false;
}

// Returns false so that a check can refuse and record its reason in one statement.
bool CheckFire::Deny(bool report, const char* text) {
    if (report)
        refusalText = text;
    return false;
}

bool CheckFire::ExceedsHexFireLimit(int points, int x, int y) const {
    TRACE_OP(4, "CheckFire::ExceedsHexFireLimit");
    // The limit is three times the stacking maximum and may be met exactly: with a maximum of 8
    // and 20 points already fired, 4 more pass (24) and 5 do not (25). The 64-bit product keeps a
    // large maximum from overflowing int.
    return 3LL * pdata.maxStacking < static_cast<long long>(points) + fireLoads(x, y);
}

void CheckFire::FaceTarget(int x1, int y1, const int* positions, int count, int x2, int y2) {
    TRACE_OP(2, "CheckFire::FaceTarget");
    // A hex has no direction toward itself, so the counters keep their facing.
    if (x1 == x2 && y1 == y2)
        return;
    int first = 0;
    int second = 0;
    DirectionsTo(x1, y1, x2, y2, first, second);
    // The two directions are shared by the group, but each counter picks between them by its own
    // current facing.
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x1, y1, positions[i]);
        if (counter && !Flagged(*counter, CounterFacing))
            counter->facing = NearerDirection(first, second, counter->facing);
    }
}

CharString CheckFire::FireCmd(int x1, int y1, const int* positions, int count, int x2, int y2, int kind) {
    TRACE_OP(1, "CheckFire::FireCmd");
    // Cleared first so that a message from an earlier check cannot pass for this verdict.
    refusalText = "";
    if (count <= 0)
        return "No units have been selected to fire";
    if (OccupyingSide(x1, y1) != side)
        return "Cannot fire using units from other side";
    // Success does not go through Verdict, because refusalText may hold the message of a stacked
    // target that was passed over.
    if (CanGroupFire(x1, y1, positions, count, x2, y2, kind, true))
        return "";
    return Verdict();
}

// With fewer than two units in the hex there is nothing to choose between.
bool CheckFire::NeedsTargetChoice(const Counter& firer, int x2, int y2) const {
    TRACE_OP(1, "CheckFire::NeedsTargetChoice");
    return StackCount(x2, y2) >= 2 && !(optionFlags & OptionAltAirStrike) && firer.unit->type != TypeHBO;
}

CharString CheckFire::RangeText(int range, int limit) {
    TRACE_OP(1, "CheckFire::RangeText");
    // Range 7 against limit 5 reads as 2 hexes above the maximum; range 1 against limit 2 as 1 hex
    // below the minimum. CanAttackUnit passes only a limit that was crossed, so the two are not
    // equal there.
    const bool above = range > limit;
    const int by = above ? range - limit : limit - range;
    const std::string text =
        std::string(above ? "Maximum range exceed by" : "Range exceeds minimum range by") + " " +
        std::to_string(by) + " " + (by == 1 ? "hex" : "hexes");
    return text.c_str();
}

// Does for one counter what FaceTarget does for a list. It can be const because it changes only
// the counter passed in.
void CheckFire::TurnToward(Counter& counter, int x1, int y1, int x2, int y2) const {
    TRACE_OP(3, "CheckFire::TurnToward");
    if ((x1 == x2 && y1 == y2) || Flagged(counter, CounterFacing))
        return;
    int first = 0;
    int second = 0;
    DirectionsTo(x1, y1, x2, y2, first, second);
    counter.facing = NearerDirection(first, second, counter.facing);
}
