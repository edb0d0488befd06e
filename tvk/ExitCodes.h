#pragma once
// The codes the game ends with in an unattended run, for the scripts that drive it.
enum ExitCode {
    ExitBattleEnded = 0,
    ExitScenarioUnreadable = 1, // missing, unopenable or unreadable
    ExitCommandLineRefused = 2, // refused command line, or no title in the folder
    ExitStoppedByPass = 3,      // the "pass" file stopped the A/I
    ExitNoProgress = 4,         // no A/I step or phase change for two minutes
    ExitTurnFileSaved = 0,      // a turn-file game's local control ended and its file was saved
    ExitTurnFileUnsaved = 5,    // ... and its file could not be saved
    ExitNetworkFailed = 6,      // the network session could not be hosted or joined
    ExitSaveFailed = 7,         // a battle's save at the end of a phase could not be written
};
