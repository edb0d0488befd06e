/*
 * Turns names written in the data's style into paths on this machine, and builds on that to find
 * files, open manuals and choose a log folder. Names pass from GameFile or FileExists into
 * ResolveFrom, which splits them and matches the components against the disk. The home folder and
 * the two hooks are shared state in function-local statics, so they are made at first use and the
 * setters replace them for later calls.
 */
#include "Auxiliary.h"

#include "FileText.h"
#include "Logging.h"
#include "MessageBox.h"
#include "WaitClock.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

const char* const ManualsFolder = "Manuals";

namespace {

struct Hooks {
    qx::OpenDocumentHook openDocument;
    qx::PumpHook pump;
};

Hooks& TheHooks() {
    static Hooks hooks;
    return hooks;
}

// The working folder is read once, at the first call, so a later change of working folder does not
// move the home folder; if it cannot be read, "." stands in.
std::string& HomeFolder() {
    static std::string home = [] {
        std::error_code failed;
        fs::path here = fs::current_path(failed);
        return failed ? std::string(".") : here.string();
    }();
    return home;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    // Sizes are compared first because std::equal reads as many characters from b as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Keeps empty parts: "/a" gives "" and "a", and an empty name gives one empty part. IsSafeDataName
// relies on this to refuse leading, trailing and doubled separators, while ResolveFrom skips such
// parts.
std::vector<std::string> Components(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (IsSeparator(c)) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

bool PathExists(const std::string& path) {
    std::error_code failed;
    return fs::exists(path, failed);
}

// The entry of folder whose name matches part without regard to case; the exact spelling wins, and
// among several other spellings the first in byte order, so that the answer never depends on the
// order in which the folder lists its entries.
std::string MatchInFolder(const fs::path& folder, const std::string& part) {
    std::error_code failed;
    if (fs::exists(folder / part, failed))
        return part;
    std::string found;
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
        std::string entry = it->path().filename().string();
        // With "MAIN.map" and "Main.map" present, "main.map" gives "MAIN.map", since 'A' sorts
        // before 'a'.
        if (EqualIgnoringCase(entry, part) && (found.empty() || entry < found))
            found = entry;
    }
    return found.empty() ? part : found;
}

std::string ResolveFrom(const fs::path& base, const std::string& name) {
    fs::path result = !name.empty() && IsSeparator(name[0]) ? fs::path("/") : base;
    for (const std::string& part : Components(name)) {
        if (part.empty())
            continue;
        if (part == "." || part == "..")
            result /= part;
        else
            result /= MatchInFolder(result, part);
    }
    return result.string();
}

// A name that already says where it lies (a separator or a drive colon anywhere, so also a leading
// "Folder\\") is kept; a bare name goes into the folder.
std::string JoinedName(const CharString& folder, const char* file) {
    if (folder.Length() == 0 || std::strpbrk(file, ":\\/"))
        return file;
    return std::string(folder.c_str()) + "\\" + file;
}

// A folder of this user only: made private when new; another user's folder or a link planted in its
// place must not receive our logs.
bool IsOwnFolder(const fs::path& folder) {
    std::error_code error;
    // The error is not looked at, because lstat below judges whatever is there now. Unlike stat,
    // lstat does not follow a link, so a link to a folder fails S_ISDIR.
    fs::create_directory(folder, error);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    ::chmod(folder.c_str(), 0700);
    return true;
}

} // namespace

namespace qx {

const std::string& _GameHomeDirectory() {
    return HomeFolder();
}

bool IsSafeDataName(const char* name) {
    if (!name || !*name || std::strchr(name, ':'))
        return false;
    const std::vector<std::string> parts = Components(name);
    // "Maps/a.map" gives two parts and passes; "x/Maps/a.map" gives three and is refused.
    if (parts.size() > 2)
        return false;
    return std::none_of(parts.begin(), parts.end(),
                        [](const std::string& part) { return part.empty() || part == "." || part == ".."; });
}

std::string MakeLogFolder(const std::string& home, bool inTempFolder) {
    TRACE_OP(1, "qx::MakeLogFolder");
    fs::path folder = fs::path(home) / "Logs";
    if (inTempFolder) {
        std::error_code error;
        const fs::path own = fs::temp_directory_path(error) / ("qx-" + std::to_string(::getuid()));
        // The error is tested first: without a temporary folder, own would be a relative path, and
        // IsOwnFolder would create it in the working folder.
        if (!error && IsOwnFolder(own))
            folder = own / "Logs";
        else
            LOG_AT(LOG_STDERR, false, WARNING, 0, "qx::MakeLogFolder",
                   "no safe temporary folder for the logs, writing them to %s",
                   filetext::ShownName(folder.string()).c_str());
    }
    std::error_code error;
    fs::create_directories(folder, error);
    return folder.string();
}

std::string ResolvePath(const std::string& name) {
    return ResolveFrom(HomeFolder(), name);
}

void SetGameHomeDirectory(const std::string& folder) {
    HomeFolder() = folder;
}

void SetOpenDocumentHook(OpenDocumentHook hook) {
    TheHooks().openDocument = std::move(hook);
}

void SetPumpHook(PumpHook hook) {
    TheHooks().pump = std::move(hook);
}

} // namespace qx

void BusyWait(int seconds) {
    TRACE_OP(1, "BusyWait");
    if (seconds > 0)
        qx::TheWaitClock().Sleep(std::chrono::seconds(seconds));
}

// Looks from the working folder first, then from the home folder, with the same matching of case
// in both. A folder of that name also counts as existing.
bool FileExists(const char* path) {
    TRACE_OP(4, "FileExists");
    if (!path || !*path)
        return false;
    std::error_code failed;
    const fs::path here = fs::current_path(failed);
    if (!failed && PathExists(ResolveFrom(here, path)))
        return true;
    return PathExists(qx::ResolvePath(path));
}

CharString GameFile(const CharString& folder, const char* file) {
    TRACE_OP(1, "GameFile");
    if (!file || !*file) {
        if (qx::_loglevel >= 2)
            LOG_AT(LOG_ENGINE, false, DEBUG, 0, "GameFile", "in %s(), file is empty string", "GameFile");
        return CharString();
    }
    return CharString(qx::ResolvePath(JoinedName(folder, file)).c_str());
}

std::optional<CharString> GameFileChecked(const CharString& folder, const char* file) {
    TRACE_OP(1, "GameFileChecked");
    // The name is checked before GameFile joins it, so a null or empty name gives nullopt rather
    // than an empty text. An accepted "Folder/name" keeps its own folder, and the folder argument
    // is then ignored.
    if (!qx::IsSafeDataName(file))
        return std::nullopt;
    return GameFile(folder, file);
}

int MessageBoxX(const char* text, const char* caption, unsigned type) {
    TRACE_OP(2, "MessageBoxX");
    // The old value is put back rather than false, so a box opened while another is showing does
    // not end the outer one's pause.
    const bool paused = qx::_pause_auto_scrollX;
    if (qx::_scrolling_type != 0)
        qx::_pause_auto_scrollX = true;
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "MessageBoxX", "in %s(), _pause_auto_scrollX %d", "MessageBoxX",
               qx::_pause_auto_scrollX ? 1 : 0);
    const int pressed = qx::ShowBox(text, caption, type);
    qx::_pause_auto_scrollX = paused;
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "MessageBoxX", "in %s(), _pause_auto_scrollX %d", "MessageBoxX",
               qx::_pause_auto_scrollX ? 1 : 0);
    return pressed;
}

