#pragma once
// The open and save dialogs: they open in a folder below the working folder with a proposed file
// name, centred over their owner, and go through the UI service so that tests can answer them.
#include "CharString.h"
#include "UiServices.h"

#include <string>

class QWidget;

// The proposed file of a dialog: the working folder, the folder and the name after its first
// backslash; with an empty name, every file of the extension in the working folder ("*.ext"), and with
// a folder and no file ("Data\\"), every file of the extension in the dialog's folder.
std::string InitialFileName(const char* folder, const char* name, const char* extension);
// The name a dialog proposes for a file of a folder below the working folder: the file when it is
// there, else the folder ("Data\\"), whose files of the extension are offered.
std::string ProposedName(const char* folder, const char* name);

class XCFileOpenDialog {
public:
    XCFileOpenDialog(const char* folder, const char* defaultExtension, const char* defaultName, int flags,
                     const char* filter, QWidget* owner);
    virtual ~XCFileOpenDialog() = default;

    // IDOK when a file was chosen, IDCANCEL otherwise.
    int DoModal();
    CharString GetFileName() const;
    CharString GetPathName() const;
    const qx::FileRequest& Request() const { return request_; }
    // A title of its own, where the usual "Save As" would be taken for saving the battle.
    void SetTitle(const char* title) { request_.title = title; }

protected:
    qx::FileRequest request_;

private:
    qx::FileChoice choice_;
};

// A file that a reader later looks for by its name alone, in a folder below the home folder, is taken
// only when it was chosen there: otherwise one box, with the caption given, names the file chosen and the
// folder, then says what is taken from that folder (the sentence given), and the answer is false.
bool ChosenInFolder(const XCFileOpenDialog& dialog, const char* folder, const char* takenFrom,
                    const char* caption);
// True when the file lies in the folder below the home folder, however either path spells it (another
// case, "..", a link to the same place).
bool LiesInFolder(const std::string& path, const char* folder);

class XCFileSaveDialog : public XCFileOpenDialog {
public:
    XCFileSaveDialog(const char* folder, const char* defaultExtension, const char* defaultName, int flags,
                     const char* filter, QWidget* owner);
};
