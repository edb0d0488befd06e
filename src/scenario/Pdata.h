#pragma once
// The numeric rule tables of a title, named after the parameter editor's labels; a value held once
// per side is an array indexed by side (0 is "Side-A", 1 is "Side-B"). And the random draws that use
// the loss ranges.
#include <iosfwd>

class Pdata {
public:
    static constexpr int FileVersion = 26;
    static constexpr int Terrains = 20;
    static constexpr int Features = 17;
    static constexpr int Conditions = 5;
    static constexpr int Mobilities = 14;
    // The file carries the mobility columns 0-12; Helicopter keeps its default.
    static constexpr int FileMobilities = 13;
    // "Move Cost" rows: the terrains, then the hexside features.
    static constexpr int CostRows = Terrains + Features;
    static constexpr int FileLines = 96;
    static constexpr int FileValues = 717;

    Pdata();

    // Percentage of air power left at a visibility of that many hexes.
    int AirVisibilityLimit(int visibility) const;
    int AttackerLoss(int amount, int modifier, int side, int advantage) const;
    void Clear();
    int DefenderLoss(int amount, int modifier, int side, int advantage) const;
    static int DrawHits(int value, int count, int modifier, int side, int advantage);
    static int DrawLoss(int amount, int modifier, int low, int high);
    int FireLoss(int amount, int modifier, int side, int advantage) const;
    // The whole file as Write writes it; on bad content the data-error flag is raised on the bad line,
    // false returned and this record left unchanged.
    bool Read(std::istream& in);
    // Opens the file and reads it through a counting buffer; reports what failed.
    bool ReadFile(const char* path);
    bool RubbleCheck(int value, int modifier) const;
    static void ShiftRange(int side, int advantage, int& low, int& high);
    bool Write(std::ostream& out) const;

    int version;
    int terrainElevations[Terrains];
    int dawn;
    int dusk;
    int dayDelta;
    int nightDelta;
    int maxRoad;
    int maxStacking;
    int footSpeed;
    int infantryDefenseFactor;
    double diggingIn;
    double bunkerProb;
    int mineProb;
    int moveMod[Conditions][Mobilities];
    int moveCost[CostRows][Mobilities];
    int movementElevationMod;
    int terrainCombatModifiers[Terrains];
    int hexSideCombatModifiers[Features];
    int elevationModifier;
    int fireLowValue;
    int fireHighValue;
    int attackerLowValue;
    int attackerHighValue;
    int defenderLowValue;
    int defenderHighValue;
    int infantryStrength;
    int infantryEffectiveness;
    int bridgeBuild[2];
    int improvedModifier;
    int trenchModifier;
    int bunkerModifier;
    int pillboxModifier;
    int bunkerDefense;
    int pillboxDefense;
    bool hasDawnDusk;
    int fatigueRecovery;
    int airAvailibility[2];
    int railAllowance;
    int railCapacity[2];
    int counterbattery[2];
    int airInterdiction[2];
    int interdictionEffect;
    int airInterception[2];
    int samIntercept[2];
    int lightBridgeStrength;
    int mediumBridgeStrength;
    int heavyBridgeStrength;
    int unitRecovery[2];
    int rubbleFireValue;
    int zocMultiplier;
    int stockpiling[2];
    int settingUp[2];
    int refuelPercentage;
    int indirectFireMod[2];
    int stockpiledFire[2];
    int dustSpotting[2];
    double rangeEffectModifier;
    int breakdown[2];
    int airLimitationValues[5];
    int deceptionRange[2];
    int deceptionEffect[2];
    int deceptionDamage[2];
    int deceptionDetect[2];
    int pontoonWait[2];
    int airStrikeLimit[2];
    int wirelessIntercept[2];
    int airDropLoss[2];
    int wiredBridgeSide;
    int smallBridgeWiredValue;
    int bigBridgeWiredValue;
    int congestionSide;
    int congestionExpiration;
    int frozenPenalty[2];
    int invasionSide;
    int invasionPercent;
    int invasionLoss;
    double nukeFactor[2];
    int maxTowedGuns;
    int nightMoveDisruption;
    double artilleryHardTargetMod;
    double qualityFireMod;
    double replacement[2];
    double maxFatigueFactor;
    int moraleCheckMultiplier;
    int patrolSpotDist[2];
    int wiHqReveal[2];
    int fortificationRubble;
    int bombingScatterProb;
};
