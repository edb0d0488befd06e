// Fire resolution. The A/I weighs fire values for every pair of hexes it considers, so the value and
// its modifiers trace at tier 4; the resolution itself at tier 1.
#include "Target.h"

#include "ItemTables.h"
#include "Logging.h"
#include "Random.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* EmptyHexText = "      Fire on empty or unspotted hex";
constexpr const char* NoEffectText = "      Fire had no effect\n";
// Such a unit draws its losses from its strength in CountFireLossDraw, so FireValue neither
// multiplies by strength nor divides by defence for it.
constexpr uint32_t UnitDrawsHits = 0x4000;
// Doubles direct fire at or beyond the visibility against a target without this bit.
constexpr uint32_t UnitGuided = 0x400;
constexpr uint32_t UnitHalvesInterception = 0x40;

bool Flagged(const Counter& counter, uint32_t bits) {
    return (counter.flags & bits) != 0;
}

bool Indirect(const Counter& counter) {
    return (counter.unit->flags & UnitIndirectFire) != 0;
}

bool IsSideValue(int value) {
    return value == 0 || value == 1;
}

char YesNo(bool value) {
    return value ? 'Y' : 'N';
}

// The carried weapon bit of an alternate fire kind.
uint32_t CarriedWeapon(int kind) {
    switch (kind) {
    case FirePersistentChemical:
        return CounterChemical;
    case FireNonPersistentChemical:
        return CounterNPChemical;
    case FireNuclear:
        return CounterNuclear;
    default:
        // No bit at all, so a test against it fails for any counter.
        return 0;
    }
}

bool CanFireKind(const Counter& counter, int kind) {
    if (kind == FireArtilleryMines)
        return Indirect(counter);
    // Either the unit type has the ability or this counter carries the weapon itself; UseWeapon
    // then decides which of the two supplies is charged.
    return (counter.unit->flags & UnitWMD) || (counter.flags2 & CarriedWeapon(kind));
}

int Morale3Factor(int morale) {
    // Morale 1 and 2 give 3, morale 3 and 4 give 2, and any other value gives 1; ChemicalI
    // multiplies the losses by it.
    if (morale == 1 || morale == 2)
        return 3;
    return morale == 3 || morale == 4 ? 2 : 1;
}

std::vector<Counter*> StackSnapshot(List<Counter>& stack) {
    // The pointers lead to the counters in the live stack, not to copies. Walking them lets a
    // target leave the stack during fire without breaking the loop, as long as it removes no other
    // counter.
    std::vector<Counter*> counters;
    for (ListNode<Counter>* node = stack.head; node; node = node->next)
        counters.push_back(&node->value);
    return counters;
}

// The 1-based position of the counter in its stack; 0 when it is not there.
int PositionOf(const List<Counter>& stack, const Counter& counter) {
    int position = 1;
    for (const ListNode<Counter>* node = stack.head; node; node = node->next, ++position) {
        // Compares addresses, so two counters with equal contents are still told apart.
        if (&node->value == &counter)
            return position;
    }
    return 0;
}

} // namespace

Target::Target() {
    TRACE_OP(1, "Target::Target");
}

Target::~Target() {
    TRACE_OP(1, "Target::~Target");
}

int Target::AAFireValue(const Counter& aa, int ax, int ay, const Counter& helicopter, int x, int y) const {
    TRACE_OP(2, "Target::AAFireValue");
    const UnitItem& unit = *aa.unit;
    int value = ClampedToInt(1LL * unit.aaAttack * CombatStrength(aa));
    if (Flagged(aa, CounterDisrupted))
        value /= 2;
    if (Flagged(aa, CounterLowAmmo))
        value /= 2;
    if (Flagged(aa, CounterTravel) && !(unit.mobility == MobilityHEL && unit.StrengthClass() != ClassMen))
        value /= 2;
    // With an attack of 8, strength 6 and distance 2, 48 / 5 gives 9, and a defence of 3 then
    // leaves 3. Each step truncates, so changing their order can change the result.
    value /= 2 * HexDistance(ax, ay, x, y) + 1;
    if (helicopter.unit->flags & UnitHalvesInterception)
        value /= 2;
    value /= std::max(1, helicopter.unit->defence);
    // Fire that has been divided away still counts as 1.
    return std::max(1, value);
}

void Target::AfterFire(int x1, int y1, const int* positions, int count) {
    TRACE_OP(2, "Target::AfterFire");
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x1, y1, positions[i]);
        if (!counter || counter->unit->IsHQ())
            continue;
        // Movement is charged for firing only when the game is not phased.
        if (!Phased())
            counter->AddMoveUsed(FireCost(*counter));
        counter->workFlags &= ~WorkAssaultCommitted;
        counter->flags |= CounterFired | CounterMoveMark | CounterFiredSinceCheck;
        if ((optionFlags & OptionCounterbattery) && IsArtillery(*counter))
            counter->flags |= CounterCounterbattery;
        // Evaluated after the cost above has been added, so the mark falls when what remains no
        // longer pays for another shot.
        if (Flagged(*counter, CounterSaveCosts) &&
            1LL * MovementAllowance(*counter) - counter->moved < FireCost(*counter))
            counter->flags &= ~CounterSaveCosts;
    }
    // Only the side to move builds up a load; the points of repeated fire from the same hex add
    // up.
    if (OccupyingSide(x1, y1) == side)
        fireLoads(x1, y1) =
            ClampedToInt(1LL * fireLoads(x1, y1) + SelectedPointsAll(x1, y1, positions, count));
}

CharString Target::AltFire(int x1, int y1, int x2, int y2, const int* positions, int count, int kind) {
    TRACE_OP(2, "Target::AltFire");
    Counter* firer = nullptr;
    // The first selected counter able to deliver this kind fires alone; the other selected ones
    // add nothing to the effect.
    for (int i = 0; i < count && !firer; ++i) {
        Counter* counter = ListedCounter(x1, y1, positions[i]);
        if (counter && CanFireKind(*counter, kind))
            firer = counter;
    }
    if (!firer)
        return NoEffectText;
    std::string text;
    if (kind == FireArtilleryMines) {
        // A fortified hex keeps its mines, obstacles and breach as they are.
        if (!HexFlag(x2, y2, HexAnyFortification)) {
            if (!HexFlag(x2, y2, HexMines2 | HexMines3))
                SetHexFlag(x2, y2, HexMines1);
            // The breach goes with the obstacles and is set again unless all units in the hex are
            // flying.
            ClearHexFlag(x2, y2, HexObstacles | HexBreach);
            if (!AllFlyingInHex(x2, y2))
                SetHexFlag(x2, y2, HexBreach);
        }
        const int own = firer->Side();
        if (IsSideValue(own))
            --artilleryMineLimit[own];
        return "*** Mines fired into target hex ***\n";
    }
    double factor = 0.0;
    if (kind == FireNuclear) {
        text = "*** Nuclear weapons fired into target hex ***\n";
        SetHexFlag(x2, y2, HexRadiation);
        if (IsBuiltUp(x2, y2))
            SetHexFlag(x2, y2, HexRubble);
        // The works and both chemical states go; the radiation set above also keeps later
        // chemicals from settling.
        ClearHexFlag(x2, y2,
                     HexImproved | HexTrench | HexBunker | HexPersistentChemical | HexNonPersistentChemical);
        // A nonzero factor makes ChemicalI use the nuclear parameter instead of its fixed multiple
        // of 4.
        factor = 1.0;
    } else {
        text = "*** Chemicals fired into target hex ***\n";
        if (kind == FirePersistentChemical) {
            // Radiation keeps both chemicals out. Persistent replaces non-persistent, while
            // non-persistent leaves a hex with persistent as it is.
            if (!HexFlag(x2, y2, HexRadiation))
                SetHexFlag(x2, y2, HexPersistentChemical);
            ClearHexFlag(x2, y2, HexNonPersistentChemical);
        } else if (!HexFlag(x2, y2, HexRadiation | HexPersistentChemical)) {
            SetHexFlag(x2, y2, HexNonPersistentChemical);
        }
    }
    // One weapon is spent for the whole hex, however many units the loop below hits.
    UseWeapon(*firer, kind, x2, y2);
    for (Counter* target : StackSnapshot(stacks(x2, y2)))
        text += ChemicalI(*target, x2, y2, tally, kind, factor);
    return text.c_str();
}

