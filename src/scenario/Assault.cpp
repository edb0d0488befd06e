/*
 * Resolves which units may assault a hex and what the odds are. A target hex is set first with
 * SetDefend, which clears the previous assault. AddAttacking then tests counters and marks them
 * with a work flag, and AddAttack refreshes the totals. Those totals are not kept up step by step:
 * AssaultCalc rebuilds them from the flagged counters in the hexes around the target whenever odds
 * or a verdict are wanted. Methods that return text give an empty string for success, or the
 * reason for the refusal.
 */
#include "Assault.h"

#include "CompoundItem.h"
#include "Logging.h"
#include "UnitItem.h"
#include "WideInt.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// True when at least one of the given bits is set, not when all of them are, so a mask of several
// flags reads as "or".
bool Has(const Counter& counter, uint32_t bits) {
    return (counter.flags & bits) != 0;
}

// This flag is the list of attackers: no other record is kept here, so the sums and the support
// tests find the attackers by walking the neighbouring stacks and asking this.
bool Committed(const Counter& counter) {
    return (counter.workFlags & WorkAssaultCommitted) != 0;
}

// The assault totals are summed in 64 bits, as the odds need them beyond the int limits. Each stops at
// 2^53, where a double still holds it exactly; so do the odds, worked out in integers while the product
// stays below that and in doubles beyond it.
constexpr int64_t MaxTotal = int64_t{1} << 53;

// Callers add at most one new product to a total already held here, so the sum still fits in 64
// bits before it is clamped.
int64_t HeldTotal(int64_t value) {
    return std::clamp(value, -MaxTotal, MaxTotal);
}

int64_t HeldTotal(double value) {
    // NaN is the one value unequal to itself. It would pass through the clamp, and casting it to
    // an integer is undefined, so it becomes 0.
    if (value != value)
        return 0;
    return static_cast<int64_t>(
        std::clamp(value, -static_cast<double>(MaxTotal), static_cast<double>(MaxTotal)));
}

// value x a / b; a value that was not 0 stays at least 1.
int64_t ScaleValue(int64_t value, int a, int b) {
    if (value == 0)
        return 0;
    // The division truncates and the floor of 1 comes last: 10 at 3/4 gives 7, while 1 at 1/4
    // gives 1 instead of vanishing.
    return std::max<int64_t>(value * a / b, 1);
}

} // namespace

// Sets refused to true on failure but leaves it untouched on success, so the caller must clear it
// beforehand.
CharString Assault::AddAttack(int x, int y, const int* positions, int count, bool& refused) {
    TRACE_OP(1, "Assault::AddAttack");
    if (AddAttackI(x, y, positions, count))
        return "";
    refused = true;
    return Verdict();
}

// Checks the request as a whole, then recalculates. The counters themselves are neither tested nor
// flagged here; that is the work of AddAttacking, whose flags AssaultCalc reads.
bool Assault::AddAttackI(int x, int y, const int* /*positions*/, int count) {
    TRACE_OP(1, "Assault::AddAttackI");
    if (defendX == -1 && defendY == -1)
        return Refuse("No defending hex has been specified");
    if (OccupyingSide(x, y) != side)
        return Refuse("Cannot assault using units from other side");
    if (count == 0)
        return Refuse("No attacking units have been selected");
    AssaultCalc();
    return true;
}

CharString Assault::AddAttacking(int x, int y, const int* positions, int count, bool& refused) {
    TRACE_OP(1, "Assault::AddAttacking");
    for (int i = 0; i < count; ++i) {
        Counter* counter = ListedCounter(x, y, positions[i]);
        if (!counter)
            continue;
        // Each counter is flagged as soon as it passes, so a position given twice in the list is
        // refused the second time as already committed.
        if (!CanAttack(x, y, *counter)) {
            refused = true;
            return Verdict();
        }
        counter->workFlags |= WorkAssaultCommitted;
    }
    return "";
}

// The order matters. AttackHard supplies hardAttackerWeight and hasDemolitionUnits, which
// DefendStrength reads, and it also resets attackerDefence, to which AttackStrength adds without
// clearing it first.
void Assault::AssaultCalc() {
    TRACE_OP(2, "Assault::AssaultCalc");
    AttackHard();
    DefendStrength();
    AttackStrength();
}

