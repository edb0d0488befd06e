/*
 * Plays the person's part from three first-in, first-out queues, one each for boxes, files and
 * dialogs. Each request is recorded or counted before its answer is looked up, so a test sees
 * unscripted ones too. Fixed answers are wrapped as scripts, which leaves one path for both kinds.
 * A test queues its answers before the code under test asks, and afterwards checks Exhausted() and
 * the unscripted count.
 */
#include "ScriptedUiServices.h"

#include "Logging.h"
#include "MessageBox.h"

#include <QDialog>

namespace qx {

void ScriptedUiServices::AnswerBox(int button) {
    TRACE_OP(1, "ScriptedUiServices::AnswerBox");
    boxes_.push_back([button](const Question&) { return button; });
}

void ScriptedUiServices::AnswerBox(BoxScript script) {
    TRACE_OP(1, "ScriptedUiServices::AnswerBox");
    boxes_.push_back(std::move(script));
}

void ScriptedUiServices::AnswerDialog(int result) {
    TRACE_OP(1, "ScriptedUiServices::AnswerDialog");
    dialogs_.push_back([result](QDialog&) { return result; });
}

void ScriptedUiServices::AnswerDialog(DialogScript script) {
    TRACE_OP(1, "ScriptedUiServices::AnswerDialog");
    dialogs_.push_back(std::move(script));
}

void ScriptedUiServices::AnswerFile(const std::string& path) {
    TRACE_OP(1, "ScriptedUiServices::AnswerFile");
    files_.push_back([path](const FileRequest&) { return std::optional<std::string>(path); });
}

void ScriptedUiServices::AnswerFile(FileScript script) {
    TRACE_OP(1, "ScriptedUiServices::AnswerFile");
    files_.push_back(std::move(script));
}

void ScriptedUiServices::Beep() {
    TRACE_OP(1, "ScriptedUiServices::Beep");
    ++beeps_;
}

void ScriptedUiServices::CancelFile() {
    TRACE_OP(1, "ScriptedUiServices::CancelFile");
    // An empty optional still uses up one queued answer, so a scripted cancel is not counted as
    // unscripted.
    files_.push_back([](const FileRequest&) { return std::optional<std::string>(); });
}

std::optional<FileChoice> ScriptedUiServices::ChooseFile(const FileRequest& request) {
    TRACE_OP(1, "ScriptedUiServices::ChooseFile");
    fileRequests_.push_back(request);
    if (files_.empty()) {
        ++unscripted_;
        return std::nullopt;
    }
    // Taken off the queue before it runs: a script may run the event loop, and a file request made
    // meanwhile must get the next answer, not this one again.
    const FileScript script = std::move(files_.front());
    files_.pop_front();
    const std::optional<std::string> answer = script(request);
    if (!answer)
        return std::nullopt;
    // "saves/a.btl" gives the name "a.btl"; a path without a slash is its own name. The path is
    // passed on as scripted, not made absolute.
    const size_t slash = answer->find_last_of('/');
    return FileChoice{*answer, slash == std::string::npos ? *answer : answer->substr(slash + 1)};
}

bool ScriptedUiServices::Exhausted() const {
    TRACE_OP(1, "ScriptedUiServices::Exhausted");
    return boxes_.empty() && files_.empty() && dialogs_.empty();
}

int ScriptedUiServices::Message(const std::string& text, const std::string& caption, unsigned type) {
    TRACE_OP(1, "ScriptedUiServices::Message");
    questions_.push_back({text, caption, type});
    if (boxes_.empty()) {
        ++unscripted_;
        return DefaultButton(type);
    }
    const BoxScript script = std::move(boxes_.front());
    boxes_.pop_front();
    return script(questions_.back());
}

int ScriptedUiServices::RunModal(QDialog& dialog) {
    TRACE_OP(1, "ScriptedUiServices::RunModal");
    ++dialogsRun_;
    // Shown without a loop of its own, so that the dialog's start-up (placement, controls) runs as
    // it would in front of a person.
    dialog.show();
    // Stands when no script is queued, so an unscripted dialog ends through reject() below.
    int code = IDCANCEL;
    if (dialogs_.empty()) {
        ++unscripted_;
    } else {
        const DialogScript script = std::move(dialogs_.front());
        dialogs_.pop_front();
        code = script(dialog);
    }
    // A script may already have closed the dialog, by pressing one of its buttons for example;
    // then the dialog's own result counts and the returned code is ignored.
    if (dialog.isVisible()) {
        if (code == IDOK)
            dialog.accept();
        else if (code == IDCANCEL)
            dialog.reject();
        else
            dialog.done(code);
    }
    if (dialog.isVisible()) // the dialog refused to end (a check of its controls failed)
        dialog.done(IDCANCEL);
    return DialogResultCode(dialog.result());
}

void ScriptedUiServices::SetWaitCursor(bool on) {
    TRACE_OP(4, "ScriptedUiServices::SetWaitCursor");
    // Not clamped at zero: a negative depth shows a restore without its matching set.
    waitDepth_ += on ? 1 : -1;
}

} // namespace qx