bool Target::BridgeDamageFoiled(int x, int y, int engineerSide) {
    TRACE_OP(2, "Target::BridgeDamageFoiled");
    const int enemy = OtherSide(engineerSide);
    if (!IsSideValue(enemy))
        return false;
    const double chance = pdata.deceptionDamage[enemy] / 100.0;
    // The two unit kinds get separate draws: with 30 percent and both in reach, the damage fails
    // in 1 - 0.7 x 0.7 = 51 percent of cases. A kind that is not near uses no random number.
    if (DeceptionWithin(x, y, enemy) && chance > RandomNumber()) {
        damageText = "*** Bridge damage fails because of Deception Unit ***";
        return true;
    }
    if (PartisanWithin(x, y, enemy) && chance > RandomNumber()) {
        damageText = "*** Bridge damage fails because of Partisan Unit ***";
        return true;
    }
    return false;
}

// A strength of 0 set in the parameter editor would divide by zero: the weakest bridge is 1.
int Target::BridgeStrength(int x, int y, int direction) const {
    TRACE_OP(2, "Target::BridgeStrength");
    int nx = 0;
    int ny = 0;
    // Without a neighbour in this direction the weakest strength stands.
    if (!Adjacent(direction, x, y, nx, ny))
        return 1;
    int strength = 1;
    // A road bridge in the neighbouring hex counts as heavy whatever the hexside holds; after that
    // the heaviest bridge on the side decides.
    if (IsRoadBridge(nx, ny))
        strength = pdata.heavyBridgeStrength;
    else if (Feature(x, y, FeatureHvyBridge).Contains(direction))
        strength = pdata.heavyBridgeStrength;
    else if (Feature(x, y, FeatureMedBridge).Contains(direction))
        strength = pdata.mediumBridgeStrength;
    else if (Feature(x, y, FeatureLtBridge).Contains(direction))
        strength = pdata.lightBridgeStrength;
    return std::max(1, strength);
}

CharString Target::CalcFire(int x1, int y1, int x2, int y2, const int* positions, int count,
                            const Counter& target, bool fullEffect, int& loss, bool& moraleFailed,
                            int& fatigueGain) {
    TRACE_OP(2, "Target::CalcFire");
    // The results go out through the references and the target itself is not changed here;
    // ClassifyFireResult and FireResult act on them later. Rubble in the target hex and spent
    // missile experience do take effect at once.
    loss = 0;
    fatigueGain = 0;
    moraleFailed = false;
    // Taken once before the loop, so a work degraded by one firer still shelters the target
    // against the other firers of this call.
    const int hexModifier = TargetHexModifier(target, x2, y2);
    const int range = HexDistance(x1, y1, x2, y2);
    const int targetSide = target.Side();
    auto rangeFor = [&](int viewer) {
        // A side under fog of war that has not spotted the firing hex reads "?" instead of the
        // distance.
        const bool hidden = IsSideValue(viewer) && IsAIFogOfWar(viewer) && SpottedState(x1, y1) != 1;
        return hidden ? std::string("?") : std::to_string(range);
    };
    std::string text = "!      Range = <" + rangeFor(OtherSide(targetSide)) + "|" + rangeFor(targetSide) +
                       "> Modifier = " + std::to_string(hexModifier) + "%\n!      Fire = ";
    const bool equipment = target.unit->StrengthClass() != ClassMen;
    const bool hardHere = IsHardTargetIn(target, x2, y2);
    for (int i = 0; i < count; ++i) {
        const Counter* firer = ListedCounter(x1, y1, positions[i]);
        // A position that names no counter, or a counter that may not join this fire, is passed
        // over without a line in the report.
        if (!firer || !TakesPart(*firer, fullEffect))
            continue;
        const UnitItem& unit = *firer->unit;
        FireNotes notes;
        const int value = FireValue(*firer, x1, y1, target, x2, y2, range, fullEffect, &notes);
        const int modifier = FirerModifier(*firer, x1, y1, target, x2, y2);
        if (Indirect(*firer))
            RubbleEffects(x2, y2, value, modifier);
        text += FireLine(*firer, value, modifier, target, x2, y2, !Indirect(*firer) && hardHere, notes);
        const int fireModifier = ClampedToInt(1LL * modifier + hexModifier);
        const int draw = (unit.flags & UnitDrawsHits) ? CountFireLossDraw(*firer, value, fireModifier)
                                                      : FireLossDraw(value, fireModifier, targetSide);
        // Draws are in men. A target of equipment loses a tenth of the draw, rounded by chance, so
        // a draw of 23 costs about two items.
        loss = ClampedToInt(1LL * loss + (equipment ? RandomRound(draw, 10) : draw));
        fatigueGain = ClampedToInt(1LL * fatigueGain + FatigueLoss(target, draw));
        // Shock starts from the draw and weighs only on the morale check; the factors below change
        // neither the loss nor the fatigue.
        long long shock = draw;
        if (Indirect(*firer) && (hardHere || target.unit->IsHQ()))
            shock *= 2;
        if ((unit.IsTowedAT() || unit.IsTowedHAA()) && target.unit->IsHard(false))
            shock *= 2;
        if (IsWWI() && target.unit->type == TypeART && !Indirect(target) &&
            !HexFlag(x2, y2, HexPillbox | HexBunker | HexFort))
            shock *= 15;
        // Two steps: the first asks whether the shock was enough to test the unit, the second is
        // the unit's own morale test, made only if it was. Every firer brings its own test, and
        // one failure is enough.
        if (MoraleCheck(target, ClampedToInt(shock)) && !MoraleCheck(target, x2, y2))
            moraleFailed = true;
        // Used up after FireValue has tripled this shot, so the last point still counts for the
        // shot that spends it.
        if (unit.type == TypeGM && target.unit->IsHard(false) && IsSideValue(targetSide) &&
            missileExperience[targetSide] > 0)
            --missileExperience[targetSide];
    }
    return (text + "\n").c_str();
}

