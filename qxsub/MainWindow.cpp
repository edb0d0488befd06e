/*
 * Edits a sub-map, a rectangle on a base map plus label changes. The document is two objects kept
 * in step: submap_ is what gets saved, engine_ the map behind view_. Menu, keys and tool bar reach
 * their handlers by command id through the router; clicks come by callback and go, by mode_, to
 * the corner or the label methods. A change goes to submap_ first, then the view is redrawn, the
 * document marked modified and the jump map told. Opening a file and File > New replace the
 * document and end in ResetView, which brings the display into line.
 */
#include "MainWindow.h"

#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "FileRefusal.h"
#include "FileText.h"
#include "GameEvents.h"
#include "JumpDialog.h"
#include "LabelDialog.h"
#include "LeftOut.h"
#include "Logging.h"
#include "MapEdit.h"
#include "MediaLayout.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "Profile.h"
#include "ReinfDialogParts.h"
#include "xmfc/Callback.h"
#include "xmfc/EditorCommandLine.h"
#include "xmfc/EditorStatusBar.h"
#include "xmfc/FileDialog.h"
#include "xmfc/FlowToolBar.h"
#include "xmfc/Gdi.h"
#include "xmfc/XCScroller.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QVBoxLayout>
#include <cstring>
#include <filesystem>
#include <vector>

