#include "FileMenu.h"

#include "AirSupportDialog.h"
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "DescDialog.h"
#include "Draw.h"
#include "FileRefusal.h"
#include "FileTextUi.h"
#include "HeaderDialog.h"
#include "HexInfo.h"
#include "LeftOut.h"
#include "Logging.h"
#include "MessageBox.h"
#include "WaitCursor.h"
#include "xmfc/FileDialog.h"
#include "xmfc/ReplaceFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace edit {
namespace {
const char* const ScenarioFolder = "Scenarios";
const char* const DataFolder = "Data";
const char* const ScenarioFilter = "Scenario Files (*.scn)|*.scn|";
const char* const MapFilter = "Map Files (*.map)|*.map|";
constexpr int OpenFlags = 0x100C;
constexpr int SaveFlags = 0xE;
// The unit reports stop at this many characters.
constexpr int ReportLimit = 256;

// An engine file name without the folder the engine keeps before it.
const char* BareName(const CharString& name) {
    const char* text = name.c_str();
    const char* slash = std::strrchr(text, '\\');
    return slash ? slash + 1 : text;
}

// The file's name after its last folder.
CharString NameOf(const CharString& path) {
    return std::filesystem::path(path.c_str()).filename().string().c_str();
}

// A kind of module file: its folder, where the game looks for it by name, and its picker.
struct ModuleKind {
    const char* folder;
    const char* extension;
    const char* current;
    const char* filter;
    const char* takenFrom;
};

const ModuleKind MapKind{ScenarioFolder, "map", "Scenarios\\main.map", MapFilter,
                         "A scenario takes its maps from that folder, by name"};
const ModuleKind ObKind{DataFolder, "oob", "Data\\main.oob", "Oob Files (*.oob)|*.oob|",
                        "A scenario takes its orders of battle from that folder, by name"};
const ModuleKind PdataKind{DataFolder, "pdt", "Data\\main.pdt", "Pdt Files (*.pdt)|*.pdt|",
                           "A scenario takes its parameter data from that folder, by name"};

// One module file chosen in an open dialog; none when cancelled, or when the file lies outside its kind's
// folder, which a box then says. The current name is proposed only when the folder holds it.
std::optional<CharString> ChooseModuleFile(QWidget* owner, const ModuleKind& kind) {
    TRACE_OP(1, "ChooseModuleFile");
    XCFileOpenDialog dialog(kind.folder, kind.extension,
                            ProposedName(kind.folder, BareName(kind.current)).c_str(), OpenFlags, kind.filter,
                            owner);
    if (dialog.DoModal() != IDOK || !ChosenInFolder(dialog, kind.folder, kind.takenFrom, "Startup Error"))
        return std::nullopt;
    return dialog.GetFileName();
}

// A document name (a full path, or a name under the home folder) as a path on this machine.
std::string OnDisk(const CharString& name) {
    return name.c_str()[0] == '/' ? std::string(name.c_str()) : qx::ResolvePath(name.c_str());
}

// The module files of a new scenario, as the engine names them.
struct ModuleFiles {
    CharString map;
    CharString ob;
    CharString pdata;
};

// New's three pickers in turn, each in its folder; none when one is cancelled or refused.
std::optional<ModuleFiles> ChooseModules(FileMenu& window) {
    TRACE_OP(1, "ChooseModules");
    window.SetFolder(ScenarioFolder);
    const std::optional<CharString> map = ChooseModuleFile(&window, MapKind);
    window.update();
    window.SetFolder(DataFolder);
    const std::optional<CharString> ob = map ? ChooseModuleFile(&window, ObKind) : std::nullopt;
    window.update();
    const std::optional<CharString> pdt = ob ? ChooseModuleFile(&window, PdataKind) : std::nullopt;
    window.update();
    if (!pdt)
        return std::nullopt;
    return ModuleFiles{CharString::Concat("Scenarios\\", map->c_str()),
                       CharString::Concat("Data\\", ob->c_str()), CharString::Concat("Data\\", pdt->c_str())};
}

// The box of modules that did not read: the file and why, as its own reading reported it.
std::string ModulesRefusal() {
    TRACE_OP(1, "ModulesRefusal");
    std::string text = "Error reading module data";
    if (!InnerRefusal().empty())
        text += "\n" + InnerRefusal();
    ForgetInnerRefusal();
    return text;
}

// The engine takes the module files and reads them; false when they do not read, with the refusal of the
// file that did not kept for the one box that tells it (ModulesRefusal).
bool ReadModules(Control& engine, const ModuleFiles& files) {
    TRACE_OP(1, "ReadModules");
    engine.mapFile = files.map;
    engine.obFile = files.ob;
    engine.pdataFile = files.pdata;
    qx::_data_error = false;
    ForgetInnerRefusal();
    const NestedRead parts;
    return engine.ReadModuleData();
}

// What the chosen modules give the header of a new scenario, read on a scratch engine. A module that does
// not read (missing, damaged, a sub-map without its base) gives none, after the one box that names it and
// why: New ends there, the open scenario stays, and no scenario is made that names a file the game
// refuses.
std::optional<ScenarioHeader> HeaderOfModules(const ModuleFiles& files) {
    TRACE_OP(1, "HeaderOfModules");
    auto scratch = std::make_unique<Control>();
    if (!ReadModules(*scratch, files)) {
        LOG_AT(LOG_ENGINE, false, ERROR, ID_DATA, "HeaderOfModules", "%s", "Error reading module data");
        MessageBoxX(ModulesRefusal().c_str(), "Startup Error", MB_OK);
        return std::nullopt;
    }
    ScenarioHeader header;
    header.Load(*scratch);
    return header;
}

// The text replaces the file only when all of it was written.
bool WriteWhole(const std::string& path, const std::string& text) {
    return ReplaceFile(path, true, [&text](std::ostream& out) { return static_cast<bool>(out << text); }) ==
           ReplaceResult::Done;
}

} // namespace