CharString Target::ChemicalI(Counter& target, int x, int y, FireTally& into, int kind, double factor) {
    TRACE_OP(2, "Target::ChemicalI");
    std::string text = std::string(ReportUnitText(target, x, y)) + "\n";
    const int g = Morale3Factor(target.unit->morale);
    // With morale 3 the base is 2: persistent chemicals keep 2, while non-persistent ones use 8.
    double level = g;
    if (kind == FireNonPersistentChemical)
        level = 4.0 * g;
    else if (kind == FireNuclear)
        level = factor != 0.0 ? g * pdata.nukeFactor[side == 1 ? 1 : 0] : 4.0 * g;
    const bool men = target.unit->StrengthClass() == ClassMen;
    // For 20 men at level 8 this is 20 x 2 x 8 = 320, cut to 32 below. Equipment keeps the 320 for
    // the draw, and its loss is divided by 10 afterwards.
    int amount = ClampedToInt(target.strength * 2.0 * level + 0.5);
    if (men)
        amount /= 10;
    // The modifier is 0, so neither terrain nor works reduce the loss, and at least 1 point goes
    // into the draw.
    const int draw = FireLossDraw(std::max(amount, 1), 0, target.Side());
    int loss = men ? draw : RandomRound(draw, 10);
    const int gain = FatigueLoss(target, draw);
    if (qx::_loglevel > 0)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Target::ChemicalI",
               "ChemicalI: MoraleCheck for Unit [%s] is redundant. Chemical weapons always disrupt ",
               target.unit->name.c_str());
    // Must run before FireResult: it can raise or cap the loss through the reference, and
    // FireResult may remove the target.
    ClassifyFireResult(target, loss, true, gain, into);
    text += FireResult(target, x, y, loss, true, gain);
    return text.c_str();
}

void Target::ClassifyFireResult(const Counter& target, int& loss, bool moraleFailed, int fatigueGain,
                                FireTally& into) const {
    TRACE_OP(2, "Target::ClassifyFireResult");
    const int strengthClass = target.unit->StrengthClass();
    // A few men left over may be lost with the rest: with 4 remaining the chance is 60 percent,
    // and a remainder of 10 or more stands.
    if (loss > 0 && strengthClass == ClassMen &&
        10.0 * RandomNumber() >= static_cast<double>(target.strength) - loss)
        loss = target.strength;
    // Capped after the tail rule, so the tally does not count more than the unit had.
    loss = std::min(loss, target.strength);
    if (strengthClass >= 0 && strengthClass < StrengthClassCount)
        into.losses[strengthClass] = ClampedToInt(1LL * into.losses[strengthClass] + loss);
    int result = ResultNone;
    if (loss >= target.strength) {
        result = ResultEliminated;
    } else if (moraleFailed) {
        const bool disrupted = Flagged(target, CounterDisrupted);
        // A unit already disrupted breaks only when this fatigue brings it to the maximum; below
        // that, the failed check adds no new state. Fatigue is not yet applied here, so the gain
        // is added for the test.
        if (disrupted && ClampedToInt(1LL * target.fatigue + fatigueGain) >= Counter::MaxFatigue &&
            target.unit->mobility != MobilityNAV)
            result = ResultBroken;
        else if (!disrupted && !Flagged(target, CounterBroken) &&
                 !((optionFlags & OptionDelayedDisruption) && IsAIFogOfWar(target.Side())))
            result = ResultDisrupted;
    }
    // Fatigue counts only when nothing stronger happened and the unit still had room for more.
    if (fatigueGain > 0 && result == ResultNone && target.fatigue < Counter::MaxFatigue)
        result = ResultFatigue;
    // The tally keeps the worst result over several targets, so the result constants must stay
    // ordered by severity.
    into.result = std::max(into.result, result);
}

void Target::ClearBridgeHex(int x, int y, int direction) {
    TRACE_OP(2, "Target::ClearBridgeHex");
    std::vector<int> movers;
    int moverSide = -1;
    int points = 0;
    int position = 1;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next, ++position) {
        const Counter& counter = node->value;
        // Ships and flying helicopters do not depend on the bridge and are not moved.
        if (counter.unit->mobility == MobilityNAV || IsFlyingHelicopter(counter))
            continue;
        // Positions count every counter of the stack, including the ones skipped above, because
        // ListedCounter and MoveStack take places in the whole stack.
        movers.push_back(position);
        moverSide = counter.Side();
        points = ClampedToInt(1LL * points + StackingPoints(counter));
    }
    if (movers.empty())
        return;
    const DirectionSet straight(direction);
    // The group tries the hex straight ahead first, then one step clockwise, then one step
    // counterclockwise.
    for (DirectionSet way : {straight, straight.Clockwise(), straight.CounterClockwise()}) {
        int nx = 0;
        int ny = 0;
        if (!Adjacent(way, x, y, nx, ny))
            continue;
        const int holder = OccupyingSide(nx, ny);
        // The hex must be empty or held by their own side, passable, and have room for the whole
        // group.
        if ((holder != -1 && holder != moverSide) || HexFlag(nx, ny, HexImpassable) ||
            1LL * HexNonRailPoints(nx, ny) + points > pdata.maxStacking)
            continue;
        // A cost of 0 means that the counter cannot enter. One such counter rules the hex out,
        // because the group moves together.
        const bool enterable = std::all_of(movers.begin(), movers.end(), [&](int p) {
            return MoveCostX(*ListedCounter(x, y, p), nx, ny) != 0;
        });
        if (!enterable)
            continue;
        MoveStack(x, y, nx, ny, movers.data(), static_cast<int>(movers.size()));
        return;
    }
    // Reached only when there were units to move and none of the three hexes would take them.
    EliminateHex(x, y);
}

int Target::CountFireLossDraw(const Counter& firer, int value, int modifier) const {
    TRACE_OP(3, "Target::CountFireLossDraw");
    const int draw = Pdata::DrawHits(value, firer.strength, modifier, firer.Side(), advantage);
    if (!(optionFlags & OptionOptionalFireResults))
        return draw;
    // Averaging two draws narrows the spread: draws of 3 and 6 give 4, as the half is dropped.
    return (draw + Pdata::DrawHits(value, firer.strength, modifier, firer.Side(), advantage)) / 2;
}

Counter* Target::CounterAt(int x, int y, int position) const {
    TRACE_OP(4, "Target::CounterAt");
    return ListedCounter(x, y, position);
}

