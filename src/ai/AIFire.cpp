/*
 * Picks the computer side's fire one proposal at a time and carries an accepted proposal out.
 * FireAI walks the scan cursor over the map; TryFireHex offers each able unit of a hex to
 * TriggerFire, whose searches set aiTargetHex and end in DoFire or TriggerArtyMine, which fill the
 * target unit, fire group and message. That pending state is shared, so FireOK must come after a
 * successful FireAI and before the next one overwrites it. Between calls, NoteLastProposal
 * compares the proposed unit with a snapshot, and a unit left unchanged is passed over for the
 * rest of the stage.
 */
#include "AIFire.h"

#include "CompoundItem.h"
#include "Logging.h"
#include "Random.h"
#include "UnitItem.h"

#include <algorithm>

namespace {

constexpr int FortifiedTarget = HexPillbox | HexBunker | HexFort;
// Mine shots go only where no fortification, mine or obstacle lies, and nowhere fortified.
constexpr int NoMineGround = 0x2000FF;
// Serves twice in ShouldFireMineTarget: as the largest danger value a firer may stand at, and as
// the size of the window searched for an enemy.
constexpr int MineTargetRange = 23;
// The bit of optionFlags that must be set before TriggerEvenly will run a search limited to
// flagged hexes.
constexpr uint32_t FlaggedSearchOption = 0x40;

bool IsIndirect(const Counter& counter) {
    return (counter.unit->flags & UnitIndirectFire) != 0;
}

// Whether the weapon may go now: none once the rounds run short of the turns left, else every other time.
bool RoundsAllowDraw(int rounds, int turnsLeft) {
    // With 4 rounds, 3 turns left is more than 2 and refuses, while 2 turns left goes on to the
    // even draw. Zero rounds pass this test only when no turns are left, so callers refuse an
    // empty stock first.
    if (turnsLeft > rounds * 0.5)
        return false;
    return RandomNumber() < 0.5;
}

} // namespace

AIFire::AIFire() {
    TRACE_OP(1, "AIFire::AIFire");
}

AIFire::~AIFire() {
    TRACE_OP(1, "AIFire::~AIFire");
}

// The player declined the shown proposal: its unit is not passed over as if carrying it out had changed
// nothing, and is proposed again when the stage goes on.
void AIFire::CancelFireProposal() {
    // With the snapshot's unit null, NoteLastProposal returns early and adds nothing to
    // passedOver_. FireOK then finds no match for the firer either, so a cancelled proposal can't
    // be carried out.
    TRACE_OP(2, "AIFire::CancelFireProposal");
    lastProposed_ = Proposed{};
}

// Sets the phase's quota of mine shots from the side's remaining stock. It counts only while
// minesToFire is -1, so repeated mode 0 steps don't refill a quota already partly spent; the end
// of the mode 4 stage or ForgetFireProposal puts the -1 back.
void AIFire::CheckMines() {
    TRACE_OP(2, "AIFire::CheckMines");
    if (minesToFire != -1)
        return;
    const int rounds = artilleryMineLimit[FireSlot()];
    // Small stocks are rationed: 2 rounds give 1 shot, 3 give 2, 10 give 4, and anything above 10
    // gives 5.
    minesToFire = rounds <= 0 ? 0 : rounds <= 2 ? 1 : rounds <= 4 ? 2 : rounds <= 10 ? 4 : 5;
    if (qx::_loglevel >= 4)
        LOG_AT(LOG_AI, false, INFO, 0, "AIFire::CheckMines",
               "%s: Turn [%d] Side [%s] Total Mines [%d] Mines to Fire [%d]", "AIFire::CheckMines", turn,
               SideName(side), rounds, minesToFire);
}

