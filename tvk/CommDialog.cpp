/*
 * Runs the players' chat: takes a typed line, adds it to the history and passes it on. Send joins
 * the name and the entry text through Compose, gives the result to AddText and then to the onSend
 * callback. AddText is the one place where the history grows; it also shows the dialog, refills
 * the edit from history_ and starts a flash that the timer finishes.
 */
#include "CommDialog.h"

#include "Auxiliary.h"
#include "GameFolders.h"
#include "Logging.h"
#include "PlatformTypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

CommDialog::CommDialog(QWidget* parent)
    : CSmartDialogNonModal(0.75f, 0.75f, 3, parent), timers_(this, [this](int id) { OnTimer(id); }) {
    TRACE_OP(1, "CommDialog::CommDialog");
    setObjectName("COMMDIALOG");
    setWindowTitle("Comm Dialog");
    historyEdit_ = new QPlainTextEdit(this);
    historyEdit_->setReadOnly(true);
    entry_ = new QLineEdit(this);
    entry_->setMaxLength(MaxLine);
    sideOnly_ = new QCheckBox("Send to my side only", this);
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    auto* help = new QPushButton("Help", this);
    // An auto-default button with the focus would take the Enter key away from OK.
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this]() { OnHelp(); });
    // The history takes the dialog's growth; the entry line and the check box stay at its bottom.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(entry_, 1);
    bottom->addWidget(ok);
    bottom->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(historyEdit_, 1);
    layout->addLayout(bottom);
    layout->addWidget(sideOnly_);
    SetControl(101, entry_);
    SetControl(102, historyEdit_);
    SetControl(103, sideOnly_);
    SetControl(1, ok);
    SetControl(HelpId, help);
    SetResizable(true);
    resize(360, 240);
    // The dialog stays hidden until AddText shows it with a line.
    ShowWindow(SW_HIDE);
}

void CommDialog::AddText(const std::string& line) {
    TRACE_OP(2, "CommDialog::AddText");
    ShowWindow(SW_SHOW);
    if (!history_.isEmpty())
        history_ += "\r\n";
    history_ += QString::fromStdString(line);
    // The cut counts characters and not lines, so the oldest line kept may have lost its start.
    if (history_.size() > MaxHistory)
        history_ = history_.right(MaxHistory);
    // The edit gets bare line feeds; history_ keeps CR LF, which counts as two characters towards
    // MaxHistory.
    QString shown = history_;
    shown.replace("\r\n", "\n");
    historyEdit_->setPlainText(shown);
    historyEdit_->moveCursor(QTextCursor::End);
    historyEdit_->verticalScrollBar()->setValue(historyEdit_->verticalScrollBar()->maximum());
    Flash();
    // The second flash comes from OnTimer, so a single line adds two to flashes_ once the timer
    // has fired.
    timers_.Set(FlashTimer, FlashDelay);
}

std::string CommDialog::Compose(const std::string& name, bool privateLine, const std::string& text) {
    return privateLine ? "(" + name + "): " + text : name + ": " + text;
}

void CommDialog::Flash() {
    ++flashes_;
    QApplication::alert(this, FlashDelay);
}

void CommDialog::OnHelp() {
    TRACE_OP(1, "CommDialog::OnHelp");
    OpenManualAt(manuals::DialogHelp, "Comm Dialog");
}

void CommDialog::OnOK() {
    TRACE_OP(1, "CommDialog::OnOK");
    Send();
}

void CommDialog::OnTimer(int id) {
    if (id != FlashTimer)
        return;
    // Stopped at the first tick, so that the timer adds one flash and no more.
    timers_.Kill(FlashTimer);
    Flash();
}

void CommDialog::Send() {
    TRACE_OP(1, "CommDialog::Send");
    const std::string text = entry_->text().left(MaxLine).toStdString();
    const bool privateLine = sideOnly_->isChecked();
    const std::string line = Compose(name_, privateLine, text);
    entry_->clear();
    AddText(line);
    // The callback may be unset; the line is in the sender's own history by then either way.
    if (onSend)
        onSend(privateLine, line);
}