bool Target::DamageI(int x, int y, const int* positions, int count, int direction, bool& foiled) {
    TRACE_OP(2, "Target::DamageI");
    foiled = false;
    damageText = "";
    int nx = -1;
    int ny = -1;
    const bool neighbour = Adjacent(direction, x, y, nx, ny);
    bool sideBridge = false;
    for (int feature : {FeatureLtBridge, FeatureMedBridge, FeatureHvyBridge})
        sideBridge = sideBridge || Feature(x, y, feature).Contains(direction);
    const bool roadBridge = neighbour && IsRoadBridge(nx, ny);
    const int wired = pdata.wiredBridgeSide;
    // In the wired-bridge case the WWI rule refuses both sides; otherwise only the opponent of the
    // wired side is refused.
    if ((sideBridge || roadBridge) && IsSideValue(wired) && (IsWWI() || side == OtherSide(wired))) {
        damageText = "Bridge damage is controlled by Wired-Bridge feature";
        return false;
    }
    const bool ferry = ferries(x, y).Contains(direction);
    Counter* engineer = nullptr;
    for (int i = 0; i < count && !engineer; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (counter && CanDoEngineerWork(*counter, ferry))
            engineer = counter;
    }
    if (!engineer) {
        damageText =
            "No valid engineer units have been selected for damage, else insufficient Movement Points";
        return false;
    }
    // The whole allowance is spent before the outcome is known, so a foiled or fruitless attempt
    // costs as much as a successful one.
    engineer->SetMoved(MovementAllowance(*engineer));
    if (BridgeDamageFoiled(x, y, side)) {
        foiled = true;
        return false;
    }
    // An assault of 6 with strength 10 gives 60; disruption halves it to 30, and a bridge of
    // strength 4 leaves 7 for the loss draw.
    int power = ClampedToInt(1LL * engineer->unit->assault * engineer->strength);
    if (Flagged(*engineer, CounterDisrupted))
        power /= 2;
    power /= BridgeStrength(x, y, direction);
    const int damage = RandomRound(pdata.DefenderLoss(power, 0, OtherSide(side), advantage), 10);
    if (neighbour && (IsRoadBridge(nx, ny) || IsTrailBridge(nx, ny))) {
        // The wiring goes with any attempt that gets this far, even one that does no damage.
        ClearHexFlag(nx, ny, HexBridgeWired);
        if (damage > 0) {
            SetHexFlag(nx, ny, HexBridgeDamaged);
            // The ferry command may overwrite the refusal text, so the caller's text is kept and
            // put back.
            const CharString verdict = refusalText;
            DamageFerryCmd(x, y, positions, count);
            refusalText = verdict;
            for (ListNode<Counter>* node = stacks(nx, ny).head; node; node = node->next) {
                // Units on the bridge hex first feel the damage as shock, and those that then fail
                // their own morale test are disrupted.
                if (MoraleCheck(node->value, damage) && !MoraleCheck(node->value, nx, ny))
                    Disrupt(node->value, nx, ny);
            }
            // Comes after the walk over the stack, which it moves away or eliminates.
            ClearBridgeHex(nx, ny, direction);
        }
        // True means that the attempt was made, not that the bridge was damaged.
        return true;
    }
    if (damage > 0) {
        // A ferry is removed only when it is the sole way over this side; otherwise the damage
        // goes to the bridge.
        if (!ferry || (neighbour && HasCrossing(x, y, nx, ny)))
            SetBridgeDamage(x, y, bridgeDamage(x, y) | direction);
        else
            SetFerry(x, y, ferries(x, y) & ~direction);
    }
    return true;
}

CharString Target::DamageX(int x, int y, const int* positions, int count, int direction, bool& foiled) {
    TRACE_OP(2, "Target::DamageX");
    foiled = false;
    // The tests run from the selection to the side and the phase, so DamageI, which spends
    // movement, is reached only when all of them pass. An empty return means the attempt was
    // carried out; a foiled one returns the text that BridgeDamageFoiled set.
    if (count <= 0)
        damageText = "No engineers have been selected for damage";
    else if (OccupyingSide(x, y) != side)
        damageText = "Cannot attempt damage with units from other side";
    else if (Phased() && phase != MovementPhase)
        damageText = "Bridge damage only possible in Movement Phase";
    else if (DamageI(x, y, positions, count, direction, foiled))
        return "";
    return damageText;
}

int Target::DefenseValue(const Counter& target, int x, int y) const {
    TRACE_OP(4, "Target::DefenseValue");
    int defence = Defense(target, x, y, false);
    if (Flagged(target, CounterLowFuel) && !MovesOnFoot(target))
        defence /= 2;
    // Where the unit cannot fight, a defence of 10 falls to 2 for a towed gun and to 5 for any
    // other unit. Low fuel has already halved it for those that do not move on foot.
    if (!CanFightIn(target, x, y))
        defence = target.unit->IsTowedGun() ? std::max(1, defence / 4) : defence / 2;
    // FireValue divides by this, so it must not reach 0.
    return std::max(1, defence);
}

// The strongest work is first marked vacated; a hit on a vacated one lowers it a level.
void Target::DegradeFortification(int x, int y) {
    TRACE_OP(2, "Target::DegradeFortification");
    int work = 0;
    if (HexFlag(x, y, HexBunker))
        work = HexBunker;
    else if (HexFlag(x, y, HexTrench))
        work = HexTrench;
    else if (HexFlag(x, y, HexImproved))
        work = HexImproved;
    if (work == 0)
        return;
    // Each level takes two hits, so a bunker needs six to vanish: vacated, trench, vacated,
    // improved, vacated, gone.
    if (!HexFlag(x, y, HexVacated)) {
        SetHexFlag(x, y, HexVacated);
        return;
    }
    // The vacated mark goes with the old level, so the lower work starts with a fresh first hit.
    ClearHexFlag(x, y, work | HexVacated);
    if (work == HexBunker)
        SetHexFlag(x, y, HexTrench);
    else if (work == HexTrench)
        SetHexFlag(x, y, HexImproved);
}

int Target::ElevationModifier(int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Target::ElevationModifier");
    const int rise = ElevationLevel(x2, y2) - ElevationLevel(x1, y1);
    // Only a target above the firer counts, up to 5 levels: a rise of 7 at -10 per level gives
    // -50.
    return rise <= 0 ? 0 : ClampedToInt(1LL * std::min(rise, 5) * pdata.elevationModifier);
}

CharString Target::Fire(int x1, int y1, int x2, int y2, const int* positions, int count, int targetPosition,
                        int kind) {
    TRACE_OP(2, "Target::Fire");
    // The tally covers one call; without this, the results of the last fire would add to the new
    // ones.
    tally.Clear();
    FaceTarget(x1, y1, positions, count, x2, y2);
    std::string text;
    if (kind != FireNormal) {
        text = AltFire(x1, y1, x2, y2, positions, count, kind);
    } else {
        Counter* chosen = CounterAt(x2, y2, targetPosition);
        if (!chosen) {
            // Fire at an empty place still costs the firers their movement and marks them as
            // having fired.
            AfterFire(x1, y1, positions, count);
            return EmptyHexText;
        }
        // Against a whole hex, only the chosen target takes full effect; for the others, TakesPart
        // lets in just the firers whose alternate rule is on.
        if (FireAtWholeHex(x1, y1, positions, count, *chosen, x2, y2)) {
            // Each target can leave the stack only by itself, so the snapshot stays valid.
            for (Counter* target : StackSnapshot(stacks(x2, y2)))
                text += FireI(x1, y1, x2, y2, positions, count, target, target == chosen, tally);
        } else {
            text = FireI(x1, y1, x2, y2, positions, count, chosen, true, tally);
        }
    }
    AfterFire(x1, y1, positions, count);
    // In test mode the short tally stands in for the full report, but the fire has been applied
    // all the same.
    return testMode ? ResultText(tally) : CharString(text.c_str());
}

bool Target::FireAtWholeHex(int x1, int y1, const int* positions, int count, const Counter& target, int x2,
                            int y2) const {
    TRACE_OP(2, "Target::FireAtWholeHex");
    // Direct fire spreads only over a chosen target that is not hard here; a hard one is engaged
    // alone, unless artillery among the firers spreads the fire by the rule below.
    if ((optionFlags & OptionAltDirectFire) && AnyListedNotArtillery(x1, y1, positions, count) &&
        !IsHardTargetIn(target, x2, y2))
        return true;
    const bool artillery = AnyListedArtillery(x1, y1, positions, count);
    return artillery && ((optionFlags & OptionAltIndirectFire) || IsWWI());
}