bool Assault::AssaultCostCheck(const Counter& counter) {
    TRACE_OP(4, "Assault::AssaultCostCheck");
    // A unit that has not moved may assault whatever the cost. One that has moved needs its spent
    // points plus the assault cost to fit its allowance: 6 spent and a cost of 3 pass with an
    // allowance of 9 but not with 8.
    if (counter.moved > 0 && MovementAllowance(counter) < 1LL * counter.moved + AssaultCost(counter))
        return Refuse("Unit does not have enough Movement Points to assault");
    return true;
}

CharString Assault::AssaultOdds() {
    TRACE_OP(1, "Assault::AssaultOdds");
    if (defendX == -1 && defendY == -1)
        return "No defending hex has been specified";
    AssaultCalc();
    // Nothing in the hex can resist, for example when it holds only supply units, so there is no
    // ratio to quote.
    if (defenderStrength == 0 && attackerStrength != 0)
        return "Assault Overrun";
    // Each side's odds figure is the enemy's strength times its own assault total, divided by the
    // enemy's defence total.
    const int64_t a = OddsValue(defenderStrength, attackTotal, defenderDefence);
    const int64_t b = OddsValue(attackerStrength, defenderAssault, attackerDefence);
    // The parts are added as percentage points: terrain -10, hexside -20, unit 0 and the
    // organization penalty give -50.
    const int attackModifier =
        ClampedToInt(1LL * terrainModifier + hexsideModifier + unitModifier - (combinedOrgPenalty ? 20 : 0));
    const char* const orgLine = "Combined Organization Penalty applies";
    // Under fog of war the figures and modifiers stay hidden. The organization line is still
    // shown, since it depends on the attacker's own units alone.
    if (IsAIFogOfWar(OccupyingSide(defendX, defendY))) {
        std::string text = "Unknown assault odds (Fog Of War)";
        if (combinedOrgPenalty)
            text = text + "\n" + orgLine;
        return text.c_str();
    }
    std::string text = "Attacking at " + std::to_string(a) + " to " + std::to_string(b);
    if (combinedOrgPenalty)
        text = text + "\n" + orgLine;
    if (attackModifier != 0 || defendModifier != 0)
        text += "\nAttack modifier of " + std::to_string(attackModifier) + "\nDefend modifier of " +
                std::to_string(defendModifier);
    if (combinedArmsPenalty > 0)
        text += "\nCombined Arms Penalty for " + std::to_string(combinedArmsPenalty) + " " +
                EquipmentNounLower(ClassVehicles, combinedArmsPenalty);
    if (hasDemolitionUnits)
        text += "\nHas Demolition Units";
    return text.c_str();
}

// Gives the odds as one number for callers that compare them. A result of -1 is a signal, not a
// ratio: it means an attack against no resistance. 0 means no target or no attack value.
double Assault::AssaultOddsI() {
    TRACE_OP(1, "Assault::AssaultOddsI");
    if (defendX == -1 && defendY == -1)
        return 0;
    AssaultCalc();
    if (defenderStrength == 0 && attackerStrength != 0)
        return -1;
    // The modifiers are percentages around 100. Odds of 6 to 3 with a terrain modifier of -20 and
    // the others at 0 give 480 against 300, so 1.6.
    const double attack = static_cast<double>(OddsValue(defenderStrength, attackTotal, defenderDefence)) *
                          static_cast<double>(100LL + terrainModifier + hexsideModifier + unitModifier);
    const double defence =
        static_cast<double>(OddsValue(attackerStrength, defenderAssault, attackerDefence)) *
        static_cast<double>(100LL + defendModifier);
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, INFO, 2, "Assault::AssaultOddsI",
               "AssaultOddsI: Count [%d] Attack [%.2lf] Defend [%.2lf]", attackerCount, attack, defence);
    // With a defence of 0 the division is impossible: no attack either counts as 0, anything else
    // as unresisted.
    if (defence != 0)
        return attack / defence;
    return attack == 0 ? 0 : -1;
}

