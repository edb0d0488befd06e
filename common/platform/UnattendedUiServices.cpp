/*
 * Answers each question on the spot instead of waiting for input. Message derives its answer from
 * the type bits alone and opens no box, ChooseFile reports a cancel, and RunModal briefly opens
 * the real dialog and rejects it. The answers are logged, while the beep and the wait cursor do
 * nothing.
 */
#include "UnattendedUiServices.h"

#include "Logging.h"
#include "MessageBox.h"

#include <QDialog>

namespace qx {

void UnattendedUiServices::Beep() {}

std::optional<FileChoice> UnattendedUiServices::ChooseFile(const FileRequest& request) {
    TRACE_OP(1, "UnattendedUiServices::ChooseFile");
    LOG_AT(LOG_ENGINE, false, INFO, 1, "UnattendedUiServices::ChooseFile",
           "in %s(), %s dialog in \"%s\" cancelled", "UnattendedUiServices::ChooseFile",
           request.save ? "save-file" : "open-file", request.folder.c_str());
    return std::nullopt;
}

int UnattendedUiServices::Message(const std::string& text, const std::string& caption, unsigned type) {
    TRACE_OP(1, "UnattendedUiServices::Message");
    const int answer = DefaultButton(type);
    LOG_AT(LOG_ENGINE, false, INFO, 1, "UnattendedUiServices::Message",
           "in %s(), box \"%s\" (%s) answered %d", "UnattendedUiServices::Message", text.c_str(),
           caption.c_str(), answer);
    return answer;
}

int UnattendedUiServices::RunModal(QDialog& dialog) {
    TRACE_OP(1, "UnattendedUiServices::RunModal");
    // Shown and closed as a cancel would close it, so that whatever the dialog does when it opens and
    // closes still happens.
    dialog.show();
    dialog.reject();
    // A dialog can override reject and stay open; done then ends it with IDCANCEL.
    if (dialog.isVisible())
        dialog.done(IDCANCEL);
    LOG_AT(LOG_ENGINE, false, INFO, 1, "UnattendedUiServices::RunModal", "in %s(), dialog \"%s\" cancelled",
           "UnattendedUiServices::RunModal", dialog.windowTitle().toStdString().c_str());
    // A plain reject leaves 0, which becomes IDCANCEL; another code set while closing passes
    // through.
    return DialogResultCode(dialog.result());
}

void UnattendedUiServices::SetWaitCursor(bool) {}

} // namespace qx
