#include "xmfc/SmartDialog.h"

#include "Auxiliary.h"
#include "CaptionWidth.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Profile.h"
#include "UiServices.h"
#include "WorkAreas.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>

namespace {
constexpr const char* Section = "DialogPreferences";
// A move or resize counts as finished when no other follows within this time.
constexpr int SizeMoveSettleMilliseconds = 300;
// A remembered place or size beyond every screen (a hand-edited profile) is brought within this many
// pixels, so that the sums that keep the dialog on a monitor cannot overflow.
constexpr int PlacementLimit = 1 << 20;

// How far short of its work area a maximised window may stay (size steps, frames) and still count as
// sized by the window manager.
constexpr int MaximisedSlack = 64;

float Clamped(float fraction) {
    return std::clamp(fraction, 0.0f, 1.0f);
}

// The window manager's frame around a window's client area; none before the window has one.
QMargins FrameMargins(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                    outer.bottom() - client.bottom());
}

// How far a control moves along one axis, in hundredths of the dialog's growth: not at all when held
// to the near edge, fully when held to the far one, else by its centre's place or its share of the
// controls that move.
int MoveRatio(bool nearEdge, bool farEdge, int movers, int centre, int extent) {
    if (nearEdge)
        return 0;
    if (farEdge)
        return 100;
    return movers == 0 ? (extent > 0 ? centre * 100 / extent : 0) : 100 / movers;
}
// The parent's client area on the screen, which a dialog is placed in. A maximised window that the
// window manager has not sized yet (a dialog opened from its first paint) will fill its work area:
// placed in the window's passing size the dialog would land in a corner of the screen.
QRect ParentArea(const QWidget& parent) {
    const QRect client(parent.mapToGlobal(QPoint(0, 0)), parent.size());
    const QWidget* top = parent.window();
    if (!(top->windowState() & Qt::WindowMaximized))
        return client;
    const QRect frame = top->frameGeometry();
    const QRect area = qx::WorkAreaOf(frame);
    const bool sized =
        frame.width() >= area.width() - MaximisedSlack && frame.height() >= area.height() - MaximisedSlack;
    return sized ? client : area;
}

} // namespace

// The title bar must stay within reach: the frame around the client area goes onto the work area too.
void KeepOnMonitor(QWidget* window, const QRect& r) {
    TRACE_OP(1, "KeepOnMonitor");
    const auto* dialog = qobject_cast<const CSmartDialog*>(window);
    const bool resizable = dialog ? dialog->IsResizable() : window->minimumSize() != window->maximumSize();
    const QMargins frame = FrameMargins(*window);
    const QSize minimum = (dialog ? dialog->MinimumSize() : window->minimumSize()) +
                          QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect outer = r.marginsAdded(frame);
    const QRect kept = KeptOnWorkArea(outer, qx::WorkAreaOf(outer), resizable, minimum);
    if (kept == outer)
        return;
    window->setGeometry(kept.marginsRemoved(frame));
    window->update();
}

QRect KeptOnWorkArea(QRect r, const QRect& workArea, bool resizable, const QSize& minimum) {
    TRACE_OP(1, "KeptOnWorkArea");
    // Right and bottom edges as on the screen: one past the last pixel.
    const int areaRight = workArea.x() + workArea.width();
    const int areaBottom = workArea.y() + workArea.height();
    const QRect original = r;
    if (r.x() + r.width() > areaRight)
        r.moveLeft(r.x() - (r.x() + r.width() - areaRight));
    if (r.y() + r.height() > areaBottom)
        r.moveTop(r.y() - (r.y() + r.height() - areaBottom));
    if (r.x() < workArea.x())
        r.moveLeft(workArea.x());
    if (r.y() < workArea.y())
        r.moveTop(workArea.y());
    if (r == original)
        return r;
    if (resizable) {
        if (r.x() + r.width() > areaRight)
            r.setWidth(std::max(areaRight - r.x(), minimum.width()));
        if (r.y() + r.height() > areaBottom)
            r.setHeight(std::max(areaBottom - r.y(), minimum.height()));
    }
    return r;
}

