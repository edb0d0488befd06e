/*
 * Shows a command report as a list of lines beside a painted cell with the phase picture, the turn
 * numbers and, where needed, the names. The owner sets title and text first; Refresh or ShowReport
 * then keeps the engine pointer and splits the text into rows. The paint functions read that same
 * pointer at each repaint and draw nothing while it is null. Selecting a row looks for a hex in
 * its text, stores it and runs the callback, which can fetch it through ChosenX and ChosenY.
 * Scenario and replay events hide the dialog, while a new phase refills it if it is shown.
 */
#include "PhaseDialog.h"

#include "Auxiliary.h"
#include "Control.h"
#include "FileTextUi.h"
#include "GameFolders.h"
#include "Logging.h"
#include "PaintedPane.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Enter, Up and Down stay with the dialog; every other key goes to the main window.
const int Kept[] = {0x0D, 0x26, 0x28};
} // namespace

PhaseDialog::PhaseDialog(QWidget* parent) : CSmartDialogNonModal(0.75f, 0.75f, 3, parent) {
    TRACE_OP(1, "PhaseDialog::PhaseDialog");
    setObjectName("PhaseDialog");
    setWindowTitle("phase");
    GameEvents::GameEventsBase& events = GameEvents::Instance();
    newScenario_ = events.Subscribe(GameEvents::NewScenario, [this](const Scenario*) { HideIfShown(); });
    endScenario_ = events.Subscribe(GameEvents::EndScenario, [this](const Scenario*) { HideIfShown(); });
    newReplay_ = events.Subscribe(GameEvents::NewReplay, [this](const Scenario*) { HideIfShown(); });
    newPhase_ = events.Subscribe(GameEvents::NewPhase, [this](const Scenario*) {
        // A hidden dialog is left alone, so a new phase does not make it pop up. A shown one is
        // filled again from the text last set and the engine last passed in.
        if (IsShown()) {
            ShowReport(engine_);
            update();
        }
    });
    std::string path;
    JoinPath(path, folders::Screens, "phasebox.bmp");
    picture_ = QImage(QString::fromStdString(qx::ResolvePath(path)));
    frame_ = new PaintedPane(
        CellWidth,
        [this](QPainter& dc, const QRect&) {
            // The picture covers the whole cell, so it has to come first; the numbers and names
            // are painted over it.
            DrawPhaseBox(dc);
            DrawTurnNumbers(dc);
            if (SideNamesMissing())
                DrawPhaseText(dc);
        },
        this);
    frame_->setFixedHeight(CellHeight);
    list_ = new QListWidget(this);
    hint_ = new QLabel("Select a report to scroll to the given location", this);
    // A line is chosen when the selection changes, as a click or a key makes it; the current row the list
    // takes when it gets the focus chooses nothing.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this]() {
        const QList<QListWidgetItem*> chosen = list_->selectedItems();
        if (!chosen.isEmpty())
            OnSelectReport(list_->row(chosen.front()));
    });
    auto* top = new QHBoxLayout;
    top->addWidget(frame_, 0, Qt::AlignTop);
    top->addWidget(list_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(hint_);
    SetControl(101, frame_);
    SetControl(102, list_);
    SetControl(1052, hint_);
    SetKeptKeys(std::begin(Kept), std::end(Kept));
    resize(460, 220);
    ShowWindow(0);
}

PhaseDialog::~PhaseDialog() = default;

void PhaseDialog::CentrePicture() {
    TRACE_OP(2, "PhaseDialog::CentrePicture");
    frame_->setFixedSize(CellWidth, CellHeight);
}

void PhaseDialog::DrawPhaseBox(QPainter& dc) {
    TRACE_OP(2, "PhaseDialog::DrawPhaseBox");
    if (!engine_ || picture_.isNull())
        return;
    // With manual defensive fire the picture is taken one column further right. Phase 2 then gives
    // column 3, so the source starts at x = 3 * 93 + 1 = 280; without the option it would be
    // column 2 and x = 187.
    const bool phased = (engine_->optionFlags & OptionManualDefensiveFire) != 0;
    const int column = engine_->phase + (phased ? 1 : 0);
    // The rows run from the bottom up: side 1 takes the top row (y = 0), side 0 the one below it
    // (y = 133).
    const QRect from(column * CellWidth + 1, CellHeight - engine_->side * CellHeight, CellWidth, CellHeight);
    dc.drawImage(QRect(0, 0, CellWidth, CellHeight), picture_, from);
}

void PhaseDialog::DrawPhaseText(QPainter& dc) {
    TRACE_OP(2, "PhaseDialog::DrawPhaseText");
    if (!engine_)
        return;
    QFont large("Times New Roman");
    large.setPixelSize(18);
    large.setBold(true);
    dc.setFont(large);
    // Centres the text in a box 120 pixels wide around x. Each text is drawn twice, black first
    // and then white one pixel up and to the left, which leaves a dark shadow that keeps it
    // readable on the picture.
    const auto centred = [&dc](int x, int y, const QString& text, const QColor& colour) {
        dc.setPen(colour);
        dc.drawText(QRect(x - 60, y, 120, 20), Qt::AlignHCenter | Qt::AlignTop, text);
    };
    const QString side = QString::asprintf("%s", SideName(engine_->side));
    centred(47, 35, side, Qt::black);
    centred(46, 34, side, Qt::white);
    const bool phased = (engine_->optionFlags & OptionManualDefensiveFire) != 0;
    // The phase name is split so that each word gets its own line, 16 pixels apart: three words
    // land at y = 50, 66 and 82. Without manual defensive fire the single word "Turn" takes its
    // place.
    const QStringList words =
        QString(phased ? PhaseName(engine_->phase) : "Turn").split(' ', Qt::SkipEmptyParts);
    int y = 50;
    for (const QString& word : words) {
        centred(47, y + 1, word, Qt::black);
        centred(46, y, word, Qt::white);
        y += 16;
    }
}

