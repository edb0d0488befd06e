// The air side of the air and mine layer: air missions, reconnaissance, interdiction, interception and
// anti-aircraft fire. Only InterdictionRoll runs per hex of a move; it traces at tier 4.
#include "AirMine.h"
#include "Logging.h"
#include "Random.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <string>

namespace {

constexpr uint32_t UnitNightCapable = 0x100;
// Any one of these flags is enough to keep an air unit from being ready, because AirUnitReady
// requires the whole mask to come out as zero.
constexpr uint32_t AirNotAvailable = CounterFixed | CounterLowAmmo | CounterNotReady;

// Guards the per-side arrays: callers run this before using a side as an index, so a side other
// than 0 or 1 leaves early instead of reading outside them.
bool IsSideValue(int value) {
    return value == 0 || value == 1;
}

// The result is a percentage that callers add to 100, so -40 scales a chance by 0.6. Terrain
// outside the table gives 0, which leaves the chance as it was.
int TerrainCover(const Units& engine, int x, int y) {
    const int terrain = engine.HexTerrain(x, y);
    return terrain >= 0 && terrain < Pdata::Terrains ? engine.pdata.terrainCombatModifiers[terrain] : 0;
}

// Morale 4 and values outside 1 to 6 share the default, which neither helps nor hurts the
// reconnaissance chance.
double ReconMoraleFactor(int morale) {
    switch (morale) {
    case 1:
        return 0.4;
    case 2:
        return 0.6;
    case 3:
        return 0.8;
    case 5:
        return 1.25;
    case 6:
        return 1.5;
    default:
        return 1.0;
    }
}

} // namespace

// Resolves one shot from the stack position at (ax, ay) against a helicopter at (x, y). A single
// draw feeds loss, fatigue and morale, so a heavy hit is heavy in all three. An empty position
// returns no text and leaves the tally alone.
CharString AirMine::AAFire(int ax, int ay, int aaPosition, int x, int y, Counter& helicopter) {
    TRACE_OP(1, "AirMine::AAFire");
    Counter* aa = CounterAt(ax, ay, aaPosition);
    if (!aa)
        return "";
    tally.Clear();
    const int value = AAFireValue(*aa, ax, ay, helicopter, x, y);
    const int draw = FireLossDraw(value, FireModifier(*aa), helicopter.Side());
    int loss = RandomRound(draw, 10);
    const int fatigueGain = ClampedToInt(10LL * FatigueLoss(helicopter, draw));
    if (qx::_loglevel > 0)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "AirMine::AAFire",
               "AAFire: Calling FatigueLoss & MoraleCheck for Unit [%s]", helicopter.unit->name.c_str());
    // The second check runs only when the first, made with the draw, returns true; morale fails
    // only if that second check then returns false.
    const bool moraleFailed = MoraleCheck(helicopter, draw) && !MoraleCheck(helicopter, x, y);
    aa->workFlags |= WorkAAFired;
    // The tally is filled before FireResult applies the outcome, so it is worked out from the
    // helicopter as it was when hit.
    ClassifyFireResult(helicopter, loss, moraleFailed, fatigueGain, tally);
    const CharString text = FireResult(helicopter, x, y, loss, moraleFailed, fatigueGain, false);
    return testMode ? ResultText(tally) : text;
}

// Returns a pointer into the list node itself, so it holds only while that node stays in airUnits.
// An index below 1 gives null, and callers test for it.
Counter* AirMine::AirCounter(int airIndex) const {
    TRACE_OP(1, "AirMine::AirCounter");
    if (airIndex < 1)
        return nullptr;
    ListNode<Counter>* node = ListNodeAt(airUnits, airIndex);
    return node ? &node->value : nullptr;
}

CharString AirMine::AirMissionCmd() {
    TRACE_OP(1, "AirMine::AirMissionCmd");
    refusalText = "";
    return CanCallAir(false) ? "" : Verdict();
}

