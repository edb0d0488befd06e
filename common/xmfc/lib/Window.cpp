#include "xmfc/Window.h"

#include "Auxiliary.h"
#include "CountingStreamBuffer.h"
#include "FileRefusal.h"
#include "LeftOut.h"
#include "Logging.h"
#include "MessageBox.h"
#include "xmfc/FileDialog.h"
#include "xmfc/Gdi.h"
#include "xmfc/ReplaceFile.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A document name as the program keeps it (a full path, or a data name under the home folder) as a
// path on this machine.
std::string DiskPath(const CharString& name) {
    const std::string text = name.c_str();
    return text.starts_with('/') ? text : qx::ResolvePath(text);
}

// Where a save of the document would go: beside the document, else in the dialogs' folder. The
// working folder alone says little here: a title installed read-only still saves into its Saves.
std::string SaveFolder(const CharString& filename, const CharString& folder) {
    if (!filename.IsBlank())
        return std::filesystem::path(DiskPath(filename)).parent_path().string();
    return folder.IsBlank() ? std::string(".") : DiskPath(folder);
}

void PauseAutoScroll(const char* function) {
    if (qx::_scrolling_type != 0)
        qx::_pause_auto_scrollX = true;
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, function, "in %s(), _pause_auto_scrollX %d", function,
               qx::_pause_auto_scrollX ? 1 : 0);
}

void ResumeAutoScroll(const char* function) {
    qx::_pause_auto_scrollX = false;
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, function, "in %s(), _pause_auto_scrollX %d", function, 0);
}

} // namespace

XCWindow::XCWindow(const char* path, QWidget* parent)
    : QMainWindow(parent), _filename(path ? path : ""), folder(""), title(""), commands_(this),
      timers_(this, [this](int id) { OnTimer(id); }) {
    TRACE_OP(1, "XCWindow::XCWindow");
}

XCWindow::~XCWindow() {
    TRACE_OP(1, "XCWindow::~XCWindow");
    timers_.KillAll();
}

bool XCWindow::CanClose() {
    TRACE_OP(1, "XCWindow::CanClose");
    if (qx::_test_mode) {
        modified = false;
        return true;
    }
    if (!modified)
        return true;
    const int answer = MessageBoxX("Do you want to save the current file?", "File Has Changed",
                                   MB_ICONQUESTION | MB_YESNOCANCEL);
    update();
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES) {
        // Changes made to a file in a folder that cannot be written (a title installed read-only, a folder
        // gone since) are not dropped unasked: they may still be saved elsewhere.
        if (IsReadOnly(SaveFolder(_filename, folder).c_str()))
            OnFileSaveAs();
        else
            OnFileSave();
        return !modified;
    }
    modified = false;
    return true;
}

void XCWindow::closeEvent(QCloseEvent* event) {
    TRACE_OP(1, "XCWindow::closeEvent");
    OnClose(event);
}

XCWindow::DocumentState XCWindow::KeptDocument() const {
    return {_filename, title, folder, modified, writes_};
}