void Assault::AssaultReset() {
    TRACE_OP(2, "Assault::AssaultReset");
    // The flags must be cleared while the old target is still known, because its neighbours are
    // the hexes searched for attackers. Resetting the coordinates first would leave counters
    // committed.
    if (defendX != -1 || defendY != -1) {
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int x = 0;
            int y = 0;
            if (Adjacent(d, defendX, defendY, x, y))
                AssaultReset(x, y);
        }
    }
    defendX = -1;
    defendY = -1;
    defenderCount = 0;
    defenderAssault = 0;
    defenderDefence = 0;
    defenderStrength = 0;
    // Starts at the low end because DefendStrength keeps the highest value it meets; unitModifier
    // below starts at 100 because the attackers keep the lowest.
    defendModifier = -100;
    attackerCount = 0;
    attackerStacking = 0;
    attackTotal = 0;
    attackerDefence = 0;
    hardAttackerWeight = 0;
    attackerStrength = 0;
    terrainModifier = 0;
    hexsideModifier = 0;
    unitModifier = 100;
    allAttackersTravel = true;
    combinedArmsPenalty = 0;
    combinedOrgPenalty = false;
    hasDemolitionUnits = false;
    firstCommand = nullptr;
}

// WorkAsIfTravel goes together with the commitment, so a counter released from the assault is no
// longer valued as if it were in travel mode.
void Assault::AssaultReset(int x, int y) {
    TRACE_OP(4, "Assault::AssaultReset");
    for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
        node->value.workFlags &= ~(WorkAssaultCommitted | WorkAsIfTravel);
}

// The share of hard targets, from 0 to 1, in the committed attackers' weight, where a counter
// weighs strength times defence value. Weights of 30 hard and 10 soft give 0.75. A total below 1,
// as with no attackers, gives 0.
double Assault::AttHardFactor(int x, int y) const {
    TRACE_OP(4, "Assault::AttHardFactor");
    double hard = 0;
    double all = 0;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        if (!Adjacent(d, x, y, nx, ny))
            continue;
        for (const ListNode<Counter>* node = stacks(nx, ny).head; node; node = node->next) {
            const Counter& counter = node->value;
            if (!Committed(counter))
                continue;
            const double w = static_cast<double>(CombatStrength(counter)) * DefenseValue(counter, x, y);
            all += w;
            if (counter.unit->IsHard(Has(counter, CounterTravel)))
                hard += w;
        }
    }
    return all < 1 ? 0 : hard / all;
}

// First pass over the attackers, for what the defender's values depend on: the weight of hard
// targets among them and whether demolition units take part. The raw strength summed here also
// decides an overrun.
void Assault::AttackHard() {
    TRACE_OP(4, "Assault::AttackHard");
    hardAttackerWeight = 0;
    attackerStrength = 0;
    hasDemolitionUnits = false;
    attackerDefence = 0;
    const bool bocage = HexTerrain(defendX, defendY) == TerrainBocage;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int x = 0;
        int y = 0;
        if (!Adjacent(d, defendX, defendY, x, y))
            continue;
        for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
            const Counter& counter = node->value;
            if (!Committed(counter))
                continue;
            const int strength = CombatStrength(counter);
            attackerStrength = ClampedToInt(1LL * attackerStrength + strength);
            int64_t w = static_cast<int64_t>(strength) * DefenseValue(counter, x, y);
            // In bocage vehicles count for half their weight as hard targets.
            if (MovesAsVehicle(counter) && bocage)
                w /= 2;
            if (IsHardTarget(counter))
                hardAttackerWeight = HeldTotal(hardAttackerWeight + w);
            if (counter.unit->flags & UnitDemolition)
                hasDemolitionUnits = true;
        }
    }
    if (attackerDefence == 0)
        attackerDefence = 1;
}