LayoutRatios LayoutRatiosOf(const LayoutItem& item, const QRect& control, const QSize& initial, int nW,
                            int nH) {
    TRACE_OP(1, "LayoutRatiosOf");
    const int dW = std::max(nW, 1);
    const int dH = std::max(nH, 1);
    const int cx = control.x() + control.width() / 2;
    const int cy = control.y() + control.height() / 2;
    LayoutRatios ratios{};
    ratios.moveX = MoveRatio(item.anchor & ANCHOR_LEFT, item.anchor & ANCHOR_RIGHT, nW, cx, initial.width());
    ratios.moveY = MoveRatio(item.anchor & ANCHOR_TOP, item.anchor & ANCHOR_BOTTOM, nH, cy, initial.height());
    ratios.sizeX = ((item.grow & GROW_WIDTH) ? 100 : 0) / dW;
    ratios.sizeY = ((item.grow & GROW_HEIGHT) ? 100 : 0) / dH;
    return ratios;
}

void RefuseInput(QWidget* control, const char* text, const char* caption) {
    TRACE_OP(1, "RefuseInput");
    MessageBoxX(text, caption, MB_OK | MB_ICONWARNING);
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

bool RefuseUnheldLetter(QWidget* control, const QString& text, const char* field, const char* caption) {
    TRACE_OP(1, "RefuseUnheldLetter");
    const QString letter = qx::UnheldLetter(text);
    if (letter.isEmpty())
        return false;
    const std::string refusal = std::string(field) + " cannot hold the letter " +
                                qx::NamedLetter(letter).toStdString() +
                                ": the files hold only the letters of Western European languages.";
    RefuseInput(control, refusal.c_str(), caption);
    return true;
}

CSmartDialog::CSmartDialog(const char* templateName, QWidget* parent, float vertical, float horizontal,
                           int remember)
    : QDialog(parent), name_(templateName ? templateName : ""), vertical_(vertical), horizontal_(horizontal),
      remember_(remember) {
    TRACE_OP(1, "CSmartDialog::CSmartDialog");
    setObjectName(QString::fromStdString(name_));
    sizeMove_.setSingleShot(true);
    sizeMove_.setInterval(SizeMoveSettleMilliseconds);
    connect(&sizeMove_, &QTimer::timeout, this, [this]() {
        if (isVisible() && WindowRect() != placed_)
            OnExitSizeMove();
    });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::screenAdded, this, &CSmartDialog::OnDisplayChange);
        connect(application, &QGuiApplication::screenRemoved, this, &CSmartDialog::OnDisplayChange);
        connect(application, &QGuiApplication::primaryScreenChanged, this, &CSmartDialog::OnDisplayChange);
        for (QScreen* screen : QGuiApplication::screens())
            connect(screen, &QScreen::availableGeometryChanged, this, &CSmartDialog::OnDisplayChange);
    }
}

CSmartDialog::CSmartDialog(float vertical, float horizontal, int remember, QWidget* parent)
    : CSmartDialog(nullptr, parent, vertical, horizontal, remember) {
    TRACE_OP(1, "CSmartDialog::CSmartDialog");
}

CSmartDialog::~CSmartDialog() {
    TRACE_OP(1, "CSmartDialog::~CSmartDialog");
    // The window goes away with the object: a visible dialog keeps its place for the next run.
    if (created_ && isVisible())
        SavePlacement();
}

void CSmartDialog::accept() {
    TRACE_OP(1, "CSmartDialog::accept");
    OnOK();
}

void CSmartDialog::AddLayoutItems(const std::vector<LayoutItem>& items, int mode) {
    TRACE_OP(1, "CSmartDialog::AddLayoutItems");
    int nW = 0;
    int nH = 0;
    for (const LayoutItem& item : items) {
        nW += (mode & 1) && (item.grow & GROW_WIDTH) ? 1 : 0;
        nH += (mode & 2) && (item.grow & GROW_HEIGHT) ? 1 : 0;
    }
    for (const LayoutItem& item : items) {
        QWidget* control = Control(item.id);
        if (!control)
            continue;
        const bool present = std::any_of(layout_.begin(), layout_.end(),
                                         [control](const Layout& entry) { return entry.control == control; });
        if (present)
            continue;
        const QRect geometry = control->geometry();
        layout_.push_back({control, geometry, LayoutRatiosOf(item, geometry, initial_.size(), nW, nH)});
    }
}