// Rolls for each enemy-occupied hex in the window around (x, y) and records the result for the air
// unit's own side. Hexes already in the caller's list are not added twice.
void AirMine::AirRecon(int airIndex, int x, int y, HexPositions& seen) {
    TRACE_OP(1, "AirMine::AirRecon");
    const Counter* air = AirCounter(airIndex);
    if (!air || !IsSideValue(air->Side()))
        return;
    const int own = air->Side();
    HexList unique(seen);
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    ClampWindow(x, y, MaxVisibility(), xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            if (OccupyingSide(hx, hy) != OtherSide(own))
                continue;
            const int roll = ReconRoll(*air, x, y, hx, hy);
            // A full spotting overwrites whatever was recorded, but a mere detection is stored
            // only where nothing was known, so a roll of 2 cannot downgrade a hex already at 1.
            if (roll != 1 && !(roll == 2 && spotted[own](hx, hy) == 0))
                continue;
            spotted[own](hx, hy) = roll;
            if (!(optionFlags & OptionLimitedAirRecon))
                SetHexFlag(hx, hy, HexSpotted);
            unique.AddUnique(hx, hy);
        }
    }
}

CharString AirMine::AirStrike(int airIndex, int x, int y, int targetPosition) {
    TRACE_OP(1, "AirMine::AirStrike");
    const Counter* air = AirCounter(airIndex);
    if (!air)
        return "";
    tally.Clear();
    // The chosen position must exist even when the whole stack is to be struck; otherwise the
    // strike ends here and no strength is charged to the hex.
    Counter* chosen = CounterAt(x, y, targetPosition);
    if (!chosen)
        return "Air strike target hex is empty or unknown";
    const bool heavy = air->unit->type == TypeHBO;
    std::string text;
    if ((optionFlags & OptionAltAirStrike) || heavy) {
        std::vector<Counter*> targets;
        for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
            targets.push_back(&node->value);
        // Each target can leave the stack only by itself, so the snapshot stays valid.
        for (Counter* target : targets)
            text += StrikeUnit(airIndex, x, y, target, tally);
    } else {
        // StrikeUnit adds to the shared tally without clearing it, so in the branch above the
        // results of several targets accumulate in one report.
        text = StrikeUnit(airIndex, x, y, chosen, tally);
    }
    // Strength, not the number of missions, counts towards the hex limit that CanStrikeHex reads.
    // Heavy bombers are left out here just as they are exempt from that limit there.
    if (!heavy)
        airStrikes(x, y) = ClampedToInt(1LL * airStrikes(x, y) + air->strength);
    return testMode ? ResultText(tally) : CharString(text.c_str());
}

bool AirMine::AirUnitReady(const Counter& air) const {
    TRACE_OP(1, "AirMine::AirUnitReady");
    return (air.flags & AirNotAvailable) == 0 && air.strength > 0 && CanFlyNow(*air.unit);
}

// Computes the effect of one air attack and writes it to the out parameters; applying loss, morale
// and fatigue is left to the caller through FireResult. With an unknown air unit the outputs are
// zero and the text is empty.
CharString AirMine::CalcBomb(int x, int y, int airIndex, Counter& target, bool interdiction, int& loss,
                             bool& moraleFailed, int& fatigueGain) {
    TRACE_OP(1, "AirMine::CalcBomb");
    loss = 0;
    moraleFailed = false;
    fatigueGain = 0;
    const Counter* air = AirCounter(airIndex);
    if (!air)
        return "";
    const int hexModifier = TargetHexModifier(target, x, y);
    std::string text = "      Modifier = " + std::to_string(hexModifier) + "%\n!      Fire = ";
    FireNotes notes;
    int value = FireValue(*air, x, y, target, x, y, 0, true, &notes);
    const int modifier = FireModifier(*air);
    // Interdiction scales the fire value by a percentage, so a value of 50 with an effect of 40
    // becomes 20; the product is formed in 64 bits before clamping. An ordinary strike goes
    // through the rubble step instead.
    if (interdiction)
        value = ClampedToInt(1LL * value * pdata.interdictionEffect / 100);
    else
        RubbleEffects(x, y, value, modifier);
    text += FireLine(*air, value, modifier, target, x, y, true, notes) + "\n";
    const int draw = FireLossDraw(value, ClampedToInt(1LL * modifier + hexModifier), target.Side());
    loss =
        ClampedToInt(1LL * loss + (target.unit->StrengthClass() != ClassMen ? RandomRound(draw, 10) : draw));
    // Heavy bombers and interdiction double the draw for fatigue and morale only: a draw of 7
    // shocks as 14, while the loss above still comes from 7.
    const int shock = (air->unit->type == TypeHBO || interdiction) ? ClampedToInt(2LL * draw) : draw;
    if (qx::_loglevel > 0)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "AirMine::CalcBomb",
               "CalcBomb: Calling FatigueLoss & MoraleCheck for Unit [%s]", target.unit->name.c_str());
    fatigueGain = ClampedToInt(1LL * fatigueGain + FatigueLoss(target, shock));
    // Morale fails when the shock check returns true and the check for the hex returns false. A
    // target that escapes this under interdiction faces the shock check again and may lose a
    // random part of half its movement allowance: with an allowance of 20 and a random number of
    // 0.6 it loses 6.
    if (MoraleCheck(target, shock) && !MoraleCheck(target, x, y))
        moraleFailed = true;
    else if (interdiction && MoraleCheck(target, shock))
        target.AddMoveUsed(ClampedToInt(RandomNumber() * MovementAllowance(target) * 0.5));
    return text.c_str();
}

