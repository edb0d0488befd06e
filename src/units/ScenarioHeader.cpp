/*
 * Carries the scenario header between the engine and a copy that can be edited, and checks that
 * copy. Load fills the copy, Check judges it and Apply puts it back. Apply does not call Check, so
 * a caller that wants bad values refused must call Check first. Storm and early termination are
 * plain booleans here but single bits of the engine's groundFlags, which Load tests and Apply sets
 * through SetBit.
 */
#include "ScenarioHeader.h"

#include "ScenarioFields.h"
#include "Units.h"

#include <algorithm>

namespace {

// The arrays are taken by reference with their size, so an array of another length does not
// compile.
void CopyPair(int (&to)[2], const int (&from)[2]) {
    to[0] = from[0];
    to[1] = from[1];
}

void SetBit(uint32_t& flags, uint32_t bit, bool on) {
    // The other bits keep their values: flags of 5 with bit 4 switched off give 1.
    flags = on ? flags | bit : flags & ~bit;
}

} // namespace

void ScenarioHeader::Apply(Units& engine) const {
    TRACE_OP(1, "ScenarioHeader::Apply");
    engine.title = title;
    engine.SetStartDate(start);
    engine.SetVictoryLevels(victoryLevels[0], victoryLevels[1], victoryLevels[2], victoryLevels[3]);
    SetBit(engine.groundFlags, GroundEarlyTermination, earlyTermination);
    CopyPair(engine.supplyLevel, supplyLevel);
    CopyPair(engine.missileExperience, missileExperience);
    CopyPair(engine.persistentChemicalLimit, persistentChemicalLimit);
    CopyPair(engine.nonPersistentChemicalLimit, nonPersistentChemicalLimit);
    CopyPair(engine.nuclearLimit, nuclearLimit);
    CopyPair(engine.artilleryMineLimit, artilleryMineLimit);
    engine.SetVisibility(visibility, visibilityMin, visibilityMax);
    engine.SetConditions(condition, bestCondition, worstCondition);
    SetBit(engine.groundFlags, GroundStorm, storm);
    // When IsWWI() is false the engine gets true, whatever the copy holds; otherwise the copy
    // decides.
    engine.corpsAttachments = !IsWWI() || corpsAttachments;
    engine.aiFile = aiFile;
}

CharString ScenarioHeader::Check(const ScenarioHeader* asRead) const {
    TRACE_OP(1, "ScenarioHeader::Check");
    struct Checked {
        const FieldRange* range;
        int value;
        int asRead;
    };
    // Without a header as read, this refers to the copy itself, only so that the table below can
    // be filled.
    const ScenarioHeader& read = asRead ? *asRead : *this;
    // The order of the rows decides which refusal comes first. Victory levels and weapon limits
    // may be any whole number, so they have no row.
    const Checked values[] = {
        {&field::Month, start.month, read.start.month},
        {&field::Day, start.day, read.start.day},
        {&field::Hour, start.hour, read.start.hour},
        {&field::FirstSide, start.side, read.start.side},
        {&field::Turn, start.lastTurn, read.start.lastTurn},
        {&field::Supply, supplyLevel[0], read.supplyLevel[0]},
        {&field::Supply, supplyLevel[1], read.supplyLevel[1]},
        {&field::Visibility, visibility, read.visibility},
        {&field::Visibility, visibilityMin, read.visibilityMin},
        {&field::Visibility, visibilityMax, read.visibilityMax},
        {&field::GroundCondition, condition, read.condition},
        {&field::GroundCondition, bestCondition, read.bestCondition},
        {&field::GroundCondition, worstCondition, read.worstCondition},
    };
    for (const auto& [range, value, readValue] : values) {
        // The test of asRead is needed: without it each value would equal itself when no header is
        // given, and nothing would be refused. With one, a visibility of 120 that was read so
        // passes, but a change to 130 is refused, as the field ends at 99.
        if (asRead && value == readValue)
            continue;
        CharString refusal = range->Check(value);
        if (refusal.Length() > 0)
            return refusal;
    }
    // CheckModuleFile would refuse an empty name too, but without saying what to choose.
    if (aiFile.Length() == 0)
        return "AI File is empty: choose a file of the folder Data";
    const CharString refusal = CheckModuleFile("Data", aiFile);
    return refusal.Length() > 0 ? "AI File " + refusal : refusal;
}

void ScenarioHeader::Load(const Units& engine) {
    TRACE_OP(1, "ScenarioHeader::Load");
    title = engine.title;
    start.CopyFrom(engine);
    // Copies the engine's whole array, which must not hold more than the four levels there is room
    // for here.
    std::copy(std::begin(engine.victoryLevels), std::end(engine.victoryLevels), victoryLevels);
    earlyTermination = (engine.groundFlags & GroundEarlyTermination) != 0;
    CopyPair(supplyLevel, engine.supplyLevel);
    CopyPair(missileExperience, engine.missileExperience);
    CopyPair(persistentChemicalLimit, engine.persistentChemicalLimit);
    CopyPair(nonPersistentChemicalLimit, engine.nonPersistentChemicalLimit);
    CopyPair(nuclearLimit, engine.nuclearLimit);
    CopyPair(artilleryMineLimit, engine.artilleryMineLimit);
    visibility = engine.visibility;
    visibilityMin = engine.visibilityMin;
    visibilityMax = engine.visibilityMax;
    condition = engine.condition;
    bestCondition = engine.bestCondition;
    worstCondition = engine.worstCondition;
    storm = (engine.groundFlags & GroundStorm) != 0;
    corpsAttachments = engine.corpsAttachments;
    aiFile = engine.aiFile;
}