// Turns the aiTargetHex chosen by the caller into a full proposal: target unit, fire group and
// message. It returns false with aiTargetUnit at 0 when no unit there can be aimed at, and the
// caller then has no proposal.
bool AIFire::DoFire(const Counter& counter, int x, int y, int mode) {
    TRACE_OP(2, "AIFire::DoFire");
    const int tx = aiTargetHex.x;
    const int ty = aiTargetHex.y;
    aiTargetUnit = 0;
    // State 2 gets a random stack position instead of a checked one. Of the searches here only the
    // flagged one can bring such a hex, since ValidTargetHex otherwise demands state 1.
    if (SpottedState(tx, ty) == 2) {
        aiTargetUnit = GuessTarget(tx, ty);
    } else if (!((mode == 0 || mode == 2 || mode == 5) && HexFlag(tx, ty, FortifiedTarget) &&
                 counter.unit->hardAttack < 5)) {
        // Modes 0, 2 and 5 skip fortified hexes for units whose hardAttack is below 5;
        // aiTargetUnit then stays 0 and the shot is dropped.
        Counter* target = nullptr;
        aiTargetUnit = TripFireCheck(counter, x, y, tx, ty, target);
    }
    if (aiTargetUnit == 0)
        return false;
    if (!(IsWWI() && IsIndirect(counter)))
        SetFlash(&aiFiringUnit, 1, x, y, tx, ty, aiTargetUnit);
    FireGroup(x, y, tx, ty, aiFiringUnit, fireGroup);
    // The report lists the positions in fireGroup, so it has to be built after FireGroup.
    fireMessage = FireReport();
    return true;
}

// Returns the first hex within 3 that passes, in column order, not the best one. It must have at
// least the danger value of the present hex, be free of mines, and be neither spotted nor visible
// to the enemy. An off-map pair means there is none.
HexPair AIFire::EscapeHex(int x, int y) const {
    TRACE_OP(2, "AIFire::EscapeHex");
    const int enemy = OtherSide(side);
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, 3, xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            if (HexDistance(x, y, hx, hy) <= 3 && danger(hx, hy) >= danger(x, y) &&
                spotted[enemy](hx, hy) != 1 && !HexFlag(hx, hy, HexAnyMines) && !CanBeSeen(hx, hy, enemy))
                return HexPair{hx, hy};
        }
    }
    return HexPair{};
}

CharString AIFire::FireAI(int mode, HexPair& firing, HexPair& target, int& unit, bool& flying) {
    TRACE_OP(2, "AIFire::FireAI");
    mineShot = false;
    // Judges the previous proposal while aiFiringHex still names its hex; TryFireHex overwrites
    // that below.
    NoteLastProposal(mode);
    if (mode == 0)
        CheckMines();
    // The cursor stays on a hex that gave a proposal, so the next call looks at the same stack
    // again for further units. Only a hex with nothing to offer moves it on. Without the
    // passed-over list, a refused unit could be proposed here again and again.
    while (scanCursor.x >= 0 && OnMap(scanCursor.x, scanCursor.y)) {
        if (TryFireHex(scanCursor.x, scanCursor.y, mode)) {
            firing = aiFiringHex;
            target = aiTargetHex;
            unit = aiFiringUnit;
            FaceTarget(firing.x, firing.y, &aiFiringUnit, 1, target.x, target.y);
            const Counter* aimed = CounterAt(target.x, target.y, aiTargetUnit);
            flying = aimed && IsFlyingHelicopter(*aimed);
            const Counter* firer = CounterAt(firing.x, firing.y, aiFiringUnit);
            // Fired flag and moved value are recorded before the shot, so the next call can tell
            // whether the proposal was carried out.
            lastProposed_ = Proposed{firer->unit, (firer->flags & CounterFired) != 0, firer->moved};
            return fireMessage;
        }
        NextScan();
    }
    // The scan has run off the map: rewind it for the next stage and forget the units passed over.
    // After mode 4 the mine quota is dropped as well, so the next mode 0 step counts it afresh.
    FirstScan();
    if (mode == 4)
        minesToFire = -1;
    StartStage();
    return "";
}