void PhaseDialog::DrawTurnNumbers(QPainter& dc) {
    TRACE_OP(2, "PhaseDialog::DrawTurnNumbers");
    if (!engine_)
        return;
    QFont small("MS Shell Dlg 2");
    small.setPixelSize(14);
    dc.setFont(small);
    dc.setPen(QColor(255, 204, 0));
    // Each number is centred in a 40 pixel box, the current turn around x = 40 and the last turn
    // around x = 76.
    dc.drawText(QRect(40 - 20, 114, 40, 16), Qt::AlignHCenter, QString::asprintf("%d", engine_->turn));
    dc.drawText(QRect(76 - 20, 114, 40, 16), Qt::AlignHCenter, QString::asprintf("%d", engine_->lastTurn));
}

bool PhaseDialog::HexInLine(const QString& line, int& x, int& y) {
    TRACE_OP(2, "PhaseDialog::HexInLine");
    // "Bridge lost at (12,7)" gives x = 12 and y = 7. Only the first " at (" of a line is tried,
    // and x and y keep their old values unless both numbers are read.
    const int at = line.indexOf(" at (");
    if (at < 0)
        return false;
    // Reads the digits from a position on and leaves end just behind them. It fails when there is
    // no digit there, so a minus sign or a blank is refused, and when the number is too large for
    // an int.
    const auto number = [&line](int from, int& value, int& end) {
        end = from;
        while (end < line.size() && line[end].isDigit())
            ++end;
        bool ok = false;
        value = line.mid(from, end - from).toInt(&ok);
        return ok && end > from;
    };
    int end = 0;
    int first = 0;
    // The marker " at (" is five characters long, so the first number must start right behind it.
    if (!number(at + 5, first, end))
        return false;
    const int comma = line.indexOf(',', end);
    int second = 0;
    if (comma < 0 || !number(comma + 1, second, end))
        return false;
    x = first;
    y = second;
    return true;
}

void PhaseDialog::HideIfShown() {
    if (IsShown())
        ShowWindow(0);
}

void PhaseDialog::OnSelectReport(int row) {
    TRACE_OP(1, "PhaseDialog::OnSelectReport");
    QListWidgetItem* item = list_->item(row);
    if (!item || !engine_)
        return;
    int x = 0;
    int y = 0;
    // The hex must lie on the map before it is kept. A line without a usable hex leaves the
    // previous choice in place and does not run the callback.
    if (!HexInLine(item->text().left(255), x, y) || !engine_->OnMap(x, y))
        return;
    chosenX_ = x;
    chosenY_ = y;
    // The chosen hex is stored before the call, so that the callback can already read it.
    if (callback_)
        callback_->Call();
}

void PhaseDialog::Refresh(const ::Control* engine) {
    TRACE_OP(1, "PhaseDialog::Refresh");
    // Painting and choosing a row both use this pointer later, so the engine must stay alive as
    // long as the dialog can be used.
    engine_ = engine;
    setWindowTitle(qx::FromFileText(title_.c_str()));
    CentrePicture();
    // Clearing a list with a selected row would report a changed selection; with the signals
    // blocked, refilling cannot run the callback by accident.
    const QSignalBlocker quiet(list_);
    list_->clear();
    QString text = qx::FromFileText(text_.c_str());
    // Only one final line feed goes, as it would otherwise add an empty row: "a\nb\n" makes two
    // rows. Blank lines within the text stay as rows.
    if (text.endsWith('\n'))
        text.chop(1);
    if (text.isEmpty()) {
        list_->addItem("*** No changes in command ***");
        return;
    }
    for (const QString& line : text.split('\n'))
        list_->addItem(line.left(MaxLine));
    WidenForLines();
    frame_->update();
}

void PhaseDialog::ShowReport(const ::Control* engine) {
    TRACE_OP(1, "PhaseDialog::ShowReport");
    Refresh(engine);
    if (!IsShown())
        ShowWindow(5);
}

// A report line cut at the list's edge loses its end ("expires on Turn 1"): the list asks for the width of
// its longest line, as far as the screen allows, and the dialog grows with it.
void PhaseDialog::WidenForLines() {
    TRACE_OP(2, "PhaseDialog::WidenForLines");
    const QFontMetrics metrics(list_->font());
    int widest = 0;
    for (int row = 0; row < list_->count(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(list_->item(row)->text()));
    // Beside the text itself the list needs room for its frame on both sides, a vertical scroll
    // bar and a margin of 8 pixels.
    const int needed = widest + 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width() + 8;
    const QScreen* shown = screen();
    // On a screen with 1920 usable pixels the list may ask for at most 1920 - 93 - 60 = 1767.
    // Without a known screen there is no limit.
    const int room = shown ? shown->availableGeometry().width() - CellWidth - 60 : needed;
    // The minimum is set anew for each report, so a long line in one report does not bind the
    // next. The outer max keeps it from going negative on a very narrow screen.
    list_->setMinimumWidth(std::max(0, std::min(needed, room)));
}