int Target::FireGroup(int x1, int y1, int x2, int y2, int position, std::vector<int>& positions) {
    TRACE_OP(2, "Target::FireGroup");
    // The given position comes first and stays in the list, even when it names no counter or the
    // unit is of another echelon; then it fires alone.
    positions.assign(1, position);
    const Counter* given = ListedCounter(x1, y1, position);
    if (!given || (given->unit->echelon != EchelonC && given->unit->echelon != EchelonP))
        return 1;
    int at = 1;
    for (const ListNode<Counter>* node = stacks(x1, y1).head; node; node = node->next, ++at) {
        // Others join when they share the same second value and can fire at the hex themselves.
        if (at != position && node->value.unit->second == given->unit->second &&
            CanFireHex(node->value, x1, y1, x2, y2, FireNormal, false))
            positions.push_back(at);
    }
    return static_cast<int>(positions.size());
}

CharString Target::FireI(int x1, int y1, int x2, int y2, const int* positions, int count, Counter* target,
                         bool fullEffect, FireTally& into) {
    TRACE_OP(2, "Target::FireI");
    if (!target)
        return EmptyHexText;
    // Built before the fire is applied, since FireResult may remove the target and its text could
    // no longer be read.
    const CharString header = "Target unit: " + ReportUnitText(*target, x2, y2) + "\n";
    int loss = 0;
    bool moraleFailed = false;
    int fatigueGain = 0;
    const CharString calculation =
        CalcFire(x1, y1, x2, y2, positions, count, *target, fullEffect, loss, moraleFailed, fatigueGain);
    // Sits between calculation and application because it adjusts the loss that FireResult then
    // applies. The report shows the result before the calculation.
    ClassifyFireResult(*target, loss, moraleFailed, fatigueGain, into);
    const CharString result = FireResult(*target, x2, y2, loss, moraleFailed, fatigueGain);
    return header + result + calculation;
}

