/*
 * Prepares, shows and checks a file choice that should stay in one data folder. The constructor
 * builds the request, DoModal hands it to the user interface and keeps the answer, and the getters
 * return it. ProposedName and ChosenInFolder serve the steps before and after the dialog.
 */
#include "Auxiliary.h"
#include "FileText.h"
#include "Logging.h"
#include "MessageBox.h"
#include "xmfc/FileDialog.h"

#include <cstring>
#include <filesystem>

namespace {

// A data name below the working folder as a path, each component matched without regard to case.
std::string PathBelow(const std::string& working, const std::string& name) {
    if (name.empty())
        return working;
    if (name.starts_with('/'))
        return name;
    const std::string resolved = qx::ResolvePath(name);
    // ResolvePath may give back a relative path, which is then placed below the working folder.
    return resolved.starts_with('/') ? resolved : working + "/" + resolved;
}

} // namespace

bool ChosenInFolder(const XCFileOpenDialog& dialog, const char* folder, const char* takenFrom,
                    const char* caption) {
    TRACE_OP(1, "ChosenInFolder");
    // The message and the log entry come only with a refusal, so a caller need not report it
    // again.
    if (LiesInFolder(dialog.GetPathName().c_str(), folder))
        return true;
    const std::filesystem::path chosen(dialog.GetPathName().c_str());
    const std::string expected = qx::ResolvePath(folder);
    const std::string shown = filetext::ShownName(chosen.string());
    LOG_AT(LOG_ERROR, false, ERROR, ID_OPEN, "ChosenInFolder", "%s is not in the folder %s", shown.c_str(),
           filetext::ShownName(expected).c_str());
    MessageBoxX((shown + " is not in the folder " + filetext::ShownName(expected) + ".\n" + takenFrom +
                 ": copy the file there to choose it.")
                    .c_str(),
                caption, MB_OK | MB_ICONERROR);
    return false;
}

std::string InitialFileName(const char* folder, const char* name, const char* extension) {
    TRACE_OP(1, "InitialFileName");
    const std::string working = std::filesystem::current_path().string();
    if (!name || !*name)
        return working + "/*." + (extension ? extension : "");
    // The first separator ends the folder part, which is replaced by the folder argument:
    // "Data\\a.dat" with the folder "Maps" becomes a.dat in Maps. Without a separator the whole
    // name is kept.
    const char* separator = std::strpbrk(name, "\\/");
    std::string file = separator ? separator + 1 : name;
    // A folder alone ("Data\\") proposes every file of the extension in the dialog's folder.
    if (file.empty())
        file = std::string("*.") + (extension ? extension : "");
    const std::string base = folder ? folder : "";
    if (base.starts_with('/'))
        return base + "/" + file;
    return PathBelow(working, base.empty() ? file : base + "\\" + file);
}

bool LiesInFolder(const std::string& path, const char* folder) {
    TRACE_OP(2, "LiesInFolder");
    const std::filesystem::path file = qx::ResolvePath(path);
    std::error_code failed;
    // Compares the folders themselves rather than their spelling, so a link to the folder matches.
    // A file in a subfolder does not. With the error code a missing folder gives false instead of
    // an exception.
    return std::filesystem::equivalent(file.parent_path(), qx::ResolvePath(folder), failed);
}

std::string ProposedName(const char* folder, const char* name) {
    TRACE_OP(1, "ProposedName");
    // A name whose file is missing becomes the folder with a separator, which InitialFileName
    // turns into a pattern: "Data\\" with the extension "dat" proposes "*.dat".
    return FileExists(GameFile(folder, name).c_str()) ? std::string(name) : std::string(folder) + "\\";
}

XCFileOpenDialog::XCFileOpenDialog(const char* folder, const char* defaultExtension, const char* defaultName,
                                   int flags, const char* filter, QWidget* owner) {
    TRACE_OP(1, "XCFileOpenDialog::XCFileOpenDialog");
    request_.folder = PathBelow(std::filesystem::current_path().string(), folder ? folder : "");
    request_.initialName = InitialFileName(folder, defaultName, defaultExtension);
    request_.defaultExtension = defaultExtension ? defaultExtension : "";
    request_.filter = filter ? filter : "";
    request_.flags = flags;
    request_.owner = owner;
}

int XCFileOpenDialog::DoModal() {
    TRACE_OP(1, "XCFileOpenDialog::DoModal");
    const std::optional<qx::FileChoice> choice = qx::Ui().ChooseFile(request_);
    // Cancelling leaves choice_ as it was, so the getters are of use only after IDOK.
    if (!choice)
        return IDCANCEL;
    choice_ = *choice;
    return IDOK;
}

CharString XCFileOpenDialog::GetFileName() const {
    TRACE_OP(1, "XCFileOpenDialog::GetFileName");
    return CharString(choice_.name.c_str());
}

CharString XCFileOpenDialog::GetPathName() const {
    TRACE_OP(1, "XCFileOpenDialog::GetPathName");
    return CharString(choice_.path.c_str());
}
