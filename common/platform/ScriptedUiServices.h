#pragma once
// The UI service of tests and unattended runs: answers come from queues the test fills; an
// unscripted question gets the default button (message boxes), a cancel (file dialogs) or IDCANCEL
// (dialogs), and is counted. Every question is recorded.
#include "UiServices.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx {

class ScriptedUiServices : public UiServices {
public:
    struct Question {
        std::string text;
        std::string caption;
        unsigned type;
    };
    // Acts on the shown dialog (fills its controls) and returns the code to end it with: IDOK ends
    // it through accept(), IDCANCEL through reject(), anything else through done().
    using DialogScript = std::function<int(QDialog& dialog)>;
    // Runs while a box is shown, as a person would take a while to answer it (it may run the event
    // loop); returns the button that ends it.
    using BoxScript = std::function<int(const Question& box)>;
    // Runs while a file dialog is shown, as a person takes a while to choose (it may run the event loop);
    // returns the chosen path, or nothing to cancel.
    using FileScript = std::function<std::optional<std::string>(const FileRequest& request)>;

    void AnswerBox(int button);
    void AnswerBox(BoxScript script);
    void AnswerDialog(int result);
    void AnswerDialog(DialogScript script);
    void AnswerFile(const std::string& path);
    void AnswerFile(FileScript script);
    void CancelFile();

    const std::vector<Question>& Questions() const { return questions_; }
    const std::vector<FileRequest>& FileRequests() const { return fileRequests_; }
    int Beeps() const { return beeps_; }
    int DialogsRun() const { return dialogsRun_; }
    int Unscripted() const { return unscripted_; }
    int WaitCursorDepth() const { return waitDepth_; }
    // True when every queued answer was used.
    bool Exhausted() const;

    void Beep() override;
    std::optional<FileChoice> ChooseFile(const FileRequest& request) override;
    int Message(const std::string& text, const std::string& caption, unsigned type) override;
    int RunModal(QDialog& dialog) override;
    void SetWaitCursor(bool on) override;

private:
    std::deque<BoxScript> boxes_;
    std::deque<FileScript> files_;
    std::deque<DialogScript> dialogs_;
    std::vector<Question> questions_;
    std::vector<FileRequest> fileRequests_;
    int beeps_ = 0;
    int dialogsRun_ = 0;
    int unscripted_ = 0;
    int waitDepth_ = 0;
};

} // namespace qx