CharString AIFire::FireOK(HexPair& firing, HexPair& target) {
    TRACE_OP(2, "AIFire::FireOK");
    firing = aiFiringHex;
    target = aiTargetHex;
    if (!OnMap(firing.x, firing.y) || !OnMap(target.x, target.y))
        return "Fire cancelled";
    // The stack may have changed since the proposal, so the position must still hold the very unit
    // that was recorded, on the side to move.
    Counter* firer = CounterAt(firing.x, firing.y, aiFiringUnit);
    if (!firer || firer->unit != lastProposed_.unit || firer->Side() != side)
        return "Fire cancelled";
    // Group positions are 1-based. One beyond the present stack calls off the whole shot instead
    // of firing with part of the group.
    const int stackSize = ListCount(stacks(firing.x, firing.y));
    for (const int position : fireGroup) {
        if (position < 1 || position > stackSize)
            return "Fire cancelled";
    }
    // The special kinds are tried in a fixed order and the first that agrees wins. Several of
    // these tests draw a random number, so a later kind gets its draw only after the earlier ones
    // declined.
    int kind = FireNormal;
    if (ShouldFireMine(*firer))
        kind = FireArtilleryMines;
    else if (ShouldFireNonPersist(*firer, target.x, target.y))
        kind = FireNonPersistentChemical;
    else if (ShouldFirePersist(*firer, target.x, target.y))
        kind = FirePersistentChemical;
    else if (ShouldFireNuke(*firer, target.x, target.y))
        kind = FireNuclear;
    // Special rounds are fired by the proposed unit alone; normal fire uses the whole group.
    if (kind != FireNormal)
        return Fire(firing.x, firing.y, target.x, target.y, &aiFiringUnit, 1, aiTargetUnit, kind);
    return Fire(firing.x, firing.y, target.x, target.y, fireGroup.data(), static_cast<int>(fireGroup.size()),
                aiTargetUnit, kind);
}

CharString AIFire::FireReport() const {
    TRACE_OP(2, "AIFire::FireReport");
    CharString text = "Firing unit";
    // The firing hex is named only when SeesHex allows it, whereas the target hex is named
    // regardless.
    if (SeesHex(aiFiringHex.x, aiFiringHex.y))
        text += AtHexText(aiFiringHex.x, aiFiringHex.y).c_str();
    text += "\n";
    for (const int position : fireGroup) {
        if (const Counter* counter = CounterAt(aiFiringHex.x, aiFiringHex.y, position))
            text += "    " + ReportUnitText(*counter, aiFiringHex.x, aiFiringHex.y) + "\n";
    }
    text += "Target unit";
    text += AtHexText(aiTargetHex.x, aiTargetHex.y).c_str();
    text += "\n";
    return text;
}

// Drops the pending shot along with the stage's memory. The hexes become off-map pairs, so a late
// FireOK answers that the fire was cancelled, and minesToFire returns to uncounted.
void AIFire::ForgetFireProposal() {
    TRACE_OP(1, "AIFire::ForgetFireProposal");
    aiFiringHex = HexPair{};
    aiTargetHex = HexPair{};
    aiFiringUnit = 0;
    aiTargetUnit = 0;
    minesToFire = -1;
    mineShot = false;
    fireMessage = "";
    fireGroup.clear();
    StartStage();
}

// Goes through the stack once and keeps the last position the random holder accepts. An empty
// stack gives 0, which DoFire reads as no target.
int AIFire::GuessTarget(int x, int y) const {
    TRACE_OP(2, "AIFire::GuessTarget");
    RandomHolder choice;
    int chosen = 0;
    int position = 1;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next, ++position) {
        if (choice.Choose())
            chosen = position;
    }
    return chosen;
}

// One suitable unit is enough: an enemy that is not broken, not a deception unit and not of the
// excluded types. Other units in the same stack don't spoil the hex.
bool AIFire::HasMineTarget(int x, int y) const {
    TRACE_OP(4, "AIFire::HasMineTarget");
    if (OccupyingSide(x, y) != OtherSide(side))
        return false;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next) {
        const Counter& counter = node->value;
        const int type = counter.unit->type;
        if (!(counter.flags & CounterBroken) && !(counter.unit->flags & UnitDeception) &&
            !(type >= TypePAR && type <= TypeGM) && type != TypePRT)
            return true;
    }
    return false;
}

