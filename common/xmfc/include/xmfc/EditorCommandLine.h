#pragma once
// The command line the editors share: groups of switch letters after "-" ("1" to "5" a view, "L" and a
// digit the log level, "P" wait for the file "pass", "R" logs in this user's temporary folder, "V" print
// the version and stop), then the name of the file to open as commandline::FileName reads it.
#include "CommandLine.h"

#include <string>

struct EditorCommandLine {
    static constexpr size_t MaxNameLength = commandline::MaxNameLength;

    int startView = -1; // "1" to "5": 0 to 4
    int logLevel = -1;  // "L" and a digit; -1 none
    bool waitForPassFile = false;
    bool logsInTempFolder = false;
    bool printVersion = false;
    std::string file;

    // "Mon D YYYY", the day without a leading blank: the build date the editors' version lines and About
    // boxes show.
    static std::string BuildDate();
    // The arguments after the program's name as one line (commandline::JoinArguments).
    static std::string JoinArguments(int argc, char** argv);
    // Letters it does not know are passed over; "L" takes the next character only when it is a digit.
    static EditorCommandLine Parse(const std::string& line);
    // The folder of the logs, made when missing: "Logs" in the home folder, or with "R" "Logs" in a
    // folder of this user's own under the system's temporary folder; the home folder's when no such
    // folder can be had safely.
    std::string LogFolder(const std::string& home) const;
};