std::string Target::FireLine(const Counter& firer, int value, int modifier, const Counter& target, int x2,
                             int y2, bool direct, const FireNotes& notes) const {
    std::string line = " ";
    line += std::to_string(value);
    // A value of 0, such as fire out of range, is shown without its details.
    if (value == 0)
        return line;
    std::string parts;
    auto add = [&parts](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
    if (modifier != 0)
        add("mod " + std::to_string(modifier) + "%");
    const int total = firer.TotalStrength();
    if (firer.unit->IsInfantryLike() && total > 0)
        add("inf " + std::to_string(EffStrength(firer) * 100LL / total) + "%");
    // A hard attack of 12 against a defence of 8 shows as "arm 150%".
    if (direct && IsHardTargetIn(target, x2, y2))
        add("arm " + std::to_string(1LL * firer.unit->hardAttack * 100 / std::max(1, Defense(target))) + "%");
    if (notes.missileExperience)
        add("GM eff");
    if (notes.thermalSights)
        add("TIS");
    if (parts.empty())
        return line;
    const std::string token = " (" + parts + ")";
    const int targetSide = target.Side();
    auto view = [&](int viewer) {
        return IsSideValue(viewer) && IsAIFogOfWar(viewer) ? std::string() : token;
    };
    // Holds one view for each side, that of the target's opponent first, with a fogged one left
    // empty. A value of 40 with a modifier of 20 and no fog gives " 40< (mod 20%)| (mod 20%)>".
    return line + "<" + view(OtherSide(targetSide)) + "|" + view(targetSide) + ">";
}

int Target::FireLossDraw(int value, int modifier, int targetSide) const {
    TRACE_OP(3, "Target::FireLossDraw");
    // Takes the target's side, where CountFireLossDraw passes the firer's side.
    const int draw = pdata.FireLoss(value, modifier, targetSide, advantage);
    if (!(optionFlags & OptionOptionalFireResults))
        return draw;
    return ClampedToInt((1LL * draw + pdata.FireLoss(value, modifier, targetSide, advantage)) / 2);
}

CharString Target::FireResult(Counter& target, int x, int y, int loss, bool moraleFailed, int fatigueGain,
                              bool retreat) {
    TRACE_OP(2, "Target::FireResult");
    bool gone = false;
    std::string text(FireResultText(target, x, y, loss, moraleFailed, fatigueGain, gone));
    if (!gone) {
        if (retreat && target.strength > 0)
            text += Retreat(target, x, y);
        return text.c_str();
    }
    // The bridge mark and the facing are read now because the counter must not be touched after
    // EliminateCounter.
    const bool bridge = Flagged(target, CounterHasBridge);
    const DirectionSet faced = target.facing;
    EliminateCounter(x, y, target);
    int wx = 0;
    int wy = 0;
    // A bridge carried by the lost unit falls with it, so whatever stood on the water hex it faced
    // is eliminated too.
    if (bridge && Adjacent(faced, x, y, wx, wy) && IsWater(wx, wy))
        EliminateHex(wx, wy);
    // Marked only in the offensive fire phase and only when the last unit of the hex is gone.
    if (phase == OffensiveFirePhase && !stacks(x, y).head)
        SetHexFlag(x, y, HexEmptiedByFire);
    return text.c_str();
}

CharString Target::FireResultText(Counter& target, int x, int y, int loss, bool moraleFailed, int fatigueGain,
                                  bool& gone) {
    TRACE_OP(2, "Target::FireResultText");
    gone = false;
    auto disruption = [&]() -> std::string {
        // Disrupt runs only after a failed check. The broken flag is read after it, so the text
        // names the state the unit has just reached.
        if (!moraleFailed || !Disrupt(target, x, y))
            return "";
        return Flagged(target, CounterBroken) ? "      *** Target unit broken ***\n"
                                              : "      *** Target unit disrupted ***\n";
    };
    if (loss > 0) {
        std::string text = "      Loss of " + std::to_string(loss) + " " +
                           EquipmentNounLower(target.unit->StrengthClass(), loss) + " to target unit\n";
        FireFatigue(target, fatigueGain);
        // A true result means that the unit is gone, so neither disruption nor retreat follows.
        if (ApplyLoss(target, loss)) {
            gone = true;
            return (text + "      *** Target unit eliminated ***\n").c_str();
        }
        return (text + disruption()).c_str();
    }
    // Taken before the fatigue is added; otherwise a unit that this fire brings to the maximum
    // would be reported as unaffected.
    const bool exhausted = target.fatigue >= Counter::MaxFatigue;
    if (fatigueGain > 0)
        FireFatigue(target, fatigueGain);
    const std::string disrupted = disruption();
    if (!disrupted.empty())
        return disrupted.c_str();
    if (fatigueGain > 0 && !exhausted)
        return "      Fire increased fatigue of target unit\n";
    return NoEffectText;
}

// "Max Stacking" below 2 and "Range Effect Modifier" below 1 would divide by zero or flip the sign of
// a value: such a setting has no effect, with one warning per value.
int Target::FireValue(const Counter& firer, int x1, int y1, const Counter& target, int x2, int y2, int range,
                      bool fullEffect, FireNotes* notes) {
    TRACE_OP(4, "Target::FireValue");
    const UnitItem& unit = *firer.unit;
    const UnitItem& aimed = *target.unit;
    const bool logging = qx::_loglevel > 0;
    const bool hard = IsHardTargetIn(target, x2, y2);
    // Decides on the range loss, the observer test and the armour ratio further down. It is
    // switched off again below for guns firing at an adjacent hard target.
    bool indirect = Indirect(firer) && unit.mobility != MobilityAIR;
    const bool air = IsFlyingHelicopter(target);
    const bool flying = unit.mobility == MobilityAIR;
    // Used only to index the parameter tables, so a counter without a valid side reads the entry
    // of side 0.
    const int firerSide = IsSideValue(firer.Side()) ? firer.Side() : 0;
    const int targetSide = target.Side();
    double value = hard ? unit.hardAttack : unit.softAttack;
    // Against a flying helicopter the anti-air attack replaces the ground attacks, tripled if the
    // target has its move mark.
    if (air)
        value = flying ? 0.0 : unit.aaAttack * ((target.workFlags & WorkMoveMark) ? 3.0 : 1.0);
    if (logging)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Target::FireValue",
               "FireValue: Firing Unit [%s] At [%d,%d] Target Unit [%s] At [%d,%d] Range [%d] Fire Value "
               "[%.2lf] "
               "Hard Attack [%d] Soft Attack [%d] Hard Target? [%c]",
               unit.name.c_str(), x1, y1, aimed.name.c_str(), x2, y2, range, value, unit.hardAttack,
               unit.softAttack, YesNo(hard));
    if (!(unit.flags & UnitDrawsHits)) {
        const int strength = CombatStrength(firer);
        const double before = value;
        value *= strength;
        if (logging)
            LOG_AT(
                LOG_ENGINE, false, INFO, 1, "Target::FireValue",
                "FireValue: Modified For Combat Strength [%d] Fire Value [%.2lf] Modified Fire Value [%.2lf]",
                strength, before, value);
    }
    // These cases share one doubling: a ship that has not moved gets a factor of 2, not 4.
    if (flying || unit.mobility == MobilityNAV || (Phased() && firer.moved == 0) ||
        (IsArtillery(firer) && (optionFlags & OptionAltIndirectFire)))
        value *= 2;
    if (Flagged(firer, CounterStockpiled))
        value = value * pdata.stockpiledFire[firerSide] / 100.0;
    if (Flagged(firer, CounterDisrupted))
        value *= 0.5;
    if (Flagged(firer, CounterBroken))
        value = 0.0;
    if (Flagged(firer, CounterDiggingIn))
        value *= 0.5;
    if (Flagged(firer, CounterLowAmmo))
        value *= 0.5;
    bool halved = false;
    if (Flagged(firer, CounterTravel) &&
        !(unit.mobility == MobilityHEL && unit.StrengthClass() != ClassMen)) {
        value *= 0.5;
        // Travel mode takes the place of the terrain penalty below; without this mark both would
        // apply.
        halved = true;
    }
    // In a hex where it cannot fight, a unit keeps half its value if it could enter at all or is
    // of MobilityRL, and a quarter otherwise.
    if (!halved && !flying && !CanFightIn(firer, x1, y1))
        value *= (MoveCostX(firer, x1, y1) != 0 || unit.mobility == MobilityRL) ? 0.5 : 0.25;
    if (!indirect) {
        if (!flying && !air && (unit.flags & UnitGuided) && range >= MaxVisibility() &&
            !(aimed.flags & UnitGuided)) {
            value *= 2;
            if (notes)
                notes->thermalSights = true;
        }
        if (unit.type != TypeGM && range > 1) {
            const double effect = pdata.rangeEffectModifier;
            if (effect < 1.0) {
                // Remembered in thousandths, so this much-called method warns again only when the
                // setting has changed.
                const int warnAs = static_cast<int>(std::lround(effect * 1000.0));
                if (warnedRangeEffect_ != warnAs) {
                    warnedRangeEffect_ = warnAs;
                    LOG_AT(LOG_ENGINE, false, WARNING, ID_DATA, "Target::FireValue",
                           "in Target::FireValue(), \"Range Effect Modifier\" of %.2lf is below 1: ignored",
                           effect);
                }
            } else {
                // With a setting of 1.5 and range 5, the divisor is 0.5 x 4 + 1 = 3. A setting of
                // exactly 1 leaves the value unchanged at any range.
                value /= (effect - 1.0) * (range - 1) + 1.0;
            }
        }
    }
    // Only reads the experience, so that weighing a shot does not use it up; CalcFire lowers it
    // when the shot is really fired.
    if (unit.type == TypeGM && aimed.IsHard(false) && IsSideValue(targetSide) &&
        missileExperience[targetSide] > 0) {
        value *= 3;
        if (notes)
            notes->missileExperience = true;
    }
    if (unit.type == TypeSG) {
        if (HexFlag(x2, y2, HexPillbox | HexFort))
            value *= 50;
        else if (HexFlag(x2, y2, HexBunker))
            value *= 10;
    }
    const bool artilleryAtHard = (unit.type == TypeART || unit.type == TypeHART) && hard && range == 1;
    const bool rocketArmour = unit.type == TypeARM && unit.mobility == MobilityRL && range == 1;
    if (artilleryAtHard || rocketArmour) {
        const double before = value;
        value = std::trunc(value * pdata.artilleryHardTargetMod);
        // From here on this counts as direct fire: no observer is needed, and the armour ratio
        // below applies.
        indirect = false;
        if (logging)
            LOG_AT(LOG_ENGINE, false, INFO, 1, "Target::FireValue",
                   "FireValue: Hard Target Modifier Applied [%.2lf] Fire Value [%.2lf] Modified Fire Value "
                   "[%.2lf]",
                   pdata.artilleryHardTargetMod, before, value);
    }
    // Fire at flying helicopters needs an observer too. Without one a quarter of the value
    // remains, with only weaker spotters a half.
    if (indirect || air) {
        bool weak = true;
        const bool observed = HasObserver(firer, x2, y2, weak);
        const double before = value;
        if (!observed)
            value *= 0.25;
        else if (weak)
            value *= 0.5;
        if (logging)
            LOG_AT(LOG_ENGINE, false, INFO, 1, "Target::FireValue",
                   "FireValue: Firing Unit Has Indirect Fire Flag - Observer Check - Has Observer? [%c] Is "
                   "Detached? [%c] Fire Value [%.2lf] Modified Fire Value [%.2lf]",
                   YesNo(observed), YesNo(observed && weak), before, value);
    }
    if (Flagged(target, CounterBroken) && aimed.mobility != MobilityHEL)
        value *= 0.5;
    const int stacking = pdata.maxStacking;
    const bool stackRule = (IsArtillery(firer) && (optionFlags & OptionAltIndirectFire)) ||
                           (flying && (optionFlags & OptionAltAirStrike));
    if (stackRule) {
        // The divisor is half the limit in whole numbers, so a limit of 1 would already make it 0.
        // With a limit of 800, a value of 10 on a target of 100 points gives 10 x 3 x 100 / 400 =
        // 7.5.
        if (stacking / 2 == 0)
            WarnZeroDivisor("Target::FireValue", "Max Stacking", stacking, warnedMaxStacking_);
        else
            value = value * 3 * StackingPoints(target) / (stacking / 2);
    }
    if ((optionFlags & OptionAltDirectFire) && !IsArtillery(firer) && !flying &&
        unit.mobility != MobilityNAV) {
        // Under this rule a hard target that was not the chosen one takes nothing from direct
        // fire, while the others take it in proportion to their share of the stacking limit.
        if (hard && !fullEffect) {
            value = 0.0;
        } else if (!hard) {
            const double factor = fullEffect ? WholeStackFactor(target) : 1.0;
            if (stacking == 0)
                WarnZeroDivisor("Target::FireValue", "Max Stacking", stacking, warnedMaxStacking_);
            else
                value = std::trunc(factor * 3 * value * StackingPoints(target) / stacking);
        }
    }
    // Applies to indirect fire in the defensive phase or by the side that is not moving.
    if (indirect && (phase == DefensiveFirePhase || firer.Side() != side))
        value = value * pdata.indirectFireMod[firerSide] / 100.0;
    if (StormInForce())
        value *= 0.5;
    if (!(unit.flags & UnitDrawsHits)) {
        const int defence = DefenseValue(target, x2, y2);
        const double before = value;
        value /= defence;
        if (logging)
            LOG_AT(LOG_ENGINE, false, INFO, 1, "Target::FireValue",
                   "FireValue: Defence Modifier Applied [%d] Fire Value [%.2lf] Modified Fire Value [%.2lf]",
                   defence, before, value);
    }
    if (!indirect && hard) {
        // Below the target's defence the value falls in proportion: 6 against 12 halves it. Above
        // it the gain is damped by the square root: 24 against 6 divides by 2.
        const double ratio = static_cast<double>(unit.hardAttack) / std::max(1, Defense(target));
        if (ratio < 1.0)
            value = std::trunc(ratio * value);
        else if (ratio > 1.0)
            value = std::trunc(value / std::sqrt(ratio));
    }
    int result = ClampedToInt(value * FrozenHalfFactor(firerSide));
    if (firer.flags2 & CounterPatrolling)
        result = static_cast<int>(result * 0.75);
    // A value reduced to nothing becomes 1, even that of a broken firer; a 0 comes only from the
    // range limits below.
    if (result == 0)
        result = 1;
    // Flying helicopters are exempt from the ground ranges, since the anti-air attack was used for
    // them.
    if (!air) {
        const int maximum = hard ? unit.hardRange : unit.softRange;
        const int minimum = hard ? unit.hardMinRange : unit.softMinRange;
        if (range > maximum || range < minimum)
            return 0;
    }
    return result;
}

