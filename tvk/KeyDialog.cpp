/*
 * Asks for one text, shown masked, and leaves it in a public field. The constructor builds the
 * controls and registers them under numeric ids; OnDestroy copies the edit into the field without
 * looking at which button was pressed, so a caller has to check the dialog's result first.
 */
#include "KeyDialog.h"

#include "Logging.h"
#include "Misc.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

KeyDialog::KeyDialog(int side, QWidget* parent) : CSmartDialog("KeyDialog", parent, 0.5f, 0.5f, 1) {
    TRACE_OP(1, "KeyDialog::KeyDialog");
    setWindowTitle("Key Dialog");
    resize(260, 100);
    // SideName gets only 0 or 1; other values, such as -1, take the neutral label.
    const std::string text =
        side == 0 || side == 1 ? std::string(SideName(side)) + " encryption key:" : "Encryption key:";
    label_ = new QLabel(QString::fromStdString(text), this);
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(MaxText);
    edit_->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    label_->setGeometry(10, 10, 240, 18);
    edit_->setGeometry(10, 32, 240, 22);
    ok->setGeometry(40, 64, 80, 26);
    cancel->setGeometry(140, 64, 80, 26);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    SetControl(101, edit_);
    SetControl(102, label_);
    SetControl(1, ok);
    SetControl(2, cancel);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this]() { OnCancel(); });
}

void KeyDialog::OnDestroy() {
    TRACE_OP(1, "KeyDialog::OnDestroy");
    key = edit_->text().left(MaxText).toStdString();
    CSmartDialog::OnDestroy();
}