namespace qxsub {
namespace {
const char* const Section = "Options";
const char* const ReadyText = "Ready";
constexpr int OpenFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
constexpr int SaveFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
constexpr QSize ButtonSize(27, 26);
constexpr int ImageSize = 20;
constexpr int FirstLogLevelCommand = 1203; // Ctrl+Alt+0 ... Ctrl+Alt+9

// "FileMenu".
const qx::MenuEntry Menu[] = {
    {qx::MenuPopup, "&File"},
    {101, "&New"},
    {102, "&Open..."},
    {103, "&Save"},
    {104, "Save &As..."},
    {qx::MenuSeparator, ""},
    {105, "E&xit"},
    {qx::MenuPopupEnd, ""},
    {qx::MenuPopup, "&Mode"},
    {501, "Corner Add/Move"},
    {502, "Label Add/Delete"},
    {qx::MenuPopupEnd, ""},
    {qx::MenuPopup, "&Display"},
    {901, "Map Labels"},
    {902, "Jump Map..."},
    {qx::MenuSeparator, ""},
    {903, "2D Normal\t2"},
    {904, "2D Zoom-Out\t1"},
    {905, "3D Normal\t4"},
    {906, "3D Zoom-Out\t3"},
    {qx::MenuPopupEnd, ""},
    {qx::MenuPopup, "&Options"},
    {1001, "Prompt for Map"},
    {1002, "Hex Outlines"},
    {1003, "Blink Hot Spot"},
    {1004, "Auto Scroll"},
    {qx::MenuPopupEnd, ""},
    {qx::MenuPopup, "&Help"},
    {1201, "Contents (F1)"},
    {1202, "About"},
    {qx::MenuPopupEnd, ""},
};

const struct {
    int id;
    const char* prompt;
} Prompts[] = {
    {101, "Create new map\nNew Map"},
    {102, "Open old map\nOld Map"},
    {103, "Save current map\nSave Map"},
    {104, "Save current map under different name\nSave Map As"},
    {105, "Exit map editor\nExit"},
    {501, "Select corner add/move mode\nCorner Add/Move"},
    {502, "Select label add/delete mode\nLabel Add/Delete"},
    {1401, "Toggle between corner and label mode\nCorner/Label Mode"},
    {901, "Display labels\nLabels"},
    {902, "Display jump map\nJump Map"},
    {903, "Display normal 2D map\nNormal 2D"},
    {904, "Display zoom-out 2D map\nZoom-Out 2D"},
    {905, "Display normal 3D map\nNormal 3D"},
    {906, "Display zoom-out 3D map\nZoom-Out 3D"},
    {1001, "Prompt for map on program startup\nPrompt Map"},
    {1002, "Display hex outlines\nOutlines"},
    {1003, "Toggle blinking of hot spot\nBlink Hot Spot"},
    {1004, "Autoscroll map\nAutoscroll"},
    {1201, "Display help file contents\nHelp File"},
    {1202, "Display info about program\nAbout"},
    {1501, "Increase magnification of map\nZoom-In"},
    {1502, "Decrease magnification of map\nZoom-Out"},
};

// "ProgramAccel".
const qx::Accelerator ProgramAccel[] = {
    {QKeySequence(Qt::Key_F1), 1201},    {QKeySequence(Qt::Key_Up), 1301},
    {QKeySequence(Qt::Key_Down), 1302},  {QKeySequence(Qt::Key_Left), 1303},
    {QKeySequence(Qt::Key_Right), 1304}, {QKeySequence(Qt::Key_1), 904},
    {QKeySequence(Qt::Key_2), 903},      {QKeySequence(Qt::Key_3), 906},
    {QKeySequence(Qt::Key_4), 905},
};

// The ZoomLevel each of the commands 903-906 shows.
constexpr int ViewModes[] = {1, 0, 4, 3};

// The name a file of the maps folder has there, as the game finds it, however the path spells it.
std::string DiskName(const char* path) {
    return std::filesystem::path(qx::ResolvePath(path ? path : "")).filename().string();
}

// The file's name after its last folder, in either separator.
std::string NameOf(const char* path) {
    const std::string text = path ? path : "";
    // "maps\main.map" and "maps/main.map" both give "main.map"; a path without a separator comes
    // back whole, and null gives an empty name.
    const size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// The box's text for a map that lies outside the maps folder, where the game looks for every map by its
// name alone; empty for one in it. Its folder is compared as a place on the disk, however it is spelled.
std::string OutsideMapsFolder(const char* path, const char* function) {
    TRACE_OP(1, "OutsideMapsFolder");
    if (LiesInFolder(path ? path : "", Map::Folder))
        return {};
    const std::string folder = qx::ResolvePath(Map::Folder);
    const std::string name = filetext::ShownName(path ? path : "");
    const std::string shownFolder = filetext::ShownName(folder);
    // The refusal is logged here but only returned to the caller: NewData shows it in a box, and
    // RefusedPlace hands it on.
    LOG_AT(LOG_ERROR, false, ERROR, ID_OPEN, function, "in %s(), %s is not in the maps folder %s", function,
           name.c_str(), shownFolder.c_str());
    return name + " could not be opened.\nIt is not in the maps folder, " + shownFolder +
           ", where the game looks for every map by its name: the submap editor opens maps only there. "
           "Copy the file there to open it.";
}

// A refusal the one box of the file's reading shows (ReportDataError), with the technical line logged.
bool Refuse(const std::string& reason) {
    TRACE_OP(1, "Refuse");
    LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, "MainWindow::ReadData", "in %s(), %s", "MainWindow::ReadData",
           reason.c_str());
    // Text and flag are shared state that the report of the reading picks up later; the false lets
    // a caller refuse and return in one statement.
    SetDataErrorReason(reason.c_str());
    qx::_data_error = true;
    return false;
}

// What a map file of the maps folder gives the editor, read into a sub-map and a map: a sub-map with its
// base map, read as the game reads it for the sub-map, or a full map file itself, the base of a new
// sub-map under its own name. False, with the reason set for the one report of the file's reading, which
// tells the refusal of a base map that does not read, when the file is refused.
bool ReadMapFile(std::istream& in, const char* path, Submap& submap, Map& map, Submap::ReadResult& kind) {
    TRACE_OP(1, "ReadMapFile");
    // The result stays in kind even when the full map is then read with success: NotSubmap is how
    // ReadData learns that the file is a base and not a sub-map.
    kind = submap.Read(in, &map);
    switch (kind) {
    case Submap::ReadResult::Read:
        return true;
    case Submap::ReadResult::Refused:
        return false;
    case Submap::ReadResult::NotMap:
        // Reported once, by the file's reading, before anything is asked.
        return Refuse("it is not a map file");
    case Submap::ReadResult::NotSubmap:
        break;
    }
    const std::string name = DiskName(path);
    // A sub-map names its base map bare: a name that cannot be written so is no base for one.
    if (!Map::IsBareMapName(name.c_str()))
        return Refuse("its name " + name + " cannot name the base map of a sub-map");
    // The sub-map attempt may have consumed part of the file and left the stream failed; seekg
    // does nothing while failbit is set, so the state is cleared before going back to the start.
    in.clear();
    // Its own damage is told as this file's, at its own line.
    return in.seekg(0) && map.Read(in);
}
} // namespace

MainWindow::MainWindow(std::string startupFile)
    : XCWindow(nullptr), startupFile_(std::move(startupFile)), engine_(std::make_unique<Control>()) {
    TRACE_OP(1, "MainWindow::MainWindow");
    SetFolder(Map::Folder);
    tellsLeftOut = true;
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(client);
    // The view is made here but joins the layout only in OnCreate, after the tool bar, so that it
    // lies below it.
    view_ = new MapEdit(engine_.get(), client);
    view_->SetLeftCallback(new ClassCallbackk<MainWindow>(this, &MainWindow::OnLeftClick));
    view_->SetRightCallback(new ClassCallbackk<MainWindow>(this, &MainWindow::OnRightClick));
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { OnActivateApp(state == Qt::ApplicationActive); });
    // Last, because loading the options, making the jump dialog and ResetView all use view_.
    OnCreate();
}