// One ready unit of the moving side is enough. Weather and phase come first, so their refusal text
// wins over the one for having no aircraft.
bool AirMine::CanCallAir(bool singleUseOnly) {
    TRACE_OP(4, "AirMine::CanCallAir");
    if ((visibility == 1 && !IsModern()) || StormInForce())
        return Refuse("Weather prevents air support");
    if (Phased() && phase != OffensiveFirePhase)
        return Refuse("Can only call air strike in Offensive Fire Phase");
    for (const ListNode<Counter>* node = airUnits.head; node; node = node->next) {
        const Counter& air = node->value;
        if (air.Side() == side && AirUnitReady(air) && (!singleUseOnly || (air.unit->flags & UnitSingleUse)))
            return true;
    }
    return Refuse("No air units are currently available");
}

// By night only night-capable units fly. By day those same units stay down unless the scenario is
// modern, so outside modern scenarios a unit flies either by day or by night, not both.
bool AirMine::CanFlyNow(const UnitItem& unit) const {
    TRACE_OP(1, "AirMine::CanFlyNow");
    if (StormInForce())
        return false;
    const bool nightCapable = (unit.flags & UnitNightCapable) != 0;
    if (!IsDayTurn())
        return nightCapable;
    return !nightCapable || IsModern();
}

bool AirMine::CanStrike(int airIndex, int& x, int& y) {
    TRACE_OP(1, "AirMine::CanStrike");
    const Counter* air = AirCounter(airIndex);
    if (!air)
        return true;
    if (!CanStrikeHex(*air, x, y))
        return false;
    // The checks above apply to the hex aimed at; the drift comes after them and is written back
    // to x and y, so the caller must strike the returned hex.
    if (air->unit->type == TypeHBO || IsWWI())
        ScatterTarget(x, y, ScatterRange());
    return true;
}

bool AirMine::CanStrikeHex(const Counter& air, int x, int y) {
    TRACE_OP(1, "AirMine::CanStrikeHex");
    const bool heavy = air.unit->type == TypeHBO;
    if (!CanFlyNow(*air.unit))
        return Refuse("Air unit cannot fly under given day/night conditions");
    if (!heavy && !(optionFlags & OptionIndirectFireByMap) && !HasObserverAny(air, x, y))
        return Refuse("Cannot call air strike on unspotted unit");
    if (OccupyingSide(x, y) == side)
        return Refuse("Cannot call air strike on own units");
    if (heavy || !IsSideValue(air.Side()))
        return true;
    // A limit of 0 means no limit. The test looks at strength already spent, not at the coming
    // strike: with a limit of 10 and 8 recorded, a strike of strength 6 still goes in and raises
    // the total to 14, and the next is refused.
    const int limit = pdata.airStrikeLimit[air.Side()];
    if (limit != 0 && airStrikes(x, y) >= limit)
        return Refuse("Air strike limit has been exceeded in given hex");
    return true;
}