void Assault::AttackModifier(const Counter& counter, int x, int y) {
    TRACE_OP(4, "Assault::AttackModifier");
    // Terrain weighs on vehicles alone, so an attack wholly on foot keeps 0. All vehicles read the
    // same target hex and thus set the same value.
    if (MovesAsVehicle(counter))
        terrainModifier = pdata.terrainCombatModifiers[HexTerrain(defendX, defendY)];
    const DirectionSet toward(x, y, defendX, defendY);
    for (int feature = 0; feature < Pdata::Features; ++feature) {
        if (!HexsideFeature(x, y, feature).Contains(toward))
            continue;
        int m = pdata.hexSideCombatModifiers[feature];
        if ((counter.unit->flags & 0x10000) && (feature == 13 || feature == 15))
            m /= 2;
        // The worst hexside crossed by any attacker applies to the whole assault. Starting from 0,
        // -20 and then -40 end at -40, and a positive modifier has no effect.
        hexsideModifier = std::min(hexsideModifier, m);
    }
    // Likewise the attacker with the lowest fire modifier sets it for all.
    unitModifier = std::min(unitModifier, FireModifier(counter));
}

void Assault::AttackStrength() {
    TRACE_OP(2, "Assault::AttackStrength");
    attackerCount = 0;
    attackTotal = 0;
    hexsideModifier = 0;
    terrainModifier = 0;
    unitModifier = 100;
    allAttackersTravel = true;
    combinedArmsPenalty = 0;
    combinedOrgPenalty = false;
    firstCommand = nullptr;
    const bool clear = HexTerrain(defendX, defendY) == TerrainClear;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int x = 0;
        int y = 0;
        if (!Adjacent(d, defendX, defendY, x, y))
            continue;
        // Against a clear hex there is no combined arms penalty, and vehicles attack at full
        // strength.
        const int n = clear ? 0 : CombinedArmsPenalty(x, y);
        combinedArmsPenalty = ClampedToInt(1LL * combinedArmsPenalty + n);
        int vehiclePoints = 0;
        for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
            if (Committed(node->value) && MovesAsVehicle(node->value))
                vehiclePoints = ClampedToInt(vehiclePoints +
                                             1LL * node->value.strength *
                                                 (node->value.unit->StrengthClass() != ClassMen ? 10 : 1));
        // The penalty as a share of the hex's vehicle points, used to weaken each vehicle counter
        // there. Penalty 10 on 100 points gives 0.1. Without vehicle points 1.0 stands in, which
        // avoids a division by zero.
        const double ratio = vehiclePoints == 0 ? 1.0 : static_cast<double>(n) / vehiclePoints;
        for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
            if (Committed(node->value))
                AttackStrength(node->value, x, y, ratio);
    }
}