void OpenManual(const char* file) {
    TRACE_OP(1, "OpenManual");
    OpenManualAt(file, nullptr);
}

void OpenManualAt(const char* file, const char* destination) {
    TRACE_OP(1, "OpenManualAt");
    const CharString path = GameFile(ManualsFolder, file);
    // A null or empty name also ends here: GameFile gives an empty text, for which FileExists
    // answers false.
    if (!FileExists(path)) {
        MessageBoxX(("The pdf file could not be found: " + CharString(file)).c_str(), "Missing PDF",
                    MB_ICONERROR);
        return;
    }
    // An empty std::function throws when called, hence the test; a null destination becomes ""
    // because std::string cannot be built from null.
    if (TheHooks().openDocument)
        TheHooks().openDocument(path.c_str(), destination ? destination : "");
}

// Called from animation loops many times a second, so it writes no trace.
void PumpMessages() {
    if (TheHooks().pump)
        TheHooks().pump();
}

void WaitForFile(const char* path) {
    TRACE_OP(1, "WaitForFile");
    if (!path || !*path)
        return;
    // Tests by opening, so the wait lasts until the file can be read, not merely until it exists.
    // The path is used as given, without ResolvePath, and is tried again after each second.
    while (!std::ifstream(path).is_open())
        BusyWait(1);
}