void CSmartDialog::ApplyLayout() {
    TRACE_OP(4, "CSmartDialog::ApplyLayout");
    if (!created_ || initial_.isEmpty())
        return;
    const int dx = width() - initial_.width();
    const int dy = height() - initial_.height();
    for (const Layout& entry : layout_) {
        const LayoutRatios& ratios = entry.ratios;
        entry.control->setGeometry(entry.original.x() + dx * ratios.moveX / 100,
                                   entry.original.y() + dy * ratios.moveY / 100,
                                   entry.original.width() + dx * ratios.sizeX / 100,
                                   entry.original.height() + dy * ratios.sizeY / 100);
    }
}

void CSmartDialog::ClearAllPreferences() {
    TRACE_OP(1, "CSmartDialog::ClearAllPreferences");
    qx::Profile().RemoveSection(Section);
}

void CSmartDialog::closeEvent(QCloseEvent* event) {
    TRACE_OP(1, "CSmartDialog::closeEvent");
    OnClose();
    QDialog::closeEvent(event);
}

QWidget* CSmartDialog::Control(int id) const {
    TRACE_OP(1, "CSmartDialog::Control");
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void CSmartDialog::Create() {
    TRACE_OP(1, "CSmartDialog::Create");
    EnsureCreated();
}

int CSmartDialog::DoModal() {
    TRACE_OP(1, "CSmartDialog::DoModal");
    modalLoop_ = true;
    const int result = qx::Ui().RunModal(*this);
    OnDestroy();
    modalLoop_ = false;
    return result;
}

void CSmartDialog::EnsureCreated() {
    TRACE_OP(1, "CSmartDialog::EnsureCreated");
    if (created_)
        return;
    created_ = true;
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    OnCreate();
    OnInitDialog();
}

void CSmartDialog::hideEvent(QHideEvent* event) {
    TRACE_OP(1, "CSmartDialog::hideEvent");
    QDialog::hideEvent(event);
    OnShowWindow(false);
}

QRect CSmartDialog::InitialPlacement() const {
    TRACE_OP(1, "CSmartDialog::InitialPlacement");
    return initial_;
}

QSize CSmartDialog::MinimumSize() const {
    TRACE_OP(1, "CSmartDialog::MinimumSize");
    std::lock_guard<std::mutex> lock(sizeMutex_);
    return QSize(minimumWidth_, minimumHeight_);
}

void CSmartDialog::moveEvent(QMoveEvent* event) {
    TRACE_OP(4, "CSmartDialog::moveEvent");
    QDialog::moveEvent(event);
    if (created_ && isVisible())
        sizeMove_.start();
}

void CSmartDialog::MoveTo(const QRect& r) {
    TRACE_OP(1, "CSmartDialog::MoveTo");
    setGeometry(r);
    placed_ = WindowRect();
    update();
}

void CSmartDialog::OnCancel() {
    TRACE_OP(1, "CSmartDialog::OnCancel");
    if (!modalLoop_)
        SavePlacement();
    done(IDCANCEL);
}

void CSmartDialog::OnClose() {
    TRACE_OP(1, "CSmartDialog::OnClose");
    SavePlacement();
}

void CSmartDialog::OnCreate() {
    TRACE_OP(1, "CSmartDialog::OnCreate");
    const std::string given = objectName().toStdString();
    if (!given.empty() && given != name_)
        name_ = given;
    // Without a name every such dialog would share one remembered place: the class name tells them apart.
    if (name_.empty())
        name_ = metaObject()->className();
}

void CSmartDialog::OnDestroy() {
    TRACE_OP(1, "CSmartDialog::OnDestroy");
    if (modalLoop_ || isVisible())
        SavePlacement();
    // A modal dialog's window is made anew by its next run, as its controls are.
    created_ = false;
}

void CSmartDialog::OnDisplayChange() {
    TRACE_OP(1, "CSmartDialog::OnDisplayChange");
    if (!created_ || !isVisible())
        return;
    std::lock_guard<std::mutex> lock(placementMutex_);
    KeepOnMonitor(this, WindowRect());
    placed_ = WindowRect();
}

void CSmartDialog::OnExitSizeMove() {
    TRACE_OP(1, "CSmartDialog::OnExitSizeMove");
    SavePlacement();
}

void CSmartDialog::OnGetMinMaxInfo() {
    TRACE_OP(1, "CSmartDialog::OnGetMinMaxInfo");
    std::lock_guard<std::mutex> lock(sizeMutex_);
    setMinimumSize(std::max(minimumWidth(), minimumWidth_), std::max(minimumHeight(), minimumHeight_));
}

bool CSmartDialog::OnInitDialog() {
    TRACE_OP(1, "CSmartDialog::OnInitDialog");
    std::lock_guard<std::mutex> lock(placementMutex_);
    if (initial_.width() == 0 || initial_.height() == 0) {
        WidenForCaption();
        initial_.setSize(size());
        std::lock_guard<std::mutex> sizeLock(sizeMutex_);
        if (minimumWidth_ == 0 || minimumHeight_ == 0) {
            minimumWidth_ = width();
            minimumHeight_ = height();
        }
    }
    const QWidget* parent = parentWidget();
    const QPoint screen = PlaceByFractions(parent ? ParentArea(*parent) : qx::WorkAreaOf(QRect()),
                                           initial_.size(), vertical_, horizontal_);
    MoveTo(QRect(screen, initial_.size()));
    initial_.moveTopLeft(screen);
    if (resizable_) {
        layout_.clear();
        setSizeGripEnabled(true);
        OnGetMinMaxInfo();
    } else if (layout()) {
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    } else {
        setFixedSize(size());
    }
    return true;
}

void CSmartDialog::OnOK() {
    TRACE_OP(1, "CSmartDialog::OnOK");
    if (!modalLoop_)
        SavePlacement();
    done(IDOK);
}

void CSmartDialog::OnShowWindow(bool shown) {
    TRACE_OP(1, "CSmartDialog::OnShowWindow");
    if (shown)
        RestorePlacement();
}

QPoint CSmartDialog::PlaceByFractions(const QRect& parentClient, const QSize& size, float vertical,
                                      float horizontal) {
    TRACE_OP(1, "CSmartDialog::PlaceByFractions");
    const int w = size.width();
    const int h = size.height();
    const int left = parentClient.x();
    const int top = parentClient.y();
    const int right = left + parentClient.width();
    const int bottom = top + parentClient.height();
    const int x =
        left + static_cast<int>(static_cast<float>(right - (left + w / 2) - w / 2) * Clamped(horizontal));
    const int y =
        top + static_cast<int>(static_cast<float>(bottom - (top + h / 2) - h / 2) * Clamped(vertical));
    return QPoint(x, y);
}

std::string CSmartDialog::PreferenceName(const char* key) const {
    TRACE_OP(1, "CSmartDialog::PreferenceName");
    return name_ + "_" + key;
}

bool CSmartDialog::ReadField(int id, const FieldRange& range, int& value) {
    TRACE_OP(2, "CSmartDialog::ReadField");
    const auto* edit = qobject_cast<QLineEdit*>(Control(id));
    if (!edit)
        return true;
    const CharString refusal = range.Read(edit->text().toStdString(), value);
    if (refusal.Length() == 0)
        return true;
    Refuse(id, refusal.c_str());
    return false;
}

bool CSmartDialog::ReadHexField(int id, const char* label, int& x, int& y) {
    TRACE_OP(2, "CSmartDialog::ReadHexField");
    const auto* edit = qobject_cast<QLineEdit*>(Control(id));
    if (!edit)
        return true;
    const QStringList parts = edit->text().simplified().split(' ', Qt::SkipEmptyParts);
    int read[2] = {0, 0};
    bool whole = parts.size() == 2;
    for (qsizetype i = 0; whole && i < 2; ++i)
        whole = field::AnyInteger.Read(parts[i].toStdString(), read[i]).Length() == 0;
    if (!whole) {
        Refuse(id, (std::string(label) + " must be two whole numbers, the column and the row").c_str());
        return false;
    }
    x = read[0];
    y = read[1];
    return true;
}

int CSmartDialog::ReadPreference(const char* key, int fallback) const {
    TRACE_OP(1, "CSmartDialog::ReadPreference");
    return qx::Profile().GetInt(Section, PreferenceName(key), fallback);
}

void CSmartDialog::Refuse(int id, const char* text) {
    TRACE_OP(1, "CSmartDialog::Refuse");
    RefuseInput(id != 0 ? Control(id) : nullptr, text, windowTitle().toStdString().c_str());
}

bool CSmartDialog::RefusesUnheld(int id, const char* field) {
    TRACE_OP(1, "CSmartDialog::RefusesUnheld");
    QWidget* control = Control(id);
    QString text;
    if (const auto* line = qobject_cast<QLineEdit*>(control))
        text = line->text();
    else if (const auto* lines = qobject_cast<QPlainTextEdit*>(control))
        text = lines->toPlainText();
    return RefuseUnheldLetter(control, text, field, windowTitle().toStdString().c_str());
}

void CSmartDialog::reject() {
    TRACE_OP(1, "CSmartDialog::reject");
    OnCancel();
}

void CSmartDialog::resizeEvent(QResizeEvent* event) {
    TRACE_OP(4, "CSmartDialog::resizeEvent");
    QDialog::resizeEvent(event);
    ApplyLayout();
    if (created_ && isVisible())
        sizeMove_.start();
}

void CSmartDialog::RestorePlacement() {
    TRACE_OP(1, "CSmartDialog::RestorePlacement");
    std::lock_guard<std::mutex> lock(placementMutex_);
    QRect result = WindowRect();
    if (remember_ != 0) {
        const QRect current = result;
        if (remember_ & 1) {
            if (ReadPreference("POS_SAVED", 0) != 0)
                result.moveTopLeft(QPoint(
                    std::clamp(ReadPreference("POS_X", initial_.x()), -PlacementLimit, PlacementLimit),
                    std::clamp(ReadPreference("POS_Y", initial_.y()), -PlacementLimit, PlacementLimit)));
            else
                result.moveTopLeft(initial_.topLeft());
        }
        if (remember_ & 2) {
            // Never smaller than the dialog can be, which is what the monitor check must see.
            const QSize minimum = MinimumSize();
            if (ReadPreference("SIZE_SAVED", 0) != 0)
                result.setSize(QSize(
                    std::clamp(ReadPreference("SIZE_X", initial_.width()), minimum.width(), PlacementLimit),
                    std::clamp(ReadPreference("SIZE_Y", initial_.height()), minimum.height(),
                               PlacementLimit)));
            else
                result.setSize(initial_.size());
        }
        if (result != current)
            MoveTo(result);
    }
    KeepOnMonitor(this, result);
    placed_ = WindowRect();
}

void CSmartDialog::SavePlacement() {
    TRACE_OP(1, "CSmartDialog::SavePlacement");
    std::lock_guard<std::mutex> lock(placementMutex_);
    if (remember_ == 0)
        return;
    const QRect r = WindowRect();
    if (remember_ & 1) {
        WritePreference("POS_SAVED", 1);
        WritePreference("POS_X", r.x());
        WritePreference("POS_Y", r.y());
    }
    if (remember_ & 2) {
        WritePreference("SIZE_SAVED", 1);
        WritePreference("SIZE_X", r.width());
        WritePreference("SIZE_Y", r.height());
    }
}

void CSmartDialog::SetControl(int id, QWidget* control) {
    TRACE_OP(4, "CSmartDialog::SetControl");
    controls_[id] = control;
}

void CSmartDialog::showEvent(QShowEvent* event) {
    TRACE_OP(1, "CSmartDialog::showEvent");
    EnsureCreated();
    QDialog::showEvent(event);
    OnShowWindow(true);
}

// The title bar would cut a caption wider than the dialog; a dialog laid out by Qt keeps the width
// through its layout, which otherwise fixes its size to what its controls ask for.
void CSmartDialog::WidenForCaption() {
    TRACE_OP(1, "CSmartDialog::WidenForCaption");
    if (windowTitle().isEmpty())
        return;
    const int needed = qx::CaptionWidth(*this, windowTitle());
    if (width() >= needed)
        return;
    if (layout())
        qx::ReserveWidth(*layout(), needed);
    resize(needed, height());
}

// The client area, never the frame: a window manager may add its frame only once the window is shown,
// so a frame's corner read at closing and given back before the next showing lands the dialog a title
// bar's height higher each time. The client area is placed where it is asked to be.
QRect CSmartDialog::WindowRect() const {
    TRACE_OP(4, "CSmartDialog::WindowRect");
    return geometry();
}

void CSmartDialog::WritePreference(const char* key, int value) const {
    TRACE_OP(1, "CSmartDialog::WritePreference");
    qx::Profile().SetInt(Section, PreferenceName(key), value);
}
