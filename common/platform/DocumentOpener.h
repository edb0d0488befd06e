#pragma once
// Opens documents and manuals. The viewer comes from the profile (section "Install", value
// "PdfViewer": a program and its arguments, with %DEST% and %FILE% standing for the named
// destination and the file); when unset, "evince --named-dest" where installed, else the
// desktop's default opener without a destination. Programs always start with an argument list,
// never through a shell.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx {

struct LaunchCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// Starts a program detached; false when it could not be started.
using ProcessLauncher =
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;
// The full path of a program found on the search path, empty when there is none.
using ProgramFinder = std::function<std::string(const std::string& name)>;

class DocumentOpener {
public:
    // Without arguments: QProcess's detached start and the search path.
    DocumentOpener();
    DocumentOpener(ProcessLauncher launcher, ProgramFinder finder);

    // The command that opens a file, at a named destination when one is given and the viewer
    // takes one; nothing when no viewer can be found.
    std::optional<LaunchCommand> CommandFor(const std::string& path, const std::string& destination) const;
    // The hook of the support library: a relative data name is resolved under the home folder. A missing
    // viewer (with the setting that names one) or a viewer that does not start is told in an error box.
    bool Open(const std::string& path, const std::string& destination) const;

    // A command line split into words: blanks separate, double quotes group, no shell rules.
    static std::vector<std::string> SplitCommandLine(const std::string& line);

private:
    ProcessLauncher launcher_;
    ProgramFinder finder_;
};

} // namespace qx
