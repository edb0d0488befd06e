/*
 * Turns the editor's command line into values: option words that start with a dash come first, and
 * what follows them is the file name. JoinArguments makes the line that Parse can read from the
 * program's arguments.
 */
#include "xmfc/EditorCommandLine.h"

#include "Auxiliary.h"
#include "CommandLine.h"
#include "Logging.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::string EditorCommandLine::BuildDate() {
    TRACE_OP(1, "EditorCommandLine::BuildDate");
    std::string date;
    // __DATE__ pads a day below 10 with a second blank; runs of blanks become one.
    for (const char c : std::string(__DATE__))
        if (c != ' ' || (!date.empty() && date.back() != ' '))
            date += c;
    return date;
}

std::string EditorCommandLine::JoinArguments(int argc, char** argv) {
    // Starts at argv + 1 to leave out the program's name, so argc must be at least 1.
    return commandline::JoinArguments(std::vector<std::string>(argv + 1, argv + argc));
}

std::string EditorCommandLine::LogFolder(const std::string& home) const {
    return qx::MakeLogFolder(home, logsInTempFolder);
}

EditorCommandLine EditorCommandLine::Parse(const std::string& line) {
    TRACE_OP(1, "EditorCommandLine::Parse");
    EditorCommandLine values;
    size_t at = 0;
    for (;;) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size() || line[at] != '-')
            break;
        // Letters may share one dash, and unknown ones are passed over. "-3L2" gives startView 2
        // and logLevel 2: the digit after L is consumed with it and does not choose a view.
        for (++at; at < line.size() && !IsBlank(line[at]); ++at) {
            const char letter = line[at];
            if (letter >= '1' && letter <= '5')
                values.startView = letter - '1';
            else if (letter == 'L' && at + 1 < line.size() && IsDigit(line[at + 1]))
                values.logLevel = line[++at] - '0';
            else if (letter == 'P')
                values.waitForPassFile = true;
            else if (letter == 'R')
                values.logsInTempFolder = true;
            else if (letter == 'V')
                values.printVersion = true;
        }
    }
    values.file = commandline::FileName(line, at);
    return values;
}