void XCWindow::keyPressEvent(QKeyEvent* event) {
    TRACE_OP(2, "XCWindow::keyPressEvent");
    if (commands_.TranslateKey(QKeySequence(event->keyCombination()))) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void XCWindow::OnClose(QCloseEvent* event) {
    TRACE_OP(1, "XCWindow::OnClose");
    if (CanClose())
        event->accept();
    else
        event->ignore();
}

void XCWindow::OnFileExit() {
    TRACE_OP(1, "XCWindow::OnFileExit");
    // Posted, so that exit goes through the same close as the window's own close button.
    QTimer::singleShot(0, this, &QWidget::close);
}

void XCWindow::OnFileNew() {
    TRACE_OP(1, "XCWindow::OnFileNew");
    // Changes let go for the new document are kept, and marked, when none begins; a save at the question
    // named the document and cleared its mark.
    const DocumentState before = KeptDocument();
    if (!CanClose())
        return;
    const DocumentState asked = KeptDocument();
    _filename = "";
    title = "";
    folder = "";
    modified = false;
    documentKept_ = false;
    NewData();
    if (documentKept_)
        RestoreDocument(writes_ == before.writes ? before : asked);
    documentKept_ = false;
}

void XCWindow::OnFileOpen() {
    TRACE_OP(1, "XCWindow::OnFileOpen");
    PauseAutoScroll("XCWindow::OnFileOpen");
    // Changes let go for the file about to open are kept, and marked, when no file opens.
    const DocumentState kept = KeptDocument();
    if (CanClose()) {
        XCData xcdata;
        OpenData(xcdata);
        binaryMode = xcdata.binaryMode;
        XCFileOpenDialog dialog(xcdata.folder, xcdata.defaultExtension, xcdata.defaultName, xcdata.flags,
                                xcdata.filter, this);
        update();
        const int answer = dialog.DoModal();
        update();
        if (answer != IDOK || !OpenFile(dialog.GetPathName(), dialog.GetFileName()))
            RestoreMark(kept);
    }
    ResumeAutoScroll("XCWindow::OnFileOpen");
}

void XCWindow::OnFileSave() {
    TRACE_OP(1, "XCWindow::OnFileSave");
    if (_filename.IsBlank()) {
        OnFileSaveAs();
        return;
    }
    XCData xcdata;
    SaveData(xcdata);
    binaryMode = xcdata.binaryMode;
    WriteFile();
}

void XCWindow::OnFileSaveAs() {
    TRACE_OP(1, "XCWindow::OnFileSaveAs");
    PauseAutoScroll("XCWindow::OnFileSaveAs");
    XCData xcdata;
    SaveData(xcdata);
    binaryMode = xcdata.binaryMode;
    XCFileSaveDialog dialog(xcdata.folder, xcdata.defaultExtension, xcdata.defaultName, xcdata.flags,
                            xcdata.filter, this);
    if (dialog.DoModal() == IDOK) {
        // A name that could not be written is not the document's: every later Save would fail with it.
        const CharString previousName = _filename;
        const CharString previousTitle = title;
        _filename = dialog.GetPathName();
        title = dialog.GetFileName();
        if (!WriteFile()) {
            _filename = previousName;
            title = previousTitle;
            UpdateTitle();
        }
    }
    ResumeAutoScroll("XCWindow::OnFileSaveAs");
}

void XCWindow::OnTimer(int id) {
    TRACE_OP(4, "XCWindow::OnTimer");
}

void XCWindow::OnFirstPaint() {}

// The box that says why a file was refused comes once the window holds its own document's name again,
// so that nothing the window shows while it is open names the refused file.
bool XCWindow::OpenFile(const CharString& path, const CharString& name) {
    TRACE_OP(1, "XCWindow::OpenFile");
    const CharString previousName = _filename;
    const CharString previousTitle = title;
    _filename = path;
    title = name;
    std::string refusal;
    if (ReadFile(refusal))
        return true;
    _filename = previousName;
    title = previousTitle;
    if (!refusal.empty())
        ShowFileError(refusal);
    return false;
}

bool XCWindow::ReadFile(std::string& refusal) {
    TRACE_OP(1, "XCWindow::ReadFile");
    refusal.clear();
    if (qx::_loglevel >= 2)
        LOG_AT(LOG_ENGINE, false, DEBUG, 0, "XCWindow::ReadFile", "in %s(), _filename is %s",
               "XCWindow::ReadFile", _filename.c_str());
    if (!FileExists(_filename)) {
        refusal = MissingFileText(_filename, "XCWindow::ReadFile");
        return false;
    }
    refusal = RefusedPlace(_filename);
    if (!refusal.empty())
        return false;
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_ENGINE, false, INFO, 1, "XCWindow::ReadFile", "in %s(), opening %s for reading",
               "XCWindow::ReadFile", _filename.c_str());
    std::ifstream file(DiskPath(_filename), binaryMode ? std::ios::in | std::ios::binary : std::ios::in);
    if (!file.is_open()) {
        refusal = UnopenedFileText(_filename, "XCWindow::ReadFile", errno);
        return false;
    }
    CountingStreamBuffer counter(file.rdbuf());
    std::istream in(&counter);
    qx::_data_error = false;
    readCancelled_ = false;
    // The name as it was opened: a reading may let the document's name go.
    const std::string shownName = std::filesystem::path(DiskPath(_filename)).filename().string();
    qx::LeftOutList leftOut;
    if (!ReadData(in, _filename)) {
        if (!readCancelled_)
            refusal = DataErrorReport(_filename, counter.ReportLine());
        return false;
    }
    modified = false;
    if (tellsLeftOut && !leftOut.IsEmpty())
        MessageBoxX(leftOut.Text(shownName.c_str()).c_str(), "File Message", MB_OK | MB_ICONWARNING);
    return true;
}

std::string XCWindow::RefusedPlace(const char*) const {
    return {};
}

void XCWindow::RestoreDocument(const DocumentState& kept) {
    TRACE_OP(1, "XCWindow::RestoreDocument");
    _filename = kept.filename;
    title = kept.title;
    folder = kept.folder;
    modified = kept.modified;
}

void XCWindow::RestoreMark(const DocumentState& before) {
    modified = modified || (before.modified && writes_ == before.writes);
}

void XCWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (firstPaintDone_)
        return;
    firstPaintDone_ = true;
    QTimer::singleShot(0, this, [this]() { OnFirstPaint(); });
}

void XCWindow::SetFolder(const CharString& text) {
    TRACE_OP(1, "XCWindow::SetFolder");
    if (folder != text)
        folder = text;
}

void XCWindow::UpdateTitle() {}

bool XCWindow::WriteFile() {
    TRACE_OP(1, "XCWindow::WriteFile");
    const char* const function = "XCWindow::WriteFile";
    if (qx::_loglevel >= 1)
        LOG_AT(LOG_ENGINE, false, INFO, 1, function, "in %s(), opening %s for writing", function,
               _filename.c_str());
    std::string reason;
    const ReplaceResult result = ReplaceFile(
        DiskPath(_filename), binaryMode, [this](std::ostream& out) { return WriteData(out); }, &reason);
    if (result == ReplaceResult::Done) {
        modified = false;
        ++writes_;
        return true;
    }
    // The log keeps the step that failed; the person reads why the file cannot be written.
    const bool readOnly = result == ReplaceResult::ReadOnly;
    const int id = result == ReplaceResult::WriteFailed   ? ID_WRITE
                   : result == ReplaceResult::CloseFailed ? ID_CLOSE
                                                          : ID_OPEN;
    const char* step = result == ReplaceResult::WriteFailed   ? "write"
                       : result == ReplaceResult::CloseFailed ? "close"
                                                              : "open";
    LOG_AT(LOG_ERROR, false, ERROR, id, function, "%s file %s error (%s)", _filename.c_str(), step,
           readOnly ? "read-only" : reason.c_str());
    if (!qx::_test_mode)
        MessageBoxX(ReplaceFailureText(_filename.c_str(), result, reason).c_str(), "File Error",
                    MB_OK | MB_ICONERROR);
    return false;
}
