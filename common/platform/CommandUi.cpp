/*
 * Passes what an update handler decides straight on to the command's QAction; with a null action
 * each call does nothing.
 */
#include "CommandRouter.h"
#include "Logging.h"

namespace qx {

void CommandUi::Enable(bool on) {
    TRACE_OP(4, "CommandUi::Enable");
    if (action_)
        action_->setEnabled(on);
}

void CommandUi::SetCheck(int check) {
    TRACE_OP(4, "CommandUi::SetCheck");
    if (!action_)
        return;
    // Only a checkable QAction can show a check mark.
    action_->setCheckable(true);
    action_->setChecked(check != 0);
}

void CommandUi::SetText(const QString& text) {
    TRACE_OP(4, "CommandUi::SetText");
    if (action_)
        action_->setText(text);
}

} // namespace qx
