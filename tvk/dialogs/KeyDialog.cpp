#include "KeyDialog.h"

#include "Logging.h"
#include "Misc.h"

#include <QLineEdit>

namespace {

QString PromptFor(int side) {
    return QString::fromStdString(side == 0 || side == 1 ? std::string(SideName(side)) + " encryption key:"
                                                         : "Encryption key:");
}

} // namespace

KeyDialog::KeyDialog(int side, QWidget* parent)
    : OneLineDialog("KeyDialog", "Key Dialog", PromptFor(side), 102, parent) {
    TRACE_OP(1, "KeyDialog::KeyDialog");
    Edit()->setMaxLength(MaxText);
    Edit()->setEchoMode(QLineEdit::Password);
}

void KeyDialog::OnDestroy() {
    TRACE_OP(1, "KeyDialog::OnDestroy");
    key = Edit()->text().left(MaxText).toStdString();
    CSmartDialog::OnDestroy();
}
