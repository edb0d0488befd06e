#pragma once
// The values of the game's command line that the window takes before it creates itself: groups of
// switch letters after "-", then the name of a scenario or battle as commandline::FileName reads it.
#include "CommandLine.h"

#include <string>

struct StartValues {
    static constexpr size_t MaxNameLength = commandline::MaxNameLength;

    bool continuousAI = false;       // "C", and "T"
    bool testFlag = false;           // "C", and "T": continuous from the start, backup-named saves
    bool testMode = false;           // "T": the unattended run
    bool aiPause = false;            // "M"
    bool specialMode = false;        // "i"
    bool openGettingStarted = false; // "s"
    bool altSheetLayout = false;     // "G"
    bool waitForPassFile = false;    // "P"
    bool logsInTempFolder = false;   // "R"
    bool printVersion = false;       // "V"
    bool openAsBattle = false;       // "o"
    // "h" 1 network host, "c" 2 network caller, "e" 3 play by e-mail, "t" 5 hot-seat, "l" 6 no start
    // action; 0 none.
    int startMode = 0;
    int startView = -1;         // "1" to "5": 0 to 4; "Z": one of them at random; -1 none
    int logLevel = -1;          // "L" and a digit; -1 none
    int aiLogLevel = -1;        // "A" and a digit; -1 none
    bool playSideGiven = false; // "x" and a side: that side against the computer
    int playSide = -1;
    bool sideRefused = false; // "x" without the side 0 or 1
    std::string scenario;

    // Whether a name is of a saved battle: ".btl" at its end, in any case.
    static bool IsSavedBattleName(const std::string& name);
    // Reads a command line; false when "x" names no side (0 or 1), which then counts as not given.
    // Letters it does not know are passed over.
    bool Parse(const std::string& line);
    // The file the start opens. A saved battle named without a folder lies in "Saves" whatever the
    // switches say of it: the scenarios' folder, where the start looks for every other bare name, holds
    // none.
    std::string StartFile() const;
};