// Tells whether some enemy line unit within contact range has no own line unit at least as near to
// it as this hex is. For an enemy 4 hexes away, an own unit 4 or fewer hexes from that enemy
// screens the hex, and one 5 away doesn't. A hex holding usable line units of its own is never
// exposed.
bool AIFire::IsExposed(int x, int y) const {
    TRACE_OP(2, "AIFire::IsExposed");
    const int range = aiData.ContactRange[FireSlot()];
    if (danger(x, y) > range || UsableLineUnits(x, y, false))
        return false;
    std::vector<HexPair> own;
    std::vector<HexPair> enemy;
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, range, xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            if (HexDistance(x, y, hx, hy) > range || !UsableLineUnits(hx, hy, false))
                continue;
            (OccupyingSide(hx, hy) == side ? own : enemy).push_back(HexPair{hx, hy});
        }
    }
    for (const HexPair e : enemy) {
        const int reach = HexDistance(x, y, e.x, e.y);
        const bool screened = std::any_of(
            own.begin(), own.end(), [&](HexPair o) { return HexDistance(o.x, o.y, e.x, e.y) <= reach; });
        if (!screened)
            return true;
    }
    return false;
}

// Combines the hex test, the engine's own fire test, a morale draw and the state of the target.
// The morale draw is made anew for each candidate hex, so a shaken unit may refuse one hex and
// accept the next in the same search.
bool AIFire::IsTarget(const Counter& counter, int x, int y, int tx, int ty, bool flaggedOnly,
                      int mode) const {
    TRACE_OP(4, "AIFire::IsTarget");
    if (!ValidTargetHex(tx, ty, flaggedOnly))
        return false;
    if (!const_cast<AIFire*>(this)->CanFireHex(counter, x, y, tx, ty, FireNormal, false))
        return false;
    const int morale = Morale(counter, x, y, false);
    const int base = counter.unit->morale;
    // With a base morale of 6, a present 5 uses the first chance and 4 the second, both
    // percentages; 3 or less refuses outright, as does a morale of 0 whatever the base.
    if (morale < base) {
        const int down = base - morale;
        if (morale == 0 || down >= 3)
            return false;
        const int chance =
            down == 1 ? aiData.FireChanceMorale1[FireSlot()] : aiData.FireChanceMorale2[FireSlot()];
        if (!(RandomNumber() < chance / 100.0))
            return false;
    }
    if ((SpottedState(tx, ty) == 0 && !HexFlag(tx, ty, HexSpotted)) || AllBroken(tx, ty))
        return false;
    // Before mode 4, direct fire leaves alone stacks that are wholly disrupted or wholly isolated;
    // from mode 4 on they are fair targets.
    if (!IsIndirect(counter))
        return mode >= 4 || !(AllDisrupted(tx, ty) || AllIsolated(tx, ty));
    // An indirect unit that the enemy has spotted and can see fires only at hexes it sees itself.
    if (SpottedState(x, y) == 1 && CanBeSeen(x, y, OtherSide(side)) && !CanSee(x, y, tx, ty, false)) {
        ResetBlockingHex();
        return false;
    }
    return true;
}

// Accepts an empty, clear hex on a road or railway that lies at a lower danger value than the
// firer, within 4 to 20. At least three neighbours must not be clear, so the mines land on a route
// hemmed in by rough ground; two such neighbours are not enough.
bool AIFire::MineHex(int hx, int hy, int x, int y) const {
    TRACE_OP(4, "AIFire::MineHex");
    if (HexFlag(hx, hy, NoMineGround) || stacks(hx, hy).head)
        return false;
    const int here = danger(hx, hy);
    if (here >= danger(x, y) || here < 4 || here > 20 || HexTerrain(hx, hy) != TerrainClear)
        return false;
    if (!HexHasRoadExit(hx, hy) && !HexHasRail(hx, hy))
        return false;
    int rough = 0;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx, ny;
        if (Adjacent(d, hx, hy, nx, ny) && HexTerrain(nx, ny) != TerrainClear)
            ++rough;
    }
    return rough > 2;
}

