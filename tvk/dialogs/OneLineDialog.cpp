/*
 * Places a prompt, an edit line and three buttons, and connects the buttons to the dialog's
 * handlers. Derived dialogs supply the texts and take what was typed from Edit().
 */
#include "OneLineDialog.h"

#include "Auxiliary.h"
#include "GameFolders.h"
#include "Logging.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

OneLineDialog::OneLineDialog(const char* templateName, const char* caption, const QString& prompt,
                             int promptId, QWidget* parent)
    : CSmartDialog(templateName, parent, 0.5f, 0.5f, 1) {
    TRACE_OP(1, "OneLineDialog::OneLineDialog");
    setWindowTitle(caption);
    label_ = new QLabel(prompt, this);
    edit_ = new QLineEdit(this);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("Help", this);
    // The dialog grows with a long prompt: a prompt cut short leaves the person guessing what to type.
    const int width = std::max(240, label_->sizeHint().width());
    // A prompt 300 wide gives a dialog 320 wide, with a margin of 10 on both sides. The minimum of
    // 240 gives 260, enough for the Help button, which ends at 250.
    resize(width + 20, 100);
    label_->setGeometry(10, 10, width, 18);
    edit_->setGeometry(10, 32, width, 22);
    ok->setGeometry(10, 64, 75, 26);
    cancel->setGeometry(92, 64, 75, 26);
    help->setGeometry(175, 64, 75, 26);
    ok->setDefault(true);
    // An auto-default button takes over Enter while it has the focus; without these two calls
    // Enter could press Cancel or Help.
    cancel->setAutoDefault(false);
    help->setAutoDefault(false);
    SetControl(101, edit_);
    if (promptId != 0)
        SetControl(promptId, label_);
    SetControl(1, ok);
    SetControl(2, cancel);
    SetControl(HelpId, help);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this]() { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this]() { OnHelp(); });
}

void OneLineDialog::OnHelp() {
    TRACE_OP(1, "OneLineDialog::OnHelp");
    // The caption also names the place in the manual, so changing it changes where Help opens.
    OpenManualAt(manuals::DialogHelp, windowTitle().toStdString().c_str());
}