// Adds one counter to the attack totals. The counter is not const because its flags and movement
// may be changed for the valuation and are put back before the end; a return in between would
// leave it altered.
void Assault::AttackStrength(Counter& counter, int x, int y, double ratio) {
    TRACE_OP(2, "Assault::AttackStrength");
    int64_t value = counter.unit->assault;
    if (optionFlags & OptionAltAssault) {
        // With weights of both signs (strengths below 0 from a file) the hard share has no bound: the mixed
        // value stops at the int limits, so that strength x value stays within 64 bits.
        const double f = DefHardFactor(defendX, defendY);
        // A blend by the defender's hard share: with a share of 0.25, a hard attack of 8 and an
        // assault value of 4 the result is 5.
        value = ClampedToInt(counter.unit->hardAttack * f + counter.unit->assault * (1 - f));
    }
    const uint32_t savedFlags = counter.flags;
    const int savedMoved = counter.moved;
    // Values the counter as it would be in travel mode. Spent movement is converted from the old
    // allowance to the new one, since later values may depend on both.
    if (counter.workFlags & WorkAsIfTravel) {
        const int oldAllowance = MovementAllowance(counter);
        counter.flags |= CounterTravel;
        const int newAllowance = MovementAllowance(counter);
        counter.SetMoved(oldAllowance == 0 ? 0 : SpentAfterChange(savedMoved, oldAllowance, newAllowance));
    }
    int s = CombatStrength(counter);
    // A vehicle loses half the penalty share of its strength: 40 at a ratio of 0.1 loses 2 and
    // counts as 38.
    if (MovesAsVehicle(counter))
        s = ClampedToInt(1LL * s + ClampedToInt(ratio * -0.5 * s));
    int64_t a = HeldTotal(s * value);
    const int64_t d = static_cast<int64_t>(s) * DefenseValue(counter, x, y);
    // The fourfold value in travel mode is withheld against a pillbox, bunker or fort. Being the
    // first branch, it also spares such a unit the quartering for a place it cannot fight in.
    if (IsWWI() && InTravelMode(counter) && !HexFlag(defendX, defendY, HexPillbox | HexBunker | HexFort))
        a = HeldTotal(a * 4);
    else if (!CanFightIn(counter, x, y))
        a = ScaleValue(a, 1, 4);
    // The real state returns here, after the strength, defence and travel tests but before
    // AttackModifier and the allAttackersTravel test, which therefore judge the counter as it
    // actually stands.
    counter.flags = savedFlags;
    counter.moved = savedMoved;
    // The reductions multiply, each rounded down: 100 becomes 25 for low ammunition, 18 when also
    // patrolling and 9 in a storm.
    if (Has(counter, CounterLowAmmo))
        a = ScaleValue(a, 1, 4);
    if (counter.flags2 & CounterPatrolling)
        a = ScaleValue(a, 3, 4);
    if (StormInForce())
        a = ScaleValue(a, 1, 2);
    a = HeldTotal(FrozenHalfFactor(counter.Side()) * static_cast<double>(a));
    AttackModifier(counter, x, y);
    attackTotal = HeldTotal(attackTotal + a);
    attackerDefence = HeldTotal(attackerDefence + d);
    ++attackerCount;
    const Item* command = counter.unit->CommandItem();
    // The first attacker with a command becomes the yardstick, and later ones are compared with
    // it, not with each other. A command above or below it in the same chain is fine; one on a
    // separate branch brings the penalty. Attackers without a command are passed over.
    if (!firstCommand)
        firstCommand = command;
    else if (command && command != firstCommand && !command->Contains(firstCommand) &&
             !firstCommand->Contains(command))
        combinedOrgPenalty = true;
    if (!InTravelMode(counter))
        allAttackersTravel = false;
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, INFO, 2, "Assault::AttackStrength",
               "AttackStrength: Unit [%s] [%d] Assault [%lld] Defend [%lld]", counter.unit->name.c_str(),
               counter.unit->id, static_cast<long long>(attackTotal),
               static_cast<long long>(attackerDefence));
}

bool Assault::CanAddAttack(const Counter& counter) {
    TRACE_OP(2, "Assault::CanAddAttack");
    // The limit covers the attacking force from all hexes together: with a maximum of 8 and 6
    // already accepted, a unit of 3 is refused.
    if (pdata.maxStacking < 1LL * attackerStacking + StackingPoints(counter))
        return Refuse("Total attacking force exceeds stacking limitations");
    return true;
}

// The tests that need only the unit and its state, whatever the hexes. The first one that fails
// supplies the reason.
bool Assault::CanAttack(const Counter& counter) {
    TRACE_OP(2, "Assault::CanAttack");
    const UnitItem& unit = *counter.unit;
    if (unit.IsHQ())
        return Refuse("HQ units cannot assault");
    if (unit.type == TypeSUP)
        return Refuse("Supply units cannot assault");
    if (IsFlyingHelicopter(counter))
        return Refuse("Flying helicopters cannot assault");
    if (unit.assault == 0)
        return Refuse("Unit is not capable of assaulting");
    if (Has(counter, CounterRail))
        return Refuse("Units in Rail Mode cannot assault");
    if (unit.IsTowedGun())
        return Refuse("Unit is not capable of assaulting");
    if (Has(counter, CounterFixed))
        return Refuse("Fixed unit cannot assault");
    if (Has(counter, CounterDisrupted))
        return Refuse("Cannot assault with Disrupted units");
    if (Has(counter, CounterBroken))
        return Refuse("Cannot assault with Broken units");
    if (Has(counter, CounterDiggingIn))
        return Refuse("Unit Digging-In cannot assault");
    // The plotted flag is shared: on engineers it stands for bridge work, which the next test
    // catches. Artillery must be sorted out first or it would be given the bridge message.
    if (Has(counter, CounterPlotted) && unit.type != TypeENG && !(unit.flags & UnitBridgeEngineer))
        return Refuse("Plotted artillery cannot assault");
    if (Has(counter, CounterPlotted | CounterHasBridge))
        return Refuse("Units building or maintaining bridge cannot assault");
    if (Has(counter, CounterClearing | CounterLayingMines))
        return Refuse("Units clearing or laying mines cannot assault");
    if (Has(counter, CounterDeploying))
        return Refuse("Units deploying from Travel Mode cannot assault");
    if (counter.fatigue >= Counter::MaxFatigue)
        return Refuse("Units at Maximum Fatigue cannot assault");
    return true;
}

