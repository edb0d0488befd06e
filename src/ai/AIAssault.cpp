/*
 * Plans, proposes and carries out assaults for the side to move. A pass walks the map with the
 * shared scan cursor, and for each enemy hex PlanAssault commits units from the neighbouring hexes
 * and judges the odds; the first good plan becomes the proposal. AssaultOK then checks the plan
 * again, makes the travel mode changes it relied on and resolves it, or calls it off. The plan
 * lives in the defending hex and in work flags on the counters, so a proposal has to be answered
 * before the next pass call replans.
 */
#include "AIAssault.h"

#include "Logging.h"
#include "Misc.h"
#include "Random.h"
#include "UnitItem.h"

#include <algorithm>
#include <cstdio>

namespace {

// Stands in when the halved defender loss values come to 0 and no ratio can be formed.
constexpr double DefaultOddsThreshold = 2.0;

bool IsObjective(const Objective& objective) {
    return objective.type != ObjectiveNone;
}

} // namespace

AIAssault::AIAssault() {
    TRACE_OP(1, "AIAssault::AIAssault");
}

AIAssault::~AIAssault() {
    TRACE_OP(1, "AIAssault::~AIAssault");
}

// The rules judge each unit against their own defending hex.
void AIAssault::AddToAssault(int ax, int ay, int /*dx*/, int /*dy*/) {
    TRACE_OP(4, "AIAssault::AddToAssault");
    int position = 1;
    for (ListNode<Counter>* node = stacks(ax, ay).head; node; node = node->next, ++position) {
        Counter& counter = node->value;
        // A mark from an earlier plan would make ApplyTravelAt switch a unit that no longer needs
        // it.
        counter.workFlags &= ~WorkAsIfTravel;
        if (counter.workFlags & XHasAIHoldOrder) {
            if (qx::_loglevel >= 3)
                LOG_AT(LOG_AI, false, INFO, 0, "AIAssault::AddToAssault",
                       "%s: Turn [%d] Side [%s] No Assault [%s] Index [%d] At [%d,%d] XHasAIHoldOrder is set",
                       "AIAssault::AddToAssault", turn, SideName(side), counter.unit->name.c_str(), position,
                       ax, ay);
            continue;
        }
        uint32_t marks = 0;
        if (CanAttack(ax, ay, counter)) {
            marks = WorkAssaultCommitted;
        } else if (!(counter.flags & CounterTravel) && CanChangeTravel(ax, ay, &position, 1)) {
            // Tried as if in travel mode, with the same share of its allowance spent.
            const int spent = counter.moved;
            // Read before the travel flag is set, since the share already spent is measured
            // against the allowance of the present mode.
            const int before = MovementAllowance(counter);
            counter.flags |= CounterTravel;
            counter.SetMoved(SpentAfterChange(spent, before, MovementAllowance(counter)));
            if (CanAttack(ax, ay, counter))
                marks = WorkAssaultCommitted | WorkAsIfTravel;
            // The trial is undone whether or not it succeeded. Only the marks survive, and the
            // real change waits for ApplyTravel once the assault is confirmed.
            counter.flags &= ~CounterTravel;
            counter.moved = spent;
        }
        if (marks == 0)
            continue;
        counter.workFlags |= marks;
        assaultMessage += "\n    ";
        assaultMessage += ReportUnitText(counter, ax, ay);
    }
}

bool AIAssault::ApplyTravel() {
    TRACE_OP(2, "AIAssault::ApplyTravel");
    // Without a defending hex there is nothing to switch, which counts as success.
    if (defendX == -1 && defendY == -1)
        return true;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int x = 0;
        int y = 0;
        if (Adjacent(d, defendX, defendY, x, y) && !ApplyTravelAt(x, y))
            return false;
    }
    return true;
}

bool AIAssault::ApplyTravelAt(int x, int y) {
    TRACE_OP(4, "AIAssault::ApplyTravelAt");
    int position = 1;
    for (ListNode<Counter>* node = stacks(x, y).head; node; node = node->next, ++position) {
        Counter& counter = node->value;
        if (!(counter.workFlags & WorkAsIfTravel))
            continue;
        if (!TravelMode(x, y, &position, 1))
            return false;
        // The change itself withdraws the unit from the assault.
        counter.workFlags = (counter.workFlags & ~WorkAsIfTravel) | WorkAssaultCommitted;
    }
    return true;
}

