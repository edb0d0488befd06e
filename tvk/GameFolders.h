#pragma once
// The game's folders and manuals, named once for the whole program and relative to its home folder,
// and the joining of a folder with a file name.
#include <string>

namespace folders {
extern const char* const Data;
extern const char* const Scenarios;
extern const char* const Saves;
extern const char* const Screens;
extern const char* const Manuals;
extern const char* const PdfViewer;
extern const char* const Info;
extern const char* const Map;
extern const char* const Maps;
extern const char* const OOBs;
// The default of the sound, background and video folders of the profile section "Install".
extern const char* const Media;
extern const char* const Logs;

// The folder the logs of this run lie in (a path on this machine); start-up sets it, empty before.
const std::string& LogFolder();
void SetLogFolder(const std::string& folder);
} // namespace folders

namespace manuals {
extern const char* const General;
extern const char* const User;
extern const char* const DialogHelp; // the manual the dialogs' Help buttons open
extern const char* const Guide;
extern const char* const Notes;
extern const char* const Changes;
extern const char* const Started;
extern const char* const Editor;
extern const char* const OobEditor;
extern const char* const ParamEditor;
extern const char* const SubEditor;
} // namespace manuals

// out := folder, a "\" when the folder is not empty and does not end with one, then the name. The
// result is as long as it needs to be.
void JoinPath(std::string& out, const std::string& folder, const std::string& name);
