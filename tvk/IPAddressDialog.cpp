#include "IPAddressDialog.h"

#include "Logging.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

IPAddressDialog::IPAddressDialog(QWidget* parent) : CSmartDialog("IPAddressDialog", parent, 0.5f, 0.5f, 1) {
    TRACE_OP(1, "IPAddressDialog::IPAddressDialog");
    setWindowTitle("IP Address Dialog");
    resize(260, 100);
    auto* label = new QLabel("Enter IP Address of Host:", this);
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(MaxAddress);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    label->setGeometry(10, 10, 240, 18);
    edit_->setGeometry(10, 32, 240, 22);
    ok->setGeometry(40, 64, 80, 26);
    cancel->setGeometry(140, 64, 80, 26);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    SetControl(101, edit_);
    SetControl(1, ok);
    SetControl(2, cancel);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this]() { OnCancel(); });
}

void IPAddressDialog::OnDestroy() {
    TRACE_OP(1, "IPAddressDialog::OnDestroy");
    address = edit_->text().left(MaxAddress).trimmed().toStdString();
    CSmartDialog::OnDestroy();
}