CharString AIAssault::AssaultAIFirstPass(HexPair& defending) {
    TRACE_OP(1, "AIAssault::AssaultAIFirstPass");
    return AssaultPass(true, defending);
}

CharString AIAssault::AssaultAISecondPass(HexPair& defending) {
    TRACE_OP(1, "AIAssault::AssaultAISecondPass");
    return AssaultPass(false, defending);
}

// The checks run from harmless to lasting: the proposal must still match the planned hex and the
// enemy must still hold it, then the odds are worked out afresh, and only then do units really
// change mode. OddsGood adds a second odds line to the message, which the cancelled report shows.
CharString AIAssault::AssaultOK(HexPair& defending) {
    TRACE_OP(1, "AIAssault::AssaultOK");
    defending = aiDefendHex;
    const HexPair at = aiDefendHex;
    if (at.x < 0 || defendX != at.x || defendY != at.y || OccupyingSide(at.x, at.y) != OtherSide(side)) {
        CallOff();
        return "Assault cancelled";
    }
    if (!OddsGood()) {
        const CharString text = assaultMessage + "\n" + "Assault cancelled";
        CallOff();
        return text;
    }
    if (!ApplyTravel()) {
        CallOff();
        return "Assault cancelled";
    }
    const CharString report = AssaultResolve();
    // A captured hex now holds own units, so the boxes of their orders grow to take it in.
    if (OccupyingSide(at.x, at.y) == side)
        UpdateAIBoxes(at.x, at.y);
    return report;
}

// Starts from wherever the scan cursor stands and rewinds it after a proposal, so the next call
// searches the map from the start again. Hexes called off are skipped; without that the same plan
// would be proposed endlessly. When the map is exhausted the list is emptied, so a hex called off
// in the first pass may be tried again in the second.
CharString AIAssault::AssaultPass(bool impairedOnly, HexPair& defending) {
    TRACE_OP(2, "AIAssault::AssaultPass");
    const int enemy = OtherSide(side);
    while (scanCursor.x >= 0 && OnMap(scanCursor.x, scanCursor.y)) {
        const HexPair at = scanCursor;
        if (OccupyingSide(at.x, at.y) == enemy && (!impairedOnly || AllImpaired(at.x, at.y)) &&
            !CalledOff(at.x, at.y) && PlanAssault(at.x, at.y)) {
            aiDefendHex = at;
            defending = at;
            FirstScan();
            return assaultMessage;
        }
        NextScan();
    }
    if (!impairedOnly)
        AssaultReset();
    FirstScan();
    calledOff_.clear();
    return "";
}

bool AIAssault::BeachNearby() const {
    TRACE_OP(4, "AIAssault::BeachNearby");
    if (defendX == -1 && defendY == -1)
        return false;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int x = 0;
        int y = 0;
        if (Adjacent(d, defendX, defendY, x, y) && HexTerrain(x, y) == TerrainBeach)
            return true;
    }
    return false;
}

// The hex is listed once at most, and not at all when there is no proposal.
void AIAssault::CallOff() {
    TRACE_OP(2, "AIAssault::CallOff");
    AssaultReset();
    if (aiDefendHex.x >= 0 && !CalledOff(aiDefendHex.x, aiDefendHex.y))
        calledOff_.push_back(aiDefendHex);
}

bool AIAssault::CalledOff(int x, int y) const {
    return std::any_of(calledOff_.begin(), calledOff_.end(),
                       [x, y](HexPair h) { return h.x == x && h.y == y; });
}

// The tests run in order of weight. Across a river only a defended objective is worth attacking;
// otherwise an objective may be attacked from anywhere, while an own objective hex is not left for
// a lesser target.
bool AIAssault::CanAttackFrom(int ax, int ay, int dx, int dy) const {
    TRACE_OP(4, "AIAssault::CanAttackFrom");
    const bool objectiveDefended = IsObjective(objectives(dx, dy));
    if (HasRiverHexside(ax, ay, dx, dy))
        return objectiveDefended;
    if (objectiveDefended)
        return true;
    if (IsObjective(objectives(ax, ay)))
        return false;
    // Against a fortified hex the limits below do not apply. Otherwise units stay in their own
    // fortification unless assaultMode is 1, and units on ground with a combat modifier attack
    // only into ground that has one too: a modifier of 2 here and 0 there gives false.
    if (!HexFlag(dx, dy, HexAnyFortification)) {
        if (HexFlag(ax, ay, HexAnyFortification) && assaultMode != 1)
            return false;
        if (pdata.terrainCombatModifiers[HexTerrain(ax, ay)] != 0)
            return pdata.terrainCombatModifiers[HexTerrain(dx, dy)] != 0;
    }
    return true;
}