// A site held by the enemy of its side covers nothing; a side without sites on the map is covered
// everywhere, as the intercept percentage then stands for sites off the map.
bool AirMine::HexInSAMCover(int x, int y, int samSide) const {
    TRACE_OP(1, "AirMine::HexInSAMCover");
    bool anySite = false;
    for (int sx = 0; sx < width; ++sx) {
        for (int sy = 0; sy < height; ++sy) {
            const SAMSite& site = samSites(sx, sy);
            if (site.side != samSide)
                continue;
            anySite = true;
            // The site's value is its reach in hexes, the end included: a value of 5 covers a hex
            // at distance 5 but not at 6.
            if (OccupyingSide(sx, sy) != OtherSide(samSide) && site.value >= HexDistance(sx, sy, x, y))
                return true;
        }
    }
    return !anySite;
}

// Aircraft are tried first and surface-to-air missiles only if they miss, each with its own draw.
// With 30 and 20 percent inside missile cover, the combined chance is 0.3 + 0.7 * 0.2 = 0.44. A
// true result with byAircraft false means the missiles did it.
bool AirMine::Intercepted(bool& byAircraft, int x, int y, bool halvedOutsideModern) {
    TRACE_OP(1, "AirMine::Intercepted");
    byAircraft = false;
    const int enemy = OtherSide(side);
    if (!IsSideValue(enemy))
        return false;
    double chance = pdata.airInterception[enemy] / 100.0;
    if (!IsModern() && halvedOutsideModern)
        chance /= 2;
    // Outside modern scenarios aircraft intercept only by day; the missile test below has no such
    // condition.
    if ((IsDayTurn() || IsModern()) && chance > RandomNumber()) {
        byAircraft = true;
        return true;
    }
    return HexInSAMCover(x, y, enemy) && pdata.samIntercept[enemy] / 100.0 > RandomNumber();
}

CharString AirMine::Interdiction(int x, int y) {
    TRACE_OP(1, "AirMine::Interdiction");
    interdictionMark = false;
    Counter* target = nullptr;
    RandomHolder chooser(&GlobalRandom());
    for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        Counter& counter = node->value;
        // Choose comes last in the condition, so only counters in travel or rail mode that are not
        // flying take part in the draw.
        if ((counter.flags & (CounterTravel | CounterRail)) && !IsFlyingHelicopter(counter) &&
            chooser.Choose())
            target = &counter;
    }
    if (!target)
        return "";
    const int airIndex = PickInterdictionAir();
    if (airIndex == 0)
        return "";
    tally.Clear();
    // The target is described before FireResult, because afterwards its strength may have changed
    // or it may have left the stack.
    const CharString header = "Target unit: " + ReportUnitText(*target, x, y) + "\n";
    int loss = 0;
    bool moraleFailed = false;
    int fatigueGain = 0;
    const CharString calculation = CalcBomb(x, y, airIndex, *target, true, loss, moraleFailed, fatigueGain);
    ClassifyFireResult(*target, loss, moraleFailed, fatigueGain, tally);
    const CharString result = FireResult(*target, x, y, loss, moraleFailed, fatigueGain);
    return header + result + calculation;
}

// "Max Stacking" 0 would divide by zero: then nothing is interdicted, with one warning per value.
bool AirMine::InterdictionRoll(int x, int y) {
    TRACE_OP(4, "AirMine::InterdictionRoll");
    const int enemy = OtherSide(side);
    // PickInterdictionAir serves here only to test that the enemy has a usable unit; its choice is
    // dropped and Interdiction picks again.
    if (!IsSideValue(enemy) || !IsDayTurn() || visibility == 1 || StormInForce() ||
        pdata.airInterdiction[enemy] == 0 || PickInterdictionAir() == 0)
        return false;
    if (pdata.maxStacking == 0) {
        WarnZeroDivisor("AirMine::InterdictionRoll", "Max Stacking", 0, warnedInterdictionStacking_);
        return false;
    }
    // Grows with the hex's travel points relative to the stacking limit: with no cover, an
    // interdiction value of 20, 50 travel points and a limit of 100, the chance is 20 * 50 / 10000
    // = 0.1, and 0.05 at dawn or dusk.
    double chance = (TerrainCover(*this, x, y) + 100) / 100.0 *
                    (static_cast<double>(pdata.airInterdiction[enemy]) * HexTravelPoints(x, y) /
                     (static_cast<double>(pdata.maxStacking) * 100.0));
    if (IsDawnTurn() || IsDuskTurn())
        chance /= 2;
    if (optionFlags & OptionLowVisibilityAir)
        chance = chance * pdata.AirVisibilityLimit(visibility) / 100.0;
    if (chance > RandomNumber())
        interdictionMark = true;
    // A mark left from an earlier hex also returns true, even if this draw failed, until
    // Interdiction clears it.
    return interdictionMark;
}

