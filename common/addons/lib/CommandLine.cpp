#include "CommandLine.h"

#include "FileText.h"
#include "Logging.h"

#include <algorithm>

namespace commandline {

std::string FileName(std::string_view line, size_t at) {
    TRACE_OP(1, "commandline::FileName");
    std::string_view name = line.substr(std::min(at, line.size()));
    name = name.substr(0, name.find('\n'));
    if (!name.empty() && name.back() == '\r')
        name.remove_suffix(1);
    // The quotes come off before the cut: a cut name has lost its closing quote, and what ends it then is
    // a letter.
    if (!name.empty() && (name.front() == '"' || name.front() == '\'')) {
        const char mark = name.front();
        name.remove_prefix(1);
        if (!name.empty() && name.back() == mark)
            name.remove_suffix(1);
    }
    return std::string(name.substr(0, filetext::LetterCut(name, MaxNameLength)));
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
    TRACE_OP(1, "commandline::JoinArguments");
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (i > 0)
            line += ' ';
        // A quote mark at the start would come off when read: the quotes around keep it.
        const bool quoted = argument.find_first_of(" \t\r") != std::string::npos ||
                            (!argument.empty() && (argument.front() == '"' || argument.front() == '\''));
        line += quoted ? '"' + argument + '"' : argument;
    }
    return line;
}

} // namespace commandline
