/*
 * Supplies the fixed folder and manual names and joins them into backslash paths, and holds the
 * one value that changes at run time, the log folder, in a single shared string.
 */
#include "GameFolders.h"

#include "Logging.h"

namespace folders {
const char* const Data = "Data";
const char* const Scenarios = "Scenarios";
const char* const Saves = "Saves";
const char* const Screens = "Screens";
const char* const Manuals = "Manuals";
const char* const PdfViewer = "Manuals\\SumatraPDF.exe";
const char* const Info = "Info";
const char* const Map = "Map";
const char* const Maps = "Maps";
const char* const OOBs = "OOBs";
const char* const Media = "Media";
const char* const Logs = "Logs";

namespace {
// A function-local static is built on first use, so the folder can be set or read even while other
// globals are still being constructed.
std::string& LogFolderText() {
    static std::string folder;
    return folder;
}
} // namespace

const std::string& LogFolder() {
    return LogFolderText();
}

void SetLogFolder(const std::string& folder) {
    LogFolderText() = folder;
}
} // namespace folders

namespace manuals {
const char* const General = "vlr.pdf";
const char* const User = "user.pdf";
const char* const DialogHelp = "user.pdf";
const char* const Guide = "guide.pdf";
const char* const Notes = "notes.pdf";
const char* const Changes = "changelog.pdf";
const char* const Started = "started.pdf";
const char* const Editor = "qxedit.pdf";
const char* const OobEditor = "qxoob.pdf";
const char* const ParamEditor = "qxparam.pdf";
const char* const SubEditor = "qxsub.pdf";
} // namespace manuals

void JoinPath(std::string& out, const std::string& folder, const std::string& name) {
    TRACE_OP(3, "JoinPath");
    // Assigning first means out must not be the same string as name. "Saves" and "a.btl" give
    // "Saves\a.btl"; an empty folder gives just the name.
    out = folder;
    if (!out.empty() && out.back() != '\\')
        out += '\\';
    out += name;
}