// Has a side effect: a counter that passes adds its stacking points to the assault. It is not a
// plain query, and asking without committing the counter uses up stacking room.
bool Assault::CanAttack(int x, int y, const Counter& counter) {
    TRACE_OP(2, "Assault::CanAttack");
    const DirectionSet toward(x, y, defendX, defendY);
    if (toward == DirectionSet::None || defendX == -1)
        return Refuse("Cannot assault from non-adjacent hex");
    if (Committed(counter))
        return Refuse("Unit is already commited to assault");
    if (!CanAttack(counter))
        return false;
    if (counter.unit->mobility != MobilityNAV && HexHasNaval(defendX, defendY))
        return Refuse("Land units cannot assault naval units");
    if (!CanEnterDefendingHex(x, y, counter))
        return false;
    if (ferries(x, y).Contains(toward) && attackerCount > 0)
        return Refuse("Assaults across a ferry can only be conducted by a single unit");
    // In phased play a unit may have moved or fired but not both, and movement points are not
    // checked. Otherwise the cost in movement points decides.
    if (Phased()) {
        if (counter.moved > 0 && Has(counter, CounterFired))
            return Refuse("Units cannot move, fire, and assault in one turn");
        if (Has(counter, CounterAssaulted))
            return Refuse("Cannot assault with units that have already assaulted");
    } else if (!AssaultCostCheck(counter)) {
        return false;
    }
    // Stacking comes last so that a unit refused for another reason adds nothing to the running
    // total.
    if (!CanAddAttack(counter))
        return false;
    attackerStacking = ClampedToInt(1LL * attackerStacking + StackingPoints(counter));
    return true;
}

bool Assault::CanDefend(int x, int y) {
    TRACE_OP(4, "Assault::CanDefend");
    if (Phased() && phase != AssaultPhase)
        return Refuse("Can only initiate assault in Assault Phase");
    // A hex emptied by fire remains a valid target even though no enemy is known there.
    if (!HexEnemyKnown(x, y) && !HexFlag(x, y, HexEmptiedByFire))
        return Refuse("No units in target hex");
    if (OccupyingSide(x, y) == side)
        return Refuse("Cannot assault against own units");
    // Only a valid target discards the current assault; a refusal above leaves it as it was. The
    // reset also wipes the target coordinates, so they are set after it.
    AssaultReset();
    defendX = x;
    defendY = y;
    return true;
}

// The move check's own reason, such as a bridge that wants travel mode, stands after the assault's: the
// player learns what to change, not only that the step is barred.
bool Assault::CanEnterDefendingHex(int x, int y, const Counter& counter) {
    TRACE_OP(4, "Assault::CanEnterDefendingHex");
    // Cleared so that a reason left by an earlier refusal is not taken for the move check's own.
    refusalText = "";
    // A cost of 0 means the step is barred. The size of any other cost is not compared with the
    // allowance here.
    if (MoveCost(counter, x, y, defendX, defendY, 1, StackingPoints(counter), 0) != 0)
        return true;
    const std::string reason = refusalText.c_str();
    std::string text = "Units cannot make move into defending hex";
    if (!reason.empty())
        text += ": " + reason;
    return Refuse(text.c_str());
}