FileMenu::FileMenu(std::string startupFile, WindowHooks hooks)
    : DisplayMenu(std::move(hooks)), startupFile_(std::move(startupFile)) {
    TRACE_OP(1, "FileMenu::FileMenu");
    SetFolder(ScenarioFolder);
    tellsLeftOut = true;
    AddCommands();
}

FileMenu::~FileMenu() {
    TRACE_OP(1, "FileMenu::~FileMenu");
}

void FileMenu::AddCommands() {
    TRACE_OP(1, "FileMenu::AddCommands");
    qx::CommandRouter& router = Commands();
    router.Add(101, [this]() { OnFileNew(); });
    router.Add(102, [this]() { OnFileOpen(); });
    router.Add(103, [this]() { OnFileSave(); });
    router.Add(104, [this]() { OnFileSaveAs(); });
    router.Add(105, [this]() { OnMissingUnitPictures(); });
    router.Add(106, [this]() { OnUnreleasedUnits(); });
    router.Add(107, [this]() { OnUncommandedUnits(); });
    router.Add(108, [this]() { OnFilenames(); });
    router.Add(109, [this]() { OnScenarioSummary(); });
    router.Add(110, [this]() { OnFileExit(); });
    router.Add(201, [this]() { OnHeader(); });
    router.Add(202, [this]() { OnDescription(); });
    router.Add(203, [this]() { OnAirSupport(); });
    router.Add(204, [this]() { OnSubScenario(); });
    router.SetPrompt(101, "Create a new scenario\nNew");
    router.SetPrompt(102, "Open an existing scenario\nOpen");
    router.SetPrompt(103, "Save the scenario\nSave");
}

