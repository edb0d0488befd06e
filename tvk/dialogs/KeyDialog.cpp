#include "KeyDialog.h"

#include "Logging.h"
#include "Misc.h"

#include <QLineEdit>

namespace {

// A side's password guards its turn files; without a side, the key scrambles the network game's saved
// battles, and the prompt says so.
QString PromptFor(int side) {
    return QString::fromStdString(side == 0 || side == 1 ? std::string(SideName(side)) + " encryption key:"
                                                         : "Encryption key of this game's saved battles:");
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
