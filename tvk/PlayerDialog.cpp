/*
 * Lays out the dialog's controls at fixed positions, registers each one under a numeric id, and
 * sends the buttons to the base class's OK and Cancel handling or to the manual. While the dialog
 * is open the entries live only in the widgets. OnDestroy copies them to the public fields, so a
 * caller reads the results after the dialog has gone, not while it is showing.
 */
#include "PlayerDialog.h"

#include "Auxiliary.h"
#include "GameFolders.h"
#include "Logging.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PlayerDialog::PlayerDialog(const std::string& proposedName, bool host, const std::string& proposedPassword,
                           QWidget* parent)
    : CSmartDialog("PlayerDialog", parent, 0.5f, 0.5f, 1) {
    TRACE_OP(1, "PlayerDialog::PlayerDialog");
    setWindowTitle("Player Dialog");
    resize(300, 150);
    auto* nameLabel = new QLabel("Player name", this);
    name_ = new QLineEdit(QString::fromStdString(proposedName), this);
    name_->setMaxLength(MaxName);
    sameSide_ = new QCheckBox("Play same side as Host player", this);
    // A disabled check box still reports its tick, so OnDestroy reads withHost as true for a host.
    sameSide_->setChecked(host);
    sameSide_->setEnabled(!host);
    auto* passwordLabel = new QLabel("Session password", this);
    password_ = new QLineEdit(QString::fromStdString(proposedPassword), this);
    password_->setMaxLength(MaxPassword);
    password_->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("Help", this);
    nameLabel->setGeometry(10, 12, 110, 18);
    name_->setGeometry(120, 10, 170, 22);
    sameSide_->setGeometry(10, 40, 280, 20);
    passwordLabel->setGeometry(10, 72, 110, 18);
    password_->setGeometry(120, 70, 170, 22);
    ok->setGeometry(20, 110, 80, 26);
    cancel->setGeometry(110, 110, 80, 26);
    help->setGeometry(200, 110, 80, 26);
    ok->setDefault(true);
    // In a Qt dialog a focused auto-default button takes over Enter; turning that off here keeps
    // Enter on OK.
    cancel->setAutoDefault(false);
    help->setAutoDefault(false);
    SetControl(101, name_);
    SetControl(102, sameSide_);
    SetControl(103, password_);
    SetControl(1, ok);
    SetControl(2, cancel);
    SetControl(HelpId, help);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this]() { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this]() { OnHelp(); });
}

void PlayerDialog::OnDestroy() {
    TRACE_OP(1, "PlayerDialog::OnDestroy");
    // The limit counts UTF-16 units while toStdString gives UTF-8, so the result can be longer in
    // bytes: 79 letters "é" become 158 bytes.
    name = name_->text().left(MaxName).toStdString();
    withHost = sameSide_->isChecked();
    password = password_->text().left(MaxPassword).toStdString();
    CSmartDialog::OnDestroy();
}

void PlayerDialog::OnHelp() {
    TRACE_OP(1, "PlayerDialog::OnHelp");
    OpenManualAt(manuals::DialogHelp, "Player Dialog");
}
