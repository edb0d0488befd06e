/*
 * Proposes the address stored in the profile in a one-line edit and hands the edited text back
 * through a public field. The constructor reads the profile, OnOK writes it and OnDestroy fills
 * the field, so a dialog closed without OnOK leaves the stored address alone.
 */
#include "IPAddressDialog.h"

#include "Logging.h"
#include "Profile.h"

#include <QLineEdit>

namespace {
// The address called last, proposed the next time: a player calls the same host again and again.
constexpr const char* Section = "Options";
constexpr const char* LastAddress = "netaddress";
} // namespace

IPAddressDialog::IPAddressDialog(QWidget* parent)
    : OneLineDialog("IPAddressDialog", "IP Address Dialog", "Enter IP Address of Host:", 0, parent) {
    TRACE_OP(1, "IPAddressDialog::IPAddressDialog");
    Edit()->setMaxLength(MaxAddress);
    Edit()->setText(QString::fromStdString(qx::Profile().GetString(Section, LastAddress, "")));
    Edit()->selectAll();
}

void IPAddressDialog::OnDestroy() {
    TRACE_OP(1, "IPAddressDialog::OnDestroy");
    address = Edit()->text().left(MaxAddress).trimmed().toStdString();
    CSmartDialog::OnDestroy();
}

void IPAddressDialog::OnOK() {
    TRACE_OP(1, "IPAddressDialog::OnOK");
    // Cut and trimmed exactly as in OnDestroy, so the stored and returned texts agree.
    qx::Profile().SetString(Section, LastAddress, Edit()->text().left(MaxAddress).trimmed().toStdString());
    OneLineDialog::OnOK();
}