int Target::FirerModifier(const Counter& firer, int x1, int y1, const Counter& target, int x2, int y2) const {
    TRACE_OP(4, "Target::FirerModifier");
    int modifier = FireModifier(firer);
    // Indirect fire ignores the height difference and the features on the hexsides.
    if (!Indirect(firer))
        modifier = ClampedToInt(1LL * modifier + ElevationModifier(x1, y1, x2, y2) +
                                HexsideModifier(target, x1, y1, x2, y2));
    return modifier;
}

// Escarpments and cliffs face one way: they count from the neighbour toward the firer. Every feature is
// seen as the ground condition shows it, as movement and assault see it.
int Target::HexsideModifier(const Counter& target, int x1, int y1, int x2, int y2) const {
    TRACE_OP(4, "Target::HexsideModifier");
    // Fire within one hex crosses no side, and a unit that cannot fight in its hex gets nothing
    // from the hexsides.
    if ((x1 == x2 && y1 == y2) || !CanFightIn(target, x2, y2))
        return 0;
    int first = 0;
    int second = 0;
    // The directions run from the target to the firer. There may be two when the line lies between
    // them, and both sides are looked at.
    DirectionsTo(x2, y2, x1, y1, first, second);
    long long sum = 0;
    for (int feature = 0; feature < FeatureCount; ++feature) {
        bool present = false;
        if (feature == FeatureEscarp || feature == FeatureCliff) {
            for (int direction : {first, second}) {
                int nx = 0;
                int ny = 0;
                if (Adjacent(direction, x2, y2, nx, ny) &&
                    HexsideFeature(nx, ny, feature).Contains(DirectionSet(direction).Opposite()))
                    present = true;
            }
        } else {
            present = HexsideFeature(x2, y2, feature).Contains(first | second);
        }
        // A feature adds its modifier once, even when it is present in both directions.
        if (present)
            sum += pdata.hexSideCombatModifiers[feature];
    }
    return ClampedToInt(sum);
}

bool Target::MoraleCheck(const Counter& counter, int loss) const {
    TRACE_OP(3, "Target::MoraleCheck");
    int strength = counter.strength;
    // Equipment counts ten men an item, matching draws that are made in men: 5 vehicles are tested
    // like 50 men.
    if (counter.unit->StrengthClass() != ClassMen)
        strength = ClampedToInt(10LL * strength);
    const double threshold = static_cast<double>(loss) / std::max(1, strength) * pdata.moraleCheckMultiplier;
    // A loss of 10 from a strength of 50 with a multiplier of 2 shakes the unit in 40 percent of
    // cases. True is the bad outcome here, while for the overload with a hex the callers treat
    // false as the failure.
    const bool shaken = threshold > RandomNumber();
    if (qx::_loglevel > 0)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "Target::MoraleCheck",
               "MoraleCheck: Unit [%s] Strength (in men equivalent) [%d] Loss [%d] Multiplier [%d] Threshold "
               "[%.3lf] Check [%s]",
               counter.unit->name.c_str(), strength, loss, pdata.moraleCheckMultiplier, threshold,
               shaken ? "YES" : "NO");
    return shaken;
}

bool Target::PickRetreatHex(const Counter& counter, int x, int y, int& rx, int& ry) {
    TRACE_OP(2, "Target::PickRetreatHex");
    const int own = counter.Side();
    const bool rail = Flagged(counter, CounterRail);
    const int points = rail ? 0 : StackingPoints(counter);
    const int railPoints = rail ? StackingPoints(counter) : 0;
    auto cover = [this](int hx, int hy) {
        const int terrain = HexTerrain(hx, hy);
        return terrain >= 0 && terrain < Pdata::Terrains ? pdata.terrainCombatModifiers[terrain] : 0;
    };
    const int here = cover(x, y);
    // The cost tests below may leave a refusal text for hexes merely tried, so the old one is put
    // back at the end.
    const CharString verdict = refusalText;
    bool found = false;
    // The first pass takes only hexes with a lower modifier than here, the second also equal ones.
    // From -20 the unit prefers -30, then accepts -20, and stays rather than go to -10.
    for (int pass = 0; pass < 2 && !found; ++pass) {
        RandomHolder chooser(&GlobalRandom());
        for (DirectionSet direction = DirectionSet::Up; direction.More(); direction.Next()) {
            int nx = 0;
            int ny = 0;
            if (!Adjacent(direction, x, y, nx, ny) || InEnemyZOC(nx, ny, own))
                continue;
            const int holder = OccupyingSide(nx, ny);
            if ((holder != -1 && holder != own) || HexFlag(nx, ny, HexAnyMines))
                continue;
            const int there = cover(nx, ny);
            if (pass == 0 ? there >= here : there > here)
                continue;
            // A cost of 0 means that the unit cannot move there, which includes its stacking or
            // rail points.
            if (MoveCost(counter, x, y, nx, ny, 1, points, railPoints) == 0)
                continue;
            // The holder picks by chance among the hexes of this pass, so a later candidate may
            // replace an earlier one. The output hex is set only when true is returned.
            if (chooser.Choose()) {
                rx = nx;
                ry = ny;
                found = true;
            }
        }
    }
    refusalText = verdict;
    return found;
}

