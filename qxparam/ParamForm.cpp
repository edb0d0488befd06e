/*
 * Builds the tree of groups and fields that edits a parameter record, and beside it a flat list
 * that ties each field to the record member it edits. BuildParamForm calls the Add functions in
 * turn; each makes a GroupFiller per group, which hangs the group under the root and then adds a
 * field and a FormLeaf for every call. The tree owns the fields, while a leaf holds plain pointers
 * to field and member, so record and tree must stay in place as long as the list is used. The main
 * window copies values both ways by walking that list.
 */
#include "ParamForm.h"

#include "Hex.h"
#include "ItemTables.h"
#include "Logging.h"
#include "Misc.h"
#include "Pdata.h"

#include <string>

namespace {

// Appends the fields of one group and records their bindings.
class GroupFiller {
public:
    // The group joins root at once, so groups appear in the order their fillers are made. The
    // filler may end with its scope, since root owns the group that group_ refers to.
    GroupFiller(CompoundField& root, std::vector<FormLeaf>& leaves, const std::string& caption, int perRow)
        : group_(*root.Add(std::make_unique<CompoundField>(caption.c_str(), perRow))), leaves_(leaves) {}

    // Edits a bool through an IntField showing 1 or 0. On the way back any number but 0 counts as
    // true, so a typed 7 is stored as true and shown as 1 after the next DataToFields.
    void Flag(const char* label, bool& member, FilePlace place) {
        FormLeaf leaf;
        leaf.flag = &member;
        leaf.place = place;
        leaf.intField = group_.Add(std::make_unique<IntField>(label, member ? 1 : 0));
        leaves_.push_back(leaf);
    }
    // Sets neither real nor flag, which is how the main window's copy loops recognise an integer
    // leaf. The field takes the member's value as it is now; later changes to the record reach it
    // through SetValue.
    void Int(const char* label, int& member, FilePlace place, bool rowBreak = false) {
        FormLeaf leaf;
        leaf.integer = &member;
        leaf.place = place;
        leaf.intField = group_.Add(std::make_unique<IntField>(label, member, rowBreak));
        leaves_.push_back(leaf);
    }
    // The pointer real marks the leaf: the copy loops test it first and then use realField, so the
    // two must be set together.
    void Real(const char* label, double& member, FilePlace place, bool rowBreak = false) {
        FormLeaf leaf;
        leaf.real = &member;
        leaf.place = place;
        leaf.realField = group_.Add(std::make_unique<DoubleField>(label, member, rowBreak));
        leaves_.push_back(leaf);
    }

private:
    CompoundField& group_;
    std::vector<FormLeaf>& leaves_;
};

// The order of calls sets the order on the form, and the place does not have to follow it: Has
// Dawn Dusk at {3, 3} comes after {4, 2}, and Max Towed Guns at {90, 1} after {5, 2}.
void AddTimeAndStacking(CompoundField& root, std::vector<FormLeaf>& leaves, Pdata& p) {
    GroupFiller time(root, leaves, "Time Parameters", 4);
    time.Int("Dawn", p.dawn, {3, 1});
    time.Int("Dusk", p.dusk, {3, 2});
    time.Int("Day Delta", p.dayDelta, {4, 1});
    time.Int("Night Delta", p.nightDelta, {4, 2});
    time.Flag("Has Dawn Dusk", p.hasDawnDusk, {3, 3});

    GroupFiller stacking(root, leaves, "Stacking Values", 4);
    stacking.Int("Max Road", p.maxRoad, {5, 1});
    stacking.Int("Max Stacking", p.maxStacking, {5, 2});
    stacking.Int("Max Towed Guns", p.maxTowedGuns, {90, 1});
}

// Index 0 of a two-element member belongs to Side-A and index 1 to Side-B, as in the other groups
// with sides. Fields here stand four to a row unless a true last argument ends the row early.
void AddMisc(CompoundField& root, std::vector<FormLeaf>& leaves, Pdata& p) {
    GroupFiller misc(root, leaves, "Misc Values", 4);
    misc.Int("Foot Speed", p.footSpeed, {5, 3});
    misc.Int("Infantry Defense Factor", p.infantryDefenseFactor, {5, 4});
    misc.Real("Digging In", p.diggingIn, {6, 1});
    misc.Real("Bunker Prob", p.bunkerProb, {6, 2});
    misc.Int("Mine Prob", p.mineProb, {6, 3});
    misc.Int("Fatigue Recovery", p.fatigueRecovery, {6, 4});
    // Third field of its row: ending the row here lets the two availability and the two
    // interdiction fields share the next one.
    misc.Int("Night Move Disruption", p.nightMoveDisruption, {6, 6}, true);
    misc.Int("Side-A Air Availibility", p.airAvailibility[0], {59, 1});
    misc.Int("Side-B Air Availibility", p.airAvailibility[1], {59, 2});
    misc.Int("Side-A Air Interdiction", p.airInterdiction[0], {62, 1});
    misc.Int("Side-B Air Interdiction", p.airInterdiction[1], {62, 2});
    misc.Int("Interdiction Effect", p.interdictionEffect, {62, 3}, true);
    misc.Int("Side-A Air Interception", p.airInterception[0], {70, 1});
    misc.Int("Side-B Air Interception", p.airInterception[1], {70, 2});
    misc.Int("Side-A Wireless Intercept", p.wirelessIntercept[0], {83, 1});
    misc.Int("Side-B Wireless Intercept", p.wirelessIntercept[1], {83, 2});
    misc.Int("Side-A WI HQ Reveal", p.wiHqReveal[0], {95, 1});
    misc.Int("Side-B WI HQ Reveal", p.wiHqReveal[1], {95, 2});
    misc.Int("Side-A Rail Capacity", p.railCapacity[0], {60, 2});
    misc.Int("Side-B Rail Capacity", p.railCapacity[1], {60, 3});
    misc.Int("Rail Allowance", p.railAllowance, {60, 1});
    // Places that begin with 57 are spread over three groups: 1 to 6 in Combat Values, 7 and 8
    // here, 9 and 10 in Bridge Values.
    misc.Int("Infantry Strength", p.infantryStrength, {57, 7});
    misc.Int("Infantry Effectiveness", p.infantryEffectiveness, {57, 8}, true);
    misc.Int("Side-A Unit Recovery", p.unitRecovery[0], {64, 1});
    misc.Int("Side-B Unit Recovery", p.unitRecovery[1], {64, 2});
    misc.Int("Rubble Fire Value", p.rubbleFireValue, {65, 1});
    misc.Int("Fortification Rubble", p.fortificationRubble, {65, 2});
    misc.Int("Refuel Percentage", p.refuelPercentage, {68, 1});
    misc.Int("Side-A Dust Spotting", p.dustSpotting[0], {72, 1});
    misc.Int("Side-B Dust Spotting", p.dustSpotting[1], {72, 2});
    misc.Int("Side-A Breakdown", p.breakdown[0], {74, 1});
    misc.Int("Side-B Breakdown", p.breakdown[1], {74, 2});
    misc.Int("Side-A Air Drop Loss", p.airDropLoss[0], {84, 1});
    misc.Int("Side-B Air Drop Loss", p.airDropLoss[1], {84, 2});
    misc.Int("Congestion Side", p.congestionSide, {86, 1});
    misc.Int("Congestion Expiration", p.congestionExpiration, {86, 2});
    misc.Int("Side-A Frozen Penalty", p.frozenPenalty[0], {87, 1});
    misc.Int("Side-B Frozen Penalty", p.frozenPenalty[1], {87, 2});
    misc.Real("Max Fatigue Factor", p.maxFatigueFactor, {93, 1});
    misc.Int("Morale Check Multiplier", p.moraleCheckMultiplier, {93, 2}, true);
    misc.Int("Invasion Side", p.invasionSide, {88, 1});
    misc.Int("Invasion Percent", p.invasionPercent, {88, 2});
    misc.Int("Invasion Loss", p.invasionLoss, {88, 3}, true);
    misc.Real("Side-A Replacement", p.replacement[0], {92, 1});
    misc.Real("Side-B Replacement", p.replacement[1], {92, 2});
    misc.Int("Side-A Patrol Spot Dist", p.patrolSpotDist[0], {94, 1});
    misc.Int("Side-B Patrol Spot Dist", p.patrolSpotDist[1], {94, 2});
    misc.Int("Bombing Scatter Prob", p.bombingScatterProb, {96, 1});
}

void AddBridgesAirArtillery(CompoundField& root, std::vector<FormLeaf>& leaves, Pdata& p) {
    GroupFiller bridges(root, leaves, "Bridge Values", 4);
    bridges.Int("Side-A Bridge Build", p.bridgeBuild[0], {57, 9});
    bridges.Int("Side-B Bridge Build", p.bridgeBuild[1], {57, 10});
    bridges.Int("Side-A Pontoon Wait", p.pontoonWait[0], {81, 1});
    bridges.Int("Side-B Pontoon Wait", p.pontoonWait[1], {81, 2});
    bridges.Int("Light Bridge Strength", p.lightBridgeStrength, {63, 1});
    bridges.Int("Medium Bridge Strength", p.mediumBridgeStrength, {63, 2});
    bridges.Int("Heavy Bridge Strength", p.heavyBridgeStrength, {63, 3}, true);
    bridges.Int("Wired Bridge Side", p.wiredBridgeSide, {85, 1});
    bridges.Int("Small Bridge Wired Value", p.smallBridgeWiredValue, {85, 2});
    bridges.Int("Big Bridge Wired Value", p.bigBridgeWiredValue, {85, 3});

    GroupFiller air(root, leaves, "Air Limitation Values", 4);
    // The label counts from 1 and the array from 0: Visibility 3 Hexes edits
    // airLimitationValues[2] and has the place {76, 3}.
    air.Int("Visibility 1 Hex", p.airLimitationValues[0], {76, 1});
    air.Int("Visibility 2 Hexes", p.airLimitationValues[1], {76, 2});
    air.Int("Visibility 3 Hexes", p.airLimitationValues[2], {76, 3});
    air.Int("Visibility 4 Hexes", p.airLimitationValues[3], {76, 4});
    air.Int("Visibility 5 Hexes", p.airLimitationValues[4], {76, 5}, true);
    air.Int("Side-A Air Strike Limit", p.airStrikeLimit[0], {82, 1});
    air.Int("Side-B Air Strike Limit", p.airStrikeLimit[1], {82, 2});

    GroupFiller artillery(root, leaves, "Artillery Values", 4);
    artillery.Int("Side-A Counterbattery", p.counterbattery[0], {61, 1});
    artillery.Int("Side-B Counterbattery", p.counterbattery[1], {61, 2});
    artillery.Int("Side-A Stockpiling", p.stockpiling[0], {66, 1});
    artillery.Int("Side-B Stockpiling", p.stockpiling[1], {66, 2});
    artillery.Int("Side-A Stockpiled Fire", p.stockpiledFire[0], {71, 1});
    artillery.Int("Side-B Stockpiled Fire", p.stockpiledFire[1], {71, 2});
    artillery.Int("Side-A Setting Up", p.settingUp[0], {67, 1});
    artillery.Int("Side-B Setting Up", p.settingUp[1], {67, 2});
    artillery.Int("Side-A Indirect Fire Mod", p.indirectFireMod[0], {69, 1});
    artillery.Int("Side-B Indirect Fire Mod", p.indirectFireMod[1], {69, 2});
}

void AddCombatAndDeception(CompoundField& root, std::vector<FormLeaf>& leaves, Pdata& p) {
    GroupFiller combat(root, leaves, "Combat Values", 4);
    combat.Int("Fire Low Value", p.fireLowValue, {57, 1});
    combat.Int("Fire High Value", p.fireHighValue, {57, 2});
    combat.Int("Attacker Low Value", p.attackerLowValue, {57, 3});
    combat.Int("Attacker High Value", p.attackerHighValue, {57, 4});
    combat.Int("Defender Low Value", p.defenderLowValue, {57, 5});
    combat.Int("Defender High Value", p.defenderHighValue, {57, 6});

    GroupFiller deception(root, leaves, "Deception Values", 4);
    deception.Int("Side-A Deception Range", p.deceptionRange[0], {77, 1});
    deception.Int("Side-B Deception Range", p.deceptionRange[1], {77, 2});
    deception.Int("Side-A Deception Effect", p.deceptionEffect[0], {78, 1});
    deception.Int("Side-B Deception Effect", p.deceptionEffect[1], {78, 2});
    deception.Int("Side-A Deception Damage", p.deceptionDamage[0], {79, 1});
    deception.Int("Side-B Deception Damage", p.deceptionDamage[1], {79, 2});
    deception.Int("Side-A Deception Detect", p.deceptionDetect[0], {80, 1});
    deception.Int("Side-B Deception Detect", p.deceptionDetect[1], {80, 2});
}

void AddMovement(CompoundField& root, std::vector<FormLeaf>& leaves, Pdata& p) {
    GroupFiller elevations(root, leaves, "Terrain Elevations", 4);
    // The second number of a place starts at 1, so terrain 0 goes with {2, 1}.
    for (int t = 0; t < Pdata::Terrains; ++t)
        elevations.Int(TerrainName(t), p.terrainElevations[t], {2, t + 1});

    // moveCost is indexed by row first and mobility second, so one group runs down one column m:
    // terrain 2 of mobility 1 edits moveCost[2][1] with the place {16, 2}.
    for (int m = 0; m < Pdata::FileMobilities; ++m) {
        GroupFiller cost(root, leaves, std::string("Move Cost: ") + MobilityName(m), 5);
        // The break on the last terrain starts the features on a fresh row, however many terrains
        // stand in the last row of five.
        for (int t = 0; t < Pdata::Terrains; ++t)
            cost.Int(TerrainName(t), p.moveCost[t][m], {14 + t, m + 1}, t == Pdata::Terrains - 1);
        // Features follow the terrains in the same array: feature 0 is row Pdata::Terrains, not
        // row 0, while its place counts from 35.
        for (int f = 0; f < Pdata::Features; ++f)
            cost.Int(FeatureName(f), p.moveCost[Pdata::Terrains + f][m], {35 + f, m + 1});
    }
    for (int m = 0; m < Pdata::FileMobilities; ++m) {
        GroupFiller mod(root, leaves, std::string("Move Mod: ") + MobilityName(m), 5);
        for (int c = 0; c < Pdata::Conditions; ++c)
            mod.Int(ConditionName(c), p.moveMod[c][m], {8 + c, m + 1});
    }

    GroupFiller modifiers(root, leaves, "Movement Modifiers", 4);
    // Its place {6, 5} fits between Fatigue Recovery at {6, 4} and Night Move Disruption at {6,
    // 6}, which are shown under Misc Values.
    modifiers.Int("ZOC Multiplier", p.zocMultiplier, {6, 5});
    modifiers.Int("Movement Elevation Mod", p.movementElevationMod, {53, 1});
}

void AddCombatModifiers(CompoundField& root, std::vector<FormLeaf>& leaves, Pdata& p) {
    GroupFiller terrain(root, leaves, "Terrain Combat Modifiers", 4);
    for (int t = 0; t < Pdata::Terrains; ++t)
        terrain.Int(TerrainName(t), p.terrainCombatModifiers[t], {54, t + 1});

    // Features index this array from 0, unlike in moveCost, where they come after the terrains.
    GroupFiller hexside(root, leaves, "Hex Side Combat Modifiers", 4);
    for (int f = 0; f < Pdata::Features; ++f)
        hexside.Int(FeatureName(f), p.hexSideCombatModifiers[f], {55, f + 1});

    GroupFiller combat(root, leaves, "Combat Modifiers", 4);
    combat.Int("Improved Modifier", p.improvedModifier, {58, 1});
    combat.Int("Trench Modifier", p.trenchModifier, {58, 2});
    combat.Int("Bunker Modifier", p.bunkerModifier, {58, 3});
    combat.Int("Pillbox Modifier", p.pillboxModifier, {58, 4});
    combat.Int("Bunker Defense", p.bunkerDefense, {58, 5});
    combat.Int("Pillbox Defense", p.pillboxDefense, {58, 6});
    combat.Int("Elevation Modifier", p.elevationModifier, {56, 1});
    combat.Real("Range Effect Modifier", p.rangeEffectModifier, {73, 1});
    combat.Real("Artillery Hard Target Mod", p.artilleryHardTargetMod, {90, 2});
    combat.Real("Quality Fire Mod", p.qualityFireMod, {91, 1});
}

} // namespace

std::unique_ptr<CompoundField> BuildParamForm(Pdata& record, std::vector<FormLeaf>& leaves) {
    TRACE_OP(1, "BuildParamForm");
    auto root = std::make_unique<CompoundField>("Parameter Data", 1);
    // Leaves of an earlier build would still point at that build's fields, so the list starts
    // empty.
    leaves.clear();
    // This order also decides which refused field the main window names: its search goes through
    // the tree and stops at the first one it meets.
    AddTimeAndStacking(*root, leaves, record);
    AddMisc(*root, leaves, record);
    AddBridgesAirArtillery(*root, leaves, record);
    AddCombatAndDeception(*root, leaves, record);
    AddMovement(*root, leaves, record);
    AddCombatModifiers(*root, leaves, record);
    return root;
}
