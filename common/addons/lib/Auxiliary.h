#pragma once
// Files under the home folder, message boxes that pause auto-scroll, waiting, and the manuals.
#include "CharString.h"

#include <functional>
#include <optional>
#include <string>

namespace qx {
// The home folder: the working folder at start-up unless start-up sets it.
const std::string& _GameHomeDirectory();
void SetGameHomeDirectory(const std::string& folder);

// Turns a name in the data's form ("Scenarios\\Main.map", '\\' or '/' separated) into a path on this
// machine: relative names lie under the home folder, each component is matched without regard to
// case, and a component that does not exist is kept as written (a file about to be made).
std::string ResolvePath(const std::string& name);

// True for a bare name or "Folder\\name" made of plain components: no absolute path, drive letter,
// empty component, "." or "..".
bool IsSafeDataName(const char* name);

// The folder of the logs, made when missing: "Logs" in the home folder, or "Logs" in a folder of this
// user's own under the system's temporary folder; the home folder's when no such folder can be had
// safely.
std::string MakeLogFolder(const std::string& home, bool inTempFolder);

// Opening documents and manuals: the platform installs a launcher; without one nothing opens.
using OpenDocumentHook = std::function<bool(const std::string& path, const std::string& destination)>;
void SetOpenDocumentHook(OpenDocumentHook hook);

// The nested event pump; without a hook it does nothing.
using PumpHook = std::function<void()>;
void SetPumpHook(PumpHook hook);
} // namespace qx

// The folder "Manuals" and the file names of the manuals.
extern const char* const ManualsFolder;

void BusyWait(int seconds);
bool FileExists(const char* path);
// A user-chosen name or a name the program made: a name that already holds a separator, a drive
// colon or a leading "folder\\" is kept; a bare name is joined as "folder\\name". The name is then
// resolved (ResolvePath) into a path on this machine; an empty name gives an empty text.
CharString GameFile(const CharString& folder, const char* file);
// A name read from a data file, a saved battle or a peer: as GameFile, but only bare names and
// "Folder\\name" are accepted; anything else gives nothing.
std::optional<CharString> GameFileChecked(const CharString& folder, const char* file);
int MessageBoxX(const char* text, const char* caption, unsigned type);
void OpenManual(const char* file);
void OpenManualAt(const char* file, const char* destination);
void PumpMessages();
void WaitForFile(const char* path);
