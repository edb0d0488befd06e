#pragma once
// Every modal question the programs ask goes through one service: message boxes, file dialogs,
// modal dialogs, the beep and the wait cursor. The programs install the Qt one; tests install a
// scripted one; without either, the scripted service answers every question with its default.
#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace qx {

// A file dialog as the program describes it.
struct FileRequest {
    bool save = false;
    std::string folder;      // absolute folder the dialog opens in
    std::string initialName; // proposed absolute path, or a folder and a "*.ext" pattern
    std::string defaultExtension;
    std::string filter; // pairs separated and ended by '|': "Battle Files (*.btl)|*.btl|"
    int flags = 0;      // OFN_* bits
    QWidget* owner = nullptr;
    std::string title; // the dialog's own title; empty: the usual one of opening or saving
};

// The file the user chose: its full path and its name without folder.
struct FileChoice {
    std::string path;
    std::string name;
};

class UiServices {
public:
    virtual ~UiServices() = default;
    virtual void Beep() = 0;
    // Nothing when the user cancelled.
    virtual std::optional<FileChoice> ChooseFile(const FileRequest& request) = 0;
    // A plain-text box of MB_* type; answers IDOK, IDCANCEL, IDYES or IDNO.
    virtual int Message(const std::string& text, const std::string& caption, unsigned type) = 0;
    // Runs a dialog modally; answers the code the dialog ended with (IDOK, IDCANCEL, ...).
    virtual int RunModal(QDialog& dialog) = 0;
    // Nests: every true is matched by one false.
    virtual void SetWaitCursor(bool on) = 0;
};

// The service in use; never null. Every question asked through it is counted while it waits for its answer.
UiServices& Ui();
// True while a box, file dialog or modal dialog asked through Ui() waits for its answer: it holds the
// windows' keys, and whatever would go on by itself in a window (the computer's steps) waits for it to
// close.
bool BoxOpen();
// Null returns to the built-in scripted service that answers every question with its default.
void SetUiServices(UiServices* services);

// The result code of a dialog that ended with QDialog's plain reject (0) is IDCANCEL.
int DialogResultCode(int result);

} // namespace qx