void FileMenu::ApplyHeader(const ScenarioHeader& header) {
    TRACE_OP(1, "FileMenu::ApplyHeader");
    Control& engine = Engine();
    header.Apply(engine);
    // The file's name returns to the caption at the next title update.
    setWindowTitle(qx::FromFileText(engine.title.c_str()));
    View()->SetGroundCondition(engine.condition, true);
    Panel()->Reset();
    RedrawHotSpot();
    // The status bar shows the header's date and turns at once, not from the next command on.
    UpdateStatusText();
    SetModified(true);
}

bool FileMenu::CheckStartup() {
    TRACE_OP(1, "FileMenu::CheckStartup");
    if (!DisplayMenu::CheckStartup())
        return false;
    update();
    if (!startupFile_.empty())
        return OpenScenario(startupFile_.c_str());
    if (!prompt_)
        return true;
    SetFolder(ScenarioFolder);
    OnFileOpen();
    return true;
}

// The files are chosen and the new scenario described before the engine is cleared: the open scenario
// stays whole until the three files, the header and the description all are.
bool FileMenu::MakeNewScenario() {
    TRACE_OP(1, "FileMenu::MakeNewScenario");
    const CharString openFolder = folder;
    const std::optional<ModuleFiles> files = ChooseModules(*this);
    if (!files) {
        SetFolder(openFolder);
        return false;
    }
    const std::optional<ScenarioHeader> header = HeaderOfModules(*files);
    if (!header) {
        SetFolder(openFolder);
        return false;
    }
    HeaderDialog headerDialog(HeaderDialog::FormOfTitle(), *header, this);
    if (headerDialog.DoModal() != IDOK) {
        SetFolder(openFolder);
        return false;
    }
    const List<CharString> noLines;
    DescDialog descDialog("", noLines, this);
    // A file changed on disk while the dialogs were open is refused as well, before the engine is cleared.
    if (descDialog.DoModal() != IDOK || !HeaderOfModules(*files)) {
        SetFolder(openFolder);
        return false;
    }
    _filename = "";
    title = "";
    modified = false;
    SetFolder(ScenarioFolder);
    Control& engine = Engine();
    engine.Clear();
    kept_.Clear();
    // The same files, read a moment ago: a refusal was told by that reading.
    ReadModules(engine, *files);
    ForgetInnerRefusal();
    Reset();
    ApplyHeader(headerDialog.Header());
    TakeDescription(descDialog);
    return true;
}

// The frame's own New flow, which has let the document go already; File > New runs OnFileNew.
void FileMenu::NewData() {
    TRACE_OP(1, "FileMenu::NewData");
    MakeNewScenario();
}

// Only a change marks the scenario and brings the air units it dropped back to the unit dialog.
void FileMenu::OnAirSupport() {
    TRACE_OP(1, "FileMenu::OnAirSupport");
    AirSupportDialog dialog(Engine(), this);
    dialog.DoModal();
    if (!dialog.Changed())
        return;
    update();
    RebuildUnitDialog();
    SetModified(true);
}

void FileMenu::OnDescription() {
    TRACE_OP(1, "FileMenu::OnDescription");
    DescDialog dialog(kept_.scenarioAuthor, kept_.scenarioDescription, this);
    if (dialog.DoModal() == IDOK)
        TakeDescription(dialog);
}

void FileMenu::OnFileNew() {
    TRACE_OP(1, "FileMenu::OnFileNew");
    const DocumentState before = KeptDocument();
    if (!CanClose() || MakeNewScenario())
        return;
    // Changes let go at the save question are kept, and marked, when no new scenario comes.
    RestoreMark(before);
}

void FileMenu::OnFilenames() {
    TRACE_OP(1, "FileMenu::OnFilenames");
    const Control& engine = Engine();
    const CharString text = CharString("Map filename: ") + BareName(engine.mapFile) +
                            "\nOob filename: " + BareName(engine.obFile) +
                            "\nPdt filename: " + BareName(engine.pdataFile) + "\nAI filename: " + DataFolder +
                            "\\" + engine.aiFile.c_str();
    MessageBoxX(text.c_str(), "Scenario File Names", MB_OK);
}