MainWindow::~MainWindow() {
    TRACE_OP(1, "MainWindow::~MainWindow");
    // Three of the four options are held by view_, which still exists here: it is a child widget,
    // deleted by the base class after this body.
    SaveOptions();
    jump_.reset();
    labelDialog_.reset();
}

void MainWindow::AddCommands() {
    TRACE_OP(1, "MainWindow::AddCommands");
    qx::CommandRouter& router = Commands();
    router.Add(101, [this]() { OnFileNew(); });
    router.Add(102, [this]() { OnFileOpen(); });
    router.Add(103, [this]() { OnFileSave(); });
    router.Add(104, [this]() { OnFileSaveAs(); });
    router.Add(105, [this]() { OnFileExit(); });
    router.Add(501, [this]() { OnCornerAddMove(); });
    router.Add(502, [this]() { OnLabelAddDelete(); });
    router.Add(1401, [this]() { OnToggleMode(); });
    router.Add(901, [this]() { OnMapLabels(); });
    router.Add(902, [this]() { OnJumpMap(); });
    // Command 904 is index 1 and so level 0; the update handler below compares with the same
    // table, which keeps the check mark on the level shown.
    router.AddRange(903, 906, [this](int id) { OnViewMode(ViewModes[id - 903]); });
    router.Add(1001, [this]() { OnPromptForMap(); });
    router.Add(1002, [this]() { OnHexOutlines(); });
    router.Add(1003, [this]() { OnBlinkHotSpot(); });
    router.Add(1004, [this]() { OnAutoScroll(); });
    router.Add(1201, [this]() { OnHelpContents(); });
    router.Add(1202, [this]() { OnAbout(); });
    router.Add(1501, [this]() { OnZoomIn(); });
    router.Add(1502, [this]() { OnZoomOut(); });
    router.AddRange(1301, 1304, [this](int id) { OnScrollKey(id); });
    router.AddRange(FirstLogLevelCommand, FirstLogLevelCommand + 9,
                    [this](int id) { OnLogLevel(id - FirstLogLevelCommand); });
    for (const auto& prompt : Prompts)
        router.SetPrompt(prompt.id, QString::fromLatin1(prompt.prompt));

    router.AddUpdate(501, [this](qx::CommandUi& ui) { ui.SetCheck(mode_ == CornerMode); });
    router.AddUpdate(1401, [this](qx::CommandUi& ui) { ui.SetCheck(mode_ == CornerMode); });
    router.AddUpdate(502, [this](qx::CommandUi& ui) { ui.SetCheck(mode_ == LabelMode); });
    router.AddUpdate(901, [this](qx::CommandUi& ui) { ui.SetCheck(view_->LabelMode() != 0); });
    router.AddUpdate(1001, [this](qx::CommandUi& ui) { ui.SetCheck(prompt_); });
    router.AddUpdate(1002, [this](qx::CommandUi& ui) { ui.SetCheck(view_->ShowsHexOutlines()); });
    router.AddUpdate(1003, [this](qx::CommandUi& ui) { ui.SetCheck(view_->ShowsBlink()); });
    router.AddUpdate(1004, [this](qx::CommandUi& ui) { ui.SetCheck(view_->IsAutoScroll()); });
    router.AddUpdateRange(
        903, 906, [this](qx::CommandUi& ui) { ui.SetCheck(view_->ViewMode() == ViewModes[ui.Id() - 903]); });

    router.AddAccelerators(ProgramAccel);
    for (int level = 0; level <= 9; ++level)
        router.AddAccelerator(FirstLogLevelCommand + level,
                              QKeySequence(Qt::CTRL | Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + level)));
}