void AIFire::NoteLastProposal(int mode) {
    TRACE_OP(2, "AIFire::NoteLastProposal");
    // A new mode starts a new stage. StartStage sets stageMode_ to -1, so the mode has to be
    // stored after it.
    if (mode != stageMode_)
        StartStage();
    stageMode_ = mode;
    if (!lastProposed_.unit || !OnMap(aiFiringHex.x, aiFiringHex.y))
        return;
    // The unit is looked up by its item, not its stack position, which may have shifted. If its
    // fired flag and moved value are as they were, the proposal came to nothing and the unit is
    // passed over; if either changed, or the unit has left the hex, nothing is added.
    for (const ListNode<Counter>* node = stacks(aiFiringHex.x, aiFiringHex.y).head; node; node = node->next) {
        const Counter& counter = node->value;
        if (counter.unit == lastProposed_.unit &&
            ((counter.flags & CounterFired) != 0) == lastProposed_.fired &&
            counter.moved == lastProposed_.moved)
            passedOver_.push_back(counter.unit);
    }
    lastProposed_ = Proposed{};
}

bool AIFire::PassedOver(const Counter& counter) const {
    return std::find(passedOver_.begin(), passedOver_.end(), counter.unit) != passedOver_.end();
}

// Weapons that leave the ground contaminated spare the attacker's own objectives and routes.
bool AIFire::ShouldFireLasting(int rounds, const Counter& counter, int tx, int ty, const char* operation,
                               const char* retaliation) const {
    if (rounds <= 0 || !(counter.unit->flags & UnitWMD) || IsWater(tx, ty) ||
        HexFlag(tx, ty, HexAnyContamination))
        return false;
    if (attackPosture &&
        (objectives(tx, ty).type != ObjectiveNone || HexHasRoadExit(tx, ty) || HexHasRail(tx, ty)))
        return false;
    // Once contamination is present, the weapon goes without the check of rounds against turns and
    // without a draw.
    if (contaminationPresent) {
        if (qx::_loglevel >= 2)
            LOG_AT(LOG_AI, false, INFO, 0, operation, "in %s(), %s", operation, retaliation);
        return true;
    }
    return RoundsAllowDraw(rounds, lastTurn - turn);
}

// Decides in FireOK whether the shot lays mines. A shot planned by TriggerArtyMine is taken from
// the quota here, when it is carried out, so a refused proposal costs nothing.
bool AIFire::ShouldFireMine(const Counter& counter) {
    TRACE_OP(2, "AIFire::ShouldFireMine");
    const int rounds = artilleryMineLimit[FireSlot()];
    if (rounds <= 0 || minesToFire <= 0 || !IsIndirect(counter))
        return false;
    if (mineShot) {
        --minesToFire;
        if (qx::_loglevel >= 2)
            LOG_AT(LOG_AI, false, INFO, 0, "AIFire::ShouldFireMine", "in %s(), Mine Shot",
                   "AIFire::ShouldFireMine");
        return true;
    }
    return RoundsAllowDraw(rounds, lastTurn - turn);
}

bool AIFire::ShouldFireMineTarget(const Counter& counter, int x, int y, HexPair& enemy) const {
    TRACE_OP(2, "AIFire::ShouldFireMineTarget");
    if (!IsIndirect(counter) || artilleryMineLimit[FireSlot()] <= 0 || minesToFire <= 0 ||
        danger(x, y) > MineTargetRange)
        return false;
    // The comparison is strict, so an enemy at exactly 23 hexes is not found, and among equally
    // near ones the first scanned stays. The enemy hex has meaning only when the result is true.
    int nearest = MineTargetRange;
    enemy = HexPair{};
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, MineTargetRange, xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            const int distance = HexDistance(x, y, hx, hy);
            if (distance < nearest && HasMineTarget(hx, hy)) {
                nearest = distance;
                enemy = HexPair{hx, hy};
            }
        }
    }
    return enemy.x >= 0;
}