// The vehicles that outnumber their foot support in this hex and are not covered by the foot
// support elsewhere around the defending hex, in tens.
int Assault::CombinedArmsPenalty(int x, int y) const {
    TRACE_OP(4, "Assault::CombinedArmsPenalty");
    // Points are strength, times 10 for vehicles not of the men class, so that vehicles and foot
    // can be set against each other.
    auto points = [this](int hx, int hy, int& foot, int& vehicles) {
        foot = 0;
        vehicles = 0;
        for (const ListNode<Counter>* node = stacks(hx, hy).head; node; node = node->next) {
            const Counter& counter = node->value;
            if (!Committed(counter))
                continue;
            if (MovesAsVehicle(counter))
                vehicles = ClampedToInt(vehicles + 1LL * counter.strength *
                                                       (counter.unit->StrengthClass() != ClassMen ? 10 : 1));
            else
                foot = ClampedToInt(1LL * foot + counter.strength);
        }
    };
    int supported = 0;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        if (!Adjacent(d, defendX, defendY, nx, ny))
            continue;
        int foot = 0;
        int vehicles = 0;
        points(nx, ny, foot, vehicles);
        // Foot supports vehicles only within the same hex: 40 foot beside 100 vehicle points count
        // as 40, while 30 foot without vehicles count as 0.
        supported = ClampedToInt(1LL * supported + std::min(foot, vehicles));
    }
    int defenderFoot = 0;
    for (const ListNode<Counter>* node = stacks(defendX, defendY).head; node; node = node->next)
        if (!MovesAsVehicle(node->value) && !node->value.unit->IsTowedGun())
            defenderFoot = ClampedToInt(1LL * defenderFoot + node->value.strength);
    // The penalty is capped by the defender's foot points not yet matched by supported vehicles.
    // Towed guns do not count as foot.
    const long long uncovered = 1LL * defenderFoot - supported;
    int foot = 0;
    int vehicles = 0;
    points(x, y, foot, vehicles);
    const long long excess = 1LL * vehicles - foot;
    if (uncovered <= 0 || excess <= 0)
        return 0;
    // Rounded up to whole tens. Defending foot of 200 less 40 supported leaves 160; 100 vehicle
    // points less 40 foot in this hex leaves 60; the smaller gives 6, and 61 would give 7.
    return ClampedToInt((std::min(uncovered, excess) + 9) / 10);
}

double Assault::DefHardFactor(int x, int y) const {
    TRACE_OP(4, "Assault::DefHardFactor");
    double hard = 0;
    double all = 0;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        const Counter& counter = node->value;
        const double w = static_cast<double>(CombatStrength(counter)) * DefenseValue(counter, x, y);
        all += w;
        if (counter.unit->IsHard(Has(counter, CounterTravel)))
            hard += w;
    }
    // An empty stack, or weights that sum to 0 or less, counts as wholly soft and keeps the
    // division valid.
    return all <= 0 ? 0 : hard / all;
}

void Assault::DefendStrength() {
    TRACE_OP(2, "Assault::DefendStrength");
    defenderCount = 0;
    defenderAssault = 0;
    defenderDefence = 0;
    defenderStrength = 0;
    defendModifier = -100;
    // The mark is on the hex only while the defenders are valued and is removed after the loop, so
    // it must not be left behind by an early return.
    if (hasDemolitionUnits)
        SetHexFlag(defendX, defendY, HexDefendMark);
    for (const ListNode<Counter>* node = stacks(defendX, defendY).head; node; node = node->next) {
        const Counter& counter = node->value;
        if (!DefendingUnit(counter))
            continue;
        const UnitItem& unit = *counter.unit;
        int64_t value = unit.assault;
        if (optionFlags & OptionAltAssault) {
            // Held at the int limits as the attackers' value is.
            const double f = AttHardFactor(defendX, defendY);
            value = ClampedToInt((1 - f) * unit.assault + f * unit.hardAttack);
        } else if (hardAttackerWeight != 0 && unit.hardRange == 0) {
            // When hard targets attack, a unit without a hard range adds its hard attack to its
            // assault value: 4 and 3 give 7.
            value = ClampedToInt(1LL * unit.assault + unit.hardAttack);
        }
        const int s = CombatStrength(counter);
        defenderStrength = ClampedToInt(1LL * defenderStrength + s);
        int64_t v = HeldTotal(s * value);
        const int64_t d = static_cast<int64_t>(s) * DefenseValue(counter, defendX, defendY);
        if (!CanFightIn(counter, defendX, defendY))
            v = ScaleValue(v, 1, 4);
        if (Has(counter, CounterLowAmmo))
            v = ScaleValue(v, 1, 2);
        if (counter.flags2 & CounterPatrolling)
            v = ScaleValue(v, 3, 4);
        // Reductions for the unit's state add up in turn: 80 falls to 40 when disrupted and to 10
        // when broken as well.
        if (Has(counter, CounterDisrupted))
            v = ScaleValue(v, 1, 2);
        if (Has(counter, CounterBroken))
            v = ScaleValue(v, 1, 4);
        if (Has(counter, CounterDiggingIn))
            v = ScaleValue(v, 1, 2);
        // One halving, however many of the bits in this mask are set.
        if (Has(counter, 0x2830000))
            v = ScaleValue(v, 1, 2);
        // Such a gun loses its assault value but still counts in the defender's strength and
        // defence, so it can prevent an overrun.
        if (unit.IsTowedGun() && Has(counter, CounterTravel | CounterRail))
            v = 0;
        if (Has(counter, CounterFacing) && !FacingCovered(counter))
            v = 0;
        defenderDefence = HeldTotal(defenderDefence + d);
        defenderAssault =
            HeldTotal(defenderAssault + HeldTotal(FrozenHalfFactor(counter.Side()) * static_cast<double>(v)));
        ++defenderCount;
        // The defenders use the best fire modifier among them, where the attackers take their
        // worst.
        defendModifier = std::max(defendModifier, FireModifier(counter));
    }
    ClearHexFlag(defendX, defendY, HexDefendMark);
    if (defenderDefence == 0)
        defenderDefence = 1;
}