void MainWindow::AddLabel(const MapLabel& label) {
    TRACE_OP(1, "MainWindow::AddLabel");
    if (submap_.AddLabel(*engine_, label))
        SetModified(true);
}

void MainWindow::AddLabelAt(int px, int py) {
    TRACE_OP(1, "MainWindow::AddLabelAt");
    // The label takes its place from the pixel that was clicked, passed in before the dialog
    // opened. Cancel adds nothing, though the dialog has kept what was typed.
    if (labelDialog_->DoModal() != IDOK)
        return;
    double x = 0;
    double y = 0;
    view_->PixelToMapPosition(px, py, x, y);
    const MapLabel& kept = labelDialog_->Kept();
    // A label without text would be read back as the removal mark of a base map's label.
    if (kept.text.Length() == 0) {
        MessageBoxX("A label needs a text", "Submap Message", MB_OK);
        return;
    }
    AddLabel(MapLabel(x, y, kept.size, kept.alignment, kept.colour, kept.text));
    view_->RedrawAll();
}

bool MainWindow::CanClose() {
    TRACE_OP(1, "MainWindow::CanClose");
    // Without a base map there is nothing that WriteData would write, so the modified mark is
    // dropped before the base class decides about closing.
    if (submap_.baseName.IsBlank())
        SetModified(false);
    return XCWindow::CanClose();
}

void MainWindow::ClearDocument() {
    TRACE_OP(1, "MainWindow::ClearDocument");
    // The qualified call runs Map's own Clear. The labels are freed as a separate step, and
    // SizeGrids follows so that the grids match the emptied map. The view is not told here;
    // ReadData does that through ResetView.
    engine_->Map::Clear();
    ListFreeAll(engine_->labels);
    engine_->SizeGrids();
    submap_.Clear();
}

void MainWindow::DeleteLabelAt(int px, int py) {
    TRACE_OP(1, "MainWindow::DeleteLabelAt");
    double x = 0;
    double y = 0;
    view_->PixelToMapPosition(px, py, x, y);
    const MapLabel* found = FindNearestMapLabel(engine_->labels, x, y);
    if (!found)
        return;
    // The label is copied into the dialog before the deletion, and found is not used after it. A
    // right click on a label and then a left click elsewhere thus offers the same label for the
    // new place, which is a way to move one.
    labelDialog_->SetKept(*found);
    submap_.DeleteLabel(*engine_, found);
    view_->RedrawAll();
    SetModified(true);
}

void MainWindow::JumpStale() {
    // jump_ is null until OnCreate has made it and again once the destructor has dropped it.
    if (jump_)
        jump_->PictureStale();
}

void MainWindow::LoadOptions() {
    TRACE_OP(1, "MainWindow::LoadOptions");
    // On a first start, with no stored value, the prompt, blinking and outlines are on and auto
    // scroll is off. The keys must match those in SaveOptions.
    prompt_ = qx::Profile().GetInt(Section, "prompt", 1) != 0;
    view_->SetBlink(qx::Profile().GetInt(Section, "blink", 1) != 0);
    view_->SetHexOutlines(qx::Profile().GetInt(Section, "outlines", 1) != 0);
    view_->SetAutoScroll(qx::Profile().GetInt(Section, "auto", 0) != 0);
}

void MainWindow::MoveLowerRightCorner(int x, int y) {
    TRACE_OP(1, "MainWindow::MoveLowerRightCorner");
    // x and y are a hex, not pixels. A corner that the sub-map rejects changes neither the view
    // nor the modified mark. Otherwise the view gets the new rectangle before the redraw, so that
    // the redraw can show it.
    if (!submap_.MoveLowerRightCorner(x, y))
        return;
    view_->SetSubmapRect(submap_.x, submap_.y, submap_.width, submap_.height);
    view_->RedrawAll();
    SetModified(true);
    JumpStale();
}

void MainWindow::MoveUpperLeftCorner(int x, int y) {
    TRACE_OP(1, "MainWindow::MoveUpperLeftCorner");
    if (!submap_.MoveUpperLeftCorner(x, y))
        return;
    view_->SetSubmapRect(submap_.x, submap_.y, submap_.width, submap_.height);
    view_->RedrawAll();
    SetModified(true);
    JumpStale();
}