// Chemicals and nuclear weapons share their tests; on the attack the non-persistent kind goes only at
// the ground the attack needs, the lasting ones never there.
bool AIFire::ShouldFireNonPersist(const Counter& counter, int tx, int ty) const {
    TRACE_OP(2, "AIFire::ShouldFireNonPersist");
    const int rounds = nonPersistentChemicalLimit[FireSlot()];
    if (rounds <= 0 || !(counter.unit->flags & UnitWMD) || IsWater(tx, ty) ||
        HexFlag(tx, ty, HexAnyContamination))
        return false;
    // On the attack the target must be an objective or lie on a road or railway, the reverse of
    // the test in ShouldFireLasting.
    if (attackPosture && objectives(tx, ty).type == ObjectiveNone && !HexHasRoadExit(tx, ty) &&
        !HexHasRail(tx, ty))
        return false;
    if (contaminationPresent) {
        if (qx::_loglevel >= 2)
            LOG_AT(LOG_AI, false, INFO, 0, "AIFire::ShouldFireNonPersist",
                   "in %s(), Chemical weapon retaliation", "AIFire::ShouldFireNonPersist");
        return true;
    }
    return RoundsAllowDraw(rounds, lastTurn - turn);
}

bool AIFire::ShouldFireNuke(const Counter& counter, int tx, int ty) const {
    TRACE_OP(2, "AIFire::ShouldFireNuke");
    return ShouldFireLasting(nuclearLimit[FireSlot()], counter, tx, ty, "AIFire::ShouldFireNuke",
                             "Nuclear weapon retaliation");
}

bool AIFire::ShouldFirePersist(const Counter& counter, int tx, int ty) const {
    TRACE_OP(2, "AIFire::ShouldFirePersist");
    return ShouldFireLasting(persistentChemicalLimit[FireSlot()], counter, tx, ty,
                             "AIFire::ShouldFirePersist", "Chemical weapon retaliation");
}

// No stage has mode -1, so the next step is sure to begin as a new stage.
void AIFire::StartStage() {
    TRACE_OP(2, "AIFire::StartStage");
    passedOver_.clear();
    lastProposed_ = Proposed{};
    stageMode_ = -1;
}

// Plans a mine shot at empty ground between the firer and the nearest enemy, only when the side is
// not attacking. The proposal has no target unit, and mineShot tells ShouldFireMine which kind it
// is.
bool AIFire::TriggerArtyMine(const Counter& counter, int x, int y) {
    TRACE_OP(2, "AIFire::TriggerArtyMine");
    HexPair enemy;
    if (attackPosture || !ShouldFireMineTarget(counter, x, y, enemy))
        return false;
    const int reach = std::min(HexDistance(x, y, enemy.x, enemy.y), counter.unit->MaxRange());
    RandomHolder choice;
    HexPair chosen;
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, reach, xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            const int fromFirer = HexDistance(x, y, hx, hy);
            const int fromEnemy = HexDistance(enemy.x, enemy.y, hx, hy);
            // Keeps the hex roughly between firer and enemy. With a reach of 15, distances of 12
            // and 10 add up to 22 and pass the limit of 25, while 14 and 13 make 27 and fail.
            // Choose stands last so that only hexes passing every test enter the draw.
            if (fromFirer <= reach && fromEnemy <= reach && fromFirer + fromEnemy <= reach + 10 &&
                MineHex(hx, hy, x, y) && choice.Choose())
                chosen = HexPair{hx, hy};
        }
    }
    if (chosen.x < 0)
        return false;
    aiTargetHex = chosen;
    aiTargetUnit = 0;
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_AI, false, INFO, 0, "AIFire::TriggerArtyMine",
               "in %s(), Mine Shot Unit %s to (%d %d) Danger %d", "AIFire::TriggerArtyMine",
               counter.unit->name.c_str(), chosen.x, chosen.y, danger(chosen.x, chosen.y));
    // ShouldFireMineTarget has already required an indirect firer, so this matches DoFire's rule
    // that such fire shows no flash in WWI.
    if (!IsWWI())
        SetFlash(&aiFiringUnit, 1, x, y, chosen.x, chosen.y, 0);
    FireGroup(x, y, chosen.x, chosen.y, aiFiringUnit, fireGroup);
    fireMessage = FireReport();
    mineShot = true;
    return true;
}