// Supply units and flying helicopters add nothing to the defence, and a hex holding nothing else
// counts as undefended.
bool Assault::DefendingUnit(const Counter& counter) {
    TRACE_OP(4, "Assault::DefendingUnit");
    return counter.unit->type != TypeSUP && !IsFlyingHelicopter(counter);
}

// A committed attacker in the faced neighbour or either one beside it.
bool Assault::FacingCovered(const Counter& counter) const {
    TRACE_OP(4, "Assault::FacingCovered");
    const DirectionSet faced = counter.facing;
    // A facing defender keeps its assault value if an attack comes through one of these three
    // directions; otherwise DefendStrength sets it to 0.
    for (DirectionSet d : {faced, faced.Clockwise(), faced.CounterClockwise()}) {
        int x = 0;
        int y = 0;
        if (!Adjacent(d, defendX, defendY, x, y))
            continue;
        for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next)
            if (Committed(node->value))
                return true;
    }
    return false;
}

// Recalculates before judging, so the attacker count reflects the flags as they are now.
CharString Assault::GoodAssault() {
    TRACE_OP(2, "Assault::GoodAssault");
    if (defendX == -1 && defendY == -1)
        return "No defending hex has been specified";
    AssaultCalc();
    if (attackerCount == 0)
        return "No attacking units have been selected";
    return "";
}

int64_t Assault::OddsValue(int64_t strength, int64_t total, int64_t defence) {
    TRACE_OP(4, "Assault::OddsValue");
    // A sum of weights below 0 (strengths below 0 from a file) may come to 0: it counts as 1, as an empty
    // one does.
    const int64_t divisor = defence == 0 ? 1 : defence;
    // The product is tried in doubles first because it can pass the 64-bit range: a strength near
    // 2^31 times a total of 2^53 does. Ordinary values take the integer path, so 40 x 300 / 100
    // gives 120, with any fraction dropped.
    const double product = static_cast<double>(strength) * static_cast<double>(total);
    if (product > -static_cast<double>(MaxTotal) && product < static_cast<double>(MaxTotal))
        return strength * total / divisor;
    return HeldTotal(product / static_cast<double>(divisor));
}

Assault::Assault() {
    TRACE_OP(1, "Assault::Assault");
    AssaultReset();
}

Assault::~Assault() {
    TRACE_OP(1, "Assault::~Assault");
}

// The first step of an assault. On success the attackers flagged for the previous target have been
// released.
CharString Assault::SetDefend(int x, int y) {
    TRACE_OP(2, "Assault::SetDefend");
    if (CanDefend(x, y))
        return "";
    return Verdict();
}
