#include "StartValues.h"

#include "CommandLine.h"
#include "FileNames.h"
#include "GameFolders.h"
#include "Logging.h"
#include "Misc.h"

#include <algorithm>
#include <cctype>

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The side after "x", blanks before it allowed; -1 unless it is one digit, 0 or 1. Without digits the
// reading stays where it was, so that a file name after a blank is not taken for switches. A side
// written apart from its switch ends the group (detached): what follows it is the file name, even when
// nothing separates the two ("-x 0day.btl").
int ReadSide(const std::string& line, size_t& at, bool& detached) {
    size_t first = at;
    while (first < line.size() && IsBlank(line[first]))
        ++first;
    size_t end = first;
    while (end < line.size() && IsDigit(line[end]))
        ++end;
    if (end == first)
        return -1;
    detached = first != at;
    at = end;
    if (end - first != 1)
        return -1;
    const int side = line[first] - '0';
    return side <= 1 ? side : -1;
}
} // namespace

bool StartValues::IsSavedBattleName(const std::string& name) {
    return filenames::HasExtension(name, "btl");
}

bool StartValues::Parse(const std::string& line) {
    TRACE_OP(1, "StartValues::Parse");
    size_t at = 0;
    for (;;) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size() || line[at] != '-')
            break;
        bool detached = false;
        for (++at; at < line.size() && !IsBlank(line[at]) && !detached;) {
            const char letter = line[at++];
            switch (letter) {
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
                startView = letter - '1';
                break;
            case 'Z':
                startView = RandomInt(5) - 1;
                break;
            case 'L':
            case 'A':
                // Only a digit belongs to the switch: a blank after it still ends the group.
                if (at < line.size() && IsDigit(line[at]))
                    (letter == 'L' ? logLevel : aiLogLevel) = line[at++] - '0';
                break;
            case 'T':
                testMode = true;
                testFlag = true;
                continuousAI = true;
                break;
            case 'C':
                testFlag = true;
                continuousAI = true;
                break;
            case 'M':
                aiPause = true;
                break;
            case 'G':
                altSheetLayout = true;
                break;
            case 'i':
                specialMode = true;
                break;
            case 's':
                openGettingStarted = true;
                break;
            case 'P':
                waitForPassFile = true;
                break;
            case 'R':
                logsInTempFolder = true;
                break;
            case 'V':
                printVersion = true;
                break;
            case 'o':
                openAsBattle = true;
                break;
            case 'h':
                startMode = 1;
                break;
            case 'c':
                startMode = 2;
                break;
            case 'e':
                startMode = 3;
                break;
            case 't':
                startMode = 5;
                break;
            case 'l':
                startMode = 6;
                break;
            case 'x':
                playSide = ReadSide(line, at, detached);
                playSideGiven = playSide != -1;
                sideRefused = sideRefused || !playSideGiven;
                break;
            default:
                break;
            }
        }
    }
    scenario = commandline::FileName(line, at);
    return !sideRefused;
}

std::string StartValues::StartFile() const {
    TRACE_OP(1, "StartValues::StartFile");
    const bool bare = scenario.find_first_of(":\\/") == std::string::npos;
    if (!bare || !IsSavedBattleName(scenario))
        return scenario;
    std::string file;
    JoinPath(file, folders::Saves, scenario);
    return file;
}