bool AIFire::TriggerClosest(const Counter& counter, int x, int y, int mode) {
    TRACE_OP(2, "AIFire::TriggerClosest");
    aiTargetHex = HexPair{};
    const int range = counter.unit->MaxRange();
    RandomSC fresh;
    int nearest = INT_MAX;
    int ties = 0;
    int xmin, xmax, ymin, ymax;
    ClampWindow(x, y, range, xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            const int distance = HexDistance(x, y, hx, hy);
            // The distance tests come first, so hexes farther than the best found skip the
            // costlier target test and its morale draw.
            if (distance > range || distance > nearest || !IsTarget(counter, x, y, hx, hy, false, mode))
                continue;
            if (distance < nearest) {
                nearest = distance;
                ties = 1;
                // Ties are settled in one pass: the second hex at the same distance replaces the
                // first with chance 1/2, the third with 1/3, which leaves all of them equally
                // likely. A nearer hex restarts the count.
                aiTargetHex = HexPair{hx, hy};
            } else if (1.0 / ++ties > fresh.Next()) {
                aiTargetHex = HexPair{hx, hy};
            }
        }
    }
    return aiTargetHex.x >= 0 && DoFire(counter, x, y, mode);
}

// Three times in four the nearest target is taken, otherwise one drawn from everything in range.
// If the chosen way finds nothing, the other is not tried.
bool AIFire::TriggerDirect(const Counter& counter, int x, int y, int mode) {
    TRACE_OP(2, "AIFire::TriggerDirect");
    if (RandomNumber() < 0.75)
        return TriggerClosest(counter, x, y, mode);
    return TriggerEvenly(counter, x, y, HexPair{x, y}, counter.unit->MaxRange(), false, mode);
}

// Draws one target among those within radius of centre. The centre only bounds the search;
// IsTarget still judges each hex from the firer's place, so a centre out of range yields nothing.
bool AIFire::TriggerEvenly(const Counter& counter, int x, int y, HexPair centre, int radius, bool flaggedOnly,
                           int mode) {
    TRACE_OP(2, "AIFire::TriggerEvenly");
    if (flaggedOnly && !(static_cast<uint32_t>(optionFlags) & FlaggedSearchOption))
        return false;
    aiTargetHex = HexPair{};
    RandomHolder choice;
    int xmin, xmax, ymin, ymax;
    ClampWindow(centre.x, centre.y, radius, xmin, xmax, ymin, ymax);
    for (int hx = xmin; hx <= xmax; ++hx) {
        for (int hy = ymin; hy <= ymax; ++hy) {
            if (HexDistance(centre.x, centre.y, hx, hy) <= radius &&
                IsTarget(counter, x, y, hx, hy, flaggedOnly, mode) && choice.Choose())
                aiTargetHex = HexPair{hx, hy};
        }
    }
    return aiTargetHex.x >= 0 && DoFire(counter, x, y, mode);
}

// Direct-fire units go straight to TriggerDirect. Indirect ones first see whether they should get
// away, then whether the enemy is upon them, and only then choose freely.
bool AIFire::TriggerFire(const Counter& counter, int x, int y, int mode) {
    TRACE_OP(2, "AIFire::TriggerFire");
    if (!IsIndirect(counter))
        return TriggerDirect(counter, x, y, mode);
    // A threatened unit holds its fire if there is a hex to escape to; with none, it goes on and
    // may fire.
    if (danger(x, y) == 1 || IsExposed(x, y)) {
        const HexPair escape = EscapeHex(x, y);
        if (escape.x >= 0) {
            if (qx::_loglevel >= 2)
                LOG_AT(LOG_AI, false, INFO, 0, "AIFire::TriggerFire",
                       "%s: Turn [%d] Side [%s] [%s] Index [%d] At [%d,%d] Has Escape Hex [%d,%d]",
                       "AIFire::TriggerFire", turn, SideName(side), counter.unit->name.c_str(), aiFiringUnit,
                       x, y, escape.x, escape.y);
            return false;
        }
    }
    // In an enemy zone of control, four times in five only the nearest target is considered, and a
    // failure there ends the attempt.
    if (InEnemyZOC(x, y, side) && RandomNumber() < 0.8)
        return TriggerClosest(counter, x, y, mode);
    const int range = counter.unit->MaxRange();
    // The order is the priority: mines, flagged hexes, the river crossing named in the orders,
    // then any target in range. Each search starts only after the one before gave no proposal.
    return TriggerArtyMine(counter, x, y) || TriggerEvenly(counter, x, y, HexPair{x, y}, range, true, mode) ||
           TrySupportFire(counter, x, y, mode) ||
           TriggerEvenly(counter, x, y, HexPair{x, y}, range, false, mode);
}