void Target::ReleaseWeapons(int firingSide) {
    TRACE_OP(2, "Target::ReleaseWeapons");
    const int other = OtherSide(firingSide);
    if (!IsSideValue(other))
        return;
    for (int* limit : {persistentChemicalLimit, nonPersistentChemicalLimit, nuclearLimit}) {
        // A negative limit is a stock held back until the enemy uses such a weapon: -5 becomes 5.
        // Any one kind frees all three, and a limit of 0 stays 0.
        if (limit[other] < 0)
            limit[other] = -limit[other];
    }
}

CharString Target::ResultText(const FireTally& result) {
    TRACE_OP(2, "Target::ResultText");
    std::string text;
    for (int strengthClass = 0; strengthClass < StrengthClassCount; ++strengthClass) {
        const int lost = result.losses[strengthClass];
        if (lost <= 0)
            continue;
        text += (text.empty() ? "" : ", ") + std::to_string(lost) + " " +
                EquipmentNoun(strengthClass, lost, false);
    }
    // Without losses, any result starts as "Fatigue", so a bare disruption reads "Fatigue/D".
    if (text.empty())
        text = result.result != ResultNone ? "Fatigue" : "No Effect";
    if (result.result == ResultDisrupted)
        text += "/D";
    else if (result.result == ResultBroken)
        text += "/B";
    else if (result.result == ResultEliminated)
        text += "/X";
    return text.c_str();
}

CharString Target::Retreat(Counter& target, int x, int y) {
    TRACE_OP(2, "Target::Retreat");
    // Only a broken unit that can move retreats; sheltered ones and those outside enemy zones of
    // control stay too.
    if (!Flagged(target, CounterBroken) || target.unit->speed == 0)
        return "";
    if (CanUseCover(target) && HexFlag(x, y, HexPillbox | HexBunker | HexFort))
        return "";
    // The morale test comes second, so a random draw is spent only on a unit that is in an enemy
    // zone of control.
    if (!InEnemyZOC(x, y, target.Side()) || MoraleCheck(target, x, y))
        return "";
    int rx = 0;
    int ry = 0;
    if (!PickRetreatHex(target, x, y, rx, ry))
        return "";
    // Looked up just before the move, because the position depends on which counters are in the
    // stack at that moment.
    int position = PositionOf(stacks(x, y), target);
    MoveStack(x, y, rx, ry, &position, 1);
    // The unit may have come into view of its enemy in the new hex, so that hex is checked at
    // once.
    UpdateHex(rx, ry);
    if (phase == OffensiveFirePhase && !stacks(x, y).head)
        SetHexFlag(x, y, HexEmptiedByFire);
    return "      *** Target unit retreated ***\n";
}

void Target::RubbleEffects(int x, int y, int value, int modifier) {
    TRACE_OP(3, "Target::RubbleEffects");
    // The buildings and the field works are checked separately, so one shot can affect both.
    if (IsBuiltUp(x, y) && pdata.RubbleCheck(value, modifier))
        SetHexFlag(x, y, HexRubble);
    if (HexFlag(x, y, HexImproved | HexTrench | HexBunker) && pdata.fortificationRubble == 1 &&
        pdata.RubbleCheck(value, modifier))
        DegradeFortification(x, y);
}

void Target::SetFlash(const int* positions, int count, int x1, int y1, int x2, int y2, int targetPosition) {
    TRACE_OP(2, "Target::SetFlash");
    DirectionSet firerDisplay = DirectionSet::None;
    // The first selected unit that is not a headquarters gives the firing picture; with none, the
    // direction stays empty.
    for (int i = 0; i < count && firerDisplay == DirectionSet::None; ++i) {
        const Counter* counter = ListedCounter(x1, y1, positions[i]);
        if (counter && !counter->unit->IsHQ())
            firerDisplay = counter->display;
    }
    const Counter* target = CounterAt(x2, y2, targetPosition);
    SetFlashAt(firerDisplay, x1, y1, target ? target->display : DirectionSet(DirectionSet::None), x2, y2);
}

void Target::SetFlashAt(DirectionSet firerDisplay, int x1, int y1, DirectionSet targetDisplay, int x2,
                        int y2) {
    TRACE_OP(2, "Target::SetFlashAt");
    flash.to = {x2, y2};
    flash.targetDisplay = targetDisplay;
    // Cleared first, so fire by a fogged side from an unspotted hex does not give its place away,
    // nor leave that of the last flash.
    flash.from = HexPair();
    const int firing = OccupyingSide(x1, y1);
    if (!(IsSideValue(firing) && IsAIFogOfWar(firing)) || SpottedState(x1, y1) == 1) {
        flash.from = {x1, y1};
        flash.firerDisplay = firerDisplay;
    }
}

bool Target::TakesPart(const Counter& firer, bool fullEffect) const {
    TRACE_OP(4, "Target::TakesPart");
    if (firer.unit->IsHQ())
        return false;
    if (fullEffect)
        return true;
    const bool artillery = IsArtillery(firer);
    // For targets beside the chosen one, each kind of firer needs its own alternate rule switched
    // on.
    return ((optionFlags & OptionAltIndirectFire) && artillery) ||
           ((optionFlags & OptionAltDirectFire) && !artillery);
}

int Target::TargetHexModifier(const Counter& target, int x, int y) const {
    TRACE_OP(4, "Target::TargetHexModifier");
    if (IsFlyingHelicopter(target) || target.unit->mobility == MobilityNAV)
        return 0;
    // In water only the terrain counts; no works are added.
    if (IsWater(x, y))
        return pdata.terrainCombatModifiers[TerrainWater];
    if (!CanFightIn(target, x, y))
        return 0;
    const int terrain = HexTerrain(x, y);
    long long modifier =
        terrain >= 0 && terrain < Pdata::Terrains ? pdata.terrainCombatModifiers[terrain] : 0;
    // A field work and a strong work can add up: terrain -20, trench -30 and bunker -40 give -90.
    // Within each group only the first one found counts.
    if (HexFlag(x, y, HexImproved))
        modifier += ImprovedPercent(x, y);
    else if (HexFlag(x, y, HexTrench))
        modifier += TrenchPercent(x, y);
    if (CanUseCover(target)) {
        if (HexFlag(x, y, HexFort))
            modifier += FortPercent(x, y);
        else if (HexFlag(x, y, HexPillbox))
            modifier += RedoubtPercent(x, y);
        else if (HexFlag(x, y, HexBunker))
            modifier += BunkerPercent(x, y);
    }
    return ClampedToInt(modifier);
}

void Target::UseWeapon(Counter& firer, int kind, int x2, int y2) {
    TRACE_OP(3, "Target::UseWeapon");
    const uint32_t carried = CarriedWeapon(kind);
    const int own = firer.Side();
    // The counter's own weapon goes first; only without one is the stock of its side lowered.
    if (firer.flags2 & carried)
        firer.flags2 &= ~carried;
    else if (IsSideValue(own))
        --KindLimit(*this, kind)[own];
    // Using the weapon frees those the other side was holding back.
    ReleaseWeapons(own);
    UpdateHex(x2, y2);
}

double Target::WholeStackFactor(const Counter& target) {
    TRACE_OP(3, "Target::WholeStackFactor");
    const int echelon = target.unit->echelon;
    if (echelon == EchelonP)
        return 4.0;
    if (echelon != EchelonC)
        return 2.0;
    // An EchelonC unit counts by its attachments: none gives 4, one gives 2.5 and more give 2.
    const int attached = ListCount(target.attached);
    if (attached == 0)
        return 4.0;
    return attached == 1 ? 2.5 : 2.0;
}