void FileMenu::OnHeader() {
    TRACE_OP(1, "FileMenu::OnHeader");
    ScenarioHeader header;
    header.Load(Engine());
    HeaderDialog dialog(HeaderDialog::FormOfTitle(), header, this);
    if (dialog.DoModal() == IDOK)
        ApplyHeader(dialog.Header());
}

void FileMenu::OnMissingUnitPictures() {
    TRACE_OP(1, "FileMenu::OnMissingUnitPictures");
    const CharString& missing = Panel()->MissingPictures();
    const CharString text = missing.Length() == 0
                                ? CharString("No unit pictures are missing")
                                : CharString("The following unit pictures are missing:\n") + missing.c_str();
    MessageBoxX(text.c_str(), "Missing Unit Pictures", MB_OK);
}

void FileMenu::OnScenarioSummary() {
    TRACE_OP(1, "FileMenu::OnScenarioSummary");
    SetFolder(ScenarioFolder);
    XCFileSaveDialog choice(ScenarioFolder, "txt", "summary.txt", SaveFlags, "Text Files (*.txt)|*.txt|",
                            this);
    if (choice.DoModal() != IDOK)
        return;
    update();
    std::ostringstream text;
    kept_.WriteSummary(Engine(), text);
    if (!WriteWhole(choice.GetPathName().c_str(), text.str()))
        MessageBoxX("Error writing summary file", "Summary Error", MB_OK);
}

// The scenario moves onto a sub-map of its map. The file it goes to is chosen before anything moves,
// so that a cancel leaves the scenario as it was; the written file is then read back, so that the
// engine builds its map from the sub-map.
void FileMenu::OnSubScenario() {
    TRACE_OP(1, "FileMenu::OnSubScenario");
    const char* const function = "FileMenu::OnSubScenario";
    SetFolder(ScenarioFolder);
    XCFileOpenDialog choice(ScenarioFolder, "map", BareName(Engine().mapFile), OpenFlags, MapFilter, this);
    // The scenario will name the sub-map in the maps folder: one chosen elsewhere would be another file.
    if (choice.DoModal() != IDOK ||
        !ChosenInFolder(choice, ScenarioFolder, MapKind.takenFrom, "Sub-Scenario Message"))
        return;
    const CharString path = choice.GetPathName();
    const CharString name = choice.GetFileName();
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, function, "in %s(), map_file is %s", function, path.c_str());
    if (!FileExists(path)) {
        ReportMissingFile(path.c_str(), function);
        return;
    }
    LOG_AT(LOG_ENGINE, false, INFO, 1, function, "in %s(), opening %s for reading", function, path.c_str());
    std::ifstream file(path.c_str());
    if (!file.is_open()) {
        ReportUnopenedFile(path.c_str(), function, errno);
        return;
    }
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    int kind = -1;
    in >> kind;
    if (!in || kind != 0) {
        MessageBoxX("Selected map file is not a submap", "Sub-Scenario Message", MB_OK);
        return;
    }
    // A header the game refuses is told in the one box of the reading's report, as the submap editor
    // tells it.
    Map::SubHeader header;
    if (!Map::ReadSubHeader(in, header)) {
        ReportDataError(path.c_str(), counting.ReportLine());
        return;
    }
    // The sub-map is read as the game will read it, its base map and the corner on it included: what the
    // game refuses (a base map missing, damaged or itself a sub-map) is refused here, in the one box of
    // the reader's report, before anything moves.
    Map submap;
    if (!submap.ReadFile(path.c_str()))
        return;
    SetFolder(ScenarioFolder);
    XCData descriptor;
    SaveData(descriptor);
    XCFileSaveDialog save(descriptor.folder, descriptor.defaultExtension, descriptor.defaultName,
                          descriptor.flags, descriptor.filter, this);
    if (save.DoModal() != IDOK)
        return;
    const CharString previousName = _filename;
    const CharString previousTitle = title;
    // The scenario is cut to the area the game shows of the sub-map.
    const Map::SubmapArea area = Map::SubmapAreaOf(header.x, header.y, header.width, header.height);
    Engine().ShiftMap(-area.x, -area.y, area.width, area.height);
    Engine().mapFile = CharString::Concat("Scenarios\\", name.c_str());
    _filename = save.GetPathName();
    title = save.GetFileName();
    if (!WriteFile()) {
        // Nothing was written: the scenario on disk is still the one before the conversion.
        _filename = previousName;
        title = previousTitle;
        modified = true;
        UpdateTitle();
        return;
    }
    OpenFile(_filename, title);
}

