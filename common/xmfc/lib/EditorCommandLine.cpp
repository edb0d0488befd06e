#include "xmfc/EditorCommandLine.h"

#include "Logging.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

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
    if (name.size() > EditorCommandLine::MaxNameLength)
        name.resize(EditorCommandLine::MaxNameLength);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}
// A folder of this user only: made private when new; another user's folder or a link planted in its
// place must not receive our logs.
bool IsOwnFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directory(folder, error);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    ::chmod(folder.c_str(), 0700);
    return true;
}
} // namespace

std::string EditorCommandLine::LogFolder(const std::string& home) const {
    TRACE_OP(1, "EditorCommandLine::LogFolder");
    fs::path folder = fs::path(home) / "Logs";
    if (logsInTempFolder) {
        std::error_code error;
        const fs::path own = fs::temp_directory_path(error) / ("qx-" + std::to_string(::getuid()));
        if (!error && IsOwnFolder(own))
            folder = own / "Logs";
        else
            LOG_AT(LOG_STDERR, false, WARNING, 0, "EditorCommandLine::LogFolder",
                   "no safe temporary folder for the logs, writing them to %s", folder.c_str());
    }
    std::error_code error;
    fs::create_directories(folder, error);
    return folder.string();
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