// The document is given up only once its new base map has been read: the map is replaced whole by a
// successful read and left as it was by a failed one, which its reading reports in one box.
void MainWindow::NewData() {
    TRACE_OP(1, "MainWindow::NewData");
    const char* const function = "MainWindow::NewData";
    SetFolder(Map::Folder);
    XCFileOpenDialog dialog(Map::Folder, "map", ProposedName(Map::Folder, "main.map").c_str(), OpenFlags,
                            MapFilter, this);
    // Every way out before the end goes through KeepDocument, with submap_ and the view untouched.
    if (dialog.DoModal() != IDOK)
        return KeepDocument();
    // The game looks for the base map in the maps folder by its name: one chosen elsewhere is not the
    // map it would read.
    const std::string outside = OutsideMapsFolder(dialog.GetPathName(), function);
    if (!outside.empty()) {
        ShowFileError(outside);
        return KeepDocument();
    }
    const std::string name = NameOf(dialog.GetFileName());
    // The path is rebuilt from the maps folder and the bare name, so the check is made on the file
    // that the name alone leads to.
    const CharString path = GameFile(Map::Folder, name.c_str());
    if (!FileExists(path)) {
        ReportMissingFile(path.c_str(), function);
        return KeepDocument();
    }
    if (!Map::IsBareMapName(name.c_str())) {
        LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, function,
               "in %s(), %s is not a map name in the data folders", function, name.c_str());
        MessageBoxX((name + " cannot be a base map: the game could not find a map of that name.").c_str(),
                    "Submap Message", MB_OK);
        return KeepDocument();
    }
    if (!engine_->ReadSubBase(name.c_str())) {
        LOG_AT(LOG_ERROR, false, ERROR, ID_DATA, function, "%s file data read error", path.c_str());
        return KeepDocument();
    }
    // The new map is in engine_ now: its grids are sized first, then the sub-map takes the name
    // and the map as its base, and ResetView shows both.
    engine_->SizeGrids();
    submap_.SetBase(name.c_str(), *engine_);
    ResetView();
}

void MainWindow::OnAbout() {
    TRACE_OP(1, "MainWindow::OnAbout");
    const std::string text = std::string(WindowTitle) + ", Version " + EditorCommandLine::BuildDate();
    MessageBoxX(text.c_str(), (std::string("About ") + WindowTitle).c_str(), MB_OK);
}

void MainWindow::OnActivateApp(bool active) {
    TRACE_OP(1, "MainWindow::OnActivateApp");
    // Auto scroll pauses while another program is in front and may run again on return; the option
    // itself is not changed here.
    XCScroller::PauseAutoScroll(!active);
}

void MainWindow::OnAutoScroll() {
    TRACE_OP(1, "MainWindow::OnAutoScroll");
    view_->SetAutoScroll(!view_->IsAutoScroll());
}

void MainWindow::OnBlinkHotSpot() {
    TRACE_OP(1, "MainWindow::OnBlinkHotSpot");
    view_->SetBlink(!view_->ShowsBlink());
}

void MainWindow::OnCornerAddMove() {
    TRACE_OP(1, "MainWindow::OnCornerAddMove");
    SetMode(CornerMode);
}

void MainWindow::OnCreate() {
    TRACE_OP(1, "MainWindow::OnCreate");
    setWindowTitle(WindowTitle);
    reinf::SetHelpManual(Manual);
    status_ = new EditorStatusBar(this);
    setStatusBar(status_);
    status_->SetPaneText(0, ReadyText);
    AddCommands();
    Commands().BuildMenuBar(menuBar(), Menu);
    const std::vector<int> ids(std::begin(ToolBarIds), std::end(ToolBarIds));
    const QImage strip(QString(media::ResourcePrefix) + QString::number(media::SubmapToolBarId) + ".bmp");
    toolBar_ = new FlowToolBar(FlowToolBar::PickedStrip(strip, media::SubmapToolBarCommands, ids, ImageSize),
                               ImageSize, ButtonSize, ButtonSize.height() + 2, centralWidget());
    toolBar_->SetButtons(ids.data(), static_cast<int>(ids.size()));
    auto* layout = static_cast<QVBoxLayout*>(centralWidget()->layout());
    layout->addWidget(toolBar_);
    layout->addWidget(view_, 1);
    labelDialog_ = std::make_unique<LabelDialog>(this);
    mode_ = CornerMode;
    LoadOptions();
    jump_ = std::make_unique<JumpDialog>(this, view_);
    jump_->SetAfterJump(new ClassCallbackk<MainWindow>(this, &MainWindow::OnJumpMapPick));
    // The listener is built on the dialog's bare pointer, so it can be set only once jump_ is
    // made.
    view_->SetScrollListener(new ClassCallbackk<JumpDialog>(jump_.get(), &JumpDialog::RepaintRequest));
    // ResetView writes to the status bar and the jump dialog, so it closes the set-up.
    ResetView();
}

