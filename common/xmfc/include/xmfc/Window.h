#pragma once
// The frame window with one document, the file last opened or saved: it runs the New, Open, Save,
// Save As and Exit flows, asks about unsaved changes and reports file failures, and leaves what a
// document is to the program's file layer through virtual operations.
#include "CharString.h"
#include "CommandRouter.h"
#include "TimerTable.h"

#include <QMainWindow>
#include <iosfwd>
#include <string>

// The file dialog as the program's file layer describes it.
class XCData {
public:
    XCData(int flags = 0, const char* filter = "", const char* defaultExtension = "",
           bool binaryMode = false);

    void SetDefaultExtension(const char* text);
    void SetDefaultName(const char* text);
    void SetFilter(const char* text);
    void SetFolder(const char* text);

    int flags;         // OFN_* bits: 4108 to open, 14 to save
    CharString filter; // pairs separated and ended by '|'
    CharString defaultExtension;
    CharString defaultName; // may begin with a folder and a backslash, which the dialog drops
    CharString folder;      // below the working folder
    bool binaryMode;
};

class XCWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit XCWindow(const char* path = nullptr, QWidget* parent = nullptr);
    ~XCWindow() override;

    virtual bool CanClose();
    virtual void OnFileSave();
    virtual void OnFileSaveAs();
    virtual void NewData() = 0;
    virtual bool ReadData(std::istream& in, const char* path) = 0;
    virtual bool WriteData(std::ostream& out) = 0;
    virtual void OpenData(XCData& data) = 0;
    // The text of the box that refuses a document for the folder it lies in, before it is opened; empty
    // where the window reads its documents. Every file the window opens passes here: the command
    // line's, Open's and any other.
    virtual std::string RefusedPlace(const char* path) const;
    virtual void SaveData(XCData& data) = 0;
    // Shows the document's name in the caption, where the program shows it there.
    virtual void UpdateTitle();
    // Called with the id of each expiry of this window's timers.
    virtual void OnTimer(int id);

    void OnFileExit();
    void OnFileNew();
    void OnFileOpen();
    // Makes a path the document and reads it; when the read fails, the previous name and title come
    // back, so that a later Save cannot overwrite the file that failed to read, and then a box names
    // the file and says why it was refused.
    bool OpenFile(const CharString& path, const CharString& name);
    // Reads the document's file; when it is refused, logs why and leaves the text of its box, empty when
    // the reading was cancelled.
    bool ReadFile(std::string& refusal);
    // Writes into a temporary file beside the target and renames it over the target only when the
    // whole write succeeded: a failed save leaves the previous file as it was.
    bool WriteFile();
    void SetFolder(const CharString& text);

    qx::CommandRouter& Commands() { return commands_; }
    // Arming an id again replaces it; 0 ms fires at once; a timer repeats until killed.
    void SetTimer(int id, int milliseconds) { timers_.Set(id, milliseconds); }
    bool KillTimer(int id) { return timers_.Kill(id); }
    qx::TimerTable& Timers() { return timers_; }

    const CharString& Filename() const { return _filename; }
    const CharString& Folder() const { return folder; }
    const CharString& Title() const { return title; }
    bool IsModified() const { return modified; }
    void SetModified(bool on) { modified = on; }

protected:
    // The document as a command found it, before it knew whether another would take its place: the
    // name, title, folder and changed mark, and how many files had been written.
    struct DocumentState {
        CharString filename;
        CharString title;
        CharString folder;
        bool modified = false;
        int writes = 0;
    };
    DocumentState KeptDocument() const;
    // The command ended with the same document in the window: its name, title, folder and mark come back.
    void RestoreDocument(const DocumentState& kept);
    // The mark of changes let go at the save question comes back when the document stayed after all;
    // one that a save since then cleared stays cleared.
    void RestoreMark(const DocumentState& before);
    // Called by NewData when it began no new document (its choice cancelled, or what was chosen
    // refused): OnFileNew then gives back what it cleared.
    void KeepDocument() { documentKept_ = true; }
    // Called by ReadData when the person cancelled the reading at a question it asked: ReadFile then
    // reports no error.
    void CancelRead() { readCancelled_ = true; }

    void closeEvent(QCloseEvent* event) override;
    // The window's first paint, once in its life: a zero-delay single shot after the window is first
    // shown, so that the start-up that follows it runs on the offscreen platform too.
    virtual void OnFirstPaint();
    void showEvent(QShowEvent* event) override;
    // Keys that non-modal dialogs pass on arrive here and run the command bound to them.
    void keyPressEvent(QKeyEvent* event) override;
    virtual void OnClose(QCloseEvent* event);

    bool modified = false;
    bool binaryMode = false;
    // An editor tells the person, in one box after the file opened, what its reading left out, so
    // that a save does not drop it unseen; the game plays a file as it reads.
    bool tellsLeftOut = false;
    CharString _filename;
    CharString folder;
    CharString title;

private:
    qx::CommandRouter commands_;
    qx::TimerTable timers_;
    bool firstPaintDone_ = false;
    bool documentKept_ = false;  // NewData began no new document
    bool readCancelled_ = false; // ReadData was cancelled, not refused
    int writes_ = 0;             // files written so far
};