bool AIFire::TryFireHex(int x, int y, int mode) {
    TRACE_OP(4, "AIFire::TryFireHex");
    if (OccupyingSide(x, y) != side)
        return false;
    aiFiringHex = HexPair{x, y};
    // The 1-based position advances with the node, because TriggerFire passes aiFiringUnit on to
    // the flash and the fire group.
    aiFiringUnit = 1;
    for (const ListNode<Counter>* node = stacks(x, y).head; node; node = node->next, ++aiFiringUnit) {
        if (UnitCanFire(node->value, x, y, mode) && TriggerFire(node->value, x, y, mode))
            return true;
    }
    return false;
}

bool AIFire::TrySupportFire(const Counter& counter, int x, int y, int mode) {
    TRACE_OP(2, "AIFire::TrySupportFire");
    if (!IsIndirect(counter))
        return false;
    // Orders are looked up for the formation, so the unit's parents are climbed until the echelon
    // is no longer above EchelonD. Running out of parents means no support fire.
    const Item* formation = counter.unit;
    while (formation && formation->echelon > EchelonD)
        formation = formation->parent;
    if (!formation)
        return false;
    const Order* order = OrderSet::Find(formation, orders[FireSlot()]);
    if (!order || !order->HasDestination() || !OnMap(order->destination.x, order->destination.y) ||
        !HexHasRiverCrossing(order->destination.x, order->destination.y))
        return false;
    // Only the ground within 2 hexes of the crossing is searched.
    return TriggerEvenly(counter, x, y, order->destination, 2, false, mode);
}

// Weeds out units before any target search. Those passed over in this stage, those able to clear
// mines or obstacles in their own hex, and plotted units other than engineers don't fire.
bool AIFire::UnitCanFire(const Counter& counter, int x, int y, int mode) const {
    TRACE_OP(4, "AIFire::UnitCanFire");
    if (PassedOver(counter) || !const_cast<AIFire*>(this)->CanFire(counter, false))
        return false;
    if (CanClear(counter) && HexFlag(x, y, HexMinesOrObstacles))
        return false;
    if ((counter.flags & CounterPlotted) && counter.unit->type != TypeENG &&
        !(counter.unit->flags & UnitBridgeEngineer))
        return false;
    const bool indirect = IsIndirect(counter);
    // Modes 0 and 1 take indirect units that have not fired, 2 and 3 add direct units that have
    // not moved, 5 takes indirect units only, and mode 4 takes whatever passed the tests above.
    switch (mode) {
    case 0:
    case 1:
        return indirect && !(counter.flags & CounterFired);
    case 2:
    case 3:
        return indirect || counter.moved == 0;
    case 5:
        return indirect;
    default:
        return true;
    }
}

bool AIFire::ValidTargetHex(int tx, int ty, bool flaggedOnly) const {
    TRACE_OP(4, "AIFire::ValidTargetHex");
    if (OccupyingSide(tx, ty) != OtherSide(side))
        return false;
    // A flagged search relies on the hex flag alone; otherwise the hex must hold forces and be in
    // spotted state 1.
    if (flaggedOnly)
        return HexFlag(tx, ty, HexSpotted);
    return ForcesInHex(tx, ty) && SpottedState(tx, ty) == 1;
}