void MainWindow::OnFileSave() {
    TRACE_OP(1, "MainWindow::OnFileSave");
    // RefuseSaveWithoutBase returns true after telling the user, so a refused save does not reach
    // the base class; OnFileSaveAs does the same.
    if (!RefuseSaveWithoutBase())
        XCWindow::OnFileSave();
}

void MainWindow::OnFileSaveAs() {
    TRACE_OP(1, "MainWindow::OnFileSaveAs");
    if (!RefuseSaveWithoutBase())
        XCWindow::OnFileSaveAs();
}

void MainWindow::OnFirstPaint() {
    TRACE_OP(1, "MainWindow::OnFirstPaint");
    update();
    // A start-up file wins over the prompt option; with neither, the window stays without a map
    // until the user picks one.
    if (!startupFile_.empty()) {
        OldFile();
    } else if (prompt_) {
        SetFolder(Map::Folder);
        OnFileOpen();
    }
}

void MainWindow::OnHelpContents() {
    TRACE_OP(1, "MainWindow::OnHelpContents");
    OpenManual(Manual);
}

void MainWindow::OnHexOutlines() {
    TRACE_OP(1, "MainWindow::OnHexOutlines");
    view_->SetHexOutlines(!view_->ShowsHexOutlines());
}

void MainWindow::OnJumpMap() {
    TRACE_OP(1, "MainWindow::OnJumpMap");
    if (jump_)
        jump_->Show();
}

void MainWindow::OnJumpMapPick() {
    TRACE_OP(1, "MainWindow::OnJumpMapPick");
    // repaint draws at once, where update would wait for the event loop, so the window shows the
    // new place before the status bar and the jump map follow.
    repaint();
    ShowHexCoordinates(view_->CurrentX(), view_->CurrentY());
}

void MainWindow::OnLabelAddDelete() {
    TRACE_OP(1, "MainWindow::OnLabelAddDelete");
    SetMode(LabelMode);
}

void MainWindow::OnLeftClick() {
    TRACE_OP(1, "MainWindow::OnLeftClick");
    const QPoint click = view_->Click();
    int x = 0;
    int y = 0;
    // The hex is found before the click is acted on, and serves the status bar in both modes.
    // Corners need whole hexes, while a label is passed the raw pixel, from which AddLabelAt gets
    // a position in doubles.
    view_->PixelToHex(click.x(), click.y(), x, y);
    if (mode_ == CornerMode)
        MoveUpperLeftCorner(x, y);
    else
        AddLabelAt(click.x(), click.y());
    ShowHexCoordinates(x, y);
    // The corner methods tell the jump map of a change themselves; this call also covers label
    // mode, whose methods do not.
    JumpStale();
}

void MainWindow::OnLogLevel(int level) {
    TRACE_OP(1, "MainWindow::OnLogLevel");
    SetLogLevel(level);
}

void MainWindow::OnMapLabels() {
    TRACE_OP(1, "MainWindow::OnMapLabels");
    // Turns the labels on or off without touching mode_; the next SetMode sets the display to suit
    // the mode again.
    view_->SetLabelMode(view_->LabelMode() != 0 ? 0 : 1, true);
}

void MainWindow::OnPromptForMap() {
    TRACE_OP(1, "MainWindow::OnPromptForMap");
    prompt_ = !prompt_;
}

void MainWindow::OnRightClick() {
    TRACE_OP(1, "MainWindow::OnRightClick");
    const QPoint click = view_->Click();
    int x = 0;
    int y = 0;
    view_->PixelToHex(click.x(), click.y(), x, y);
    // The right button takes the other half of each mode: the lower right corner, or the removal
    // of a label.
    if (mode_ == CornerMode)
        MoveLowerRightCorner(x, y);
    else
        DeleteLabelAt(click.x(), click.y());
    ShowHexCoordinates(x, y);
    JumpStale();
}

