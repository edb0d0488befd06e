/*
 * Ties together the editor's main window: the engine, the map view, the panel of the current hex's
 * units, the bars, the menus and two dialogs. The view holds the current hex and the panel the
 * selected stack positions, so most actions must keep the two on the same hex. MakeHotSpot moves
 * both, and a selection made in the panel comes back through OnHexListSelect to the view, its
 * highlight and its overlay. OnCreate builds what the constructor leaves out, and LayOut divides
 * the client area whenever its size or parts change.
 */
#include "ApplWindow.h"

#include "Auxiliary.h"
#include "CompoundItem.h"
#include "Control.h"
#include "Counter.h"
#include "Draw.h"
#include "FileText.h"
#include "FileTextUi.h"
#include "GameEvents.h"
#include "HexInfo.h"
#include "JumpDialog.h"
#include "Logging.h"
#include "MainMenu.h"
#include "MapStatus.h"
#include "MediaLayout.h"
#include "Misc.h"
#include "Profile.h"
#include "ReinfDialogParts.h"
#include "Sight.h"
#include "UiServices.h"
#include "UnitDialog.h"
#include "UnitItem.h"
#include "xmfc/Callback.h"
#include "xmfc/FlowToolBar.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

namespace edit {
namespace {
// The tool bars: the complete one at any width with "complete" or from 1280 pixels, without Help from
// 1024, and the short one below. Each ends with five separators.
const int CompleteButtons[] = {1801, 0,    101,  102,  103,  0,   304,  303, 305,  307, 308, 309,
                               310,  311,  315,  319,  325,  0,   501,  502, 504,  505, 506, 510,
                               511,  0,    0,    1600, 1601, 901, 902,  903, 1001, 907, 910, 0,
                               1011, 1007, 1015, 1013, 1024, 0,   1501, 0,   0,    0,   0,   0};
const int ShortButtons[] = {1801, 0,    304,  303,  305,  307,  308, 309, 310, 311,  315,
                            0,    501,  502,  0,    1600, 1601, 901, 902, 903, 1001, 910,
                            0,    1011, 1007, 1015, 1013, 1024, 0,   0,   0,   0,    0};
constexpr QSize ButtonSize(27, 26);
constexpr int ImageSize = 20;

// The items the editor never offers.
const int TrimmedItems[] = {507, 508, 509, 503, 321, 322, 323, 324, 401, 317};

// The action leaves the menus but is not deleted, so the router can still find it by its id. The
// loop runs over a copy of the holders, which makes removal during it harmless.
void RemoveMenuEntry(QAction* action) {
    for (QObject* holder : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            menu->removeAction(action);
}
} // namespace

// The order is needed: the view is built on the engine, and the panel on both. All widgets hang
// below client_, whose size LayOut divides.
ApplWindow::ApplWindow(WindowHooks hooks)
    : XCWindow(nullptr), hooks_(std::move(hooks)), engine_(std::make_unique<Control>()) {
    TRACE_OP(1, "ApplWindow::ApplWindow");
    client_ = new QWidget(this);
    setCentralWidget(client_);
    view_ = new Draw(engine_.get(), client_);
    panel_ = new HexInfo(engine_.get(), view_, client_);
    panel_->setObjectName("HexInfoArea");
    panel_->SetChangeCallback([this]() { OnHexListSelect(); });
}

ApplWindow::~ApplWindow() {
    TRACE_OP(1, "ApplWindow::~ApplWindow");
    DeleteToolBar();
}

void ApplWindow::AddCommands() {
    TRACE_OP(1, "ApplWindow::AddCommands");
    qx::CommandRouter& router = Commands();
    // A refusal in the status bar stays until the next command: that one shows its own or none.
    router.SetBeforeCommand([this]() { UpdateStatusText(); });
    router.Add(1801, [this]() { OnMovePlaceMode(); });
    router.SetPrompt(1801, "Toggle Move/Place Mode\nToggle Move/Place Mode");
    // Both the check mark and the cursor follow the effective mode, so holding Ctrl changes them
    // while placeMode_ itself stays as it is.
    router.AddUpdate(1801, [this](qx::CommandUi& ui) {
        ui.SetCheck(IsPlaceMode() ? 1 : 0);
        view_->SetCursorIndex(IsPlaceMode() ? 0 : 1);
    });
}

// The key tests and ScreenWidth ask their hook first if one was given, and the real keyboard or
// screen otherwise.
bool ApplWindow::AltDown() const {
    if (hooks_.altDown)
        return hooks_.altDown();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

bool ApplWindow::CheckStartup() {
    return true;
}

void ApplWindow::ClearDisplay() {}

void ApplWindow::CreateStatusBar() {
    TRACE_OP(1, "ApplWindow::CreateStatusBar");
    status_ = new MapStatus(this);
    setStatusBar(status_);
}

void ApplWindow::CreateToolBar() {
    TRACE_OP(1, "ApplWindow::CreateToolBar");
    const int width = ScreenWidth();
    std::vector<int> ids;
    if (complete_ || width >= 1280) {
        ids.assign(std::begin(CompleteButtons), std::end(CompleteButtons));
    } else if (width >= 1024) {
        ids.assign(std::begin(CompleteButtons), std::end(CompleteButtons));
        // The last seven entries are a separator, 1501 and the five closing separators. Erasing
        // the first two of them drops 1501 with its separator and keeps the five. A change to the
        // end of CompleteButtons must be matched here.
        ids.erase(ids.end() - 7, ids.end() - 5);
    } else {
        ids.assign(std::begin(ShortButtons), std::end(ShortButtons));
    }
    const QImage strip(QString(media::ResourcePrefix) + QString::number(media::EditorToolBarId) + ".bmp");
    toolBar_ = new FlowToolBar(FlowToolBar::PickedStrip(strip, media::EditorToolBarCommands, ids, ImageSize),
                               ImageSize, ButtonSize, ButtonSize.height() + 2, client_);
    toolBar_->SetButtons(ids.data(), static_cast<int>(ids.size()));
    // A child made after its parent became visible stays hidden until shown, which matters when
    // RebuildToolBar replaces the bar.
    toolBar_->show();
}

bool ApplWindow::CtrlDown() const {
    if (hooks_.ctrlDown)
        return hooks_.ctrlDown();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void ApplWindow::DeleteToolBar() {
    TRACE_OP(1, "ApplWindow::DeleteToolBar");
    delete toolBar_;
    // OnSize and WrapToolBar test this pointer, so it must not keep the address of the deleted
    // bar.
    toolBar_ = nullptr;
}

// Only the unit dialog goes here. jump_ stays, and with it the target of the callback that
// MakeDialogs gave the view.
void ApplWindow::DestroyDialogs() {
    TRACE_OP(1, "ApplWindow::DestroyDialogs");
    unitDialog_.reset();
}

const char* ApplWindow::EditorManual() {
    switch (TitleEra()) {
    case 1:
        return "dorsedit.pdf";
    case 2:
        return "vlredit.pdf";
    default:
        return "qxedit.pdf";
    }
}

void ApplWindow::ErrorMessage(const char* text) {
    TRACE_OP(1, "ApplWindow::ErrorMessage");
    SetStatusText(text);
    if (beep_)
        qx::Ui().Beep();
}

// The event is watched, not consumed: after the layout it still goes on to its receiver.
bool ApplWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize)
        LayOut();
    return XCWindow::eventFilter(watched, event);
}

void ApplWindow::GetStatusText(CharString& out) {
    out = engine_->StatusText();
}

// The view and the panel get the same item, so the map and the unit list mark the same formation
// or unit.
void ApplWindow::HighlightOrganization(Item* organisation) {
    TRACE_OP(1, "ApplWindow::HighlightOrganization");
    view_->SetHighlightOrg(organisation);
    panel_->SetCurrentItem(organisation);
    panel_->DrawAll();
    if (jump_)
        jump_->UnitsStale();
}

// The first selected counter decides; the rest are ignored. SelectedCounters may put a null in
// front for a position the stack lacks, hence the three tests.
void ApplWindow::HighlightSelectedUnit() {
    TRACE_OP(2, "ApplWindow::HighlightSelectedUnit");
    const std::vector<const Counter*> selected = SelectedCounters();
    if (selected.empty() || !selected.front() || !selected.front()->unit)
        return;
    const Counter& counter = *selected.front();
    switch (view_->Highlight()) {
    case ForcesDraw::HighlightOrganizationItem:
        HighlightOrganization(counter.unit);
        break;
    case ForcesDraw::HighlightOrganization:
        HighlightOrganization(counter.unit->parent);
        break;
    default:
        // In the other modes, spotters among them, the highlight changes only for a unit with the
        // lowest flag bit set, and then to the formation the engine returns for it.
        if ((counter.unit->flags & 1) != 0)
            HighlightOrganization(engine_->CommandingFormation(counter, false));
        break;
    }
    if (jump_)
        jump_->UnitsStale();
}

// Ctrl inverts the mode while it is held: with placeMode_ off it gives place mode, with placeMode_
// on it gives move mode.
bool ApplWindow::IsPlaceMode() const {
    return CtrlDown() ? !placeMode_ : placeMode_;
}

void ApplWindow::keyPressEvent(QKeyEvent* event) {
    XCWindow::keyPressEvent(event);
    OnKeyDown(event->key());
}

// Type 1 tells OnSize that the window is minimised, and it then leaves the geometry alone.
void ApplWindow::LayOut() {
    OnSize(isMinimized() ? 1 : 0, client_->width(), client_->height());
}

void ApplWindow::MakeDialogs() {
    TRACE_OP(1, "ApplWindow::MakeDialogs");
    jump_ = std::make_unique<JumpDialog>(this, view_);
    // The callback keeps a bare pointer to the jump dialog, so the dialog must be made first and
    // must live as long as the view may call it.
    view_->SetCurrentHexCallback(new ClassCallbackk<JumpDialog>(jump_.get(), &JumpDialog::RepaintRequest));
    unitDialog_ = std::make_unique<UnitDialog>(engine_.get(), this);
    unitDialog_->setWindowFlag(Qt::Tool);
}

// SelectedCounters takes the hex from the view and the positions from the panel. Moving one
// without the other would pair the positions of one stack with the units of another.
void ApplWindow::MakeHotSpot(int x, int y) {
    TRACE_OP(2, "ApplWindow::MakeHotSpot");
    view_->SetCurrentHex(x, y);
    panel_->SetHex(x, y);
    if (jump_)
        jump_->RepaintRequest();
}

void ApplWindow::MakeHotSpotIfChanged(int x, int y) {
    TRACE_OP(2, "ApplWindow::MakeHotSpotIfChanged");
    if (x != view_->CurrentX() || y != view_->CurrentY())
        MakeHotSpot(x, y);
}

// Options are loaded before anything is built. TrimMenus has to follow BuildMenuBar, because it
// removes entries from finished menus, and LayOut comes last, when the tool bar exists.
int ApplWindow::OnCreate() {
    TRACE_OP(1, "ApplWindow::OnCreate");
    LoadOptions();
    reinf::SetHelpManual(EditorManual());
    view_->SetViewModeAt(initial_, view_->CurrentX(), view_->CurrentY());
    CreateStatusBar();
    CreateToolBar();
    panel_->OnCreate();
    client_->installEventFilter(this);
    menu_ = menuBar();
    Commands().BuildMenuBar(menu_, mainmenu::Table());
    AddCommands();
    TrimMenus();
    MakeDialogs();
    // Resizes that came before the event filter was installed did not reach LayOut, so it is run
    // once by hand.
    LayOut();
    return 0;
}

// The flag makes a second call do nothing, so the options are saved once, while the unit dialog
// still exists.
void ApplWindow::OnDestroy() {
    TRACE_OP(1, "ApplWindow::OnDestroy");
    if (destroyed_)
        return;
    destroyed_ = true;
    SaveOptions();
    DestroyDialogs();
}

void ApplWindow::OnDialogHelp(QWidget* dialog) {
    TRACE_OP(1, "ApplWindow::OnDialogHelp");
    // The dialog's window title is the place looked up in the manual, so changing a title also
    // changes where its help opens.
    OpenManualAt(EditorManual(), dialog->windowTitle().toLatin1().constData());
}

// The unit dialog is shown once the main window is on the screen: only then can it stand over it as
// its tool window; shown before, the maximised main window would cover it.
void ApplWindow::OnFirstPaint() {
    TRACE_OP(1, "ApplWindow::OnFirstPaint");
    if (unitDialog_) {
        unitDialog_->show();
        // Placed after show, because the frame's size, which the placement uses, is not known for
        // a window that has not been shown.
        PlaceWindowBottomRight(unitDialog_.get());
        unitDialog_->raise();
    }
    CheckStartup();
}

// Carries a change of the panel's selection outwards: first into the view's selection, cut to
// MaxSelected, then into the highlight and the overlay where their mode depends on a unit, and
// last to the status bar and the jump dialog.
void ApplWindow::OnHexListSelect() {
    TRACE_OP(2, "ApplWindow::OnHexListSelect");
    std::vector<int> selected = panel_->SelectedIndices();
    if (selected.size() > static_cast<size_t>(HexInfo::MaxSelected))
        selected.resize(HexInfo::MaxSelected);
    view_->SetSelection(selected.data(), static_cast<int>(selected.size()));
    const int highlight = view_->Highlight();
    if (highlight == ForcesDraw::HighlightOrganization || highlight == ForcesDraw::HighlightSpotters ||
        highlight == ForcesDraw::HighlightOrganizationItem)
        HighlightSelectedUnit();
    const int overlay = view_->Overlay();
    if (overlay == Draw::OverlayCommandRange)
        SetCommandRangeUnit();
    else if (overlay == Draw::OverlayTargets || overlay == Draw::OverlayMaximumRange)
        SetRangeUnit();
    if (status_)
        status_->SetCoordinates(view_->CurrentX(), view_->CurrentY());
    if (jump_)
        jump_->UnitsStale();
}

void ApplWindow::OnKeyDown(int key) {
    TRACE_OP(2, "ApplWindow::OnKeyDown");
    view_->LineByArrowKey(key);
}

void ApplWindow::OnMovePlaceMode() {
    TRACE_OP(1, "ApplWindow::OnMovePlaceMode");
    placeMode_ = !placeMode_;
}

// Stacks the tool bar on top and splits the rest between panel and map. Position 0 puts the panel
// on the left, 1 on the right, 2 directly under the tool bar, and any other value at the bottom.
void ApplWindow::OnSize(int type, int width, int height) {
    TRACE_OP(2, "ApplWindow::OnSize");
    if (type == 1)
        return;
    // Wrapping comes before the height is read, since the number of button rows decides how tall
    // the bar is.
    WrapToolBar(width);
    const int top = toolBar_ ? toolBar_->sizeHint().height() : 0;
    if (toolBar_)
        toolBar_->setGeometry(0, 0, width, top);
    // The lower limits of 0, here and below, keep a window smaller than its bars from giving the
    // map a negative size.
    const int work = std::max(0, height - top);
    QRect map(0, top, width, work);
    QRect panel;
    switch (panel_->Position()) {
    case 0:
        panel = QRect(0, top, PanelWidth, work);
        map = QRect(PanelWidth, top, std::max(0, width - PanelWidth), work);
        break;
    case 1:
        panel = QRect(width - PanelWidth, top, PanelWidth, work);
        map = QRect(0, top, std::max(0, width - PanelWidth), work);
        break;
    case 2:
        panel = QRect(0, top, width, PanelHeight);
        map = QRect(0, top + PanelHeight, width, std::max(0, work - PanelHeight));
        break;
    default:
        panel = QRect(0, top + work - PanelHeight, width, PanelHeight);
        map = QRect(0, top, width, std::max(0, work - PanelHeight));
        break;
    }
    // The map takes the panel's share too. The panel still gets its geometry but is hidden.
    if (fullScreen_)
        map = QRect(0, top, width, work);
    view_->setGeometry(map);
    panel_->setGeometry(panel);
    panel_->setVisible(!fullScreen_);
}

void ApplWindow::PlaceWindowBottomRight(QWidget* window) {
    TRACE_OP(1, "ApplWindow::PlaceWindowBottomRight");
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !window)
        return;
    const QRect area = screen->geometry();
    const QRect frame = window->frameGeometry();
    // QRect::right and bottom name the last pixel inside, hence the + 1. On a 1920 by 1080 screen
    // a frame of 300 by 200 goes to 1590, 800: 30 pixels from the right edge and 80 from the
    // bottom.
    window->move(area.right() + 1 - 30 - frame.width(), area.bottom() + 1 - 80 - frame.height());
}

void ApplWindow::RebuildToolBar() {
    TRACE_OP(1, "ApplWindow::RebuildToolBar");
    DeleteToolBar();
    CreateToolBar();
    // The new bar has no place yet and may need another number of rows, so the map and panel are
    // laid out again.
    LayOut();
}

void ApplWindow::RebuildUnitDialog() {
    TRACE_OP(1, "ApplWindow::RebuildUnitDialog");
    if (unitDialog_)
        unitDialog_->Rebuild(strategy_, operation_);
}

void ApplWindow::RedrawHotSpot() {
    TRACE_OP(1, "ApplWindow::RedrawHotSpot");
    view_->ClearSelection();
    view_->RedrawHex(view_->CurrentX(), view_->CurrentY());
    panel_->SetHex(view_->CurrentX(), view_->CurrentY());
    if (jump_)
        jump_->RepaintRequest();
}

// For the current hex the selection is cleared and the panel filled again, because selected units
// are kept as stack positions, which an edit may have shifted. For another hex both stay
// untouched.
void ApplWindow::RedrawMapHex(int x, int y) {
    TRACE_OP(2, "ApplWindow::RedrawMapHex");
    const bool hotSpot = x == view_->CurrentX() && y == view_->CurrentY();
    if (hotSpot)
        view_->ClearSelection();
    view_->RedrawHex(x, y);
    if (hotSpot)
        panel_->SetHex(x, y);
}

void ApplWindow::RefreshAfterEdit() {
    TRACE_OP(1, "ApplWindow::RefreshAfterEdit");
    UpdateStatusText();
    const HexPair blocking = Sight::BlockingHex();
    // The pair -1, -1 stands for no blocking hex.
    if (blocking.x == -1 && blocking.y == -1)
        return;
    // Cleared so that the next edit does not redraw the same hex again.
    Sight::ResetBlockingHex();
    view_->RedrawHex(blocking.x, blocking.y);
}

// Brings the window in line with a newly loaded engine state. Both formation pointers are cleared
// before the unit dialog is rebuilt, so the dialog is handed null for them and no item from
// before.
void ApplWindow::Reset() {
    TRACE_OP(1, "ApplWindow::Reset");
    RefreshAfterEdit();
    view_->SetGroundCondition(engine_->condition, false);
    view_->Startup();
    panel_->Reset();
    ClearDisplay();
    strategy_ = nullptr;
    operation_ = nullptr;
    RebuildUnitDialog();
    GameEvents::Instance().Post(GameEvents::NewScenario, engine_.get());
    UpdateTitle();
    UpdateStatusText();
    // Needed even though SelectHex follows: that one skips the panel when the centre is already
    // the current hex, and does nothing at all when it is off the map.
    RedrawHotSpot();
    const HexPair centre = engine_->OrgCentre(nullptr);
    SelectHex(centre.x, centre.y, true);
    SetSideMenuNames();
}

int ApplWindow::ScreenWidth() const {
    if (hooks_.screenWidth)
        return hooks_.screenWidth();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the width counts as 1024, which gives CreateToolBar its middle selection
    // unless complete_ is set.
    return screen ? screen->geometry().width() : 1024;
}

void ApplWindow::SelectAllHexUnits() {
    TRACE_OP(1, "ApplWindow::SelectAllHexUnits");
    panel_->SelectAll(true);
    if (jump_)
        jump_->UnitsStale();
}

// Returns the selected counters in the panel's order, none for a hex off the map. The pointers
// lead into the engine's stack and hold only until that stack changes.
std::vector<const Counter*> ApplWindow::SelectedCounters() const {
    std::vector<const Counter*> counters;
    const int x = view_->CurrentX();
    const int y = view_->CurrentY();
    if (!engine_->OnMap(x, y))
        return counters;
    std::vector<int> positions = panel_->SelectedIndices();
    if (positions.size() > static_cast<size_t>(HexInfo::MaxSelected))
        positions.resize(HexInfo::MaxSelected);
    for (const int index : positions) {
        // Panel positions count from 0 and ListNodeAt from 1. A position without a node yields a
        // null in the result, so callers must test each pointer.
        const ListNode<Counter>* node = index >= 0 ? ListNodeAt(engine_->stacks(x, y), index + 1) : nullptr;
        counters.push_back(node ? &node->value : nullptr);
    }
    return counters;
}

// A hex off the map is no place to go: nothing changes.
void ApplWindow::SelectHex(int x, int y, bool centre) {
    TRACE_OP(4, "ApplWindow::SelectHex");
    if (!engine_->OnMap(x, y))
        return;
    MakeHotSpotIfChanged(x, y);
    repaint();
    view_->ScrollToHex(x, y, centre);
}

void ApplWindow::SetCommandRangeUnit() {
    TRACE_OP(2, "ApplWindow::SetCommandRangeUnit");
    SetOverlayUnit(true);
}

// The first selected counter of a side the A/I does not hide becomes the overlay's unit; a hidden one
// switches the overlay off. With none taken, the whole view is drawn again.
void ApplWindow::SetOverlayUnit(bool headquartersOnly) {
    // Units that are not headquarters are passed over when the command range asks for one.
    TRACE_OP(2, "ApplWindow::SetOverlayUnit");
    for (const Counter* counter : SelectedCounters()) {
        if (!counter || !counter->unit || (headquartersOnly && !counter->unit->IsHQ()))
            continue;
        if (engine_->IsAIFogOfWar(counter->Side())) {
            view_->SetOverlayMode(Draw::OverlayNone);
            continue;
        }
        view_->SetOverlayUnit(*counter, view_->CurrentX(), view_->CurrentY());
        return;
    }
    view_->RedrawAll();
}

void ApplWindow::SetRangeUnit() {
    TRACE_OP(2, "ApplWindow::SetRangeUnit");
    SetOverlayUnit(false);
}

void ApplWindow::SetSideMenuNames() {
    TRACE_OP(1, "ApplWindow::SetSideMenuNames");
    // Command 607 carries the name of side 0 and 608 that of side 1.
    for (int side = 0; side < 2; ++side)
        Commands().Action(607 + side)->setText(QString::fromLatin1(SideName(side)));
}

void ApplWindow::SetStatusText(const char* text) {
    if (status_)
        status_->SetPaneText(0, qx::FromFileText(text));
}

void ApplWindow::SetUnitIcons(bool on) {
    TRACE_OP(1, "ApplWindow::SetUnitIcons");
    view_->SetUnitIcons(on);
}

bool ApplWindow::ShiftDown() const {
    if (hooks_.shiftDown)
        return hooks_.shiftDown();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// The panel is filled again only if it shows another hex than the view's current one.
void ApplWindow::SyncHexInfo() {
    TRACE_OP(2, "ApplWindow::SyncHexInfo");
    const QPoint shown = panel_->ShownHex();
    if (shown.x() != view_->CurrentX() || shown.y() != view_->CurrentY())
        panel_->SetHex(view_->CurrentX(), view_->CurrentY());
}

void ApplWindow::ToggleFullScreenMap() {
    TRACE_OP(1, "ApplWindow::ToggleFullScreenMap");
    fullScreen_ = !fullScreen_;
    LayOut();
}

void ApplWindow::TrimMenus() {
    TRACE_OP(1, "ApplWindow::TrimMenus");
    qx::CommandRouter& router = Commands();
    for (const int id : TrimmedItems)
        RemoveMenuEntry(router.Action(id));
    router.Action(522)->setText("Establish High Walls");
    router.Action(518)->setText("Establish Bridge/Wall Damage");
}

// positions must point to at least count numbers. The panel gets its own copy of them, and the
// view and panel end up with the same selection.
void ApplWindow::UpdateHex(int x, int y, const int* positions, int count) {
    TRACE_OP(2, "ApplWindow::UpdateHex");
    view_->SelectUnitsAt(x, y, positions, count);
    panel_->SetHexUnits(x, y, std::vector<int>(positions, positions + count));
}

void ApplWindow::UpdateStatusText() {
    TRACE_OP(2, "ApplWindow::UpdateStatusText");
    CharString text;
    GetStatusText(text);
    SetStatusText(text.c_str());
}

void ApplWindow::UpdateTitle() {
    TRACE_OP(1, "ApplWindow::UpdateTitle");
    setWindowTitle(QString::fromStdString(filetext::ShownName(title.c_str())) + " - " +
                   qx::FromFileText(engine_->title.c_str()));
}

// Breaks the bar into rows at separators, so a group of buttons stays together. The separator last
// passed gets the break as soon as a button comes within half its width of the right edge.
void ApplWindow::WrapToolBar(int width) {
    TRACE_OP(2, "ApplWindow::WrapToolBar");
    if (!toolBar_)
        return;
    int separator = -1;
    int right = 0;
    // Breaks from an earlier width are removed first; otherwise the positions read below would
    // still reflect them.
    for (int i = 0; i < toolBar_->ButtonCount(); ++i)
        toolBar_->SetWrap(i, false);
    for (int i = 0; i < toolBar_->ButtonCount(); ++i) {
        const QRect item = toolBar_->ItemRect(i);
        right = item.right() + 1;
        if (toolBar_->IsSeparator(i))
            separator = i;
        else if (right + item.width() / 2 >= width && separator >= 0)
            toolBar_->SetWrap(separator, true);
    }
}
} // namespace edit