int AirMine::PickInterdictionAir() const {
    TRACE_OP(1, "AirMine::PickInterdictionAir");
    const int enemy = OtherSide(side);
    RandomHolder chooser(&GlobalRandom());
    int chosen = 0;
    int index = 1;
    // The index advances in the loop header, so skipped units are counted too and the result fits
    // AirCounter. 0 is left for no unit found.
    for (const ListNode<Counter>* node = airUnits.head; node; node = node->next, ++index) {
        const Counter& air = node->value;
        const UnitItem& unit = *air.unit;
        if (air.Side() != enemy || unit.type == TypeRA || unit.type == TypeHBO ||
            (unit.flags & UnitSingleUse) || (air.flags & CounterFixed))
            continue;
        if (chooser.Choose())
            chosen = index;
    }
    return chosen;
}

int AirMine::ReconRoll(const Counter& air, int cx, int cy, int x, int y) const {
    TRACE_OP(1, "AirMine::ReconRoll");
    const int distance = HexDistance(cx, cy, x, y);
    if (distance > MaxVisibility())
        return 0;
    const double strength = air.strength;
    // With strength 6 the base is 6 / 9 = 0.67; at distance 2 it is halved to 0.33. With no cover
    // and morale 4, a draw below 0.17 spots the hex and one from there up to 0.33 only detects it.
    double chance = strength / (strength + 3.0);
    if (air.flags & CounterBroken)
        chance = 0.0;
    if (air.flags & CounterDisrupted)
        chance /= 2;
    chance /= 0.5 * distance + 1.0;
    chance *= (TerrainCover(*this, x, y) + 100) / 100.0;
    chance *= ReconMoraleFactor(air.unit->morale);
    const double draw = RandomNumber();
    if (chance * 0.5 > draw)
        return 1;
    return chance > draw ? 2 : 0;
}

int AirMine::ScatterRange() {
    TRACE_OP(1, "AirMine::ScatterRange");
    return IsModern() ? 1 : 2;
}

// Each step needs its own draw, and the first failure stops the drift. With a probability of 50
// and range 2, half the strikes stay put, a quarter move one step and a quarter two, which can
// lead back to the start.
void AirMine::ScatterTarget(int& x, int& y, int range) const {
    TRACE_OP(1, "AirMine::ScatterTarget");
    for (; range > 0; --range) {
        if (!(pdata.bombingScatterProb / 100.0 > RandomNumber()))
            return;
        RandomHolder chooser(&GlobalRandom());
        // The new position is kept apart until all directions are tried, since Adjacent must keep
        // working from the old hex.
        int nx = x;
        int ny = y;
        for (DirectionSet direction = DirectionSet::Up; direction.More(); direction.Next()) {
            int cx = 0;
            int cy = 0;
            if (Adjacent(direction, x, y, cx, cy) && chooser.Choose()) {
                nx = cx;
                ny = cy;
            }
        }
        x = nx;
        y = ny;
    }
}

CharString AirMine::StrikeCmd(int airIndex, int& x, int& y) {
    TRACE_OP(1, "AirMine::StrikeCmd");
    // Cleared first so that the verdict can only come from this check and not from an earlier
    // refusal.
    refusalText = "";
    return CanStrike(airIndex, x, y) ? "" : Verdict();
}

CharString AirMine::StrikeUnit(int airIndex, int x, int y, Counter* target, FireTally& into) {
    TRACE_OP(1, "AirMine::StrikeUnit");
    if (!target)
        return "Air strike target hex is empty or unknown";
    const CharString header = "Target unit: " + ReportUnitText(*target, x, y) + "\n";
    int loss = 0;
    bool moraleFailed = false;
    int fatigueGain = 0;
    const CharString calculation = CalcBomb(x, y, airIndex, *target, false, loss, moraleFailed, fatigueGain);
    ClassifyFireResult(*target, loss, moraleFailed, fatigueGain, into);
    const CharString result = FireResult(*target, x, y, loss, moraleFailed, fatigueGain);
    return header + result + calculation;
}