void FileMenu::OnUncommandedUnits() {
    TRACE_OP(1, "FileMenu::OnUncommandedUnits");
    const CharString report = Engine().CheckNoHQ(ReportLimit);
    MessageBoxX(report.Length() == 0 ? "All units have on-map HQ's" : report.c_str(),
                "Uncommanded Unit Report", MB_OK);
}

void FileMenu::OnUnreleasedUnits() {
    TRACE_OP(1, "FileMenu::OnUnreleasedUnits");
    const CharString report = Engine().CheckFixedNotReleased(ReportLimit);
    MessageBoxX(report.Length() == 0 ? "All fixed units are released" : report.c_str(),
                "Unreleased Unit Report", MB_OK);
}

void FileMenu::OpenData(XCData& descriptor) {
    TRACE_OP(1, "FileMenu::OpenData");
    descriptor.flags = OpenFlags;
    descriptor.SetFilter(ScenarioFilter);
    descriptor.SetDefaultExtension("scn");
    descriptor.SetDefaultName("Scenarios\\scenario.scn");
    descriptor.SetFolder(ScenarioFolder);
    descriptor.binaryMode = false;
}

// The file named on the command line, read as File > Open reads a file: a missing one is only logged.
bool FileMenu::OpenScenario(const CharString& path) {
    TRACE_OP(1, "FileMenu::OpenScenario");
    const char* const function = "FileMenu::OpenScenario";
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, function, "in %s(), filename is %s", function, path.c_str());
    if (!FileExists(OnDisk(path).c_str())) {
        ReportMissingFile(path.c_str(), function);
        return false;
    }
    return OpenFile(path, NameOf(path));
}

// A file that does not read leaves the open scenario, its kept lines, its name and its modified flag as
// they were: it is read into a scratch engine first, and the window's engine reads it from its start
// only when that succeeded.
bool FileMenu::ReadData(std::istream& in, const char* path) {
    TRACE_OP(1, "FileMenu::ReadData");
    update();
    WaitCursor wait;
    {
        // What the trial leaves out is told once, by the reading that keeps the scenario.
        qx::LeftOutList trial;
        auto scratch = std::make_unique<Control>();
        ScenarioFile kept;
        if (!kept.ReadData(*scratch, in))
            return false;
    }
    in.clear();
    if (!in.seekg(0))
        return false;
    qx::_data_error = false;
    const bool blink = View()->ShowsBlink();
    View()->SetBlink(false);
    const bool result = kept_.ReadData(Engine(), in);
    Reset();
    View()->SetBlink(blink);
    return result;
}

void FileMenu::SaveData(XCData& descriptor) {
    TRACE_OP(1, "FileMenu::SaveData");
    OpenData(descriptor);
    descriptor.flags = SaveFlags;
}

void FileMenu::TakeDescription(const DescDialog& dialog) {
    TRACE_OP(1, "FileMenu::TakeDescription");
    kept_.scenarioAuthor = dialog.Author();
    ListAssign(kept_.scenarioDescription, dialog.Lines());
    SetModified(true);
}

bool FileMenu::WriteData(std::ostream& out) {
    TRACE_OP(1, "FileMenu::WriteData");
    WaitCursor wait;
    const bool result = kept_.WriteData(Engine(), out);
    UpdateTitle();
    return result;
}
} // namespace edit
