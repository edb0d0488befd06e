/*
 * Asks for a host address on one line and reads it into address in OnDestroy, before the base
 * class does its part.
 */
#include "IPAddressDialog.h"

#include "Logging.h"

#include <QLineEdit>

IPAddressDialog::IPAddressDialog(QWidget* parent)
    : OneLineDialog("IPAddressDialog", "IP Address Dialog", "Enter IP Address of Host:", 0, parent) {
    TRACE_OP(1, "IPAddressDialog::IPAddressDialog");
    Edit()->setMaxLength(MaxAddress);
}

void IPAddressDialog::OnDestroy() {
    TRACE_OP(1, "IPAddressDialog::OnDestroy");
    // The cut comes before the trim, so blanks typed in front count towards MaxAddress.
    address = Edit()->text().left(MaxAddress).trimmed().toStdString();
    CSmartDialog::OnDestroy();
}
