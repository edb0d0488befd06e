#pragma once
// The scenario header as the editor's header dialog edits it: a working copy taken from the engine,
// checked against the reader's fields and put back through the engine's setters.
#include "CharString.h"
#include "Phase.h"

class Units;

struct ScenarioHeader {
    // Everything the dialog shows, from the engine.
    void Load(const Units& engine);
    // "" when every value reads back as it is, else the first refusal. With the header as the scenario
    // was read, a value still as read is not refused: the reader took it. The A/I file is always checked,
    // since the file the editor writes names one whatever format it was read from.
    CharString Check(const ScenarioHeader* asRead = nullptr) const;
    // The title, start, victory levels, limits, visibility (current held within the range), conditions
    // and A/I file. Storm and early termination are ground flags; the option flags stay as they are.
    void Apply(Units& engine) const;

    CharString title;
    Phase start;
    int victoryLevels[4] = {0, 0, 0, 0};
    bool earlyTermination = false;
    int supplyLevel[2] = {100, 100};
    int missileExperience[2] = {0, 0};
    int persistentChemicalLimit[2] = {0, 0};
    int nonPersistentChemicalLimit[2] = {0, 0};
    int nuclearLimit[2] = {0, 0};
    int artilleryMineLimit[2] = {0, 0};
    int visibility = 0;
    int visibilityMin = 0;
    int visibilityMax = 0;
    int condition = 0;
    int bestCondition = 0;
    int worstCondition = 0;
    bool storm = false;
    bool corpsAttachments = true;
    CharString aiFile;
};