void MainWindow::OnScrollKey(int id) {
    TRACE_OP(2, "MainWindow::OnScrollKey");
    switch (id) {
    case 1301:
        view_->LineUp();
        break;
    case 1302:
        view_->LineDown();
        break;
    case 1303:
        view_->LineLeft();
        break;
    default:
        view_->LineRight();
        break;
    }
}

void MainWindow::OnToggleMode() {
    TRACE_OP(1, "MainWindow::OnToggleMode");
    SetMode(mode_ == CornerMode ? LabelMode : CornerMode);
}

void MainWindow::OnViewMode(int level) {
    TRACE_OP(1, "MainWindow::OnViewMode");
    view_->SetZoomLevel(level);
    JumpStale();
}

void MainWindow::OnZoomIn() {
    TRACE_OP(1, "MainWindow::OnZoomIn");
    // Steps from the mode now shown through the list without the magnified one, and goes on
    // through OnViewMode, so the jump map is told just as for a menu choice.
    OnViewMode(Geometry::ZoomStep(Geometry::ModesWithoutMagnified, view_->ViewMode(), +1));
}

void MainWindow::OnZoomOut() {
    TRACE_OP(1, "MainWindow::OnZoomOut");
    OnViewMode(Geometry::ZoomStep(Geometry::ModesWithoutMagnified, view_->ViewMode(), -1));
}

bool MainWindow::OldFile() {
    TRACE_OP(1, "MainWindow::OldFile");
    SetFolder(Map::Folder);
    return OpenFile(startupFile_.c_str(), NameOf(startupFile_.c_str()).c_str());
}

void MainWindow::OpenData(XCData& descriptor) {
    TRACE_OP(1, "MainWindow::OpenData");
    descriptor.flags = OpenFlags;
    descriptor.SetFilter(MapFilter);
    descriptor.SetDefaultExtension("map");
    descriptor.SetDefaultName((std::string(Map::Folder) + "\\").c_str());
    descriptor.SetFolder(Map::Folder);
    descriptor.binaryMode = false;
}

// A file that is refused leaves the open sub-map, its name and the caption as they were: the file is
// read into a scratch sub-map and map first, and the document is given up only when that succeeded.
bool MainWindow::ReadData(std::istream& in, const char* path) {
    TRACE_OP(1, "MainWindow::ReadData");
    Submap::ReadResult kind = Submap::ReadResult::NotMap;
    {
        // What the trial leaves out is told once, by the reading that keeps the sub-map.
        qx::LeftOutList trial;
        // These two are thrown away at the end of the block. They serve to learn whether the whole
        // file reads, base map included, and of which kind it is.
        Submap trialSubmap;
        Map trialMap;
        if (!ReadMapFile(in, path, trialSubmap, trialMap, kind))
            return false;
    }
    // Fixed now, because the second ReadMapFile writes kind again.
    const bool full = kind == Submap::ReadResult::NotSubmap;
    // Asked while the open sub-map is still whole: Cancel keeps it, its name, caption and changed mark.
    if (full && MessageBoxX("Map file is a full data map. OK to create new submap?", "Submap Message",
                            MB_OKCANCEL) != IDOK) {
        CancelRead();
        return false;
    }
    // The trial may have run to the end of the file, so the stream is cleared and wound back for
    // the second reading. Up to ClearDocument the open sub-map is still whole, and a failed seek
    // can simply return.
    in.clear();
    if (!in.seekg(0))
        return false;
    ClearDocument();
    const bool result = ReadMapFile(in, path, submap_, *engine_, kind);
    if (!result) {
        // Should the second reading fail although the first did not, whatever it had filled in is
        // emptied, so that no half-read map stays open.
        ClearDocument();
    } else {
        // Sized after the reading, which brings in the new map, and before the sub-map is based on
        // that map or applied to it.
        engine_->SizeGrids();
        // A full map of the maps folder is the base under its own name, as the game will look for it.
        if (full)
            submap_.SetBase(DiskName(path).c_str(), *engine_);
        else
            submap_.ApplyTo(*engine_);
    }
    if (full) {
        // The next Save asks for a name: a full data map is never overwritten by a sub-map.
        startupFile_.clear();
        _filename = "";
        title = "";
    }
    // Both outcomes come here, as the old document is gone either way. For a full map the title is
    // already cleared, so the caption shows the window title alone.
    ResetView();
    return result;
}