void AIAssault::ForgetAssaultProposal() {
    TRACE_OP(1, "AIAssault::ForgetAssaultProposal");
    aiDefendHex = HexPair{};
    assaultMessage = "";
    assaultMode = 0;
    calledOff_.clear();
    warnedThreshold_ = false;
}

bool AIAssault::OddsGood() {
    TRACE_OP(4, "AIAssault::OddsGood");
    return OddsGood(AssaultOddsI());
}

// The odds line is added to the message on every call, even when the answer is false.
bool AIAssault::OddsGood(double odds) {
    TRACE_OP(4, "AIAssault::OddsGood");
    const double threshold = OddsThreshold();
    char line[64];
    std::snprintf(line, sizeof line, "\nAssault Odds: [%.2lf]", odds);
    assaultMessage += line;
    // On turns other than day turns in WWI, only normal and surrender objectives are worth an
    // assault, whatever the odds.
    if (IsWWI() && !IsDayTurn()) {
        if (defendX == -1 && defendY == -1)
            return false;
        const int kind = objectives(defendX, defendY).type;
        if (kind != ObjectiveNormal && kind != ObjectiveSurrender)
            return false;
    }
    // Odds of exactly -1 pass whatever the threshold is.
    if (odds == -1 || odds >= threshold)
        return true;
    // Landings accept a quarter of the usual odds.
    return odds != 0 && BeachNearby() && threshold <= 4 * odds;
}

double AIAssault::OddsThreshold() {
    TRACE_OP(4, "AIAssault::OddsThreshold");
    // The sum is widened to long long so that two large values cannot overflow, and the halving
    // drops fractions. Attacker values 1 and 4 give 2, defender values 1 and 2 give 1, so the
    // threshold is 2.0; defender values 0 and 1 give 0 and lead to the default.
    const long long attacker = (1LL * pdata.attackerLowValue + pdata.attackerHighValue) / 2;
    const long long defender = (1LL * pdata.defenderLowValue + pdata.defenderHighValue) / 2;
    if (defender != 0)
        return static_cast<double>(attacker) / defender;
    // The warning appears once until ForgetAssaultProposal clears the flag, as this runs for each
    // plan judged.
    if (!warnedThreshold_) {
        warnedThreshold_ = true;
        LOG_AT(LOG_ERROR, false, WARNING, ID_DATA, "AIAssault::OddsThreshold",
               "in %s(), (\"Defender Low Value\" + \"Defender High Value\") / 2 is 0: assault odds of %.1lf "
               "needed",
               "AIAssault::OddsThreshold", DefaultOddsThreshold);
    }
    return DefaultOddsThreshold;
}

bool AIAssault::PlanAssault(int x, int y) {
    TRACE_OP(4, "AIAssault::PlanAssault");
    AssaultReset();
    // A text from SetDefend or GoodAssault means a refusal; an empty one lets the plan go on.
    if (SetDefend(x, y).Length() > 0)
        return false;
    // Marks left in the neighbours by anything before this plan never join it.
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        if (Adjacent(d, x, y, nx, ny))
            AssaultReset(nx, ny);
    }
    assaultMessage = "Assault";
    assaultMessage += AtHexText(x, y).c_str();
    RandomSC fresh;
    // Starts at a random side and goes clockwise through all six. A draw of 0.5 gives index 3; the
    // cap at 5 covers a draw of 1.
    DirectionSet d = DirectionSet::FromIndex(std::min(5, static_cast<int>(6 * fresh.Next())));
    for (int i = 0; i < 6; ++i, d = d.Clockwise()) {
        int nx = 0;
        int ny = 0;
        if (Adjacent(d, x, y, nx, ny) && OccupyingSide(nx, ny) == side && CanAttackFrom(nx, ny, x, y))
            AddToAssault(nx, ny, x, y);
    }
    if (GoodAssault().Length() > 0)
        return false;
    return OddsGood();
}
