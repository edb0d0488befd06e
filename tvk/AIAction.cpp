/*
 * Shows a step of the computer's play in a dialog and paces the next with timer 1. SetText filters
 * and formats the text, then arms the timer, shows the dialog, or both, depending on run_ and the
 * side's delay. The timer and the Step button both end in OnOK, whose callback may bring the next
 * SetText. The delays are kept outside the class, behind Delay and SetDelay.
 */
#include "AIAction.h"

#include "Auxiliary.h"
#include "FileTextUi.h"
#include "GameFolders.h"
#include "Logging.h"
#include "Misc.h"
#include "ReportText.h"
#include "WorkAreas.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

namespace {
constexpr const char* HiddenMove = "Moving units at unknown location\nto hex at unknown location";
constexpr const char* Caption = "A/I Action Dialog";
constexpr int RightMargin = 20;
constexpr int BottomMargin = 60;
} // namespace

AIAction::AIAction(QWidget* parent, bool run)
    : QDialog(parent), run_(run), timers_(this, [this](int id) { OnTimer(id); }) {
    TRACE_OP(1, "AIAction::AIAction");
    setObjectName("AIDialog");
    setWindowTitle(Caption);
    setWindowModality(Qt::WindowModal);
    edit_ = new QPlainTextEdit(this);
    edit_->setReadOnly(true);
    auto* step = new QPushButton("Step", this);
    step->setDefault(true);
    // The label names what a click will do, not the present mode.
    runButton_ = new QPushButton(run_ ? "Pause" : "Run", this);
    cancelButton_ = new QPushButton("Cancel", this);
    auto* help = new QPushButton("Help", this);
    connect(step, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(runButton_, &QPushButton::clicked, this, [this]() { OnToggleStop(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this]() { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this]() { OnHelp(); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {step, runButton_, cancelButton_, help})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
    // Makes the layout current, so that the size hint read next counts the edit and the buttons.
    layout->activate();
    resize(minimumSizeHint().expandedTo(QSize(320, 180)));
}

AIAction::~AIAction() = default;

void AIAction::DefaultSpeed(int side) {
    TRACE_OP(1, "AIAction::DefaultSpeed");
    Delay(side);
    SetDelay(side, DefaultDelay);
}

// The fraction is cut off, so 1024 gives 768, and repeated calls come down through 1 to 0, which
// is top speed.
int AIAction::Faster(int delay) {
    return static_cast<int>(delay * 0.75);
}

std::string AIAction::FormatText(const char* text, bool run) {
    TRACE_OP(2, "AIAction::FormatText");
    std::string out;
    bool skipping = false;
    const size_t length = text ? std::strlen(text) : 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        std::string piece;
        if (c == '!') {
            skipping = skipping || run;
        } else if (skipping) {
            // The line feed that ends the skipping is dropped too: in Run mode "Go!now\nNext"
            // gives "GoNext", otherwise "Gonow\r\nNext".
            skipping = c != '\n';
        } else {
            piece = c == '\n' ? "\r\n" : std::string(1, c);
        }
        // Tested for the whole piece, so a CR LF pair is never split at the limit.
        if (out.size() + piece.size() > static_cast<size_t>(BufferSize))
            break;
        out += piece;
    }
    return out;
}

void AIAction::OnCancel() {
    TRACE_OP(1, "AIAction::OnCancel");
    hide();
    timers_.Kill(1);
    if (cancel_)
        cancel_->Call();
    else if (ok_)
        ok_->Call();
}

void AIAction::OnHelp() {
    TRACE_OP(1, "AIAction::OnHelp");
    timers_.Kill(1);
    OpenManualAt(manuals::User, windowTitle().toLatin1().constData());
}

bool AIAction::OnInitDialog() {
    TRACE_OP(1, "AIAction::OnInitDialog");
    initialised_ = true;
    PlaceDialog();
    return true;
}

void AIAction::OnOK() {
    TRACE_OP(1, "AIAction::OnOK");
    // Hiding and killing the timer come before the callback, which may set the next text: done
    // afterwards, they would undo its showing and its timer.
    hide();
    timers_.Kill(1);
    if (ok_)
        ok_->Call();
}

void AIAction::OnTimer(int) {
    TRACE_OP(1, "AIAction::OnTimer");
    OnOK();
}

// Switching to Run takes the next step at once; pausing leaves the dialog open with its text as
// formatted before.
void AIAction::OnToggleStop() {
    TRACE_OP(1, "AIAction::OnToggleStop");
    if (run_)
        timers_.Kill(1);
    run_ = !run_;
    runButton_->setText(run_ ? "Pause" : "Run");
    if (run_)
        OnOK();
}

// The right edge 20 pixels and the bottom 60 pixels inside the work area of the parent's screen.
void AIAction::PlaceDialog() {
    TRACE_OP(1, "AIAction::PlaceDialog");
    const QRect area = qx::WorkAreaOf(parentWidget() ? parentWidget()->frameGeometry() : QRect());
    const QSize size = frameGeometry().size();
    // QRect::right() is the last pixel inside, hence the + 1: a work area from 0, 1920 wide, puts
    // a dialog 320 wide at x = 1580.
    move(area.right() + 1 - RightMargin - size.width(), area.bottom() + 1 - BottomMargin - size.height());
}

// The window system may lay the dialog out anew when it first shows: it is placed again then.
void AIAction::showEvent(QShowEvent* event) {
    ShowPending();
    QDialog::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        PlaceDialog();
    }
}

// Qt calls this for Esc and for closing the window, so both act as the Cancel button does.
void AIAction::reject() {
    OnCancel();
}

void AIAction::SetText(int side, const CharString& text, bool enableCancel) {
    TRACE_OP(1, "AIAction::SetText");
    if (!initialised_)
        OnInitDialog();
    FilterReportText(text_, text.c_str(), true);
    ShowFormatted();
    if (!placed_) {
        PlaceDialog();
        placed_ = true;
    }
    // Compared before FormatText turns line feeds into CR LF, which would never match.
    if (run_ && std::strcmp(text_.c_str(), HiddenMove) == 0) {
        timers_.Set(1, 0);
        return;
    }
    // Without a new timer below, as when paused with a delay, the dialog waits for a button; an
    // old one would step on by itself.
    timers_.Kill(1);
    const int delay = Delay(side);
    if (delay == 0)
        timers_.Set(1, 0);
    else if (run_)
        timers_.Set(1, delay);
    if (delay == 0)
        return;
    cancelButton_->setEnabled(enableCancel);
    show();
    raise();
    activateWindow();
    setFocus();
}

// What the edit shows, or shows once the dialog does.
QString AIAction::Shown() const {
    return formatted_;
}

// Laying the text out in the edit costs more than the step it tells of: a dialog that stays hidden, as
// at top speed, never lays it out.
void AIAction::ShowFormatted() {
    TRACE_OP(2, "AIAction::ShowFormatted");
    QString formatted = qx::FromFileText(FormatText(text_.c_str(), run_).c_str()).replace("\r\n", "\n");
    // pending_ is left alone, so an equal text not yet laid out stays due.
    if (formatted == formatted_)
        return;
    formatted_ = std::move(formatted);
    pending_ = true;
    if (isVisible())
        ShowPending();
}

void AIAction::ShowPending() {
    TRACE_OP(2, "AIAction::ShowPending");
    if (!pending_)
        return;
    pending_ = false;
    edit_->setPlainText(formatted_);
}

// 0 needs its own case, as multiplying would keep it 0. The limit is tested before multiplying, so
// 16000 becomes 21333 and then stays there.
int AIAction::Slower(int delay) {
    if (delay == 0)
        return DefaultDelay;
    if (delay < SlowestDelay)
        return static_cast<int>(delay * 1.3333333333333333);
    return delay;
}

void AIAction::SlowDown(int side) {
    TRACE_OP(1, "AIAction::SlowDown");
    SetDelay(side, Slower(Delay(side)));
}

void AIAction::SpeedUp(int side) {
    TRACE_OP(1, "AIAction::SpeedUp");
    SetDelay(side, Faster(Delay(side)));
}

void AIAction::TopSpeed(int side) {
    TRACE_OP(1, "AIAction::TopSpeed");
    Delay(side);
    SetDelay(side, 0);
    // With a delay of 0 SetText returns without touching the window, so an open one is hidden
    // here.
    hide();
}