std::string MainWindow::RefusedPlace(const char* path) const {
    TRACE_OP(1, "MainWindow::RefusedPlace");
    return OutsideMapsFolder(path, "MainWindow::RefusedPlace");
}

bool MainWindow::RefuseSaveWithoutBase() {
    TRACE_OP(1, "MainWindow::RefuseSaveWithoutBase");
    // True tells the caller to stop; the message has then been shown.
    if (!submap_.baseName.IsBlank())
        return false;
    MessageBoxX("There is no sub-map to save: choose its base map with File > New, or open a sub-map or a "
                "map, first.",
                "Submap Message", MB_OK);
    return true;
}

void MainWindow::ResetView() {
    // Called whenever the document has been replaced: from OnCreate, NewData and ReadData. The
    // jump picture of the old map is dropped, the view is centred on the sub-map's x and y held to
    // the map, and the editor returns to corner mode, which also hides the labels.
    TRACE_OP(1, "MainWindow::ResetView");
    view_->SetSubmapRect(submap_.x, submap_.y, submap_.width, submap_.height);
    view_->FreeJumpBitmap();
    view_->Startup();
    const int x = std::clamp(submap_.x, 0, engine_->width - 1);
    const int y = std::clamp(submap_.y, 0, engine_->height - 1);
    view_->SetCurrentHex(x, y);
    view_->ScrollTo(view_->CentreOrigin(x, y).x(), view_->CentreOrigin(x, y).y());
    SetMode(CornerMode);
    status_->SetCoordinates(x, y);
    UpdateTitle();
    GameEvents::Instance().Post(GameEvents::NewScenario, engine_.get());
    JumpStale();
}

void MainWindow::SaveData(XCData& descriptor) {
    TRACE_OP(1, "MainWindow::SaveData");
    // OpenData fills in the filter, extension and folder but also its own flags and name, so the
    // two that differ are set after it.
    OpenData(descriptor);
    descriptor.flags = SaveFlags;
    descriptor.SetDefaultName((std::string(Map::Folder) + "\\main.map").c_str());
}

void MainWindow::SaveOptions() {
    TRACE_OP(1, "MainWindow::SaveOptions");
    // Each flag is stored as 0 or 1, which LoadOptions reads back as a test against 0. prompt_ is
    // the one option held by the window.
    qx::Profile().SetInt(Section, "prompt", prompt_ ? 1 : 0);
    qx::Profile().SetInt(Section, "blink", view_->ShowsBlink() ? 1 : 0);
    qx::Profile().SetInt(Section, "outlines", view_->ShowsHexOutlines() ? 1 : 0);
    qx::Profile().SetInt(Section, "auto", view_->IsAutoScroll() ? 1 : 0);
}

void MainWindow::SetMode(int mode) {
    TRACE_OP(1, "MainWindow::SetMode");
    mode_ = mode;
    // Label mode shows the labels and corner mode hides them, whatever OnMapLabels had set.
    view_->SetLabelMode(mode == LabelMode ? 1 : 0, true);
}

void MainWindow::ShowHexCoordinates(int x, int y) {
    TRACE_OP(1, "MainWindow::ShowHexCoordinates");
    view_->SetCurrentHex(x, y);
    status_->SetCoordinates(x, y);
    if (jump_)
        jump_->RepaintRequest();
}

void MainWindow::UpdateTitle() {
    TRACE_OP(1, "MainWindow::UpdateTitle");
    QString text = WindowTitle;
    if (!title.IsBlank())
        text += " - " + QString::fromStdString(filetext::ShownName(title.c_str()));
    setWindowTitle(text);
}

// A sub-map that names no base map is never written: no reader could use it.
bool MainWindow::WriteData(std::ostream& out) {
    TRACE_OP(1, "MainWindow::WriteData");
    // Evaluated left to right: a blank base name writes nothing, and good() catches a stream that
    // failed during the writing. This is a second stop behind RefuseSaveWithoutBase, for a save
    // that does not come through the File menu handlers.
    const bool written = !submap_.baseName.IsBlank() && submap_.Write(out) && out.good();
    UpdateTitle();
    return written;
}

} // namespace qxsub
