#include "xmfc/EditorCommandLine.h"

#include "Auxiliary.h"
#include "FileText.h"
#include "Logging.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The rest of the line as a name: up to a line end, a carriage return dropped, the quotes around it
// removed so that a name with blanks can be given.
std::string FileName(const std::string& line, size_t at) {
    std::string name = line.substr(at, line.find('\n', at) - at);
    if (!name.empty() && name.back() == '\r')
        name.pop_back();
    name.resize(filetext::LetterCut(name, EditorCommandLine::MaxNameLength));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}
} // namespace

std::string EditorCommandLine::BuildDate() {
    TRACE_OP(1, "EditorCommandLine::BuildDate");
    std::string date;
    for (const char c : std::string(__DATE__))
        if (c != ' ' || (!date.empty() && date.back() != ' '))
            date += c;
    return date;
}

std::string EditorCommandLine::JoinArguments(int argc, char** argv) {
    TRACE_OP(1, "EditorCommandLine::JoinArguments");
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (i > 1)
            line += ' ';
        if (argument.find_first_of(" \t") != std::string::npos)
            line += '"' + argument + '"';
        else
            line += argument;
    }
    return line;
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
    values.file = FileName(line, at);
    return values;
}
