#pragma once
// The A/I's tuning per side, read from the A/I parameter file that the scenario names.

class AIData {
public:
    static constexpr int ParameterCount = 14;
    // A value beyond this ends the read of a file.
    static constexpr long long ValueLimit = 1000000;

    AIData();

    // Starts from the defaults, then takes what the file gives: the name is a bare name or
    // "Folder\\name" under the data folder. A missing file leaves the defaults; a value that does
    // not read, or lies beyond the limit, ends the read with a warning naming the file and line.
    void Read(const char* fileName);

    // The parameters in file order; [0] side 0, [1] side 1.
    int ContactRange[2];
    int FrontRange[2];
    int NearestSideRadius[2];
    int FallbackDistance[2];
    int StopDigInRange[2];
    int DigInLow[2];
    int DigInHigh[2];
    int LeaveRailRange[2];
    int DisruptedFallbackChance[2];
    int FireChanceMorale1[2];
    int FireChanceMorale2[2];
    int PreOrderDuration[2];
    int HoldLossThreshold[2];
    int LossFallbackPercent[2];
    int OrderResetMode;
    bool ReactToObjectives;
    bool ReplaceTakenObjectives;
    int version;

private:
    int (*Parameter(int index))[2];
};
